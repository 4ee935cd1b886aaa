/*
 * Tests the plotter pool against a fake USB bus. Each test builds a PoolRig, puts simulated
 * plotters and other devices on the bus and calls rescan(). It then checks the PlotterAdded and
 * PlotterRemoved signals, the ids they carry, the pool's count and lookups by id. Ids keep rising
 * across rescans and are never handed out twice. A device that fails identification still enters
 * the pool, announced with id -1, and its id is used up anyway. The last test covers how
 * setInstance swaps the process-wide pool.
 */
#include "output/usb/plotterpool.h"

#include "model/plottertemplate.h"
#include "support/fakeusbfixture.h"
#include "support/logcapture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Kind = RecordingUsbBackend::Kind;

// Reads the id of the Plotter in each recorded emission, in the order the signals fired, so whole
// sequences such as {2, 1} can be compared.
QList<int> idsOf(const QSignalSpy& spy)
{
    QList<int> ids;
    for (const QList<QVariant>& arguments : spy)
        ids << arguments.first().value<Plotter*>()->id();
    return ids;
}

// A pool over a fake bus, identifying against one template, "Alder 24 S".
struct PoolRig {
    FakeUsbFixture bus;
    QObject owner;
    // Starts null and is only set in the constructor body, after the pool exists; the lambda reads
    // it through this on every call, so it sees the template once created.
    PlotterTemplate* alder = nullptr;
    // Declared after bus and owner, so it is built after them and destroyed before them, while the
    // devices it was given still exist.
    Plotterpool pool;

    PoolRig()
        : pool(&bus.devices, [this] { return QList<PlotterTemplate*>{alder}; })
    {
        alder = new PlotterTemplate(&owner);
        alder->_name = QStringLiteral("Alder 24 S");
        alder->_protocol = 1;
        // Called only after alder is set, so any template lookup during init already sees "Alder
        // 24 S".
        pool.init();
    }
};

} // namespace

