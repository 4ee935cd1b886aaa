/*
 * Checks generated plotter jobs with the jobcheck helpers. Each layouts row applies one Setup
 * lambda on top of the shared base document. The run must then pass checkStream, which generates
 * the job and returns failure texts, and then layoutFits and checkGeometry against the parsed
 * HpglResult. Hand-written HPGL exercises pointsOutsideWindows directly, a committed fixture pins
 * the marked, segmented job byte for byte, and 200 seeded random documents go through the same
 * stream and geometry checks. In every path the one-shot Y offset is read before checkStream, and
 * checkGeometry gets that value.
 */
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "support/jobcheck.h"
#include "support/jobfixture.h"
#include "support/treebuilder.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using namespace jobfixture;

namespace {

// An asymmetric artwork of natural size 30 x 20: an L-shaped polygon, a D shape and an open
// S-curve, in two colours.
void asymmetricArtwork(Document& d, const QString& layer = QStringLiteral("A"))
{
    TreeBuilder b(d);
    // Later builder calls add to the current layer and object; the polyline's last argument closes
    // the L back to (0, 0).
    b.layer(layer).object(Qt::red).polyline(
        {{0, 0}, {12, 0}, {12, 5}, {5, 5}, {5, 20}, {0, 20}}, true);
    // The blue object's first subpath is the D: a line up x = 14 and a cubic bulging out to x = 24
    // and back to the start; the second, open subpath is the S-curve.
    b.object(Qt::blue).subPath(true);
    b.straight(QPointF(14, 0), QPointF(14, 10));
    b.cubic(QPointF(14, 10), QPointF(24, 10), QPointF(24, 0), QPointF(14, 0));
    b.subPath(false);
    b.cubic(QPointF(18, 12), QPointF(30, 12), QPointF(18, 20), QPointF(30, 20));
}

// Shared starting document for every layouts row: material 300 x 1000, placement location 1 and
// the cutting parameters, before the row's Setup changes what it needs.
void base(Document& d)
{
    asymmetricArtwork(d);
    d._materialWidth = 300;
    d._materialHeight = 1000;
    setSizes(d, 30, 20, 30, 20, 30, 20);
    d._location = 1;
    setCuttingParameters(d);
}

// Failure texts are joined into the QVERIFY2 message so every failing check shows; a failed
// QVERIFY returns only from this helper, and the test is still counted as failed.
void runChecks(Document& d, bool geometry)
{
    // Read before checkStream generates the job, so checkGeometry gets the offset the job was made
    // with even if the run changes the document.
    const double oneShot = d._oneShotYOffset;
    HpglResult result;
    const QStringList stream = jobcheck::checkStream(d, false, nullptr, &result);
    QVERIFY2(stream.isEmpty(), qPrintable(stream.join(QLatin1Char('\n'))));
    if (geometry) {
        // Geometry is compared only after layoutFits confirms the layout fits the material.
        QVERIFY(jobcheck::layoutFits(d));
        const QStringList geo = jobcheck::checkGeometry(d, result, oneShot);
        QVERIFY2(geo.isEmpty(), qPrintable(geo.join(QLatin1Char('\n'))));
    }
}

} // namespace

using Setup = std::function<void(Document&)>;
// Lets a std::function setup travel in a QTest data column.
Q_DECLARE_METATYPE(Setup)

class TestJobCheck : public QObject
{
    Q_OBJECT

private slots:
    // Silences the program's logging categories so the output holds only the test results.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false")); }

