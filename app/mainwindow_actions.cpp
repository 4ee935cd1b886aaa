// The main window's actions that reach the plotter, a file or a dialog: plot start, test cut,
// job dump, About, and the editing of the material list.

#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "app/elidedtexts.h"
#include "app/mainwindowform.h"
#include "app/materialfile.h"
#include "app/newmaterialdialog.h"
#include "app/plotstart.h"
#include "app/preview.h"
#include "app/runtimetexts.h"
#include "model/blade.h"
#include "model/document.h"
#include "model/material.h"
#include "model/zolvanepresets.h"
#include "output/cuttinghead.h"
#include "output/usb/escapesettings.h"
#include "output/jobdump.h"
#include "output/usb/plotter.h"
#include "platform/logging.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/profile/profile.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include <memory>

namespace {

// Item data of the device entry that exports a cut file instead of plotting.
constexpr int kCutFileEntry = -2;

// The test figure; %1 is the test-cut position along the second coordinate.
const char* const kTestFigure =
    "PU0,%1;PR64,300;PD;PR208,-120;PR-208,-120;PR0,240;PU;PR-64,-300;PD;PR360,0;PR0,360;"
    "PR-360,0;PR0,-360;PU0,0;PR2000,0;";

// The material id of the box's current item; false without a current item or with an item that
// carries no id (the form's placeholders).
bool currentMaterialId(const QComboBox* box, int* id)
{
    // A negative index means the box shows no entry, since Qt uses -1 for an empty selection, so
    // there is no id to read.
    if (box->currentIndex() < 0)
        return false;
    // toInt sets ok to false for item data that is not a number, such as a placeholder without
    // data; *id may then be written with 0, but callers go by the return value.
    bool ok = false;
    *id = box->currentData().toInt(&ok);
    return ok;
}

// The file was not changed: it could not be read, did not parse or could not be written.
bool failed(const MaterialFileResult& result)
{
    // For all five outcomes the file is left as it was, so callers report the error and return
    // without reloading the list.
    return result.outcome == MaterialFileResult::OpenFailed || result.outcome == MaterialFileResult::ParseFailed
           || result.outcome == MaterialFileResult::WriteFailed || result.outcome == MaterialFileResult::Busy
           || result.outcome == MaterialFileResult::FolderFailed;
}

// A remove or store found no material with its id in the file.
bool gone(const MaterialFileResult& result)
{
    // Missing and NoMaterials are not failures: the write found nothing to act on, and callers
    // take it that the material was removed elsewhere.
    return result.outcome == MaterialFileResult::Missing || result.outcome == MaterialFileResult::NoMaterials;
}

void reloadPresets()
{
    // Reloads only when the presets singleton exists; otherwise the call does nothing.
    if (ZolvanePresets* presets = ZolvanePresets::instance())
        presets->load();
}

} // namespace

void MainWindow::setReadyForTests(bool ready)
{
    // Unlike ReadyGuard, this leaves the flag as set until the next call or refresh changes it.
    _ready = ready;
}

void MainWindow::onBtnPlottenClicked()
{
    // A bound plotter always takes the job; without one, only the cut-file entry of the device box
    // leads on, to a save dialog.
    if (_boundPlotter) {
        startPlot(_document, _boundPlotter);
        return;
    }
    bool ok = false;
    // Any other entry, or one whose data is not a number, leaves the click without effect.
    if (_ui->cbAusgabegeraet->currentData().toInt(&ok) != kCutFileEntry || !ok)
        return;
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Job als Schneidedatei speichern"), QString(), tr("Schneidedateien (*.lvx)"));
    // A cancelled dialog returns an empty name, which ends the click.
    if (fileName.isEmpty())
        return;
    // The thumbnail flag is whether the material is taller than 300: a height of 298 gives false
    // and 603 gives true.
    _document->ExportLvx(fileName, _preview->makeCutFileThumbnail(_document->_materialHeight > 300));
}

