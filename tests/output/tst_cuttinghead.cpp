/*
 * Checks the command text a CuttingHead writes for travels, cuts, curves, overcut corners,
 * initialisation, blade offsets, registration marks and park moves, and how it treats non-finite
 * or oversized input. Most tests run rows through headscript.h, so each row runs with geometry
 * recording off and on and must produce identical text. Positions are in millimetres, written at
 * 40 units per mm with the axes swapped: lineTo(10, 30) becomes "PU1200,400". Every expected text
 * here ends with the "PU;" that closes a block.
 */
#include "output/cuttinghead.h"
#include "headscript.h"

#include <QtTest>

#include <limits>

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// QVERIFY returns only from this helper, so a refused size fails the test while the caller's
// script carries on.
void media(CuttingHead& head, double width, double height)
{
    QVERIFY(head.setMediaWidth(width));
    QVERIFY(head.setMediaHeight(height));
}

// Overcut 130 degrees and 0.5 mm, knife down at (0, 0) after a travel there.
void overcutStart(CuttingHead& head)
{
    head.setOvercut(true, 130, 0.5);
    startAtOrigin(head);
}

// With overcut on: lines to a and then to b.
HeadScript twoLines(double ax, double ay, double bx, double by)
{
    // The points are captured by value because the returned script runs later, when the row is
    // fetched.
    return [=](CuttingHead& h) {
        overcutStart(h);
        h.lineTo(ax, ay);
        h.lineTo(bx, by);
    };
}

// The curve (0,0) (0,10) (10,10) (10,0) from a knife put down at (0, 0).
void curveFromOrigin(CuttingHead& head, int steps, bool closed)
{
    // The curve from the lowered knife at (0,0) ends at (10,0) and is cut in the given number of
    // steps.
    startAtOrigin(head);
    head.curveTo(0, 0, 0, 10, 10, 10, 10, 0, steps, true, false, closed);
    head.penUp();
}
}  // namespace

