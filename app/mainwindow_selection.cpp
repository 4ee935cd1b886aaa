// The object-selection list, job files, the material and tool boxes and the language switch.

#include "app/mainwindow.h"

#include "app/elidedtexts.h"
#include "app/mainwindowform.h"
#include "app/runtimetexts.h"
#include "app/translators.h"
#include "model/blade.h"
#include "model/document.h"
#include "model/material.h"
#include "model/zolvanepresets.h"
#include "model/zvlayer.h"
#include "model/zvobjectcolor.h"
#include "output/usb/plotter.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

const int kIndexRole = Qt::DecorationRole;

QList<Material*> presetMaterials()
{
    ZolvanePresets* presets = ZolvanePresets::instance();
    return presets ? *presets->materials() : QList<Material*>();
}

QList<Blade*> presetBlades()
{
    ZolvanePresets* presets = ZolvanePresets::instance();
    return presets ? *presets->blades() : QList<Blade*>();
}

QListWidgetItem* selectionRow(const QString& text, int index, bool cut)
{
    auto* item = new QListWidgetItem(text);
    item->setData(kIndexRole, index);
    // Before the item is in the list, so that no itemChanged() is emitted.
    item->setCheckState(cut ? Qt::Checked : Qt::Unchecked);
    return item;
}

// The name a job is saved under: ".zvf" appended unless the name ends in it already, in any
// case, so that the load dialog lists the job ("Auftrag 12.05" becomes "Auftrag 12.05.zvf").
QString withJobSuffix(const QString& path)
{
    const QLatin1String suffix(".zvf");
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

// The information box of a job file that could not be saved; error says why.
void showSaveFailure(const QString& path, const QString& error, QWidget* parent)
{
    Messages::information(
        QCoreApplication::translate("MainWindow", "Hinweis"),
        QCoreApplication::translate("MainWindow", "Die Jobdatei konnte nicht gespeichert werden.\n%1\n%2").arg(path, error),
        parent);
}

// Saving, the dialog gives the typed name its suffix before it accepts, so that its overwrite
// question asks about the file that will be written. A name whose way leads through another
// user's link is refused before that question, and the dialog stays open for another name.
class JobFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && name && files.size() == 1
            && !QFileInfo(files.first()).isDir()) {
            const QString path = withJobSuffix(files.first());
            const QString planted = untrustedLinkOnPath(path);
            if (!planted.isEmpty()) {
                showSaveFailure(path, untrustedLinkReason(path, planted), this);
                return;
            }
            if (path != files.first())
                name->setText(path);
        }
        QFileDialog::accept();
    }
};

