// The device box with its plotter entries, binding the chosen plotter, and the "Plotter" tab.

#include "app/mainwindow.h"

#include "app/mainwindowform.h"
#include "model/document.h"
#include "model/plottertemplate.h"
#include "output/jobrun/jobactivity.h"
#include "output/usb/plotter.h"
#include "output/usb/plotterpool.h"
#include "platform/logging.h"
#include "platform/paths.h"

#include <QMutexLocker>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>
#include <vector>

// Only queues the plotter under _plotterListMutex and restarts the timer; the combo box is changed
// later by UpdatePlotterInfos, which empties the same list under the same mutex.
void MainWindow::onPlotterAdded(Plotter* plotter)
{
    qCDebug(lcApp) << "onPlotterAdded";
    {
        QMutexLocker locker(&_plotterListMutex);
        _addedPlotters.append(plotter);
    }
    // Each add or remove restarts the timer, so a burst of them is applied by one
    // UpdatePlotterInfos call.
    _deviceListTimer.start();
}

void MainWindow::onPlotterRemoved(Plotter* plotter)
{
    qCDebug(lcApp) << "onPlotterRemoved";
    {
        QMutexLocker locker(&_plotterListMutex);
        _removedPlotters.append(plotter);
    }
    _deviceListTimer.start();
}

void MainWindow::UpdatePlotterInfos()
{
    qCDebug(lcApp) << "Timer";
    // Stopped first so the timer does not fire again; an update skipped during a job is rerun by
    // onJobRunningChanged once the job ends.
    _deviceListTimer.stop();
    // While a job runs its plotter thread owns the plotter: no rebind, no query until it ends.
    if (JobActivity::instance()->isRunning()) {
        _plotterUpdateDue = true;
        return;
    }
    _plotterUpdateDue = false;
    {
        QMutexLocker locker(&_plotterListMutex);
        // Each entry keeps the plotter id as its item data, which the removal loop below and
        // onCbAusgabegeraetIndexChanged read back.
        for (Plotter* plotter : qAsConst(_addedPlotters))
            _ui->cbAusgabegeraet->addItem(plotter->name(), plotter->id());
        _addedPlotters.clear();
        // Additions are applied before removals, so a plotter queued both ways in one batch is
        // added and then removed again.
        for (Plotter* plotter : qAsConst(_removedPlotters)) {
            QComboBox* box = _ui->cbAusgabegeraet;
            // Removes at most one entry per removed plotter, searching from the end; an id not in
            // the box changes nothing.
            for (int i = box->count() - 1; i >= 0; --i) {
                if (box->itemData(i).toUInt() == uint(plotter->id())) {
                    box->removeItem(i);
                    break;
                }
            }
        }
        _removedPlotters.clear();
    }
    // The placeholder is only brought in line after the whole batch, so it follows the pool's
    // count rather than the box's.
    UpdateNoPlotterEntry();
}

void MainWindow::onJobRunningChanged(bool running)
{
    // Runs the skipped update only when a job has just ended and UpdatePlotterInfos returned early
    // during it.
    if (!running && _plotterUpdateDue)
        UpdatePlotterInfos();
}

void MainWindow::UpdateNoPlotterEntry()
{
    QComboBox* box = _ui->cbAusgabegeraet;
    if (Plotterpool::instance()->count() > 0) {
        // Only index 0 is checked: the placeholder is only added to an empty box and later entries
        // are appended after it.
        if (box->count() > 0 && box->itemData(0).toInt() == -1)
            box->removeItem(0);
    } else if (box->count() == 0) {
        // Data -1 is never a plotter id here, so selecting the placeholder binds no plotter in
        // onCbAusgabegeraetIndexChanged.
        box->addItem(QStringLiteral("No plotter found"), -1);
        box->setCurrentIndex(0);
    }
}

