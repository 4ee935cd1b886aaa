#pragma once

#include <QStringList>

class QWidget;

// The main window of the normal and cut modes, on the given transfer data.
QWidget* createMainWindow(const QStringList& data, bool isSvg);
