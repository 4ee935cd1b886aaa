/*
 * Exercises HpglReader::read, which parses command text given as one buffer or a list of blocks
 * into an HpglResult. The result holds polylines of knife-down strokes with their block, relative,
 * anchored and windowed flags; errors carrying byte offsets; escape, window, travel and move
 * records; and the end state of position and window. Tests compare polylines in whole plotter
 * units, rebuilt from the stored points, against positions traced by hand through the absolute and
 * relative moves.
 */
#include "support/hpglreader.h"

#include <QtTest>

namespace {

// Points of a polyline in plotter units as (first, second).
QVector<QPoint> units(const HpglPolyline& line)
{
    // Undoes the reader's scaling: the first unit is y times 40 and the second x times 40, so
    // (7/40, -0.5) becomes (-20, 7).
    QVector<QPoint> out;
    for (const QPointF& p : line.points)
        out.append(QPoint(qRound(p.y() * 40), qRound(p.x() * 40)));
    return out;
}

} // namespace

class TestHpglReader : public QObject
{
    Q_OBJECT

private slots:
    void testCutFigure()
    {
        // Trace: PU0,560 then PR64,300 lifts to (64,860); the three strokes close the triangle
        // back there; PR-64,-300 reaches (0,560) for the square; PU0,0 in relative mode stays put,
        // and PR2000,0 ends at (2000,560).
        const QByteArray text =
            "IN;VS30;FS80;AS0.2;TO0.250;SP1;PU;PU0,560;PR64,300;PD;PR208,-120;PR-208,-120;"
            "PR0,240;PU;PR-64,-300;PD;PR360,0;PR0,360;PR-360,0;PR0,-360;PU0,0;PR2000,0;";
        const HpglResult r = HpglReader::read(text);
        QVERIFY(r.ok());
        QCOMPARE(r.polylines.size(), 2);
        QCOMPARE(units(r.polylines[0]),
                 (QVector<QPoint>{{64, 860}, {272, 740}, {64, 620}, {64, 860}}));
        QCOMPARE(units(r.polylines[1]),
                 (QVector<QPoint>{{0, 560}, {360, 560}, {360, 920}, {0, 920}, {0, 560}}));
        QVERIFY(r.polylines[0].relative);
        QVERIFY(r.polylines[0].anchored);
        QVERIFY(r.positionKnown);
        QCOMPARE(r.finalUnits, QPoint(2000, 560));
        QCOMPARE(r.cutsAtUnknownPosition, 0);
    }

    void rejects_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("offset");

