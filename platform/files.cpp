#include "platform/files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(int error, QByteArray* out, int* osError)
{
    out->clear();
    if (osError)
        *osError = error;
    return false;
}

} // namespace

namespace {

// Opens path read-only and checks what it is: a regular file, owned by us when ownOnly.
// Returns the descriptor, or -1 with *error set.
int openChecked(const QString& path, bool ownOnly, struct stat* st, int* error)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) {
        *error = ENOENT;
        return -1;
    }
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is rejected below.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    if (ownOnly)
        flags |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(name.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    *error = 0;
    if (::fstat(fd, st) != 0)
        *error = errno;
    else if (S_ISDIR(st->st_mode))
        *error = EISDIR;
    else if (!S_ISREG(st->st_mode))
        *error = EINVAL;
    else if (ownOnly && st->st_uid != ::geteuid())
        *error = EPERM;
    if (*error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads fd to its end in pieces, at most maxBytes in all (EFBIG beyond). consume may stop the
// reading early by returning false. Returns 0 or the errno.
int readPieces(int fd, qint64 maxBytes, const std::function<bool(const char*, int)>& consume)
{
    static constexpr int kPiece = 1 << 16;
    std::vector<char> buffer(kPiece);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), kPiece);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        total += n;
        if (total > maxBytes)
            return EFBIG;   // the file grew while it was read
        if (!consume(buffer.data(), int(n)))
            return 0;
    }
}

// Reads the open file fd whose status is st, at most maxBytes of it.
bool readOpen(int fd, const struct stat& st, qint64 maxBytes, QByteArray* out, int* osError)
{
    maxBytes = qMin(maxBytes, qint64(INT_MAX) - 1);
    if (st.st_size > maxBytes)
        return fail(EFBIG, out, osError);

    QByteArray data;
    if (st.st_size > 0)
        data.reserve(int(st.st_size));
    const int error = readPieces(fd, maxBytes, [&data](const char* piece, int size) {
        data.append(piece, size);
        return true;
    });
    if (error != 0)
        return fail(error, out, osError);
    *out = data;
    if (osError)
        *osError = 0;
    return true;
}

bool readChecked(const QString& path, bool ownOnly, qint64 maxBytes, QByteArray* out, int* osError)
{
    struct stat st;
    int error = 0;
    const int fd = openChecked(path, ownOnly, &st, &error);
    if (fd < 0)
        return fail(error, out, osError);
    const bool read = readOpen(fd, st, maxBytes, out, osError);
    ::close(fd);
    return read;
}

} // namespace

bool readOpenFile(int fd, qint64 maxBytes, QByteArray* out, int* osError)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return fail(errno, out, osError);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR, out, osError);
    if (!S_ISREG(st.st_mode))
        return fail(EINVAL, out, osError);
    return readOpen(fd, st, maxBytes, out, osError);
}

bool readWholeFile(const QString& path, QByteArray* out, int* osError)
{
    return readChecked(path, false, INT_MAX, out, osError);
}

bool readWholeFile(const QString& path, qint64 maxBytes, QByteArray* out, int* osError)
{
    return readChecked(path, false, maxBytes, out, osError);
}

bool readOwnRegularFile(const QString& path, QByteArray* out, int* osError)
{
    return readChecked(path, true, INT_MAX, out, osError);
}

bool readRegularFileInPieces(const QString& path, bool ownOnly, qint64 maxBytes,
                             const std::function<bool(const char*, int)>& consume, int* osError)
{
    struct stat st;
    int error = 0;
    const int fd = openChecked(path, ownOnly, &st, &error);
    if (fd >= 0) {
        error = st.st_size > maxBytes ? EFBIG : readPieces(fd, maxBytes, consume);
        ::close(fd);
    }
    if (osError)
        *osError = error;
    return error == 0;
}

bool isOwnRegularFile(const QString& path)
{
    return ownRegularFileError(path) == 0;
}

int ownRegularFileError(const QString& path)
{
    return ownRegularFileError(path, nullptr);
}

