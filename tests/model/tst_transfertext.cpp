/*
 * Tests how transfer text is imported into a Document. prepareTransferLines and readTransferFile
 * turn raw bytes into simplified lines, each ending in "\n". TransferLineCollector produces the
 * same lines from bytes that arrive in pieces, keeps fewer lines where that gives the same import,
 * and enforces limits on size and element count. Document::ReadTransferText then builds layers,
 * objects, sub-paths, nodes and shared colour entries from those lines. Most tests write keyword
 * lines through the helpers below, import them, and compare dumpTree, dumpDocument or Document
 * fields with expected values. Randomised tests with fixed seeds compare the collector and decoder
 * with the plain functions over many generated inputs.
 */
#include "treedump.h"
#include "support/documentdump.h"
#include "support/transfertextfiles.h"

#include "model/document.h"
#include "model/transfertext.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <random>

#include <unistd.h>

namespace {

// The lines as cut mode hands them over: written with CR LF like the plug-in, then prepared.
QStringList prepared(const QStringList& lines)
{
    // The lines are joined with CR LF, and one more CR LF is added so the last line ends like the
    // others. For example {"a", "b"} becomes the bytes "a\r\nb\r\n", which prepare to {"a\n",
    // "b\n"}.
    return prepareTransferLines((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

void importLines(Document& doc, const QStringList& lines)
{
    // ReadTransferText rewrites the list it is given in place (linePreparationRandom shows each
    // line simplified), so it gets a named local copy.
    QStringList data = prepared(lines);
    doc.ReadTransferText(data);
}

// A layer "Ebene 1" with one object: a selection flag, a box line and a three-line fill block
// (name, model, values). square() overwrites index 4, the value that follows ZVAuswahl.
const QStringList kSquareHead = {
    QStringLiteral("ZVEbene"), QStringLiteral("Ebene 1"), QStringLiteral("ZVObjekt"),
    QStringLiteral("ZVAuswahl"), QStringLiteral("nein"), QStringLiteral("ZVKoordinaten"),
    QStringLiteral("0.000 10.000 10.000 0.000"), QStringLiteral("ZVFuellfarbe"),
    QStringLiteral("unbenannt"), QStringLiteral("RGB"), QStringLiteral("255 0 0"),
};

QStringList square(const QString& selected, const QString& closed)
{
    QStringList lines = kSquareHead;
    // Index 4 is the value line after ZVAuswahl, so each data row chooses the selection state.
    lines[4] = selected;
    // Each node line has equal anchor and handle pairs, so every node reads as a corner. The
    // closed value decides whether a third segment runs back to the first anchor.
    lines << QStringLiteral("ZVStart") << QStringLiteral("ZVGeschlossen") << closed
          << QStringLiteral("C 0.000 0.000 0.000 0.000 0.000 0.000")
          << QStringLiteral("C 10.000 0.000 10.000 0.000 10.000 0.000")
          << QStringLiteral("C 10.000 10.000 10.000 10.000 10.000 10.000") << QStringLiteral("ZVEnde");
    return lines;
}

// An object header with a fill block, then a sub-path of the given node lines.
QStringList object(const QStringList& fill, bool closed, const QStringList& nodes)
{
    // The fill lines come directly after ZVFuellfarbe. That lets callers pass three lines (name,
    // model, values) or the two-line form (name, values) used in the other dialect.
    QStringList lines = {QStringLiteral("ZVObjekt"), QStringLiteral("ZVFuellfarbe")};
    lines << fill << QStringLiteral("ZVStart") << QStringLiteral("ZVGeschlossen")
          << (closed ? QStringLiteral("ja") : QStringLiteral("nein")) << nodes << QStringLiteral("ZVEnde");
    return lines;
}

ZVObjectColor* entryOf(const Document& doc, const ZVObject* object)
{
    ZVObjectColor* found = nullptr;
    // Linear search by uid over all colour entries. It returns null when no entry matches, and if
    // uids repeat, the last match wins.
    for (ZVObjectColor* entry : doc._colors) {
        if (entry->uid() == object->colorUID())
            found = entry;
    }
    return found;
}

QString dataFile(const QString& name)
{
    // ZOLVANE_TEST_DATA is a string literal, so it joins with "/" at compile time to give the data
    // directory prefix.
    return QStringLiteral(ZOLVANE_TEST_DATA "/") + name;
}

} // namespace

// Each private slot is one test. A slot ending in _data fills the rows that the slot of the same
// name reads with QFETCH.
class TestTransferText : public QObject
{
    Q_OBJECT

private slots:
    // Turns off every logging category under zolvane, so the many malformed inputs below do not
    // flood the test output.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false")); }

    void square_data();
    void square();
    void squareOtherSettingsStay();
    void handlePairing();
    void cmykEntriesShared();
    void corelFirstLineColour();
    void corelShiftFunction();
    void corelShiftAfterImport_data();
    void corelShiftAfterImport();
    void layerRename();
    void keywordInLayerTitle();
    void corelFlagOnlyFromNodes_data();
    void corelFlagOnlyFromNodes();
    void robustness_data();
    void robustness();
    void nonFiniteNumbers();
    void emptyInput_data();
    void emptyInput();
    void linePreparation_data();
    void linePreparation();
    void linePreparationRandom();
    void utf8LayerName();
    void latin1ByteGivesReplacement();
    void umlautSurvivesJobFile();
    void readTransferFileMissing();
    void collectorKeepsTheDocument();
    void collectorDropsUnreachableLines();
    void decodeUtf8_data();
    void decodeUtf8();
    void decodeUtf8Random();
    void collectorKeepsEveryKeywordLine();
    void overlongLineReadsAsEmpty_data();
    void overlongLineReadsAsEmpty();
    void transferFileOverTheLimit();
    void collectorCountsElements();
    void collectorCountsKeywordLines();
    void perKindLimits_data();
    void perKindLimits();
    void marksDefault();
    void marksWithoutId7();
    void marksAfterSaveAndLoad();
};

void TestTransferText::square_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("closed");
    QTest::addColumn<bool>("isSelected");
    QTest::addColumn<QString>("tree");

    // dumpTree writes the layer name, the fill, the box, then each sub-path as segments
    // "start>end" with a kind letter. Y is negated and the path is moved into the box. For
    // example, input anchor (0,0) appears as 0,10 because the box is 10 high.
    const QString red = QStringLiteral("Ebene 1: rgb(255,0,0) box(0,10,10,0) ");
    // Closed with three anchors gives three segments, the last from (10,0) back to (0,10). The
    // open row below stops after two segments.
    QTest::newRow("closed") << "nein" << "ja" << false
                            << red + "closed[0,10>10,10L 10,10>10,0L 10,0>0,10L]";
    QTest::newRow("open") << "nein" << "nein" << false << red + "open[0,10>10,10L 10,10>10,0L]";
    // The rows expect "Ja" to select the object but not to close the sub-path, which stays open
    // like "nein".
    QTest::newRow("capital Ja selects, leaves open") << "Ja" << "Ja" << true
                                                     << red + "open[0,10>10,10L 10,10>10,0L]";
}

void TestTransferText::square()
{
    QFETCH(QString, selected);
    QFETCH(QString, closed);
    QFETCH(bool, isSelected);
    QFETCH(QString, tree);

    Document doc;
    // The spy checks that one import emits DataChanged exactly once, however many elements it
    // adds.
    QSignalSpy changed(&doc, &Document::DataChanged);
    importLines(doc, ::square(selected, closed));

    QCOMPARE(dumpTree(doc), tree);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(doc._layers.size(), 1);
    QVERIFY(doc._layers[0]->cutEnabled());
    const ZVObject* object = doc._layers[0]->objects().at(0);
    QCOMPARE(object->isSelected(), isSelected);
    QCOMPARE(object->color(), QColor::fromRgb(255, 0, 0));
    // Every handle equals its anchor in these node lines, so each node must be a corner.
    for (const ZVNode* node : object->subPaths().at(0)->nodes())
        QVERIFY(node->isCorner());

    QCOMPARE(doc._colors.size(), 1);
    const ZVObjectColor* entry = doc._colors[0];
    QCOMPARE(entry->color(), QColor::fromRgb(255, 0, 0));
    QCOMPARE(entry->name(), QStringLiteral("unbenannt"));
    // The entry keeps the swatch name as written, while its object name is expected with a capital
    // first letter.
    QCOMPARE(entry->objectName(), QStringLiteral("Unbenannt"));
    QVERIFY(entry->cutEnabled());
    QVERIFY(!entry->isCMYK());

    // The import sets the natural and job sizes from the 10 by 10 box. The position fields are
    // expected at 5 for this box.
    QCOMPARE(doc._naturalWidth, 10);
    QCOMPARE(doc._naturalHeight, 10);
    QCOMPARE(doc._jobWidth, 10);
    QCOMPARE(doc._jobHeight, 10);
    QCOMPARE(doc._positionRight, 5);
    QCOMPARE(doc._positionBottom, 5);
    QVERIFY(doc._sameDistance);
    QVERIFY(!doc._usePassermarks);
}

void TestTransferText::squareOtherSettingsStay()
{
    Document doc;
    // Values the transfer text does not mention are set beforehand, so the test can show which
    // ones the import resets.
    doc._copiesHorz = 3;
    doc._sameDistance = false;
    importLines(doc, ::square(QStringLiteral("nein"), QStringLiteral("ja")));
    QCOMPARE(doc._copiesHorz, 3);
    // _sameDistance is set back to true by the import, while _copiesHorz keeps 3.
    QVERIFY(doc._sameDistance);
}

void TestTransferText::handlePairing()
{
    Document doc;
    QStringList lines = {QStringLiteral("ZVEbene"), QStringLiteral("E")};
    // C lines carry anchor, in handle and out handle as three x y pairs. Handles that differ from
    // their anchors make real curves.
    lines << object({QStringLiteral("u"), QStringLiteral("RGB"), QStringLiteral("0 0 0")}, true,
                    {QStringLiteral("C 0 0 1 1 2 2"), QStringLiteral("C 10 0 11 1 12 2"),
                     QStringLiteral("C 10 10 11 11 12 12")});
    importLines(doc, lines);

    // Three anchors in a closed sub-path give three segment nodes. Each node holds p0 to p3 of one
    // cubic segment.
    const QList<ZVNode*>& nodes = doc._layers[0]->objects()[0]->subPaths()[0]->nodes();
    QCOMPARE(nodes.size(), 3);
    const double ox = nodes[0]->p0X();
    const double oy = nodes[0]->p0Y();
    // The import moves the path into its box, so points are compared relative to the first anchor
    // to make the test independent of that move.
    const auto rel = [&](double x, double y) { return QPointF(x - ox, y - oy); };
    // Node 0 runs from anchor (0,0) with out handle (2,2) to the next anchor's in handle (11,1)
    // and that anchor (10,0). Y is negated, giving p1 (2,-2) and p2 (11,-1). Node 2 wraps around
    // to node 0's in handle (1,1) and anchor.
    const struct { QPointF p0, p1, p2, p3; } expected[3] = {
        {{0, 0}, {2, -2}, {11, -1}, {10, 0}},
        {{10, 0}, {12, -2}, {11, -11}, {10, -10}},
        {{10, -10}, {12, -12}, {1, -1}, {0, 0}},
    };
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(rel(nodes[k]->p0X(), nodes[k]->p0Y()), expected[k].p0);
        QCOMPARE(rel(nodes[k]->p1X(), nodes[k]->p1Y()), expected[k].p1);
        QCOMPARE(rel(nodes[k]->p2X(), nodes[k]->p2Y()), expected[k].p2);
        QCOMPARE(rel(nodes[k]->p3X(), nodes[k]->p3Y()), expected[k].p3);
        // With handles away from the anchors, no node may be flagged as a corner or a straight
        // line.
        QVERIFY(!nodes[k]->isCorner());
        QVERIFY(!nodes[k]->isLine());
    }
}

void TestTransferText::cmykEntriesShared()
{
    Document doc;
    // The same name, model and values in two objects must lead to one shared colour entry.
    const QStringList black = {QStringLiteral("unbenannt"), QStringLiteral("CMYK"), QStringLiteral("0 0 0 100")};
    QStringList lines = {QStringLiteral("ZVEbene"), QStringLiteral("E")};
    lines << object(black, true, {QStringLiteral("C 0 0 0 0 0 0"), QStringLiteral("C 5 0 5 0 5 0")})
          << object(black, true, {QStringLiteral("C 0 5 0 5 0 5"), QStringLiteral("C 5 5 5 5 5 5")});
    importLines(doc, lines);

    QCOMPARE(doc._colors.size(), 1);
    QVERIFY(doc._colors[0]->isCMYK());
    QCOMPARE(doc._colors[0]->color(), QColor::fromCmyk(0, 0, 0, 100));
    // The CMYK values are stored as written: black() reads 100, not a percentage scaled to 255.
    QCOMPARE(doc._colors[0]->color().black(), 100);
    for (const ZVObject* o : doc._layers[0]->objects())
        QCOMPARE(o->colorUID(), doc._colors[0]->uid());
}

void TestTransferText::corelFirstLineColour()
{
    Document doc;
    // The first line names the other host, so fill blocks have no model line. Here "Name" is
    // followed directly by "0 128 255", and L lines carry two points.
    QStringList lines = {QStringLiteral("Daten aus CorelDraw X7"), QStringLiteral("ZVEbene"), QStringLiteral("E"),
                         QStringLiteral("ZVObjekt"), QStringLiteral("ZVFuellfarbe"), QStringLiteral("Name"),
                         QStringLiteral("0 128 255"), QStringLiteral("ZVStart"), QStringLiteral("ZVGeschlossen"),
                         QStringLiteral("ja"), QStringLiteral("L 0 0 0 0"), QStringLiteral("L 5 0 5 0"),
                         QStringLiteral("ZVEnde")};
    importLines(doc, lines);
    QCOMPARE(doc._colors.size(), 1);
    // Without a model line, three values are read as RGB.
    QCOMPARE(doc._colors[0]->color(), QColor::fromRgb(0, 128, 255));
    QVERIFY(!doc._colors[0]->isCMYK());
}

void TestTransferText::corelShiftFunction()
{
    Document doc;
    // A layer, object and sub-path are built by hand so the shift can be tested alone, without an
    // import. The first sub-path has p2 at x = 1, 2, 3.
    auto* layer = new ZVLayer;
    auto* obj = new ZVObject;
    auto* sub = new ZVSubPath;
    doc._layers << layer;
    layer->objects() << obj;
    obj->subPaths() << sub;
    for (int k = 0; k < 3; ++k) {
        auto* node = new ZVNode;
        node->setP2X(1.0 + k);   // A, B, C
        node->setP2Y(-1.0 - k);
        sub->nodes() << node;
    }
    auto* single = new ZVSubPath;
    obj->subPaths() << single;
    single->nodes() << new ZVNode;
    single->nodes()[0]->setP2X(7.0);

    // shiftCorelHandles moves each p2 one node onward along its sub-path, so the last node's p2
    // becomes the first node's: A, B, C turns into C, A, B.
    shiftCorelHandles(doc._layers);
    QCOMPARE(sub->nodes()[0]->p2X(), 3.0);   // C, A, B
    QCOMPARE(sub->nodes()[1]->p2X(), 1.0);
    QCOMPARE(sub->nodes()[2]->p2X(), 2.0);
    QCOMPARE(sub->nodes()[0]->p2Y(), -3.0);
    QCOMPARE(sub->nodes()[1]->p2Y(), -1.0);
    QCOMPARE(sub->nodes()[2]->p2Y(), -2.0);
    // A sub-path with a single node has nothing to rotate and keeps its p2.
    QCOMPARE(single->nodes()[0]->p2X(), 7.0);
    doc.Clear();
}

void TestTransferText::corelShiftAfterImport_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QList<double>>("p2x");
    // A closed sub-path of three anchors gives three segments and an open one gives two. Each
    // segment's p2 is expected at the x of one K line's ninth number.
    QTest::newRow("closed") << true << QList<double>{1, 2, 3};
    QTest::newRow("open") << false << QList<double>{1, 2};
}

