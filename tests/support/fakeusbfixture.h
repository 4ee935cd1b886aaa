#pragma once

#include "output/usb/usbdevice.h"
#include "output/usb/usbdevices.h"
#include "support/fakeusbbackend.h"
#include "support/recordingmessageservice.h"
#include "support/recordingplatform.h"
#include "support/recordingusbbackend.h"
#include "support/simulatedplotter.h"

#include <QCoreApplication>

#include <functional>

// A USB layer message: the text, then "\nError: " and the library's name for the code.
inline QString withUsbError(const char* text, int code)
{
    return QString::fromUtf8(text) + QStringLiteral("\nError: ")
           + QString::fromUtf8(libusb_error_name(code));
}

// Everything the USB layer talks to, replaced by recorders over a bus backend: a recorder over
// the backend, the message service, the process starter and the application control; and a
// device list that uses them.
struct RecordedUsb
{
    RecordedUsb(UsbBackend* backend, std::function<qint64()> clock, Sleeper* sleeper)
        : recorder(backend, std::move(clock))
        , devices(makeServices(sleeper))
    {
    }

    EventLog log;
    RecordingUsbBackend recorder;
    RecordingMessageService messages;
    RecordingProcessStarter processes{&log};
    RecordingApplicationControl application{{QStringLiteral("/opt/zolvane/zolvane")},
                                            QStringLiteral("/opt/zolvane"), &log};
    UsbServices services;
    USBDevices devices;

    // Initialises and scans; returns the devices found.
    QList<USBDevice*> scan()
    {
        devices.init();
        devices.scan();
        return devices.devices();
    }

private:
    const UsbServices& makeServices(Sleeper* sleeper)
    {
        services.backend = &recorder;
        services.sleeper = sleeper;
        services.messages = &messages;
        services.processes = &processes;
        services.application = &application;
        return services;
    }
};

struct FakeUsbBus
{
    FakeUsbBackend fake;
};

// A fake bus with everything the USB layer talks to replaced by recorders: the backend (a
// recorder over FakeUsbBackend), the fake's virtual clock, the message service, the process
// starter and the application control. Construct one per test.
struct FakeUsbFixture : FakeUsbBus, RecordedUsb
{
    FakeUsbFixture()
        : RecordedUsb(&fake, [this] { return fake.clock()->now(); }, fake.clock())
    {
        fake.clock()->setEventLog(&log);
    }

    // One plotter on the bus, scanned: its USBDevice.
    USBDevice* plotterDevice(SimulatedPlotter* plotter, const UsbShape& shape = UsbShape::plotter())
    {
        fake.addPlotter(plotter, 0x0001, shape);
        const QList<USBDevice*> found = scan();
        return found.isEmpty() ? nullptr : found.last();
    }
};