void MainWindow::onBtnParameterTestschnittClicked()
{
    // Ignored while the widgets are being refreshed, and when no plotter is bound to send to.
    if (!_ready || !_boundPlotter)
        return;
    _document->_oneShotYOffset = 10.0;
    CuttingHead head;
    // The head's setup uses speed and force from the form's spin boxes, the Document's blade
    // offset plus the user's correction, and escape settings chosen by the plotter's name.
    head.init(_ui->sbParameterGeschwindigkeit->value(), _ui->sbParameterAndruck->value(), 0.2,
              _document->_bladeOffset + _document->_offsetCorrection,
              useEscapeSettings(_boundPlotter->name()), false);
    // The head's commands come first, then the test figure with %1 set to the current offset: 0
    // for the first cut after the mode was switched on, 560 for the second, 1120 for the third.
    const QString text = head.takeCommands() + QString::fromLatin1(kTestFigure).arg(_testCutOffset);
    // onCbParameterTestschnittEinAusToggled resets this offset to 0 each time the mode is switched
    // on.
    _testCutOffset += 560;
    // The write length is the byte count of the Latin-1 text.
    const QByteArray bytes = text.toLatin1();
    // The device is opened for this one write and closed again, so no connection is held between
    // test cuts.
    _boundPlotter->open();
    _boundPlotter->write(bytes.constData(), bytes.size());
    _boundPlotter->close();
    qCDebug(lcApp) << "Testschnitt done";
}

void MainWindow::onBtnTestDataClicked()
{
    QString message;
    // A message from the generator only goes to the log; the dump is still written.
    const QByteArray commands = generateAndDrain(*_document, false, &message);
    if (!message.isEmpty())
        qCWarning(lcApp).noquote() << message;
    // Replaced whole through a new file and a rename: a link planted at the name in the shared
    // temporary folder is replaced, not followed (a QSaveFile would write to its target).
    QString folderProblem;
    // When tempFolder gives no folder it names the problem, which the user sees; nothing is
    // written then.
    const QString folder = tempFolder(&folderProblem);
    if (folder.isEmpty()) {
        Messages::information(tr("Hinweis"), folderProblem, this);
        return;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("lastcut.txt"));
    // encodeName turns the path into the local file-system encoding for the byte-level call; a
    // failed replace is only logged.
    if (!zvprofile::replaceFile(QFile::encodeName(path).toStdString(), commands.toStdString()))
        qCWarning(lcApp).noquote() << "Cannot write" << path;
}

void MainWindow::onBtnInformationClicked()
{
    // Shown modally without a parent and deleted once exec returns.
    auto* dialog = new AboutDialog(nullptr);
    dialog->exec();
    delete dialog;
}

