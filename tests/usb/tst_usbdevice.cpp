/*
 * Tests USBDevice over a fake libusb backend from FakeUsbFixture, whose counters (opens, closes,
 * configuration descriptors got and freed, transfers, violations) and recorder events show exactly
 * which library calls each open, read, write or close made. A SimulatedPlotter behind the fake
 * supplies answers and can throttle, stall, fail or unplug, and a fake clock lets the read tests
 * check how much time passed. Boxes go to a recording message service and are compared with the
 * texts built by noInfo and withUsbError. Tests cover endpoint choice by interface shape, failures
 * that must leave the device fully closed, which thread shows a box, and write slicing with
 * cancellation.
 */
#include "output/usb/usbdevice.h"
#include "output/usb/usbdevices.h"
#include "support/fakeusbfixture.h"
#include "support/logcapture.h"

#include <QThread>
#include <QtTest>

#include <atomic>

// Lets UsbShape be used as a QTest data column.
Q_DECLARE_METATYPE(UsbShape)

namespace {

using Kind = RecordingUsbBackend::Kind;

// The step number in parentheses tells which open check failed; the rows below use 1 for the
// configuration, 2 for the interface count, 3 for a missing alternate setting, 4 for a single
// endpoint and 5 for two OUT endpoints.
QString noInfo(int step)
{
    return QStringLiteral("Es konnten keine Informationen zu dem Gerät ermittelt werden.(%1)")
        .arg(step);
}

// Box texts expected for open, write and read failures; withUsbError adds the library error to
// them.
const char* const kOpen = "Das Gerät konnte nicht geöffnet werden.";
const char* const kWrite = "Es konnten keine Daten zum Gerät gesendet werden.";
const char* const kRead = "Es konnten keine Daten zum Gerät gesendet werden (2).";

// Repeats A to Z, so a shifted or truncated transfer shows up in comparisons; size 28 gives A to Z
// followed by AB.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('A' + i % 26);
    return bytes;
}

// USBDevice's read and write take unsigned char pointers.
const unsigned char* bytesOf(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// Everything that must hold after a failed open.
void checkClosedAfterFailure(FakeUsbFixture& bus, USBDevice* device)
{
    QVERIFY(!device->isOpen());
    // Every handle opened was closed and every configuration descriptor got was freed.
    QCOMPARE(bus.fake.opens(), bus.fake.closes());
    QCOMPARE(bus.fake.configsGot(), bus.fake.configsFreed());
    // After the failure, write must return false and read -1 without another transfer or box.
    const int boxes = bus.messages.count();
    const int transfers = bus.fake.transfers();
    const QByteArray data("IN;");
    QVERIFY(!device->write(bytesOf(data), data.size()));
    unsigned char buffer[16];
    QCOMPARE(device->read(buffer, sizeof buffer), -1);
    QCOMPARE(bus.fake.transfers(), transfers);
    QCOMPARE(bus.messages.count(), boxes);
}

} // namespace

class TestUsbDevice : public QObject
{
    Q_OBJECT

private slots:
    void openShapes_data()
    {
        QTest::addColumn<UsbShape>("shape");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");

        const QString success = QString::fromUtf8(libusb_error_name(0));
        // Expected IN 0x82 and OUT 0x01 even though the OUT comes first in the list.
        QTest::newRow("0x01, 0x82") << UsbShape::plotter({0x01, 0x82}) << true << QString()
                                    << 0x82 << 0x01;
        QTest::newRow("0x81, 0x02, 0x83") << UsbShape::plotter({0x81, 0x02, 0x83}) << true
                                          << QString() << 0x81 << 0x02;
        QTest::newRow("one endpoint") << UsbShape::plotter({0x01}) << false
                                      << noInfo(4) + "\nError: " + success << 0 << 0;
        QTest::newRow("two OUT endpoints") << UsbShape::plotter({0x01, 0x02}) << false
                                           << noInfo(5) << 0 << 0;
        // Duplicating the interface gives a shape with two interfaces, rejected at step 2.
        UsbShape twoInterfaces = UsbShape::plotter();
        twoInterfaces.interfaces.append(twoInterfaces.interfaces.first());
        QTest::newRow("two interfaces") << twoInterfaces << false
                                        << noInfo(2) + "\nError: " + success << 0 << 0;
        UsbShape noAlternates = UsbShape::plotter();
        // A single interface with no alternate setting is rejected at step 3.
        noAlternates.interfaces = {UsbShape::Interface{}};
        QTest::newRow("no alternate setting") << noAlternates << false
                                              << noInfo(3) + "\nError: " + success << 0 << 0;
        UsbShape noInterface = UsbShape::plotter();
        // No interface at all fails the same interface count check as two interfaces.
        noInterface.interfaces.clear();
        QTest::newRow("no interface") << noInterface << false
                                      << noInfo(2) + "\nError: " + success << 0 << 0;
    }

