/*
 * Lists the golden jobs, each a setup applied to a fixture-S document plus the exact block listing
 * its job must give. The expected text follows a scale of 40 plotter units per mm, with the origin
 * at 1. The first coordinate carries the document's height direction and the second its width.
 * Shared strings hold the start, square and closing blocks. jobGoldenFileName turns a golden's
 * name into a file name, and jobGoldenText joins a listing back into plotter bytes.
 */
#include "support/jobgoldens.h"

#include "model/document.h"
#include "model/zvlayer.h"
#include "support/jobfixture.h"
#include "support/treebuilder.h"

#include <QSet>

using namespace jobfixture;

namespace {

// The closing block ends most listings: it has segment -1 and -1 in every tuple value, and it
// travels pen-up to 40,1.
const QString C0 = QStringLiteral("[F,-1,(-1,-1,-1,-1)] PU;PU40,1;PU;");
// The 10 mm square of fixture S: 10 × 40 = 400, with its corners at 1 and 400 because the origin
// maps to 1.
const QString E1Square =
    QStringLiteral("PU400,400;PD400,1;PD1,1;PD1,400;PD400,400;PU;");
// VS and FS carry the speed and force from setCuttingParameters (10 and 80; fixture D gives
// VS30;FS120). TO carries the 0.25 mm blade offset with three decimals.
const QString Init = QStringLiteral("IN;VS10;FS80;AS0.2;TO0.250;SP1;");
const QString E1First = QStringLiteral("[F,0,(0,0,0,0)] ") + Init + E1Square;

// Fixture D's manual placement puts the shape at bottom 30 mm × 40 = 1200 on the first coordinate
// and right 20 mm × 40 = 800 as the lowest second coordinate. With overcut, 0.5 mm = 20 units
// extends the ends: 1628 + 20 = 1648 and 1200 − 20 = 1180.
QString curveD(bool overcut)
{
    const QString steps = QStringLiteral(
        "PD1200,1080;PD1202,1052;PD1206,1027;PD1210,1002;PD1216,979;PD1223,957;PD1231,937;"
        "PD1240,918;PD1250,900;PD1261,884;PD1272,870;PD1284,856;PD1297,844;PD1310,834;"
        "PD1324,825;PD1339,817;PD1353,811;PD1368,806;PD1383,802;PD1398,800;PD1414,800;"
        "PD1429,800;PD1444,802;PD1459,806;PD1474,811;PD1488,817;PD1503,825;PD1517,834;"
        "PD1530,844;PD1543,856;PD1555,870;PD1566,884;PD1577,900;PD1587,918;PD1596,937;"
        "PD1604,957;PD1611,979;PD1617,1002;PD1621,1027;PD1625,1052;PD1627,1080;PD1628,1109;");
    const QString head = QStringLiteral("[F,0,(0,0,0,0)] IN;VS30;FS120;AS0.2;TO0.250;SP1;");
    if (!overcut)
        return head + QStringLiteral("PU1628,1109;PD1200,1109;") + steps + QStringLiteral("PU;");
    return head
           + QStringLiteral("PU1648,1109;PD1628,1109;PD1200,1109;PD1180,1109;PU1199,1128;"
                            "PD1200,1109;")
           + steps + QStringLiteral("PD1628,1128;PU1628,1109;PU;");
}

} // namespace

