#pragma once

#include "installer/pluginsearcher.h"
#include "support/installerfixture.h"
#include "support/recordingplatform.h"
#include "support/virtualclock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

// A clock that never moves: every sleep takes one real millisecond, so the run's first wait
// lasts until it is asked to stop.
class StalledSleeper : public Sleeper
{
public:
    void sleep(int) override
    {
        ++sleeps;
        QThread::msleep(1);
    }
    qint64 now() const override { return 0; }
    std::atomic<int> sleeps{0};
};

// A temporary world for one run: roots below it, a program folder P, a settings folder, a
// virtual clock and a recording starter that share one event log.
struct InstallerRig
{
    QTemporaryDir dir;
    EventLog log;
    VirtualClock clock;
    RecordingProcessStarter starter{&log};
    QString programDir;
    QString settingsDir;

    InstallerRig()
    {
        clock.setEventLog(&log);
        programDir = QDir(dir.path()).filePath(QStringLiteral("P"));
        settingsDir = QDir(dir.path()).filePath(QStringLiteral("settings"));
        makeProgramFolder(programDir);
        makeSettingsFiles(settingsDir);
    }

    QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }
    QString folder(const QString& relative) const
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }

    InstallerEnv env(const QString& a, const QString& x86, const QString& w6432)
    {
        return testInstallerEnv(a, x86, w6432, programDir, settingsDir, &clock, &starter);
    }

    QStringList events() { return log.all(); }
    QStringList eventsStartingWith(const QString& prefix)
    {
        QStringList out;
        for (const QString& line : log.all()) {
            if (line.startsWith(prefix))
                out << line;
        }
        return out;
    }
};

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}