void TestTransferText::corelShiftAfterImport()
{
    QFETCH(bool, closed);
    QFETCH(QList<double>, p2x);

    // Three K nodes with P2 (9th, 10th number) at x = 1, 2, 3; the anchors at 0, 10, 20 keep
    // the box's left edge at 0, so the move to the origin does not change X.
    Document doc;
    QStringList lines = {QStringLiteral("ZVEbene"), QStringLiteral("E")};
    lines << object({QStringLiteral("u"), QStringLiteral("RGB"), QStringLiteral("0 0 0")}, closed,
                    {QStringLiteral("K 0 0 0 0 0 0 0 0 1 0"), QStringLiteral("K 10 0 0 0 10 0 0 0 2 0"),
                     QStringLiteral("K 20 0 0 0 20 0 0 0 3 0")});
    // K lines have ten numbers, and reading one switches the import to the other dialect,
    // including the handle shift.
    importLines(doc, lines);

    const QList<ZVNode*>& nodes = doc._layers[0]->objects()[0]->subPaths()[0]->nodes();
    QList<double> actual;
    for (const ZVNode* n : nodes)
        actual << n->p2X();
    QCOMPARE(actual, p2x);
}

void TestTransferText::layerRename()
{
    Document doc;
    // A line starting with "Layer: " renames the current layer to the rest of the line.
    importLines(doc, {QStringLiteral("ZVEbene"), QStringLiteral("Ebene 1"), QStringLiteral("Layer: Kontur")});
    QCOMPARE(doc._layers.size(), 1);
    QCOMPARE(doc._layers[0]->name(), QStringLiteral("Kontur"));
}

