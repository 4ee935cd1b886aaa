// What the window shows follows the Document: controls that depend on another setting are on
// exactly when it allows them, fitting the job to the material leaves a plottable job, a job
// longer than the material is warned about, and a button that is off says why.

#include "mainwindowrig.h"

#include "app/preview.h"
#include "app/translators.h"
#include "model/document.h"
#include "model/joblayout.h"
#include "output/usb/plotter.h"
#include "support/modalcatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Passes the condition's own text as the failure message, so a failing check inside a table lambda
// names the expression. On failure it returns from that lambda, so the row's remaining checks are
// skipped.
#define EXPECT(cond) QVERIFY2(cond, #cond)

// One state a job can bring, set directly on the Document as a job file or a transfer sets it,
// and the enabled states it asks for.
struct StateRow {
    // Joined with the path to form the data-row tag, for example "defaults, refresh".
    const char* name;
    // Sets fields on whichever Document the path gives it: the window's own Document, or a
    // separate one that is saved and then loaded.
    std::function<void(Document*)> values;
    // Runs against the window's widgets once the path has brought the values in.
    std::function<void(Ui_MainWindow*)> check;
};

// Returns false at the first widget whose enabled state differs from `enabled`. An empty list
// gives true.
bool allEnabled(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* widget : widgets) {
        if (widget->isEnabled() != enabled)
            return false;
    }
    return true;
}

// The job-size widgets, which must all go off while the job is fitted to the material.
bool sizeWidgetsEnabled(Ui_MainWindow* u, bool enabled)
{
    return allEnabled({u->sbJobgroesseBreite, u->sbJobgroesseHoehe, u->sbJobgroesseProzentBreite,
                       u->sbJobgroesseProzentHoehe, u->cbJobgroesseProportional,
                       u->btnJobgroesseAufOriginalgroesseZuruecksetzen},
                      enabled);
}

// The per-layer parameter widgets. They are on exactly when the own-parameter widgets below are
// off.
bool perLayerWidgetsEnabled(Ui_MainWindow* u, bool enabled)
{
    return allEnabled({u->cbParameterFuerMediumVorauswahl, u->btnParameterFuerEintragNeuesMedium,
                       u->btnParameterFuerSpeichernMedium, u->sbParameterFuerGeschwindigkeit,
                       u->sbParameterFuerAndruck, u->sbParameterFuerDurchgaenge,
                       u->cbParameterFuerWerkzeugwahl, u->cbParameterFuerLinientyp,
                       u->sbParameterFuerMusterlaenge},
                      enabled);
}

// The job's own parameter widgets, the counterpart of the per-layer group.
bool ownParameterWidgetsEnabled(Ui_MainWindow* u, bool enabled)
{
    return allEnabled({u->sbParameterGeschwindigkeit, u->sbParameterAndruck,
                       u->sbParameterDurchgaenge, u->cbParameterLinientyp,
                       u->sbParameterMusterlaenge, u->cbWerkzeugauswahl,
                       u->sbWerkzeugauswahlOffsetKorrektur,
                       u->cbParameterPlottereinstellungenBenutzen},
                      enabled);
}

