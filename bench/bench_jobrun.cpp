// The job run's two workers wired as the status dialog wires them, over the fake bus with a
// plotter that only counts bytes and a sleeper that makes the polls free.
// BM_LargeJob argument 0: the benchmark document at smoke size; 1: full size (10 x 10 copies,
// 2 passes, 3 segments). Run the full sizes by hand:
//   ZOLVANE_BENCH_FULL=1 bench_jobrun

#include "benchmemory.h"
#include "benchjobdocument.h"
#include "benchsizes.h"
#include "model/document.h"
#include "output/jobrun/worker.h"
#include "output/pipe.h"
#include "support/fastsleeper.h"
#include "support/plotterrig.h"
#include "support/simulatedplotter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QThread>

#include <atomic>

namespace {

// Counts Position deliveries on the GUI thread.
class PositionSink : public QObject
{
    Q_OBJECT

public:
    // Touched only on the GUI thread: the sink lives there, so Position emitted on the plotter
    // thread arrives as a queued call.
    long long positions = 0;

public slots:
    void onPosition(int, int) { ++positions; }
};

struct RunResult
{
    qint64 wallNs = 0;
    // Nanoseconds from start to the first job byte; stays -1 if the received count never reaches
    // the settings size.
    qint64 firstJobByteNs = -1;
    qint64 bytes = 0;
    long long positions = 0;
};

// Runs both workers on their threads until the plotter worker has finished and every queued
// Position has been delivered.
RunResult runWorkers(PlotterRig& rig, Document* document, const JobGenerator& generator)
{
    FastSleeper sleeper;
    Pipe pipe;
    rig.startRecording();
    QElapsedTimer clock;
    // Atomic because the hook may write it from another thread while this thread reads it after
    // the run.
    std::atomic<qint64> firstJobByte{-1};
    const qint64 settingsSize = 20;
    rig.setBeforeOut([&](qint64 receivedSoFar) {
        // Only the first call with 20 or more bytes received stores a time, since later calls find
        // it no longer negative.
        if (receivedSoFar >= settingsSize && firstJobByte.load() < 0)
            firstJobByte.store(clock.nsecsElapsed());
    });

    QThread documentThread;
    QThread plotterThread;
    // Created with new and moved to their threads; deleted at the end only after both threads have
    // been waited for.
    auto* documentWorker = new WorkerDocument(document, &pipe, generator);
    auto* plotterWorker = new WorkerPlotter(rig.plotter(), &pipe, &sleeper);
    documentWorker->moveToThread(&documentThread);
    plotterWorker->moveToThread(&plotterThread);
    PositionSink sink;
    QEventLoop loop;
    QObject::connect(&documentThread, &QThread::started, documentWorker, &Worker::process);
    // Each finished quits its thread; the plotter thread's end quits the loop the main thread
    // waits in.
    QObject::connect(documentWorker, &Worker::finished, &documentThread, &QThread::quit);
    QObject::connect(&plotterThread, &QThread::started, plotterWorker, &Worker::process);
    QObject::connect(plotterWorker, &Worker::finished, &plotterThread, &QThread::quit);
    QObject::connect(plotterWorker, &WorkerPlotter::Position, &sink, &PositionSink::onPosition);
    QObject::connect(&plotterThread, &QThread::finished, &loop, &QEventLoop::quit);

    // Started before either thread so the first-job-byte time and wall time share one origin.
    clock.start();
    documentThread.start();
    plotterThread.start();
    // While this loop runs, queued Position calls are delivered to the sink.
    loop.exec();
    // The document thread may still be winding down when the plotter thread ends, so both are
    // joined.
    documentThread.wait();
    plotterThread.wait();
    QCoreApplication::processEvents();   // Position calls still queued

    RunResult result;
    result.wallNs = clock.nsecsElapsed();
    result.firstJobByteNs = firstJobByte.load();
    result.bytes = rig.device()->receivedCount();
    result.positions = sink.positions;
    delete documentWorker;
    delete plotterWorker;
    // The hook captures locals of this call by reference, so it is cleared before they go out of
    // scope.
    rig.setBeforeOut({});
    return result;
}

void BM_LargeJob(benchmark::State& state)
{
    PlotterRig rig;
    rig.device()->setCountOnly(true);
    Document document;
    buildBenchmarkDocument(document, state.range(0) == 1);
    RunResult last;
    for (auto _ : state) {
        last = runWorkers(rig, &document, generateDocumentJob);
        // With UseManualTime the reported time is the run's wall time, not counting document
        // building or rig setup.
        state.SetIterationTime(double(last.wallNs) / 1e9);
    }
    state.counters["first_job_byte_ms"] = double(last.firstJobByteNs) / 1e6;
    state.counters["bytes"] = double(last.bytes);
    state.counters["bytes_per_second"] =
        benchmark::Counter(double(last.bytes) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_rss_kb"] = peakRssKb();
}
BENCHMARK(BM_LargeJob)->ArgsProduct({benchSizes(0, {0, 1})})->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Iterations(1);

void BM_ManySmallBlocks(benchmark::State& state)
{
    const int blocks = int(state.range(0));
    PlotterRig rig;
    rig.device()->setCountOnly(true);
    // A generator that ignores the document, pushes blocks of the same two commands, marks the
    // pipe started and returns an empty string.
    const JobGenerator pushBlocks = [blocks](Document*, Pipe* pipe) {
        for (int i = 0; i < blocks; ++i)
            pipe->push(new Block(QStringLiteral("PU1,1;PD2,2;"), false, i % 7, -1, -1, -1, -1));
        pipe->setStarted();
        return QString();
    };
    RunResult last;
    for (auto _ : state) {
        last = runWorkers(rig, nullptr, pushBlocks);
        state.SetIterationTime(double(last.wallNs) / 1e9);
        // One Position is expected per block; a shortfall marks the run as an error.
        if (last.positions != blocks)
            state.SkipWithError("not every Position arrived");
    }
    // e.g. 100,000 blocks in 0.5 s of wall time give 5000 ns per block.
    state.counters["ns_per_block"] = double(last.wallNs) / blocks;
    state.counters["positions"] = double(last.positions);
}
BENCHMARK(BM_ManySmallBlocks)->ArgsProduct({benchSizes(100000, {100000})})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_jobrun.moc"
