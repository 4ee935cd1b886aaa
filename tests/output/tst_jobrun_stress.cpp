// Many randomised job runs: random jobs, plotter faults and user actions. Whatever happens,
// the dialog ends, the threads finish, the device is closed as often as opened, at most one box
// appears and the plotter received the job cut at a chunk boundary. A plotter that stalls (at
// any byte, the settings write included) holds the run until it is cancelled or unplugged.

#include "jobrunharness.h"

#include "support/simulatedplotter.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <libusb.h>

using Action = JobRunDriver::Action;

namespace {

// Each seed drives one run: oneRun draws the job shape, a Knob (what the simulated rig does
// wrong), a User (when the cancel action fires) and the cancel action itself. It then builds the
// expected byte stream, which is the settings bytes followed by every job block, and records each
// chunk boundary in it. After arming the rig and the driver, it runs the dialog and checks the end
// state against the stream. The cancel fires from the byte hook, at a layer pause or as soon as
// the event loop starts; randomRuns walks consecutive seeds and stops at the first that fails.
enum class Knob { None, Throttled, Stalled, Unplugged, OpenFails, StalledThenUnplugged, Count };
enum class User { ContinueAll, AtPause, AtByte, AtShow, Count };

const QByteArray settingsBytes("\x1b.C1;20;0:\x1b.C1;19;1:");

// Picks one of three ways to abandon the run, so that each way out of the dialog gets exercised
// across the seeds.
Action randomCancel(QRandomGenerator& random)
{
    const Action actions[] = {Action::Cancel, Action::Escape, Action::CloseBox};
    return actions[random.bounded(3)];
}

} // namespace

class TestJobRunStress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void randomRuns();

private:
    void oneRun(quint32 seed);
};

void TestJobRunStress::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
}

void TestJobRunStress::randomRuns()
{
    const quint32 base = 20261214;
    // Seeds follow each other from base, so the seed printed by the warning can be replayed by
    // calling oneRun with it alone.
    for (quint32 i = 0; i < 200; ++i) {
        const quint32 seed = base + i;
        oneRun(seed);
        // A failing QVERIFY only returns from oneRun, so the loop checks the test state itself and
        // stops at the first bad seed.
        if (QTest::currentTestFailed()) {
            qWarning("job run stress: failed with seed %u", seed);
            return;
        }
    }
}

void TestJobRunStress::oneRun(quint32 seed)
{
    // All draws come from this one generator in a fixed order; moving or adding a draw changes
    // what every seed produces.
    QRandomGenerator random(seed);
    const int layers = 1 + random.bounded(3);
    const bool stops = random.bounded(2) == 1;
    const auto knob = Knob(random.bounded(int(Knob::Count)));
    const auto user = User(random.bounded(int(User::Count)));
    const Action cancel = randomCancel(random);

    JobRunHarness run(QStringLiteral("Alder 24 S"), true, layers, stops);
    run.createDialog();
    QByteArray stream = settingsBytes;
    // Valid cut points are the start, the end of the settings write and the end of each chunk that
    // commandChunkLength takes from a block, at most MaxBytesPerWrite bytes long; offsets in a
    // block are shifted by the stream size before the block is appended.
    QList<qint64> boundaries{0, stream.size()};
    for (const QByteArray& block : run.blocks) {
        for (int from = 0; from < block.size();) {
            from += commandChunkLength(block.constData() + from, block.size() - from,
                                       WorkerPlotter::MaxBytesPerWrite);
            boundaries.append(stream.size() + from);
        }
        stream += block;
    }
    const bool stalls = knob == Knob::Stalled || knob == Knob::StalledThenUnplugged;
    // Half the stalls come inside the settings write.
    const qint64 faultAt = stalls && random.bounded(2) == 0
                               ? qint64(random.bounded(settingsBytes.size() + 1))
                               : qint64(random.bounded(stream.size() + 1));
    // bounded(n + 1) puts the byte anywhere from 0 to the full stream length, so acting before the
    // first byte and after the last byte are both drawn.
    const qint64 actAt = qint64(random.bounded(stream.size() + 1));
    const int pauseIndex = random.bounded(layers);
    JobRunDriver* driver = run.driver.get();

    switch (knob) {
    case Knob::Throttled:
        run.rig.throttle(1 + random.bounded(16));
        break;
    case Knob::Unplugged:
        run.rig.unplugAfter(faultAt);
        break;
    case Knob::OpenFails:
        run.rig.failOpen(LIBUSB_ERROR_NO_DEVICE);
        break;
    case Knob::Stalled:
    case Knob::StalledThenUnplugged:
        run.rig.stallAfter(faultAt);
        break;
    default:
        break;
    }

    bool acted = false;
    int stalledSlices = 0;
    if (stalls || user == User::AtByte) {
        // Runs before each write to the rig, given the bytes received so far; it captures run,
        // acted and stalledSlices by reference, so it must not fire after oneRun returns.
        run.rig.setBeforeOut([&, knob, user](qint64 receivedSoFar) {
            bool actNow = user == User::AtByte && receivedSoFar >= actAt;
            // A stalled plotter is only ever left by cancelling or unplugging; both come
            // after the write has waited through a few slices.
            if (stalls && receivedSoFar >= faultAt && ++stalledSlices == 3) {
                if (knob == Knob::StalledThenUnplugged)
                    run.rig.unplugNow();
                else
                    actNow = true;
            }
            // acted keeps the cancel to a single call when both the byte trigger and the stall
            // trigger fire.
            if (actNow && !acted) {
                acted = true;
                driver->act(cancel);
            }
        });
    }
    if (user == User::AtPause)
        driver->setPauseAction(pauseIndex, cancel);
    if (user == User::AtShow)
        QTimer::singleShot(0, driver, [driver, cancel] { driver->act(cancel); });

    const int result = driver->exec();

    QVERIFY(run.dialog->documentThread()->isFinished());
    QVERIFY(run.dialog->plotterThread()->isFinished());
    QCOMPARE(run.rig.opens(), run.rig.closes());
    QVERIFY(run.boxes().count() <= 1);

    const QByteArray received = run.rig.received();
    // Received bytes must be a prefix of the stream; a stall lets nothing past faultAt through,
    // and without a stall or unplug the transfer may only stop at a recorded boundary, whose miss
    // prints the received size.
    QVERIFY(stream.startsWith(received));
    const bool partialAllowed = stalls || knob == Knob::Unplugged;
    if (stalls)
        QVERIFY(received.size() <= faultAt);
    if (!partialAllowed)
        QVERIFY2(boundaries.contains(received.size()), qPrintable(QString::number(received.size())));
    const JobOutcome outcome = run.dialog->outcome();
    // Accepted goes with Completed; completion needs the whole stream and no box, while a failure
    // shows exactly one box.
    QCOMPARE(result == QDialog::Accepted, outcome == JobOutcome::Completed);
    if (outcome == JobOutcome::Completed) {
        QCOMPARE(received, stream);
        QCOMPARE(run.boxes().count(), 0);
    }
    if (outcome == JobOutcome::Failed)
        QCOMPARE(run.boxes().count(), 1);
    QCOMPARE(run.warnings.warnings(), QStringList());
    run.driver.reset();
    run.dialog.reset();
}

QTEST_MAIN(TestJobRunStress)
#include "tst_jobrun_stress.moc"
