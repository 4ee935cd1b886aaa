/*
 * Checks that a Document written as a job file and read back keeps every value, and that reading
 * refuses bad, oversized, hostile or changing files with a German reason while leaving the open
 * Document as it was. Helpers in the anonymous namespaces build job XML text, serialise a Document
 * to bytes, and take comparable snapshots or dumps of it. Most cases assert two things: a failed
 * load changes nothing and emits no DataChanged, and a successful one emits DataChanged exactly
 * once. Save cases cover links in shared folders, full disks and file-size limits; read cases
 * compare LoadFromFile, which reads in pieces, against decoding the whole text first. Some cases
 * change process-wide state (a resource limit, a signal handler, the default locale) and restore
 * it before checking.
 */
#include "treedump.h"
#include "support/documentdump.h"
#include "support/filewatcher.h"
#include "support/settingsfixture.h"
#include "support/smalldisk.h"

#include "model/document.h"
#include "model/inputguard.h"
#include "model/jobfileread.h"
#include "model/transferlimits.h"
#include "model/material.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <algorithm>
#include <functional>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Serialises through Document::WriteXml into memory, so a case can compare or parse the exact
// bytes a save would hold without touching the disk.
QByteArray writeXml(const Document& doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer appends into `bytes` through the QBuffer, which must stay open until WriteXml has
    // returned; the buffer is a local, so the bytes are complete by the time they are returned.
    QXmlStreamWriter xml(&buffer);
    doc.WriteXml(xml);
    return bytes;
}

// Goes straight to LoadFromStream, so none of LoadFromFile's file checks (size, document type,
// reading in pieces) apply; `error` is passed on unchanged and is null by default.
bool loadText(Document& doc, const QString& text, QString* error = nullptr)
{
    QXmlStreamReader xml(text);
    return doc.LoadFromStream(xml, error);
}

// A job file of the given settings elements and data children.
QString job(const QString& settings, const QString& data = QString())
{
    // The multi-argument arg() fills %1 and %2 in one pass, so a "%2" inside the settings text is
    // not replaced again. Empty arguments give empty Settings and Data elements.
    return QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>\n<ZolvaneData><Configuration><Settings>%1"
                          "</Settings></Configuration><Data>%2</Data></ZolvaneData>\n")
        .arg(settings, data);
}

QString nodeElement(double x0, double y0, double x3, double y3, const QString& extra = QString())
{
    // P1 is set equal to P0 and P2 equal to P3, so each node is a straight segment with IsLine 1.
    // For example nodeElement(0, 0, 200, 100) spans 200 by 100, the natural size jobSizeFromFile
    // expects. `extra` fills %5 last, so attributes such as Nr="2" come after the points.
    return QStringLiteral("<Node P0X=\"%1\" P0Y=\"%2\" P1X=\"%1\" P1Y=\"%2\" P2X=\"%3\" P2Y=\"%4\" P3X=\"%3\" P3Y=\"%4\" "
                          "IsLine=\"1\" %5/>")
        .arg(x0).arg(y0).arg(x3).arg(y3).arg(extra);
}

QString oneObject(const QString& nodes, const QString& objectAttributes = QString())
{
    // One layer "L" with cutting on, one object carrying objectAttributes, and one open subpath
    // holding the given nodes.
    return QStringLiteral("<Layers><Layer CutEnabled=\"1\" Name=\"L\"><Object %1><SubPath IsClosed=\"0\">%2"
                          "</SubPath></Object></Layer></Layers>")
        .arg(objectAttributes, nodes);
}

// A job of many layers (300: about 60 KB), every UID fixed; "<Pad/>" marks a place in <Data>
// where a case puts what it needs. Names carry two- and three-byte characters, so that pieces of
// the text end inside them.
QString manyLayersJob(int count = 300)
{
    // Every object of every layer uses this one UID, and the single ObjectColor entry has it as
    // well, so every object resolves to that entry.
    const QString uid = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
    QString layers;
    for (int i = 0; i < count; ++i) {
        // The index in each name keeps the names distinct; layer i gets a node from x = i to x = i
        // + 1.25.
        layers += QStringLiteral("<Layer CutEnabled=\"1\" Name=\"Ebene äöü € %1\"><Object ColorUID=\"%2\"><SubPath IsClosed=\"1\">")
                      .arg(i)
                      .arg(uid)
                  + nodeElement(i, 0.5, i + 1.25, 2) + QStringLiteral("</SubPath></Object></Layer>\n");
    }
    // "<Pad/>" comes before <Layers> inside <Data>, so an insertion placed there is read before
    // any layer.
    return job(QStringLiteral("<MaterialSize Width=\"100\" Height=\"200\" MaterialUId=\"{00000000-0000-0000-0000-000000000002}\"/>"),
               QStringLiteral("<Pad/><Layers>%1</Layers><ObjectColors><ObjectColor UID=\"%2\" R=\"1\" G=\"2\" B=\"3\" "
                              "Type=\"RGB\" Name=\"Grün\" CutEnabled=\"1\"/></ObjectColors>")
                   .arg(layers, uid));
}

// The job as UTF-8 with what goes at "<Pad/>" starting at byte `at` (padded with blanks; at 0:
// right where the mark is).
QByteArray placed(const QByteArray& what, int at = 0)
{
    QByteArray bytes = manyLayersJob().toUtf8();
    // The byte offset of the mark in the UTF-8 text; the multi-byte names make character and byte
    // offsets differ only after this point, because the head is ASCII.
    const int mark = bytes.indexOf("<Pad/>");
    // The 6 bytes of "<Pad/>" are replaced by blanks and then `what`. With the mark at byte m and
    // at = 8000, there are 8000 - m blanks and `what` starts at byte 8000; when at is m or less,
    // qMax gives no blanks.
    return bytes.replace(mark, 6, QByteArray(qMax(0, at - mark), ' ') + what);
}

// What LoadFromFile gave before it read by pieces: the whole text decoded, its document type
// judged, then the reader on it.
bool loadWholeText(Document& doc, const QString& path, QString* error)
{
    // Text mode maps CR LF line ends to LF when reading, which is how the rows with CR LF are
    // decoded for the comparison.
    QFile file(path);
    // When the open fails it returns false and leaves `error` as it was.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    // The whole file is decoded before any XML reader sees it, so an encoding named in the
    // declaration does not choose how the bytes are decoded.
    stream.setCodec("UTF-8");
    const QString text = stream.readAll();
    // The entity check runs on the decoded text before parsing, so a refused file never reaches
    // LoadFromStream; `error` must be non-null on this path.
    const InputGuard::EntityCheck check = InputGuard::checkEntities(text);
    if (check.verdict != InputGuard::EntityCheck::Fine) {
        *error = InputGuard::xmlErrorText(check.line, check.column, check.reason());
        return false;
    }
    QXmlStreamReader xml(text);
    return doc.LoadFromStream(xml, error);
}

// Every value the loader may change, for "nothing changed" comparisons.
QString snapshot(const Document& doc)
{
    // WriteXml covers the tree and the settings. The six sizes are appended as well, with 17
    // significant digits so that any change in a double shows in the text.
    return QString::fromUtf8(writeXml(doc))
        + QStringLiteral("|%1 %2 %3 %4 %5 %6")
              .arg(doc._naturalWidth)
              .arg(doc._naturalHeight)
              .arg(doc._jobWidthPercent, 0, 'g', 17)
              .arg(doc._jobHeightPercent, 0, 'g', 17)
              .arg(doc._artworkWidth, 0, 'g', 17)
              .arg(doc._artworkHeight, 0, 'g', 17);
}

// A Document with a small tree, a CMYK and an RGB entry and non-default settings.
void fillDocument(Document& doc)
{
    // Builds the tree by hand: one layer, one object and one closed subpath of three nodes, with
    // names containing umlauts and ß to exercise UTF-8.
    auto* layer = new ZVLayer;
    layer->setName(QStringLiteral("Ebene ÄÖÜ ß"));
    layer->setCutEnabled(true);
    doc._layers << layer;
    auto* object = new ZVObject;
    object->setIsSelected(true);
    // 0.1 + 0.2 is not exactly 0.3, so only a writer that keeps every digit gives the same double
    // back.
    object->setLeft(0.1 + 0.2);
    object->setTop(0.35);
    object->setRight(-12.7);
    object->setBottom(1e-7);
    layer->objects() << object;
    auto* subPath = new ZVSubPath;
    subPath->setIsClosed(true);
    object->subPaths() << subPath;
    // The list holds a value with a long binary fraction, a negative value, a tiny value, the
    // smallest subnormal and a value just under 1000000 (the clamp that treeFlags shows). Node k
    // takes the list rotated by k; for k = 1, P0X is 0.35 and P3Y is values[0].
    const double values[] = {0.1 + 0.2, 0.35, -12.7, 1e-7, 123456.789012345, 42.5, 5e-324, 999999.99999999988};
    for (int k = 0; k < 3; ++k) {
        auto* node = new ZVNode;
        node->setP0X(values[(k + 0) % 8]);
        node->setP0Y(values[(k + 1) % 8]);
        node->setP1X(values[(k + 2) % 8]);
        node->setP1Y(values[(k + 3) % 8]);
        node->setP2X(values[(k + 4) % 8]);
        node->setP2Y(values[(k + 5) % 8]);
        node->setP3X(values[(k + 6) % 8]);
        node->setP3Y(values[(k + 7) % 8]);
        // Node 0 is neither corner nor line, node 1 only a corner and node 2 only a line, so a
        // swap of the two flags would show.
        node->setIsCorner(k == 1);
        node->setIsLine(k == 2);
        subPath->nodes() << node;
    }
    auto* cmyk = new ZVObjectColor;
    // A CMYK entry and an RGB entry, so the writer's two Type branches are both present; only the
    // CMYK one has cutting on and an object name.
    cmyk->setColor(QColor::fromCmyk(10, 20, 30, 40));
    cmyk->setIsCMYK(true);
    cmyk->setName(QStringLiteral("Grün"));
    cmyk->setObjectName(QStringLiteral("Größe"));
    cmyk->setCutEnabled(true);
    auto* rgb = new ZVObjectColor;
    rgb->setColor(QColor::fromRgb(1, 2, 3));
    rgb->setName(QStringLiteral("rgb"));
    doc._colors << cmyk << rgb;
    // The object is linked to the CMYK entry by UID and carries its colour, as a loaded object
    // would.
    object->setColorUID(cmyk->uid());
    object->setColor(cmyk->color());
}


// Member pointers in one braced list must all have the same type for the range-for to deduce it,
// so fields of different types go in separate calls. QCOMPARE returns from the calling test
// function on the first mismatch. The do/while(false) makes the macro one statement.
#define COMPARE_FIELDS(a, b, ...)                                                                  \
    do {                                                                                           \
        for (const auto& field : {__VA_ARGS__})                                                    \
            QCOMPARE((a).*field, (b).*field);                                                      \
    } while (false)

// Namespace processing is off, and a parse error is not reported: malformed bytes give an empty
// QDomDocument, whose lookups then find nothing.
QDomDocument parse(const QByteArray& bytes)
{
    QDomDocument dom;
    dom.setContent(bytes, false);
    return dom;
}

