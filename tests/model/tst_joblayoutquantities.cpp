/*
 * Checks computeJobLayout, which turns a Document's material, artwork, job size, copies,
 * placement, rotation and segmentation settings into a JobLayout of counts, scales, extents and a
 * start point. Each test fills a Document through base and optional tweaks, then does one of three
 * things: computes the layout and compares its fields, walks the copies with forEachCopy and
 * compares the count against copyCount, or checks CopiesExceedMaterial and materialFitJobWidth.
 * Data-driven tests pass their tweaks as a Setup function, so each row changes only the fields it
 * names on top of the shared base.
 */
#include "model/document.h"
#include "model/joblayout.h"

#include <QtTest>

namespace {

// A document with a 10 x 10 artwork on material 100 x 200, the base of every row below.
void base(Document& d)
{
    d._materialWidth = 100;
    d._materialHeight = 200;
    d._artworkWidth = d._artworkHeight = 10;
    d._naturalWidth = d._naturalHeight = 10;
    d._jobWidth = d._jobHeight = 10;
    // Location 1 gives the start (0, 0) in every row that keeps it; only the manual, turned and
    // centred rows change it.
    d._location = 1;
}

} // namespace

using Setup = std::function<void(Document&)>;
// Registering the std::function type lets QTest carry a Setup in a data column, which QFETCH
// needs.
Q_DECLARE_METATYPE(Setup)

class TestJobLayoutQuantities : public QObject
{
    Q_OBJECT

private slots:
    void quantities_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("fitting");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("limit");
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("segments");
        QTest::addColumn<double>("sx");
        QTest::addColumn<double>("sy");
        QTest::addColumn<double>("width");
        QTest::addColumn<QPointF>("start");

