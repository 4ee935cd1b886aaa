#include "platform/files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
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
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (n == 0)
            break;
        if (qint64(data.size()) + n > qint64(INT_MAX) - 1) {
            error = EFBIG;
            break;
        }
        data.append(buffer, int(n));
    }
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
