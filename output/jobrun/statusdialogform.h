#pragma once

// The status dialog's generated form, for code outside this library (tests) that looks at the
// widgets.
#include "ui_statusdialog.h"
