// Whole job runs over the fake bus, and where the bus matters also over the real library under
// umockdev: what reaches the plotter and from which thread, pauses, Cancel, Esc and the close
// box, stalls and trickling plotters, USB failures, odd plotter answers, and how the dialog ends.

// glib's headers use "signals" as a name: the umockdev bus comes before any Qt header.
#include "support/umockdevbus.h"

#include "jobrunharness.h"

#include "output/usb/plotter.h"
#include "output/usb/libusbbackend.h"
#include "output/usb/usbdevice.h"
#include "support/fakeusbbackend.h"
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
enum class Bus { Fake, Umockdev };

// The one umockdev bus of the program, made before the library is initialised.
UmockdevBus* umockdevBus = nullptr;
PlotterRig::RealBus umockdevRealBus;

// The real bus for `bus`, or null for the fake one; false when umockdev is not there.
bool realBusFor(Bus bus, const PlotterRig::RealBus** realBus)
{
    *realBus = nullptr;
    if (bus == Bus::Fake)
        return true;
    if (!umockdevBus || !UmockdevBus::available())
        return false;
    *realBus = &umockdevRealBus;
    return true;
}

// Fetches the "bus" column into `realBus`; skips a umockdev row when the preload is missing.
#define FETCH_REAL_BUS(realBus)                                                                   \
    QFETCH(Bus, bus);                                                                             \
    const PlotterRig::RealBus* realBus = nullptr;                                                 \
    if (!realBusFor(bus, &realBus))                                                               \
        QSKIP("Needs the umockdev preload: run under umockdev-wrapper")

QString busName(Bus bus)
{
    return bus == Bus::Fake ? QStringLiteral("fake bus") : QStringLiteral("umockdev");
}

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

JobOutcome dialogOutcome(JobRunHarness& run)
{
    return run.dialog->outcome();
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
Q_DECLARE_METATYPE(Bus)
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
    void commandChunks_data();
    void commandChunks();
    void stalledSettingsWrite_data();
    void stalledSettingsWrite();
    void tricklingPlotterCancelledMidPiece_data();
    void tricklingPlotterCancelledMidPiece();
    void throttledJobArrivesWhole_data();
    void throttledJobArrivesWhole();
    void oddAnswersAreNotWrittenBack_data();
    void oddAnswersAreNotWrittenBack();
    void cleanupTestCase();
};

void TestJobRun::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    // The testbed must exist before the library is initialised.
    umockdevBus = new UmockdevBus;
    if (!UmockdevBus::available())
        return;
    QCOMPARE(LibusbBackend::instance()->init(), 0);
    umockdevRealBus.backend = LibusbBackend::instance();
    umockdevRealBus.attach = [](SimulatedPlotter* machine) {
        const QString path = umockdevBus->addPlotter(machine);
        if (!UmockdevBus::waitForDeviceCount(LibusbBackend::instance(), 1))
            qWarning("umockdev: the plotter did not show up");
        return std::function<void()>([path] {
            umockdevBus->unplug(path);
            UmockdevBus::waitForDeviceCount(LibusbBackend::instance(), 0);
        });
    };
}

