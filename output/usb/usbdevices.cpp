/*
 * Keeps the list of USB devices seen by the latest bus scan and announces changes through signals.
 * init must succeed before scan reads the bus. Each scan first forgets every listed device, then
 * creates one USBDevice per bus entry. Devices live until this object is destroyed, because _owned
 * holds every one ever made.
 */
#include "output/usb/usbdevices.h"

#include "output/usb/usbbackend.h"
#include "output/usb/usbdevice.h"
#include "platform/logging.h"

USBDevices::USBDevices(const UsbServices& services, QObject* parent)
    : QObject(parent)
    , _services(services)
{
}

USBDevices::~USBDevices()
{
    // Forgotten devices are freed here too, so a pointer received through an earlier
    // RawDeviceAdded stays valid until now.
    qDeleteAll(_owned);
}

USBDevices* USBDevices::instance()
{
    static USBDevices devices;
    return &devices;
}

int USBDevices::init()
{
    const int result = _services.backend->init();
    _initialised = result == LIBUSB_SUCCESS;
    if (!_initialised)
        qCWarning(lcUsb).noquote() << "USB init failed:" << _services.backend->errorName(result);
    return result;
}

void USBDevices::scan()
{
    // The list is emptied even when init has not succeeded, last device first.
    while (!_devices.isEmpty())
        emit RawDeviceRemoved(_devices.takeLast());

    if (!_initialised)
        return;

    UsbBackend* usb = _services.backend;
    libusb_device** list = nullptr;
    const ssize_t count = usb->getDeviceList(&list);
    if (count < 0) {
        qCWarning(lcUsb).noquote() << "USB device list failed:"
                                   << usb->errorName(static_cast<int>(count));
        return;
    }
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        const int result = usb->getDeviceDescriptor(list[i], &descriptor);
        if (result != LIBUSB_SUCCESS)
            qCWarning(lcUsb).noquote() << "USB device descriptor failed:" << usb->errorName(result);
        // A failed descriptor read still yields a device, with vendor and product 0 from the
        // zero-initialised descriptor.
        auto* device = new USBDevice(list[i], descriptor.idVendor, descriptor.idProduct, nullptr,
                                     _services);
        _owned.append(device);
        _devices.append(device);
        emit RawDeviceAdded(device);
    }
    // Keep the references: each USBDevice holds the one it took over.
    usb->freeDeviceList(list, 0);
}
