// The CorelDRAW step of the search run: the macro folder of a suite's Draw or DrawPE folder,
// the macro project file, the registry file and the two command scripts.
#include "installer/pluginsearcher.h"

#include "installer/filerewrite.h"
#include "platform/logging.h"
#include "platform/processstarter.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Version from the suite folder's name: the last token of the table found in it.
int corelVersion(const QString& suiteName)
{
    static const struct { const char* token; int version; } kTokens[] = {
        {"x4", 14}, {"x5", 15}, {"x6", 16}, {"x7", 17}, {"x8", 18}, {"2017", 19},
        {"2018", 20}, {"2019", 21}, {"2020", 22}, {"2021", 23}, {"2022", 24}, {"2023", 24},
    };
    int version = 0;
    for (const auto& t : kTokens) {
        if (suiteName.contains(QLatin1String(t.token)))
            version = t.version;
    }
    return version;
}

bool isMacroFolderName(const QString& name)
{
    return name.toUpper() == QLatin1String("GMS");
}

// Owned by the current user or root, and not writable by group or others.
bool trustedOwnerAndMode(const QString& path, bool wantDirectory)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (wantDirectory ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return false;
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

void PluginSearcher::corelStep(const QFileInfo& found, const QFileInfo& suite)
{
    // A. Bitness, and the macro folder when the suite's program is there.
    bool suite64 = false;
    const QDir suiteDir(suite.absoluteFilePath());
    const QString programs64 = suiteDir.filePath(QStringLiteral("Programs64"));
    const QString programs = suiteDir.filePath(QStringLiteral("Programs"));
    if (QFileInfo(programs64).isDir()) {
        for (const QFileInfo& entry : list(programs64)) {
            if (stopRequested())
                return;
            if (entry.fileName() == QLatin1String("DrawPE.exe")) {
                ensureMacroFolder(found);
                suite64 = true;
                _run.anyCorel64 = true;
            }
        }
    } else if (QFileInfo(programs).isDir()) {
        for (const QFileInfo& entry : list(programs)) {
            if (stopRequested())
                return;
            if (entry.fileName().toUpper() == QLatin1String("CORELDRW.EXE"))
                ensureMacroFolder(found);
        }
    }

    // B. Every macro folder of the found folder.
    enterFolders(found.absoluteFilePath(), [&](const QFileInfo& entry) {
        if (isMacroFolderName(entry.fileName()))
            placeCorel(entry, suite, suite64);
    });
}

void PluginSearcher::ensureMacroFolder(const QFileInfo& found)
{
    // The hosts' file system ignores case: an existing "gms" is the macro folder.
    for (const QFileInfo& entry : list(found.absoluteFilePath())) {
        if (entry.isDir() && isMacroFolderName(entry.fileName()))
            return;
    }
    if (stopRequested())
        return;
    const QString path = QDir(found.absoluteFilePath()).absoluteFilePath(QStringLiteral("GMS"));
    qCDebug(lcInstaller).noquote() << QStringLiteral("DirName %1").arg(path);
    QDir().mkdir(path);
}

void PluginSearcher::placeCorel(const QFileInfo& macroFolder, const QFileInfo& suite, bool suite64)
{
    const QString suiteName = QFileInfo(suite.absoluteFilePath()).fileName().toLower();
    qCDebug(lcInstaller).noquote() << QStringLiteral("Corel: %1").arg(suiteName);
    const int version = corelVersion(suiteName);
    if (version < 14 || version > 24)
        return;
    qCDebug(lcInstaller).noquote() << QStringLiteral("Corelversion: %1").arg(version);

    // The macro folder being handled receives the file, for Draw and DrawPE alike.
    const bool lastRoot = _run.rootIndex == _run.roots.size() - 1;
    const bool bits64 = lastRoot ? _run.anyCorel64 : suite64;
    const QString fileName = bits64 ? QStringLiteral("Zolvane_64Bit.gms") : QStringLiteral("Zolvane.gms");
    const QString source = _env.programDir + QLatin1Char('/') + fileName;
    const QString target = QDir(macroFolder.absoluteFilePath()).filePath(fileName);
    if (stopRequested())
        return;
    QFile::remove(target);   // whatever stands at the name, a link not followed

    if (_install) {
        qCDebug(lcInstaller).noquote() << QStringLiteral("Kopiere GMS Datei %1 nach %2").arg(fileName, target);
        if (stopRequested())
            return;
        QFile::copy(source, target);
        registerCorel();
        const QString dir = _env.programDir;
        const QVector<Replacement> scriptValues = scriptReplacements(dir);
        for (const char* script : {"ZVCorelCut.cmd", "ZVCorelPassermarks.cmd"}) {
            if (stopRequested())
                return;
            rewriteFile(QDir(dir).filePath(QLatin1String(script)), scriptValues);
        }
    }
    if (stopRequested())
        return;

    qCDebug(lcInstaller).noquote() << QStringLiteral("Corelversion vor event: %1").arg(version);
    std::array<bool, 20> flags{};
    if (version == 14)
        flags[0] = true;
    else if (version == 15)
        flags[1] = true;
    else
        flags[size_t(2 + 2 * (version - 16) + (bits64 ? 1 : 0))] = true;
    emitCorelPlugins(flags);
}

bool PluginSearcher::importAllowed() const
{
    const QString folder = _env.programDir;
    return trustedOwnerAndMode(folder, true)
           && trustedOwnerAndMode(QDir(folder).filePath(QStringLiteral("CorelPlugin.reg")), false);
}

void PluginSearcher::registerCorel()
{
    const QDir dir(_env.programDir);
    const QString reg = dir.filePath(QStringLiteral("CorelPlugin.reg"));
    // Checked before the rewrite, which replaces a linked file by a regular one.
    const bool allowed = importAllowed();
    if (stopRequested())
        return;
    const QVector<Replacement> values = registryReplacements(_env.programDir);
    if (!rewriteFile(reg, values))
        return;
    if (!allowed) {
        qCDebug(lcInstaller).noquote()
            << QStringLiteral("Kein Import: Programmordner nicht geschützt: %1").arg(_env.programDir);
        return;
    }
    for (const char* editor : {"c:\\Windows\\Sysnative\\regedt32.exe", "regedit.exe"}) {
        if (stopRequested())
            return;
        ProcessStart start;
        start.verb = QStringLiteral("runas");
        start.program = QLatin1String(editor);
        start.arguments = QStringList{QStringLiteral("-s"), reg};
        start.workingDirectory = _env.programDir;
        start.show = ProcessStart::Show::Normal;
        start.wait = false;
        _env.processes->run(start);
    }
}
