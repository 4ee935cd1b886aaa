// The device box and the "Plotter" tab on a fake bus, through the real USB layer, plotter and
// pool: first start, binding, rescans, unplugging, limits and the plotter-only settings.

#include "mainwindowrig.h"

#include "model/document.h"
#include "model/plottertemplate.h"
#include "model/zolvanepresets.h"
#include "output/jobrun/jobactivity.h"
#include "output/usb/plotter.h"
#include "support/environmentguard.h"
#include "support/logcapture.h"

#include <QTest>

namespace {

// The exact 20-byte transfer that a click on a plotter-only radio button must send first in each
// of its rounds (see userClickSendsSettings); it is compared byte for byte.
const QByteArray kSettingsOn = QByteArrayLiteral("\x1b.C1;20;1:\x1b.C1;19;1:");

// True only for these three exact byte strings; the tests use it to prove that no transfer other
// than these three went out.
bool isQuestion(const QByteArray& bytes)
{
    return bytes == "\x1b.R4:" || bytes == "\x1b.R1:" || bytes == "OH;";
}

// Linear search of the loaded presets by _name; the first match wins, and nullptr comes back when
// no template has that name.
PlotterTemplate* presetTemplate(const QString& name)
{
    for (PlotterTemplate* t : *mainwindowrig::presets()->plotterTemplates()) {
        if (t->_name == name)
            return t;
    }
    return nullptr;
}

// The item data of every entry as ints, in box order; the "no plotter" placeholder carries -1, and
// an entry without int data reads as 0.
QList<int> itemData(QComboBox* box)
{
    QList<int> data;
    for (int i = 0; i < box->count(); ++i)
        data << box->itemData(i).toInt();
    return data;
}

// Restores a preset template's maximum cut width when it ends.
struct MaxCutWidth {
    // The preset template whose limit is changed, and its width from before the change.
    PlotterTemplate* model;
    int saved;
    // The width is set at construction, so the object has to exist before the window reads the
    // template, and the old value comes back at scope exit.
    MaxCutWidth(const QString& name, int width) : model(presetTemplate(name)), saved(model->_maxCutWidth)
    {
        model->_maxCutWidth = width;
    }
    ~MaxCutWidth() { model->_maxCutWidth = saved; }
};

} // namespace

// Each slot builds its own MainWindowRig, so no window, bus or pool carries over from one test to
// the next.
class TestMainWindowPlotters : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test slot.
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_plotters"); }

    void firstStartWithOnePlotter();
    void bindingSendsNoSettings();
    void userClickSendsSettings();
    void mediaWidthWithinTheModelsLimit();
    void largerModelAfterSmallerOne();
    void rescanWhileBound();
    void unplugAndRescan();
    void radioWithoutPlotter();
    void unidentifiedDevice();
    void plotterGoneBeforeItsEntry();
    void silentAfterIdentification();
    void updateWaitsForTheJobRun();
    void presetsFilePath();
};

void TestMainWindowPlotters::firstStartWithOnePlotter()
{
    MainWindowRig rig;
    rig.addPlotter();
    rig.create();
    rig.window()->show();
    Ui_MainWindow* u = rig.ui();
    QCOMPARE(u->cbAusgabegeraet->count(), 1);
    QCOMPARE(u->cbAusgabegeraet->currentText(), QStringLiteral("No plotter found"));
    QCOMPARE(u->cbAusgabegeraet->currentData().toInt(), -1);
    // The placeholder shows until the scan finishes; QTRY polls the event loop for up to 5000 ms
    // until a plotter is bound.
    QTRY_VERIFY_WITH_TIMEOUT(rig.window()->boundPlotter(), 5000);

    QCOMPARE(u->cbAusgabegeraet->count(), 1);
    QCOMPARE(u->cbAusgabegeraet->currentText(), QStringLiteral("Alder 24 S"));
    QCOMPARE(u->cbAusgabegeraet->currentData().toInt(), 1);
    QCOMPARE(rig.window()->boundPlotter(), rig.pool().plotterById(1));
    // The material size 750 x 600 comes from the bound plotter and is passed on to the document.
    QCOMPARE(u->sbMaterialgroesseBreite->value(), 750);
    QCOMPARE(u->sbMaterialgroesseHoehe->value(), 600);
    QCOMPARE(rig.document()->materialWidth(), 750);
    QCOMPARE(rig.document()->materialHeight(), 600);
    QCOMPARE(u->sbParameterAndruck->minimum(), 10);
    QCOMPARE(u->sbParameterAndruck->maximum(), 400);
    QCOMPARE(u->sbParameterGeschwindigkeit->minimum(), 1);
    QCOMPARE(u->sbParameterGeschwindigkeit->maximum(), 80);
    QVERIFY(u->btnMaterialgroesseHoleWerte->isEnabled());
    QCOMPARE(u->leAktuelleEinstellungenGeraet->text(), QStringLiteral("Korvex / Alder 24 S"));
    QCOMPARE(u->leAktuelleEinstellungenFirmware->text(), QStringLiteral("1.05 / 2019 A;"));
    QCOMPARE(u->sbAktuelleEinstellungenAndruck->value(), 80);
    QCOMPARE(u->sbAktuelleEinstellungenGeschwindigkeit->value(), 20);
    QCOMPARE(u->sbAktuelleEinstellungenOffset->value(), 3);
    QCOMPARE(u->sbAktuelleEinstellungenQualitaet->value(), 1);
    QVERIFY(u->rbNurImPlotterMediumAbrollenAus->isChecked());
    QVERIFY(u->rbNurImPlotterKantenglaettenEin->isChecked());
    QVERIFY(u->rbNurImPlotterMedientypRolle->isChecked());
}