void TestJobRun::cleanupTestCase()
{
    delete umockdevBus;
    umockdevBus = nullptr;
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

// How a piece is cut into chunks: at the last command end within the limit, else at the first
// after it; a ";" inside an escape sequence ends no command.
void TestJobRun::commandChunks_data()
{
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<QByteArray>>("chunks");
    using Chunks = QList<QByteArray>;
    QTest::newRow("within the limit") << QByteArray("PU1,2;PD3,4;") << 12
                                      << Chunks{"PU1,2;PD3,4;"};
    QTest::newRow("last end within the limit") << QByteArray("PU1,2;PD3,4;PU5,6;") << 14
                                               << Chunks{"PU1,2;PD3,4;", "PU5,6;"};
    QTest::newRow("end exactly at the limit") << QByteArray("PU1,2;PD3,4;PU5,6;") << 12
                                              << Chunks{"PU1,2;PD3,4;", "PU5,6;"};
    QTest::newRow("one byte short of an end") << QByteArray("PU1,2;PD3,4;PU5,6;") << 11
                                              << Chunks{"PU1,2;", "PD3,4;", "PU5,6;"};
    QTest::newRow("command longer than the limit")
        << QByteArray("PD1,2,3,4,5,6,7,8;PU1;") << 4 << Chunks{"PD1,2,3,4,5,6,7,8;", "PU1;"};
    QTest::newRow("no end at all") << QByteArray("PD1,2,3,4") << 4 << Chunks{"PD1,2,3,4"};
    QTest::newRow("tail without an end") << QByteArray("PU1;PD1,2,3,4") << 6
                                         << Chunks{"PU1;", "PD1,2,3,4"};
    QTest::newRow("escape sequence not cut")
        << QByteArray("PU1;.C1;22;80:PD2;") << 10 << Chunks{"PU1;", ".C1;22;80:PD2;"};
    QTest::newRow("escape sequence before the end")
        << QByteArray(".C1;16;2:PU1;PD2;") << 16 << Chunks{".C1;16;2:PU1;", "PD2;"};
    QTest::newRow("escape sequences only") << QByteArray(".C1;20;0:.C1;19;1:") << 8
                                           << Chunks{".C1;20;0:.C1;19;1:"};
}

void TestJobRun::commandChunks()
{
    QFETCH(QByteArray, piece);
    QFETCH(int, limit);
    QFETCH(QList<QByteArray>, chunks);
    QList<QByteArray> cut;
    for (int from = 0; from < piece.size();) {
        const int length = commandChunkLength(piece.constData() + from, piece.size() - from, limit);
        QVERIFY(length > 0);
        cut.append(piece.mid(from, length));
        from += length;
    }
    QCOMPARE(cut, chunks);
}

// The plotter stops taking the settings write at a byte; Cancel, Esc or the close box ends the
// run within the slice under way, without a box, and nothing more is sent. Without a cancel the
// write waits until the plotter is unplugged, and the run fails with one box.
void TestJobRun::stalledSettingsWrite_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<int>("stallAt");
    QTest::addColumn<Action>("action");   // None: unplug

    const QList<QPair<Action, const char*>> actions{{Action::Cancel, "cancel"},
                                                    {Action::Escape, "esc"},
                                                    {Action::CloseBox, "close box"},
                                                    {Action::None, "unplug"}};
    for (int stallAt : {0, 1, 5, 10, 19}) {
        for (const auto& action : actions) {
            if ((stallAt == 0 || stallAt == 10) || action.first == Action::Cancel) {
                QTest::addRow("fake bus, byte %d, %s", stallAt, action.second)
                    << Bus::Fake << stallAt << action.first;
            }
        }
    }
    QTest::newRow("umockdev, byte 0, cancel") << Bus::Umockdev << 0 << Action::Cancel;
    QTest::newRow("umockdev, byte 10, esc") << Bus::Umockdev << 10 << Action::Escape;
    QTest::newRow("umockdev, byte 10, close box") << Bus::Umockdev << 10 << Action::CloseBox;
    QTest::newRow("umockdev, byte 10, unplug") << Bus::Umockdev << 10 << Action::None;
}

void TestJobRun::stalledSettingsWrite()
{
    FETCH_REAL_BUS(realBus);
    QFETCH(int, stallAt);
    QFETCH(Action, action);

    JobRunHarness run(QStringLiteral("Alder 24 S"), true, 2, true, realBus);
    run.createDialog();
    run.rig.stallAfter(stallAt);
    JobRunDriver* driver = run.driver.get();

    // Acts in the second slice that finds the plotter stalled, so the write has already waited
    // through one whole slice and tried again.
    int stalledSlices = 0;
    int transfersAtAction = -1;
    qint64 fakeClockAtAction = -1;
    run.rig.setBeforeOut([&](qint64 receivedSoFar) {
        if (receivedSoFar < stallAt || ++stalledSlices != 2)
            return;
        transfersAtAction = run.rig.transfers().size();
        if (run.rig.backend())
            fakeClockAtAction = run.rig.backend()->clock()->now();
        if (action == Action::None)
            run.rig.unplugNow();
        else
            driver->act(action);
    });

    const int result = driver->exec();
    const bool unplugged = action == Action::None;
    QCOMPARE(dialogOutcome(run), unplugged ? JobOutcome::Failed : JobOutcome::Cancelled);
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(stalledSlices, 2);
    // Nothing but the bytes the plotter took before it stalled.
    QCOMPARE(run.rig.received(), settingsBytes.left(stallAt));
    // The run ends with the slice under way at the cancel: within 500 ms.
    QCOMPARE(run.rig.transfers().size() - transfersAtAction, 1);
    if (run.rig.backend() && !unplugged)
        QCOMPARE(run.rig.backend()->clock()->now() - fakeClockAtAction,
                 qint64(USBDevice::writeSliceTimeout));
    if (unplugged) {
        QCOMPARE(run.boxes().count(), 1);
        QCOMPARE(run.boxes().calls().first().text,
                 errorText(writeFailed, LIBUSB_ERROR_NO_DEVICE));
    } else {
        QCOMPARE(run.boxes().count(), 0);
    }
    QVERIFY(driver->stayedVisibleWhileRunning());
    checkRunInvariants(run);
}

