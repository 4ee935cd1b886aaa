// Plug-in installer: the version reader on a large program file, and one search run over wide
// program-files trees.
#include "installer/pluginsearcher.h"
#include "platform/peversion.h"
#include "support/installerfixture.h"
#include "support/pefixture.h"
#include "support/recordingplatform.h"
#include "support/virtualclock.h"

#include "benchsizes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Version reader: a program file of `size` bytes whose resource section comes last.
void BM_PeVersion(benchmark::State& state)
{
    // The directory and the fixture in it are removed when the function returns.
    QTemporaryDir dir;
    PeFixture pe;
    pe.fileSize = state.range(0);
    // The fixture's major version, checked against the reader's result in each iteration.
    pe.productMajor = 24;
    const QString path = dir.filePath("Illustrator.exe");
    if (!writeFixtureFile(path, pe.build())) {
        state.SkipWithError("cannot write the fixture");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile file(path);
        // Unbuffered keeps QFile's own buffer out of the reads being timed.
        file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        qint64 read = 0;
        // read receives how many bytes the reader took; comparing bytes_read with file_bytes shows
        // how much of the file it touches.
        const int version = peProductMajorVersion(&file, &read);
        if (version != 24) {
            state.SkipWithError("wrong version");
            return;
        }
        bytes = read;
    }
    state.counters["bytes_read"] = double(bytes);
    state.counters["file_bytes"] = double(state.range(0));
}
BENCHMARK(BM_PeVersion)
    ->Apply([](benchmark::internal::Benchmark* b) {
        // 1 << 20 is 1 MiB and 64L << 20 is 64 MiB.
        for (long size : benchSizes(1 << 20, {1 << 20, 64L << 20}))
            b->Arg(size);
    })
    ->Unit(benchmark::kMicrosecond);

// Returns an empty result for every start, so the search runs without launching any process.
class NoStarts : public ProcessStarter
{
public:
    ProcessResult run(const ProcessStart&) override { return {}; }
};

// One run over 2 roots of n × 10 × 10 level-3 folders; with level4 = 1 every level-3 folder of
// the first root holds one more folder, which the run must not list.
void BM_SearchRun(benchmark::State& state)
{
    const int n = int(state.range(0));
    const bool level4 = state.range(1) != 0;
    QTemporaryDir dir;
    const QString program = dir.filePath("P");
    const QString settings = dir.filePath("settings");
    makeProgramFolder(program);
    QStringList roots;
    for (const char* name : {"A", "B"}) {
        const QString root = dir.filePath(QLatin1String(name));
        roots << root;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < 10; ++j) {
                for (int k = 0; k < 10; ++k) {
                    const QString level3 = QStringLiteral("%1/v%2/p%3/f%4").arg(root).arg(i).arg(j).arg(k);
                    // roots.size() is 1 only while root A is built, so only A's level-3 folders
                    // get a deep child; e.g. n = 2 makes 200 level-3 folders per root.
                    QDir().mkpath(level4 && roots.size() == 1 ? level3 + QStringLiteral("/deep") : level3);
                }
            }
        }
    }
    VirtualClock clock;
    NoStarts starter;
    qint64 signalCount = 0;
    for (auto _ : state) {
        // A new searcher per iteration, so each run starts from a fresh state, sharing only the
        // clock and starter.
        PluginSearcher searcher(true, testInstallerEnv(roots[0], QString(), roots[1], program,
                                                       settings, &clock, &starter));
        // Counts every setFolder emission across all iterations; with kIsRate the total becomes
        // signals per second.
        QObject::connect(&searcher, &PluginSearcher::setFolder, [&](const QString&) { ++signalCount; });
        searcher.process();
    }
    state.counters["signals_per_s"] = benchmark::Counter(double(signalCount), benchmark::Counter::kIsRate);
    // Both roots together: 2 × n × 10 × 10.
    state.counters["level3_folders"] = double(2 * n * 100);
}
BENCHMARK(BM_SearchRun)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (long n : benchSizes(2, {2, 100})) {
            // Each size runs once without and once with the extra level.
            b->Args({n, 0});
            b->Args({n, 1});
        }
    })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