void MainWindow::onCbAusgabegeraetIndexChanged(int index)
{
    // The old plotter is disconnected first, so its configuration changes no longer reach
    // ShowPlotterSettings after another entry is chosen.
    if (_boundPlotter) {
        disconnect(_boundPlotter, SIGNAL(ConfigurationDataChanged()), this,
                   SLOT(onPlotterConfigurationDataChanged()));
        _ui->btnMaterialgroesseHoleWerte->setEnabled(false);
    }
    _boundPlotter = nullptr;
    // An emptied box gives index -1: nothing is bound and LVX output keeps its current state.
    if (index < 0) {
        applyPlotButtonStates();
        FitPreviewToMaterial();
        return;
    }
    // LVX output is off for every entry except the one with data -2; the placeholder (-1) and a
    // plotter without a template bind nothing.
    _document->setLvxOutput(false);
    const int data = _ui->cbAusgabegeraet->itemData(index).toInt();
    if (data >= 0) {
        Plotter* plotter = Plotterpool::instance()->plotterById(data);
        if (plotter && plotter->_template) {
            _boundPlotter = plotter;
            connect(plotter, SIGNAL(ConfigurationDataChanged()), this,
                    SLOT(onPlotterConfigurationDataChanged()));
            // The model's limits come first, so that neither the panel nor the boxes can put a
            // size into the Document that the plotter cannot cut.
            const PlotterTemplate* model = plotter->_template;
            // Maximum before minimum: QSpinBox moves the other bound when a new one crosses it, so
            // this order always ends at the model's range as long as its minimum does not exceed
            // its maximum.
            _ui->sbParameterAndruck->setMaximum(model->_maxCutForce);
            _ui->sbParameterAndruck->setMinimum(model->_minCutForce);
            _ui->sbParameterGeschwindigkeit->setMaximum(model->_maxCutSpeed);
            _ui->sbParameterGeschwindigkeit->setMinimum(model->_minCutSpeed);
            _ui->sbMaterialgroesseBreite->setMaximum(model->_maxCutWidth);
            _ui->sbMaterialgroesseBreite->setMinimum(model->_minCutWidth);
            _ui->sbMaterialgroesseHoehe->setMaximum(model->_maxCutHeight);
            _ui->sbMaterialgroesseHoehe->setMinimum(model->_minCutHeight);
            // The query comes before the media size is read, and setValue clamps that size to the
            // range just set.
            plotter->queryConfiguration();
            _ui->sbMaterialgroesseBreite->setValue(plotter->mediaWidth());
            _ui->sbMaterialgroesseHoehe->setValue(plotter->mediaHeight());
            _ui->btnMaterialgroesseHoleWerte->setEnabled(true);
        }
    } else if (data == -2) {
        _document->setLvxOutput(true);
    }
    applyPlotButtonStates();
    FitPreviewToMaterial();
}

void MainWindow::onPlotterConfigurationDataChanged()
{
    // Reached through the connection made when the plotter was bound in
    // onCbAusgabegeraetIndexChanged.
    ShowPlotterSettings(_boundPlotter);
}

void MainWindow::setPlotterOnlyRadios(Plotter* plotter)
{
    Ui_MainWindow* u = _ui;
    QRadioButton* radios[] = {u->rbNurImPlotterMediumAbrollenEin, u->rbNurImPlotterMediumAbrollenAus,
                              u->rbNurImPlotterKantenglaettenEin, u->rbNurImPlotterKantenglaettenAus,
                              u->rbNurImPlotterMedientypRolle, u->rbNurImPlotterMedientypBlatt,
                              u->rbNurImPlotterMediumtypRand};
    // Checking one radio unchecks its partner, whose toggled() would reach the slot as well.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    // The blockers live until the method returns, early return included, so no radio emits
    // toggled() while any is being set.
    for (QRadioButton* radio : radios)
        blockers.push_back(std::make_unique<QSignalBlocker>(radio));
    if (!plotter) {
        for (QRadioButton* radio : radios)
            radio->setChecked(false);
        return;
    }
    (plotter->unrollMedia() ? u->rbNurImPlotterMediumAbrollenEin
                            : u->rbNurImPlotterMediumAbrollenAus)->setChecked(true);
    (plotter->edgeSmoothing() ? u->rbNurImPlotterKantenglaettenEin
                              : u->rbNurImPlotterKantenglaettenAus)->setChecked(true);
    // A media type other than 0, 1 or 2 leaves the media-type radios as they were.
    switch (plotter->mediaType()) {
    case 0: u->rbNurImPlotterMedientypRolle->setChecked(true); break;
    case 1: u->rbNurImPlotterMedientypBlatt->setChecked(true); break;
    case 2: u->rbNurImPlotterMediumtypRand->setChecked(true); break;
    default: break;
    }
}

