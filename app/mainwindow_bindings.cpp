// Both directions of the binding between the form's job-settings widgets and the Document.

#include "app/mainwindow.h"

#include "app/mainwindowform.h"
#include "app/preview.h"
#include "app/runtimetexts.h"
#include "model/blade.h"
#include "model/checkedint.h"
#include "model/document.h"
#include "model/joblayout.h"
#include "model/material.h"
#include "model/zvlayer.h"
#include "model/zvobject.h"
#include "output/usb/plotter.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// These three helpers write to a widget only when its value differs; onDocumentDataChanged uses
// them for most widgets.
void setValueIfDifferent(QSpinBox* box, int value)
{
    if (box->value() != value)
        box->setValue(value);
}

void setCheckedIfDifferent(QAbstractButton* button, bool checked)
{
    if (button->isChecked() != checked)
        button->setChecked(checked);
}

void setIndexIfDifferent(QComboBox* box, int index)
{
    if (box->currentIndex() != index)
        box->setCurrentIndex(index);
}

// Whether the artwork holds an object selected in the drawing program.
bool hasSelectedObject(const Document& d)
{
    // Checks the objects layer by layer and stops at the first selected one; no layers or no
    // objects give false.
    for (const ZVLayer* layer : d._layers) {
        const QList<ZVObject*>& objects = layer->objects();
        if (std::any_of(objects.begin(), objects.end(), [](const ZVObject* o) { return o->isSelected(); }))
            return true;
    }
    return false;
}

} // namespace

void MainWindow::onSbMaterialgroesseBreiteValueChanged(int value)
{
    // Like every gated slot here, it returns at once while _ready is false, so values that
    // onDocumentDataChanged writes into the widgets do not flow back into the Document.
    if (!_ready)
        return;
    _document->setMaterialWidth(value);
}

void MainWindow::onSbMaterialgroesseHoeheValueChanged(int value)
{
    if (!_ready)
        return;
    _document->setMaterialHeight(value);
}

void MainWindow::onSbJobgroesseBreiteValueChanged(int value)
{
    if (!_ready)
        return;
    // A job whose natural width is below 1 is not resized from the box; an artwork of natural
    // width 0 is one such case.
    if (_document->naturalWidth() >= 1.0)
        _document->setJobWidth(value);
}

void MainWindow::onSbJobgroesseHoeheValueChanged(int value)
{
    if (!_ready)
        return;
    if (_document->naturalHeight() >= 1.0)
        _document->setJobHeight(value);
}

void MainWindow::onSbJobgroesseProzentBreiteValueChanged(double value)
{
    if (!_ready)
        return;
    _document->setJobWidthPercent(value);
}

void MainWindow::onSbJobgroesseProzentHoeheValueChanged(double) {}

void MainWindow::onBtnJobgroesseAufOriginalgroesseZuruecksetzenClicked()
{
    if (!_ready)
        return;
    // Sets the boxes rather than the Document: with _ready true their slots pass the natural sizes
    // on, truncated to whole units, so 123.9 becomes 123.
    _ui->sbJobgroesseBreite->setValue(truncToIntSaturated(_document->naturalWidth()));
    _ui->sbJobgroesseHoehe->setValue(truncToIntSaturated(_document->naturalHeight()));
}

void MainWindow::onCbJobgroesseAnMaterialbreiteAnpassenToggled(bool on)
{
    if (!_ready)
        return;
    // The guard keeps the size boxes' slots quiet while the fit changes the job; the Document then
    // takes the width and height that the boxes show.
    ReadyGuard guard(_ready);
    _document->setFitToMaterialWidth(on);
    if (on)
        fitJobToMaterial();
    _document->setJobWidth(_ui->sbJobgroesseBreite->value());
    _document->setJobHeight(_ui->sbJobgroesseHoehe->value());
}

bool MainWindow::fitJobToMaterial()
{
    Document* d = _document;
    // Width, height and the proportional flag are read first, so that the result tells whether any
    // of the three changed.
    const int width = d->jobWidth();
    const int height = d->jobHeight();
    const bool proportional = d->proportional();
    // A fitted job keeps its proportions: the height follows the fitted width.
    d->setProportional(true);
    // When no fitting width is found the width stays, but setProportional may still have changed
    // the job.
    if (const std::optional<int> fitted = materialFitJobWidth(*d))
        d->setJobWidth(*fitted);
    return d->jobWidth() != width || d->jobHeight() != height || d->proportional() != proportional;
}

