/*
 * Exercises Document's SVG input at three levels: ReadSvgPath for path data, CollectSvgPaths for
 * which elements count and what fill they carry, and ReadSvg for whole files. At the whole-file
 * level it checks layers, colour entries, natural and job size, the DataChanged signal, the
 * selection mark, and the TransferLimit returned when the nesting, element or entity-expansion
 * limit is hit. Results are compared as text: dumpTree for one layer's objects and sub-paths,
 * dumpDocument passed through numberUids when two whole reads must match. Many tests also read the
 * same text through readSvgThroughDom and require an identical dump, for handwritten cases and for
 * 400 seeded random mutations of one file. Each slot builds its own Document, so nothing carries
 * over between slots.
 */
#include "svgdomwalk.h"
#include "treedump.h"

#include "model/document.h"
#include "model/inputguard.h"
#include "model/svgreader.h"
#include "model/transferlimits.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "support/documentdump.h"

#include <QDomDocument>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

#include <random>

namespace {

// The dump of a Document holding one white object in an unnamed layer, before the sub-paths.
const QString kWhite = QStringLiteral(": rgb(255,255,255) box(0,0,0,0)");

// Feeds d alone through ReadSvgPath into a fresh Document; old selects the scaling shown in
// oldUnits, where 35.4331 becomes 10 and 354.331 becomes 100.
QString readPath(const QString& d, bool old = false)
{
    Document doc;
    SvgPathRecord record;
    record.d = d;
    doc.ReadSvgPath(record, old);
    return dumpTree(doc);
}

// The root declares the SVG and inkscape namespaces; rootAttributes lands in the root tag for
// version attributes or further namespace declarations.
QString svg(const QString& body, const QString& rootAttributes = QString())
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" %1>%2</svg>")
        .arg(rootAttributes, body);
}

// A null style leaves the attribute out, while an empty non-null one writes style="".
QString pathElement(const QString& d, const QString& style = QString())
{
    if (style.isNull())
        return QStringLiteral("<path d=\"%1\"/>").arg(d);
    return QStringLiteral("<path style=\"%1\" d=\"%2\"/>").arg(style, d);
}

// Writes levels opening tags, inner, then levels closing tags; for "g" the reserve is exactly the
// 7 characters of "<g>" and "</g>" per level.
QString nested(const QString& element, int levels, const QString& inner)
{
    QString text;
    text.reserve(levels * (2 * element.size() + 5) + inner.size());
    for (int i = 0; i < levels; ++i)
        text += QLatin1Char('<') + element + QLatin1Char('>');
    text += inner;
    for (int i = 0; i < levels; ++i)
        text += QStringLiteral("</") + element + QLatin1Char('>');
    return text;
}

// Parses without namespace processing and runs only the collection step; the caller owns the
// records, so they are deleted once their fills are copied.
QList<QColor> collectedFills(const QString& text)
{
    QDomDocument dom;
    dom.setContent(text, false);
    Document doc;
    QList<SvgPathRecord*> records;
    doc.CollectSvgPaths(dom.documentElement(), records);
    QList<QColor> fills;
    for (const SvgPathRecord* r : records)
        fills << r->fill;
    qDeleteAll(records);
    return fills;
}

// Both helpers end in numberUids(dumpDocument(...)), so a DOM read and a stream read of one text
// give equal strings when they build the same document.
QString readThroughDom(const QString& text)
{
    Document doc;
    readSvgThroughDom(doc, text);
    return numberUids(dumpDocument(doc));
}

QString readSvg(const QString& text)
{
    Document doc;
    doc.ReadSvg(text);
    return numberUids(dumpDocument(doc));
}

// Each object as its fill, "*" when it is selected, and the x ends of its sub-paths' last nodes.
QString objectsBySelection(const Document& doc)
{
    QStringList objects;
    for (const ZVLayer* layer : doc._layers) {
        for (const ZVObject* object : layer->objects()) {
            // An invalid colour prints as "none", as unfilled paths get.
            QString text = (object->color().isValid() ? object->color().name() : QStringLiteral("none"))
                           + QLatin1String(object->isSelected() ? "*" : "");
            for (const ZVSubPath* subPath : object->subPaths())
                text += QLatin1Char(' ') + QString::number(subPath->nodes().last()->p3X());
            objects << text;
        }
    }
    return objects.join(QStringLiteral(" | "));
}

// Totals sub-paths across all layers and objects; 0 for a document without layers.
int subPathCount(const Document& doc)
{
    int count = 0;
    for (const ZVLayer* layer : doc._layers)
        for (const ZVObject* object : layer->objects())
            count += object->subPaths().size();
    return count;
}

} // namespace

class TestSvgReader : public QObject
{
    Q_OBJECT

private slots:
    // Only silences the "zolvane." logging categories; there is no shared fixture.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false")); }

    void pathData_data();
    void pathData();
    void curves_data();
    void curves();
    void oldUnits_data();
    void oldUnits();
    void termination_data();
    void termination();
    void wholeFile();
    void oldFileWholeFile();
    void versionRule_data();
    void versionRule();
    void fills_data();
    void fills();
    void unfilledPathsShareOneEntry();
    void whichPathsCount();
    void grouping_data();
    void grouping();
    void noPath();
    void selectionMark_data();
    void selectionMark();
    void unmarkedHandoverUnchanged();
    void depthLimit_data();
    void depthLimit();
    void veryDeepNesting();
    void truncatedFile();
    void entityNestingRejected();
    void sameAsDomWalk_data();
    void sameAsDomWalk();
    void sameAsDomWalkMutated();
    void elementLimits_data();
    void elementLimits();
    void fillColourLimit();
};

