#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Collects every Qt warning, critical and fatal message while it exists (from any thread), so
// that a test can fail on them. Messages of disabled logging categories never arrive here.
class WarningGuard
{
public:
    WarningGuard();
    ~WarningGuard();

    QStringList warnings() const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler _previous;
};