// Built once on first use and never changed, so an index taken in dependentStates_data still names
// the same row in dependentStates. "defaults" sets nothing and fixes the baseline. Each other row
// checks only the widgets its one setting turns on or off.
const std::vector<StateRow>& stateRows()
{
    static const std::vector<StateRow> table = {
        {"defaults", [](Document*) {},
         [](Ui_MainWindow* u) {
             // With a default Document, every widget that waits on another setting starts off.
             EXPECT(!u->sbEndpositionVorschubNachDemPlotten->isEnabled());
             EXPECT(!u->sbEntgitternUeberschnittWert->isEnabled());
             EXPECT(!u->sbEntgitternUeberschnittWinkel->isEnabled());
             EXPECT(!u->sbObjektauswahlSegmenthoehe->isEnabled());
             // Per-layer off and own parameters on is the default pairing. The "parameters per
             // layer" row checks that it flips.
             EXPECT(perLayerWidgetsEnabled(u, false));
             EXPECT(ownParameterWidgetsEnabled(u, true));
             EXPECT(sizeWidgetsEnabled(u, true));
             // Both position offsets start on. The "bottom right" row turns both off, and
             // "centred" turns off only the right one.
             EXPECT(u->sbPositionRechts->isEnabled() && u->sbPositionUnten->isEnabled());
             EXPECT(u->sbKopienVert->isEnabled());
         }},
        {"overcut on", [](Document* d) { d->_overcut = true; },
         [](Ui_MainWindow* u) {
             // The overcut value and angle go on together with the overcut.
             EXPECT(u->sbEntgitternUeberschnittWert->isEnabled());
             EXPECT(u->sbEntgitternUeberschnittWinkel->isEnabled());
         }},
        {"end behind the job", [](Document* d) { d->_finalHeadPosition = 1; },
         [](Ui_MainWindow* u) { EXPECT(u->sbEndpositionVorschubNachDemPlotten->isEnabled()); }},
        {"end beside the job", [](Document* d) { d->_finalHeadPosition = 2; },
         [](Ui_MainWindow* u) { EXPECT(u->sbEndpositionVorschubNachDemPlotten->isEnabled()); }},
        {"segmentation", [](Document* d) { d->_segmentation = true; },
         [](Ui_MainWindow* u) { EXPECT(u->sbObjektauswahlSegmenthoehe->isEnabled()); }},
        {"parameters per layer", [](Document* d) { d->_differentCuttingParameter = true; },
         [](Ui_MainWindow* u) {
             // The save-current-settings button goes off with the own-parameter group.
             EXPECT(perLayerWidgetsEnabled(u, true));
             EXPECT(ownParameterWidgetsEnabled(u, false));
             EXPECT(!u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
         }},
        {"bottom right", [](Document* d) { d->_location = 1; },
         [](Ui_MainWindow* u) {
             // With this placement neither offset applies.
             EXPECT(!u->sbPositionRechts->isEnabled() && !u->sbPositionUnten->isEnabled());
         }},
        {"centred", [](Document* d) { d->_location = 3; },
         [](Ui_MainWindow* u) {
             // Centred keeps only the bottom offset.
             EXPECT(!u->sbPositionRechts->isEnabled() && u->sbPositionUnten->isEnabled());
         }},
        {"fit to material", [](Document* d) { d->_fitToMaterialWidth = true; },
         [](Ui_MainWindow* u) {
             // The box follows the Document and stays usable, so the fit can be left again.
             EXPECT(u->cbJobgroesseAnMaterialbreiteAnpassen->isChecked());
             EXPECT(u->cbJobgroesseAnMaterialbreiteAnpassen->isEnabled());
             // The fit sets the job size, so the size widgets are off.
             EXPECT(sizeWidgetsEnabled(u, false));
         }},
        {"automatic placement", [](Document* d) { d->_autoPlacement = true; },
         [](Ui_MainWindow* u) { EXPECT(!u->sbKopienVert->isEnabled()); }},
    };
    return table;
}

// A window of the rectangle job (natural 200 x 100 mm) with the fixture's translations.
void createShown(MainWindowRig& rig)
{
    // Loaded before the window is created, so it is built with the fixture's translations in
    // place.
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    rig.create(mainwindowrig::rectangleTransferText());
    rig.showAndWaitForScan();
    // A short wait so events still pending after the scan are handled before anything is checked.
    QTest::qWait(150);
}

// A window of the transfer text bound to a plotter, on material 500 mm wide, with the fixture's
// translations.
bool startBoundWide(MainWindowRig& rig, const QStringList& transferText = mainwindowrig::rectangleTransferText())
{
    // Returns false rather than failing, so callers wrap the call in QVERIFY.
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    if (!rig.startBound(transferText))
        return false;
    // Set through the spin box, as a user would set it. At 500 mm the 200 mm rectangle fits twice
    // across with a 10 mm gap.
    rig.ui()->sbMaterialgroesseBreite->setValue(500);
    return true;
}

void switchLanguage(Ui_MainWindow* u, const char* language)
{
    // Looks the language up by its shown name. An unknown name fails the test and leaves the
    // selection unchanged.
    const int index = u->cbSprache->findText(QLatin1String(language));
    QVERIFY(index >= 0);
    u->cbSprache->setCurrentIndex(index);
}

bool isRed(QRgb p)
{
    // Counts only a strong red: (255, 0, 0) and (200, 80, 80) count, while (199, 0, 0) or (255,
    // 81, 0) do not. This keeps other colours and blended edge pixels out of the count.
    return qRed(p) >= 200 && qGreen(p) <= 80 && qBlue(p) <= 80;
}

int redPixels(QWidget* widget)
{
    // Renders the widget as it is painted now, so the caller must let the preview repaint before
    // grabbing.
    const QImage image = widget->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += isRed(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// A change of what fits, made step by step as a user makes it, while "An Materialbreite
// anpassen" is ticked; the job width it ends with (the 200 x 100 mm rectangle, proportional).
struct FitChange {
    const char* name;
    // Run in order. After each step that leaves the fit on, checkFitted is run.
    std::vector<std::function<void(MainWindowRig&)>> steps;
    // The job width expected after the last step.
    int jobWidth;
};

// Saves the job as it is into fitted.zvf in the current folder, then leaves the fit and sets a
// job that fits no plotter's material.
void saveFittedThenUnfit(MainWindowRig& rig)
{
    // A relative name, so it resolves against the current folder. CurrentTemporaryFolder must be
    // entered first.
    QVERIFY(rig.document()->SaveToFile(QStringLiteral("fitted.zvf")));
    // Unticking first lets the 2000 mm width stand. The loop in fitKeepsFitting then skips
    // checkFitted for this step, because the fit is off.
    rig.ui()->cbJobgroesseAnMaterialbreiteAnpassen->setChecked(false);
    rig.ui()->sbJobgroesseBreite->setValue(2000);
}

void loadFitted(MainWindowRig& rig)
{
    // Answers the load dialog with the saved name. The checks require that exactly one dialog came
    // and that nothing unexpected was caught.
    ModalCatcher catcher;
    catcher.expectFileDialog(QStringLiteral("fitted.zvf"));
    rig.ui()->btnLoad->click();
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(catcher.handledCount(), 1);
}

// Each result traces from 299, that is 300 - 1. A width must stay below the usable width, while a
// length may reach it. Frames of 10: 300 - 1 - 20 = 279. Frames of 20: 300 - 1 - 40 = 259. Two
// across with a 10 mm gap: 2·144 + 10 = 298 fits, and 145 would give 300. A turned job's height
// 299 runs across, so its width is 598. A right offset of 45 gives 254, and centring drops that
// offset. On material 75 long with no bottom offset, 2·75 would fill it exactly, so 149.
const std::vector<FitChange>& fitChanges()
{
    // Before each: material 300 x 1000 mm, no right offset, the box ticked: job 299 x 149.
    static const std::vector<FitChange> table = {
        {"material narrower", {[](MainWindowRig& r) { r.ui()->sbMaterialgroesseBreite->setValue(60); }}, 59},
        {"material wider", {[](MainWindowRig& r) { r.ui()->sbMaterialgroesseBreite->setValue(500); }}, 499},
        // 100 less the bottom offset of 5.
        {"material shorter", {[](MainWindowRig& r) { r.ui()->sbMaterialgroesseHoehe->setValue(100); }}, 190},
        {"bottom offset on short material",
         {[](MainWindowRig& r) { r.ui()->sbMaterialgroesseHoehe->setValue(100); },
          [](MainWindowRig& r) { r.ui()->sbPositionUnten->setValue(20); }},
         160},
        {"frame on short material",
         {[](MainWindowRig& r) { r.ui()->sbMaterialgroesseHoehe->setValue(100); },
          [](MainWindowRig& r) { r.ui()->cbEntgitternEntgitterrahmen->setChecked(true); },
          [](MainWindowRig& r) { r.ui()->sbEntgitternAbstand->setValue(10); }},
         150},
        {"frame and its distance",
         {[](MainWindowRig& r) { r.ui()->cbEntgitternEntgitterrahmen->setChecked(true); },
          [](MainWindowRig& r) { r.ui()->sbEntgitternAbstand->setValue(10); }},
         279},
        {"frame distance in the Optionen tab",
         {[](MainWindowRig& r) { r.ui()->cbEntgitternEntgitterrahmen2->setChecked(true); },
          [](MainWindowRig& r) { r.ui()->sbEntgitternAbstand2->setValue(20); }},
         259},
        {"copies across and their distance",
         {[](MainWindowRig& r) { r.ui()->sbKopienHorzOderAnzahl->setValue(2); },
          [](MainWindowRig& r) { r.ui()->sbKopienHorzAbstand->setValue(10); }},
         144},
        {"rotation", {[](MainWindowRig& r) { r.ui()->cbPositionRotation->setCurrentIndex(1); }}, 598},
        {"rotation back",
         {[](MainWindowRig& r) { r.ui()->cbPositionRotation->setCurrentIndex(2); },
          [](MainWindowRig& r) { r.ui()->cbPositionRotation->setCurrentIndex(0); }},
         299},
        {"automatic placement",
         {[](MainWindowRig& r) { r.ui()->sbKopienHorzOderAnzahl->setValue(2); },
          [](MainWindowRig& r) { r.ui()->cbKopienAutomatischVerteilen->setChecked(true); },
          [](MainWindowRig& r) { r.ui()->sbKopienHorzOderAnzahl->setValue(3); }},
         299},
        // At 150 x 75 a second copy would touch the far edge.
        {"automatic placement on short material",
         {[](MainWindowRig& r) { r.ui()->sbPositionUnten->setValue(0); },
          [](MainWindowRig& r) { r.ui()->sbMaterialgroesseHoehe->setValue(75); },
          [](MainWindowRig& r) { r.ui()->cbKopienAutomatischVerteilen->setChecked(true); },
          [](MainWindowRig& r) { r.ui()->sbKopienHorzOderAnzahl->setValue(2); }},
         149},
        {"right offset", {[](MainWindowRig& r) { r.ui()->sbPositionRechts->setValue(45); }}, 254},
        {"placement centred",
         {[](MainWindowRig& r) { r.ui()->sbPositionRechts->setValue(45); },
          [](MainWindowRig& r) { r.ui()->cbPositionLage->setCurrentIndex(3); }},
         299},
        // Saved on 1000 mm, loaded while the plotter's 750 x 600 mm medium is in use.
        {"job saved with the box ticked, loaded",
         {[](MainWindowRig& r) { r.ui()->sbMaterialgroesseBreite->setValue(1000); }, saveFittedThenUnfit,
          loadFitted},
         749},
    };
    return table;
}

// A temporary folder, the current one while this lives: the job-file dialogs open there.
class CurrentTemporaryFolder
{
public:
    // _previous is read before the body changes the current folder.
    CurrentTemporaryFolder() : _previous(QDir::currentPath())
    {
        // False when the temporary folder could not be made or entered. Callers QVERIFY it.
        _entered = _folder.isValid() && QDir::setCurrent(_folder.path());
    }
    // Runs before the members are destroyed, so the temporary folder is left before it is removed.
    ~CurrentTemporaryFolder() { QDir::setCurrent(_previous); }
    bool entered() const { return _entered; }

private:
    QTemporaryDir _folder;
    QString _previous;
    bool _entered = false;
};

// The job is fitted: the widest that fits, the boxes show it, and it can be plotted.
void checkFitted(MainWindowRig& rig)
{
    // Fails through QVERIFY, which returns only from this helper. Callers test
    // QTest::currentTestFailed to stop.
    Document* d = rig.document();
    Ui_MainWindow* u = rig.ui();
    QVERIFY(d->fitToMaterialWidth());
    QVERIFY(u->cbJobgroesseAnMaterialbreiteAnpassen->isChecked());
    // The expected width comes from the fitting rule itself, so this holds under any material
    // settings.
    const std::optional<int> fitted = materialFitJobWidth(*d);
    QVERIFY(fitted);
    QCOMPARE(d->jobWidth(), *fitted);
    // The rectangle is 2:1, and the division truncates: 299 gives 149.
    QCOMPARE(d->jobHeight(), *fitted / 2);
    QVERIFY(d->proportional());
    QVERIFY(!d->CopiesExceedMaterial());
    QVERIFY(!d->CopiesExceedMaterialLength());   // the preview says nothing of "zu groß"
    QVERIFY(u->btnPlotten->isEnabled());
    QCOMPARE(u->sbJobgroesseBreite->value(), d->jobWidth());
    QCOMPARE(u->sbJobgroesseHoehe->value(), d->jobHeight());
    // The width box stays off while the fit holds the size.
    QVERIFY(!u->sbJobgroesseBreite->isEnabled());
    // The window must not be left busy by the fit.
    QVERIFY(rig.window()->isReady());
}

// The window bound to a plotter with material 300 x 1000 mm, no right offset, the box ticked.
void startFitted(MainWindowRig& rig)
{
    // startBound gives the window a plotter, so the plot button can go on.
    QVERIFY(rig.startBound(mainwindowrig::rectangleTransferText()));
    Ui_MainWindow* u = rig.ui();
    u->sbMaterialgroesseBreite->setValue(300);
    u->sbMaterialgroesseHoehe->setValue(1000);
    u->sbPositionRechts->setValue(0);
    // Ticked last, so the fit is computed from the final material and offset.
    u->cbJobgroesseAnMaterialbreiteAnpassen->setChecked(true);
    // 300 mm of material less one millimetre.
    QCOMPARE(rig.document()->jobWidth(), 299);
    checkFitted(rig);
}

} // namespace

class TestMainWindowStates : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test function.
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_states"); }

    void dependentStates_data();
    void dependentStates();
    void fitToMaterialFits_data();
    void fitToMaterialFits();
    void fitKeepsFitting_data();
    void fitKeepsFitting();
    void fitOffLeavesTheJob();
    void loadedFitWithMarksNotFound();
    void tooLongWarns_data();
    void tooLongWarns();
    void disabledButtonsSayWhy_data();
    void disabledButtonsSayWhy();
    void reasonsFollowTheLanguage();
    void onlySelectedWithoutSelectionSaysWhy();
};

// One row for each state and each of the four ways a Document's values reach the window: 10 states
// times 4 paths gives 40 rows.
void TestMainWindowStates::dependentStates_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("path");
    const QStringList paths{QStringLiteral("refresh"), QStringLiteral("load"),
                            QStringLiteral("language"), QStringLiteral("first show")};
    for (size_t i = 0; i < stateRows().size(); ++i)
        for (const QString& path : paths)
            QTest::addRow("%s, %s", stateRows()[i].name, qPrintable(path)) << int(i) << path;
}

