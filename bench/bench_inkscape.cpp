// The Inkscape extension on Inkscape's tiger example (about 300 paths): the whole run of the
// script as Inkscape starts it, and Python's start with inkex alone for comparison; the
// difference is the hand-over itself. Then large drawings: a traced photo past 10 MB and a
// drawing of plain paths, with the extension's peak memory; style sheets that never close what they
// open.
#include "benchsizes.h"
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

// Runs the extension on the drawing under /usr/bin/time and notes its time, peak memory (MB of
// the extension's process), the drawing's and the hand-over's size.
void handOver(benchmark::State& state, const QByteArray& drawing)
{
    ExtensionRig rig;
    const QString drawingFile = rig.path("drawing.svg");
    const QString peak = rig.path("peak.txt");
    if (!ExtensionRig::writeFile(drawingFile, drawing)) {
        state.SkipWithError("cannot write the drawing");
        return;
    }
    rig.setCommandPrefix({"/usr/bin/time", "-f", "%M", "-o", peak});
    qint64 bytes = 0;
    for (auto _ : state) {
        const HandoverResult result = rig.run(drawingFile, 600000);
        if (result.exitCode != 0 || !result.transferWritten) {
            state.SkipWithError(result.errors.constData());
            return;
        }
        bytes = result.transfer.size();
    }
    QFile peakFile(peak);
    if (peakFile.open(QIODevice::ReadOnly))
        state.counters["peak_MB"] = peakFile.readAll().trimmed().toDouble() / 1024.0;
    state.counters["drawing_MB"] = drawing.size() / 1048576.0;
    state.counters["handover_MB"] = bytes / 1048576.0;
}

// A photo of `size` KiB (as base64, a third more) and its tracing: 2,500 outlines of 40 curves
// (about 5.7 MB).
void BM_HandOverTracedPhoto(benchmark::State& state)
{
    handOver(state, tracedDrawing(int(state.range(0)) * 1024, 2500, 40));
}
BENCHMARK(BM_HandOverTracedPhoto)
    ->ArgsProduct({benchSizes(64, {4500})})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// `paths` plain paths of two curves each, no clone.
void BM_HandOverPlainPaths(benchmark::State& state)
{
    handOver(state, tracedDrawing(0, int(state.range(0)), 2));
}
BENCHMARK(BM_HandOverPlainPaths)
    ->ArgsProduct({benchSizes(3000, {300000})})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A style sheet of `size` KiB that never closes what it opens: a string of escaped quotes, comments,
// quotes of both kinds, rgb( and brackets; the sheet is read in one pass whatever it holds.
void BM_HandOverBrokenStyleSheet(benchmark::State& state)
{
    static const char* const patterns[] = {"\\\"", "/*", "'\"", "rgb(", "(["};
    const QByteArray pattern(patterns[state.range(0)]);
    const QByteArray sheet = pattern.repeated(int(state.range(1)) * 1024 / pattern.size());
    state.SetLabel(QByteArray("repeated " + pattern).constData());
    handOver(state, "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10mm\" height=\"10mm\" "
                    "viewBox=\"0 0 10 10\"><style><![CDATA[.c { font-family: \"" + sheet + "]]></style>"
                    "<path class=\"c\" d=\"M 0,0 L 5,5\"/></svg>\n");
}
BENCHMARK(BM_HandOverBrokenStyleSheet)
    ->ArgsProduct({{0, 1, 2, 3, 4}, benchSizes(80, {80, 800})})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