class TestCuttingHead : public QObject
{
    Q_OBJECT

private slots:
    void emitter_data()
    {
        addScriptColumns();
        addScriptRow("move", [](CuttingHead& h) { h.lineTo(10, 30); }, "PU1200,400;PU;");
        // 0.01 mm is 0.4 units, truncated to 0, and a written 0 becomes 1; the zero y prints as 1
        // too.
        addScriptRow("zero becomes one", [](CuttingHead& h) { h.lineTo(0.01, 0); }, "PU1,1;PU;");
        // -0.03 mm is -1.2 units, truncated toward zero to -1 and left as it is.
        addScriptRow("negative stays", [](CuttingHead& h) { h.lineTo(-0.03, 0); }, "PU1,-1;PU;");
        // A 300 mm width caps x at 300 * 40 - 1 = 11999.
        addScriptRow("media width limit", [](CuttingHead& h) {
            QVERIFY(h.setMediaWidth(300));
            h.lineTo(400, 0);
        }, "PU1,11999;PU;");
        // 300.51 mm is 12020.4 units: the fraction is dropped and one subtracted, giving 12019.
        addScriptRow("fractional media width limit", [](CuttingHead& h) {
            QVERIFY(h.setMediaWidth(300.51));
            h.lineTo(400, 0);
        }, "PU1,12019;PU;");
        addScriptRow("media height limit", [](CuttingHead& h) {
            QVERIFY(h.setMediaHeight(300));
            h.lineTo(0, 400);
        }, "PU11999,1;PU;");
        addScriptRow("duplicate dropped", [](CuttingHead& h) {
            h.lineTo(10, 30);
            h.lineTo(10, 30);
        }, "PU1200,400;PU;");
        // Consecutive travels collapse into the last one, so only (20,30) is written.
        addScriptRow("travel collapses", [](CuttingHead& h) {
            h.lineTo(10, 30);
            h.lineTo(20, 30);
        }, "PU1200,800;PU;");
        // The input window command ends the pending travel, so the next one is written separately.
        // Its corners convert like points with the axes swapped: 500 mm gives 20000 and 100 mm
        // gives 4000.
        addScriptRow("no collapse across input window", [](CuttingHead& h) {
            h.lineTo(10, 30);
            h.setInputWindow(0, 0, 100, 500);
            h.lineTo(20, 30);
        }, "PU1200,400;IW0,0,20000,4000;PU1200,800;PU;");
        // The last written point is remembered across the window command, so the repeat is still
        // dropped.
        addScriptRow("dedupe across input window", [](CuttingHead& h) {
            h.lineTo(10, 30);
            h.setInputWindow(0, 0, 100, 500);
            h.lineTo(10, 30);
        }, "PU1200,400;IW0,0,20000,4000;PU;");
        // init likewise ends the pending travel before its own commands.
        addScriptRow("no collapse across init", [](CuttingHead& h) {
            h.lineTo(10, 30);
            h.init(10, 80, 0.2, 0.25, false, false);
            h.lineTo(20, 30);
        }, "PU1200,400;IN;VS10;FS80;AS0.2;TO0.250;SP1;PU1200,800;PU;");
        // reset keeps the last written point, so travelling there again writes nothing.
        addScriptRow("last move survives reset", [](CuttingHead& h) {
            h.lineTo(10, 30);
            h.reset();
            h.lineTo(10, 30);
        }, "PU1200,400;PU;");
        // popPosition restores both the position (10,20) and the zero origin saved with it. The
        // collapsed travels end at (0,0), written as "PU1,1".
        addScriptRow("pop restores position and origin", [](CuttingHead& h) {
            h.lineTo(10, 20);
            h.pushPosition();
            h.lineTo(1, 1);
            h.popPosition();
            h.lineTo(0, 0);
        }, "PU1,1;PU;");
        // peekPosition returns to (10,20) but keeps it as the origin, so lineTo(1,0) cuts to
        // (11,20): "PD800,440".
        addScriptRow("peek keeps origin", [](CuttingHead& h) {
            h.lineTo(10, 20);
            h.pushPosition();
            h.lineTo(30, 30);
            h.peekPosition();
            h.penDown();
            h.lineTo(1, 0);
            h.penUp();
        }, "PU800,400;PD800,440;PU;");
        // Window corners are not lifted from 0 to 1, so 0.01 mm is written as 0; resetInputWindow
        // writes a bare "IW;".
        addScriptRow("input window and reset", [](CuttingHead& h) {
            h.setInputWindow(0.01, 0, 10, 5);
            h.resetInputWindow();
        }, "IW0,0,200,400;IW;PU;");
        addScriptRow("nothing", [](CuttingHead&) {}, "PU;");
        // Large values stay plain integers: 25000 mm gives 1000000, and 30864.21 mm gives
        // 1234568.4, truncated to 1234568.
        addScriptRow("plain integer at 25 m", [](CuttingHead& h) { h.lineTo(0, 25000); },
                     "PU1000000,1;PU;");
        addScriptRow("plain integer above a million", [](CuttingHead& h) { h.lineTo(0, 30864.21); },
                     "PU1234568,1;PU;");
        addScriptRow("plain negative integer", [](CuttingHead& h) { h.lineTo(-25000.01, 0); },
                     "PU1,-1000000;PU;");
        // 1e300 in x clamps to 39999999 and -1e300 in y to -2147483647.
        addScriptRow("huge values clamp", [](CuttingHead& h) { h.lineTo(1e300, -1e300); },
                     "PU-2147483647,39999999;PU;");
        addScriptRow("moveBy from the current position", [](CuttingHead& h) {
            h.lineTo(10, 20);
            h.penDown();
            h.moveBy(1, 1);
            h.penUp();
        }, "PU800,400;PD840,440;PU;");
    }

    void emitter() { QCOMPARE(runScriptRow(), expectedText()); }

    // The last written point outlives takeCommands, so a repeat in the next block leaves only
    // "PU;", while 31 mm is written as 1240.
    void dedupeAcrossBlocks()
    {
        CuttingHead head;
        head.lineTo(10, 30);
        QCOMPARE(head.takeCommands(), QStringLiteral("PU1200,400;PU;"));
        head.lineTo(10, 30);
        QCOMPARE(head.takeCommands(), QStringLiteral("PU;"));
        head.lineTo(10, 31);
        QCOMPARE(head.takeCommands(), QStringLiteral("PU1240,400;PU;"));
    }

