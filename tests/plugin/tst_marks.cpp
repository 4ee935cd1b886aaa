// Registration marks: geometry, mark ids in the fill colour, the marks layer.

#include <cmath>

#include "plugin/marks.h"
#include "pluginworld.h"

namespace {

// Checks the rectangles the plug-in draws for registration marks through CreateArtworkMarks,
// CreateFormatMarks and AddMarkRect, against a fake host that records each rectangle with its
// style. Coordinates are points with y growing upwards, so top lies above bottom. The millimetre
// constants below are converted at 72/25.4 points per millimetre. Each mark carries an id in its
// fill colour, which ids() reads back. Mark parameters come from the base edition's INI file,
// which a test changes through set before drawing.
constexpr double kTolerance = 1e-3;

struct MarksWorld : PluginWorld
{
    // Start-up runs with no document layers, so each test adds its own artwork. A failure aborts
    // the whole run.
    MarksWorld()
    {
        if (startup() != kNoErr)
            qFatal("start-up failed");
    }

    std::string ini() const { return iniPath(Edition::Base); }
    void set(const std::string& key, const std::string& value) { setIni(Edition::Base, "Passermarks", key, value); }

    // A filled rectangle path (left, top, right, bottom) in points on a new layer.
    void artwork(AIReal l, AIReal t, AIReal r, AIReal b)
    {
        FakeLayer& layer = host.addLayer("Motiv");
        FakeHost::addPath(layer.group.get(), FakeHost::corners({{l, b}, {r, b}, {r, t}, {l, t}}), true,
                          FakeHost::rgbFill(0, 0, 0));
    }

    // Mark ids decoded from the recorded fills.
    std::vector<int> ids() const
    {
        // The id is read back per colour kind: red times 255 for RGB, black times 100 for CMYK,
        // gray times 100 for gray. Any other kind yields -1, so an unexpected kind shows up in the
        // compared list.
        std::vector<int> result;
        for (const auto& r : host.rectangles) {
            const AIColor& c = r.style.fillColor;
            double v = -1;
            if (c.kind == kAIThreeColor)
                v = c.c.rgb.red * 255.0;
            else if (c.kind == kAIFourColor)
                v = c.c.f.black * 100.0;
            else if (c.kind == kAIGrayColor)
                v = c.c.g.gray * 100.0;
            result.push_back(static_cast<int>(std::lround(v)));
        }
        return result;
    }
};

// The tolerance is absolute, a thousandth of a point, and fits the eight-digit constants below.
bool near(double a, double b)
{
    return std::fabs(a - b) < kTolerance;
}

void compareRect(const AIRealRect& r, double l, double t, double rr, double b)
{
    if (!(near(r.left, l) && near(r.top, t) && near(r.right, rr) && near(r.bottom, b)))
        QFAIL(qPrintable(QString("rectangle (%1, %2, %3, %4), expected (%5, %6, %7, %8)")
                             .arg(r.left, 0, 'f', 6).arg(r.top, 0, 'f', 6).arg(r.right, 0, 'f', 6)
                             .arg(r.bottom, 0, 'f', 6).arg(l, 0, 'f', 6).arg(t, 0, 'f', 6).arg(rr, 0, 'f', 6)
                             .arg(b, 0, 'f', 6)));
}

// A 0.1 mm bar is 0.2834645 points wide, so each arm's rectangle reaches kH to either side of its
// centre line.
const double kH = 0.14173225;   // half the default bar
// This is 25 mm, the arm length used when the INI sets no Length.
const double kLen = 70.866125;  // default arm
const double kD = 8.503935;     // 3 mm

} // namespace

class TestMarks : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAroundArtwork();
    void segmentMarks();
    void stepNotBelowHeightGivesNoSegments();
    void zeroStepsGiveCornersOnly();
    void emptyVisibleLayerCountsItsGroup();
    void unpaintedDegeneratePathIsLeftOut();
    void noLayerDrawsNothing();
    void formatOnPage();
    void formatCentredOnArtwork();
    void unlistedFormatUsesMargin();
    void artworkTooWideShowsMessage();
    void formatTable_data();
    void formatTable();
    void cornerLsWithoutCameo();
    void fill_data();
    void fill();
    void drawingTwiceSurroundsFirstSet();
};

