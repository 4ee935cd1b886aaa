#pragma once

#include "output/usb/usbservices.h"

#include <QList>
#include <QObject>

class USBDevice;

// The devices found by the last bus scan. A scan announces every device it forgets and every
// device it finds; forgotten devices stay alive (others may still hold them) until this object
// is destroyed.
class USBDevices : public QObject
{
    Q_OBJECT

public:
    explicit USBDevices(const UsbServices& services = UsbServices::system(),
                        QObject* parent = nullptr);
    ~USBDevices() override;

    // The process-wide list over the real library.
    static USBDevices* instance();

    // Initialises the library; until it succeeds a scan reads no device list.
    int init();
    void scan();

    QList<USBDevice*> devices() const { return _devices; }
    const UsbServices& services() const { return _services; }

signals:
    void RawDeviceAdded(USBDevice* device);
    void RawDeviceRemoved(USBDevice* device);

private:
    UsbServices _services;
    bool _initialised = false;
    QList<USBDevice*> _devices;
    QList<USBDevice*> _owned;   // every device ever created, freed with this object
};