        // Each offset is where the offending command, escape or byte begins, counted from the
        // start of the text.
        QTest::newRow("exponent") << QByteArray("IN;PD1e+06,1;") << qint64(3);
        QTest::newRow("nan") << QByteArray("IN;PDnan,1;") << qint64(3);
        QTest::newRow("decimal coordinate") << QByteArray("PU1.5,1;") << qint64(0);
        QTest::newRow("unknown mnemonic") << QByteArray("IN;XY1;") << qint64(3);
        QTest::newRow("escape without colon") << QByteArray("IN;\x1b.C1;22;80") << qint64(3);
        QTest::newRow("escape without letter") << QByteArray("\x1b.;x:") << qint64(0);
        QTest::newRow("missing separator") << QByteArray("PU1,1;PD2,2") << qint64(6);
        QTest::newRow("odd coordinates") << QByteArray("PU1,1;PD2;") << qint64(6);
        QTest::newRow("lower case") << QByteArray("pu1,1;") << qint64(0);
        QTest::newRow("stray byte") << QByteArray("PU1,1; PD2,2;") << qint64(6);
        // The valid texts use AS with one decimal and TO with three, so two decimals are rejected;
        // IW takes four numbers or none.
        QTest::newRow("acceleration with two decimals") << QByteArray("AS0.25;") << qint64(0);
        QTest::newRow("offset with two decimals") << QByteArray("TO0.25;") << qint64(0);
        QTest::newRow("window with two numbers") << QByteArray("IW1,2;") << qint64(0);
        QTest::newRow("empty number") << QByteArray("PU1,;") << qint64(0);
        QTest::newRow("out of range") << QByteArray("PU9999999999,1;") << qint64(0);
    }

    void rejects()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, offset);
        const HpglResult r = HpglReader::read(text);
        QCOMPARE(r.errors.size(), 1);
        QCOMPARE(r.errors[0].offset, offset);
    }

    void errorOffsetCountsAcrossBlocks()
    {
        // The first block has 6 bytes and QQ starts at byte 6 of the second, giving 12.
        const HpglResult r = HpglReader::read(QList<QByteArray>{"PU1,1;", "PD2,2;QQ;"});
        QCOMPARE(r.errors.size(), 1);
        QCOMPARE(r.errors[0].offset, qint64(12));
    }

    void stateAndTags()
    {
        const QByteArray esc("\x1b");
        // Block 0 cuts inside IW0,0,200,4000, whose 200 and 4000 give y1 5 and x1 100 after
        // dividing by 40. IW; in block 1 ends the window, and PD5,5 starts from (1,1). The seven
        // moves are the PU and PD commands with coordinates, and moves[3] is PD1,1.
        const HpglResult r = HpglReader::read(QList<QByteArray>{
            esc + ".C1;22;80:" + esc + ".C1;0;:IN;VS10;FS80;AS0.2;TO0.250;SP1;PU1,1;"
                  "IW0,0,200,4000;PU400,400;PD400,1;PD1,1;PU;",
            "IW;PD5,5;PU;", "IN;PU-20,7;PD-20,9;PU;"});
        QVERIFY(r.ok());
        QCOMPARE(r.escapes.size(), 2);
        QCOMPARE(r.escapes[0].text, QByteArray("C1;22;80"));
        QCOMPARE(r.escapes[1].text, QByteArray("C1;0;"));
        QCOMPARE(r.windows.size(), 1);
        QCOMPARE(r.windows[0].y1, 5.0);
        QCOMPARE(r.windows[0].x1, 100.0);
        QCOMPARE(r.polylines.size(), 3);
        QCOMPARE(units(r.polylines[0]), (QVector<QPoint>{{400, 400}, {400, 1}, {1, 1}}));
        QVERIFY(r.polylines[0].windowed);
        QCOMPARE(r.polylines[0].block, 0);
        QVERIFY(!r.polylines[0].relative);
        QCOMPARE(units(r.polylines[1]), (QVector<QPoint>{{1, 1}, {5, 5}}));
        QVERIFY(!r.polylines[1].windowed);
        QCOMPARE(r.polylines[1].block, 1);
        QCOMPARE(units(r.polylines[2]), (QVector<QPoint>{{-20, 7}, {-20, 9}}));
        QCOMPARE(r.polylines[2].points[0], QPointF(7 / 40.0, -0.5));
        QCOMPARE(r.travel.size(), 3);
        QCOMPARE(r.moves.size(), 7);
        QCOMPARE(r.moves[3].mnemonic, QByteArray("PD"));
        QCOMPARE(r.moves[3].block, 0);
        QVERIFY(!r.windowActiveAtEnd);
    }

    void cutsWhilePositionUnknown()
    {
        // A relative stroke before any absolute move stays unanchored; an absolute cut from an
        // unknown position is counted.
        const HpglResult r = HpglReader::read(
            QByteArray("IN;VS5;FS10;AS0.2;TO0.250;SP1;PR;PU0,100;PD0,-100;PU;IN;PD10,10;PU;"));
        QVERIFY(r.ok());
        QCOMPARE(r.polylines.size(), 2);
        QVERIFY(!r.polylines[0].anchored);
        QVERIFY(r.polylines[0].relative);
        QCOMPARE(units(r.polylines[0]), (QVector<QPoint>{{0, 100}, {0, 0}}));
        QCOMPARE(r.cutsAtUnknownPosition, 1);
        QVERIFY(r.positionKnown);
    }
};

QTEST_GUILESS_MAIN(TestHpglReader)
#include "tst_hpglreader.moc"