// Each path brings the same values in at a different point. The check must pass whichever path was
// taken.
void TestMainWindowStates::dependentStates()
{
    QFETCH(int, row);
    QFETCH(QString, path);
    const StateRow& r = stateRows()[size_t(row)];
    MainWindowRig rig;
    // Values set before the first show, so the first display must read them without a change
    // notification.
    if (path == QLatin1String("first show")) {
        rig.create(mainwindowrig::rectangleTransferText());
        r.values(rig.document());
        rig.showAndWaitForScan();
    } else if (path == QLatin1String("refresh")) {
        createShown(rig);
        r.values(rig.document());
        // The window learns of the change only through this notification.
        rig.document()->notifyDataChanged();
    } else if (path == QLatin1String("language")) {
        createShown(rig);
        r.values(rig.document());
        rig.document()->notifyDataChanged();
        // A language switch after the change must not reset the enabled states.
        switchLanguage(rig.ui(), "English");
    } else {
        // Lives until the end of the test, so the file is still there when the dialog loads it.
        QTemporaryDir folder;
        const QString job = folder.filePath(QStringLiteral("state.zvf"));
        {
            Document source;
            r.values(&source);
            QString error;
            QVERIFY2(source.SaveToFile(job, &error), qPrintable(error));
        }
        createShown(rig);
        ModalCatcher catcher;
        catcher.expectFileDialog(job);
        rig.ui()->btnLoad->click();
        // Waits until the dialog has been answered before the load is checked.
        QTRY_COMPARE(catcher.handledCount(), 1);
        QVERIFY(catcher.failures().isEmpty());
    }
    r.check(rig.ui());
    QVERIFY(rig.window()->isReady());
}