void MainWindow::onCbJobgroesseProportionalToggled(bool checked)
{
    if (!_ready)
        return;
    _document->setProportional(checked);
}

void MainWindow::onSbPositionRechtsValueChanged(int value)
{
    if (!_ready)
        return;
    _document->setPositionRight(value);
}

void MainWindow::onSbPositionUntenValueChanged(int value)
{
    if (!_ready)
        return;
    _document->setPositionBottom(value);
}

void MainWindow::onCbPositionLageIndexChanged(int index)
{
    // Only indices 0 to 3 are taken, so -1 from a cleared box is ignored; the right offset is
    // editable only at location 0, the bottom offset at 0 and 3.
    if (!_ready || index < 0 || index > 3)
        return;
    _ui->sbPositionRechts->setEnabled(index == 0);
    _ui->sbPositionUnten->setEnabled(index == 0 || index == 3);
    _document->setLocation(index);
}

void MainWindow::onCbPositionRotationIndexChanged(int index)
{
    if (!_ready || index < 0 || index > 3)
        return;
    _document->setRotation(index);
}

void MainWindow::onCbPositionSpiegelnToggled(bool checked)
{
    if (!_ready)
        return;
    _document->setMirrored(checked);
}

void MainWindow::onSbKopienHorzOderAnzahlValueChanged(int value)
{
    if (!_ready)
        return;
    // One box holds two values: the total copy count under automatic placement, otherwise the
    // number of copies across.
    if (_document->autoPlacement())
        _document->setCopiesCount(value);
    else
        _document->setCopiesHorz(value);
}

void MainWindow::onSbKopienHorzAbstandValuechanged(int value)
{
    if (!_ready)
        return;
    _document->setHorzDistance(value);
}

void MainWindow::onSbKopienVertValueChanged(int value)
{
    if (!_ready)
        return;
    _document->setCopiesVert(value);
}

void MainWindow::onSbKopienVertAbstandValueChanged(int value)
{
    if (!_ready)
        return;
    _document->setVertDistance(value);
}

void MainWindow::onCbKopienAutomatischVerteilenToggled(bool on)
{
    if (!_ready)
        return;
    // The label follows the checkbox, and the vertical copies box is only editable under manual
    // placement.
    _ui->lblKopienHorzOderAnzahl->setText(
        copiesLabelText(_ui->cbKopienAutomatischVerteilen->isChecked()));
    _ui->sbKopienVert->setEnabled(!on);
    _document->setAutoPlacement(on);
    ReadyGuard guard(_ready);
    // The box is refilled with the value of its new meaning; the guard keeps its slot from storing
    // that value as the other one.
    _ui->sbKopienHorzOderAnzahl->setValue(on ? _document->copiesCount()
                                             : _document->copiesHorz());
}

void MainWindow::onCbKopienGleicheAbstaendeToggled(bool)
{
    if (!_ready)
        return;
    // With equal distances the vertical distance box takes the horizontal value; _ready is still
    // true, so its slot stores it in the Document.
    const bool checked = _ui->cbKopienGleicheAbstaende->isChecked();
    if (_document->sameDistance() != checked)
        _document->setSameDistance(checked);
    if (checked)
        _ui->sbKopienVertAbstand->setValue(_ui->sbKopienHorzAbstand->value());
}

void MainWindow::onCbEntgitternEntgitterrahmenToggled(bool checked)
{
    if (!_ready)
        return;
    _document->setGrid(checked);
    _document->notifyDataChanged();
}

void MainWindow::onSbEntgitternEntgitterrahmenAbstandValueChanged(int value)
{
    if (!_ready)
        return;
    _document->setGridDistance(value);
}

void MainWindow::onCbEntgitternUeberschnittToggled(bool checked)
{
    if (!_ready)
        return;
    _document->_overcut = checked;
    _ui->sbEntgitternUeberschnittWert->setEnabled(checked);
    _ui->sbEntgitternUeberschnittWinkel->setEnabled(checked);
}

