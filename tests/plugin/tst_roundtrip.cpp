// The plug-in's transfer file read back by the program: what the writer puts in is what the
// program's Document gets out.
//
// Lossy by design (the format carries no more): the C/S letter of a segment line and the swatch
// name are not read back, and a "," in a name becomes "." on the program side. A name that
// starts with a keyword only has to be read without harm.

#include <QRandomGenerator>

#include <cmath>

#include "model/document.h"
#include "model/transfertext.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "plugin/marks.h"
#include "plugin/transferwriter.h"
#include "pluginworld.h"

namespace {

// Points per millimetre; the program side reads host points as millimetres.
constexpr double kPointsPerMm = 2.834645;

// PluginWorld already started; each test adds layers to the fake host, then transfers.
struct RoundTrip : PluginWorld
{
    RoundTrip()
    {
        if (startup() != kNoErr)
            qFatal("start-up failed");
    }

    // Writes the transfer file and reads it into doc.
    bool transfer(Document& doc)
    {
        // On a writer failure the program side is not run.
        if (!WriteTransferFile())
            return false;
        const std::string bytes = readAll(transferPath());
        // The program's own line preparation and reader are used, so both ends are exercised.
        QStringList lines = prepareTransferLines(QByteArray(bytes.data(), static_cast<int>(bytes.size())));
        doc.ReadTransferText(lines);
        return true;
    }

    // Adds a layer Motiv holding a closed black rectangle from (l, b) to (r, t) in points.
    FakeLayer& artworkLayer(AIReal l, AIReal t, AIReal r, AIReal b)
    {
        FakeLayer& layer = host.addLayer("Motiv");
        FakeHost::addPath(layer.group.get(), FakeHost::corners({{l, b}, {r, b}, {r, t}, {l, t}}), true,
                          FakeHost::rgbFill(0, 0, 0));
        return layer;
    }
};

// The colour entry whose uid matches the object's colour uid, or null when none does.
ZVObjectColor* entryOf(const Document& doc, const ZVObject* object)
{
    for (ZVObjectColor* entry : doc._colors) {
        if (entry->uid() == object->colorUID())
            return entry;
    }
    return nullptr;
}

// The first layer the program treats as the mark layer, or null.
ZVLayer* markLayer(const Document& doc)
{
    for (ZVLayer* layer : doc._layers) {
        if (layer->isMarkLayer())
            return layer;
    }
    return nullptr;
}

} // namespace

class TestRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void square();
    void defaultMarks();
    void segmentMarks();
    void markIds_data();
    void markIds();
    void colours();
    void geometry();
    void names();
    void lineBreaksInNames_data();
    void lineBreaksInNames();
    void temporaryFolder();
    void seededDocuments();
};

void TestRoundTrip::initTestCase()
{
    // Silences the program side's zolvane logging categories for every test.
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
}

