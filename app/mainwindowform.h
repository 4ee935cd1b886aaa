#pragma once

// The main window's generated form, for the window and for code outside this library (tests)
// that looks at the widgets.
#include "ui_mainwindow.h"
