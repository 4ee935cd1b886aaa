#include "support/recordingplatform.h"

#include <QMutexLocker>

void EventLog::add(const QString& line)
{
    QMutexLocker lock(&mutex);
    lines.append(line);
}

QStringList EventLog::all()
{
    QMutexLocker lock(&mutex);
    // A copy is returned, so callers can read it while other threads keep adding lines.
    return lines;
}

RecordingProcessStarter::RecordingProcessStarter(EventLog* log)
    : _log(log)
{
}

ProcessResult RecordingProcessStarter::run(const ProcessStart& start)
{
    QMutexLocker lock(&_mutex);
    _starts.append(start);
    if (_log)
        _log->add(QStringLiteral("start %1 %2").arg(start.verb, start.program));
    // A start that is not waited for returns only the scripted started flag, with -1 in place of
    // the rest.
    if (!start.wait)
        return {_result.started, -1};
    // A waited start returns the whole scripted result, which setResult() can change between
    // calls.
    return _result;
}

void RecordingProcessStarter::setResult(const ProcessResult& result)
{
    QMutexLocker lock(&_mutex);
    _result = result;
}

QList<ProcessStart> RecordingProcessStarter::starts() const
{
    QMutexLocker lock(&_mutex);
    return _starts;
}

RecordingApplicationControl::RecordingApplicationControl(const QStringList& arguments,
                                                         const QString& applicationDir,
                                                         EventLog* log)
    : _arguments(arguments)
    , _applicationDir(applicationDir)
    , _log(log)
{
}

void RecordingApplicationControl::quit()
{
    QMutexLocker lock(&_mutex);
    ++_quits;
    if (_log)
        _log->add(QStringLiteral("quit"));
}

bool RecordingApplicationControl::startDetached(const QString& program,
                                                const QStringList& arguments)
{
    QMutexLocker lock(&_mutex);
    // Each restart is stored as the program followed by its arguments, and it always reports
    // success.
    _restarts.append(QStringList{program} + arguments);
    if (_log)
        _log->add(QStringLiteral("startDetached %1").arg((QStringList{program} + arguments).join(' ')));
    return true;
}

int RecordingApplicationControl::quits() const
{
    QMutexLocker lock(&_mutex);
    return _quits;
}

QList<QStringList> RecordingApplicationControl::restarts() const
{
    QMutexLocker lock(&_mutex);
    return _restarts;
}
