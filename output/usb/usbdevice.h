#pragma once

#include "output/usb/usbservices.h"

#include <QObject>

#include <libusb.h>

// One device on the bus: opened by claiming interface 0 and finding one bulk IN and one bulk
// OUT endpoint, then written to and read from. Every failure is reported in a message box.
class USBDevice : public QObject
{
    Q_OBJECT

public:
    // Takes over the one device reference that the enumeration handed out; the destructor
    // releases it (and closes a handle still open).
    USBDevice(libusb_device* device, int vendorId, int productId, QObject* parent,
              const UsbServices& services = UsbServices::system());
    ~USBDevice() override;

    bool open();
    // Sends all bytes in slices of at most 500 ms each; a slice that times out is no failure.
    // After a slice that moved no byte, `cancel` (when given) is asked; true ends the write
    // with false, quietly. A write whose slices still move bytes is always finished.
    bool write(const unsigned char* data, int length, const CancelPredicate& cancel = {});
    // One transfer of at most `length` bytes within 200 ms: the count received (0 when nothing
    // came), or -1 on failure.
    int read(unsigned char* data, int length);
    void close();

    int vendorId() const { return _vendorId; }
    int productId() const { return _productId; }
    quint8 endpointIn() const { return _endpointIn; }
    quint8 endpointOut() const { return _endpointOut; }
    bool isOpen() const { return _handle != nullptr; }
    libusb_device* device() const { return _device; }
    const UsbServices& services() const { return _services; }

    // Runs the driver installer for this device, then quits and restarts the program.
    void installDriver();

    static constexpr unsigned int writeSliceTimeout = 500;
    static constexpr unsigned int readTimeout = 200;

private:
    QString errorText(const char* text, int code) const;
    bool failOpen(const QString& message);

    libusb_device* _device;
    libusb_device_handle* _handle = nullptr;
    int _vendorId;
    int _productId;
    quint8 _endpointIn = 0;
    quint8 _endpointOut = 0;
    UsbServices _services;
};
