// The object-selection list, the selection-mode radios, the material and tool boxes and the
// job files of the main window.

#include "mainwindowrig.h"

#include "app/translators.h"
#include "model/blade.h"
#include "model/document.h"
#include "model/material.h"
#include "model/zolvanepresets.h"
#include "model/zvlayer.h"
#include "model/zvobjectcolor.h"
#include "support/modalcatcher.h"
#include "support/treebuilder.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Box, parameter boxes, group title and the Document's material record name material id with
// its force.
void checkMaterialAgrees(Ui_MainWindow* u, Document* d, int id, int force)
{
    // Compares every place that names the current material: the box's item data, the Document's
    // material pointer, its stored uid, the force in box and Document, and the group title. A
    // failed QVERIFY or QCOMPARE here returns only from this helper, so the calling test's next
    // checks still run, with the failure already recorded.
    QCOMPARE(u->cbMaterial->currentData().toInt(), id);
    QVERIFY(d->_currentMaterial);
    QCOMPARE(d->_currentMaterial->id(), id);
    QCOMPARE(d->_materialUId, d->_currentMaterial->_uid);
    QCOMPARE(u->sbParameterAndruck->value(), force);
    QCOMPARE(d->_force, force);
    // The title is built through translate with the "MainWindow" context, so the check holds in
    // whichever language is loaded. For example, German with Vinyl-Folie chosen gives "Parameter
    // für Vinyl-Folie".
    QCOMPARE(u->gbParameter->title(), QCoreApplication::translate("MainWindow", "Parameter für %1").arg(u->cbMaterial->currentText()));
}

// A file that cannot be opened yields an empty array, the same as an empty file. Callers therefore
// test for content with startsWith or contains rather than for success.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the open succeeds and every byte is written. WriteOnly truncates an existing
// file, so the bytes replace the old content rather than being added to it.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The rows' texts in list order, used to compare the list before and after an action.
QStringList rowTexts(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// Each test builds its own MainWindowRig and window. init gives every test function, and every
// data row, a fresh temporary folder as the current directory, so saved jobs of one test never
// reach another.
class TestMainWindowSelection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_selection"); }
    // Runs before each test function and each data row. reset deletes the previous folder object
    // and, with it, that folder.
    void init()
    {
        _folder.reset(new QTemporaryDir);
        QVERIFY(_folder->isValid());
        // saveAndLoad expects the file dialog to open in this folder.
        QVERIFY(QDir::setCurrent(_folder->path()));
    }

    void layerRows();
    void colourRows();
    void selectionModeRadios();
    void materialChoice();
    void materialWithUnknownBlade();
    void toolChoice();
    void saveAndLoad();
    void loadShowsTheMaterialInUse_data();
    void loadShowsTheMaterialInUse();
    void loadWithoutAnyMaterial();
    void refillShowsTheMaterialInUse_data();
    void refillShowsTheMaterialInUse();
    void saveAddsTheSuffix_data();
    void saveAddsTheSuffix();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void unloadableJobFile_data();
    void unloadableJobFile();
    void saveIntoMissingFolder();
    void saveThroughAnotherUsersLink();

private:
    // The window with the shipped translations, shown; German boxes.
    void createShown(MainWindowRig& rig, const QStringList& text = QStringList())
    {
        loadTranslators(mainwindowrig::shippedQmFolder(), true);
        // An empty list falls back to the rectangle job, so this helper never creates a window
        // without a job.
        rig.create(text.isEmpty() ? mainwindowrig::rectangleTransferText() : text);
        rig.showAndWaitForScan();
        // Lets pending events run before the test reads the boxes.
        QTest::qWait(150);
    }

    // Replaced in each init and owned here; the folder lives until the next init or until the test
    // object is destroyed.
    QScopedPointer<QTemporaryDir> _folder;
};