void TestMainWindowPlotters::bindingSendsNoSettings()
{
    MainWindowRig rig;
    SimulatedPlotter* machine = rig.addPlotter();
    rig.create();
    rig.window()->show();
    QTRY_VERIFY_WITH_TIMEOUT(rig.window()->boundPlotter(), 5000);
    // Everything sent from start-up to binding; clearing the recorder next lets the count after
    // the click include only the click's own transfers.
    QList<QByteArray> sent = rig.outTransfers();
    QVERIFY(!sent.isEmpty());
    rig.usb().recorder.clear();
    rig.ui()->btnMaterialgroesseHoleWerte->click();
    // The fetch button sends exactly three transfers; together with the binding traffic, all of
    // them must be questions, and the machine keeps edge smoothing on.
    QCOMPARE(rig.outTransfers().size(), 3);
    sent += rig.outTransfers();
    for (const QByteArray& bytes : sent)
        QVERIFY2(isQuestion(bytes), bytes.constData());
    QVERIFY(machine->state().edgeSmoothing);
    QVERIFY(rig.ui()->rbNurImPlotterKantenglaettenEin->isChecked());
}

void TestMainWindowPlotters::userClickSendsSettings()
{
    MainWindowRig rig;
    SimulatedPlotter* machine = rig.startBound();
    QVERIFY(machine);
    Ui_MainWindow* u = rig.ui();
    QVERIFY(u->rbNurImPlotterMediumAbrollenAus->isChecked());
    QVERIFY(u->rbNurImPlotterKantenglaettenEin->isChecked());
    rig.usb().recorder.clear();
    u->rbNurImPlotterMediumAbrollenEin->click();
    const QList<QByteArray> sent = rig.outTransfers();
    // One click gives two rounds of four: sent[0] and sent[4] are the settings transfer, and
    // sent[1..3] and sent[5..7] are questions.
    QCOMPARE(sent.size(), 8);
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(sent[round * 4], kSettingsOn);
        QCOMPARE(sent[round * 4].size(), 20);
        for (int q = 1; q <= 3; ++q)
            QVERIFY(isQuestion(sent[round * 4 + q]));
    }
    QVERIFY(rig.window()->boundPlotter()->unrollMedia());
    QVERIFY(machine->state().unrollMedia);
    QVERIFY(machine->state().edgeSmoothing);
    QVERIFY(u->rbNurImPlotterMediumAbrollenEin->isChecked());
    QVERIFY(!u->rbNurImPlotterMediumAbrollenAus->isChecked());
    QVERIFY(rig.window()->isReady());
}

void TestMainWindowPlotters::mediaWidthWithinTheModelsLimit()
{
    // 610 lies below the 750 the model otherwise gives (see firstStartWithOnePlotter), so the
    // width must stay at 610 through binding, a fetch and a radio click.
    MaxCutWidth limit(QStringLiteral("Alder 24 S"), 610);
    MainWindowRig rig;
    QVERIFY(rig.startBound());
    Ui_MainWindow* u = rig.ui();
    QCOMPARE(u->sbMaterialgroesseBreite->value(), 610);
    QCOMPARE(rig.document()->materialWidth(), 610);
    u->btnMaterialgroesseHoleWerte->click();
    QCOMPARE(u->sbMaterialgroesseBreite->value(), 610);
    QCOMPARE(rig.document()->materialWidth(), 610);
    u->rbNurImPlotterMediumAbrollenEin->click();
    QCOMPARE(u->sbMaterialgroesseBreite->value(), 610);
    QCOMPARE(rig.document()->materialWidth(), 610);
    QCOMPARE(rig.document()->materialHeight(), 600);
}

