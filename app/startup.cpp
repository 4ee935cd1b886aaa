/*
 * Chooses the start mode from the last command-line argument and runs it. runStartup sets the
 * application identity, checks the settings file, copies default settings files into the user's
 * folder, and loads translations and presets. runMode then runs the registration-marks dialog, the
 * cut mode fed by the newest transfer file, the plugin installer, or the normal window fed by a
 * start data file. Each transfer file is checked with ownRegularFileError before it is read, and
 * failures appear in a message box. After the mode's event loop returns, the translators and the
 * presets instance are torn down.
 */
#include "app/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstring>

#include "app/buildsettings.h"
#include "installer/installpluginsdialog.h"
#include "app/passermarkendialog.h"
#include "app/startupwindow.h"
#include "app/translators.h"
#include "model/inputguard.h"
#include "model/presetsxml.h"
#include "model/transfertext.h"
#include "model/zolvanepresets.h"
#include "platform/applicationcontrol.h"
#include "platform/files.h"
#include "platform/logging.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/sleeper.h"

StartMode ModeFlags::mode() const
{
    // The first set flag wins in this order. corel never picks a mode; it only changes how the
    // marks dialog hands its result over.
    if (passermarks)
        return StartMode::Passermarks;
    if (cut)
        return StartMode::Cut;
    if (install)
        return StartMode::Install;
    if (remove)
        return StartMode::Remove;
    return StartMode::Normal;
}

ModeFlags modeFor(const QString& s)
{
    ModeFlags flags;
    // Matched ignoring case and surrounding blanks, so " /Passermarks " counts. cut is matched
    // exactly in three spellings only, so "/cUt" sets nothing.
    flags.passermarks = s.toLower().trimmed().endsWith(QLatin1String("passermarks"));
    flags.corel = s.toLower().contains(QLatin1String("corel"));
    flags.cut = s == QLatin1String("/cut") || s == QLatin1String("/Cut") || s == QLatin1String("/CUT");
    // Install is accepted with or without the slash, removal only with it.
    flags.install = s == QLatin1String("/installplugins") || s == QLatin1String("installplugins");
    flags.remove = s == QLatin1String("/deinstallplugins");
    return flags;
}

QStringList settingsFileNames()
{
    return {QStringLiteral("ZolvanePresets.xml"), QStringLiteral("1000.txt"), QStringLiteral("2000.txt"),
            QStringLiteral("3000.txt"), QStringLiteral("Zolvane.ini")};
}

bool CopyIniFilesIfNotExists(const QString& programFolder, const QString& userFolder)
{
    // Nothing is copied unless every listed file is in the program folder; that case returns
    // false. Otherwise the result is true once copying was tried, even when the folder could not
    // be made or a copy failed.
    const QString from = QFileInfo(programFolder).absoluteFilePath();
    const QStringList names = settingsFileNames();
    for (const QString& name : names) {
        if (!QFileInfo::exists(QDir(from).filePath(name)))
            return false;
    }
    if (!QDir().mkpath(userFolder)) {
        qCWarning(lcApp) << "Cannot create the settings folder" << userFolder;
        return true;
    }
    for (const QString& name : names) {
        const QString target = QDir(userFolder).filePath(name);
        // A file already there is kept, and so is a dangling link: exists() follows the link and
        // reports it missing, but isSymLink still sees it.
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            continue;
        // QFile::copy never replaces an existing file.
        if (!QFile::copy(QDir(from).filePath(name), target))
            qCWarning(lcApp) << "Cannot copy" << name << "into" << userFolder;
    }
    return true;
}

namespace {

QStringList transferFilesIn(const QString& folder)
{
    return {QDir(folder).filePath(QStringLiteral("orbek.zvj")), QDir(folder).filePath(QStringLiteral("orbek.svg"))};
}

} // namespace

QStringList transferFileCandidates()
{
    // The folders in order: tempFolder first, then TEMP and TMP when absolute and not yet listed.
    // Each folder yields a .zvj and then a .svg candidate.
    QStringList folders;
    const QString temp = tempFolder();
    if (!temp.isEmpty())
        folders << temp;
    for (const char* name : {"TEMP", "TMP"}) {
        const QString value = QDir::cleanPath(environmentValueIgnoringCase(QLatin1String(name)));
        if (QDir::isAbsolutePath(value) && !folders.contains(value))
            folders << value;
    }
    QStringList candidates;
    for (const QString& folder : qAsConst(folders))
        candidates << transferFilesIn(folder);
    return candidates;
}