void TestRoundTrip::square()
{
    RoundTrip w;
    FakeLayer& layer = w.host.addLayer("Ebene 1");
    // 28.34645 pt is 10 mm: a closed right triangle with 10 mm legs.
    FakeHost::addPath(layer.group.get(), FakeHost::corners({{0, 0}, {28.34645f, 0}, {28.34645f, 28.34645f}}), true,
                      FakeHost::rgbFill(1, 0, 0));
    Document doc;
    QVERIFY(w.transfer(doc));
    // The exact byte count pins the whole written text.
    QCOMPARE(readAll(w.transferPath()).size(), std::size_t(329));

    QCOMPARE(doc._layers.size(), 1);
    const ZVLayer* l = doc._layers[0];
    QCOMPARE(l->name(), QStringLiteral("Ebene 1"));
    QVERIFY(l->cutEnabled());
    QCOMPARE(l->objects().size(), 1);
    const ZVObject* o = l->objects()[0];
    QVERIFY(!o->isSelected());
    // Bounds in millimetres: 0 to 10 across and 0 to 10 up.
    QCOMPARE(o->left(), 0.0);
    QCOMPARE(o->top(), 10.0);
    QCOMPARE(o->right(), 10.0);
    QCOMPARE(o->bottom(), 0.0);
    QCOMPARE(doc._colors.size(), 1);
    QCOMPARE(doc._colors[0]->color(), QColor(255, 0, 0));
    // A fill with no swatch is read under the name unbenannt.
    QCOMPARE(doc._colors[0]->name(), QStringLiteral("unbenannt"));
    QCOMPARE(entryOf(doc, o), doc._colors[0]);
    QCOMPARE(o->subPaths().size(), 1);
    const ZVSubPath* s = o->subPaths()[0];
    QVERIFY(s->isClosed());
    QCOMPARE(s->nodes().size(), 3);
    // Host points (0,0), (10,0), (10,10) in mm arrive as (0,10), (10,10), (10,0): y is mirrored
    // within the 10 mm height. Each node runs from its anchor to the next, the last wrapping to
    // the first.
    const double anchors[3][2] = {{0, 10}, {10, 10}, {10, 0}};
    for (int k = 0; k < 3; ++k) {
        const ZVNode* n = s->nodes()[k];
        QVERIFY(n->isCorner());
        QVERIFY(n->isLine());
        QVERIFY(qAbs(n->p0X() - anchors[k][0]) < 1e-9);
        QVERIFY(qAbs(n->p0Y() - anchors[k][1]) < 1e-9);
        QVERIFY(qAbs(n->p3X() - anchors[(k + 1) % 3][0]) < 1e-9);
        QVERIFY(qAbs(n->p3Y() - anchors[(k + 1) % 3][1]) < 1e-9);
    }
    // Natural size is the artwork's 10 x 10 mm.
    QCOMPARE(doc._naturalWidth, 10.0);
    QCOMPARE(doc._naturalHeight, 10.0);
}

void TestRoundTrip::defaultMarks()
{
    RoundTrip w;
    // 200 x 100 pt artwork, marks made from the Base ini's defaults.
    w.artworkLayer(0, 100, 200, 0);
    CreateArtworkMarks(w.iniPath(Edition::Base));
    Document doc;
    QVERIFY(w.transfer(doc));
    QVERIFY(doc._passerFound);
    auto near = [](double a, double b) { return qAbs(a - b) <= 0.001; };
    QVERIFY2(near(doc._passerXOrigin, -30.0), qPrintable(QString::number(doc._passerXOrigin, 'f', 6)));
    QVERIFY2(near(doc._passerXLength, 3.0), qPrintable(QString::number(doc._passerXLength, 'f', 6)));
    QVERIFY2(near(doc._passerYOrigin, 30.0), qPrintable(QString::number(doc._passerYOrigin, 'f', 6)));
    QVERIFY2(near(doc._passerYLength, -3.0), qPrintable(QString::number(doc._passerYLength, 'f', 6)));
    QVERIFY2(near(doc._passerThickness, 0.1), qPrintable(QString::number(doc._passerThickness, 'f', 6)));
    QVERIFY2(near(doc._passerMarkLength, 25.0), qPrintable(QString::number(doc._passerMarkLength, 'f', 6)));
    QVERIFY2(near(doc._passerXDistance, 130.556), qPrintable(QString::number(doc._passerXDistance, 'f', 6)));
    QVERIFY2(near(doc._passerYDistance, 95.278), qPrintable(QString::number(doc._passerYDistance, 'f', 6)));
}

void TestRoundTrip::segmentMarks()
{
    RoundTrip w;
    // 1000 x 1000 pt artwork with horizontal and vertical segment marks, step 100 each.
    w.artworkLayer(0, 1000, 1000, 0);
    const std::string ini = w.iniPath(Edition::Base);
    w.setIni(Edition::Base, "Passermarks", "UseHorSegmentMarks", "1");
    w.setIni(Edition::Base, "Passermarks", "XStep", "100");
    w.setIni(Edition::Base, "Passermarks", "UseVertSegmentMarks", "1");
    w.setIni(Edition::Base, "Passermarks", "YStep", "100");
    CreateArtworkMarks(ini);
    Document doc;
    QVERIFY(w.transfer(doc));
    QVERIFY(doc._passerFound);
    QVERIFY2(qAbs(doc._passerSegmentXDistance - 312.778) <= 0.001,
             qPrintable(QString::number(doc._passerSegmentXDistance, 'f', 6)));
    QVERIFY2(qAbs(doc._passerSegmentYDistance - 100.0) <= 0.001,
             qPrintable(QString::number(doc._passerSegmentYDistance, 'f', 6)));
}

