/*
 * Implements the test clock: sleep records the requested time and moves the clock on by it at
 * once, while advance moves it without recording anything. Every member takes the one mutex, so
 * threads see a consistent time and sleep list.
 */
#include "support/virtualclock.h"

#include "support/recordingplatform.h"

#include <QMutexLocker>

void VirtualClock::sleep(int milliseconds)
{
    QMutexLocker lock(&_mutex);
    _sleeps.append(milliseconds);
    // A negative sleep is recorded as asked but never moves the clock back. advance() has no such
    // clamp.
    _now += qMax(0, milliseconds);
    if (_log)
        _log->add(QStringLiteral("sleep %1").arg(milliseconds));
}

qint64 VirtualClock::now() const
{
    QMutexLocker lock(&_mutex);
    return _now;
}

void VirtualClock::advance(qint64 milliseconds)
{
    QMutexLocker lock(&_mutex);
    _now += milliseconds;
}

QList<int> VirtualClock::sleeps() const
{
    QMutexLocker lock(&_mutex);
    return _sleeps;
}

void VirtualClock::setEventLog(EventLog* log)
{
    QMutexLocker lock(&_mutex);
    _log = log;
}