int ownRegularFileError(const QString& path, QDateTime* modified)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (name.isEmpty() || ::lstat(name.constData(), &st) != 0)
        return ENOENT;
    if (modified)
        *modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    if (S_ISLNK(st.st_mode))
        return ELOOP;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    return st.st_uid == ::geteuid() ? 0 : EPERM;
}

namespace {

// A link (as lstat saw it) lying in folder that another user may have planted: the folder is open
// to writes of its group or of everyone, and the link is not the user's, the folder owner's or
// root's.
bool plantedLink(const struct stat& link, const struct stat& folder)
{
    const uid_t owner = link.st_uid;
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) && owner != ::geteuid() && owner != folder.st_uid
        && owner != 0;
}

// Adds the components of a path, first one first, in front of the ones still to walk. A path
// that ends in "/" names a folder: it ends in "." then.
void pushComponents(QList<QByteArray>* pending, const QByteArray& path)
{
    const QList<QByteArray> parts = path.split('/');
    if (parts.size() > 1 && parts.last().isEmpty())
        pending->prepend(QByteArrayLiteral("."));
    for (int i = parts.size() - 1; i >= 0; --i) {
        if (!parts.at(i).isEmpty())
            pending->prepend(parts.at(i));
    }
}

int openFolderAt(int at, const char* name)
{
    int fd;
    do {
        fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// What stands at name in the folder open at at, as it is: a link is neither followed nor read
// (O_PATH), so that it is judged, read or entered as the one object it was when it was opened. A
// folder is opened as one, which mounts what an automount point stands for.
int openEntryAt(int at, const char* name)
{
    const int folder = openFolderAt(at, name);
    if (folder >= 0 || errno != ENOTDIR)
        return folder;
    int fd;
    do {
        fd = ::openat(at, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The place a write to a path goes, found in one walk as the kernel walks the path: a link is
// judged where it is met, read relative to the real folder it lies in, and its target takes its
// place; ".." leaves the real folder reached, not the link's. Each name on the way is opened once
// and what was opened is judged, read and entered: another look at the name could meet something
// else put there in between. The walk holds the folder reached open, so that what is written goes
// where the walk led whatever changes on the way afterwards.
class PathWalk
{
public:
    explicit PathWalk(const QString& path) { walk(QFile::encodeName(path)); }
    ~PathWalk()
    {
        if (_folder >= 0)
            ::close(_folder);
        if (_entry >= 0)
            ::close(_entry);
    }
    PathWalk(const PathWalk&) = delete;
    PathWalk& operator=(const PathWalk&) = delete;

    // 0 when a folder and a last name were reached; else the errno writing to the path would
    // meet (EPERM for an untrusted link).
    int error() const { return _error; }
    // The untrusted link that stopped the walk, named by the real folder it lies in.
    const QString& untrustedLink() const { return _untrusted; }
    // The real folder the last name lies in (O_PATH), and that name: never a link when it was
    // walked, nothing at all when the file is yet to be made.
    int folder() const { return _folder; }
    const QByteArray& name() const { return _name; }
    // What stood at the last name when it was walked (O_PATH) and its status; -1 when nothing
    // stood there.
    int entry() const { return _entry; }
    const struct stat& entryStatus() const { return _entryStatus; }

private:
    bool fail(int error)
    {
        _error = error;
        return false;
    }

    // Leaves the folder reached for another one (a descriptor, -1 when it could not be opened).
    bool enter(int fd)
    {
        if (fd < 0)
            return fail(errno);
        if (_folder >= 0)
            ::close(_folder);
        _folder = fd;
        return true;
    }

    // Judges the link open at fd, lying in the folder reached, and reads its target from the
    // same descriptor. False when the walk ends there.
    bool readLink(int fd, const struct stat& link, const QByteArray& part, QByteArray* target)
    {
        struct stat folder;
        if (::fstat(_folder, &folder) != 0)
            return fail(errno);
        if (plantedLink(link, folder)) {
            _untrusted = QFile::decodeName(_folderName + '/' + part);
            return fail(EPERM);
        }
        if (++_links > 40)
            return fail(ELOOP);
        target->resize(PATH_MAX);
        const ssize_t length = ::readlinkat(fd, "", target->data(), size_t(target->size()));
        if (length < 0)
            return fail(errno);
        if (length == 0)
            return fail(ENOENT);
        if (length >= target->size())
            return fail(ENAMETOOLONG);
        target->truncate(int(length));
        return true;
    }

    bool walk(const QByteArray& path)
    {
        if (path.isEmpty())
            return fail(ENOENT);
        if (path.startsWith('/')) {
            if (!enter(openFolderAt(AT_FDCWD, "/")))
                return false;
        } else {
            char* cwd = ::getcwd(nullptr, 0);
            if (cwd) {
                _folderName = cwd;
                ::free(cwd);
            }
            if (!enter(openFolderAt(AT_FDCWD, ".")))
                return false;
        }
        if (_folderName == "/")
            _folderName.clear();   // "/" is named by the empty text, so that names are folder + '/' + name
        QList<QByteArray> pending;
        pushComponents(&pending, path);
        while (!pending.isEmpty()) {
            const QByteArray part = pending.takeFirst();
            const bool last = pending.isEmpty();
            if (part == "." || part == "..") {
                if (last)
                    return fail(EISDIR);
                if (part == ".")
                    continue;
                if (!enter(openFolderAt(_folder, "..")))
                    return false;
                _folderName.truncate(qMax(0, _folderName.lastIndexOf('/')));
                continue;
            }
            const int fd = openEntryAt(_folder, part.constData());
            if (fd < 0) {
                if (errno == ENOENT && last) {
                    _name = part;   // a new file
                    return true;
                }
                return fail(errno);
            }
            struct stat st;
            if (::fstat(fd, &st) != 0) {
                const int error = errno;
                ::close(fd);
                return fail(error);
            }
            if (S_ISLNK(st.st_mode)) {
                QByteArray target;
                const bool read = readLink(fd, st, part, &target);
                ::close(fd);
                if (!read)
                    return false;
                if (target.startsWith('/')) {
                    if (!enter(openFolderAt(AT_FDCWD, "/")))
                        return false;
                    _folderName.clear();
                }
                pushComponents(&pending, target);
                continue;
            }
            if (last) {
                _name = part;
                _entry = fd;
                _entryStatus = st;
                return true;
            }
            if (!S_ISDIR(st.st_mode)) {
                ::close(fd);
                return fail(ENOTDIR);
            }
            enter(fd);   // the folder that was judged, not one that took its name since
            _folderName += '/' + part;
        }
        return fail(EISDIR);   // the path names the folder it starts from
    }

    int _folder = -1;
    int _error = 0;
    int _links = 0;   // links read so far
    QByteArray _folderName;   // the real folder's name, without links; empty for "/"
    QByteArray _name;
    int _entry = -1;
    struct stat _entryStatus = {};
    QString _untrusted;
};

} // namespace

QString untrustedLinkOnPath(const QString& path)
{
    // A walk that ends for another reason names no link: the save then reports that reason.
    return PathWalk(path).untrustedLink();
}

QString untrustedLinkReason(const QString& path, const QString& link)
{
    if (QFileInfo(path).absoluteFilePath() == link)
        return QCoreApplication::translate("FileError",
                                           "Die Datei ist eine symbolische Verknüpfung eines anderen Benutzers in "
                                           "einem Ordner, in den andere schreiben dürfen; sie wird nicht verfolgt.");
    return QCoreApplication::translate("FileError",
                                       "Der Weg zur Datei führt über %1, eine symbolische Verknüpfung eines "
                                       "anderen Benutzers in einem Ordner, in den andere schreiben dürfen; sie "
                                       "wird nicht verfolgt.")
        .arg(link);
}

int openRegularFile(const QString& path, int* osError)
{
    struct stat st;
    int error = 0;
    const int fd = openChecked(path, false, &st, &error);
    if (osError)
        *osError = error;
    return fd;
}

namespace {

// What stands at path (not following a link); false when nothing can be seen there.
bool lookAt(const QString& path, struct stat* st)
{
    const QByteArray name = QFile::encodeName(path);
    return !name.isEmpty() && ::lstat(name.constData(), st) == 0;
}

QString notRegularFileReason(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return QCoreApplication::translate("FileError", "Der Name bezeichnet einen Ordner.");
    if (S_ISLNK(st.st_mode))
        return QCoreApplication::translate("FileError", "Die Datei ist eine symbolische Verknüpfung.");
    if (S_ISFIFO(st.st_mode))
        return QCoreApplication::translate("FileError", "Die Datei ist eine benannte Pipe (FIFO).");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QCoreApplication::translate("FileError", "Die Datei ist ein Gerät.");
    return QCoreApplication::translate("FileError", "Die Datei ist keine gewöhnliche Datei.");
}

} // namespace

QString fileErrorReason(int osError, const QString& path)
{
    struct stat st;
    bool seen = !path.isEmpty() && lookAt(path, &st);
    switch (osError) {
    case 0:
        return QCoreApplication::translate("FileError", "Die Ursache ist unbekannt.");
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("FileError", "Der Datenträger ist voll.");
    case EACCES:
    case EPERM:
        if (seen && st.st_uid != ::geteuid())
            return QCoreApplication::translate("FileError", "Die Datei gehört einem anderen Benutzer.");
        if (osError == EPERM)
            return QCoreApplication::translate("FileError", "Der Vorgang ist nicht erlaubt.");
        return QCoreApplication::translate("FileError", "Keine Berechtigung.");
    case ELOOP:
        return QCoreApplication::translate("FileError", "Die Datei ist eine symbolische Verknüpfung.");
    case EISDIR:
        return QCoreApplication::translate("FileError", "Der Name bezeichnet einen Ordner.");
    case EINVAL:
    case ENXIO:
    case ENODEV:
        // A link the operation followed is not the reason (one it refused gives ELOOP): what it
        // leads to is.
        if (seen && S_ISLNK(st.st_mode) && ::stat(QFile::encodeName(path).constData(), &st) != 0)
            seen = false;
        if (seen && !S_ISREG(st.st_mode))
            return notRegularFileReason(st);
        break;
    case ENOENT:
        return QCoreApplication::translate("FileError", "Die Datei oder ihr Ordner existiert nicht.");
    case ENOTDIR:
        return QCoreApplication::translate("FileError", "Ein Teil des Pfades ist kein Ordner.");
    case EROFS:
        return QCoreApplication::translate("FileError", "Der Datenträger ist schreibgeschützt.");
    case EFBIG:
        return QCoreApplication::translate("FileError", "Die Datei ist zu groß.");
    case ENAMETOOLONG:
        return QCoreApplication::translate("FileError", "Der Name ist zu lang.");
    case EIO:
        return QCoreApplication::translate("FileError", "Ein- oder Ausgabefehler des Datenträgers.");
    case EBUSY:
    case ETXTBSY:
        return QCoreApplication::translate("FileError", "Die Datei wird gerade benutzt.");
    default:
        break;
    }
    return QCoreApplication::translate("FileError", "Fehler %1 des Betriebssystems: %2")
        .arg(osError)
        .arg(qt_error_string(osError));
}

QString fileSizeText(qint64 bytes)
{
    // The unit named: file managers count a MB as 10^6 bytes, so 300,001,000 bytes are 300 MB
    // there and 287 MiB here. Rounded up, so a file over a limit never reads as the limit.
    const qint64 mebibytes = (qMax<qint64>(bytes, 0) + (qint64(1) << 20) - 1) >> 20;
    return QCoreApplication::translate("FileError", "%1 MiB").arg(mebibytes);
}

QString fileTooLargeReason(const QString& path, qint64 maxBytes)
{
    return QCoreApplication::translate("FileError", "Die Datei ist %1 groß; gelesen werden Dateien bis %2.")
        .arg(fileSizeText(QFileInfo(path).size()), fileSizeText(maxBytes));
}

QString fileEmptyReason()
{
    return QCoreApplication::translate("FileError", "Die Datei ist leer.");
}

namespace {

bool writeAll(int fd, const char* at, qint64 left, int* error)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

// A device over a file descriptor that collects small writes into large ones and keeps the errno
// of the first failed write; every later write fails.
class DescriptorWriter : public QIODevice
{
public:
    explicit DescriptorWriter(int fd) : _fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool flushAll()
    {
        if (_error == 0 && !_pending.isEmpty())
            writeAll(_fd, _pending.constData(), _pending.size(), &_error);
        _pending.clear();
        return _error == 0;
    }
    int error() const { return _error; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (_error != 0)
            return -1;
        if (size >= kChunk) {
            if (!flushAll() || !writeAll(_fd, data, size, &_error))
                return -1;
            return size;
        }
        _pending.append(data, int(size));
        if (_pending.size() >= kChunk && !flushAll())
            return -1;
        return size;
    }

private:
    static constexpr int kChunk = 1 << 16;
    int _fd;
    int _error = 0;
    QByteArray _pending;
};

} // namespace

namespace {

// Flushes the entries of the folder open at fd. 0, or the errno of a failed flush; a file system
// that cannot flush folders (EINVAL) is left as it is.
int syncFolderAt(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno == EINVAL ? 0 : errno;
    }
    return 0;
}

// The hidden name a new file for name is written under before it takes the name: "." + the stem
// + ".zvtmp-" + eight hexadecimal digits, a form of the program's own. The stem is name, or where
// that hidden name would be longer than the folder's file system takes a name (maxName bytes),
// name's beginning (cut where a character begins), "~" and eight hexadecimal digits of a hash of
// the whole name: the hidden name fits wherever name fits.
constexpr char kTemporaryMarker[] = ".zvtmp-";
constexpr int kTemporaryMarkerLength = int(sizeof kTemporaryMarker) - 1;
constexpr int kTemporaryDigits = 8;

QByteArray temporaryStem(const QByteArray& name, long maxName)
{
    const int around = 1 + kTemporaryMarkerLength + kTemporaryDigits;
    if (name.size() + around <= maxName)
        return name;
    int keep = qBound(0, int(maxName) - around - 1 - kTemporaryDigits, name.size());
    while (keep > 0 && (uchar(name.at(keep)) & 0xc0) == 0x80)
        --keep;
    return name.left(keep) + '~'
        + QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(kTemporaryDigits);
}

// The longest name the file system of the folder open at fd takes.
long longestName(int fd)
{
    const long longest = ::fpathconf(fd, _PC_NAME_MAX);
    return longest > 0 ? longest : NAME_MAX;
}

QByteArray temporaryName(const QByteArray& stem)
{
    return '.' + stem + kTemporaryMarker
        + QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(kTemporaryDigits, '0');
}

bool isTemporaryNameOf(const char* entry, const QByteArray& stem)
{
    const size_t length = std::strlen(entry);
    const size_t digitsAt = size_t(stem.size()) + 1 + kTemporaryMarkerLength;
    if (length != digitsAt + kTemporaryDigits || entry[0] != '.'
        || std::memcmp(entry + 1, stem.constData(), size_t(stem.size())) != 0
        || std::memcmp(entry + 1 + stem.size(), kTemporaryMarker, kTemporaryMarkerLength) != 0)
        return false;
    for (const char* c = entry + digitsAt; *c; ++c) {
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'f')))
            return false;
    }
    return true;
}

// Removes the new files of earlier saves of a name that never took it (the program was killed
// while it wrote): the user's own regular files of the hidden name's form for that name's stem,
// unchanged for more than a minute, so that another save of the same name that is writing right
// now keeps its file. Links and everything else are left alone. readable is the folder, open for
// reading. (The file is judged, then removed by its name: whoever could put another file at that
// name in between may remove what stands there anyway.)
void removeLeftovers(int readable, const QByteArray& stem)
{
    const int listed = ::dup(readable);
    if (listed < 0)
        return;
    DIR* folder = ::fdopendir(listed);
    if (!folder) {
        ::close(listed);
        return;
    }
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    while (const struct dirent* entry = ::readdir(folder)) {
        if (!isTemporaryNameOf(entry->d_name, stem))
            continue;
        struct stat st;
        if (::fstatat(readable, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid() && now.tv_sec - st.st_mtim.tv_sec > 60)
            ::unlinkat(readable, entry->d_name, 0);
    }
    ::closedir(folder);
}

// Writes the new contents to a new file in the folder open at at, hidden under stem, and renames
// it onto name; the new file gets old's permissions where old is given, else newFileMode where
// that is given (not -1). 0, or the errno, with nothing left behind.
int writeAndRename(int at, const QByteArray& name, const QByteArray& stem, const struct stat* old,
                   int newFileMode, const std::function<bool(QIODevice&)>& write)
{
    const int mode = old ? int(old->st_mode & 07777) : newFileMode;
    // A fresh name beside the old file, never an existing file or link.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(stem);
        fd = ::openat(at, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      mode >= 0 ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;

    // The old file's permissions, or the ones asked for; when refused, the new file keeps its
    // private mode.
    if (mode >= 0)
        (void)::fchmod(fd, mode_t(mode));
    int error = 0;
    DescriptorWriter device(fd);
    bool ok = write(device) && device.flushAll();
    if (!ok)
        error = device.error() != 0 ? device.error() : EIO;
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && ::renameat(at, temporary.constData(), at, name.constData()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok)
        ::unlinkat(at, temporary.constData(), 0);
    return error;
}

} // namespace

int syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const int error = syncFolderAt(fd);
    ::close(fd);
    return error;
}

bool replaceFileContents(const QString& path, const std::function<bool(QIODevice&)>& write, int* osError,
                         QString* untrustedLink, int newFileMode)
{
    const auto fail = [&](int code) {
        if (osError)
            *osError = code;
        return false;
    };
    if (untrustedLink)
        untrustedLink->clear();
    // Everything below happens relative to the folder the walk reached, under the name it
    // reached there: a link that takes that name afterwards is replaced, not followed.
    const PathWalk walk(path);
    if (walk.error() != 0) {
        if (untrustedLink)
            *untrustedLink = walk.untrustedLink();
        return fail(walk.error());
    }
    const int at = walk.folder();
    const QByteArray& name = walk.name();

    // The file the walk found at the name is judged, through the descriptor the walk opened it
    // with.
    const bool exists = walk.entry() >= 0;
    const struct stat& old = walk.entryStatus();
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(old.st_mode))
            return fail(EINVAL);
        if (::faccessat(walk.entry(), "", W_OK, AT_EMPTY_PATH) != 0)
            return fail(errno);
    }

    // Open for reading where the user may list the folder: for the leftovers and the flush.
    const QByteArray stem = temporaryStem(name, longestName(at));
    const int readable = ::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable >= 0)
        removeLeftovers(readable, stem);
    int error = writeAndRename(at, name, stem, exists ? &old : nullptr, newFileMode < 0 ? -1 : newFileMode & 07777, write);
    if (error == 0 && readable >= 0)
        error = syncFolderAt(readable);
    if (readable >= 0)
        ::close(readable);
    if (error != 0)
        return fail(error);
    if (osError)
        *osError = 0;
    return true;
}

bool replaceFileContents(const QString& path, const QByteArray& data, int* osError, QString* untrustedLink,
                         int newFileMode)
{
    return replaceFileContents(
        path, [&data](QIODevice& device) { return device.write(data) == data.size(); }, osError, untrustedLink,
        newFileMode);
}