QString newestTransferFile(const QStringList& candidates)
{
    QString chosen;
    QDateTime chosenTime;
    for (const QString& candidate : candidates) {
        // Judged and timed by one look: the time is the judged file's, never a link's target's.
        QDateTime time;
        // 0 means a usable file. ENOENT means the file is absent and is passed over without a
        // warning.
        const int error = ownRegularFileError(candidate, &time);
        if (error != 0) {
            if (error != ENOENT)
                qCWarning(lcApp) << "Ignoring" << candidate << "(not a regular file of this user)";
            continue;
        }
        // Only a strictly newer time replaces the choice, so on equal times the earlier candidate
        // stays: a folder's .zvj before its .svg, and earlier folders before later ones.
        if (chosen.isEmpty() || time > chosenTime) {
            chosen = QFileInfo(candidate).absoluteFilePath();
            chosenTime = time;
        }
    }
    return chosen;
}

QString transferFileInTheWay(const QStringList& candidates, int* osError)
{
    // The first candidate that exists but fails the check is returned with its error. A missing
    // candidate is not in the way.
    for (const QString& candidate : candidates) {
        const int error = ownRegularFileError(candidate);
        if (error != 0 && error != ENOENT) {
            *osError = error;
            return candidate;
        }
    }
    *osError = 0;
    return QString();
}

TransferData readTransferData(const QString& fileName)
{
    TransferData result;
    // The extension decides the reader. Any other name leaves data empty and osError 0.
    if (fileName.endsWith(QLatin1String(".zvj"))) {
        readTransferFile(fileName, true, &result.data, &result.osError, false, &result.limit);
    } else if (fileName.endsWith(QLatin1String(".svg"))) {
        QByteArray bytes;
        // At most kTransferTextMaxBytes are read. After an error the bytes are dropped, so a
        // partial read never yields half a drawing.
        readRegularFileInPieces(
            fileName, true, kTransferTextMaxBytes,
            [&bytes](const char* piece, int size) {
                bytes.append(piece, size);
                return true;
            },
            &result.osError);
        if (result.osError != 0)
            bytes.clear();
        QString text = QString::fromUtf8(bytes);
        bytes.clear();
        // A leading byte order mark is removed, so the whole SVG goes on as one string that starts
        // at its first real character.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        result.data << text;
        result.isSvg = true;
    }
    if (result.osError != 0)
        qCWarning(lcApp) << "Cannot read" << fileName << "error" << result.osError;
    return result;
}

QString normalStartDataPath()
{
    const QString folder = tempFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("Zolvane-Daten.txt"));
}

QStringList readNormalStartData(const QString& path, int* osError, TransferLimit* limit)
{
    // Both outputs are reset first, so every early return reports no error and no limit.
    if (osError)
        *osError = 0;
    if (limit)
        *limit = TransferLimit::None;
    if (path.isEmpty())
        return {};
    // One look decides whether the file is left alone; the read judges what it opens again.
    const int seen = ownRegularFileError(path);
    // A missing data file is the ordinary case: no lines and no error.
    if (seen == ENOENT)
        return {};
    if (seen != 0) {
        qCWarning(lcApp) << "Ignoring" << path << "(not a regular file of this user)";
        return {};
    }
    // The text ends at the first zero byte.
    QStringList lines;
    int error = 0;
    // ENOENT at this point means the file vanished after the look; it is not reported.
    if (!readTransferFile(path, true, &lines, &error, true, limit) && error != ENOENT) {
        qCWarning(lcApp) << "Cannot read" << path << "error" << error;
        if (osError)
            *osError = error;
    }
    return lines;
}

void showTransferReadFailure(const QString& path, int osError, TransferLimit limit)
{
    // EFBIG without a limit means the file itself was too large. EFBIG with a limit is explained
    // by that limit. Any other error gets the general file reason.
    const QString reason = osError != EFBIG               ? fileErrorReason(osError, path)
                           : limit == TransferLimit::None ? fileTooLargeReason(path, kTransferTextMaxBytes)
                                                          : transferLimitReason(limit);
    Messages::information(QCoreApplication::translate("Startup", "Hinweis"),
                          QCoreApplication::translate("Startup", "Die Übertragungsdatei konnte nicht gelesen werden.\n%1\n%2")
                              .arg(QDir::toNativeSeparators(path), reason));
}

