/*
 * Checks how Document::AddObjectPath turns an object's points into plotter commands on a
 * CuttingHead, and how curveSteps bounds the number of steps a curve is cut into. Each case builds
 * a one-layer document with TreeBuilder and passes its current object with a job width and height,
 * rotation, mirror flag and scale 1,1. The case then compares the head's pending command text.
 * Coordinates come out scaled by 40 with y written before x, so travel() can predict a pen-up
 * command from a mapped point.
 */
#include "model/document.h"
#include "model/zvobject.h"
#include "model/zvsubpath.h"
#include "output/cuttinghead.h"
#include "output/objectpath.h"
#include "support/treebuilder.h"

#include <QLoggingCategory>
#include <QtTest>

namespace {

// The first command the mapping writes for an object whose first point is p: the pen-up
// travel to the mapped point.
QByteArray firstCommand(const QPointF& p, int rotation, bool mirrored, bool lvx,
                        double width = 50, double height = 20)
{
    Document d;
    // _lvxOutput selects the cut-file mapping, whose expected rows differ from the plotter rows
    // for the same rotation and mirror flag.
    d._lvxOutput = lvx;
    TreeBuilder builder(d);
    // A line from p to p gives an object whose only point is p, so the first command is the pen-up
    // travel to p's mapped position.
    builder.layer(QStringLiteral("A")).object(Qt::black).line(p.x(), p.y(), p.x(), p.y());
    CuttingHead head;
    d.AddObjectPath(builder.currentObject(), mirrored, width, height, rotation, 1, 1, &head);
    const QByteArray text = head.pendingCommands();
    // indexOf returns -1 when no command was written, so the result is then empty rather than the
    // whole text; otherwise it keeps the first command including its ';'.
    return text.left(text.indexOf(';') + 1);
}

QByteArray travel(const QPointF& mm)
{
    // Scales by 40, rounds, and writes y first: the mapped point (47, 13) gives PU520,1880;.
    return "PU" + QByteArray::number(qRound(mm.y() * 40)) + ','
           + QByteArray::number(qRound(mm.x() * 40)) + ';';
}

} // namespace

class TestObjectPath : public QObject
{
    Q_OBJECT

private slots:
    // Turning off every zolvane.* logging category keeps the test log to the test results.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false")); }

    void mapping_data()
    {
        QTest::addColumn<bool>("lvx");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QPointF>("mapped");

        // Expected mapped positions of the point (3, 7) in a 50 by 20 job, one per rotation 0 to
        // 3; for the plain plotter at rotation 0 it is (50 - 3, 20 - 7) = (47, 13).
        const struct
        {
            const char* name;
            bool lvx;
            bool mirrored;
            QPointF r[4];
        } rows[] = {
            {"plotter", false, false, {{47, 13}, {7, 47}, {13, 3}, {3, 7}}},
            {"plotter, mirrored", false, true, {{3, 13}, {13, 47}, {7, 3}, {47, 7}}},
            {"cut file", true, false, {{3, 7}, {13, 3}, {7, 47}, {47, 13}}},
            {"cut file, mirrored", true, true, {{47, 7}, {7, 3}, {13, 47}, {3, 13}}},
        };
        // Each of the four rows adds four cases, 16 in all, named like "plotter r2".
        for (const auto& row : rows) {
            for (int r = 0; r < 4; ++r)
                QTest::addRow("%s r%d", row.name, r) << row.lvx << row.mirrored << r << row.r[r];
        }
    }

    void mapping()
    {
        QFETCH(bool, lvx);
        QFETCH(bool, mirrored);
        QFETCH(int, rotation);
        QFETCH(QPointF, mapped);
        QCOMPARE(firstCommand(QPointF(3, 7), rotation, mirrored, lvx), travel(mapped));
    }

    void mappingCorners()
    {
        // Row "plotter r0" spelled out: (47, 13) becomes 13 * 40 = 520 and 47 * 40 = 1880.
        QCOMPARE(firstCommand(QPointF(3, 7), 0, false, false), QByteArray("PU520,1880;"));
        // The origin maps to the far corner (50, 20), written as 800 and 2000.
        QCOMPARE(firstCommand(QPointF(0, 0), 0, false, false), QByteArray("PU800,2000;"));
        // The far corner maps to (0, 0), which travel() would write as PU0,0; the expected PU1,1
        // shows a zero coordinate is written as 1.
        QCOMPARE(firstCommand(QPointF(50, 20), 0, false, false), QByteArray("PU1,1;"));
    }