void TestTransferText::keywordInLayerTitle()
{
    // Every line is tested against every keyword: the title "ZVObjekt 1" also adds an object.
    Document doc;
    importLines(doc, {QStringLiteral("ZVEbene"), QStringLiteral("ZVObjekt 1"), QStringLiteral("ZVEbene")});
    QCOMPARE(doc._layers.size(), 2);
    QCOMPARE(doc._layers[0]->name(), QStringLiteral("ZVObjekt 1"));
    QCOMPARE(doc._layers[0]->objects().size(), 1);
    QCOMPARE(doc._layers[1]->name(), QString());   // "ZVEbene" on the last line
}

void TestTransferText::corelFlagOnlyFromNodes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("layerName");
    QTest::addColumn<QColor>("lastColour");
    QTest::addColumn<double>("firstP2X");

    // Ten-number K lines: anchor at 0, 10, 20 and ninth number 1, 2, 3.
    const QStringList nodes = {QStringLiteral("K 0 0 0 0 0 0 0 0 1 0"), QStringLiteral("K 10 0 0 0 10 0 0 0 2 0"),
                               QStringLiteral("K 20 0 0 0 20 0 0 0 3 0")};
    const QStringList redBlock = {QStringLiteral("unbenannt"), QStringLiteral("RGB"), QStringLiteral("255 0 0")};
    // In handles at x = 1, 2, 3.
    const QStringList cNodes = {QStringLiteral("C 0 0 1 0 0 0"), QStringLiteral("C 10 0 2 0 10 0"),
                                QStringLiteral("C 20 0 3 0 20 0")};

    // A layer title that looks like a K line must not switch dialect: the fill keeps its model
    // line, and p2 stays as read (2).
    QTest::newRow("layer titled K 1")
        << (QStringList{QStringLiteral("ZVEbene"), QStringLiteral("K 1")} + object(redBlock, false, cNodes))
        << "K 1" << QColor::fromRgb(255, 0, 0) << 2.0;
    // The same for a swatch name that looks like an L line: it is read as the fill's name, not as
    // a node.
    QTest::newRow("swatch named L 5")
        << (QStringList{QStringLiteral("ZVEbene"), QStringLiteral("E")}
            + object({QStringLiteral("L 5"), QStringLiteral("RGB"), QStringLiteral("255 0 0")}, false, cNodes))
        << "E" << QColor::fromRgb(255, 0, 0) << 2.0;
    // A real K line in the first object switches dialect for the whole file. The second object's
    // two-line fill then reads as RGB, and its handles are shifted, so p2 becomes 1.
    QTest::newRow("real K line")
        << (QStringList{QStringLiteral("ZVEbene"), QStringLiteral("E")}
            + object({QStringLiteral("x"), QStringLiteral("0 0 0")}, false, nodes)
            + object({QStringLiteral("x"), QStringLiteral("0 128 255")}, false, cNodes))
        << "E" << QColor::fromRgb(0, 128, 255) << 1.0;
}

void TestTransferText::corelFlagOnlyFromNodes()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, layerName);
    QFETCH(QColor, lastColour);
    QFETCH(double, firstP2X);

    Document doc;
    importLines(doc, lines);
    QCOMPARE(doc._layers[0]->name(), layerName);
    const ZVObject* last = doc._layers[0]->objects().last();
    QCOMPARE(last->color(), lastColour);
    // The object's colour and its shared entry must agree. entryOf returns null if no entry
    // carries the object's uid.
    QCOMPARE(entryOf(doc, last)->color(), lastColour);
    // The first segment ends with the second anchor's in handle: x = 2 as read, x = 1 after the
    // Corel shift.
    QCOMPARE(last->subPaths()[0]->nodes()[0]->p2X(), firstP2X);
}