// Sorted, so comparisons check which attributes exist regardless of order; attributeOrder checks
// the order separately.
QStringList attributeNames(const QDomElement& e)
{
    QStringList names;
    const QDomNamedNodeMap map = e.attributes();
    for (int i = 0; i < map.count(); ++i)
        names << map.item(i).nodeName();
    names.sort();
    return names;
}

// Child element names in document order, for checking element order.
QStringList childNames(const QDomElement& e)
{
    QStringList names;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.tagName();
    return names;
}

} // namespace

class TestJobFile : public QObject
{
    Q_OBJECT

private slots:
    // Turns off every logging category under "zolvane.", so the many deliberate failures below
    // print nothing.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false")); }

    void roundTrip();
    void roundTripControlCharacters();
    void roundTripInvalidColour();
    void emptyDocument();
    void attributes_data();
    void attributes();
    void treeFlags();
    void jobSizeFromFile();
    void noSetterSideEffects();
    void missingType();
    void wrongRoot();
    void nodeOrder();
    void malformedUuids();
    void zeroNaturalWidth();
    void missingFile();
    void truncatedFile();
    void deepNesting_data();
    void deepNesting();
    void saveFailures();
    void saveThroughLink_data();
    void saveThroughLink();
    void saveOnAFullDisk();
    void loadFailuresSayWhy_data();
    void loadFailuresSayWhy();
    void loadRefusedOverALimit_data();
    void loadRefusedOverALimit();
    void shortWriteKeepsOldFile();
    void writerFormat();
    void germanLocale();
    void savedTwiceSameBytes();
    void attributeOrder();
    void filesOfEarlierWriter_data();
    void filesOfEarlierWriter();
    void lengthTexts();
    void fileReadAsWholeText_data();
    void fileReadAsWholeText();
    void fileReadInSmallPieces_data();
    void fileReadInSmallPieces();
    void documentTypeWithoutSubset();
    void changedWhileRead_data();
    void changedWhileRead();
    void readWhileGrowingOrShrinking_data();
    void readWhileGrowingOrShrinking();
};

void TestJobFile::roundTrip()
{
    // Materials on the stack. Their pointers go into _materials and are cleared again at the end,
    // before the array goes out of scope.
    Material materials[3];
    Document doc;
    fillDocument(doc);
    setEverySettingOffDefault(doc);
    doc._materials << &materials[0] << &materials[1] << &materials[2];

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    // Saving must not emit DataChanged; loading into a fresh Document must emit it exactly once.
    QSignalSpy saved(&doc, &Document::DataChanged);
    QString error;
    QVERIFY2(doc.SaveToFile(path, &error), qPrintable(error));
    QCOMPARE(saved.count(), 0);

    Document loaded;
    QSignalSpy changed(&loaded, &Document::DataChanged);
    QVERIFY2(loaded.LoadFromFile(path, &error), qPrintable(error));
    QCOMPARE(changed.count(), 1);

    // COMPARE_FIELDS is called twice because a braced list needs one member-pointer type; the
    // second call holds the flags.
    COMPARE_FIELDS(loaded, doc, &Document::_materialWidth, &Document::_materialHeight, &Document::_jobWidth,
                   &Document::_jobHeight, &Document::_positionRight, &Document::_positionBottom,
                   &Document::_location, &Document::_rotation, &Document::_copiesCount, &Document::_copiesHorz,
                   &Document::_copiesVert, &Document::_horzDistance, &Document::_vertDistance,
                   &Document::_gridDistance, &Document::_overcutAngle, &Document::_quality,
                   &Document::_finalHeadPosition, &Document::_extraspace, &Document::_selection,
                   &Document::_segmentHeight, &Document::_objectChoice);
    COMPARE_FIELDS(loaded, doc, &Document::_fitToMaterialsize, &Document::_proportional, &Document::_mirrored,
                   &Document::_autoPlacement, &Document::_sameDistance, &Document::_grid, &Document::_overcut,
                   &Document::_segmentation, &Document::_stopBetweenLayers,
                   &Document::_differentCuttingParameter, &Document::_fitToMaterialWidth,
                   &Document::_bladeInitializing);
    // Mark detection after the load switches registration marks off: this job has no marks layer.
    QVERIFY(!loaded._usePassermarks);
    QCOMPARE(loaded._materialUId, doc._materialUId);
    // Compared bit for bit because QCOMPARE on doubles is a fuzzy comparison that would hide a
    // rounding loss in the last digit.
    QCOMPARE(std::memcmp(&loaded._overcutDistance, &doc._overcutDistance, sizeof(double)), 0);

    // The tree, bit for bit.
    QCOMPARE(loaded._layers.size(), 1);
    QCOMPARE(loaded._layers[0]->name(), QStringLiteral("Ebene ÄÖÜ ß"));
    QVERIFY(loaded._layers[0]->cutEnabled());
    const ZVObject* a = doc._layers[0]->objects()[0];
    const ZVObject* b = loaded._layers[0]->objects()[0];
    QVERIFY(b->isSelected());
    const double boxA[] = {a->left(), a->top(), a->right(), a->bottom()};
    const double boxB[] = {b->left(), b->top(), b->right(), b->bottom()};
    // The four edges are compared as raw bits for the same reason, including 1e-7 and the sum 0.1
    // + 0.2.
    QCOMPARE(std::memcmp(boxA, boxB, sizeof boxA), 0);
    QCOMPARE(b->colorUID(), a->colorUID());
    QCOMPARE(b->color(), a->color());
    QVERIFY(b->subPaths()[0]->isClosed());
    for (int k = 0; k < 3; ++k) {
        const ZVNode* na = a->subPaths()[0]->nodes()[k];
        const ZVNode* nb = b->subPaths()[0]->nodes()[k];
        const double pa[] = {na->p0X(), na->p0Y(), na->p1X(), na->p1Y(), na->p2X(), na->p2Y(), na->p3X(), na->p3Y()};
        const double pb[] = {nb->p0X(), nb->p0Y(), nb->p1X(), nb->p1Y(), nb->p2X(), nb->p2Y(), nb->p3X(), nb->p3Y()};
        QCOMPARE(std::memcmp(pa, pb, sizeof pa), 0);
        QCOMPARE(nb->isCorner(), na->isCorner());
        QCOMPARE(nb->isLine(), na->isLine());
    }

    // Entries must come back in the same order with the same UIDs, since objects refer to them by
    // UID.
    QCOMPARE(loaded._colors.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(loaded._colors[i]->uid(), doc._colors[i]->uid());
        QCOMPARE(loaded._colors[i]->color(), doc._colors[i]->color());
        QCOMPARE(loaded._colors[i]->isCMYK(), doc._colors[i]->isCMYK());
        QCOMPARE(loaded._colors[i]->name(), doc._colors[i]->name());
        QCOMPARE(loaded._colors[i]->objectName(), doc._colors[i]->objectName());
        QCOMPARE(loaded._colors[i]->cutEnabled(), doc._colors[i]->cutEnabled());
    }

    // Three presets' materials give three empty Material elements.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The Materials element sits under Configuration beside Settings.
    const QDomElement materialsElement =
        parse(file.readAll()).documentElement().firstChildElement(QStringLiteral("Configuration"))
            .firstChildElement(QStringLiteral("Materials"));
    // One empty Material element per pointer in _materials: three presets here give three elements
    // with no attributes or children.
    QCOMPARE(childNames(materialsElement), (QStringList{"Material", "Material", "Material"}));
    for (QDomElement m = materialsElement.firstChildElement(); !m.isNull(); m = m.nextSiblingElement())
        QVERIFY(m.attributes().isEmpty() && !m.hasChildNodes());

    doc._materials.clear();
}

