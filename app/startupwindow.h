#pragma once

#include <QStringList>

class QWidget;

#include "model/transferlimits.h"

// The main window of the normal and cut modes, on the given transfer data (taken over). With
// limit, the element limit the SVG data was over (the window's artwork then empty), else None.
QWidget* createMainWindow(QStringList&& data, bool isSvg, TransferLimit* limit = nullptr);