void TestSvgReader::pathData_data()
{
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("tree");

    // In the dump, "open[...]" lists a sub-path's nodes as start>end with L for a line; relative l
    // adds to the current point: 10+30 and 20+40 give 40,60.
    QTest::newRow("absolute line") << "M 10,20 L 30,40" << kWhite + " open[10,20>30,40L]";
    QTest::newRow("relative line") << "m 10,20 l 30,40" << kWhite + " open[10,20>40,60L]";
    // Extra pairs after a move draw lines, relative after m: from 10,20 by 30,40 to 40,60, then by
    // 50,60 to 90,120.
    QTest::newRow("pairs after M draw lines") << "M 10,20 30,40 50,60"
                                              << kWhite + " open[10,20>30,40L 30,40>50,60L]";
    QTest::newRow("pairs after m draw relative lines") << "m 10,20 30,40 50,60"
                                                       << kWhite + " open[10,20>40,60L 40,60>90,120L]";
    // Both spellings trace the same rectangle: h -50 from x 50 returns to 0, and Z or z adds the
    // side 0,20>0,0.
    const QString rectangle = kWhite + " open[0,0>50,0L 50,0>50,20L 50,20>0,20L 0,20>0,0L]";
    QTest::newRow("absolute H V Z") << "M 0,0 H 50 V 20 H 0 Z" << rectangle;
    QTest::newRow("relative h v z") << "m 0,0 h 50 v 20 h -50 z" << rectangle;
    // The contour already ends at its start, so Z adds no segment, and the sub-path still prints
    // as open.
    QTest::newRow("Z adds nothing on a closed contour") << "M 0,0 L 10,0 L 0,0 Z"
                                                        << kWhite + " open[0,0>10,0L 10,0>0,0L]";
    // After z the current point is the sub-path start 10,10, so m 20,0 starts the next sub-path at
    // 30,10.
    QTest::newRow("z returns to the sub-path start")
        << "m 10,10 h 10 v 10 h -10 z m 20,0 h 5"
        << kWhite + " open[10,10>20,10L 20,10>20,20L 20,20>10,20L 10,20>10,10L] open[30,10>35,10L]";
    QTest::newRow("mixed cases") << "M 10,10 l 5,0 L 0,0" << kWhite + " open[10,10>15,10L 15,10>0,0L]";
    // A drawing command after z continues the same sub-path from its start rather than opening a
    // new one.
    QTest::newRow("drawing after z continues from the start")
        << "M 0,0 L 10,0 L 10,10 z l 0,-5"
        << kWhite + " open[0,0>10,0L 10,0>10,10L 10,10>0,0L 0,0>0,-5L]";
    // Commas with nothing between them are skipped, and the unpaired 50 is dropped.
    QTest::newRow("empty pieces dropped") << "M ,10,,20, L 30,40,50" << kWhite + " open[10,20>30,40L]";
    QTest::newRow("runs of spaces") << "  M   1,2    L  3,4  " << kWhite + " open[1,2>3,4L]";
}

void TestSvgReader::pathData()
{
    QFETCH(QString, d);
    QFETCH(QString, tree);
    QCOMPARE(readPath(d), tree);
}

void TestSvgReader::curves_data()
{
    QTest::addColumn<QString>("d");
    // Relative offsets count from each segment's start: the second starts at 10,0, so 0,5 10,5
    // 10,0 become 10,5 20,5 20,0, as in the absolute row.
    QTest::newRow("absolute") << "M 0,0 C 0,5 10,5 10,0 10,5 20,5 20,0";
    QTest::newRow("relative, offsets from each segment's start") << "m 0,0 c 0,5 10,5 10,0 0,5 10,5 10,0";
}

void TestSvgReader::curves()
{
    QFETCH(QString, d);
    Document doc;
    SvgPathRecord record;
    record.d = d;
    doc.ReadSvgPath(record, false);

    const QList<ZVNode*>& nodes = doc._layers[0]->objects()[0]->subPaths()[0]->nodes();
    QCOMPARE(nodes.size(), 2);
    const QPointF expected[2][4] = {{{0, 0}, {0, 5}, {10, 5}, {10, 0}}, {{10, 0}, {10, 5}, {20, 5}, {20, 0}}};
    for (int k = 0; k < 2; ++k) {
        QCOMPARE(QPointF(nodes[k]->p0X(), nodes[k]->p0Y()), expected[k][0]);
        QCOMPARE(QPointF(nodes[k]->p1X(), nodes[k]->p1Y()), expected[k][1]);
        QCOMPARE(QPointF(nodes[k]->p2X(), nodes[k]->p2Y()), expected[k][2]);
        QCOMPARE(QPointF(nodes[k]->p3X(), nodes[k]->p3Y()), expected[k][3]);
        QVERIFY(!nodes[k]->isLine());
    }
}

void TestSvgReader::oldUnits_data()
{
    QTest::addColumn<QString>("d");
    // With old set, coordinates are divided by 3.54331: 35.4331,70.8662 gives 10,20; h 318.8979
    // adds 90 to reach 100, and v 283.4648 adds 80.
    QTest::newRow("absolute") << "M 35.4331,70.8662 H 354.331 V 354.331";
    QTest::newRow("relative") << "m 35.4331,70.8662 h 318.8979 v 283.4648";
}

void TestSvgReader::oldUnits()
{
    QFETCH(QString, d);
    Document doc;
    SvgPathRecord record;
    record.d = d;
    doc.ReadSvgPath(record, true);

    const QList<ZVNode*>& nodes = doc._layers[0]->objects()[0]->subPaths()[0]->nodes();
    QCOMPARE(nodes.size(), 2);
    // Node k runs from points[k] to points[k+1]; the tolerance absorbs rounding from the division.
    const QPointF points[3] = {{10, 20}, {100, 20}, {100, 100}};
    for (int k = 0; k < 2; ++k) {
        QVERIFY(qAbs(nodes[k]->p0X() - points[k].x()) < 1e-9);
        QVERIFY(qAbs(nodes[k]->p0Y() - points[k].y()) < 1e-9);
        QVERIFY(qAbs(nodes[k]->p3X() - points[k + 1].x()) < 1e-9);
        QVERIFY(qAbs(nodes[k]->p3Y() - points[k + 1].y()) < 1e-9);
    }
}

