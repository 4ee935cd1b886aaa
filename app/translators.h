#pragma once

#include <QMap>
#include <QString>

class QTranslator;

// The loaded translations, keyed by their ".qm" file name ("Zolvane_de.qm"). Filled by
// start-up, read by the main window's language box.
QMap<QString, QTranslator*>& translatorMap();

// "Zolvane_de.qm" -> "de": cut before the last ".", then drop up to and including the first "_".
QString translationLanguageCode(const QString& fileName);

// English name of the language of a translation file ("German" for "Zolvane_de.qm").
QString translationLanguageName(const QString& fileName);

// Loads every "Zolvane_*.qm" of folder (sorted by name, ignoring case). With install, each
// translation that loads enters the map and the one of the stored language is installed
// (installTranslation(storedTranslation())); without, none is kept: each is deleted at once.
// Files that do not load are dropped.
void loadTranslators(const QString& folder, bool install);

// The map's file whose language the settings key "Language" names; without such a file, or
// with nothing stored, the one of the source language German ("Zolvane_de.qm", which need not
// be in the map).
QString storedTranslation();

// Makes fileName's translation of the map the only one installed, together with the framework's
// own translation of its language (its dialogs' and standard buttons' texts). A name the map
// lacks leaves only the framework's translation of its language, if any.
void installTranslation(const QString& fileName);

// Installs the framework's own translation for the language code ("de") in place of the
// previous one; none when the framework has no translation for it.
void installFrameworkTranslation(const QString& code);

// Removes every translator of the map and the framework's translation from the application,
// deletes them and empties the map.
void deleteTranslators();