void TestMainWindowSelection::layerRows()
{
    MainWindowRig rig;
    rig.create();
    Document* d = rig.document();
    // Empties the rig's job, so only the layers built below exist.
    d->Clear();
    TreeBuilder(*d).layer(QStringLiteral("A")).object(Qt::red).rectangle(0, 0, 10, 10);
    // A mark layer at index 1. The expected rows below show it gets no row.
    TreeBuilder(*d).markLayer().markObject(3).rectangle(0, 0, 1, 1);
    TreeBuilder(*d).layer(QStringLiteral("B"), false).object(Qt::blue).rectangle(0, 0, 5, 5);
    // 2 is the layer mode, as selectionModeRadios shows.
    d->_selection = 2;
    QListWidget* list = rig.ui()->lvObjektauswahl;
    // Filling must raise no itemChanged, so building the rows never reaches the handler that
    // writes check states back to the Document.
    QSignalSpy changes(list, &QListWidget::itemChanged);
    rig.window()->FillObjectSelectionList();
    QCOMPARE(changes.count(), 0);
    // A row's label uses the layer's position in _layers. B reads "Ebene 2" because the mark layer
    // at index 1 has no row.
    QCOMPARE(rowTexts(list), (QStringList{QStringLiteral("Ebene 0: A"), QStringLiteral("Ebene 2: B")}));
    // The decoration role carries that same index; it is how a row leads back to its layer.
    QCOMPARE(list->item(0)->data(Qt::DecorationRole).toInt(), 0);
    QCOMPARE(list->item(1)->data(Qt::DecorationRole).toInt(), 2);
    QCOMPARE(list->item(0)->checkState(), Qt::Checked);
    QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);

    // The spy below is created after this toggle, so this toggle's DataChanged is not counted.
    list->item(0)->setCheckState(Qt::Unchecked);
    QVERIFY(!d->_layers[0]->cutEnabled());
    QSignalSpy spy(d, &Document::DataChanged);
    list->item(1)->setCheckState(Qt::Checked);
    QVERIFY(d->_layers[2]->cutEnabled());
    // Exactly one DataChanged for each check change.
    QCOMPARE(spy.count(), 1);
    list->item(1)->setCheckState(Qt::Unchecked);
    QVERIFY(!d->_layers[2]->cutEnabled());
    // Toggling row 1 touched _layers[2] and not _layers[1], so rows map to layers through their
    // stored index, not their position.
    QVERIFY(d->_layers[1]->cutEnabled());
    QCOMPARE(spy.count(), 2);
}

void TestMainWindowSelection::colourRows()
{
    MainWindowRig rig;
    rig.create();
    Document* d = rig.document();
    d->Clear();
    TreeBuilder(*d).layer(QStringLiteral("A")).entry(QColor(0, 0, 3));
    // A mark-layer-only entry gets no row, so the list numbers start at 1.
    d->_colors.last()->_markLayerOnly = true;
    TreeBuilder(*d).entry(QColor(255, 0, 0));
    TreeBuilder(*d).entry(QColor::fromCmyk(0, 0, 0, 255), true);
    // Every entry starts enabled, so the checks below show that only the unchecked row's entry
    // changes.
    for (ZVObjectColor* entry : d->_colors)
        entry->setCutEnabled(true);
    d->_selection = 3;
    QListWidget* list = rig.ui()->lvObjektauswahl;
    rig.window()->FillObjectSelectionList();
    QCOMPARE(rowTexts(list), (QStringList{QStringLiteral("Color 1  RGB(255, 0, 0)"),
                                          QStringLiteral("Color 2  CMYK(0, 0, 0, 255)")}));
    // Row 0 stands for _colors[1], the first entry that has a row.
    QCOMPARE(list->item(0)->data(Qt::DecorationRole).toInt(), 1);
    QSignalSpy spy(d, &Document::DataChanged);
    list->item(0)->setCheckState(Qt::Unchecked);
    QVERIFY(!d->_colors[1]->cutEnabled());
    QVERIFY(d->_colors[0]->cutEnabled());
    QVERIFY(d->_colors[2]->cutEnabled());
    QCOMPARE(spy.count(), 1);
}