    void openShapes()
    {
        QFETCH(UsbShape, shape);
        QFETCH(bool, opened);
        QFETCH(QString, box);
        QFETCH(int, in);
        QFETCH(int, out);
        FakeUsbFixture bus;
        SimulatedPlotter plotter;
        USBDevice* device = bus.plotterDevice(&plotter, shape);
        QVERIFY(device);

        QCOMPARE(device->open(), opened);
        QCOMPARE(int(device->endpointIn()), in);
        QCOMPARE(int(device->endpointOut()), out);
        if (box.isEmpty()) {
            QCOMPARE(bus.messages.count(), 0);
            QVERIFY(device->isOpen());
            // A successful open records exactly three calls in this order: open, enabling
            // auto-detach (value 1), and claiming interface 0.
            const auto events = bus.recorder.events();
            QCOMPARE(events.size(), 3);
            QCOMPARE(events[0].kind, Kind::Open);
            QCOMPARE(events[1].kind, Kind::AutoDetach);
            QCOMPARE(events[1].value, 1);
            QCOMPARE(events[2].kind, Kind::Claim);
            QCOMPARE(events[2].value, 0);
            device->close();
            QCOMPARE(bus.fake.opens(), bus.fake.closes());
        } else {
            QCOMPARE(bus.messages.count(), 1);
            const auto call = bus.messages.calls().first();
            QCOMPARE(call.text, box);
            // A plain information box: empty title and only the OK button.
            QCOMPARE(call.title, QString());
            QCOMPARE(call.icon, QMessageBox::Information);
            QCOMPARE(call.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            checkClosedAfterFailure(bus, device);
        }
        // Configuration descriptors must balance on both the success and the failure path; any
        // violations the fake noticed are printed if not.
        QCOMPARE(bus.fake.configsGot(), bus.fake.configsFreed());
        QVERIFY2(bus.fake.violations().isEmpty(), qPrintable(bus.fake.violations().join('\n')));
    }

    // Each row fails a different open step; a configuration failure is step 1 with the library's
    // error name appended.
    void openFailures_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("box");
        QTest::newRow("config NOT_FOUND")
            << "config" << int(LIBUSB_ERROR_NOT_FOUND)
            << noInfo(1) + "\nError: " + libusb_error_name(LIBUSB_ERROR_NOT_FOUND);
        QTest::newRow("claim BUSY")
            << "claim" << int(LIBUSB_ERROR_BUSY)
            << withUsbError("Das Gerät(Interface) konnte nicht geöffnet werden.", LIBUSB_ERROR_BUSY);
        QTest::newRow("open ACCESS") << "open" << int(LIBUSB_ERROR_ACCESS)
                                     << withUsbError(kOpen, LIBUSB_ERROR_ACCESS);
    }

    void openFailures()
    {
        QFETCH(QString, where);
        QFETCH(int, code);
        QFETCH(QString, box);
        FakeUsbFixture bus;
        SimulatedPlotter plotter;
        USBDevice* device = bus.plotterDevice(&plotter);
        // Injects the error code into the configuration lookup, the interface claim or the open
        // itself.
        if (where == "config")
            bus.fake.setConfigResult(device->device(), code);
        else if (where == "claim")
            bus.fake.setClaimResult(device->device(), code);
        else
            bus.fake.setOpenResult(device->device(), code);

        QVERIFY(!device->open());
        QCOMPARE(bus.messages.count(), 1);
        QCOMPARE(bus.messages.calls().first().text, box);
        checkClosedAfterFailure(bus, device);
        QVERIFY(bus.fake.violations().isEmpty());
    }

    // A failed open leaves nothing behind: the next open works.
    void openAgainAfterFailure()
    {
        FakeUsbFixture bus;
        SimulatedPlotter plotter;
        USBDevice* device = bus.plotterDevice(&plotter);
        bus.fake.setClaimResult(device->device(), LIBUSB_ERROR_BUSY);
        QVERIFY(!device->open());
        bus.fake.setClaimResult(device->device(), LIBUSB_SUCCESS);
        QVERIFY(device->open());
        QVERIFY(device->open());   // closes the open handle first
        device->close();
        // Three opens (the failed one and two successful ones) and three closes: the failed open
        // releases its handle, the second open closes the first, and close ends the last.
        QCOMPARE(bus.fake.opens(), 3);
        QCOMPARE(bus.fake.closes(), 3);
        QVERIFY(bus.fake.violations().isEmpty());
    }

