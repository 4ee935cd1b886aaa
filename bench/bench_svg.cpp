// SVG reader: DOM parse, path collection, path data and ReadSvg end to end; one long d.
#include "benchmemory.h"
#include "benchsizes.h"

#include "model/document.h"
#include "model/svgreader.h"
#include "model/transferlimits.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

// `paths` paths of 50 curves each in 200 fill colours, spread over 4 groups.
QString svgText(long paths)
{
    QString text = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                  "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
                                  "inkscape:version=\"1.2\">\n");
    for (long p = 0; p < paths; ++p) {
        // (paths + 3) / 4 rounds the quarter up. With 500 paths a new group opens at 0, 125, 250
        // and 375.
        if (p % ((paths + 3) / 4) == 0)
            text += (p ? QStringLiteral("</g>\n<g>\n") : QStringLiteral("<g>\n"));
        // Since 199 × 40503 is below 0xffffff, the 200 fill colours never wrap and are all
        // distinct. Paths are laid on a grid 70 wide at 10 mm spacing.
        text += QStringLiteral("<path style=\"fill:#%1;stroke:none\" d=\"M %2,%3")
                    .arg(p % 200 * 40503 % 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(p % 70 * 10)
                    .arg(p / 70 * 10);
        for (int k = 0; k < 50; ++k)
            text += QStringLiteral(" C %1,%2 %3,%4 %5,%6").arg(k).arg(k + 3).arg(k + 1).arg(k + 4).arg(k + 2).arg(k);
        text += QStringLiteral(" Z\"/>\n");
    }
    text += QStringLiteral("</g>\n</svg>\n");
    return text;
}

// One d of relative commands of about `bytes` characters.
QString longPathData(long bytes)
{
    // The four commands repeat in turn, and the loop stops once the length reaches bytes. That
    // overshoots by at most one command of up to 18 characters, which the 64 extra reserved
    // characters cover.
    QString d = QStringLiteral("m 10,10");
    d.reserve(int(bytes) + 64);
    int k = 0;
    while (d.size() < bytes) {
        switch (k++ % 4) {
        case 0: d += QStringLiteral(" l 1.25,0.5"); break;
        case 1: d += QStringLiteral(" h 2.5"); break;
        case 2: d += QStringLiteral(" c 0.5,1 1.5,1 2,0"); break;
        default: d += QStringLiteral(" v -0.75"); break;
        }
    }
    return d;
}

// `paths` squares of 1 mm, each in a fill colour of its own.
QString manyColoursSvg(long paths)
{
    // The colour is p itself as six hex digits, so every square differs; 40,000 squares end at
    // 009c40. Rows hold 200 squares at 1.5 mm pitch.
    QString text = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\">\n<g>\n");
    for (long p = 0; p < paths; ++p) {
        text += QStringLiteral("<path style=\"fill:#%1;stroke:none\" d=\"M %2,%3 h 1 v 1 h -1 Z\"/>\n")
                    .arg(p, 6, 16, QLatin1Char('0'))
                    .arg(double(p % 200) * 1.5)
                    .arg(double(p / 200) * 1.5);
    }
    text += QStringLiteral("</g>\n</svg>\n");
    return text;
}

