/*
 * Drives Document model operations with malformed input: NaN, infinite and huge coordinates, empty
 * trees, duplicate or null colour UIDs and degenerate mark layers. Two data-driven tests check the
 * checked integer conversions directly. oddTrees builds a tree with TreeBuilder and runs
 * passer-mark reading, colour repair and job sizing in that order. It then pushes the setters, the
 * copies check, node lengths and normalization, asserting finite sizes and the expected natural
 * size throughout.
 */
#include "model/checkedint.h"
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "support/treebuilder.h"

#include <QtTest>

#include <functional>
#include <limits>

using Fixture = std::function<void(Document&)>;
Q_DECLARE_METATYPE(Fixture)

namespace {

// These constants are shared by the data rows; kIntMax is also the expected result wherever a size
// saturates.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();

} // namespace

// Odd trees and odd numbers: every operation must give defined results (the sanitizer build
// checks every double -> int conversion).
class TestModelBadInput : public QObject
{
    Q_OBJECT

private slots:
    // Turns off the logging categories under that prefix, since the bad input would otherwise log
    // on every row.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false")); }

    // truncToInt gives a value only when the truncated double fits in an int, truncating toward
    // zero (12.9 to 12, -12.9 to -12); truncToIntSaturated clamps out-of-range values to the int
    // bounds and maps NaN and both infinities to 0.
    void checkedConversion_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("truncated");    // when it fits
        QTest::addColumn<int>("saturated");

