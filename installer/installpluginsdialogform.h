#pragma once

// The installer dialog's generated form, for the dialog and for tests that look at its widgets.
#include "ui_installpluginsdialog.h"
