/*
 * Loads, keeps and saves the per-user presets: materials, blades and plotter models. load reads
 * the presets file with readPresetsXml and passes the result to take; when the file cannot be
 * opened or does not parse, takeShippedPresets parses the compiled-in resource instead, and a
 * message gives the user the reason. take empties the three lists and refills them with records
 * from create, which parks every record in _owned, so records from earlier loads stay alive. save
 * builds a whole document from the lists and hands it to writePresetsXml; the plotterLimits table
 * lets reading and writing walk the same integer attributes in the same order.
 */
#include "model/zolvanepresets.h"

#include "model/blade.h"
#include "model/inputguard.h"
#include "model/material.h"
#include "model/plottertemplate.h"
#include "model/presetsxml.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/paths.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QLocale>
#include <QUuid>

#include <cerrno>
#include <cmath>

namespace {

// Backs instance() and setInstance(). It is not owned, and only setInstance or the destructor of
// the object it points to changes it.
ZolvanePresets* currentInstance = nullptr;

// Attribute readers. A missing attribute takes the given text; a present one that is not a
// decimal integer (or, for doubles, not a finite number) reads as 0.
int intAttribute(const QDomElement& element, const QString& name, const QString& whenMissing)
{
    bool ok = false;
    // The fallback text goes through the same parse, so a missing IsDefault falls back to "false",
    // fails toInt and yields 0. Text such as "12abc", or a number outside int range, also yields
    // 0.
    const int value = element.attribute(name, whenMissing).toInt(&ok, 10);
    return ok ? value : 0;
}

qint64 int64Attribute(const QDomElement& element, const QString& name, const QString& whenMissing)
{
    bool ok = false;
    // Same rule as intAttribute but 64-bit; take uses it only for the Materials NextId.
    const qint64 value = element.attribute(name, whenMissing).toLongLong(&ok, 10);
    return ok ? value : 0;
}

double doubleAttribute(const QDomElement& element, const QString& name, const QString& whenMissing)
{
    return InputGuard::toFiniteDouble(element.attribute(name, whenMissing));
}

void readNames(const QDomElement& owner, QMap<QString, QString>* names)
{
    // Every Names child is read, not just the first. A language that appears twice keeps the later
    // Value, because QMap::insert replaces the earlier one.
    for (QDomElement list = owner.firstChildElement(QStringLiteral("Names")); !list.isNull();
         list = list.nextSiblingElement(QStringLiteral("Names"))) {
        for (QDomElement name = list.firstChildElement(QStringLiteral("Name")); !name.isNull();
             name = name.nextSiblingElement(QStringLiteral("Name"))) {
            // A Name without a Language attribute is filed under "de"; a missing Value stores an
            // empty string.
            names->insert(name.attribute(QStringLiteral("Language"), QStringLiteral("de")),
                          name.attribute(QStringLiteral("Value")));
        }
    }
}

void writeNames(QDomDocument& document, QDomElement& owner, const QMap<QString, QString>& names)
{
    // One Names element is written even for an empty map, giving an empty list. Entries come out
    // in QMap key order, sorted by language code, not in the order they were read.
    QDomElement list = document.createElement(QStringLiteral("Names"));
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        QDomElement name = document.createElement(QStringLiteral("Name"));
        name.setAttribute(QStringLiteral("Language"), it.key());
        name.setAttribute(QStringLiteral("Value"), it.value());
        list.appendChild(name);
    }
    owner.appendChild(list);
}

QString number(qint64 value)
{
    // One qint64 overload serves both the int fields and NextId; int values are widened before
    // formatting.
    return QString::number(value);
}