void TestRoundTrip::markIds_data()
{
    // Default fill kind and document colour model vary, down to a spot default in a gray document.
    QTest::addColumn<int>("defaultKind");
    QTest::addColumn<int>("model");
    QTest::newRow("rgb") << int(kAIThreeColor) << int(kDocRGBColorModel);
    QTest::newRow("cmyk") << int(kAIFourColor) << int(kDocRGBColorModel);
    QTest::newRow("spot in a gray document") << int(kAICustomColor) << int(kDocGrayColorModel);
}

void TestRoundTrip::markIds()
{
    QFETCH(int, defaultKind);
    QFETCH(int, model);
    RoundTrip w;
    w.artworkLayer(0, 10, 10, 0);
    // A zeroed spot colour definition under the name Spot.
    AICustomColorDefinition def;
    std::memset(&def, 0, sizeof def);
    w.host.addCustomColor("Spot", def);
    w.host.setDefaultFillKind(static_cast<ASInt16>(defaultKind));
    w.host.colorModel = static_cast<ASInt16>(model);
    FakeLayer& marks = w.host.addLayer("ZV-PassermarkenEbene");
    // Mark layer made current so AddMarkRect draws into it.
    w.host.currentLayer = &marks;
    // Ids 0 to 13, each a 5 pt wide box starting at id x 10, so sorting by left edge restores id
    // order.
    for (int id = 0; id <= 13; ++id)
        AddMarkRect(MarkBox{id * 10.0, 20, id * 10.0 + 5, 15}, id);
    Document doc;
    QVERIFY(w.transfer(doc));
    const ZVLayer* layer = markLayer(doc);
    QVERIFY(layer);
    QCOMPARE(layer->objects().size(), 14);
    QList<const ZVObject*> objects;
    for (const ZVObject* o : layer->objects())
        objects << o;
    std::sort(objects.begin(), objects.end(), [](const ZVObject* a, const ZVObject* b) { return a->left() < b->left(); });
    for (int id = 0; id <= 13; ++id) {
        const ZVObjectColor* entry = entryOf(doc, objects[id]);
        QVERIFY(entry);
        // Each object's colour entry must give back the id it was drawn with.
        QCOMPARE(markId(entry), id);
    }
}

void TestRoundTrip::colours()
{
    RoundTrip w;
    FakeLayer& layer = w.host.addLayer("Farben");
    FakeArt* g = layer.group.get();
    // Orange RGB, cyan CMYK, gray, no fill, and the same orange again.
    FakeHost::addPath(g, FakeHost::corners({{0, 0}, {10, 0}, {10, 10}}), true, FakeHost::rgbFill(1, 0.5f, 0));
    FakeHost::addPath(g, FakeHost::corners({{20, 0}, {30, 0}, {30, 10}}), true, FakeHost::cmykFill(0.53f, 0, 0, 0));
    FakeHost::addPath(g, FakeHost::corners({{40, 0}, {50, 0}, {50, 10}}), true, FakeHost::grayFill(0.37f));
    FakeHost::addPath(g, FakeHost::corners({{60, 0}, {70, 0}, {70, 10}}), true, FakeHost::noFill());
    FakeHost::addPath(g, FakeHost::corners({{80, 0}, {90, 0}, {90, 10}}), true, FakeHost::rgbFill(1, 0.5f, 0));
    Document doc;
    QVERIFY(w.transfer(doc));
    const QList<ZVObject*>& objects = doc._layers.at(0)->objects();
    QCOMPARE(objects.size(), 5);
    const ZVObjectColor* rgb = entryOf(doc, objects[0]);
    const ZVObjectColor* cmyk = entryOf(doc, objects[1]);
    const ZVObjectColor* gray = entryOf(doc, objects[2]);
    const ZVObjectColor* none = entryOf(doc, objects[3]);
    QVERIFY(rgb && cmyk && gray && none);
    // 0.5 becomes 127, not 128.
    QCOMPARE(rgb->color(), QColor(255, 127, 0));
    QVERIFY(!rgb->isCMYK());
    // CMYK stays CMYK, gray 0.37 reads as K 37, and no fill as white.
    QCOMPARE(cmyk->color(), QColor::fromCmyk(53, 0, 0, 0));
    QVERIFY(cmyk->isCMYK());
    QCOMPARE(gray->color(), QColor::fromCmyk(0, 0, 0, 37));
    QCOMPARE(none->color(), QColor(Qt::white));
    // The repeated orange reuses the first entry: four entries for five paths.
    QCOMPARE(entryOf(doc, objects[4]), rgb);
    QCOMPARE(doc._colors.size(), 4);
}

