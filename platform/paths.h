#pragma once

#include <QString>

// Per-user locations. Paths are built with "/" only; none has a trailing separator.

// The application-data folder: the environment variable named "appdata" in any letter case
// ("APPDATA" wins when several spellings are set, an empty value counts as unset), otherwise
// the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config). Never empty.
QString GetAppDataPath();

// <app data>/Zolvane: the program's per-user folder.
QString perUserFolder();

// <per-user folder>/ZolvanePresets.xml
QString presetsFilePath();

// The temporary folder (honours TMPDIR).
QString tempFolder();

// The drawing program's preferences file: <user configuration folder>/inkscape/preferences.xml.
QString inkscapePreferencesPath();

// Value of the environment variable whose name equals `name` ignoring case; the exact
// spelling wins, then the upper-case one, then the first other spelling in sorted order.
// Empty values count as unset.
QString environmentValueIgnoringCase(const QString& name);

// The path with every "/" turned into "\" (or into "\\" when `doubled`), for file contents that
// a Windows program reads. The result is never used as a path here.
QString withBackslashes(const QString& path, bool doubled = false);
