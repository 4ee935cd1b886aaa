#include "model/artworkwalk.h"
#include "model/document.h"
#include "model/inputguard.h"
#include "model/jobfileread.h"
#include "model/transferlimits.h"
#include "model/wordscan.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "platform/files.h"
#include "platform/logging.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QTextCodec>
#include <QTextStream>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// Field ranges of the job settings, those of the main window's boxes.
constexpr int kMaxCopies = 1000;
constexpr int kMinSegmentHeight = 100;
constexpr int kMaxSize = 10000;
constexpr int kMaxMaterialLength = 1000000;
constexpr int kMaxOvercutAngle = 179;
constexpr double kMaxOvercutDistance = 1000.0;

const char* const kLocationWords[] = {"Manually", "BottomRight", "BottomLeft", "HorizontalCentered"};
const char* const kRotationWords[] = {"NoRotation", "Right90", "Left90", "HalfRotation"};
const char* const kHomeWords[] = {"Startposition", "BehindTheJob", "LeftBesideTheJob"};

// Shortest text that reads back to the same double, C locale.
QString real(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

template <size_t N>
QString word(const char* const (&words)[N], int index)
{
    return QLatin1String(index >= 0 && size_t(index) < N ? words[index] : words[0]);
}

// The index of an exactly matching word; -1 when none matches.
template <size_t N>
int wordIndex(const char* const (&words)[N], const QString& text)
{
    for (size_t i = 0; i < N; ++i) {
        if (text == QLatin1String(words[i]))
            return int(i);
    }
    return -1;
}

void setFailure(QString* error, const QString& message)
{
    qCWarning(lcModel).noquote() << message;
    if (error)
        *error = message;
}

// The attributes of one settings element, kept until the whole file has parsed.
struct SettingsElement
{
    QString name;
    QHash<QString, QString> attributes;

    QString attribute(const QString& key, const QString& missing = QString()) const
    {
        return attributes.value(key, missing);
    }
    bool hasAttribute(const QString& key) const { return attributes.contains(key); }
};

// Attribute readers of the settings elements: the table's default text when the attribute is
// missing, then the value form and the field's range.
int settingInt(const SettingsElement& e, const QString& name, const char* missing, int lo, int hi)
{
    return InputGuard::readClampedInt(e.attribute(name, QLatin1String(missing)), lo, hi);
}

int settingInt(const SettingsElement& e, const QString& name)
{
    return InputGuard::toInt(e.attribute(name, QStringLiteral("0")));
}

bool settingFlag(const SettingsElement& e, const QString& name)
{
    return InputGuard::toInt(e.attribute(name, QStringLiteral("0"))) != 0;
}

QUuid uuidOrNew(const SettingsElement& e, const QString& name)
{
    return e.hasAttribute(name) ? QUuid(e.attribute(name)) : QUuid::createUuid();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writing

bool Document::SaveToFile(const QString& fileName, QString* error) const
{
    // A failed write leaves the old file as it was: the text goes to a new file that replaces
    // the target only when everything was written. The write goes where the path leads, never
    // through a link another user may have planted on the way.
    int osError = 0;
    QString planted;
    const bool written = replaceFileContents(
        fileName,
        [this](QIODevice& device) {
            QXmlStreamWriter xml(&device);
            WriteXml(xml);
            return !xml.hasError();
        },
        &osError, &planted);
    if (!written) {
        setFailure(error, planted.isEmpty() ? fileErrorReason(osError, fileName)
                                            : untrustedLinkReason(fileName, planted));
        return false;
    }
    return true;
}

void Document::WriteXml(QXmlStreamWriter& xml) const
{
    xml.setCodec("UTF-8");
    // The declaration as a processing instruction, at the very start (auto-formatting would put
    // a line end before it); from there on one space of indentation per level.
    xml.setAutoFormatting(false);
    xml.writeProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0' encoding='UTF-8'"));
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartElement(QStringLiteral("ZolvaneData"));
    xml.writeStartElement(QStringLiteral("Configuration"));
    xml.writeEmptyElement(QStringLiteral("Device"));
    xml.writeStartElement(QStringLiteral("Materials"));
    WriteMaterialsXml(xml);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Settings"));
    WriteSettingsXml(xml);
    xml.writeEndElement();
    xml.writeEndElement();   // Configuration
    xml.writeStartElement(QStringLiteral("Data"));
    WriteDataXml(xml);
    xml.writeEndElement();
    xml.writeEndElement();   // ZolvaneData
    xml.writeEndDocument();
}

void Document::WriteMaterialsXml(QXmlStreamWriter& xml) const
{
    for (int i = 0; i < _materials.size(); ++i)
        xml.writeEmptyElement(QStringLiteral("Material"));
}

void Document::WriteSettingsXml(QXmlStreamWriter& xml) const
{
    const auto add = [&](const char* name) { xml.writeEmptyElement(QLatin1String(name)); };
    const auto attribute = [&](const char* name, const QString& value) {
        xml.writeAttribute(QLatin1String(name), value);
    };
    const auto integer = [](int v) { return QString::number(v); };

    add("MaterialSize");
    attribute("Width", integer(_materialWidth));
    attribute("Height", integer(_materialHeight));
    attribute("MaterialUId", _materialUId.toString());

    add("JobSize");
    attribute("Width", integer(_jobWidth));
    attribute("Height", integer(_jobHeight));
    attribute("FitToMaterialsize", flag(_fitToMaterialsize));
    attribute("Proportional", flag(_proportional));

    add("Position");
    attribute("Right", integer(_positionRight));
    attribute("Bottom", integer(_positionBottom));
    attribute("Location", word(kLocationWords, _location));
    attribute("Rotation", word(kRotationWords, _rotation));
    attribute("Mirrored", flag(_mirrored));

    add("Copies");
    attribute("Count", integer(_copiesCount));
    attribute("Horz", integer(_copiesHorz));
    attribute("Vert", integer(_copiesVert));
    attribute("HorzDistance", integer(_horzDistance));
    attribute("VertDistance", integer(_vertDistance));
    attribute("AutoPlacement", flag(_autoPlacement));
    attribute("SameDistance", flag(_sameDistance));

    add("GridOvercutQuality");
    attribute("Grid", flag(_grid));
    attribute("Overcut", flag(_overcut));
    attribute("GridDistance", integer(_gridDistance));
    attribute("OvercutAngle", integer(_overcutAngle));
    attribute("OvercutDistance", real(_overcutDistance));
    attribute("Quality", integer(_quality));

    add("FinalHeadPosition");
    attribute("Homeposition", word(kHomeWords, _finalHeadPosition));
    attribute("Extraspace", integer(_extraspace));

    add("ObjectSelection");
    attribute("Selection", _selection == 2 ? QStringLiteral("LayerSelection") : QStringLiteral("ColorSelection"));
    attribute("Segmentation", flag(_segmentation));
    attribute("SegmentHeight", integer(_segmentHeight));
    attribute("StopBetweenLayers", flag(_stopBetweenLayers));
    attribute("DifferentCuttingParameter", flag(_differentCuttingParameter));

    add("ObjectSelection2");
    attribute("Selection", _objectChoice == 0 ? QStringLiteral("AllObjects") : QStringLiteral("AISelectedObjects"));
    attribute("UsePassermarks", flag(_usePassermarks));
    attribute("StartJobImmediatly", flag(_fitToMaterialWidth));

    add("AdvancedFunctions");
    attribute("BladeInitializing", flag(_bladeInitializing));
}

void Document::WriteDataXml(QXmlStreamWriter& xml) const
{
    const QString kNr = QStringLiteral("Nr");
    const QString kP[8] = {QStringLiteral("P0X"), QStringLiteral("P0Y"), QStringLiteral("P1X"),
                           QStringLiteral("P1Y"), QStringLiteral("P2X"), QStringLiteral("P2Y"),
                           QStringLiteral("P3X"), QStringLiteral("P3Y")};
    const QString kIsCorner = QStringLiteral("IsCorner");
    const QString kIsLine = QStringLiteral("IsLine");
    const QString kNode = QStringLiteral("Node");

    xml.writeStartElement(QStringLiteral("Layers"));
    for (const ZVLayer* layer : _layers) {
        xml.writeStartElement(QStringLiteral("Layer"));
        xml.writeAttribute(QStringLiteral("CutEnabled"), flag(layer->cutEnabled()));
        xml.writeAttribute(QStringLiteral("Name"), InputGuard::xmlSafeText(layer->name()));
        for (const ZVObject* object : layer->objects()) {
            xml.writeStartElement(QStringLiteral("Object"));
            xml.writeAttribute(QStringLiteral("IsSelected"), flag(object->isSelected()));
            xml.writeAttribute(QStringLiteral("Left"), real(object->left()));
            xml.writeAttribute(QStringLiteral("Top"), real(object->top()));
            xml.writeAttribute(QStringLiteral("Right"), real(object->right()));
            xml.writeAttribute(QStringLiteral("Bottom"), real(object->bottom()));
            xml.writeAttribute(QStringLiteral("Color"), object->color().name());
            xml.writeAttribute(QStringLiteral("ColorUID"), object->colorUID().toString());
            for (const ZVSubPath* subPath : object->subPaths()) {
                xml.writeStartElement(QStringLiteral("SubPath"));
                xml.writeAttribute(QStringLiteral("IsClosed"), flag(subPath->isClosed()));
                int nr = 0;
                for (const ZVNode* node : subPath->nodes()) {
                    xml.writeEmptyElement(kNode);
                    xml.writeAttribute(kNr, QString::number(nr++));
                    xml.writeAttribute(kP[0], real(node->p0X()));
                    xml.writeAttribute(kP[1], real(node->p0Y()));
                    xml.writeAttribute(kP[2], real(node->p1X()));
                    xml.writeAttribute(kP[3], real(node->p1Y()));
                    xml.writeAttribute(kP[4], real(node->p2X()));
                    xml.writeAttribute(kP[5], real(node->p2Y()));
                    xml.writeAttribute(kP[6], real(node->p3X()));
                    xml.writeAttribute(kP[7], real(node->p3Y()));
                    xml.writeAttribute(kIsCorner, flag(node->isCorner()));
                    xml.writeAttribute(kIsLine, flag(node->isLine()));
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();   // Layers

    // All seven values of each entry: its own model as stored, the other as QColor converts it.
    xml.writeStartElement(QStringLiteral("ObjectColors"));
    for (const ZVObjectColor* entry : _colors) {
        const QColor c = entry->color();
        xml.writeEmptyElement(QStringLiteral("ObjectColor"));
        xml.writeAttribute(QStringLiteral("UID"), entry->uid().toString());
        xml.writeAttribute(QStringLiteral("R"), QString::number(c.red()));
        xml.writeAttribute(QStringLiteral("G"), QString::number(c.green()));
        xml.writeAttribute(QStringLiteral("B"), QString::number(c.blue()));
        xml.writeAttribute(QStringLiteral("C"), QString::number(c.cyan()));
        xml.writeAttribute(QStringLiteral("M"), QString::number(c.magenta()));
        xml.writeAttribute(QStringLiteral("Y"), QString::number(c.yellow()));
        xml.writeAttribute(QStringLiteral("K"), QString::number(c.black()));
        xml.writeAttribute(QStringLiteral("Type"), entry->isCMYK() ? QStringLiteral("CMYK") : QStringLiteral("RGB"));
        xml.writeAttribute(QStringLiteral("Name"), InputGuard::xmlSafeText(entry->name()));
        xml.writeAttribute(QStringLiteral("ObjectName"), InputGuard::xmlSafeText(entry->objectName()));
        xml.writeAttribute(QStringLiteral("CutEnabled"), flag(entry->cutEnabled()));
    }
    xml.writeEndElement();   // ObjectColors
}

// ---------------------------------------------------------------------------------------------
// Reading

// What one ZolvaneData element holds; the Document takes it over only when the whole file parsed.
struct JobFileContent
{
    QList<ZVLayer*> layers;
    QList<ZVObjectColor*> colors;
    QVector<SettingsElement> settings;
    // Layers, objects, sub-paths, nodes, colour entries and settings elements, each counted
    // before it is made, against the limits of a transfer file.
    TransferElementCount count;

    ~JobFileContent()
    {
        deleteArtwork(layers);
        qDeleteAll(colors);
    }
};

namespace {

// Walks the elements below the current one and counts the nesting depth: deeper than the limit
// stops the reader with an error, so that a deep file costs neither a second scan nor the stack.
class ElementWalk
{
public:
    // depth: the level of the element the reader stands on (0 before the root).
    ElementWalk(QXmlStreamReader& xml, int depth) : _xml(xml), _depth(depth) {}

    // Moves to the next child element of the current element; false at its end (or on error).
    bool nextChild()
    {
        while (!_xml.atEnd()) {
            switch (_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (++_depth > InputGuard::kMaxXmlDepth) {
                    _xml.raiseError(InputGuard::nestingTooDeepText(InputGuard::kMaxXmlDepth));
                    return false;
                }
                return true;
            case QXmlStreamReader::EndElement:
                --_depth;
                return false;
            case QXmlStreamReader::Invalid:
                // An error, or the end of the text before the document ended: nothing follows.
                return false;
            default:
                break;
            }
        }
        return false;
    }

    // The current child was read to its end by another walk.
    void childDone() { --_depth; }

    // Skips the rest of the current element.
    void skip()
    {
        while (nextChild())
            skip();
    }

private:
    QXmlStreamReader& _xml;
    int _depth;
};

SettingsElement settingsElement(const QXmlStreamReader& xml)
{
    SettingsElement e;
    e.name = xml.qualifiedName().toString();
    const QXmlStreamAttributes attributes = xml.attributes();
    e.attributes.reserve(attributes.size());
    for (const QXmlStreamAttribute& a : attributes)
        e.attributes.insert(a.qualifiedName().toString(), a.value().toString());
    return e;
}

void readSettingsElement(Document& d, const SettingsElement& e)
{
    const QString& name = e.name;
    if (name == QLatin1String("MaterialSize")) {
        d._materialWidth = settingInt(e, QStringLiteral("Width"), "0", 0, kMaxSize);
        d._materialHeight = settingInt(e, QStringLiteral("Height"), "0", 0, kMaxMaterialLength);
        d._materialUId = uuidOrNew(e, QStringLiteral("MaterialUId"));
    } else if (name == QLatin1String("JobSize")) {
        d._jobWidth = settingInt(e, QStringLiteral("Width"), "0", 0, kMaxSize);
        d._jobHeight = settingInt(e, QStringLiteral("Height"), "0", 0, kMaxSize);
        d._fitToMaterialsize = settingFlag(e, QStringLiteral("FitToMaterialsize"));
        d._proportional = settingFlag(e, QStringLiteral("Proportional"));
    } else if (name == QLatin1String("Position")) {
        d._positionRight = settingInt(e, QStringLiteral("Right"), "0", 0, kMaxSize);
        d._positionBottom = settingInt(e, QStringLiteral("Bottom"), "0", 0, kMaxSize);
        const int location = wordIndex(kLocationWords, e.attribute(QStringLiteral("Location"), QStringLiteral("Manually")));
        if (location >= 0)
            d._location = location;
        const int rotation = wordIndex(kRotationWords, e.attribute(QStringLiteral("Rotation"), QStringLiteral("NoRotation")));
        if (rotation >= 0)
            d._rotation = rotation;
        d._mirrored = settingFlag(e, QStringLiteral("Mirrored"));
    } else if (name == QLatin1String("Copies")) {
        d._copiesCount = settingInt(e, QStringLiteral("Count"), "1", 1, kMaxCopies);
        d._copiesHorz = settingInt(e, QStringLiteral("Horz"), "1", 1, kMaxCopies);
        d._copiesVert = settingInt(e, QStringLiteral("Vert"), "1", 1, kMaxCopies);
        d._horzDistance = settingInt(e, QStringLiteral("HorzDistance"), "0", 0, kMaxSize);
        d._vertDistance = settingInt(e, QStringLiteral("VertDistance"), "0", 0, kMaxSize);
        d._autoPlacement = settingFlag(e, QStringLiteral("AutoPlacement"));
        d._sameDistance = settingFlag(e, QStringLiteral("SameDistance"));
    } else if (name == QLatin1String("GridOvercutQuality")) {
        d._grid = settingFlag(e, QStringLiteral("Grid"));
        d._overcut = settingFlag(e, QStringLiteral("Overcut"));
        d._gridDistance = settingInt(e, QStringLiteral("GridDistance"), "0", 0, kMaxSize);
        d._overcutAngle = settingInt(e, QStringLiteral("OvercutAngle"), "0", 0, kMaxOvercutAngle);
        d._overcutDistance = qBound(0.0, InputGuard::toFiniteDouble(e.attribute(QStringLiteral("OvercutDistance"), QStringLiteral("0.0"))),
                                    kMaxOvercutDistance);
        d._quality = settingInt(e, QStringLiteral("Quality"));
    } else if (name == QLatin1String("FinalHeadPosition")) {
        const int home = wordIndex(kHomeWords, e.attribute(QStringLiteral("Homeposition"), QStringLiteral("Startposition")));
        if (home >= 0)
            d._finalHeadPosition = home;
        d._extraspace = settingInt(e, QStringLiteral("Extraspace"), "0", 0, kMaxSize);
    } else if (name == QLatin1String("ObjectSelection")) {
        d._selection = e.attribute(QStringLiteral("Selection"), QStringLiteral("LayerSelection")) == QLatin1String("LayerSelection") ? 2 : 3;
        d._segmentation = settingFlag(e, QStringLiteral("Segmentation"));
        d._segmentHeight = settingInt(e, QStringLiteral("SegmentHeight"), "0", kMinSegmentHeight, kMaxSize);
        d._stopBetweenLayers = settingFlag(e, QStringLiteral("StopBetweenLayers"));
        d._differentCuttingParameter = settingFlag(e, QStringLiteral("DifferentCuttingParameter"));
    } else if (name == QLatin1String("ObjectSelection2")) {
        d._objectChoice = e.attribute(QStringLiteral("Selection"), QStringLiteral("AllObjects")) == QLatin1String("AllObjects") ? 0 : 1;
        d._usePassermarks = settingFlag(e, QStringLiteral("UsePassermarks"));
        d._fitToMaterialWidth = settingFlag(e, QStringLiteral("StartJobImmediatly"));
    } else if (name == QLatin1String("AdvancedFunctions")) {
        d._bladeInitializing = settingFlag(e, QStringLiteral("BladeInitializing"));
    }
}

bool isName(const QStringRef& name, const char* expected)
{
    return name == QLatin1String(expected);
}

// Tree flags are on only for exactly "1".
bool treeFlag(const QStringRef& value)
{
    return value == QLatin1String("1");
}

ZVNode* readNode(const QXmlStreamAttributes& attributes)
{
    auto* node = new ZVNode;
    for (const QXmlStreamAttribute& a : attributes) {
        const QStringRef name = a.qualifiedName();
        const QStringRef value = a.value();
        if (name.size() == 3 && name.at(0) == QLatin1Char('P')) {
            const ushort index = name.at(1).unicode();
            const ushort axis = name.at(2).unicode();
            if (index < '0' || index > '3' || (axis != 'X' && axis != 'Y'))
                continue;
            const double v = WordScan::readLength(value);
            switch ((index - '0') * 2 + (axis == 'Y' ? 1 : 0)) {
            case 0: node->setP0X(v); break;
            case 1: node->setP0Y(v); break;
            case 2: node->setP1X(v); break;
            case 3: node->setP1Y(v); break;
            case 4: node->setP2X(v); break;
            case 5: node->setP2Y(v); break;
            case 6: node->setP3X(v); break;
            default: node->setP3Y(v); break;
            }
        } else if (isName(name, "IsCorner")) {
            node->setIsCorner(treeFlag(value));
        } else if (isName(name, "IsLine")) {
            node->setIsLine(treeFlag(value));
        }
    }
    return node;
}

QUuid uuidOrNew(const QXmlStreamAttributes& attributes, const char* name)
{
    const QLatin1String key(name);
    return attributes.hasAttribute(key) ? QUuid::fromString(attributes.value(key)) : QUuid::createUuid();
}

ZVObject* readObject(const QXmlStreamAttributes& attributes)
{
    auto* object = new ZVObject;
    object->setIsSelected(treeFlag(attributes.value(QLatin1String("IsSelected"))));
    object->setLeft(WordScan::readLength(attributes.value(QLatin1String("Left"))));
    object->setTop(WordScan::readLength(attributes.value(QLatin1String("Top"))));
    object->setRight(WordScan::readLength(attributes.value(QLatin1String("Right"))));
    object->setBottom(WordScan::readLength(attributes.value(QLatin1String("Bottom"))));
    object->setColorUID(uuidOrNew(attributes, "ColorUID"));
    return object;
}

ZVObjectColor* readObjectColor(const QXmlStreamAttributes& attributes)
{
    // A missing component reads as 0.
    const auto component = [&](const char* name) {
        return InputGuard::readColorComponent(attributes.value(QLatin1String(name)));
    };
    auto* entry = new ZVObjectColor;
    entry->setUID(uuidOrNew(attributes, "UID"));
    const QLatin1String type("Type");
    if (!attributes.hasAttribute(type) || attributes.value(type) == QLatin1String("CMYK")) {
        entry->setColor(QColor::fromCmyk(component("C"), component("M"), component("Y"), component("K"), 255));
        entry->setIsCMYK(true);
    } else {
        entry->setColor(QColor::fromRgb(component("R"), component("G"), component("B"), 255));
        entry->setIsCMYK(false);
    }
    entry->setName(attributes.value(QLatin1String("Name")).toString());
    entry->setObjectName(attributes.value(QLatin1String("ObjectName")).toString());
    const QLatin1String cut("CutEnabled");
    entry->setCutEnabled(attributes.hasAttribute(cut) && attributes.value(cut) != QLatin1String("0"));
    return entry;
}

} // namespace

namespace {

// Whether text ends in a surrogate that no pair completes within it.
bool endsInLoneSurrogate(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar last = text.back();
    return last.isHighSurrogate()
           || (last.isLowSurrogate() && !(text.size() > 1 && text.at(text.size() - 2).isHighSurrogate()));
}

// The text of a job file as the reader gets it from a file, read once: decoded as UTF-8 text (a
// byte-order mark may name another Unicode form; CRs are dropped) a piece at a time, each piece
// judged (DocumentTypeJudge) before the reader may see it, then handed on as UTF-8. So the reader
// reads what was judged, and neither the whole text nor its decoded copies are ever held.
//
// The reader reads the same characters as a reader given the whole decoded text, which takes the
// text as UTF-8 whatever it declares: the device starts with a byte-order mark, so that the reader
// takes UTF-8 too, whatever the first characters. Only a text that declares another encoding (or
// whose declaration the reader refuses) reads differently from its declaration on: for it the
// device keeps what it handed out until then, and wholeText() gives the text from its start.
class JobTextDevice : public QIODevice
{
public:
    JobTextDevice(QIODevice& file, int pieceChars, qint64 maxBytes)
        : _stream(&file), _pieceChars(qMax(1, pieceChars)), _maxBytes(maxBytes)
    {
        _stream.setCodec("UTF-8");
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // More than maxBytes were read: the text ended there.
    bool tooLarge() const { return _tooLarge; }
    // The judge refused the text: nothing from the refused document type on was handed out.
    bool refused() const { return _judge.verdict() == InputGuard::DocumentTypeJudge::Refused; }
    // The judge, once refused and the rest of the subset read as far as it takes to say why.
    const InputGuard::DocumentTypeJudge& judgement()
    {
        QString piece;
        while (refused() && !_judge.classified() && nextPiece(&piece)) {
        }
        return _judge;
    }

    // Lets the judge read on to its verdict, where the reader stopped before it: a text with a
    // document type definition is refused whatever the reader met before it.
    void judgeOn()
    {
        QString piece;
        while (_judge.verdict() == InputGuard::DocumentTypeJudge::Undecided && nextPiece(&piece)) {
        }
    }

    // The reader has read the declaration: what was handed out need no longer be kept.
    void forgetStart()
    {
        _keep = false;
        _kept.clear();
    }

    // The whole text: what was handed out, then the rest, judged as it is read. False when the
    // judge refuses it or it is larger than maxBytes.
    bool wholeText(QString* text)
    {
        *text = _kept;
        forgetStart();
        QString piece;
        while (!refused() && nextPiece(&piece)) {
            if (!refused())
                *text += piece;
        }
        _ended = true;
        return !refused() && !_tooLarge;
    }

    bool isSequential() const override { return true; }
    // Nothing once the text has ended, was refused or grew over the limit: the reader then stops.
    qint64 bytesAvailable() const override
    {
        return QIODevice::bytesAvailable() + qint64(_bytes.size() - _pos) + (_ended ? 0 : 1);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 done = 0;
        while (done < maxSize) {
            if (_pos == _bytes.size()) {
                _bytes.clear();
                _pos = 0;
                if (!fill())
                    break;
            }
            const int n = int(qMin<qint64>(maxSize - done, qint64(_bytes.size() - _pos)));
            memcpy(data + done, _bytes.constData() + _pos, size_t(n));
            _pos += n;
            done += n;
        }
        return done;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Reads the next piece of text and lets the judge look at it; false at the end of the text
    // and over the limit. A surrogate pair is never split between pieces.
    bool nextPiece(QString* piece)
    {
        piece->clear();
        if (_tooLarge || atTextEnd())
            return false;
        // A file that grew past the limit after its size was judged: the text ends here.
        if (_stream.device()->pos() > _maxBytes) {
            _tooLarge = true;
            return false;
        }
        *piece = _stream.read(_pieceChars);
        if (!_carry.isNull()) {
            piece->prepend(_carry);
            _carry = QChar();
        }
        if (!piece->isEmpty() && QChar(piece->back()).isHighSurrogate() && !_stream.atEnd()) {
            _carry = piece->back();
            piece->chop(1);
        }
        _judge.take(*piece);
        return true;
    }

    bool atTextEnd() const { return _stream.atEnd() && _carry.isNull(); }

    // Appends the next piece as UTF-8; false at the end of what the reader may read.
    bool fill()
    {
        if (_ended)
            return false;
        QString piece;
        if (!nextPiece(&piece) || refused()) {
            _ended = true;
            return false;
        }
        if (_first && !piece.isEmpty()) {
            _first = false;
            if (!piece.startsWith(QChar(0xFEFF)))
                _bytes = QByteArrayLiteral("\xEF\xBB\xBF");
        }
        _bytes += _utf8->fromUnicode(piece);
        // The encoder leaves out a surrogate that no pair completes at the end of its input. Within
        // a text it writes "?" for one, and a reader of the whole text passes over one at its end.
        if (endsInLoneSurrogate(piece) && !atTextEnd())
            _bytes += '?';
        if (_keep)
            _kept += piece;
        return true;
    }

    QTextStream _stream;
    const int _pieceChars;
    const qint64 _maxBytes;
    QTextCodec* const _utf8 = QTextCodec::codecForMib(106);
    InputGuard::DocumentTypeJudge _judge;
    QByteArray _bytes;
    int _pos = 0;
    QChar _carry;
    QString _kept;
    bool _keep = true;
    bool _first = true;
    bool _ended = false;
    bool _tooLarge = false;
};

// Reads the first ZolvaneData element into content; false when the text does not parse.
bool readJob(const Document& doc, QXmlStreamReader& xml, JobFileContent& content, bool& haveRoot)
{
    ElementWalk walk(xml, 0);
    while (walk.nextChild()) {
        if (xml.qualifiedName() == QLatin1String("ZolvaneData") && !haveRoot) {
            haveRoot = true;
            if (!doc.ReadXml(xml, content))
                break;
            walk.childDone();
        } else {
            walk.skip();
        }
    }
    return !xml.hasError();
}

// Well-formed XML without a ZolvaneData element is no job: nothing is taken.
bool refuseWithoutRoot(QString* error)
{
    setFailure(error, Document::tr("keine Zolvane-Jobdatei"));
    return false;
}

// Gives the Document what a whole text read into content.
void takeJob(Document& d, JobFileContent& content)
{
    d.Clear();
    d._layers.swap(content.layers);
    d._colors.swap(content.colors);
    for (const SettingsElement& e : qAsConst(content.settings))
        readSettingsElement(d, e);

    // Objects take the colour of their entry; the last entry with the UID wins.
    QHash<QUuid, const ZVObjectColor*> entryByUid;
    for (const ZVObjectColor* entry : qAsConst(d._colors))
        entryByUid.insert(entry->uid(), entry);
    for (ZVLayer* layer : qAsConst(d._layers)) {
        for (ZVObject* object : layer->objects()) {
            if (const ZVObjectColor* entry = entryByUid.value(object->colorUID(), nullptr))
                object->setColor(entry->color());
        }
    }
    d.ReadAdobeIllustratorPasserMarks();

    d.EnsureObjectColors();
    // The job size is the file's; the natural size and the percentages follow the artwork.
    const int jobWidth = d._jobWidth;
    const int jobHeight = d._jobHeight;
    d.UpdateJobSize();
    d._jobWidth = jobWidth;
    d._jobHeight = jobHeight;
    d._jobWidthPercent = d._naturalWidth > 0 ? d._jobWidth / double(d._naturalWidth) * 100.0 : 100.0;
    d._jobHeightPercent = d._naturalHeight > 0 ? d._jobHeight / double(d._naturalHeight) * 100.0 : 100.0;
    emit d.DataChanged();
}

} // namespace

bool Document::LoadFromFile(const QString& fileName, QString* error)
{
    return loadJobFile(*this, fileName, error, kJobFilePiece);
}

namespace {

// Whether the reader on the device, standing on its first token, reads on as the whole decoded
// text reads: it read the declaration, and that names UTF-8 or no encoding.
bool readsAsWholeText(const QXmlStreamReader& xml)
{
    if (xml.tokenType() != QXmlStreamReader::StartDocument)
        return false;
    const QStringRef encoding = xml.documentEncoding();
    return encoding.isEmpty() || QTextCodec::codecForName(encoding.toLatin1()) == QTextCodec::codecForMib(106);
}

} // namespace

bool loadJobFile(Document& doc, const QString& fileName, QString* error, int pieceChars, qint64 maxBytes)
{
    // Only a regular file: a FIFO would block the window, a folder reads as nothing.
    int osError = 0;
    const int fd = openRegularFile(fileName, &osError);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        setFailure(error, fileErrorReason(fd < 0 ? osError : EIO, fileName));
        return false;
    }
    // The limits of a transfer file: the size before anything is read and while it is read, the
    // elements while the text is read (JobFileContent::count), and no document type definition.
    if (file.size() > maxBytes) {
        setFailure(error, fileTooLargeReason(fileName, maxBytes));
        return false;
    }
    if (file.size() == 0) {   // not "Premature end of document" at line 1, column 0
        setFailure(error, fileEmptyReason());
        return false;
    }
    // The file is read once, and the reader reads what the judge saw.
    JobTextDevice text(file, pieceChars, maxBytes);
    QXmlStreamReader pieces(&text);
    pieces.setNamespaceProcessing(false);
    pieces.readNext();
    QString wholeText;
    std::unique_ptr<QXmlStreamReader> whole;
    QXmlStreamReader* xml = &pieces;
    if (readsAsWholeText(pieces)) {
        text.forgetStart();
    } else if (text.wholeText(&wholeText)) {
        // Another encoding declared: the text from its start, as a whole, read as UTF-8.
        whole = std::make_unique<QXmlStreamReader>(wholeText);
        whole->setNamespaceProcessing(false);
        xml = whole.get();
    }
    JobFileContent content;
    bool haveRoot = false;
    const bool read = !text.refused() && !text.tooLarge() && readJob(doc, *xml, content, haveRoot);
    if (!read)
        text.judgeOn();
    if (text.refused()) {
        const InputGuard::DocumentTypeJudge& judge = text.judgement();
        setFailure(error, InputGuard::xmlErrorText(judge.line(), judge.column(), judge.reason()));
        return false;
    }
    if (text.tooLarge()) {
        setFailure(error, fileTooLargeReason(fileName, maxBytes));
        return false;
    }
    if (!read) {
        setFailure(error, InputGuard::xmlErrorText(xml->lineNumber(), xml->columnNumber(), xml->errorString()));
        return false;
    }
    if (!haveRoot)
        return refuseWithoutRoot(error);
    takeJob(doc, content);
    return true;
}

bool Document::LoadFromStream(QXmlStreamReader& xml, QString* error)
{
    // Everything goes into content first: nothing of the Document changes unless the whole text
    // parses.
    xml.setNamespaceProcessing(false);
    JobFileContent content;
    bool haveRoot = false;
    if (!readJob(*this, xml, content, haveRoot)) {
        setFailure(error, InputGuard::xmlErrorText(xml.lineNumber(), xml.columnNumber(), xml.errorString()));
        return false;
    }
    if (!haveRoot)
        return refuseWithoutRoot(error);
    takeJob(*this, content);
    return true;
}

bool Document::ReadXml(QXmlStreamReader& xml, JobFileContent& content) const
{
    // Counts one more element (a layer or colour entry also as such) before it is made; over a
    // limit, the reader stops with the limit as its error.
    TransferElementCount& count = content.count;
    const auto mayAdd = [&xml, &count](bool within) {
        if (!within && !xml.hasError())
            xml.raiseError(transferLimitReason(count.exceeded()));
        return within;
    };
    ElementWalk walk(xml, 1);
    while (walk.nextChild()) {
        const QStringRef name = xml.qualifiedName();
        if (name == QLatin1String("Configuration")) {
            while (walk.nextChild()) {
                if (xml.qualifiedName() != QLatin1String("Settings")) {
                    walk.skip();
                    continue;
                }
                while (walk.nextChild()) {
                    if (!mayAdd(count.addElement()))
                        break;
                    content.settings.append(settingsElement(xml));
                    walk.skip();
                }
            }
        } else if (name == QLatin1String("Data")) {
            while (walk.nextChild()) {
                if (xml.qualifiedName() == QLatin1String("Layers")) {
                    while (walk.nextChild()) {
                        if (xml.qualifiedName() != QLatin1String("Layer")) {
                            walk.skip();
                            continue;
                        }
                        if (!mayAdd(count.addElement() && count.addLayer()))
                            break;
                        auto* layer = new ZVLayer;
                        content.layers.append(layer);
                        {
                            const QXmlStreamAttributes a = xml.attributes();
                            layer->setCutEnabled(treeFlag(a.value(QLatin1String("CutEnabled"))));
                            layer->setName(a.value(QLatin1String("Name")).toString());
                        }
                        while (walk.nextChild()) {
                            if (xml.qualifiedName() != QLatin1String("Object")) {
                                walk.skip();
                                continue;
                            }
                            if (!mayAdd(count.addElement()))
                                break;
                            ZVObject* object = readObject(xml.attributes());
                            layer->objects().append(object);
                            while (walk.nextChild()) {
                                if (xml.qualifiedName() != QLatin1String("SubPath")) {
                                    walk.skip();
                                    continue;
                                }
                                if (!mayAdd(count.addElement()))
                                    break;
                                auto* subPath = new ZVSubPath;
                                object->subPaths().append(subPath);
                                subPath->setIsClosed(treeFlag(xml.attributes().value(QLatin1String("IsClosed"))));
                                while (walk.nextChild()) {
                                    if (xml.qualifiedName() == QLatin1String("Node")) {
                                        if (!mayAdd(count.addElement()))
                                            break;
                                        subPath->nodes().append(readNode(xml.attributes()));
                                    }
                                    walk.skip();
                                }
                            }
                        }
                    }
                } else if (xml.qualifiedName() == QLatin1String("ObjectColors")) {
                    while (walk.nextChild()) {
                        if (xml.qualifiedName() == QLatin1String("ObjectColor")) {
                            if (!mayAdd(count.addElement() && count.addFillColour()))
                                break;
                            content.colors.append(readObjectColor(xml.attributes()));
                        }
                        walk.skip();
                    }
                } else {
                    walk.skip();
                }
            }
        } else {
            walk.skip();
        }
    }
    return !xml.hasError();
}