// apiOnly is looked up by exact name, so a golden renamed without updating the set loses its flag.
QVector<JobGolden> jobGoldens()
{
    using Setup = std::function<void(Document&)>;
    // Loading a job file recomputes the artwork size and the marks and cannot express these.
    static const QSet<QString> apiOnly{
        "E6 selection 0", "E7 segments", "E7 segments, bottom offset left from manual placement",
        "segment height 0", "windows follow the one-shot offset",
        "M registration marks", "M turned, segment distance", "M turned, one-shot offset ignored",
        "D curve", "D curve, overcut"};
    QVector<JobGolden> goldens;
    const auto add = [&](const char* name, const Setup& setup, bool escape,
                         const QStringList& blocks) {
        const QString n = QString::fromLatin1(name);
        goldens.append({n, setup, escape, blocks, apiOnly.contains(n)});
    };
                        
        // E1 is fixture S unchanged: one cut block, then the closing block.
        const Setup none = [](Document&) {};
    add("E1", none, false,
        QStringList{E1First, C0});
    // The pause block between the layers carries the travel to 40,1 and layer index 1 in its first
    // value. The second layer's block then has segment 1 and no Init.
    add("E2 stop between layers", Setup([](Document& d) {
            addSquareLayer(d, QStringLiteral("B"));
            d._stopBetweenLayers = true;
        }), false,
        QStringList{E1First, "[T,0,(1,-1,-1,-1)] PU;PU40,1;PU;",
                           "[F,1,(1,0,0,0)] " + E1Square, C0});
    // Parking lands at job length plus 10 mm of extra space, less one unit: 400 + 400 − 1 = 799.
    // The long-job golden gives 12000 + 400 − 1 = 12399 the same way.
    add("E4 behind the job", Setup([](Document& d) {
            d._finalHeadPosition = 1;
            d._extraspace = 10;
        }), false,
        QStringList{E1First, "[F,-1,(-1,-1,-1,-1)] PU799,1;PU;"});

        // Every job with nothing to cut gives this single block: Init, a travel to 1,1 and the
        // closing travel, with no cut block.
        const QStringList e6{"[F,-1,(-1,-1,-1,-1)] " + Init + "PU1,1;PU;PU40,1;PU;"};
    add("E6 empty document", Setup([](Document& d) {
            d.Clear();
            setSizes(d, 0, 0, 0, 0, 0, 0);
        }), false,
        e6);
    add("E6 selection 0", Setup([](Document& d) { d._selection = 0; }), false,
        e6);
    // Frames, a stop between layers and segmentation add nothing when the layers hold no shapes.
    add("empty artwork, two empty layers, frame and stop", Setup([](Document& d) {
                   d.Clear();
                   TreeBuilder(d).layer(QStringLiteral("A"));
                   TreeBuilder(d).layer(QStringLiteral("B"));
                   setSizes(d, 0, 0, 0, 0, 0, 0);
                   d._grid = true;
                   d._gridDistance = 2;
                   d._stopBetweenLayers = true;
                   d._segmentation = true;
               }), false,
        e6);
    // 15 mm × 40 = 600 in both coordinates.
    add("scale 15", Setup([](Document& d) { d._jobWidth = d._jobHeight = 15; }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init
                                                     + "PU600,600;PD600,1;PD1,1;PD1,600;"
                                                       "PD600,600;PU;",
                                                 C0});
    // Proportional scaling keeps the square square at the smaller size: 8 mm × 40 = 320 on both
    // axes.
    add("12 x 8 proportional", Setup([](Document& d) {
            d._jobWidth = 12;
            d._jobHeight = 8;
        }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init
                               + "PU320,320;PD320,1;PD1,1;PD1,320;PD320,320;PU;",
                           C0});
    // Without proportion the first coordinate takes the height (8 × 40 = 320) and the second the
    // width (12 × 40 = 480).
    add("12 x 8 not proportional", Setup([](Document& d) {
            d._jobWidth = 12;
            d._jobHeight = 8;
            d._proportional = false;
        }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init
                               + "PU320,480;PD320,1;PD1,1;PD1,480;PD320,480;PU;",
                           C0});
    // Grid distance 2 mm puts the frame 80 units around the square, so the frame is 14 mm = 560
    // units. The next copy starts at 560 + 5 mm gap × 40 = 760. The second tuple value follows the
    // copy along the first coordinate, the third along the second.
    add("E3 copies with frames", Setup([](Document& d) {
            d._copiesHorz = d._copiesVert = 2;
            d._horzDistance = d._vertDistance = 5;
            d._grid = true;
            d._gridDistance = 2;
        }), false,
        QStringList{
                   "[F,0,(0,0,0,0)] " + Init
                       + "PU1,1;PD1,560;PD560,560;PD560,1;PD1,1;PU480,480;PD480,80;PD80,80;"
                         "PD80,480;PD480,480;PU;",
                   "[F,0,(0,1,0,0)] PU1,760;PD1,1320;PD560,1320;PD560,760;PD1,760;PU480,1240;"
                   "PD480,840;PD80,840;PD80,1240;PD480,1240;PU;",
                   "[F,0,(0,0,1,0)] PU760,1;PD760,560;PD1320,560;PD1320,1;PD760,1;PU1240,480;"
                   "PD1240,80;PD840,80;PD840,480;PD1240,480;PU;",
                   "[F,0,(0,1,1,0)] PU760,760;PD760,1320;PD1320,1320;PD1320,760;PD760,760;"
                   "PU1240,1240;PD1240,840;PD840,840;PD840,1240;PD1240,1240;PU;",
                   C0});
    // Without a stop, only the first layer's block cuts the frame; layer B's block holds just its
    // square.
    add("frames, two layers", Setup([](Document& d) {
            addSquareLayer(d, QStringLiteral("B"));
            d._grid = true;
            d._gridDistance = 2;
        }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init
                               + "PU1,1;PD1,560;PD560,560;PD560,1;PD1,1;PU480,480;PD480,80;"
                                 "PD80,80;PD80,480;PD480,480;PU;",
                           "[F,1,(1,0,0,0)] PU480,480;PD480,80;PD80,80;PD80,480;PD480,480;PU;",
                           C0});
    // With a stop, the frame is cut again in layer B's block after the pause.
    add("frames, two layers, stop", Setup([](Document& d) {
            addSquareLayer(d, QStringLiteral("B"));
            d._grid = true;
            d._gridDistance = 2;
            d._stopBetweenLayers = true;
        }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init
                               + "PU1,1;PD1,560;PD560,560;PD560,1;PD1,1;PU480,480;PD480,80;"
                                 "PD80,80;PD80,480;PD480,480;PU;",
                           "[T,0,(1,-1,-1,-1)] PU;PU40,1;PU;",
                           "[F,1,(1,0,0,0)] PU1,1;PD1,560;PD560,560;PD560,1;PD1,1;PU480,480;"
                           "PD480,80;PD80,80;PD80,480;PD480,480;PU;",
                           C0});
    // Overcut of 0.5 mm = 20 units runs past each corner: 400 → 420, and 1 → −20.
    add("E5 overcut", Setup([](Document& d) {
            d._overcut = true;
            d._overcutAngle = 130;
            d._overcutDistance = 0.5;
        }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init
                               + "PU400,420;PD400,400;PD400,1;PD400,-20;PU420,1;PD400,1;PD1,1;"
                                 "PD-20,1;PU1,-20;PD1,1;PD1,400;PD1,420;PU-20,400;PD1,400;"
                                 "PD400,400;PD420,400;PU400,400;PU;",
                           C0});

        // Windows step 5 mm × 40 = 200 units along the first coordinate. 4000 is the 100 mm
        // material width. The last window ends at 640, 240 past its start. The closing block
        // clears the window with a bare IW.
        const QStringList e7{
            "[F,0,(0,0,0,0)] " + Init + "PU1,1;IW0,0,200,4000;" + E1Square,
            "[F,0,(0,0,0,0)] IW200,0,400,4000;" + E1Square,
            "[F,0,(0,0,0,0)] IW400,0,640,4000;" + E1Square,
            "[F,-1,(-1,-1,-1,-1)] PU;PU40,1;IW;PU;"};
    add("E7 segments", Setup([](Document& d) {
            d._segmentation = true;
            d._segmentHeight = 5;
        }), false,
        e7);
    // The windows start where the job starts, not at an offset the placement does not use.
    add("E7 segments, bottom offset left from manual placement", Setup([](Document& d) {
            d._segmentation = true;
            d._segmentHeight = 5;
            d._positionBottom = 20;
        }), false,
        e7);
    // Segment height 0 gives exactly the E1 listing, with no windows.
    add("segment height 0", Setup([](Document& d) {
            d._segmentation = true;
            d._segmentHeight = 0;
        }), false,
        QStringList{E1First, C0});

    // The one-shot offset of 10 mm moves the square and the windows by 400 units: the square spans
    // 400..800, and the windows start at 400.
    const QString square800 = "PU800,400;PD800,1;PD400,1;PD400,400;PD800,400;PU;";
    add("windows follow the one-shot offset", Setup([](Document& d) {
            d._segmentation = true;
            d._segmentHeight = 5;
            d._oneShotYOffset = 10;
        }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init + "PU400,1;IW400,0,600,4000;" + square800,
                           "[F,0,(0,0,0,0)] IW600,0,800,4000;" + square800,
                           "[F,0,(0,0,0,0)] IW800,0,1040,4000;" + square800,
                           "[F,-1,(-1,-1,-1,-1)] PU;PU40,1;IW;PU;"});

    // 1200 mm × 40 = 48000. With 500 mm segments each window is 20000 units, and 12000 is the 300
    // mm material width.
    const QString rect = "PU48000,400;PD48000,1;PD1,1;PD1,400;PD48000,400;PU;";
    add("segments 1200 / 500", Setup([](Document& d) {
            d.Clear();
            TreeBuilder(d).layer(QStringLiteral("A")).object(Qt::black).rectangle(0, 0, 10, 1200);
            d._materialWidth = 300;
            d._materialHeight = 2000;
            setSizes(d, 10, 1200, 10, 1200, 10, 1200);
            d._segmentation = true;
            d._segmentHeight = 500;
        }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init + "PU1,1;IW0,0,20000,12000;" + rect,
                           "[F,0,(0,0,0,0)] IW20000,0,40000,12000;" + rect,
                           "[F,0,(0,0,0,0)] IW40000,0,60040,12000;" + rect,
                           "[F,-1,(-1,-1,-1,-1)] PU;PU40,1;IW;PU;"});
    // The job is 300 mm = 12000 units long, and the final travel goes to 12399.
    add("park behind a long job", Setup([](Document& d) {
            d.Clear();
            TreeBuilder(d).layer(QStringLiteral("A")).object(Qt::black).rectangle(0, 0, 10, 300);
            d._materialHeight = 1000;
            setSizes(d, 10, 300, 10, 300, 10, 300);
            d._finalHeadPosition = 1;
            d._extraspace = 10;
        }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init
                               + "PU12000,400;PD12000,1;PD1,1;PD1,400;PD12000,400;PU;",
                           "[F,-1,(-1,-1,-1,-1)] PU12399,1;PU;"});
    // Escape settings are on, so the escape sequences appear before and after Init. The square
    // lies at negative first coordinates −400..−800.
    add("M registration marks", Setup([](Document& d) {
            d.Clear();
            fixtureM(d);
        }), true,
        QStringList{"[F,0,(0,0,0,0)] <ESC>.C1;22;80:<ESC>.C1;0;:<ESC>.D3;3;2;200:"
                           "<ESC>.D4;0;0;800:<ESC>.D1;10010;7220:IN;VS10;FS80;AS0.2;TO0.250;SP1;"
                           "<ESC>.C1;16;2:<ESC>.C1;22;80:<ESC>.C1;0;:PU-400,410;PD-400,10;"
                           "PD-800,10;PD-800,410;PD-400,410;PU;",
                           C0});

        // Both turned goldens expect these bytes, so the one-shot offset of 10 in the second must
        // leave the job unchanged.
        const QStringList mRotated{
            "[F,0,(0,0,0,0)] <ESC>.D2;7220;10010;0;4000:<ESC>.D3;3;2;200:<ESC>.D4;0;0;800:"
            "<ESC>.D1;7220;10010:IN;VS10;FS80;AS0.2;TO0.250;SP1;PU-400,10;PD-800,10;PD-800,410;"
            "PD-400,410;PD-400,10;PU;",
            C0};
    add("M turned, segment distance", Setup([](Document& d) {
            d.Clear();
            fixtureM(d);
            d._rotation = 1;
            d._passerSegmentXDistance = 100;
        }), false,
        mRotated);
    add("M turned, one-shot offset ignored", Setup([](Document& d) {
            d.Clear();
            fixtureM(d);
            d._rotation = 1;
            d._passerSegmentXDistance = 100;
            d._oneShotYOffset = 10;
        }), false,
        mRotated);
    add("D curve", Setup([](Document& d) {
            d.Clear();
            fixtureD(d);
        }), false,
        QStringList{curveD(false), C0});
    add("D curve, overcut", Setup([](Document& d) {
            d.Clear();
            fixtureD(d);
            d._overcut = true;
            d._overcutAngle = 130;
            d._overcutDistance = 0.5;
        }), false,
        QStringList{curveD(true), C0});
    // The first block is already a pause block and carries Init. Placement at bottom 100 mm and
    // right 50 mm gives 4000 and 2000. With grid distance 0 the frame coincides with the square.
    add("stray cut after a layer pause", Setup([](Document& d) {
            d.Clear();
            addSquareLayer(d, QStringLiteral("A"), false);
            addSquareLayer(d, QStringLiteral("B"), true);
            d._materialWidth = 300;
            d._materialHeight = 1000;
            d._location = 0;
            d._positionRight = 50;
            d._positionBottom = 100;
            d._grid = true;
            d._gridDistance = 0;
            d._stopBetweenLayers = true;
            d._objectChoice = 1;
        }), false,
        QStringList{"[T,0,(1,-1,-1,-1)] " + Init
                               + "PU4000,2000;PD4000,2400;PD4400,2400;PD4400,2000;PD4000,2000;"
                                 "PU4000,2000;PU;PU40,1;PU;",
                           "[F,1,(1,0,0,0)] PU4000,2000;PD4000,2400;PD4400,2400;PD4400,2000;"
                           "PD4000,2000;PU4400,2400;PD4400,2000;PD4000,2000;PD4000,2400;"
                           "PD4400,2400;PU;",
                           C0});
    // The frame is 100 + 2 × 5 = 110 mm = 4400 units. The second copy starts at (110 + 10) × 40 =
    // 4800, with third tuple value 1.
    add("frame in the column count", Setup([](Document& d) {
            d.Clear();
            TreeBuilder(d).layer(QStringLiteral("A")).object(Qt::black).rectangle(0, 0, 100, 100);
            d._materialWidth = 229;
            d._materialHeight = 500;
            setSizes(d, 100, 100, 100, 100, 100, 100);
            d._grid = true;
            d._gridDistance = 5;
            d._horzDistance = d._vertDistance = 10;
            d._autoPlacement = true;
            d._copiesCount = 2;
        }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init
                               + "PU1,1;PD1,4400;PD4400,4400;PD4400,1;PD1,1;PU4200,4200;"
                                 "PD4200,200;PD200,200;PD200,4200;PD4200,4200;PU;",
                           "[F,0,(0,0,1,0)] PU4800,1;PD4800,4400;PD9200,4400;PD9200,1;"
                           "PD4800,1;PU9000,4200;PD9000,200;PD5000,200;PD5000,4200;"
                           "PD9000,4200;PU;",
                           C0});

        // The line has artwork height 0 and job height 1. Its width scales to jobWidth × 40 on the
        // second coordinate (50 → 2000, 200 → 8000), and proportional or not gives the same bytes
        // at 50.
        const auto line = [](Document& d, int jobWidth, bool proportional) {
            d.Clear();
            TreeBuilder(d).layer(QStringLiteral("A")).object(Qt::black).line(0, 0, 100, 0);
            d._materialWidth = 300;
            d._materialHeight = 500;
            setSizes(d, 100, 0, 100, 0, jobWidth, 1);
            d._proportional = proportional;
        };
    add("horizontal line, 50, proportional", Setup([line](Document& d) { line(d, 50, true); }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init + "PU1,2000;PD1,1;PU;", C0});
    add("horizontal line, 50, not proportional", Setup([line](Document& d) { line(d, 50, false); }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init + "PU1,2000;PD1,1;PU;", C0});
    add("horizontal line, 200, proportional", Setup([line](Document& d) { line(d, 200, true); }), false,
        QStringList{"[F,0,(0,0,0,0)] " + Init + "PU1,8000;PD1,1;PU;", C0});
    return goldens;
}

// Lowercases the name, turns each non-alphanumeric character into '-', then collapses runs:
// "segments 1200 / 500" gives "segments-1200-500". Names differing only in case or punctuation
// give the same file name.
QString jobGoldenFileName(const QString& name)
{
    QString out;
    for (const QChar ch : name.toLower())
        out += ch.isLetterOrNumber() ? ch : QLatin1Char('-');
    while (out.contains(QLatin1String("--")))
        out.replace(QLatin1String("--"), QLatin1String("-"));
    return out;
}

// Drops each line's "[...] " prefix up to the first "] " and turns "<ESC>" back into 0x1B before
// joining the texts as Latin-1 bytes.
QByteArray jobGoldenText(const QStringList& blocks)
{
    QByteArray text;
    for (const QString& line : blocks)
        text += line.mid(line.indexOf(QLatin1String("] ")) + 2)
                    .replace(QLatin1String("<ESC>"), QChar(0x1b))
                    .toLatin1();
    return text;
}