    void layouts_data()
    {
        QTest::addColumn<Setup>("setup");

        // Replaces the base artwork with fixture S; every other row keeps the asymmetric artwork.
        QTest::newRow("fixture S") << Setup([](Document& d) {
            d.Clear();
            fixtureS(d);
        });
        // Eight rows: each quarter turn, plain and mirrored, with the artwork stretched
        // non-proportionally from 30 x 20 to 45 x 16 at a manual position.
        for (int rotation = 0; rotation < 4; ++rotation) {
            for (bool mirrored : {false, true}) {
                QTest::addRow("manual, rotation %d, mirrored %d", rotation, int(mirrored))
                    << Setup([rotation, mirrored](Document& d) {
                           d._location = 0;
                           d._positionRight = 20;
                           d._positionBottom = 30;
                           d._rotation = rotation;
                           d._mirrored = mirrored;
                           d._jobWidth = 45;
                           d._jobHeight = 16;
                           d._proportional = false;
                       });
            }
        }
        // Placements 2 and 3, each with three automatically placed copies and the frame on at
        // distance 2.
        for (int location : {2, 3})
            QTest::addRow("location %d, 3 copies, frame", location) << Setup([location](Document& d) {
                d._location = location;
                d._positionBottom = 4;
                d._autoPlacement = true;
                d._copiesCount = 3;
                d._grid = true;
                d._gridDistance = 2;
                d._horzDistance = d._vertDistance = 5;
            });
        // With _sameDistance off, the horizontal and vertical gaps can differ (5 and 7) in a fixed
        // 2 x 3 grid of copies, turned once.
        QTest::newRow("2 x 3 copies, frame 3, turned") << Setup([](Document& d) {
            d._sameDistance = false;
            d._copiesHorz = 2;
            d._copiesVert = 3;
            d._horzDistance = 5;
            d._vertDistance = 7;
            d._grid = true;
            d._gridDistance = 3;
            d._rotation = 1;
        });
        // Copies of the 30-wide artwork 5 apart: three need 3 x 30 + 2 x 5 = 100 of the 110 mm,
        // and a fourth would need 135, so only three fit across.
        QTest::newRow("automatic, 5 with 3 fitting") << Setup([](Document& d) {
            d._materialWidth = 110;
            d._autoPlacement = true;
            d._copiesCount = 5;
            d._horzDistance = d._vertDistance = 5;
        });
        QTest::newRow("2 passes") << Setup([](Document& d) { d._passes = 2; });
        // Layer B is index 1 because base already built layer A; every object on B is selected,
        // placed by hand with a frame at distance 0 and a stop between the layers.
        QTest::newRow("stray-cut layout") << Setup([](Document& d) {
            asymmetricArtwork(d, QStringLiteral("B"));
            for (ZVObject* o : d._layers[1]->objects())
                o->setIsSelected(true);
            d._location = 0;
            d._positionRight = 50;
            d._positionBottom = 100;
            d._grid = true;
            d._gridDistance = 0;
            d._stopBetweenLayers = true;
            d._objectChoice = 1;
        });
        QTest::newRow("colour order, two layers, frame") << Setup([](Document& d) {
            asymmetricArtwork(d, QStringLiteral("B"));
            // One colour entry per colour, shared by both layers.
            for (ZVLayer* layer : d._layers)
                for (ZVObject* o : layer->objects())
                    o->setColorUID(d._colors[o->color() == Qt::red ? 0 : 1]->uid());
            // Selection mode 3 is tried with both layers sharing the two colour entries.
            d._selection = 3;
            d._grid = true;
            d._gridDistance = 2;
        });
        // Shared by two rows: the job is stretched to 545 high and split into segments of 200; 545
        // is no multiple of 200, so the segments do not divide the height evenly.
        const auto segments = [](Document& d) {
            d._proportional = false;
            d._jobHeight = 545;
            d._segmentation = true;
            d._segmentHeight = 200;
        };
        QTest::newRow("segments") << Setup(segments);
        // The same segmentation with a one-shot offset of 10, which runChecks reads before
        // generating.
        QTest::newRow("segments, one-shot offset") << Setup([segments](Document& d) {
            segments(d);
            d._oneShotYOffset = 10;
        });
        // Two automatically placed 100 x 100 copies, with frame distance 5 and gaps of 10, on
        // material only 229 wide.
        QTest::newRow("frame in the column count") << Setup([](Document& d) {
            d._materialWidth = 229;
            setSizes(d, 30, 20, 30, 20, 100, 100);
            d._proportional = false;
            d._grid = true;
            d._gridDistance = 5;
            d._horzDistance = d._vertDistance = 10;
            d._autoPlacement = true;
            d._copiesCount = 2;
        });
        // Degenerate artwork of zero height: one 100-long horizontal line, given a job height of
        // 1.
        QTest::newRow("horizontal line") << Setup([](Document& d) {
            d.Clear();
            TreeBuilder(d).layer(QStringLiteral("A")).object(Qt::black).line(0, 0, 100, 0);
            setSizes(d, 100, 0, 100, 0, 50, 1);
        });
        QTest::newRow("overcut") << Setup([](Document& d) {
            d._overcut = true;
            d._overcutAngle = 130;
            d._overcutDistance = 0.5;
        });
    }