void TestSvgReader::termination_data()
{
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("tree");

    // Coordinates without a command before them are skipped, both after Z and before the first M.
    QTest::newRow("coordinate after Z") << "M 0,0 L 10,0 Z 5,5" << kWhite + " open[0,0>10,0L 10,0>0,0L]";
    QTest::newRow("coordinate before the first command") << "5,5 M 0,0 L 1,0" << kWhite + " open[0,0>1,0L]";
    // A number glued to its letter is not read, so no sub-path starts.
    QTest::newRow("letter glued to its number") << "m10,20" << kWhite;
    QTest::newRow("single number for a pair") << "M 10" << kWhite;
    // An incomplete command leaves no node; the next letter continues from the current point.
    QTest::newRow("incomplete c") << "C 1,2 3,4" << kWhite;
    QTest::newRow("incomplete c before a letter") << "M 0,0 C 1,2 3,4 L 5,5" << kWhite + " open[0,0>5,5L]";
    // Expected is a single curve node ending at 6,6, without the L mark.
    QTest::newRow("bad pair in c") << "M 0,0 C 1,2 3 4,4 5,5 6,6" << kWhite + " open[0,0>6,6]";
    // Q and A are not supported: their numbers are skipped up to the next letter, and drawing
    // starts at 0,0 when no M came first.
    QTest::newRow("unsupported command skipped") << "Q 1,2 3,4 L 5,5" << kWhite + " open[0,0>5,5L]";
    QTest::newRow("arc skipped") << "M 0,0 A 5,5 0 0,1 10,0 L 1,1" << kWhite + " open[0,0>1,1L]";
    QTest::newRow("extra pieces ignored") << "L 1,2,3" << kWhite + " open[0,0>1,2L]";
    // With nan and inf, the line ends at 0,0.
    QTest::newRow("non-finite numbers") << "M 0,0 L nan,inf" << kWhite + " open[0,0>0,0L]";
    // Coordinates are clamped to ±1000000, and relative steps add to the clamped point:
    // 900000+900000 gives 1000000, then −100 gives 999900.
    QTest::newRow("coordinates clamped") << "M 1e300,0 L -1e300,0" << kWhite + " open[1000000,0>-1000000,0L]";
    QTest::newRow("relative steps clamped") << "M 900000,0 l 900000,0 l -100,0"
                                            << kWhite + " open[900000,0>1000000,0L 1000000,0>999900,0L]";
    // Empty or letter-only data still yields the white object, just without sub-paths.
    QTest::newRow("empty d") << "" << kWhite;
    QTest::newRow("only letters") << "M L Z z c" << kWhite;
}

void TestSvgReader::termination()
{
    QFETCH(QString, d);
    QFETCH(QString, tree);
    QCOMPARE(readPath(d), tree);
}

void TestSvgReader::wholeFile()
{
    Document doc;
    // Set to the opposite of what ReadSvg leaves, so the reset below is visible.
    doc._usePassermarks = true;
    doc._sameDistance = false;
    QSignalSpy changed(&doc, &Document::DataChanged);
    doc.ReadSvg(QStringLiteral("<svg><path d=\"M 0,0 H 50 V 20 H 0 Z\"/></svg>"));

    QCOMPARE(doc._layers.size(), 1);
    QVERIFY(doc._layers[0]->cutEnabled());
    QCOMPARE(doc._layers[0]->name(), QString());
    QCOMPARE(doc._layers[0]->objects().size(), 1);
    const ZVObject* object = doc._layers[0]->objects()[0];
    QCOMPARE(object->subPaths().size(), 1);
    QCOMPARE(object->subPaths()[0]->nodes().size(), 4);
    // The Z-closed rectangle still has isClosed false; its closing side is a plain line node.
    QVERIFY(!object->subPaths()[0]->isClosed());
    for (const ZVNode* node : object->subPaths()[0]->nodes())
        QVERIFY(node->isLine());
    QCOMPARE(doc._colors.size(), 1);
    QCOMPARE(doc._colors[0]->color(), QColor::fromRgb(255, 255, 255));
    QVERIFY(doc._colors[0]->cutEnabled());
    QVERIFY(!doc._colors[0]->isCMYK());
    // The object is linked to its single colour entry through the entry's uid.
    QCOMPARE(object->colorUID(), doc._colors[0]->uid());
    QCOMPARE(object->color(), QColor::fromRgb(255, 255, 255));

    // Natural and job size are the drawing's 50 by 20 extent.
    QCOMPARE(doc._naturalWidth, 50);
    QCOMPARE(doc._naturalHeight, 20);
    QCOMPARE(doc._jobWidth, 50);
    QCOMPARE(doc._jobHeight, 20);
    QCOMPARE(doc._positionRight, 5);
    QCOMPARE(doc._positionBottom, 5);
    QVERIFY(!doc._usePassermarks);
    QVERIFY(doc._sameDistance);
    QCOMPARE(changed.count(), 1);
}

// The version attribute selects the old scaling, and the drawing is then moved to the origin: the
// scaled points 10,20, 100,20 and 100,100 become 0,0, 90,0 and 90,80, hence 90 by 80.
void TestSvgReader::oldFileWholeFile()
{
    Document doc;
    doc.ReadSvg(svg(pathElement(QStringLiteral("M 35.4331,70.8662 H 354.331 V 354.331")),
                    QStringLiteral("inkscape:version=\"0.91 r13725\"")));
    const QList<ZVNode*>& nodes = doc._layers[0]->objects()[0]->subPaths()[0]->nodes();
    QCOMPARE(nodes.size(), 2);
    QVERIFY(qAbs(nodes[0]->p0X()) < 1e-9 && qAbs(nodes[0]->p0Y()) < 1e-9);
    QVERIFY(qAbs(nodes[1]->p0X() - 90) < 1e-9 && qAbs(nodes[1]->p0Y()) < 1e-9);
    QVERIFY(qAbs(nodes[1]->p3X() - 90) < 1e-9 && qAbs(nodes[1]->p3Y() - 80) < 1e-9);
    QCOMPARE(doc._naturalWidth, 90);
    QCOMPARE(doc._naturalHeight, 80);
}

void TestSvgReader::versionRule_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("old");

    // Rows marked old expect the old scaling; a missing attribute reads as not old.
    QTest::newRow("0.91") << "inkscape:version=\"0.91 r13725\"" << true;
    QTest::newRow("0.48.5") << "inkscape:version=\"0.48.5 r10040\"" << true;
    QTest::newRow("ab.cd") << "inkscape:version=\"ab.cd\"" << true;
    QTest::newRow("0.92.3") << "inkscape:version=\"0.92.3 (2405546, 2018-03-11)\"" << false;
    QTest::newRow("1.2") << "inkscape:version=\"1.2\"" << false;
    QTest::newRow("0") << "inkscape:version=\"0\"" << false;
    QTest::newRow("missing") << "" << false;
}

void TestSvgReader::versionRule()
{
    QFETCH(QString, attribute);
    QFETCH(bool, old);

    Document doc;
    doc.ReadSvg(svg(pathElement(QStringLiteral("M 0,0 H 354.331")), attribute));
    // A line to x 354.331 gives natural width 100 with the old scaling and 355 without it.
    QCOMPARE(doc._naturalWidth, old ? 100 : 355);
}

