#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// A mount namespace of the calling thread's own for as long as the object lives, its mounts
// private: nothing mounted in it reaches the namespace left behind. Processes started from the
// thread share it. Afterwards the thread returns to the namespace it was in. Needs the right to
// make mount namespaces (root, as in CI); ok() says whether the thread is in it, and reason()
// why not.
class ThreadMountNamespace
{
public:
    ThreadMountNamespace()
    {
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
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            fail("cannot make the mounts private");
        else
            _ok = true;
    }
    ~ThreadMountNamespace()
    {
        if (_entered && ::setns(_previous, CLONE_NEWNS) != 0)
            qFatal("cannot return to the mount namespace: %s", std::strerror(errno));
        if (_previous >= 0)
            ::close(_previous);
    }
    ThreadMountNamespace(const ThreadMountNamespace&) = delete;
    ThreadMountNamespace& operator=(const ThreadMountNamespace&) = delete;

    bool ok() const { return _ok; }
    QString reason() const { return _reason; }
    // Records a failure of a step taken in the namespace; ok() is false from then on.
    void fail(const QString& what)
    {
        _ok = false;
        _reason = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    }

private:
    int _previous = -1;
    bool _entered = false;
    bool _ok = false;
    QString _reason;
};

// A folder made read-only for the calling thread for as long as the object lives: the thread
// enters a mount namespace of its own and binds the folder read-only onto itself; afterwards it
// returns to the namespace it was in, and the bind goes with the namespace. Other threads and
// processes see the folder as it was. This is what a read-only disk or share looks like to the
// code under test, also for root, who ignores file modes. Needs the right to make mount
// namespaces (root, as in CI); ok() says whether the folder is read-only, and reason() why not.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& folder)
    {
        const QByteArray name = QFile::encodeName(folder);
        if (!_namespace.ok())
            return;
        if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0)
            _namespace.fail("cannot bind " + folder);
        else if (::mount(nullptr, name.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            _namespace.fail("cannot make " + folder + " read-only");
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok() const { return _namespace.ok(); }
    QString reason() const { return _namespace.reason(); }

private:
    ThreadMountNamespace _namespace;
};
