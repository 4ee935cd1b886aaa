#include "platform/settingsstore.h"

#include "platform/files.h"
#include "platform/logging.h"
#include "platform/settingsfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QSettings>

#include <cerrno>

namespace {

// What the last check saw, so that an unchanged file is not read again. The framework reads the
// file again only when its size or time changed; a change of either makes the next check read
// it too.
struct CheckedFile
{
    QString path;
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    QDateTime changed;
    bool unusable = false;
};

struct Guard
{
    QMutex mutex;
    CheckedFile checked;
    SettingsFileState pendingDamage;
};

Guard& guard()
{
    static Guard instance;
    return instance;
}

bool sameFile(const CheckedFile& checked, const QString& path, const QFileInfo& info)
{
    return checked.path == path && checked.exists == info.exists() && checked.size == info.size()
           && checked.modified == info.lastModified() && checked.changed == info.metadataChangeTime();
}

void remember(CheckedFile* checked, const QString& path)
{
    const QFileInfo info(path);
    checked->path = path;
    checked->exists = info.exists();
    checked->size = info.size();
    checked->modified = info.lastModified();
    checked->changed = info.metadataChangeTime();
    checked->unusable = false;
}

// "<file>.damaged", or with a number when that name is taken: an earlier copy is never replaced.
bool keepCopy(const QString& path, QString* copy)
{
    for (int n = 0; n < 1000; ++n) {
        const QString name = path + QStringLiteral(".damaged") + (n == 0 ? QString() : QStringLiteral(".%1").arg(n));
        const QFileInfo info(name);
        if (info.exists() || info.isSymLink())
            continue;
        if (QFile::copy(path, name)) {   // never replaces an existing file
            *copy = name;
            return true;
        }
        if (QFileInfo::exists(name))
            continue;   // taken meanwhile
        return false;
    }
    return false;
}

bool writeRepaired(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFile::Permissions permissions = QFileInfo(path).permissions();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    file.setPermissions(permissions);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// Under the framework's own lock of the file: reads it again (another copy of the program may
// have repaired it meanwhile), keeps the damaged file as a copy and writes it without the lines
// the framework cannot read.
SettingsFileState repair(const QString& path)
{
    SettingsFileState state;
    state.file = path;
    state.kind = SettingsFileState::Unusable;

    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(5000)) {
        qCWarning(lcPlatform) << "Settings file" << path << "is damaged and locked by another process";
        return state;
    }
    QByteArray bytes;
    int osError = 0;
    if (!readWholeFile(path, &bytes, &osError)) {
        state.kind = osError == ENOENT ? SettingsFileState::Sound : SettingsFileState::Unusable;
        return state;
    }
    const QList<SettingsLine> lines = unreadableSettingsLines(bytes);
    if (lines.isEmpty()) {
        state.kind = SettingsFileState::Sound;
        return state;
    }
    for (const SettingsLine& line : lines)
        qCWarning(lcPlatform).noquote() << "Settings file" << path << "line unreadable:" << QString::fromLatin1(line.key.left(80));
    if (!keepCopy(path, &state.copy)) {
        qCWarning(lcPlatform) << "Cannot keep a copy of the damaged settings file" << path;
        return state;
    }
    QString error;
    if (!writeRepaired(path, withoutSettingsLines(bytes, lines), &error)) {
        qCWarning(lcPlatform) << "Cannot repair the settings file" << path << error;
        return state;
    }
    state.kind = SettingsFileState::Repaired;
    return state;
}

// The check behind every access; returns false when the store must not be touched.
bool storeUsable()
{
    return checkSettingsFile().kind != SettingsFileState::Unusable;
}

// The program reads its own file only, the one that is checked: the framework's fallbacks
// (the organisation's file, the system's files) are shared with other programs.
void ownFileOnly(QSettings* settings)
{
    settings->setFallbacksEnabled(false);
}

} // namespace

QString settingsFilePath()
{
    // Opening the store only splits its file into sections; values are decoded when read.
    return QSettings().fileName();
}

SettingsFileState checkSettingsFile()
{
    Guard& g = guard();
    QMutexLocker locker(&g.mutex);
    const QString path = settingsFilePath();
    SettingsFileState state;
    state.file = path;
    const QFileInfo info(path);
    if (sameFile(g.checked, path, info)) {
        // A damaged file that could not be repaired stays out of reach until it changes.
        state.kind = g.checked.unusable ? SettingsFileState::Unusable : SettingsFileState::Sound;
        return state;
    }

    QByteArray bytes;
    int osError = 0;
    // A file the framework cannot open it treats as empty.
    if (info.exists() && readWholeFile(path, &bytes, &osError) && !unreadableSettingsLines(bytes).isEmpty()) {
        state = repair(path);
        if (state.kind != SettingsFileState::Sound && g.pendingDamage.kind == SettingsFileState::Sound)
            g.pendingDamage = state;
    }
    remember(&g.checked, path);
    g.checked.unusable = state.kind == SettingsFileState::Unusable;
    return state;
}

SettingsFileState takeSettingsDamage()
{
    Guard& g = guard();
    QMutexLocker locker(&g.mutex);
    const SettingsFileState damage = g.pendingDamage;
    g.pendingDamage = SettingsFileState();
    return damage;
}

bool hasStoredSetting(const QString& key)
{
    if (!storeUsable())
        return false;
    QSettings settings;
    ownFileOnly(&settings);
    return settings.contains(key);
}

QVariant storedSetting(const QString& key, const QVariant& defaultValue)
{
    if (!storeUsable())
        return defaultValue;
    QSettings settings;
    ownFileOnly(&settings);
    return settings.value(key, defaultValue);
}

void storeSetting(const QString& key, const QVariant& value)
{
    if (!storeUsable()) {
        qCWarning(lcPlatform) << "Setting" << key << "not stored: the settings file is damaged";
        return;
    }
    QSettings settings;
    ownFileOnly(&settings);
    if (settings.contains(key) && settings.value(key).toString() == value.toString())
        return;
    settings.setValue(key, value);
    settings.sync();
}

void removeStoredSetting(const QString& key)
{
    if (!storeUsable())
        return;
    QSettings settings;
    if (!settings.contains(key))
        return;
    settings.remove(key);
    settings.sync();
}
