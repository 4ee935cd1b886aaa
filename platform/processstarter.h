#pragma once

#include <QString>
#include <QStringList>

// Starting an outside program, waiting for it or not. No shell is involved and no command line is
// built: the program and each argument are passed as they are.
struct ProcessStart
{
    enum class Show { Hidden, Normal };

    QString verb = QStringLiteral("open");   // "open" or "runas" (elevated)
    QString program;                          // a relative path is taken from workingDirectory
    QStringList arguments;
    QString workingDirectory;
    QString standardOutputFile;               // empty: not redirected
    Show show = Show::Normal;
    bool wait = true;                         // false: started detached, not waited for
};

struct ProcessResult
{
    bool started = false;
    int exitCode = -1;   // -1 when not started or not ended normally
};

class ProcessStarter
{
public:
    virtual ~ProcessStarter();
    // Starts the process and waits for it without a time limit; with `wait` false it returns
    // once the process has started (exit code -1).
    virtual ProcessResult run(const ProcessStart& start) = 0;
};

// The program and argument list actually run for a start: a relative program resolved against
// the working directory; "runas" runs it directly for root and through pkexec otherwise.
struct ResolvedCommand
{
    QString program;
    QStringList arguments;
};
ResolvedCommand resolveCommand(const ProcessStart& start, bool effectiveUserIsRoot);

// The real starter (QProcess). It refuses a resolved program that is not an existing
// executable regular file, before any elevation is asked for.
ProcessStarter* systemProcessStarter();
