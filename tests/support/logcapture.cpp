/*
 * Captures log output by swapping in a process-wide message handler and category filter for the
 * lifetime of a LogCapture. The static callbacks reach the live instance through a file-level
 * pointer, and the destructor puts back what the constructor replaced. Queries copy or scan the
 * recorded lines under the instance's mutex.
 */
#include "support/logcapture.h"

#include <QLoggingCategory>
#include <QMutexLocker>

namespace {
LogCapture* current = nullptr;
QtMessageHandler previousHandler = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;
} // namespace

LogCapture::LogCapture()
{
    current = this;
    previousHandler = qInstallMessageHandler(&LogCapture::handler);
    previousFilter = QLoggingCategory::installFilter(&LogCapture::filter);
}

LogCapture::~LogCapture()
{
    QLoggingCategory::installFilter(previousFilter);
    qInstallMessageHandler(previousHandler);
    current = nullptr;
}

void LogCapture::filter(QLoggingCategory* category)
{
    // The earlier filter runs first, so its settings apply before the program's categories (an
    // 8-character prefix) get all four levels switched on.
    if (previousFilter)
        previousFilter(category);
    if (qstrncmp(category->categoryName(), "zolvane.", 8) == 0) {
        for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
            category->setEnabled(type, true);
    }
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (current) {
        // Messages can come from any thread, so appends are serialised by the instance's mutex.
        QMutexLocker lock(&current->_mutex);
        current->_lines.append(text);
    }
    // Handed on, so that a handler installed before (a WarningGuard) still sees every message.
    if (previousHandler)
        previousHandler(type, context, text);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&_mutex);
    return _lines;
}

bool LogCapture::contains(const QString& line) const
{
    return count(line) > 0;
}

int LogCapture::count(const QString& line) const
{
    QMutexLocker lock(&_mutex);
    return _lines.count(line);
}

bool LogCapture::anyStartsWith(const QString& prefix) const
{
    QMutexLocker lock(&_mutex);
    for (const QString& line : _lines)
        if (line.startsWith(prefix))
            return true;
    return false;
}