void TestRoundTrip::geometry()
{
    RoundTrip w;
    FakeLayer& layer = w.host.addLayer("Kurven");
    // Every handle differs from every other point, so a swapped in/out pairing shows.
    std::vector<AIPathSegment> segments = {
        {{10, 20}, {5, 30}, {15, 12}, 0},
        {{60, 25}, {50, 40}, {70, 10}, 0},
        {{80, 80}, {80, 80}, {80, 80}, 1}, // a corner
        {{40, 90}, {40, 90}, {40, 90}, 1}, // another: the segment between is a line
    };
    FakeHost::addPath(layer.group.get(), segments, true, FakeHost::rgbFill(0, 0, 1));
    Document doc;
    QVERIFY(w.transfer(doc));
    const QList<ZVNode*>& nodes = doc._layers.at(0)->objects().at(0)->subPaths().at(0)->nodes();
    QCOMPARE(nodes.size(), 4);
    // Expectations are relative to the first node, so the absolute offset the writer picks does
    // not matter.
    const double ox = nodes[0]->p0X(), oy = nodes[0]->p0Y();
    auto check = [&](double x, double y, const AIRealPoint& p) {
        // Expected millimetre offset: x scaled, y scaled and negated.
        const double ex = (p.h - segments[0].p.h) / kPointsPerMm;
        const double ey = -(p.v - segments[0].p.v) / kPointsPerMm;
        QVERIFY2(qAbs(x - ox - ex) <= 0.001 && qAbs(y - oy - ey) <= 0.001,
                 qPrintable(QString("(%1, %2) vs (%3, %4)").arg(x - ox).arg(y - oy).arg(ex).arg(ey)));
    };
    // Node k: anchor and out-handle of segment k, in-handle and anchor of segment k + 1, wrapping
    // at 4.
    for (int k = 0; k < 4; ++k) {
        const AIPathSegment& from = segments[static_cast<std::size_t>(k)];
        const AIPathSegment& to = segments[static_cast<std::size_t>((k + 1) % 4)];
        check(nodes[k]->p0X(), nodes[k]->p0Y(), from.p);
        check(nodes[k]->p1X(), nodes[k]->p1Y(), from.out);
        check(nodes[k]->p2X(), nodes[k]->p2Y(), to.in);
        check(nodes[k]->p3X(), nodes[k]->p3Y(), to.p);
    }
    // Segments 2 and 3 have handles on their anchors, so both nodes are corners; only node 2 is a
    // line, as node 3 ends at segment 0, whose handles stand off its anchor.
    const bool corners[] = {false, false, true, true};
    const bool lines[] = {false, false, true, false};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(nodes[k]->isCorner(), corners[k]);
        QCOMPARE(nodes[k]->isLine(), lines[k]);
    }
}

void TestRoundTrip::names()
{
    RoundTrip w;
    // UTF-8 a-umlaut, a name shaped like a node line, a comma, and two names that start with
    // keywords.
    for (const char* title : {"Ebene \xC3\xA4", "K 1", "a,b", "ZVObjekt", "ZVEnde"}) {
        FakeLayer& layer = w.host.addLayer(title);
        FakeHost::addPath(layer.group.get(), FakeHost::corners({{0, 0}, {10, 0}, {10, 10}}), true,
                          FakeHost::rgbFill(1, 0, 0));
    }
    Document doc;
    QVERIFY(w.transfer(doc));
    // Only the first three layers are checked by name; the keyword names just must not break
    // reading.
    QVERIFY(doc._layers.size() >= 2);
    QCOMPARE(doc._layers[0]->name(), QString::fromUtf8("Ebene \xC3\xA4"));
    QCOMPARE(doc._layers[1]->name(), QStringLiteral("K 1"));
    // The comma turns into a dot.
    QCOMPARE(doc._layers[2]->name(), QStringLiteral("a.b"));
    // "K 1" is no Corel node line: the colour stays as written.
    QCOMPARE(doc._layers[1]->objects().at(0)->color(), QColor(255, 0, 0));
}

