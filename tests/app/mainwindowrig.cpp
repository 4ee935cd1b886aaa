/*
 * Sets up the main-window tests process-wide and runs one rig per test. initProcess switches the
 * zolvane log off, names the organisation and application, and loads the fixture presets once into
 * a shared instance owned by the application object. Each MainWindowRig clears the stored
 * settings, installs its plotter pool as the process-wide pool, and puts simulated plotters on and
 * off the fake bus. It builds the window and waits for its first bus scan. Its destructor undoes
 * this in reverse: the window first, then the pool instance, the translators and the job-running
 * flag.
 */
#include "mainwindowrig.h"

#include "app/translators.h"
#include "model/transfertext.h"
#include "model/zolvanepresets.h"
#include "output/jobrun/jobactivity.h"
#include "support/warningguard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

namespace mainwindowrig {

void initProcess(const char* applicationName)
{
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    QCoreApplication::setOrganizationName(QStringLiteral("ZolvaneTest"));
    QCoreApplication::setApplicationName(QString::fromLatin1(applicationName));
    // Registered so that Plotter pointers can travel in queued signal connections and in QVariant
    // values.
    qRegisterMetaType<Plotter*>();
    // Called here so that the shared presets exist before the first test function runs.
    presets();
}

namespace {

QByteArray fixturePresetsBytes()
{
    QFile file(QStringLiteral(ZOLVANE_TEST_DATA_DIR "/presets.xml"));
    // When the file cannot be opened, this is an empty array, and that is what loadFromData then
    // receives.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

ZolvanePresets* presets()
{
    // The lambda runs only on the first call, and every later call returns the same object. Its
    // parent is the application object, so it lives until the application goes.
    static ZolvanePresets* loaded = [] {
        auto* presets = new ZolvanePresets(QCoreApplication::instance());
        presets->loadFromData(fixturePresetsBytes());
        ZolvanePresets::setInstance(presets);
        return presets;
    }();
    return loaded;
}

void reloadFixturePresets()
{
    // Reloads into the same object, so pointers to the shared presets held elsewhere stay valid.
    presets()->loadFromData(fixturePresetsBytes());
}

QString shippedQmFolder()
{
    return QStringLiteral(ZOLVANE_SHIPPED_QM_DIR);
}

QString testQmFolder(const char* set)
{
    return QStringLiteral(ZOLVANE_TEST_QM_DIR "/") + QLatin1String(set);
}

QStringList faultWarnings(const WarningGuard& guard)
{
    // Built once for all calls. A warning counts when it contains either alternative.
    static const QRegularExpression faults(
        QStringLiteral("QObject::connect: No such|QThread: Destroyed while thread is still running"));
    return guard.warnings().filter(faults);
}

QStringList rectangleTransferText()
{
    return readTransferFile(QStringLiteral(ZOLVANE_TEST_DATA_DIR "/rectangle.zvj"));
}

} // namespace mainwindowrig

MainWindowRig::MainWindowRig()
    : _pool(&_usb.devices, &presetPlotterTemplates)
{
    // Wipes the stored settings under the names set by initProcess, so each test starts from none.
    QSettings().clear();
    Plotterpool::setInstance(&_pool);
}

MainWindowRig::~MainWindowRig()
{
    // The window goes before the pool stops being the shared instance, because it may still reach
    // the pool while it is destroyed.
    _window.reset();
    Plotterpool::setInstance(nullptr);
    deleteTranslators();
    JobActivity::instance()->setRunning(false);
}

SimulatedPlotter* MainWindowRig::addPlotter(const QByteArray& model)
{
    // A std::list keeps each plotter's address fixed as more are added, so the returned pointer
    // and the map key stay valid.
    _machines.emplace_back();
    SimulatedPlotter* machine = &_machines.back();
    SimulatedPlotter::State state = machine->state();
    state.model = model;
    machine->setState(state);
    _devices.insert(machine, _usb.fake.addPlotter(machine));
    return machine;
}

void MainWindowRig::unplug(SimulatedPlotter* machine)
{
    _usb.fake.removeDevice(_devices.take(machine));
}

MainWindow* MainWindowRig::create(const QStringList& transferText)
{
    _window.reset(new MainWindow(transferText, false, nullptr));
    return _window.data();
}

void MainWindowRig::showAndWaitForScan()
{
    if (!_window)
        create();
    // The count taken before show() lets the wait detect a new device-list call, which is the
    // scan. The test fails after 5 seconds without one.
    const int before = _usb.fake.deviceListCalls();
    _window->show();
    QTRY_VERIFY_WITH_TIMEOUT(_usb.fake.deviceListCalls() > before, 5000);
}

SimulatedPlotter* MainWindowRig::startBound(const QStringList& transferText)
{
    SimulatedPlotter* machine = addPlotter();
    create(transferText);
    showAndWaitForScan();
    QElapsedTimer timer;
    timer.start();
    // Polls every 20 ms for up to 5 seconds. A bound plotter with an id other than 1 gives null,
    // as does no binding at all.
    while (timer.elapsed() < 5000) {
        QTest::qWait(20);
        if (_window->boundPlotter())
            return _window->boundPlotter()->id() == 1 ? machine : nullptr;
    }
    return nullptr;
}

QList<QByteArray> MainWindowRig::outTransfers() const
{
    QList<QByteArray> out;
    const auto events = _usb.recorder.events(RecordingUsbBackend::Kind::Transfer);
    for (const auto& event : events) {
        // Bit 0x80 marks the device-to-host direction in USB endpoint addresses, so only the
        // events without it are kept.
        if (!(event.value & 0x80))
            out << event.bytes;
    }
    return out;
}
