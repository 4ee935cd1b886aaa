#include "platform/settingsstore.h"

#include "platform/files.h"
#include "platform/lockfailure.h"
#include "platform/logging.h"
#include "platform/settingsfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a check saw of the file, so that an unchanged file is not read again. The framework
// reads the file again only when its size or time changed; any change of the file makes the
// next check read it too.
struct Seen
{
    int error = -1;   // of stat(); -1: not looked at
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
};

bool operator==(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool operator==(const Seen& a, const Seen& b)
{
    return a.error == b.error && a.device == b.device && a.inode == b.inode && a.mode == b.mode
           && a.size == b.size && a.modified == b.modified && a.changed == b.changed;
}

// Never opens the file: a FIFO would block.
Seen look(const QString& path)
{
    Seen seen;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        seen.error = errno;
        return seen;
    }
    seen.error = 0;
    seen.device = st.st_dev;
    seen.inode = st.st_ino;
    seen.mode = st.st_mode;
    seen.size = st.st_size;
    seen.modified = st.st_mtim;
    seen.changed = st.st_ctim;
    return seen;
}

struct Guard
{
    QMutex mutex;
    QString path;
    Seen seen;
    // The outcome of the last check: a file that cannot be used stays out of reach until it
    // changes.
    SettingsFileState::Kind kind = SettingsFileState::Sound;
    int osError = 0;
    SettingsFileState pendingDamage;
};

Guard& guard()
{
    static Guard instance;
    return instance;
}

SettingsFileState failed(SettingsFileState state, SettingsFileState::Kind kind, int osError)
{
    state.kind = kind;
    state.osError = osError;
    qCWarning(lcPlatform).noquote() << "Settings file" << state.file << "not used:" << fileErrorReason(osError, state.file);
    return state;
}

// The whole file, up to the limit (EFBIG beyond). Returns 0 or the errno.
int readSettingsBytes(const QString& path, QByteArray* bytes)
{
    bytes->clear();
    int error = 0;
    readRegularFileInPieces(
        path, false, kSettingsFileMaxBytes,
        [bytes](const char* piece, int size) {
            bytes->append(piece, size);
            return true;
        },
        &error);
    if (error != 0)
        bytes->clear();
    return error;
}

// Errors of link() that say the file system has no second names for a file.
bool linksUnsupported(int error)
{
    return error == EPERM || error == EXDEV || error == EMLINK || error == EOPNOTSUPP || error == ENOSYS;
}

// Gives the damaged file at path a name of its own beside it, the first free one of
// "<path>.damaged", "<path>.damaged.1", ...: an earlier kept file is never replaced, and nothing
// is copied. With stay, path keeps the file as well (a second name of it, where the file system
// has them), so that the repaired file can replace it in one step; *stayed tells whether it did.
bool keepDamaged(const QString& path, bool stay, QString* kept, bool* stayed, int* osError)
{
    const QByteArray from = QFile::encodeName(path);
    *stayed = false;
    for (int n = 0; n < 1000; ++n) {
        const QString name = path + QStringLiteral(".damaged") + (n == 0 ? QString() : QStringLiteral(".%1").arg(n));
        const QByteArray to = QFile::encodeName(name);
        int result = -1;
        if (stay) {
            result = ::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW);
            *stayed = result == 0;
            if (result != 0 && linksUnsupported(errno))
                result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        } else {
            result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
            if (result != 0 && errno == EINVAL) {   // a file system without that kind of rename
                result = ::link(from.constData(), to.constData());
                if (result == 0 && ::unlink(from.constData()) != 0) {
                    const int error = errno;
                    ::unlink(to.constData());
                    errno = error;
                    result = -1;
                }
            }
        }
        if (result == 0) {
            *kept = name;
            return true;
        }
        if (errno != EEXIST) {
            *osError = errno;
            return false;
        }
    }
    *osError = EEXIST;
    return false;
}

// Renames a file over the limit out of the way: every setting starts from its default.
SettingsFileState setAside(SettingsFileState state)
{
    bool stayed = false;
    int error = 0;
    if (!keepDamaged(state.file, false, &state.kept, &stayed, &error))
        return failed(state, SettingsFileState::Unusable, error);
    qCWarning(lcPlatform) << "Settings file" << state.file << "over" << kSettingsFileMaxBytes << "bytes set aside as" << state.kept;
    state.kind = SettingsFileState::SetAside;
    return state;
}

