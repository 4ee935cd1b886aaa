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
// translation that loads enters the map and is installed in the application; without, none is
// kept: each is deleted at once. Files that do not load are dropped.
void loadTranslators(const QString& folder, bool install);

// Removes every translator of the map from the application, deletes it and empties the map.
void deleteTranslators();
