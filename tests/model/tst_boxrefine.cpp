// The refinement samples a node only on the axes whose bounds it may pass and takes its weights
// from a table; the plain walk that samples every node with the weights worked out per sample is
// the reference. Box and sizes must agree bit for bit.
#include "model/checkedint.h"
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvsubpath.h"
#include "support/treebuilder.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// Bounds of a box, in the order the Document getters and RefineBoundingBox take them.
struct Box {
    double minX, minY, maxX, maxY;
};

// Sizes UpdateJobSize is expected to store: artwork extent as double, natural size as int.
struct Sizes {
    double artworkWidth, artworkHeight;
    int naturalWidth, naturalHeight;
};

// The 1000 samples of one node with the Bernstein weights worked out per sample.
void referenceSamples(const ZVNode* n, Box& b)
{
    // Sampling starts from P0; k runs 1 to 1000, so t goes from 0.001 to 1.0 and P0 itself is
    // never a sample.
    double prevX = n->p0X();
    double prevY = n->p0Y();
    for (int k = 1; k <= 1000; ++k) {
        const double t = double(k) / 1000;
        const double u = 1.0 - t;
        // Cubic Bernstein weights for this t; mathematically they sum to one.
        const double b0 = u * u * u;
        const double b1 = 3.0 * u * u * t;
        const double b2 = 3.0 * u * t * t;
        const double b3 = t * t * t;
        const double x = b0 * n->p0X() + b1 * n->p1X() + b2 * n->p2X() + b3 * n->p3X();
        const double y = b0 * n->p0Y() + b1 * n->p1Y() + b2 * n->p2Y() + b3 * n->p3Y();
        // Step from the previous sample, used to push a moved bound one more step in the direction
        // of travel.
        const double dx = x - prevX;
        const double dy = y - prevY;
        // A bound moves only when a sample passes it by more than 1e-9, and is then set to the
        // sample plus its step. Example: with maxX at 10, a sample at 10.5 after one at 10.4 sets
        // maxX to 10.6.
        if (x < b.minX - 1e-9)
            b.minX = x + dx;
        if (x > b.maxX + 1e-9)
            b.maxX = x + dx;
        if (y < b.minY - 1e-9)
            b.minY = y + dy;
        if (y > b.maxY + 1e-9)
            b.maxY = y + dy;
        prevX = x;
        prevY = y;
    }
}

// The refinement without any skip: every node sampled, in tree order.
Box referenceBox(const Document& d)
{
    // Starts from the end-point extremes the Document reports, then samples every node of every
    // layer, mark layers included, in tree order; order matters because each change uses the
    // bounds left by earlier nodes.
    Box b{d.GetMinX(), d.GetMinY(), d.GetMaxX(), d.GetMaxY()};
    for (const ZVLayer* layer : d._layers)
        for (const ZVObject* object : layer->objects())
            for (const ZVSubPath* subPath : object->subPaths())
                for (const ZVNode* node : subPath->nodes())
                    referenceSamples(node, b);
    return b;
}

// Derives the sizes from a box the way UpdateJobSize must: the mark thickness comes off both axes
// only when marks were found.
Sizes sizesOf(const Box& b, const Document& d)
{
    double width = b.maxX - b.minX;
    double height = b.maxY - b.minY;
    if (d._passerFound) {
        width -= d._passerThickness;
        height -= d._passerThickness;
    }
    // Negative, zero, NaN or infinite extents become 0; a flat axis 0 wide minus a thickness of
    // 0.1 gives -0.1 and so 0.
    const auto defined = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    Sizes s{defined(width), defined(height), 0, 0};
    // Natural sizes go through ceilToIntSaturated with a tolerance of 1e-9; the job-size tests
    // show 10.4 becoming 11.
    s.naturalWidth = ceilToIntSaturated(s.artworkWidth, 1e-9);
    s.naturalHeight = ceilToIntSaturated(s.artworkHeight, 1e-9);
    return s;
}

