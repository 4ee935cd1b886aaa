#pragma once

// A small tmpfs mounted on an existing folder for as long as the object lives, so that code
// under test meets a real full disk. Mounting needs the right to (root, as in CI); ok() says
// whether the disk is there, and reason() why not.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallDisk
{
public:
    SmallDisk(const QString& folder, int kilobytes) : _folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", _folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0)
            _mounted = true;
        else
            _reason = QStringLiteral("cannot mount a tmpfs on %1: %2")
                          .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~SmallDisk()
    {
        if (_mounted)
            ::umount2(_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return _mounted; }
    QString reason() const { return _reason; }

    // Takes every free block with a file of its own; true when the disk is full afterwards.
    bool fill() const
    {
        const QByteArray name = _folder + "/.filler";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        int error = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = errno;
                break;
            }
        }
        // The last partial block, byte by byte.
        while (::write(fd, "x", 1) == 1) {
        }
        ::close(fd);
        return error == ENOSPC;
    }

private:
    QByteArray _folder;
    bool _mounted = false;
    QString _reason;
};