void CollectDomNodes(const QDomNode& node, QList<QDomNode>& out)
{
    // Depth-first, each node before its children; the recursion is as deep as the tree.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        out.append(child);
        CollectDomNodes(child, out);
    }
}

bool InkscapePathFormat::visit(const QXmlStreamReader& reader, QXmlStreamReader::TokenType token, int depth)
{
    // Only start elements named group at depth 2 or more are examined; every token returns true,
    // so the scan goes on.
    if (token != QXmlStreamReader::StartElement || depth < 2 || reader.qualifiedName() != QLatin1String("group"))
        return true;
    static const QLatin1String attributes[2] = {QLatin1String("pathstring_format"),
                                                QLatin1String("allowrelativecoordinates")};
    // Each attribute is looked up on its own. Once _found or _zero is set it stays set, so a 0 on
    // any group counts.
    for (int i = 0; i < 2; ++i) {
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            if (attribute.qualifiedName() != attributes[i])
                continue;
            _found[i] = true;
            if (InputGuard::toInt(attribute.value()) == 0)
                _zero[i] = true;
            break;
        }
    }
    return true;
}

bool InkscapePathFormat::absolute() const
{
    // pathstring_format decides whenever some group had it: absolute when any group gave 0.
    // Otherwise allowrelativecoordinates decides, and 0 counts as absolute. With neither attribute
    // the answer is false.
    return _found[0] ? _zero[0] : _zero[1];
}

PresetsXmlReadResult readInkscapePreferences(const QString& path, InkscapePathFormat* format)
{
    // Inkscape's file is only read, never written: text that did not decode is read on
    // (Undecodable). Only the few attributes above are kept, whatever the file's size.
    return scanPresetsXml(path, kInkscapePreferencesMaxBytes,
                          [format](const QXmlStreamReader& reader, QXmlStreamReader::TokenType token, int depth) {
                              return format->visit(reader, token, depth);
                          });
}

QString inkscapeHint()
{
    const QStringList lines{
        QStringLiteral("Sie müssen bei Inkscape 0.91 unter 'Bearbeiten ->Einstellungen->Eingabe/Ausgabe->SVG Ausgabe' "),
        QStringLiteral("die Einstellung für Pfad-Zeichenkettenformat auf 'Absolut' setzen und Inkscape neu starten !!!"),
        QString(),
        QStringLiteral("Sie müssen bei Inkscape 0.47+0.48 unter 'Datei ->Inkscape Einstellungen->SVG Ausgabe' "),
        QStringLiteral("das Häckchen bei "),
        QStringLiteral("'relative Koordinaten erlauben' "),
        QStringLiteral("entfernen und Inkscape neu starten !!!"),
        QStringLiteral("( Diese Einstellung braucht nur einmal vorgenommen werden. )"),
    };
    // The lines are joined with CR LF, as the message box shows them.
    return lines.join(QStringLiteral("\r\n"));
}

bool svgPathDataAbsolute(const TransferData& transfer)
{
    // A file over the size limit was not read, one whose entities would add more than their
    // limit is not parsed. The reading of the drawing says why; the preferences have nothing to
    // add.
    if (transfer.osError == EFBIG)
        return true;
    // Any other read error, or no text, counts as not absolute, and the preferences are consulted.
    if (transfer.osError != 0 || transfer.data.isEmpty())
        return false;
    const QString& text = transfer.data.first();
    // True here too: the entity refusal is reported where the drawing is read.
    if (InputGuard::checkEntities(text, maxExpandedTransferChars(text)).verdict != InputGuard::EntityCheck::Fine)
        return true;
    // Lowercase path commands are relative. "M 10 10 L 20 20" passes, while one "l" in any path's
    // d attribute gives false at once.
    static const QString relativeCommands = QStringLiteral("mlhvcsqta");
    QXmlStreamReader xml(text);
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Depth is counted by hand, down on each end tag and up on each start tag, to match the
        // reading's nesting limit.
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth > InputGuard::kMaxXmlDepth)
            return true;   // refused by the reading as nested too deeply
        if (xml.name() != QLatin1String("path"))
            continue;
        const QStringRef data = xml.attributes().value(QLatin1String("d"));
        for (const QChar c : data) {
            if (relativeCommands.contains(c))
                return false;
        }
    }
    // A drawing that fails to parse does not count as absolute.
    return !xml.hasError();
}

