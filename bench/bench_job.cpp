// The whole job in memory: GenerateJob into a Pipe, then the Pipe drained, on a synthetic
// document of 400 objects (60 nodes each) cut in 10 x 10 copies, 2 passes and 3 segments with
// overcut. BM_GenerateJob drains as the sender does (piece by piece, nothing kept);
// BM_GenerateAndDrain into one array, as generateAndDrain does for the tests.
// Argument 0: smoke size (1 copy, 1 pass, 1 segment); 1: full size; 2 (BM_GenerateJob only):
// smoke size with the output category's debug lines on (formatted, then discarded).
// Run each full size in a process of its own so that the peak RSS means something:
//   ZOLVANE_BENCH_FULL=1 bench_job --benchmark_filter=BM_GenerateJob/1/
//   ZOLVANE_BENCH_FULL=1 bench_job --benchmark_filter=BM_GenerateAndDrain/1/

#include "benchjobdocument.h"
#include "benchsizes.h"
#include "model/document.h"
#include "output/jobdump.h"
#include "output/pipe.h"
#include "support/jobfixture.h"
#include "support/treebuilder.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cmath>
#include <sys/resource.h>

namespace {

// The sender's pop limit (WorkerPlotter::MaxBytesPerPop).
constexpr int kSenderPopLimit = 10000000;

void discard(QtMsgType, const QMessageLogContext&, const QString&) {}

// How the generated job is taken out of the Pipe.
enum class Drain {
    // As the sender takes it: a piece per pop, handed on and dropped (the program's own path;
    // the sender starts once the whole job is queued).
    Sender,
    // Into one array, as generateAndDrain gives it to the tests: the text is held twice, the
    // queue shrinking while the array grows.
    OneArray
};

void generateJob(benchmark::State& state, Drain drain)
{
    const bool full = state.range(0) == 1;
    const bool logging = state.range(0) == 2;
    Document d;
    buildBenchmarkDocument(d, full);
    QLoggingCategory::setFilterRules(logging ? QStringLiteral("zolvane.output.debug=true")
                                             : QStringLiteral("zolvane.*=false"));
    const QtMessageHandler previous = logging ? qInstallMessageHandler(discard) : nullptr;
    qint64 bytes = 0;
    qint64 blocks = 0;
    for (auto _ : state) {
        // No block exceeds the pop limit, so every pop takes one block.
        Pipe pipe;
        d.GenerateJob(&pipe);
        pipe.setFinished();
        if (drain == Drain::OneArray) {
            const QByteArray all = drainPipe(pipe, &blocks);
            bytes = all.size();
            benchmark::DoNotOptimize(all.constData());
            continue;
        }
        bytes = 0;
        blocks = 0;
        while (!(pipe.isFinished() && pipe.isEmpty())) {
            QByteArray piece;
            pipe.pop(&piece, kSenderPopLimit);
            benchmark::DoNotOptimize(piece.constData());
            bytes += piece.size();
            ++blocks;
        }
    }
    if (logging)
        qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["bytes"] = double(bytes);
    state.counters["blocks"] = double(blocks);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_GenerateJob(benchmark::State& state)
{
    generateJob(state, Drain::Sender);
}

void BM_GenerateAndDrain(benchmark::State& state)
{
    generateJob(state, Drain::OneArray);
}

void jobSizes(benchmark::internal::Benchmark* b)
{
    for (long n : benchSizes(0, {0, 1}))
        b->Arg(n);
    b->Arg(2);
}

void oneArraySizes(benchmark::internal::Benchmark* b)
{
    for (long n : benchSizes(0, {0, 1}))
        b->Arg(n);
}

} // namespace

BENCHMARK(BM_GenerateJob)->Apply(jobSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenerateAndDrain)
    ->Apply(oneArraySizes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