bool sameBits(double a, double b)
{
    // Compares bit patterns, which is stricter than ==: 0.0 and -0.0 differ, and a NaN matches a
    // NaN with the same bits.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Builds a pseudo-random drawing from a seed; the same seed gives the same Document, so a failing
// seed can be rerun.
class RandomArtwork
{
public:
    explicit RandomArtwork(unsigned seed) : _rng(seed) {}

    void build(Document& d)
    {
        TreeBuilder t(d);
        const double scales[] = {1e-7, 1e-3, 1.0, 100.0, 1e4, 1e6};
        _scale = scales[pick(6)];
        // The centre stays within 1e6 - scale of the origin, so points spread by one scale around
        // it stay within ±1e6.
        _centerX = uniform(-1, 1) * (1e6 - _scale);
        _centerY = uniform(-1, 1) * (1e6 - _scale);
        _flat = pick(4);   // 0: every end point at one height, 1: at one X; else not flat
        // One to three layers; roughly one in four is a mark layer with one to three mark objects,
        // the rest hold one to six RGB objects of one to thirty nodes each.
        const int layers = 1 + pick(3);
        for (int l = 0; l < layers; ++l) {
            if (pick(4) == 0) {
                t.markLayer();
                const int ids[] = {1, 3, 7, 10, 12};
                for (int o = 0, n = 1 + pick(3); o < n; ++o) {
                    t.markObject(ids[pick(5)], pick(2) == 0);
                    addNodes(t, 1 + pick(4));
                }
            } else {
                t.layer(QStringLiteral("Ebene %1").arg(l));
                for (int o = 0, n = 1 + pick(6); o < n; ++o) {
                    t.object(QColor::fromRgb(pick(256), pick(256), pick(256)));
                    addNodes(t, 1 + pick(30));
                }
            }
        }
        // Nodes on the edges of the end-point box: the skip must not take them.
        const double minX = d.GetMinX(), maxX = d.GetMaxX(), minY = d.GetMinY(), maxY = d.GetMaxY();
        // When every node is left out of the end-point box, min lies above max and no edge layer
        // is added.
        if (minX <= maxX && minY <= maxY) {
            t.layer(QStringLiteral("Kanten")).object(Qt::black).subPath(false);
            // Each edge node runs from the left or right edge to the top or bottom edge with P1
            // moved sideways by the inset, then a straight node goes on to a corner; every end
            // point stays inside the box.
            for (int k = 0; k < 4; ++k) {
                const double inset = _scale * uniform(0, 0.1);
                const QPointF a(pick(2) ? minX : maxX, uniform(minY, maxY));
                const QPointF b(uniform(minX, maxX), pick(2) ? minY : maxY);
                const QPointF c(a.x() + (pick(2) ? inset : -inset), a.y());
                t.cubic(a, c, b, b);
                t.straight(b, QPointF(pick(2) ? minX : maxX, pick(2) ? minY : maxY));
            }
        }
    }

private:
    int pick(int n) { return int(_rng() % unsigned(n)); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * double(_rng() >> 11) * 0x1.0p-53; }
    QPointF point()
    {
        const double x = _centerX + _scale * uniform(-1, 1);
        const double y = _centerY + _scale * uniform(-1, 1);
        return {_flat == 1 ? _centerX : x, _flat == 0 ? _centerY : y};
    }

    void addNodes(TreeBuilder& t, int count)
    {
        t.subPath(pick(2) == 0);
        QPointF p0 = point();
        for (int k = 0; k < count; ++k) {
            const QPointF p3 = point();
            if (pick(3) == 0) {
                t.straight(p0, p3);
            } else {
                // Control points may reach well outside the end points: bulges of every size.
                const double reach = pick(4) == 0 ? 3.0 : 0.5;
                const QPointF d = p3 - p0;
                // With a factor of 0 the handles sit at the thirds of the chord, as on a straight
                // node; otherwise each handle moves across the chord by up to reach times its
                // length, the perpendicular for P2 pointing the other way.
                t.cubic(p0, p0 + QPointF(-d.y(), d.x()) * uniform(-reach, reach) + d / 3,
                        p3 + QPointF(d.y(), -d.x()) * uniform(-reach, reach) - d / 3, p3);
            }
            // Nodes of one sub-path are chained: each starts where the last ended.
            p0 = p3;
        }
    }

    // Seeded in the constructor; every pick and uniform call advances it, so the order of calls in
    // build fixes the drawing.
    std::mt19937 _rng;
    double _scale = 1.0;
    double _centerX = 0.0;
    double _centerY = 0.0;
    int _flat = 2;
};

// One node: P0, P1, P2, P3.
struct Segment {
    QPointF p0, p1, p2, p3;
};
using Segments = QVector<Segment>;

Segment straightSegment(QPointF a, QPointF b)
{
    // Handles on the end points: a straight node that never leaves its chord.
    return {a, a, b, b};
}

// Straight nodes along a line from `from` in `count` steps of `step`; with `zigzag`, every
// other point is moved by it.
Segments cutLine(QPointF from, QPointF step, int count, QPointF zigzag = QPointF())
{
    Segments segments;
    // Odd points are moved by zigzag: from (0,100) with step (5,0) and zigzag (0,1) the points are
    // (0,100), (5,101), (10,100), (15,101).
    const auto at = [&](int k) { return from + step * k + (k % 2 ? zigzag : QPointF()); };
    for (int k = 0; k < count; ++k)
        segments.append(straightSegment(at(k), at(k + 1)));
    return segments;
}

// A straight node with its handles moved off the chord by `offset` (a curve close to a line).
Segment bentSegment(QPointF a, QPointF b, QPointF offset)
{
    // When both handles move by the same offset the curve peaks at t = 0.5, 0.75 times the offset
    // off the chord; an offset of 5 gives a bulge of 3.75.
    return {a, a + (b - a) / 3 + offset, a + (b - a) * 2 / 3 + offset, b};
}

Segment pointSegment(QPointF p)
{
    return {p, p, p, p};
}


} // namespace