// One piece of about 1 MB to a plotter that takes a little per slice: after Cancel at most one
// chunk of 4,096 bytes follows, and the last byte ends a command.
void TestJobRun::tricklingPlotterCancelledMidPiece_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<int>("throttle");
    QTest::addColumn<int>("cancelAt");   // bytes of the piece the plotter has taken
    QTest::newRow("fake bus, 300 bytes a slice") << Bus::Fake << 300 << 500000;
    QTest::newRow("fake bus, 4000 bytes a slice") << Bus::Fake << 4000 << 200000;
    // Real slices take 500 ms each: cancel after the first one.
    QTest::newRow("umockdev, 2000 bytes a slice") << Bus::Umockdev << 2000 << 2000;
}

void TestJobRun::tricklingPlotterCancelledMidPiece()
{
    FETCH_REAL_BUS(realBus);
    QFETCH(int, throttle);
    QFETCH(int, cancelAt);

    // Plain commands, now and then an escape sequence whose inner ";" ends no command.
    QString text;
    for (int i = 0; text.size() < 1000000; ++i) {
        text += QStringLiteral("PU%1,%2;PD%3,%4;").arg(i % 40000).arg(2 * i % 40000)
                    .arg(3 * i % 40000).arg(i % 97);
        if (i % 50 == 0)
            text += QStringLiteral("\x1b.C1;22;%1:").arg(i % 100);
    }
    JobRunHarness run(QStringLiteral("Alder 24 S"), true, 2, true, realBus);
    run.generator.job = [text](Document*, Pipe* pipe) {
        pipe->push(new Block(text, false, 0, -1, -1, -1, -1));
        pipe->setStarted();
        return QString();
    };
    run.createDialog();
    QCOMPARE(run.blocks.size(), 1);
    const QByteArray stream = settingsBytes + run.blocks.first();
    run.rig.throttle(throttle);

    qint64 receivedAtCancel = -1;
    run.rig.setBeforeOut([&](qint64 receivedSoFar) {
        if (receivedAtCancel < 0 && receivedSoFar >= settingsBytes.size() + cancelAt) {
            receivedAtCancel = receivedSoFar;
            run.driver->act(Action::Cancel);
        }
    });

    QCOMPARE(run.driver->exec(), int(QDialog::Rejected));
    QCOMPARE(dialogOutcome(run), JobOutcome::Cancelled);
    QVERIFY(receivedAtCancel > 0);
    const QByteArray received = run.rig.received();
    QVERIFY(stream.startsWith(received));
    QVERIFY2(received.size() - receivedAtCancel <= WorkerPlotter::MaxBytesPerWrite,
             qPrintable(QString::number(received.size() - receivedAtCancel)));
    QVERIFY(received.size() < stream.size());
    // The plotter holds whole commands: the last byte ends one, outside an escape sequence.
    QCOMPARE(received.right(1), QByteArray(";"));
    QCOMPARE(received.count('\x1b'), received.count(':'));
    QCOMPARE(run.boxes().count(), 0);
    checkRunInvariants(run);
}

// Without a cancel a plotter that takes only part of every transfer still gets the job exactly,
// byte for byte, in chunks of at most 4,096 bytes that end at a command end.
void TestJobRun::throttledJobArrivesWhole_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<int>("throttle");
    QTest::addColumn<int>("repeat");   // the rectangle commands of the job, this many times
    QTest::newRow("fake bus, 8 bytes a slice") << Bus::Fake << 8 << 1;
    QTest::newRow("fake bus, 700 bytes a slice, large blocks") << Bus::Fake << 700 << 300;
    // Real slices take 500 ms each: a few of them.
    QTest::newRow("umockdev, 32 bytes a slice") << Bus::Umockdev << 32 << 1;
}