QStringList corelArguments(int action, const PassermarkenParameters& p)
{
    // Action 1 creates the marks with the dialog's five values, action 2 deletes them, and any
    // other action gives no arguments.
    if (action == 1) {
        return {QStringLiteral("CreateRegMarks"), QStringLiteral("1000"), QString::number(p.length),
                QString::number(p.thickness), QString::number(p.margin), QString::number(p.xStep),
                QString::number(p.yStep)};
    }
    if (action == 2)
        return {QStringLiteral("DeleteRegMarks")};
    return {};
}

ProcessStart corelHandoffStart(const QString& programFolder, int action, const PassermarkenParameters& parameters)
{
    ProcessStart start;
    // The 32-bit program; the 64-bit one serves only a 32-bit process on a 64-bit system.
    start.program = programFolder + QStringLiteral("/Varnolink32Bit.exe");
    start.workingDirectory = programFolder;
    start.arguments = corelArguments(action, parameters);
    start.show = ProcessStart::Show::Normal;
    return start;
}

void showPassermarkenHandoffFailure(const QString& iniPath, int osError)
{
    Messages::information(
        QCoreApplication::translate("Startup", "Hinweis"),
        QCoreApplication::translate("Startup", "Die Einstellungen der Passermarken konnten nicht übergeben werden.\n%1\n%2")
            .arg(QDir::toNativeSeparators(iniPath),
                 osError == EFBIG && QFileInfo(iniPath).size() > kPassermarkenIniMaxBytes
                     ? fileTooLargeReason(iniPath, kPassermarkenIniMaxBytes)
                     : fileErrorReason(osError, iniPath)));
}

int runPassermarkenMode(const std::function<void(const PassermarkenDialog&)>& handoff)
{
    PassermarkenDialog dialog(nullptr);
    dialog.show();
    const int result = QApplication::exec();
    // The handoff runs after the event loop has ended and reads the dialog's final choices. The
    // loop's result is returned unchanged.
    handoff(dialog);
    return result;
}

void reportSettingsDamage()
{
    const SettingsFileState damage = takeSettingsDamage();
    const QString file = QDir::toNativeSeparators(damage.file);
    const QString kept = QDir::toNativeSeparators(damage.kept);
    QString text;
    switch (damage.kind) {
    // An intact settings file shows no box.
    case SettingsFileState::Sound:
        return;
    case SettingsFileState::Repaired:
        text = QCoreApplication::translate("Startup", "Die Einstellungsdatei \"%1\" war beschädigt. Nicht lesbare "
                                                      "Einstellungen haben wieder ihre Standardwerte. Die beschädigte "
                                                      "Datei wurde als \"%2\" aufbewahrt.")
                   .arg(file, kept);
        break;
    case SettingsFileState::SetAside:
        text = QCoreApplication::translate("Startup", "Die Einstellungsdatei \"%1\" ist zu groß, um gelesen zu werden. "
                                                      "%2 Alle Einstellungen haben wieder ihre Standardwerte. Die Datei "
                                                      "wurde als \"%3\" aufbewahrt.")
                   .arg(file, fileTooLargeReason(damage.kept, kSettingsFileMaxBytes), kept);
        break;
    case SettingsFileState::Unreadable:
        text = QCoreApplication::translate("Startup", "Die Einstellungsdatei \"%1\" kann nicht gelesen werden. %2 Bis "
                                                      "zum nächsten Start gelten die Standardwerte, und es werden "
                                                      "keine Einstellungen gespeichert.")
                   .arg(file, fileErrorReason(damage.osError, damage.file));
        break;
    case SettingsFileState::Unusable:
        text = QCoreApplication::translate("Startup", "Die Einstellungsdatei \"%1\" ist beschädigt und konnte nicht "
                                                      "repariert werden. %2 Bis zum nächsten Start gelten die "
                                                      "Standardwerte, und es werden keine Einstellungen gespeichert.")
                   .arg(file, fileErrorReason(damage.osError, damage.file));
        break;
    }
    Messages::show(QMessageBox::Warning, QCoreApplication::translate("Startup", "Hinweis"), text,
                   QMessageBox::Ok, QMessageBox::Ok);
}