void TestTransferText::robustness_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("tree");

    const QStringList head = {QStringLiteral("ZVEbene"), QStringLiteral("E")};
    const QStringList white = {QStringLiteral("x"), QStringLiteral("RGB"), QStringLiteral("255 255 255")};
    const QString box0 = QStringLiteral("box(0,0,0,0)");

    // "C 1 2 3" has fewer than six numbers and is dropped. Only the two full anchors remain,
    // giving one segment.
    QTest::newRow("short C line skipped")
        << (head + object(white, false,
                          {QStringLiteral("C 0 0 0 0 0 0"), QStringLiteral("C 1 2 3"), QStringLiteral("C 10 0 10 0 10 0")}))
        << "E: rgb(255,255,255) " + box0 + " open[0,0>10,0L]";
    // A K line with nine numbers instead of ten adds no node and does not switch dialect, so the
    // second object's three-line RGB fill is still read with its model.
    QTest::newRow("short K line adds nothing, no Corel form")
        << (head + object(white, false,
                          {QStringLiteral("C 0 0 0 0 0 0"), QStringLiteral("K 1 2 3 4 5 6 7 8 9"), QStringLiteral("C 10 0 10 0 10 0")})
            + object({QStringLiteral("x"), QStringLiteral("RGB"), QStringLiteral("0 128 255")}, false,
                     {QStringLiteral("C 0 0 0 0 0 0"), QStringLiteral("C 10 0 10 0 10 0")}))
        << "E: rgb(255,255,255) " + box0 + " open[0,0>10,0L] | rgb(0,128,255) " + box0 + " open[0,0>10,0L]";
    // ZVFuellfarbe as the last line leaves nothing to read. The object keeps the default white
    // shown by the dump.
    QTest::newRow("fill keyword on the last line")
        << (head + QStringList{QStringLiteral("ZVObjekt"), QStringLiteral("ZVFuellfarbe")})
        << "E: rgb(255,255,255) " + box0;
    // The fill block ends right after its model line, with no values, and the object stays white.
    QTest::newRow("fill block ends after CMYK")
        << (head + QStringList{QStringLiteral("ZVObjekt"), QStringLiteral("ZVFuellfarbe"), QStringLiteral("x"), QStringLiteral("CMYK")})
        << "E: rgb(255,255,255) " + box0;
    QTest::newRow("short RGB values")
        << (head + QStringList{QStringLiteral("ZVObjekt"), QStringLiteral("ZVFuellfarbe"), QStringLiteral("x"),
                               QStringLiteral("RGB"), QStringLiteral("255 0")})
        << "E: rgb(255,255,255) " + box0;
    QTest::newRow("short CMYK values")
        << (head + QStringList{QStringLiteral("ZVObjekt"), QStringLiteral("ZVFuellfarbe"), QStringLiteral("x"),
                               QStringLiteral("CMYK"), QStringLiteral("0 0 100")})
        << "E: rgb(255,255,255) " + box0;
    QTest::newRow("no fill (keine)")
        << (head + QStringList{QStringLiteral("ZVObjekt"), QStringLiteral("ZVFuellfarbe"), QStringLiteral("keine"),
                               QString(), QString()})
        << "E: rgb(255,255,255) " + box0;
    // Each value is clamped to 0 to 255: -5 becomes 0 and 300 becomes 255, giving
    // cmyk(0,255,0,100).
    QTest::newRow("colour values clamped")
        << (head + QStringList{QStringLiteral("ZVObjekt"), QStringLiteral("ZVFuellfarbe"), QStringLiteral("x"),
                               QStringLiteral("CMYK"), QStringLiteral("-5 300 0 100")})
        << "E: cmyk(0,255,0,100) " + box0;
    // A box line with three numbers instead of four is ignored, and the box stays at zero.
    QTest::newRow("short box line")
        << (head + QStringList{QStringLiteral("ZVObjekt"), QStringLiteral("ZVKoordinaten"), QStringLiteral("1 2 3"),
                               QStringLiteral("ZVFuellfarbe")})
        << "E: rgb(255,255,255) " + box0;
    // The box is taken as written, without normalising: 2e300 clamps to 1000000, "x" reads as 0,
    // and the fifth number is ignored, giving box(1,1000000,-3,0).
    QTest::newRow("box as given, clamped")
        << (head + QStringList{QStringLiteral("ZVObjekt"), QStringLiteral("ZVKoordinaten"),
                               QStringLiteral("1 2e300 -3 x 9"), QStringLiteral("ZVFuellfarbe")})
        << "E: rgb(255,255,255) box(1,1000000,-3,0)";
    // Keywords that arrive before their layer, object or sub-path exists are ignored. Only the
    // second ZVObjekt creates an object, which has no fill and dumps as invalid.
    QTest::newRow("keywords without their element")
        << QStringList{QStringLiteral("Layer: X"), QStringLiteral("ZVObjekt"), QStringLiteral("ZVEbene"), QStringLiteral("E"),
                       QStringLiteral("ZVStart"), QStringLiteral("ZVAuswahl"), QStringLiteral("ja"),
                       QStringLiteral("ZVKoordinaten"), QStringLiteral("1 2 3 4"), QStringLiteral("ZVFuellfarbe"),
                       QStringLiteral("ZVObjekt"), QStringLiteral("C 0 0 0 0 0 0"), QStringLiteral("ZVGeschlossen"),
                       QStringLiteral("ja")}
        << "E: invalid " + box0;
    // ZVStart directly followed by ZVEnde must leave no empty sub-path behind.
    QTest::newRow("sub-path without nodes")
        << (head + QStringList{QStringLiteral("ZVObjekt"), QStringLiteral("ZVFuellfarbe"), QStringLiteral("ZVStart"),
                               QStringLiteral("ZVEnde")})
        << "E: rgb(255,255,255) " + box0;
    // An open sub-path of one anchor has no segment and is dropped.
    QTest::newRow("open sub-path of one anchor")
        << (head + object(white, false, {QStringLiteral("C 3 3 3 3 3 3")}))
        << "E: rgb(255,255,255) " + box0;
    // A closed one keeps a single segment from the anchor back to itself.
    QTest::newRow("closed sub-path of one anchor")
        << (head + object(white, true, {QStringLiteral("C 3 3 3 3 3 3")}))
        << "E: rgb(255,255,255) " + box0 + " closed[0,0>0,0L]";
}

void TestTransferText::robustness()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, tree);

    Document doc;
    QSignalSpy changed(&doc, &Document::DataChanged);
    importLines(doc, lines);
    QCOMPARE(dumpTree(doc), tree);
    QCOMPARE(changed.count(), 1);
    // Whatever the input, no sub-path in the Document may be left without nodes.
    for (const ZVLayer* layer : doc._layers)
        for (const ZVObject* object : layer->objects())
            for (const ZVSubPath* subPath : object->subPaths())
                QVERIFY(!subPath->nodes().isEmpty());
}

void TestTransferText::nonFiniteNumbers()
{
    Document doc;
    QStringList lines = {QStringLiteral("ZVEbene"), QStringLiteral("E")};
    // nan, inf and 1e400 are not finite. The expected black fill shows that each of them reads as
    // 0 and not as a clamped extreme.
    lines << object({QStringLiteral("x"), QStringLiteral("RGB"), QStringLiteral("nan inf 1e400")}, true,
                    {QStringLiteral("C nan inf -inf 1e400 2 3"), QStringLiteral("C 1e300 -1e300 0 0 0 0")});
    importLines(doc, lines);

    QVERIFY(allCoordinatesWithin(doc, 2 * 1000000.0));
    const QList<ZVNode*>& nodes = doc._layers[0]->objects()[0]->subPaths()[0]->nodes();
    QCOMPARE(nodes.size(), 2);
    // The out handle (2,3), after Y is negated, lies at (2,-3) from the anchor. That holds only if
    // the anchor's nan and inf were read as 0.
    QCOMPARE(nodes[0]->p1X() - nodes[0]->p0X(), 2.0);
    QCOMPARE(nodes[0]->p1Y() - nodes[0]->p0Y(), -3.0);
    // The second anchor is clamped to (1000000, -1000000) before Y is negated.
    QCOMPARE(nodes[1]->p0X() - nodes[0]->p0X(), 1000000.0);
    QCOMPARE(nodes[1]->p0Y() - nodes[0]->p0Y(), 1000000.0);
    // All three fill values were non-finite, so the colour is black.
    QCOMPARE(doc._colors[0]->color(), QColor::fromRgb(0, 0, 0));
    QCOMPARE(doc._naturalWidth, 1000000);
}

void TestTransferText::emptyInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("blank lines") << QByteArray("\r\n   \r\n\t\r\n");
    QTest::newRow("no keyword") << QByteArray("Zolvane Daten von AI.\r\nZVSeite\r\n210 297\r\n");
}

void TestTransferText::emptyInput()
{
    QFETCH(QByteArray, bytes);
    Document doc;
    // A non-zero natural width shows that even an import with no elements resets the size to 0.
    doc._naturalWidth = 7;
    QSignalSpy changed(&doc, &Document::DataChanged);
    QStringList lines = prepareTransferLines(bytes);
    doc.ReadTransferText(lines);
    QVERIFY(doc._layers.isEmpty());
    QVERIFY(doc._colors.isEmpty());
    // Empty, blank or keyword-free text still clears the document and signals once.
    QCOMPARE(doc._naturalWidth, 0);
    QCOMPARE(doc._naturalHeight, 0);
    QCOMPARE(changed.count(), 1);
}

