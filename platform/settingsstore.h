#pragma once

// The program's stored settings: the framework's default settings store (the organisation and
// application names that start-up sets), read and written only through these functions.
//
// Before the framework reads the store's file, the file is checked the way the framework will
// read it (unreadableSettingsLines): a value it could not decode safely, or a line it could not
// parse, makes the file damaged. The damaged file is then kept as a copy beside it, the lines
// are taken out of the file (every other byte stays) and those settings fall back to their
// defaults. A damaged file that cannot be copied or rewritten makes the store unusable for the
// process until the file changes: reads give their defaults and nothing is written. Only the
// store's own file is read, never the framework's fallbacks (the organisation's and the
// system's files, which other programs share).

#include <QString>
#include <QVariant>

struct SettingsFileState
{
    enum Kind { Sound, Repaired, Unusable };
    Kind kind = Sound;
    QString file;   // the store's file
    QString copy;   // the kept copy of the damaged file; empty when none could be made
};

// The store's file, as the framework names it.
QString settingsFilePath();

// Checks the store's file unless it is unchanged since the last check, repairs it when it is
// damaged, and returns the state.
SettingsFileState checkSettingsFile();

// The damage the checks found since the last call (kind Sound when none): each damage is
// handed out once, for the one message that names the file.
SettingsFileState takeSettingsDamage();

bool hasStoredSetting(const QString& key);
QVariant storedSetting(const QString& key, const QVariant& defaultValue = QVariant());
// Stores value under key; nothing is written when the store holds the same text already.
void storeSetting(const QString& key, const QVariant& value);
void removeStoredSetting(const QString& key);