// The job-file dialog; the chosen file, or an empty text when it was not accepted.
QString askForJobFile(QWidget* parent, QFileDialog::AcceptMode mode)
{
    // In the window's language; the dialog's overwrite question takes the title too.
    JobFileDialog dialog(parent, QCoreApplication::translate("MainWindow", "Waehlen"), QDir::currentPath(),
                         QCoreApplication::translate("MainWindow", "Zolvane Dateien (*.zvf)"));
    dialog.setAcceptMode(mode);
    // A native dialog (a desktop's own, through its platform theme) would ask about overwriting
    // the name as typed and never see the suffix added; this one asks about the file written.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (mode == QFileDialog::AcceptSave)
        dialog.setDefaultSuffix(QStringLiteral("zvf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().first();
    // Also where the dialog was accepted past its own check.
    return mode == QFileDialog::AcceptSave ? withJobSuffix(path) : path;
}

// Gives a material or blade its name in the language code; false when it has none in it.
template <typename Record>
bool nameIn(Record* record, const QString& code)
{
    const auto found = record->names()->constFind(code);
    if (found == record->names()->constEnd())
        return false;
    record->setName(*found);
    return true;
}

// The entry of a refilled box that shows record: the remembered position when it still holds
// the record's id, else the first entry with it (none when the box lacks it). Without a record,
// the remembered position.
template <typename Record>
int entryOf(const QComboBox* box, const Record* record, int remembered)
{
    if (!record)
        return remembered;
    bool ok = false;
    if (remembered >= 0 && box->itemData(remembered).toInt(&ok) == record->id() && ok)
        return remembered;
    return box->findData(record->id());
}

} // namespace

void MainWindow::FillObjectSelectionList()
{
    QListWidget* list = _ui->lvObjektauswahl;
    while (list->count() > 0) {
        QListWidgetItem* item = list->item(0);
        list->removeItemWidget(item);
        delete list->takeItem(0);
    }
    if (_document->_selection == 2) {
        for (int i = 0; i < _document->_layers.size(); ++i) {
            ZVLayer* layer = _document->_layers.at(i);
            if (layer->isMarkLayer())
                continue;
            list->addItem(selectionRow(QStringLiteral("Ebene %1: ").arg(i) + layer->name(), i,
                                       layer->cutEnabled()));
        }
        return;
    }
    for (int j = 0; j < _document->_colors.size(); ++j) {
        ZVObjectColor* entry = _document->_colors.at(j);
        if (entry->_markLayerOnly)
            continue;
        const QColor color = entry->color();
        const QString colorText =
            entry->isCMYK() ? QStringLiteral(" CMYK(%1, %2, %3, %4)")
                                  .arg(color.cyan())
                                  .arg(color.magenta())
                                  .arg(color.yellow())
                                  .arg(color.black())
                            : QStringLiteral(" RGB(%1, %2, %3)")
                                  .arg(color.red())
                                  .arg(color.green())
                                  .arg(color.blue());
        list->addItem(selectionRow(QStringLiteral("Color %1 ").arg(j) + colorText, j,
                                   entry->cutEnabled()));
    }
}

void MainWindow::onRbObjektauswahlAuswahlNachEbenenClicked()
{
    if (!_ready)
        return;
    _document->_selection = 2;
    FillObjectSelectionList();
    _document->notifyDataChanged();
}

void MainWindow::onRbObjektauswahlAuswahlNachFarbenClicked()
{
    if (!_ready)
        return;
    _document->_selection = 3;
    FillObjectSelectionList();
    _document->notifyDataChanged();
}

void MainWindow::onLvObjektauswahlCurrentRowChanged(int) {}

void MainWindow::onLvObjektauswahlItemChanged(QListWidgetItem* item)
{
    if (!_ready)
        return;
    if (_ui->lvObjektauswahl->row(item) >= 0) {
        const bool cut = item->checkState() == Qt::Checked;
        const int index = item->data(kIndexRole).toInt();
        if (_document->_selection == 2) {
            if (index >= 0 && index < _document->_layers.size())
                _document->_layers.at(index)->setCutEnabled(cut);
        } else if (index >= 0 && index < _document->_colors.size()) {
            _document->_colors.at(index)->setCutEnabled(cut);
        }
    }
    _document->notifyDataChanged();
}

void MainWindow::showFileFailure(const QString& text, const QString& path, const QString& error)
{
    Messages::information(tr("Hinweis"), text.arg(path, error), this);
}

void MainWindow::onBtnLoadClicked()
{
    const QString path = askForJobFile(this, QFileDialog::AcceptOpen);
    if (path.isEmpty())
        return;
    QString error;
    if (!_document->LoadFromFile(path, &error)) {
        showFileFailure(tr("Die Jobdatei konnte nicht geladen werden.\n%1\n%2"), path, error);
        return;
    }
    FillObjectSelectionList();
    if (_boundPlotter) {
        _ui->sbMaterialgroesseBreite->setValue(_boundPlotter->mediaWidth());
        _ui->sbMaterialgroesseHoehe->setValue(_boundPlotter->mediaHeight());
    }
    const QUuid saved = _document->_materialUId;
    const bool listed = showJobMaterial();
    FitPreviewToMaterial();
    if (listed)
        return;
    // The job would be cut with another material's parameters: say so.
    const QString chosen = _document->_currentMaterial
                               ? tr("Gewählt ist jetzt das Material \"%1\".")
                                     .arg(elidedName(_ui->cbMaterial->currentIndex() >= 0 ? _ui->cbMaterial->currentText()
                                                                                         : _document->_currentMaterial->name(),
                                                     this))
                               : tr("Es ist kein Material gewählt.");
    Messages::information(tr("Hinweis"),
                          tr("Das Material, mit dem der Job gespeichert wurde (%1), steht nicht in der "
                             "Materialliste.")
                                  .arg(saved.toString())
                              + QLatin1Char(' ') + chosen + QLatin1Char(' ')
                              + tr("Prüfen Sie Geschwindigkeit, Andruck und Durchgänge, bevor Sie schneiden."),
                          this);
}

bool MainWindow::showJobMaterial()
{
    // The last listed entry of the presets' materials with the job's material UId.
    int index = -1;
    const QList<Material*> materials = presetMaterials();
    for (Material* material : materials) {
        if (material->_uid != _document->_materialUId)
            continue;
        for (int i = 0; i < _ui->cbMaterial->count(); ++i) {
            bool ok = false;
            if (_ui->cbMaterial->itemData(i).toInt(&ok) == material->id() && ok)
                index = i;
        }
    }
    if (index >= 0) {
        applyMaterialEntry(index);
        return true;
    }
    // The job names no material of the list: the one in use stays, and the Document says so.
    if (_document->_currentMaterial)
        _document->_materialUId = _document->_currentMaterial->_uid;
    return false;
}

void MainWindow::onBtnSaveClicked()
{
    const QString path = askForJobFile(this, QFileDialog::AcceptSave);
    if (path.isEmpty())
        return;
    QString error;
    if (!_document->SaveToFile(path, &error))
        showSaveFailure(path, error, this);
}

void MainWindow::onCbMaterialIndexChanged(int index)
{
    if (!_ready)
        return;
    _ui->btnMaterialEntfernen->setEnabled(false);
    Material* material = nullptr;
    bool ok = false;
    const int id = index >= 0 ? _ui->cbMaterial->itemData(index).toInt(&ok) : 0;
    if (ok) {
        const QList<Material*> materials = presetMaterials();
        for (Material* candidate : materials) {
            if (candidate->id() == id)
                material = candidate;
        }
    }
    if (material) {
        _document->_currentMaterial = material;
        // A record reloaded after the parameters were stored has not been named yet.
        nameIn(material, windowLanguageCode());
        _ui->gbParameter->setTitle(parameterGroupTitle(*material));
        _ui->sbParameterGeschwindigkeit->setValue(material->_speed);
        _ui->sbParameterAndruck->setValue(material->_force);
        _ui->sbParameterDurchgaenge->setValue(material->_passages);
        _ui->sbParameterMusterlaenge->setValue(material->_patternLength);
        _ui->btnMaterialEntfernen->setEnabled(!material->_isDefault);
        const int blade = _ui->cbWerkzeugauswahl->findData(material->_bladeId);
        if (blade >= 0)
            _ui->cbWerkzeugauswahl->setCurrentIndex(blade);
        _document->_materialUId = material->_uid;
    }
    _ui->btnParameterSpeichernAktuelleEinstellungen->setEnabled(false);
    _document->notifyDataChanged();
}

void MainWindow::onCbWerkzeugauswahlWerkzeugIndexChanged(int index)
{
    if (!_ready)
        return;
    _ui->btnParameterSpeichernAktuelleEinstellungen->setEnabled(true);
    bool ok = false;
    const int id = index >= 0 ? _ui->cbWerkzeugauswahl->itemData(index).toInt(&ok) : 0;
    if (!ok)
        return;
    for (Blade* blade : qAsConst(_document->_blades)) {
        if (blade->id() == id) {
            _document->_bladeOffset = blade->offsetCorrection();
            _document->_currentBlade = blade;
        }
    }
}

void MainWindow::applyMaterialEntry(int index)
{
    {
        ReadyGuard guard(_ready);
        _ui->cbMaterial->setCurrentIndex(index);
    }
    onCbMaterialIndexChanged(index);
}

void MainWindow::applyBladeEntry(int index)
{
    {
        ReadyGuard guard(_ready);
        _ui->cbWerkzeugauswahl->setCurrentIndex(index);
    }
    onCbWerkzeugauswahlWerkzeugIndexChanged(index);
}

void MainWindow::onCbSpracheIndexChanged(int index)
{
    _savedFrameWidth = _ui->frame_4->width();
    const int materialIndex = _ui->cbMaterial->currentIndex();
    const int toolIndex = _ui->cbWerkzeugauswahl->currentIndex();
    const QString name = _ui->cbSprache->itemData(index).toString();

    // Only the chosen translation stays installed: a text it lacks must not come from another.
    installTranslation(name);

    _ui->retranslateUi(this);
    for (int i = 0; i < _ui->cbSprache->count(); ++i) {
        _ui->cbSprache->setItemText(i, translationLanguageName(_ui->cbSprache->itemData(i).toString()));
    }
    const QString code = translationLanguageCode(name);

    {
        ReadyGuard guard(_ready);
        _ui->cbMaterial->clear();
        const QList<Material*> materials = presetMaterials();
        for (Material* material : materials) {
            if (nameIn(material, code))
                _ui->cbMaterial->addItem(material->name(), material->id());
        }
        _ui->cbMaterial->setCurrentIndex(entryOf(_ui->cbMaterial, _document->_currentMaterial, materialIndex));

        _ui->cbWerkzeugauswahl->clear();
        const QList<Blade*> blades = presetBlades();
        for (Blade* blade : blades) {
            if (nameIn(blade, code))
                _ui->cbWerkzeugauswahl->addItem(blade->name(), blade->id());
        }
        _ui->cbWerkzeugauswahl->setCurrentIndex(entryOf(_ui->cbWerkzeugauswahl, _document->_currentBlade, toolIndex));
    }

    // The material in use may be a record of an earlier load, which the refill did not name.
    if (_document->_currentMaterial)
        nameIn(_document->_currentMaterial, code);
    applyRunTimeTexts(*_ui, *_document);
    applyDependentStates();
}

QString MainWindow::windowLanguageCode() const
{
    return translationLanguageCode(_ui->cbSprache->currentData().toString());
}

void MainWindow::onCbSpracheActivated(int index)
{
    if (index >= 0)
        storeSetting(QStringLiteral("Language"), _ui->cbSprache->itemText(index));
}

void MainWindow::onLanguageChangedDone()
{
    resize(width() + _ui->frame_4->width() - _savedFrameWidth, height());
}
