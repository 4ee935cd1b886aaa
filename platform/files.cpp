#include "platform/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <vector>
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

bool readChecked(const QString& path, bool ownOnly, qint64 maxBytes, QByteArray* out, int* osError)
{
    struct stat st;
    int error = 0;
    const int fd = openChecked(path, ownOnly, &st, &error);
    if (fd < 0)
        return fail(error, out, osError);
    maxBytes = qMin(maxBytes, qint64(INT_MAX) - 1);
    if (st.st_size > maxBytes) {
        ::close(fd);
        return fail(EFBIG, out, osError);
    }

    QByteArray data;
    if (st.st_size > 0)
        data.reserve(int(st.st_size));
    error = readPieces(fd, maxBytes, [&data](const char* piece, int size) {
        data.append(piece, size);
        return true;
    });
    ::close(fd);

    if (error != 0)
        return fail(error, out, osError);
    *out = data;
    if (osError)
        *osError = 0;
    return true;
}

} // namespace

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
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (name.isEmpty() || ::lstat(name.constData(), &st) != 0)
        return ENOENT;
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

// Adds the components of a path, first one first, in front of the ones still to walk.
void pushComponents(QList<QByteArray>* pending, const QByteArray& path)
{
    const QList<QByteArray> parts = path.split('/');
    for (int i = parts.size() - 1; i >= 0; --i) {
        if (!parts.at(i).isEmpty() && parts.at(i) != ".")
            pending->prepend(parts.at(i));
    }
}

} // namespace

QString untrustedLinkOnPath(const QString& path)
{
    QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return QString();
    QList<QByteArray> pending;
    QByteArray resolved;   // the real folder reached so far, without links; empty for "/"
    if (!name.startsWith('/')) {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd)
            return QString();
        resolved = cwd;
        ::free(cwd);
        if (resolved == "/")
            resolved.clear();
    }
    pushComponents(&pending, name);
    // As the kernel walks the path: a link is read where it is met and its target takes its place;
    // ".." leaves the real folder reached, not the link's. The walk ends where the path names
    // nothing (the save then creates the file, or reports why it cannot).
    int links = 0;
    while (!pending.isEmpty()) {
        const QByteArray part = pending.takeFirst();
        if (part == "..") {
            resolved.truncate(qMax(0, resolved.lastIndexOf('/')));
            continue;
        }
        const QByteArray candidate = resolved + '/' + part;
        struct stat st;
        if (::lstat(candidate.constData(), &st) != 0)
            return QString();
        if (!S_ISLNK(st.st_mode)) {
            resolved = candidate;
            continue;
        }
        struct stat folder;
        if (::stat(resolved.isEmpty() ? "/" : resolved.constData(), &folder) != 0 || plantedLink(st, folder))
            return QFile::decodeName(candidate);
        if (++links > 40)
            return QString();   // the save reports the loop
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(candidate.constData(), target.data(), size_t(target.size()));
        if (length <= 0)
            return QString();
        target.truncate(int(length));
        if (target.startsWith('/'))
            resolved.clear();
        pushComponents(&pending, target);
    }
    return QString();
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
    const bool seen = !path.isEmpty() && lookAt(path, &st);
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

QString megabytesRoundedUp(qint64 bytes)
{
    return QString::number((qMax<qint64>(bytes, 0) + (1 << 20) - 1) >> 20);
}

QString fileTooLargeReason(const QString& path, qint64 maxBytes)
{
    return QCoreApplication::translate("FileError", "Die Datei ist %1 MB groß; gelesen werden Dateien bis %2 MB.")
        .arg(megabytesRoundedUp(QFileInfo(path).size()), megabytesRoundedUp(maxBytes));
}

namespace {

// The file a save to path replaces: path itself, or the end of the chain of links it starts.
// ELOOP for a chain that does not end.
bool resolveLinks(const QString& path, QString* target, int* error)
{
    QString current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (!lookAt(current, &st) || !S_ISLNK(st.st_mode)) {
            *target = current;
            return true;
        }
        current = QFileInfo(current).symLinkTarget();
        if (current.isEmpty()) {
            *error = EINVAL;
            return false;
        }
    }
    *error = ELOOP;
    return false;
}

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

int syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int error = 0;
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            error = errno == EINVAL ? 0 : errno;
            break;
        }
    }
    ::close(fd);
    return error;
}

bool replaceFileContents(const QString& path, const std::function<bool(QIODevice&)>& write, int* osError)
{
    int error = 0;
    const auto fail = [&](int code) {
        if (osError)
            *osError = code;
        return false;
    };
    QString target;
    if (path.isEmpty())
        return fail(ENOENT);
    if (!resolveLinks(path, &target, &error))
        return fail(error);
    const QByteArray targetName = QFile::encodeName(target);

    struct stat old;
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(old.st_mode))
            return fail(EINVAL);
        if (::access(targetName.constData(), W_OK) != 0)
            return fail(errno);
    }

    // The new file: a fresh name beside the target, never an existing file or link.
    const QFileInfo info(target);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                      + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                  QLatin1Char('0')));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (fd < 0)
        return fail(EEXIST);

    // The old file's permissions; when refused, the new file keeps its private mode.
    if (exists)
        (void)::fchmod(fd, old.st_mode & 07777);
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
    if (ok && ::rename(temporary.constData(), targetName.constData()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        return fail(error);
    }
    error = syncFolder(info.absolutePath());
    if (error != 0)
        return fail(error);
    if (osError)
        *osError = 0;
    return true;
}

bool replaceFileContents(const QString& path, const QByteArray& data, int* osError)
{
    return replaceFileContents(
        path, [&data](QIODevice& device) { return device.write(data) == data.size(); }, osError);
}
