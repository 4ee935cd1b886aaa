/*
 * Checks Messages::question in a program that has only a QCoreApplication. The title and text must
 * come out as one warning, and the default button passed in, No here, must come back as the
 * answer.
 */
#include "platform/logging.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QtTest>

// With only a QCoreApplication a message box shows nothing: it logs and returns the default.
class TestMessagesNoGui : public QObject
{
    Q_OBJECT

private slots:
    void logsAndReturnsDefault()
    {
        // Without this rule the warning could be filtered out, and ignoreMessage fails the test
        // when its message never arrives.
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.platform.warning=true"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Kein Plotter.*Bitte verbinden"));
        const auto answer = Messages::question(QStringLiteral("Kein Plotter"),
                                               QStringLiteral("Bitte verbinden"),
                                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        QCOMPARE(answer, QMessageBox::No);
    }
};

QTEST_GUILESS_MAIN(TestMessagesNoGui)
#include "tst_messages_nogui.moc"
