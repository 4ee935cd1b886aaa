// Both directions of the binding between the job-settings widgets and the Document, with the
// exact number of DataChanged() each widget action causes.

#include "mainwindowrig.h"

#include "app/preview.h"
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvobject.h"
#include "output/usb/plotter.h"
#include "output/usb/plotterpool.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// One binding case. setup prepares Document or widgets before counting, action works one widget
// while DataChanged is counted, check asserts the outcome, and emits is the expected count.
struct Row {
    const char* name;
    std::function<void(Document*, Ui_MainWindow*)> setup;
    std::function<void(Ui_MainWindow*)> action;
    std::function<void(Document*, Ui_MainWindow*)> check;
    int emits;
};

// The failure message is the condition's own text. Inside a lambda a failed check returns from the
// lambda only, but the failure still marks the test.
#define EXPECT(cond) QVERIFY2(cond, #cond)

// setup for rows that need no preparation.
void none(Document*, Ui_MainWindow*) {}

// Fills an empty combo box with n entries.
void fill(QComboBox* box, int n)
{
    // Adds only the entries still needed, each labelled by its index; a box that already has n or
    // more keeps its entries.
    for (int i = box->count(); i < n; ++i)
        box->addItem(QString::number(i));
}

const std::vector<Row>& rows()
{
    // Built once on first call. Every row runs on a fresh rig from create(). An emits of 0 asserts
    // that the action raises no DataChanged at all. Among rows without a comment: the
    // height-percent box leaves the job at 200 x 100, and the global line-type and pattern-length
    // boxes leave the layer fields at 0.
    static const std::vector<Row> table = {
        {"material width", none, [](Ui_MainWindow* u) { u->sbMaterialgroesseBreite->setValue(500); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->materialWidth() == 500); }, 1},
        {"material height", none, [](Ui_MainWindow* u) { u->sbMaterialgroesseHoehe->setValue(700); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->materialHeight() == 700); }, 1},
        {"job width", none, [](Ui_MainWindow* u) { u->sbJobgroesseBreite->setValue(100); },
         [](Document* d, Ui_MainWindow* u) {
             // Width 100 of a natural 200 is 50 %, so the proportional height is 100 × 0.5 = 50
             // and both percent boxes show 50. With natural width 0 the next row ignores the edit:
             // the job stays 200 x 100 and nothing is emitted.
             EXPECT(d->jobWidth() == 100 && d->jobHeight() == 50);
             EXPECT(u->sbJobgroesseHoehe->value() == 50);
             EXPECT(u->sbJobgroesseProzentBreite->value() == 50.0);
             EXPECT(u->sbJobgroesseProzentHoehe->value() == 50.0);
         }, 1},
        {"job width without natural width",
         [](Document* d, Ui_MainWindow*) { d->_naturalWidth = 0; },
         [](Ui_MainWindow* u) { u->sbJobgroesseBreite->setValue(50); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->jobWidth() == 200 && d->jobHeight() == 100); }, 0},
        {"job height", none, [](Ui_MainWindow* u) { u->sbJobgroesseHoehe->setValue(50); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->jobWidth() == 100 && d->jobHeight() == 50); }, 1},
        {"job height without natural height",
         [](Document* d, Ui_MainWindow*) { d->_naturalHeight = 0; },
         [](Ui_MainWindow* u) { u->sbJobgroesseHoehe->setValue(50); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->jobHeight() == 100); }, 0},
        {"width percent", none, [](Ui_MainWindow* u) { u->sbJobgroesseProzentBreite->setValue(50.0); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->jobWidth() == 100); }, 1},
        {"height percent", none, [](Ui_MainWindow* u) { u->sbJobgroesseProzentHoehe->setValue(50.0); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->jobWidth() == 200 && d->jobHeight() == 100); }, 0},
        {"original size",
         [](Document* d, Ui_MainWindow*) { d->setJobWidth(100); },
         [](Ui_MainWindow* u) { u->btnJobgroesseAufOriginalgroesseZuruecksetzen->click(); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->jobWidth() == 200 && d->jobHeight() == 100); }, 1},
        {"fit to material",
         [](Document* d, Ui_MainWindow*) { d->setMaterialWidth(600); d->setMaterialHeight(300); },
         [](Ui_MainWindow* u) { u->cbJobgroesseAnMaterialbreiteAnpassen->setChecked(true); },
         [](Document* d, Ui_MainWindow* u) {
             // Fitting to material 600 x 300 takes two DataChanged.
             EXPECT(d->fitToMaterialWidth());
             // The length limits: 300 less the bottom offset of 5.
             EXPECT(d->jobWidth() == 590 && d->jobHeight() == 295);
             // Neither across nor along does a copy exceed the material.
             EXPECT(!d->CopiesExceedMaterial());
             EXPECT(!d->CopiesExceedMaterialLength());
             // While fitting, the width box and the proportional box are disabled.
             EXPECT(!u->sbJobgroesseBreite->isEnabled() && !u->cbJobgroesseProportional->isEnabled());
         }, 2},
        {"proportional", none, [](Ui_MainWindow* u) { u->cbJobgroesseProportional->setChecked(false); },
         [](Document* d, Ui_MainWindow*) { EXPECT(!d->proportional()); }, 1},
        {"right offset", none, [](Ui_MainWindow* u) { u->sbPositionRechts->setValue(10); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->positionRight() == 10); }, 1},
        {"bottom offset", none, [](Ui_MainWindow* u) { u->sbPositionUnten->setValue(10); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->positionBottom() == 10); }, 1},
        {"location", none, [](Ui_MainWindow* u) { u->cbPositionLage->setCurrentIndex(3); },
         [](Document* d, Ui_MainWindow* u) {
             // Location 3 disables the right offset and keeps the bottom one.
             EXPECT(d->location() == 3);
             EXPECT(!u->sbPositionRechts->isEnabled() && u->sbPositionUnten->isEnabled());
         }, 1},
        {"rotation", none, [](Ui_MainWindow* u) { u->cbPositionRotation->setCurrentIndex(1); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->rotation() == 1); }, 1},
        {"mirrored", none, [](Ui_MainWindow* u) { u->cbPositionSpiegeln->setChecked(true); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->mirrored()); }, 1},
        {"copies across", none, [](Ui_MainWindow* u) { u->sbKopienHorzOderAnzahl->setValue(3); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->copiesHorz() == 3 && d->copiesCount() == 1); }, 1},
        {"copies count",
         [](Document* d, Ui_MainWindow*) { d->setAutoPlacement(true); },
         [](Ui_MainWindow* u) { u->sbKopienHorzOderAnzahl->setValue(4); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->copiesCount() == 4 && d->copiesHorz() == 1); }, 1},
        {"horizontal gap", none, [](Ui_MainWindow* u) { u->sbKopienHorzAbstand->setValue(5); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->horzDistance() == 5); }, 1},
        {"copies down", none, [](Ui_MainWindow* u) { u->sbKopienVert->setValue(2); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->copiesVert() == 2); }, 1},
        {"vertical gap",
         [](Document* d, Ui_MainWindow*) { d->setSameDistance(false); },
         [](Ui_MainWindow* u) { u->sbKopienVertAbstand->setValue(4); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->vertDistance() == 4); }, 1},
        {"automatic placement",
         [](Document* d, Ui_MainWindow*) { d->setCopiesCount(6); },
         [](Ui_MainWindow* u) { u->cbKopienAutomatischVerteilen->setChecked(true); },
         [](Document* d, Ui_MainWindow* u) {
             // Switching automatic placement on relabels the across box to "Anzahl", loads it with
             // the count 6 from setup, and disables the down box.
             EXPECT(d->autoPlacement());
             EXPECT(u->lblKopienHorzOderAnzahl->text() == QStringLiteral("Anzahl"));
             EXPECT(!u->sbKopienVert->isEnabled());
             EXPECT(u->sbKopienHorzOderAnzahl->value() == 6);
         }, 1},
        {"same distance",
         [](Document* d, Ui_MainWindow*) {
             d->setSameDistance(false);
             d->setHorzDistance(5);
             d->setVertDistance(8);
         },
         [](Ui_MainWindow* u) { u->cbKopienGleicheAbstaende->setChecked(true); },
         [](Document* d, Ui_MainWindow* u) {
             EXPECT(d->sameDistance());
             // Turning same distance on sets the horizontal gap to the vertical one: 5 and 8
             // become 8 and 8, and both boxes show it.
             EXPECT(d->horzDistance() == 8 && d->vertDistance() == 8);
             EXPECT(u->sbKopienHorzAbstand->value() == 8 && u->sbKopienVertAbstand->value() == 8);
         }, 1},
        {"weeding frame", none,
         [](Ui_MainWindow* u) { u->cbEntgitternEntgitterrahmen->setChecked(true); },
         [](Document* d, Ui_MainWindow* u) {
             // The two weeding-frame boxes mirror each other. Either one sets the grid flag,
             // checks its twin, enables the distance box and causes two DataChanged.
             EXPECT(d->grid() && u->cbEntgitternEntgitterrahmen2->isChecked());
             EXPECT(u->sbEntgitternAbstand->isEnabled());
         }, 2},
        {"weeding frame 2", none,
         [](Ui_MainWindow* u) { u->cbEntgitternEntgitterrahmen2->setChecked(true); },
         [](Document* d, Ui_MainWindow* u) { EXPECT(d->grid() && u->cbEntgitternEntgitterrahmen->isChecked()); }, 2},
        {"weeding distance", none, [](Ui_MainWindow* u) { u->sbEntgitternAbstand->setValue(7); },
         [](Document* d, Ui_MainWindow* u) {
             // The two distance boxes also mirror each other, with a single DataChanged.
             EXPECT(d->gridDistance() == 7 && u->sbEntgitternAbstand2->value() == 7);
         }, 1},
        {"weeding distance 2", none, [](Ui_MainWindow* u) { u->sbEntgitternAbstand2->setValue(7); },
         [](Document* d, Ui_MainWindow* u) {
             EXPECT(d->gridDistance() == 7 && u->sbEntgitternAbstand->value() == 7);
         }, 1},
        {"overcut", none, [](Ui_MainWindow* u) { u->cbEntgitternUeberschnitt->setChecked(true); },
         [](Document* d, Ui_MainWindow* u) {
             // Overcut enables its value and angle boxes without a DataChanged.
             EXPECT(d->_overcut);
             EXPECT(u->sbEntgitternUeberschnittWert->isEnabled());
             EXPECT(u->sbEntgitternUeberschnittWinkel->isEnabled());
         }, 0},
        {"overcut angle", none, [](Ui_MainWindow* u) { u->sbEntgitternUeberschnittWinkel->setValue(90); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_overcutAngle == 90); }, 0},
        {"quality", none, [](Ui_MainWindow* u) { u->cbEntgitternQualitaet->setCurrentIndex(1); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_quality == 1); }, 0},
        {"end behind the job", none, [](Ui_MainWindow* u) { u->rbEndpositionHinterDemJob->click(); },
         [](Document* d, Ui_MainWindow* u) {
             // Behind the job (1) and beside it (2) enable the extra-feed box; the start position
             // (0) disables it.
             EXPECT(d->_finalHeadPosition == 1);
             EXPECT(u->sbEndpositionVorschubNachDemPlotten->isEnabled());
         }, 0},
        {"end beside the job", none, [](Ui_MainWindow* u) { u->rbEndpositionLinksNebenDemJob->click(); },
         [](Document* d, Ui_MainWindow* u) {
             EXPECT(d->_finalHeadPosition == 2);
             EXPECT(u->sbEndpositionVorschubNachDemPlotten->isEnabled());
         }, 0},
        {"end at the start",
         [](Document*, Ui_MainWindow* u) { u->rbEndpositionHinterDemJob->click(); },
         [](Ui_MainWindow* u) { u->rbEndpositionStartposition->click(); },
         [](Document* d, Ui_MainWindow* u) {
             // The setup first clicks "behind", so returning to the start position is a real
             // change.
             EXPECT(d->_finalHeadPosition == 0);
             EXPECT(!u->sbEndpositionVorschubNachDemPlotten->isEnabled());
         }, 0},
        {"extra feed", none, [](Ui_MainWindow* u) { u->sbEndpositionVorschubNachDemPlotten->setValue(25); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_extraspace == 25); }, 0},
        {"speed", none, [](Ui_MainWindow* u) { u->sbParameterGeschwindigkeit->setValue(33); },
         [](Document* d, Ui_MainWindow* u) {
             EXPECT(d->_speed == 33);
             // Editing speed, force or passes enables the button that stores the current settings.
             EXPECT(u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
         }, 0},
        {"force", none, [](Ui_MainWindow* u) { u->sbParameterAndruck->setValue(120); },
         [](Document* d, Ui_MainWindow* u) {
             EXPECT(d->_force == 120);
             EXPECT(u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
         }, 0},
        {"passes", none, [](Ui_MainWindow* u) { u->sbParameterDurchgaenge->setValue(3); },
         [](Document* d, Ui_MainWindow* u) {
             EXPECT(d->_passes == 3);
             EXPECT(u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
         }, 0},
        {"line type", none,
         [](Ui_MainWindow* u) { fill(u->cbParameterLinientyp, 3); u->cbParameterLinientyp->setCurrentIndex(2); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_layerLinetype == 0); }, 0},
        {"pattern length", none, [](Ui_MainWindow* u) { u->sbParameterMusterlaenge->setValue(5); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_layerPatternLength == 0); }, 0},
        {"plotter settings", none,
         [](Ui_MainWindow* u) { u->cbParameterPlottereinstellungenBenutzen->setChecked(true); },
         [](Document* d, Ui_MainWindow* u) {
             EXPECT(d->usePlotterSettings());
             // Using the plotter's own settings disables the speed, force and passes boxes.
             EXPECT(!u->sbParameterGeschwindigkeit->isEnabled() && !u->sbParameterAndruck->isEnabled()
                    && !u->sbParameterDurchgaenge->isEnabled());
         }, 1},
        {"test cut on", none,
         [](Ui_MainWindow* u) { u->cbParameterTestschnittEinAus->setChecked(true); },
         [](Document* d, Ui_MainWindow* u) {
             // The flag reaches the Document with one DataChanged.
             EXPECT(d->_testCut);
             // Without a plotter the test cut is off as well, and says so.
             EXPECT(!u->btnPlotten->isEnabled() && !u->btnParameterTestschnitt->isEnabled());
             EXPECT(!u->btnParameterTestschnitt->toolTip().isEmpty());
         }, 1},
        {"offset correction", none,
         [](Ui_MainWindow* u) { u->sbWerkzeugauswahlOffsetKorrektur->setValue(0.3); },
         [](Document* d, Ui_MainWindow*) { EXPECT(qFuzzyCompare(d->_offsetCorrection, 0.3)); }, 0},
        {"segmentation", none, [](Ui_MainWindow* u) { u->cbObjektauswahlSegmentierung->setChecked(true); },
         [](Document* d, Ui_MainWindow* u) {
             // Segmentation enables the segment-height box.
             EXPECT(d->_segmentation && u->sbObjektauswahlSegmenthoehe->isEnabled());
         }, 0},
        {"segment height", none, [](Ui_MainWindow* u) { u->sbObjektauswahlSegmenthoehe->setValue(300); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_segmentHeight == 300); }, 0},
        {"stop between layers", none,
         [](Ui_MainWindow* u) { u->cbObjektauswahlPauseZwischenEbenen->setChecked(true); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_stopBetweenLayers); }, 0},
        {"different cutting parameters", none,
         [](Ui_MainWindow* u) { u->cbObjektauswahlUnterschiedlicheSchneideparameter->setChecked(true); },
         [](Document* d, Ui_MainWindow* u) {
             // Different cutting parameters enable the per-layer boxes and disable the global
             // speed box, tool choice and plotter-settings box.
             EXPECT(d->_differentCuttingParameter);
             EXPECT(u->cbParameterFuerMediumVorauswahl->isEnabled() && u->sbParameterFuerMusterlaenge->isEnabled());
             EXPECT(!u->sbParameterGeschwindigkeit->isEnabled() && !u->cbWerkzeugauswahl->isEnabled());
             EXPECT(!u->cbParameterPlottereinstellungenBenutzen->isEnabled());
         }, 0},
        {"medium preselection", none,
         [](Ui_MainWindow* u) { u->cbParameterFuerMediumVorauswahl->setCurrentIndex(1); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_mediumPreselection == 1); }, 0},
        {"new medium entry", none, [](Ui_MainWindow* u) { u->btnParameterFuerEintragNeuesMedium->click(); },
         [](Document*, Ui_MainWindow*) {}, 0},
        {"store medium", none, [](Ui_MainWindow* u) { u->btnParameterFuerSpeichernMedium->click(); },
         [](Document*, Ui_MainWindow*) {}, 0},
        {"layer speed", none, [](Ui_MainWindow* u) { u->sbParameterFuerGeschwindigkeit->setValue(7); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_layerSpeed == 7); }, 0},
        {"layer force", none, [](Ui_MainWindow* u) { u->sbParameterFuerAndruck->setValue(7); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_layerForce == 7); }, 0},
        {"layer passes", none, [](Ui_MainWindow* u) { u->sbParameterFuerDurchgaenge->setValue(2); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_layerPasses == 2); }, 0},
        {"layer tool", none,
         [](Ui_MainWindow* u) { fill(u->cbParameterFuerWerkzeugwahl, 8); u->cbParameterFuerWerkzeugwahl->setCurrentIndex(2); },
         [](Document* d, Ui_MainWindow* u) {
             // Index 2 reaches the field, while index 7 of the filled box leaves it at 2.
             EXPECT(d->_layerTool == 2);
             u->cbParameterFuerWerkzeugwahl->setCurrentIndex(7);
             EXPECT(d->_layerTool == 2);
         }, 0},
        {"layer line type", none,
         [](Ui_MainWindow* u) { fill(u->cbParameterFuerLinientyp, 3); u->cbParameterFuerLinientyp->setCurrentIndex(2); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_layerLinetype == 2); }, 0},
        {"layer pattern length", none, [](Ui_MainWindow* u) { u->sbParameterFuerMusterlaenge->setValue(9); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_layerPatternLength == 9); }, 0},
        // The choice is open to a drawing that holds a selected object.
        {"only selected objects",
         [](Document* d, Ui_MainWindow*) {
             // Selects the first object of the first layer and refreshes, so the "only selected"
             // radio becomes usable. The rig's drawing must hold at least one layer with one
             // object.
             d->_layers.first()->objects().first()->setIsSelected(true);
             d->notifyDataChanged();
         },
         [](Ui_MainWindow* u) { u->rbObjektauswahlNurMarkierte->click(); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_objectChoice == 1); }, 1},
        {"all objects",
         [](Document* d, Ui_MainWindow*) { d->_objectChoice = 1; d->notifyDataChanged(); },
         [](Ui_MainWindow* u) { u->rbObjektauswahlAlleObjekte->click(); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_objectChoice == 0); }, 1},
        {"job size to selection", none,
         [](Ui_MainWindow* u) { u->cbObjektauswahlJobgroesseAnAuswahlAnspassen->setChecked(true); },
         [](Document* d, Ui_MainWindow* u) {
             // Fitting the job to the selection sets the same fit flag and checks the
             // material-width box too.
             EXPECT(d->_fitToMaterialWidth);
             EXPECT(u->cbJobgroesseAnMaterialbreiteAnpassen->isChecked());
             // The same flag as "An Materialbreite anpassen": the job is fitted to the
             // 100 mm material less the right offset of 5.
             EXPECT(d->jobWidth() == 94 && d->jobHeight() == 47);
             // No copy exceeds the material after the fit.
             EXPECT(!d->CopiesExceedMaterial());
         }, 2},
        {"blade initialisation", none,
         [](Ui_MainWindow* u) { u->cbWeitereFunktionenMesserInitialisierung->click(); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_bladeInitializing && d->_bladeInitRequest); }, 1},
        {"12 then 24 inch", none,
         [](Ui_MainWindow* u) { u->rb12Inch->click(); },
         [](Document* d, Ui_MainWindow* u) {
             // 12 inch gives 296 x 298. 24 inch then keeps the width and sets the length to 603;
             // two DataChanged in all.
             EXPECT(d->materialWidth() == 296 && d->materialHeight() == 298);
             u->rb24Inch->click();
             EXPECT(d->materialWidth() == 296 && d->materialHeight() == 603);
         }, 2},
        {"sheet command", none, [](Ui_MainWindow* u) { u->cbPlotSheetCmd->setChecked(true); },
         [](Document*, Ui_MainWindow*) {}, 0},
        {"mark correction X", none, [](Ui_MainWindow* u) { u->dsbPMXK->setValue(1.5); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_passerXCorrection == 1.5); }, 0},
        {"mark correction Y", none, [](Ui_MainWindow* u) { u->dsbPMYK->setValue(-1.25); },
         [](Document* d, Ui_MainWindow*) { EXPECT(d->_passerYCorrection == -1.25); }, 0},
    };
    return table;
}

} // namespace