void TestMarks::defaultsAroundArtwork()
{
    MarksWorld w;
    w.artwork(0, 100, 200, 0);
    // The frame is the artwork box grown by 30 mm (85.03935 points) on each side, made up of the 5
    // mm margin plus one arm. Rectangles 0 and 1 are 3 mm stubs pointing left and down from the
    // bottom-left corner. After them come a horizontal and a vertical arm per corner: bottom-left,
    // bottom-right, top-left, then top-right.
    CreateArtworkMarks(w.ini());
    QCOMPARE(w.ids(), (std::vector<int>{1, 2, 4, 3, 7, 0, 0, 8, 0, 10}));
    const double x0 = -85.03935, x1 = 285.03935, y0 = -85.03935, y1 = 185.03935;
    const auto& r = w.host.rectangles;
    compareRect(r[0].rect, -93.543285, -84.89761775, -85.03935, -85.18108225);
    compareRect(r[1].rect, x0 - kH, y0, x0 + kH, y0 - kD);
    compareRect(r[2].rect, x0, y0 + kH, x0 + kLen, y0 - kH);
    compareRect(r[3].rect, x0 - kH, y0 + kLen, x0 + kH, y0);
    compareRect(r[4].rect, x1 - kLen, y0 + kH, x1, y0 - kH);
    compareRect(r[5].rect, x1 - kH, y0 + kLen, x1 + kH, y0);
    compareRect(r[6].rect, x0, y1 + kH, x0 + kLen, y1 - kH);
    compareRect(r[7].rect, x0 - kH, y1, x0 + kH, y1 - kLen);
    compareRect(r[8].rect, x1 - kLen, y1 + kH, x1, y1 - kH);
    // The last arm hangs exactly kLen below y1: 185.03935 − 70.866125 = 114.173225.
    compareRect(r[9].rect, 284.89761775, 185.03935, 285.18108225, 114.173225);
    for (const auto& rect : r) {
        QVERIFY(rect.style.fillPaint);
        QVERIFY(!rect.style.strokePaint);
    }
    // Exactly one layer is added on top of the artwork layer. It is locked but visible and holds
    // the ten rectangles.
    QCOMPARE(w.host.layers.size(), std::size_t(2));
    const FakeLayer& marks = *w.host.layers.back();
    QCOMPARE(marks.title, std::string("ZV-PassermarkenEbene"));
    QVERIFY(!marks.editable);
    QVERIFY(marks.visible);
    QCOMPARE(marks.group->children.size(), std::size_t(10));
}

void TestMarks::segmentMarks()
{
    MarksWorld w;
    w.artwork(0, 1000, 1000, 0);
    w.set("UseHorSegmentMarks", "1");
    w.set("XStep", "100");
    w.set("UseVertSegmentMarks", "1");
    w.set("YStep", "100");
    // Steps of 100 mm are 283.4645 points.
    CreateArtworkMarks(w.ini());
    const auto& r = w.host.rectangles;
    // There are ten corner rectangles plus three four-rectangle segment marks per direction. The
    // first mark of each direction carries id 6 or 5, and the others carry 0.
    QCOMPARE(r.size(), std::size_t(34));
    std::vector<int> expected{1, 2, 4, 3, 7, 0, 0, 8, 0, 10};
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), {i == 0 ? 6 : 0, 0, 0, 0});
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), {i == 0 ? 5 : 0, 0, 0, 0});
    QCOMPARE(w.ids(), expected);
    // Horizontal bars sit one, two and three steps above the frame bottom, for example −85.03935 +
    // 283.4645 = 198.42515. Vertical bars step leftwards from the right frame edge at 1085.03935.
    const double ys[] = {198.42515, 481.88965, 765.35415};
    const double xs[] = {801.57485, 518.11035, 234.64585};
    for (int i = 0; i < 3; ++i) {
        const AIRealRect& bar = r[static_cast<std::size_t>(10 + 4 * i)].rect; // horizontal arm at y
        QVERIFY(near((bar.top + bar.bottom) / 2.0, ys[i]));
        const AIRealRect& upright = r[static_cast<std::size_t>(22 + 4 * i)].rect; // vertical bar at x
        QVERIFY(near((upright.left + upright.right) / 2.0, xs[i]));
    }
}