    void stepCounts_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("sx");
        QTest::addColumn<double>("sy");
        QTest::addColumn<int>("steps");
        // Between them the rows fix a floor of 3 steps for short, zero and NaN lengths and a cap
        // of 5000 for very long or extreme inputs; the rows in between pin exact counts, such as
        // 40 for length 10 at scales 2 and 0.5.
        QTest::newRow("short") << 0.4 << 1.0 << 1.0 << 3;
        QTest::newRow("long") << 3000.0 << 1.0 << 1.0 << 5000;
        QTest::newRow("larger scale") << 10.0 << 2.0 << 0.5 << 40;
        QTest::newRow("exact") << 10.25 << 1.0 << 1.0 << 21;
        QTest::newRow("zero") << 0.0 << 1.0 << 1.0 << 3;
        QTest::newRow("not finite") << qQNaN() << 1.0 << 1.0 << 3;
        QTest::newRow("huge") << 1e300 << 1e300 << 1.0 << 5000;
    }

    void stepCounts()
    {
        QFETCH(double, length);
        QFETCH(double, sx);
        QFETCH(double, sy);
        QTEST(curveSteps(length, sx, sy), "steps");
    }

    void stepsThroughTheHead()
    {
        Document d;
        TreeBuilder builder(d);
        builder.layer(QStringLiteral("A")).object(Qt::black).subPath(false);
        // A straight cubic 3000 long, whose step count reaches the 5000 cap seen in stepCounts;
        // each step must reach the head as one PD.
        builder.cubic(QPointF(0, 0), QPointF(1000, 0), QPointF(2000, 0), QPointF(3000, 0));
        CuttingHead head;
        d.AddObjectPath(builder.currentObject(), false, 3000, 0, 0, 1, 1, &head);
        QCOMPARE(head.pendingCommands().count("PD"), 5000);
    }

    void unmappedMoveCountsForThePark()
    {
        Document d;
        TreeBuilder builder(d);
        builder.layer(QStringLiteral("A")).object(Qt::black).line(45, 5, 50, 5);
        CuttingHead head;
        // With rotation 1 the point (x, y) maps to (y, 50 - x): (45, 5) gives (5, 5), i.e.
        // PU200,200, and (50, 5) gives (5, 0), whose zero is written as 1 in PD1,200.
        d.AddObjectPath(builder.currentObject(), false, 50, 20, 1, 1, 1, &head);
        // The park travel must follow as its own pen-up after the object's closing PU;.
        head.moveLeftBesideJob(0);
        QCOMPARE(head.pendingCommands(), QByteArray("PU200,200;PD1,200;PU;PU200,1800;"));
    }

    void emptyObjects()
    {
        Document d;
        TreeBuilder builder(d);
        builder.layer(QStringLiteral("A")).object(Qt::black);
        ZVObject* empty = builder.currentObject();
        builder.object(Qt::black).subPath(true);   // a sub-path without nodes
        ZVObject* emptySubPath = builder.currentObject();
        builder.object(Qt::black).subPath(true).rectangle(0, 0, 10, 10);
        ZVObject* withEmptyFirst = builder.currentObject();
        QCOMPARE(withEmptyFirst->subPaths().size(), 2);

        CuttingHead head;
        // lineTo(1, 1) leaves PU40,40; pending ahead of the empty object's output.
        head.lineTo(1, 1);
        d.AddObjectPath(empty, false, 10, 10, 0, 1, 1, &head);
        // An object with no sub-paths still closes with PU;, and takeCommands empties the head for
        // the next check.
        QCOMPARE(head.takeCommands(), QStringLiteral("PU40,40;PU;"));
        d.AddObjectPath(emptySubPath, false, 10, 10, 0, 1, 1, &head);
        // An object whose only sub-path has no nodes writes nothing at all.
        QCOMPARE(head.pendingCommands(), QByteArray());

        CuttingHead plain;
        // A fresh head isolates this output: the node-less first sub-path is skipped and the
        // rectangle starts at its mapped corner (10, 10), PU400,400, with zero coordinates written
        // as 1.
        d.AddObjectPath(withEmptyFirst, false, 10, 10, 0, 1, 1, &plain);
        QCOMPARE(plain.takeCommands(),
                 QStringLiteral("PU400,400;PD400,1;PD1,1;PD1,400;PD400,400;PU;"));
    }
};

QTEST_GUILESS_MAIN(TestObjectPath)
#include "tst_objectpath.moc"
