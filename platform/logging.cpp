/*
 * Defines the program's logging categories, one per area, all under the zolvane prefix.
 */
#include "platform/logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "zolvane.platform")
Q_LOGGING_CATEGORY(lcModel, "zolvane.model")
Q_LOGGING_CATEGORY(lcOutput, "zolvane.output")
Q_LOGGING_CATEGORY(lcUsb, "zolvane.usb")
Q_LOGGING_CATEGORY(lcApp, "zolvane.app")
Q_LOGGING_CATEGORY(lcInstaller, "zolvane.installer")
