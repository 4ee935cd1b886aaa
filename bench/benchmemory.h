#pragma once

// Peak memory of the benchmark process, read from /proc.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>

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

// Resets the peak resident set size of this process; false when the kernel refuses.
inline bool resetPeakRss()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.close();
    return bool(f);
}

// Peak resident set size in MB since the last reset (VmHWM).
inline double peakRssMb()
{
    return peakRssKb() / 1024.0;
}

// Runs step once per iteration (it returns false on failure) and returns the process's peak
// memory in MB during the steps: the high-water mark is reset before each.
template <typename Step>
double measurePeakRssMb(benchmark::State& state, Step step)
{
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool reset = resetPeakRss();
        state.ResumeTiming();
        if (!step()) {
            state.SkipWithError("the measured step failed");
            break;
        }
        state.PauseTiming();
        if (reset)
            peak = std::max(peak, peakRssMb());
        state.ResumeTiming();
    }
    return peak;
}
