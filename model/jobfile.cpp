#include "model/document.h"
#include "model/inputguard.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "platform/logging.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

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

// Attribute readers of the settings elements: the table's default text when the attribute is
// missing, then the value form and the field's range.
int settingInt(const QDomElement& e, const QString& name, const char* missing, int lo, int hi)
{
    return InputGuard::readClampedInt(e.attribute(name, QLatin1String(missing)), lo, hi);
}

int settingInt(const QDomElement& e, const QString& name)
{
    return InputGuard::toInt(e.attribute(name, QStringLiteral("0")));
}

bool settingFlag(const QDomElement& e, const QString& name)
{
    return InputGuard::toInt(e.attribute(name, QStringLiteral("0"))) != 0;
}

// Tree flags are on only for exactly "1".
bool treeFlag(const QDomElement& e, const QString& name)
{
    return e.attribute(name) == QLatin1String("1");
}

QUuid uuidOrNew(const QDomElement& e, const QString& name)
{
    return e.hasAttribute(name) ? QUuid(e.attribute(name)) : QUuid::createUuid();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writing

bool Document::SaveToFile(const QString& fileName, QString* error) const
{
    QByteArray bytes;
    {
        QTextStream stream(&bytes, QIODevice::WriteOnly);
        WriteXml(stream);
        stream.flush();
        if (stream.status() != QTextStream::Ok) {
            setFailure(error, QStringLiteral("job file: cannot serialise the job"));
            return false;
        }
    }

    // A failed write leaves the old file as it was: the text goes to a temporary file that
    // replaces the target only when everything was written.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        setFailure(error, QStringLiteral("job file: cannot write %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    const qint64 written = file.write(bytes);
    if (written != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        setFailure(error, QStringLiteral("job file: cannot write %1: %2").arg(fileName, reason));
        return false;
    }
    if (!file.commit()) {
        setFailure(error, QStringLiteral("job file: cannot write %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    return true;
}

void Document::WriteXml(QTextStream& stream) const
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version='1.0' encoding='UTF-8'")));
    QDomElement root = doc.createElement(QStringLiteral("ZolvaneData"));
    QDomElement configuration = doc.createElement(QStringLiteral("Configuration"));
    configuration.appendChild(doc.createElement(QStringLiteral("Device")));

    QDomElement materials = doc.createElement(QStringLiteral("Materials"));
    WriteMaterialsXml(doc, materials);
    configuration.appendChild(materials);

    QDomElement settings = doc.createElement(QStringLiteral("Settings"));
    WriteSettingsXml(doc, settings);
    configuration.appendChild(settings);
    root.appendChild(configuration);

    QDomElement data = doc.createElement(QStringLiteral("Data"));
    WriteDataXml(doc, data);
    root.appendChild(data);
    doc.appendChild(root);

    stream.setCodec("UTF-8");
    stream.setGenerateByteOrderMark(false);
    doc.save(stream, 1);
}

void Document::WriteMaterialsXml(QDomDocument doc, QDomElement materials) const
{
    for (int i = 0; i < _materials.size(); ++i)
        materials.appendChild(doc.createElement(QStringLiteral("Material")));
}

void Document::WriteSettingsXml(QDomDocument doc, QDomElement settings) const
{
    const auto add = [&](const char* name) {
        QDomElement e = doc.createElement(QLatin1String(name));
        settings.appendChild(e);
        return e;
    };
    const auto integer = [](int v) { return QString::number(v); };

    QDomElement e = add("MaterialSize");
    e.setAttribute(QStringLiteral("Width"), integer(_materialWidth));
    e.setAttribute(QStringLiteral("Height"), integer(_materialHeight));
    e.setAttribute(QStringLiteral("MaterialUId"), _materialUId.toString());

    e = add("JobSize");
    e.setAttribute(QStringLiteral("Width"), integer(_jobWidth));
    e.setAttribute(QStringLiteral("Height"), integer(_jobHeight));
    e.setAttribute(QStringLiteral("FitToMaterialsize"), flag(_fitToMaterialsize));
    e.setAttribute(QStringLiteral("Proportional"), flag(_proportional));

    e = add("Position");
    e.setAttribute(QStringLiteral("Right"), integer(_positionRight));
    e.setAttribute(QStringLiteral("Bottom"), integer(_positionBottom));
    e.setAttribute(QStringLiteral("Location"), word(kLocationWords, _location));
    e.setAttribute(QStringLiteral("Rotation"), word(kRotationWords, _rotation));
    e.setAttribute(QStringLiteral("Mirrored"), flag(_mirrored));

    e = add("Copies");
    e.setAttribute(QStringLiteral("Count"), integer(_copiesCount));
    e.setAttribute(QStringLiteral("Horz"), integer(_copiesHorz));
    e.setAttribute(QStringLiteral("Vert"), integer(_copiesVert));
    e.setAttribute(QStringLiteral("HorzDistance"), integer(_horzDistance));
    e.setAttribute(QStringLiteral("VertDistance"), integer(_vertDistance));
    e.setAttribute(QStringLiteral("AutoPlacement"), flag(_autoPlacement));
    e.setAttribute(QStringLiteral("SameDistance"), flag(_sameDistance));

    e = add("GridOvercutQuality");
    e.setAttribute(QStringLiteral("Grid"), flag(_grid));
    e.setAttribute(QStringLiteral("Overcut"), flag(_overcut));
    e.setAttribute(QStringLiteral("GridDistance"), integer(_gridDistance));
    e.setAttribute(QStringLiteral("OvercutAngle"), integer(_overcutAngle));
    e.setAttribute(QStringLiteral("OvercutDistance"), real(_overcutDistance));
    e.setAttribute(QStringLiteral("Quality"), integer(_quality));

    e = add("FinalHeadPosition");
    e.setAttribute(QStringLiteral("Homeposition"), word(kHomeWords, _finalHeadPosition));
    e.setAttribute(QStringLiteral("Extraspace"), integer(_extraspace));

    e = add("ObjectSelection");
    e.setAttribute(QStringLiteral("Selection"),
                   _selection == 2 ? QStringLiteral("LayerSelection") : QStringLiteral("ColorSelection"));
    e.setAttribute(QStringLiteral("Segmentation"), flag(_segmentation));
    e.setAttribute(QStringLiteral("SegmentHeight"), integer(_segmentHeight));
    e.setAttribute(QStringLiteral("StopBetweenLayers"), flag(_stopBetweenLayers));
    e.setAttribute(QStringLiteral("DifferentCuttingParameter"), flag(_differentCuttingParameter));

    e = add("ObjectSelection2");
    e.setAttribute(QStringLiteral("Selection"),
                   _objectChoice == 0 ? QStringLiteral("AllObjects") : QStringLiteral("AISelectedObjects"));
    e.setAttribute(QStringLiteral("UsePassermarks"), flag(_usePassermarks));
    e.setAttribute(QStringLiteral("StartJobImmediatly"), flag(_fitToMaterialWidth));

    e = add("AdvancedFunctions");
    e.setAttribute(QStringLiteral("BladeInitializing"), flag(_bladeInitializing));
}

void Document::WriteDataXml(QDomDocument doc, QDomElement data) const
{
    const QString kNr = QStringLiteral("Nr");
    const QString kP[8] = {QStringLiteral("P0X"), QStringLiteral("P0Y"), QStringLiteral("P1X"),
                           QStringLiteral("P1Y"), QStringLiteral("P2X"), QStringLiteral("P2Y"),
                           QStringLiteral("P3X"), QStringLiteral("P3Y")};
    const QString kIsCorner = QStringLiteral("IsCorner");
    const QString kIsLine = QStringLiteral("IsLine");
    const QString kNode = QStringLiteral("Node");

    QDomElement layers = doc.createElement(QStringLiteral("Layers"));
    for (const ZVLayer* layer : _layers) {
        QDomElement layerElement = doc.createElement(QStringLiteral("Layer"));
        layerElement.setAttribute(QStringLiteral("CutEnabled"), flag(layer->cutEnabled()));
        layerElement.setAttribute(QStringLiteral("Name"), InputGuard::xmlSafeText(layer->name()));
        for (const ZVObject* object : layer->objects()) {
            QDomElement objectElement = doc.createElement(QStringLiteral("Object"));
            objectElement.setAttribute(QStringLiteral("IsSelected"), flag(object->isSelected()));
            objectElement.setAttribute(QStringLiteral("Left"), real(object->left()));
            objectElement.setAttribute(QStringLiteral("Top"), real(object->top()));
            objectElement.setAttribute(QStringLiteral("Right"), real(object->right()));
            objectElement.setAttribute(QStringLiteral("Bottom"), real(object->bottom()));
            objectElement.setAttribute(QStringLiteral("Color"), object->color().name());
            objectElement.setAttribute(QStringLiteral("ColorUID"), object->colorUID().toString());
            for (const ZVSubPath* subPath : object->subPaths()) {
                QDomElement subPathElement = doc.createElement(QStringLiteral("SubPath"));
                subPathElement.setAttribute(QStringLiteral("IsClosed"), flag(subPath->isClosed()));
                int nr = 0;
                for (const ZVNode* node : subPath->nodes()) {
                    QDomElement n = doc.createElement(kNode);
                    n.setAttribute(kNr, QString::number(nr++));
                    n.setAttribute(kP[0], real(node->p0X()));
                    n.setAttribute(kP[1], real(node->p0Y()));
                    n.setAttribute(kP[2], real(node->p1X()));
                    n.setAttribute(kP[3], real(node->p1Y()));
                    n.setAttribute(kP[4], real(node->p2X()));
                    n.setAttribute(kP[5], real(node->p2Y()));
                    n.setAttribute(kP[6], real(node->p3X()));
                    n.setAttribute(kP[7], real(node->p3Y()));
                    n.setAttribute(kIsCorner, flag(node->isCorner()));
                    n.setAttribute(kIsLine, flag(node->isLine()));
                    subPathElement.appendChild(n);
                }
                objectElement.appendChild(subPathElement);
            }
            layerElement.appendChild(objectElement);
        }
        layers.appendChild(layerElement);
    }
    data.appendChild(layers);

    // All seven values of each entry: its own model as stored, the other as QColor converts it.
    QDomElement colors = doc.createElement(QStringLiteral("ObjectColors"));
    for (const ZVObjectColor* entry : _colors) {
        const QColor c = entry->color();
        QDomElement e = doc.createElement(QStringLiteral("ObjectColor"));
        e.setAttribute(QStringLiteral("UID"), entry->uid().toString());
        e.setAttribute(QStringLiteral("R"), QString::number(c.red()));
        e.setAttribute(QStringLiteral("G"), QString::number(c.green()));
        e.setAttribute(QStringLiteral("B"), QString::number(c.blue()));
        e.setAttribute(QStringLiteral("C"), QString::number(c.cyan()));
        e.setAttribute(QStringLiteral("M"), QString::number(c.magenta()));
        e.setAttribute(QStringLiteral("Y"), QString::number(c.yellow()));
        e.setAttribute(QStringLiteral("K"), QString::number(c.black()));
        e.setAttribute(QStringLiteral("Type"), entry->isCMYK() ? QStringLiteral("CMYK") : QStringLiteral("RGB"));
        e.setAttribute(QStringLiteral("Name"), InputGuard::xmlSafeText(entry->name()));
        e.setAttribute(QStringLiteral("ObjectName"), InputGuard::xmlSafeText(entry->objectName()));
        e.setAttribute(QStringLiteral("CutEnabled"), flag(entry->cutEnabled()));
        colors.appendChild(e);
    }
    data.appendChild(colors);
}

// ---------------------------------------------------------------------------------------------
// Reading

bool Document::LoadFromFile(const QString& fileName, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        setFailure(error, QStringLiteral("job file: cannot open %1: %2").arg(fileName, file.errorString()));
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    return LoadFromStream(stream, error);
}

bool Document::LoadFromStream(QTextStream& stream, QString* error)
{
    const QString text = stream.readAll();

    // Nothing of the Document changes unless the whole text parses.
    const InputGuard::XmlScan scan = InputGuard::scanXml(text);
    if (scan.tooDeep || !scan.wellFormed) {
        setFailure(error, QStringLiteral("job file: %1").arg(scan.message));
        return false;
    }
    QDomDocument dom;
    QString message;
    int line = 0;
    int column = 0;
    if (!dom.setContent(text, false, &message, &line, &column)) {
        setFailure(error, QStringLiteral("job file: line %1, column %2: %3").arg(line).arg(column).arg(message));
        return false;
    }

    for (QDomNode node = dom.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.nodeName() == QLatin1String("ZolvaneData")) {
            ReadXml(node);
            ReadAdobeIllustratorPasserMarks();
        }
    }

    EnsureObjectColors();
    // The job size is the file's; the natural size and the percentages follow the artwork.
    const int jobWidth = _jobWidth;
    const int jobHeight = _jobHeight;
    UpdateJobSize();
    _jobWidth = jobWidth;
    _jobHeight = jobHeight;
    _jobWidthPercent = _naturalWidth > 0 ? _jobWidth / double(_naturalWidth) * 100.0 : 100.0;
    _jobHeightPercent = _naturalHeight > 0 ? _jobHeight / double(_naturalHeight) * 100.0 : 100.0;
    emit DataChanged();
    return true;
}

namespace {

// Stores one settings element straight into the fields: no setters, no coupled updates.
void readSettingsElement(Document& d, const QDomElement& e)
{
    const QString name = e.tagName();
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

ZVNode* readNode(const QDomElement& e)
{
    static const QString kP[8] = {QStringLiteral("P0X"), QStringLiteral("P0Y"), QStringLiteral("P1X"),
                                  QStringLiteral("P1Y"), QStringLiteral("P2X"), QStringLiteral("P2Y"),
                                  QStringLiteral("P3X"), QStringLiteral("P3Y")};
    static const QString kIsCorner = QStringLiteral("IsCorner");
    static const QString kIsLine = QStringLiteral("IsLine");
    auto* node = new ZVNode;
    node->setP0X(InputGuard::readLength(e.attribute(kP[0])));
    node->setP0Y(InputGuard::readLength(e.attribute(kP[1])));
    node->setP1X(InputGuard::readLength(e.attribute(kP[2])));
    node->setP1Y(InputGuard::readLength(e.attribute(kP[3])));
    node->setP2X(InputGuard::readLength(e.attribute(kP[4])));
    node->setP2Y(InputGuard::readLength(e.attribute(kP[5])));
    node->setP3X(InputGuard::readLength(e.attribute(kP[6])));
    node->setP3Y(InputGuard::readLength(e.attribute(kP[7])));
    node->setIsCorner(treeFlag(e, kIsCorner));
    node->setIsLine(treeFlag(e, kIsLine));
    return node;
}

ZVObjectColor* readObjectColor(const QDomElement& e)
{
    const auto component = [&](const char* name) {
        return InputGuard::readColorComponent(e.attribute(QLatin1String(name), QStringLiteral("0")));
    };
    auto* entry = new ZVObjectColor;
    entry->setUID(uuidOrNew(e, QStringLiteral("UID")));
    if (e.attribute(QStringLiteral("Type"), QStringLiteral("CMYK")) == QLatin1String("CMYK")) {
        entry->setColor(QColor::fromCmyk(component("C"), component("M"), component("Y"), component("K"), 255));
        entry->setIsCMYK(true);
    } else {
        entry->setColor(QColor::fromRgb(component("R"), component("G"), component("B"), 255));
        entry->setIsCMYK(false);
    }
    entry->setName(e.attribute(QStringLiteral("Name")));
    entry->setObjectName(e.attribute(QStringLiteral("ObjectName")));
    entry->setCutEnabled(e.attribute(QStringLiteral("CutEnabled"), QStringLiteral("0")) != QLatin1String("0"));
    return entry;
}

} // namespace

void Document::ReadXml(const QDomNode& root)
{
    Clear();

    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == QLatin1String("Configuration")) {
            for (QDomElement settings = child.firstChildElement(QStringLiteral("Settings")); !settings.isNull();
                 settings = settings.nextSiblingElement(QStringLiteral("Settings"))) {
                for (QDomElement e = settings.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                    readSettingsElement(*this, e);
            }
        } else if (name == QLatin1String("Data")) {
            for (QDomElement section = child.firstChildElement(); !section.isNull();
                 section = section.nextSiblingElement()) {
                if (section.tagName() == QLatin1String("Layers")) {
                    for (QDomElement l = section.firstChildElement(QStringLiteral("Layer")); !l.isNull();
                         l = l.nextSiblingElement(QStringLiteral("Layer"))) {
                        auto* layer = new ZVLayer;
                        _layers.append(layer);
                        layer->setCutEnabled(treeFlag(l, QStringLiteral("CutEnabled")));
                        layer->setName(l.attribute(QStringLiteral("Name")));
                        for (QDomElement o = l.firstChildElement(QStringLiteral("Object")); !o.isNull();
                             o = o.nextSiblingElement(QStringLiteral("Object"))) {
                            auto* object = new ZVObject;
                            layer->objects().append(object);
                            object->setIsSelected(treeFlag(o, QStringLiteral("IsSelected")));
                            object->setLeft(InputGuard::readLength(o.attribute(QStringLiteral("Left"))));
                            object->setTop(InputGuard::readLength(o.attribute(QStringLiteral("Top"))));
                            object->setRight(InputGuard::readLength(o.attribute(QStringLiteral("Right"))));
                            object->setBottom(InputGuard::readLength(o.attribute(QStringLiteral("Bottom"))));
                            object->setColorUID(uuidOrNew(o, QStringLiteral("ColorUID")));
                            for (QDomElement s = o.firstChildElement(QStringLiteral("SubPath")); !s.isNull();
                                 s = s.nextSiblingElement(QStringLiteral("SubPath"))) {
                                auto* subPath = new ZVSubPath;
                                object->subPaths().append(subPath);
                                subPath->setIsClosed(treeFlag(s, QStringLiteral("IsClosed")));
                                for (QDomElement n = s.firstChildElement(QStringLiteral("Node")); !n.isNull();
                                     n = n.nextSiblingElement(QStringLiteral("Node")))
                                    subPath->nodes().append(readNode(n));
                            }
                        }
                    }
                } else if (section.tagName() == QLatin1String("ObjectColors")) {
                    for (QDomElement c = section.firstChildElement(QStringLiteral("ObjectColor")); !c.isNull();
                         c = c.nextSiblingElement(QStringLiteral("ObjectColor")))
                        _colors.append(readObjectColor(c));
                }
            }
        }
    }

    // Objects take the colour of their entry; the last entry with the UID wins.
    QHash<QUuid, const ZVObjectColor*> entryByUid;
    for (const ZVObjectColor* entry : qAsConst(_colors))
        entryByUid.insert(entry->uid(), entry);
    for (ZVLayer* layer : qAsConst(_layers)) {
        for (ZVObject* object : layer->objects()) {
            if (const ZVObjectColor* entry = entryByUid.value(object->colorUID(), nullptr))
                object->setColor(entry->color());
        }
    }
}
