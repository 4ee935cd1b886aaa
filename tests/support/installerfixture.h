#pragma once

#include "installer/installerenv.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class ProcessStarter;
class Sleeper;

// File trees for the plug-in installer's tests and benchmark, always under a folder the caller
// owns (a QTemporaryDir), never the build tree's program folder.
class FixtureTree
{
public:
    explicit FixtureTree(const QString& root);

    QString root() const { return _root; }
    QString path(const QString& relative) const;
    // Creates the folder with its parents; returns its path.
    QString folder(const QString& relative) const;
    // Creates the file (and its folder) with the content; returns its path.
    QString file(const QString& relative, const QByteArray& content = QByteArray()) const;
    // An Illustrator.exe whose version resource gives this product version (file version 99).
    QString illustrator(const QString& windowsFolder, int productMajor,
                        const QString& name = QStringLiteral("Illustrator.exe")) const;

private:
    QString _root;
};

// The twelve files the program ships for the host applications.
QStringList shippedHostFileNames();

// A program folder P (0755, files 0644) with the twelve files: the registry file, the command
// scripts and the Inkscape extension as shipped (with their placeholders), the other files with
// distinct contents of their own. Returns false when it could not be made.
bool makeProgramFolder(const QString& path);

// The shipped file of the source tree (resources/hostfiles).
QByteArray shippedHostFile(const QString& name);

// The tree of the search-run trace under `root` (R): an Illustrator CS6 64-bit installation with
// its plug-in folders, a CorelDRAW X7 64-bit suite with a Draw folder, an Inkscape extension
// folder, a hidden folder, and (with `level4`) 1,000 level-4 folders below Plug-ins.
void buildTraceTree(const FixtureTree& tree, bool level4 = true);

// The five settings files in `folder`, each with a content of its own.
void makeSettingsFiles(const QString& folder);
QStringList installerSettingsFiles();

// An environment for a run: the roots, P, the settings folder, the seams; no user Inkscape.
InstallerEnv testInstallerEnv(const QString& programFiles, const QString& programFilesX86,
                              const QString& programW6432, const QString& programDir,
                              const QString& settingsDir, Sleeper* sleeper,
                              ProcessStarter* processes);