namespace {

int runCutMode(const StartupServices& services, QWidget** window)
{
    QString folderProblem;
    const QString folder = tempFolder(&folderProblem);
    // Without a temp folder there is nowhere to look for the transfer file, so the reason is shown
    // and the mode ends with -1.
    if (folder.isEmpty()) {
        Messages::information(QCoreApplication::translate("QMessageBox", "Information"), folderProblem);
        return -1;
    }
    const QString fileName = newestTransferFile(transferFileCandidates());
    qCDebug(lcApp).noquote() << QStringLiteral("Filename: %1").arg(fileName);
    if (fileName.isEmpty()) {
        // No transfer file of ours, but something else under a name the hand-over writes: it
        // could not write there, and waiting changes nothing.
        int error = 0;
        // Only the folder from tempFolder is checked here, not TEMP or TMP.
        const QString inTheWay = transferFileInTheWay(transferFilesIn(folder), &error);
        if (!inTheWay.isEmpty()) {
            showTransferReadFailure(inTheWay, error);
            return -1;
        }
    }

    // The hand-over may still be writing, so the file is polled every 200 ms up to 25 times, about
    // 5 seconds, while it is missing.
    for (int i = 0; i < 25 && ownRegularFileError(fileName) == ENOENT; ++i)
        services.sleeper->sleep(200);
    // Checked again after the wait, so a file that appeared but is not a usable regular file is
    // reported, not read.
    const int error = ownRegularFileError(fileName);
    if (error == ENOENT) {
        Messages::information(QCoreApplication::translate("QMessageBox", "Information"),
                              QCoreApplication::translate("QMessageBox",
                                                          "Die Übertragungsdatei konnte nicht gefunden werden."));
        return -1;
    }
    if (error != 0) {
        showTransferReadFailure(fileName, error);
        return -1;
    }
    // Read once: the drawing the window shows is the one whose path data was judged.
    TransferData transfer = readTransferData(fileName);
    if (transfer.osError != 0) {
        showTransferReadFailure(fileName, transfer.osError, transfer.limit);
        return -1;
    }

    // Only an SVG with relative path data leads to the preferences; a .zvj file goes straight to
    // the window.
    if (transfer.isSvg && !svgPathDataAbsolute(transfer)) {
        const QString preferences = inkscapePreferencesPath();
        InkscapePathFormat format;
        const PresetsXmlReadResult read = readInkscapePreferences(preferences, &format);
        // Only the last branch stops the mode, returning 0 after the hint. Every read or parse
        // failure of the preferences shows its box and then opens the window all the same.
        if (read.status == PresetsXmlReadResult::OpenFailed && read.osError == EFBIG) {
            Messages::information(QCoreApplication::translate("QMessageBox", "Information"),
                                  QCoreApplication::translate("Startup", "Die Inkscape-Einstellungsdatei konnte nicht "
                                                                         "gelesen werden.\n%1\n%2")
                                      .arg(QDir::toNativeSeparators(preferences), read.openFailureReason(preferences)));
        } else if (read.status == PresetsXmlReadResult::OpenFailed) {
            Messages::information(QStringLiteral("Information"),
                                  QStringLiteral("Die Inkspace-Einstellungsdatei konnte nicht gefunden werden"));
        } else if (read.status == PresetsXmlReadResult::ParseFailed
                   && (read.message == InputGuard::entitiesDeclaredText()
                       || read.message == InputGuard::documentTypeDefinitionText() || read.message == fileEmptyReason())) {
            // Inkscape never writes a document type definition: the file is refused before it is
            // parsed. An empty file is said to be so.
            Messages::information(QCoreApplication::translate("QMessageBox", "Information"),
                                  QCoreApplication::translate("Startup", "Die Inkscape-Einstellungsdatei konnte nicht "
                                                                         "gelesen werden.\n%1\n%2")
                                      .arg(QDir::toNativeSeparators(preferences), read.message));
        } else if (read.status == PresetsXmlReadResult::ParseFailed) {
            Messages::information(QStringLiteral("Information"),
                                  QStringLiteral("Die Inkspace-Einstellungsdatei konnte nicht gelesen werden."));
        } else if (!format.absolute()) {
            Messages::information(QStringLiteral("Hinweis"), inkscapeHint());
            return 0;
        }
    }

    {
        TransferLimit limit = TransferLimit::None;
        *window = createMainWindow(std::move(transfer.data), transfer.isSvg, &limit);
        if (limit != TransferLimit::None) {
            // Counted while the drawing was read: its window is never shown. Building it set the
            // language of its list; the box speaks the stored one.
            installTranslation(storedTranslation());
            showTransferReadFailure(fileName, EFBIG, limit);
            return -1;
        }
    }
    (*window)->show();
    return QApplication::exec();
}

int runMode(const StartupServices& services, const ModeFlags& flags, const QString& programFolder)
{
    switch (flags.mode()) {
    case StartMode::Passermarks: {
        // Only a failed write of the marks file clears it, turning the result into 1. A start
        // failure of the Corel program is only logged.
        bool handedOff = true;
        const int result = runPassermarkenMode([&](const PassermarkenDialog& dialog) {
            if (flags.corel) {
                const ProcessResult run = services.processStarter->run(
                    corelHandoffStart(programFolder, dialog.action(), dialog.parameters()));
                if (!run.started)
                    qCWarning(lcApp) << "Cannot start the data-transfer program in" << programFolder;
                return;
            }
            int error = 0;
            if (!WritePassermarkenHandoff(passermarkenIniPath(), dialog.action(), dialog.parameters(), &error)) {
                qCWarning(lcApp) << "Cannot write the registration marks into" << passermarkenIniPath();
                handedOff = false;
                showPassermarkenHandoffFailure(passermarkenIniPath(), error);
            }
        });
        return handedOff ? result : 1;
    }
    case StartMode::Cut: {
        QWidget* window = nullptr;
        const int result = runCutMode(services, &window);
        // Deleting also covers a null window when cut mode ended before building one.
        delete window;
        return result;
    }
    case StartMode::Install:
    case StartMode::Remove: {
        // flags.install is true for Install and false for Remove, so the one dialog serves both.
        InstallpluginsDialog dialog(flags.install, nullptr);
        dialog.show();
        return QApplication::exec();
    }
    case StartMode::Normal:
        break;
    }
    QString folderProblem;
    // A missing temp folder is only reported here; the normal window opens anyway.
    if (tempFolder(&folderProblem).isEmpty())
        Messages::information(QCoreApplication::translate("QMessageBox", "Information"), folderProblem);
    // A data file that cannot be read is reported; the window opens on an empty job all the same.
    int error = 0;
    TransferLimit limit = TransferLimit::None;
    // The path is empty without a temp folder, which yields no lines and no error.
    QStringList data = readNormalStartData(normalStartDataPath(), &error, &limit);
    if (error != 0)
        showTransferReadFailure(normalStartDataPath(), error, limit);
    QWidget* window = createMainWindow(std::move(data), false);
    window->show();
    const int result = QApplication::exec();
    delete window;
    return result;
}

} // namespace