void MainWindow::onSbEntgitternUeberschnittWertValueChanged(int value)
{
    if (!_ready)
        return;
    // The box counts tenths: 15 stores 1.5, and onDocumentDataChanged shows floor(1.5 * 10) = 15
    // again.
    _document->_overcutDistance = value * 0.1;
}

void MainWindow::onSbEntgitternUeberschnittWinkelChanged(int value)
{
    if (!_ready)
        return;
    _document->_overcutAngle = value;
}

void MainWindow::onCbEntgitternQualitaetIndexChanged(int index)
{
    if (!_ready || index < 0 || index > 1)
        return;
    // Only 0 and 1 are taken; onDocumentDataChanged shows any nonzero quality as index 1.
    _document->_quality = index;
}

void MainWindow::onRbEndpositionStartpositionClicked()
{
    if (!_ready)
        return;
    // The three radio buttons store 0, 1 and 2; the feed box is editable only away from the start
    // position.
    _document->_finalHeadPosition = 0;
    _ui->sbEndpositionVorschubNachDemPlotten->setEnabled(false);
}

void MainWindow::onRbEndpositionHinterDemJobClicked()
{
    if (!_ready)
        return;
    _document->_finalHeadPosition = 1;
    _ui->sbEndpositionVorschubNachDemPlotten->setEnabled(true);
}

void MainWindow::onRbEndpositionLinksNebenDemJobClicked()
{
    if (!_ready)
        return;
    _document->_finalHeadPosition = 2;
    _ui->sbEndpositionVorschubNachDemPlotten->setEnabled(true);
}

void MainWindow::onSbEndpositionVorschubNachDemPlottenValueChanged(int value)
{
    if (!_ready)
        return;
    _document->_extraspace = value;
}

void MainWindow::onSbParameterGeschwindigkeitValueChanged(int value)
{
    if (!_ready)
        return;
    _document->_speed = value;
    // Editing speed, force or passes turns on the button that stores them into the chosen
    // material.
    _ui->btnParameterSpeichernAktuelleEinstellungen->setEnabled(true);
}

void MainWindow::onSbParameterAndruckValueChanged(int value)
{
    if (!_ready)
        return;
    _document->_force = value;
    _ui->btnParameterSpeichernAktuelleEinstellungen->setEnabled(true);
}

void MainWindow::onSbParameterDurchgaengeValueChanged(int value)
{
    if (!_ready)
        return;
    _document->_passes = value;
    _ui->btnParameterSpeichernAktuelleEinstellungen->setEnabled(true);
}

void MainWindow::onCbParameterLinientypIndexChanged(int) {}

void MainWindow::onSbParameterMusterlaengeValueChanged(int) {}

void MainWindow::onCbParameterPlottereinstellungenBenutzenToggled(bool checked)
{
    if (!_ready)
        return;
    _document->setUsePlotterSettings(checked);
}

void MainWindow::onCbParameterTestschnittEinAusToggled(bool on)
{
    if (!_ready)
        return;
    _document->_testCut = on;
    _document->notifyDataChanged();
    // Switching on restarts the test figures at offset 0; switching off with a bound plotter sends
    // a fixed command string in one open, write and close.
    if (on) {
        _testCutOffset = 0;
        return;
    }
    if (_boundPlotter) {
        static const char reset[] = "IN;SP1;PU0,0;";
        _boundPlotter->open();
        // sizeof counts the terminating null, which the minus one leaves out of the write.
        _boundPlotter->write(reset, int(sizeof reset) - 1);
        _boundPlotter->close();
    }
}

void MainWindow::onSbWerkzeugauswahlOffsetKorrekturValueChanged(double value)
{
    if (!_ready)
        return;
    _document->_offsetCorrection = value;
}

void MainWindow::onCbObjektauswahlSegmentierungToggled(bool checked)
{
    if (!_ready)
        return;
    _document->_segmentation = checked;
    _ui->sbObjektauswahlSegmenthoehe->setEnabled(checked);
}

