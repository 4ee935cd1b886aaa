// Whole job runs over the fake bus: what reaches the plotter and from which thread, pauses,
// Cancel, Esc and the close box, USB failures, and how the dialog ends.

#include "jobrunharness.h"

#include "output/plotter.h"
#include "platform/paths.h"
#include "support/simulatedplotter.h"
#include "output/jobrun/statusdialogform.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <libusb.h>

using Action = JobRunDriver::Action;

namespace {

enum class Knob { None, NoSettingsAnswer, Throttled, StallInB, UnplugInB, UnplugAtPause,
                  OpenNoDevice, OpenNotSupported };
enum class Moment { None, Generation, Pause, MovingB };

// ESC.C1;20;0: ESC.C1;19;1: for the simulator's defaults (unroll off, edge smoothing on).
const QByteArray settingsBytes("\x1b.C1;20;0:\x1b.C1;19;1:");

constexpr int throttleBytes = 8;

QString errorText(const char* text, int code)
{
    return QString::fromUtf8(text).arg(QString::fromLatin1(libusb_error_name(code)));
}

const char* const writeFailed = "Es konnten keine Daten zum Gerät gesendet werden.\nError: %1";
const char* const openFailed = "Das Gerät konnte nicht geöffnet werden.\nError: %1";

// The bytes of the named pieces: settings, A, pause, B, B-part (half of B), closing.
QList<QByteArray> piecesOf(const QStringList& names, const QList<QByteArray>& blocks)
{
    QList<QByteArray> pieces;
    for (const QString& name : names) {
        if (name == QLatin1String("settings"))
            pieces.append(settingsBytes);
        else if (name == QLatin1String("A"))
            pieces.append(blocks.value(0));
        else if (name == QLatin1String("pause"))
            pieces.append(blocks.value(1));
        else if (name == QLatin1String("B"))
            pieces.append(blocks.value(2));
        else if (name == QLatin1String("B-part"))
            pieces.append(blocks.value(2).left(throttleBytes));
        else if (name == QLatin1String("closing"))
            pieces.append(blocks.value(3));
    }
    return pieces;
}

QByteArray joined(const QList<QByteArray>& pieces)
{
    QByteArray all;
    for (const QByteArray& piece : pieces)
        all += piece;
    return all;
}

// Checks that hold after every run; then deletes the dialog.
void checkRunInvariants(JobRunHarness& run)
{
    StatusDialog* dialog = run.dialog.get();
    QVERIFY(dialog->documentThread()->isFinished());
    QVERIFY(dialog->plotterThread()->isFinished());
    QCOMPARE(run.rig.opens(), run.rig.closes());
    for (const PlotterRig::Event& event : run.rig.events())
        QCOMPARE(event.thread, dialog->plotterThread());
    QCOMPARE(run.generator.thread.loadAcquire(), dialog->documentThread());
    for (const RecordingMessageService::Call& call : run.boxes().calls())
        QCOMPARE(call.thread, qApp->thread());
    QCOMPARE(run.activity->count(), 2);
    QCOMPARE(run.activity->at(0).at(0).toBool(), true);
    QCOMPARE(run.activity->at(1).at(0).toBool(), false);
    QVERIFY(!JobActivity::instance()->isRunning());
    run.driver.reset();
    run.dialog.reset();
    QCOMPARE(run.warnings.warnings(), QStringList());
}

} // namespace

Q_DECLARE_METATYPE(Knob)
Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(JobOutcome)

class TestJobRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void run_data();
    void run();
    void completedRunShowsLayers();
    void escapeSettingsReachThePlotter_data();
    void escapeSettingsReachThePlotter();
    void refusedJobIsNotCompleted();
    void escapeWhileFailureBoxIsOpen();
    void deletedWhileThreadsRun();
    void realTime();
};

void TestJobRun::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
}

