#pragma once

// A folder made read-only for the calling thread for as long as the object lives: the thread
// enters a mount namespace of its own and binds the folder read-only onto itself; afterwards it
// returns to the namespace it was in, and the bind goes with the namespace. Other threads and
// processes see the folder as it was. This is what a read-only disk or share looks like to the
// code under test, also for root, who ignores file modes. Needs the right to make mount
// namespaces (root, as in CI); ok() says whether the folder is read-only, and reason() why not.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& folder)
    {
        const QByteArray name = QFile::encodeName(folder);
        _previous = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (_previous < 0) {
            fail("cannot open the mount namespace");
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0) {
            fail("cannot make a mount namespace");
            return;
        }
        _entered = true;
        // Nothing done here reaches the namespace left behind.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            fail("cannot make the mounts private");
        else if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0)
            fail("cannot bind " + folder);
        else if (::mount(nullptr, name.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            fail("cannot make " + folder + " read-only");
        else
            _ok = true;
    }
    ~ReadOnlyFolder()
    {
        if (_entered && ::setns(_previous, CLONE_NEWNS) != 0)
            qFatal("cannot return to the mount namespace: %s", std::strerror(errno));
        if (_previous >= 0)
            ::close(_previous);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok() const { return _ok; }
    QString reason() const { return _reason; }

private:
    void fail(const QString& what)
    {
        _reason = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    }

    int _previous = -1;
    bool _entered = false;
    bool _ok = false;
    QString _reason;
};