class TestPlotterpool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy stores signal arguments as QVariants, which needs these pointer types
        // registered before any spy is made.
        qRegisterMetaType<Plotter*>();
        qRegisterMetaType<USBDevice*>();
    }

    void firstScanFindsThePlotterOnly()
    {
        PoolRig rig;
        SimulatedPlotter machine;
        rig.bus.fake.addHub();
        rig.bus.fake.addKeyboard();
        rig.bus.fake.addPlotter(&machine);
        // Counts every device the bus reports, hub and keyboard included, against the single
        // plotter the pool keeps.
        QSignalSpy raw(&rig.bus.devices, &USBDevices::RawDeviceAdded);
        QSignalSpy added(&rig.pool, &Plotterpool::PlotterAdded);
        // Stays -1 unless PlotterAdded fires; the handler snapshots how many questions the machine
        // had been asked at that moment.
        int questionsAtSignal = -1;
        connect(&rig.pool, &Plotterpool::PlotterAdded,
                [&] { questionsAtSignal = machine.questions().size(); });
        LogCapture log;
        rig.pool.rescan();

        QCOMPARE(raw.size(), 3);
        QCOMPARE(idsOf(added), QList<int>{1});
        QCOMPARE(rig.pool.count(), 1);
        QCOMPARE(questionsAtSignal, 3);   // queried before it was announced
        QCOMPARE(rig.pool.plotterById(1)->name(), QStringLiteral("Alder 24 S"));
        // The only device opened was the plotter.
        QCOMPARE(rig.bus.recorder.count(Kind::Open), 1);
        // QString::arg writes the numbers in decimal, so the expected text holds 7531 and 2, not
        // hex digits.
        QVERIFY(log.contains(QStringLiteral("New Device: vendorID: %1 productID: %2")
                                 .arg(0x1d6b)
                                 .arg(0x0002)));
        QCOMPARE(log.count(QStringLiteral("OK")), 1);
    }

    // A second rescan drops every plotter, newest first, and announces the same devices again
    // under ids 3 and 4, each wrapped in a new USBDevice over the same underlying device.
    void rescanGivesNewIds()
    {
        PoolRig rig;
        SimulatedPlotter m1, m2;
        rig.bus.fake.addPlotter(&m1);
        rig.bus.fake.addPlotter(&m2);
        QSignalSpy added(&rig.pool, &Plotterpool::PlotterAdded);
        QSignalSpy removed(&rig.pool, &Plotterpool::PlotterRemoved);
        rig.pool.rescan();
        QCOMPARE(idsOf(added), (QList<int>{1, 2}));
        Plotter* first = rig.pool.plotterById(1);
        Plotter* second = rig.pool.plotterById(2);
        USBDevice* firstDevice = first->usbDevice();

        // Cleared so the next check sees only the second scan's additions; removed is still empty
        // at this point.
        added.clear();
        rig.pool.rescan();
        QCOMPARE(idsOf(removed), (QList<int>{2, 1}));
        QCOMPARE(idsOf(added), (QList<int>{3, 4}));
        QCOMPARE(rig.pool.plotterById(1), nullptr);
        Plotter* third = rig.pool.plotterById(3);
        QVERIFY(third->usbDevice() != firstDevice);
        QCOMPARE(third->usbDevice()->device(), firstDevice->device());
        // The removed plotters still work.
        QCOMPARE(first->name(), QStringLiteral("Alder 24 S"));
        QVERIFY(second->queryConfiguration());
        // Neither scan nor the query on a plotter already removed from the pool broke any rule the
        // fake bus checks.
        QVERIFY(rig.bus.fake.violations().isEmpty());
    }

    void unknownModelUsesUpAnId()
    {
        PoolRig rig;
        SimulatedPlotter unknown, known;
        // The state is copied, changed and set back, so only the model answer differs from the
        // default machine.
        SimulatedPlotter::State state = unknown.state();
        state.model = "Birch 60";
        unknown.setState(state);
        rig.bus.fake.addPlotter(&unknown);
        rig.bus.fake.addPlotter(&known);
        QSignalSpy added(&rig.pool, &Plotterpool::PlotterAdded);
        rig.pool.rescan();
        // The unknown model is announced with id -1 but still uses up id 1, so the known plotter
        // after it gets 2.
        QCOMPARE(idsOf(added), (QList<int>{-1, 2}));
        QCOMPARE(rig.pool.count(), 2);
        QCOMPARE(added.first().first().value<Plotter*>()->name(), QString());
    }

    void emptyBusRemovesAll()
    {
        PoolRig rig;
        SimulatedPlotter m1, m2;
        libusb_device* d1 = rig.bus.fake.addPlotter(&m1);
        libusb_device* d2 = rig.bus.fake.addPlotter(&m2);
        rig.pool.rescan();
        rig.bus.fake.removeDevice(d1);
        rig.bus.fake.removeDevice(d2);
        QSignalSpy added(&rig.pool, &Plotterpool::PlotterAdded);
        QSignalSpy removed(&rig.pool, &Plotterpool::PlotterRemoved);
        rig.pool.rescan();
        // Both plotters go, newest id first, as in a plain rescan, and nothing is announced in
        // their place.
        QCOMPARE(idsOf(removed), (QList<int>{2, 1}));
        QCOMPARE(added.size(), 0);
        QCOMPARE(rig.pool.count(), 0);
    }

    void failedQueryIsStillAdded()
    {
        PoolRig rig;
        SimulatedPlotter machine;
        machine.setSilent(true);
        rig.bus.fake.addPlotter(&machine);
        QSignalSpy added(&rig.pool, &Plotterpool::PlotterAdded);
        rig.pool.rescan();
        // A machine that never answers is still announced, with id -1, and leaves exactly one
        // message on the fixture.
        QCOMPARE(idsOf(added), QList<int>{-1});
        QCOMPARE(rig.bus.messages.count(), 1);
    }

    // A set pool is the process-wide one until it is replaced, unset or destroyed.
    void setInstanceReplacesTheProcessWidePool()
    {
        // Held on the heap so it can be destroyed mid-test while its pool is the set instance.
        QScopedPointer<PoolRig> first(new PoolRig);
        PoolRig second;
        Plotterpool::setInstance(&first->pool);
        QCOMPARE(Plotterpool::instance(), &first->pool);
        Plotterpool::setInstance(&second.pool);
        QCOMPARE(Plotterpool::instance(), &second.pool);
        Plotterpool::setInstance(&first->pool);
        // Destroying the set pool makes instance() fall back to a built-in pool, distinct from
        // both rigs and the same on every call.
        first.reset();
        Plotterpool* builtIn = Plotterpool::instance();
        QVERIFY(builtIn != &second.pool);
        QCOMPARE(Plotterpool::instance(), builtIn);
        Plotterpool::setInstance(&second.pool);
        QCOMPARE(Plotterpool::instance(), &second.pool);
        // Passing null returns to that same built-in pool.
        Plotterpool::setInstance(nullptr);
        QCOMPARE(Plotterpool::instance(), builtIn);
    }
};

QTEST_MAIN(TestPlotterpool)
#include "tst_plotterpool.moc"
