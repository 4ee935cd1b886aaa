#pragma once

#include <QString>

#include "platform/tempfolder/tempfolder.h"

// Per-user locations. Paths are built with "/" only; none has a trailing separator.

// The application-data folder: the environment variable named "appdata" in any letter case
// ("APPDATA" wins when several spellings are set, an empty value counts as unset), otherwise
// the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config). Never empty.
QString GetAppDataPath();

// <app data>/Zolvane: the program's per-user folder.
QString perUserFolder();

// <per-user folder>/ZolvanePresets.xml
QString presetsFilePath();

// The temporary folder for hand-over and scratch files, by the one rule of program and plug-in
// (platform/tempfolder/tempfolder.h): TMPDIR, TMP or TEMP (the last two in any letter case) when
// it is an absolute path naming an existing folder, else the user's private folder
// ($XDG_RUNTIME_DIR/zolvane, else $XDG_CACHE_HOME/zolvane, else ~/.cache/zolvane), created with
// mode 0700 when missing. Empty when the private folder cannot be made or is refused; *problem
// then names the folder and the reason in the window's language.
QString tempFolder(QString* problem = nullptr);

// The message for a private temporary folder that cannot be used (error: errno where the
// problem has one).
QString tempFolderProblemText(const QString& folder, zvos::FolderProblem problem, int error);

// The drawing program's preferences file: <user configuration folder>/inkscape/preferences.xml.
QString inkscapePreferencesPath();

// Value of the environment variable whose name equals `name` ignoring case; the exact
// spelling wins, then the upper-case one, then the first other spelling in sorted order.
// Empty values count as unset, and so do values that are not valid UTF-8.
QString environmentValueIgnoringCase(const QString& name);

// The path with every "/" turned into "\" (or into "\\" when `doubled`), for file contents that
// a Windows program reads. The result is never used as a path here.
QString withBackslashes(const QString& path, bool doubled = false);
