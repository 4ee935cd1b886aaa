/*
 * Builds a fixed drawing of 10 layers, 1,000 objects and 100 cubic segments each into a Document,
 * then times building and clearing it, summing node lengths and computing the job size; two
 * straight-line drawings test the job size separately. The segments come from a seeded mt19937_64
 * and are cached in a function static, so every benchmark and every iteration sees identical
 * geometry. buildTree consumes that cache in order through one running index. Peak memory comes
 * from getrusage and covers the whole process.
 */
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvsubpath.h"
#include "support/treebuilder.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kLayers = 10;
constexpr int kObjects = 1000;          // one sub-path each, spread evenly over the layers
constexpr int kNodesPerObject = 100;    // 100,000 nodes in all
constexpr double kArea = 500.0;         // mm

// A segment holds the start, the two control points and the end of one cubic curve.
struct Segment {
    QPointF p0, p1, p2, p3;
};

// Reflects a coordinate back into [0, kArea].
double reflect(double v)
{
    // A single reflection is enough here: -3 becomes 3 and 507 becomes 493. End points stray at
    // most 40 mm beyond the area, and control points about 30 mm beyond it.
    if (v < 0)
        return -v;
    if (v > kArea)
        return 2 * kArea - v;
    return v;
}

// Chains of curved segments with chords of 5 to 40 mm inside 500 x 500 mm. mt19937_64 and the
// hand-made scaling give the same numbers with every standard library.
std::vector<Segment> makeSegments()
{
    // The fixed seed makes the sequence the same on every run.
    std::mt19937_64 rng(20261214);
    const auto uniform = [&rng](double lo, double hi) {
        // The top 53 bits of each 64-bit draw, times 2^-53, give a value u in [0, 1) at full
        // double precision. For example, uniform(5, 40) is 5 + 35u.
        return lo + (hi - lo) * double(rng() >> 11) * 0x1.0p-53;
    };
    std::vector<Segment> segments;
    segments.reserve(kObjects * kNodesPerObject);
    for (int o = 0; o < kObjects; ++o) {
        // Each chain starts at least 50 mm inside the edges.
        QPointF p0(uniform(50, 450), uniform(50, 450));
        for (int n = 0; n < kNodesPerObject; ++n) {
            const double length = uniform(5, 40);
            const double angle = uniform(0, 2 * M_PI);
            const QPointF p3(reflect(p0.x() + length * std::cos(angle)),
                             reflect(p0.y() + length * std::sin(angle)));
            const QPointF chord = p3 - p0;
            // The normal is the chord turned by 90 degrees, at the same length. The controls sit
            // on opposite sides of it, which gives an S bend. For example, chord (30, 0) with bend
            // 0.2 gives p1 = p0 + (10, 6) and p2 = p0 + (20, -6).
            const QPointF normal(-chord.y(), chord.x());
            const double bend = uniform(-0.4, 0.4);
            const QPointF p1 = p0 + chord / 3 + normal * bend;
            const QPointF p2 = p0 + chord * 2 / 3 - normal * bend;
            // The control points are reflected like the end point so that the curve's hull also
            // stays inside the area.
            segments.push_back({p0, {reflect(p1.x()), reflect(p1.y())},
                                {reflect(p2.x()), reflect(p2.y())}, p3});
            // Each segment starts where the previous one ended, so an object's 100 segments form
            // one continuous chain.
            p0 = p3;
        }
    }
    return segments;
}

const std::vector<Segment>& segments()
{
    // The static is built on the first call only; C++ makes that initialisation thread safe.
    static const std::vector<Segment> all = makeSegments();
    return all;
}

void buildTree(Document& doc)
{
    TreeBuilder builder(doc);
    const std::vector<Segment>& all = segments();
    // The index runs across layers, so layer l, object o and node n use segment (l * 100 + o) *
    // 100 + n. The build consumes exactly the 100,000 cached segments.
    std::size_t next = 0;
    for (int l = 0; l < kLayers; ++l) {
        builder.layer(QStringLiteral("Ebene %1").arg(l + 1));
        for (int o = 0; o < kObjects / kLayers; ++o) {
            // The hue is (l * 36 + o) % 360: for example, layer 2, object 5 gets hue 77.
            builder.object(QColor::fromHsv((l * 36 + o) % 360, 200, 200)).subPath(false);
            for (int n = 0; n < kNodesPerObject; ++n, ++next)
                builder.cubic(all[next].p0, all[next].p1, all[next].p2, all[next].p3);
        }
    }
}

double peakRssBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak over the process's whole life, so later benchmarks report at least the
    // peak of earlier ones.
    return double(usage.ru_maxrss) * 1024.0;   // kilobytes on Linux
}

void BM_BuildAndClear(benchmark::State& state)
{
    // Generating the segments before the loop keeps that cost out of the first timed build.
    segments();
    Document doc;
    for (auto _ : state) {
        buildTree(doc);
        // Clearing each iteration lets the same Document start empty for every build.
        doc.Clear();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(segments().size()));
    state.counters["peakRSS_MB"] = peakRssBytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_BuildAndClear)->Unit(benchmark::kMillisecond);

void BM_NodeLength(benchmark::State& state)
{
    Document doc;
    buildTree(doc);
    // The node pointers are gathered once, so the loop times only the Length calls and not the
    // tree walk.
    std::vector<const ZVNode*> nodes;
    for (const ZVLayer* layer : doc._layers)
        for (const ZVObject* object : layer->objects())
            for (const ZVSubPath* subPath : object->subPaths())
                for (const ZVNode* node : subPath->nodes())
                    nodes.push_back(node);
    for (auto _ : state) {
        double total = 0;
        for (const ZVNode* node : nodes)
            total += node->Length();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(nodes.size()));
}
BENCHMARK(BM_NodeLength)->Unit(benchmark::kMillisecond);

void BM_UpdateJobSize(benchmark::State& state)
{
    Document doc;
    buildTree(doc);
    for (auto _ : state) {
        doc.UpdateJobSize();
        benchmark::DoNotOptimize(doc._artworkWidth);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(segments().size()));
}
BENCHMARK(BM_UpdateJobSize)->Unit(benchmark::kMillisecond);

// Cut lines of straight nodes across 500 mm, all at one height (a drawing of zero height), or
// the same lines zig-zagged by 1 mm: every node touches the box on some side.
enum class Lines { Flat, ZigZag };

void buildLines(Document& doc, Lines shape)
{
    TreeBuilder builder(doc);
    builder.layer(QStringLiteral("Ebene 1"));
    // The step is 500 / 100 = 5 mm, so each object's 100 segments span x from 0 to 500.
    const double step = kArea / kNodesPerObject;
    for (int o = 0; o < kObjects; ++o) {
        builder.object(QColor::fromHsv(o % 360, 200, 200)).subPath(false);
        // Only odd nodes of the zig-zag rise to 101. For example, segment 0 runs from (0, 100) to
        // (5, 101) and segment 1 back down to (10, 100).
        const auto y = [shape](int n) { return shape == Lines::ZigZag && n % 2 ? 101.0 : 100.0; };
        for (int n = 0; n < kNodesPerObject; ++n)
            builder.straight({n * step, y(n)}, {(n + 1) * step, y(n + 1)});
    }
}

void BM_UpdateJobSizeLines(benchmark::State& state, Lines shape)
{
    Document doc;
    buildLines(doc, shape);
    for (auto _ : state) {
        doc.UpdateJobSize();
        benchmark::DoNotOptimize(doc._artworkWidth);
    }
    // One item is one node: 1,000 objects times 100 nodes per iteration.
    state.SetItemsProcessed(state.iterations() * int64_t(kObjects) * kNodesPerObject);
}
// BENCHMARK_CAPTURE registers one named variant per line shape and passes the shape as the extra
// argument.
BENCHMARK_CAPTURE(BM_UpdateJobSizeLines, flat, Lines::Flat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UpdateJobSizeLines, zigzag, Lines::ZigZag)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    benchmark::Initialize(&argc, argv);
    // Unknown command-line flags end the run with exit code 1 instead of being ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