// Each radio click sets the mode, refills the list at once and announces exactly one DataChanged.
// The rectangle job has one layer, A, drawn in black, so each mode shows one row.
void TestMainWindowSelection::selectionModeRadios()
{
    MainWindowRig rig;
    rig.create(mainwindowrig::rectangleTransferText());
    Document* d = rig.document();
    Ui_MainWindow* u = rig.ui();
    QSignalSpy spy(d, &Document::DataChanged);
    u->rbObjektauswahlAuswahlNachFarben->click();
    QCOMPARE(d->_selection, 3);
    QCOMPARE(rowTexts(u->lvObjektauswahl), QStringList{QStringLiteral("Color 0  RGB(0, 0, 0)")});
    QCOMPARE(spy.count(), 1);
    u->rbObjektauswahlAuswahlNachEbenen->click();
    QCOMPARE(d->_selection, 2);
    QCOMPARE(rowTexts(u->lvObjektauswahl), QStringList{QStringLiteral("Ebene 0: A")});
    QCOMPARE(spy.count(), 2);
}

// Index 1 holds material id 2, Vinyl-Folie. Its speed 20, force 90 and one pass go both into the
// parameter boxes and into the Document, with a single DataChanged for the whole change.
void TestMainWindowSelection::materialChoice()
{
    MainWindowRig rig;
    createShown(rig);
    Document* d = rig.document();
    Ui_MainWindow* u = rig.ui();
    QSignalSpy spy(d, &Document::DataChanged);
    u->cbMaterial->setCurrentIndex(1);
    QCOMPARE(u->sbParameterGeschwindigkeit->value(), 20);
    QCOMPARE(u->sbParameterAndruck->value(), 90);
    QCOMPARE(u->sbParameterDurchgaenge->value(), 1);
    QCOMPARE(d->_speed, 20);
    QCOMPARE(d->_force, 90);
    QCOMPARE(d->_passes, 1);
    QCOMPARE(d->_currentMaterial->id(), 2);
    QCOMPARE(d->_materialUId, d->_currentMaterial->_uid);
    QCOMPARE(u->gbParameter->title(), QStringLiteral("Parameter für Vinyl-Folie"));
    // For this material neither the remove button nor the button that stores the current settings
    // is enabled.
    QVERIFY(!u->btnMaterialEntfernen->isEnabled());
    QVERIFY(!u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
    QCOMPARE(spy.count(), 1);
}

// The tool is chosen first. Choosing Testfolie (id 4) afterwards must leave that tool, index 3
// with blade id 3, in both the box and the Document.
void TestMainWindowSelection::materialWithUnknownBlade()
{
    MainWindowRig rig;
    createShown(rig);
    Ui_MainWindow* u = rig.ui();
    u->cbWerkzeugauswahl->setCurrentIndex(3);
    u->cbMaterial->setCurrentIndex(3);
    QCOMPARE(u->cbMaterial->currentText(), QStringLiteral("Testfolie"));
    QCOMPARE(rig.document()->_currentMaterial->id(), 4);
    QVERIFY(u->btnMaterialEntfernen->isEnabled());
    QCOMPARE(u->cbWerkzeugauswahl->currentIndex(), 3);
    QCOMPARE(rig.document()->_currentBlade->id(), 3);
}

// Choosing a tool sets its offset and enables storing the settings, but it announces no
// DataChanged, unlike a material change.
void TestMainWindowSelection::toolChoice()
{
    MainWindowRig rig;
    createShown(rig);
    Document* d = rig.document();
    Ui_MainWindow* u = rig.ui();
    QVERIFY(!u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
    QSignalSpy spy(d, &Document::DataChanged);
    // findData picks the entry by its blade id rather than by its position.
    u->cbWerkzeugauswahl->setCurrentIndex(u->cbWerkzeugauswahl->findData(2));
    QCOMPARE(d->_bladeOffset, 0.25);
    QCOMPARE(d->_currentBlade->id(), 2);
    QVERIFY(u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
    QCOMPARE(spy.count(), 0);
}

void TestMainWindowSelection::saveAndLoad()
{
    // Given without a suffix; the save is expected to add ".zvf".
    const QString job = _folder->filePath(QStringLiteral("job1"));
    {
        // A job with material 300 x 1000 and material 2, saved through the dialog.
        MainWindowRig rig;
        createShown(rig);
        rig.ui()->cbMaterial->setCurrentIndex(1);
        rig.document()->setMaterialWidth(300);
        rig.document()->setMaterialHeight(1000);
        ModalCatcher catcher;
        catcher.expectFileDialog(QStringLiteral("job1"));
        rig.ui()->btnSave->click();
        QCOMPARE(catcher.failures(), QStringList());
        // Exactly one modal dialog appeared: the file dialog, with no error box after it.
        QCOMPARE(catcher.handledCount(), 1);
        const ModalCatcher::FileDialogSeen seen = catcher.lastFileDialog();
        QCOMPARE(seen.caption, QStringLiteral("Waehlen"));
        QCOMPARE(seen.nameFilters, QStringList{QStringLiteral("Zolvane Dateien (*.zvf)")});
        QCOMPARE(QDir(seen.directory), QDir(_folder->path()));
        QVERIFY(seen.save);
        QVERIFY(QFile::exists(job + QStringLiteral(".zvf")));
        // Only the suffixed name is written.
        QVERIFY(!QFile::exists(job));
    }
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    // The second window is started with a bound plotter.
    QVERIFY(rig.startBound());
    Document* d = rig.document();
    Ui_MainWindow* u = rig.ui();
    // Before loading, the box shows the first material, so index 1 after loading can only come
    // from the job.
    QCOMPARE(u->cbMaterial->currentIndex(), 0);
    // Changed to 33 so that the 20 read after loading shows the load replaced it.
    u->sbParameterGeschwindigkeit->setValue(33);
    // Colour mode with a refilled list, so the job's layer mode must come back in both _selection
    // and the rows.
    d->_selection = 3;
    rig.window()->FillObjectSelectionList();
    ModalCatcher catcher;
    catcher.expectFileDialog(QStringLiteral("job1.zvf"));
    u->btnLoad->click();
    QCOMPARE(catcher.failures(), QStringList());
    QVERIFY(!catcher.lastFileDialog().save);
    // The size set before saving does not come back: after loading, the Document reports 750 by
    // 600.
    QCOMPARE(d->materialWidth(), 750);
    QCOMPARE(d->materialHeight(), 600);
    QCOMPARE(u->cbMaterial->currentIndex(), 1);
    QCOMPARE(d->_speed, 20);   // the job's material is applied
    QCOMPARE(d->_selection, 2);
    QCOMPARE(rowTexts(u->lvObjektauswahl), QStringList{QStringLiteral("Ebene 0: A")});
    // The window is ready again after the load.
    QVERIFY(rig.window()->isReady());
}

void TestMainWindowSelection::loadShowsTheMaterialInUse_data()
{
    QTest::addColumn<bool>("listed");
    QTest::newRow("job names a listed material") << true;
    QTest::newRow("job names no listed material") << false;
}

void TestMainWindowSelection::loadShowsTheMaterialInUse()
{
    QFETCH(bool, listed);
    MainWindowRig rig;
    createShown(rig);
    Document* d = rig.document();
    Ui_MainWindow* u = rig.ui();
    // A job saved with Vinyl-Folie (id 2, force 90) ...
    u->cbMaterial->setCurrentIndex(u->cbMaterial->findData(2));
    const QString job = _folder->filePath(QStringLiteral("a.zvf"));
    QVERIFY(d->SaveToFile(job));
    // A fresh uuid matches no material in the list.
    const QUuid gone = QUuid::createUuid();
    if (!listed) {   // a material since removed from the list
        QByteArray bytes = readAll(job);
        // The uid is stored in the file as text. The contains check makes sure the replace below
        // actually changes the file, so the unlisted row really tests an unknown uid.
        const QByteArray uid = d->_materialUId.toString().toLatin1();
        QVERIFY(bytes.contains(uid));
        QVERIFY(writeAll(job, bytes.replace(uid, gone.toString().toLatin1())));
    }
    // ... loaded while Flock-Folie (id 1, force 80) is in use.
    u->cbMaterial->setCurrentIndex(u->cbMaterial->findData(1));
    QCOMPARE(d->_force, 80);
    ModalCatcher catcher;
    catcher.expectFileDialog(QStringLiteral("a.zvf"));
    u->btnLoad->click();
    QCOMPARE(catcher.failures(), QStringList());
    if (listed) {
        // The rig records the messages the window shows. A listed material loads without any.
        QCOMPARE(rig.usb().messages.count(), 0);
    } else {
        // Cut with another material's parameters only after a word about it.
        QCOMPARE(rig.usb().messages.count(), 1);
        const auto call = rig.usb().messages.calls().first();
        QCOMPARE(call.title, QStringLiteral("Hinweis"));
        QCOMPARE(call.text, QStringLiteral("Das Material, mit dem der Job gespeichert wurde (%1), steht nicht in der "
                                           "Materialliste. Gewählt ist jetzt das Material \"Flock-Folie\". Prüfen Sie "
                                           "Geschwindigkeit, Andruck und Durchgänge, bevor Sie schneiden.")
                                .arg(gone.toString()));
    }

    // The job's material when it is listed; otherwise the one in use before loading stays.
    const int id = listed ? 2 : 1;
    const int force = listed ? 90 : 80;
    checkMaterialAgrees(u, d, id, force);
    // The next edit keeps it; closing stores it.
    u->sbPositionRechts->setValue(u->sbPositionRechts->value() + 1);
    checkMaterialAgrees(u, d, id, force);
    // Closing the window stores the material id in the settings.
    rig.window()->close();
    QCOMPARE(QSettings().value(QStringLiteral("SelectedMaterialID")).toInt(), id);
}

// With no material in the list, loading a job says that its material is not there and that none
// is chosen.
void TestMainWindowSelection::loadWithoutAnyMaterial()
{
    // The destructor reloads the fixture presets even when a check returns early, because this
    // test empties the shared preset list.
    struct Restore {
        ~Restore() { mainwindowrig::reloadFixturePresets(); }
    } restore;
    // Cleared before the window is created, so its box starts empty.
    mainwindowrig::presets()->materials()->clear();
    MainWindowRig rig;
    createShown(rig);
    Document* d = rig.document();
    QCOMPARE(rig.ui()->cbMaterial->count(), 0);
    QVERIFY(!d->_currentMaterial);
    const QString job = _folder->filePath(QStringLiteral("a.zvf"));
    QVERIFY(d->SaveToFile(job));
    // The message must quote the same uid the Document held when it saved.
    const QUuid saved = d->_materialUId;
    // Earlier messages are dropped, so the count below covers the load alone.
    rig.usb().messages.clear();
    ModalCatcher catcher;
    catcher.expectFileDialog(QStringLiteral("a.zvf"));
    rig.ui()->btnLoad->click();
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(rig.usb().messages.count(), 1);
    QCOMPARE(rig.usb().messages.calls().first().text,
             QStringLiteral("Das Material, mit dem der Job gespeichert wurde (%1), steht nicht in der Materialliste. "
                            "Es ist kein Material gewählt. Prüfen Sie Geschwindigkeit, Andruck und Durchgänge, bevor "
                            "Sie schneiden.")
                 .arg(saved.toString()));
    // Loading chooses no material when the list has none.
    QVERIFY(!d->_currentMaterial);
}

void TestMainWindowSelection::refillShowsTheMaterialInUse_data()
{
    QTest::addColumn<bool>("firstShow");
    QTest::newRow("language switch") << false;
    QTest::newRow("first show") << true;
}

// Flock-Folie (id 1) has no French name: the French box lists ids 2 and 3.
void TestMainWindowSelection::refillShowsTheMaterialInUse()
{
    QFETCH(bool, firstShow);
    struct Restore {
        ~Restore() { mainwindowrig::reloadFixturePresets(); }
    } restore;
    // first() is Flock-Folie (id 1). Without its French name, the French box has two entries.
    mainwindowrig::presets()->materials()->first()->names()->remove(QStringLiteral("fr"));
    MainWindowRig rig;
    if (firstShow) {
        // A stored material the box does not list leaves the one the first show applied.
        QSettings().setValue(QStringLiteral("Language"), QStringLiteral("French"));
        QSettings().setValue(QStringLiteral("SelectedMaterialID"), 1);
    }
    createShown(rig);
    Document* d = rig.document();
    Ui_MainWindow* u = rig.ui();
    if (!firstShow) {
        u->cbMaterial->setCurrentIndex(u->cbMaterial->findData(3));   // Papier, third entry
        u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("French")));
    }
    QCOMPARE(u->cbSprache->currentText(), QStringLiteral("French"));
    QCOMPARE(u->cbMaterial->count(), 2);
    // On the first show, the stored id 1 is not listed, so id 2 (force 90) stays. After the
    // language switch, Papier (id 3, force 30) is kept.
    const int id = firstShow ? 2 : 3;
    const int force = firstShow ? 90 : 30;
    checkMaterialAgrees(u, d, id, force);
    // A further DataChanged round must not move the box or the Document to another material.
    d->notifyDataChanged();
    checkMaterialAgrees(u, d, id, force);
    rig.window()->close();
    QCOMPARE(QSettings().value(QStringLiteral("SelectedMaterialID")).toInt(), id);
}

void TestMainWindowSelection::saveAddsTheSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // The dialog asks about overwriting, and names the file, only when the suffixed file already
    // exists.
    QTest::addColumn<bool>("existing");   // the written file exists: the dialog asks about it
    QTest::newRow("no suffix") << "job1" << "job1.zvf" << false;
    QTest::newRow("one letter") << "a" << "a.zvf" << false;
    QTest::newRow("job suffix") << "job1.zvf" << "job1.zvf" << false;
    // The ".zvf" suffix is recognised in capitals and kept as typed. In "Auftrag 12.05" and
    // "job.txt" the dot does not make a job suffix, so ".zvf" is added after it.
    QTest::newRow("job suffix in capitals") << "a.ZVF" << "a.ZVF" << false;
    QTest::newRow("dot in the name") << "Auftrag 12.05" << "Auftrag 12.05.zvf" << false;
    QTest::newRow("other suffix") << "job.txt" << "job.txt.zvf" << false;
    QTest::newRow("no suffix, job file exists") << "job1" << "job1.zvf" << true;
    QTest::newRow("dot in the name, job file exists") << "Auftrag 12.05" << "Auftrag 12.05.zvf" << true;
}