void TestJobRun::run_data()
{
    QTest::addColumn<Knob>("knob");
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("box");
    QTest::addColumn<JobOutcome>("outcome");

    const QStringList all{"settings", "A", "pause", "B", "closing"};
    const QString none;
    const QString unplugged = errorText(writeFailed, LIBUSB_ERROR_NO_DEVICE);

    QTest::newRow("continue at the pause")
        << Knob::None << Moment::None << Action::None << all << none << JobOutcome::Completed;
    QTest::newRow("plotter never sent its settings")
        << Knob::NoSettingsAnswer << Moment::None << Action::None
        << QStringList{"A", "pause", "B", "closing"} << none << JobOutcome::Completed;
    QTest::newRow("cancel during generation")
        << Knob::None << Moment::Generation << Action::Cancel << QStringList{"settings"} << none
        << JobOutcome::Cancelled;
    QTest::newRow("cancel while paused")
        << Knob::None << Moment::Pause << Action::Cancel
        << QStringList{"settings", "A", "pause"} << none << JobOutcome::Cancelled;
    QTest::newRow("cancel while B moves")
        << Knob::Throttled << Moment::MovingB << Action::Cancel
        << QStringList{"settings", "A", "pause", "B"} << none << JobOutcome::Cancelled;
    QTest::newRow("cancel while B is stalled")
        << Knob::StallInB << Moment::MovingB << Action::Cancel
        << QStringList{"settings", "A", "pause", "B-part"} << none << JobOutcome::Cancelled;
    QTest::newRow("unplug inside B")
        << Knob::UnplugInB << Moment::None << Action::None
        << QStringList{"settings", "A", "pause", "B-part"} << unplugged << JobOutcome::Failed;
    QTest::newRow("unplug while paused, then continue")
        << Knob::UnplugAtPause << Moment::None << Action::None
        << QStringList{"settings", "A", "pause"} << unplugged << JobOutcome::Failed;
    QTest::newRow("open fails, no device")
        << Knob::OpenNoDevice << Moment::None << Action::None << QStringList() 
        << errorText(openFailed, LIBUSB_ERROR_NO_DEVICE) << JobOutcome::Failed;
    QTest::newRow("open fails, not supported")
        << Knob::OpenNotSupported << Moment::None << Action::None << QStringList()
        << errorText(openFailed, LIBUSB_ERROR_NOT_SUPPORTED) << JobOutcome::Failed;
    QTest::newRow("esc during generation")
        << Knob::None << Moment::Generation << Action::Escape << QStringList{"settings"} << none
        << JobOutcome::Cancelled;
    QTest::newRow("esc while paused")
        << Knob::None << Moment::Pause << Action::Escape
        << QStringList{"settings", "A", "pause"} << none << JobOutcome::Cancelled;
    QTest::newRow("esc while B moves")
        << Knob::Throttled << Moment::MovingB << Action::Escape
        << QStringList{"settings", "A", "pause", "B"} << none << JobOutcome::Cancelled;
    QTest::newRow("close box while paused")
        << Knob::None << Moment::Pause << Action::CloseBox
        << QStringList{"settings", "A", "pause"} << none << JobOutcome::Cancelled;
}