void MainWindow::onSbObjektauswahlSegmenthoeheValueChanged(int value)
{
    if (!_ready)
        return;
    _document->_segmentHeight = value;
}

void MainWindow::onCbObjektauswahlPauseZwischenEbenenToggled(bool checked)
{
    if (!_ready)
        return;
    _document->_stopBetweenLayers = checked;
}

void MainWindow::onCbObjektauswahlUnterschiedlicheSchneideparameterToggled(bool checked)
{
    if (!_ready)
        return;
    _document->_differentCuttingParameter = checked;
    // applyDependentStates runs first; the store button is then off while per-layer parameters are
    // on and turned on when they are switched off.
    applyDependentStates();
    _ui->btnParameterSpeichernAktuelleEinstellungen->setEnabled(!checked);
}

void MainWindow::onCbParameterFuerMediumVorauswahlIndexChanged(int index)
{
    // Only indices 0 to 3 are stored.
    if (!_ready || index < 0 || index > 3)
        return;
    _document->_mediumPreselection = index;
}

void MainWindow::onBtnParameterFuerEintragNeuesMediumClicked() {}

void MainWindow::onBtnParameterFuerSpeichernMediumClicked() {}

void MainWindow::onSbParameterFuerGeschwindigkeitValueChanged(int value)
{
    if (!_ready)
        return;
    _document->_layerSpeed = value;
}

void MainWindow::onSbParameterFuerAndruckValueChanged(int value)
{
    if (!_ready)
        return;
    _document->_layerForce = value;
}

void MainWindow::onSbParameterFuerDurchgaengeValueChanged(int value)
{
    if (!_ready)
        return;
    _document->_layerPasses = value;
}

void MainWindow::onCbParameterFuerWerkzeugauswahlIndexChanged(int index)
{
    // Only indices 0 to 6 are stored, as for the line type below.
    if (!_ready || index < 0 || index > 6)
        return;
    _document->_layerTool = index;
}

void MainWindow::onCbParameterFuerLinientypIndexChanged(int index)
{
    if (!_ready || index < 0 || index > 6)
        return;
    _document->_layerLinetype = index;
}

void MainWindow::onSbParameterFuerMusterlaengeValueChanged(int value)
{
    if (!_ready)
        return;
    _document->_layerPatternLength = value;
}

void MainWindow::onRbObjektauswahlAlleObjekteClicked()
{
    if (!_ready)
        return;
    // 0 stands for all objects and 1 for the selected ones only; the notify lets
    // applyPlotButtonStates check whether any object is selected.
    _document->_objectChoice = 0;
    _document->notifyDataChanged();
}

void MainWindow::onRbObjektauswahlNurMarkierteClicked()
{
    if (!_ready)
        return;
    _document->_objectChoice = 1;
    _document->notifyDataChanged();
}

void MainWindow::onCbObjektauswahlPassermarkenBenutzenToggled(bool on)
{
    if (!_ready)
        return;
    // Both switching on and switching off reset the layout below.
    _document->_usePassermarks = on;
    // First, so that no refresh on the way fits the natural size to the material again.
    _document->_fitToMaterialWidth = false;
    // The job returns to its natural size, truncated to whole units.
    _document->setJobWidth(truncToIntSaturated(_document->naturalWidth()));
    _document->setJobHeight(truncToIntSaturated(_document->naturalHeight()));
    // Back to manual placement first: it brings back the stashed offsets, which the two
    // offset setters then clear.
    _document->setLocation(0);
    _document->setPositionRight(0);
    _document->setPositionBottom(0);
    // Grid distance, equal distances, mirroring and proportional sizing are reset too, and a
    // single notify then refreshes the form.
    _document->setGridDistance(0);
    _document->setSameDistance(true);
    _document->setMirrored(false);
    _document->setProportional(true);
    _document->notifyDataChanged();
}

void MainWindow::onCbObjektauswahlJobgroesseAnAuswahlAnpassenToggled(bool checked)
{
    if (!_ready)
        return;
    // The field is written directly; the notify lets onDocumentDataChanged act on it.
    _document->_fitToMaterialWidth = checked;
    _document->notifyDataChanged();
}

