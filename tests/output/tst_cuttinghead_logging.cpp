// The head's diagnostics in the category zolvane.output.

#include "output/cuttinghead.h"
#include "headscript.h"

#include <QLoggingCategory>
#include <QStringList>
#include <QtTest>

#include <limits>

namespace {

// Messages of the zolvane.output category in the order they arrive; init clears it, so each test
// sees only its own output.
QStringList captured;
// Type of the most recent captured message; nonFiniteInputWarns reads it right after a single
// expected message.
QtMsgType capturedType = QtDebugMsg;

// Keeps only messages whose category name is zolvane.output and drops all others without passing
// them to the saved handler.
void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (QByteArray(context.category) == "zolvane.output") {
        captured << message;
        capturedType = type;
    }
}

// Turns on overcut at a 130 degree threshold before cutting, so every corner of the square logs a
// Cutting Angle line; cornerAngles expects exactly five.
void overcutSquare(CuttingHead& head)
{
    head.setOvercut(true, 130, 0.5);
    startAtOrigin(head);
    cutSquare(head);
}

}  // namespace

class TestCuttingHeadLogging : public QObject
{
    Q_OBJECT

private:
    QtMessageHandler _previous = nullptr;

private slots:
    void init()
    {
        captured.clear();
        // The returned handler is kept so that cleanup can put it back after the test.
        _previous = qInstallMessageHandler(capture);
        // Enables debug messages of the category so they reach capture; categoryOff overrides this
        // rule with false.
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.output.debug=true"));
    }

    void cleanup()
    {
        qInstallMessageHandler(_previous);
        // An empty rule string removes the override set in init.
        QLoggingCategory::setFilterRules(QString());
    }

    void cornerAngles()
    {
        CuttingHead head;
        overcutSquare(head);
        QCOMPARE(captured, (QStringList{"Cutting Angle: 131 130", "Cutting Angle: 90 130",
                                        "Cutting Angle: 90 130", "Cutting Angle: 90 130",
                                        "Cutting Angle: 131 130"}));
    }

    void takenText()
    {
        CuttingHead head;
        head.init(10, 80, 0.2, 0.25, true, false);
        head.lineTo(10, 30);
        // Drops the messages from init and lineTo, so only what takeCommands logs is compared:
        // exactly one message equal to the returned text.
        captured.clear();
        const QString text = head.takeCommands();
        QCOMPARE(captured, QStringList{text});
    }

    void registrationMarks()
    {
        CuttingHead head;
        head.setPassermarkenInfo(180.5, 250.25, 20, 2, 3, 5, 0, 0.5, 80);
        QCOMPARE(captured, QStringList{"setPassermarkenInfo 180.5 250.25 20 2 3 5 0 0.5 80"});
    }

    void nonFiniteInputWarns()
    {
        CuttingHead head;
        // A NaN coordinate must give exactly one warning-level message; a media width of 0.5 must
        // be refused with one warning as well.
        head.lineTo(std::numeric_limits<double>::quiet_NaN(), 0);
        QCOMPARE(captured.size(), 1);
        QCOMPARE(capturedType, QtWarningMsg);
        captured.clear();
        QVERIFY(!head.setMediaWidth(0.5));
        QCOMPARE(captured.size(), 1);
        QCOMPARE(capturedType, QtWarningMsg);
    }

    void categoryOff()
    {
        // With debug output off, none of these calls may log anything, which also shows they raise
        // no warnings.
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.output.debug=false"));
        CuttingHead head;
        overcutSquare(head);
        head.setPassermarkenInfo(1, 2, 3, 1, 1, 5, 0, 0, 0);
        head.takeCommands();
        QVERIFY(captured.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCuttingHeadLogging)
#include "tst_cuttinghead_logging.moc"
