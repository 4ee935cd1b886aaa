// The Illustrator step of the search run: Support Files/Contents/Windows/Illustrator.exe.
#include "installer/pluginsearcher.h"

#include "platform/logging.h"
#include "platform/peversion.h"

#include <QDir>
#include <QFile>

namespace {

// Position of the version's flag pair in setPlugins (20 shares the pair of 19); -1 for none.
int illustratorPair(int version)
{
    if (version < 16 || version > 27)
        return -1;
    if (version <= 20)
        return qMin(version, 19) - 16;
    return version - 17;
}

QString illustratorFile(int version, bool root64)
{
    if (illustratorPair(version) < 0)
        return QString();
    if (version == 16)
        return root64 ? QStringLiteral("ZolvaneCS6_64Bit.aip") : QStringLiteral("ZolvaneCS6.aip");
    return root64 ? QStringLiteral("ZolvaneCC_64Bit.aip") : QStringLiteral("ZolvaneCC.aip");
}

} // namespace

void PluginSearcher::illustratorStep(const QFileInfo& supportFiles)
{
    enterFolders(supportFiles.absoluteFilePath(), [this](const QFileInfo& contents) {
        if (contents.fileName() != QLatin1String("Contents"))
            return;
        enterFolders(contents.absoluteFilePath(), [this](const QFileInfo& windows) {
            if (windows.fileName() != QLatin1String("Windows"))
                return;
            // Every entry that is not a folder, FIFOs and devices included (Windows lists them
            // all); the version reader refuses what is not a regular file.
            for (const QFileInfo& file : list(windows.absoluteFilePath(), true)) {
                if (stopRequested())
                    return;
                if (file.isDir())
                    continue;
                emit setFolder(file.filePath());
                if (file.fileName() == QLatin1String("Illustrator.exe"))
                    placeIllustrator(file);
            }
        });
    });
}

void PluginSearcher::placeIllustrator(const QFileInfo& program)
{
    // A file without a readable version is treated like a version without a plug-in file.
    const int read = peProductMajorVersion(program.absoluteFilePath());
    const int version = qMax(read, 0);

    QDir target(program.absolutePath());
    for (int i = 0; i < 3; ++i)
        target.cdUp();
    target.cd(QStringLiteral("Plug-ins"));
    target.cd(QStringLiteral("Extensions"));

    const QString fileName = illustratorFile(version, _run.root64);
    qCDebug(lcInstaller).noquote() << QStringLiteral("AI Version %1").arg(version);
    const QString source = _env.programDir + QLatin1Char('/') + fileName;
    qCDebug(lcInstaller).noquote() << QStringLiteral("%1 %2").arg(source, fileName);

    if (!fileName.isEmpty()) {
        const QString targetFile = target.absoluteFilePath(fileName);
        if (stopRequested())
            return;
        QFile::remove(targetFile);   // whatever stands at the name, a link not followed
        if (_install) {
            if (stopRequested())
                return;
            QFile::copy(source, targetFile);
        }
    }

    std::array<bool, 22> flags{};
    const int pair = illustratorPair(version);
    if (pair >= 0)
        flags[size_t(2 * pair + (_run.root64 ? 1 : 0))] = true;
    emitPlugins(flags);
}
