/*
 * Resolves the program's per-user folders and files from the environment and Qt's standard
 * locations, and turns temporary-folder refusals into translated messages. GetAppDataPath feeds
 * perUserFolder, which feeds presetsFilePath. tempFolder and environmentValueIgnoringCase rely on
 * the zvos helpers, so program and plug-in reach the same folders by the same rules.
 */
#include "platform/paths.h"

#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <cstring>

#include "platform/logging.h"

namespace {

// Turns native separators into "/", collapses ".", ".." and doubled separators, and drops a
// trailing "/"; for example "/home/u//.config/" becomes "/home/u/.config".
QString cleaned(const QString& path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

} // namespace

QString environmentValueIgnoringCase(const QString& name)
{
    const QByteArray value = QByteArray::fromStdString(
        zvos::lookupIgnoringCase(zvos::processEnvironment(), name.toLocal8Bit().toStdString()));
    // Other bytes would name another folder here than in the plug-in (see zvos::isUtf8).
    return zvos::isUtf8(value.toStdString()) ? QFile::decodeName(value) : QString();
}

namespace {

QString userConfigFolder()
{
    // GenericConfigLocation can come back empty; the fallback builds ~/.config from the home
    // folder, so the result is never empty.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return cleaned(config);
}

} // namespace

QString GetAppDataPath()
{
    // An empty or non-UTF-8 APPDATA comes back empty and so falls through to the configuration
    // folder.
    const QString fromEnv = environmentValueIgnoringCase(QStringLiteral("APPDATA"));
    if (!fromEnv.isEmpty())
        return cleaned(fromEnv);
    return userConfigFolder();
}

QString inkscapePreferencesPath()
{
    // Uses the configuration folder directly and never APPDATA, so this path does not follow an
    // APPDATA override.
    return QDir(userConfigFolder()).filePath(QStringLiteral("inkscape/preferences.xml"));
}

QString perUserFolder()
{
    return QDir(GetAppDataPath()).filePath(QStringLiteral("Zolvane"));
}

QString presetsFilePath()
{
    return QDir(perUserFolder()).filePath(QStringLiteral("ZolvanePresets.xml"));
}

QString tempFolder(QString* problem)
{
    const zvos::TempFolder folder =
        zvos::resolveTempFolder(zvos::tempEnvironment(zvos::processEnvironment()));
    // folder.path holds raw bytes, which are decoded with the local file-name encoding.
    const QString path = QFile::decodeName(QByteArray::fromStdString(folder.path));
    if (folder.ok())
        return path;
    // The log gets the zvos description, while the caller's *problem gets the translated text
    // built from the same check.
    qCWarning(lcPlatform).noquote() << "Temporary folder refused:"
                                    << QString::fromStdString(zvos::describeFolderProblem(folder.path, folder.check));
    if (problem)
        *problem = tempFolderProblemText(path, folder.check.problem, folder.check.error);
    return QString();
}

QString tempFolderProblemText(const QString& folder, zvos::FolderProblem problem, int error)
{
    // The errno reason is built for every case, though only CannotCreate and CannotExamine put it
    // into their text.
    const QString reason = fileErrorReason(error, folder);
    switch (problem) {
    // None, like any value outside the listed cases, reaches the final return and gives an empty
    // string.
    case zvos::FolderProblem::None:
        break;
    case zvos::FolderProblem::CannotCreate:
        return QCoreApplication::translate("TempFolder", "Der temporäre Ordner %1 konnte nicht angelegt werden: %2")
            .arg(folder, reason);
    case zvos::FolderProblem::CannotExamine:
        return QCoreApplication::translate("TempFolder", "Der temporäre Ordner %1 konnte nicht geprüft werden: %2")
            .arg(folder, reason);
    case zvos::FolderProblem::SymbolicLink:
        return QCoreApplication::translate("TempFolder",
                                           "Der temporäre Ordner %1 wird nicht verwendet: er ist eine symbolische Verknüpfung.")
            .arg(folder);
    case zvos::FolderProblem::NotAFolder:
        return QCoreApplication::translate("TempFolder",
                                           "Der temporäre Ordner %1 wird nicht verwendet: an seiner Stelle liegt eine Datei.")
            .arg(folder);
    case zvos::FolderProblem::OtherOwner:
        return QCoreApplication::translate("TempFolder",
                                           "Der temporäre Ordner %1 wird nicht verwendet: er gehört einem anderen Benutzer.")
            .arg(folder);
    case zvos::FolderProblem::OpenToOthers:
        return QCoreApplication::translate("TempFolder",
                                           "Der temporäre Ordner %1 wird nicht verwendet: andere Benutzer haben Zugriff darauf.")
            .arg(folder);
    case zvos::FolderProblem::OthersLinkAbove:
        return QCoreApplication::translate("TempFolder",
                                           "Der temporäre Ordner %1 wird nicht verwendet: der Ordner darüber ist eine "
                                           "symbolische Verknüpfung eines anderen Benutzers.")
            .arg(folder);
    case zvos::FolderProblem::NoHomeFolder:
        return QCoreApplication::translate("TempFolder",
                                           "Der temporäre Ordner kann nicht bestimmt werden: weder HOME noch die "
                                           "Benutzerdatenbank nennt einen Persönlichen Ordner.");
    }
    return QString();
}

QString withBackslashes(const QString& path, bool doubled)
{
    // Works on a copy because replace changes its own object; with doubled, "C:/a/b" becomes
    // C:\\a\\b in the text.
    QString result = path;
    return result.replace(QLatin1Char('/'), doubled ? QStringLiteral("\\\\") : QStringLiteral("\\"));
}
