/*
 * Routes Qt messages through one static handler while a guard lives. The constructor clears the
 * shared list and installs the handler. The handler keeps warnings, criticals and fatals under a
 * mutex and forwards every message to the handler installed before. The destructor puts that one
 * back.
 */
#include "support/warningguard.h"

#include <QMutexLocker>

namespace {

QMutex guardMutex;
QStringList collected;
QtMessageHandler forwardTo = nullptr;

} // namespace

WarningGuard::WarningGuard()
{
    QMutexLocker lock(&guardMutex);
    collected.clear();
    _previous = qInstallMessageHandler(&WarningGuard::handler);
    forwardTo = _previous;
}

WarningGuard::~WarningGuard()
{
    qInstallMessageHandler(_previous);
}

QStringList WarningGuard::warnings() const
{
    QMutexLocker lock(&guardMutex);
    return collected;
}

void WarningGuard::handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        QMutexLocker lock(&guardMutex);
        // Messages without a category are labelled "default", e.g. "default: text".
        collected.append(QString::fromLatin1(context.category ? context.category : "default")
                         + QStringLiteral(": ") + text);
    }
    if (forwardTo)
        forwardTo(type, context, text);
}