void TestSvgReader::fills_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("fill");

    // Without a fill property the fill is white; none and url() give an invalid colour.
    QTest::newRow("no style") << QString() << QColor::fromRgb(255, 255, 255);
    QTest::newRow("other properties only") << "stroke:#000000;stroke-width:1" << QColor::fromRgb(255, 255, 255);
    QTest::newRow("none") << "fill:none" << QColor();
    QTest::newRow("url") << "fill:url(#g)" << QColor();
    // When fill repeats, the last one counts; property names match in any case, and blanks around
    // them are ignored.
    QTest::newRow("later fill wins") << "fill:#F00;fill:#00ff00" << QColor::fromRgb(0, 255, 0);
    QTest::newRow("case and blanks") << " FILL : #FF0000 " << QColor::fromRgb(255, 0, 0);
    QTest::newRow("keyword") << "stroke:none;fill:blue" << QColor::fromRgb(0, 0, 255);
    // The part without a colon is skipped, so the fill after it still applies.
    QTest::newRow("part without colon skipped") << "fill;fill:#0000ff" << QColor::fromRgb(0, 0, 255);
}

void TestSvgReader::fills()
{
    QFETCH(QString, style);
    QFETCH(QColor, fill);
    const QList<QColor> fills = collectedFills(svg(pathElement(QStringLiteral("M 0,0 L 1,1"), style)));
    QCOMPARE(fills.size(), 1);
    QCOMPARE(fills[0], fill);
}

void TestSvgReader::unfilledPathsShareOneEntry()
{
    Document doc;
    doc.ReadSvg(svg(pathElement(QStringLiteral("M 0,0 L 1,1"), QStringLiteral("fill:none"))
                    + pathElement(QStringLiteral("M 0,0 L 2,2"), QStringLiteral("fill:url(#g)"))));
    // Both unfilled paths share one invalid colour entry and one object with two sub-paths.
    QCOMPARE(doc._colors.size(), 1);
    QVERIFY(!doc._colors[0]->color().isValid());
    QCOMPARE(doc._layers[0]->objects().size(), 1);
    QCOMPARE(doc._layers[0]->objects()[0]->subPaths().size(), 2);
}

void TestSvgReader::whichPathsCount()
{
    // Mixes a path inside defs, one in a hidden and transformed group, a prefixed svg:path, an
    // upper-case PATH and a rect.
    const QString text = svg(QStringLiteral("<defs>") + pathElement(QStringLiteral("M 0,0 L 1,0")) + QStringLiteral("</defs>")
                             + QStringLiteral("<g style=\"display:none\" transform=\"translate(100,100)\">")
                             + QStringLiteral("<path transform=\"scale(10)\" d=\"M 0,0 L 2,0\"/></g>")
                             + QStringLiteral("<svg:path d=\"M 0,0 L 3,0\"/><PATH d=\"M 0,0 L 4,0\"/>")
                             + QStringLiteral("<rect width=\"50\" height=\"50\"/>"));
    // Collection alone finds three paths.
    QCOMPARE(collectedFills(text).size(), 3);

    Document doc;
    doc.ReadSvg(text);
    // Paths 1, 2 and 4 are read but not the prefixed one; transforms have no effect, since the
    // line still ends at 2,0, and display:none does not hide it.
    QCOMPARE(dumpTree(doc), kWhite + " open[0,0>1,0L] open[0,0>2,0L] open[0,0>4,0L]");
}

void TestSvgReader::grouping_data()
{
    QTest::addColumn<QStringList>("fills");
    QTest::addColumn<QString>("tree");

    // Paths of one fill join one object in file order, whatever lies between them: in "red blue
    // red", the red object holds the lines to 1,0 and 3,0.
    QTest::newRow("red red blue") << QStringList{"#ff0000", "#ff0000", "#0000ff"}
                                  << ": rgb(255,0,0) box(0,0,0,0) open[0,0>1,0L] open[0,0>2,0L]"
                                     " | rgb(0,0,255) box(0,0,0,0) open[0,0>3,0L]";
    QTest::newRow("red blue red") << QStringList{"#ff0000", "#0000ff", "#ff0000"}
                                  << ": rgb(255,0,0) box(0,0,0,0) open[0,0>1,0L] open[0,0>3,0L]"
                                     " | rgb(0,0,255) box(0,0,0,0) open[0,0>2,0L]";
}

void TestSvgReader::grouping()
{
    QFETCH(QStringList, fills);
    QFETCH(QString, tree);

    QString body;
    for (int i = 0; i < fills.size(); ++i)
        body += pathElement(QStringLiteral("M 0,0 L %1,0").arg(i + 1), QStringLiteral("fill:") + fills[i]);
    Document doc;
    doc.ReadSvg(svg(body));
    QCOMPARE(doc._colors.size(), 2);
    QCOMPARE(dumpTree(doc), tree);
    // Each object carries the colour of the entry its colorUID names.
    for (const ZVObject* object : doc._layers[0]->objects()) {
        for (const ZVObjectColor* entry : doc._colors) {
            if (entry->uid() == object->colorUID())
                QCOMPARE(object->color(), entry->color());
        }
    }
}