int runStartup(const StartupServices& services)
{
    QCoreApplication::setOrganizationName(QStringLiteral(ZOLVANE_ORGANIZATION_NAME));
    QCoreApplication::setOrganizationDomain(QStringLiteral(ZOLVANE_ORGANIZATION_DOMAIN));
    QCoreApplication::setApplicationName(QStringLiteral("Zolvane"));

    const QStringList arguments = services.application->arguments();
    // Only the last argument counts. No arguments give an empty string, which sets no flag and so
    // the normal mode.
    const ModeFlags flags = modeFor(arguments.isEmpty() ? QString() : arguments.last());
    const QString programFolder = services.application->applicationDirPath();

    // Before anything reads a stored setting: a damaged settings file is repaired, its copy
    // kept. The marks dialog reads none.
    if (!flags.passermarks)
        checkSettingsFile();

    // The result is ignored: missing default files or failed copies never stop the start.
    CopyIniFilesIfNotExists(programFolder, perUserFolder());

    // Every mode speaks the stored language from its first box on (the presets' complaints
    // included, so the translations come first); the marks dialog speaks the source language
    // German, the framework's own texts included.
    loadTranslators(programFolder, !flags.passermarks);
    if (flags.passermarks)
        installFrameworkTranslation(QStringLiteral("de"));
    else
        reportSettingsDamage();

    auto* presets = new ZolvanePresets();
    // The instance is registered before load and before any mode runs, so every mode can reach it,
    // loaded or not.
    ZolvanePresets::setInstance(presets);
    // The marks dialog never reads the presets; a broken file must not delay it with a box.
    if (!flags.passermarks)
        presets->load();

    const int result = runMode(services, flags, programFolder);

    deleteTranslators();
    // The instance is cleared before it is deleted, so nothing reaches a deleted object through
    // it.
    ZolvanePresets::setInstance(nullptr);
    delete presets;
    return result;
}