// Each row is set through the widgets, then the box is ticked and the fitted size compared.
void TestMainWindowStates::fitToMaterialFits_data()
{
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<int>("materialWidth");
    QTest::addColumn<int>("materialHeight");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("frame");
    // Copies across the material. 0 stands for automatic placement of 4 copies.
    QTest::addColumn<int>("across");     // copies across; 0: automatic placement of 4
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("jobWidth");
    QTest::addColumn<int>("jobHeight");
    // The rectangle is 200 x 100 mm. A job exactly as wide as the usable width is too wide.
    QTest::newRow("width limits") << true << 600 << 1000 << 0 << 0 << 1 << 0 << 0 << 599 << 299;
    // The fit turns proportional on, so the height follows the width: 499 gives 249.
    QTest::newRow("proportional off") << false << 500 << 1000 << 0 << 0 << 1 << 0 << 0 << 499 << 249;
    // The length counts the bottom offset of 5 mm.
    QTest::newRow("height limits") << true << 600 << 200 << 0 << 0 << 1 << 0 << 0 << 390 << 195;
    // The right offset of 50 leaves 550, so the width is 549.
    QTest::newRow("right offset") << true << 600 << 1000 << 50 << 0 << 1 << 0 << 0 << 549 << 274;
    // 2·299 = 598 fits, and 300 would fill all 600.
    QTest::newRow("two across") << true << 600 << 1000 << 0 << 0 << 2 << 0 << 0 << 299 << 149;
    // With a 5 mm frame on each copy and two 10 mm gaps, 3·(183 + 10) + 2·10 = 599 fits, and 184
    // gives 602.
    QTest::newRow("three across, gaps, frames")
        << true << 600 << 1000 << 0 << 5 << 3 << 10 << 0 << 183 << 91;
    // Under automatic placement the fit keeps the full width of one copy.
    QTest::newRow("automatic placement") << true << 600 << 1000 << 0 << 0 << 0 << 10 << 0 << 599 << 299;
    // Turned, the width runs along the length: 300 - 5 = 295, and a length may be reached exactly.
    QTest::newRow("turned, length limits") << true << 600 << 300 << 0 << 0 << 1 << 0 << 1 << 295 << 147;
    // Turned, the height runs across: 299, so the width is 598.
    QTest::newRow("turned, width limits") << true << 300 << 1000 << 0 << 0 << 1 << 0 << 2 << 598 << 299;
}

