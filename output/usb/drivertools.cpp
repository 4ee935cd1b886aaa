/*
 * Prepares and runs the USB driver tools. prepareInstallFolder copies the listed tool files from
 * the application folder into a private work folder. listDriverNodes runs devcon.exe from that
 * folder for the vendor's devices, sending its output to result.txt. USBDevice::installDriver runs
 * libusbinst.exe elevated, then quits and restarts the application. The variants without
 * parameters use DriverToolsContext::defaults, while the others take a context that replaces the
 * folders and the process starter.
 */
#include "output/usb/drivertools.h"

#include "output/usb/usbdevice.h"
#include "platform/applicationcontrol.h"
#include "platform/logging.h"
#include "platform/privatefolder.h"
#include "platform/processstarter.h"
#include "platform/sleeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* const kToolFiles[] = {
    "signtool.exe",
    "makecert.exe",
    "microsoft.win32.search.query.dll",
    "certmgr.exe",
    "Microsoft.Whos.Shared.IO.Cabinets.dll",
    "Microsoft.Whos.Shared.IO.Catalogs.dll",
    "Microsoft.Whos.Shared.Xml.InfReader.dll",
    "Microsoft.Whos.Winqual.Submissions.SubmissionBuilder.dll",
    "Microsoft.Whos.Xml.NonXmlDataReader.dll",
    "dpinst.exe",
    "WindowsProtectedFiles.xml",
    "ZVUSBInst.exe",
    "devcon.exe",
};

QString resultFile(const QString& workFolder)
{
    return workFolder + QStringLiteral("/result.txt");
}

// Creates the work folder or checks the one there; a folder another user could have planted or
// can change is refused.
bool workFolderUsable(const QString& workFolder)
{
    const QFileInfo info(workFolder);
    // A dangling symlink still counts as present, so the mkdir debug line is logged only when
    // nothing stood at the path.
    const bool existed = info.exists() || info.isSymLink();
    QString reason;
    if (ensurePrivateFolder(workFolder, &reason))
        return true;
    if (!existed)
        qCDebug(lcUsb) << "err mkdir";
    qCWarning(lcUsb).noquote() << "Work folder refused:" << reason;
    return false;
}

} // namespace

QString driverWorkFolder()
{
    return QDir(userPrivateBase()).filePath(QStringLiteral("ZVUSBInstall"));
}

DriverToolsContext DriverToolsContext::defaults()
{
    DriverToolsContext context;
    context.applicationDir = QCoreApplication::applicationDirPath();
    context.workFolder = driverWorkFolder();
    context.processes = systemProcessStarter();
    return context;
}

QString installerParameters(int vendorId, int productId)
{
    // Hex digits without padding: vendor 0x1A2B and product 0x10 give "-v 0x1a2b -p 0x10".
    return QStringLiteral("-v 0x%1 -p 0x%2").arg(vendorId, 0, 16).arg(productId, 0, 16);
}

QStringList driverNodesArguments(quint16 vendorId)
{
    // The vendor ID is padded to four hex digits, so 0x4d8 gives USB\Vid_04d8*.
    return {QStringLiteral("drivernodes"),
            QStringLiteral("USB\\Vid_%1*").arg(vendorId, 4, 16, QLatin1Char('0'))};
}

void USBDevice::installDriver()
{
    ApplicationControl* application = _services.application;
    const QString appDir = application->applicationDirPath();

    ProcessStart start;
    start.verb = QStringLiteral("runas");
    start.program = QDir(appDir).filePath(QStringLiteral("libusbinst.exe"));
    // Splitting on spaces yields four arguments: two flags, each followed by its value.
    start.arguments = installerParameters(_vendorId, _productId).split(QLatin1Char(' '),
                                                                       Qt::SkipEmptyParts);
    start.workingDirectory = appDir;
    start.show = ProcessStart::Show::Hidden;
    const ProcessResult result = _services.processes->run(start);
    // A failed install is only logged; the pause and restart below run regardless.
    if (!result.started || result.exitCode != 0)
        qCWarning(lcUsb).noquote() << "Driver installer failed: started" << result.started
                                   << "exit code" << result.exitCode;

    // After a 2-second pause the application quits, then relaunches its first argument with the
    // same argument list.
    _services.sleeper->sleep(2000);
    application->quit();
    const QStringList arguments = application->arguments();
    if (!arguments.isEmpty())
        application->startDetached(arguments.first(), arguments);
}

bool prepareInstallFolder()
{
    return prepareInstallFolder(DriverToolsContext::defaults());
}

bool prepareInstallFolder(const DriverToolsContext& context)
{
    if (!workFolderUsable(context.workFolder))
        return true;

    const QDir appDir(context.applicationDir);
    const QDir workDir(context.workFolder);
    // A first pass only logs each missing tool; the copy pass below still tries every file.
    for (const char* name : kToolFiles) {
        if (!appDir.exists(QString::fromLatin1(name)))
            qCDebug(lcUsb).noquote() << QStringLiteral("%1 existiert nicht").arg(QLatin1String(name));
    }
    for (const char* name : kToolFiles) {
        const QString file = QString::fromLatin1(name);
        const QString target = workDir.filePath(file);
        // Removing first matters because QFile::copy does not overwrite an existing target.
        QFile::remove(target);   // whatever stands at the name, a link not followed
        if (QFile::copy(appDir.filePath(file), target))
            qCDebug(lcUsb).noquote() << file + QStringLiteral(" wurde kopiert");
        else
            qCDebug(lcUsb).noquote() << file + QStringLiteral(" konnte nicht kopiert werden")
                                     << context.applicationDir << target;
    }
    return true;
}

QString listDriverNodes()
{
    return listDriverNodes(DriverToolsContext::defaults());
}

QString listDriverNodes(const DriverToolsContext& context)
{
    qCDebug(lcUsb) << "Start Process 1";
    // Without a usable work folder no process runs, but the result path is still returned.
    if (workFolderUsable(context.workFolder)) {
        ProcessStart start;
        start.verb = QStringLiteral("open");
        start.program = QDir(context.workFolder).filePath(QStringLiteral("devcon.exe"));
        start.arguments = driverNodesArguments(context.vendorId);
        start.workingDirectory = context.workFolder;
        start.standardOutputFile = resultFile(context.workFolder);
        start.show = ProcessStart::Show::Normal;
        const ProcessResult result = context.processes->run(start);
        // Only a failed start is logged; the exit code is not checked.
        if (!result.started)
            qCWarning(lcUsb) << "Could not start the driver listing";
    }
    qCDebug(lcUsb) << "End Process 1";
    return resultFile(context.workFolder);
}