void TestRoundTrip::lineBreaksInNames_data()
{
    QTest::addColumn<QString>("layerName");
    QTest::addColumn<QString>("swatchName");
    QTest::addColumn<QString>("readName"); // the layer's name as the program reads it
    QTest::newRow("plain") << "Ebene 1" << "Rot" << "Ebene 1";
    // Line feeds and CR LF pairs each read as one space; the swatch name is not read back at all.
    QTest::newRow("line feed") << "Ebene\n1" << "R\not" << "Ebene 1";
    QTest::newRow("CR LF") << "Ebene\r\n1" << "Rot\r\nZVObjekt" << "Ebene 1";
    // Names built so their pieces look like keyword and node lines after the breaks.
    QTest::newRow("keywords after line feeds") << "Ebene 1\nZVEbene\nx" << "\nZVStart\nC 1 2 3 4 5 6"
                                               << "Ebene 1 ZVEbene x";
}

// A line break in a layer or swatch name stays inside its line: the program reads the same
// layers and objects as for a name without one.
void TestRoundTrip::lineBreaksInNames()
{
    QFETCH(QString, layerName);
    QFETCH(QString, swatchName);
    QFETCH(QString, readName);
    RoundTrip w;
    const AIPathStyle red = FakeHost::rgbFill(1, 0, 0);
    // One swatch holding the red fill, named by the row.
    w.host.swatches.push_back({red.fillColor, swatchName.toStdString()});
    for (const std::string& title : {layerName.toStdString(), std::string("Zweite")}) {
        FakeLayer& layer = w.host.addLayer(title);
        FakeHost::addPath(layer.group.get(), FakeHost::corners({{0, 0}, {10, 0}, {10, 10}}), true, red);
        FakeHost::addPath(layer.group.get(), FakeHost::corners({{20, 0}, {30, 0}, {30, 10}, {20, 10}}), true, red);
    }
    Document doc;
    QVERIFY(w.transfer(doc));
    // Two layers, two objects each, with a 3-node and a 4-node path: the breaks added no layers,
    // objects or nodes.
    QCOMPARE(doc._layers.size(), 2);
    QCOMPARE(doc._layers[0]->name(), readName);
    QCOMPARE(doc._layers[1]->name(), QStringLiteral("Zweite"));
    for (const ZVLayer* layer : doc._layers) {
        QCOMPARE(layer->objects().size(), 2);
        QCOMPARE(layer->objects().at(0)->subPaths().size(), 1);
        QCOMPARE(layer->objects().at(0)->subPaths().at(0)->nodes().size(), 3);
        QCOMPARE(layer->objects().at(1)->subPaths().at(0)->nodes().size(), 4);
        QCOMPARE(layer->objects().at(1)->color(), QColor(255, 0, 0));
    }
    // Red in both layers shares the one entry.
    QCOMPARE(doc._colors.size(), 1);
}

void TestRoundTrip::temporaryFolder()
{
    RoundTrip w;
    // Only TMPDIR, set to the test process's own value, is visible; the path is then
    // QDir::tempPath() plus orbek.zvj.
    w.os.variables.clear();
    w.os.setEnvironment("TMPDIR", qEnvironmentVariable("TMPDIR").toStdString());
    QCOMPARE(QString::fromStdString(TransferFilePath()), QDir::tempPath() + "/orbek.zvj");
    // TMPDIR comes first, as for the program.
    w.os.setEnvironment("TEMP", w.root + "/temp");
    QCOMPARE(QString::fromStdString(TransferFilePath()), QDir::tempPath() + "/orbek.zvj");
    // With TEMP alone, the file goes there.
    w.os.variables.clear();
    w.os.setEnvironment("TEMP", w.root + "/temp");
    QCOMPARE(TransferFilePath(), w.root + "/temp/orbek.zvj");
}