        // The job size equals the artwork, so both scales are 1; fitting 10 is 100 / 10 across the
        // material, and without automatic placement the copy limit stays at 9999999.
        QTest::newRow("single copy") << Setup([](Document&) {}) << 10 << 1 << 1 << 9999999
                                     << 10.0 << 1 << 1.0 << 1.0 << 10.0 << QPointF(0, 0);
        // The frame adds the grid distance on each side, so each cell is 14 mm; the length is
        // three such rows with two 7 mm gaps (56), and the width is two cells with one 5 mm gap
        // (33).
        QTest::newRow("grid of copies, frame") << Setup([](Document& d) {
            d._copiesHorz = 2;
            d._copiesVert = 3;
            d._horzDistance = 5;
            d._vertDistance = 7;
            d._grid = true;
            d._gridDistance = 2;
        }) << 5 << 2 << 3 << 9999999 << (3 * 14.0 + 2 * 7) << 1 << 1.0 << 1.0 << (2 * 14.0 + 5)
                                               << QPointF(0, 0);
        // available 229 - 100 - 10 = 119 < pitch 120: one column
        QTest::newRow("frame in the column count") << Setup([](Document& d) {
            d._materialWidth = 229;
            d._artworkWidth = d._artworkHeight = 100;
            d._naturalWidth = d._naturalHeight = d._jobWidth = d._jobHeight = 100;
            d._grid = true;
            d._gridDistance = 5;
            d._horzDistance = d._vertDistance = 10;
            // Automatic placement makes the copy limit the copy count (2), and the rows come to 2
            // / 1 + 1 = 3, so the length is three 110 mm framed cells with two 10 mm gaps.
            d._autoPlacement = true;
            d._copiesCount = 2;
        }) << 1 << 1 << 3 << 2 << (3 * 110.0 + 2 * 10) << 1 << 1.0 << 1.0 << 110.0
                                                   << QPointF(0, 0);
        // Across 40 mm fit three 10 mm cells with two 5 mm gaps; the rows follow copies / columns
        // + 1, so 5 / 3 + 1 = 2 rows and a length of 2 * 10 + 5 = 25.
        QTest::newRow("automatic, 5 of 3 across") << Setup([](Document& d) {
            d._materialWidth = 40;
            d._horzDistance = d._vertDistance = 5;
            d._autoPlacement = true;
            d._copiesCount = 5;
        }) << 3 << 3 << 2 << 5 << 25.0 << 1 << 1.0 << 1.0 << 40.0 << QPointF(0, 0);
        // Here 6 / 3 + 1 = 3 rows and the length is 3 * 10 + 2 * 5 = 40, although the limit of 6
        // copies fills only two of those rows.
        QTest::newRow("automatic, 6 of 3 across: one row more") << Setup([](Document& d) {
            d._materialWidth = 40;
            d._horzDistance = d._vertDistance = 5;
            d._autoPlacement = true;
            d._copiesCount = 6;
        }) << 3 << 3 << 3 << 6 << 40.0 << 1 << 1.0 << 1.0 << 40.0 << QPointF(0, 0);
        // A job width of 0 makes the proportional scale 0 on both axes and the width 0, yet
        // fitting stays at 1, and the length uses the unchanged 10 mm height over 3 rows.
        QTest::newRow("zero cell pitch") << Setup([](Document& d) {
            d._jobWidth = 0;
            d._autoPlacement = true;
            d._copiesCount = 2;
        }) << 1 << 1 << 3 << 2 << 30.0 << 1 << 0.0 << 0.0 << 0.0 << QPointF(0, 0);
        // A length of 1200 mm cut into 500 mm segments gives 3 segments, the last one partial;
        // fitting 30 is 300 / 10.
        QTest::newRow("segments 1200 / 500") << Setup([](Document& d) {
            d._materialWidth = 300;
            d._materialHeight = 2000;
            d._artworkHeight = 1200;
            d._naturalHeight = d._jobHeight = 1200;
            d._segmentation = true;
            d._segmentHeight = 500;
        }) << 30 << 1 << 1 << 9999999 << 1200.0 << 3 << 1.0 << 1.0 << 10.0 << QPointF(0, 0);
        // A segment height of 0 with segmentation on still reports one segment.
        QTest::newRow("segment height 0: one segment") << Setup([](Document& d) {
            d._segmentation = true;
            d._segmentHeight = 0;
        }) << 10 << 1 << 1 << 9999999 << 10.0 << 1 << 1.0 << 1.0 << 10.0 << QPointF(0, 0);
        // The scales would be 1.2 across and 0.8 along; proportional takes 0.8 for both, while the
        // width and length still report the job's 12 and 8, and fitting is 100 / 12 = 8.
        QTest::newRow("proportional takes the smaller scale") << Setup([](Document& d) {
            d._jobWidth = 12;
            d._jobHeight = 8;
        }) << 8 << 1 << 1 << 9999999 << 8.0 << 1 << 0.8 << 0.8 << 12.0 << QPointF(0, 0);
        // Each axis keeps its own scale, 15 / 10 and 8 / 10; fitting is 100 / 15 = 6.
        QTest::newRow("not proportional") << Setup([](Document& d) {
            d._proportional = false;
            d._jobWidth = 15;
            d._jobHeight = 8;
        }) << 6 << 1 << 1 << 9999999 << 8.0 << 1 << 1.5 << 0.8 << 15.0 << QPointF(0, 0);
        // With a zero artwork height only the width gives a scale, 200 / 100 = 2, and sy takes
        // that same 2 instead of coming from the 1 mm job height.
        QTest::newRow("line without height keeps its length scale") << Setup([](Document& d) {
            d._materialWidth = 300;
            d._artworkWidth = 100;
            d._artworkHeight = 0;
            d._naturalWidth = 100;
            d._naturalHeight = 0;
            d._jobWidth = 200;
            d._jobHeight = 1;
        }) << 1 << 1 << 1 << 9999999 << 1.0 << 1 << 2.0 << 2.0 << 200.0 << QPointF(0, 0);
        // Location 0 takes the start from the position fields; fitting 8 matches the 80 mm left
        // beside the 20 mm offset.
        QTest::newRow("manual placement") << Setup([](Document& d) {
            d._location = 0;
            d._positionRight = 20;
            d._positionBottom = 30;
        }) << 8 << 1 << 1 << 9999999 << 10.0 << 1 << 1.0 << 1.0 << 10.0 << QPointF(20, 30);
        // The non-proportional height of 20 gives sy 2; turned, each copy spans 20 across, so the
        // width is 20 + 5 + 20 = 45 and the start x is 100 - 45 = 55.
        QTest::newRow("bottom left, turned") << Setup([](Document& d) {
            d._location = 2;
            d._rotation = 1;
            d._jobHeight = 20;
            d._proportional = false;
            d._copiesHorz = 2;
            d._horzDistance = 5;
        }) << 7 << 2 << 1 << 9999999 << 10.0 << 1 << 1.0 << 2.0 << 45.0 << QPointF(55, 0);
        // Centred across, the start x is (100 - 10) / 2 = 45, while y still comes from the bottom
        // position.
        QTest::newRow("centred") << Setup([](Document& d) {
            d._location = 3;
            d._positionBottom = 4;
        }) << 10 << 1 << 1 << 9999999 << 10.0 << 1 << 1.0 << 1.0 << 10.0 << QPointF(45, 4);
    }

    // Each row starts from base and then applies its own Setup, so any field the row leaves alone
    // keeps its base value.
    void quantities()
    {
        QFETCH(Setup, setup);
        Document d;
        base(d);
        setup(d);
        const JobLayout l = computeJobLayout(d);
        QTEST(l.fittingColumns, "fitting");
        QTEST(l.columns, "columns");
        QTEST(l.rows, "rows");
        QTEST(l.copyLimit, "limit");
        QTEST(l.totalLength, "length");
        QTEST(l.segments, "segments");
        QTEST(l.scaleX, "sx");
        QTEST(l.scaleY, "sy");
        QTEST(l.totalWidth, "width");
        QTEST(QPointF(l.startX, l.startY), "start");
    }

    // Without rotation the cell is the job size, 45 across and 16 along; rotation 2 sets rotated
    // and swaps both the cell axes and the extent axes.
    void cellsFollowTheRotation()
    {
        Document d;
        base(d);
        d._artworkWidth = 30;
        d._artworkHeight = 20;
        d._naturalWidth = 30;
        d._naturalHeight = 20;
        d._jobWidth = 45;
        d._jobHeight = 16;
        d._proportional = false;
        JobLayout l = computeJobLayout(d);
        QCOMPARE(l.cellAcross, 45.0);
        QCOMPARE(l.cellAlong, 16.0);
        d._rotation = 2;
        l = computeJobLayout(d);
        QVERIFY(l.rotated);
        QCOMPARE(l.cellAcross, 16.0);
        QCOMPARE(l.cellAlong, 45.0);
        QCOMPARE(l.extentAcross, 16.0);
        QCOMPARE(l.extentAlong, 45.0);
    }

    // A default Document, with no base applied, gives an empty layout with unit scale that is not
    // flagged too small; a material width of 0 or a negative height sets materialTooSmall.
    void emptyAndTooSmall()
    {
        Document d;
        JobLayout l = computeJobLayout(d);
        QVERIFY(l.empty);
        QVERIFY(!l.materialTooSmall);
        QCOMPARE(l.scaleX, 1.0);
        d._materialWidth = 0;
        QVERIFY(computeJobLayout(d).materialTooSmall);
        d._materialWidth = 100;
        d._materialHeight = -3;
        QVERIFY(computeJobLayout(d).materialTooSmall);
    }

    // This uses the same setup as the "frame in the column count" row: one framed column fits, so
    // two automatic copies stacked in rows must not count as exceeding the material.
    void copiesCheckUsesTheFittingColumns()
    {
        Document d;
        base(d);
        d._materialWidth = 229;
        d._artworkWidth = d._artworkHeight = 100;
        d._naturalWidth = d._naturalHeight = d._jobWidth = d._jobHeight = 100;
        d._grid = true;
        d._gridDistance = 5;
        d._horzDistance = d._vertDistance = 10;
        d._autoPlacement = true;
        d._copiesCount = 2;
        QVERIFY(!d.CopiesExceedMaterial());
    }

    // Row by row, column by column, until the limit; copyCount tells how many visits follow.
    void visitOrder_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("visits");   // "c,r" in order, rows closed by "|"

        QTest::newRow("grid 3 x 2") << Setup([](Document& d) {
            d._copiesHorz = 3;
            d._copiesVert = 2;
        }) << "0,0 1,0 2,0 | 0,1 1,1 2,1 |";
        // Material 25 leaves room for two 10 mm columns; five copies open a third row with a
        // single visit, and the row-end callback still fires for that partial row.
        QTest::newRow("auto 5 in 2 columns") << Setup([](Document& d) {
            d._autoPlacement = true;
            d._copiesCount = 5;
            d._materialWidth = 25;
        }) << "0,0 1,0 | 0,1 1,1 | 0,2 |";
        // Four copies fill two rows exactly, and no empty third row is closed.
        QTest::newRow("auto 4 in 2 columns") << Setup([](Document& d) {
            d._autoPlacement = true;
            d._copiesCount = 4;
            d._materialWidth = 25;
        }) << "0,0 1,0 | 0,1 1,1 |";
        // With no copies, or no columns in the row below, neither callback runs, so the expected
        // string is empty.
        QTest::newRow("auto 0") << Setup([](Document& d) {
            d._autoPlacement = true;
            d._copiesCount = 0;
        }) << "";
        QTest::newRow("no columns") << Setup([](Document& d) {
            d._copiesHorz = 0;
            d._copiesVert = 3;
        }) << "";
    }

    // The visit callback adds a "c,r" entry and counts it, and the row-end callback adds "|"; the
    // joined string therefore shows both the order and the row breaks, and the count must equal
    // copyCount.
    void visitOrder()
    {
        QFETCH(Setup, setup);
        Document d;
        base(d);
        setup(d);
        const JobLayout l = computeJobLayout(d);
        QStringList visits;
        qint64 count = 0;
        l.forEachCopy(
            [&](int c, int r) {
                visits << QStringLiteral("%1,%2").arg(c).arg(r);
                ++count;
            },
            [&](int) { visits << QStringLiteral("|"); });
        QTEST(visits.join(QLatin1Char(' ')), "visits");
        QCOMPARE(l.copyCount(), count);
    }

    // The fit under automatic placement: the widest width whose copies across pass the width
    // check; where the width limits, one millimetre more does not.
    void materialFitUnderAutomaticPlacement_data()
    {
        QTest::addColumn<int>("naturalWidth");
        QTest::addColumn<int>("naturalHeight");
        QTest::addColumn<int>("materialHeight");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("fitted");
        QTest::addColumn<bool>("widthLimits");
        // Material 300 mm wide. Turned, the width counts the columns: at 149 two fit by that count.
        QTest::newRow("turned upright, three copies") << 100 << 200 << 1000 << 1 << true << 3 << 49 << true;
        QTest::newRow("turned upright, one copy") << 100 << 200 << 1000 << 1 << true << 1 << 149 << true;
        QTest::newRow("turned upright, placed by hand") << 100 << 200 << 1000 << 1 << false << 1 << 149 << true;
        // The height limits to 150: two copies would touch the far edge.
        QTest::newRow("height limits, two copies") << 200 << 100 << 75 << 0 << true << 2 << 149 << true;
        // Here the fit stops at 150, where 150 by 75 meets the material height; 151 still passes
        // the copies check, so widthLimits is false.
        QTest::newRow("height limits, one copy") << 200 << 100 << 75 << 0 << true << 1 << 150 << false;
    }

    // Every size field starts at the natural size, with location 0 and proportional on; the fitted
    // width must pass CopiesExceedMaterial, and one millimetre more must fail it exactly when
    // widthLimits is set.
    void materialFitUnderAutomaticPlacement()
    {
        QFETCH(int, naturalWidth);
        QFETCH(int, naturalHeight);
        QFETCH(int, materialHeight);
        QFETCH(int, rotation);
        QFETCH(bool, automatic);
        QFETCH(int, copies);
        QFETCH(int, fitted);
        QFETCH(bool, widthLimits);
        Document d;
        base(d);
        d._materialWidth = 300;
        d._materialHeight = materialHeight;
        d._artworkWidth = d._naturalWidth = d._jobWidth = naturalWidth;
        d._artworkHeight = d._naturalHeight = d._jobHeight = naturalHeight;
        d._location = 0;
        d._proportional = true;
        d._rotation = rotation;
        d._autoPlacement = automatic;
        d._copiesCount = copies;
        const std::optional<int> width = materialFitJobWidth(d);
        QVERIFY(width);
        QCOMPARE(*width, fitted);
        d.setJobWidth(*width);
        QVERIFY(!d.CopiesExceedMaterial());
        d.setJobWidth(*width + 1);
        QCOMPARE(d.CopiesExceedMaterial(), widthLimits);
    }

    // A thousand by a thousand grid checks three things: forEachCopy runs with only the copy
    // callback, the counter and copyCount both hold 1000000 as qint64, and the last visit is
    // column 999 of row 999.
    void visitsAMillionCopies()
    {
        Document d;
        base(d);
        d._copiesHorz = 1000;
        d._copiesVert = 1000;
        const JobLayout l = computeJobLayout(d);
        qint64 count = 0;
        int lastC = -1, lastR = -1;
        l.forEachCopy([&](int c, int r) {
            ++count;
            lastC = c;
            lastR = r;
        });
        QCOMPARE(count, qint64(1000000));
        QCOMPARE(l.copyCount(), qint64(1000000));
        QCOMPARE(lastC, 999);
        QCOMPARE(lastR, 999);
    }
};

QTEST_GUILESS_MAIN(TestJobLayoutQuantities)
#include "tst_joblayoutquantities.moc"
