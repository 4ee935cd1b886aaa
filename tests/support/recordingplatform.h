#pragma once

#include "platform/applicationcontrol.h"
#include "platform/processstarter.h"

#include <QList>
#include <QMutex>
#include <QStringList>

// A shared, ordered log of what the recorders below (and VirtualClock) saw.
struct EventLog {
    QMutex mutex;
    QStringList lines;

    void add(const QString& line);
    QStringList all();
};

// Records every start and answers with a scripted result (started, exit code 0 by default).
class RecordingProcessStarter : public ProcessStarter
{
public:
    explicit RecordingProcessStarter(EventLog* log = nullptr);
    ProcessResult run(const ProcessStart& start) override;

    void setResult(const ProcessResult& result);
    QList<ProcessStart> starts() const;

private:
    EventLog* _log;
    mutable QMutex _mutex;
    ProcessResult _result{true, 0};
    QList<ProcessStart> _starts;
};

// Records quit and restart; reports the argument list and program folder it was given.
class RecordingApplicationControl : public ApplicationControl
{
public:
    RecordingApplicationControl(const QStringList& arguments, const QString& applicationDir,
                                EventLog* log = nullptr);

    void quit() override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    QStringList arguments() const override { return _arguments; }
    QString applicationDirPath() const override { return _applicationDir; }

    void setArguments(const QStringList& arguments) { _arguments = arguments; }
    int quits() const;
    QList<QStringList> restarts() const;   // program first, then its arguments

private:
    QStringList _arguments;
    QString _applicationDir;
    EventLog* _log;
    mutable QMutex _mutex;
    int _quits = 0;
    QList<QStringList> _restarts;
};
