/*
 * Implements the main window. The constructor builds the form, fills materials and blades from the
 * presets and languages from the translator map, builds the preview, wires up the plotter pool and
 * job activity, and loads the given data as SVG or as transfer text into a Document it owns. Setup
 * that needs a shown window runs once in showEvent. About 100 ms later, delayedShowEvent rescans
 * plotters, restores the stored material and blade and starts the device-list refresh. closeEvent
 * saves the selection only after that restore, and the destructor cuts every signal path into this
 * object before it deletes the document and the form.
 */
#include "app/mainwindow.h"

#include "app/elidedtexts.h"
#include "app/mainwindowform.h"
#include "app/preview.h"
#include "app/previewarea.h"
#include "app/screenfit.h"
#include "app/translators.h"
#include "model/document.h"
#include "model/zolvanepresets.h"
#include "output/jobrun/jobactivity.h"
#include "output/usb/plotterpool.h"
#include "platform/settingsstore.h"

#include "model/blade.h"
#include "model/material.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QShowEvent>

namespace {

// The record the Document holds when the store names it: null when the key is missing, is not
// an integer or names another record.
template <typename Record>
Record* restoredFromStore(const QString& key, Record* current)
{
    bool ok = false;
    const int id = storedSetting(key).toInt(&ok);
    // Each condition must hold, e.g. store "7" with current id 7 gives current; store "abc" (ok
    // false), a null current or store "7" with current id 9 each give null.
    return ok && current && current->id() == id ? current : nullptr;
}

// A read-only box cannot be stepped: it shows no step arrows that would look active.
void hideStepArrowsOfReadOnlyBoxes(QWidget* root)
{
    const QList<QAbstractSpinBox*> boxes = root->findChildren<QAbstractSpinBox*>();
    for (QAbstractSpinBox* box : boxes) {
        if (box->isReadOnly())
            box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
}

} // namespace

// Copies the caller's list once and delegates, so only the rvalue constructor holds data and can
// move it into the Document.
MainWindow::MainWindow(const QStringList& data, bool isSvg, QWidget* parent)
    : MainWindow(QStringList(data), isSvg, parent)
{
}

MainWindow::MainWindow(QStringList&& data, bool isSvg, QWidget* parent)
    : QMainWindow(parent)
    , _ui(new Ui_MainWindow)
{
    _document = new Document();
    _testCutOffset = 0;
    // Connected before the loads at the end of the constructor, so any DataChanged they emit is
    // handled. SIGNAL/SLOT strings are checked only at run time, and a misspelt name only warns.
    connect(_document, SIGNAL(DataChanged()), this, SLOT(onDocumentDataChanged()));

    _ui->setupUi(this);
    // Runs once, right after setupUi, so only boxes that are read-only in the form lose their
    // arrows; a box made read-only later keeps them.
    hideStepArrowsOfReadOnlyBoxes(this);
    // Every box takes the width its entries need, also after a language switch refilled it.
    const QList<QComboBox*> boxes = findChildren<QComboBox*>();
    // Runs before the elide calls below: they set their own size policy on the two name boxes, and
    // this loop must not overwrite it.
    for (QComboBox* box : boxes)
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Except the names of materials and plotters, which users and devices choose: those never
    // widen the window.
    elideCurrentEntry(_ui->cbAusgabegeraet);
    elideCurrentEntry(_ui->cbMaterial);
    // Needs the group's layout from setupUi, because elideTitle takes the minimum width from it.
    elideTitle(_ui->gbParameter);
    // The height is fixed to the size hint, or to the screen's where that is shorter.
    new ScreenFit(window(), _ui->frame_4);
    connectWidgets();
    _ui->btTestData->hide();
    // Pins the label's present width as its minimum, so a later shorter text does not narrow it
    // and shift its neighbours.
    _ui->lblKopienHorzOderAnzahl->setMinimumWidth(_ui->lblKopienHorzOderAnzahl->width());

    // Without a preset instance, the material and blade lists are left as the Document built them.
    if (ZolvanePresets* presets = ZolvanePresets::instance()) {
        _document->_materials.append(*presets->materials());
        _document->_blades.append(*presets->blades());
    }

    // Only read here; it is matched by text against the language box in showEvent.
    _savedLanguage = storedSetting(QStringLiteral("Language")).toString();

    _ui->cbSprache->clear();
    const QStringList files = translatorMap().keys();
    for (const QString& file : files)
        _ui->cbSprache->addItem(QString(), file);
    connect(_ui->cbSprache, SIGNAL(currentIndexChanged(int)), this,
            SLOT(onCbSpracheIndexChanged(int)));
    connect(_ui->cbSprache, SIGNAL(activated(int)), this, SLOT(onCbSpracheActivated(int)));
    // Adding to the empty box already made entry 0 current before the connections existed. Going
    // to 1 and back emits currentIndexChanged for 0, so onCbSpracheIndexChanged runs for it. With
    // a single entry, index 1 is invalid, nothing changes, and no signal fires.
    _ui->cbSprache->setCurrentIndex(1);
    _ui->cbSprache->setCurrentIndex(0);

    // The preview shares the document this window owns; the destructor detaches it before deleting
    // that document.
    _preview = buildPreviewArea(_ui->grpBoxLayout, _document);
    // Tab goes from the settings column to the preview beside it, then to the bottom bar. The
    // preview takes the focus only from its first show on; its place in the order holds before.
    const Qt::FocusPolicy previewFocus = _preview->focusPolicy();
    _preview->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(_ui->btnWeitereFunktionenLadeInterneEinstellungen, _preview);
    _preview->setFocusPolicy(previewFocus);

    _boundPlotter = nullptr;
    Plotterpool* pool = Plotterpool::instance();
    // Kept so that the destructor can disconnect the pool.
    _pool = pool;
    connect(pool, SIGNAL(PlotterAdded(Plotter*)), this, SLOT(onPlotterAdded(Plotter*)));
    connect(pool, SIGNAL(PlotterRemoved(Plotter*)), this, SLOT(onPlotterRemoved(Plotter*)));
    connect(JobActivity::instance(), SIGNAL(runningChanged(bool)), this,
            SLOT(onJobRunningChanged(bool)));

    // Drops any entries the form brought before any plotter is known.
    _ui->cbAusgabegeraet->clear();
    _ui->cbWerkzeugauswahl->setCurrentIndex(0);

    if (isSvg) {
        // With no strings, ReadSvg gets an empty path; its result is kept as _importLimit.
        _importLimit = _document->ReadSvg(data.isEmpty() ? QString() : data.first());
    } else {
        // data is this constructor's own rvalue list, so it can be moved.
        _document->ReadTransferText(std::move(data));
    }
    // Runs after either load, so the job size reflects the loaded data.
    _document->UpdateJobSize();
    FillObjectSelectionList();
    // One shot per start: onLanguageChangedDone runs once after the last restart, not once per
    // switch.
    _languageTimer.setSingleShot(true);
}

// The QMainWindow base destructor deletes the child widgets only after this body, and deleting
// them can still emit signals.
MainWindow::~MainWindow()
{
    // The form's widgets outlive this part of the object; none of their signals may reach it.
    const QList<QObject*> children = findChildren<QObject*>();
    for (QObject* child : children)
        disconnect(child, nullptr, this, nullptr);
    // _pool may be null if the pool instance was null at construction.
    if (_pool)
        disconnect(_pool, nullptr, this, nullptr);
    disconnect(JobActivity::instance(), nullptr, this, nullptr);
    // Detached before the document is deleted, so the preview keeps no pointer to it.
    if (_preview)
        _preview->setDocument(nullptr);
    delete _document;
    _document = nullptr;
    // Deletes only the generated form struct; the widgets belong to the window as Qt children.
    delete _ui;
    _ui = nullptr;
}

// Binds each form widget to its slot by name. Some slots are shared, so their handlers must tell
// senders apart or treat them alike.
void MainWindow::connectWidgets()
{
    Ui_MainWindow* u = _ui;
    connect(u->btnInformation, SIGNAL(clicked()), this, SLOT(onBtnInformationClicked()));
    connect(u->btnBeenden, SIGNAL(clicked()), this, SLOT(onBtnBeendenClicked()));
    connect(u->btnPlotten, SIGNAL(clicked()), this, SLOT(onBtnPlottenClicked()));
    connect(u->btnSave, SIGNAL(clicked()), this, SLOT(onBtnSaveClicked()));
    connect(u->btnLoad, SIGNAL(clicked()), this, SLOT(onBtnLoadClicked()));
    connect(u->cbAusgabegeraet, SIGNAL(currentIndexChanged(int)), this,
            SLOT(onCbAusgabegeraetIndexChanged(int)));
    connect(u->cbMaterial, SIGNAL(currentIndexChanged(int)), this,
            SLOT(onCbMaterialIndexChanged(int)));
    connect(u->btnMaterialHinzufuegen, SIGNAL(clicked()), this,
            SLOT(onBtnMaterialHinzufuegenClicked()));
    connect(u->btnMaterialEntfernen, SIGNAL(clicked()), this,
            SLOT(onBtnMaterialEntfernenClicked()));
    connect(u->sbMaterialgroesseBreite, SIGNAL(valueChanged(int)), this,
            SLOT(onSbMaterialgroesseBreiteValueChanged(int)));
    connect(u->sbMaterialgroesseHoehe, SIGNAL(valueChanged(int)), this,
            SLOT(onSbMaterialgroesseHoeheValueChanged(int)));
    connect(u->btnMaterialgroesseHoleWerte, SIGNAL(clicked()), this,
            SLOT(onBtnMaterialgroesseHoleWerteClicked()));
    connect(u->sbJobgroesseBreite, SIGNAL(valueChanged(int)), this,
            SLOT(onSbJobgroesseBreiteValueChanged(int)));
    connect(u->sbJobgroesseHoehe, SIGNAL(valueChanged(int)), this,
            SLOT(onSbJobgroesseHoeheValueChanged(int)));
    connect(u->sbJobgroesseProzentBreite, SIGNAL(valueChanged(double)), this,
            SLOT(onSbJobgroesseProzentBreiteValueChanged(double)));
    connect(u->sbJobgroesseProzentHoehe, SIGNAL(valueChanged(double)), this,
            SLOT(onSbJobgroesseProzentHoeheValueChanged(double)));
    connect(u->btnJobgroesseAufOriginalgroesseZuruecksetzen, SIGNAL(clicked()), this,
            SLOT(onBtnJobgroesseAufOriginalgroesseZuruecksetzenClicked()));
    connect(u->cbJobgroesseAnMaterialbreiteAnpassen, SIGNAL(toggled(bool)), this,
            SLOT(onCbJobgroesseAnMaterialbreiteAnpassenToggled(bool)));
    connect(u->cbJobgroesseProportional, SIGNAL(toggled(bool)), this,
            SLOT(onCbJobgroesseProportionalToggled(bool)));
    connect(u->sbPositionRechts, SIGNAL(valueChanged(int)), this,
            SLOT(onSbPositionRechtsValueChanged(int)));
    connect(u->sbPositionUnten, SIGNAL(valueChanged(int)), this,
            SLOT(onSbPositionUntenValueChanged(int)));
    connect(u->cbPositionLage, SIGNAL(currentIndexChanged(int)), this,
            SLOT(onCbPositionLageIndexChanged(int)));
    connect(u->cbPositionRotation, SIGNAL(currentIndexChanged(int)), this,
            SLOT(onCbPositionRotationIndexChanged(int)));
    connect(u->cbPositionSpiegeln, SIGNAL(toggled(bool)), this,
            SLOT(onCbPositionSpiegelnToggled(bool)));
    connect(u->sbKopienHorzOderAnzahl, SIGNAL(valueChanged(int)), this,
            SLOT(onSbKopienHorzOderAnzahlValueChanged(int)));
    connect(u->sbKopienHorzAbstand, SIGNAL(valueChanged(int)), this,
            SLOT(onSbKopienHorzAbstandValuechanged(int)));
    connect(u->sbKopienVert, SIGNAL(valueChanged(int)), this,
            SLOT(onSbKopienVertValueChanged(int)));
    connect(u->sbKopienVertAbstand, SIGNAL(valueChanged(int)), this,
            SLOT(onSbKopienVertAbstandValueChanged(int)));
    connect(u->cbKopienAutomatischVerteilen, SIGNAL(toggled(bool)), this,
            SLOT(onCbKopienAutomatischVerteilenToggled(bool)));
    connect(u->cbKopienGleicheAbstaende, SIGNAL(toggled(bool)), this,
            SLOT(onCbKopienGleicheAbstaendeToggled(bool)));
    connect(u->cbEntgitternEntgitterrahmen, SIGNAL(toggled(bool)), this,
            SLOT(onCbEntgitternEntgitterrahmenToggled(bool)));
    // Both frame checkboxes and both spacing boxes reach the same two slots.
    connect(u->sbEntgitternAbstand, SIGNAL(valueChanged(int)), this,
            SLOT(onSbEntgitternEntgitterrahmenAbstandValueChanged(int)));
    connect(u->cbEntgitternEntgitterrahmen2, SIGNAL(toggled(bool)), this,
            SLOT(onCbEntgitternEntgitterrahmenToggled(bool)));
    connect(u->sbEntgitternAbstand2, SIGNAL(valueChanged(int)), this,
            SLOT(onSbEntgitternEntgitterrahmenAbstandValueChanged(int)));
    connect(u->cbEntgitternUeberschnitt, SIGNAL(toggled(bool)), this,
            SLOT(onCbEntgitternUeberschnittToggled(bool)));
    connect(u->sbEntgitternUeberschnittWert, SIGNAL(valueChanged(int)), this,
            SLOT(onSbEntgitternUeberschnittWertValueChanged(int)));
    connect(u->sbEntgitternUeberschnittWinkel, SIGNAL(valueChanged(int)), this,
            SLOT(onSbEntgitternUeberschnittWinkelChanged(int)));
    connect(u->cbEntgitternQualitaet, SIGNAL(currentIndexChanged(int)), this,
            SLOT(onCbEntgitternQualitaetIndexChanged(int)));
    connect(u->rbEndpositionStartposition, SIGNAL(clicked()), this,
            SLOT(onRbEndpositionStartpositionClicked()));
    connect(u->rbEndpositionHinterDemJob, SIGNAL(clicked()), this,
            SLOT(onRbEndpositionHinterDemJobClicked()));
    connect(u->rbEndpositionLinksNebenDemJob, SIGNAL(clicked()), this,
            SLOT(onRbEndpositionLinksNebenDemJobClicked()));
    connect(u->sbEndpositionVorschubNachDemPlotten, SIGNAL(valueChanged(int)), this,
            SLOT(onSbEndpositionVorschubNachDemPlottenValueChanged(int)));
    connect(u->sbParameterGeschwindigkeit, SIGNAL(valueChanged(int)), this,
            SLOT(onSbParameterGeschwindigkeitValueChanged(int)));
    connect(u->sbParameterAndruck, SIGNAL(valueChanged(int)), this,
            SLOT(onSbParameterAndruckValueChanged(int)));
    connect(u->sbParameterDurchgaenge, SIGNAL(valueChanged(int)), this,
            SLOT(onSbParameterDurchgaengeValueChanged(int)));
    connect(u->cbParameterLinientyp, SIGNAL(currentIndexChanged(int)), this,
            SLOT(onCbParameterLinientypIndexChanged(int)));
    connect(u->sbParameterMusterlaenge, SIGNAL(valueChanged(int)), this,
            SLOT(onSbParameterMusterlaengeValueChanged(int)));
    connect(u->btnParameterSpeichernAktuelleEinstellungen, SIGNAL(clicked()), this,
            SLOT(onBtnParameterSpeichernAktuelleEinstellungenClicked()));
    connect(u->btnParameterTestschnitt, SIGNAL(clicked()), this,
            SLOT(onBtnParameterTestschnittClicked()));
    connect(u->cbParameterPlottereinstellungenBenutzen, SIGNAL(toggled(bool)), this,
            SLOT(onCbParameterPlottereinstellungenBenutzenToggled(bool)));
    connect(u->cbParameterTestschnittEinAus, SIGNAL(toggled(bool)), this,
            SLOT(onCbParameterTestschnittEinAusToggled(bool)));
    connect(u->cbWerkzeugauswahl, SIGNAL(currentIndexChanged(int)), this,
            SLOT(onCbWerkzeugauswahlWerkzeugIndexChanged(int)));
    connect(u->sbWerkzeugauswahlOffsetKorrektur, SIGNAL(valueChanged(double)), this,
            SLOT(onSbWerkzeugauswahlOffsetKorrekturValueChanged(double)));
    connect(u->lvObjektauswahl, SIGNAL(currentRowChanged(int)), this,
            SLOT(onLvObjektauswahlCurrentRowChanged(int)));
    connect(u->lvObjektauswahl, SIGNAL(itemChanged(QListWidgetItem*)), this,
            SLOT(onLvObjektauswahlItemChanged(QListWidgetItem*)));
    connect(u->rbObjektauswahlAuswahlNachEbenen, SIGNAL(clicked()), this,
            SLOT(onRbObjektauswahlAuswahlNachEbenenClicked()));
    connect(u->rbObjektauswahlAuswahlNachFarben, SIGNAL(clicked()), this,
            SLOT(onRbObjektauswahlAuswahlNachFarbenClicked()));
    connect(u->cbObjektauswahlSegmentierung, SIGNAL(toggled(bool)), this,
            SLOT(onCbObjektauswahlSegmentierungToggled(bool)));
    connect(u->sbObjektauswahlSegmenthoehe, SIGNAL(valueChanged(int)), this,
            SLOT(onSbObjektauswahlSegmenthoeheValueChanged(int)));
    connect(u->cbObjektauswahlPauseZwischenEbenen, SIGNAL(toggled(bool)), this,
            SLOT(onCbObjektauswahlPauseZwischenEbenenToggled(bool)));
    connect(u->cbObjektauswahlUnterschiedlicheSchneideparameter, SIGNAL(toggled(bool)), this,
            SLOT(onCbObjektauswahlUnterschiedlicheSchneideparameterToggled(bool)));
    connect(u->cbParameterFuerMediumVorauswahl, SIGNAL(currentIndexChanged(int)), this,
            SLOT(onCbParameterFuerMediumVorauswahlIndexChanged(int)));
    connect(u->btnParameterFuerEintragNeuesMedium, SIGNAL(clicked()), this,
            SLOT(onBtnParameterFuerEintragNeuesMediumClicked()));
    connect(u->btnParameterFuerSpeichernMedium, SIGNAL(clicked()), this,
            SLOT(onBtnParameterFuerSpeichernMediumClicked()));
    connect(u->sbParameterFuerGeschwindigkeit, SIGNAL(valueChanged(int)), this,
            SLOT(onSbParameterFuerGeschwindigkeitValueChanged(int)));
    connect(u->sbParameterFuerAndruck, SIGNAL(valueChanged(int)), this,
            SLOT(onSbParameterFuerAndruckValueChanged(int)));
    connect(u->sbParameterFuerDurchgaenge, SIGNAL(valueChanged(int)), this,
            SLOT(onSbParameterFuerDurchgaengeValueChanged(int)));
    connect(u->cbParameterFuerWerkzeugwahl, SIGNAL(currentIndexChanged(int)), this,
            SLOT(onCbParameterFuerWerkzeugauswahlIndexChanged(int)));
    connect(u->cbParameterFuerLinientyp, SIGNAL(currentIndexChanged(int)), this,
            SLOT(onCbParameterFuerLinientypIndexChanged(int)));
    connect(u->sbParameterFuerMusterlaenge, SIGNAL(valueChanged(int)), this,
            SLOT(onSbParameterFuerMusterlaengeValueChanged(int)));
    connect(u->rbObjektauswahlAlleObjekte, SIGNAL(clicked()), this,
            SLOT(onRbObjektauswahlAlleObjekteClicked()));
    connect(u->rbObjektauswahlNurMarkierte, SIGNAL(clicked()), this,
            SLOT(onRbObjektauswahlNurMarkierteClicked()));
    connect(u->cbObjektauswahlPassermarkenBenutzen, SIGNAL(toggled(bool)), this,
            SLOT(onCbObjektauswahlPassermarkenBenutzenToggled(bool)));
    connect(u->cbObjektauswahlJobgroesseAnAuswahlAnspassen, SIGNAL(toggled(bool)), this,
            SLOT(onCbObjektauswahlJobgroesseAnAuswahlAnpassenToggled(bool)));
    // All seven radios share one slot. In an exclusive group, toggled fires for the button turning
    // off and the one turning on, so one switch gives two calls.
    connect(u->rbNurImPlotterKantenglaettenAus, SIGNAL(toggled(bool)), this,
            SLOT(onRbNurImPlotterToggled(bool)));
    connect(u->rbNurImPlotterKantenglaettenEin, SIGNAL(toggled(bool)), this,
            SLOT(onRbNurImPlotterToggled(bool)));
    connect(u->rbNurImPlotterMediumAbrollenAus, SIGNAL(toggled(bool)), this,
            SLOT(onRbNurImPlotterToggled(bool)));
    connect(u->rbNurImPlotterMediumAbrollenEin, SIGNAL(toggled(bool)), this,
            SLOT(onRbNurImPlotterToggled(bool)));
    connect(u->rbNurImPlotterMedientypRolle, SIGNAL(toggled(bool)), this,
            SLOT(onRbNurImPlotterToggled(bool)));
    connect(u->rbNurImPlotterMedientypBlatt, SIGNAL(toggled(bool)), this,
            SLOT(onRbNurImPlotterToggled(bool)));
    connect(u->rbNurImPlotterMediumtypRand, SIGNAL(toggled(bool)), this,
            SLOT(onRbNurImPlotterToggled(bool)));
    // Connected again below through clicked, which fires only on user action; toggled also fires
    // when setChecked is called, so code changes reach only this slot.
    connect(u->cbWeitereFunktionenMesserInitialisierung, SIGNAL(toggled(bool)), this,
            SLOT(onWeitereFunktionenMesserInitialisierung(bool)));
    connect(u->rb12Inch, SIGNAL(toggled(bool)), this, SLOT(onRb12Inch(bool)));
    connect(u->rb24Inch, SIGNAL(toggled(bool)), this, SLOT(onRb24Inch(bool)));
    connect(u->btnRescan, SIGNAL(clicked()), this, SLOT(onBtnRescanClicked()));
    // The single-shot language timer's end is handled here, with the form's widgets.
    connect(&_languageTimer, SIGNAL(timeout()), this, SLOT(onLanguageChangedDone()));
    connect(u->cbPlotSheetCmd, SIGNAL(toggled(bool)), this, SLOT(onCbPlotSheetCmdToggled(bool)));
    connect(u->dsbPMXK, SIGNAL(valueChanged(double)), this,
            SLOT(ondsbPassermarkenXKorrekturValueChanged(double)));
    connect(u->dsbPMYK, SIGNAL(valueChanged(double)), this,
            SLOT(ondsbPassermarkenYKorrekturValueChanged(double)));
    connect(u->btTestData, SIGNAL(clicked()), this, SLOT(onBtnTestDataClicked()));
    connect(u->cbWeitereFunktionenMesserInitialisierung, SIGNAL(clicked(bool)), this,
            SLOT(onCbMesserInitialisierung(bool)));
}

// A show also follows restoring a minimised window; _shown limits this setup to the first one.
void MainWindow::showEvent(QShowEvent*)
{
    if (_shown)
        return;
    _shown = true;
    // Started only after the constructor connected PlotterAdded/PlotterRemoved, so no early
    // plotter goes unseen.
    Plotterpool::instance()->init();
    // Yields -1 when the stored language is empty or matches no entry's text, which keeps the
    // index set in the constructor.
    const int language = _ui->cbSprache->findText(_savedLanguage);
    if (language >= 0)
        _ui->cbSprache->setCurrentIndex(language);
    _ui->twMain->setCurrentIndex(0);
    UpdateNoPlotterEntry();
    // Same 1-then-0 step as for the language box, so currentIndexChanged fires for material 0 even
    // if it was already current.
    _ui->cbMaterial->setCurrentIndex(1);
    _ui->cbMaterial->setCurrentIndex(0);
    applyDependentStates();
    FitPreviewToMaterial();
    // Deferred so that the rescan and restore run after the window first appears.
    QTimer::singleShot(100, this, SLOT(delayedShowEvent()));
}

void MainWindow::delayedShowEvent()
{
    onBtnRescanClicked();

    // Saved because LoadSelection may replace the current material and blade.
    Material* const materialInUse = _document->_currentMaterial;
    Blade* const bladeInUse = _document->_currentBlade;
    _document->LoadSelection();
    // What the store held is applied as a user's choice would be; the restored blade wins over
    // the material's own. A stored record the boxes do not list leaves the one in use.
    Material* restoredMaterial = restoredFromStore(QStringLiteral("SelectedMaterialID"),
                                                   _document->_currentMaterial);
    Blade* restoredBlade = restoredFromStore(QStringLiteral("SelectedBladeID"),
                                             _document->_currentBlade);
    // e.g. the store says material 5 and LoadSelection made 5 current, but cbMaterial has no entry
    // with data 5: the index is -1 and the material in use before comes back.
    const int materialIndex = restoredMaterial ? _ui->cbMaterial->findData(restoredMaterial->id()) : -1;
    const int bladeIndex = restoredBlade ? _ui->cbWerkzeugauswahl->findData(restoredBlade->id()) : -1;
    if (materialIndex < 0)
        _document->_currentMaterial = materialInUse;
    if (bladeIndex < 0)
        _document->_currentBlade = bladeInUse;
    // A restore is no edit: the store button keeps the state the user's edits gave it (none
    // since the restored material was applied).
    QPushButton* const storeButton = _ui->btnParameterSpeichernAktuelleEinstellungen;
    // An enabled store button means edits not yet stored.
    bool edited = storeButton->isEnabled();
    if (materialIndex >= 0) {
        // Applying the restored material sets the store button as a user's choice would, and the
        // flag clears because those values are the stored ones. A blade applied after it cannot
        // leave the button enabled, since the saved state is set back last.
        applyMaterialEntry(materialIndex);
        edited = false;
    }
    if (bladeIndex >= 0)
        applyBladeEntry(bladeIndex);
    storeButton->setEnabled(edited);
    // From here on, closeEvent may save the selection.
    _selectionRestored = true;

    // UniqueConnection keeps a repeat call from connecting the refresh twice.
    connect(&_deviceListTimer, SIGNAL(timeout()), this, SLOT(UpdatePlotterInfos()),
            Qt::UniqueConnection);
    _deviceListTimer.setInterval(1000);   // restarts a timer the rescan started
}

// The event is left accepted, so the close goes ahead.
void MainWindow::closeEvent(QCloseEvent*)
{
    // Before the delayed step restored the stored selection, the one in use is not the user's.
    if (_document && _selectionRestored)
        _document->SaveSelection();
}

void MainWindow::onBtnBeendenClicked()
{
    // Closes the top-level window, which is this window when it has no parent.
    window()->close();
}

void MainWindow::niy() {}
