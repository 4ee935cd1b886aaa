/*
 * Keeps the list of connected plotters in step with the USB device list. The device list's add and
 * remove signals drive USBRawDeviceAdded and USBRawDeviceRemoved, which build plotters through
 * Plotter::createPlotter and announce them with PlotterAdded and PlotterRemoved. Plotters leave
 * _plotters on removal but are freed only when the pool is destroyed.
 */
#include "output/usb/plotterpool.h"

#include "output/usb/usbdevice.h"
#include "output/usb/usbdevices.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlotter)

namespace {
// Null means instance() falls back to its built-in pool.
Plotterpool* installedPool = nullptr;   // see setInstance
}

Plotterpool::Plotterpool(USBDevices* devices, PlotterTemplateSource templates, QObject* parent)
    : QObject(parent)
    , _devices(devices)
    , _templates(std::move(templates))
{
    connect(_devices, &USBDevices::RawDeviceAdded, this, &Plotterpool::USBRawDeviceAdded);
    connect(_devices, &USBDevices::RawDeviceRemoved, this, &Plotterpool::USBRawDeviceRemoved);
}

Plotterpool::~Plotterpool()
{
    // Clearing the pointer keeps instance() from handing out a destroyed pool.
    if (installedPool == this)
        installedPool = nullptr;
    qDeleteAll(_owned);
}

Plotterpool* Plotterpool::instance()
{
    if (installedPool)
        return installedPool;
    // Built the first time no pool is installed; every later fallback returns this same one.
    static Plotterpool pool(USBDevices::instance(), &presetPlotterTemplates);
    return &pool;
}

void Plotterpool::setInstance(Plotterpool* pool)
{
    installedPool = pool;
}

void Plotterpool::init()
{
    _devices->init();
}

void Plotterpool::rescan()
{
    _devices->scan();
}

Plotter* Plotterpool::plotterById(int id) const
{
    for (Plotter* plotter : _plotters)
        if (plotter->id() == id)
            return plotter;
    return nullptr;
}

void Plotterpool::USBRawDeviceAdded(USBDevice* device)
{
    qCDebug(lcPlotter).noquote() << QStringLiteral("New Device: vendorID: %1 productID: %2")
                                        .arg(device->vendorId())
                                        .arg(device->productId());
    // Fetched once, the templates serve both the support check and the matching.
    const QList<PlotterTemplate*> templates = _templates ? _templates() : QList<PlotterTemplate*>();
    if (!Plotter::isSupportedDevice(device, templates.size()))
        return;
    qCDebug(lcPlotter) << "OK";
    // Only supported devices take an id; ids start at 1 and are never reused.
    const int id = _nextId++;
    Plotter* plotter = Plotter::createPlotter(id, device, templates);
    _owned.append(plotter);
    _plotters.append(plotter);
    emit PlotterAdded(plotter);
}

void Plotterpool::USBRawDeviceRemoved(USBDevice* device)
{
    for (int i = 0; i < _plotters.size(); ++i) {
        if (_plotters[i]->usbDevice() == device) {
            // Only the first plotter on that device is taken out; it is not deleted, since _owned
            // still holds it, so receivers of PlotterRemoved can still use it.
            Plotter* plotter = _plotters.takeAt(i);
            emit PlotterRemoved(plotter);
            return;
        }
    }
}