    // Each row starts from base, so a Setup only sets what differs.
    void layouts()
    {
        QFETCH(Setup, setup);
        Document d;
        base(d);
        setup(d);
        runChecks(d, true);
    }

    // A frame cut from before the first window: the check finds its knife-down points there.
    void windowCheckFindsCutsOutside()
    {
        // The pen goes down at x = -120 before the window, which begins at x = 240; the strokes at
        // x = 2550 lie inside it.
        const HpglResult r = HpglReader::read(QByteArray(
            "IN;PU-120,10;IW240,0,4240,10000;PD-120,2280;PD2550,2280;PD2550,10;PD-120,10;PU;"));
        QVERIFY(r.ok());
        // Each reported point is (y, x) in plotter units divided by 40: -120,10 gives (0.25, -3)
        // and -120,2280 gives (57, -3), once as the first knife-down and again at the closing
        // stroke.
        const QVector<QPointF> expected{{0.25, -3}, {57, -3}, {0.25, -3}};
        QCOMPARE(jobcheck::pointsOutsideWindows(r), expected);
        // The window's edge is at 240 / 40 = 6 and the points at -3, 9 apart; a margin of 9.0
        // covers that gap, so nothing is reported.
        QCOMPARE(jobcheck::pointsOutsideWindows(r, 9.0), QVector<QPointF>());
        // Without any IW command no point is counted as outside.
        QCOMPARE(jobcheck::pointsOutsideWindows(HpglReader::read(QByteArray(
                     "IN;PU-120,10;PD-120,2280;PU;"))),
                 QVector<QPointF>());
    }

    // The committed job with registration marks, frames, a turn, copies, segments and a bottom
    // offset, as genjob runs it (one-shot offset 10), also with mark corrections the file cannot
    // carry: every knife-down point lies in a window, and the mark sequences, the initialisation
    // and the start move stay as they are.
    void markedJobInSegments_data()
    {
        QTest::addColumn<double>("xCorrection");
        QTest::addColumn<double>("yCorrection");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("firstWindow");
        QTest::newRow("as committed") << 0.0 << 0.0 << 6 << QByteArray("PU-120,10;")
                                      << QByteArray("IW-120,0,3880,10000;");
        // A larger bottom offset moves neither the start nor the first window.
        QTest::newRow("larger bottom offset") << 0.0 << 0.0 << 80 << QByteArray("PU-120,10;")
                                              << QByteArray("IW-120,0,3880,10000;");
        // The corrections cross axes: x correction -1 moves plotter y by -40 (10 to -30), and y
        // correction 2.5 moves plotter x by +100 (-120 to -20), so the window shifts the same way.
        QTest::newRow("corrections") << -1.0 << 2.5 << 6 << QByteArray("PU-20,-30;")
                                     << QByteArray("IW-20,-30,3980,10000;");
    }

    void markedJobInSegments()
    {
        QFETCH(double, xCorrection);
        QFETCH(double, yCorrection);
        QFETCH(int, bottom);
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, firstWindow);

        // The .zvf document and its golden .hpgl share this path prefix.
        const QString base =
            QStringLiteral(ZOLVANE_JOB_FIXTURES "/marks-frames-turned-segments");
        Document d;
        QString error;
        QVERIFY2(d.LoadFromFile(base + QStringLiteral(".zvf"), &error), qPrintable(error));
        // Guards that the fixture still turns on marks, found marks, segmentation and the frame,
        // so each row exercises them.
        QVERIFY(d._usePassermarks && d._passerFound && d._segmentation && d._grid);
        setCuttingParameters(d);
        d._passerXCorrection = xCorrection;
        d._passerYCorrection = yCorrection;
        d._positionBottom = bottom;
        d._oneShotYOffset = 10;