Q_DECLARE_METATYPE(Segments)

class TestBoxRefine : public QObject
{
    Q_OBJECT

private slots:
    // Drawings whose box is flat, or that touch it everywhere, and nodes whose handles lie on
    // the bounds, just beyond them or far out: the refined box and the sizes are those of the
    // walk that samples every node. Nodes of `marks` go on the mark layer with an entry of mark
    // id 1, so they are left out of the end-point box and must be sampled into it.
    void sameBoxAsSamplingEveryNode_data()
    {
        QTest::addColumn<Segments>("nodes");
        QTest::addColumn<Segments>("marks");
        QTest::addColumn<bool>("widens");   // whether the refinement moves the end-point box

        const Segments none;
        QTest::newRow("cut lines at one height") << cutLine({0, 100}, {5, 0}, 100) << none << false;
        QTest::newRow("cut lines at one X") << cutLine({-30, 0}, {0, 2.5}, 80) << none << false;
        QTest::newRow("cut lines zig-zagged by 1 mm") << cutLine({0, 100}, {5, 0}, 100, {0, 1}) << none << false;
        QTest::newRow("cut lines at one height, going back")
            << cutLine({0, 100}, {5, 0}, 50) + cutLine({250, 100}, {-7, 0}, 30) << none << false;
        QTest::newRow("flat, one curve bulging up")
            << cutLine({0, 100}, {5, 0}, 20) + Segments{bentSegment({100, 100}, {110, 100}, {0, -5})} << none
            << true;
        QTest::newRow("flat, one curve bulging down")
            << Segments{bentSegment({0, 100}, {10, 100}, {0, 5})} + cutLine({10, 100}, {5, 0}, 20) << none
            << true;
        QTest::newRow("flat, handles beyond the ends")
            << Segments{{{0, 0}, {-5, 0}, {15, 0}, {10, 0}}} + cutLine({10, 0}, {1, 0}, 5) << none << true;
        // A handle offset h bulges the curve by 0.75 h: 0.75e-10 and 0.75e-9 stay within the 1e-9
        // margin of the sampling and 0.75e-6 does not, so only the 1e-6 row widens.
        QTest::newRow("flat, handles 1e-10 mm off the line")
            << cutLine({0, 50}, {5, 0}, 10) + Segments{bentSegment({50, 50}, {60, 50}, {0, 1e-10})} << none
            << false;
        QTest::newRow("flat, handles 1e-9 mm off the line")
            << cutLine({0, 50}, {5, 0}, 10) + Segments{bentSegment({50, 50}, {60, 50}, {0, -1e-9})} << none
            << false;
        QTest::newRow("flat, handles 1e-6 mm off the line")
            << cutLine({0, 50}, {5, 0}, 10) + Segments{bentSegment({50, 50}, {60, 50}, {0, 1e-6})} << none
            << true;
        // Every handle lies on a corner of the square, so the curves stay inside it and nothing
        // widens.
        QTest::newRow("handles on the bounds")
            << Segments{straightSegment({0, 0}, {10, 0}), straightSegment({10, 0}, {10, 10}),
                        {{10, 10}, {0, 10}, {10, 0}, {0, 0}}, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}}
            << none << false;
        // Handles at y = 12 pull the top node to y = 11.5 at t = 0.5, out of the 0 to 10 square.
        QTest::newRow("handles poking out of a square")
            << Segments{straightSegment({0, 0}, {10, 0}), straightSegment({10, 0}, {10, 10}),
                        {{10, 10}, {12, 12}, {-2, 12}, {0, 10}}, straightSegment({0, 10}, {0, 0})}
            << none << true;
        QTest::newRow("degenerate nodes only") << Segments{pointSegment({3, 4}), pointSegment({3, 4})} << none
                                               << false;
        QTest::newRow("degenerate nodes on corners and inside")
            << Segments{pointSegment({0, 0}), straightSegment({0, 0}, {8, 6}), pointSegment({8, 6}),
                        pointSegment({4, 3}), pointSegment({8, 0})}
            << none << false;
        // Only P1 leaves the point (8,0), and the node's y rises to 4/3 at t = 1/3, widening maxY.
        QTest::newRow("degenerate node with a handle out")
            << Segments{straightSegment({0, 0}, {8, 0}), {{8, 0}, {8, 3}, {8, 0}, {8, 0}}} << none << true;
        // The mark's end points are left out of the end-point box, so only the sampling widens the
        // box towards them.
        QTest::newRow("straight mark outside the box")
            << cutLine({0, 100}, {5, 0}, 10) << Segments{straightSegment({-20, 90}, {-10, 110})} << true;
        // A zigzag of 20 makes the box 0 to 50 by 100 to 120, which holds the mark, so nothing
        // widens.
        QTest::newRow("straight mark inside the box")
            << cutLine({0, 100}, {5, 0}, 10, {0, 20}) << Segments{straightSegment({10, 105}, {20, 110})} << false;
        QTest::newRow("flat, far from the origin")
            << cutLine({-120000, 99999.5}, {2000, 0}, 100) << none << false;
        QTest::newRow("flat, far from the origin, zig-zagged")
            << cutLine({-120000, 99999.5}, {2000, 0}, 100, {0, 1}) << none << false;
        // Near 1e6 doubles are about 1.2e-10 apart, still finer than the 1e-9 margin of the
        // sampling.
        QTest::newRow("flat, at the largest coordinates")
            << cutLine({-1e6, 999999.25}, {20000, 0}, 100) << none << false;
        QTest::newRow("zig-zagged at the largest coordinates, a bulge")
            << cutLine({-1e6, -1e6}, {20000, 0}, 100, {0, 0.5})
                   + Segments{bentSegment({1e6, -1e6}, {1e6 - 10, -1e6}, {0, -1})}
            << none << true;
        QTest::newRow("flat and tiny") << cutLine({1e-7, 3e-7}, {1e-8, 0}, 40) << none << false;
        // An offset of 1e-7 bulges by 7.5e-8, above the 1e-9 margin, so even this tiny node widens
        // the box.
        QTest::newRow("flat and tiny, bulging") << Segments{bentSegment({0, 1e-7}, {1e-7, 1e-7}, {0, 1e-7})}
                                                << none << true;
    }

    void sameBoxAsSamplingEveryNode()
    {
        QFETCH(Segments, nodes);
        QFETCH(Segments, marks);
        QFETCH(bool, widens);

        Document d;
        TreeBuilder t(d);
        t.layer(QStringLiteral("Ebene 1")).object(Qt::black).subPath(false);
        for (const Segment& s : qAsConst(nodes))
            t.cubic(s.p0, s.p1, s.p2, s.p3);
        if (!marks.isEmpty()) {
            t.markLayer().markObject(1).subPath(false);
            for (const Segment& s : qAsConst(marks))
                t.cubic(s.p0, s.p1, s.p2, s.p3);
        }

        const Box extremes{d.GetMinX(), d.GetMinY(), d.GetMaxX(), d.GetMaxY()};
        const Box expected = referenceBox(d);
        Box got = extremes;
        // RefineBoundingBox updates the four bounds in place; matching the reference bit for bit
        // needs the same sampling order and arithmetic.
        d.RefineBoundingBox(got.minX, got.minY, got.maxX, got.maxY);
        QVERIFY(sameBits(got.minX, expected.minX));
        QVERIFY(sameBits(got.minY, expected.minY));
        QVERIFY(sameBits(got.maxX, expected.maxX));
        QVERIFY(sameBits(got.maxY, expected.maxY));
        // A bit-level change against the end-point box is what the row's widens flag states.
        const bool moved = !sameBits(got.minX, extremes.minX) || !sameBits(got.minY, extremes.minY)
                           || !sameBits(got.maxX, extremes.maxX) || !sameBits(got.maxY, extremes.maxY);
        QCOMPARE(moved, widens);

        const Sizes sizes = sizesOf(expected, d);
        // UpdateJobSize works from the Document alone; its sizes must equal those derived from the
        // reference box.
        d.UpdateJobSize();
        QVERIFY(sameBits(d._artworkWidth, sizes.artworkWidth));
        QVERIFY(sameBits(d._artworkHeight, sizes.artworkHeight));
        QCOMPARE(d._jobWidth, sizes.naturalWidth);
        QCOMPARE(d._jobHeight, sizes.naturalHeight);
    }

    void skipChangesNothing()
    {
        int widened = 0;
        for (unsigned seed = 1; seed <= 400; ++seed) {
            Document d;
            RandomArtwork(seed).build(d);
            // Every fifth seed has marks found, so the thickness of 0.1 comes off its sizes.
            d._passerFound = seed % 5 == 0;
            d._passerThickness = 0.1;

            const Box expected = referenceBox(d);
            Box got{d.GetMinX(), d.GetMinY(), d.GetMaxX(), d.GetMaxY()};
            Box together{};
            // GetExtremes must give the same four bounds as the single getters.
            d.GetExtremes(together.minX, together.minY, together.maxX, together.maxY);
            QVERIFY(sameBits(together.minX, got.minX) && sameBits(together.minY, got.minY)
                    && sameBits(together.maxX, got.maxX) && sameBits(together.maxY, got.maxY));
            d.RefineBoundingBox(got.minX, got.minY, got.maxX, got.maxY);
            const QString where = QStringLiteral("seed %1").arg(seed);
            QVERIFY2(sameBits(got.minX, expected.minX), qPrintable(where));
            QVERIFY2(sameBits(got.minY, expected.minY), qPrintable(where));
            QVERIFY2(sameBits(got.maxX, expected.maxX), qPrintable(where));
            QVERIFY2(sameBits(got.maxY, expected.maxY), qPrintable(where));

            const Sizes sizes = sizesOf(expected, d);
            d.UpdateJobSize();
            QVERIFY2(sameBits(d._artworkWidth, sizes.artworkWidth), qPrintable(where));
            QVERIFY2(sameBits(d._artworkHeight, sizes.artworkHeight), qPrintable(where));
            QCOMPARE(d._naturalWidth, sizes.naturalWidth);
            QCOMPARE(d._naturalHeight, sizes.naturalHeight);
            QCOMPARE(d._jobWidth, sizes.naturalWidth);
            QCOMPARE(d._jobHeight, sizes.naturalHeight);
            // Only minX and maxY are compared with the end-point box when counting widened
            // drawings.
            if (expected.minX != d.GetMinX() || expected.maxY != d.GetMaxY())
                ++widened;
        }
        // The documents are not all trivial: many have curves that widen the end-point box.
        QVERIFY(widened > 50);
    }

    // A node that only touches the box is sampled: its bulge widens the box as before.
    void nodeOnTheEdgeIsSampled()
    {
        Document d;
        // A 0 to 10 square, then a node from (10,5) to (10,7) on its right edge with P1 1e-7 past
        // it; the curve reaches about 4.4e-8 beyond x = 10, above the 1e-9 margin.
        TreeBuilder(d).rectangle(0, 0, 10, 10).subPath(false).cubic({10, 5}, {10.0000001, 5}, {10, 6}, {10, 7});
        Box got{d.GetMinX(), d.GetMinY(), d.GetMaxX(), d.GetMaxY()};
        d.RefineBoundingBox(got.minX, got.minY, got.maxX, got.maxY);
        const Box expected = referenceBox(d);
        QVERIFY(got.maxX > 10.0);
        QVERIFY(sameBits(got.maxX, expected.maxX));
    }
};

QTEST_GUILESS_MAIN(TestBoxRefine)
#include "tst_boxrefine.moc"
