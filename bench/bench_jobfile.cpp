// Job file: SaveToFile and LoadFromFile of a large Document, with file size and peak memory, also
// of the file left malformed at its end; a job of many colours loaded and generated in colour
// order.
#include "benchmemory.h"
#include "benchsizes.h"

#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "output/jobdump.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

// objects x 5 sub-paths x 20 nodes, 500 colours.
void fill(Document& doc, long nodes)
{
    const long objects = nodes / 100;
    auto* layer = new ZVLayer;
    layer->setName(QStringLiteral("Ebene 1"));
    layer->setCutEnabled(true);
    doc._layers << layer;
    for (int c = 0; c < 500; ++c) {
        auto* entry = new ZVObjectColor;
        entry->setColor(QColor::fromRgb(c % 256, c / 256, 7));
        entry->setCutEnabled(true);
        entry->setName(QStringLiteral("unbenannt"));
        doc._colors << entry;
    }
    for (long o = 0; o < objects; ++o) {
        auto* object = new ZVObject;
        const ZVObjectColor* entry = doc._colors[int(o % 500)];
        object->setColor(entry->color());
        object->setColorUID(entry->uid());
        layer->objects() << object;
        for (int s = 0; s < 5; ++s) {
            auto* subPath = new ZVSubPath;
            subPath->setIsClosed(true);
            object->subPaths() << subPath;
            for (int k = 0; k < 20; ++k) {
                auto* n = new ZVNode;
                const double x = o * 1.1 + k * 0.123456789;
                const double y = s * 2.2 + k * 0.987654321;
                n->setP0X(x);
                n->setP0Y(y);
                n->setP1X(x + 0.1);
                n->setP1Y(y + 0.2);
                n->setP2X(x + 0.3);
                n->setP2Y(y + 0.4);
                n->setP3X(x + 0.5);
                n->setP3Y(y + 0.6);
                subPath->nodes() << n;
            }
        }
    }
}

// Runs step once per iteration, with the process's peak memory during the step as a counter.
template <typename Step>
void measure(benchmark::State& state, const QString& path, Step step)
{
    const double peak = measurePeakRssMb(state, step);
    state.counters["fileMB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peakRssMB"] = peak;
    state.counters["nodes/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SaveToFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    Document doc;
    fill(doc, state.range(0));
    measure(state, path, [&] { return doc.SaveToFile(path); });
}

// Loading the job file of the Document that make(doc, range) fills.
void load(benchmark::State& state, void (*make)(Document&, long))
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    {
        Document doc;
        make(doc, state.range(0));
        doc.SaveToFile(path);
    }
    Document doc;
    measure(state, path, [&] { return doc.LoadFromFile(path); });
}

void BM_LoadFromFile(benchmark::State& state)
{
    load(state, fill);
}

// The same file with a comment opened before its last end tag and never closed: malformed only
// at its end, it costs what the valid one costs (the load reads it once and refuses it).
void BM_LoadUnclosedComment(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    {
        Document doc;
        fill(doc, state.range(0));
        doc.SaveToFile(path);
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        const QByteArray bytes = file.readAll();
        const int end = bytes.lastIndexOf("</ZolvaneData>");
        file.seek(end);
        file.write("<!--" + bytes.mid(end));
    }
    Document doc;
    measure(state, path, [&] { return !doc.LoadFromFile(path); });
}

// `objects` squares of 1 mm, each in a colour entry of its own (a traced photo).
void fillManyColours(Document& doc, long objects)
{
    auto* layer = new ZVLayer;
    layer->setName(QStringLiteral("Ebene 1"));
    layer->setCutEnabled(true);
    doc._layers << layer;
    for (long o = 0; o < objects; ++o) {
        auto* entry = new ZVObjectColor;
        entry->setColor(QColor::fromRgb(int(o % 256), int(o / 256 % 256), int(o / 65536)));
        entry->setCutEnabled(true);
        doc._colors << entry;
        auto* object = new ZVObject;
        object->setColor(entry->color());
        object->setColorUID(entry->uid());
        layer->objects() << object;
        auto* subPath = new ZVSubPath;
        subPath->setIsClosed(true);
        object->subPaths() << subPath;
        const double x = double(o % 200) * 1.5;
        const double y = double(o / 200) * 1.5;
        const double corners[5][2] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}, {x, y}};
        for (int k = 0; k < 4; ++k) {
            auto* n = new ZVNode;
            n->setP0X(corners[k][0]);
            n->setP0Y(corners[k][1]);
            n->setP1X(corners[k][0]);
            n->setP1Y(corners[k][1]);
            n->setP2X(corners[k + 1][0]);
            n->setP2Y(corners[k + 1][1]);
            n->setP3X(corners[k + 1][0]);
            n->setP3Y(corners[k + 1][1]);
            n->setIsLine(true);
            n->setIsCorner(true);
            subPath->nodes() << n;
        }
    }
}

void BM_ManyColours(benchmark::State& state)
{
    load(state, fillManyColours);
}

// The same Document generated in colour order and drained.
void BM_ManyColoursGenerate(benchmark::State& state)
{
    Document doc;
    fillManyColours(doc, state.range(0));
    doc.UpdateJobSize();
    doc._materialWidth = 1000;
    doc._materialHeight = 1000;
    doc._selection = 3;
    qint64 bytes = 0;
    for (auto _ : state) {
        QString message;
        bytes = generateAndDrain(doc, false, &message).size();
        if (!message.isEmpty())
            state.SkipWithError("job refused");
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    for (long n : benchSizes(20000, {200000})) {
        benchmark::RegisterBenchmark("SaveToFile", BM_SaveToFile)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LoadFromFile", BM_LoadFromFile)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LoadUnclosedComment", BM_LoadUnclosedComment)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    for (long n : benchSizes(1000, {10000, 20000, 40000})) {
        benchmark::RegisterBenchmark("ManyColours", BM_ManyColours)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ManyColoursGenerate", BM_ManyColoursGenerate)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