    // On the GUI thread, NOT_SUPPORTED turns into a Yes/No question with No as default; answering
    // No starts no process and does not quit the application.
    void notSupportedOnGuiThreadAnsweredNo()
    {
        FakeUsbFixture bus;
        SimulatedPlotter plotter;
        USBDevice* device = bus.plotterDevice(&plotter);
        bus.fake.setOpenResult(device->device(), LIBUSB_ERROR_NOT_SUPPORTED);
        // The recording service returns this answer when the box is shown.
        bus.messages.enqueueAnswer(QMessageBox::No);

        QVERIFY(!device->open());
        QCOMPARE(bus.messages.count(), 1);
        const auto call = bus.messages.calls().first();
        QCOMPARE(call.text,
                 QStringLiteral("Das Gerät konnte nicht geöffnet werden, da der notwendige Treiber "
                                "noch nicht installiert ist. Soll der Treiber nun installiert "
                                "werden? Danach erfolgt ein Neustart von Zolvane."));
        QCOMPARE(call.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(call.defaultButton, QMessageBox::No);
        QCOMPARE(call.title, QString());
        QVERIFY(bus.processes.starts().isEmpty());
        QCOMPARE(bus.application.quits(), 0);
        checkClosedAfterFailure(bus, device);
    }

    // Off the GUI thread the same error gives only a plain OK box with the library error, with no
    // driver question and no process started.
    void notSupportedOnWorkerThreadAsksNothing()
    {
        FakeUsbFixture bus;
        SimulatedPlotter plotter;
        USBDevice* device = bus.plotterDevice(&plotter);
        bus.fake.setOpenResult(device->device(), LIBUSB_ERROR_NOT_SUPPORTED);

        bool opened = true;
        // QTRY_VERIFY processes events until the worker is done; opened is read only after wait().
        QThread* worker = QThread::create([&] { opened = device->open(); });
        worker->start();
        QTRY_VERIFY(worker->isFinished());
        worker->wait();
        delete worker;

        QVERIFY(!opened);
        QCOMPARE(bus.messages.count(), 1);
        QCOMPARE(bus.messages.calls().first().text,
                 withUsbError(kOpen, LIBUSB_ERROR_NOT_SUPPORTED));
        QCOMPARE(bus.messages.calls().first().buttons,
                 QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(bus.processes.starts().isEmpty());
    }

    // A box asked for on a worker thread is shown by the GUI thread while the worker waits.
    void workerMessageShownOnGuiThread()
    {
        // Replaces the message service: it records which thread showed the box and the number of
        // backend events before and after spinning events for about 100 ms, then returns the
        // default button.
        struct Presenter : MessageService {
            RecordingUsbBackend* recorder = nullptr;
            QThread* thread = nullptr;
            int eventsBefore = -1;
            int eventsAfter = -1;
            QMessageBox::StandardButton show(QMessageBox::Icon, const QString&, const QString&,
                                             QMessageBox::StandardButtons,
                                             QMessageBox::StandardButton defaultButton,
                                             QWidget*) override
            {
                thread = QThread::currentThread();
                eventsBefore = recorder->events().size();
                // Keep the box "open" a while; the worker must not move on meanwhile.
                for (int i = 0; i < 20; ++i) {
                    QCoreApplication::processEvents();
                    QThread::msleep(5);
                }
                eventsAfter = recorder->events().size();
                return defaultButton;
            }
        } presenter;

        FakeUsbFixture bus;
        presenter.recorder = &bus.recorder;
        // Copies the fixture's services and replaces only the message service, so the fixture's
        // own recorder must stay empty.
        UsbServices services = bus.services;
        services.messages = &presenter;
        USBDevices devices(services);
        SimulatedPlotter plotter;
        // The plotter is added before init and scan, so the scan lists it.
        bus.fake.addPlotter(&plotter);
        devices.init();
        devices.scan();
        USBDevice* device = devices.devices().first();
        // An open error forces a box while the worker is inside open().
        bus.fake.setOpenResult(device->device(), LIBUSB_ERROR_ACCESS);

        // Atomics because the worker writes these while the GUI thread polls them.
        std::atomic<bool> opened{true};
        std::atomic<bool> returned{false};
        QThread* worker = QThread::create([&] {
            opened = device->open();
            returned = true;
        });
        worker->start();
        // This loop processes events on the GUI thread, which is where the box requested by the
        // worker gets shown.
        QTRY_VERIFY(returned.load());
        worker->wait();
        delete worker;

        QVERIFY(!opened.load());
        QCOMPARE(presenter.thread, QThread::currentThread());
        QVERIFY(presenter.eventsBefore > 0);
        // Equal counts show the worker made no library call while the box was up.
        QCOMPARE(presenter.eventsAfter, presenter.eventsBefore);
        QCOMPARE(bus.recorder.events().size(), presenter.eventsAfter);
        // The first recorded call was made on the worker thread, not on the GUI thread.
        QVERIFY(bus.recorder.events().first().thread != QThread::currentThread());
        QCOMPARE(bus.messages.count(), 0);
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("queued");
        QTest::addColumn<bool>("thenTimeout");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("result");
        QTest::addColumn<qint64>("clock");
        QTest::addColumn<QString>("box");
        // Queued data is returned at once without the fake clock moving.
        QTest::newRow("24 bytes") << QByteArray(24, 'x') << false << 0 << 24 << qint64(0)
                                  << QString();
        // With nothing queued the read returns 0 after 200 ms on the fake clock.
        QTest::newRow("silent") << QByteArray() << false << 0 << 0 << qint64(200) << QString();
        // Returns the 17 bytes queued before the timeout, again after 200 ms on the fake clock.
        QTest::newRow("17 then timeout") << QByteArray(17, 'y') << true << 0 << 17
                                         << qint64(200) << QString();
        // An IO error gives -1 and a read box.
        QTest::newRow("IO error") << QByteArray() << false << int(LIBUSB_ERROR_IO) << -1
                                  << qint64(0) << withUsbError(kRead, LIBUSB_ERROR_IO);
    }

    void read()
    {
        QFETCH(QByteArray, queued);
        QFETCH(QString, box);
        QFETCH(bool, thenTimeout);
        QFETCH(int, error);
        QFETCH(int, result);
        QFETCH(qint64, clock);
        FakeUsbFixture bus;
        SimulatedPlotter plotter;
        USBDevice* device = bus.plotterDevice(&plotter);
        QVERIFY(device->open());
        if (!queued.isEmpty())
            plotter.queueIn(queued, thenTimeout);
        plotter.setInError(error);

        unsigned char buffer[1000] = {};
        QCOMPARE(device->read(buffer, 999), result);
        // Compares only the first queued.size() bytes; the zeroed buffer makes the empty rows
        // compare empty.
        QCOMPARE(QByteArray(reinterpret_cast<char*>(buffer), queued.size()), queued);
        QCOMPARE(bus.fake.clock()->now(), clock);
        QCOMPARE(bus.messages.count(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QCOMPARE(bus.messages.calls().first().text, box);
        // Each read is a single transfer on IN endpoint 0x82, whatever its outcome.
        const auto transfers = bus.recorder.events(Kind::Transfer);
        QCOMPARE(transfers.size(), 1);
        QCOMPARE(transfers.first().value, 0x82);
    }

    // A read before open returns -1 with no transfer and no box.
    void readNotOpen()
    {
        FakeUsbFixture bus;
        SimulatedPlotter plotter;
        USBDevice* device = bus.plotterDevice(&plotter);
        unsigned char buffer[8];
        QCOMPARE(device->read(buffer, sizeof buffer), -1);
        QCOMPARE(bus.fake.transfers(), 0);
        QCOMPARE(bus.messages.count(), 0);
    }

    void write_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("throttle");
        QTest::addColumn<qint64>("stallUntil");
        QTest::addColumn<bool>("stallForever");
        QTest::addColumn<int>("cancelAfter");   // timed-out slices before the predicate says yes
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("box");
        // 1000 bytes accepted in a single call.
        QTest::newRow("accepted at once") << 1000 << 0 << qint64(0) << false << -1 << false << true
                                          << 1 << QString();
        // With 1000 bytes accepted per call, 10000 bytes take 10 calls.
        QTest::newRow("throttled 1000 per call") << 10000 << 1000 << qint64(0) << false << -1
                                                 << false << true << 10 << QString();
        // Stalled until 5000 ms: ten calls time out and the eleventh takes all 3000 bytes.
        QTest::newRow("stalls 5000 ms") << 3000 << 0 << qint64(5000) << false << -1 << false
                                        << true << 11 << QString();
        // A permanent stall ends when the predicate says yes on its third ask: three calls, false,
        // and no box.
        QTest::newRow("stalled, cancelled") << 3000 << 0 << qint64(0) << true << 3 << false
                                            << false << 3 << QString();
        // Cancelling at the first ask does not stop a write that is still moving data; all 10
        // calls run and it succeeds.
        QTest::newRow("moving, cancel asked for: finished") << 10000 << 1000 << qint64(0) << false
                                                             << 0 << false << true << 10
                                                             << QString();
        // A pipe error ends the write after one call with a write box.
        QTest::newRow("pipe") << 100 << 0 << qint64(0) << false << -1 << true << false << 1
                              << withUsbError(kWrite, LIBUSB_ERROR_PIPE);
    }

    void write()
    {
        QFETCH(int, size);
        QFETCH(int, cancelAfter);
        QFETCH(int, throttle);
        QFETCH(qint64, stallUntil);
        QFETCH(bool, stallForever);
        QFETCH(bool, pipe);
        QFETCH(bool, result);
        QFETCH(int, calls);
        QFETCH(QString, box);
        FakeUsbFixture bus;
        SimulatedPlotter plotter;
        USBDevice* device = bus.plotterDevice(&plotter);
        QVERIFY(device->open());
        plotter.setThrottle(throttle);
        plotter.setStallUntil(stallUntil);
        plotter.setStallForever(stallForever);
        plotter.setOutError(pipe ? LIBUSB_ERROR_PIPE : 0);

        const QByteArray data = pattern(size);
        int asked = 0;
        // An empty predicate when cancelAfter is -1, so the write is never cancelled.
        CancelPredicate cancel;
        if (cancelAfter >= 0)
            cancel = [&] { return ++asked >= cancelAfter; };
        QCOMPARE(device->write(bytesOf(data), data.size(), cancel), result);

        const auto transfers = bus.recorder.events(Kind::Transfer);
        QCOMPARE(transfers.size(), calls);
        // Every transfer except the last must end in a timeout; with a single transfer nothing is
        // checked.
        for (int i = 0; i + 1 < transfers.size(); ++i)
            QCOMPARE(transfers[i].result, int(LIBUSB_ERROR_TIMEOUT));
        // A successful write must deliver the whole pattern, in order.
        if (result)
            QCOMPARE(plotter.received(), data);
        QCOMPARE(bus.messages.count(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QCOMPARE(bus.messages.calls().first().text, box);
    }

    // A write before open fails with no transfer and no box.
    void writeNotOpen()
    {
        FakeUsbFixture bus;
        SimulatedPlotter plotter;
        USBDevice* device = bus.plotterDevice(&plotter);
        const QByteArray data("PU;");
        QVERIFY(!device->write(bytesOf(data), data.size()));
        QCOMPARE(bus.fake.transfers(), 0);
        QCOMPARE(bus.messages.count(), 0);
    }

    void unplugDuringWrite()
    {
        FakeUsbFixture bus;
        SimulatedPlotter plotter;
        USBDevice* device = bus.plotterDevice(&plotter);
        QVERIFY(device->open());
        plotter.setThrottle(1000);
        // Throttled to 1000 bytes per call and unplugged after 4000, so the fourth call is the
        // last one that delivers data.
        plotter.setUnplugAfter(4000);

        const QByteArray data = pattern(10000);
        QVERIFY(!device->write(bytesOf(data), data.size()));
        QCOMPARE(plotter.received(), data.left(4000));
        QCOMPARE(bus.messages.count(), 1);
        QCOMPARE(bus.messages.calls().first().text, withUsbError(kWrite, LIBUSB_ERROR_NO_DEVICE));

        // Once unplugged, reopening fails with the no-device error, and handles still balance.
        device->close();
        QVERIFY(!device->open());
        QCOMPARE(bus.messages.calls().last().text, withUsbError(kOpen, LIBUSB_ERROR_NO_DEVICE));
        QCOMPARE(bus.fake.opens(), bus.fake.closes());
    }

    // Closing a device that was never opened logs nothing and makes no close call.
    void closeNeverOpened()
    {
        FakeUsbFixture bus;
        SimulatedPlotter plotter;
        USBDevice* device = bus.plotterDevice(&plotter);
        LogCapture log;
        device->close();
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(bus.recorder.count(Kind::Close), 0);
    }

    void diagnosticLinesOncePerWrite()
    {
        FakeUsbFixture bus;
        SimulatedPlotter plotter;
        USBDevice* device = bus.plotterDevice(&plotter);
        QVERIFY(device->open());
        plotter.setThrottle(100);
        const QByteArray data = pattern(1000);
        LogCapture log;
        QVERIFY(device->write(bytesOf(data), data.size()));
        // Ten throttled transfers give only two log lines, so diagnostics come per write and not
        // per transfer.
        QCOMPARE(log.lines().size(), 2);
        device->close();
        QVERIFY(log.contains(QStringLiteral("USB device closed")));
    }
};

// A full application, since the message service API takes QMessageBox values and a QWidget parent.
QTEST_MAIN(TestUsbDevice)
#include "tst_usbdevice.moc"