class TestMainWindowBindings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_bindings"); }

    void bindingTable_data();
    void bindingTable();
    void overcutTenths();
    void loadedEndPosition();
    void smallMaterialKeepsTheZoom();
    void registrationMarksReset_data();
    void registrationMarksReset();
    void fitToMaterial_data();
    void fitToMaterial();
    void testCutOffWithoutPlotter();
    void testCutOffWithPlotter();
    void plottenEnabled_data();
    void plottenEnabled();
    void lvxEntry();

private:
    // Anchor: natural 200 x 100, proportional, job 200 x 100, no plotter.
    void create(MainWindowRig& rig)
    {
        // Every test here starts from this anchor; the comparisons stop a test early if the
        // transfer text gives other sizes.
        rig.create(mainwindowrig::rectangleTransferText());
        QCOMPARE(rig.document()->naturalWidth(), 200.0);
        QCOMPARE(rig.document()->naturalHeight(), 100.0);
        QCOMPARE(rig.document()->jobWidth(), 200);
        QVERIFY(rig.document()->proportional());
    }
};

void TestMainWindowBindings::bindingTable_data()
{
    QTest::addColumn<int>("row");
    // One data row per table row, named after it; the table index is the only column.
    for (size_t i = 0; i < rows().size(); ++i)
        QTest::newRow(rows()[i].name) << int(i);
}

