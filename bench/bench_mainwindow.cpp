// The main window: the refresh from the Document (invoked directly, no preview render), the
// language switch over large preset lists, and filling the object list. Full sizes by hand:
//   ZOLVANE_BENCH_FULL=1 bench_mainwindow

#include "benchsizes.h"
#include "mainwindowrig.h"

#include "app/translators.h"
#include "model/document.h"
#include "model/zolvanepresets.h"
#include "model/zvobjectcolor.h"
#include "support/treebuilder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QPointF>
#include <QVector>

namespace {

// nodes straight nodes spread over one object per colour.
void buildArtwork(Document& document, long nodes, long colours)
{
    // Every object gets the same x pattern (n % 97) and a row offset of c % 89, so the artwork
    // stays small however many nodes are asked for.
    TreeBuilder builder(document);
    builder.layer(QStringLiteral("Ebene 1"));
    // With 100,000 nodes and 1,000 colours each object gets 100. With 100 nodes and 1,000 colours
    // the quotient is 0, and max lifts it to 1, so there are still 1,000 objects.
    const long perObject = std::max(1L, nodes / colours);
    for (long c = 0; c < colours; ++c) {
        QVector<QPointF> points;
        // n runs up to perObject inclusive, so each polyline has perObject + 1 points.
        for (long n = 0; n <= perObject; ++n)
            points << QPointF(double(n % 97), double(c % 89) + n * 0.01);
        // The colour puts c in red and c / 256 in green, with blue fixed at 7, so colours stay
        // distinct for c below 65,536. For example, c = 300 gives (44, 1, 7).
        builder.object(QColor::fromRgb(int(c % 256), int((c / 256) % 256), 7)).polyline(points);
    }
}

// Blades get IDs 0 to blades - 1 and materials IDs 1 to materials, each with a German and an
// English name.
QByteArray presetsWith(int materials, int blades)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZolvanePresets>\n <Blades>\n";
    for (int i = 0; i < blades; ++i)
        xml += QStringLiteral("  <Blade ID=\"%1\" OffsetCorrection=\"0.25\"><Names>"
                              "<Name Language=\"de\" Value=\"Messer %1\"/>"
                              "<Name Language=\"en\" Value=\"Blade %1\"/></Names></Blade>\n")
                   .arg(i)
                   .toUtf8();
    // NextId is set one past the highest material ID: 500 materials give NextId 501.
    xml += " </Blades>\n <Materials NextId=\"" + QByteArray::number(materials + 1) + "\">\n";
    for (int i = 1; i <= materials; ++i)
        xml += QStringLiteral("  <Material ID=\"%1\" IsDefault=\"0\" Speed=\"20\" Force=\"80\" "
                              "Passages=\"1\" Blade=\"%2\"><Names>"
                              "<Name Language=\"de\" Value=\"Folie %1\"/>"
                              "<Name Language=\"en\" Value=\"Film %1\"/></Names></Material>\n")
                   .arg(i)
                   .arg(i % blades)
                   .toUtf8();
    // The plotter list is left empty.
    xml += " </Materials>\n <Plotters/>\n</ZolvanePresets>\n";
    return xml;
}

// The window is created and shown before the artwork is built. The timed loop then calls the slot
// by name with a direct connection, so it runs synchronously in this thread and its whole cost
// falls inside the timing.
void BM_Refresh(benchmark::State& state)
{
    MainWindowRig rig;
    rig.create();
    rig.window()->show();
    buildArtwork(*rig.document(), state.range(0), state.range(1));
    for (auto _ : state)
        QMetaObject::invokeMethod(rig.window(), "onDocumentDataChanged", Qt::DirectConnection);
    state.counters["nodes"] = double(state.range(0));
}
// Each node count is paired with 1,000 colours and reported in the nodes counter.
BENCHMARK(BM_Refresh)
    ->ArgsProduct({benchSizes(100, {100, 100000}), {1000}})
    ->Unit(benchmark::kMicrosecond);

// The generated presets are made the global instance and the translators are loaded before the
// window is created, so its combo boxes are filled from 500 materials. The rig lives in an inner
// scope so the window is destroyed before the translators are deleted and the previous presets
// instance comes back.
void BM_LanguageSwitch(benchmark::State& state)
{
    ZolvanePresets presets;
    presets.loadFromData(presetsWith(int(state.range(0)), int(state.range(0))));
    ZolvanePresets* previous = ZolvanePresets::instance();
    ZolvanePresets::setInstance(&presets);
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    {
        MainWindowRig rig;
        rig.create();
        QComboBox* box = rig.ui()->cbSprache;
        int index = box->currentIndex();
        for (auto _ : state) {
            // Alternating between indexes 0 and 1 makes every setCurrentIndex a real change;
            // setting the index the combo already has would emit no change signal.
            index = index == 0 ? 1 : 0;
            box->setCurrentIndex(index);
        }
        // The count is read after the last switch, so it shows what the refill left in the
        // material combo.
        state.counters["materials"] = double(rig.ui()->cbMaterial->count());
    }
    deleteTranslators();
    ZolvanePresets::setInstance(previous);
}
BENCHMARK(BM_LanguageSwitch)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_FillObjectList(benchmark::State& state)
{
    MainWindowRig rig;
    rig.create();
    Document* document = rig.document();
    TreeBuilder builder(*document);
    builder.layer(QStringLiteral("Ebene 1"));
    // There is one entry per colour. At 5,000 entries the last one, c = 4999, is (135, 19, 3), and
    // all colours are distinct.
    for (long c = 0; c < state.range(0); ++c)
        builder.entry(QColor::fromRgb(int(c % 256), int((c / 256) % 256), 3));
    document->_selection = 3;
    // The list is refilled from the same unchanged document each iteration.
    for (auto _ : state)
        rig.window()->FillObjectSelectionList();
    state.counters["rows"] = double(rig.ui()->lvObjektauswahl->count());
}
BENCHMARK(BM_FillObjectList)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Logging for all zolvane categories is switched off so log output does not add to the
    // timings.
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    // Organization and application names are set before any benchmark runs, since Qt derives the
    // settings location from them.
    QCoreApplication::setOrganizationName(QStringLiteral("ZolvaneBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_mainwindow"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
