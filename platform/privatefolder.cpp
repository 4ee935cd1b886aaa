#include "platform/privatefolder.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

QString userPrivateBase()
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return QDir::cleanPath(runtime);
    return perUserFolder();
}

bool ensurePrivateFolder(const QString& path, QString* reason)
{
    auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    const QString parent = QFileInfo(QDir::cleanPath(path)).absolutePath();
    if (!QDir().mkpath(parent))
        return refuse(QStringLiteral("cannot create %1").arg(parent));

    if (::mkdir(native.constData(), 0700) == 0) {
        // The mode given to mkdir passes through the umask; set it exactly.
        if (::chmod(native.constData(), 0700) != 0)
            return refuse(QStringLiteral("cannot set the mode of %1").arg(path));
    } else if (errno != EEXIST) {
        return refuse(QStringLiteral("cannot create %1: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }

    struct stat info;
    if (::lstat(native.constData(), &info) != 0)
        return refuse(QStringLiteral("cannot examine %1").arg(path));
    if (S_ISLNK(info.st_mode))
        return refuse(QStringLiteral("%1 is a symbolic link").arg(path));
    if (!S_ISDIR(info.st_mode))
        return refuse(QStringLiteral("%1 is not a folder").arg(path));
    if (info.st_uid != ::geteuid())
        return refuse(QStringLiteral("%1 belongs to another user").arg(path));
    if ((info.st_mode & 077) != 0)
        return refuse(QStringLiteral("%1 is open to other users").arg(path));
    return true;
}