void TestJobFile::roundTripControlCharacters()
{
    Document doc;
    // U+0001 is a control character, U+FFFE a noncharacter and U+D800 a lone surrogate; none of
    // them can appear in XML 1.0 text.
    const QString names[] = {QStringLiteral("A") + QChar(0x0001) + QStringLiteral("B"),
                             QStringLiteral("A") + QChar(0xFFFE) + QStringLiteral("B"),
                             QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B")};
    for (const QString& name : names) {
        auto* layer = new ZVLayer;
        layer->setName(name);
        doc._layers << layer;
    }
    auto* entry = new ZVObjectColor;
    entry->setName(names[1]);
    entry->setObjectName(names[0]);
    doc._colors << entry;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    // Saving still succeeds; after loading, each of these characters reads back as U+FFFD between
    // the same neighbours.
    QVERIFY(doc.SaveToFile(path));
    Document loaded;
    QVERIFY(loaded.LoadFromFile(path));
    const QString replaced = QStringLiteral("A") + QChar(QChar::ReplacementCharacter) + QStringLiteral("B");
    QCOMPARE(loaded._layers.size(), 3);
    for (const ZVLayer* layer : loaded._layers)
        QCOMPARE(layer->name(), replaced);
    QCOMPARE(loaded._colors[0]->name(), replaced);
    QCOMPARE(loaded._colors[0]->objectName(), replaced);
}

void TestJobFile::roundTripInvalidColour()
{
    // An SVG fill of none gives an entry with an invalid colour; the file cannot carry it.
    Document doc;
    // A path whose fill is "none" makes one colour entry whose QColor is invalid.
    doc.ReadSvg(QStringLiteral("<svg><path style=\"fill:none\" d=\"M 0,0 L 5,5\"/></svg>"));
    QCOMPARE(doc._colors.size(), 1);
    QVERIFY(!doc._colors[0]->color().isValid());

    Document loaded;
    // Round trip through text alone: the entry keeps its UID but comes back as black RGB, not
    // CMYK.
    QVERIFY(loadText(loaded, QString::fromUtf8(writeXml(doc))));
    QCOMPARE(loaded._colors.size(), 1);
    QCOMPARE(loaded._colors[0]->uid(), doc._colors[0]->uid());
    QCOMPARE(loaded._colors[0]->color(), QColor::fromRgb(0, 0, 0));
    QVERIFY(!loaded._colors[0]->isCMYK());
}

void TestJobFile::emptyDocument()
{
    Document doc;
    const QByteArray bytes = writeXml(doc);
    // Empty lists are still written, as self-closing elements.
    QVERIFY(bytes.contains("<Layers/>"));
    QVERIFY(bytes.contains("<ObjectColors/>"));

    Document loaded;
    // Non-default percentages show that a load of a job with no nodes resets both to 100 rather
    // than keeping them.
    loaded._jobWidthPercent = 55.0;
    loaded._jobHeightPercent = 66.0;
    QVERIFY(loadText(loaded, QString::fromUtf8(bytes)));
    QVERIFY(loaded._layers.isEmpty());
    QVERIFY(loaded._colors.isEmpty());
    QCOMPARE(loaded._jobWidthPercent, 100.0);
    QCOMPARE(loaded._jobHeightPercent, 100.0);
}

namespace {

// Looks up a Document member by name, so attributes_data can name the field to check as a string
// and compare it as a QVariant.
QVariant field(const Document& d, const QString& name)
{
    static const QHash<QString, std::function<QVariant(const Document&)>> fields = {
        {"copiesCount", [](const Document& x) { return QVariant(x._copiesCount); }},
        {"copiesHorz", [](const Document& x) { return QVariant(x._copiesHorz); }},
        {"copiesVert", [](const Document& x) { return QVariant(x._copiesVert); }},
        {"grid", [](const Document& x) { return QVariant(x._grid); }},
        {"selection", [](const Document& x) { return QVariant(x._selection); }},
        {"objectChoice", [](const Document& x) { return QVariant(x._objectChoice); }},
        {"location", [](const Document& x) { return QVariant(x._location); }},
        {"rotation", [](const Document& x) { return QVariant(x._rotation); }},
        {"finalHeadPosition", [](const Document& x) { return QVariant(x._finalHeadPosition); }},
        {"segmentHeight", [](const Document& x) { return QVariant(x._segmentHeight); }},
        {"positionRight", [](const Document& x) { return QVariant(x._positionRight); }},
        {"overcutAngle", [](const Document& x) { return QVariant(x._overcutAngle); }},
        {"overcutDistance", [](const Document& x) { return QVariant(x._overcutDistance); }},
        {"materialHeight", [](const Document& x) { return QVariant(x._materialHeight); }},
        {"materialWidth", [](const Document& x) { return QVariant(x._materialWidth); }},
        {"gridDistance", [](const Document& x) { return QVariant(x._gridDistance); }},
        {"jobWidth", [](const Document& x) { return QVariant(x._jobWidth); }},
        {"extraspace", [](const Document& x) { return QVariant(x._extraspace); }},
        {"materialUIdNull", [](const Document& x) { return QVariant(x._materialUId.isNull()); }},
    };
    // A name missing from the table gives an empty std::function, and calling one throws
    // std::bad_function_call, so every field named in attributes_data must be a key here.
    return fields.value(name)(d);
}

} // namespace

void TestJobFile::attributes_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    // Each row gives the settings text, the field to read and the value expected after loading
    // that text into a Document preset by attributes().
    const auto row = [](const char* name, const char* settings, const char* field, const QVariant& v) {
        QTest::newRow(name) << QString::fromUtf8(settings) << QString::fromUtf8(field) << v;
    };
    // Copies counts: text, a missing attribute, zero and negative values give 1; anything over
    // 1000 gives 1000, even a value past the int range.
    row("Count abc", "<Copies Count=\"abc\"/>", "copiesCount", 1);
    row("Count missing", "<Copies Horz=\"2\"/>", "copiesCount", 1);
    row("Count 0", "<Copies Count=\"0\"/>", "copiesCount", 1);
    row("Count 5000", "<Copies Count=\"5000\"/>", "copiesCount", 1000);
    row("Count -3", "<Copies Count=\"-3\"/>", "copiesCount", 1);
    row("Horz 5000", "<Copies Horz=\"5000\"/>", "copiesHorz", 1000);
    row("Vert -3", "<Copies Vert=\"-3\"/>", "copiesVert", 1);
    row("Count huge", "<Copies Count=\"99999999999\"/>", "copiesCount", 1000);
    // Grid reads "2" as on but "true" as off: the flag is taken from a number, not from a word.
    row("Grid 2", "<GridOvercutQuality Grid=\"2\"/>", "grid", true);
    row("Grid true", "<GridOvercutQuality Grid=\"true\"/>", "grid", false);
    // Selection names are matched without regard to case; a missing one gives 2 for
    // ObjectSelection and 0 for ObjectSelection2.
    row("Selection lower case", "<ObjectSelection Selection=\"layerselection\"/>", "selection", 3);
    row("Selection missing", "<ObjectSelection/>", "selection", 2);
    row("Selection2 lower case", "<ObjectSelection2 Selection=\"allobjects\"/>", "objectChoice", 1);
    row("Selection2 missing", "<ObjectSelection2/>", "objectChoice", 0);
    // An unknown Location keeps the preset 2 from attributes(), while a missing Location gives 0;
    // Rotation keeps its preset for "right90" and maps "Left90", so its matching depends on case.
    row("Location Foo keeps", "<Position Location=\"Foo\"/>", "location", 2);
    row("Location missing", "<Position/>", "location", 0);
    row("Rotation lower case keeps", "<Position Rotation=\"right90\"/>", "rotation", 1);
    row("Rotation Left90", "<Position Rotation=\"Left90\"/>", "rotation", 2);
    row("Homeposition Foo keeps", "<FinalHeadPosition Homeposition=\"X\"/>", "finalHeadPosition", 1);
    row("Homeposition LeftBesideTheJob", "<FinalHeadPosition Homeposition=\"LeftBesideTheJob\"/>",
        "finalHeadPosition", 2);
    // When an element appears twice, the later one wins; an absent Copies element leaves
    // _copiesHorz at its preset 6.
    row("later element wins", "<Copies Count=\"4\"/><Copies Count=\"5\"/>", "copiesCount", 5);
    row("absent element keeps", "<Position/>", "copiesHorz", 6);
    // Clamps: SegmentHeight 0 becomes 100, values above the range stop at 10000 (1000000 for
    // material height), negative Right and job width become 0, and OvercutAngle stops at 179.
    row("SegmentHeight 0", "<ObjectSelection SegmentHeight=\"0\"/>", "segmentHeight", 100);
    row("SegmentHeight 20000", "<ObjectSelection SegmentHeight=\"20000\"/>", "segmentHeight", 10000);
    row("Right -5", "<Position Right=\"-5\"/>", "positionRight", 0);
    row("OvercutAngle 200", "<GridOvercutQuality OvercutAngle=\"200\"/>", "overcutAngle", 179);
    row("MaterialSize Height 2000000", "<MaterialSize Height=\"2000000\"/>", "materialHeight", 1000000);
    row("MaterialSize Width 20000", "<MaterialSize Width=\"20000\"/>", "materialWidth", 10000);
    row("GridDistance 20000", "<GridOvercutQuality GridDistance=\"20000\"/>", "gridDistance", 10000);
    row("JobSize Width -1", "<JobSize Width=\"-1\"/>", "jobWidth", 0);
    row("Extraspace 1e6", "<FinalHeadPosition Extraspace=\"1000000\"/>", "extraspace", 10000);
    // Non-finite or overflowing OvercutDistance texts give 0, 5000 stops at 1000, and 0.35 must
    // come back as exactly the double of "0.35".
    row("OvercutDistance inf", "<GridOvercutQuality OvercutDistance=\"inf\"/>", "overcutDistance", 0.0);
    row("OvercutDistance nan", "<GridOvercutQuality OvercutDistance=\"nan\"/>", "overcutDistance", 0.0);
    row("OvercutDistance 1e400", "<GridOvercutQuality OvercutDistance=\"1e400\"/>", "overcutDistance", 0.0);
    row("OvercutDistance 5000", "<GridOvercutQuality OvercutDistance=\"5000\"/>", "overcutDistance", 1000.0);
    row("OvercutDistance exact", "<GridOvercutQuality OvercutDistance=\"0.35\"/>", "overcutDistance", 0.35);
    // A malformed MaterialUId gives a null UID. A missing one leaves a non-null UID even though
    // attributes() preset it to null.
    row("MaterialUId malformed", "<MaterialSize MaterialUId=\"xyz\"/>", "materialUIdNull", true);
    row("MaterialUId missing", "<MaterialSize/>", "materialUIdNull", false);
}

void TestJobFile::attributes()
{
    QFETCH(QString, settings);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);

    Document doc;
    // Presets that differ from what a missing attribute gives, so the rows can tell "kept" from
    // "reset".
    doc._location = 2;
    doc._rotation = 1;
    doc._finalHeadPosition = 1;
    doc._copiesHorz = 6;
    doc._materialUId = QUuid();
    QVERIFY(loadText(doc, job(settings)));
    QCOMPARE(::field(doc, field), expected);
}

void TestJobFile::treeFlags()
{
    Document doc;
    // In the tree only "1" turns a flag on: Layer CutEnabled "true", IsSelected "yes", IsClosed
    // "2" and IsLine "true" all read as off. ObjectColor CutEnabled differs: "yes" and "true" are
    // on, "0" and a missing attribute off.
    const QString data = QStringLiteral(
        "<Layers><Layer CutEnabled=\"true\"><Object IsSelected=\"yes\"><SubPath IsClosed=\"2\">"
        "<Node IsCorner=\"1\" IsLine=\"true\" P0X=\"nan\" P1X=\"1e300\" P2Y=\"-inf\"/></SubPath></Object></Layer>"
        "<Layer CutEnabled=\"1\"/></Layers>"
        "<ObjectColors><ObjectColor CutEnabled=\"yes\" Type=\"RGB\" R=\"300\" G=\"-4\" B=\"x\"/>"
        "<ObjectColor Type=\"RGB\"/><ObjectColor CutEnabled=\"0\"/><ObjectColor CutEnabled=\"true\"/></ObjectColors>");
    QVERIFY(loadText(doc, job(QString(), data)));
    QVERIFY(!doc._layers[0]->cutEnabled());
    QVERIFY(doc._layers[1]->cutEnabled());
    const ZVObject* object = doc._layers[0]->objects()[0];
    QVERIFY(!object->isSelected());
    QVERIFY(!object->subPaths()[0]->isClosed());
    const ZVNode* node = object->subPaths()[0]->nodes()[0];
    QVERIFY(node->isCorner());
    QVERIFY(!node->isLine());
    // NaN and -inf coordinates become 0, and 1e300 is clamped to 1000000.
    QCOMPARE(node->p0X(), 0.0);
    QCOMPARE(node->p1X(), 1000000.0);
    QCOMPARE(node->p2Y(), 0.0);

    // At least four entries; the load may add more, as the colour completion in malformedUuids
    // shows.
    QVERIFY(doc._colors.size() >= 4);
    QVERIFY(doc._colors[0]->cutEnabled());
    // R 300 is clamped to 255, G -4 to 0, and the text "x" in B gives 0.
    QCOMPARE(doc._colors[0]->color(), QColor::fromRgb(255, 0, 0));
    QVERIFY(!doc._colors[1]->cutEnabled());
    QVERIFY(!doc._colors[2]->cutEnabled());
    QVERIFY(doc._colors[3]->cutEnabled());
}

void TestJobFile::jobSizeFromFile()
{
    Document doc;
    QSignalSpy changed(&doc, &Document::DataChanged);
    QVERIFY(loadText(doc, job(QStringLiteral("<JobSize Width=\"50\" Height=\"25\"/>"),
                              oneObject(nodeElement(0, 0, 200, 100)))));
    // The natural size comes from the node's span (200 by 100), so the file's JobSize 50 by 25 is
    // 25 percent of each.
    QCOMPARE(doc._naturalWidth, 200);
    QCOMPARE(doc._naturalHeight, 100);
    QCOMPARE(doc._jobWidth, 50);
    QCOMPARE(doc._jobHeight, 25);
    QCOMPARE(doc._jobWidthPercent, 25.0);
    QCOMPARE(doc._jobHeightPercent, 25.0);
    QCOMPARE(changed.count(), 1);
}

