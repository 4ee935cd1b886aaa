#pragma once

// Another program that changes a file while ours reads it: waits (on a thread of its own) for
// the first inotify event of the given kind on a file, IN_ACCESS for its first read, then calls
// change once. The destructor ends a wait that is still open.

#include <QFile>
#include <QString>

#include <functional>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

class FileWatcher
{
public:
    FileWatcher(const QString& path, uint32_t event, std::function<void()> change)
    {
        _inotify = inotify_init1(IN_CLOEXEC);
        if (_inotify >= 0 && inotify_add_watch(_inotify, QFile::encodeName(path).constData(), event) < 0) {
            ::close(_inotify);
            _inotify = -1;
        }
        if (_inotify < 0)
            return;
        _thread = std::thread([this, change] {
            char buffer[4096];
            if (::read(_inotify, buffer, sizeof buffer) > 0)
                change();
        });
    }
    ~FileWatcher()
    {
        if (_inotify < 0)
            return;
        ::close(_inotify);   // a read that still waits ends
        _thread.join();
    }
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    bool ready() const { return _inotify >= 0; }

private:
    int _inotify = -1;
    std::thread _thread;
};