void TestSvgReader::selectionMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("objects");
    // Only this exact namespace URI makes selected="1" a mark.
    const QString ns = QStringLiteral("urn:zolvane:handover:1");
    // Builds a path ending at x with the given fill and extra attributes, so objectsBySelection
    // can name it by that x.
    const auto path = [](int x, const char* fill, const QString& more = QString()) {
        return QStringLiteral("<path style=\"fill:%1\" d=\"M 0,0 L %2,0\" %3/>").arg(QLatin1String(fill)).arg(x).arg(more);
    };
    const QString marked = QStringLiteral("zolvane:selected=\"1\"");
    const QString root = QStringLiteral("xmlns:zolvane=\"%1\"").arg(ns);
    // Without marks, paths group by fill as usual, and none gets "*".
    QTest::newRow("no marks") << svg(path(1, "#ff0000") + path(2, "#ff0000") + path(3, "#0000ff"), root)
                              << "#ff0000 1 2 | #0000ff 3";
    QTest::newRow("marked paths apart from unmarked ones of the same fill")
        << svg(path(1, "#ff0000", marked) + path(2, "#ff0000") + path(3, "#ff0000", marked) + path(4, "#0000ff", marked), root)
        << "#ff0000* 1 3 | #ff0000 2 | #0000ff* 4";
    QTest::newRow("any prefix for the namespace")
        << svg(path(1, "#ff0000", QStringLiteral("zv:selected=\"1\"")), QStringLiteral("xmlns:zv=\"%1\"").arg(ns))
        << "#ff0000* 1";
    // The namespace may be declared on the path itself, and blanks around 1 are accepted.
    QTest::newRow("declared on the path")
        << svg(path(1, "#ff0000", QStringLiteral("xmlns:m=\"%1\" m:selected=\" 1 \"").arg(ns)) + path(2, "#ff0000"))
        << "#ff0000* 1 | #ff0000 2";
    // A different URI, an undeclared prefix, or a declaration on an already closed sibling leaves
    // the path unmarked.
    QTest::newRow("prefix of another namespace")
        << svg(path(1, "#ff0000", marked), QStringLiteral("xmlns:zolvane=\"urn:zolvane:handover:2\"")) << "#ff0000 1";
    QTest::newRow("undeclared prefix") << svg(path(1, "#ff0000", marked)) << "#ff0000 1";
    QTest::newRow("prefix declared in a closed sibling")
        << svg(QStringLiteral("<g %1/>").arg(root) + path(1, "#ff0000", marked)) << "#ff0000 1";
    // Inside the group the prefix names another namespace, so only the path after the group is
    // marked.
    QTest::newRow("prefix bound anew in a group")
        << svg(QStringLiteral("<g xmlns:zolvane=\"urn:other\">") + path(1, "#ff0000", marked) + QStringLiteral("</g>")
                   + path(2, "#ff0000", marked),
               root)
        << "#ff0000 1 | #ff0000* 2";
    // Only the value 1 marks; 0, other text, an unqualified selected and other names in the
    // namespace do not.
    QTest::newRow("other values and attributes")
        << svg(path(1, "#ff0000", QStringLiteral("zolvane:selected=\"0\"")) + path(2, "#ff0000", QStringLiteral("zolvane:selected=\"ja\""))
                   + path(3, "#ff0000", QStringLiteral("zolvane:chosen=\"1\" selected=\"1\"")),
               root)
        << "#ff0000 1 2 3";
    // A document type routes the text through the DOM, where the mark must be read as well.
    QTest::newRow("through the DOM")
        << QStringLiteral("<!DOCTYPE svg [<!ENTITY mark \"zolvane:selected\">]>")
               + svg(QStringLiteral("<g>") + path(1, "#ff0000", marked) + QStringLiteral("</g>") + path(2, "#ff0000"), root)
        << "#ff0000* 1 | #ff0000 2";
}

// A path marked selected in the hand-over namespace gets the selected flag and keeps apart from
// the unselected paths of its fill; the colour entry stays one per fill.
void TestSvgReader::selectionMark()
{
    QFETCH(QString, text);
    QFETCH(QString, objects);
    Document doc;
    doc.ReadSvg(text);
    QCOMPARE(objectsBySelection(doc), objects);
    // Marked and unmarked objects of one fill stay separate but share one colour entry, so entries
    // equal distinct fills.
    QSet<QRgb> fills;
    for (const ZVObject* object : doc._layers.value(0)->objects())
        fills.insert(object->color().rgba());
    QCOMPARE(doc._colors.size(), fills.size());
    // Stream and DOM reads must agree on every row.
    QCOMPARE(readSvg(text), readThroughDom(text));
}

// A hand-over file with the namespace declared and nothing marked reads exactly like one without.
void TestSvgReader::unmarkedHandoverUnchanged()
{
    const QString body = pathElement(QStringLiteral("M 0,0 L 10,0 C 1,2 3,4 5,6 Z"), QStringLiteral("fill:#ff0000"))
                         + pathElement(QStringLiteral("M 5,5 L 10,0"), QStringLiteral("fill:#00ff00"))
                         + pathElement(QStringLiteral("M 1,1 H 8"), QStringLiteral("fill:#ff0000"));
    // The two files differ only in the namespace declaration, and no object of the plain read is
    // selected.
    const QString plain = svg(body, QStringLiteral("inkscape:version=\"1.2\""));
    const QString declared = svg(body, QStringLiteral("inkscape:version=\"1.2\" xmlns:zolvane=\"urn:zolvane:handover:1\""));
    QCOMPARE(readSvg(declared), readSvg(plain));
    QVERIFY(!readSvg(plain).contains(QStringLiteral("sel=1")));
}

void TestSvgReader::noPath()
{
    Document doc;
    QSignalSpy changed(&doc, &Document::DataChanged);
    // Even with no path, ReadSvg emits DataChanged once and leaves no layer, no colour and zero
    // size.
    doc.ReadSvg(svg(QStringLiteral("<rect width=\"5\" height=\"5\"/>")));
    QVERIFY(doc._layers.isEmpty());
    QVERIFY(doc._colors.isEmpty());
    QCOMPARE(doc._naturalWidth, 0);
    QCOMPARE(doc._naturalHeight, 0);
    QCOMPARE(changed.count(), 1);
}

void TestSvgReader::depthLimit_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("subPaths");
    // The root is level 1, the path one level below the innermost group.
    QTest::newRow("path at depth 1000") << 998 << 1;
    QTest::newRow("path at depth 1001") << 999 << 0;
}

void TestSvgReader::depthLimit()
{
    QFETCH(int, groups);
    QFETCH(int, subPaths);
    Document doc;
    QSignalSpy changed(&doc, &Document::DataChanged);
    doc.ReadSvg(QStringLiteral("<svg>") + nested(QStringLiteral("g"), groups, pathElement(QStringLiteral("M 0,0 L 5,5")))
                + QStringLiteral("</svg>"));
    QCOMPARE(subPathCount(doc), subPaths);
    QCOMPARE(changed.count(), 1);
}

void TestSvgReader::veryDeepNesting()
{
    Document doc;
    QSignalSpy changed(&doc, &Document::DataChanged);
    // Refused, and the limit named so that cut mode can say why its window stays shut.
    QCOMPARE(int(doc.ReadSvg(QStringLiteral("<svg>") + nested(QStringLiteral("g"), 60000, pathElement(QStringLiteral("M 0,0 L 5,5")))
                             + QStringLiteral("</svg>"))),
             int(TransferLimit::Nesting));
    // The reason text is compared verbatim.
    QCOMPARE(transferLimitReason(TransferLimit::Nesting), QStringLiteral("Die Elemente sind tiefer als 1000 Ebenen verschachtelt."));
    // A refused file leaves the document empty, yet DataChanged is still emitted once.
    QVERIFY(doc._layers.isEmpty());
    QCOMPARE(doc._naturalWidth, 0);
    QCOMPARE(changed.count(), 1);
}

