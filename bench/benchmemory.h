#pragma once

// Peak memory of the benchmark process, read from /proc.

#include <QByteArray>
#include <QFile>
#include <QString>

// Peak resident set size of the process in kB (VmHWM), 0 when unknown.
inline double peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}