void TestMainWindowBindings::bindingTable()
{
    QFETCH(int, row);
    const Row& r = rows()[size_t(row)];
    MainWindowRig rig;
    create(rig);
    Document* d = rig.document();
    Ui_MainWindow* u = rig.ui();
    // Setup runs before the spy exists, so its own DataChanged are not counted.
    r.setup(d, u);
    QSignalSpy spy(d, &Document::DataChanged);
    r.action(u);
    QCOMPARE(spy.count(), r.emits);
    r.check(d, u);
    // The window must end ready after every row.
    QVERIFY(rig.window()->isReady());
}

void TestMainWindowBindings::overcutTenths()
{
    MainWindowRig rig;
    create(rig);
    Document* d = rig.document();
    d->_overcutDistance = 0.25;
    d->notifyDataChanged();
    // The box counts tenths. 0.25 shows as 2, yet the Document keeps 0.25 until the box itself is
    // edited.
    QCOMPARE(rig.ui()->sbEntgitternUeberschnittWert->value(), 2);
    QCOMPARE(d->_overcutDistance, 0.25);
    QSignalSpy spy(d, &Document::DataChanged);
    rig.ui()->sbEntgitternUeberschnittWert->setValue(3);
    // Edits write value / 10: 3 gives 0.3 and 2 gives 0.2, with no DataChanged.
    QVERIFY(qFuzzyCompare(d->_overcutDistance, 0.3));
    rig.ui()->sbEntgitternUeberschnittWert->setValue(2);
    QVERIFY(qFuzzyCompare(d->_overcutDistance, 0.2));
    QCOMPARE(spy.count(), 0);
}

