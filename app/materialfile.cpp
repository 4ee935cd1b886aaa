/*
 * Adds, removes and updates Material elements in a presets XML file. Each public function passes a
 * lambda to editMaterials, which takes a lock file beside the presets file and reads the whole
 * document under that lock. It then calls the lambda once per Materials element under each
 * ZolvanePresets root and writes the tree back only when some call reported a change.
 * addMaterialToFile gets its added flag and last id out through captured locals, which it reads
 * only after editMaterials has returned.
 */
#include "app/materialfile.h"

#include <QDomDocument>
#include <QCoreApplication>
#include <QDomElement>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

#include <climits>
#include <functional>

#include "model/inputguard.h"
#include "model/presetsxml.h"
#include "platform/files.h"
#include "platform/lockfailure.h"


namespace {

const QString kMaterial = QStringLiteral("Material");

// Reads the attribute as a base-10 64-bit integer; a missing attribute, text that is no number or
// a value beyond qint64 gives 0, so NextId then falls back to the scan of existing ids.
qint64 decimalAttribute(const QDomElement& element, const QString& name)
{
    bool ok = false;
    const qint64 value = element.attribute(name).toLongLong(&ok, 10);
    return ok ? value : 0;
}

// Takes the lock, reads the file, hands every Materials element under every ZolvanePresets root
// to edit and writes the tree back. A file that could not be read or parsed is left alone, and
// so is one that edit did not change (it returns whether it did).
MaterialFileResult editMaterials(const QString& path, int lockWaitMs,
                                 const std::function<bool(QDomDocument&, QDomElement&)>& edit)
{
    MaterialFileResult result;
    result.errorPath = path;
    const QString lockPath = materialFileLockPath(path);
    QLockFile lock(lockPath);
    // A negative wait is raised to 0, so tryLock makes a single attempt instead of waiting without
    // limit, which is what QLockFile does with a negative timeout.
    if (!lock.tryLock(qMax(0, lockWaitMs))) {
        // LockFailedError means another process held the lock for the whole wait; any other error
        // means the lock file itself could not be created.
        if (lock.error() == QLockFile::LockFailedError) {
            result.outcome = MaterialFileResult::Busy;
            result.error = QCoreApplication::translate(
                "MaterialFile", "Ein anderes Zolvane-Fenster ändert die Datei gerade. Bitte noch einmal versuchen.");
        } else {
            // The lock file cannot be made: the folder takes no new file (full, no permission),
            // so neither would the presets file be replaced.
            result.outcome = MaterialFileResult::FolderFailed;
            // For FolderFailed the error concerns the folder, so errorPath names the folder rather
            // than the file.
            result.errorPath = QFileInfo(path).absolutePath();
            result.error = QCoreApplication::translate("MaterialFile", "In diesem Ordner kann keine Datei angelegt werden: %1")
                               .arg(fileErrorReason(lockFailureError(lock, lockPath), lockPath));
        }
        return result;
    }
    // Read under the lock: what another program stored before it is kept.
    PresetsXmlReadResult read = readPresetsXml(path, kPresetsFileMaxBytes);
    if (read.status == PresetsXmlReadResult::OpenFailed) {
        result.outcome = MaterialFileResult::OpenFailed;
        result.error = read.openFailureReason(path);
        return result;
    }
    // Text that did not decode would be written back as U+FFFD: the file is left as it is.
    if (read.status == PresetsXmlReadResult::ParseFailed || read.status == PresetsXmlReadResult::Undecodable) {
        result.outcome = MaterialFileResult::ParseFailed;
        result.error = read.errorText();
        return result;
    }
    bool found = false;
    bool changed = false;
    for (QDomElement root = read.document.firstChildElement(QStringLiteral("ZolvanePresets")); !root.isNull();
         root = root.nextSiblingElement(QStringLiteral("ZolvanePresets"))) {
        for (QDomElement materials = root.firstChildElement(QStringLiteral("Materials")); !materials.isNull();
             materials = materials.nextSiblingElement(QStringLiteral("Materials"))) {
            found = true;
            // edit stands before the ||, so it runs for every Materials element even after an
            // earlier one already reported a change.
            changed = edit(read.document, materials) || changed;
        }
    }
    if (!changed) {
        // Unchanged with at least one Materials element means no Material matched (Missing); with
        // none at all it is NoMaterials. Add never yields Missing, because its edit always returns
        // true.
        result.outcome = found ? MaterialFileResult::Missing : MaterialFileResult::NoMaterials;
        return result;
    }
    int osError = 0;
    // On success outcome keeps its default Ok; on failure the OS error number becomes the user
    // text.
    if (!writePresetsXml(read.document, path, &osError)) {
        result.outcome = MaterialFileResult::WriteFailed;
        result.error = fileErrorReason(osError, path);
    }
    return result;
}

} // namespace

QString materialFileLockPath(const QString& path)
{
    // For example "presets.xml" gives "presets.xml.lock", in the same folder, so every program
    // editing that file contends for the same lock.
    return path + QStringLiteral(".lock");
}

