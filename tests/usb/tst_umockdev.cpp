#include "support/umockdevbus.h"

#include "model/manufacturer.h"
#include "output/usb/libusbbackend.h"
#include "output/usb/usbdevice.h"
#include "output/usb/usbdevices.h"
#include "support/fakeusbfixture.h"
#include "support/recordingmessageservice.h"
#include "support/recordingusbbackend.h"
#include "support/simulatedplotter.h"

#include <QElapsedTimer>
#include <QtTest>

class TestUmockdev : public QObject
{
    Q_OBJECT

    UmockdevBus* _bus = nullptr;
    QElapsedTimer _clock;
    RecordingUsbBackend* _recorder = nullptr;
    int _listed = 0;

    UsbServices services(RecordingMessageService* messages)
    {
        UsbServices s = UsbServices::system();
        s.backend = _recorder;
        s.messages = messages;
        return s;
    }

    // Adds a device and waits until the library lists it.
    QString add(uint16_t vendor, uint16_t product, const UsbShape& shape,
                SimulatedPlotter* plotter = nullptr)
    {
        const QString path = _bus->addDevice(vendor, product, shape, plotter);
        ++_listed;
        [&] { QVERIFY(UmockdevBus::waitForDeviceCount(_recorder, _listed)); }();
        return path;
    }

    void unplug(const QString& path)
    {
        _bus->unplug(path);
        --_listed;
        [&] { QVERIFY(UmockdevBus::waitForDeviceCount(_recorder, _listed)); }();
    }

private slots:
    void initTestCase()
    {
        // The testbed must exist before the library is initialised.
        _bus = new UmockdevBus;
        if (!UmockdevBus::available())
            QSKIP("Needs the umockdev preload: run under umockdev-wrapper");
        _clock.start();
        _recorder = new RecordingUsbBackend(LibusbBackend::instance(),
                                            [this] { return _clock.elapsed(); });
        QCOMPARE(_recorder->init(), 0);
    }

    void cleanupTestCase()
    {
        delete _recorder;
        delete _bus;
    }

    void openShapes_data()
    {
        QTest::addColumn<QList<int>>("endpoints");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        const QString success = QString::fromUtf8(libusb_error_name(0));
        QTest::newRow("one endpoint")
            << QList<int>{0x01} << false
            << QStringLiteral("Es konnten keine Informationen zu dem Gerät ermittelt werden.(4)\nError: ") + success
            << 0 << 0;
        QTest::newRow("two OUT endpoints")
            << QList<int>{0x01, 0x02} << false
            << QStringLiteral("Es konnten keine Informationen zu dem Gerät ermittelt werden.(5)")
            << 0 << 0;
        QTest::newRow("three endpoints") << QList<int>{0x81, 0x02, 0x83} << true << QString()
                                         << 0x81 << 0x02;
    }

    void openShapes()
    {
        QFETCH(QList<int>, endpoints);
        QFETCH(bool, opened);
        QFETCH(QString, box);
        QFETCH(int, in);
        QFETCH(int, out);
        QList<uint8_t> addresses;
        for (int e : endpoints)
            addresses << uint8_t(e);
        SimulatedPlotter plotter;
        const QString path = add(manufacturerVendorId, 0x0002, UsbShape::plotter(addresses),
                                 &plotter);

        RecordingMessageService messages;
        USBDevices devices(services(&messages));
        devices.init();
        devices.scan();
        USBDevice* device = nullptr;
        for (USBDevice* d : devices.devices())
            if (d->productId() == 0x0002)
                device = d;
        QVERIFY(device);
        QCOMPARE(device->open(), opened);
        QCOMPARE(int(device->endpointIn()), in);
        QCOMPARE(int(device->endpointOut()), out);
        QCOMPARE(device->isOpen(), opened);
        QCOMPARE(messages.count(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QCOMPARE(messages.calls().first().text, box);
        device->close();
        unplug(path);
    }

    void writeAndRead()
    {
        SimulatedPlotter plotter;
        const QString path = add(manufacturerVendorId, 0x0003, UsbShape::plotter(), &plotter);
        RecordingMessageService messages;
        USBDevices devices(services(&messages));
        devices.init();
        devices.scan();
        USBDevice* device = nullptr;
        for (USBDevice* d : devices.devices())
            if (d->productId() == 0x0003)
                device = d;
        QVERIFY(device);
        QVERIFY(device->open());
        QCOMPARE(_bus->claims(path), 1);
        const QByteArray question("\x1b.R4:");
        QVERIFY(device->write(reinterpret_cast<const unsigned char*>(question.constData()),
                              question.size()));
        unsigned char buffer[1000] = {};
        const int n = device->read(buffer, 999);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(buffer), qMax(n, 0)),
                 plotter.answer(SimulatedPlotter::Model));
        // Nothing queued: the read times out empty.
        QCOMPARE(device->read(buffer, 999), 0);
        QCOMPARE(messages.count(), 0);
        device->close();
        unplug(path);
    }
};

QTEST_GUILESS_MAIN(TestUmockdev)
#include "tst_umockdev.moc"