void TestMarks::stepNotBelowHeightGivesNoSegments()
{
    MarksWorld w;
    // The 500 mm step is not below the 400 mm height, so no vertical segment mark is added.
    w.artwork(0, 1133.858f, 100, 0); // 400 mm tall
    w.set("UseVertSegmentMarks", "1");
    w.set("YStep", "500");
    CreateArtworkMarks(w.ini());
    QCOMPARE(w.host.rectangles.size(), std::size_t(10));
}

void TestMarks::zeroStepsGiveCornersOnly()
{
    MarksWorld w;
    w.artwork(0, 1000, 1000, 0);
    w.set("UseHorSegmentMarks", "1");
    w.set("XStep", "0");
    w.set("UseVertSegmentMarks", "1");
    w.set("YStep", "0");
    // Both kinds are switched on, but zero steps add nothing.
    CreateArtworkMarks(w.ini());
    QCOMPARE(w.host.rectangles.size(), std::size_t(10));
    QVERIFY(!w.host.layers.back()->editable);
}

void TestMarks::emptyVisibleLayerCountsItsGroup()
{
    MarksWorld w;
    w.host.addLayer("leer");
    w.artwork(100, 200, 300, 150);
    // The empty group moves the union's bottom-left from (100, 150) to the origin. The arm
    // therefore starts 30 mm from (0, 0).
    CreateArtworkMarks(w.ini());
    // The empty group's box (0, 0, 0, 0) joins the union.
    compareRect(w.host.rectangles[2].rect, -85.03935, -85.03935 + kH, -85.03935 + kLen, -85.03935 - kH);
}

void TestMarks::unpaintedDegeneratePathIsLeftOut()
{
    MarksWorld w;
    w.artwork(0, 100, 200, 0);
    FakeHost::addPath(w.host.layers[0]->group.get(), FakeHost::corners({{-500, 50}, {-500, 50}}), false,
                      FakeHost::noFill());
    FakeHost::addPath(w.host.layers[0]->group.get(), FakeHost::corners({{-20000, 50}, {20000, 50}}), false,
                      FakeHost::noFill());
    CreateArtworkMarks(w.ini());
    compareRect(w.host.rectangles[0].rect, -93.543285, -84.89761775, -85.03935, -85.18108225);
}

void TestMarks::noLayerDrawsNothing()
{
    MarksWorld w;
    CreateArtworkMarks(w.ini());
    // Even with an install folder given, neither call creates a layer, draws or shows a message
    // when no layer exists.
    CreateFormatMarks(w.ini(), 0, w.installFolder(Edition::Corvanel) + "/");
    QVERIFY(w.host.layers.empty());
    QVERIFY(w.host.rectangles.empty());
    QVERIFY(w.os.messageBoxes.empty());
}

void TestMarks::formatOnPage()
{
    MarksWorld w;
    // No Format key is set. The frame is 188 × 265 mm, the size the table gives for A4 hoch, with
    // its lower-left at 10 mm, 22 mm (28.34645, 62.362625 points).
    w.artwork(100, 700, 300, 200);
    CreateFormatMarks(w.ini(), 0, "");
    const double x0 = 28.34645, x1 = 561.25971, y1 = 813.54355, y0 = 62.362625, cameo = 14.173225;
    // There are seven rectangles. Rectangle 4 is a filled square of 5 mm plus the bar width at the
    // top-left corner, not a pair of arms.
    QCOMPARE(w.ids(), (std::vector<int>{4, 3, 7, 9, 8, 0, 10}));
    const auto& r = w.host.rectangles;
    compareRect(r[0].rect, x0, y0 + kH, x0 + kLen, y0 - kH);
    compareRect(r[3].rect, x1 - kH, y0 + kLen, x1 + kH, y0);
    compareRect(r[4].rect, x0 - kH, y1 + kH, x0 + kH + cameo, y1 - kH - cameo);
    compareRect(r[6].rect, x1 - kH, y1, x1 + kH, y1 - kLen);
    QVERIFY(!w.host.layers.back()->editable);
}

void TestMarks::formatCentredOnArtwork()
{
    MarksWorld w;
    w.artwork(40, 700, 300, 200); // closer than 5 mm to the frame's left edge
    CreateFormatMarks(w.ini(), 0, "");
    // The frame keeps its 532.91326 by 751.18093 points but is centred on the artwork box. The
    // artwork's centre x of 170 minus half the width gives −96.45663.
    const double x0 = -96.45663, y1 = 825.5904625;
    const double x1 = 300 + 136.45663, y0 = 200 - 125.5904625;
    QCOMPARE(w.ids(), (std::vector<int>{4, 3, 7, 9, 8, 0, 10}));
    compareRect(w.host.rectangles[0].rect, x0, y0 + kH, x0 + kLen, y0 - kH);
    compareRect(w.host.rectangles[6].rect, x1 - kH, y1, x1 + kH, y1 - kLen);
}