void TestTransferText::linePreparation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    // Runs of blanks shrink to one, leading and trailing blanks go, commas become dots, and "\n"
    // is appended.
    QTest::newRow("commas and blanks") << QByteArray("   12,5 \t  7,25  ")
                                       << QStringList{QStringLiteral("12.5 7.25\n")};
    QTest::newRow("CR LF removed") << QByteArray("a\r\nb\r\n") << QStringList{QStringLiteral("a\n"), QStringLiteral("b\n")};
    QTest::newRow("last line without end") << QByteArray("a\nb") << QStringList{QStringLiteral("a\n"), QStringLiteral("b\n")};
    QTest::newRow("empty lines kept") << QByteArray("a\n\nb\n")
                                      << QStringList{QStringLiteral("a\n"), QStringLiteral("\n"), QStringLiteral("b\n")};
    // The UTF-8 byte-order mark at the start is dropped before splitting.
    QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBFZVSeite\r\n")
                                             << QStringList{QStringLiteral("ZVSeite\n")};
    QTest::newRow("single line end") << QByteArray("\n") << QStringList{QStringLiteral("\n")};
    // Empty input gives no lines at all, not one empty line.
    QTest::newRow("nothing") << QByteArray() << QStringList{};
}

void TestTransferText::linePreparation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(prepareTransferLines(bytes), lines);

    // The same through the file variant.
    QTemporaryDir dir;
    // readTransferFile with only a path must give the same lines as prepareTransferLines on the
    // file's bytes.
    QFile file(dir.filePath(QStringLiteral("orbek.zvj")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(readTransferFile(file.fileName()), lines);
}

void TestTransferText::linePreparationRandom()
{
    // Lines of blanks of every kind, commas, multi-byte and broken UTF-8: the same lines as the
    // plain formula (decode, split, simplified, ',' to '.', "\n"), and after the import's own
    // simplification the same lines as simplified() gives.
    const auto formula = [](const QByteArray& bytes) {
        // Only a byte-order mark at the very start is stripped. One later in the text stays in its
        // line.
        const QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
        QStringList lines;
        int from = 0;
        while (from < text.size()) {
            int end = text.indexOf(QLatin1Char('\n'), from);
            // The next line start is taken from the LF position before a CR is trimmed from the
            // end.
            const int next = end < 0 ? text.size() : end + 1;
            // Only a CR directly before LF ends a line. A lone CR stays inside the line, and
            // simplified() then turns it into a blank.
            if (end < 0)
                end = text.size();
            else if (end > from && text.at(end - 1) == QLatin1Char('\r'))
                --end;
            // QString::simplified treats every Unicode space as a blank, including no-break space,
            // em space, vertical tab, form feed and NEL.
            lines << text.mid(from, end - from).simplified().replace(QLatin1Char(','), QLatin1Char('.')) + QLatin1Char('\n');
            from = next;
        }
        return lines;
    };
    const char* pieces[] = {" ", "  ", "\t", "\r", "\n", "\r\n", ",", "C", "1.5", "ZVEbene", "\xC2\xA0", "\xE2\x80\x83",
                            "\xC3\xA4", "\xE4", "\xE2\x82", "\xEF\xBB\xBF", "\v", "\f", "\xC2\x85"};
    // The fixed seed makes every run generate the same 20000 inputs, so a failure can be
    // reproduced.
    std::mt19937 random(5);
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes;
        // From 0 to 11 pieces, so empty input and single pieces are generated too.
        const int count = int(random() % 12);
        for (int k = 0; k < count; ++k)
            bytes += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        const QStringList lines = prepareTransferLines(bytes);
        QCOMPARE(lines, formula(bytes));

        // ReadTransferText simplifies the list in place. The copy shows that each line then equals
        // the prepared line with its "\n" trimmed.
        QStringList shared = lines;
        Document doc;
        doc.ReadTransferText(shared);
        QStringList simplified;
        for (const QString& line : lines)
            simplified << line.simplified();
        QCOMPARE(shared, simplified);
    }
}

void TestTransferText::utf8LayerName()
{
    Document doc;
    QStringList lines = prepareTransferLines(QStringLiteral("ZVEbene\r\nEbene äöü ß\r\n").toUtf8());
    doc.ReadTransferText(lines);
    QCOMPARE(doc._layers[0]->name(), QStringLiteral("Ebene äöü ß"));
}

void TestTransferText::latin1ByteGivesReplacement()
{
    Document doc;
    QStringList lines = prepareTransferLines(QByteArray("ZVEbene\r\nEbene \xE4\r\n"));
    doc.ReadTransferText(lines);
    // "\xE4" alone is not valid UTF-8 and decodes to one replacement character.
    QCOMPARE(doc._layers[0]->name(), QStringLiteral("Ebene ") + QChar(QChar::ReplacementCharacter));
}

void TestTransferText::umlautSurvivesJobFile()
{
    Document doc;
    QStringList lines = {QStringLiteral("ZVEbene"), QStringLiteral("Ebene äöü ß")};
    lines << object({QStringLiteral("Farbe Grün"), QStringLiteral("RGB"), QStringLiteral("0 255 0")}, true,
                    {QStringLiteral("C 0 0 0 0 0 0"), QStringLiteral("C 5 0 5 0 5 0"), QStringLiteral("C 5 5 5 5 5 5")});
    importLines(doc, lines);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    // Saving to a job file and loading it back must keep the umlauts in the layer and swatch names
    // and give the same tree.
    QVERIFY(doc.SaveToFile(path));
    Document loaded;
    QVERIFY(loaded.LoadFromFile(path));
    QCOMPARE(loaded._layers.size(), 1);
    QCOMPARE(loaded._layers[0]->name(), QStringLiteral("Ebene äöü ß"));
    QCOMPARE(dumpTree(loaded), dumpTree(doc));
}

void TestTransferText::readTransferFileMissing()
{
    QTemporaryDir dir;
    // A file that cannot be opened gives an empty list.
    QVERIFY(readTransferFile(dir.filePath(QStringLiteral("missing.zvj"))).isEmpty());
}

// Pieces of every size and runs of lines without a keyword, blank ones and others: the lines
// the collector keeps import to the same Document, bit for bit, as all lines of the file, also
// when the import drops each line once read.
void TestTransferText::collectorKeepsTheDocument()
{
    const char* pieces[] = {"\n", "\r\n", "\n\n\n\n", "  \t\n", "ZVEbene\n", "Ebene 1\n", "ZVObjekt\n", "ZVAuswahl\n",
                            "ja\n", "ZVKoordinaten\n", "0 10 10 0\n", "ZVFuellfarbe\n", "RGB\n", "CMYK\n", "0 0 0 100\n",
                            "255 0 0\n", "ZVStart\n", "ZVGeschlossen\n", "C 1,5 2 1.5 2 1.5 2\n", "S 4 0 4 0 4 0\n",
                            "L 3 4 3 4\n", "K 1 2 3 4 5 6 7 8 9 10\n", " C  7 7 7 7 7 7 \n", "C \n", "Layer: Kontur\n",
                            "CorelDraw\n", "ZVEnde\n", "x\n", "\xEF\xBB\xBF", "\xC3\xA4", "\xE4", "\xC2\xA0\n"};
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes;
        const int count = int(random() % 40);
        for (int k = 0; k < count; ++k)
            bytes += pieces[random() % (sizeof pieces / sizeof pieces[0])];

        // The reference lines come from the whole text at once.
        QStringList all = prepareTransferLines(bytes);
        TransferLineCollector collector;
        for (int at = 0; at < bytes.size();) {
            // Piece sizes run from 0 to 7 bytes, so empty appends and lines split anywhere are
            // covered. A zero size does not advance, and the next round draws again.
            const int size = qMin(int(random() % 8), bytes.size() - at);
            collector.append(bytes.constData() + at, size);
            at += size;
        }
        QStringList kept = collector.finish();
        // The collector may drop lines that do not change the import, but it never adds any.
        QVERIFY(kept.size() <= all.size());

        Document fromAll;
        fromAll.ReadTransferText(all);
        QStringList given = kept;
        Document fromKept;
        fromKept.ReadTransferText(kept);
        // numberUids renumbers the uids in the dump, so two separately built Documents compare
        // equal. The percent-encoded bytes are printed on failure to reproduce the input.
        QVERIFY2(numberUids(dumpDocument(fromKept)) == numberUids(dumpDocument(fromAll)), bytes.toPercentEncoding().constData());
        // Lines given up are dropped while they are read: the same Document.
        Document fromGiven;
        // The rvalue overload may drop each line once it is read. It must still build the same
        // Document.
        fromGiven.ReadTransferText(std::move(given));
        QVERIFY2(numberUids(dumpDocument(fromGiven)) == numberUids(dumpDocument(fromAll)), bytes.toPercentEncoding().constData());
    }
}