void TestJobFile::noSetterSideEffects()
{
    Document doc;
    // With Proportional on, the written width and height are still taken as they stand: 50 of 200
    // gives 25 percent and 40 of 100 gives 40 percent, not one shared ratio.
    QVERIFY(loadText(doc, job(QStringLiteral("<Position Location=\"BottomRight\" Right=\"7\" Bottom=\"9\"/>"
                                             "<JobSize Proportional=\"1\" Width=\"50\" Height=\"40\"/>"),
                              oneObject(nodeElement(0, 0, 200, 100)))));
    QCOMPARE(doc._location, 1);
    QCOMPARE(doc._positionRight, 7);
    QCOMPARE(doc._positionBottom, 9);
    // Location "BottomRight" maps to 1, and Right and Bottom are stored as written while
    // _savedPositionRight stays 0.
    QCOMPARE(doc._savedPositionRight, 0);
    QVERIFY(doc._proportional);
    QCOMPARE(doc._jobWidth, 50);
    QCOMPARE(doc._jobHeight, 40);
    QCOMPARE(doc._jobWidthPercent, 25.0);
    QCOMPARE(doc._jobHeightPercent, 40.0);
}

void TestJobFile::missingType()
{
    Document doc;
    const QString uid = QUuid::createUuid().toString();
    // The ObjectColor entry has RGB values but no Type attribute.
    QVERIFY(loadText(doc, job(QString(),
                              oneObject(nodeElement(0, 0, 1, 1), QStringLiteral("ColorUID=\"%1\"").arg(uid))
                                  + QStringLiteral("<ObjectColors><ObjectColor UID=\"%1\" R=\"255\" G=\"0\" B=\"0\"/>"
                                                   "</ObjectColors>").arg(uid))));
    QCOMPARE(doc._colors.size(), 1);
    // Without Type the entry is read as CMYK; with no C, M, Y or K attributes every component is
    // 0, which is white, and R="255" is ignored. The linked object takes the entry's colour.
    QVERIFY(doc._colors[0]->isCMYK());
    QCOMPARE(doc._colors[0]->color(), QColor::fromCmyk(0, 0, 0, 0));
    QCOMPARE(doc._colors[0]->color().name(), QStringLiteral("#ffffff"));
    QCOMPARE(doc._layers[0]->objects()[0]->color(), QColor::fromCmyk(0, 0, 0, 0));
}

void TestJobFile::wrongRoot()
{
    Document doc;
    // Three layers and changed settings, so any partial take-over of the refused text would show
    // in the dump.
    for (int i = 0; i < 3; ++i) {
        auto* layer = new ZVLayer;
        layer->setName(QString::number(i));
        doc._layers << layer;
    }
    doc._copiesHorz = 4;
    doc._jobWidth = 77;
    const QString before = dumpDocument(doc);
    QSignalSpy changed(&doc, &Document::DataChanged);
    // Well-formed, but no job: refused with its reason, nothing taken, nothing announced.
    QString error;
    // Well-formed XML whose root is not ZolvaneData, even though a ZolvaneData element sits inside
    // it.
    QVERIFY(!loadText(doc, QStringLiteral("<?xml version='1.0'?>\n<Foo><ZolvaneData/></Foo>"), &error));
    QCOMPARE(error, QStringLiteral("keine Zolvane-Jobdatei"));
    QCOMPARE(doc._layers.size(), 3);
    QCOMPARE(doc._copiesHorz, 4);
    QCOMPARE(dumpDocument(doc), before);
    QCOMPARE(changed.count(), 0);
}

void TestJobFile::nodeOrder()
{
    Document doc;
    // The Nr attributes run 2, 0, 1, but the dump expects the nodes in the order they are written,
    // so Nr does not reorder them on reading.
    QVERIFY(loadText(doc, job(QString(),
                              oneObject(nodeElement(0, 0, 1, 0, QStringLiteral("Nr=\"2\""))
                                        + nodeElement(1, 0, 2, 0, QStringLiteral("Nr=\"0\""))
                                        + nodeElement(2, 0, 3, 0, QStringLiteral("Nr=\"1\""))))));
    // Keeps only the part of the tree dump after the last ')', which here is the subpath.
    QCOMPARE(dumpTree(doc).section(QLatin1Char(')'), -1).trimmed(),
             QStringLiteral("open[0,0>1,0L 1,0>2,0L 2,0>3,0L]"));
}

void TestJobFile::malformedUuids()
{
    Document doc;
    // "bad" and "worse" are not UUIDs, so both become null.
    QVERIFY(loadText(doc, job(QString(),
                              QStringLiteral("<Layers><Layer><Object ColorUID=\"bad\"/><Object/></Layer></Layers>"
                                             "<ObjectColors><ObjectColor UID=\"worse\" Type=\"RGB\" R=\"9\"/>"
                                             "</ObjectColors>"))));
    const ZVObject* malformed = doc._layers[0]->objects()[0];
    QVERIFY(malformed->colorUID().isNull());
    QVERIFY(doc._colors[0]->uid().isNull());
    // The object and the entry share the null UID and so link: the object gets the entry's colour,
    // R 9 with G and B absent giving 0.
    QCOMPARE(malformed->color(), QColor::fromRgb(9, 0, 0));

    // Without ColorUID: a fresh UID that no entry has; the colour completion links the object to
    // an entry of its invalid colour.
    const ZVObject* withoutUid = doc._layers[0]->objects()[1];
    QVERIFY(!withoutUid->colorUID().isNull());
    QVERIFY(!withoutUid->color().isValid());
    const ZVObjectColor* linked = nullptr;
    for (const ZVObjectColor* entry : doc._colors) {
        if (entry->uid() == withoutUid->colorUID())
            linked = entry;
    }
    QVERIFY(linked);
    QVERIFY(!linked->color().isValid());
}

void TestJobFile::zeroNaturalWidth()
{
    Document doc;
    // A node from (0,0) to (0,50) has zero width, so the width percentage is 100 rather than a
    // division by zero, while height 25 of 50 gives 50 percent.
    QVERIFY(loadText(doc, job(QStringLiteral("<JobSize Width=\"10\" Height=\"25\"/>"),
                              oneObject(nodeElement(0, 0, 0, 50)))));
    QCOMPARE(doc._naturalWidth, 0);
    QCOMPARE(doc._jobWidthPercent, 100.0);
    QCOMPARE(doc._jobHeightPercent, 50.0);
}

void TestJobFile::missingFile()
{
    Document doc;
    fillDocument(doc);
    // A snapshot before the load, so the comparison after it covers the tree, the settings and the
    // six sizes.
    const QString before = snapshot(doc);
    QSignalSpy changed(&doc, &Document::DataChanged);
    QTemporaryDir dir;
    QString error;
    QVERIFY(!doc.LoadFromFile(dir.filePath(QStringLiteral("missing.zvf")), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(snapshot(doc), before);
    QCOMPARE(changed.count(), 0);
}

void TestJobFile::truncatedFile()
{
    Document source;
    fillDocument(source);
    setEverySettingOffDefault(source);
    const QByteArray bytes = writeXml(source);
    // Cuts the text 20 bytes into the first Node element, inside its attributes, after the whole
    // settings block has been read.
    const int cut = bytes.indexOf("<Node ") + 20;

    Document doc;
    fillDocument(doc);
    // Values different from the source's settings, so taking over any of the settings already read
    // before the cut would change the snapshot.
    doc._copiesHorz = 5;
    doc._naturalWidth = 33;
    doc._jobWidthPercent = 44.0;
    const QString before = snapshot(doc);
    QSignalSpy changed(&doc, &Document::DataChanged);
    QString error;
    QVERIFY(!loadText(doc, QString::fromUtf8(bytes.left(cut)), &error));
    // The message gives line and column first, in the form "Zeile n, Spalte m: " followed by the
    // reader's reason.
    QVERIFY2(QRegularExpression(QStringLiteral("^Zeile \\d+, Spalte \\d+: .")).match(error).hasMatch(), qPrintable(error));
    QCOMPARE(snapshot(doc), before);
    QCOMPARE(changed.count(), 0);

    // The same through a file.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("cut.zvf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.left(cut));
    file.close();
    // The same cut bytes through LoadFromFile must also leave the Document and the signal count as
    // they were.
    QVERIFY(!doc.LoadFromFile(file.fileName()));
    QCOMPARE(snapshot(doc), before);
    QCOMPARE(changed.count(), 0);
}

void TestJobFile::deepNesting_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("accepted");
    // 1000 levels is the deepest accepted; 1001 and a much deeper document are refused.
    QTest::newRow("1000") << 1000 << true;
    QTest::newRow("1001") << 1001 << false;
    QTest::newRow("60000") << 60000 << false;
}

void TestJobFile::deepNesting()
{
    QFETCH(int, levels);
    QFETCH(bool, accepted);

    // ZolvaneData > Data > Layers > Layer > Object and then nested unknown elements.
    QString text = QStringLiteral("<ZolvaneData><Data><Layers><Layer><Object>");
    // The five named elements count toward the depth, so `levels` is the total element depth. For
    // 1000 that gives 995 nested <x> elements.
    const int inner = levels - 5;
    for (int i = 0; i < inner; ++i)
        text += QStringLiteral("<x>");
    for (int i = 0; i < inner; ++i)
        text += QStringLiteral("</x>");
    text += QStringLiteral("</Object></Layer></Layers></Data></ZolvaneData>");

    Document doc;
    QSignalSpy changed(&doc, &Document::DataChanged);
    QCOMPARE(loadText(doc, text), accepted);
    // A refused text adds no layer and emits no signal; an accepted one gives the one layer whose
    // object holds the unknown elements.
    QCOMPARE(doc._layers.size(), accepted ? 1 : 0);
    QCOMPARE(changed.count(), accepted ? 1 : 0);
}

void TestJobFile::saveFailures()
{
    Document doc;
    fillDocument(doc);
    QTemporaryDir dir;
    QString error;
    // The folder "missing" does not exist, so the save fails with the reason that names a missing
    // file or folder.
    QVERIFY(!doc.SaveToFile(dir.filePath(QStringLiteral("missing/job.zvf")), &error));
    QCOMPARE(error, QStringLiteral("Die Datei oder ihr Ordner existiert nicht."));
    // A folder already takes the file's name, so the save is refused with the folder reason.
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("folder.zvf"))));
    QVERIFY(!doc.SaveToFile(dir.filePath(QStringLiteral("folder.zvf")), &error));
    QCOMPARE(error, QStringLiteral("Der Name bezeichnet einen Ordner."));
    // Neither failure leaves a file behind in the folder, hidden temporary files included.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestJobFile::saveThroughLink_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderMine");
    QTest::addColumn<bool>("linkMine");
    QTest::addColumn<bool>("chained");   // saved through the user's own link to the link
    QTest::addColumn<bool>("refused");
    // Each row gives the shared folder's mode, who owns the folder and the link, whether the save
    // goes through a second, own link, and whether the save must be refused.
    QTest::newRow("another user's link, shared sticky folder") << 01777 << true << false << false << true;
    QTest::newRow("another user's link, shared sticky folder of another user") << 01777 << false << false << false << false;
    QTest::newRow("own link, shared sticky folder") << 01777 << true << true << false << false;
    QTest::newRow("another user's link, folder without sticky bit") << 0777 << true << false << false << true;
    QTest::newRow("another user's link, folder open to its group") << 0770 << true << false << false << true;
    // 01755 is sticky but not writable by others, so another user's link in it is followed.
    QTest::newRow("another user's link, sticky folder closed to others") << 01755 << true << false << false << false;
    QTest::newRow("own link to another user's link, shared sticky folder") << 01777 << true << false << true << true;
    QTest::newRow("own link to an own link, shared sticky folder") << 01777 << true << true << true << false;
}