void BM_DomParse(benchmark::State& state)
{
    const QString text = svgText(state.range(0));
    for (auto _ : state) {
        QDomDocument dom;
        // The false argument turns namespace processing off. Bytes processed counts QString
        // characters, not UTF-8 bytes.
        benchmark::DoNotOptimize(dom.setContent(text, false));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_CollectSvgPaths(benchmark::State& state)
{
    const QString text = svgText(state.range(0));
    QDomDocument dom;
    dom.setContent(text, false);
    Document doc;
    for (auto _ : state) {
        QList<SvgPathRecord*> records;
        // The records are created by the call and freed here in each iteration, so the list does
        // not grow.
        doc.CollectSvgPaths(dom.documentElement(), records);
        qDeleteAll(records);
    }
}

void BM_ReadSvgPathAll(benchmark::State& state)
{
    const QString text = svgText(state.range(0));
    QDomDocument dom;
    // Parsing and collecting happen once. Only ReadSvgPath is timed, because the Clear before each
    // pass is paused.
    dom.setContent(text, false);
    Document doc;
    QList<SvgPathRecord*> records;
    doc.CollectSvgPaths(dom.documentElement(), records);
    int64_t bytes = 0;
    for (const SvgPathRecord* r : records)
        bytes += r->d.size();
    for (auto _ : state) {
        state.PauseTiming();
        doc.Clear();
        state.ResumeTiming();
        // qAsConst keeps the range loop from detaching the list.
        for (const SvgPathRecord* r : qAsConst(records))
            doc.ReadSvgPath(*r, false);
    }
    qDeleteAll(records);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// ReadSvg end to end on the text that make(range) gives.
void readSvg(benchmark::State& state, QString (*make)(long))
{
    const QString text = make(state.range(0));
    Document doc;
    for (auto _ : state)
        doc.ReadSvg(text);
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    // MB is the UTF-8 size, while bytes processed above counts QString characters.
    state.counters["MB"] = double(text.toUtf8().size()) / 1e6;
}

void BM_ReadSvg(benchmark::State& state)
{
    readSvg(state, svgText);
}

void BM_ReadSvgPathLongD(benchmark::State& state)
{
    // Only d is filled in the record.
    SvgPathRecord record;
    record.d = longPathData(state.range(0));
    Document doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc.Clear();
        state.ResumeTiming();
        doc.ReadSvgPath(record, false);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * record.d.size());
}

void BM_ManyColours(benchmark::State& state)
{
    readSvg(state, manyColoursSvg);
}

// One path of `nodes` straight segments in a zig-zag, the pairs after one moveto (4 to 10 bytes
// each): over the element limit from 4 million nodes on, where the reader stops.
QString longPathSvg(long nodes)
{
    QString text = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"><path style=\"fill:#ff0000\" d=\"M 0,0");
    text.reserve(int(nodes * 8 + 128));
    for (long k = 0; k < nodes; ++k)
        text += QLatin1Char(' ') + QString::number(k % 997) + QLatin1Char(',') + QString::number(k % 2);
    text += QStringLiteral("\"/></svg>");
    return text;
}

// ReadSvg on one long path, read once: time, the process's peak memory and whether the drawing
// was refused.
void BM_OneLongPath(benchmark::State& state)
{
    const QString text = longPathSvg(state.range(0));
    // The peak is reset so that the counter reflects this one read.
    resetPeakRss();
    TransferLimit limit = TransferLimit::None;
    for (auto _ : state) {
        Document doc;
        // A fresh Document per iteration keeps reads from adding to each other; limit keeps the
        // result of the last read.
        limit = doc.ReadSvg(text);
    }
    state.counters["MB"] = double(text.toUtf8().size()) / 1e6;
    state.counters["peakMB"] = peakRssMb();
    state.counters["refused"] = limit == TransferLimit::None ? 0 : 1;
}

// A drawing whose entities would add `state.range(0)` million characters: one entity of 4,000
// characters referenced as often as that takes (250 million: a 184 KB file). ReadSvg refuses
// it before any parser reads it; refused 1 when it did.
void BM_EntityExpansion(benchmark::State& state)
{
    // Each reference adds 4,000 characters, so 250 million characters take 62,500 references and
    // the smoke size of 2 takes 500.
    const long references = state.range(0) * 1000000 / 4000;
    const QString text = QStringLiteral("<!DOCTYPE svg [<!ENTITY t \"%1\">]><svg xmlns=\"http://www.w3.org/2000/svg\">"
                                        "<path d=\"M 0,0 L 1,1\"/><text>%2</text></svg>")
                             .arg(QString(4000, QLatin1Char('x')), QStringLiteral("&t;").repeated(int(references)));
    resetPeakRss();
    TransferLimit limit = TransferLimit::None;
    for (auto _ : state) {
        Document doc;
        limit = doc.ReadSvg(text);
    }
    state.counters["KB"] = double(text.toUtf8().size()) / 1e3;
    state.counters["peakMB"] = peakRssMb();
    state.counters["refused"] = limit == TransferLimit::None ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A QCoreApplication suffices because no widgets are created here.
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    // Benchmarks are registered at run time, one per size, before Initialize applies any
    // command-line filter to them.
    for (long n : benchSizes(500, {5000})) {
        benchmark::RegisterBenchmark("DomParse", BM_DomParse)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("CollectSvgPaths", BM_CollectSvgPaths)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ReadSvgPathAll", BM_ReadSvgPathAll)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ReadSvg", BM_ReadSvg)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    for (long n : benchSizes(1000, {10000, 40000}))
        benchmark::RegisterBenchmark("ManyColours", BM_ManyColours)->Arg(n)->Unit(benchmark::kMillisecond);
    for (long n : benchSizes(100000, {1000000}))
        benchmark::RegisterBenchmark("ReadSvgPathLongD", BM_ReadSvgPathLongD)->Arg(n)->Unit(benchmark::kMillisecond);
    // Each of these runs only once: the reads are large and the peak memory is measured for that
    // single read.
    for (long n : benchSizes(20000, {1000000, 4000000, 10000000}))
        benchmark::RegisterBenchmark("OneLongPath", BM_OneLongPath)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(1);
    for (long n : benchSizes(2, {250}))
        benchmark::RegisterBenchmark("EntityExpansion", BM_EntityExpansion)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
