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

Seen seenOf(const struct stat& st)
{
    Seen seen;
    seen.error = 0;
    seen.device = st.st_dev;
    seen.inode = st.st_ino;
    seen.mode = st.st_mode;
    seen.size = st.st_size;
    seen.modified = st.st_mtim;
    seen.changed = st.st_ctim;
    return seen;
}

// Never opens the file: a FIFO would block.
Seen look(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        Seen seen;
        seen.error = errno;
        return seen;
    }
    return seenOf(st);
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

// The settings file, opened once: its kind, size, bytes and permissions are judged from this
// descriptor, and the damaged file kept is this file, never what another look at the name finds.
struct SettingsFile
{
    int fd = -1;
    struct stat status = {};
    QByteArray bytes;

    SettingsFile() = default;
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;
    ~SettingsFile()
    {
        if (fd >= 0)
            ::close(fd);
    }

    // Opens the regular file at path and reads it whole, up to the limit. Returns 0 or the errno;
    // with EFBIG the file stays open, to be set aside.
    int open(const QString& path)
    {
        int error = 0;
        fd = openRegularFile(path, &error);
        if (fd < 0)
            return error;
        if (::fstat(fd, &status) != 0)
            return errno;
        readOpenFile(fd, kSettingsFileMaxBytes, &bytes, &error);
        return error;
    }

    // True when name (a link followed) leads to this file.
    bool isAt(const QByteArray& name) const
    {
        struct stat st;
        return ::stat(name.constData(), &st) == 0 && st.st_dev == status.st_dev && st.st_ino == status.st_ino;
    }

    // True when the file has no name left.
    bool removed() const
    {
        struct stat st;
        return ::fstat(fd, &st) == 0 && st.st_nlink == 0;
    }
};

// Errors of link() that say the file system has no second names for a file.
bool linksUnsupported(int error)
{
    return error == EPERM || error == EXDEV || error == EMLINK || error == EOPNOTSUPP || error == ENOSYS;
}

enum class Kept {
    Yes,
    No,            // the state tells why
    NameChanged    // another file took the name since the damaged one was read; nothing was kept
};

// Gives the damaged file, read at path, a name of its own beside it, the first free one of
// "<path>.damaged", "<path>.damaged.1", ...: an earlier kept file is never replaced, and nothing
// is copied. With stay, path keeps the file as well (a second name of it, where the file system
// has them), so that the repaired file can replace it in one step; *stayed tells whether it did.
// The second name is given to the open file itself; a file renamed by its name is checked to be
// the one that was read, and gets its name back when it is not. path is state's file, the new name
// goes to its kept, and a failure makes it Unusable.
Kept keepDamaged(const SettingsFile& file, bool stay, SettingsFileState* state, bool* stayed)
{
    const QString& path = state->file;
    const QByteArray from = QFile::encodeName(path);
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.fd);
    *stayed = false;
    for (int n = 0; n < 1000; ++n) {
        const QString name = path + QStringLiteral(".damaged") + (n == 0 ? QString() : QStringLiteral(".%1").arg(n));
        const QByteArray to = QFile::encodeName(name);
        int result = -1;
        bool renamed = false;
        if (stay) {
            result = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW);
            *stayed = result == 0;
            if (result != 0 && errno == ENOENT && file.removed())
                return Kept::NameChanged;
            if (result != 0 && linksUnsupported(errno)) {
                result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
                renamed = true;
            }
        } else {
            result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
            renamed = true;
            if (result != 0 && errno == EINVAL) {   // a file system without that kind of rename
                result = ::link(from.constData(), to.constData());
                renamed = false;
                if (result == 0 && (!file.isAt(to) || !file.isAt(from))) {
                    ::unlink(to.constData());
                    return Kept::NameChanged;
                }
                if (result == 0 && ::unlink(from.constData()) != 0) {
                    const int error = errno;
                    ::unlink(to.constData());
                    errno = error;
                    result = -1;
                }
            }
        }
        if (result == 0) {
            if (renamed && !file.isAt(to)) {
                // What the name held by then was not the file read: it gets its name back (where
                // nothing took that name meanwhile; else it stays under the new name) and is
                // judged in its turn.
                ::renameat2(AT_FDCWD, to.constData(), AT_FDCWD, from.constData(), RENAME_NOREPLACE);
                return Kept::NameChanged;
            }
            state->kept = name;
            return Kept::Yes;
        }
        if (errno != EEXIST) {
            *state = failed(*state, SettingsFileState::Unusable, errno);
            return Kept::No;
        }
    }
    *state = failed(*state, SettingsFileState::Unusable, EEXIST);
    return Kept::No;
}