void MainWindow::onWeitereFunktionenMesserInitialisierung(bool checked)
{
    if (!_ready)
        return;
    _document->_bladeInitializing = checked;
}

void MainWindow::onCbMesserInitialisierung(bool checked)
{
    // Gated on the Document rather than on the ready flag, so it also acts while the widgets are
    // being refreshed.
    if (!_document)
        return;
    _document->_bladeInitRequest = checked;
    _document->notifyDataChanged();
}

void MainWindow::onRb12Inch(bool)
{
    _document->setMaterialWidth(296);
    _document->setMaterialHeight(298);
    // The preview exists only once it has been built, hence the check.
    if (_preview)
        _preview->fitAll();
}

void MainWindow::onRb24Inch(bool)
{
    _document->setMaterialWidth(296);
    _document->setMaterialHeight(603);
    if (_preview)
        _preview->fitAll();
}

void MainWindow::onCbPlotSheetCmdToggled(bool) {}

void MainWindow::ondsbPassermarkenXKorrekturValueChanged(double value)
{
    if (!_ready)
        return;
    _document->_passerXCorrection = value;
}

void MainWindow::ondsbPassermarkenYKorrekturValueChanged(double value)
{
    if (!_ready)
        return;
    _document->_passerYCorrection = value;
}

void MainWindow::FitPreviewToMaterial()
{
    if (!_document || !_preview)
        return;
    // Only materials larger than 10 in both directions are fitted; 296 by 5, for example, leaves
    // the view as it was.
    if (_document->materialWidth() > 10.0 && _document->materialHeight() > 10.0)
        _preview->fitWidth();
}

bool MainWindow::isCutFileEntryCurrent() const
{
    // -2 is the cut-file entry's item data; an empty box, at index -1, never counts as that entry.
    return _ui->cbAusgabegeraet->currentIndex() >= 0
           && _ui->cbAusgabegeraet->currentData().toInt() == -2;
}

void MainWindow::applyDependentStates()
{
    const Document* d = _document;
    Ui_MainWindow* u = _ui;

    // Registration marks in use lock size, placement and most of the layout; fitting to the
    // material width locks the size controls as well.
    const bool free = !d->_usePassermarks;
    const bool sizeFree = free && !d->fitToMaterialWidth();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             u->sbJobgroesseBreite, u->sbJobgroesseProzentBreite, u->sbJobgroesseHoehe,
             u->sbJobgroesseProzentHoehe, u->cbJobgroesseProportional,
             u->btnJobgroesseAufOriginalgroesseZuruecksetzen})
        widget->setEnabled(sizeFree);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             u->cbPositionLage, u->cbKopienGleicheAbstaende, u->cbPositionSpiegeln,
             u->cbJobgroesseAnMaterialbreiteAnpassen, u->cbObjektauswahlPauseZwischenEbenen})
        widget->setEnabled(free);
    // The same rule as in onCbPositionLageIndexChanged, now also off while marks are in use.
    u->sbPositionRechts->setEnabled(free && d->location() == 0);
    u->sbPositionUnten->setEnabled(free && (d->location() == 0 || d->location() == 3));
    u->sbEntgitternAbstand->setEnabled(free && d->grid());
    u->sbEntgitternAbstand2->setEnabled(free && d->grid());
    u->sbKopienVertAbstand->setEnabled(!d->sameDistance());
    u->sbKopienVert->setEnabled(!d->autoPlacement());
    u->sbEntgitternUeberschnittWert->setEnabled(d->_overcut);
    u->sbEntgitternUeberschnittWinkel->setEnabled(d->_overcut);
    u->sbEndpositionVorschubNachDemPlotten->setEnabled(d->_finalHeadPosition != 0);
    u->sbObjektauswahlSegmenthoehe->setEnabled(d->_segmentation);
    // Marks can be switched on only when the artwork has them.
    u->cbObjektauswahlPassermarkenBenutzen->setEnabled(d->_passerFound);
    // Only the selected objects of a drawing without any would be an empty job.
    const bool selection = hasSelectedObject(*d);
    u->rbObjektauswahlNurMarkierte->setEnabled(selection);
    u->rbObjektauswahlNurMarkierte->setToolTip(
        selection ? QString() : tr("Die Zeichnung enthält keine im Editor markierten Objekte."));

    // Per-layer parameters and the global line, tool and plotter-settings controls are exclusive:
    // each group is enabled only when the other is off.
    const bool perLayer = d->_differentCuttingParameter;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             u->cbParameterFuerMediumVorauswahl, u->btnParameterFuerEintragNeuesMedium,
             u->btnParameterFuerSpeichernMedium, u->sbParameterFuerGeschwindigkeit,
             u->sbParameterFuerAndruck, u->sbParameterFuerDurchgaenge,
             u->cbParameterFuerWerkzeugwahl, u->cbParameterFuerLinientyp,
             u->sbParameterFuerMusterlaenge})
        widget->setEnabled(perLayer);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             u->cbParameterLinientyp, u->sbParameterMusterlaenge, u->cbWerkzeugauswahl,
             u->sbWerkzeugauswahlOffsetKorrektur, u->cbParameterPlottereinstellungenBenutzen})
        widget->setEnabled(!perLayer);
    // The job's own speed, force and passes are editable only when neither per-layer parameters
    // nor the plotter's settings are used.
    const bool ownValues = !perLayer && !d->usePlotterSettings();
    u->sbParameterGeschwindigkeit->setEnabled(ownValues);
    u->sbParameterAndruck->setEnabled(ownValues);
    u->sbParameterDurchgaenge->setEnabled(ownValues);
    // Otherwise the store button tells whether the values were edited since the last choice.
    if (perLayer)
        u->btnParameterSpeichernAktuelleEinstellungen->setEnabled(false);

    applyPlotButtonStates();
}