void TestTransferText::collectorDropsUnreachableLines()
{
    TransferLineCollector collector;
    // Twenty appends of one million blank lines each, after a layer keyword.
    const QByteArray blank(1000000, '\n');
    collector.append("ZVEbene\n", 8);
    for (int i = 0; i < 20; ++i)
        collector.append(blank.constData(), blank.size());
    const QByteArray tail = "ZVEbene\r\nEbene 2\r\nfree text\r\nZVObjekt";
    collector.append(tail.constData(), tail.size());
    // The twenty million blank lines come back as three. CR LF lines become "\n" lines, and the
    // last line, which has no line end, is still kept.
    const QStringList expected{"ZVEbene\n", "\n", "\n", "\n", "ZVEbene\n", "Ebene 2\n", "free text\n", "ZVObjekt\n"};
    QCOMPARE(collector.finish(), expected);
}

// The decoding of each piece into the storage of the pieces before gives what fromUtf8 gives:
// runs of ASCII of every length around the 16-byte steps, byte-order marks at the start and
// after a line end, multi-byte, four-byte and broken sequences, also just before a line end.
void TestTransferText::decodeUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray ascii = "ZVKoordinaten 0,5 10 10,25 0";
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("ASCII") << ascii;
    QTest::newRow("ASCII lines") << ascii + "\r\n" + ascii + "\n\n" + ascii;
    QTest::newRow("umlauts") << QByteArray("Ebene \xC3\xA4\xC3\xB6\xC3\xBC \xC3\x9F\r\nGr\xC3\xBCn\n");
    QTest::newRow("umlaut after 15, 16, 17 bytes") << ascii.left(15) + "\xC3\xA4\n" + ascii.left(16) + "\xC3\xA4\n"
                                                   + ascii.left(17) + "\xC3\xA4" + ascii;
    QTest::newRow("four-byte sequence") << "a\n\xF0\x9F\x98\x80" + ascii + "\n";
    QTest::newRow("byte-order mark at the start") << "\xEF\xBB\xBF" + ascii + "\n";
    QTest::newRow("two byte-order marks at the start") << "\xEF\xBB\xBF\xEF\xBB\xBF" + ascii;
    QTest::newRow("byte-order mark after a line end") << ascii + "\n\xEF\xBB\xBF" + ascii + "\n\xEF\xBB\xBF";
    QTest::newRow("Latin-1 byte") << "Ebene \xE4\r\n" + ascii;
    QTest::newRow("lone continuation byte") << ascii + "\x80\x80\n";
    QTest::newRow("sequence cut by a line end") << ascii + "\xE2\x82\n\xC3" + "\n\xA4" + ascii;
    QTest::newRow("sequence cut at the end") << ascii + "\n" + ascii + "\xF0\x9F\x98";
    QTest::newRow("overlong and surrogate") << "\xC0\xAF\n\xED\xA0\x80\n\xF4\x90\x80\x80\n" + ascii;
    QTest::newRow("zero bytes") << ascii + QByteArray(3, '\0') + "\xC3\xA4" + QByteArray(20, '\0');
}

void TestTransferText::decodeUtf8()
{
    QFETCH(QByteArray, bytes);
    const QString expected = QString::fromUtf8(bytes.constData(), bytes.size());

    QString fresh;
    ::decodeUtf8(bytes.constData(), bytes.size(), fresh);
    QCOMPARE(fresh, expected);

    // Into the storage of a larger text decoded before: the same text, in the same storage.
    QString reused = QString(bytes.size() + 100, QLatin1Char('x'));
    const QChar* storage = reused.constData();
    ::decodeUtf8(bytes.constData(), bytes.size(), reused);
    QCOMPARE(reused, expected);
    // The same pointer shows the decoder reused the storage instead of allocating.
    QCOMPARE(reused.constData(), storage);
}

void TestTransferText::decodeUtf8Random()
{
    const QByteArray pieces[] = {"a", "ZVEbene 12,5", "\n", "\r\n", " ", "0123456789abcdef", "\xC3\xA4", "\xE2\x82\xAC",
                                 "\xF0\x9F\x98\x80", "\xEF\xBB\xBF", "\xE4", "\x80", "\xE2\x82", "\xF0", "\xC2\xA0",
                                 QByteArray(1, '\0')};
    std::mt19937 random(11);
    // One output string is reused across all rounds, so it shrinks and grows from round to round.
    QString out;
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes;
        const int count = int(random() % 24);
        for (int k = 0; k < count; ++k)
            bytes += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        ::decodeUtf8(bytes.constData(), bytes.size(), out);
        QVERIFY2(out == QString::fromUtf8(bytes.constData(), bytes.size()), bytes.toPercentEncoding().constData());
    }
}

// A text whose lines all start with a keyword, or whose other lines come one at a time, keeps
// every line: the collector gives the lines of prepareTransferLines, read in pieces of every
// size, small or larger than the lines.
void TestTransferText::collectorKeepsEveryKeywordLine()
{
    const char* keywords[] = {"Layer: ", "ZVAuswahl", " ZVKoordinaten 1,5 2", "C 1 2 3 4 5 6"};
    const char* junk[] = {" ", "\t", ",", "7", "x", "\xC3\xA4", "\xE4", "\xE2\x82", "\xEF\xBB\xBF", "\xC2\xA0",
                          "\r", "0123456789abcdef0123"};
    const char* ends[] = {"\n", "\r\n"};
    std::mt19937 random(13);
    for (int i = 0; i < 2000; ++i) {
        // About one text in four starts with a byte-order mark.
        QByteArray bytes = random() % 4 == 0 ? "\xEF\xBB\xBF" : "";
        const int lines = int(random() % 12);
        for (int l = 0; l < lines; ++l) {
            // Even-numbered lines always start with a keyword, and odd ones only half the time.
            // This mixes keyword lines with other lines that come one at a time.
            if (l % 2 == 0 || random() % 2 == 0)
                bytes += keywords[random() % (sizeof keywords / sizeof keywords[0])];
            for (int k = int(random() % 6); k > 0; --k)
                bytes += junk[random() % (sizeof junk / sizeof junk[0])];
            if (l + 1 < lines || random() % 2 == 0)
                bytes += ends[random() % 2];
        }

        TransferLineCollector collector;
        // Pieces of at most 7 bytes split inside lines. Pieces of up to 199 bytes often hold
        // several lines.
        const int largest = random() % 2 == 0 ? 8 : 200;
        for (int at = 0; at < bytes.size();) {
            const int size = qMin(int(random() % largest), bytes.size() - at);
            collector.append(bytes.constData() + at, size);
            at += size;
        }
        QVERIFY2(collector.finish() == prepareTransferLines(bytes), bytes.toPercentEncoding().constData());
    }
}

