#pragma once

#include <QStringList>

class QWidget;

// The main window of the normal and cut modes, on the given transfer data (taken over).
QWidget* createMainWindow(QStringList&& data, bool isSvg);