void MainWindow::applyPlotButtonStates()
{
    const Document* d = _document;
    Ui_MainWindow* u = _ui;
    const QString noPlotter = tr("Es ist kein Plotter verbunden.");

    // Each reason that blocks plotting becomes a line of the tooltip, and the button is on only
    // when there are none.
    QStringList plotReasons;
    if (d->_testCut)
        plotReasons << tr("Der Testschnitt-Modus ist eingeschaltet.");
    // The cut-file entry needs no plotter.
    if (!_boundPlotter && !isCutFileEntryCurrent())
        plotReasons << noPlotter;
    if (d->CopiesExceedMaterial())
        plotReasons << tr("Der Job ist breiter als das Material.");
    if (d->_objectChoice == 1 && !hasSelectedObject(*d))
        plotReasons << tr("Nur in Editor markierte Objekte: Die Zeichnung enthält keine, der Job ist leer.");
    u->btnPlotten->setEnabled(plotReasons.isEmpty());
    // Roll material can be longer than set: a warning beside the reasons, not one of them.
    if (d->CopiesExceedMaterialLength())
        plotReasons << tr("Der Job ist länger als das Material.");
    u->btnPlotten->setToolTip(plotReasons.join(QLatin1Char('\n')));

    // The test cut needs the mode switched on and a bound plotter.
    QStringList testCutReasons;
    if (!d->_testCut)
        testCutReasons << tr("Der Testschnitt-Modus ist ausgeschaltet.");
    if (!_boundPlotter)
        testCutReasons << noPlotter;
    u->btnParameterTestschnitt->setEnabled(testCutReasons.isEmpty());
    u->btnParameterTestschnitt->setToolTip(testCutReasons.join(QLatin1Char('\n')));
}