void TestJobRun::throttledJobArrivesWhole()
{
    FETCH_REAL_BUS(realBus);
    QFETCH(int, throttle);
    QFETCH(int, repeat);

    JobRunHarness run(QStringLiteral("Alder 24 S"), true, 2, true, realBus);
    if (repeat > 1) {
        // The real job's blocks, each made many times longer.
        run.generator.job = [repeat](Document* document, Pipe* pipe) {
            Pipe real;
            document->GenerateJob(&real);
            real.setFinished();
            while (!(real.isFinished() && real.isEmpty())) {
                QByteArray block;
                real.pop(&block, WorkerPlotter::MaxBytesPerPop);
                pipe->push(new Block(QString::fromLatin1(block.repeated(repeat)), false, 0, -1,
                                     -1, -1, -1));
            }
            pipe->setStarted();
            return QString();
        };
    }
    run.createDialog();
    run.rig.throttle(throttle);

    QCOMPARE(run.driver->exec(), int(QDialog::Accepted));
    QCOMPARE(dialogOutcome(run), JobOutcome::Completed);
    QCOMPARE(run.rig.received(), settingsBytes + joined(run.blocks));

    // Blocks longer than a chunk went out in chunks: no transfer asked for more.
    int largest = 0;
    for (const QByteArray& block : run.blocks)
        largest = qMax(largest, block.size());
    QCOMPARE(largest > WorkerPlotter::MaxBytesPerWrite, repeat > 1);
    int partial = 0;
    for (const PlotterRig::Event& event : run.rig.transfers()) {
        QVERIFY(event.length <= WorkerPlotter::MaxBytesPerWrite);
        partial += event.bytes.size() < event.length;
    }
    // The plotter did take only part of some transfers.
    QVERIFY(partial > 0);
    QCOMPARE(run.boxes().count(), 0);
    checkRunInvariants(run);
}

// Answers that are no well-formed report are not written back; the job runs all the same.
void TestJobRun::oddAnswersAreNotWrittenBack_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<QByteArray>("settingsAnswer");   // empty: the machine's own
    QTest::addColumn<QByteArray>("modelAnswer");      // empty: the machine's own
    QTest::addColumn<bool>("identified");

    const QByteArray garbage("OR1,1,-1,-2147483649,x,x,x,x,99999999999999999999,-1,0x10;");
    const QByteArray noName("OR4,,,1.05,2019,A;");
    for (Bus bus : {Bus::Fake, Bus::Umockdev}) {
        const QByteArray name = busName(bus).toLatin1();
        QTest::addRow("%s, garbled settings", name.constData())
            << bus << garbage << QByteArray() << true;
        QTest::addRow("%s, model without a name", name.constData())
            << bus << QByteArray() << noName << false;
    }
    QTest::newRow("fake bus, settings of 8 fields, last 1;")
        << Bus::Fake << QByteArray("OR1,20,80,3,1,1,0,1;") << QByteArray() << true;
    QTest::newRow("fake bus, edge smoothing 2")
        << Bus::Fake << QByteArray("OR1,20,80,3,1,2,0,1,0;") << QByteArray() << true;
    QTest::newRow("fake bus, negative force")
        << Bus::Fake << QByteArray("OR1,20,-80,3,1,1,0,1,0;") << QByteArray() << true;
    QTest::newRow("fake bus, media type 3")
        << Bus::Fake << QByteArray("OR1,20,80,3,1,1,0,3,0;") << QByteArray() << true;
}

void TestJobRun::oddAnswersAreNotWrittenBack()
{
    FETCH_REAL_BUS(realBus);
    QFETCH(QByteArray, settingsAnswer);
    QFETCH(QByteArray, modelAnswer);
    QFETCH(bool, identified);

    JobRunHarness run(QStringLiteral("Alder 24 S"), true, 2, true, realBus,
                      [&](SimulatedPlotter& machine) {
                          if (!settingsAnswer.isEmpty())
                              machine.setAnswerOverride(SimulatedPlotter::Settings, settingsAnswer);
                          if (!modelAnswer.isEmpty())
                              machine.setAnswerOverride(SimulatedPlotter::Model, modelAnswer);
                      });
    Plotter* plotter = run.rig.plotter();
    QCOMPARE(plotter->settingsKnown(), settingsAnswer.isEmpty());
    QCOMPARE(plotter->id(), identified ? 1 : -1);
    QCOMPARE(plotter->deviceName().isEmpty(), !identified);
    if (!settingsAnswer.isEmpty()) {
        // Nothing of the garbled answer was taken.
        QCOMPARE(plotter->speed(), 0);
        QVERIFY(!plotter->edgeSmoothing());
    }
    run.createDialog();
    QCOMPARE(run.driver->exec(), int(QDialog::Accepted));
    QCOMPARE(dialogOutcome(run), JobOutcome::Completed);
    const QByteArray job = joined(run.blocks);
    QCOMPARE(run.rig.received(), settingsAnswer.isEmpty() ? settingsBytes + job : job);
    QCOMPARE(run.boxes().count(), 0);
    checkRunInvariants(run);
}

QTEST_MAIN(TestJobRun)
#include "tst_jobrun.moc"
