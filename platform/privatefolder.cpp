/*
 * Picks and prepares folders for the current user alone: userPrivateBase chooses a base, and
 * ensurePrivateFolder creates or vets a folder through the zvos folder checks, turning a refusal
 * into text.
 */
#include "platform/privatefolder.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/tempfolder/tempfolder.h"

QString userPrivateBase()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (zvos::isFolderName(runtime.toStdString()))
        return QDir::cleanPath(QFile::decodeName(runtime));
    return perUserFolder();
}

bool ensurePrivateFolder(const QString& path, QString* reason)
{
    const QString clean = QDir::cleanPath(path);
    const QString parent = QFileInfo(clean).absolutePath();
    // Parents get ordinary permissions; the last component is left to makePrivateFolder, which
    // checks its mode and owner.
    if (!QDir().mkpath(parent)) {
        if (reason)
            *reason = QStringLiteral("cannot create %1").arg(parent);
        return false;
    }
    const std::string native = QFile::encodeName(clean).toStdString();
    const zvos::FolderCheck check = zvos::makePrivateFolder(native);
    if (!check.ok() && reason)
        *reason = QString::fromStdString(zvos::describeFolderProblem(native, check));
    return check.ok();
}
