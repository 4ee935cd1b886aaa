#pragma once

#include <QMap>
#include <QString>

class QTranslator;

// The loaded translations, keyed by their ".qm" file name ("Zolvane_de.qm"). Filled by
// start-up, read by the main window's language box.
QMap<QString, QTranslator*>& translatorMap();

// Loads every "Zolvane_*.qm" of folder (sorted by name, ignoring case). With install, each
// translation that loads enters the map and is installed in the application; without, none is
// kept: each is deleted at once. Files that do not load are dropped.
void loadTranslators(const QString& folder, bool install);

// Removes every translator of the map from the application, deletes it and empties the map.
void deleteTranslators();
