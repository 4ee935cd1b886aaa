// The whole job in memory: GenerateJob into a Pipe and the drain (as generateAndDrain does), on a synthetic document of
// 400 objects (60 nodes each) cut in 10 x 10 copies, 2 passes and 3 segments with overcut.
// Argument 0: smoke size (1 copy, 1 pass, 1 segment); 1: full size; 2: smoke size with the
// output category's debug lines on (formatted, then discarded).
// Run the full size in a process of its own so that the peak RSS means something:
//   ZOLVANE_BENCH_FULL=1 bench_job --benchmark_filter=BM_GenerateJob/1

#include "benchsizes.h"
#include "model/document.h"
#include "output/pipe.h"
#include "support/jobfixture.h"
#include "support/treebuilder.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cmath>
#include <sys/resource.h>

namespace {

// One closed walk of 40 cubic curves and 20 lines inside the cell at (cx, cy), 100 mm wide.
void addWalk(TreeBuilder& b, QRandomGenerator& rnd, double cx, double cy)
{
    b.object(Qt::black).subPath(true);
    const QPointF start(cx + 50, cy + 50);
    QPointF p = start;
    int curves = 40, lines = 19;   // the 60th node closes the walk with a line
    const auto inside = [&](const QPointF& q) {
        return q.x() >= cx + 5 && q.x() <= cx + 95 && q.y() >= cy + 5 && q.y() <= cy + 95;
    };
    while (curves + lines > 0) {
        const bool curve = rnd.bounded(curves + lines) < curves;
        QPointF end;
        do {
            const double chord = 5 + rnd.bounded(35.0);
            const double angle = rnd.bounded(2 * M_PI);
            end = p + QPointF(chord * std::cos(angle), chord * std::sin(angle));
        } while (!inside(end));
        if (curve) {
            const QPointF d = (end - p) / 3;
            const QPointF n(-d.y() * 0.5, d.x() * 0.5);
            b.cubic(p, p + d + n, end - d + n, end);
            --curves;
        } else {
            b.straight(p, end);
            --lines;
        }
        p = end;
    }
    b.straight(p, start);
}

void buildDocument(Document& d, bool full)
{
    QRandomGenerator rnd(20261214);
    TreeBuilder b(d);
    b.layer(QStringLiteral("A"));
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
            addWalk(b, rnd, column * 100.0, row * 100.0);
    jobfixture::setCuttingParameters(d);
    jobfixture::setSizes(d, 2000, 2000, 2000, 2000, 200, 200);
    d._materialWidth = 2100;
    d._materialHeight = 10000;
    d._location = 1;
    d._overcut = true;
    d._overcutAngle = 130;
    d._overcutDistance = 0.5;
    if (full) {
        d._copiesHorz = d._copiesVert = 10;
        d._horzDistance = d._vertDistance = 10;
        d._passes = 2;
        d._segmentation = true;
        d._segmentHeight = 1000;
    }
}

void discard(QtMsgType, const QMessageLogContext&, const QString&) {}

void BM_GenerateJob(benchmark::State& state)
{
    const bool full = state.range(0) == 1;
    const bool logging = state.range(0) == 2;
    Document d;
    buildDocument(d, full);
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