// In a folder that others may write to (sticky or not), a link is followed only when it belongs
// to the user, the folder's owner or root, also where the user's own link leads to it. ("Another
// user's sticky folder" holds a link of that same user.)
void TestJobFile::saveThroughLink()
{
    QFETCH(int, folderMode);
    QFETCH(bool, folderMine);
    QFETCH(bool, linkMine);
    QFETCH(bool, chained);
    QFETCH(bool, refused);
    // Files owned by another user can only be made by root, so rows other than the all-own ones
    // need root.
    if (::geteuid() != 0 && !(folderMine && linkMine))
        QSKIP("Files of another user can only be made by root.");
    const uid_t other = 65534;
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared));
    // Sets the folder's mode bits, including the sticky bit where the row has it; the default
    // umask could not give these bits.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), static_cast<mode_t>(folderMode)), 0);
    if (!folderMine)
        QCOMPARE(::chown(QFile::encodeName(shared).constData(), other, other), 0);
    const QString target = dir.filePath(QStringLiteral("precious.txt"));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QString link = shared + QStringLiteral("/job.zvf");
    // The link lies in the shared folder and points at a file outside it, so a followed link would
    // overwrite that file.
    QVERIFY(QFile::link(target, link));
    if (!linkMine)
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), other, other), 0);
    QString path = link;
    // In the chained rows the save goes through the user's own link in a private folder, which
    // leads on to the shared link.
    if (chained) {
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("jobs"))));
        path = dir.filePath(QStringLiteral("jobs/job.zvf"));
        QVERIFY(QFile::link(link, path));
    }

    Document doc;
    fillDocument(doc);
    QString error;
    // A refused save returns false; a followed link returns true.
    QCOMPARE(doc.SaveToFile(path, &error), !refused);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The link is still a link after the save, so a successful save wrote through it into the
    // target instead of replacing the link.
    QVERIFY(QFileInfo(link).isSymLink());
    if (refused) {
        QCOMPARE(bytes, QByteArray("precious"));
        const QString reason = QStringLiteral("eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, "
                                              "in den andere schreiben dürfen; sie wird nicht verfolgt.");
        // A chained refusal names the shared link in its message; a direct refusal says the file
        // itself is such a link.
        QCOMPARE(error, chained ? QStringLiteral("Der Weg zur Datei führt über %1, ").arg(link) + reason
                                : QStringLiteral("Die Datei ist ") + reason);
    } else {
        QVERIFY(bytes.startsWith("<?xml"));
    }
}

void TestJobFile::saveOnAFullDisk()
{
    QTemporaryDir dir;
    // A small file system mounted on the folder; when it cannot be set up the case is skipped with
    // the reason SmallDisk gives.
    SmallDisk disk(dir.path(), 64);
    if (!disk.ok())
        QSKIP(qPrintable(disk.reason()));
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    Document small;
    // A small job is saved while there is still room, so an old file exists to be kept.
    QVERIFY(small.SaveToFile(path));
    const QByteArray oldBytes = writeXml(small);
    Document big;
    fillDocument(big);
    // Fills the disk, so the later save of the larger document cannot complete.
    QVERIFY(disk.fill());
    QString error;
    QVERIFY(!big.SaveToFile(path, &error));
    QCOMPARE(error, QStringLiteral("Der Datenträger ist voll."));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The failed save leaves the old file byte for byte.
    QCOMPARE(file.readAll(), oldBytes);
    // Only the filler and the job file remain, so the failed save left no temporary file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral(".filler"), QStringLiteral("job.zvf")}));
}

void TestJobFile::loadFailuresSayWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << "Die Datei oder ihr Ordner existiert nicht.";
    QTest::newRow("folder") << "folder" << "Der Name bezeichnet einen Ordner.";
    QTest::newRow("fifo") << "fifo" << "Die Datei ist eine benannte Pipe (FIFO).";
}

// A FIFO is refused at once, not waited on.
void TestJobFile::loadFailuresSayWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    Document doc;
    QSignalSpy changed(&doc, &Document::DataChanged);
    QString error;
    QVERIFY(!doc.LoadFromFile(path, &error));
    QCOMPARE(error, reason);
    QCOMPARE(changed.count(), 0);
}

void TestJobFile::loadRefusedOverALimit_data()
{
    // `size` extends the file with a hole after `head`, so a large file costs almost no disk
    // space.
    QTest::addColumn<QByteArray>("head");   // the start of the file
    QTest::addColumn<qint64>("size");       // its size, the rest a hole; 0: head alone
    QTest::addColumn<QString>("reason");    // the end of the error text
    const QByteArray declaration = "<?xml version='1.0' encoding='UTF-8'?>\n";
    const QByteArray root = "<ZolvaneData><Data><Layers>";
    // One MiB over the limit; the expected message gives 257 MiB against a limit of 256 MiB, and
    // the size must be judged before any text is read.
    QTest::newRow("over the size limit") << declaration + root << kTransferTextMaxBytes + (1 << 20)
                                         << "Die Datei ist 257 MiB groß; gelesen werden Dateien bis 256 MiB.";
    QTest::newRow("entities")
        << declaration + "<!DOCTYPE ZolvaneData [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>\n<ZolvaneData><Data><Layers>"
               + QByteArray("<Layer Name=\"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"/>").repeated(100) + "</Layers></Data></ZolvaneData>"
        << qint64(0) << "Zeile 2, Spalte 1: Die Datei deklariert Entitäten.";
    const QString utf16 = QStringLiteral("<!DOCTYPE ZolvaneData [<!ENTITY e \"x\">]><ZolvaneData/>");
    QTest::newRow("entities in a UTF-16 file")
        << QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(utf16.utf16()), 2 * utf16.size())
        << qint64(0) << "Zeile 1, Spalte 1: Die Datei deklariert Entitäten.";
    // Any internal subset: its attribute defaults would go into every element they name.
    const QByteArray layers = "<ZolvaneData><Data><Layers>" + QByteArray("<Layer CutEnabled=\"1\"/>").repeated(2000)
                              + "</Layers></Data></ZolvaneData>";
    // One 100000-character attribute default for Name would be copied into each of the 2000
    // layers, 200000000 characters in all, without any entity.
    QTest::newRow("attribute default")
        << declaration + "<!DOCTYPE ZolvaneData [<!ATTLIST Layer Name CDATA '" + QByteArray(100000, 'x') + "'>]>\n" + layers
        << qint64(0) << "Zeile 2, Spalte 1: Die Datei enthält eine Dokumenttypdefinition (DTD).";
    // The "[" in the comment, the "a[b>" in the system literal and the "]>" in the comment inside
    // the subset must not mislead the scan. The document type starts after the 10-character
    // comment and two blanks, at column 13.
    QTest::newRow("attribute default after a comment")
        << declaration + "<!-- [ -->  <!DOCTYPE ZolvaneData SYSTEM 'a[b>' [<!-- ]> --><!ATTLIST Layer Name CDATA 'x'>]>"
               + layers
        << qint64(0) << "Zeile 2, Spalte 13: Die Datei enthält eine Dokumenttypdefinition (DTD).";
    // Any internal subset is refused, even one that declares only an element or is empty.
    QTest::newRow("element declaration") << declaration + "<!DOCTYPE ZolvaneData [<!ELEMENT ZolvaneData ANY>]>" + layers
                                         << qint64(0) << "Zeile 2, Spalte 1: Die Datei enthält eine Dokumenttypdefinition (DTD).";
    QTest::newRow("empty subset") << declaration + "<!DOCTYPE ZolvaneData []>" + layers << qint64(0)
                                  << "Zeile 2, Spalte 1: Die Datei enthält eine Dokumenttypdefinition (DTD).";
    // The "]" inside the quoted default must not end the subset; the scan then meets the ENTITY,
    // so the entity message wins.
    QTest::newRow("entity after an attribute default")
        << declaration + "<!DOCTYPE ZolvaneData [<!ATTLIST Layer Name CDATA ']'><!ENTITY e 'x'>]>" + layers << qint64(0)
        << "Zeile 2, Spalte 1: Die Datei deklariert Entitäten.";
    // A parameter-entity reference counts as declaring entities.
    QTest::newRow("parameter-entity reference") << declaration + "<!DOCTYPE ZolvaneData [ %p; ]>" + layers << qint64(0)
                                                << "Zeile 2, Spalte 1: Die Datei deklariert Entitäten.";
    // One layer more than the limit; the expected message puts the limit at 10000 layers.
    QTest::newRow("layers") << declaration + root + QByteArray("<Layer/>").repeated(kTransferTextMaxLayers + 1)
                                   + "</Layers></Data></ZolvaneData>"
                            << qint64(0) << "Die Datei hat mehr als 10000 Ebenen.";
    // One colour entry more than the limit, which the message gives as 100000.
    QTest::newRow("colour entries")
        << declaration + "<ZolvaneData><Data><ObjectColors>"
               + QByteArray("<ObjectColor/>").repeated(kTransferTextMaxFillColours + 1) + "</ObjectColors></Data></ZolvaneData>"
        << qint64(0) << "Die Datei hat mehr als 100000 verschiedene Füllfarben.";
}

// Job files have the limits of a transfer file: over one, nothing is read (the size is judged
// before the text, entities before any parser sees the document type) and the open job stays.
void TestJobFile::loadRefusedOverALimit()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(head);
        // resize() extends the file past `head` with a hole of zero bytes.
        if (size > 0)
            QVERIFY(file.resize(size));
    }
    Document doc;
    fillDocument(doc);
    // Dumps the Document before the load so the dump after it must match exactly; both dumps go
    // through the same numberUids call.
    const QString before = numberUids(dumpDocument(doc));
    QSignalSpy changed(&doc, &Document::DataChanged);
    QString error;
    QVERIFY(!doc.LoadFromFile(path, &error));
    QVERIFY2(error.endsWith(reason), qPrintable(error));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(numberUids(dumpDocument(doc)), before);
}

void TestJobFile::shortWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    Document small;
    QVERIFY(small.SaveToFile(path));
    QFile oldFile(path);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = oldFile.readAll();
    oldFile.close();

    // A job far larger than the file-size limit set for the save.
    Document big;
    fillDocument(big);
    // 2000 extra nodes on the first subpath make the job far larger than the 20000-byte limit set
    // below.
    ZVSubPath* subPath = big._layers[0]->objects()[0]->subPaths()[0];
    for (int k = 0; k < 2000; ++k) {
        auto* node = new ZVNode;
        node->setP0X(k * 0.1 + 0.2);
        subPath->nodes() << node;
    }
    QVERIFY(writeXml(big).size() > 100000);

    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored, so a write past RLIMIT_FSIZE fails with an error instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 20000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString error;
    const bool ok = big.SaveToFile(path, &error);
    // The limit and the signal handler are restored before any check, because a failing QVERIFY
    // returns at once and would leave them in place for later cases.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!ok);
    // The failed save reports that the file is too large, keeps the old file's bytes, and leaves
    // no other file in the folder.
    QCOMPARE(error, QStringLiteral("Die Datei ist zu groß."));
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QCOMPARE(oldFile.readAll(), oldBytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("job.zvf")});
}

