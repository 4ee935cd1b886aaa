#include "platform/files.h"

#include <QFile>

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

bool readWholeFile(const QString& path, QByteArray* out, int* osError)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return fail(ENOENT, out, osError);

    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is rejected below.
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(errno, out, osError);

    struct stat st;
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;

    QByteArray data;
    if (error == 0) {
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
    }
    ::close(fd);

    if (error != 0)
        return fail(error, out, osError);
    *out = data;
    if (osError)
        *osError = 0;
    return true;
}
