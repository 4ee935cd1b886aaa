#pragma once

#include "support/usbshape.h"

#include <QString>

#include <functional>
#include <memory>

class SimulatedPlotter;
class UsbBackend;

// Devices for the real libusb through umockdev's emulation of usbdevfs: each plotter's ioctls
// (capabilities, claims, URB submit, reap and discard) are answered from a SimulatedPlotter.
// Create the one bus of a test program before the library is initialised, and run the program
// under umockdev-wrapper.
class UmockdevBus
{
public:
    UmockdevBus();
    ~UmockdevBus();

    // True when the program runs under the umockdev preload. Ask only once a bus exists: the
    // library decides once, by what /sys looks like.
    static bool available();

    // Adds a device with fresh device number; returns its sysfs path.
    QString addDevice(uint16_t vendorId, uint16_t productId, const UsbShape& shape,
                      SimulatedPlotter* plotter = nullptr);
    QString addPlotter(SimulatedPlotter* plotter, const UsbShape& shape = UsbShape::plotter());

    // Unplugs a device: further submits fail with ENODEV, URBs in flight end with -ESHUTDOWN,
    // then the "remove" uevent and the device leaves the testbed.
    void unplug(const QString& sysfsPath);

    // The time in milliseconds that the plotters see (for SimulatedPlotter::setStallUntil): by
    // default the real time since the bus was made; setClock() puts in a test's own clock.
    qint64 now() const;
    void setClock(std::function<qint64()> clock);

    // Claims (CLAIMINTERFACE or DISCONNECT_CLAIM) the device's handler answered.
    int claims(const QString& sysfsPath) const;

    // Polls the library's device list (5 s at most, for loaded machines) until it holds
    // `count` devices.
    static bool waitForDeviceCount(UsbBackend* backend, int count);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