void TestTransferText::overlongLineReadsAsEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("readsAs");   // the text whose lines the collector gives
    // One byte over the limit that the collector accepts for one line, and one line exactly at it.
    const QByteArray over(kTransferLineMaxBytes + 1, 'x');
    const QByteArray atLimit(kTransferLineMaxBytes, 'x');
    QByteArray crOnly;
    // Without LF, CR is not a line end, so this whole text is a single line that grows past the
    // limit.
    while (crOnly.size() <= kTransferLineMaxBytes)
        crOnly += "ZVEbene\rEbene 1\rZVObjekt\r";
    QTest::newRow("alone, no line end") << over << QByteArray("\n");
    QTest::newRow("at the limit") << atLimit << atLimit;
    QTest::newRow("at the limit, CR LF") << atLimit + "\r\nZVEbene\n" << atLimit + "\r\nZVEbene\n";
    QTest::newRow("a layer's name") << "ZVEbene\n" + over + "\nZVObjekt\n" << QByteArray("ZVEbene\n\nZVObjekt\n");
    QTest::newRow("last line") << "ZVEbene\nEbene 1\n" + over << QByteArray("ZVEbene\nEbene 1\n\n");
    QTest::newRow("CR LF") << over + "\r\nZVEbene\nE\n" << QByteArray("\nZVEbene\nE\n");
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + over + "\nZVEbene\n" << QByteArray("\nZVEbene\n");
    QTest::newRow("byte-order mark after it") << over + "\n\xEF\xBB\xBFZVEbene\n"
                                              << QByteArray("\n\xEF\xBB\xBFZVEbene\n");
    // The single overlong line reads as one empty line, while the short CR-only text below is kept
    // as it is.
    QTest::newRow("CR-only line ends") << crOnly << QByteArray("\n");
    QTest::newRow("CR-only line ends, short") << QByteArray("ZVEbene\rEbene 1\rZVObjekt\r")
                                              << QByteArray("ZVEbene\rEbene 1\rZVObjekt\r");
    // Two overlong lines in a row each become their own empty line.
    QTest::newRow("two in a row") << over + "\n" + over + "\nZVEbene\n" << QByteArray("\n\nZVEbene\n");
}

// A line longer than any the plug-in writes is dropped as it arrives and reads as an empty line,
// whether the file comes in the reader's pieces or in one; shorter lines as before.
void TestTransferText::overlongLineReadsAsEmpty()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, readsAs);
    const QStringList expected = prepareTransferLines(readsAs);

    TransferLineCollector whole;
    // One append of everything, then the file's own 64 KiB pieces, so an overlong line may span
    // several appends.
    whole.append(bytes.constData(), bytes.size());
    QCOMPARE(whole.finish(), expected);

    TransferLineCollector pieces;
    // Piece boundaries at multiples of 65536 cut through the overlong lines.
    for (int at = 0; at < bytes.size(); at += 65536)
        pieces.append(bytes.constData() + at, qMin(65536, bytes.size() - at));
    QCOMPARE(pieces.finish(), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orbek.zvj"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QStringList lines;
    int error = -1;
    // Success with error 0: an overlong line is dropped, not refused.
    QVERIFY(readTransferFile(path, true, &lines, &error));
    QCOMPARE(error, 0);
    QCOMPARE(lines, expected);
    Document fromFile;
    fromFile.ReadTransferText(std::move(lines));
    Document fromExpected;
    fromExpected.ReadTransferText(prepareTransferLines(readsAs));
    // Importing the file's lines must give the same Document as importing the text they read as.
    QCOMPARE(numberUids(dumpDocument(fromFile)), numberUids(dumpDocument(fromExpected)));
}

// Larger than the limit: not read (the file is sparse: it takes no room on the disk).
void TestTransferText::transferFileOverTheLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orbek.zvj"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ZVEbene\nx\n");
    // resize extends the file past kTransferTextMaxBytes without writing the bytes.
    QVERIFY(file.resize(kTransferTextMaxBytes + 1));
    file.close();

    // The list starts non-empty to show that a refused read clears it.
    QStringList lines{QStringLiteral("old")};
    int error = 0;
    QVERIFY(!readTransferFile(path, true, &lines, &error));
    QCOMPARE(error, EFBIG);
    // The read is refused with EFBIG and no lines, even though the file starts with valid keyword
    // lines.
    QVERIFY(lines.isEmpty());
}

// Lines that add a layer, object, fill colour, sub-path or node count; others (and node lines
// without numbers) do not. Past the limit the collector takes nothing more.
void TestTransferText::collectorCountsElements()
{
    // A limit of five elements, given as the second argument.
    TransferLineCollector collector(false, 5);
    // ZVEbene, ZVObjekt, ZVFuellfarbe and ZVStart count four. The name "E" and "C " without
    // numbers count none.
    QVERIFY(collector.append("ZVEbene\nE\nZVObjekt\nZVFuellfarbe\nC \nZVStart\n", 43));
    QVERIFY(!collector.tooManyElements());
    QVERIFY(collector.append(" L 1 2 3 4\n", 11));
    QVERIFY(!collector.tooManyElements());
    // The K node is the sixth element, so append returns false and the collector is marked as over
    // the limit.
    QVERIFY(!collector.append("K 1 2 3 4 5 6 7 8 9 10\n", 23));
    QVERIFY(collector.tooManyElements());
    // Once over the limit, every further append is refused.
    QVERIFY(!collector.append("ZVEbene\n", 8));
}

// Keyword lines that set a value (a layer's name, an object's selection or box, a sub-path's
// closing) count towards the limit too: each is kept as a line.
void TestTransferText::collectorCountsKeywordLines()
{
    // A limit of three, here reached only by keyword lines that set values.
    TransferLineCollector collector(false, 3);
    // The name, the selection and the closing make three, which is exactly the limit.
    QVERIFY(collector.append("Layer: x\nZVAuswahl\nja\nZVGeschlossen\nnein\n", 41));
    QVERIFY(!collector.tooManyElements());
    // The box is the fourth, which exceeds the limit. limitExceeded names the kind of limit that
    // was hit.
    QVERIFY(!collector.append("ZVKoordinaten\n1 2 3 4\n", 22));
    QCOMPARE(collector.limitExceeded(), TransferLimit::Elements);
}

