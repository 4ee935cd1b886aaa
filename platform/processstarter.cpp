/*
 * Runs outside programs through QProcess without a shell. resolveCommand turns a ProcessStart into
 * the program and argument list actually run: it makes a relative program absolute and, for a
 * non-root user, wraps a "runas" start in pkexec. The single SystemProcessStarter first checks the
 * unwrapped program. It then runs the resolved command either detached or waited for until it
 * ends.
 */
#include "platform/processstarter.h"

#include "platform/logging.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

ProcessStarter::~ProcessStarter() = default;

namespace {

const QString kPkexec = QStringLiteral("/usr/bin/pkexec");

class SystemProcessStarter : public ProcessStarter
{
public:
    ProcessResult run(const ProcessStart& start) override
    {
        ProcessResult result;
        // Resolving as root never adds pkexec, so this is the target program itself, checked
        // before any elevation prompt could appear.
        const QString direct = resolveCommand(start, true).program;
        const QFileInfo info(direct);
        if (!info.isFile() || !info.isExecutable()) {
            qCDebug(lcPlatform).noquote() << "Not an executable file:" << direct;
            return result;
        }
        // Resolved again for the real effective user; e.g. verb "runas", program "tool" and
        // working directory "/opt/z" as non-root give /usr/bin/pkexec with arguments "/opt/z/tool"
        // followed by the start's arguments.
        const ResolvedCommand command = resolveCommand(start, ::geteuid() == 0);
        QProcess process;
        process.setProgram(command.program);
        process.setArguments(command.arguments);
        if (!start.workingDirectory.isEmpty())
            process.setWorkingDirectory(start.workingDirectory);
        // Without an output file both streams are shared with this process; with one, only
        // standard error is.
        if (start.standardOutputFile.isEmpty()) {
            process.setProcessChannelMode(QProcess::ForwardedChannels);
        } else {
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.setStandardOutputFile(start.standardOutputFile);
        }

        if (!start.wait) {
            // Detached: the streams go nowhere (or to the output file), nobody waits.
            process.setStandardInputFile(QProcess::nullDevice());
            if (start.standardOutputFile.isEmpty())
                process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            qint64 pid = 0;
            result.started = process.startDetached(&pid);
            if (!result.started)
                qCWarning(lcPlatform).noquote() << "Could not start" << command.program;
            return result;
        }
        process.start();
        if (!process.waitForStarted(-1)) {
            qCWarning(lcPlatform).noquote()
                << "Could not start" << command.program << ":" << process.errorString();
            return result;
        }
        result.started = true;
        process.waitForFinished(-1);
        // A process that crashed leaves exitCode at -1, so a caller cannot take it for a real exit
        // status.
        if (process.exitStatus() == QProcess::NormalExit)
            result.exitCode = process.exitCode();
        qCDebug(lcPlatform).noquote() << command.program << "ended with" << result.exitCode;
        return result;
    }
};

} // namespace

ResolvedCommand resolveCommand(const ProcessStart& start, bool effectiveUserIsRoot)
{
    QString program = start.program;
    if (QDir::isRelativePath(program))
        program = QDir(start.workingDirectory.isEmpty() ? QDir::currentPath()
                                                        : start.workingDirectory)
                      .absoluteFilePath(program);
    program = QDir::cleanPath(program);

    if (start.verb.compare(QLatin1String("runas"), Qt::CaseInsensitive) == 0
        && !effectiveUserIsRoot) {
        QStringList arguments;
        arguments << program << start.arguments;
        return {kPkexec, arguments};
    }
    return {program, start.arguments};
}

ProcessStarter* systemProcessStarter()
{
    // One instance, built on the first call and shared by every caller.
    static SystemProcessStarter starter;
    return &starter;
}
