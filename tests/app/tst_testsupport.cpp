// The shared test recorders nest: a log capture inside a warning guard, and message-box
// recorders inside one another.
#include "platform/messages.h"
#include "support/logcapture.h"
#include "support/recordingmessageservice.h"
#include "support/warningguard.h"

#include <QtTest>

class TestSupport : public QObject
{
    Q_OBJECT

private slots:
    void warningReachesCaptureAndGuard_data();
    void warningReachesCaptureAndGuard();
    void innerMessageRecorderHandsBackToOuter();
};

void TestSupport::warningReachesCaptureAndGuard_data()
{
    QTest::addColumn<bool>("guardFirst");
    QTest::newRow("guard, then capture") << true;
    QTest::newRow("capture, then guard") << false;
}

// Runs with both build orders from the data rows, so the guard is checked both as the inner and as
// the outer handler of the capture.
void TestSupport::warningReachesCaptureAndGuard()
{
    QFETCH(bool, guardFirst);
    QScopedPointer<WarningGuard> guard;
    QScopedPointer<LogCapture> capture;
    if (guardFirst) {
        guard.reset(new WarningGuard);
        capture.reset(new LogCapture);
    } else {
        capture.reset(new LogCapture);
        guard.reset(new WarningGuard);
    }

    // One warning must reach both handlers. The capture keeps the bare text and the guard keeps it
    // behind a "default: " prefix, so whichever was installed second has to pass the message on to
    // the one it replaced.
    qWarning("nested warning");

    QCOMPARE(capture->lines(), QStringList{QStringLiteral("nested warning")});
    QCOMPARE(guard->warnings(), QStringList{QStringLiteral("default: nested warning")});

    // Taken down in the reverse order, each restoring what it replaced.
    if (guardFirst) {
        capture.reset();
        guard.reset();
    } else {
        guard.reset();
        capture.reset();
    }
}

// Once the inner recorder has left its scope, the message service must point at the outer one
// again. The outer must then hold only the call made after that, not the inner's.
void TestSupport::innerMessageRecorderHandsBackToOuter()
{
    RecordingMessageService outer;
    {
        RecordingMessageService inner;
        Messages::information(QStringLiteral("Hinweis"), QStringLiteral("inner"));
        QCOMPARE(inner.count(), 1);
    }
    QCOMPARE(messageService(), static_cast<MessageService*>(&outer));
    Messages::information(QStringLiteral("Hinweis"), QStringLiteral("outer"));
    QCOMPARE(outer.count(), 1);
    QCOMPARE(outer.calls().at(0).text, QStringLiteral("outer"));
}

QTEST_MAIN(TestSupport)
#include "tst_testsupport.moc"