void TestMainWindowSelection::saveAddsTheSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, existing);
    MainWindowRig rig;
    rig.create(mainwindowrig::rectangleTransferText());
    const QString target = _folder->filePath(written);
    if (existing)
        QVERIFY(writeAll(target, "old"));
    QString asked;
    ModalCatcher catcher;
    catcher.expect([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // The name is given as an absolute path inside the dialog's own folder.
        name->setText(dialog->directory().absoluteFilePath(typed));
        // Queued, so that the catcher sees the overwrite question the dialog may ask.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    if (existing) {
        // The second modal is the overwrite question. Answering Yes lets the save go on.
        catcher.expect([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            asked = box->text();
            box->button(QMessageBox::Yes)->click();
        });
    }
    rig.ui()->btnSave->click();
    // The accept is queued, so the handlers run after the click returns; this waits until both
    // have run.
    QTRY_COMPARE(catcher.pendingCount(), 0);
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(rig.usb().messages.count(), 0);
    // The question names the suffixed file, so the overwrite check is made on the name that gets
    // written, not on the one typed.
    if (existing)
        QVERIFY2(asked.contains(written), qPrintable(asked));
    QVERIFY(readAll(target).startsWith("<?xml"));
    // The name as typed is never written when it differs.
    if (typed != written)
        QVERIFY(!QFile::exists(_folder->filePath(typed)));
    // The load dialog's filter lists a job saved under a name without suffix.
    if (written.endsWith(QLatin1String(".zvf")))
        QCOMPARE(QDir(_folder->path()).entryList(QStringList{QStringLiteral("*.zvf")}), QStringList{written});
}

