/*
 * Fills an InstallerEnv from the running process: the three program-files roots from the
 * environment, the program's own folder and file, the per-user settings folder and its hosts
 * subfolder, the Inkscape configuration folder and program, and the system sleeper and process
 * starter.
 */
#include "installer/installerenv.h"

#include "platform/paths.h"
#include "platform/processstarter.h"
#include "platform/sleeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

InstallerEnv InstallerEnv::system()
{
    InstallerEnv env;
    env.programFiles = environmentValueIgnoringCase(QStringLiteral("PROGRAMFILES"));
    env.programFilesX86 = environmentValueIgnoringCase(QStringLiteral("PROGRAMFILES(X86)"));
    env.programW6432 = environmentValueIgnoringCase(QStringLiteral("PROGRAMW6432"));
    env.programDir = QCoreApplication::applicationDirPath();
    env.programFile = QCoreApplication::applicationFilePath();
    env.settingsDir = QDir(perUserFolder()).absolutePath();
    env.userHostsDir = QDir(env.settingsDir).filePath(QStringLiteral("hosts"));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without a writable generic config location, the Inkscape configuration folder stays empty.
    if (!config.isEmpty())
        env.inkscapeConfigDir = QDir(config).filePath(QStringLiteral("inkscape"));
    env.inkscapeProgram = QStandardPaths::findExecutable(QStringLiteral("inkscape"));
    env.sleeper = systemSleeper();
    env.processes = systemProcessStarter();
    return env;
}