int materialElementId(const QDomElement& material)
{
    bool ok = false;
    // Base 10 only: "12" gives 12, while "0x1", "" or a missing ID give 0, so all such elements
    // share id 0.
    const int id = material.attribute(QStringLiteral("ID")).toInt(&ok, 10);
    return ok ? id : 0;
}

MaterialFileResult addMaterialToFile(const QString& path, const NewMaterialValues& values, int lockWaitMs)
{
    // Made XML-safe once, outside the lambda, so every Materials element gets the same name text.
    const QString name = InputGuard::xmlSafeText(values.name);
    bool added = false;
    qint64 lastId = 0;
    MaterialFileResult result = editMaterials(path, lockWaitMs, [&](QDomDocument& document, QDomElement& materials) {
        // Never an id that a material already has, whatever NextId says.
        qint64 id = qMax<qint64>(decimalAttribute(materials, QStringLiteral("NextId")), 0);
        for (QDomElement m = materials.firstChildElement(kMaterial); !m.isNull(); m = m.nextSiblingElement(kMaterial))
            id = qMax<qint64>(id, qint64(materialElementId(m)) + 1);

        QDomElement material = document.createElement(kMaterial);
        material.setAttribute(QStringLiteral("ID"), QString::number(id));
        materials.setAttribute(QStringLiteral("NextId"), QString::number(id + 1));
        material.setAttribute(QStringLiteral("IsDefault"), QStringLiteral("0"));
        // A fresh UUID per lambda call, so with several Materials elements each copy gets its own
        // UId.
        material.setAttribute(QStringLiteral("UId"), QUuid::createUuid().toString(QUuid::WithBraces));
        material.setAttribute(QStringLiteral("Speed"), QString::number(values.speed));
        material.setAttribute(QStringLiteral("Force"), QString::number(values.force));
        material.setAttribute(QStringLiteral("Passages"), QString::number(values.passes));
        material.setAttribute(QStringLiteral("Linetype"), QStringLiteral("0"));
        material.setAttribute(QStringLiteral("PatternLength"), QStringLiteral("0"));
        material.setAttribute(QStringLiteral("Blade"), QString::number(values.bladeId));
        QDomElement names = document.createElement(QStringLiteral("Names"));
        // An empty languages list leaves Names with no Name child.
        for (const QString& language : values.languages) {
            QDomElement entry = document.createElement(QStringLiteral("Name"));
            entry.setAttribute(QStringLiteral("Language"), language);
            entry.setAttribute(QStringLiteral("Value"), name);
            names.appendChild(entry);
        }
        material.appendChild(names);
        materials.appendChild(material);
        added = true;
        // With several Materials elements, lastId ends up holding the id from the last one
        // visited.
        lastId = id;
        return true;
    });
    // WriteFailed also counts as added: the material was appended in the tree, though the file
    // keeps its old contents.
    result.added = added && (result.outcome == MaterialFileResult::Ok || result.outcome == MaterialFileResult::WriteFailed);
    // Clamped into int, so an id above INT_MAX reports INT_MAX; lastId stays 0 when the lambda
    // never ran.
    result.newId = int(qBound<qint64>(0, lastId, INT_MAX));
    return result;
}

MaterialFileResult removeMaterialFromFile(const QString& path, int id, int lockWaitMs)
{
    return editMaterials(path, lockWaitMs, [id](QDomDocument&, QDomElement& materials) {
        QDomElement last;
        for (QDomElement m = materials.firstChildElement(kMaterial); !m.isNull(); m = m.nextSiblingElement(kMaterial)) {
            // Only the last matching Material per Materials element is remembered and removed;
            // with id 0 this can match an element whose ID is missing or not a number.
            if (materialElementId(m) == id)
                last = m;
        }
        // Returning false when nothing matched lets editMaterials report Missing if no Materials
        // element had the id.
        if (last.isNull())
            return false;
        materials.removeChild(last);
        return true;
    });
}

MaterialFileResult storeMaterialInFile(const QString& path, int id, const StoredMaterialValues& values,
                                       int lockWaitMs)
{
    return editMaterials(path, lockWaitMs, [id, &values](QDomDocument&, QDomElement& materials) {
        bool matched = false;
        for (QDomElement m = materials.firstChildElement(kMaterial); !m.isNull(); m = m.nextSiblingElement(kMaterial)) {
            // Every Material with the id is updated, not only the first, and matched records that
            // at least one was.
            if (materialElementId(m) != id)
                continue;
            m.setAttribute(QStringLiteral("Speed"), QString::number(values.speed));
            m.setAttribute(QStringLiteral("Force"), QString::number(values.force));
            m.setAttribute(QStringLiteral("Passages"), QString::number(values.passes));
            // Without hasBlade the existing Blade attribute is left untouched.
            if (values.hasBlade)
                m.setAttribute(QStringLiteral("Blade"), QString::number(values.bladeId));
            matched = true;
        }
        return matched;
    });
}
