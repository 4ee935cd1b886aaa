// The Inkscape extension on Inkscape's tiger example (about 300 paths): the whole run of the
// script as Inkscape starts it, and Python's start with inkex alone for comparison; the
// difference is the hand-over itself.
#include "extensionrig.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

QString tigerFile(const ExtensionRig& rig)
{
    const QString file = rig.path("tiger.svg");
    if (QFileInfo::exists(file))
        return file;
    QProcess gunzip;
    gunzip.start("gzip", {"-dc", qEnvironmentVariable("ZOLVANE_INKSCAPE_EXAMPLES",
                                                      "/usr/share/inkscape/examples") + "/tiger.svgz"});
    if (!gunzip.waitForFinished(60000) || gunzip.exitCode() != 0)
        return QString();
    ExtensionRig::writeFile(file, gunzip.readAllStandardOutput());
    return file;
}

void BM_PythonStartWithInkex(benchmark::State& state)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PYTHONPATH", ExtensionRig::inkexDir());
    env.insert("PYTHONDONTWRITEBYTECODE", "1");
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(ExtensionRig::python(), {"-c", "import inkex, lxml.etree"});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("python3 with inkex did not start");
            return;
        }
    }
}
BENCHMARK(BM_PythonStartWithInkex)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HandOverTiger(benchmark::State& state)
{
    ExtensionRig rig;
    const QString tiger = tigerFile(rig);
    if (tiger.isEmpty()) {
        state.SkipWithError("Inkscape's tiger example is missing (Debian package inkscape)");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        const HandoverResult result = rig.run(tiger);
        if (result.exitCode != 0 || !result.transferWritten) {
            state.SkipWithError(result.errors.constData());
            return;
        }
        bytes = result.transfer.size();
        state.counters["paths"] = double(result.transfer.count("<path "));
    }
    state.counters["handover_bytes"] = double(bytes);
}
BENCHMARK(BM_HandOverTiger)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