    void initialisation_data()
    {
        addScriptColumns();
        // With escape settings on, init follows SP1 with escape codes: a blade code for a known
        // offset (0.25 gives 16;2) and a code 22 carrying the FS value.
        addScriptRow("escape settings", [](CuttingHead& h) {
            h.init(10, 80, 0.2, 0.25, true, false);
        }, "IN;VS10;FS80;AS0.2;TO0.250;SP1;\x1b.C1;16;2:\x1b.C1;22;80:\x1b.C1;0;:PU;");
        // With the last flag set, the bladeInitStroke text comes first and the real settings
        // follow. The offset 0.26 has no blade code, and a zero force is still written as 22;0.
        addScriptRow("blade init, unknown offset, force 0", [](CuttingHead& h) {
            h.init(10, 0, 0.7, 0.26, true, true);
        }, "IN;VS5;FS10;AS0.7;TO0.260;SP1;PR;PU0,100;PD0,-100;PU;"
           "IN;VS10;FS0;AS0.7;TO0.260;SP1;\x1b.C1;22;0:\x1b.C1;0;:PU;");
        // Without escape settings only the plain commands are written.
        addScriptRow("test cut start", [](CuttingHead& h) {
            h.init(30, 80, 0.2, 0.25, false, false);
        }, "IN;VS30;FS80;AS0.2;TO0.250;SP1;PU;");
        // NaN acceleration and offset are written as 0.0 and 0.000, and the offset gets no blade
        // code; an infinite offset behaves the same way.
        addScriptRow("non-finite acceleration and offset", [](CuttingHead& h) {
            h.init(10, 80, kNaN, kNaN, true, false);
        }, "IN;VS10;FS80;AS0.0;TO0.000;SP1;\x1b.C1;22;80:\x1b.C1;0;:PU;");
        addScriptRow("infinite offset has no code", [](CuttingHead& h) {
            h.init(10, 80, 0.2, kInf, true, false);
        }, "IN;VS10;FS80;AS0.2;TO0.000;SP1;\x1b.C1;22;80:\x1b.C1;0;:PU;");
    }

    void initialisation() { QCOMPARE(runScriptRow(), expectedText()); }

    // bladeInitStroke returns its text instead of queuing it: slow settings, then a relative
    // stroke 100 units up and back. takeCommands afterwards holds only "PU;".
    void bladeInitStroke()
    {
        CuttingHead head;
        QCOMPARE(head.bladeInitStroke(0.2, 0.25),
                 QStringLiteral("IN;VS5;FS10;AS0.2;TO0.250;SP1;PR;PU0,100;PD0,-100;PU;"));
        QCOMPARE(head.takeCommands(), QStringLiteral("PU;"));
    }