void TestMainWindowPlotters::largerModelAfterSmallerOne()
{
    MainWindowRig rig;
    rig.addPlotter("Alder 12 S");
    rig.addPlotter("Alder 24 S");
    rig.create();
    rig.window()->show();
    QTRY_VERIFY_WITH_TIMEOUT(rig.window()->boundPlotter(), 5000);
    Ui_MainWindow* u = rig.ui();
    // The Alder 12 S gets id 1 and is bound first, with a width of 500; selecting the second entry
    // rebinds to id 2, which raises the maximum to 1000 and the width to 750.
    QCOMPARE(itemData(u->cbAusgabegeraet), (QList<int>{1, 2}));
    QCOMPARE(rig.window()->boundPlotter()->id(), 1);
    QCOMPARE(u->sbMaterialgroesseBreite->value(), 500);
    QCOMPARE(rig.document()->materialWidth(), 500);
    u->cbAusgabegeraet->setCurrentIndex(1);
    QCOMPARE(rig.window()->boundPlotter()->id(), 2);
    QCOMPARE(u->sbMaterialgroesseBreite->maximum(), 1000);
    QCOMPARE(u->sbMaterialgroesseBreite->value(), 750);
    QCOMPARE(rig.document()->materialWidth(), 750);
}

void TestMainWindowPlotters::rescanWhileBound()
{
    MainWindowRig rig;
    QVERIFY(rig.startBound());
    Ui_MainWindow* u = rig.ui();
    QList<bool> enabledAtAnnouncement;
    connect(&rig.pool(), &Plotterpool::PlotterAdded, this,
            [&] { enabledAtAnnouncement << rig.window()->isEnabled(); });
    bool placeholderSeen = false;
    connect(u->cbAusgabegeraet->model(), &QAbstractItemModel::rowsInserted, this, [&] {
        // ORed in, so that a later insertion without -1 cannot clear an earlier sighting of the
        // placeholder.
        placeholderSeen = placeholderSeen || itemData(u->cbAusgabegeraet).contains(-1);
    });
    u->btnRescan->click();
    QCOMPARE(enabledAtAnnouncement, QList<bool>{false});
    QVERIFY(rig.window()->isEnabled());
    // The rescan gives the same machine the next id, 2; id 1 is gone from the pool, and the box
    // never shows the placeholder in between.
    QTRY_COMPARE_WITH_TIMEOUT(itemData(u->cbAusgabegeraet), QList<int>{2}, 5000);
    QCOMPARE(rig.window()->boundPlotter(), rig.pool().plotterById(2));
    QVERIFY(!rig.pool().plotterById(1));
    QVERIFY(!placeholderSeen);
}

void TestMainWindowPlotters::unplugAndRescan()
{
    MainWindowRig rig;
    SimulatedPlotter* machine = rig.startBound();
    QVERIFY(machine);
    Ui_MainWindow* u = rig.ui();
    // After the unplug, the rescan finds nothing, so the box falls back to the single placeholder
    // and the fetch button turns off.
    rig.unplug(machine);
    u->btnRescan->click();
    QTRY_COMPARE_WITH_TIMEOUT(itemData(u->cbAusgabegeraet), QList<int>{-1}, 5000);
    QCOMPARE(u->cbAusgabegeraet->currentIndex(), 0);
    QCOMPARE(u->cbAusgabegeraet->currentText(), QStringLiteral("No plotter found"));
    QVERIFY(!rig.window()->boundPlotter());
    QVERIFY(!u->btnMaterialgroesseHoleWerte->isEnabled());
}

void TestMainWindowPlotters::radioWithoutPlotter()
{
    MainWindowRig rig;
    rig.create();
    rig.showAndWaitForScan();
    Ui_MainWindow* u = rig.ui();
    rig.usb().recorder.clear();
    u->rbNurImPlotterKantenglaettenAus->click();
    // With nothing bound, the radio click puts no event on the bus, and the current-settings
    // fields stay empty or at 0.
    QVERIFY(rig.usb().recorder.events().isEmpty());
    QVERIFY(u->leAktuelleEinstellungenGeraet->text().isEmpty());
    QVERIFY(u->leAktuelleEinstellungenFirmware->text().isEmpty());
    QCOMPARE(u->sbAktuelleEinstellungenAndruck->value(), 0);
    QCOMPARE(u->sbAktuelleEinstellungenGeschwindigkeit->value(), 0);
    QCOMPARE(u->sbAktuelleEinstellungenOffset->value(), 0);
    QCOMPARE(u->sbAktuelleEinstellungenQualitaet->value(), 0);
}

