#pragma once

#include <QtGlobal>

// Waiting and reading the time, replaceable where the program waits a fixed time.
class Sleeper
{
public:
    virtual ~Sleeper();
    virtual void sleep(int milliseconds) = 0;
    // Milliseconds of a monotonic clock.
    virtual qint64 now() const = 0;
};

// The real clock: QThread::msleep and a monotonic timer.
Sleeper* systemSleeper();