void TestMainWindowStates::fitToMaterialFits()
{
    QFETCH(bool, proportional);
    QFETCH(int, materialWidth);
    QFETCH(int, materialHeight);
    QFETCH(int, right);
    QFETCH(int, frame);
    QFETCH(int, across);
    QFETCH(int, gap);
    QFETCH(int, rotation);
    QFETCH(int, jobWidth);
    QFETCH(int, jobHeight);
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    QVERIFY(rig.startBound(mainwindowrig::rectangleTransferText()));
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();
    // As a user sets them, through the widgets.
    u->sbMaterialgroesseBreite->setValue(materialWidth);
    u->sbMaterialgroesseHoehe->setValue(materialHeight);
    u->sbPositionRechts->setValue(right);
    if (frame > 0) {
        u->cbEntgitternEntgitterrahmen->setChecked(true);
        u->sbEntgitternAbstand->setValue(frame);
    }
    u->sbKopienHorzAbstand->setValue(gap);
    if (across == 0) {
        u->cbKopienAutomatischVerteilen->setChecked(true);
        u->sbKopienHorzOderAnzahl->setValue(4);
    } else {
        u->sbKopienHorzOderAnzahl->setValue(across);
    }
    u->cbPositionRotation->setCurrentIndex(rotation);
    u->cbJobgroesseProportional->setChecked(proportional);
    // Confirms that the widgets reached the Document before the fit is switched on.
    QCOMPARE(d->materialWidth(), materialWidth);
    QCOMPARE(d->proportional(), proportional);

    // Ticked after all other settings, so the fit sees them all.
    u->cbJobgroesseAnMaterialbreiteAnpassen->setChecked(true);

    QCOMPARE(d->jobWidth(), jobWidth);
    QCOMPARE(d->jobHeight(), jobHeight);
    QVERIFY(!d->CopiesExceedMaterial());
    QVERIFY(u->btnPlotten->isEnabled());
    // Holds even in the "proportional off" row, because the fit makes the job proportional.
    QVERIFY(d->proportional());
    QVERIFY(u->cbJobgroesseProportional->isChecked());
    QCOMPARE(u->sbJobgroesseBreite->value(), jobWidth);
    QCOMPARE(u->sbJobgroesseHoehe->value(), jobHeight);
    QVERIFY(!u->sbJobgroesseBreite->isEnabled());
    QVERIFY(rig.window()->isReady());

    // One millimetre wider would not fit where the width limits (set without the fit, which
    // would fit the job again).
    if (rotation == 0 && jobHeight * 2 < (materialHeight - d->positionBottom()) * 2 - 1) {
        u->cbJobgroesseAnMaterialbreiteAnpassen->setChecked(false);
        // Set on the Document with the fit off, so nothing refits the job.
        d->setJobWidth(jobWidth + 1);
        QVERIFY(d->CopiesExceedMaterial());
    }
}

void TestMainWindowStates::fitKeepsFitting_data()
{
    // One row for each FitChange, indexed the same way as the static table.
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < fitChanges().size(); ++i)
        QTest::newRow(fitChanges()[i].name) << int(i);
}