void TestJobFile::writerFormat()
{
    Material materials[2];
    Document doc;
    fillDocument(doc);
    doc._materials << &materials[0] << &materials[1];
    const QByteArray bytes = writeXml(doc);
    doc._materials.clear();

    // The exact head: a declaration in single quotes, LF line ends, one space of indentation per
    // level, and an empty Device element first in Configuration.
    QVERIFY(bytes.startsWith("<?xml version='1.0' encoding='UTF-8'?>\n<ZolvaneData>\n <Configuration>\n  <Device/>\n"));
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(bytes.endsWith("</ZolvaneData>\n"));

    const QDomDocument dom = parse(bytes);
    const QDomElement root = dom.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("ZolvaneData"));
    QCOMPARE(childNames(root), (QStringList{"Configuration", "Data"}));
    const QDomElement configuration = root.firstChildElement();
    QCOMPARE(childNames(configuration), (QStringList{"Device", "Materials", "Settings"}));
    QVERIFY(configuration.firstChildElement().attributes().isEmpty());
    const QDomElement settings = configuration.firstChildElement(QStringLiteral("Settings"));
    // The Settings children in this order; elements appear once each.
    QCOMPARE(childNames(settings), (QStringList{"MaterialSize", "JobSize", "Position", "Copies", "GridOvercutQuality",
                                                "FinalHeadPosition", "ObjectSelection", "ObjectSelection2",
                                                "AdvancedFunctions"}));
    const QHash<QString, QStringList> expected = {
        {"MaterialSize", {"Height", "MaterialUId", "Width"}},
        {"JobSize", {"FitToMaterialsize", "Height", "Proportional", "Width"}},
        {"Position", {"Bottom", "Location", "Mirrored", "Right", "Rotation"}},
        {"Copies", {"AutoPlacement", "Count", "Horz", "HorzDistance", "SameDistance", "Vert", "VertDistance"}},
        {"GridOvercutQuality", {"Grid", "GridDistance", "Overcut", "OvercutAngle", "OvercutDistance", "Quality"}},
        {"FinalHeadPosition", {"Extraspace", "Homeposition"}},
        {"ObjectSelection",
         {"DifferentCuttingParameter", "SegmentHeight", "Segmentation", "Selection", "StopBetweenLayers"}},
        {"ObjectSelection2", {"Selection", "StartJobImmediatly", "UsePassermarks"}},
        {"AdvancedFunctions", {"BladeInitializing"}},
    };
    int attributes = 0;
    for (QDomElement e = settings.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        QCOMPARE(attributeNames(e), expected.value(e.tagName()));
        attributes += e.attributes().count();
    }
    // The sum of the lists above: 3 + 4 + 5 + 7 + 6 + 2 + 5 + 3 + 1 = 36 attributes.
    QCOMPARE(attributes, 36);
    // UIDs are written in braces with lower-case hex digits.
    const QRegularExpression uuid(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    QVERIFY(uuid.match(settings.firstChildElement().attribute(QStringLiteral("MaterialUId"))).hasMatch());

    const QDomElement data = root.firstChildElement(QStringLiteral("Data"));
    QCOMPARE(childNames(data), (QStringList{"Layers", "ObjectColors"}));
    const QDomElement object = data.firstChildElement().firstChildElement().firstChildElement();
    QCOMPARE(attributeNames(object),
             (QStringList{"Bottom", "Color", "ColorUID", "IsSelected", "Left", "Right", "Top"}));
    // An object's Color is QColor::name(), lower-case "#rrggbb".
    QCOMPARE(object.attribute(QStringLiteral("Color")), doc._colors[0]->color().name());
    QVERIFY(QRegularExpression(QStringLiteral("^#[0-9a-f]{6}$")).match(object.attribute(QStringLiteral("Color"))).hasMatch());
    QVERIFY(uuid.match(object.attribute(QStringLiteral("ColorUID"))).hasMatch());
    const QDomElement subPath = object.firstChildElement();
    QCOMPARE(attributeNames(subPath), QStringList{QStringLiteral("IsClosed")});
    QStringList nrs;
    for (QDomElement n = subPath.firstChildElement(); !n.isNull(); n = n.nextSiblingElement()) {
        nrs << n.attribute(QStringLiteral("Nr"));
        QCOMPARE(attributeNames(n), (QStringList{"IsCorner", "IsLine", "Nr", "P0X", "P0Y", "P1X", "P1Y", "P2X",
                                                 "P2Y", "P3X", "P3Y"}));
    }
    // Nr is written as the index 0, 1, 2 in list order.
    QCOMPARE(nrs, (QStringList{"0", "1", "2"}));

    const QDomElement color = data.firstChildElement(QStringLiteral("ObjectColors")).firstChildElement();
    // Every entry carries both its RGB and its CMYK components, whatever its Type.
    QCOMPARE(attributeNames(color), (QStringList{"B", "C", "CutEnabled", "G", "K", "M", "Name", "ObjectName", "R",
                                                 "Type", "UID", "Y"}));
    QCOMPARE(color.attribute(QStringLiteral("Type")), QStringLiteral("CMYK"));
    QCOMPARE(color.attribute(QStringLiteral("K")), QStringLiteral("40"));
    const QColor rgbOfCmyk = QColor::fromCmyk(10, 20, 30, 40).toRgb();
    // R of the CMYK entry is QColor's RGB conversion of C 10, M 20, Y 30, K 40; C of the RGB entry
    // is QColor's cyan of (1, 2, 3).
    QCOMPARE(color.attribute(QStringLiteral("R")), QString::number(rgbOfCmyk.red()));
    QVERIFY(uuid.match(color.attribute(QStringLiteral("UID"))).hasMatch());
    const QDomElement rgb = color.nextSiblingElement();
    QCOMPARE(rgb.attribute(QStringLiteral("Type")), QStringLiteral("RGB"));
    QCOMPARE(rgb.attribute(QStringLiteral("G")), QStringLiteral("2"));
    QCOMPARE(rgb.attribute(QStringLiteral("C")), QString::number(QColor::fromRgb(1, 2, 3).cyan()));
}

void TestJobFile::germanLocale()
{
    const QLocale previous;
    // German uses a comma as decimal separator, so a writer that formatted numbers by the default
    // locale would write "0,35".
    QLocale::setDefault(QLocale(QLocale::German));
    Document doc;
    fillDocument(doc);
    doc._overcutDistance = 0.35;
    const QByteArray bytes = writeXml(doc);
    // The default locale is restored before any check, so a failed check does not leave German in
    // place for later cases.
    QLocale::setDefault(previous);

    const QDomDocument dom = parse(bytes);
    // Walks every element of the document with an explicit stack.
    QList<QDomElement> pending = {dom.documentElement()};
    int numeric = 0;
    while (!pending.isEmpty()) {
        const QDomElement e = pending.takeLast();
        const QDomNamedNodeMap map = e.attributes();
        for (int i = 0; i < map.count(); ++i) {
            const QString name = map.item(i).nodeName();
            // Names may hold any text, so only the other attributes are checked for commas.
            if (name == QLatin1String("Name") || name == QLatin1String("ObjectName"))
                continue;
            ++numeric;
            QVERIFY2(!map.item(i).nodeValue().contains(QLatin1Char(',')), qPrintable(name));
        }
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            pending << c;
    }
    // More than the 36 Settings attributes, so attributes of the tree and the entries were checked
    // too.
    QVERIFY(numeric > 36);
    QVERIFY(bytes.contains("OvercutDistance=\"0.35\""));
}

