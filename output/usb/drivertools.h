#pragma once

#include "model/manufacturer.h"

#include <QString>
#include <QStringList>

class ProcessStarter;

// Where the driver tools are copied to and run: ZVUSBInstall in a folder only the user can
// reach (see userPrivateBase()).
QString driverWorkFolder();

// The environment of the driver tools; defaults() takes the program's folder, driverWorkFolder()
// and the real process starter.
struct DriverToolsContext
{
    QString applicationDir;
    QString workFolder;
    ProcessStarter* processes = nullptr;
    quint16 vendorId = manufacturerVendorId;   // whose devices are listed

    static DriverToolsContext defaults();
};

// The installer's parameter text: "-v 0x<vendor> -p 0x<product>" in lower-case hexadecimal
// without leading zeros.
QString installerParameters(int vendorId, int productId);

// The device console's arguments listing the driver nodes of one vendor's devices.
QStringList driverNodesArguments(quint16 vendorId);

// Creates the work folder and copies the tool files into it; always true.
bool prepareInstallFolder();
bool prepareInstallFolder(const DriverToolsContext& context);

// Lists the driver nodes of the manufacturer's devices into <work folder>/result.txt and
// returns that path (also when nothing could be run).
QString listDriverNodes();
QString listDriverNodes(const DriverToolsContext& context);
