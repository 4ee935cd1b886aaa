#pragma once

#include "platform/sleeper.h"

#include <QList>
#include <QMutex>

struct EventLog;

// A clock that only moves when told: sleeping advances it at once. Records every sleep, and
// appends "sleep <ms>" to an optional shared event log. Thread-safe.
class VirtualClock : public Sleeper
{
public:
    void sleep(int milliseconds) override;
    qint64 now() const override;
    void advance(qint64 milliseconds);

    QList<int> sleeps() const;
    void setEventLog(EventLog* log);

private:
    mutable QMutex _mutex;
    qint64 _now = 0;
    QList<int> _sleeps;
    EventLog* _log = nullptr;
};