void TestRoundTrip::seededDocuments()
{
    // Fixed seed: the 200 random documents are the same on every run.
    QRandomGenerator random(20261214);
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-");
    // Coordinates in points, from -15000 up to 15000.
    auto coordinate = [&] { return static_cast<AIReal>(random.bounded(30000.0) - 15000.0); };
    for (int run = 0; run < 200; ++run) {
        RoundTrip w;
        const int layerCount = 1 + random.bounded(3);
        struct Expected
        {
            std::vector<AIPathSegment> segments;
            bool closed;
            AIPathStyle style;
        };
        std::vector<std::vector<Expected>> expected;
        QStringList names;
        for (int l = 0; l < layerCount; ++l) {
            // Names start with L so none is empty, followed by up to 11 letters, digits, spaces, _
            // or -.
            QString name = QStringLiteral("L");
            for (int c = random.bounded(12); c > 0; --c)
                name += alphabet.at(random.bounded(alphabet.size()));
            // The expected name has runs of spaces collapsed, while the host gets it only trimmed.
            names << name.simplified();
            FakeLayer& layer = w.host.addLayer(name.trimmed().toStdString());
            expected.emplace_back();
            // 1 to 4 paths per layer, 2 to 6 segments each, random corner flags, open or closed;
            // one in four unfilled, otherwise random red and green with blue 0.
            for (int p = 1 + random.bounded(4); p > 0; --p) {
                std::vector<AIPathSegment> segments;
                for (int s = 2 + random.bounded(5); s > 0; --s) {
                    const AIRealPoint a{coordinate(), coordinate()};
                    segments.push_back({a, {coordinate(), coordinate()}, {coordinate(), coordinate()},
                                        static_cast<AIBoolean>(random.bounded(2))});
                }
                const bool closed = random.bounded(2) == 1;
                AIPathStyle style = random.bounded(4) == 0
                                        ? FakeHost::noFill()
                                        : FakeHost::rgbFill(AIReal(random.generateDouble()),
                                                            AIReal(random.generateDouble()), 0);
                FakeHost::addPath(layer.group.get(), segments, closed, style);
                expected.back().push_back({segments, closed, style});
            }
        }
        Document doc;
        QVERIFY(w.transfer(doc));
        QCOMPARE(doc._layers.size(), layerCount);
        // Offsets are measured from the first anchor of the first path on both sides.
        const AIRealPoint origin = expected[0][0].segments[0].p;
        const double ox = doc._layers[0]->objects().at(0)->subPaths().at(0)->nodes().at(0)->p0X();
        const double oy = doc._layers[0]->objects().at(0)->subPaths().at(0)->nodes().at(0)->p0Y();
        for (int l = 0; l < layerCount; ++l) {
            const ZVLayer* layer = doc._layers[l];
            QCOMPARE(layer->name(), names[l]);
            QCOMPARE(layer->objects().size(), static_cast<int>(expected[static_cast<std::size_t>(l)].size()));
            for (int o = 0; o < layer->objects().size(); ++o) {
                const Expected& e = expected[static_cast<std::size_t>(l)][static_cast<std::size_t>(o)];
                const ZVSubPath* s = layer->objects()[o]->subPaths().at(0);
                QCOMPARE(s->isClosed(), e.closed);
                // Expected colour: components scaled by ColorComponent to 255, white when there is
                // no fill.
                const QColor colour = e.style.fillPaint
                                          ? QColor(ColorComponent(e.style.fillColor.c.rgb.red, 255),
                                                   ColorComponent(e.style.fillColor.c.rgb.green, 255), 0)
                                          : QColor(Qt::white);
                QCOMPARE(layer->objects()[o]->color(), colour);
                const int n = static_cast<int>(e.segments.size());
                // An open path gives one node fewer than its segments.
                QCOMPARE(s->nodes().size(), e.closed ? n : n - 1);
                for (int k = 0; k < s->nodes().size(); ++k) {
                    const ZVNode* node = s->nodes()[k];
                    const AIRealPoint& p = e.segments[static_cast<std::size_t>(k)].p;
                    const double ex = (double(p.h) - double(origin.h)) / kPointsPerMm;
                    const double ey = -(double(p.v) - double(origin.v)) / kPointsPerMm;
                    // Tolerance 0.0011 mm.
                    QVERIFY(qAbs(node->p0X() - ox - ex) <= 0.0011);
                    QVERIFY(qAbs(node->p0Y() - oy - ey) <= 0.0011);
                    // The host's corner flag is not carried: corners come from the geometry.
                    QVERIFY(!node->isCorner());
                    QVERIFY(!node->isLine());
                }
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