void TestJobFile::savedTwiceSameBytes()
{
    Material materials[2];
    Document doc;
    fillDocument(doc);
    setEverySettingOffDefault(doc);
    doc._materials << &materials[0] << &materials[1];
    QTemporaryDir dir;
    QVERIFY(doc.SaveToFile(dir.filePath(QStringLiteral("a.zvf"))));
    QVERIFY(doc.SaveToFile(dir.filePath(QStringLiteral("b.zvf"))));
    doc._materials.clear();

    // The loaded copy saved again: the same bytes once more.
    Document loaded;
    QVERIFY(loaded.LoadFromFile(dir.filePath(QStringLiteral("a.zvf"))));
    // Fields that the load does not take as written (job size, registration marks) are copied
    // back, so the comparison tests the writer and not those rules.
    loaded._jobWidth = doc._jobWidth;
    loaded._jobHeight = doc._jobHeight;
    loaded._usePassermarks = doc._usePassermarks;
    // The material list comes from the caller, not from the file, so it is set again for the
    // second save.
    loaded._materials << &materials[0] << &materials[1];
    QVERIFY(loaded.SaveToFile(dir.filePath(QStringLiteral("c.zvf"))));
    loaded._materials.clear();

    const auto bytesOf = [&](const char* name) {
        QFile file(dir.filePath(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray a = bytesOf("a.zvf");
    QVERIFY(a.size() > 1000);
    // Two saves of one Document, and a save of its loaded copy, must all give identical bytes.
    QCOMPARE(bytesOf("b.zvf"), a);
    QCOMPARE(bytesOf("c.zvf"), a);
}

void TestJobFile::attributeOrder()
{
    Document doc;
    fillDocument(doc);
    const QByteArray bytes = writeXml(doc);
    // The order in which attributes are written, for each element that has attributes.
    const QHash<QString, QStringList> expected = {
        {"MaterialSize", {"Width", "Height", "MaterialUId"}},
        {"JobSize", {"Width", "Height", "FitToMaterialsize", "Proportional"}},
        {"Position", {"Right", "Bottom", "Location", "Rotation", "Mirrored"}},
        {"Copies", {"Count", "Horz", "Vert", "HorzDistance", "VertDistance", "AutoPlacement", "SameDistance"}},
        {"GridOvercutQuality", {"Grid", "Overcut", "GridDistance", "OvercutAngle", "OvercutDistance", "Quality"}},
        {"FinalHeadPosition", {"Homeposition", "Extraspace"}},
        {"ObjectSelection",
         {"Selection", "Segmentation", "SegmentHeight", "StopBetweenLayers", "DifferentCuttingParameter"}},
        {"ObjectSelection2", {"Selection", "UsePassermarks", "StartJobImmediatly"}},
        {"AdvancedFunctions", {"BladeInitializing"}},
        {"Layer", {"CutEnabled", "Name"}},
        {"Object", {"IsSelected", "Left", "Top", "Right", "Bottom", "Color", "ColorUID"}},
        {"SubPath", {"IsClosed"}},
        {"Node", {"Nr", "P0X", "P0Y", "P1X", "P1Y", "P2X", "P2Y", "P3X", "P3Y", "IsCorner", "IsLine"}},
        {"ObjectColor", {"UID", "R", "G", "B", "C", "M", "Y", "K", "Type", "Name", "ObjectName", "CutEnabled"}},
    };
    QSet<QString> seen;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        QStringList names;
        for (const QXmlStreamAttribute& a : xml.attributes())
            names << a.name().toString();
        // An element missing from the table gets an empty list, so any element written with
        // attributes must be listed here.
        QCOMPARE(names, expected.value(name));
        seen << name;
    }
    QVERIFY(!xml.hasError());
    // Every element in the table must have been seen at least once, or its order would go
    // unchecked.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(seen.contains(it.key()), qPrintable(it.key()));
}

// Job files written by the earlier writer (attributes in hash order, its own escapes) load to
// the Document they always gave.
void TestJobFile::filesOfEarlierWriter_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("marks and colours") << QStringLiteral("marks-and-colours");
    QTest::newRow("settings off default") << QStringLiteral("settings-off-default");
    QTest::newRow("odd texts") << QStringLiteral("odd-texts");
}

void TestJobFile::filesOfEarlierWriter()
{
    QFETCH(QString, name);
    // The folder comes from the ZOLVANE_TEST_DATA macro that the build defines; each case reads a
    // .zvf and its expected .dump.
    const QDir data(QStringLiteral(ZOLVANE_TEST_DATA "/jobfiles"));
    QFile expected(data.filePath(name + QStringLiteral(".dump")));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    Document doc;
    QString error;
    QVERIFY2(doc.LoadFromFile(data.filePath(name + QStringLiteral(".zvf")), &error), qPrintable(error));
    const QStringList got = dumpDocument(doc).split(QLatin1Char('\n'));
    const QStringList want = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'));
    // Line by line first, so a mismatch reports the first differing line, then the line counts.
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        QCOMPARE(got.at(i), want.at(i));
    QCOMPARE(got.size(), want.size());
}

// Lengths in plain decimal form are read by a shorter path: every text gives the value
// InputGuard::readLength gives, bit for bit.
void TestJobFile::lengthTexts()
{
    // Fixed texts: signed zeros, values at and beyond the limits of double, more digits than a
    // double holds, and forms that are not plain decimals (a sign, a missing digit, blanks, hex, a
    // comma, a non-ASCII digit).
    QStringList texts = {QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("0.0"), QStringLiteral("-0.000"),
                         QStringLiteral("1"), QStringLiteral("-12.5"), QStringLiteral("0.30000000000000004"),
                         QStringLiteral("1e-07"), QStringLiteral("1e+07"), QStringLiteral("1e7"), QStringLiteral("1E7"),
                         QStringLiteral("5e-324"), QStringLiteral("2.2250738585072014e-308"),
                         QStringLiteral("2.2250738585072011e-308"), QStringLiteral("1e-400"), QStringLiteral("1e400"),
                         QStringLiteral("1.7976931348623157e308"), QStringLiteral("999999.99999999988"),
                         QStringLiteral("1000000.0000000001"), QStringLiteral("-1000001"), QStringLiteral("+3"),
                         QStringLiteral(".5"), QStringLiteral("5."), QStringLiteral(" 5"), QStringLiteral("5 "),
                         QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("-"), QStringLiteral("1e"),
                         QStringLiteral("1e-"), QStringLiteral("0x10"), QStringLiteral("1,5"), QStringLiteral("١"),
                         QStringLiteral("123456789012345678901234567890"),
                         QStringLiteral("0.1234567890123456789012345678901234567890123456"),
                         QStringLiteral("0.12345678901234567890123456789012345678901234567"),
                         QStringLiteral("9007199254740993"), QStringLiteral("1.00000000000000011102230246251565404")};
    // A fixed seed, so the 3000 random texts are the same on every run.
    QRandomGenerator random(16);
    for (int i = 0; i < 3000; ++i) {
        const double mantissa = random.generateDouble() * 2.0 - 1.0;
        // Exponents from -1100 to 1100 reach beyond the range of double in both directions, giving
        // overflow and underflow texts.
        const double v = std::ldexp(mantissa, int(random.bounded(-1100, 1100)));
        // Four formats in turn: shortest round trip, 17 digits, plain decimals, and exponent form
        // with 0 to 29 digits.
        switch (i % 4) {
        case 0: texts << QString::number(v, 'g', QLocale::FloatingPointShortest); break;
        case 1: texts << QString::number(v, 'g', 17); break;
        // Plain decimals around the size of 1000000 with up to 24 fraction digits, the form the
        // shorter path handles.
        case 2: texts << QString::number(mantissa * 1e6, 'f', int(random.bounded(0, 25))); break;
        default: texts << QString::number(v, 'e', int(random.bounded(0, 30))); break;
        }
    }
    QString nodes;
    for (const QString& t : qAsConst(texts))
        nodes += QStringLiteral("<Node P0X=\"%1\"/>").arg(t);
    Document doc;
    // Each text becomes the P0X of one node, in order.
    QVERIFY(loadText(doc, job(QString(), oneObject(nodes))));
    const QList<ZVNode*>& read = doc._layers.at(0)->objects().at(0)->subPaths().at(0)->nodes();
    QCOMPARE(read.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        const double want = InputGuard::readLength(texts.at(i));
        const double got = read.at(i)->p0X();
        // Compared as bits, so -0 against 0 and the last bit of rounding both count.
        QVERIFY2(std::memcmp(&want, &got, sizeof want) == 0, qPrintable(texts.at(i)));
    }
}

// LoadFromFile reads the text in pieces; whatever the bytes, the Document, the result and the
// message are those of the whole decoded text. The pieces are 8 KB for the reader: the rows put
// characters that a piece could read differently around 8192 and 16384.
void TestJobFile::fileReadAsWholeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The unchanged job, with the mark replaced by nothing.
    const QByteArray plain = placed(QByteArray());
    QTest::newRow("plain") << plain;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + plain;
    // The second mark after the first is a U+FEFF character in the text.
    QTest::newRow("two byte-order marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + plain;
    {
        const QString text = manyLayersJob();
        // UTF-16 little-endian with and without its byte-order mark.
        QByteArray utf16("\xFF\xFE");
        utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QTest::newRow("UTF-16 with mark") << utf16;
        QTest::newRow("UTF-16 without mark") << utf16.mid(2);
    }
    QTest::newRow("Latin-1 declared")
        << QByteArray(plain).replace("encoding='UTF-8'", "encoding='ISO-8859-1'").replace("\xC3\xA4", "\xE4");
    QTest::newRow("unknown encoding declared") << QByteArray(plain).replace("encoding='UTF-8'", "encoding='no-such'");
    QTest::newRow("CR LF and a CR in a name") << QByteArray(plain).replace("\n", "\r\n").replace("Ebene", "Eb\rene");
    QTest::newRow("NUL first") << QByteArray(1, '\0') + plain;
    QTest::newRow("invalid UTF-8") << QByteArray(plain).replace("Ebene", "Eb\xFF\xC3(ene");
    QTest::newRow("surrogate pair in a name") << QByteArray(plain).replace("Ebene", "Eb\xF0\x9F\x98\x80ne");
    // Found after the first piece: the pieces stop and the whole text is read.
    QTest::newRow("U+FEFF in a later piece") << placed("<Layers><Layer Name=\"\xEF\xBB\xBFx\"/></Layers>", 40000);
    QTest::newRow("surrogate pair in a later piece") << placed("<Layers><Layer Name=\"\xF0\x9F\x98\x80\"/></Layers>", 40000);
    // An empty file is refused with its own message, which checkFileReadAsWholeText puts in for
    // the whole-text side.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("declaration only") << QByteArray("<?xml version='1.0' encoding='UTF-8'?>\n");
    QTest::newRow("three bytes") << QByteArray("<a>");
    // An element after the root, beyond 20000 blanks, is reached only by reading past the first
    // pieces.
    QTest::newRow("element after the root") << plain + QByteArray(20000, ' ') + QByteArray("<x/>");
    QTest::newRow("nested 1001 levels") << placed(QByteArray("<x>").repeated(996) + QByteArray("</x>").repeated(996), 8000);
    for (const int at : {8188, 8190, 8191, 8192, 16382, 16383, 16384}) {
        const QByteArray n = QByteArray::number(at);
        // "<Layers><Layer Name=\"" is 21 bytes, so starting it 21 bytes early puts the mark's
        // first byte exactly at `at`.
        QTest::newRow("U+FEFF at " + n) << placed("<Layers><Layer Name=\"\xEF\xBB\xBFx\"/></Layers>", at - 21);
        // "<T>" is 3 bytes, so "]]>" starts at `at`; likewise the document type starts at `at`,
        // the cut ends there, and the padding ends there.
        QTest::newRow("]]> at " + n) << placed("<T>]]></T>", at - 3);
        QTest::newRow("DOCTYPE at " + n) << placed("<!DOCTYPE a>", at);
        QTest::newRow("cut at " + n) << placed(QByteArray()).left(at);
        QTest::newRow("padding to " + n) << placed(QByteArray(), at);
    }
}

namespace {

// The file of these bytes read in pieces of pieceChars characters gives what the whole decoded
// text gives: result, message, signals and Document.
void checkFileReadAsWholeText(const QByteArray& bytes, int pieceChars)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    Document whole;
    const QString wholeBefore = dumpDocument(whole);
    QString wholeError;
    const bool wholeOk = loadWholeText(whole, path, &wholeError);
    // The whole-text path would report the reader's own message for an empty file, but
    // LoadFromFile refuses it first with this text.
    if (bytes.isEmpty())   // said before any parser reads it, not "Premature end of document"
        wholeError = QStringLiteral("Die Datei ist leer.");

    Document doc;
    const QString before = dumpDocument(doc);
    QSignalSpy changed(&doc, &Document::DataChanged);
    QString error;
    // The default piece size goes through the public LoadFromFile; other sizes call loadJobFile
    // with that piece size.
    const bool ok = pieceChars == kJobFilePiece ? doc.LoadFromFile(path, &error) : loadJobFile(doc, path, &error, pieceChars);
    QCOMPARE(ok, wholeOk);
    QCOMPARE(error, wholeError);
    // One DataChanged on success and none on failure; a failed load must leave the Document as
    // freshly made.
    QCOMPARE(changed.count(), wholeOk ? 1 : 0);
    if (wholeOk)
        QCOMPARE(dumpDocument(doc), dumpDocument(whole));
    else
        QCOMPARE(dumpDocument(doc), before);
    Q_UNUSED(wholeBefore);
}

} // namespace

void TestJobFile::fileReadAsWholeText()
{
    QFETCH(QByteArray, bytes);
    checkFileReadAsWholeText(bytes, kJobFilePiece);
}