void TestMainWindowBindings::loadedEndPosition()
{
    MainWindowRig rig;
    create(rig);
    // Written directly and refreshed: the Document-to-widget direction for the end position.
    rig.document()->_finalHeadPosition = 2;
    rig.document()->notifyDataChanged();
    QVERIFY(rig.ui()->rbEndpositionLinksNebenDemJob->isChecked());
    QVERIFY(!rig.ui()->rbEndpositionStartposition->isChecked());
}

void TestMainWindowBindings::smallMaterialKeepsTheZoom()
{
    MainWindowRig rig;
    create(rig);
    rig.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window()));
    rig.document()->setMaterialWidth(300);
    rig.document()->setMaterialHeight(500);
    rig.window()->FitPreviewToMaterial();
    const double zoom = rig.window()->preview()->zoom();
    rig.document()->setMaterialWidth(10);
    rig.window()->FitPreviewToMaterial();
    // Narrowing the material to 10 keeps the zoom, while widening it to 600 changes it.
    QCOMPARE(rig.window()->preview()->zoom(), zoom);
    rig.document()->setMaterialWidth(600);
    rig.window()->FitPreviewToMaterial();
    QVERIFY(rig.window()->preview()->zoom() != zoom);
}

void TestMainWindowBindings::registrationMarksReset_data()
{
    QTest::addColumn<bool>("stashed");
    QTest::addColumn<bool>("switchOn");
    QTest::newRow("full state, on") << false << true;
    QTest::newRow("full state, back off") << false << false;
    QTest::newRow("stashed offsets, on") << true << true;
}

