/*
 * Runs the USB plotter code against the real libusb library on top of a umockdev testbed, so
 * device listing, opening, claiming and bulk transfers all go through the library instead of a
 * fake. Tests plug in simulated devices with `add`, which waits until the library lists the new
 * device count, and remove them with `unplug`, which waits for the count to drop again, so each
 * test must unplug every device it added. A recording backend wraps the library backend and stamps
 * each call with the shared clock. Tests build USBDevices, a bare Plotter or a Pool over that
 * backend and compare claims, endpoints, message boxes and the bytes the simulated plotter
 * received.
 */
#include "support/umockdevbus.h"

#include "model/manufacturer.h"
#include "output/usb/libusbbackend.h"
#include "output/usb/usbdevice.h"
#include "output/usb/usbdevices.h"
#include "output/pipe.h"
#include "output/usb/plotterpool.h"
#include "model/plottertemplate.h"
#include "support/fakeusbfixture.h"
#include "support/recordingmessageservice.h"
#include "support/recordingusbbackend.h"
#include "support/simulatedplotter.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

class TestUmockdev : public QObject
{
    Q_OBJECT

    UmockdevBus* _bus = nullptr;
    // Started in initTestCase; the recorder reads its elapsed milliseconds to stamp every recorded
    // event.
    QElapsedTimer _clock;
    // Wraps the library backend for the whole run; every USBDevices built here goes through it, so
    // its event counts and the device-count waits see every call. Deleted in cleanupTestCase.
    RecordingUsbBackend* _recorder = nullptr;
    // Number of testbed devices added and not yet unplugged; add and unplug change it before
    // waiting, so it is the count the library must reach.
    int _listed = 0;

