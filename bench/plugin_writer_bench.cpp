// Throughput of the plug-in's transfer-file writer and of the program reading that file back.
// Full size (ZOLVANE_BENCH_FULL=1): 2,000 paths of 500 segments (10^6 segment lines, about
// 60 MB); the smoke run: 20 paths of 50 segments.

#include "benchsizes.h"
#include "model/document.h"
#include "model/transfertext.h"
#include "plugin/menuplayplugin.h"
#include "plugin/transferwriter.h"
#include "support/fakehost.h"
#include "support/fakeplatform.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// Shared fixture of both benchmarks: a temporary folder given to the fake platform as TEMP, a fake
// host with the plug-in started and one layer of closed filled paths, and the path at which the
// benchmarks look for the transfer file.
struct World
{
    QTemporaryDir dir;
    FakeHost host;
    FakePlatform os;
    std::string path;
    // The expected line count of one transfer file, used only for the lines/s counters.
    long long lines = 0;

    World()
    {
        os.install();
        os.setEnvironment("TEMP", dir.path().toStdString());
        path = dir.filePath("orbek.zvj").toStdString();
        host.startup(&MenuPlayPluginMain);
        // Smoke sizes unless ZOLVANE_BENCH_FULL is set: 20 paths of 50 segments, or 2000 paths of
        // 500.
        const int paths = static_cast<int>(benchSizes(20, {2000}).front());
        const int segments = static_cast<int>(benchSizes(50, {500}).front());
        FakeLayer& layer = host.addLayer("Ebene 1");
        for (int p = 0; p < paths; ++p) {
            std::vector<AIPathSegment> s;
            s.reserve(static_cast<std::size_t>(segments));
            // Paths sit on a grid of 50 columns, 300 apart; each is a ring of radius 100 to 118
            // around its centre, with handles 1.5 and 0.5 off each anchor.
            const float cx = float(p % 50) * 300.0f, cy = float(p / 50) * 300.0f;
            for (int k = 0; k < segments; ++k) {
                const float a = float(k) * 6.2831853f / float(segments);
                const float r = 100.0f + float(k % 7) * 3.0f;
                const AIRealPoint anchor{cx + r * std::cos(a), cy + r * std::sin(a)};
                s.push_back({anchor, {anchor.h - 1.5f, anchor.v + 0.5f}, {anchor.h + 1.5f, anchor.v - 0.5f}, 0});
            }
            FakeHost::addPath(layer.group.get(), std::move(s), true, FakeHost::rgbFill(0.2f, 0.4f, 0.6f));
        }
        // 3 fixed lines, 2 per layer; per path a header of 9 lines, 4 sub-path lines, the segments.
        lines = 3 + 2 + static_cast<long long>(paths) * (9 + 4 + segments);
    }

    ~World() { host.shutdown(&MenuPlayPluginMain); }
};

World& world()
{
    // Built once, on first use, after the zolvane logging categories are turned off so that no log
    // output is timed; the World is created with new and kept to the end of the process.
    static World* w = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
        return new World;
    }();
    return *w;
}

void BM_WriteTransferFile(benchmark::State& state)
{
    World& w = world();
    qint64 bytes = 0;
    for (auto _ : state) {
        // Each iteration writes the whole file anew; its size is read after every write for the
        // bytes counter.
        if (!WriteTransferFile())
            state.SkipWithError("writing failed");
        bytes = QFile(QString::fromStdString(w.path)).size();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    // A rate counter: iterations times the expected lines, divided by the elapsed time.
    state.counters["lines/s"] = benchmark::Counter(double(state.iterations() * w.lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteTransferFile)->Unit(benchmark::kMillisecond);

void BM_ReadTransferText(benchmark::State& state)
{
    World& w = world();
    // The file is written once, outside the timing loop; only line preparation and import are
    // timed, with a fresh Document in each iteration.
    if (!WriteTransferFile()) {
        state.SkipWithError("writing failed");
        return;
    }
    QFile file(QString::fromStdString(w.path));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        QStringList lines = prepareTransferLines(bytes);
        Document doc;
        doc.ReadTransferText(lines);
        benchmark::DoNotOptimize(doc._layers.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["lines/s"] = benchmark::Counter(double(state.iterations() * w.lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadTransferText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