void MainWindow::ShowPlotterSettings(Plotter* plotter)
{
    Ui_MainWindow* u = _ui;
    if (!plotter) {
        u->leAktuelleEinstellungenGeraet->setText(QString());
        u->leAktuelleEinstellungenFirmware->setText(QString());
        u->sbAktuelleEinstellungenAndruck->setValue(0);
        u->sbAktuelleEinstellungenGeschwindigkeit->setValue(0);
        u->sbAktuelleEinstellungenOffset->setValue(0);
        u->sbAktuelleEinstellungenQualitaet->setValue(0);
        setPlotterOnlyRadios(nullptr);
        return;
    }
    u->leAktuelleEinstellungenGeraet->setText(plotter->deviceName());
    u->leAktuelleEinstellungenFirmware->setText(plotter->firmware());
    u->sbAktuelleEinstellungenAndruck->setValue(plotter->force());
    u->sbAktuelleEinstellungenGeschwindigkeit->setValue(plotter->speed());
    u->sbAktuelleEinstellungenOffset->setValue(plotter->offset());
    u->sbAktuelleEinstellungenQualitaet->setValue(plotter->quality());
    qCDebug(lcApp).noquote() << QStringLiteral("ABC %1").arg(plotter->mediaWidth());
    // Taken before and set again after the material size reaches the Document, so the same tab is
    // showing after these calls as before.
    const int tab = u->twMain->currentIndex();
    // Within the limits the material boxes allow: the plotter's model cannot cut more.
    QSpinBox* width = u->sbMaterialgroesseBreite;
    QSpinBox* height = u->sbMaterialgroesseHoehe;
    // Clamped to the boxes' range set from the model; with a width range of 100 to 600, a reported
    // 700 reaches the Document as 600.
    _document->setMaterialWidth(qBound(width->minimum(), plotter->mediaWidth(), width->maximum()));
    _document->setMaterialHeight(
        qBound(height->minimum(), plotter->mediaHeight(), height->maximum()));
    u->twMain->setCurrentIndex(tab);
    setPlotterOnlyRadios(plotter);
}

void MainWindow::onRbNurImPlotterToggled(bool)
{
    if (!_ready)
        return;
    // Held across both the write and the redisplay, which checks the radios again.
    ReadyGuard guard(_ready);
    WritePlotterOnlySettings(_boundPlotter);
    ShowPlotterSettings(_boundPlotter);
}

void MainWindow::WritePlotterOnlySettings(Plotter* plotter)
{
    if (!plotter)
        return;
    plotter->open();
    // When neither Rolle nor Blatt is checked, including when no radio is checked, media type 2 is
    // sent.
    const int mediaType = _ui->rbNurImPlotterMedientypRolle->isChecked()   ? 0
                          : _ui->rbNurImPlotterMedientypBlatt->isChecked() ? 1
                                                                           : 2;
    plotter->sendSettings(0, _ui->rbNurImPlotterMediumAbrollenEin->isChecked(),
                          _ui->rbNurImPlotterKantenglaettenEin->isChecked(), mediaType);
    plotter->close();
    // Read back after sending, so the ShowPlotterSettings that follows in onRbNurImPlotterToggled
    // shows the plotter's values rather than the radios' own state.
    plotter->queryConfiguration();
    qCDebug(lcApp) << "Update OK";
}

void MainWindow::onBtnMaterialgroesseHoleWerteClicked()
{
    // The button is only enabled while a plotter is bound, but the null check still keeps a stray
    // click from dereferencing nothing.
    if (!_ready || !_boundPlotter)
        return;
    _boundPlotter->queryConfiguration();
    _ui->sbMaterialgroesseBreite->setValue(_boundPlotter->mediaWidth());
    _ui->sbMaterialgroesseHoehe->setValue(_boundPlotter->mediaHeight());
}

void MainWindow::onBtnRescanClicked()
{
    // The whole window is disabled until rescan returns, so no control can be used during it.
    setEnabled(false);
    Plotterpool::instance()->rescan();
    setEnabled(true);
}

QString MainWindow::PresetsFilePath() const
{
    return presetsFilePath();
}