void TestMainWindowBindings::registrationMarksReset()
{
    QFETCH(bool, stashed);
    QFETCH(bool, switchOn);
    MainWindowRig rig;
    create(rig);
    Document* d = rig.document();
    Ui_MainWindow* u = rig.ui();
    d->_passerFound = true;
    // Switch-off row: the flag is set and refreshed first, so the box is checked and unchecking it
    // is a change.
    if (!switchOn) {
        d->_usePassermarks = true;
        d->notifyDataChanged();
        QVERIFY(u->cbObjektauswahlPassermarkenBenutzen->isChecked());
    }
    int expected = 0;
    if (stashed) {
        d->setPositionRight(10);
        d->setPositionBottom(20);
        // setLocation(1) after the two offsets makes positionRight read 0; the "stashed" row
        // starts from this state.
        d->setLocation(1);
        QCOMPARE(d->positionRight(), 0);
    } else {
        d->setProportional(false);
        d->setJobWidth(50);
        d->setJobHeight(25);
        d->setPositionRight(10);
        d->setPositionBottom(20);
        d->setGridDistance(5);
        d->setSameDistance(false);
        d->setMirrored(true);
        d->notifyDataChanged();
        // Set last: a refresh with the flag set would fit the job the lines above set.
        d->_fitToMaterialWidth = true;
        // Nine DataChanged are expected for the full-state rows; the stashed row's count is not
        // checked.
        expected = 9;
    }
    QSignalSpy spy(d, &Document::DataChanged);
    // Switching either way must reset job size, offsets, location, grid distance, same distance,
    // mirroring, fit and proportion.
    u->cbObjektauswahlPassermarkenBenutzen->setChecked(switchOn);
    QCOMPARE(d->_usePassermarks, switchOn);
    QCOMPARE(d->jobWidth(), 200);
    QCOMPARE(d->jobHeight(), 100);
    QCOMPARE(d->positionRight(), 0);
    QCOMPARE(d->positionBottom(), 0);
    QCOMPARE(d->location(), 0);
    QCOMPARE(d->gridDistance(), 0);
    QVERIFY(d->sameDistance());
    QVERIFY(!d->mirrored());
    QVERIFY(!d->_fitToMaterialWidth);
    QVERIFY(d->proportional());
    if (expected)
        QCOMPARE(spy.count(), expected);
}