// Shortest text that reads back as the same double: 0.175 -> "0.175", 0.0 -> "0".
QString offsetText(double value)
{
    // Infinity and NaN are written as "0", which is also what the reader makes of non-finite text.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The 'f' format with FloatingPointShortest gives fixed notation with the fewest digits that
    // round-trip, so no exponent form reaches the file.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString flag(bool value)
{
    // Booleans go out as "1"/"0", which intAttribute reads back; a value of "true" in the file
    // would read as 0.
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The integer attributes of a Plotter element, in file order, with their fields.
struct PlotterIntField
{
    const char* attribute;
    // A pointer to an int member, applied as plotter->*field, so one loop covers every limit on
    // both read and write.
    int PlotterTemplate::*field;
};

// The order here is the attribute order save writes. A new entry here is both read and written
// with no other change, and when it is missing from the file it reads as 0.
const PlotterIntField plotterLimits[] = {
    {"MaxCutWidth", &PlotterTemplate::_maxCutWidth},
    {"MaxCutHeight", &PlotterTemplate::_maxCutHeight},
    {"MinCutWidth", &PlotterTemplate::_minCutWidth},
    {"MinCutHeight", &PlotterTemplate::_minCutHeight},
    {"MaxMediaWidth", &PlotterTemplate::_maxMediaWidth},
    {"MaxMediaHeight", &PlotterTemplate::_maxMediaHeight},
    {"MinMediaWidth", &PlotterTemplate::_minMediaWidth},
    {"MinMediaHeight", &PlotterTemplate::_minMediaHeight},
    {"MinMediaMargin", &PlotterTemplate::_minMediaMargin},
    {"MaxCutSpeed", &PlotterTemplate::_maxCutSpeed},
    {"MinCutSpeed", &PlotterTemplate::_minCutSpeed},
    {"MaxCutForce", &PlotterTemplate::_maxCutForce},
    {"MinCutForce", &PlotterTemplate::_minCutForce},
    {"QualityDraft", &PlotterTemplate::_qualityDraft},
    {"QualityFair", &PlotterTemplate::_qualityFair},
    {"QualityNormal", &PlotterTemplate::_qualityNormal},
    {"QualityFine", &PlotterTemplate::_qualityFine},
    {"QualitySmallLetter", &PlotterTemplate::_qualitySmallLetter},
};

} // namespace

ZolvanePresets::ZolvanePresets(QObject* parent)
    : QObject(parent)
{
}

ZolvanePresets::~ZolvanePresets()
{
    // Compares before clearing, so destroying an instance that was never registered leaves the
    // registered one in place.
    if (currentInstance == this)
        currentInstance = nullptr;
}

ZolvanePresets* ZolvanePresets::instance()
{
    return currentInstance;
}

void ZolvanePresets::setInstance(ZolvanePresets* presets)
{
    currentInstance = presets;
}

QList<Material*>* ZolvanePresets::materials()
{
    // The pointer is to the live list, which the next take clears and refills. Record pointers
    // copied out of it stay valid, because _owned keeps the records.
    return &_materials;
}

QList<Blade*>* ZolvanePresets::blades()
{
    return &_blades;
}

QList<PlotterTemplate*>* ZolvanePresets::plotterTemplates()
{
    return &_plotterTemplates;
}

template<typename T>
T* ZolvanePresets::create()
{
    // The record has no Qt parent. Only _owned holds it, so take never destroys it; it is freed
    // only together with this object.
    auto record = std::make_unique<T>(nullptr);
    T* raw = record.get();
    _owned.push_back(std::move(record));
    return raw;
}

void ZolvanePresets::load()
{
    const QString path = presetsFilePath();
    const PresetsXmlReadResult read = readPresetsXml(path, kPresetsFileMaxBytes);
    // Every other status, Undecodable included, keeps the file's records. take reports Undecodable
    // itself, so no second message is shown here.
    if (read.status != PresetsXmlReadResult::OpenFailed && read.status != PresetsXmlReadResult::ParseFailed) {
        take(read, path);
        return;
    }
    // Nothing, or only a part, of the file can be read: the window works with the presets that
    // ship with the program, and the file stays as it is (the material edits refuse to write it).
    const bool shipped = takeShippedPresets();
    const QString head = read.status == PresetsXmlReadResult::OpenFailed
                             ? tr("Die Einstellungsdatei konnte nicht geöffnet werden.")
                             : tr("Die Einstellungsdatei konnte nicht gelesen werden.");
    // Open failures explain themselves through openFailureReason; parse failures give the parser's
    // errorText.
    const QString reason = read.status == PresetsXmlReadResult::OpenFailed ? read.openFailureReason(path)
                                                                           : read.errorText();
    QString text = head + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") + reason;
    if (shipped) {
        text += QStringLiteral("\r\n");
        // A missing file (ENOENT) gets the shorter advice. Any other open error, and any parse
        // failure, gets the text asking the user to repair, rename or remove the file.
        text += read.status == PresetsXmlReadResult::OpenFailed && read.osError == ENOENT
                    ? tr("Zolvane arbeitet mit den mitgelieferten Materialien, Messern und Plottermodellen. Beim "
                         "nächsten Start legt Zolvane die mitgelieferte Datei an.")
                    : tr("Zolvane arbeitet mit den mitgelieferten Materialien, Messern und Plottermodellen; die "
                         "Datei bleibt unverändert, und Materialien lassen sich nicht speichern. Reparieren Sie "
                         "die Datei, oder benennen Sie sie um oder entfernen Sie sie: Beim nächsten Start legt "
                         "Zolvane die mitgelieferte Datei an (ohne Ihre eigenen Materialien).");
    }
    // The message is shown even when no shipped presets could be taken; it then lacks the closing
    // advice.
    Messages::information(tr("Dateifehler"), text);
}

bool ZolvanePresets::takeShippedPresets()
{
    // Compiled into the program; a build without the resource keeps the lists as they are.
    QFile file(QStringLiteral(":/files/ZolvanePresets.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const PresetsXmlReadResult shipped = parsePresetsXml(file.readAll());
    // Any status other than Ok, Undecodable included, is rejected, so a partly readable shipped
    // file is never taken.
    if (shipped.status != PresetsXmlReadResult::Ok)
        return false;
    // An empty path makes take leave the file line out of any message it shows.
    take(shipped, QString());
    return true;
}

void ZolvanePresets::loadFromData(const QByteArray& data)
{
    // No open step is involved here; only take's own message can appear, for ParseFailed or
    // Undecodable.
    take(parsePresetsXml(data), QString());
}

void ZolvanePresets::take(const PresetsXmlReadResult& read, const QString& path)
{
    // Clearing drops only the list entries; the records stay alive in _owned for anyone still
    // holding them.
    _blades.clear();
    _materials.clear();
    _plotterTemplates.clear();
    // Reset so that NextId reflects only this load, not an earlier one.
    _nextIdRead = 0;

    for (QDomElement root = read.document.firstChildElement(QStringLiteral("ZolvanePresets"));
         !root.isNull(); root = root.nextSiblingElement(QStringLiteral("ZolvanePresets"))) {
        // Sections are matched by tag name in any order. Repeated sections add to the same lists,
        // and unknown tags are skipped.
        for (QDomElement section = root.firstChildElement(); !section.isNull();
             section = section.nextSiblingElement()) {
            const QString kind = section.tagName();
            if (kind == QLatin1String("Materials")) {
                // With several Materials sections the largest NextId wins; a missing or unreadable
                // one counts as 0.
                _nextIdRead = qMax(_nextIdRead,
                                   int64Attribute(section, QStringLiteral("NextId"), QString()));
                for (QDomElement e = section.firstChildElement(QStringLiteral("Material"));
                     !e.isNull(); e = e.nextSiblingElement(QStringLiteral("Material"))) {
                    auto* material = create<Material>();
                    material->_id = intAttribute(e, QStringLiteral("ID"), QStringLiteral("0"));
                    material->_name = e.attribute(QStringLiteral("Name"));
                    material->_isDefault =
                        intAttribute(e, QStringLiteral("IsDefault"), QStringLiteral("false")) != 0;
                    // A missing UId gets a new random UUID, which differs on every load until the
                    // file is saved. A present but malformed one gives the null QUuid.
                    material->_uid = e.hasAttribute(QStringLiteral("UId"))
                                         ? QUuid(e.attribute(QStringLiteral("UId")))
                                         : QUuid::createUuid();
                    // Missing Speed, Force, Passages, Linetype, PatternLength and Blade take the
                    // fallback texts 5 to 9 and 1010. Present but unreadable values still read as
                    // 0.
                    material->_speed = intAttribute(e, QStringLiteral("Speed"), QStringLiteral("5"));
                    material->_force = intAttribute(e, QStringLiteral("Force"), QStringLiteral("6"));
                    material->_passages =
                        intAttribute(e, QStringLiteral("Passages"), QStringLiteral("7"));
                    material->_linetype =
                        intAttribute(e, QStringLiteral("Linetype"), QStringLiteral("8"));
                    material->_patternLength =
                        intAttribute(e, QStringLiteral("PatternLength"), QStringLiteral("9"));
                    material->_bladeId =
                        intAttribute(e, QStringLiteral("Blade"), QStringLiteral("1010"));
                    _materials.append(material);
                    readNames(e, material->names());
                }
            } else if (kind == QLatin1String("Blades")) {
                for (QDomElement e = section.firstChildElement(QStringLiteral("Blade"));
                     !e.isNull(); e = e.nextSiblingElement(QStringLiteral("Blade"))) {
                    auto* blade = create<Blade>();
                    blade->_id = intAttribute(e, QStringLiteral("ID"), QStringLiteral("0"));
                    blade->_offsetCorrection =
                        doubleAttribute(e, QStringLiteral("OffsetCorrection"), QStringLiteral("0.0"));
                    _blades.append(blade);
                    readNames(e, blade->names());
                }
            } else if (kind == QLatin1String("Plotters")) {
                for (QDomElement e = section.firstChildElement(QStringLiteral("Plotter"));
                     !e.isNull(); e = e.nextSiblingElement(QStringLiteral("Plotter"))) {
                    auto* plotter = create<PlotterTemplate>();
                    plotter->_manufacturer = e.attribute(QStringLiteral("Manufacturer"));
                    plotter->_name = e.attribute(QStringLiteral("Name"));
                    plotter->_vendorId = intAttribute(e, QStringLiteral("VendorID"), QStringLiteral("0"));
                    plotter->_productId =
                        intAttribute(e, QStringLiteral("ProductID"), QStringLiteral("0"));
                    plotter->_pipeIn = intAttribute(e, QStringLiteral("PipeIn"), QStringLiteral("0"));
                    plotter->_pipeOut = intAttribute(e, QStringLiteral("PipeOut"), QStringLiteral("0"));
                    // "hpgl" in any letter case gives 1. Anything else, including a missing
                    // attribute, gives 0, which save writes back as "GPGL".
                    plotter->_protocol = e.attribute(QStringLiteral("Protocol"))
                                                     .compare(QLatin1String("hpgl"),
                                                              Qt::CaseInsensitive)
                                                 == 0
                                             ? 1
                                             : 0;
                    plotter->_supportsPassermarks =
                        intAttribute(e, QStringLiteral("SupportsPassermarks"), QStringLiteral("0"))
                        != 0;
                    for (const PlotterIntField& limit : plotterLimits)
                        plotter->*limit.field = intAttribute(e, QLatin1String(limit.attribute),
                                                             QStringLiteral("0"));
                    // Split on single spaces with empty parts dropped, so doubled spaces or an
                    // empty attribute add no empty keys; tabs do not separate keys.
                    plotter->_keys = e.attribute(QStringLiteral("Keys"))
                                         .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    _plotterTemplates.append(plotter);
                }
            }
        }
    }

    // Records parsed before the error are already in the lists; this step only reports the
    // problem.
    if (read.status == PresetsXmlReadResult::ParseFailed || read.status == PresetsXmlReadResult::Undecodable) {
        QString text = tr("Die Einstellungsdatei konnte nicht gelesen werden.") + QStringLiteral("\r\n");
        // The path is empty for shipped presets and for loadFromData, so the file line is omitted
        // then.
        if (!path.isEmpty())
            text += path + QStringLiteral("\r\n");
        text += read.errorText();
        // The advice about saving appears only for a real file whose text is Undecodable.
        if (!path.isEmpty() && read.status == PresetsXmlReadResult::Undecodable)
            text += QStringLiteral("\r\n")
                    + tr("Materialien lassen sich nicht speichern, solange die Datei so ist. Reparieren Sie die "
                         "Datei (in der Kodierung, die sie angibt), oder benennen Sie sie um oder entfernen Sie "
                         "sie: Beim nächsten Start legt Zolvane die mitgelieferte Datei an (ohne Ihre eigenen "
                         "Materialien).");
        Messages::information(tr("Dateifehler"), text);
    }
}

bool ZolvanePresets::save() const
{
    QDomDocument document;
    // The declaration names UTF-8; writePresetsXml does the encoding and the replacing of the
    // file.
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version='1.0' encoding='UTF-8'")));
    QDomElement root = document.createElement(QStringLiteral("ZolvanePresets"));
    document.appendChild(root);

    // Sections are always written as Blades, Materials, Plotters, each present even when empty,
    // whatever the order they were read in.
    QDomElement blades = document.createElement(QStringLiteral("Blades"));
    for (const Blade* blade : _blades) {
        QDomElement e = document.createElement(QStringLiteral("Blade"));
        e.setAttribute(QStringLiteral("ID"), number(blade->_id));
        e.setAttribute(QStringLiteral("OffsetCorrection"), offsetText(blade->_offsetCorrection));
        writeNames(document, e, blade->_names);
        blades.appendChild(e);
    }
    root.appendChild(blades);

    // NextId never hands out an ID that a material already has.
    qint64 nextId = _nextIdRead;
    if (!_materials.isEmpty()) {
        // The search starts from the first ID rather than 0, so all-negative IDs are handled. For
        // example, _nextIdRead 3 and IDs {2, 7} give highest 7 and nextId max(3, 8) = 8.
        qint64 highest = _materials.first()->_id;
        for (const Material* material : _materials)
            highest = qMax<qint64>(highest, material->_id);
        nextId = qMax(nextId, highest + 1);
    }
    QDomElement materials = document.createElement(QStringLiteral("Materials"));
    // Clamped at 0. A NextId of -5 read from the file with no materials is written as 0; IDs {-3}
    // give highest+1 = -2, also written as 0.
    materials.setAttribute(QStringLiteral("NextId"), number(qMax<qint64>(nextId, 0)));
    for (const Material* material : _materials) {
        QDomElement e = document.createElement(QStringLiteral("Material"));
        e.setAttribute(QStringLiteral("ID"), number(material->_id));
        e.setAttribute(QStringLiteral("IsDefault"), flag(material->_isDefault));
        // QUuid::toString writes the braced form, which the QUuid string constructor in take reads
        // back.
        e.setAttribute(QStringLiteral("UId"), material->_uid.toString());
        e.setAttribute(QStringLiteral("Speed"), number(material->_speed));
        e.setAttribute(QStringLiteral("Force"), number(material->_force));
        e.setAttribute(QStringLiteral("Passages"), number(material->_passages));
        e.setAttribute(QStringLiteral("Linetype"), number(material->_linetype));
        e.setAttribute(QStringLiteral("PatternLength"), number(material->_patternLength));
        e.setAttribute(QStringLiteral("Blade"), number(material->_bladeId));
        writeNames(document, e, material->_names);
        materials.appendChild(e);
    }
    root.appendChild(materials);

    QDomElement plotters = document.createElement(QStringLiteral("Plotters"));
    for (const PlotterTemplate* plotter : _plotterTemplates) {
        QDomElement e = document.createElement(QStringLiteral("Plotter"));
        e.setAttribute(QStringLiteral("Manufacturer"), plotter->_manufacturer);
        e.setAttribute(QStringLiteral("Name"), plotter->_name);
        e.setAttribute(QStringLiteral("VendorID"), number(plotter->_vendorId));
        e.setAttribute(QStringLiteral("ProductID"), number(plotter->_productId));
        e.setAttribute(QStringLiteral("PipeIn"), number(plotter->_pipeIn));
        e.setAttribute(QStringLiteral("PipeOut"), number(plotter->_pipeOut));
        e.setAttribute(QStringLiteral("Protocol"),
                       plotter->_protocol == 1 ? QStringLiteral("HPGL") : QStringLiteral("GPGL"));
        e.setAttribute(QStringLiteral("SupportsPassermarks"), flag(plotter->_supportsPassermarks));
        // Walks plotterLimits, so the limits are written in the same order and under the same
        // names that take reads.
        for (const PlotterIntField& limit : plotterLimits)
            e.setAttribute(QLatin1String(limit.attribute), number(plotter->*limit.field));
        e.setAttribute(QStringLiteral("Keys"), plotter->_keys.join(QLatin1Char(' ')));
        plotters.appendChild(e);
    }
    root.appendChild(plotters);

    // The result of writePresetsXml is returned as is; on failure the caller decides what the user
    // sees.
    return writePresetsXml(document, presetsFilePath());
}
