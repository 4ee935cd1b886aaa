#include "app/materialfile.h"

#include <QDomDocument>
#include <QDomElement>
#include <QUuid>

#include <climits>
#include <functional>

#include "model/inputguard.h"
#include "model/presetsxml.h"

namespace {

const QString kMaterial = QStringLiteral("Material");

qint64 decimalAttribute(const QDomElement& element, const QString& name)
{
    bool ok = false;
    const qint64 value = element.attribute(name).toLongLong(&ok, 10);
    return ok ? value : 0;
}

// Reads the file, hands every Materials element under every ZolvanePresets root to edit and
// writes the tree back. A file that could not be read or parsed is left alone.
MaterialFileResult editMaterials(const QString& path, const std::function<void(QDomDocument&, QDomElement&)>& edit)
{
    MaterialFileResult result;
    PresetsXmlReadResult read = readPresetsXml(path);
    if (read.status == PresetsXmlReadResult::OpenFailed) {
        result.outcome = MaterialFileResult::OpenFailed;
        result.error = qt_error_string(read.osError);
        return result;
    }
    if (read.status == PresetsXmlReadResult::ParseFailed) {
        result.outcome = MaterialFileResult::ParseFailed;
        result.error = QStringLiteral("Zeile %1, Spalte %2: %3").arg(read.line).arg(read.column).arg(read.message);
        return result;
    }
    bool found = false;
    for (QDomElement root = read.document.firstChildElement(QStringLiteral("ZolvanePresets")); !root.isNull();
         root = root.nextSiblingElement(QStringLiteral("ZolvanePresets"))) {
        for (QDomElement materials = root.firstChildElement(QStringLiteral("Materials")); !materials.isNull();
             materials = materials.nextSiblingElement(QStringLiteral("Materials"))) {
            found = true;
            edit(read.document, materials);
        }
    }
    if (!writePresetsXml(read.document, path, &result.error))
        result.outcome = MaterialFileResult::WriteFailed;
    else if (!found)
        result.outcome = MaterialFileResult::NoMaterials;
    return result;
}

} // namespace

int materialElementId(const QDomElement& material)
{
    bool ok = false;
    const int id = material.attribute(QStringLiteral("ID")).toInt(&ok, 10);
    return ok ? id : 0;
}

MaterialFileResult addMaterialToFile(const QString& path, const NewMaterialValues& values)
{
    const QString name = InputGuard::xmlSafeText(values.name);
    bool added = false;
    qint64 lastId = 0;
    MaterialFileResult result = editMaterials(path, [&](QDomDocument& document, QDomElement& materials) {
        // Never an id that a material already has, whatever NextId says.
        qint64 id = qMax<qint64>(decimalAttribute(materials, QStringLiteral("NextId")), 0);
        for (QDomElement m = materials.firstChildElement(kMaterial); !m.isNull(); m = m.nextSiblingElement(kMaterial))
            id = qMax<qint64>(id, qint64(materialElementId(m)) + 1);

        QDomElement material = document.createElement(kMaterial);
        material.setAttribute(QStringLiteral("ID"), QString::number(id));
        materials.setAttribute(QStringLiteral("NextId"), QString::number(id + 1));
        material.setAttribute(QStringLiteral("IsDefault"), QStringLiteral("0"));
        material.setAttribute(QStringLiteral("UId"), QUuid::createUuid().toString(QUuid::WithBraces));
        material.setAttribute(QStringLiteral("Speed"), QString::number(values.speed));
        material.setAttribute(QStringLiteral("Force"), QString::number(values.force));
        material.setAttribute(QStringLiteral("Passages"), QString::number(values.passes));
        material.setAttribute(QStringLiteral("Linetype"), QStringLiteral("0"));
        material.setAttribute(QStringLiteral("PatternLength"), QStringLiteral("0"));
        material.setAttribute(QStringLiteral("Blade"), QString::number(values.bladeId));
        QDomElement names = document.createElement(QStringLiteral("Names"));
        for (const QString& language : values.languages) {
            QDomElement entry = document.createElement(QStringLiteral("Name"));
            entry.setAttribute(QStringLiteral("Language"), language);
            entry.setAttribute(QStringLiteral("Value"), name);
            names.appendChild(entry);
        }
        material.appendChild(names);
        materials.appendChild(material);
        added = true;
        lastId = id;
    });
    result.added = added && (result.outcome == MaterialFileResult::Ok || result.outcome == MaterialFileResult::WriteFailed);
    result.newId = int(qBound<qint64>(0, lastId, INT_MAX));
    return result;
}

MaterialFileResult removeMaterialFromFile(const QString& path, int id)
{
    return editMaterials(path, [id](QDomDocument&, QDomElement& materials) {
        QDomElement last;
        for (QDomElement m = materials.firstChildElement(kMaterial); !m.isNull(); m = m.nextSiblingElement(kMaterial)) {
            if (materialElementId(m) == id)
                last = m;
        }
        if (!last.isNull())
            materials.removeChild(last);
    });
}

MaterialFileResult storeMaterialInFile(const QString& path, int id, const StoredMaterialValues& values)
{
    return editMaterials(path, [id, &values](QDomDocument&, QDomElement& materials) {
        for (QDomElement m = materials.firstChildElement(kMaterial); !m.isNull(); m = m.nextSiblingElement(kMaterial)) {
            if (materialElementId(m) != id)
                continue;
            m.setAttribute(QStringLiteral("Speed"), QString::number(values.speed));
            m.setAttribute(QStringLiteral("Force"), QString::number(values.force));
            m.setAttribute(QStringLiteral("Passages"), QString::number(values.passes));
            if (values.hasBlade)
                m.setAttribute(QStringLiteral("Blade"), QString::number(values.bladeId));
        }
    });
}