void MainWindow::onBtnMaterialHinzufuegenClicked()
{
    // The unique_ptr deletes the dialog on every return, the cancelled one included.
    std::unique_ptr<NewMaterialDialog> dialog(new NewMaterialDialog(this));
    if (dialog->exec() != QDialog::Accepted)
        return;

    NewMaterialValues values;
    values.name = dialog->_name;
    values.speed = dialog->_speed;
    values.force = dialog->_force;
    values.passes = dialog->_passes;
    values.bladeId = dialog->_bladeId;
    ZolvanePresets* presets = ZolvanePresets::instance();
    // The new material gets names for the languages of the first material's name table; with no
    // presets or no materials, de, en and fr are used.
    if (presets && !presets->materials()->isEmpty())
        values.languages = presets->materials()->first()->names()->keys();
    else
        values.languages = QStringList{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")};

    // Taken before the file changes, so that refreshMaterialList can tell whether the material in
    // use survived the reload.
    const MaterialInUse inUse = materialInUse();
    const QString path = PresetsFilePath();
    const MaterialFileResult result = addMaterialToFile(path, values);
    // OpenFailed, NoMaterials, Missing and WriteFailed report and then go on to the refresh below;
    // only the ParseFailed, Busy and FolderFailed group returns at once.
    switch (result.outcome) {
    case MaterialFileResult::OpenFailed:
        Messages::information(tr("Hinweis"),
                              tr("Das Material konnte nicht hinzugefügt werden, da die "
                                 "Einstellungsdatei nicht geöffnet werden konnte. Pfad: \r\n%1")
                                      .arg(path)
                                  + QStringLiteral("\r\n") + result.error,
                              this);
        break;
    case MaterialFileResult::NoMaterials:
    case MaterialFileResult::Missing:
        Messages::information(QStringLiteral("Hinweis"),
                              QStringLiteral("Das Material konnte nicht hinzugefügt werden."), this);
        break;
    case MaterialFileResult::WriteFailed:
        Messages::information(tr("Hinweis"),
                              tr("Das Material konnte nicht hinzugefügt werden, da die "
                                 "Einstellungsdatei nicht zum Schreiben geöffnet werden "
                                 "konnte. Pfad: \r\n%1")
                                      .arg(path)
                                  + QStringLiteral("\r\n") + result.error,
                              this);
        break;
    case MaterialFileResult::ParseFailed:
    case MaterialFileResult::Busy:
    case MaterialFileResult::FolderFailed:
        // Nothing was written. The list in use still holds; after a damaged file a reload would
        // only repeat the loader's complaint about it.
        Messages::information(tr("Hinweis"),
                              tr("Das Material konnte nicht hinzugefügt werden.\n%1\n%2")
                                  .arg(result.errorPath, result.error),
                              this);
        return;
    case MaterialFileResult::Ok:
        break;
    }

    // Reached for Ok and for the reported outcomes that did not return; each of them reloads the
    // lists.
    _ui->btnParameterSpeichernAktuelleEinstellungen->setEnabled(false);
    refreshMaterialList(inUse, QString());
    // Only a material that was written and added gets selected; every other outcome keeps the
    // entry the refresh left.
    if (result.outcome != MaterialFileResult::Ok || !result.added)
        return;
    // The new entry is found by its item data, the id the file gave it, not by its position in the
    // box.
    for (int i = 0; i < _ui->cbMaterial->count(); ++i) {
        bool ok = false;
        if (_ui->cbMaterial->itemData(i).toInt(&ok) == result.newId && ok) {
            applyMaterialEntry(i);
            break;
        }
    }
}

void MainWindow::onBtnMaterialEntfernenClicked()
{
    int id = 0;
    // An empty box or a placeholder entry carries no id, so there is nothing to remove.
    if (!currentMaterialId(_ui->cbMaterial, &id))
        return;
    // The list has no undo.
    const MessageButtonTexts answers{{QMessageBox::Yes, tr("Ja")}, {QMessageBox::No, tr("Nein")}};
    if (Messages::question(tr("Material entfernen"),
                           tr("Soll das Material \"%1\" entfernt werden?")
                               .arg(elidedName(_ui->cbMaterial->currentText(), this)),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No, answers, this)
        != QMessageBox::Yes)
        return;
    // Name and position are read before the removal, because the refresh below refills the box.
    const MaterialInUse entry{true, id, _ui->cbMaterial->currentText()};
    const int position = _ui->cbMaterial->currentIndex();
    const QString path = PresetsFilePath();
    const MaterialFileResult result = removeMaterialFromFile(path, id);
    // On failure nothing is reloaded: the list in use and the current selection stay.
    if (failed(result)) {
        Messages::information(tr("Hinweis"),
                              tr("Das Material konnte nicht entfernt werden.\n%1\n%2").arg(result.errorPath, result.error),
                              this);
        return;
    }
    _ui->btnParameterSpeichernAktuelleEinstellungen->setEnabled(false);
    // Another window had already removed it: refreshMaterialList reports that and leaves the set
    // values, with no material in use.
    if (gone(result)) {
        // Removed meanwhile: the values in use stay.
        refreshMaterialList(entry, QString());
        return;
    }
    // An empty MaterialInUse makes the refresh skip its missing-material check and message, since
    // this window did the removal itself.
    refreshMaterialList(MaterialInUse(), QString());
    selectAfterRemoval(position);
}

void MainWindow::selectAfterRemoval(int position)
{
    const int count = _ui->cbMaterial->count();
    if (count > 0) {
        // qMin keeps the old position while entries remain after it, else it takes the last:
        // removing index 4 of 5 entries leaves 4 entries and selects index 3.
        applyMaterialEntry(qMin(position, count - 1));
        _document->SaveSelection();
        return;
    }
    // With no material left, the stored id is removed as well, and the notify refreshes the
    // widgets with no material in use.
    leaveMaterial();
    _document->SaveSelection();
    removeStoredSetting(QStringLiteral("SelectedMaterialID"));
    _document->notifyDataChanged();
}

void MainWindow::leaveMaterial()
{
    {
        // With the ready flag cleared, slots that check it ignore the change of the box to index
        // -1.
        ReadyGuard guard(_ready);
        _ui->cbMaterial->setCurrentIndex(-1);
    }
    // Only the link to the material is dropped; speed, force and the other values stay in the
    // Document.
    _document->_currentMaterial = nullptr;
    _ui->gbParameter->setTitle(parameterGroupTitleWithoutMaterial());
    _ui->btnMaterialEntfernen->setEnabled(false);
    _ui->btnParameterSpeichernAktuelleEinstellungen->setEnabled(false);
}

MainWindow::MaterialInUse MainWindow::materialInUse() const
{
    const Material* material = _document->_currentMaterial;
    if (!material)
        return MaterialInUse();
    // The box text is preferred as the name because it is what the user sees; with no entry shown,
    // the material's own name is used.
    const bool shown = _ui->cbMaterial->currentIndex() >= 0;
    return MaterialInUse{true, material->id(), shown ? _ui->cbMaterial->currentText() : material->name()};
}

void MainWindow::refreshMaterialList(const MaterialInUse& inUse, const QString& head)
{
    // The language slot is called with the current index to refill the material and tool boxes
    // from the reloaded presets.
    reloadPresets();
    onCbSpracheIndexChanged(_ui->cbSprache->currentIndex());
    // Without a known material there is nothing to look for and no message.
    if (!inUse.known)
        return;
    const QList<Material*>* materials = ZolvanePresets::instance() ? ZolvanePresets::instance()->materials() : nullptr;
    if (materials) {
        // Any reloaded material with the same id means that it still exists, and the first match
        // ends the check.
        for (const Material* material : *materials) {
            if (material->id() == inUse.id)
                return;
        }
    }
    // Removed meanwhile (by another window): what is set stays set, with no material in use.
    leaveMaterial();
    // Notifies so that the widgets and button states follow the loss of the material.
    _document->notifyDataChanged();
    const QString gone = tr("Das Material \"%1\" ist nicht mehr in der Einstellungsdatei, es wurde "
                            "inzwischen entfernt (etwa in einem anderen Fenster).")
                             .arg(elidedName(inUse.name, this));
    // head, when given, leads the message on a line of its own.
    Messages::information(tr("Hinweis"), head.isEmpty() ? gone : head + QLatin1Char('\n') + gone, this);
}

void MainWindow::onBtnParameterSpeichernAktuelleEinstellungenClicked()
{
    // Ignored while the widgets are being refreshed.
    if (!_ready)
        return;
    int id = 0;
    // Only a real entry with an id can take the values.
    if (!currentMaterialId(_ui->cbMaterial, &id))
        return;
    StoredMaterialValues values;
    values.speed = _document->_speed;
    values.force = _document->_force;
    values.passes = _document->_passes;
    // The blade is stored only when one is chosen; hasBlade false goes with bladeId 0.
    values.hasBlade = _document->_currentBlade != nullptr;
    values.bladeId = values.hasBlade ? _document->_currentBlade->id() : 0;
    const MaterialInUse entry{true, id, _ui->cbMaterial->currentText()};
    const QString path = PresetsFilePath();
    const MaterialFileResult result = storeMaterialInFile(path, id, values);
    if (failed(result)) {
        // Nothing was stored: the values stay unstored, and the button stays on for another try.
        Messages::information(tr("Hinweis"),
                              tr("Die Parameter konnten nicht gespeichert werden.\n%1\n%2").arg(result.errorPath, result.error),
                              this);
        return;
    }
    if (gone(result)) {
        refreshMaterialList(entry, tr("Die Parameter konnten nicht gespeichert werden; die eingestellten "
                                      "Werte bleiben erhalten."));
        return;
    }
    // The Document's own records are those of the first load; the last one with the id.
    for (int i = _document->_materials.size() - 1; i >= 0; --i) {
        Material* material = _document->_materials.at(i);
        if (material && material->id() == id) {
            material->_speed = values.speed;
            material->_force = values.force;
            material->_passages = values.passes;
            if (values.hasBlade)
                material->_bladeId = values.bladeId;
            break;
        }
    }
    // What other windows stored shows too.
    refreshMaterialList(entry, QString());
    // Turned off after the refresh, since the values shown now match what is stored.
    _ui->btnParameterSpeichernAktuelleEinstellungen->setEnabled(false);
}
