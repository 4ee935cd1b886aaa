#pragma once

// The program's stored settings: the framework's default settings store (the organisation and
// application names that start-up sets), read and written only through these functions.
//
// Before the framework reads the store's file, the file is checked the way the framework will
// read it (unreadableSettingsLines): a value it could not decode safely, or a line it could not
// parse, makes the file damaged. The damaged file is then kept under a new name beside it
// (renamed, never copied), a repaired file without those lines takes its place (every other
// byte stays) and those settings fall back to their defaults. A file larger than
// kSettingsFileMaxBytes is damaged as a whole: it is renamed and every setting starts from its
// default. A file that cannot be read (no permission, or no regular file at all: a folder, a
// FIFO, a device), or a damaged one that cannot be set aside and rewritten, makes the store
// unusable until the file changes: reads give their defaults and nothing is written. Only the
// store's own file is opened, never the framework's fallbacks (the organisation's and the
// system's files, which other programs share).

#include <QString>
#include <QVariant>

// The program writes a few hundred bytes; a larger file is no settings file of it.
constexpr qint64 kSettingsFileMaxBytes = 1 << 20;

struct SettingsFileState
{
    enum Kind {
        Sound,
        Repaired,     // the unreadable lines were taken out; the damaged file is kept
        SetAside,     // too large: the file is kept under a new name, all settings are defaults
        Unreadable,   // the file cannot be read (osError); the store is not used
        Unusable      // damaged and not repaired (osError); the store is not used
    };
    Kind kind = Sound;
    QString file;     // the store's file
    QString kept;     // the damaged file's new name (Repaired, SetAside)
    int osError = 0;  // why the file cannot be used (Unreadable, Unusable)
};

// The store's file, as the framework names it, found without opening it.
QString settingsFilePath();

// Checks the store's file unless it is unchanged since the last check, repairs it when it is
// damaged, and returns the state.
SettingsFileState checkSettingsFile();

// The trouble the checks found since the last call (kind Sound when none): each is handed out
// once, for the one message that names the file.
SettingsFileState takeSettingsDamage();

bool hasStoredSetting(const QString& key);
QVariant storedSetting(const QString& key, const QVariant& defaultValue = QVariant());
// Stores value under key; nothing is written when the store holds the same text already.
void storeSetting(const QString& key, const QVariant& value);
void removeStoredSetting(const QString& key);
