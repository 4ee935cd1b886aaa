/*
 * Tests of Document geometry and state: refining the box around one bulge, artwork and job sizes
 * with and without the mark thickness, the end-point extremes and which mark-layer objects they
 * count, moving the drawing to the origin, Clear, filling in missing colour entries, and which
 * calls move the artwork revision. Each test builds its tree with TreeBuilder, often from a
 * Fixture given per data row.
 */
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "support/treebuilder.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using Fixture = std::function<void(Document&)>;
// Lets a std::function that builds a tree be a QTest data column.
Q_DECLARE_METATYPE(Fixture)

namespace {

void circle(Document& d)
{
    TreeBuilder(d)
        .layer(QStringLiteral("Ebene 1"))
        .object(Qt::black)
        .subPath(true)
        .cubic({333.1, -69.444}, {333.1, -108.104}, {301.76, -139.444}, {263.1, -139.444})
        .cubic({263.1, -139.444}, {224.44, -139.444}, {193.1, -108.104}, {193.1, -69.444})
        .cubic({193.1, -69.444}, {193.1, -30.784}, {224.44, 0.556}, {263.1, 0.556})
        .cubic({263.1, 0.556}, {301.76, 0.556}, {333.1, -30.784}, {333.1, -69.444});
}

int nodeCount(const Document& d)
{
    // Counts nodes over all layers, mark layers included.
    int count = 0;
    for (const ZVLayer* layer : d._layers)
        for (const ZVObject* object : layer->objects())
            for (const ZVSubPath* subPath : object->subPaths())
                count += subPath->nodes().size();
    return count;
}

} // namespace

class TestDocumentGeometry : public QObject
{
    Q_OBJECT

private slots:
    void refineBulge_data()
    {
        QTest::addColumn<double>("controlY");
        QTest::addColumn<double>("expectedMinY");
        QTest::addColumn<double>("expectedMaxY");

        QTest::newRow("down") << 5.0 << 0.0 << 3.75003;
        // Mirror of the row above: the handles point up, so the bulge moves minY instead.
        QTest::newRow("up") << -5.0 << -3.75003 << 0.0;
    }

    void refineBulge()
    {
        QFETCH(double, controlY);
        Document d;
        // End points (0,0) and (10,0) give a flat end-point box; the handles at controlY make the
        // curve peak at 0.75 controlY, 3.75 for 5.
        TreeBuilder(d).cubic({0, 0}, {0, controlY}, {10, controlY}, {10, 0});
        // The box starts as the end-point box, so only the bulge can move Y.
        double minX = 0, minY = 0, maxX = 10, maxY = 0;
        d.RefineBoundingBox(minX, minY, maxX, maxY);
        QCOMPARE(minX, 0.0);
        QCOMPARE(maxX, 10.0);
        QFETCH(double, expectedMinY);
        QFETCH(double, expectedMaxY);
        // To five places: the widening step lies beyond the 3.75 of the plain maximum.
        QVERIFY2(qAbs(minY - expectedMinY) < 0.5e-5, qPrintable(QString::number(minY, 'g', 17)));
        QVERIFY2(qAbs(maxY - expectedMaxY) < 0.5e-5, qPrintable(QString::number(maxY, 'g', 17)));
    }

    void jobSize_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<double>("artworkWidth");    // compared exactly
        QTest::addColumn<double>("artworkHeight");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");