// Renames a file over the limit out of the way: every setting starts from its default. False
// when another file took the name meanwhile.
bool setAside(const SettingsFile& file, SettingsFileState* state)
{
    bool stayed = false;
    const Kept kept = keepDamaged(file, false, state, &stayed);
    if (kept != Kept::Yes)
        return kept == Kept::No;
    qCWarning(lcPlatform) << "Settings file" << state->file << "over" << kSettingsFileMaxBytes << "bytes set aside as" << state->kept;
    state->kind = SettingsFileState::SetAside;
    return true;
}

// One go of the repair: reads the file, and when it is damaged, keeps it and writes the repaired
// file in its place. *judged is the sound file read, where one was. False when another file took
// the name while the damaged one was kept: nothing was changed, and that file is judged anew.
bool repairOnce(const QString& path, SettingsFileState* state, Seen* judged)
{
    SettingsFile file;
    const int error = file.open(path);
    if (error == ENOENT)
        return true;
    if (error == EFBIG)
        return setAside(file, state);
    if (error != 0) {
        *state = failed(*state, SettingsFileState::Unreadable, error);
        return true;
    }
    const QList<SettingsLine> lines = unreadableSettingsLines(file.bytes);
    if (lines.isEmpty()) {
        *judged = seenOf(file.status);
        return true;
    }
    for (const SettingsLine& line : lines)
        qCWarning(lcPlatform).noquote() << "Settings file" << path << "line unreadable:" << QString::fromLatin1(line.key.left(80));

    bool stayed = false;
    const Kept kept = keepDamaged(file, true, state, &stayed);
    if (kept != Kept::Yes)
        return kept == Kept::No;
    // Back as it was: the second name goes, or the file gets its name back.
    const QByteArray name = QFile::encodeName(path);
    const auto undo = [&] {
        const QByteArray kept = QFile::encodeName(state->kept);
        if (stayed)
            ::unlink(kept.constData());
        else
            ::renameat2(AT_FDCWD, kept.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE);
        state->kept.clear();
    };
    // The repaired file takes the place of the file read: not of another file that took the name
    // since (where the damaged file was renamed, the name stays free).
    struct stat st;
    if (stayed ? !file.isAt(name) : ::lstat(name.constData(), &st) == 0) {
        undo();
        return false;
    }
    // A new file gets the damaged one's permissions as it is made.
    int writeError = 0;
    if (!replaceFileContents(path, withoutSettingsLines(file.bytes, lines), &writeError, nullptr,
                             stayed ? -1 : int(file.status.st_mode & 07777))) {
        undo();
        *state = failed(*state, SettingsFileState::Unusable, writeError);
        return true;
    }
    state->kind = SettingsFileState::Repaired;
    return true;
}

// Under the framework's own lock of the file: reads it again (another copy of the program may
// have repaired it meanwhile), gives the damaged file a name of its own and writes a new file
// without the lines the framework cannot read. *judged is the sound file read, where one was.
SettingsFileState repair(const QString& path, Seen* judged)
{
    SettingsFileState state;
    state.file = path;

    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!lock.tryLock(5000))
        return failed(state, SettingsFileState::Unusable, lockFailureError(lock, lockPath));
    // A file put at the name by a program that does not take the lock is judged in its turn;
    // one that keeps changing is left alone.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SettingsFileState result = state;
        *judged = Seen();
        if (repairOnce(path, &result, judged))
            return result;
    }
    return failed(state, SettingsFileState::Unusable, EBUSY);
}

// Checks the file seen at path. *judged is the sound file that was read (or the missing file
// seen), where the check ends with one; nothing was looked at when it leaves another file there.
SettingsFileState inspect(const QString& path, const Seen& seen, Seen* judged)
{
    SettingsFileState state;
    state.file = path;
    *judged = Seen();
    if (seen.error == ENOENT) {
        *judged = seen;
        return state;   // no file yet: the store starts empty
    }
    if (seen.error != 0)
        return failed(state, SettingsFileState::Unreadable, seen.error);
    if (S_ISDIR(seen.mode))
        return failed(state, SettingsFileState::Unreadable, EISDIR);
    if (!S_ISREG(seen.mode))
        return failed(state, SettingsFileState::Unreadable, EINVAL);
    if (seen.size <= kSettingsFileMaxBytes) {
        SettingsFile file;
        const int error = file.open(path);
        if (error == ENOENT)
            return state;
        if (error != 0 && error != EFBIG)
            return failed(state, SettingsFileState::Unreadable, error);
        if (error == 0 && unreadableSettingsLines(file.bytes).isEmpty()) {
            *judged = seenOf(file.status);
            return state;
        }
    }
    return repair(path, judged);   // sets a file over the limit aside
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
    Seen judged;
    state = inspect(path, seen, &judged);
    if (state.kind != SettingsFileState::Sound && g.pendingDamage.kind == SettingsFileState::Sound)
        g.pendingDamage = state;
    g.path = path;
    // A usable file counts as checked only as the file that was read: a repaired file, or one put
    // there since, is read at the next check. A file that cannot be used stays out of reach until
    // what stands there changes.
    g.seen = usable(state.kind) ? judged : look(path);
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
