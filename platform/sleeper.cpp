/*
 * Supplies the real Sleeper: one function-local static SystemSleeper, whose timer starts on the
 * first call to systemSleeper().
 */
#include "platform/sleeper.h"

#include <QElapsedTimer>
#include <QThread>

Sleeper::~Sleeper() = default;

namespace {

class SystemSleeper : public Sleeper
{
public:
    SystemSleeper() { _timer.start(); }
    void sleep(int milliseconds) override
    {
        // Zero or negative waits return at once.
        if (milliseconds > 0)
            QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
    qint64 now() const override { return _timer.elapsed(); }

private:
    QElapsedTimer _timer;
};

} // namespace

Sleeper* systemSleeper()
{
    static SystemSleeper sleeper;
    return &sleeper;
}