void TestMainWindowStates::fitKeepsFitting()
{
    QFETCH(int, row);
    const FitChange& change = fitChanges()[size_t(row)];
    // Made before the rig, so the window is destroyed before the folder is left.
    CurrentTemporaryFolder folder;
    QVERIFY(folder.entered());
    MainWindowRig rig;
    startFitted(rig);
    // startFitted fails through QVERIFY, which returns only from itself, so the failure is checked
    // here.
    if (QTest::currentTestFailed())
        return;
    for (size_t step = 0; step < change.steps.size(); ++step) {
        change.steps[step](rig);
        if (QTest::currentTestFailed())
            return;
        if (!rig.document()->fitToMaterialWidth())
            continue;   // a step that left the fit on purpose
        checkFitted(rig);
        if (QTest::currentTestFailed()) {
            // The step is counted from 1 in the message.
            qWarning("the check above failed after step %d", int(step + 1));
            return;
        }
    }
    // Compared after every step has run.
    QCOMPARE(rig.document()->jobWidth(), change.jobWidth);
}

// Without the box a change leaves the job size to the user.
void TestMainWindowStates::fitOffLeavesTheJob()
{
    MainWindowRig rig;
    startFitted(rig);
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();
    // Everything after this point must leave the 299 x 149 job as it is.
    u->cbJobgroesseAnMaterialbreiteAnpassen->setChecked(false);
    QVERIFY(!d->fitToMaterialWidth());
    u->sbMaterialgroesseBreite->setValue(200);
    u->cbEntgitternEntgitterrahmen->setChecked(true);
    QCOMPARE(d->jobWidth(), 299);
    QCOMPARE(d->jobHeight(), 149);
    // The job is now too wide, so the plot button goes off and the width is editable again.
    QVERIFY(d->CopiesExceedMaterial());
    QVERIFY(!u->btnPlotten->isEnabled());
    QVERIFY(u->sbJobgroesseBreite->isEnabled());
}

// A job saved with the fit and with registration marks its artwork does not hold, loaded
// without a plotter (so its own material stays): the marks are dropped and the job is fitted.
void TestMainWindowStates::loadedFitWithMarksNotFound()
{
    CurrentTemporaryFolder folder;
    QVERIFY(folder.entered());
    MainWindowRig rig;
    rig.create(mainwindowrig::rectangleTransferText());
    Document* d = rig.document();
    // Set on the Document without a plotter, so loading keeps the file's own material.
    d->setMaterialWidth(300);
    d->setMaterialHeight(1000);
    d->setPositionRight(0);
    d->setJobWidth(500);
    d->_fitToMaterialWidth = true;
    d->_usePassermarks = true;
    // The marks were never found, so the saved job asks for marks it cannot hold.
    QVERIFY(!d->_passerFound);
    QVERIFY(d->SaveToFile(QStringLiteral("marks.zvf")));
    // Changed after saving, so the load visibly restores the fit and the width.
    d->_fitToMaterialWidth = false;
    d->_usePassermarks = false;
    d->setJobWidth(100);

    ModalCatcher catcher;
    catcher.expectFileDialog(QStringLiteral("marks.zvf"));
    rig.ui()->btnLoad->click();
    QCOMPARE(catcher.failures(), QStringList());
    QVERIFY(d->fitToMaterialWidth());
    // The marks are dropped on load, yet the fit stays on.
    QVERIFY(!d->_usePassermarks);
    QCOMPARE(d->materialWidth(), 300);
    // The saved width of 500 is refitted to the file's 300 mm material.
    QCOMPARE(d->jobWidth(), 299);
    QCOMPARE(rig.ui()->sbJobgroesseBreite->value(), 299);
    QVERIFY(!d->CopiesExceedMaterial());
}

void TestMainWindowStates::tooLongWarns_data()
{
    // The rows test the length warning against these traces. The 10 mm gap also lies between rows:
    // 3·100 + 2·10 = 320 fills 320 exactly without a warning, and 319 warns. A bottom offset of
    // 101 plus 2·100 gives 301 > 300.
    QTest::addColumn<int>("materialHeight");
    QTest::addColumn<int>("bottom");
    // Copies down. 0 stands for automatic placement.
    QTest::addColumn<int>("rows");       // copies down; 0: automatic placement
    // Two copies fit across, so 4 copies make 2 rows (210) and 5 make 3 rows (320 > 310).
    QTest::addColumn<int>("count");      // copies under automatic placement
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("warns");
    // The job is 200 x 100 mm on 500 mm wide material: two fit across with a 10 mm gap.
    QTest::newRow("one row fits") << 300 << 0 << 1 << 1 << 10 << false;
    QTest::newRow("three rows, exactly as long") << 320 << 0 << 3 << 1 << 10 << false;
    QTest::newRow("three rows, one mm too long") << 319 << 0 << 3 << 1 << 10 << true;
    QTest::newRow("bottom offset pushes past") << 300 << 101 << 2 << 1 << 0 << true;
    QTest::newRow("automatic, 4 copies in 2 rows") << 210 << 0 << 0 << 4 << 10 << false;
    QTest::newRow("automatic, 5 copies in 3 rows") << 310 << 0 << 0 << 5 << 10 << true;
}