    // Copies the system services, then swaps in the shared recording backend and a per-test
    // message recorder, so each test sees only its own boxes while all tests share one initialised
    // library.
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
        // QVERIFY returns from the enclosing function on failure, so it is wrapped in a lambda to
        // use it inside a function that returns a value; a failed wait marks the test failed but
        // the path is still returned.
        [&] { QVERIFY(UmockdevBus::waitForDeviceCount(_recorder, _listed)); }();
        return path;
    }

    // Reads the Plotter* from the first argument of each recorded signal, in emission order; the
    // spy can only hold it because Plotter* is registered as a metatype in initTestCase.
    static QList<int> idsOf(const QSignalSpy& spy)
    {
        QList<int> ids;
        for (const QList<QVariant>& arguments : spy)
            ids << arguments.first().value<Plotter*>()->id();
        return ids;
    }

    // A pool over the real library, identifying "Alder 24 S".
    struct Pool {
        // Members are built in declaration order, which matters here: messages must exist before
        // devices takes its address, and owner must exist before the template is parented to it.
        RecordingMessageService messages;
        USBDevices devices;
        QObject owner;
        // Owned by owner through its Qt parent, not deleted by hand.
        PlotterTemplate* alder;
        // The pool's template list is this single template, read through the lambda whenever the
        // pool asks for it.
        Plotterpool pool;

        // The template's name, keys and protocol are filled in before pool.init() runs.
        explicit Pool(TestUmockdev* test)
            : devices(test->services(&messages))
            , alder(new PlotterTemplate(&owner))
            , pool(&devices, [this] { return QList<PlotterTemplate*>{alder}; })
        {
            alder->_name = QStringLiteral("Alder 24 S");
            alder->_keys = QStringList{QStringLiteral("Alder")};
            alder->_protocol = 1;
            pool.init();
        }
    };

    // Counterpart of add: removes the device from the testbed and waits until the library lists
    // one device fewer.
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
        // All library calls go to the libusb instance through this recorder, which timestamps each
        // event from _clock.
        _recorder = new RecordingUsbBackend(LibusbBackend::instance(),
                                            [this] { return _clock.elapsed(); });
        // Zero is the library's success code for initialisation.
        QCOMPARE(_recorder->init(), 0);
        // Lets QSignalSpy store Plotter* and USBDevice* signal arguments.
        qRegisterMetaType<Plotter*>();
        qRegisterMetaType<USBDevice*>();
    }

    // The recorder is deleted before the testbed it observes.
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
        // libusb_error_name(0) is the library's name for success; rejected shapes whose failing
        // step had no library error show it after "Error: ".
        const QString success = QString::fromUtf8(libusb_error_name(0));
        QTest::newRow("one endpoint")
            << QList<int>{0x01} << false
            << QStringLiteral("Es konnten keine Informationen zu dem Gerät ermittelt werden.(4)\nError: ") + success
            << 0 << 0;
        QTest::newRow("two OUT endpoints")
            << QList<int>{0x01, 0x02} << false
            << QStringLiteral("Es konnten keine Informationen zu dem Gerät ermittelt werden.(5)")
            << 0 << 0;
        // With three endpoints the first IN (0x81) and the OUT (0x02) are expected; 0x83, a second
        // IN, is not used.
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
        // Endpoint addresses become bytes for UsbShape.
        QList<uint8_t> addresses;
        for (int e : endpoints)
            addresses << uint8_t(e);
        SimulatedPlotter plotter;
        // Product id 0x0002 tells this device apart from any other still listed, so the loop below
        // finds it.
        const QString path = add(manufacturerVendorId, 0x0002, UsbShape::plotter(addresses),
                                 &plotter);

        RecordingMessageService messages;
        USBDevices devices(services(&messages));
        // init and then scan must run before devices() lists anything.
        devices.init();
        devices.scan();
        USBDevice* device = nullptr;
        // If several devices matched, the last one would win.
        for (USBDevice* d : devices.devices())
            if (d->productId() == 0x0002)
                device = d;
        QVERIFY(device);
        QCOMPARE(device->open(), opened);
        QCOMPARE(int(device->endpointIn()), in);
        QCOMPARE(int(device->endpointOut()), out);
        QCOMPARE(device->isOpen(), opened);
        // Exactly one box when a text is expected, none otherwise.
        QCOMPARE(messages.count(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QCOMPARE(messages.calls().first().text, box);
        // Closed before unplugging, so no handle is held while the device leaves the testbed.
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
        // A successful open claims the interface exactly once.
        QCOMPARE(_bus->claims(path), 1);
        // Raw query bytes sent as they are; the simulated plotter answers with its model reply.
        const QByteArray question("\x1b.R4:");
        QVERIFY(device->write(reinterpret_cast<const unsigned char*>(question.constData()),
                              question.size()));
        unsigned char buffer[1000] = {};
        // Reads up to 999 bytes into a zeroed buffer; qMax keeps a negative error result from
        // becoming a negative QByteArray size.
        const int n = device->read(buffer, 999);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(buffer), qMax(n, 0)),
                 plotter.answer(SimulatedPlotter::Model));
        // Nothing queued: the read times out empty.
        QCOMPARE(device->read(buffer, 999), 0);
        QCOMPARE(messages.count(), 0);
        device->close();
        unplug(path);
    }

    void scanFindsThePlotter()
    {
        SimulatedPlotter machine;
        // Hub and keyboard use other vendor ids; only the device with manufacturerVendorId should
        // become a plotter.
        const QString hub = add(0x1d6b, 0x0002, UsbShape::hub());
        const QString keyboard = add(0x046d, 0xc31c, UsbShape::keyboard());
        const QString plotter = add(manufacturerVendorId, 0x0001, UsbShape::plotter(), &machine);
        // Clears earlier events, so the Open count below covers only the pool's work.
        _recorder->clear();

        Pool rig(this);
        QSignalSpy raw(&rig.devices, &USBDevices::RawDeviceAdded);
        QSignalSpy added(&rig.pool, &Plotterpool::PlotterAdded);
        QSignalSpy removed(&rig.pool, &Plotterpool::PlotterRemoved);
        rig.pool.rescan();
        // Every listed device is reported raw, but only one plotter is added, with id 1.
        QCOMPARE(raw.size(), 3);
        QCOMPARE(idsOf(added), QList<int>{1});
        QCOMPARE(rig.pool.plotterById(1)->name(), QStringLiteral("Alder 24 S"));
        QCOMPARE(rig.pool.plotterById(1)->_template, rig.alder);
        // Non-plotters are never claimed; the plotter is claimed once while it is identified.
        QCOMPARE(_bus->claims(hub), 0);
        QCOMPARE(_bus->claims(keyboard), 0);
        QCOMPARE(_bus->claims(plotter), 1);
        QCOMPARE(_recorder->count(RecordingUsbBackend::Kind::Open), 1);

        // A second plotter arrives; the rescan removes the first and adds both anew.
        SimulatedPlotter second;
        // Same vendor and product as the first plotter, so only the library's device order tells
        // them apart.
        const QString other = add(manufacturerVendorId, 0x0001, UsbShape::plotter(), &second);
        added.clear();
        rig.pool.rescan();
        QCOMPARE(idsOf(removed), QList<int>{1});
        // The removed id 1 is not reused; the two new plotters get 2 and 3.
        QCOMPARE(idsOf(added), (QList<int>{2, 3}));
        // Ids follow the library's order of the devices.
        QList<USBDevice*> plotterDevices;
        // Collects the plotter devices in the order devices() returns them.
        for (USBDevice* device : rig.devices.devices())
            if (device->vendorId() == manufacturerVendorId)
                plotterDevices << device;
        QCOMPARE(rig.pool.plotterById(2)->usbDevice(), plotterDevices[0]);
        QCOMPARE(rig.pool.plotterById(3)->usbDevice(), plotterDevices[1]);
        QCOMPARE(rig.messages.count(), 0);

        // Unplugging all four brings _listed back to its value before the test.
        for (const QString& path : {hub, keyboard, plotter, other})
            unplug(path);
    }

    void queryWithLateAnswersAndLineBreaks()
    {
        SimulatedPlotter machine;
        // The plotter answers one question late and ends lines with CR LF; the query must still
        // parse every value.
        machine.setLateByOne(true);
        machine.setCrLf(true);
        const QString path = add(manufacturerVendorId, 0x0001, UsbShape::plotter(), &machine);
        RecordingMessageService messages;
        USBDevices devices(services(&messages));
        devices.init();
        devices.scan();
        // A bare Plotter over the first listed device, with no pool or template.
        Plotter plotter(devices.devices().first());
        QVERIFY(plotter.queryConfiguration());
        // Pins the total bytes the query sends, so any extra or missing question changes this
        // count.
        QCOMPARE(machine.receivedCount(), qint64(18));
        QCOMPARE(plotter.deviceName(), QStringLiteral("Korvex / Alder 24 S"));
        QCOMPARE(plotter.firmware(), QStringLiteral("1.05 / 2019 A;"));
        QCOMPARE(plotter.speed(), 20);
        QCOMPARE(plotter.force(), 80);
        QCOMPARE(plotter.offset(), 3);
        QCOMPARE(plotter.quality(), 1);
        QVERIFY(plotter.edgeSmoothing());
        QVERIFY(!plotter.unrollMedia());
        QCOMPARE(plotter.mediaType(), 0);
        QCOMPARE(plotter.mediaHeight(), 600);
        QCOMPARE(plotter.mediaWidth(), 750);
        QCOMPARE(messages.count(), 0);
        unplug(path);
    }

    // The one test in real time: about 14.6 s.
    void silentPlotter()
    {
        SimulatedPlotter machine;
        // The simulated plotter never answers, so the query has to exhaust its retries.
        machine.setSilent(true);
        const QString path = add(manufacturerVendorId, 0x0001, UsbShape::plotter(), &machine);
        RecordingMessageService messages;
        USBDevices devices(services(&messages));
        devices.init();
        devices.scan();
        // Clears events from scanning, so the counts below cover only the query.
        _recorder->clear();
        Plotter plotter(devices.devices().first());
        QVERIFY(!plotter.queryConfiguration());
        QCOMPARE(machine.questions().size(), 50);
        QCOMPARE(machine.receivedCount(), qint64(218));
        // The device is opened, closed and claimed four times during the query, each open matched
        // by a close.
        QCOMPARE(_recorder->count(RecordingUsbBackend::Kind::Open), 4);
        QCOMPARE(_recorder->count(RecordingUsbBackend::Kind::Close), 4);
        QCOMPARE(_bus->claims(path), 4);
        // A single box is shown after all retries, not one per attempt.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.calls().first().text,
                 QStringLiteral("Fehler: Der Plotter lieferte keine Daten."));
        unplug(path);
    }

    void fullJob()
    {
        SimulatedPlotter machine;
        const QString path = add(manufacturerVendorId, 0x0001, UsbShape::plotter(), &machine);
        Pool rig(this);
        rig.pool.rescan();
        Plotter* plotter = rig.pool.plotterById(1);
        QVERIFY(plotter);
        // Bytes received so far come from identification; the job comparison starts after this
        // offset.
        const qint64 queried = machine.receivedCount();

        QObject blocks;
        QList<Block*> job;
        // 2400 small blocks whose numbers vary with i, so a dropped or reordered block changes the
        // byte stream.
        for (int i = 0; i < 2400; ++i)
            job << new Block(QStringLiteral("PU%1,%2;PD%3,%4;").arg(i).arg(2 * i).arg(3 * i).arg(i % 97),
                             false, 0, 0, 0, 0, 0, &blocks);
        QString large;
        // Grows one block until it reaches 300 * 1024 characters and inserts it at index 1200, in
        // the middle of the job.
        for (int i = 0; large.size() < 300 * 1024; ++i)
            large += QStringLiteral("PD%1,%2;").arg(i % 40000).arg((i * 7) % 40000);
        job.insert(1200, new Block(large, false, 0, 0, 0, 0, 0, &blocks));

        // Starts with the bytes sendReportedSettings is expected to send, before any block.
        QByteArray expected("\x1b.C1;20;0:\x1b.C1;19;1:");
        QVERIFY(plotter->open());
        QVERIFY(plotter->sendReportedSettings());
        // The settings go out in their own open and close; the job then reopens the device.
        plotter->close();
        QVERIFY(plotter->open());
        for (Block* block : job) {
            const QByteArray bytes = block->bytes();
            expected += bytes;
            QVERIFY(plotter->write(bytes.constData(), bytes.size()));
        }
        plotter->close();
        // After the query, the plotter must have received the settings followed by every block, in
        // order and complete.
        QCOMPARE(machine.received().mid(int(queried)), expected);
        QCOMPARE(rig.messages.count(), 0);
        unplug(path);
    }

    void unplugDuringJob()
    {
        SimulatedPlotter machine;
        const QString path = add(manufacturerVendorId, 0x0001, UsbShape::plotter(), &machine);
        Pool rig(this);
        rig.pool.rescan();
        Plotter* plotter = rig.pool.plotterById(1);
        QVERIFY(plotter);
        // The plotter disconnects after 40000 more bytes, well before the 100000 written, so the
        // write fails part way.
        machine.setUnplugAfter(machine.receivedCount() + 40000);

        const QByteArray data(100000, 'x');
        QVERIFY(plotter->open());
        QVERIFY(!plotter->write(data.constData(), data.size()));
        plotter->close();
        QCOMPARE(rig.messages.calls().last().text,
                 withUsbError("Es konnten keine Daten zum Gerät gesendet werden.",
                              LIBUSB_ERROR_NO_DEVICE));

        // After the testbed drops the device, opening fails with the no-device error too.
        unplug(path);
        QVERIFY(!plotter->open());
        QCOMPARE(rig.messages.calls().last().text,
                 withUsbError("Das Gerät konnte nicht geöffnet werden.", LIBUSB_ERROR_NO_DEVICE));
        QSignalSpy added(&rig.pool, &Plotterpool::PlotterAdded);
        QSignalSpy removed(&rig.pool, &Plotterpool::PlotterRemoved);
        // The rescan removes plotter 1 and adds nothing; _listed is already balanced by the unplug
        // above.
        rig.pool.rescan();
        QCOMPARE(idsOf(removed), QList<int>{1});
        QCOMPARE(added.size(), 0);
    }
};

// A core application is enough here, since the message recorder shows no widgets.
QTEST_GUILESS_MAIN(TestUmockdev)
#include "tst_umockdev.moc"