        QList<QByteArray> blocks;
        HpglResult result;
        const QStringList failures = jobcheck::checkStream(d, false, &blocks, &result);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        // The parsed stream must hold exactly two input windows.
        QCOMPARE(result.windows.size(), 2);

        QByteArray text;
        for (const QByteArray& b : blocks)
            text += b;
        const QByteArray prefix = "\x1b.D2;2400;2010;1700;1210:\x1b.D3;2;3;0:\x1b.D4;0;0;800:"
                                  "\x1b.D1;2400;2010:IN;VS10;FS80;AS0.2;TO0.250;SP1;";
        // The start move and the first window must follow the fixed preamble directly; on failure
        // the first 200 bytes are shown.
        QVERIFY2(text.startsWith(prefix + start + firstWindow), text.left(200).constData());

        // Only the unchanged settings have a golden; the other rows change values the committed
        // .hpgl does not reflect.
        if (QTest::currentDataTag() == QByteArray("as committed")) {
            // The plotter text genjob gives for the file (pinned byte for byte beside it).
            QFile committed(base + QStringLiteral(".hpgl"));
            QVERIFY(committed.open(QIODevice::ReadOnly));
            const QByteArray golden = committed.readAll();
            QCOMPARE(text, golden);
            // Reading the golden back confirms that none of its knife-down points lies outside a
            // window.
            QCOMPARE(jobcheck::pointsOutsideWindows(HpglReader::read(golden)),
                     QVector<QPointF>());
        }
    }

    // Random documents with degenerate artwork and random settings.
    void property()
    {
        // Each seed gives a reproducible document, and failures name the seed so the case can be
        // replayed.
        for (int seed = 1; seed <= 200; ++seed) {
            QRandomGenerator rnd{quint32(seed)};
            Document d;
            TreeBuilder b(d);
            b.layer(QStringLiteral("A"));
            if (rnd.bounded(2))
                b.layer(QStringLiteral("B"));
            // Coordinates run from 0.0 to 39.9 in steps of 0.1.
            const auto coord = [&] { return rnd.bounded(400) / 10.0; };
            // The upper bound is exclusive: 1 to 5 objects, 1 to 3 subpaths each, and 0 to 8
            // nodes, so a subpath can stay empty.
            const int objects = rnd.bounded(1, 6);
            for (int o = 0; o < objects; ++o) {
                b.object(rnd.bounded(2) ? Qt::red : Qt::blue);
                b.currentObject()->setIsSelected(rnd.bounded(2));
                const int subPaths = rnd.bounded(1, 4);
                for (int s = 0; s < subPaths; ++s) {
                    b.subPath(rnd.bounded(2));
                    QPointF p(coord(), coord());
                    const int nodes = rnd.bounded(0, 9);
                    for (int n = 0; n < nodes; ++n) {
                        QPointF end(coord(), coord());
                        switch (rnd.bounded(5)) {
                        case 0:   // zero length
                            b.cubic(p, p, p, p);
                            // The next segment then starts at the same point, keeping the path
                            // continuous.
                            end = p;
                            break;
                        case 1:   // straight
                            b.straight(p, end);
                            break;
                        case 2:   // hairpin
                            b.cubic(p, end, end, p);
                            end = p;
                            break;
                        case 3:   // coincident control points
                            b.cubic(p, p, end, end);
                            break;
                        default:
                            b.cubic(p, QPointF(coord(), coord()), QPointF(coord(), coord()), end);
                        }
                        // About one segment in six is followed by a zero-length straight at its
                        // end point.
                        if (rnd.bounded(6) == 0)   // a duplicate end anchor
                            b.straight(end, end);
                        p = end;
                    }
                }
            }
            for (ZVObjectColor* c : d._colors)
                c->setCutEnabled(rnd.bounded(4) != 0);
            // Runs before the job size below reads _naturalWidth and _naturalHeight.
            d.NormalizeToOrigin();
            setCuttingParameters(d);
            d._materialWidth = rnd.bounded(50, 400);
            d._materialHeight = rnd.bounded(50, 1500);
            d._proportional = rnd.bounded(2);
            // Natural size scaled by a factor of 5/10 to 29/10, never below 1, so zero-size
            // artwork still gets a positive job size.
            d._jobWidth = std::max(1, int(d._naturalWidth * rnd.bounded(5, 30) / 10));
            d._jobHeight = std::max(1, int(d._naturalHeight * rnd.bounded(5, 30) / 10));
            d._rotation = rnd.bounded(4);
            d._mirrored = rnd.bounded(2);
            d._location = rnd.bounded(4);
            d._positionRight = rnd.bounded(30);
            d._positionBottom = rnd.bounded(30);
            if (d._location == 1 || d._location == 2)   // as the placement setter leaves them
                d._positionRight = d._positionBottom = 0;
            d._autoPlacement = rnd.bounded(3) == 0;
            d._copiesCount = rnd.bounded(1, 10);
            d._copiesHorz = rnd.bounded(1, 4);
            d._copiesVert = rnd.bounded(1, 4);
            d._sameDistance = false;
            d._horzDistance = rnd.bounded(10);
            d._vertDistance = rnd.bounded(10);
            d._passes = rnd.bounded(1, 3);
            d._grid = rnd.bounded(2);
            d._gridDistance = rnd.bounded(6);
            d._overcut = rnd.bounded(2);
            d._overcutAngle = rnd.bounded(180);
            d._overcutDistance = rnd.bounded(21) / 10.0;
            d._segmentation = rnd.bounded(3) == 0;
            d._segmentHeight = rnd.bounded(5, 300);
            d._oneShotYOffset = rnd.bounded(2) ? 10.0 : 0.0;
            d._selection = rnd.bounded(2) ? 2 : 3;
            d._stopBetweenLayers = rnd.bounded(2);
            d._objectChoice = rnd.bounded(4) == 0;
            d._finalHeadPosition = rnd.bounded(3);
            d._extraspace = rnd.bounded(51);
            d._usePlotterSettings = rnd.bounded(5) == 0;
            d._bladeInitRequest = rnd.bounded(4) == 0;
            // Picks the escape argument checkStream generates with for this seed.
            const bool escape = rnd.bounded(2);
            // A job file carries the offsets whatever the placement.
            if (rnd.bounded(2))
                d._positionBottom = rnd.bounded(1, 60);
            // Marks on one seed in three: Y length 0 to -10 in quarters, corrections -2.0 to 2.0
            // in tenths, and half of these seeds forced into segmentation.
            if (rnd.bounded(3) == 0) {
                d._usePassermarks = d._passerFound = true;
                d._passerThickness = rnd.bounded(1, 11) / 10.0;
                d._passerYLength = -rnd.bounded(0, 41) / 4.0;
                d._passerMarkLength = rnd.bounded(5, 30);
                d._passerXDistance = rnd.bounded(50, 400);
                d._passerYDistance = rnd.bounded(50, 1500);
                d._passerSegmentXDistance = rnd.bounded(2) ? rnd.bounded(100) : 0;
                d._passerSegmentYDistance = rnd.bounded(2) ? rnd.bounded(100) : 0;
                d._passerXCorrection = (rnd.bounded(41) - 20) / 10.0;
                d._passerYCorrection = (rnd.bounded(41) - 20) / 10.0;
                if (rnd.bounded(2))
                    d._segmentation = true;
            }

            const double oneShot = d._oneShotYOffset;
            // The stream check runs for every seed, but geometry only without overcut and when
            // layoutFits accepts the layout; both inputs are read before checkStream.
            const bool geometry = !d._overcut && jobcheck::layoutFits(d);
            HpglResult result;
            const QStringList stream = jobcheck::checkStream(d, escape, nullptr, &result);
            QVERIFY2(stream.isEmpty(),
                     qPrintable(QStringLiteral("seed %1: ").arg(seed) + stream.join('\n')));
            if (geometry) {
                const QStringList geo = jobcheck::checkGeometry(d, result, oneShot);
                QVERIFY2(geo.isEmpty(),
                         qPrintable(QStringLiteral("seed %1: ").arg(seed) + geo.join('\n')));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestJobCheck)
#include "tst_jobcheck.moc"
