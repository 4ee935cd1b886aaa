/*
 * Sleeps about one real millisecond per requested second, at least one, and counts each call
 * atomically.
 */
#include "support/fastsleeper.h"

#include <QThread>

FastSleeper::FastSleeper()
{
    _timer.start();
}

void FastSleeper::sleep(int milliseconds)
{
    _sleeps.fetchAndAddOrdered(1);
    QThread::msleep(static_cast<unsigned long>(qMax(1, milliseconds / 1000)));
}

qint64 FastSleeper::now() const
{
    return _timer.elapsed();
}
