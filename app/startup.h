#pragma once

// Start-up of the program: the per-user settings files, the presets, the translations and the
// one mode chosen by the last command-line argument.

#include <QDomNode>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <functional>

#include "app/passermarkenhandoff.h"
#include "model/presetsxml.h"
#include "model/transfertext.h"
#include "platform/processstarter.h"

class ApplicationControl;
class PassermarkenDialog;
class QDomDocument;
class QWidget;
class Sleeper;

enum class StartMode { Normal, Cut, Passermarks, Install, Remove };

struct ModeFlags
{
    bool passermarks = false;   // ends with "passermarks" (any case, blanks around ignored)
    bool corel = false;         // contains "corel" (any case); used in marks mode only
    bool cut = false;           // exactly "/cut", "/Cut" or "/CUT"
    bool install = false;       // exactly "/installplugins" or "installplugins"
    bool remove = false;        // exactly "/deinstallplugins"

    // First match wins: marks, cut, install, remove, else the normal start.
    StartMode mode() const;
};

ModeFlags modeFor(const QString& lastArgument);

// The five files that must be in the per-user folder, in the order they are checked.
QStringList settingsFileNames();

// When all five files lie in programFolder, copies each one missing in userFolder there
// (creating the folder) and returns true; a file already there is never replaced. When one is
// missing in programFolder, returns false and copies nothing.
bool CopyIniFilesIfNotExists(const QString& programFolder, const QString& userFolder);

// Transfer-file candidates in order: orbek.zvj and orbek.svg in the temporary folder, then in
// TEMP and in TMP (names in any letter case; unset, relative and repeated folders are skipped).
QStringList transferFileCandidates();

// The newest candidate that is our own regular file (a later one only when strictly newer), as
// an absolute path; empty when there is none.
QString newestTransferFile(const QStringList& candidates);

// The first of the files where something other than our own regular file lies (a symbolic link,
// a folder, a FIFO or device, another user's file); empty when there is none. *osError: why, as
// ownRegularFileError (platform/files.h) gives it. Cut mode asks this of the transfer names in
// the temporary folder, where the hand-over writes, when it finds no transfer file of ours.
QString transferFileInTheWay(const QStringList& candidates, int* osError);

struct TransferData
{
    QStringList data;
    bool isSvg = false;
    int osError = 0;   // why the file could not be read (EFBIG: over a limit of transferlimits.h)
    TransferLimit limit = TransferLimit::None;   // with EFBIG, the element limit it is over
};

// Cut mode's reading step: a .zvj becomes prepared lines (TransferLineCollector), an .svg its
// whole text. A file that is not our own regular file, or cannot be read, gives no data and the
// reason in osError.
TransferData readTransferData(const QString& fileName);

// The normal start's data file tempFolder()/Zolvane-Daten.txt (empty when there is no usable
// temporary folder), read like a .zvj up to its first zero byte; no lines when it is absent or
// not our own regular file. When it is there but cannot be read, no lines and the errno in
// *osError (0 otherwise), with EFBIG the element limit it is over in *limit.
QString normalStartDataPath();
QStringList readNormalStartData(const QString& path, int* osError = nullptr, TransferLimit* limit = nullptr);

// The box that says why a transfer file (or the normal start's data file) could not be read: the
// file and the reason, for EFBIG the element limit it is over or, with none, its size and the
// size limit.
void showTransferReadFailure(const QString& path, int osError, TransferLimit limit = TransferLimit::None);

// Appends every descendant of node in pre-order; node itself is not appended.
void CollectDomNodes(const QDomNode& node, QList<QDomNode>& out);

// Whether the drawing program's preferences ask for absolute path data, judged token by token
// as a streaming parser reads them (visit): true when some "group" below the root element
// carries pathstring_format 0 or, when no group carries that attribute at all,
// allowrelativecoordinates 0.
class InkscapePathFormat
{
public:
    bool visit(const QXmlStreamReader& reader, QXmlStreamReader::TokenType token, int depth);
    bool absolute() const;

private:
    // Per attribute (pathstring_format, allowrelativecoordinates): a group carries it, and one
    // with the value 0.
    bool _found[2] = {false, false};
    bool _zero[2] = {false, false};
};

// Reads the drawing program's preferences at path (at most kInkscapePreferencesMaxBytes) in one
// streaming pass, as scanPresetsXml reports it, judging them into *format.
PresetsXmlReadResult readInkscapePreferences(const QString& path, InkscapePathFormat* format);

// The hint shown when the drawing program writes relative path data.
QString inkscapeHint();

// True when the SVG text read by readTransferData parses and no path's data holds a relative
// command: such a file reads the same whatever the drawing program's path format, so its
// preferences need no check. Also true for a file that the reading of the drawing refuses (over
// the size limit, with entities that add more than their limit, or nested too deeply): that
// reading says why.
bool svgPathDataAbsolute(const TransferData& transfer);

// The registration-mark hand-off to the other host: the data-transfer program beside the program,
// started directly (no shell) and waited for.
QStringList corelArguments(int action, const PassermarkenParameters& parameters);
ProcessStart corelHandoffStart(const QString& programFolder, int action, const PassermarkenParameters& parameters);

// The box that says the registration-mark choice could not be written into iniPath, and why.
void showPassermarkenHandoffFailure(const QString& iniPath, int osError);

// Marks mode: shows the dialog, runs the event loop until it has closed, then calls handoff
// while the dialog (hidden, its native window alive) still exists, and only then destroys it.
// Returns the loop's result. The mode ends with 1 instead when the hand-off failed.
int runPassermarkenMode(const std::function<void(const PassermarkenDialog&)>& handoff);

// Shows the one message that names a settings file found damaged (and what became of it) in
// the language installed; nothing when none was.
void reportSettingsDamage();

struct StartupServices
{
    ApplicationControl* application = nullptr;
    Sleeper* sleeper = nullptr;
    ProcessStarter* processStarter = nullptr;
};

// Everything after the application object exists: returns the exit code of the chosen mode.
int runStartup(const StartupServices& services);
