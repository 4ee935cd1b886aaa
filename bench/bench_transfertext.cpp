// Transfer text: the line preparation and ReadTransferText, end to end; cut mode's reading of a
// large transfer file, with its peak memory.
#include "benchmemory.h"
#include "benchsizes.h"

#include "model/document.h"
#include "model/transfertext.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>


#include <benchmark/benchmark.h>

namespace {

// Transfer text of about `nodes` curved nodes: 4 layers, 20 nodes per object, about 500 RGB
// colours, distinct handles.
QByteArray transferText(long nodes)
{
    QByteArray text = "Zolvane Daten von AI.\r\nZVSeite\r\n210 297\r\n";
    const long objects = (nodes + 19) / 20;
    const auto num = [](double v) { return QByteArray::number(v, 'f', 3); };
    for (long o = 0; o < objects; ++o) {
        if (o % ((objects + 3) / 4) == 0)
            text += "ZVEbene\r\nEbene " + QByteArray::number(qlonglong(o)) + "\r\n";
        const double x0 = double(o % 50) * 12.0;
        const double y0 = double(o / 50) * 12.0;
        text += "ZVObjekt\r\nZVAuswahl\r\nnein\r\nZVKoordinaten\r\n" + num(x0) + ' ' + num(y0 + 10) + ' '
                + num(x0 + 10) + ' ' + num(y0) + "\r\nZVFuellfarbe\r\nunbenannt\r\nRGB\r\n"
                + QByteArray::number(int(o % 500 % 256)) + ' ' + QByteArray::number(int(o % 500 / 256)) + " 7\r\n"
                + "ZVStart\r\nZVGeschlossen\r\nja\r\n";
        for (int k = 0; k < 20; ++k) {
            const double x = x0 + k * 0.5;
            const double y = y0 + (k % 2) * 3.0;
            text += "C " + num(x) + ' ' + num(y) + ' ' + num(x - 0.2) + ' ' + num(y + 0.3) + ' ' + num(x + 0.2)
                    + ' ' + num(y - 0.3) + "\r\n";
        }
        text += "ZVEnde\r\n";
    }
    return text;
}

// `objects` squares of 1 mm, each in a colour of its own.
QByteArray manyColoursText(long objects)
{
    QByteArray text = "Zolvane Daten von AI.\r\nZVSeite\r\n210 297\r\nZVEbene\r\nEbene 1\r\n";
    const auto num = [](double v) { return QByteArray::number(v, 'f', 3); };
    for (long o = 0; o < objects; ++o) {
        const double x = double(o % 200) * 1.5;
        const double y = double(o / 200) * 1.5;
        text += "ZVObjekt\r\nZVAuswahl\r\nnein\r\nZVKoordinaten\r\n" + num(x) + ' ' + num(y + 1) + ' '
                + num(x + 1) + ' ' + num(y) + "\r\nZVFuellfarbe\r\nunbenannt\r\nRGB\r\n"
                + QByteArray::number(int(o % 256)) + ' ' + QByteArray::number(int(o / 256 % 256)) + ' '
                + QByteArray::number(int(o / 65536)) + "\r\nZVStart\r\nZVGeschlossen\r\nja\r\n"
                + "L " + num(x) + ' ' + num(y) + "\r\nL " + num(x + 1) + ' ' + num(y) + "\r\nL " + num(x + 1)
                + ' ' + num(y + 1) + "\r\nL " + num(x) + ' ' + num(y + 1) + "\r\nZVEnde\r\n";
    }
    return text;
}

void BM_PrepareLines(benchmark::State& state)
{
    const QByteArray text = transferText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(prepareTransferLines(text));
    state.counters["nodes/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_ReadTransferText(benchmark::State& state)
{
    const QByteArray text = transferText(state.range(0));
    const QStringList lines = prepareTransferLines(text);
    Document doc;
    for (auto _ : state) {
        QStringList copy = lines;
        copy.detach();
        doc.ReadTransferText(copy);
    }
    state.counters["nodes/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

// Line preparation and import of a text of many colours.
void BM_ManyColours(benchmark::State& state)
{
    const QByteArray text = manyColoursText(state.range(0));
    Document doc;
    for (auto _ : state) {
        QStringList lines = prepareTransferLines(text);
        doc.ReadTransferText(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

// Cut mode's reading of the transfer file at path: the file read into lines, then the import
// (which takes the lines over, as the main window hands them on).
// Counters: the file's size and the peak memory of the step.
void measureTransferFile(benchmark::State& state, const QString& path)
{
    const double peak = measurePeakRssMb(state, [&path] {
        QStringList lines;
        int error = 0;
        if (!readTransferFile(path, true, &lines, &error))
            return false;
        Document doc;
        doc.ReadTransferText(std::move(lines));
        benchmark::DoNotOptimize(doc._layers.size());
        return true;
    });
    state.counters["fileMB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peakRssMB"] = peak;
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

// A transfer file of range(0) MB of blank lines (line feeds only: the most lines per byte).
void BM_BlankLinesFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orbek.zvj"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the file");
            return;
        }
        const QByteArray megabyte(1000000, '\n');
        for (long i = 0; i < state.range(0); ++i)
            file.write(megabyte);
    }
    measureTransferFile(state, path);
}

// A realistic large transfer file of range(0) curved nodes (about 48 bytes a node).
void BM_NodesFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orbek.zvj"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(transferText(state.range(0))) < 0) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    measureTransferFile(state, path);
}

// The kinds of element a transfer text may be packed with, each in the fewest bytes a line of
// it takes: the worst case of memory per byte of file.
enum class Packed { Layers, Objects, FillColours, SubPaths, Nodes, KeywordLines };

QByteArray packedText(Packed kind, long count)
{
    switch (kind) {
    case Packed::Layers:
        return QByteArray("ZVEbene\n").repeated(int(count));
    case Packed::Objects:
        return "ZVEbene\nE\n" + QByteArray("ZVObjekt\n").repeated(int(count));
    case Packed::SubPaths:
        return "ZVEbene\nE\nZVObjekt\n" + QByteArray("ZVStart\n").repeated(int(count));
    case Packed::Nodes:
        return "ZVEbene\nE\nZVObjekt\nZVStart\n" + QByteArray("L 0 0 0 0\n").repeated(int(count));
    case Packed::KeywordLines:   // the shortest line that is kept, a layer name without a layer
        return QByteArray("Layer:\n").repeated(int(count));
    case Packed::FillColours:
        break;
    }
    // The other host's dialect reads a fill's values from the second line after it, so two fill
    // lines in a row, then the values of both: two colours of their own in four lines.
    QByteArray text = "CorelDraw\nZVEbene\nE\nZVObjekt\n";
    const auto rgb = [](long k) {
        return QByteArray::number(int(k & 255)) + ' ' + QByteArray::number(int((k >> 8) & 255)) + ' '
               + QByteArray::number(int(k >> 16)) + '\n';
    };
    for (long k = 0; k < count; k += 2)
        text += "ZVFuellfarbe\nZVFuellfarbe\n" + rgb(k) + rgb(k + 1);
    return text;
}

// A transfer file packed with range(0) elements of one kind.
void BM_PackedFile(benchmark::State& state, Packed kind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orbek.zvj"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(packedText(kind, state.range(0))) < 0) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    measureTransferFile(state, path);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    for (long n : benchSizes(10000, {10000, 100000})) {
        benchmark::RegisterBenchmark("PrepareLines", BM_PrepareLines)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ReadTransferText", BM_ReadTransferText)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    for (long n : benchSizes(1000, {10000, 40000}))
        benchmark::RegisterBenchmark("ManyColours", BM_ManyColours)->Arg(n)->Unit(benchmark::kMillisecond);
    for (long mb : benchSizes(2, {200}))
        benchmark::RegisterBenchmark("BlankLinesFile", BM_BlankLinesFile)->Arg(mb)->Unit(benchmark::kMillisecond)->Iterations(1);
    for (long n : benchSizes(20000, {2000000}))
        benchmark::RegisterBenchmark("NodesFile", BM_NodesFile)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(1);
    // Worst cases per kind: full sizes at the limits (4 million elements and keyword lines in
    // all, of them at most kTransferTextMaxLayers layers and kTransferTextMaxFillColours fill
    // colours).
    const long most = kTransferTextMaxElements - 3;
    const struct
    {
        const char* name;
        Packed kind;
        long smoke;
        long full;
    } packed[] = {
        {"PackedFile/layers", Packed::Layers, 1000, kTransferTextMaxLayers},
        {"PackedFile/fillColours", Packed::FillColours, 1000, kTransferTextMaxFillColours},
        {"PackedFile/objects", Packed::Objects, 10000, most},
        {"PackedFile/subPaths", Packed::SubPaths, 10000, most},
        {"PackedFile/nodes", Packed::Nodes, 10000, most},
        {"PackedFile/keywordLines", Packed::KeywordLines, 10000, kTransferTextMaxElements},
    };
    for (const auto& p : packed) {
        for (long n : benchSizes(p.smoke, {p.full}))
            benchmark::RegisterBenchmark(p.name, BM_PackedFile, p.kind)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