void TestMarks::unlistedFormatUsesMargin()
{
    MarksWorld w;
    w.artwork(100, 700, 300, 200);
    w.set("Format", "Sonderformat");
    // Sonderformat is not in the table, so the frame is the artwork box grown by the 5 mm margin
    // (14.173225 points). The fourth id is 13 instead of 9.
    CreateFormatMarks(w.ini(), 0, "");
    QCOMPARE(w.ids(), (std::vector<int>{4, 3, 7, 13, 8, 0, 10}));
    const double x0 = 100 - 14.173225, y0 = 200 - 14.173225, x1 = 300 + 14.173225;
    compareRect(w.host.rectangles[0].rect, x0, y0 + kH, x0 + kLen, y0 - kH);
    compareRect(w.host.rectangles[3].rect, x1 - kH, y0 + kLen, x1 + kH, y0);

    MarksWorld v;
    v.artwork(100, 700, 300, 200);
    v.set("Format", "Sonderformat");
    v.set("Margin", "0");
    // With an unlisted format and a margin of 0, a message is shown and nothing is drawn.
    CreateFormatMarks(v.ini(), 0, "");
    QCOMPARE(v.os.messageBoxes.size(), std::size_t(1));
    QVERIFY(v.host.rectangles.empty());
}

void TestMarks::artworkTooWideShowsMessage()
{
    MarksWorld w;
    w.registerEdition(Edition::Corvanel);
    w.setText(Edition::Corvanel, 1000, 1388, "Das Motiv passt nicht.");
    w.artwork(0, 100, 566.929f, 0); // 200 mm
    CreateFormatMarks(w.ini(), 200, w.installFolder(Edition::Corvanel) + "/");
    // The text comes from the Corvanel edition's texts, and no marks layer is added.
    QCOMPARE(w.os.messageBoxes.size(), std::size_t(1));
    QCOMPARE(w.os.messageBoxes[0].text, std::string("Das Motiv passt nicht."));
    QCOMPARE(w.os.messageBoxes[0].caption, std::string("Zolvane"));
    QCOMPARE(w.host.layers.size(), std::size_t(1));

    // Without text 388 a fixed text stands in.
    CreateFormatMarks(w.ini(), 0, w.installFolder(Edition::Corvanel) + "/");
    QCOMPARE(w.os.messageBoxes.size(), std::size_t(2));
    QVERIFY(w.os.messageBoxes[1].text.size() > 10);
}

void TestMarks::formatTable_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("A4 hoch") << "A4 hoch" << 188 << 265;
    QTest::newRow("A4 quer mit Rand") << "A4 quer mit Rand" << 277 << 187;
    QTest::newRow("A4 Paysage") << "A4 Paysage" << 277 << 187;
    QTest::newRow("24 and 12") << "Rolle 12 Zoll oder 24 Zoll" << 282 << 576;
    QTest::newRow("12") << "12 Zoll" << 282 << 272;
    QTest::newRow("A3") << "A3" << 275 << 388;
    QTest::newRow("Legal") << "US Legal" << 194 << 324;
    QTest::newRow("A5 Portrait") << "A5 Portrait" << 126 << 178;
    // Names are matched case-sensitively, so this row must fail and leave both sizes at 0.
    QTest::newRow("case matters") << "a4 hoch" << 0 << 0;
}

void TestMarks::formatTable()
{
    QFETCH(QString, format);
    QFETCH(int, width);
    QFETCH(int, height);
    int w = 0, h = 0;
    // The call must succeed exactly for the rows with a non-zero width. Sizes are whole
    // millimetres.
    QCOMPARE(FormatFrameSize(format.toStdString(), w, h), width != 0);
    QCOMPARE(w, width);
    QCOMPARE(h, height);
}

