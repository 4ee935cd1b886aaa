#pragma once

#include <QMutex>
#include <QStringList>

class QLoggingCategory;

// Captures log lines while it lives: switches every level of the program's categories
// ("zolvane.*") on, whatever the rules say, records each message's text and hands the message
// on to the handler installed before it. One at a time; thread-safe.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    QStringList lines() const;
    bool contains(const QString& line) const;
    bool anyStartsWith(const QString& prefix) const;
    int count(const QString& line) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static void filter(QLoggingCategory* category);

    mutable QMutex _mutex;
    QStringList _lines;
};