void TestSvgReader::truncatedFile()
{
    const QString first = pathElement(QStringLiteral("M 0,0 L 1,0"), QStringLiteral("fill:#ff0000"));
    const QString second = pathElement(QStringLiteral("M 0,0 L 2,0"), QStringLiteral("fill:#00ff00"));
    const QString third = pathElement(QStringLiteral("M 0,0 L 3,0"), QStringLiteral("fill:#0000ff"));
    const QString whole = svg(QStringLiteral("<g>") + first + second + third + QStringLiteral("</g>"));

    // Cut off after the second path, and inside the third.
    for (const int cut : {whole.indexOf(third), whole.indexOf(third) + 10}) {
        // Cutting at the third path's start or ten characters into it keeps the first two paths,
        // each with its own fill.
        Document doc;
        doc.ReadSvg(whole.left(cut));
        QCOMPARE(dumpTree(doc), QStringLiteral(": rgb(255,0,0) box(0,0,0,0) open[0,0>1,0L]"
                                               " | rgb(0,255,0) box(0,0,0,0) open[0,0>2,0L]"));
    }
    // A syntax error in the middle: what comes before it is read.
    Document doc;
    QString broken = whole;
    // The duplicated attribute b makes the file ill-formed just before the second path, so only
    // the first path is read.
    broken.insert(whole.indexOf(second), QStringLiteral("<a b=\"1\" b=\"2\"/>"));
    doc.ReadSvg(broken);
    QCOMPARE(dumpTree(doc), QStringLiteral(": rgb(255,0,0) box(0,0,0,0) open[0,0>1,0L]"));
}

void TestSvgReader::entityNestingRejected()
{
    // Internal entities that each wrap the previous one in an element: the nesting they expand
    // to must not reach the DOM parser unchecked.
    QString dtd = QStringLiteral("<!DOCTYPE svg [<!ENTITY e0 \"<path d='M 0,0 L 1,1'/>\">");
    // e3000 expands to 3000 groups nested around one path, well past a depth of 1000, and nothing
    // of it may be read.
    const int levels = 3000;
    for (int i = 1; i <= levels; ++i)
        dtd += QStringLiteral("<!ENTITY e%1 \"<g>&e%2;</g>\">").arg(i).arg(i - 1);
    dtd += QStringLiteral("]>");
    Document doc;
    doc.ReadSvg(dtd + QStringLiteral("<svg>&e%1;</svg>").arg(levels));
    QCOMPARE(subPathCount(doc), 0);
}

void TestSvgReader::sameAsDomWalk_data()
{
    // The DOM parser keeps blanks and line ends in attribute values as written; the stream
    // reader turns them into spaces. Path data is split at spaces only, so they must stay.
    QTest::addColumn<QString>("text");
    // Supplies a valid path after odd content in the rows below.
    const QString body = QStringLiteral("<g><path style=\"fill:#ff0000\" d=\"M 0,0 L 10,0\"/></g>");
    const auto row = [](const char* name, const QString& text) { QTest::newRow(name) << text; };
    // Line ends, tabs and carriage returns separate numbers in d, and both reads must split them
    // alike.
    row("line ends and tabs in d", svg(QStringLiteral("<path d=\"M 0,0\nL 10,0\tL 5,5\r\nL 1,1\rL 2,2 L\n3,3 C 1,1\t2,2 3,3\"/>")));
    row("line ends in style", svg(QStringLiteral("<path style=\"stroke:none;\n  fill:#00ff00\" d=\"M 0,0 L 1,1\"/>")));
    // References for space, line end, tab, a letter, and a character beyond the basic plane.
    row("character references", svg(QStringLiteral("<path d=\"M&#32;0,0&#10;L 1,1 &#x4C; 2,2&#13;&#9;L 3,3 &#x1F600;\"/>")));
    row("XML's entities", svg(QStringLiteral("<path style=\"fill:&#35;ff0000&amp;x\" d=\"M 0,0 L 1,1 &lt;&gt;&quot;&apos;\"/>")));
    row("quotes, blanks around =, > in a value",
        svg(QStringLiteral("<path  d = 'M 0,0 L \"1,1\" L 2,2>'\n style\t=\"fill:blue\" />")));
    row("names with prefixes and capitals",
        svg(QStringLiteral("<svg:path d=\"M 0,0 L 1,1\"/><PATH d=\"M 0,0 L 2,2\"/><Path svg:d=\"M 0,0 L 3,3\" d=\"M 0,0 L 4,4\"/>")));
    row("root that is a path", QStringLiteral("<path d=\"M 0,0 L 9,9\"><path d=\"M 0,0 L 1,1\"/></path>"));
    // A line end or a character reference inside the version value, which selects the scaling.
    row("version with a line end",
        svg(pathElement(QStringLiteral("M 35.4331,0 H 354.331")), QStringLiteral("inkscape:version=\"0.91\n r13725\"")));
    row("version from a reference", svg(pathElement(QStringLiteral("M 35.4331,0 H 354.331")),
                                       QStringLiteral("inkscape:version=\"0&#46;91\"")));
    // Document types, entities, default attributes and malformed input send or stop the read, and
    // both routes must still agree.
    row("document type without declarations",
        QStringLiteral("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\">") + svg(body));
    row("entity declared", QStringLiteral("<!DOCTYPE svg [<!ENTITY d \"M 0,0\nL 5,5\">]><svg><path d=\"&d; L 1,1\"/></svg>"));
    row("entity holding a path",
        QStringLiteral("<!DOCTYPE svg [<!ENTITY p \"<path d='M 0,0 L 5,5'/>\">]><svg><g>&p;</g><path d=\"M 0,0 L 1,1\"/></svg>"));
    row("default attribute",
        QStringLiteral("<!DOCTYPE svg [<!ATTLIST path style CDATA \"fill:#00ff00\">]><svg><path d=\"M 0,0 L 1,1\"/></svg>"));
    row("undeclared entity", svg(QStringLiteral("<path d=\"M 0,0 &x; L 1,1\"/>")));
    row("control character", svg(QStringLiteral("<path d=\"M 0,0 L 1,1\"/><path d=\"M 0,0\x01 L 2,2\"/>")));
    row("comment, CDATA, instruction", svg(QStringLiteral("<!-- <path d=\"M 0,0 L 1,1\"/> --><![CDATA[<path d='M 1,1'/>]]>"
                                                          "<?x <path d='M 2,2'/>?>") + body));
    row("text around paths", svg(QStringLiteral("a&amp;b") + body + QStringLiteral("\xe4\xf6 &#x1F600; c")));
    // Keeps the 16-character start of the second path tag plus the first two characters of
    // "</svg>", so the text ends mid-tag.
    row("cut inside a tag", svg(body + QStringLiteral("<path d=\"M 0,0 L")).left(svg(body).size() + 12));
    // A declaration without a root and empty text must give the same empty dump.
    row("no root", QStringLiteral("<?xml version=\"1.0\"?>"));
    row("empty", QString());
}