void TestMainWindowBindings::fitToMaterial_data()
{
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<int>("materialWidth");
    QTest::addColumn<int>("materialHeight");
    QTest::addColumn<int>("naturalWidth");
    QTest::addColumn<int>("naturalHeight");
    QTest::addColumn<int>("jobWidth");
    QTest::addColumn<int>("jobHeight");
    // The transfer sets right and bottom offsets of 5 mm, which the width and length checks count.
    QTest::newRow("proportional, 600 x 300") << true << 600 << 300 << 200 << 100 << 590 << 295;
    // At 600 x 400 the width limit gives 594, and the height follows at half, 297.
    QTest::newRow("proportional, 600 x 400") << true << 600 << 400 << 200 << 100 << 594 << 297;
    QTest::newRow("proportional, 500 x 300") << true << 500 << 300 << 200 << 100 << 494 << 247;
    // 200 mm material: the length limit 200 − 5 = 195 caps the width at 390.
    QTest::newRow("height limits") << true << 600 << 200 << 200 << 100 << 390 << 195;
    QTest::newRow("not proportional") << false << 500 << 300 << 200 << 100 << 494 << 247;
    // -1 means the job height is not compared.
    QTest::newRow("no natural height") << true << 600 << 300 << 200 << 0 << 594 << -1;
    // Without any natural size the fit leaves the job at 200 x 100 and the width box unchanged.
    QTest::newRow("no natural size") << true << 600 << 300 << 0 << 0 << 200 << 100;
}