        // 10.4 wide rounds up to a natural width of 11; height 0 stays 0.
        QTest::newRow("straight") << Fixture([](Document& d) { TreeBuilder(d).line(0, 0, 10.4, 0); })
                                  << 10.4 << 0.0 << 11 << 0;
        QTest::newRow("square 10") << Fixture([](Document& d) {
            TreeBuilder(d).polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
        }) << 10.0 << 10.0 << 10 << 10;
        // -1 means the exact artwork size is not checked, only the whole-number sizes.
        QTest::newRow("square 146") << Fixture([](Document& d) {
            TreeBuilder(d).rectangle(157.527, -245.496, 303.527, -391.496);
        }) << -1.0 << -1.0 << 146 << 146;
        // End points at the four extremes of the circle give 140 by 140.
        QTest::newRow("circle 140") << Fixture(circle) << -1.0 << -1.0 << 140 << 140;
        // 100 less the 0.1 thickness is 99.9, which rounds up to 100 again.
        QTest::newRow("mark thickness") << Fixture([](Document& d) {
            d._passerFound = true;
            d._passerThickness = 0.1;
            TreeBuilder(d).rectangle(0, 0, 100, 50);
        }) << 99.9 << 49.9 << 100 << 50;
        // Thickness only counts when marks were found.
        QTest::newRow("thickness without marks") << Fixture([](Document& d) {
            d._passerThickness = 0.1;
            TreeBuilder(d).rectangle(0, 0, 100, 50);
        }) << 100.0 << 50.0 << 100 << 50;
        // No nodes: both sizes 0, which the test then checks as no artwork extent.
        QTest::newRow("empty") << Fixture([](Document&) {}) << 0.0 << 0.0 << 0 << 0;
        QTest::newRow("layers without nodes") << Fixture([](Document& d) {
            TreeBuilder(d).layer("a").object(Qt::red).subPath().layer("b").bareObject();
        }) << 0.0 << 0.0 << 0 << 0;
        // A zero-width axis less the thickness stays 0.
        QTest::newRow("line with marks") << Fixture([](Document& d) {
            d._passerFound = true;
            d._passerThickness = 0.1;
            TreeBuilder(d).line(0, 0, 20, 0);
        }) << 19.9 << 0.0 << 20 << 0;
    }

    void jobSize()
    {
        QFETCH(Fixture, fixture);
        QFETCH(double, artworkWidth);
        QFETCH(double, artworkHeight);
        Document d;
        // Set before the fixture so the test can show UpdateJobSize leaves them as they were.
        d._jobWidthPercent = 50.0;
        d._positionRight = 3;
        fixture(d);
        // The spy starts after the fixture, so it counts only signals from UpdateJobSize.
        QSignalSpy spy(&d, &Document::DataChanged);
        d.UpdateJobSize();

        if (artworkWidth >= 0) {
            QVERIFY2(qAbs(d._artworkWidth - artworkWidth) < 1e-9,
                     qPrintable(QString::number(d._artworkWidth, 'g', 17)));
            QVERIFY2(qAbs(d._artworkHeight - artworkHeight) < 1e-9,
                     qPrintable(QString::number(d._artworkHeight, 'g', 17)));
        }
        // The square must come out exactly 10, which the tolerance above does not prove.
        if (QByteArray(QTest::currentDataTag()) == "square 10") {
            QCOMPARE(d._artworkWidth == 10.0, true);
            QCOMPARE(d._artworkHeight == 10.0, true);
        }
        QTEST(d._naturalWidth, "width");
        QTEST(d._naturalHeight, "height");
        // The job size equals the natural size even with the width percentage at 50.
        QTEST(d._jobWidth, "width");
        QTEST(d._jobHeight, "height");
        QVERIFY(d._artworkWidth >= 0 && d._artworkHeight >= 0);
        // Percentages, placement and signal are left alone.
        QCOMPARE(d._jobWidthPercent, 50.0);
        QCOMPARE(d._positionRight, 3);
        QCOMPARE(spy.count(), 0);
        // The artwork has an extent when either natural size reaches 1.
        QCOMPARE(d.hasArtworkExtent(), d._naturalWidth >= 1 || d._naturalHeight >= 1);
    }

    void emptyExtremes()
    {
        Document d;
        // With no nodes the extremes stay at ±1e8, min above max.
        QCOMPARE(d.GetMinX(), 100000000.0);
        QCOMPARE(d.GetMaxX(), -100000000.0);
        QCOMPARE(d.GetMinY(), 100000000.0);
        QCOMPARE(d.GetMaxY(), -100000000.0);
        d.UpdateJobSize();
        QVERIFY(!d.hasArtworkExtent());
    }

    void extremesUseEndPointsOnly()
    {
        Document d;
        // Handles at -50 and 60 on X and at -90 and 80 on Y do not move the extremes.
        TreeBuilder(d).cubic({0, 0}, {-50, 80}, {60, -90}, {10, 5});
        QCOMPARE(d.GetMinX(), 0.0);
        QCOMPARE(d.GetMaxX(), 10.0);
        QCOMPARE(d.GetMinY(), 0.0);
        QCOMPARE(d.GetMaxY(), 5.0);
    }

    void markLayerFilter()
    {
        Document d;
        TreeBuilder b(d);
        b.layer(QStringLiteral("Ebene 1")).object(Qt::black).line(0, 0, 10, 0);
        b.markLayer();
        b.markObject(1).line(-2, 0, -5, 0);
        b.markObject(10).line(20, 0, 25, 0);
        b.markObject(11).line(30, 0, 40, 0);
        b.bareObject(Qt::black, QUuid::createUuid()).line(12, 3, 14, 3);

        // Traced: id 1 at x -2 to -5 and id 11 at x 30 to 40 are left out, id 10 at x 20 to 25
        // sets maxX, and the object whose UID names no entry counts and sets maxY to 3.
        QCOMPARE(d.GetMinX(), 0.0);
        QCOMPARE(d.GetMaxX(), 25.0);
        QCOMPARE(d.GetMinY(), 0.0);
        QCOMPARE(d.GetMaxY(), 3.0);

        // The refinement walks the mark layer unfiltered.
        double minX = d.GetMinX(), minY = d.GetMinY(), maxX = d.GetMaxX(), maxY = d.GetMaxY();
        d.RefineBoundingBox(minX, minY, maxX, maxY);
        // Both bounds may lie a little past -5 and 40 because of the widening step.
        QVERIFY2(minX >= -5.001 && minX <= -5.0, qPrintable(QString::number(minX, 'g', 17)));
        QVERIFY2(maxX >= 40.0 && maxX <= 40.011, qPrintable(QString::number(maxX, 'g', 17)));
    }

    void markLayerEntryIds_data()
    {
        QTest::addColumn<QList<int>>("ids");   // ids of the entries sharing the object's UID
        QTest::addColumn<bool>("counts");

        QTest::newRow("3") << QList<int>{3} << true;
        QTest::newRow("7") << QList<int>{7} << true;
        QTest::newRow("10") << QList<int>{10} << true;
        QTest::newRow("0") << QList<int>{0} << false;
        QTest::newRow("13") << QList<int>{13} << false;
        QTest::newRow("7 and 1 share a UID") << QList<int>{7, 1} << false;
        QTest::newRow("3 and 10 share a UID") << QList<int>{3, 10} << true;
    }

    void markLayerEntryIds()
    {
        QFETCH(QList<int>, ids);
        Document d;
        TreeBuilder b(d);
        // The mark object gets an entry of the first id; each further id adds an RGB entry with
        // red equal to the id that takes the object's UID, so the lookup finds several entries.
        b.markLayer().markObject(ids.first()).line(50, 0, 60, 0);
        for (int i = 1; i < ids.size(); ++i) {
            b.entry(QColor(ids[i], 0, 0));
            b.currentEntry()->setUID(b.currentObject()->colorUID());
        }
        // The line reaches x = 60, so maxX is exactly 60 only when the object counts.
        QTEST(d.GetMaxX() == 60.0, "counts");
    }

    void normalizeToOrigin()
    {
        Document d;
        d._passerFound = true;
        d._passerThickness = 0.1;
        d._usePassermarks = true;
        d._sameDistance = false;
        // Box 10,20 to 40,60, so 30 by 40; the added cubic's P1 (15,25) moves to (5,5) and its P2
        // y from 55 to 35.
        TreeBuilder(d).rectangle(10, 20, 40, 60).cubic({10, 20}, {15, 25}, {35, 55}, {40, 60});
        QSignalSpy spy(&d, &Document::DataChanged);
        d.NormalizeToOrigin();

        QVERIFY(qAbs(d.GetMinX()) < 1e-9);
        QVERIFY(qAbs(d.GetMinY()) < 1e-9);
        QCOMPARE(d._naturalWidth, 30);
        QCOMPARE(d._naturalHeight, 40);
        QCOMPARE(d._jobWidth, 30);
        QCOMPARE(d._jobHeight, 40);
        // Normalizing also turns registration marks off, sets same distance, places the drawing 5
        // from the right and bottom, and emits DataChanged once.
        QVERIFY(!d._usePassermarks);
        QVERIFY(d._sameDistance);
        QCOMPARE(d._positionRight, 5);
        QCOMPARE(d._positionBottom, 5);
        QCOMPARE(spy.count(), 1);
        // Control points move with the end points.
        const ZVNode* curve = d._layers[0]->objects()[0]->subPaths()[0]->nodes().last();
        QVERIFY(qAbs(curve->p1X() - 5) < 1e-9 && qAbs(curve->p2Y() - 35) < 1e-9);
    }

    void normalizeEmpty()
    {
        Document d;
        QSignalSpy spy(&d, &Document::DataChanged);
        d.NormalizeToOrigin();
        // Even with no artwork the positions go to 5 and the signal fires once.
        QCOMPARE(d._artworkWidth, 0.0);
        QCOMPARE(d._artworkHeight, 0.0);
        QCOMPARE(d._naturalWidth, 0);
        QCOMPARE(d._jobHeight, 0);
        QCOMPARE(d._positionRight, 5);
        QCOMPARE(d._positionBottom, 5);
        QCOMPARE(spy.count(), 1);
    }

    void clearKeepsSettings()
    {
        Document d;
        d._savedPositionRight = 10;
        d._savedPositionBottom = 20;
        d._positionRight = 7;
        d._positionBottom = 8;
        d._materialWidth = 333;
        d._usePassermarks = true;
        circle(d);
        TreeBuilder(d).markLayer().markObject(3).rectangle(0, 0, 1, 1);
        QVERIFY(nodeCount(d) > 0);

        QSignalSpy spy(&d, &Document::DataChanged);
        d.Clear();
        QVERIFY(d._layers.isEmpty());
        QVERIFY(d._colors.isEmpty());
        // Clear zeroes the saved positions but keeps the current ones, the material width and the
        // mark setting, and emits no DataChanged.
        QCOMPARE(d._savedPositionRight, 0);
        QCOMPARE(d._savedPositionBottom, 0);
        QCOMPARE(d._positionRight, 7);
        QCOMPARE(d._positionBottom, 8);
        QCOMPARE(d._materialWidth, 333);
        QVERIFY(d._usePassermarks);
        QCOMPARE(spy.count(), 0);
        // Cleared twice and destroyed afterwards: nothing left to free twice (sanitizer build).
        d.Clear();
    }

    void ensureObjectColors_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<int>("entries");           // entries after the call
        QTest::addColumn<QList<int>>("entryOf");    // per object (tree order): index of its entry, -1 none

        // Two objects of one colour without an entry share one new entry.
        QTest::newRow("two orphans, one colour") << Fixture([](Document& d) {
            TreeBuilder(d).bareObject(QColor(255, 0, 0)).bareObject(QColor(255, 0, 0));
        }) << 1 << QList<int>{0, 0};
        // RGB black and CMYK black get separate entries.
        QTest::newRow("rgb black and cmyk black") << Fixture([](Document& d) {
            TreeBuilder(d).bareObject(QColor(0, 0, 0)).bareObject(QColor::fromCmyk(0, 0, 0, 255));
        }) << 2 << QList<int>{0, 1};
        QTest::newRow("orphan finds existing entry") << Fixture([](Document& d) {
            TreeBuilder(d).entry(QColor(0, 128, 0)).bareObject(QColor(0, 128, 0));
        }) << 1 << QList<int>{0};
        // Linked to an entry of another colour: a new entry, but the link stays.
        QTest::newRow("linked, other colour") << Fixture([](Document& d) {
            TreeBuilder b(d);
            b.entry(QColor(0, 0, 255));
            b.bareObject(QColor(255, 255, 0), b.currentEntry()->uid());
        }) << 2 << QList<int>{1};
        // Objects on the mark layer are skipped: no entry is made and the UID stays as it was.
        QTest::newRow("mark layer untouched") << Fixture([](Document& d) {
            TreeBuilder(d).markLayer().bareObject(QColor(3, 0, 0));
        }) << 0 << QList<int>{-1};
        // A UID that names no entry counts as no link, so the object gets a new entry and is
        // relinked to it.
        QTest::newRow("orphan by unknown UID") << Fixture([](Document& d) {
            TreeBuilder(d).bareObject(QColor(9, 9, 9), QUuid::createUuid());
        }) << 1 << QList<int>{0};
    }

    void ensureObjectColors()
    {
        QFETCH(Fixture, fixture);
        QFETCH(QList<int>, entryOf);
        Document d;
        fixture(d);
        const int before = d._colors.size();
        QList<QUuid> uidsBefore;
        for (const ZVLayer* layer : d._layers)
            for (const ZVObject* object : layer->objects())
                uidsBefore << object->colorUID();

        d.EnsureObjectColors();
        QTEST(int(d._colors.size()), "entries");

        int i = 0;
        for (const ZVLayer* layer : d._layers) {
            for (const ZVObject* object : layer->objects()) {
                // -1 in the table: the object must keep its UID untouched.
                const int index = entryOf.at(i);
                if (index < 0) {
                    QCOMPARE(object->colorUID(), uidsBefore.at(i));
                } else {
                    const ZVObjectColor* entry = d._colors.at(index);
                    QCOMPARE(entry->color(), object->color());
                    // Linked unless it already named an entry.
                    const bool wasLinked = std::any_of(
                        d._colors.cbegin(), d._colors.cbegin() + before,
                        [&](const ZVObjectColor* e) { return e->uid() == uidsBefore.at(i); });
                    QCOMPARE(object->colorUID(), wasLinked ? uidsBefore.at(i) : entry->uid());
                }
                ++i;
            }
        }
        // Only entries appended by the call are checked; those below index before came from the
        // fixture.
        for (int e = before; e < d._colors.size(); ++e) {
            const ZVObjectColor* created = d._colors.at(e);
            QVERIFY(created->cutEnabled());
            QVERIFY(!created->isCMYK());
            QVERIFY(created->name().isEmpty());
            QVERIFY(!created->uid().isNull());
        }
    }

    // Every tree writer of the Document moves the artwork revision on.
    void artworkRevision_data()
    {
        QTest::addColumn<Fixture>("write");
        QTest::newRow("Clear") << Fixture([](Document& d) { d.Clear(); });
        QTest::newRow("NormalizeToOrigin") << Fixture([](Document& d) { d.NormalizeToOrigin(); });
        QTest::newRow("EnsureObjectColors") << Fixture([](Document& d) { d.EnsureObjectColors(); });
        QTest::newRow("FinishTransferImport")
            << Fixture([](Document& d) { d.FinishTransferImport(); });
        // A small SVG with one red closed triangle path replaces the circle.
        QTest::newRow("ReadSvg") << Fixture([](Document& d) {
            d.ReadSvg(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\">"
                                     "<path d=\"M 0 0 L 10 0 L 10 10 Z\" fill=\"#ff0000\"/></svg>"));
        });
        QTest::newRow("touchArtwork") << Fixture([](Document& d) { d.touchArtwork(); });
    }

    void artworkRevision()
    {
        QFETCH(Fixture, write);
        Document d;
        // The circle comes first, so a write such as Clear has a tree to change.
        circle(d);
        const quint64 before = d.artworkRevision();
        write(d);
        QVERIFY(d.artworkRevision() != before);
    }

    void artworkRevisionKeptBySettings()
    {
        Document d;
        circle(d);
        const quint64 before = d.artworkRevision();
        // Setting rotation, job width and position does not write the tree and leaves the revision
        // as it was.
        d.setRotation(1);
        d.setJobWidth(50);
        d.setPositionRight(7);
        QCOMPARE(d.artworkRevision(), before);
    }
};

QTEST_GUILESS_MAIN(TestDocumentGeometry)
#include "tst_documentgeometry.moc"
