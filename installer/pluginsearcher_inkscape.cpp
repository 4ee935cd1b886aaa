// The Inkscape step of the search run: the three extension files in share/extensions.
#include "installer/pluginsearcher.h"

#include "installer/filerewrite.h"

#include <QDir>

void PluginSearcher::inkscapeStep(const QFileInfo& inkscape)
{
    // The Inkscape folder is reported before its subfolders are searched.
    emit setFolder(inkscape.filePath());
    // Only share/extensions is entered, matched without regard to case; every matching pair
    // receives the files.
    enterFolders(inkscape.absoluteFilePath(), [this](const QFileInfo& share) {
        enterFolders(share.absoluteFilePath(), [this](const QFileInfo& extensions) {
            placeInkscape(extensions.absoluteFilePath());
        }, QStringLiteral("extensions"));
    }, QStringLiteral("share"));
}

void PluginSearcher::placeInkscape(const QString& extensions)
{
    const QDir target(extensions);
    // Stops at the first false from DeleteAndCopy (a stop request, or a failed copy in install
    // mode), which skips the remaining files and the report.
    for (const char* name : {"Zolvane.py", "Zolvane_Effekt-Menu-de.inx", "zolvane_imp.py"}) {
        const QString file = QLatin1String(name);
        if (!DeleteAndCopy(_env.programDir + QLatin1Char('/') + file, target.filePath(file)))
            return;
    }
    if (_install) {
        if (stopRequested())
            return;
        // The launch script as shipped, rewritten: never read back from the extension folder.
        const QByteArray literal = programLiteral(_env.programFile);
        // Builds the target script from the shipped copy, replacing both known forms of the
        // program literal; a failed rewrite skips the report.
        if (!rewriteFile(_env.programDir + QStringLiteral("/zolvane_imp.py"), target.filePath(QStringLiteral("zolvane_imp.py")),
                         {{defaultProgramLiteral(), literal}, {singleBackslashProgramLiteral(), literal}}))
            return;
    }
    if (stopRequested())
        return;
    // Exactly one flag is set: the 64-bit one for the programW6432 root, otherwise the 32-bit one.
    emit setInkscapePlugins(!_run.root64, _run.root64);
}