    // Offsets 0.175 through 1.0 in this table map to blade codes 1 to 7. Zero, negative, 0.26 and
    // 2.5 get none, and TO always shows three decimals.
    void bladeCodes_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("code");  // 0: none
        QTest::newRow("0.175") << 0.175 << "0.175" << 1;
        QTest::newRow("0.25") << 0.25 << "0.250" << 2;
        QTest::newRow("0.275") << 0.275 << "0.275" << 3;
        QTest::newRow("0.3") << 0.3 << "0.300" << 4;
        // volatile keeps the sum from being folded into the literal, so the row carries the binary
        // result of 0.2 + 0.1, which must still map to code 4.
        volatile double computed = 0.2;
        computed = computed + 0.1;
        QTest::newRow("0.2 + 0.1") << double(computed) << "0.300" << 4;
        QTest::newRow("0.5") << 0.5 << "0.500" << 5;
        QTest::newRow("0.75") << 0.75 << "0.750" << 6;
        QTest::newRow("1.0") << 1.0 << "1.000" << 7;
        QTest::newRow("0.26") << 0.26 << "0.260" << 0;
        QTest::newRow("0.0") << 0.0 << "0.000" << 0;
        QTest::newRow("-0.25") << -0.25 << "-0.250" << 0;
        QTest::newRow("2.5") << 2.5 << "2.500" << 0;
    }

    void bladeCodes()
    {
        QFETCH(double, offset);
        QFETCH(QString, to);
        QFETCH(int, code);
        if (QByteArray(QTest::currentDataTag()) == "0.2 + 0.1")
            QVERIFY(offset != 0.3);  // the row must really carry the rounding error
        QString expectedText = "IN;VS10;FS80;AS0.2;TO" + to + ";SP1;";
        if (code != 0)
            expectedText += QStringLiteral("\x1b.C1;16;%1:").arg(code);
        expectedText += QStringLiteral("\x1b.C1;22;80:\x1b.C1;0;:PU;");
        // Both recording states are run by hand, since these rows are not built with addScriptRow.
        for (bool record : {false, true}) {
            CuttingHead head;
            head.setRecordGeometry(record);
            head.init(10, 80, 0.2, offset, true, false);
            QCOMPARE(head.takeCommands(), expectedText);
        }
    }

    void registrationMarks_data()
    {
        addScriptColumns();
        // The first two sizes are written swapped in D1 (2 mm as 80, 1 mm as 40), and 3 mm gives
        // 120 in D4. A zero last argument writes no force codes, and with counts of 1 and 1 no D3
        // appears.
        addScriptRow("minimal", [](CuttingHead& h) {
            h.setPassermarkenInfo(1, 2, 3, 1, 1, 5, 0, 0, 0);
        }, "\x1b.D4;0;0;120:\x1b.D1;80;40:PU;");
        // Counts 2 and 3 appear swapped in D3, the sixth argument 5 mm gives 200, and the last
        // argument 80 adds the force codes first.
        addScriptRow("force and grid", [](CuttingHead& h) {
            h.setPassermarkenInfo(180.5, 250.25, 20, 2, 3, 5, 0, 0, 80);
        }, "\x1b.C1;22;80:\x1b.C1;0;:\x1b.D3;3;2;200:\x1b.D4;0;0;800:\x1b.D1;10010;7220:PU;");
        // A non-zero seventh argument adds D2: the two D1 sizes, then the eighth argument and then
        // the seventh, so 100 mm lands last as 4000.
        addScriptRow("segments along y", [](CuttingHead& h) {
            h.setPassermarkenInfo(250.25, 180.5, 20, 2, 3, 5, 100, 0, 0);
        }, "\x1b.D2;7220;10010;0;4000:\x1b.D3;3;2;200:\x1b.D4;0;0;800:\x1b.D1;7220;10010:PU;");
        addScriptRow("segments across", [](CuttingHead& h) {
            h.setPassermarkenInfo(1, 2, 3, 1, 2, 5, 0, 0.5, 0);
        }, "\x1b.D2;80;40;20;0:\x1b.D3;2;1;200:\x1b.D4;0;0;120:\x1b.D1;80;40:PU;");
        // Registration values are truncated without lifting 0 to 1, so 0.01 and 0.02 mm write 0.
        addScriptRow("zero stays zero", [](CuttingHead& h) {
            h.setPassermarkenInfo(0.01, 0, 0.02, 1, 1, 0, 0, 0, 0);
        }, "\x1b.D4;0;0;0:\x1b.D1;0;0:PU;");
    }

    void registrationMarks() { QCOMPARE(runScriptRow(), expectedText()); }

    void parkPositions_data()
    {
        addScriptColumns();
        // moveToStartPosition writes a bare "PU;" before its travel. Space 0 gives y 40 and space
        // 5 gives y 200, with x written as 1.
        addScriptRow("start", [](CuttingHead& h) { h.moveToStartPosition(0); }, "PU;PU40,1;PU;");
        addScriptRow("start with space", [](CuttingHead& h) { h.moveToStartPosition(5); },
                     "PU;PU200,1;PU;");
        addScriptRow("left beside, empty job", [](CuttingHead& h) { h.moveLeftBesideJob(0); },
                     "PU;PU1,1;PU;");
        // With no job, the highest y reached is 0, so moveBehindJob(0) writes 0 - 1 = -1.
        addScriptRow("behind, empty job", [](CuttingHead& h) { h.moveBehindJob(0); },
                     "PU-1,1;PU;");
        // moveLeftBesideJob keeps x and adds the space to y: 1200 + 200 = 1400.
        addScriptRow("left beside", [](CuttingHead& h) {
            media(h, 300, 1000);
            h.lineTo(10, 30);
            h.moveLeftBesideJob(5);
        }, "PU1200,400;PU;PU1400,400;PU;");
        // moveBehindJob writes the highest y plus the space minus one, 1200 + 200 - 1 = 1399, with
        // x at 1.
        addScriptRow("behind", [](CuttingHead& h) {
            media(h, 300, 1000);
            h.lineTo(10, 30);
            h.moveBehindJob(5);
        }, "PU1200,400;PU1399,1;PU;");
        // The highest y is rounded up from the requested 1200.4 to 1201, giving 1201 + 400 - 1 =
        // 1600, though the travel itself was written as 1200.
        addScriptRow("behind rounds up", [](CuttingHead& h) {
            h.lineTo(10, 30.01);
            h.moveBehindJob(10);
        }, "PU1200,400;PU1600,1;PU;");
        // 30.02 mm truncates to the 1200 already written and is dropped, so it does not raise the
        // highest y: 1200 - 1 = 1199.
        addScriptRow("dropped duplicate does not raise max", [](CuttingHead& h) {
            h.lineTo(10, 30);
            h.lineTo(10, 30.02);
            h.moveBehindJob(0);
        }, "PU1200,400;PU1199,1;PU;");
        // The travel clamps to 39999,11999, but the park move is written one unit beyond both
        // limits.
        addScriptRow("park texts are not clamped", [](CuttingHead& h) {
            media(h, 300, 1000);
            h.lineTo(400, 2000);
            h.moveLeftBesideJob(0);
        }, "PU39999,11999;PU;PU40000,12000;PU;");
        // The position after moveBy, (11,21), sets the highest y: 840 - 1 = 839.
        addScriptRow("after moveBy", [](CuttingHead& h) {
            h.lineTo(10, 20);
            h.moveBy(1, 1);
            h.moveBehindJob(0);
        }, "PU840,440;PU839,1;PU;");
        // Parking with the knife down first ends the path with its overrun (PD1,420 and back to
        // 1,400) before the park travel.
        addScriptRow("park lifts with end overcut", [](CuttingHead& h) {
            overcutStart(h);
            h.lineTo(10, 0);
            h.moveToStartPosition(0);
        }, "PU1,-20;PD1,1;PD1,400;PD1,420;PU1,400;PU;PU40,1;PU;");
    }

    void parkPositions() { QCOMPARE(runScriptRow(), expectedText()); }

    // A travel back to where the head was before parking must be written, or the knife would
    // go down at the park position and cut a stray line.
    void parkThenCutAgain_data()
    {
        // Travel to (50, 100), park, then cut from (50, 100) to (60, 100).
        const auto parkAndCut = [](void (CuttingHead::*park)(int), int extraSpace) {
            return [=](CuttingHead& h) {
                h.lineTo(50, 100);
                (h.*park)(extraSpace);
                h.lineTo(50, 100);
                h.penDown();
                h.lineTo(60, 100);
                h.penUp();
            };
        };
        addScriptColumns();
        addScriptRow("start position", parkAndCut(&CuttingHead::moveToStartPosition, 0),
                     "PU4000,2000;PU;PU40,1;PU4000,2000;PD4000,2400;PU;");
        addScriptRow("behind", parkAndCut(&CuttingHead::moveBehindJob, 0),
                     "PU4000,2000;PU3999,1;PU4000,2000;PD4000,2400;PU;");
        addScriptRow("left beside", parkAndCut(&CuttingHead::moveLeftBesideJob, 5),
                     "PU4000,2000;PU;PU4200,2000;PU4000,2000;PD4000,2400;PU;");
    }

    void parkThenCutAgain() { QCOMPARE(runScriptRow(), expectedText()); }

    void overcut_data()
    {
        addScriptColumns();
        // At each corner the knife runs 20 units (0.5 mm) past it, lifts, travels 20 units back
        // before it along the next side, and comes down at the corner again. The first side also
        // starts with a 20-unit lead-in.
        addScriptRow("square", [](CuttingHead& h) {
            overcutStart(h);
            cutSquare(h);
        }, "PU1,-20;PD1,1;PD1,400;PD1,420;PU-20,400;PD1,400;PD400,400;PD420,400;PU400,420;"
           "PD400,400;PD400,1;PD400,-20;PU420,1;PD400,1;PD1,1;PD-20,1;PU1,1;PU;");
        // Turning overcut off after the knife went down also drops its lead-in.
        addScriptRow("square, overcut off", [](CuttingHead& h) {
            overcutStart(h);
            h.setOvercut(false, 130, 0.5);
            cutSquare(h);
        }, "PU1,1;PD1,400;PD400,400;PD400,1;PD1,1;PU;");
        // A straight continuation is no corner, so nothing is added at (10,0).
        addScriptRow("180 degrees", twoLines(10, 0, 20, 0), "PU1,-20;PD1,1;PD1,400;PD1,800;PU;");
        // Corners at angles above the 130-degree setting get no overcut.
        addScriptRow("135 degrees, above the threshold", twoLines(10, 0, 20, 10),
                     "PU1,-20;PD1,1;PD1,400;PD400,800;PU;");
        // The re-entry is 0.5 mm back along the second line's direction (5,10): (10,0) minus
        // (0.224,0.447) truncates to 391 and -17.
        addScriptRow("116.57 degrees", twoLines(10, 0, 15, 10),
                     "PU1,-20;PD1,1;PD1,400;PD1,420;PU-17,391;PD1,400;PD400,600;PU;");
        addScriptRow("90 degrees", twoLines(10, 0, 10, 10),
                     "PU1,-20;PD1,1;PD1,400;PD1,420;PU-20,400;PD1,400;PD400,400;PU;");
        // A reversal is a corner: the overrun reaches 420, and the knife lifts and comes down
        // again at 400.
        addScriptRow("hairpin", twoLines(10, 0, 0, 0),
                     "PU1,-20;PD1,1;PD1,400;PD1,420;PU1,420;PD1,400;PD1,1;PU;");
        // Rounding leaves this diagonal reversal's cosine just short of 1, and it still gets the
        // overrun to (414,414).
        addScriptRow("cosine just below 1 is a corner", twoLines(10, 10, 5, 5),
                     "PU-14,-14;PD1,1;PD400,400;PD414,414;PU414,414;PD400,400;PD200,200;PU;");
        // Here the computed cosine passes 1, so the reversal gets no corner handling and the cut
        // runs straight back to (30,2).
        addScriptRow("cosine above 1 is no corner", twoLines(0.1, 1.5, 0.05, 0.75),
                     "PU-19,-1;PD1,1;PD60,4;PD30,2;PU;");
        addScriptRow("duplicate end point", [](CuttingHead& h) {
            overcutStart(h);
            h.lineTo(10, 0);
            h.lineTo(10, 0);
            h.penUp();
        }, "PU1,-20;PD1,1;PD1,400;PU;");
        // A zero-length first segment has no direction, so no lead-in is written and the knife
        // goes down at 1,1 twice; the end overrun still follows.
        addScriptRow("zero-length first segment", [](CuttingHead& h) {
            overcutStart(h);
            h.lineTo(0, 0);
            h.lineTo(10, 0);
            h.penUp();
        }, "PU1,1;PD1,1;PD1,400;PD1,420;PU1,400;PU;");
        // Four equal points cut one PD at the point with no lead-in or overrun.
        addScriptRow("degenerate curve", [](CuttingHead& h) {
            h.setOvercut(true, 130, 0.5);
            h.lineTo(5, 5);
            h.penDown();
            h.curveTo(5, 5, 5, 5, 5, 5, 5, 5, 3, true, false, false);
            h.penUp();
        }, "PU200,200;PD200,200;PU;");
        // moveBy cuts straight on with no corner at (10,0), and without a penUp no end overrun is
        // written.
        addScriptRow("moveBy runs no corner", [](CuttingHead& h) {
            overcutStart(h);
            h.lineTo(10, 0);
            h.moveBy(0, 10);
        }, "PU1,-20;PD1,1;PD1,400;PD400,400;PU;");
    }

    void overcut() { QCOMPARE(runScriptRow(), expectedText()); }

    void curves_data()
    {
        addScriptColumns();
        // Four steps cut the points at t = 1/4, 1/2, 3/4 and 1. The midpoint (5,7.5) mm is written
        // as 300,200, and with overcut off the closed flag changes nothing.
        addScriptRow("overcut off, open", [](CuttingHead& h) { curveFromOrigin(h, 4, false); },
                     "PU1,1;PD225,62;PD300,200;PD225,337;PD1,400;PU;");
        addScriptRow("overcut off, closed", [](CuttingHead& h) { curveFromOrigin(h, 4, true); },
                     "PU1,1;PD225,62;PD300,200;PD225,337;PD1,400;PU;");
        // The lead-in of 0.5 mm runs back along the direction to the first control point, and the
        // overrun runs past the end before the knife lifts back to it.
        addScriptRow("overcut on, open: lead-in", [](CuttingHead& h) {
            h.setOvercut(true, 130, 0.5);
            curveFromOrigin(h, 4, false);
        }, "PU-19,-5;PD1,1;PD225,62;PD300,200;PD225,337;PD1,400;PD-19,405;PU1,400;PU;");
        // A closed curve drops only the lead-in; the end overrun stays.
        addScriptRow("overcut on, closed: no lead-in", [](CuttingHead& h) {
            h.setOvercut(true, 130, 0.5);
            curveFromOrigin(h, 4, true);
        }, "PU1,1;PD225,62;PD300,200;PD225,337;PD1,400;PD-19,405;PU1,400;PU;");
        // With the knife up the curve only travels to its end (10,0), and the later penDown writes
        // nothing.
        addScriptRow("knife up moves silently", [](CuttingHead& h) {
            h.curveTo(0, 0, 0, 10, 10, 10, 10, 0, 4, true, false, false);
            h.penDown();
        }, "PU1,400;PU;");
        addScriptRow("no steps", [](CuttingHead& h) { curveFromOrigin(h, 0, false); },
                     "PU1,1;PU;");
        // The second curve, with both later flags set, cuts one step past its end to (225,62), the
        // first stepped point of the path, in place of an overrun.
        addScriptRow("closing step", [](CuttingHead& h) {
            h.setOvercut(true, 130, 0.5);
            h.lineTo(0, 0);
            h.penDown();
            h.curveTo(0, 0, 0, 10, 10, 10, 10, 0, 4, true, false, true);
            h.lineTo(0, 0);
            h.curveTo(0, 0, 0, -10, -10, -10, -10, 0, 4, false, true, true);
            h.penUp();
        }, "PU1,1;PD225,62;PD300,200;PD225,337;PD1,400;PD-19,405;PU1,420;PD1,400;PD1,1;PD1,-20;"
           "PU19,5;PD1,1;PD-225,-62;PD-300,-200;PD-225,-337;PD1,-400;PD225,62;PU;");
        // 40 steps are not dyadic: any other evaluation order changes truncated units.
        addScriptRow("40 steps", [](CuttingHead& h) { curveFromOrigin(h, 40, false); },
                     "PU1,1;PD29,1;PD57,2;PD83,6;PD108,11;PD131,17;PD153,24;PD173,32;PD192,41;"
                     "PD209,51;PD225,62;PD239,74;PD252,86;PD263,99;PD273,112;PD281,126;PD288,140;"
                     "PD293,155;PD297,170;PD299,185;PD300,200;PD299,214;PD296,229;PD293,244;"
                     "PD288,259;PD281,273;PD273,287;PD263,300;PD252,313;PD239,325;PD225,337;"
                     "PD209,348;PD191,358;PD173,367;PD152,375;PD131,382;PD107,388;PD83,393;"
                     "PD57,397;PD29,399;PD1,400;PU;");
        // Each stepped point is offset by the pushed origin, 308 and 132, before truncation.
        addScriptRow("40 steps from a pushed origin", [](CuttingHead& h) {
            h.lineTo(3.3, 7.7);
            h.pushPosition();
            curveFromOrigin(h, 40, false);
        }, "PU308,132;PD337,132;PD365,134;PD391,138;PD416,143;PD439,149;PD461,156;PD481,164;"
           "PD500,173;PD517,183;PD533,194;PD547,206;PD560,218;PD571,231;PD581,244;PD589,258;"
           "PD596,272;PD601,287;PD605,302;PD607,317;PD608,332;PD607,346;PD605,361;PD601,376;"
           "PD596,391;PD589,405;PD581,419;PD571,432;PD560,445;PD547,457;PD533,469;PD517,480;"
           "PD499,490;PD481,499;PD460,507;PD439,514;PD415,520;PD391,525;PD365,529;PD337,531;"
           "PD308,532;PU;");
    }

    void curves() { QCOMPARE(runScriptRow(), expectedText()); }

    void badInput_data()
    {
        addScriptColumns();
        // Non-finite input is ignored, so only the closing "PU;" remains.
        addScriptRow("lineTo NaN", [](CuttingHead& h) { h.lineTo(kNaN, 0); }, "PU;");
        addScriptRow("lineTo inf", [](CuttingHead& h) { h.lineTo(kInf, 5); }, "PU;");
        addScriptRow("moveBy NaN", [](CuttingHead& h) { h.moveBy(kNaN, 0); }, "PU;");
        addScriptRow("curve with a NaN control point", [](CuttingHead& h) {
            h.curveTo(0, 0, kNaN, 10, 10, 10, 10, 0, 4, true, false, false);
        }, "PU;");
        addScriptRow("input window NaN", [](CuttingHead& h) { h.setInputWindow(kNaN, 0, 1, 1); },
                     "PU;");
        // Ignored marks write nothing at all, not even the force codes for 80.
        addScriptRow("marks inf", [](CuttingHead& h) {
            h.setPassermarkenInfo(kInf, 2, 3, 1, 1, 5, 0, 0, 80);
        }, "PU;");
        // A NaN angle rejects the whole setOvercut call, so overcut stays off.
        addScriptRow("overcut NaN keeps the old setting", [](CuttingHead& h) {
            h.setOvercut(true, kNaN, 0.5);
            curveFromOrigin(h, 4, false);
        }, "PU1,1;PD225,62;PD300,200;PD225,337;PD1,400;PU;");
        // Each ignored call leaves the knife down at (10,30), so lineTo(10,31) cuts from there.
        addScriptRow("NaN leaves the position alone", [](CuttingHead& h) {
            h.lineTo(10, 30);
            h.penDown();
            h.lineTo(kNaN, kNaN);
            h.moveBy(kInf, 0);
            h.curveTo(0, 0, 0, 0, 0, 0, kInf, 0, 3, false, false, false);
            h.lineTo(10, 31);
        }, "PU1200,400;PD1240,400;PU;");
        // Relative to the pushed 1.5e308, each later value sums to infinity and is ignored; only
        // the clamped first travel is written.
        addScriptRow("position that overflows", [](CuttingHead& h) {
            h.lineTo(1.5e308, 0);
            h.pushPosition();
            h.lineTo(1.5e308, 0);
            h.moveBy(1.5e308, 0);
            h.curveTo(0, 0, 1.5e308, 0, 0, 0, 0, 0, 3, false, false, false);
        }, "PU1,39999999;PU;");
        // Widths below 1 mm or non-finite are refused and keep the earlier 400 mm: 16000 - 1 =
        // 15999.
        addScriptRow("media refused", [](CuttingHead& h) {
            QVERIFY(!h.setMediaWidth(0.5));
            QVERIFY(!h.setMediaWidth(kNaN));
            QVERIFY(!h.setMediaHeight(0.999));
            QVERIFY(!h.setMediaHeight(kInf));
            QVERIFY(h.setMediaWidth(400));
            QVERIFY(!h.setMediaWidth(-kInf));
            h.lineTo(400, 0);
        }, "PU1,15999;PU;");
        // A refused width on a new head sets no limit, so 400 mm is written as 16000.
        addScriptRow("media refused on a new head", [](CuttingHead& h) {
            QVERIFY(!h.setMediaWidth(0.5));
            h.lineTo(400, 0);
        }, "PU1,16000;PU;");
    }

    void badInput() { QCOMPARE(runScriptRow(), expectedText()); }

    void nameAndMatSize()
    {
        CuttingHead head;
        QCOMPARE(head.name(), QStringLiteral("Tessaro1"));
        QCOMPARE(head.matSize(), 0);
        QVERIFY(head._thumbnail.isNull());
        head.setName(QStringLiteral("Job 7"));
        head.setMatSize(3);
        QCOMPARE(head.name(), QStringLiteral("Job 7"));
        QCOMPARE(head.matSize(), 3);
    }

    void penState()
    {
        CuttingHead head;
        QVERIFY(head.isPenUp());
        head.penDown();
        QVERIFY(!head.isPenUp());
        head.penUp();
        QVERIFY(head.isPenUp());
    }

private:
    // QFETCH reads the current row, so this works only inside a data-driven test function.
    static QString expectedText()
    {
        QFETCH(QString, expected);
        return expected;
    }
};

QTEST_GUILESS_MAIN(TestCuttingHead)
#include "tst_cuttinghead.moc"