void TestTransferText::perKindLimits_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("layers");
    QTest::addColumn<int>("colours");
    // Each kind has its own limit. One over either limit fails the read, and the rows then expect
    // nothing imported.
    const int maxLayers = kTransferTextMaxLayers;
    const int maxColours = kTransferTextMaxFillColours;
    QTest::newRow("layers at the limit") << transferTextOfLayers(maxLayers) << int(TransferLimit::None) << maxLayers << 0;
    QTest::newRow("layers over the limit") << transferTextOfLayers(maxLayers + 1) << int(TransferLimit::Layers) << 0 << 0;
    QTest::newRow("colours at the limit")
        << transferTextOfFillColours(maxColours) << int(TransferLimit::None) << 1 << maxColours;
    QTest::newRow("colours over the limit")
        << transferTextOfFillColours(maxColours + 1) << int(TransferLimit::FillColours) << 0 << 0;
    // The file ends in a fill colour without its values: white, one colour more.
    QTest::newRow("colours at the limit and a fill at the end")
        << transferTextOfFillColours(maxColours) + "ZVFuellfarbe\nunbenannt" << int(TransferLimit::FillColours) << 0 << 0;
    // Fill colours that repeat one colour count once (twice as many fill lines as the limit).
    QTest::newRow("one colour repeated")
        << "ZVEbene\nE\nZVObjekt\n" + QByteArray("ZVFuellfarbe\nunbenannt\nRGB\n1 2 3\n").repeated(2 * kTransferTextMaxFillColours)
        << int(TransferLimit::None) << 1 << 1;
    // In the dialect of the other host the values follow the fill line's name: still counted.
    QByteArray corel = "CorelDraw\nZVEbene\nE\nZVObjekt\n";
    // k from 0 to maxColours gives maxColours + 1 distinct RGB triples. For example, k = 300
    // writes "44 1 0".
    for (int k = 0; k <= maxColours; ++k) {
        // In this dialect the values follow the name directly, with no model line, and each
        // distinct triple must still count as a colour.
        corel += "ZVFuellfarbe\nx\n" + QByteArray::number(k & 255) + ' ' + QByteArray::number((k >> 8) & 255) + ' '
                 + QByteArray::number(k >> 16) + "\n";
    }
    QTest::newRow("colours of the other dialect over the limit") << corel << int(TransferLimit::FillColours) << 0 << 0;
    // One colour written with blanks that vary from fill to fill: 110000 spellings, one colour.
    QByteArray spaced = "ZVEbene\nE\nZVObjekt\n";
    // Each k gives a different spelling of the same colour "1 2 3". The blanks come from k's
    // decimal digits 0 to 5, so no two of the 110000 spellings are equal.
    for (int k = 0; k < 110000; ++k) {
        // blanks(digit, least) returns the given decimal digit of k plus least spaces. For k =
        // 12345, blanks(0,0) gives 5 spaces and blanks(2,1) gives 4.
        const auto blanks = [k](int digit, int least) {
            int d = k;
            for (int i = 0; i < digit; ++i)
                d /= 10;
            return QByteArray(d % 10 + least, ' ');
        };
        // least is 1 between numbers so they never run together. The spaces around "RGB" and the
        // line ends can be zero.
        spaced += "ZVFuellfarbe\nunbenannt\n" + blanks(4, 0) + "RGB" + blanks(5, 0) + "\n" + blanks(0, 0) + "1" + blanks(1, 1)
                  + "2" + blanks(2, 1) + "3" + blanks(3, 0) + "\n";
    }
    // Spelling differences vanish once lines are simplified, so all of them count as one colour.
    QTest::newRow("one colour written with varying blanks") << spaced << int(TransferLimit::None) << 1 << 1;
}

// A file just within the limit on layers or distinct fill colours reads as before; one more
// layer or colour and it is refused as too large, naming the limit.
void TestTransferText::perKindLimits()
{
    QFETCH(QByteArray, text);
    QFETCH(int, limit);
    QFETCH(int, layers);
    QFETCH(int, colours);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orbek.zvj"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), qint64(text.size()));
    }
    QStringList lines;
    int error = 0;
    // hit starts at a value other than None, so the test sees that readTransferFile writes it on
    // success too.
    TransferLimit hit = TransferLimit::Elements;
    // The last argument receives the kind of limit that stopped the read, or None.
    const bool read = readTransferFile(path, true, &lines, &error, false, &hit);
    QCOMPARE(int(hit), limit);
    // A refused read must fail with EFBIG, hand back no lines, and report the expected kind.
    if (limit != int(TransferLimit::None)) {
        QVERIFY(!read);
        QCOMPARE(error, EFBIG);
        QVERIFY(lines.isEmpty());
        return;
    }
    QVERIFY(read);
    Document doc;
    doc.ReadTransferText(std::move(lines));
    QCOMPARE(doc._layers.size(), layers);
    QCOMPARE(doc._colors.size(), colours);
    // The same Document as from all lines of the file.
    QStringList all = prepareTransferLines(text);
    Document fromAll;
    fromAll.ReadTransferText(all);
    // Lines collected under the limits must import to the same Document as all prepared lines.
    QCOMPARE(numberUids(dumpDocument(doc)), numberUids(dumpDocument(fromAll)));
}

void TestTransferText::marksDefault()
{
    Document doc;
    QStringList lines = readTransferFile(dataFile(QStringLiteral("marks_default.zvj")));
    QVERIFY(!lines.isEmpty());
    doc.ReadTransferText(lines);

    // The marks file sets both flags and the mark geometry. Fractional distances are checked to
    // 1e-6, and the artwork size to 1e-3.
    QVERIFY(doc._passerFound);
    QVERIFY(doc._usePassermarks);
    QVERIFY(qAbs(doc._passerXOrigin - -30.0) < 1e-6);
    QVERIFY(qAbs(doc._passerXLength - 3.0) < 1e-6);
    QVERIFY(qAbs(doc._passerYOrigin - 30.0) < 1e-6);
    QVERIFY(qAbs(doc._passerYLength - -3.0) < 1e-6);
    QVERIFY(qAbs(doc._passerMarkLength - 25.0) < 1e-6);
    QVERIFY(qAbs(doc._passerThickness - 0.1) < 1e-6);
    QVERIFY2(qAbs(doc._passerXDistance - 130.556) < 1e-6, qPrintable(QString::number(doc._passerXDistance, 'g', 17)));
    QVERIFY2(qAbs(doc._passerYDistance - 95.278) < 1e-6, qPrintable(QString::number(doc._passerYDistance, 'g', 17)));
    QCOMPARE(doc._naturalWidth, 134);
    QCOMPARE(doc._naturalHeight, 99);
    QVERIFY(qAbs(doc._artworkWidth - 133.506) < 1e-3);
    QVERIFY(qAbs(doc._artworkHeight - 98.228) < 1e-3);

    QCOMPARE(doc._colors.size(), 9);
    int markOnly = 0;
    for (const ZVObjectColor* entry : doc._colors) {
        // Of the nine colour entries, the blue one is used outside the mark layer and the other
        // eight only on it.
        if (entry->color() == QColor::fromRgb(0, 0, 255))
            QVERIFY(!entry->_markLayerOnly);
        else
            markOnly += entry->_markLayerOnly ? 1 : 0;
    }
    QCOMPARE(markOnly, 8);
}

void TestTransferText::marksWithoutId7()
{
    QFile file(dataFile(QStringLiteral("marks_default.zvj")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // Give the id-7 mark the unused id 9.
    const QByteArray from = "RGB\r\n7 0 0\r\n";
    QVERIFY(bytes.contains(from));
    bytes.replace(from, "RGB\r\n9 0 0\r\n");

    Document doc;
    QStringList lines = prepareTransferLines(bytes);
    doc.ReadTransferText(lines);
    QVERIFY(doc._passerFound);
    // Without a mark of id 7 the marks are still found but not turned on.
    QVERIFY(!doc._usePassermarks);
}

void TestTransferText::marksAfterSaveAndLoad()
{
    Document doc;
    QStringList lines = readTransferFile(dataFile(QStringLiteral("marks_default.zvj")));
    doc.ReadTransferText(lines);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marks.zvf"));
    // Saving and loading must keep the marks flags, distances, mark size and natural size read
    // from the file.
    QVERIFY(doc.SaveToFile(path));
    Document loaded;
    QVERIFY(loaded.LoadFromFile(path));
    QVERIFY(loaded._passerFound);
    QVERIFY(loaded._usePassermarks);
    QVERIFY(qAbs(loaded._passerXDistance - 130.556) < 1e-6);
    QVERIFY(qAbs(loaded._passerYDistance - 95.278) < 1e-6);
    QVERIFY(qAbs(loaded._passerMarkLength - 25.0) < 1e-6);
    QVERIFY(qAbs(loaded._passerThickness - 0.1) < 1e-6);
    QCOMPARE(loaded._naturalWidth, 134);
    QCOMPARE(loaded._naturalHeight, 99);
}

// Runs the tests with a QCoreApplication, since none of them needs a GUI.
QTEST_GUILESS_MAIN(TestTransferText)
#include "tst_transfertext.moc"
