/*
 * Checks the geometry a CuttingHead records beside its command text when recording is on. Scripts
 * drive a fresh head, and what it keeps (pieces, groups, paths, segments, points) is flattened
 * into strings or counted, then compared. The paths rows force recording on. pieces and
 * resetStartsANewPiece follow how reset appends pieces, and recordingOff checks that a default
 * head keeps nothing.
 */
#include "output/cutgeometry.h"
#include "output/cuttinghead.h"
#include "headscript.h"

#include <QStringList>
#include <QtTest>

namespace {

// A null point, such as a path without a start, prints as "none"; QString::number prints 10 as
// "10" and 10.5 as "10.5".
QString point(const CutPoint* p)
{
    return p ? QStringLiteral("(%1,%2)").arg(QString::number(p->x), QString::number(p->y))
             : QStringLiteral("none");
}

// The recorded paths of the head's last group, one string per path:
// "start (x,y) line (x,y) (x,y) curve (x,y) ...".
QStringList recordedPaths(const CuttingHead& head)
{
    QStringList result;
    // Only the last group of the last piece is read, so paths recorded before a reset do not
    // appear here.
    for (const CutPath* path : head.pieces().last()->groups.last()->paths) {
        QStringList parts{QStringLiteral("start"), point(path->start)};
        for (const CutSegment* segment : path->segments) {
            parts << (segment->isLine ? QStringLiteral("line") : QStringLiteral("curve"));
            for (const CutPoint* p : segment->points)
                parts << point(p);
        }
        result << parts.join(QLatin1Char(' '));
    }
    return result;
}

// Counts one per path, one more if it has a start, and per segment one plus its points. "start
// (0,0) line (10,0)" gives 1 + 1 + 1 + 1 = 4, and empty containers give 0.
int countRecords(const CuttingHead& head)
{
    int count = 0;
    for (const CutPiece* piece : head.pieces()) {
        for (const CutGroup* group : piece->groups) {
            for (const CutPath* path : group->paths) {
                count += 1 + (path->start ? 1 : 0);
                for (const CutSegment* segment : path->segments)
                    count += 1 + segment->points.size();
            }
        }
    }
    return count;
}

void square(CuttingHead& head)
{
    startAtOrigin(head);
    cutSquare(head);
}

}  // namespace

