#include "platform/paths.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

namespace {

QString cleaned(const QString& path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

} // namespace

QString environmentValueIgnoringCase(const QString& name)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList candidates;
    candidates << name << name.toUpper();
    QStringList others;
    for (const QString& key : env.keys()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0 && !candidates.contains(key))
            others << key;
    }
    others.sort();
    candidates << others;
    for (const QString& key : qAsConst(candidates)) {
        const QString value = env.value(key);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

namespace {

QString userConfigFolder()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return cleaned(config);
}

} // namespace

QString GetAppDataPath()
{
    const QString fromEnv = environmentValueIgnoringCase(QStringLiteral("APPDATA"));
    if (!fromEnv.isEmpty())
        return cleaned(fromEnv);
    return userConfigFolder();
}

QString inkscapePreferencesPath()
{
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

QString tempFolder()
{
    // QDir::tempPath() is empty when TMPDIR names a folder that does not exist.
    const QString temp = QDir::tempPath();
    return temp.isEmpty() ? QStringLiteral("/tmp") : cleaned(temp);
}

QString withBackslashes(const QString& path, bool doubled)
{
    QString result = path;
    return result.replace(QLatin1Char('/'), doubled ? QStringLiteral("\\\\") : QStringLiteral("\\"));
}
