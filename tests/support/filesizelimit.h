#pragma once

// Lowers the largest file size the process may write (RLIMIT_FSIZE), so that a write fails even
// for root; SIGXFSZ is ignored meanwhile (the write then fails with EFBIG). Restores both on
// scope exit.

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        _ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _savedHandler);
    }
    bool ok() const { return _ok; }

private:
    rlimit _saved;
    void (*_savedHandler)(int);
    bool _ok = false;
};