// Under the framework's own lock of the file: reads it again (another copy of the program may
// have repaired it meanwhile), gives the damaged file a name of its own and writes a new file
// without the lines the framework cannot read.
SettingsFileState repair(const QString& path)
{
    SettingsFileState state;
    state.file = path;

    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!lock.tryLock(5000))
        return failed(state, SettingsFileState::Unusable, lockFailureError(lock, lockPath));
    QByteArray bytes;
    const int error = readSettingsBytes(path, &bytes);
    if (error == ENOENT)
        return state;
    if (error == EFBIG)
        return setAside(state);
    if (error != 0)
        return failed(state, SettingsFileState::Unreadable, error);
    const QList<SettingsLine> lines = unreadableSettingsLines(bytes);
    if (lines.isEmpty())
        return state;
    for (const SettingsLine& line : lines)
        qCWarning(lcPlatform).noquote() << "Settings file" << path << "line unreadable:" << QString::fromLatin1(line.key.left(80));

    const Seen old = look(path);
    bool stayed = false;
    int keepError = 0;
    if (!keepDamaged(path, true, &state.kept, &stayed, &keepError))
        return failed(state, SettingsFileState::Unusable, keepError);
    int writeError = 0;
    if (!replaceFileContents(path, withoutSettingsLines(bytes, lines), &writeError)) {
        // Back as it was: the second name goes, or the file gets its name back.
        const QByteArray kept = QFile::encodeName(state.kept);
        if (stayed)
            ::unlink(kept.constData());
        else
            ::renameat2(AT_FDCWD, kept.constData(), AT_FDCWD, QFile::encodeName(path).constData(), RENAME_NOREPLACE);
        state.kept.clear();
        return failed(state, SettingsFileState::Unusable, writeError);
    }
    // A new file gets the damaged one's permissions; a link that took the name since is not
    // followed.
    if (!stayed)
        ::fchmodat(AT_FDCWD, QFile::encodeName(path).constData(), old.mode & 07777, AT_SYMLINK_NOFOLLOW);
    state.kind = SettingsFileState::Repaired;
    return state;
}

SettingsFileState inspect(const QString& path, const Seen& seen)
{
    SettingsFileState state;
    state.file = path;
    if (seen.error == ENOENT)
        return state;   // no file yet: the store starts empty
    if (seen.error != 0)
        return failed(state, SettingsFileState::Unreadable, seen.error);
    if (S_ISDIR(seen.mode))
        return failed(state, SettingsFileState::Unreadable, EISDIR);
    if (!S_ISREG(seen.mode))
        return failed(state, SettingsFileState::Unreadable, EINVAL);
    if (seen.size <= kSettingsFileMaxBytes) {
        QByteArray bytes;
        const int error = readSettingsBytes(path, &bytes);
        if (error == ENOENT)
            return state;
        if (error != 0 && error != EFBIG)
            return failed(state, SettingsFileState::Unreadable, error);
        if (error == 0 && unreadableSettingsLines(bytes).isEmpty())
            return state;
    }
    return repair(path);   // sets a file over the limit aside
}

bool usable(SettingsFileState::Kind kind)
{
    return kind != SettingsFileState::Unreadable && kind != SettingsFileState::Unusable;
}

// The check behind every access; returns false when the store must not be touched.
bool storeUsable()
{
    return usable(checkSettingsFile().kind);
}

// The store's own file, the one that is checked, and nothing else: the framework's fallbacks
// (the organisation's file, the system's files) are shared with other programs and never
// opened.
class OwnSettings : public QSettings
{
public:
    OwnSettings() : QSettings(settingsFilePath(), QSettings::NativeFormat) {}

    // Writes the changes. The framework puts a new file, flushed to the disk, in place of the
    // old one; the folder is flushed after it, as after every file the program replaces, so
    // that a change lasts through a power loss.
    void write()
    {
        sync();
        if (status() == QSettings::NoError)
            syncFolder(QFileInfo(fileName()).absolutePath());
    }
};

} // namespace

QString settingsFilePath()
{
    // The framework's name of the default store's file on this platform; building it opens
    // nothing, where a settings object would open the file (a FIFO blocks).
    QString organization = QCoreApplication::organizationName();
    if (organization.isEmpty())
        organization = QStringLiteral("Unknown Organization");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + organization
           + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".conf");
}

SettingsFileState checkSettingsFile()
{
    Guard& g = guard();
    QMutexLocker locker(&g.mutex);
    const QString path = settingsFilePath();
    const Seen seen = look(path);
    SettingsFileState state;
    if (g.path == path && g.seen == seen) {
        state.file = path;
        state.kind = g.kind;
        state.osError = g.osError;
        return state;
    }
    state = inspect(path, seen);
    if (state.kind != SettingsFileState::Sound && g.pendingDamage.kind == SettingsFileState::Sound)
        g.pendingDamage = state;
    g.path = path;
    g.seen = look(path);   // what a repair or rename left there
    g.kind = usable(state.kind) ? SettingsFileState::Sound : state.kind;
    g.osError = state.osError;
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
    return OwnSettings().contains(key);
}

QVariant storedSetting(const QString& key, const QVariant& defaultValue)
{
    if (!storeUsable())
        return defaultValue;
    return OwnSettings().value(key, defaultValue);
}

void storeSetting(const QString& key, const QVariant& value)
{
    if (!storeUsable()) {
        qCWarning(lcPlatform) << "Setting" << key << "not stored: the settings file cannot be used";
        return;
    }
    OwnSettings settings;
    if (settings.contains(key) && settings.value(key).toString() == value.toString())
        return;
    settings.setValue(key, value);
    settings.write();
}

void removeStoredSetting(const QString& key)
{
    if (!storeUsable())
        return;
    OwnSettings settings;
    if (!settings.contains(key))
        return;
    settings.remove(key);
    settings.write();
}
