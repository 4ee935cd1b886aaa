#pragma once

#include "output/usb/usbdevice.h"
#include "output/usb/usbdevices.h"
#include "support/fakeusbbackend.h"
#include "support/recordingmessageservice.h"
#include "support/recordingplatform.h"
#include "support/recordingusbbackend.h"
#include "support/simulatedplotter.h"

#include <QCoreApplication>

// A USB layer message: the text, then "\nError: " and the library's name for the code.
inline QString withUsbError(const char* text, int code)
{
    return QString::fromUtf8(text) + QStringLiteral("\nError: ")
           + QString::fromUtf8(libusb_error_name(code));
}

// A fake bus with everything the USB layer talks to replaced by recorders: the backend (a
// recorder over FakeUsbBackend), the fake's virtual clock, the message service, the process
// starter and the application control. Construct one per test.
struct FakeUsbFixture
{
    EventLog log;
    FakeUsbBackend fake;
    RecordingUsbBackend recorder{&fake, [this] { return fake.clock()->now(); }};
    RecordingMessageService messages;
    RecordingProcessStarter processes{&log};
    RecordingApplicationControl application{{QStringLiteral("/opt/zolvane/zolvane")},
                                            QStringLiteral("/opt/zolvane"), &log};
    UsbServices services;
    USBDevices devices;

    FakeUsbFixture()
        : services(makeServices())
        , devices(services)
    {
        fake.clock()->setEventLog(&log);
    }

    // Initialises and scans; returns the devices found.
    QList<USBDevice*> scan()
    {
        devices.init();
        devices.scan();
        return devices.devices();
    }

    // One plotter on the bus, scanned: its USBDevice.
    USBDevice* plotterDevice(SimulatedPlotter* plotter, const UsbShape& shape = UsbShape::plotter())
    {
        fake.addPlotter(plotter, 0x0001, shape);
        const QList<USBDevice*> found = scan();
        return found.isEmpty() ? nullptr : found.last();
    }

private:
    UsbServices makeServices()
    {
        UsbServices s;
        s.backend = &recorder;
        s.sleeper = fake.clock();
        s.messages = &messages;
        s.processes = &processes;
        s.application = &application;
        return s;
    }
};