void TestMainWindowBindings::fitToMaterial()
{
    QFETCH(bool, proportional);
    QFETCH(int, materialWidth);
    QFETCH(int, materialHeight);
    QFETCH(int, naturalWidth);
    QFETCH(int, naturalHeight);
    QFETCH(int, jobWidth);
    QFETCH(int, jobHeight);
    MainWindowRig rig;
    create(rig);
    Document* d = rig.document();
    Ui_MainWindow* u = rig.ui();
    u->cbJobgroesseProportional->setChecked(proportional);
    d->setMaterialWidth(materialWidth);
    d->setMaterialHeight(materialHeight);
    // Natural sizes are written directly without a refresh, so only the fit triggered below acts
    // on them.
    d->_naturalWidth = naturalWidth;
    d->_naturalHeight = naturalHeight;
    // Kept so the no-natural-size row can show the box was not touched.
    const int widthBox = u->sbJobgroesseBreite->value();

    u->cbJobgroesseAnMaterialbreiteAnpassen->setChecked(true);

    QVERIFY(d->fitToMaterialWidth());
    if (naturalWidth == 0 && naturalHeight == 0)
        QCOMPARE(u->sbJobgroesseBreite->value(), widthBox);
    QCOMPARE(d->jobWidth(), jobWidth);
    if (jobHeight >= 0)
        QCOMPARE(d->jobHeight(), jobHeight);
    QVERIFY(!d->CopiesExceedMaterialLength());
    // A fitted job keeps its proportions, and the box says so.
    QVERIFY(d->proportional());
    QVERIFY(u->cbJobgroesseProportional->isChecked());
    QVERIFY(rig.window()->isReady());
    QVERIFY(!u->sbJobgroesseBreite->isEnabled());
}

void TestMainWindowBindings::testCutOffWithoutPlotter()
{
    MainWindowRig rig;
    create(rig);
    Ui_MainWindow* u = rig.ui();
    u->cbParameterTestschnittEinAus->setChecked(true);
    rig.usb().recorder.clear();
    u->cbParameterTestschnittEinAus->setChecked(false);
    // Without a plotter, switching test cut off sends nothing, and Plotten stays disabled.
    QVERIFY(rig.usb().recorder.events().isEmpty());
    QVERIFY(!u->btnPlotten->isEnabled());
    QVERIFY(!u->btnParameterTestschnitt->isEnabled());
}