void TestSvgReader::sameAsDomWalk()
{
    QFETCH(QString, text);
    QCOMPARE(readSvg(text), readThroughDom(text));
}

void TestSvgReader::sameAsDomWalkMutated()
{
    // A file of the odd things path elements carry, changed at random places in ways that make
    // it ill-formed, add references and declarations or move blanks.
    QString base = QStringLiteral("<?xml version=\"1.0\"?>\n<svg xmlns:inkscape=\"i\" inkscape:version=\"0.91 r1\">\n");
    // Six groups, each with a path whose d mixes tabs, line ends, a character reference and both
    // command cases; the fill is k*40503 modulo 0xffffff as six hex digits.
    for (int k = 0; k < 6; ++k) {
        base += QStringLiteral("<g id=\"g%1\">\n <path style=\"fill:#%2;stroke:none\"\n   d=\"m %1,%1 c 1,2\t3,4 5,6\n"
                               "l 7,8 h 9 v -1 z M 1,1&#10;L 2,2 C 3,3 4,4 5,5\"/>\n <!-- x --></g>\n")
                    .arg(k)
                    .arg(k * 40503 % 0xffffff, 6, 16, QLatin1Char('0'));
    }
    base += QStringLiteral("</svg>\n");
    const QString pieces[] = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\t"), QStringLiteral("&#10;"),
                              QStringLiteral("&amp;"), QStringLiteral("&e;"), QStringLiteral("<"), QStringLiteral(">"),
                              QStringLiteral("\""), QStringLiteral("'"), QStringLiteral(" x=\"1\""),
                              QStringLiteral("<g>"), QStringLiteral("</g>"), QStringLiteral("<path d=\"M 0,0 L 1,1\"/>"),
                              QStringLiteral("\x01"), QStringLiteral("<!DOCTYPE svg [<!ENTITY e \"L 9,9\">]>"),
                              QStringLiteral(" "), QStringLiteral("="), QStringLiteral("\xe4"), QStringLiteral("--"),
                              QStringLiteral("]]>"), QStringLiteral("<?p x?>"), QStringLiteral("&#1;"),
                              QStringLiteral("<!DOCTYPE svg>"), QStringLiteral("<![CDATA[x]]>"), QStringLiteral("<!-- c -->"),
                              QStringLiteral("&#x10FFFF;"), QStringLiteral("\xa0"), QStringLiteral("\x7f"),
                              QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral(":"), QStringLiteral("0"),
                              QStringLiteral("\U0001F600"), QStringLiteral("&"), QStringLiteral(";")};
    // The fixed seed gives the same 400 mutated texts on every run.
    std::mt19937 random(2);
    for (int i = 0; i < 400; ++i) {
        QString text = base;
        // Applies 1 to 3 mutations, cycling with i.
        for (int m = 0; m < 1 + i % 3; ++m) {
            // Positions run from 0 to the current size inclusive, so a piece can also go at the
            // very end.
            const int at = int(random() % uint32_t(text.size() + 1));
            // One draw in four removes 0 to 7 characters; otherwise a random piece is inserted.
            if (random() % 4 == 0)
                text.remove(at, int(random() % 8));
            else
                text.insert(at, pieces[random() % (sizeof pieces / sizeof pieces[0])]);
        }
        const QString got = readSvg(text);
        // The failing text is printed percent-encoded except for the listed characters, so control
        // and non-ASCII characters stay visible.
        if (got != readThroughDom(text))
            QFAIL(qPrintable(QStringLiteral("differs for:\n") + QString::fromLatin1(text.toUtf8().toPercentEncoding(" \n<>=\"/:;,#"))));
    }
}