void TestJobRun::run()
{
    QFETCH(Knob, knob);
    QFETCH(Moment, moment);
    QFETCH(Action, action);
    QFETCH(QStringList, pieces);
    QFETCH(QString, box);
    QFETCH(JobOutcome, outcome);

    JobRunHarness run(QStringLiteral("Alder 24 S"), knob != Knob::NoSettingsAnswer);
    run.generator.held = moment == Moment::Generation;
    run.createDialog();
    QCOMPARE(run.blocks.size(), 4);
    const QList<QByteArray> expected = piecesOf(pieces, run.blocks);
    const qint64 startOfB = settingsBytes.size() + run.blocks[0].size() + run.blocks[1].size();
    StatusDialog* dialog = run.dialog.get();
    JobRunDriver* driver = run.driver.get();

    switch (knob) {
    case Knob::Throttled:
        run.rig.throttle(throttleBytes);
        break;
    case Knob::StallInB:
        run.rig.throttle(throttleBytes);
        break;
    case Knob::UnplugInB:
        run.rig.unplugAfter(startOfB + throttleBytes);
        break;
    case Knob::UnplugAtPause:
        driver->setPauseAction(0, Action::Continue, [&run] { run.rig.unplugNow(); });
        break;
    case Knob::OpenNoDevice:
        run.rig.failOpen(LIBUSB_ERROR_NO_DEVICE);
        break;
    case Knob::OpenNotSupported:
        run.rig.failOpen(LIBUSB_ERROR_NOT_SUPPORTED);
        break;
    default:
        break;
    }

    bool triggered = false;
    if (moment == Moment::MovingB || knob == Knob::StallInB) {
        run.rig.setBeforeOut([&, knob, moment, action](qint64 receivedSoFar) {
            if (moment == Moment::MovingB && !triggered && receivedSoFar == startOfB) {
                triggered = true;
                driver->act(action);
            }
            if (knob == Knob::StallInB && receivedSoFar >= startOfB + throttleBytes)
                run.rig.stallForever(true);
        });
    }
    int sleepsAtPauseAction = -1;
    if (moment == Moment::Pause) {
        driver->setPauseAction(0, action, [&run, &sleepsAtPauseAction] {
            sleepsAtPauseAction = run.sleeper.sleeps();
        });
    }

    // Generation: act once the sender polls for the job; release the job layout only after
    // the sender has ended, and check that the dialog is still up then.
    bool released = false;
    bool visibleAtRelease = false;
    bool generatingAtRelease = false;
    QTimer script;
    if (moment == Moment::Generation) {
        script.setInterval(1);
        int step = 0;
        connect(&script, &QTimer::timeout, this, [&, step]() mutable {
            if (step == 0 && run.generator.entered.loadAcquire() && run.sleeper.sleeps() > 0) {
                driver->act(action);
                step = 1;
            } else if (step == 1 && dialog->plotterThread()->isFinished()) {
                visibleAtRelease = dialog->isVisible();
                generatingAtRelease = dialog->documentThread()->isRunning();
                released = true;
                run.generator.gate.release();
                script.stop();
            }
        });
        script.start();
    }

    const int result = driver->exec();

    QCOMPARE(dialog->outcome(), outcome);
    QCOMPARE(result, outcome == JobOutcome::Completed ? int(QDialog::Accepted)
                                                      : int(QDialog::Rejected));
    QCOMPARE(run.rig.received(), joined(expected));

    const QList<PlotterRig::Event> transfers = run.rig.transfers();
    const bool failing = knob == Knob::UnplugInB || knob == Knob::UnplugAtPause;
    const bool sliced = knob == Knob::Throttled || knob == Knob::StallInB;
    if (!sliced) {
        // One transfer per block, block boundaries kept; after a failure no further attempt.
        QCOMPARE(transfers.size(), expected.size() + (failing && knob == Knob::UnplugAtPause ? 1 : 0));
        for (int i = 0; i < transfers.size() && i < expected.size(); ++i)
            QCOMPARE(transfers[i].bytes, expected[i]);
        if (failing)
            QCOMPARE(transfers.last().result, int(LIBUSB_ERROR_NO_DEVICE));
    }
    if (knob == Knob::None && moment == Moment::None) {
        QStringList sequence;
        for (const PlotterRig::Event& event : run.rig.events()) {
            if (event.kind == PlotterRig::Event::Open)
                sequence << "open";
            else if (event.kind == PlotterRig::Event::Close)
                sequence << "close";
            else if (event.kind == PlotterRig::Event::Out)
                sequence << (event.bytes == settingsBytes ? "settings" : "block");
        }
        QCOMPARE(sequence, (QStringList{"open", "settings", "close", "open", "block", "block",
                                        "block", "block", "close"}));
    }

    if (box.isEmpty()) {
        QCOMPARE(run.boxes().count(), 0);
    } else {
        QCOMPARE(run.boxes().count(), 1);
        QCOMPARE(run.boxes().calls().first().text, box);
    }
    if (knob == Knob::OpenNotSupported) {
        QCOMPARE(run.rig.processStarts(), 0);
        QCOMPARE(run.rig.quits(), 0);
    }
    if (moment == Moment::MovingB)
        QVERIFY(triggered);
    if (moment == Moment::Pause) {
        // The paused sender sees the cancel at its next poll.
        QVERIFY(sleepsAtPauseAction >= 0);
        QVERIFY(run.sleeper.sleeps() - sleepsAtPauseAction <= 1);
    }
    if (moment == Moment::Generation) {
        QVERIFY(released);
        QVERIFY(visibleAtRelease);
        QVERIFY(generatingAtRelease);
    }
    QVERIFY(driver->stayedVisibleWhileRunning());
    checkRunInvariants(run);
}

void TestJobRun::completedRunShowsLayers()
{
    JobRunHarness run;
    const QString lastCut = QDir(tempFolder()).filePath(QStringLiteral("lastcut.txt"));
    {
        QFile planted(lastCut);
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("old");
    }
    run.createDialog();
    const int result = run.driver->exec();
    QCOMPARE(result, int(QDialog::Accepted));

    const QList<QPair<int, int>> positions{{0, 1}, {0, 1}, {1, 0}, {1, 0}};
    QCOMPARE(run.driver->positions(), positions);
    QCOMPARE(run.driver->pauses().size(), 1);
    const JobRunDriver::PauseView pause = run.driver->pauses().first();
    QVERIFY(pause.continueEnabled);
    QVERIFY(pause.continueDefault);
    QCOMPARE(pause.actualLayer, QStringLiteral("Ebene 0: A"));
    QCOMPARE(pause.nextLayer, QStringLiteral("Ebene 1: B"));

    const Ui_StatusDialog* ui = run.dialog->form();
    QCOMPARE(ui->lblActualLayer->text(), QStringLiteral("Ebene 1: B"));
    QCOMPARE(run.dialog->nextSegmentText(), QStringLiteral("Ebene 0: A"));
    QCOMPARE(ui->pbActualJob->value(), 0);
    QVERIFY(!ui->btnContinue->isEnabled());
    QVERIFY(!QFile::exists(lastCut));
    QCOMPARE(run.document._oneShotYOffset, 0.0);
    checkRunInvariants(run);
}