void TestMainWindowPlotters::unidentifiedDevice()
{
    MainWindowRig rig;
    rig.addPlotter("Birch 60");
    rig.create();
    rig.showAndWaitForScan();
    Ui_MainWindow* u = rig.ui();
    // An unidentified device leaves the placeholder entry (-1) with empty text, unlike the "No
    // plotter found" text shown before a scan.
    QTRY_COMPARE_WITH_TIMEOUT(u->cbAusgabegeraet->currentText(), QString(), 5000);
    QCOMPARE(itemData(u->cbAusgabegeraet), QList<int>{-1});
    QVERIFY(!rig.window()->boundPlotter());
    QVERIFY(!u->btnMaterialgroesseHoleWerte->isEnabled());
}

void TestMainWindowPlotters::plotterGoneBeforeItsEntry()
{
    MainWindowRig rig;
    rig.addPlotter("Alder 24 S");
    rig.addPlotter("Alder 12 S");
    rig.create();
    rig.window()->show();
    Ui_MainWindow* u = rig.ui();
    QTRY_COMPARE_WITH_TIMEOUT(itemData(u->cbAusgabegeraet), (QList<int>{1, 2}), 5000);
    QCOMPARE(rig.window()->boundPlotter()->id(), 1);
    const int maximum = u->sbMaterialgroesseBreite->maximum();
    u->btnRescan->click();
    // Selecting the second entry right after the rescan finds no plotter with id 2, so nothing
    // gets bound, and the width maximum of plotter 1 stays in place.
    u->cbAusgabegeraet->setCurrentIndex(1);
    QVERIFY(!rig.window()->boundPlotter());
    QCOMPARE(u->sbMaterialgroesseBreite->maximum(), maximum);
    QVERIFY(!u->btnMaterialgroesseHoleWerte->isEnabled());
}

void TestMainWindowPlotters::silentAfterIdentification()
{
    MainWindowRig rig;
    SimulatedPlotter* machine = rig.addPlotter();
    rig.create();
    rig.showAndWaitForScan();
    // The machine goes silent only after the scan, so the entry with id 1 must still appear,
    // together with exactly one message about the missing data.
    machine->setSilent(true);
    rig.usb().messages.clear();
    rig.usb().recorder.clear();
    QTRY_COMPARE_WITH_TIMEOUT(rig.ui()->cbAusgabegeraet->currentData().toInt(), 1, 5000);
    QCOMPARE(rig.usb().messages.count(), 1);
    QCOMPARE(rig.usb().messages.calls().first().text,
             QStringLiteral("Fehler: Der Plotter lieferte keine Daten."));
    for (const QByteArray& bytes : rig.outTransfers())
        QVERIFY2(isQuestion(bytes), bytes.constData());
    QVERIFY(machine->state().edgeSmoothing);
}

void TestMainWindowPlotters::updateWaitsForTheJobRun()
{
    MainWindowRig rig;
    QVERIFY(rig.startBound());
    Ui_MainWindow* u = rig.ui();
    Plotter* bound = rig.window()->boundPlotter();
    LogCapture log;
    u->btnRescan->click();
    // While a job run is marked as running, the rescan result is held back, with a log line
    // containing "Timer": the box keeps id 1, the bound plotter stays, and no bus traffic occurs.
    JobActivity::instance()->setRunning(true);
    rig.usb().recorder.clear();
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Timer")), 5000);
    QCOMPARE(itemData(u->cbAusgabegeraet), QList<int>{1});
    QCOMPARE(rig.window()->boundPlotter(), bound);
    QVERIFY(rig.usb().recorder.events().isEmpty());
    JobActivity::instance()->setRunning(false);
    // Checked without QTRY: clearing the running flag applies the held-back update at once, giving
    // entry 2 and binding plotter 2.
    QCOMPARE(itemData(u->cbAusgabegeraet), QList<int>{2});
    QCOMPARE(rig.window()->boundPlotter(), rig.pool().plotterById(2));
}

void TestMainWindowPlotters::presetsFilePath()
{
    EnvironmentGuard guard;
    // With APPDATA at /x/a, the presets path becomes /x/a/Zolvane/ZolvanePresets.xml.
    guard.set("APPDATA", "/x/a");
    MainWindowRig rig;
    rig.create();
    QCOMPARE(rig.window()->PresetsFilePath(), QStringLiteral("/x/a/Zolvane/ZolvanePresets.xml"));
}

// QTEST_MAIN creates the application and runs the private slots in order; the .moc include is
// needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMainWindowPlotters)
#include "tst_mainwindow_plotters.moc"
