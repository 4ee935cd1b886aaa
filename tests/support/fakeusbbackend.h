#pragma once

#include "output/usb/usbbackend.h"
#include "support/usbshape.h"
#include "support/virtualclock.h"

#include <QList>
#include <QMutex>
#include <QStringList>

class SimulatedPlotter;

// An in-memory bus behind the UsbBackend seam. Devices carry real libusb descriptor structs and
// are inert (hubs, keyboards) or backed by a SimulatedPlotter. Failures can be injected; the
// fake counts references, lists, configuration descriptors and handles, and records misuse in
// violations(). A transfer that times out advances its virtual clock by the timeout.
// Thread-safe.
class FakeUsbBackend : public UsbBackend
{
public:
    FakeUsbBackend();
    ~FakeUsbBackend() override;

    // Devices, listed in the order they were added.
    libusb_device* addDevice(uint16_t vendorId, uint16_t productId, const UsbShape& shape,
                             SimulatedPlotter* plotter = nullptr);
    libusb_device* addPlotter(SimulatedPlotter* plotter, uint16_t productId = 0x0001,
                              const UsbShape& shape = UsbShape::plotter());
    libusb_device* addHub();
    libusb_device* addKeyboard();
    void removeDevice(libusb_device* device);   // no longer on the bus

    // Injected results (LIBUSB_SUCCESS restores normal behaviour).
    void setInitResult(int result);
    void setDeviceListResult(int result);
    void setOpenResult(libusb_device* device, int result);
    void setClaimResult(libusb_device* device, int result);
    void setConfigResult(libusb_device* device, int result);

    VirtualClock* clock() { return &_clock; }

    // Counters.
    int deviceListCalls() const;
    int listsHandedOut() const;
    int listsFreed(int unrefDevices) const;
    int configsGot() const;
    int configsFreed() const;
    int opens() const;
    int closes() const;
    int transfers() const;
    int references(libusb_device* device) const;
    SimulatedPlotter* plotterOf(libusb_device* device) const;
    QStringList violations() const;

    // UsbBackend
    int init() override;
    ssize_t getDeviceList(libusb_device*** list) override;
    void freeDeviceList(libusb_device** list, int unrefDevices) override;
    void unrefDevice(libusb_device* device) override;
    int getDeviceDescriptor(libusb_device* device, libusb_device_descriptor* descriptor) override;
    int open(libusb_device* device, libusb_device_handle** handle) override;
    void close(libusb_device_handle* handle) override;
    int setAutoDetachKernelDriver(libusb_device_handle* handle, int enable) override;
    int claimInterface(libusb_device_handle* handle, int interfaceNumber) override;
    int getConfigDescriptor(libusb_device* device, uint8_t configIndex,
                            libusb_config_descriptor** config) override;
    void freeConfigDescriptor(libusb_config_descriptor* config) override;
    int bulkTransfer(libusb_device_handle* handle, unsigned char endpoint, unsigned char* data,
                     int length, int* transferred, unsigned int timeout) override;
    const char* errorName(int code) override;

private:
    struct Device;
    struct Handle;

    Device* deviceLocked(libusb_device* device, const char* call);
    Handle* handleLocked(libusb_device_handle* handle, const char* call);
    void violation(const QString& text);

    mutable QMutex _mutex;
    VirtualClock _clock;
    QList<Device*> _devices;
    QList<Handle*> _handles;
    QList<libusb_device**> _lists;
    QList<libusb_config_descriptor*> _configs;
    int _initResult = LIBUSB_SUCCESS;
    int _deviceListResult = LIBUSB_SUCCESS;
    int _deviceListCalls = 0;
    int _listsHandedOut = 0;
    int _listsFreed[2] = {0, 0};
    int _configsGot = 0;
    int _configsFreed = 0;
    int _opens = 0;
    int _closes = 0;
    int _transfers = 0;
    QStringList _violations;
};