void TestJobRun::escapeSettingsReachThePlotter_data()
{
    QTest::addColumn<QString>("plotterName");
    QTest::addColumn<bool>("escape");
    QTest::newRow("vantor") << "Vantor 24" << true;
    QTest::newRow("vantor pro") << "VANTOR PRO 60" << false;
}

void TestJobRun::escapeSettingsReachThePlotter()
{
    QFETCH(QString, plotterName);
    QFETCH(bool, escape);

    JobRunHarness run(plotterName);
    run.createDialog();
    QCOMPARE(run.dialog->pipe()->escapeSettings, escape);
    QCOMPARE(run.driver->exec(), int(QDialog::Accepted));

    const QList<PlotterRig::Event> transfers = run.rig.transfers();
    QVERIFY(transfers.size() >= 2);
    const QByteArray firstBlock = transfers[1].bytes;
    QCOMPARE(firstBlock, run.blocks.first());
    if (escape)
        QVERIFY(firstBlock.contains("TO0.250;SP1;\x1b.C1;16;2:\x1b.C1;22;80:\x1b.C1;0;:"));
    else
        QVERIFY(!firstBlock.contains("\x1b.C1;16;"));
    checkRunInvariants(run);
}

void TestJobRun::refusedJobIsNotCompleted()
{
    JobRunHarness run;
    run.document._materialWidth = 0;   // the job layout refuses to generate
    run.createDialog();
    QVERIFY(run.blocks.isEmpty());

    QCOMPARE(run.driver->exec(), int(QDialog::Rejected));
    QCOMPARE(run.dialog->outcome(), JobOutcome::Cancelled);
    QCOMPARE(run.rig.received(), settingsBytes);
    QCOMPARE(run.boxes().count(), 1);
    QCOMPARE(run.boxes().calls().first().text,
             QStringLiteral("Die Materialgröße muss in beiden Richtungen mindestens 1 mm betragen."));
    checkRunInvariants(run);
}

void TestJobRun::escapeWhileFailureBoxIsOpen()
{
    JobRunHarness run;
    run.createDialog();
    const qint64 startOfB = settingsBytes.size() + run.blocks[0].size() + run.blocks[1].size();
    run.rig.unplugAfter(startOfB + throttleBytes);
    run.boxes().setHoldOpen(true);

    int transfersWhileOpen = -1;
    QTimer script;
    script.setInterval(1);
    connect(&script, &QTimer::timeout, this, [&] {
        if (!run.boxes().isOpen())
            return;
        script.stop();
        const int before = run.rig.transfers().size();
        run.driver->act(Action::Escape);
        QTest::qWait(20);   // the sender must stay blocked while the box is open
        transfersWhileOpen = run.rig.transfers().size() - before;
        QVERIFY(run.dialog->isVisible());
        run.boxes().dismiss();
    });
    script.start();

    QCOMPARE(run.driver->exec(), int(QDialog::Rejected));
    QCOMPARE(transfersWhileOpen, 0);
    QCOMPARE(run.boxes().count(), 1);
    QCOMPARE(run.boxes().calls().first().text, errorText(writeFailed, LIBUSB_ERROR_NO_DEVICE));
    QCOMPARE(run.dialog->outcome(), JobOutcome::Failed);
    checkRunInvariants(run);
}

void TestJobRun::deletedWhileThreadsRun()
{
    JobRunHarness run;
    run.generator.held = true;
    run.createDialog();
    QSignalSpy documentThreadFinished(run.dialog->documentThread(), &QThread::finished);
    QSignalSpy plotterThreadFinished(run.dialog->plotterThread(), &QThread::finished);
    run.dialog->show();
    QTRY_VERIFY(run.generator.entered.loadAcquire());
    QVERIFY(run.dialog->documentThread()->isRunning());

    // Released from the event loop that the destructor serves while it waits.
    QTimer::singleShot(10, [&run] { run.generator.gate.release(); });
    run.driver.reset();
    run.dialog.reset();

    QCOMPARE(documentThreadFinished.count(), 1);
    QCOMPARE(plotterThreadFinished.count(), 1);
    QCOMPARE(run.rig.opens(), run.rig.closes());
    QVERIFY(!JobActivity::instance()->isRunning());
    QCOMPARE(run.warnings.warnings(), QStringList());
}

void TestJobRun::realTime()
{
    JobRunHarness run;
    run.blocks = generatedBlocks(run.document, false);
    StatusDialog dialog(&run.document, run.rig.plotter(), nullptr);
    JobRunDriver driver(&dialog);
    run.rig.startRecording();
    QCOMPARE(driver.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.outcome(), JobOutcome::Completed);
    QCOMPARE(run.rig.received(), settingsBytes + joined(run.blocks));
}

QTEST_MAIN(TestJobRun)
#include "tst_jobrun.moc"
