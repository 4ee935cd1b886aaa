#pragma once

#include <QString>

class ProcessStarter;
class Sleeper;

// Everything the plug-in search run takes from the world, gathered on the GUI thread before the
// run starts, so that the worker never asks the application or the environment itself.
struct InstallerEnv
{
    // The three search roots, as the environment gives them (empty = not set).
    QString programFiles;      // PROGRAMFILES
    QString programFilesX86;   // PROGRAMFILES(X86)
    QString programW6432;      // PROGRAMW6432

    QString programDir;        // the folder of the program, source of every placed file
    QString programFile;       // the program itself, written into the Inkscape launch script
    QString settingsDir;       // the per-user folder with the settings files (absolute)

    // Used only when no root is set: the folder prepared as the root for the user's own
    // Inkscape, the Inkscape configuration folder, and the inkscape program found on PATH.
    QString userHostsDir;
    QString inkscapeConfigDir;
    QString inkscapeProgram;

    Sleeper* sleeper = nullptr;
    ProcessStarter* processes = nullptr;

    // The real values. Call on the GUI thread.
    static InstallerEnv system();
};