void TestMarks::cornerLsWithoutCameo()
{
    MarksWorld w;
    w.artwork(100, 700, 300, 200);
    // With IsCameo set to 0, the top-left corner gets a vertical arm hanging kLen from y1, giving
    // eight rectangles.
    w.set("IsCameo", "0");
    CreateFormatMarks(w.ini(), 0, "");
    QCOMPARE(w.ids(), (std::vector<int>{4, 3, 7, 9, 0, 8, 0, 10}));
    const double x0 = 28.34645, y1 = 813.54355;
    compareRect(w.host.rectangles[5].rect, x0 - kH, y1, x0 + kH, y1 - kLen);
}

void TestMarks::fill_data()
{
    QTest::addColumn<int>("defaultKind");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("expectedKind");
    // A spot default becomes the document model's process kind, but model 7 keeps the spot colour.
    // A gray default in an RGB document becomes RGB, while RGB and CMYK defaults keep their kind.
    QTest::newRow("rgb default") << int(kAIThreeColor) << int(kDocCMYKColorModel) << int(kAIThreeColor);
    QTest::newRow("cmyk default") << int(kAIFourColor) << int(kDocRGBColorModel) << int(kAIFourColor);
    QTest::newRow("spot, cmyk document") << int(kAICustomColor) << int(kDocCMYKColorModel) << int(kAIFourColor);
    QTest::newRow("spot, rgb document") << int(kAICustomColor) << int(kDocRGBColorModel) << int(kAIThreeColor);
    QTest::newRow("spot, gray document") << int(kAICustomColor) << int(kDocGrayColorModel) << int(kAIGrayColor);
    QTest::newRow("spot, other document") << int(kAICustomColor) << 7 << int(kAICustomColor);
    QTest::newRow("gray, rgb document") << int(kAIGrayColor) << int(kDocRGBColorModel) << int(kAIThreeColor);
}

void TestMarks::fill()
{
    QFETCH(int, defaultKind);
    QFETCH(int, model);
    QFETCH(int, expectedKind);
    MarksWorld w;
    w.host.addLayer("L");
    AICustomColorDefinition def;
    std::memset(&def, 0, sizeof def);
    w.host.addCustomColor("Spot", def);
    w.host.setDefaultFillKind(static_cast<ASInt16>(defaultKind));
    w.host.colorModel = static_cast<ASInt16>(model);
    // Id 7 lands where ids() reads it: red 7/255, black 0.07 with cyan, magenta and yellow at
    // full, or gray 0.07. A kept spot colour must be the default style's own custom colour.
    AddMarkRect(MarkBox{0, 10, 10, 0}, 7);
    const AIPathStyle& s = w.host.rectangles.at(0).style;
    QVERIFY(s.fillPaint);
    QVERIFY(!s.strokePaint);
    QCOMPARE(int(s.fillColor.kind), expectedKind);
    if (expectedKind == kAIThreeColor) {
        QCOMPARE(s.fillColor.c.rgb.red, 7.0f / 255.0f);
        QCOMPARE(s.fillColor.c.rgb.green, 0.0f);
        QCOMPARE(s.fillColor.c.rgb.blue, 0.0f);
    } else if (expectedKind == kAIFourColor) {
        QCOMPARE(s.fillColor.c.f.cyan, 1.0f);
        QCOMPARE(s.fillColor.c.f.magenta, 1.0f);
        QCOMPARE(s.fillColor.c.f.yellow, 1.0f);
        QCOMPARE(s.fillColor.c.f.black, 0.07f);
    } else if (expectedKind == kAIGrayColor) {
        QCOMPARE(s.fillColor.c.g.gray, 0.07f);
    } else {
        QVERIFY(s.fillColor.c.c.color == w.host.defaultStyle.fillColor.c.c.color);
    }
}

void TestMarks::drawingTwiceSurroundsFirstSet()
{
    MarksWorld w;
    w.artwork(0, 100, 200, 0);
    CreateArtworkMarks(w.ini());
    // The second call adds a third layer and ten more rectangles. Index 12 is the second set's
    // bottom-left horizontal arm.
    CreateArtworkMarks(w.ini());
    QCOMPARE(w.host.layers.size(), std::size_t(3));
    QCOMPARE(w.host.rectangles.size(), std::size_t(20));
    // The first set reaches 3 mm beyond its frame to the left and below; the second frame lies
    // a margin and an arm beyond that.
    const double second = -93.543285 - 85.03935;
    compareRect(w.host.rectangles[12].rect, second, second + kH, second + kLen, second - kH);
}

QTEST_GUILESS_MAIN(TestMarks)
#include "tst_marks.moc"
