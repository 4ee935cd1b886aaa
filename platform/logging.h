#pragma once

#include <QLoggingCategory>

// Diagnostic categories of the program. Switch them off with the filter rule "zolvane.*=false".
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)   // zolvane.platform
Q_DECLARE_LOGGING_CATEGORY(lcModel)      // zolvane.model
Q_DECLARE_LOGGING_CATEGORY(lcOutput)     // zolvane.output
Q_DECLARE_LOGGING_CATEGORY(lcUsb)        // zolvane.usb
Q_DECLARE_LOGGING_CATEGORY(lcApp)        // zolvane.app
Q_DECLARE_LOGGING_CATEGORY(lcInstaller)  // zolvane.installer