void TestMainWindowBindings::testCutOffWithPlotter()
{
    MainWindowRig rig;
    QVERIFY(rig.startBound(mainwindowrig::rectangleTransferText()));
    Ui_MainWindow* u = rig.ui();
    u->cbParameterTestschnittEinAus->setChecked(true);
    rig.usb().recorder.clear();
    u->cbParameterTestschnittEinAus->setChecked(false);
    using Kind = RecordingUsbBackend::Kind;
    const auto events = rig.usb().recorder.events();
    QList<Kind> kinds;
    for (const auto& e : events) {
        if (e.kind != Kind::AutoDetach && e.kind != Kind::Claim)
            kinds << e.kind;
    }
    // With a plotter bound, switching off opens, sends "IN;SP1;PU0,0;" in one transfer and closes,
    // and Plotten comes back.
    QCOMPARE(kinds, (QList<Kind>{Kind::Open, Kind::Transfer, Kind::Close}));
    QCOMPARE(rig.outTransfers(), QList<QByteArray>{QByteArray("IN;SP1;PU0,0;")});
    QVERIFY(u->btnPlotten->isEnabled());
}

void TestMainWindowBindings::plottenEnabled_data()
{
    QTest::addColumn<bool>("testCut");
    QTest::addColumn<int>("output");   // 0 none, 1 bound plotter, 2 the entry -2
    QTest::addColumn<bool>("fits");
    QTest::addColumn<bool>("enabled");
    // Twelve rows. Plotten is enabled only with test cut off, some output chosen and every copy
    // fitting.
    for (bool testCut : {false, true})
        for (int output : {0, 1, 2})
            for (bool fits : {true, false})
                QTest::addRow("test cut %d, output %d, fits %d", testCut, output, fits)
                    << testCut << output << fits << (!testCut && output != 0 && fits);
}

void TestMainWindowBindings::plottenEnabled()
{
    QFETCH(bool, testCut);
    QFETCH(int, output);
    QFETCH(bool, fits);
    QFETCH(bool, enabled);
    MainWindowRig rig;
    if (output == 1)
        QVERIFY(rig.startBound(mainwindowrig::rectangleTransferText()));
    else
        create(rig);
    Document* d = rig.document();
    Ui_MainWindow* u = rig.ui();
    if (output == 2) {
        // An unnamed entry with data -2 stands in for the cut-file output.
        u->cbAusgabegeraet->addItem(QString(), -2);
        u->cbAusgabegeraet->setCurrentIndex(u->cbAusgabegeraet->count() - 1);
    }
    u->cbParameterTestschnittEinAus->setChecked(testCut);
    d->setMaterialWidth(100);
    d->setProportional(false);
    d->setSameDistance(false);
    d->setHorzDistance(10);
    d->setAutoPlacement(true);
    // With automatic placement, five copies of 40 with gap 10 must fit 100 mm; one copy 100 wide
    // must not. The comparison below checks the setup gives exactly that.
    if (fits) {
        d->setJobWidth(40);
        d->setCopiesCount(5);
    } else {
        d->setCopiesCount(1);
        d->setJobWidth(100);
    }
    QCOMPARE(d->CopiesExceedMaterial(), !fits);
    // The refresh makes the window re-evaluate the Plotten button.
    d->notifyDataChanged();
    QCOMPARE(u->btnPlotten->isEnabled(), enabled);
}

void TestMainWindowBindings::lvxEntry()
{
    MainWindowRig rig;
    create(rig);
    rig.window()->show();
    Ui_MainWindow* u = rig.ui();
    u->cbAusgabegeraet->addItem(QString(), -2);
    u->cbAusgabegeraet->setCurrentIndex(u->cbAusgabegeraet->count() - 1);
    Document* d = rig.document();
    // The -2 entry switches to cut-file output. Material and layer controls hide, two tabs remain,
    // 12 inch is chosen with 296 x 298, the position labels read Links and Oben, and the
    // layer-pause box becomes separate-file saving.
    QVERIFY(d->isLvxOutput());
    QVERIFY(!u->gbSonstiges->isHidden());
    QVERIFY(!u->rb12Inch->isHidden() && !u->rb24Inch->isHidden());
    QVERIFY(u->sbMaterialgroesseBreite->isHidden());
    QVERIFY(u->btnMaterialgroesseHoleWerte->isHidden());
    QVERIFY(u->cbMaterial->isHidden());
    QVERIFY(u->gbParameterFuer->isHidden());
    QVERIFY(u->cbObjektauswahlPassermarkenBenutzen->isHidden());
    QCOMPARE(u->twMain->count(), 2);
    QVERIFY(u->rb12Inch->isChecked());
    QCOMPARE(d->materialWidth(), 296);
    QCOMPARE(d->materialHeight(), 298);
    QCOMPARE(u->lblPositionRechts->text(), QStringLiteral("Links"));
    QCOMPARE(u->lblPositionUnten->text(), QStringLiteral("Oben"));
    QCOMPARE(u->cbObjektauswahlPauseZwischenEbenen->text(),
             QStringLiteral("Ebenen/Farben in extra Dateien speichern"));
}

QTEST_MAIN(TestMainWindowBindings)
#include "tst_mainwindow_bindings.moc"
