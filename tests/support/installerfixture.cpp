/*
 * Builds the files and folders that the installer tests run against, all below a root folder given
 * by the caller. FixtureTree resolves relative paths under that root and creates parent folders
 * before writing, so a test can create a deep file in one call. The free functions build on it: a
 * program folder holding the twelve host files with fixed permissions, a search tree of host
 * installations, a set of settings files, and an InstallerEnv whose fields are filled from the
 * paths and seams passed in.
 */
#include "support/installerfixture.h"

#include "support/pefixture.h"

#include <QDir>
#include <QFile>

FixtureTree::FixtureTree(const QString& root)
    : _root(root)
{
}

QString FixtureTree::path(const QString& relative) const
{
    // Only joins the paths and creates nothing; QDir::filePath returns an absolute `relative`
    // unchanged, so such a path escapes the root.
    return QDir(_root).filePath(relative);
}

QString FixtureTree::folder(const QString& relative) const
{
    const QString p = path(relative);
    // The result of mkpath is ignored, so the path is returned even when the folder could not be
    // made.
    QDir().mkpath(p);
    return p;
}

QString FixtureTree::file(const QString& relative, const QByteArray& content) const
{
    const QString p = path(relative);
    // The parent folder is created first so that the write has a folder to land in, e.g.
    // "a/b/c.txt" creates "a/b".
    QDir().mkpath(QFileInfo(p).absolutePath());
    writeFixtureFile(p, content);
    return p;
}

QString FixtureTree::illustrator(const QString& windowsFolder, int productMajor,
                                 const QString& name) const
{
    PeFixture pe;
    // Only the product major is set; every other field of the executable keeps the PeFixture
    // default.
    pe.productMajor = quint16(productMajor);
    return file(windowsFolder + QLatin1Char('/') + name, pe.build());
}

QStringList shippedHostFileNames()
{
    return {"ZolvaneCS6.aip", "ZolvaneCS6_64Bit.aip", "ZolvaneCC.aip", "ZolvaneCC_64Bit.aip",
            "Zolvane.gms", "Zolvane_64Bit.gms", "CorelPlugin.reg", "ZVCorelCut.cmd",
            "ZVCorelPassermarks.cmd", "Zolvane.py", "Zolvane_Effekt-Menu-de.inx",
            "zolvane_imp.py"};
}

QByteArray shippedHostFile(const QString& name)
{
    // A missing or unreadable file gives an empty array, which makeProgramFolder treats as
    // failure.
    QFile file(QStringLiteral(ZOLVANE_SOURCE_DIR "/resources/hostfiles/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool makeProgramFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    // Folder mode 0755 and file mode 0644 in octal; both are set explicitly so the result does not
    // depend on the umask.
    const QFileDevice::Permissions folderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions fileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!QFile::setPermissions(path, folderMode))
        return false;
    // These six are copied from the source tree; the other six get a one-line text naming the
    // file, so every file's content differs from the others.
    const QStringList kept{"CorelPlugin.reg", "ZVCorelCut.cmd", "ZVCorelPassermarks.cmd",
                           "Zolvane.py", "Zolvane_Effekt-Menu-de.inx", "zolvane_imp.py"};
    for (const QString& name : shippedHostFileNames()) {
        QByteArray content = kept.contains(name) ? shippedHostFile(name)
                                                 : QByteArray("fixture of ") + name.toUtf8() + '\n';
        // Only a copied file can be empty here, since a placeholder always holds its name; one
        // unreadable source file fails the whole folder.
        if (content.isEmpty())
            return false;
        const QString file = QDir(path).filePath(name);
        if (!writeFixtureFile(file, content) || !QFile::setPermissions(file, fileMode))
            return false;
    }
    return true;
}

void buildTraceTree(const FixtureTree& tree, bool level4)
{
    const QString ai = QStringLiteral("Adobe/Adobe Illustrator CS6 (64 Bit)");
    tree.folder(QStringLiteral(".hidden"));
    tree.folder(ai + QStringLiteral("/Plug-ins/Extensions"));
    if (level4) {
        // Zero-padded to four digits, giving folders f0000 to f0999 side by side below Plug-ins.
        for (int i = 0; i < 1000; ++i)
            tree.folder(ai + QStringLiteral("/Plug-ins/f%1").arg(i, 4, 10, QLatin1Char('0')));
    }
    tree.illustrator(ai + QStringLiteral("/Support Files/Contents/Windows"), 16);
    tree.folder(ai + QStringLiteral("/Support Files/Contents/Windows/Required"));
    tree.folder(QStringLiteral("Corel/CorelDRAW Graphics Suite X7/Draw"));
    tree.file(QStringLiteral("Corel/CorelDRAW Graphics Suite X7/Programs64/DrawPE.exe"), "program");
    tree.folder(QStringLiteral("Inkscape/share/extensions"));
}

QStringList installerSettingsFiles()
{
    return {"ZolvanePresets.xml", "1000.txt", "2000.txt", "3000.txt", "Zolvane.ini"};
}

void makeSettingsFiles(const QString& folder)
{
    QDir().mkpath(folder);
    for (const QString& name : installerSettingsFiles())
        writeFixtureFile(QDir(folder).filePath(name), "settings file " + name.toUtf8() + '\n');
}

InstallerEnv testInstallerEnv(const QString& programFiles, const QString& programFilesX86,
                              const QString& programW6432, const QString& programDir,
                              const QString& settingsDir, Sleeper* sleeper,
                              ProcessStarter* processes)
{
    InstallerEnv env;
    env.programFiles = programFiles;
    env.programFilesX86 = programFilesX86;
    env.programW6432 = programW6432;
    env.programDir = programDir;
    // The program file is always named "zolvane" inside programDir, whatever the other arguments
    // are.
    env.programFile = QDir(programDir).filePath(QStringLiteral("zolvane"));
    env.settingsDir = settingsDir;
    env.sleeper = sleeper;
    env.processes = processes;
    return env;
}
