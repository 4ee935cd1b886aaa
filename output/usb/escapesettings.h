#pragma once

#include <QString>

// Whether a plotter model takes the blade and force settings as escape sequences: its name,
// lower-cased, names a "vantor" that is no "pro", or a "ferrel".
bool useEscapeSettings(const QString& plotterName);