void TestMainWindowStates::tooLongWarns()
{
    QFETCH(int, materialHeight);
    QFETCH(int, bottom);
    QFETCH(int, rows);
    QFETCH(int, count);
    QFETCH(int, gap);
    QFETCH(bool, warns);
    MainWindowRig rig;
    QVERIFY(startBoundWide(rig));
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();
    u->sbMaterialgroesseHoehe->setValue(materialHeight);
    u->sbPositionUnten->setValue(bottom);
    u->sbKopienHorzAbstand->setValue(gap);
    if (rows == 0) {
        u->cbKopienAutomatischVerteilen->setChecked(true);
        u->sbKopienHorzOderAnzahl->setValue(count);
    } else {
        u->sbKopienVert->setValue(rows);
    }
    QCOMPARE(d->materialHeight(), materialHeight);
    // The material is wide enough in every row, so only the length can be exceeded.
    QVERIFY(!d->CopiesExceedMaterial());
    // Lets the preview repaint before it is grabbed.
    QTest::qWait(50);

    QCOMPARE(d->CopiesExceedMaterialLength(), warns);
    const int red = redPixels(rig.window()->preview());
    // The message carries the pixel count when the check fails.
    QVERIFY2(warns ? red >= 50 : red == 0, qPrintable(QString::number(red)));
    // A warning, not a stop: roll material can be longer than set. The tooltip says so too.
    QVERIFY(u->btnPlotten->isEnabled());
    // The warning shows in the tooltip even though the button stays on.
    QCOMPARE(u->btnPlotten->toolTip(), warns ? QStringLiteral("Der Job ist länger als das Material.") : QString());
}

void TestMainWindowStates::disabledButtonsSayWhy_data()
{
    // Plot reasons are listed in the order test-cut mode, plotter, width. The test-cut button's
    // reasons are test-cut mode off, then no plotter.
    QTest::addColumn<bool>("bound");
    QTest::addColumn<bool>("testCut");
    QTest::addColumn<bool>("tooWide");
    QTest::addColumn<bool>("tooLong");
    QTest::addColumn<QStringList>("plotReasons");
    QTest::addColumn<QStringList>("testCutReasons");
    const QString noPlotter = QStringLiteral("Es ist kein Plotter verbunden.");
    const QString testCutOn = QStringLiteral("Der Testschnitt-Modus ist eingeschaltet.");
    const QString testCutOff = QStringLiteral("Der Testschnitt-Modus ist ausgeschaltet.");
    const QString tooWide = QStringLiteral("Der Job ist breiter als das Material.");
    const QString tooLong = QStringLiteral("Der Job ist länger als das Material.");
    // "ready" still disables the test-cut button, because test-cut mode is off.
    QTest::newRow("ready") << true << false << false << false << QStringList() << QStringList{testCutOff};
    QTest::newRow("no plotter") << false << false << false << false << QStringList{noPlotter}
                                << QStringList{testCutOff, noPlotter};
    QTest::newRow("test-cut mode") << true << true << false << false << QStringList{testCutOn}
                                   << QStringList();
    QTest::newRow("test-cut mode, no plotter")
        << false << true << false << false << QStringList{testCutOn, noPlotter} << QStringList{noPlotter};
    QTest::newRow("too wide") << true << false << true << false << QStringList{tooWide}
                              << QStringList{testCutOff};
    QTest::newRow("everything") << false << true << true << false
                                << QStringList{testCutOn, noPlotter, tooWide}
                                << QStringList{noPlotter};
    // Too long is said after the reasons, and is none: it alone leaves the button on.
    QTest::newRow("too long") << true << false << false << true << QStringList() << QStringList{testCutOff};
    QTest::newRow("too long, no plotter") << false << false << false << true << QStringList{noPlotter}
                                          << QStringList{testCutOff, noPlotter};
    QTest::newRow("too wide and too long") << true << false << true << true << QStringList{tooWide}
                                           << QStringList{testCutOff};
}

// Each row builds its state through the widgets, then compares both buttons and their tooltips.
void TestMainWindowStates::disabledButtonsSayWhy()
{
    QFETCH(bool, bound);
    QFETCH(bool, testCut);
    QFETCH(bool, tooWide);
    QFETCH(bool, tooLong);
    QFETCH(QStringList, plotReasons);
    QFETCH(QStringList, testCutReasons);
    MainWindowRig rig;
    if (bound)
        QVERIFY(rig.startBound(mainwindowrig::rectangleTransferText()));
    else
        createShown(rig);
    // Confirms that the rig really has or lacks a plotter.
    QCOMPARE(rig.window()->boundPlotter() != nullptr, bound);
    Ui_MainWindow* u = rig.ui();
    // The 200 mm job does not fit 200 mm of material.
    u->sbMaterialgroesseBreite->setValue(tooWide ? 200 : 500);
    // 99 mm is shorter than the 100 mm job, while 500 holds it.
    u->sbMaterialgroesseHoehe->setValue(tooLong ? 99 : 500);
    u->cbParameterTestschnittEinAus->setChecked(testCut);
    QCOMPARE(rig.document()->CopiesExceedMaterialLength(), tooLong);

    QCOMPARE(u->btnPlotten->isEnabled(), plotReasons.isEmpty());
    // The length warning comes after the reasons that turn the button off.
    const QStringList tip = tooLong ? plotReasons + QStringList{QStringLiteral("Der Job ist länger als das Material.")}
                                    : plotReasons;
    QCOMPARE(u->btnPlotten->toolTip(), tip.join(QLatin1Char('\n')));
    QCOMPARE(u->btnParameterTestschnitt->isEnabled(), testCutReasons.isEmpty());
    QCOMPARE(u->btnParameterTestschnitt->toolTip(), testCutReasons.join(QLatin1Char('\n')));

    // Leaving test-cut mode keeps a job that does not fit from being plotted.
    if (testCut) {
        u->cbParameterTestschnittEinAus->setChecked(false);
        // Once test-cut mode is off, only the plotter and the width still decide.
        QCOMPARE(u->btnPlotten->isEnabled(), bound && !tooWide);
    }
}

