#pragma once

#include "platform/sleeper.h"

#include <QAtomicInt>
#include <QElapsedTimer>

// A sleeper for threaded tests: every requested second takes about one real millisecond (at
// least one per call), so polling loops yield instead of spinning. Counts the calls.
class FastSleeper : public Sleeper
{
public:
    FastSleeper();
    void sleep(int milliseconds) override;
    qint64 now() const override;

    int sleeps() const { return _sleeps.loadAcquire(); }

private:
    QAtomicInt _sleeps;
    QElapsedTimer _timer;
};
