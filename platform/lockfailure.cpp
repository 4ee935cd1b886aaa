#include "platform/lockfailure.h"

#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The errno of making a small file beside path and flushing it to the disk, as the lock file
// (and any file replaced there) would be made; 0 when that works. The file gets a name of its
// own, so that nothing already there is touched, and is removed again.
int creationError(const QString& path)
{
    const QByteArray base = QFile::encodeName(path) + ".probe.";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = base + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        const QByteArray content(64, '\n');
        int error = 0;
        for (qint64 done = 0; done < content.size() && error == 0;) {
            const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EINTR)
                error = errno;
        }
        if (error == 0 && ::fsync(fd) != 0)
            error = errno;
        ::close(fd);
        ::unlink(name.constData());
        return error;
    }
    return EEXIST;
}

} // namespace

int lockFailureError(const QLockFile& lock, const QString& lockPath)
{
    if (lock.error() == QLockFile::LockFailedError)
        return EBUSY;
    return creationError(lockPath);
}
