#pragma once

// Test harness of the main window: presets from tests/app/data/presets.xml made process-wide,
// a fake USB bus with a plotter pool over it (also process-wide), and the window itself.

#include "app/mainwindow.h"
#include "app/mainwindowform.h"
#include "output/usb/plotterpool.h"
#include "support/fakeusbfixture.h"

#include <QMap>
#include <QScopedPointer>
#include <QStringList>

#include <list>

class Document;
class WarningGuard;
class ZolvanePresets;

namespace mainwindowrig {

// Organisation and application names, the fixture presets made process-wide, the zolvane.*
// log switched off. Call from initTestCase().
void initProcess(const char* applicationName);
ZolvanePresets* presets();
// Loads the fixture presets into the process-wide instance again (after a test loaded others).
void reloadFixturePresets();

// The folders of .qm files: the shipped ones, and the test sets ("sparse": de without
// "Laden", en, fr; "german": de alone; "italian": de and it).
QString shippedQmFolder();
QString testQmFolder(const char* set);

// What a guard caught that no main-window test may cause: broken signal-slot connections and
// threads destroyed while running.
QStringList faultWarnings(const WarningGuard& guard);

// A small transfer text of one layer "A" with a 200 x 100 mm rectangle.
QStringList rectangleTransferText();

} // namespace mainwindowrig

// One per test function: destroys window, pool and bus in that order and unloads translations.
class MainWindowRig
{
public:
    MainWindowRig();
    ~MainWindowRig();

    // A simulated plotter on the bus (model name as given), found by the next scan.
    SimulatedPlotter* addPlotter(const QByteArray& model = "Alder 24 S");
    // Takes the plotter off the bus (a scan notices it).
    void unplug(SimulatedPlotter* machine);
    // The bus device of a plotter added here (for injected failures).
    libusb_device* deviceOf(SimulatedPlotter* machine) const { return _devices.value(machine); }

    MainWindow* create(const QStringList& transferText = QStringList());
    // Creates (if needed) and shows the window; waits for the delayed step (the bus was scanned).
    void showAndWaitForScan();
    // The first start with one "Alder 24 S" on the bus, ending with plotter 1 bound; the
    // plotter, or null when it did not get bound.
    SimulatedPlotter* startBound(const QStringList& transferText = QStringList());

    MainWindow* window() const { return _window.data(); }
    Ui_MainWindow* ui() const { return _window->form(); }
    Document* document() const { return _window->document(); }
    FakeUsbFixture& usb() { return _usb; }
    Plotterpool& pool() { return _pool; }
    // The OUT transfers since the last clear, as byte arrays.
    QList<QByteArray> outTransfers() const;

private:
    std::list<SimulatedPlotter> _machines;   // outlive the bus
    QMap<SimulatedPlotter*, libusb_device*> _devices;
    FakeUsbFixture _usb;
    Plotterpool _pool;
    QScopedPointer<MainWindow> _window;
};