void MainWindow::onDocumentDataChanged()
{
    // While the job is fitted to the material, every change of what fits (material, frame,
    // copies, rotation, placement, offsets, a loaded job) fits it again; registration marks in
    // use keep the natural size (marks asked for but not found are dropped below). A fit that
    // changed the job caused a refresh of its own, which has shown the final values already.
    const bool marksInUse = _document->_usePassermarks && _document->_passerFound;
    if (_document->fitToMaterialWidth() && !marksInUse && fitJobToMaterial())
        return;
    // From here on the guard keeps the widget slots from writing the values shown back into the
    // Document.
    ReadyGuard guard(_ready);
    Document* d = _document;
    Ui_MainWindow* u = _ui;

    if (d->_currentMaterial) {
        bool ok = false;
        const int shown = u->cbMaterial->currentData().toInt(&ok);
        // When the id is not in the box, findData gives -1 and the box stays as it was.
        if (!ok || shown != d->_currentMaterial->id()) {
            const int index = u->cbMaterial->findData(d->_currentMaterial->id());
            if (index >= 0)
                u->cbMaterial->setCurrentIndex(index);
        }
    }
    if (d->_currentBlade) {
        bool ok = false;
        const int shown = u->cbWerkzeugauswahl->currentData().toInt(&ok);
        if (!ok || shown != d->_currentBlade->id()) {
            const int index = u->cbWerkzeugauswahl->findData(d->_currentBlade->id());
            if (index >= 0)
                u->cbWerkzeugauswahl->setCurrentIndex(index);
        }
    }

    setValueIfDifferent(u->sbMaterialgroesseBreite, d->materialWidth());
    setValueIfDifferent(u->sbMaterialgroesseHoehe, d->materialHeight());
    setCheckedIfDifferent(u->cbJobgroesseAnMaterialbreiteAnpassen, d->fitToMaterialWidth());
    setValueIfDifferent(u->sbJobgroesseBreite, d->jobWidth());
    setValueIfDifferent(u->sbJobgroesseHoehe, d->jobHeight());
    // Written without the helper; the guard makes its slot ignore the change.
    u->cbJobgroesseProportional->setChecked(d->proportional());
    setValueIfDifferent(u->sbPositionRechts, d->positionRight());
    setValueIfDifferent(u->sbPositionUnten, d->positionBottom());
    setIndexIfDifferent(u->cbPositionLage, d->location());
    setIndexIfDifferent(u->cbPositionRotation, d->rotation());
    setCheckedIfDifferent(u->cbPositionSpiegeln, d->mirrored());
    setValueIfDifferent(u->sbKopienHorzOderAnzahl,
                        d->autoPlacement() ? d->copiesCount() : d->copiesHorz());
    setValueIfDifferent(u->sbKopienVert, d->copiesVert());
    setValueIfDifferent(u->sbKopienHorzAbstand, d->horzDistance());
    setValueIfDifferent(u->sbKopienVertAbstand, d->vertDistance());
    setCheckedIfDifferent(u->cbKopienAutomatischVerteilen, d->autoPlacement());
    u->cbKopienGleicheAbstaende->setChecked(d->sameDistance());
    u->cbEntgitternEntgitterrahmen->setChecked(d->grid());
    u->cbEntgitternEntgitterrahmen2->setChecked(d->grid());
    setCheckedIfDifferent(u->cbEntgitternUeberschnitt, d->_overcut);
    // Both frame-distance boxes show the same distance.
    u->sbEntgitternAbstand->setValue(d->gridDistance());
    u->sbEntgitternAbstand2->setValue(d->gridDistance());
    setValueIfDifferent(u->sbEntgitternUeberschnittWert,
                        truncToIntSaturated(std::floor(d->_overcutDistance * 10.0)));
    setValueIfDifferent(u->sbEntgitternUeberschnittWinkel, d->_overcutAngle);
    u->cbEntgitternQualitaet->setCurrentIndex(d->_quality != 0 ? 1 : 0);
    // A final position other than 0, 1 or 2 checks no radio button.
    QRadioButton* endPosition = d->_finalHeadPosition == 0   ? u->rbEndpositionStartposition
                                : d->_finalHeadPosition == 1 ? u->rbEndpositionHinterDemJob
                                : d->_finalHeadPosition == 2 ? u->rbEndpositionLinksNebenDemJob
                                                             : nullptr;
    if (endPosition && !endPosition->isChecked())
        endPosition->setChecked(true);
    // Selection 2 shows as by layers, and every other value as by colours.
    u->rbObjektauswahlAuswahlNachEbenen->setChecked(d->_selection == 2);
    u->rbObjektauswahlAuswahlNachFarben->setChecked(d->_selection != 2);
    setCheckedIfDifferent(u->cbObjektauswahlSegmentierung, d->_segmentation);
    setValueIfDifferent(u->sbObjektauswahlSegmenthoehe, d->_segmentHeight);
    setCheckedIfDifferent(u->cbObjektauswahlPauseZwischenEbenen, d->_stopBetweenLayers);
    setCheckedIfDifferent(u->cbObjektauswahlUnterschiedlicheSchneideparameter,
                          d->_differentCuttingParameter);
    // Radio buttons are only checked here, never unchecked; checking one in an exclusive group
    // unchecks the others.
    if (!u->rbObjektauswahlAlleObjekte->isChecked() && d->_objectChoice == 0)
        u->rbObjektauswahlAlleObjekte->setChecked(true);
    if (!u->rbObjektauswahlNurMarkierte->isChecked() && d->_objectChoice == 1)
        u->rbObjektauswahlNurMarkierte->setChecked(true);
    u->cbObjektauswahlPassermarkenBenutzen->setChecked(d->_usePassermarks);
    setCheckedIfDifferent(u->cbObjektauswahlJobgroesseAnAuswahlAnspassen, d->_fitToMaterialWidth);
    setCheckedIfDifferent(u->cbWeitereFunktionenMesserInitialisierung, d->_bladeInitializing);

    // Marks asked for but not found in the artwork are switched off in the Document.
    if (!d->_passerFound)
        d->_usePassermarks = false;
    u->sbJobgroesseProzentBreite->setValue(d->jobWidthPercent());
    u->sbJobgroesseProzentHoehe->setValue(d->jobHeightPercent());
    applyDependentStates();

    // The cut-file entry hides material size, segmentation, per-layer, mark and material controls,
    // and shows the 12 and 24 inch choice instead.
    const bool lvxEntry = isCutFileEntryCurrent();
    u->gbSonstiges->setVisible(lvxEntry);
    u->rb12Inch->setVisible(lvxEntry);
    u->rb24Inch->setVisible(lvxEntry);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             u->lblMaterialgroesseBreite, u->sbMaterialgroesseBreite, u->label_mm1, u->label_mm2,
             u->btnMaterialgroesseHoleWerte, u->lblMaterialgroesseHoehe, u->sbMaterialgroesseHoehe,
             u->cbObjektauswahlSegmentierung, u->lblSegmentierungSegmenthoehe,
             u->sbObjektauswahlSegmenthoehe, u->label_mm3, u->gbParameterFuer,
             u->cbObjektauswahlUnterschiedlicheSchneideparameter,
             u->cbObjektauswahlPassermarkenBenutzen, u->cbObjektauswahlJobgroesseAnAuswahlAnspassen,
             u->lblMaterial, u->cbMaterial, u->btnMaterialHinzufuegen, u->btnMaterialEntfernen})
        widget->setVisible(!lvxEntry);
    if (!lvxEntry) {
        u->cbObjektauswahlPauseZwischenEbenen->setText(tr("Pause zwischen Ebenen/Farben"));
    } else {
        u->cbObjektauswahlPauseZwischenEbenen->setText(
            tr("Ebenen/Farben in extra Dateien speichern"));
        // The options and plotter tabs are removed; indexOf then gives -1, so later refreshes skip
        // them.
        for (QWidget* tab : {u->tabOptionen, u->tabPlotter}) {
            const int index = u->twMain->indexOf(tab);
            if (index >= 0)
                u->twMain->removeTab(index);
        }
        // One of the two sizes is always checked, with 12 inch as the default.
        if (!u->rb12Inch->isChecked() && !u->rb24Inch->isChecked())
            u->rb12Inch->setChecked(true);
    }

    // For cut-file output the offset labels read left and top instead of right and bottom.
    if (d->isLvxOutput()) {
        u->lblPositionRechts->setText(QCoreApplication::translate("QLabel", "Links"));
        u->lblPositionUnten->setText(QCoreApplication::translate("QLabel", "Oben"));
    } else {
        u->lblPositionRechts->setText(QCoreApplication::translate("QLabel", "Rechts"));
        u->lblPositionUnten->setText(QCoreApplication::translate("QLabel", "Unten"));
    }

    // Last, the blade-init box is set from the request flag, after it was set from
    // _bladeInitializing above.
    setCheckedIfDifferent(u->cbWeitereFunktionenMesserInitialisierung, d->_bladeInitRequest);
}