void TestMainWindowStates::reasonsFollowTheLanguage()
{
    MainWindowRig rig;
    createShown(rig);
    Ui_MainWindow* u = rig.ui();
    // Wide enough that the only reason left is the missing plotter.
    u->sbMaterialgroesseBreite->setValue(500);
    QCOMPARE(u->btnPlotten->toolTip(), QStringLiteral("Es ist kein Plotter verbunden."));
    switchLanguage(u, "English");
    QCOMPARE(u->btnPlotten->toolTip(), QStringLiteral("No plotter is connected."));
    // Test-cut mode is off and no plotter is bound, so both reasons are listed.
    QCOMPARE(u->btnParameterTestschnitt->toolTip(),
             QStringLiteral("Test-cut mode is off.\nNo plotter is connected."));
    switchLanguage(u, "French");
    QCOMPARE(u->btnPlotten->toolTip(), QStringLiteral("Aucun traceur n'est connecté."));
    // Adds the length warning while French is shown.
    u->sbMaterialgroesseHoehe->setValue(99);
    QCOMPARE(u->btnPlotten->toolTip(),
             QStringLiteral("Aucun traceur n'est connecté.\nLe travail est plus long que le matériau."));
    switchLanguage(u, "English");
    // Switching back retranslates both lines of the tooltip.
    QCOMPARE(u->btnPlotten->toolTip(), QStringLiteral("No plotter is connected.\nThe job is longer than the material."));
}

// "Nur in Editor markierte Objekte" of a drawing without selected objects would be an empty
// job: the choice is off and says why, and a job that chose it anyway cannot be plotted and says
// why. With a selected object both work.
void TestMainWindowStates::onlySelectedWithoutSelectionSaysWhy()
{
    const QString noSelection = QStringLiteral("Die Zeichnung enthält keine im Editor markierten Objekte.");
    const QString emptyJob =
        QStringLiteral("Nur in Editor markierte Objekte: Die Zeichnung enthält keine, der Job ist leer.");
    MainWindowRig rig;
    QVERIFY(startBoundWide(rig));
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();
    QVERIFY(u->rbObjektauswahlAlleObjekte->isChecked());
    // The drawing has no selected objects, so the choice is off.
    QVERIFY(!u->rbObjektauswahlNurMarkierte->isEnabled());
    QCOMPARE(u->rbObjektauswahlNurMarkierte->toolTip(), noSelection);
    QVERIFY(u->btnPlotten->isEnabled());

    // A job file that chose only the selected objects.
    d->_objectChoice = 1;
    d->notifyDataChanged();
    QVERIFY(u->rbObjektauswahlNurMarkierte->isChecked());
    // The choice now gives an empty job, so plotting is off.
    QVERIFY(!u->btnPlotten->isEnabled());
    QCOMPARE(u->btnPlotten->toolTip(), emptyJob);
    // Clicked through the widget, so the Document must follow the radio button.
    QTest::mouseClick(u->rbObjektauswahlAlleObjekte, Qt::LeftButton);
    QCOMPARE(d->_objectChoice, 0);
    QVERIFY(u->btnPlotten->isEnabled());
    QVERIFY(u->btnPlotten->toolTip().isEmpty());

    switchLanguage(u, "English");
    // The reason is retranslated with the language.
    QCOMPARE(u->rbObjektauswahlNurMarkierte->toolTip(), QStringLiteral("The drawing holds no objects selected in the editor."));
    switchLanguage(u, "German");

    // A drawing with a selected object.
    MainWindowRig selectedRig;
    QStringList transfer = mainwindowrig::rectangleTransferText();
    // Finds the ZVAuswahl line. The line after it has "nein" replaced with "ja", which gives the
    // drawing a selected object, as the checks below show.
    const int choice = transfer.indexOf(QRegularExpression(QStringLiteral("^ZVAuswahl\\s*$")));
    QVERIFY(choice >= 0 && choice + 1 < transfer.size());
    transfer[choice + 1].replace(QStringLiteral("nein"), QStringLiteral("ja"));
    QVERIFY(startBoundWide(selectedRig, transfer));
    // Points u at the second window from here on. The first rig stays alive until the end of the
    // test.
    u = selectedRig.ui();
    QVERIFY(u->rbObjektauswahlNurMarkierte->isEnabled());
    QVERIFY(u->rbObjektauswahlNurMarkierte->toolTip().isEmpty());
    QTest::mouseClick(u->rbObjektauswahlNurMarkierte, Qt::LeftButton);
    // The click reaches the Document.
    QCOMPARE(selectedRig.document()->_objectChoice, 1);
    // With a selected object, the choice gives a job that can be plotted.
    QVERIFY(u->btnPlotten->isEnabled());
    QVERIFY(u->btnPlotten->toolTip().isEmpty());
}

// Supplies main, which runs every private slot of the class.
QTEST_MAIN(TestMainWindowStates)
#include "tst_mainwindow_states.moc"
