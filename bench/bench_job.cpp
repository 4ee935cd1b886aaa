// The whole job in memory: GenerateJob into a Pipe and the drain (as generateAndDrain does), on a synthetic document of
// 400 objects (60 nodes each) cut in 10 x 10 copies, 2 passes and 3 segments with overcut.
// Argument 0: smoke size (1 copy, 1 pass, 1 segment); 1: full size; 2: smoke size with the
// output category's debug lines on (formatted, then discarded).
// Run the full size in a process of its own so that the peak RSS means something:
//   ZOLVANE_BENCH_FULL=1 bench_job --benchmark_filter=BM_GenerateJob/1/

#include "benchjobdocument.h"
#include "benchsizes.h"
#include "model/document.h"
#include "output/pipe.h"
#include "support/jobfixture.h"
#include "support/treebuilder.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <sys/resource.h>

namespace {

void discard(QtMsgType, const QMessageLogContext&, const QString&) {}

void BM_GenerateJob(benchmark::State& state)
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
        // The drain of generateAndDrain, counting the pops: no block exceeds the limit, so
        // every pop takes one block.
        Pipe pipe;
        d.GenerateJob(&pipe);
        pipe.setFinished();
        QByteArray all;
        const qint64 pending = pipe.pendingBytes();
        if (pending < qint64(std::numeric_limits<int>::max()))
            all.reserve(int(pending));
        blocks = 0;
        while (!(pipe.isFinished() && pipe.isEmpty())) {
            pipe.pop(&all, 10000000);
            ++blocks;
        }
        bytes = all.size();
        benchmark::DoNotOptimize(all.constData());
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

void jobSizes(benchmark::internal::Benchmark* b)
{
    for (long n : benchSizes(0, {0, 1}))
        b->Arg(n);
    b->Arg(2);
}

} // namespace

BENCHMARK(BM_GenerateJob)->Apply(jobSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