        QTest::newRow("plain") << 12.9 << true << 12 << 12;
        QTest::newRow("negative") << -12.9 << true << -12 << -12;
        QTest::newRow("nan") << kNan << false << 0 << 0;
        QTest::newRow("inf") << kInf << false << 0 << 0;
        QTest::newRow("-inf") << -kInf << false << 0 << 0;
        // The value 2147483647.9 truncates to INT_MAX and so fits, while 2147483648.0 does not.
        QTest::newRow("int max") << 2147483647.9 << true << kIntMax << kIntMax;
        QTest::newRow("above int") << 2147483648.0 << false << 0 << kIntMax;
        QTest::newRow("int min") << -2147483648.5 << true << std::numeric_limits<int>::min()
                                 << std::numeric_limits<int>::min();
        QTest::newRow("below int") << -2147483649.0 << false << 0
                                   << std::numeric_limits<int>::min();
        QTest::newRow("1e308") << 1e308 << false << 0 << kIntMax;
    }

    void checkedConversion()
    {
        QFETCH(double, value);
        QFETCH(bool, fits);
        QFETCH(int, truncated);
        QFETCH(int, saturated);
        const auto result = truncToInt(value);
        QCOMPARE(result.has_value(), fits);
        if (fits)
            QCOMPARE(*result, truncated);
        QCOMPARE(truncToIntSaturated(value), saturated);
    }

    // ceilToIntSaturated rounds up but ignores any excess within the 1e-9 tolerance, so
    // 140.00000000000003 stays 140 while 140.000001 becomes 141; NaN gives 0, and 1e300 clamps to
    // INT_MAX.
    void sizeRounding_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("whole");

        QTest::newRow("noise above") << 140.00000000000003 << 140;
        QTest::newRow("clearly above") << 140.000001 << 141;
        QTest::newRow("exact") << 146.0 << 146;
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("nan") << kNan << 0;
        QTest::newRow("too large") << 1e300 << kIntMax;
    }

    void sizeRounding()
    {
        QFETCH(double, size);
        QTEST(ceilToIntSaturated(size, 1e-9), "whole");
    }

    void oddTrees_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<int>("naturalWidth");
        QTest::addColumn<int>("naturalHeight");

        // Each row gives the natural width and height expected after sizing; NaN or infinite
        // coordinates add nothing, so rows made only of them expect 0 by 0.
        QTest::newRow("empty tree") << Fixture([](Document&) {}) << 0 << 0;
        QTest::newRow("objects without sub-paths") << Fixture([](Document& d) {
            TreeBuilder b(d);
            b.layer("a").object(Qt::red).bareObject();
            b.markLayer().markObject(1).markObject(3).markObject(7).markObject(10);
        }) << 0 << 0;
        QTest::newRow("sub-paths without nodes") << Fixture([](Document& d) {
            TreeBuilder b(d);
            b.layer("a").object(Qt::red).subPath(true).subPath(false);
            b.markLayer().markObject(1).subPath().markObject(3).subPath(true);
            b.markObject(7).subPath().markObject(10).subPath();
        }) << 0 << 0;
        QTest::newRow("mark layer without objects") << Fixture([](Document& d) {
            TreeBuilder(d).markLayer().layer("b").object(Qt::green).rectangle(0, 0, 4, 3);
        }) << 4 << 3;
        QTest::newRow("two entries, one UID") << Fixture([](Document& d) {
            TreeBuilder b(d);
            b.layer("a").object(Qt::red).rectangle(0, 0, 8, 2);
            const QUuid uid = b.currentEntry()->uid();
            b.entry(Qt::blue).currentEntry()->setUID(uid);
            b.markLayer().markObject(7).rectangle(185, 109.95, 210, 110.05);
            b.entry(QColor(1, 0, 0)).currentEntry()->setUID(b.currentObject()->colorUID());
        }) << 211 << 111;
        QTest::newRow("null UIDs") << Fixture([](Document& d) {
            TreeBuilder b(d);
            b.entry(Qt::red).currentEntry()->setUID(QUuid());
            b.bareObject(Qt::red).rectangle(0, 0, 2, 2);
            b.markLayer().bareObject().rectangle(0, 0, 1, 1);
        }) << 2 << 2;
        QTest::newRow("nan node") << Fixture([](Document& d) {
            TreeBuilder(d).cubic({kNan, kNan}, {kNan, kNan}, {kNan, kNan}, {kNan, kNan});
        }) << 0 << 0;
        QTest::newRow("nan beside a square") << Fixture([](Document& d) {
            TreeBuilder(d).rectangle(0, 0, 10, 10).cubic({kNan, 0}, {0, kNan}, {5, 5}, {kNan, 3});
        }) << 10 << 10;
        QTest::newRow("inf node") << Fixture([](Document& d) {
            TreeBuilder(d).line(0, 0, kInf, -kInf);
        }) << 0 << 0;
        // The infinite span gives a width of 0, while the finite 0 to 5 keeps a height of 5.
        QTest::newRow("-inf to inf") << Fixture([](Document& d) {
            TreeBuilder(d).line(-kInf, 0, kInf, 5);
        }) << 0 << 5;
        // The span from -1e308 to 1e308 overflows a double, and that width comes out as 0.
        QTest::newRow("1e308 wide") << Fixture([](Document& d) {
            TreeBuilder(d).line(-1e308, 0, 1e308, 0);
        }) << 0 << 0;
        // Control points at 1e308 push the extent beyond the int range, so both sizes saturate to
        // INT_MAX.
        QTest::newRow("1e308 control points") << Fixture([](Document& d) {
            TreeBuilder(d).cubic({0, 0}, {1e308, -1e308}, {-1e308, 1e308}, {10, 10});
        }) << kIntMax << kIntMax;
        QTest::newRow("too large") << Fixture([](Document& d) {
            TreeBuilder(d).line(0, 0, 1e300, 1e12);
        }) << kIntMax << kIntMax;
        QTest::newRow("nan marks") << Fixture([](Document& d) {
            TreeBuilder b(d);
            b.markLayer();
            for (int id : {1, 2, 3, 4, 5, 6, 7, 10})
                b.markObject(id).rectangle(kNan, 0, kInf, kNan);
        }) << 0 << 0;
    }

    // The three calls run in the same order for every row, and the job width and height must come
    // out equal to the natural size.
    void oddTrees()
    {
        QFETCH(Fixture, fixture);
        QFETCH(int, naturalWidth);
        QFETCH(int, naturalHeight);

        Document d;
        fixture(d);

        d.ReadAdobeIllustratorPasserMarks();
        d.EnsureObjectColors();
        d.UpdateJobSize();
        QCOMPARE(d._naturalWidth, naturalWidth);
        QCOMPARE(d._naturalHeight, naturalHeight);
        QCOMPARE(d._jobWidth, naturalWidth);
        QCOMPARE(d._jobHeight, naturalHeight);
        QVERIFY(std::isfinite(d._artworkWidth) && d._artworkWidth >= 0);
        QVERIFY(std::isfinite(d._artworkHeight) && d._artworkHeight >= 0);

        // The setters and the copies check on whatever sizes came out.
        d.setJobWidth(kIntMax);
        d.setJobHeight(3);
        d.setJobWidthPercent(250.0);
        d.setProportional(false);
        d.setProportional(true);
        d._autoPlacement = true;
        d._copiesCount = kIntMax;
        d.CopiesExceedMaterial();
        // Whatever sizes came out, the job width stays at least 1 and both percentages stay finite
        // after these extreme settings.
        QVERIFY(d._jobWidth >= 1 && d._jobHeight >= 0);
        QVERIFY(std::isfinite(d._jobWidthPercent) && std::isfinite(d._jobHeightPercent));

        // The Length results are discarded; the loop only runs that computation on every node,
        // including the NaN and infinite ones.
        for (const ZVLayer* layer : d._layers)
            for (const ZVObject* object : layer->objects())
                for (const ZVSubPath* subPath : object->subPaths())
                    for (const ZVNode* node : subPath->nodes())
                        node->Length();

        // Normalizing must leave the natural size unchanged; the minimum x is checked near zero
        // only when the width is finite, nonzero and below saturation.
        d.NormalizeToOrigin();
        QCOMPARE(d._naturalWidth, naturalWidth);
        QCOMPARE(d._naturalHeight, naturalHeight);
        QVERIFY(std::isfinite(d._artworkWidth) && std::isfinite(d._artworkHeight));
        if (naturalWidth > 0 && naturalWidth < kIntMax) {
            QVERIFY(qAbs(d.GetMinX()) < 1e-9);
        }
    }
};

QTEST_GUILESS_MAIN(TestModelBadInput)
#include "tst_modelbadinput.moc"
