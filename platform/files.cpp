#include "platform/files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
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

bool readChecked(const QString& path, bool ownOnly, QByteArray* out, int* osError)
{
    struct stat st;
    int error = 0;
    const int fd = openChecked(path, ownOnly, &st, &error);
    if (fd < 0)
        return fail(error, out, osError);

    QByteArray data;
    if (st.st_size > 0 && st.st_size < qint64(INT_MAX))
        data.reserve(int(st.st_size));
    error = readPieces(fd, qint64(INT_MAX) - 1, [&data](const char* piece, int size) {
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
    return readChecked(path, false, out, osError);
}

bool readOwnRegularFile(const QString& path, QByteArray* out, int* osError)
{
    return readChecked(path, true, out, osError);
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
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (name.isEmpty() || ::lstat(name.constData(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool isProtectedForeignLink(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat link;
    if (name.isEmpty() || ::lstat(name.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return false;
    const QByteArray folderName = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat folder;
    if (::stat(folderName.constData(), &folder) != 0)
        return true; // the folder cannot be judged: the link is not trusted
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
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