class TestCutGeometry : public QObject
{
    Q_OBJECT

private slots:
    void paths_data()
    {
        QTest::addColumn<HeadScript>("script");
        QTest::addColumn<QStringList>("paths");

        // With overcut on, each side becomes its own path that starts 0.5 mm before its corner and
        // ends 0.5 mm past the next. The first side runs from (-0.5,0) to (10.5,0).
        QTest::newRow("overcut square") << HeadScript([](CuttingHead& h) {
            h.setOvercut(true, 130, 0.5);
            square(h);
        }) << QStringList{"start (-0.5,0) line (0,0) (10,0) (10.5,0)",
                          "start (10,-0.5) line (10,0) (10,10) (10,10.5)",
                          "start (10.5,10) line (10,10) (0,10) (-0.5,10)",
                          "start (0,10.5) line (0,10) (0,0) (0,-0.5)"};
        QTest::newRow("square, overcut off") << HeadScript(square)
            << QStringList{"start (0,0) line (10,0) (10,10) (0,10) (0,0)"};
        // Curves record their three control points, not the stepped points they cut.
        QTest::newRow("curve, line, curve") << HeadScript([](CuttingHead& h) {
            h.lineTo(0, 0);
            h.penDown();
            h.curveTo(0, 0, 0, 10, 10, 10, 10, 0, 4, true, false, false);
            h.lineTo(0, 0);
            h.curveTo(0, 0, 1, 1, 2, 2, 3, 3, 3, false, false, false);
            h.penUp();
        }) << QStringList{"start (0,0) curve (0,10) (10,10) (10,0) line (0,0) "
                          "curve (1,1) (2,2) (3,3)"};
        // After pushPosition at (1,2), points are recorded shifted by that origin: (0,10) becomes
        // (1,12). The second curve's points join the first curve's segment.
        QTest::newRow("curves relative to the origin") << HeadScript([](CuttingHead& h) {
            h.lineTo(1, 2);
            h.pushPosition();
            h.lineTo(0, 0);
            h.penDown();
            h.curveTo(0, 0, 0, 10, 10, 10, 10, 0, 4, true, false, false);
            h.curveTo(10, 0, 1, 1, 2, 2, 3, 3, 4, false, false, false);
            h.penUp();
        }) << QStringList{"start (1,2) curve (1,12) (11,12) (11,2) (2,3) (3,4) (4,5)"};
        // Knife-down moveBy records relative lines to (3,1) and (3,3); the moveBy after penUp
        // records nothing.
        QTest::newRow("moveBy with the knife down") << HeadScript([](CuttingHead& h) {
            h.lineTo(1, 1);
            h.penDown();
            h.moveBy(2, 0);
            h.moveBy(0, 2);
            h.penUp();
            h.moveBy(5, 5);
        }) << QStringList{"start (1,1) line (3,1) (3,3)"};
        // The second penDown moves the open path's start to (1,0), while the point the moveBy
        // recorded stays in the segment.
        QTest::newRow("knife down twice moves the start") << HeadScript([](CuttingHead& h) {
            h.penDown();
            h.moveBy(1, 0);
            h.penDown();
            h.lineTo(2, 0);
            h.penUp();
        }) << QStringList{"start (1,0) line (1,0) (2,0)"};
        // An uncut penDown/penUp leaves an empty path that the next penDown fills, so only the
        // final pair leaves an empty path behind.
        QTest::newRow("empty path is reused") << HeadScript([](CuttingHead& h) {
            h.penDown();
            h.penUp();
            h.lineTo(5, 5);
            h.penDown();
            h.lineTo(6, 5);
            h.penUp();
            h.penDown();
            h.penUp();
        }) << QStringList{"start (5,5) line (6,5)", "start (6,5)"};
        QTest::newRow("knife-up curve records nothing") << HeadScript([](CuttingHead& h) {
            h.curveTo(0, 0, 0, 10, 10, 10, 10, 0, 4, true, false, false);
        }) << QStringList{};
    }

    void paths()
    {
        QFETCH(HeadScript, script);
        QFETCH(QStringList, paths);
        CuttingHead head;
        head.setRecordGeometry(true);
        script(head);
        QCOMPARE(recordedPaths(head), paths);
    }

    // A new head already holds one piece with one empty group, and reset appends another piece of
    // the same shape even with recording off.
    void pieces()
    {
        CuttingHead head;
        QCOMPARE(head.pieces().size(), 1);
        QCOMPARE(head.pieces().first()->groups.size(), 1);
        QVERIFY(head.pieces().first()->groups.first()->paths.isEmpty());
        head.reset();
        QCOMPARE(head.pieces().size(), 2);
        QCOMPARE(head.pieces().last()->groups.size(), 1);
        QVERIFY(head.pieces().last()->groups.first()->paths.isEmpty());
    }

    void resetStartsANewPiece()
    {
        CuttingHead head;
        head.setRecordGeometry(true);
        head.lineTo(1, 1);
        head.penDown();
        head.lineTo(2, 1);
        head.penUp();
        // The path after reset starts at (0,0), not at (2,1) where the knife was lifted.
        head.reset();
        head.penDown();
        head.lineTo(3, 3);
        head.penUp();
        QCOMPARE(head.pieces().size(), 2);
        QCOMPARE(head.pieces().first()->groups.first()->paths.size(), 1);
        QCOMPARE(recordedPaths(head), QStringList{"start (0,0) line (3,3)"});
    }

    // Recording is off by default, so overcut, curves and moveBy leave neither paths nor extra
    // pieces.
    void recordingOff()
    {
        CuttingHead head;
        QVERIFY(!head.recordGeometry());
        head.setOvercut(true, 130, 0.5);
        square(head);
        head.lineTo(0, 0);
        head.penDown();
        head.curveTo(0, 0, 0, 10, 10, 10, 10, 0, 4, true, false, true);
        head.moveBy(1, 1);
        head.penUp();
        QCOMPARE(countRecords(head), 0);
        QCOMPARE(head.pieces().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCutGeometry)
#include "tst_cutgeometry.moc"