// What the reader builds counts towards the element limit before it is built: each path
// element, colour entry, sub-path and node (a closing segment too). At the limit the drawing
// reads as without one; one more and the artwork stays empty, the limit named.
void TestSvgReader::elementLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("maxElements");
    QTest::addColumn<int>("limit");
    const int none = int(TransferLimit::None), elements = int(TransferLimit::Elements);
    // A path, its colour, one sub-path and 7 nodes: 10.
    const QString lines = svg(pathElement(QStringLiteral("M 0,0 L 1,0 2,0 3,0 4,0 5,0 6,0 7,0")));
    QTest::newRow("nodes at the limit") << lines << qint64(10) << none;
    QTest::newRow("nodes over the limit") << lines << qint64(9) << elements;
    // 2 + 3 sub-paths + 2 curves and the closing line: 8.
    const QString curves = svg(pathElement(QStringLiteral("M 0,0 C 1,1 2,2 3,3 4,4 5,5 6,0 z M 1,1 M 2,2")));
    QTest::newRow("curves, closing line and sub-paths at the limit") << curves << qint64(8) << none;
    QTest::newRow("curves, closing line and sub-paths over the limit") << curves << qint64(7) << elements;
    // Path elements without data: 9 paths of one colour, 10 with the colour.
    QString paths;
    for (int i = 0; i < 9; ++i)
        paths += pathElement(QString(), QStringLiteral("fill:#ff0000"));
    QTest::newRow("path elements at the limit") << svg(paths) << qint64(10) << none;
    QTest::newRow("path elements over the limit") << svg(paths) << qint64(9) << elements;
    // With 8, the nine path elements pass the limit while they are still being collected, before
    // any colour counts.
    QTest::newRow("path elements over the limit while collected") << svg(paths) << qint64(8) << elements;
    // Two colours of one shade each: 2 paths, 2 colours, 2 sub-paths, 2 nodes.
    const QString colours = svg(pathElement(QStringLiteral("M 0,0 L 1,1"), QStringLiteral("fill:#ff0000"))
                                + pathElement(QStringLiteral("M 0,0 L 2,2"), QStringLiteral("fill:#00ff00")));
    // 2 paths, 2 colours, 2 sub-paths and 2 nodes make 8.
    QTest::newRow("colours at the limit") << colours << qint64(8) << none;
    QTest::newRow("colours over the limit") << colours << qint64(7) << elements;
    // A document type sends the text to the DOM, which holds every element (root, 8 groups,
    // one path), comment and text other than blanks: 12 nodes.
    const QString dom = QStringLiteral("<!DOCTYPE svg [<!ENTITY x \"1\">]><svg>\n<!-- c --><g><g/> <g/><g/><g/><g/><g/><g/>t</g>")
                        + pathElement(QStringLiteral("M 0,0 L 1,1")) + QStringLiteral("</svg>");
    QTest::newRow("document nodes at the limit") << dom << qint64(12) << none;
    QTest::newRow("document nodes over the limit") << dom << qint64(11) << elements;
    // Entities are read while what they add to the text stays within 1 MiB: nine levels of ten
    // references expand to 10^10 characters.
    QString laughs = QStringLiteral("<!DOCTYPE svg [<!ENTITY l0 \"M 0,0 L 1,1\">");
    for (int i = 1; i <= 9; ++i)
        laughs += QStringLiteral("<!ENTITY l%1 \"%2\">").arg(i).arg(QStringLiteral("&l%1; ").arg(i - 1).repeated(10));
    laughs += QStringLiteral("]>");
    // Each reference of e adds 1024 characters: 1024 of them add 1 MiB, one character more is over.
    const QString e = QStringLiteral("<!ENTITY e \"%1\">").arg(QString(1027, QLatin1Char('x')));
    // f adds 1028−3 = 1025, so 1023 references of e plus one of f add 1023×1024+1025, one over 1
    // MiB.
    const QString f = QStringLiteral("<!ENTITY f \"%1\">").arg(QString(1028, QLatin1Char('x')));
    const QString path = pathElement(QStringLiteral("M 0,0 L 1,1"));
    QTest::newRow("entities adding 1 MiB")
        << QStringLiteral("<!DOCTYPE svg [") + e + f + QStringLiteral("]>") + svg(path + QStringLiteral("<text>%1</text>").arg(QStringLiteral("&e;").repeated(1024)))
        << qint64(1000) << none;
    QTest::newRow("entities adding 1 MiB and a character")
        << QStringLiteral("<!DOCTYPE svg [") + e + f + QStringLiteral("]>")
               + svg(path + QStringLiteral("<text>%1&f;</text>").arg(QStringLiteral("&e;").repeated(1023)))
        << qint64(1000) << int(TransferLimit::ExpandedText);
    // 3 million elements from 13 KB.
    QTest::newRow("entities adding 3 million elements")
        << QStringLiteral("<!DOCTYPE svg [<!ENTITY g \"%1\">]>").arg(QStringLiteral("<g/>").repeated(1000))
               + svg(path + QStringLiteral("&g;").repeated(3000))
        << kTransferTextMaxElements << int(TransferLimit::ExpandedText);
    QTest::newRow("entities within the limit") << QStringLiteral("<!DOCTYPE svg [<!ENTITY d \"M 0,0 L 1,1\">]>") + svg(pathElement(QStringLiteral("&d;")))
                                                    << qint64(1000)
                                                    << none;
    // The maximum element count keeps the element limit out of the way, so only the expansion
    // check can refuse this text.
    QTest::newRow("entities beyond the size limit") << laughs + svg(pathElement(QStringLiteral("&l9;")))
                                                    << kTransferTextMaxElements << int(TransferLimit::ExpandedText);
    // The "]>" is cut off so an ATTLIST can close the DTD; expansion through a default attribute
    // value is refused the same way.
    QTest::newRow("entity in a default value beyond the size limit")
        << laughs.left(laughs.size() - 2) + QStringLiteral("<!ATTLIST path d CDATA \"&l9;\">]>")
               + svg(pathElement(QStringLiteral("M 0,0 L 1,1")))
        << kTransferTextMaxElements << int(TransferLimit::ExpandedText);
}

void TestSvgReader::elementLimits()
{
    QFETCH(QString, text);
    QFETCH(qint64, maxElements);
    QFETCH(int, limit);
    Document doc;
    QSignalSpy changed(&doc, &Document::DataChanged);
    // ReadSvg returns the limit it hit, TransferLimit::None when the text was read whole.
    QCOMPARE(int(doc.ReadSvg(text, maxElements)), limit);
    QCOMPARE(changed.count(), 1);
    if (limit == int(TransferLimit::None)) {
        // Within the limit, the result must equal a read with the default limit.
        QCOMPARE(numberUids(dumpDocument(doc)), readSvg(text));
        QVERIFY(!doc._layers.isEmpty());
    } else {
        QVERIFY(doc._layers.isEmpty());
        QVERIFY(doc._colors.isEmpty());
        QCOMPARE(doc._naturalWidth, 0);
    }
}

// A drawing at the limit on distinct fill colours, every path a colour of its own, reads whole
// (the start-up test reads one colour more).
void TestSvgReader::fillColourLimit()
{
    QString body;
    // k is written as six zero-padded hex digits, 0 as #000000 and 255 as #0000ff, so each path
    // has a fill of its own.
    for (int k = 0; k < kTransferTextMaxFillColours; ++k)
        body += QStringLiteral("<path style=\"fill:#%1\" d=\"M 0,0 L 1,1\"/>").arg(k, 6, 16, QLatin1Char('0'));
    // A colour that repeats is no new one.
    body += QStringLiteral("<path style=\"fill:#000000\" d=\"M 0,0 L 1,1\"/>");
    Document doc;
    QCOMPARE(int(doc.ReadSvg(svg(body))), int(TransferLimit::None));
    // Colour entries stay at exactly the limit.
    QCOMPARE(doc._colors.size(), kTransferTextMaxFillColours);
}

// Runs the slots with a core application, without a GUI.
QTEST_GUILESS_MAIN(TestSvgReader)
#include "tst_svgreader.moc"
