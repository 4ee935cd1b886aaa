// Throughput of the cutting head's move emitter, curve flattening and geometry recording.

#include "output/cuttinghead.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <vector>

namespace {

// Total moves per walk; a multiple of kBlockMoves, so the last move also ends a taken block.
constexpr int kMoves = 2000000;
constexpr int kRun = 20;          // pen-down moves between two travels
constexpr int kBlockMoves = 1000;  // moves per taken block

struct Point
{
    double x;
    double y;
};

// A fixed pseudo-random walk in 1000 x 1000 mm, steps of up to 5 mm.
const std::vector<Point>& walk()
{
    // Built once and kept; the benchmarks call walk() before timing so the build is not measured.
    static const std::vector<Point> points = [] {
        std::vector<Point> result;
        result.reserve(kMoves);
        quint64 state = 0x2545F4914F6CDD1Dull;
        // Advances a 64-bit linear congruential state and keeps its top 53 bits, divided by 2^53,
        // giving a double in [0, 1).
        const auto next = [&state] {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return double(state >> 11) / double(1ull << 53);
        };
        double x = 500;
        double y = 500;
        // Each axis moves by up to 5 either way and is clamped to [0, 1000]; e.g. x = 998 with
        // next() = 0.9 gives 1002, held at 1000.
        for (int i = 0; i < kMoves; ++i) {
            x = qBound(0.0, x + (next() - 0.5) * 10, 1000.0);
            y = qBound(0.0, y + (next() - 0.5) * 10, 1000.0);
            result.push_back({x, y});
        }
        return result;
    }();
    return points;
}

// Runs of kRun pen-down moves separated by pen-up travel; returns the bytes handed out.
qint64 cutWalk(CuttingHead& head)
{
    qint64 bytes = 0;
    const std::vector<Point>& points = walk();
    for (int i = 0; i < kMoves; ++i) {
        // Moves come before pen changes, so i = 20 travels pen-up, then moves 21 to 39 are drawn
        // and the pen lifts after 39.
        head.lineTo(points[i].x, points[i].y);
        if (i % kRun == 0)
            head.penDown();
        else if (i % kRun == kRun - 1)
            head.penUp();
        // Commands are handed out every 1000 moves, and each block's size is added.
        if (i % kBlockMoves == kBlockMoves - 1)
            bytes += head.takeCommands().size();
    }
    return bytes + head.takeCommands().size();
}

void setRates(benchmark::State& state, qint64 bytes)
{
    // Both counters are totals over all iterations; kIsRate divides them by the elapsed time to
    // give per-second rates.
    state.counters["moves/s"] = benchmark::Counter(double(kMoves) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
    state.counters["bytes/s"] = benchmark::Counter(double(bytes), benchmark::Counter::kIsRate);
}

void BM_EmitterLines(benchmark::State& state)
{
    walk();
    qint64 bytes = 0;
    for (auto _ : state) {
        CuttingHead head;
        bytes += cutWalk(head);
    }
    setRates(state, bytes);
}
BENCHMARK(BM_EmitterLines)->Unit(benchmark::kMillisecond);

void BM_EmitterOvercut(benchmark::State& state)
{
    walk();
    qint64 bytes = 0;
    for (auto _ : state) {
        CuttingHead head;
        head.setOvercut(true, 180, 0.5);  // every turn is a corner
        bytes += cutWalk(head);
    }
    setRates(state, bytes);
}
BENCHMARK(BM_EmitterOvercut)->Unit(benchmark::kMillisecond);

void BM_Curves(benchmark::State& state)
{
    for (auto _ : state) {
        CuttingHead head;
        head.lineTo(10, 10);
        head.penDown();
        for (int i = 0; i < 400; ++i) {
            // o cycles 0, 20, ..., 780; each curve runs from (o, 0) to (o + 20, 0), e.g. i = 41
            // gives o = 20.
            const double o = (i % 40) * 20.0;
            head.curveTo(o, 0, o + 5, 300, o + 10, -300, o + 20, 0, 5000, i == 0, false, false);
            if (i % 10 == 9)
                benchmark::DoNotOptimize(head.takeCommands());
        }
        head.penUp();
        benchmark::DoNotOptimize(head.takeCommands());
    }
}
BENCHMARK(BM_Curves)->Unit(benchmark::kMillisecond);

// Counts one point for each path that has a start plus every point of every segment, through
// pieces, groups and paths.
qint64 countPoints(const CuttingHead& head)
{
    qint64 count = 0;
    for (const CutPiece* piece : head.pieces())
        for (const CutGroup* group : piece->groups)
            for (const CutPath* path : group->paths) {
                count += path->start ? 1 : 0;
                for (const CutSegment* segment : path->segments)
                    count += segment->points.size();
            }
    return count;
}

void BM_Recording(benchmark::State& state)
{
    walk();
    qint64 points = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        CuttingHead head;
        head.setRecordGeometry(true);
        bytes += cutWalk(head);
        points = countPoints(head);
    }
    setRates(state, bytes);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["CutPoints"] = double(points);
    // ru_maxrss is in KiB on Linux and covers the whole process, earlier benchmarks included.
    state.counters["peak RSS MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_Recording)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Turns off every zolvane.* logging category so log output does not enter the timings.
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    benchmark::Initialize(&argc, argv);
    // Any argument the library did not consume ends the program with status 1 before running.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
