/*
 * Unit tests of the artwork tree types: cubic node length, default colour entries and their UIDs,
 * the list accessors of layer, object and sub-path, mark id decoding from an entry's colour, and
 * the exact name that makes a layer a mark layer.
 */
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "support/treebuilder.h"

#include <QtTest>

#include <memory>

class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void length_data()
    {
        QTest::addColumn<QPointF>("p0");
        QTest::addColumn<QPointF>("p1");
        QTest::addColumn<QPointF>("p2");
        QTest::addColumn<QPointF>("p3");
        QTest::addColumn<double>("expected");

        QTest::newRow("straight") << QPointF(0, 0) << QPointF(0, 0) << QPointF(10, 0)
                                  << QPointF(10, 0) << 10.0;
        // 101 points; 100 points (t = 0..0.99) would give 19.70220.
        QTest::newRow("arch") << QPointF(0, 0) << QPointF(0, 10) << QPointF(10, 10)
                              << QPointF(10, 0) << 19.99921;
        QTest::newRow("coincident") << QPointF(4, 4) << QPointF(4, 4) << QPointF(4, 4)
                                    << QPointF(4, 4) << 0.0;
    }

    void length()
    {
        QFETCH(QPointF, p0);
        QFETCH(QPointF, p1);
        QFETCH(QPointF, p2);
        QFETCH(QPointF, p3);
        QFETCH(double, expected);

        std::unique_ptr<ZVNode> node(TreeBuilder::makeCubic(p0, p1, p2, p3));
        // Checked to five decimals, since the table values are rounded to five places.
        QVERIFY(qAbs(node->Length() - expected) < 0.5e-5);
        // Computed anew on every call: a moved end point gives the moved segment's length.
        const QPointF moved(p3.x() + 10, p3.y());
        // QCOMPARE needs bit-equal lengths, so the moved node and the newly built one must go
        // through the same computation.
        node->setP3X(moved.x());
        std::unique_ptr<ZVNode> fresh(TreeBuilder::makeCubic(p0, p1, p2, moved));
        QCOMPARE(node->Length(), fresh->Length());
        QVERIFY(fresh->Length() != expected);
    }

    void colourUids()
    {
        ZVObjectColor a;
        ZVObjectColor b;
        // Each new entry gets its own non-null UID; by default it is an RGB entry with no name and
        // an invalid colour.
        QVERIFY(!a.uid().isNull());
        QVERIFY(!b.uid().isNull());
        QVERIFY(a.uid() != b.uid());
        QVERIFY(!a.isCMYK());
        QVERIFY(a.name().isEmpty());
        QVERIFY(!a.color().isValid());

        ZVObject object;
        // A new object links to no entry: its UID is null and its colour invalid.
        QVERIFY(object.colorUID().isNull());
        QVERIFY(!object.color().isValid());
    }

    void listAccessorsReachTheElement()
    {
        Document doc;   // owns what is appended, so the tree is freed
        auto* layer = new ZVLayer;
        doc._layers.append(layer);
        auto* object = new ZVObject;
        layer->objects().append(object);
        auto* subPath = new ZVSubPath;
        object->subPaths().append(subPath);
        auto* node = new ZVNode;
        subPath->nodes().append(node);

        QCOMPARE(layer->objects().size(), 1);
        QCOMPARE(layer->objects().first(), object);
        QCOMPARE(object->subPaths().first(), subPath);
        QCOMPARE(subPath->nodes().first(), node);

        // Once removed from the list the node is no longer in the tree the Document frees, so the
        // test deletes it itself.
        subPath->nodes().removeFirst();
        QVERIFY(subPath->nodes().isEmpty());
        delete node;
    }

    void markIdDecoding_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("cmyk");
        QTest::addColumn<int>("id");

        QTest::newRow("rgb red 7") << QColor(7, 0, 0) << false << 7;
        QTest::newRow("cmyk K 7") << QColor::fromCmyk(0, 0, 0, 7) << true << 7;
        // With the flag cleared the entry decodes by red: 255 - 7.
        QTest::newRow("cmyk colour, rgb flag") << QColor::fromCmyk(0, 0, 0, 7) << false << 248;
        // With the flag set the id comes from the black component, and black built as RGB has a
        // black component of 255.
        QTest::newRow("rgb colour, cmyk flag") << QColor(0, 0, 0) << true << 255;
    }

    void markIdDecoding()
    {
        QFETCH(QColor, color);
        QFETCH(bool, cmyk);
        QFETCH(int, id);
        ZVObjectColor entry;
        entry.setColor(color);
        entry.setIsCMYK(cmyk);
        // Traced over the rows: a set CMYK flag reads the black component and a cleared one reads
        // red, whatever spec the colour was built with.
        QCOMPARE(markId(&entry), id);
    }

    void markLayerName()
    {
        ZVLayer layer;
        layer.setName(QStringLiteral("ZV-PassermarkenEbene"));
        QVERIFY(layer.isMarkLayer());
        // The match is case-sensitive, so the lower-case spelling is an ordinary layer.
        layer.setName(QStringLiteral("zv-passermarkenebene"));
        QVERIFY(!layer.isMarkLayer());
    }
};

QTEST_GUILESS_MAIN(TestArtwork)
#include "tst_artwork.moc"
