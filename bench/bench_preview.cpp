// The job preview and its ruler, in a shown preview (offscreen). Artwork: objects of 100 nodes,
// two thirds curves, the rest lines, in a 25 x 18 mm job, 10 x 10 copies with gaps 2 on a
// 300 x 250 material, preview 1200 x 800. The smoke run uses 1,000 nodes; the full size,
// 100,000 nodes (1,000 objects):
//   ZOLVANE_BENCH_FULL=1 bench_preview

#include "app/preview.h"
#include "app/ruler.h"
#include "benchmemory.h"
#include "benchsizes.h"
#include "model/document.h"
#include "support/jobfixture.h"
#include "support/treebuilder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

// Deterministic numbers in [0, 1).
class Random
{
public:
    double next()
    {
        _state = _state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(_state >> 11) / double(1ULL << 53);
    }

private:
    quint64 _state = 42;
};

// nodes nodes in objects of 100 (two thirds curves) inside a w x h box.
void buildArtwork(Document& d, long nodes, double w, double h)
{
    Random random;
    TreeBuilder builder(d);
    builder.layer(QStringLiteral("Ebene 1"));
    const auto point = [&] { return QPointF(random.next() * w, random.next() * h); };
    for (long n = 0; n < nodes; ++n) {
        if (n % 100 == 0)
            builder.object(QColor::fromRgb(int(random.next() * 200), 0, 0)).subPath();
        QPointF p0 = point();
        if (n % 3 == 2) {
            builder.straight(p0, point());
            continue;
        }
        // A curve of about 5 to 40 mm: its control points bend it out along the chord.
        const QPointF p3 = point();
        const double spread = 2 + random.next() * 10;
        const QPointF bend(spread * (random.next() - 0.5), spread * (random.next() - 0.5));
        builder.cubic(p0, p0 + bend, p3 - bend, p3);
    }
    jobfixture::setSizes(d, w, h, int(w), int(h), int(w), int(h));
    d._proportional = false;
}

struct Rig
{
    Document doc;
    Preview preview;
    Ruler horizontalRuler;
    Ruler verticalRuler;
    QScrollBar horizontalBar{Qt::Horizontal};
    QScrollBar verticalBar{Qt::Vertical};

    explicit Rig(long nodes)
    {
        doc._materialWidth = 300;
        doc._materialHeight = 250;
        buildArtwork(doc, nodes, 25, 18);
        doc._copiesHorz = doc._copiesVert = 10;
        doc._horzDistance = doc._vertDistance = 2;
        doc._location = 0;
        doc._positionRight = doc._positionBottom = 5;
        preview.setDocument(&doc);
        preview.setScrollBarsAndRulers(&horizontalBar, &verticalBar, &horizontalRuler,
                                       &verticalRuler);
        horizontalRuler.setFixedSize(1200, 25);
        verticalRuler.setFixedSize(25, 800);
        horizontalRuler.show();
        verticalRuler.show();
        preview.resize(1200, 800);
        preview.show();
        (void)QTest::qWaitForWindowExposed(&preview);
    }

    // Zoom z through a fit on a material of the matching width; the material is then restored.
    void setZoom(double z)
    {
        const int width = doc._materialWidth;
        doc._materialWidth = int(std::lround((preview.width() - 20) / z));
        preview.fitWidth();
        doc._materialWidth = width;
        preview.repaint();
    }
};

void BM_PaintRerender(benchmark::State& state)
{
    Rig rig(state.range(0));
    rig.setZoom(double(state.range(1)));
    int rotation = 0;
    for (auto _ : state) {
        rotation = rotation == 0 ? 3 : 0;
        rig.doc.setRotation(rotation);   // rebuilds the job pixmap and repaints at once
    }
    state.counters["zoom"] = rig.preview.zoom();
}
BENCHMARK(BM_PaintRerender)->ArgsProduct({benchSizes(1000, {100000}), {1, 5}})
    ->Unit(benchmark::kMillisecond);

void BM_PaintWithoutRerender(benchmark::State& state)
{
    Rig rig(state.range(0));
    int offset = 5;
    for (auto _ : state) {
        offset = offset == 5 ? 6 : 5;
        rig.doc.setPositionRight(offset);
    }
}
BENCHMARK(BM_PaintWithoutRerender)->ArgsProduct({benchSizes(1000, {100000})})
    ->Unit(benchmark::kMillisecond);

// One mouse move of a running drag that changes both offsets: two data changes, each with a
// rebuild and a repaint, and the ruler markers.
void BM_DragStep(benchmark::State& state)
{
    Rig rig(state.range(0));
    const QRect job = rig.preview.jobRect();
    const QPoint start = job.center();
    const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button) {
        QMouseEvent event(type, p, rig.preview.mapToGlobal(p), button, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&rig.preview, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        step = step == 0 ? 10 : 0;
        send(QEvent::MouseMove, start - QPoint(step, step), Qt::NoButton);
    }
    state.counters["dragging"] = rig.preview.isDragging() ? 1 : 0;
}
BENCHMARK(BM_DragStep)->ArgsProduct({benchSizes(1000, {100000})})
    ->Unit(benchmark::kMillisecond);

void BM_PaintMillionCopies(benchmark::State& state)
{
    Rig rig(1000);
    rig.doc._jobWidth = rig.doc._jobHeight = 1;
    rig.doc._copiesHorz = rig.doc._copiesVert = 1000;
    rig.doc.notifyDataChanged();
    for (auto _ : state)
        rig.preview.repaint();
}
BENCHMARK(BM_PaintMillionCopies)->Unit(benchmark::kMillisecond);

// A 1000 mm job after 20 wheel notches: the job pixmap is rebuilt within its bound.
void BM_RebuildLargeJobZoomed(benchmark::State& state)
{
    Rig rig(1000);
    rig.doc._materialWidth = rig.doc._materialHeight = 1100;
    rig.doc.Clear();
    TreeBuilder(rig.doc).layer("E").object(Qt::black).rectangle(0, 0, 1000, 1000).line(0, 990, 1000, 990);
    jobfixture::setSizes(rig.doc, 1000, 1000, 1000, 1000, 1000, 1000);
    rig.doc._copiesHorz = rig.doc._copiesVert = 1;
    rig.doc._location = 1;
    for (int i = 0; i < 20; ++i) {
        const QPointF pos(600, 400);
        QWheelEvent wheel(pos, rig.preview.mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&rig.preview, &wheel);
    }
    bool mirrored = false;
    for (auto _ : state) {
        mirrored = !mirrored;
        rig.doc.setMirrored(mirrored);   // a rebuild that draws the artwork again
    }
    state.counters["zoom"] = rig.preview.zoom();
    state.counters["pixmap_side"] = rig.preview.jobPixmapSize().width();
    state.counters["peak_rss_MiB"] = peakRssKb() / 1024.0;
}
BENCHMARK(BM_RebuildLargeJobZoomed)->Unit(benchmark::kMillisecond);

void BM_RulerPaint(benchmark::State& state)
{
    Ruler ruler;
    ruler.setFixedSize(800, 25);
    ruler.show();
    (void)QTest::qWaitForWindowExposed(&ruler);
    ruler.setScale(5);
    ruler.setOffset(int(state.range(0)));
    for (auto _ : state)
        ruler.repaint();
}
BENCHMARK(BM_RulerPaint)->Arg(0)->Arg(250000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