// The same in pieces of a few characters, where every multi-byte character, line end and
// byte-order mark falls across pieces somewhere.
void TestJobFile::fileReadInSmallPieces_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("pieceChars");
    // Only 12 layers and no mark, so pieces of one character still read quickly.
    const QByteArray plain = manyLayersJob(12).replace(QStringLiteral("<Pad/>"), QString()).toUtf8();
    const QList<QPair<QByteArray, QByteArray>> rows = {
        {"plain", plain},
        {"byte-order mark", QByteArray("\xEF\xBB\xBF") + plain},
        {"CR LF and a CR in a name", QByteArray(plain).replace("\n", "\r\n").replace("Ebene", "Eb\rene")},
        {"U+FEFF in a name", QByteArray(plain).replace("Ebene", "Eb\xEF\xBB\xBF" "ene")},
        {"surrogate pair in a name", QByteArray(plain).replace("Ebene", "Eb\xF0\x9F\x98\x80ne")},
        {"invalid UTF-8", QByteArray(plain).replace("Ebene", "Eb\xFF\xC3(ene")},
        {"Latin-1 declared", QByteArray(plain).replace("encoding='UTF-8'", "encoding='ISO-8859-1'")},
        {"cut inside a character", plain.left(plain.indexOf("\xE2\x82\xAC") + 1)},
        {"three bytes", QByteArray("<a>")},
        // Refused for its document type whatever the reader met before it.
        {"internal subset after a bad declaration",
         QByteArray("<?xml version='x'?>\n<!-- c -->") + QByteArray(40, ' ') + "<!DOCTYPE ZolvaneData [<!ATTLIST a b CDATA 'c'>]>"
             + plain.mid(plain.indexOf("<ZolvaneData"))},
        {"entities after a text before the root",
         QByteArray("abc<!DOCTYPE ZolvaneData [<!ENTITY e 'x'>]>") + plain.mid(plain.indexOf("<ZolvaneData"))},
    };
    // UTF-16 with characters no pair completes: the encoder of each piece must not drop one that
    // falls on a piece's end, and one that ends the file reads as the whole text reads it.
    const auto utf16 = [&plain](const QString& name, bool cutAfterName = false) {
        QString text = QString::fromUtf8(plain);
        const int at = text.indexOf(QStringLiteral("Ebene"));
        text.replace(at, 5, name);
        if (cutAfterName)
            text.truncate(at + name.size());
        return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    // A low surrogate with no high surrogate before it.
    const QString lowAlone = QStringLiteral("Eb") + QChar(0xDF00) + QStringLiteral("ene");
    const QList<QPair<QByteArray, QByteArray>> surrogateRows = {
        {"UTF-16, a low surrogate alone in a name", utf16(lowAlone)},
        {"UTF-16, a high surrogate alone in a name", utf16(QStringLiteral("Eb") + QChar(0xD800) + QStringLiteral("ene"))},
        {"UTF-16, two low surrogates", utf16(QStringLiteral("E") + QChar(0xDC00) + QChar(0xDF00) + QStringLiteral("b"))},
        {"UTF-16, cut after a low surrogate alone", utf16(QStringLiteral("Eb") + QChar(0xDF00), true)},
        {"UTF-16, cut after a high surrogate alone", utf16(QStringLiteral("Eb") + QChar(0xD800), true)},
        {"UTF-16, cut after two low surrogates", utf16(QStringLiteral("E") + QChar(0xDC00) + QChar(0xDF00), true)},
    };
    // Each row in pieces of 1, 2, 3 and 7 characters, so every multi-byte sequence is split
    // somewhere.
    for (const int piece : {1, 2, 3, 7}) {
        for (const auto& row : rows)
            QTest::newRow(row.first + " in pieces of " + QByteArray::number(piece)) << row.second << piece;
        for (const auto& row : surrogateRows)
            QTest::newRow(row.first + " in pieces of " + QByteArray::number(piece)) << row.second << piece;
    }
}

void TestJobFile::fileReadInSmallPieces()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, pieceChars);
    checkFileReadAsWholeText(bytes, pieceChars);
}

// A document type without an internal subset declares nothing: such a job loads.
void TestJobFile::documentTypeWithoutSubset()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The "[b]" in the system literal must not be taken for an internal subset.
    file.write("<?xml version='1.0'?>\n<!DOCTYPE ZolvaneData SYSTEM \"a[b]\">\n"
               "<ZolvaneData><Data><Layers><Layer Name=\"L\"/></Layers></Data></ZolvaneData>\n");
    file.close();
    Document doc;
    QString error;
    QVERIFY2(doc.LoadFromFile(path, &error), qPrintable(error));
    QCOMPARE(doc._layers.size(), 1);
    QCOMPARE(doc._layers.first()->name(), QStringLiteral("L"));
}

namespace {

// A job whose layers have no name, behind a comment of commentBytes in the prolog; its first
// headBytes hold the declaration and blanks, room for another head of that length.
QByteArray nameLessJob(int headBytes, int commentBytes)
{
    QByteArray head = "<?xml version='1.0' encoding='UTF-8'?>\n";
    // Blanks pad the declaration to headBytes, so headBytes must be at least the declaration's
    // length.
    head += QByteArray(headBytes - head.size(), ' ');
    // The comment makes the file large enough to be read in many pieces; its layers have no Name.
    return head + "<!--" + QByteArray(commentBytes, 'x') + "-->\n<ZolvaneData><Data><Layers>"
           + QByteArray("<Layer CutEnabled=\"1\"/>").repeated(3) + "</Layers></Data></ZolvaneData>\n";
}

// A head that names every layer through an entity in an attribute default.
QByteArray injectingHead(int headBytes)
{
    // If the loader parsed this head, the entity and the attribute default would give every layer
    // the name "INJECTED".
    QByteArray head = "<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE ZolvaneData [<!ENTITY e \"INJECTED\">"
                      "<!ATTLIST Layer Name CDATA '&e;'>]>";
    // Blanks pad the head to headBytes, the same length as nameLessJob's head, so it can replace
    // that head in place.
    return head + QByteArray(headBytes - head.size(), ' ');
}

} // namespace

void TestJobFile::changedWhileRead_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("head rewritten") << QStringLiteral("head");
    QTest::newRow("truncated and written again") << QStringLiteral("replace");
    QTest::newRow("truncated") << QStringLiteral("truncate");
}

// Another program changes the job file right after the loader's first read. What the loader judged
// is what it parses: the bytes it read before the change and whatever it reads after it, never the
// new head it did not read (here a document type whose entity and attribute default would name every
// layer). It loads what it read, or refuses.
void TestJobFile::changedWhileRead()
{
    QFETCH(QString, change);
    const int headBytes = 200;
    // An 8 MiB comment, so the change happens while most of the file is still unread.
    const QByteArray original = nameLessJob(headBytes, 8 << 20);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(original), qint64(original.size()));
    }
    const QByteArray name = QFile::encodeName(path);
    // IN_ACCESS is the inotify event for a read of the file; the callback changes the file as the
    // comment above the case describes.
    FileWatcher watcher(path, IN_ACCESS, [&] {
        const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
        if (change == QLatin1String("head")) {
            // Writes the injecting head over the first 200 bytes without changing the length.
            const QByteArray head = injectingHead(headBytes);
            (void)!::pwrite(fd, head.constData(), size_t(head.size()), 0);
        } else if (change == QLatin1String("replace")) {
            // Truncates to nothing and writes the injecting head followed by the rest of the
            // original.
            const QByteArray other = injectingHead(headBytes) + original.mid(headBytes);
            (void)!::ftruncate(fd, 0);
            (void)!::pwrite(fd, other.constData(), size_t(other.size()), 0);
        } else {
            (void)!::ftruncate(fd, original.size() / 2);
        }
        ::close(fd);
    });
    QVERIFY(watcher.ready());

    Document doc;
    QString error;
    // Either outcome passes, but a success must show three layers with empty names, so the
    // injected name was never parsed.
    if (doc.LoadFromFile(path, &error)) {
        QCOMPARE(doc._layers.size(), 3);
        for (const ZVLayer* layer : qAsConst(doc._layers))
            QCOMPARE(layer->name(), QString());
    } else {
        // A refusal must carry a line and column and leave no layers.
        QVERIFY2(QRegularExpression(QStringLiteral("^Zeile \\d+, Spalte \\d+: .")).match(error).hasMatch(), qPrintable(error));
        QCOMPARE(doc._layers.size(), 0);
    }
}

namespace {

// Runs body in a child process and returns its exit code; -1 when it did not end within the
// given seconds (it is killed then).
int exitCodeInChild(const std::function<int()>& body, int seconds)
{
    const pid_t child = ::fork();
    // The child runs body and leaves with _exit, which skips atexit handlers and static
    // destructors inherited from the test process.
    if (child == 0)
        ::_exit(body());
    // fork failed: -2, which no path below returns.
    if (child < 0)
        return -2;
    // Polls every 10 ms, so 60 seconds give 6000 polls.
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

} // namespace

void TestJobFile::readWhileGrowingOrShrinking_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");   // the end of the error text
    QTest::newRow("grows past the limit") << QStringLiteral("grow") << QStringLiteral("gelesen werden Dateien bis 1 MiB.");
    QTest::newRow("shrinks") << QStringLiteral("shrink") << QStringLiteral("Premature end of document.");
}

// A job file still being copied grows while "Laden" reads it (here past the limit); one being
// replaced shrinks. The load ends either way, with a refusal that says why.
void TestJobFile::readWhileGrowingOrShrinking()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    // A 1 MiB limit passed to loadJobFile, so growing past it takes little time.
    const qint64 limit = 1 << 20;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    // The head opens a comment that never closes, so the reader must read on to the end of the
    // file.
    const QByteArray head = "<?xml version='1.0' encoding='UTF-8'?>\n<ZolvaneData><Data><!--";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file starts at exactly the limit.
        file.write(head + QByteArray(int(limit) - head.size(), 'x'));
    }
    std::atomic<bool> stop{false};
    const QByteArray name = QFile::encodeName(path);
    FileWatcher watcher(path, IN_ACCESS, [&] {
        const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (change == QLatin1String("grow")) {
            // Appends 256 KiB up to 256 times, 64 MiB at most, and stops early once `stop` is set.
            const QByteArray more(256 << 10, 'x');
            for (int i = 0; i < 256 && !stop; ++i)
                (void)!::write(fd, more.constData(), size_t(more.size()));
        } else {
            (void)!::ftruncate(fd, limit / 2);
        }
        ::close(fd);
    });
    QVERIFY(watcher.ready());
    const QString errorPath = dir.filePath(QStringLiteral("error.txt"));
    // The load runs in a child so that one that never ends can be killed after 60 seconds instead
    // of hanging the run.
    const int code = exitCodeInChild(
        [&] {
            Document doc;
            QString error;
            const bool loaded = loadJobFile(doc, path, &error, kJobFilePiece, limit);
            // The child's memory is not shared, so the error text goes back through a file; exit
            // code 3 means that file could not be written.
            QFile out(errorPath);
            if (!out.open(QIODevice::WriteOnly) || out.write(error.toUtf8()) < 0)
                return 3;
            out.close();
            return loaded ? 0 : 1;
        },
        60);
    // Ends the appending loop once the child has finished.
    stop = true;
    QVERIFY2(code != -1, "the load did not end");
    // 1 means the load returned false; 0 would be a success and -1 a timeout.
    QCOMPARE(code, 1);
    QFile in(errorPath);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QString error = QString::fromUtf8(in.readAll());
    QVERIFY2(error.endsWith(reason), qPrintable(error));
}

// Runs the cases without a GUI application object.
QTEST_GUILESS_MAIN(TestJobFile)
#include "tst_jobfile.moc"
