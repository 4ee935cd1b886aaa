// The refinement skips nodes that lie inside the box and takes its weights from a table; the
// plain walk that samples every node with the weights worked out per sample is the reference.
// Box and sizes must agree bit for bit.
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

struct Box {
    double minX, minY, maxX, maxY;
};

struct Sizes {
    double artworkWidth, artworkHeight;
    int naturalWidth, naturalHeight;
};

// The 1000 samples of one node with the Bernstein weights worked out per sample.
void referenceSamples(const ZVNode* n, Box& b)
{
    double prevX = n->p0X();
    double prevY = n->p0Y();
    for (int k = 1; k <= 1000; ++k) {
        const double t = double(k) / 1000;
        const double u = 1.0 - t;
        const double b0 = u * u * u;
        const double b1 = 3.0 * u * u * t;
        const double b2 = 3.0 * u * t * t;
        const double b3 = t * t * t;
        const double x = b0 * n->p0X() + b1 * n->p1X() + b2 * n->p2X() + b3 * n->p3X();
        const double y = b0 * n->p0Y() + b1 * n->p1Y() + b2 * n->p2Y() + b3 * n->p3Y();
        const double dx = x - prevX;
        const double dy = y - prevY;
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
    Box b{d.GetMinX(), d.GetMinY(), d.GetMaxX(), d.GetMaxY()};
    for (const ZVLayer* layer : d._layers)
        for (const ZVObject* object : layer->objects())
            for (const ZVSubPath* subPath : object->subPaths())
                for (const ZVNode* node : subPath->nodes())
                    referenceSamples(node, b);
    return b;
}

Sizes sizesOf(const Box& b, const Document& d)
{
    double width = b.maxX - b.minX;
    double height = b.maxY - b.minY;
    if (d._passerFound) {
        width -= d._passerThickness;
        height -= d._passerThickness;
    }
    const auto defined = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    Sizes s{defined(width), defined(height), 0, 0};
    s.naturalWidth = ceilToIntSaturated(s.artworkWidth, 1e-9);
    s.naturalHeight = ceilToIntSaturated(s.artworkHeight, 1e-9);
    return s;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class RandomArtwork
{
public:
    explicit RandomArtwork(unsigned seed) : _rng(seed) {}

    void build(Document& d)
    {
        TreeBuilder t(d);
        const double scales[] = {1e-7, 1e-3, 1.0, 100.0, 1e4, 1e6};
        _scale = scales[pick(6)];
        _centerX = uniform(-1, 1) * (1e6 - _scale);
        _centerY = uniform(-1, 1) * (1e6 - _scale);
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
        if (minX <= maxX && minY <= maxY) {
            t.layer(QStringLiteral("Kanten")).object(Qt::black).subPath(false);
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
    QPointF point() { return {_centerX + _scale * uniform(-1, 1), _centerY + _scale * uniform(-1, 1)}; }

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
                t.cubic(p0, p0 + QPointF(-d.y(), d.x()) * uniform(-reach, reach) + d / 3,
                        p3 + QPointF(d.y(), -d.x()) * uniform(-reach, reach) - d / 3, p3);
            }
            p0 = p3;
        }
    }

    std::mt19937 _rng;
    double _scale = 1.0;
    double _centerX = 0.0;
    double _centerY = 0.0;
};

} // namespace

class TestBoxRefine : public QObject
{
    Q_OBJECT

private slots:
    void skipChangesNothing()
    {
        int widened = 0;
        for (unsigned seed = 1; seed <= 400; ++seed) {
            Document d;
            RandomArtwork(seed).build(d);
            d._passerFound = seed % 5 == 0;
            d._passerThickness = 0.1;

            const Box expected = referenceBox(d);
            Box got{d.GetMinX(), d.GetMinY(), d.GetMaxX(), d.GetMaxY()};
            Box together{};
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