void TestMainWindowSelection::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("load") << false;
    QTest::newRow("save") << true;
}

void TestMainWindowSelection::cancelChangesNothing()
{
    QFETCH(bool, save);
    MainWindowRig rig;
    rig.create(mainwindowrig::rectangleTransferText());
    QSignalSpy spy(rig.document(), &Document::DataChanged);
    ModalCatcher catcher;
    // Whether loading or saving, dismissing the dialog must not raise DataChanged, write a file or
    // show a message.
    catcher.expectFileDialog(QString());
    (save ? rig.ui()->btnSave : rig.ui()->btnLoad)->click();
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(catcher.handledCount(), 1);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(QDir(_folder->path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(rig.usb().messages.count(), 0);
}

void TestMainWindowSelection::unloadableJobFile_data()
{
    // An empty value means the row's file is half of a job saved during the test, cut in the
    // middle.
    QTest::addColumn<QByteArray>("bytes");   // empty: the first half of a saved job
    QTest::addColumn<QString>("reason");     // empty: the parser's, not checked
    QTest::newRow("truncated") << QByteArray() << QString();
    QTest::newRow("other root") << QByteArray("<?xml version='1.0' encoding='UTF-8'?>\n<Foo/>\n")
                                << QStringLiteral("keine Zolvane-Jobdatei");
    QTest::newRow("job inside another root") << QByteArray("<Foo><ZolvaneData><Data/></ZolvaneData></Foo>")
                                             << QStringLiteral("keine Zolvane-Jobdatei");
    QTest::newRow("entities") << "<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE ZolvaneData [<!ENTITY e \""
                                     + QByteArray(4000, 'x') + "\">]>\n<ZolvaneData>"
                                     + QByteArray("&e;").repeated(1000) + "</ZolvaneData>"
                              << QStringLiteral("Zeile 2, Spalte 1: Die Datei deklariert Entitäten.");
    // "sparse": a file of 1.1 GB, its start a job's, the rest a hole.
    QTest::newRow("over the size limit") << QByteArray("sparse")
                                         << QStringLiteral("Die Datei ist 1127 MiB groß; gelesen werden Dateien bis 256 MiB.");
}

void TestMainWindowSelection::unloadableJobFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    MainWindowRig rig;
    createShown(rig);
    Document* d = rig.document();
    Ui_MainWindow* u = rig.ui();
    // A material other than the first, whose uid must survive the failed load.
    u->cbMaterial->setCurrentIndex(1);
    if (bytes.isEmpty()) {
        const QString job = _folder->filePath(QStringLiteral("whole.zvf"));
        QVERIFY(d->SaveToFile(job));
        const QByteArray whole = readAll(job);
        // Cut at half the length, so the XML ends inside an open element.
        bytes = whole.left(whole.size() / 2);
    }
    const QString path = _folder->filePath(QStringLiteral("cut.zvf"));
    if (bytes == "sparse") {
        QVERIFY(writeAll(path, "<?xml version='1.0' encoding='UTF-8'?>\n<ZolvaneData>"));
        // 1127 << 20 bytes is 1127 MiB, the number the message quotes. resize extends the file
        // with a hole after the written start.
        QVERIFY(QFile::resize(path, qint64(1127) << 20));
    } else {
        QVERIFY(writeAll(path, bytes));
    }

    // 321 is set only here, so an accidental partial load would show in the width.
    d->setMaterialWidth(321);
    // A snapshot of the job's state, compared field by field after the refused load.
    const int jobWidth = d->jobWidth();
    const double percent = d->jobWidthPercent();
    const int layers = d->_layers.size();
    const QUuid uid = d->_materialUId;
    const QStringList rows = rowTexts(u->lvObjektauswahl);
    rig.usb().messages.clear();
    QSignalSpy spy(d, &Document::DataChanged);
    ModalCatcher catcher;
    catcher.expectFileDialog(QStringLiteral("cut.zvf"));
    u->btnLoad->click();
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(rig.usb().messages.count(), 1);
    const auto call = rig.usb().messages.calls().first();
    QCOMPARE(call.title, QStringLiteral("Hinweis"));
    // The message is a fixed line, then the path, then the reason, each separated by a newline.
    const QString head = QStringLiteral("Die Jobdatei konnte nicht geladen werden.\n") + path + QLatin1Char('\n');
    QVERIFY2(call.text.startsWith(head), qPrintable(call.text));
    // The reason is compared only where the row gives one; the truncated file's reason comes from
    // the parser.
    if (!reason.isEmpty())
        QCOMPARE(call.text, head + reason);
    // A refused load announces nothing and leaves the job, the material and the list rows as they
    // were.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(d->jobWidth(), jobWidth);
    QCOMPARE(d->jobWidthPercent(), percent);
    QCOMPARE(d->materialWidth(), 321);
    QCOMPARE(d->_layers.size(), layers);
    QCOMPARE(d->_materialUId, uid);
    QCOMPARE(rowTexts(u->lvObjektauswahl), rows);
}

void TestMainWindowSelection::saveIntoMissingFolder()
{
    MainWindowRig rig;
    rig.create(mainwindowrig::rectangleTransferText());
    const QString target = _folder->filePath(QStringLiteral("missing/job2"));
    ModalCatcher catcher;
    catcher.expect([target](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        // The dialog refuses a folder that does not exist; the name reaches the program as if
        // the folder vanished meanwhile.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(target);
        // The qualified call bypasses virtual dispatch, so QFileDialog's own accept, which checks
        // that the folder exists, does not run.
        dialog->QDialog::accept();
    });
    rig.ui()->btnSave->click();
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(rig.usb().messages.count(), 1);
    const auto call = rig.usb().messages.calls().first();
    QCOMPARE(call.title, QStringLiteral("Hinweis"));
    // The message quotes the target with ".zvf" added, so the suffix is added before the write is
    // tried.
    QVERIFY2(call.text.startsWith(QStringLiteral("Die Jobdatei konnte nicht gespeichert werden.\n")
                                  + target + QStringLiteral(".zvf\n")),
             qPrintable(call.text));
    QVERIFY(!QFile::exists(target + QStringLiteral(".zvf")));
}

// In a shared sticky folder another user's link named like the job: the dialog says so before it
// asks whether to overwrite, stays open, and saves under the next name chosen.
void TestMainWindowSelection::saveThroughAnotherUsersLink()
{
    // Changing a link's owner to another user requires root.
    if (::geteuid() != 0)
        QSKIP("A link of another user can only be made by root.");
    MainWindowRig rig;
    rig.create(mainwindowrig::rectangleTransferText());
    const QString shared = _folder->filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared));
    // 01777 makes the folder writable by everyone and sets the sticky bit.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString target = _folder->filePath(QStringLiteral("precious.txt"));
    QVERIFY(writeAll(target, "precious"));
    const QString link = shared + QStringLiteral("/job.zvf");
    QVERIFY(QFile::link(target, link));
    // lchown changes the owner of the link itself, not of precious.txt.
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    // The second name, outside the shared folder, which the save must accept.
    const QString other = _folder->filePath(QStringLiteral("job.zvf"));

    ModalCatcher catcher;
    bool stayedOpen = false;
    catcher.expect([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // Typed as a user types, into the active dialog: a name typed into the focused name field
        // drops the earlier name's entry from the list's selection; without focus the entry stays
        // selected and the dialog would take it again in place of the next name.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTRY_VERIFY(name->hasFocus());
        // The name as typed, without its suffix: the suffixed name is judged.
        name->setText(shared + QStringLiteral("/job"));
        // accept is virtual, so the cast still runs the dialog's own accept; with no question
        // shown, the refusal happens before any overwrite prompt.
        static_cast<QDialog*>(dialog)->accept();   // a question would be caught as unexpected
        // Read right after the refused accept: the dialog must still be showing.
        stayedOpen = dialog->isVisible();
        // The refusal's message is shown while the dialog is still open, before the second name is
        // typed.
        QCOMPARE(rig.usb().messages.count(), 1);
        name->setText(other);
        static_cast<QDialog*>(dialog)->accept();
    });
    rig.ui()->btnSave->click();
    QTRY_COMPARE(catcher.pendingCount(), 0);
    QCOMPARE(catcher.failures(), QStringList());
    QVERIFY(stayedOpen);
    // Neither the link's target nor the link itself was changed. Only the second name received the
    // job.
    QCOMPARE(readAll(target), QByteArray("precious"));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(readAll(other).startsWith("<?xml"));
    // The single message is the refusal for the link, quoting the link's path with its suffix.
    QCOMPARE(rig.usb().messages.count(), 1);
    const auto call = rig.usb().messages.calls().first();
    QCOMPARE(call.title, QStringLiteral("Hinweis"));
    QCOMPARE(call.text, QStringLiteral("Die Jobdatei konnte nicht gespeichert werden.\n") + link
                            + QStringLiteral("\nDie Datei ist eine symbolische Verknüpfung eines anderen Benutzers in "
                                             "einem Ordner, in den andere schreiben dürfen; sie wird nicht verfolgt."));
}

QTEST_MAIN(TestMainWindowSelection)
#include "tst_mainwindow_selection.moc"
