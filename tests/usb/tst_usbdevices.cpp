/*
 * Tests USBDevices against FakeUsbFixture, which pairs a fake libusb backend (bus.fake) with the
 * USBDevices under test (bus.devices). Each test builds a simulated bus, scans, and checks the
 * RawDeviceRemoved and RawDeviceAdded signals through QSignalSpy. It also checks the fake's counts
 * of device lists handed out and freed, and of references per library device. On a rescan,
 * existing objects are announced removed in reverse order before new objects are announced. A
 * failed init or failed enumeration announces removals and no additions.
 */
#include "output/usb/usbdevice.h"
#include "output/usb/usbdevices.h"
#include "support/fakeusbfixture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Collects the USBDevice* carried as the first argument of each recorded signal, in emission
// order.
QList<USBDevice*> devicesOf(const QSignalSpy& spy)
{
    QList<USBDevice*> result;
    for (const QList<QVariant>& arguments : spy)
        result.append(arguments.first().value<USBDevice*>());
    return result;
}

// Lists handed out are all freed without dropping references, and every device a USBDevice
// holds still has its reference.
void checkReferences(FakeUsbFixture& bus)
{
    // Every list handed out must be freed with 0 and none with 1, so freeing a list never drops
    // the references USBDevice objects keep.
    QCOMPARE(bus.fake.listsFreed(0), bus.fake.listsHandedOut());
    QCOMPARE(bus.fake.listsFreed(1), 0);
    for (USBDevice* device : bus.devices.devices())
        QVERIFY(bus.fake.references(device->device()) >= 1);
    QVERIFY2(bus.fake.violations().isEmpty(), qPrintable(bus.fake.violations().join('\n')));
}

} // namespace

class TestUsbDevices : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy stores signal arguments as QVariant, so USBDevice* must be a registered metatype
    // before any spy records it.
    void initTestCase() { qRegisterMetaType<USBDevice*>(); }

    void rescanAnnouncesRemovalsInReverseThenNewObjects()
    {
        FakeUsbFixture bus;
        SimulatedPlotter p1, p2, p3;
        bus.fake.addPlotter(&p1);
        // Keeps the handle of the second plotter so it can be unplugged before the rescan.
        libusb_device* second = bus.fake.addPlotter(&p2);
        bus.devices.init();
        bus.devices.scan();
        const QList<USBDevice*> first = bus.devices.devices();
        QCOMPARE(first.size(), 2);
        checkReferences(bus);

        bus.fake.removeDevice(second);
        bus.fake.addHub();
        bus.fake.addPlotter(&p3);
        QSignalSpy removed(&bus.devices, &USBDevices::RawDeviceRemoved);
        QSignalSpy added(&bus.devices, &USBDevices::RawDeviceAdded);
        QStringList order;
        connect(&bus.devices, &USBDevices::RawDeviceRemoved, [&] { order << "removed"; });
        connect(&bus.devices, &USBDevices::RawDeviceAdded, [&] { order << "added"; });
        bus.devices.scan();

        // Removals come in reverse of the earlier list: first[1], then first[0].
        QCOMPARE(devicesOf(removed), (QList<USBDevice*>{first[1], first[0]}));
        // All removals come before any addition; the three additions are the plotter that stayed,
        // the hub and p3.
        QCOMPARE(order, (QStringList{"removed", "removed", "added", "added", "added"}));
        const QList<USBDevice*> now = devicesOf(added);
        QCOMPARE(now, bus.devices.devices());
        for (USBDevice* device : now)
            QVERIFY(!first.contains(device));
        // The device that stayed is a new object over the same library device.
        QCOMPARE(now[0]->device(), first[0]->device());
        // The hub, plugged in before p3, is second in the new list.
        QCOMPARE(now[1]->vendorId(), 0x1d6b);

        // The old objects still work.
        QVERIFY(first[0]->open());
        first[0]->close();
        checkReferences(bus);
        // Two references: first[0] and now[0] each hold the same library device.
        QCOMPARE(bus.fake.references(first[0]->device()), 2);
    }

    void failedInitRemovesAndReadsNoList()
    {
        FakeUsbFixture bus;
        SimulatedPlotter p1, p2;
        bus.fake.addPlotter(&p1);
        bus.fake.addPlotter(&p2);
        bus.scan();
        // Only the first scan has read a device list.
        QCOMPARE(bus.fake.deviceListCalls(), 1);

        bus.fake.setInitResult(LIBUSB_ERROR_OTHER);
        QCOMPARE(bus.devices.init(), int(LIBUSB_ERROR_OTHER));
        QSignalSpy removed(&bus.devices, &USBDevices::RawDeviceRemoved);
        QSignalSpy added(&bus.devices, &USBDevices::RawDeviceAdded);
        bus.devices.scan();
        QCOMPARE(removed.size(), 2);
        QCOMPARE(added.size(), 0);
        // After the failed init, the scan announces both removals without requesting a new list.
        QCOMPARE(bus.fake.deviceListCalls(), 1);
        checkReferences(bus);
    }

    void scanWithoutInitReadsNoList()
    {
        FakeUsbFixture bus;
        SimulatedPlotter p1;
        bus.fake.addPlotter(&p1);
        bus.devices.scan();
        // Without init, the scan requests no list and reports no devices.
        QCOMPARE(bus.fake.deviceListCalls(), 0);
        QVERIFY(bus.devices.devices().isEmpty());
    }

    void negativeEnumerationAddsNothing()
    {
        FakeUsbFixture bus;
        SimulatedPlotter p1;
        bus.fake.addPlotter(&p1);
        bus.scan();
        // From here on, enumeration returns an error, so the next scan only removes.
        bus.fake.setDeviceListResult(LIBUSB_ERROR_NO_MEM);
        QSignalSpy removed(&bus.devices, &USBDevices::RawDeviceRemoved);
        QSignalSpy added(&bus.devices, &USBDevices::RawDeviceAdded);
        bus.devices.scan();
        QCOMPARE(removed.size(), 1);
        QCOMPARE(added.size(), 0);
        // The single list counted here comes from the first scan; the failing call hands out none.
        QCOMPARE(bus.fake.listsHandedOut(), 1);
        QCOMPARE(bus.fake.listsFreed(0), 1);
    }

    void emptyBusFreesListOnce()
    {
        FakeUsbFixture bus;
        QSignalSpy added(&bus.devices, &USBDevices::RawDeviceAdded);
        bus.scan();
        QCOMPARE(added.size(), 0);
        // Even an empty bus yields one list, which is freed once.
        QCOMPARE(bus.fake.listsHandedOut(), 1);
        QCOMPARE(bus.fake.listsFreed(0), 1);
    }

    void everyDeviceIsAnnounced()
    {
        FakeUsbFixture bus;
        SimulatedPlotter p;
        bus.fake.addHub();
        bus.fake.addKeyboard();
        bus.fake.addPlotter(&p);
        QSignalSpy added(&bus.devices, &USBDevices::RawDeviceAdded);
        bus.scan();
        QCOMPARE(added.size(), 3);
        // Announcements follow bus order, so index 1 is the keyboard.
        QCOMPARE(devicesOf(added)[1]->vendorId(), 0x046d);
        QCOMPARE(devicesOf(added)[1]->productId(), 0xc31c);
        checkReferences(bus);
    }
};

QTEST_MAIN(TestUsbDevices)
#include "tst_usbdevices.moc"
