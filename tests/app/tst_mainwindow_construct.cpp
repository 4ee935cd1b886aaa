// The main window from construction to closing: wiring, language boxes, the first show with
// its delayed bus scan, restoring the last material and blade, closing and "Plotten".

#include "mainwindowrig.h"

#include "app/translators.h"
#include "model/blade.h"
#include "model/document.h"
#include "model/material.h"
#include "model/zolvanepresets.h"
#include "output/jobrun/jobactivity.h"
#include "output/jobrun/statusdialog.h"
#include "support/warningguard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QSettings>
#include <QTest>

// Qt Test case that builds the main window through MainWindowRig and checks its state from
// construction through showing, restoring, closing and running a job. Each slot makes its own rig,
// prepares QSettings and the translators first, then calls create(), which builds the window from
// an optional transfer text. showAndWaitForScan() shows the window and waits for the first device
// scan. The tests read results through the rig: ui() for widgets, document() for the model, usb()
// for the fake bus, and pool() for the plotters found. Several tests rely on the order create,
// show, then the delayed restore of the stored material and blade.
class TestMainWindowConstruct : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every slot and hands the test's name to the rig's process setup.
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_construct"); }

    void wiringIsComplete();
    void readOnlyBoxesShowNoArrows();
    void languageBoxesAtStart_data();
    void languageBoxesAtStart();
    void secondShowDoesNothing();
    void plotterArrivesWithTheTimer();
    void restoresMaterialAndBlade();
    void restoringStartLeavesTheStoreButtonOff_data();
    void restoringStartLeavesTheStoreButtonOff();
    void storeWithoutSelectionChangesNothing();
    void closingStoresTheSelection();
    void closingBeforeTheRestoreKeepsTheStoredSelection();
    void plottenRunsTheJob();
};

// The guard collects the warnings raised while the window is built, and any warning that starts
// with QObject::connect fails the test. Comparing against the copy checks that create() left the
// caller's list unchanged. The window's height is fixed and its width can change. Once built, the
// window is ready and has a preview but no bound plotter, and the rectangle text yields one layer
// shown as one list entry.
void TestMainWindowConstruct::wiringIsComplete()
{
    MainWindowRig rig;
    WarningGuard guard;
    const QStringList text = mainwindowrig::rectangleTransferText();
    const QStringList copy = text;
    rig.create(text);
    for (const QString& warning : guard.warnings())
        QVERIFY2(!warning.startsWith(QStringLiteral("QObject::connect")), qPrintable(warning));
    QCOMPARE(text, copy);
    QVERIFY(rig.ui()->btTestData->isHidden());
    QCOMPARE(rig.window()->minimumHeight(), rig.window()->maximumHeight());
    QVERIFY(rig.window()->maximumWidth() > rig.window()->minimumWidth());
    QVERIFY(rig.window()->isReady());
    QVERIFY(!rig.window()->boundPlotter());
    QVERIFY(rig.window()->preview());
    QCOMPARE(rig.document()->_layers.size(), 1);
    QCOMPARE(rig.ui()->lvObjektauswahl->count(), 1);
}

// Every spin box in the window must be read-only exactly when it is one of the six listed.
// Read-only boxes show no buttons and editable ones show arrows. Requiring more than 20 editable
// boxes keeps the test from passing when findChildren finds almost nothing.
void TestMainWindowConstruct::readOnlyBoxesShowNoArrows()
{
    MainWindowRig rig;
    rig.create(mainwindowrig::rectangleTransferText());
    const Ui_MainWindow* u = rig.ui();
    const QList<QAbstractSpinBox*> readOnly{u->sbJobgroesseProzentBreite, u->sbJobgroesseProzentHoehe,
                                            u->sbAktuelleEinstellungenGeschwindigkeit,
                                            u->sbAktuelleEinstellungenAndruck, u->sbAktuelleEinstellungenOffset,
                                            u->sbAktuelleEinstellungenQualitaet};
    int editable = 0;
    for (QAbstractSpinBox* box : rig.window()->findChildren<QAbstractSpinBox*>()) {
        QCOMPARE(box->isReadOnly(), readOnly.contains(box));
        const auto expected = box->isReadOnly() ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows;
        QVERIFY2(box->buttonSymbols() == expected, qPrintable(box->objectName()));
        editable += box->isReadOnly() ? 0 : 1;
    }
    QVERIFY(editable > 20);
}

// The rows cover three cases. With no translators there are no languages and 4 material entries.
// The German test folder alone shows German with 4 materials. The shipped folder with French
// stored offers three languages, shows French, and has 3 materials.
void TestMainWindowConstruct::languageBoxesAtStart_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("materials");

    QTest::newRow("none") << QString() << QString() << QStringList() << QString() << 4;
    QTest::newRow("de only") << mainwindowrig::testQmFolder("german") << QString()
                             << QStringList{QStringLiteral("German")} << QStringLiteral("German")
                             << 4;
    QTest::newRow("de, en, fr / French")
        << mainwindowrig::shippedQmFolder() << QStringLiteral("French")
        << QStringList{QStringLiteral("German"), QStringLiteral("English"),
                       QStringLiteral("French")}
        << QStringLiteral("French") << 3;
}

// Translators and the stored language are set up before create() so the window finds them while it
// is being built.
void TestMainWindowConstruct::languageBoxesAtStart()
{
    QFETCH(QString, folder);
    QFETCH(QString, stored);
    QFETCH(QStringList, languages);
    QFETCH(QString, shown);
    QFETCH(int, materials);

    MainWindowRig rig;
    if (!folder.isEmpty())
        loadTranslators(folder, true);
    if (!stored.isEmpty())
        QSettings().setValue(QStringLiteral("Language"), stored);
    // Snapshot of the stored language, which may be invalid, so it can be compared after building
    // and again after the scan.
    const QVariant before = QSettings().value(QStringLiteral("Language"));
    rig.create();
    // Building and showing the window chooses a language but stores none.
    QCOMPARE(QSettings().value(QStringLiteral("Language")), before);
    rig.showAndWaitForScan();

    Ui_MainWindow* ui = rig.ui();
    QStringList names;
    for (int i = 0; i < ui->cbSprache->count(); ++i)
        names << ui->cbSprache->itemText(i);
    QCOMPARE(names, languages);
    QCOMPARE(ui->cbSprache->currentText(), shown);
    QCOMPARE(ui->cbMaterial->count(), materials);
    // Without languages the blade box stays empty and no material entry carries data, so there is
    // no current material. With languages there are 7 blades, and the defaults are material id 1
    // and blade id 0.
    if (languages.isEmpty()) {
        QCOMPARE(ui->cbWerkzeugauswahl->count(), 0);
        for (int i = 0; i < ui->cbMaterial->count(); ++i)
            QVERIFY(!ui->cbMaterial->itemData(i).isValid());
        QVERIFY(!rig.document()->_currentMaterial);
    } else {
        QCOMPARE(ui->cbWerkzeugauswahl->count(), 7);
        QCOMPARE(QSettings().value(QStringLiteral("Language")), before);
        QCOMPARE(rig.document()->_currentMaterial->id(), 1);
        QCOMPARE(rig.document()->_currentBlade->id(), 0);
    }
}

// The first show leads to exactly one device-list call. Hiding, showing again and waiting 300 ms
// must not add a second one. With no plotter attached, the output box keeps one placeholder entry
// whose data is -1.
void TestMainWindowConstruct::secondShowDoesNothing()
{
    MainWindowRig rig;
    rig.create();
    rig.showAndWaitForScan();
    QCOMPARE(rig.usb().fake.deviceListCalls(), 1);
    rig.window()->hide();
    rig.window()->show();
    QTest::qWait(300);
    QCOMPARE(rig.usb().fake.deviceListCalls(), 1);
    QComboBox* box = rig.ui()->cbAusgabegeraet;
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemText(0), QStringLiteral("No plotter found"));
    QCOMPARE(box->itemData(0).toInt(), -1);
}

// The scan announces the plotter at once, but the box follows only with the timer.
void TestMainWindowConstruct::plotterArrivesWithTheTimer()
{
    // The fake plotter is added before create() so the first scan finds it.
    MainWindowRig rig;
    rig.addPlotter();
    rig.create();
    rig.showAndWaitForScan();
    QComboBox* box = rig.ui()->cbAusgabegeraet;
    QCOMPARE(rig.pool().count(), 1);
    // Right after the scan the box still shows only the placeholder with -1. QTRY waits up to 5 s
    // for the binding. After that the count is still 1, so the bound plotter, with data 1,
    // replaces the placeholder instead of being added next to it.
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemData(0).toInt(), -1);
    QVERIFY(!rig.window()->boundPlotter());
    QTRY_VERIFY_WITH_TIMEOUT(rig.window()->boundPlotter(), 5000);
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemData(0).toInt(), 1);
}

// German is stored so the material name comes out as "Papier". QTRY is needed because the stored
// material 3 and blade 2 are applied only by a step that runs after the show. Material 3 brings
// speed 5, force 30 and 1 pass; blade 2 brings offset 0.25. The document's _materialUId must match
// the current material's _uid, and the group title names the material.
void TestMainWindowConstruct::restoresMaterialAndBlade()
{
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("German"));
    QSettings().setValue(QStringLiteral("SelectedMaterialID"), 3);
    QSettings().setValue(QStringLiteral("SelectedBladeID"), 2);
    rig.create();
    rig.showAndWaitForScan();
    Ui_MainWindow* ui = rig.ui();
    Document* d = rig.document();
    QTRY_COMPARE_WITH_TIMEOUT(ui->cbMaterial->currentText(), QStringLiteral("Papier"), 2000);
    QCOMPARE(ui->cbWerkzeugauswahl->currentData().toInt(), 2);
    QCOMPARE(ui->sbParameterGeschwindigkeit->value(), 5);
    QCOMPARE(ui->sbParameterAndruck->value(), 30);
    QCOMPARE(ui->sbParameterDurchgaenge->value(), 1);
    QCOMPARE(d->_speed, 5);
    QCOMPARE(d->_force, 30);
    QCOMPARE(d->_passes, 1);
    QCOMPARE(d->_bladeOffset, 0.25);
    QCOMPARE(d->_currentBlade->id(), 2);
    QCOMPARE(d->_currentMaterial->id(), 3);
    QCOMPARE(d->_materialUId, d->_currentMaterial->_uid);
    QCOMPARE(ui->gbParameter->title(), QStringLiteral("Parameter für Papier"));
}

void TestMainWindowConstruct::restoringStartLeavesTheStoreButtonOff_data()
{
    QTest::addColumn<QVariant>("material");
    QTest::addColumn<QVariant>("blade");
    // Material 3 ("Papier") cuts with blade 0 of its own.
    QTest::newRow("material and another blade") << QVariant(3) << QVariant(2);
    QTest::newRow("material and its own blade") << QVariant(3) << QVariant(0);
    QTest::newRow("material only") << QVariant(3) << QVariant();
    QTest::newRow("blade only") << QVariant() << QVariant(5);
}

// The restore applies the stored material and then the stored blade; neither is an edit.
void TestMainWindowConstruct::restoringStartLeavesTheStoreButtonOff()
{
    QFETCH(QVariant, material);
    QFETCH(QVariant, blade);
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    QSettings settings;
    settings.remove(QStringLiteral("SelectedMaterialID"));
    settings.remove(QStringLiteral("SelectedBladeID"));
    if (material.isValid())
        settings.setValue(QStringLiteral("SelectedMaterialID"), material);
    if (blade.isValid())
        settings.setValue(QStringLiteral("SelectedBladeID"), blade);
    settings.sync();
    rig.create();
    rig.showAndWaitForScan();
    Ui_MainWindow* ui = rig.ui();
    if (material.isValid())
        QCOMPARE(rig.document()->_currentMaterial->id(), material.toInt());
    if (blade.isValid())
        QCOMPARE(ui->cbWerkzeugauswahl->currentData().toInt(), blade.toInt());
    // Once the restore has finished, the store button must still be off, whichever combination was
    // stored.
    QVERIFY(!ui->btnParameterSpeichernAktuelleEinstellungen->isEnabled());

    // The user's edit switches it on.
    ui->sbParameterAndruck->stepUp();
    QVERIFY(ui->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
}

// The stored material ID is the text "drei", not a number. The extra 150 ms gives the delayed step
// time to run. The defaults must stay in place: index 0, material id 1, speed 20, force 80, blade
// id 0 and offset 0.5.
void TestMainWindowConstruct::storeWithoutSelectionChangesNothing()
{
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    QSettings().setValue(QStringLiteral("SelectedMaterialID"), QStringLiteral("drei"));
    rig.create();
    rig.showAndWaitForScan();
    QTest::qWait(150);
    QCOMPARE(rig.ui()->cbMaterial->currentIndex(), 0);
    QCOMPARE(rig.document()->_currentMaterial->id(), 1);
    QCOMPARE(rig.document()->_speed, 20);
    QCOMPARE(rig.document()->_force, 80);
    QCOMPARE(rig.document()->_currentBlade->id(), 0);
    QCOMPARE(rig.document()->_bladeOffset, 0.5);
}

// Index 1 of the material box is checked below as id 2, and index 5 of the blade box as id 5.
// Removing the stored material ID first means the value read afterwards can come only from
// closing. Clicking btnBeenden hides the window.
void TestMainWindowConstruct::closingStoresTheSelection()
{
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    rig.create();
    rig.showAndWaitForScan();
    rig.ui()->cbMaterial->setCurrentIndex(1);
    rig.ui()->cbWerkzeugauswahl->setCurrentIndex(5);
    QSettings().remove(QStringLiteral("SelectedMaterialID"));
    rig.ui()->btnBeenden->click();
    QVERIFY(!rig.window()->isVisible());
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("SelectedMaterialID")).toInt(), 2);
    QCOMPARE(settings.value(QStringLiteral("SelectedBladeID")).toInt(), 5);
}

// Closed right after it appeared, before the delayed step restored the stored selection: the
// stored material and blade stay, also after the delayed step has run on the closed window.
void TestMainWindowConstruct::closingBeforeTheRestoreKeepsTheStoredSelection()
{
    // The window is shown without waiting, so the current material is still the default id 1 and
    // the stored ids 3 and 2 have not been applied yet. Closing at this point must not overwrite
    // them. Waiting 300 ms lets the delayed step run on the hidden window, and the stored values
    // must still be 3 and 2.
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    QSettings().setValue(QStringLiteral("SelectedMaterialID"), 3);
    QSettings().setValue(QStringLiteral("SelectedBladeID"), 2);
    rig.create();
    rig.window()->show();
    QCOMPARE(rig.document()->_currentMaterial->id(), 1);
    rig.ui()->btnBeenden->click();
    QVERIFY(!rig.window()->isVisible());
    QCOMPARE(QSettings().value(QStringLiteral("SelectedMaterialID")).toInt(), 3);
    QCOMPARE(QSettings().value(QStringLiteral("SelectedBladeID")).toInt(), 2);
    QTest::qWait(300);
    QCOMPARE(QSettings().value(QStringLiteral("SelectedMaterialID")).toInt(), 3);
    QCOMPARE(QSettings().value(QStringLiteral("SelectedBladeID")).toInt(), 2);
}

// startBound must succeed with the rectangle text, and a material width of 700 must leave the plot
// button enabled. The stored material ID is removed and the recorder cleared, so only what the job
// itself stores and sends is checked.
void TestMainWindowConstruct::plottenRunsTheJob()
{
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    QVERIFY(rig.startBound(mainwindowrig::rectangleTransferText()));
    Ui_MainWindow* ui = rig.ui();
    ui->sbMaterialgroesseBreite->setValue(700);
    QVERIFY(ui->btnPlotten->isEnabled());
    QSettings().remove(QStringLiteral("SelectedMaterialID"));
    rig.usb().recorder.clear();

    // The lambda captures the local list by reference, so it is disconnected right after the click
    // and cannot write to it once the function has returned.
    QList<bool> states;
    connect(JobActivity::instance(), &JobActivity::runningChanged, this,
            [&states](bool running) { states << running; });
    ui->btnPlotten->click();
    disconnect(JobActivity::instance(), nullptr, this, nullptr);

    // When click() returns, the job has already gone from running to stopped, exactly once. Its
    // transfers are joined, and the PD marker must appear among them; on failure the first 200
    // bytes are shown. Running the job also stores the current material, id 1.
    QCOMPARE(states, (QList<bool>{true, false}));
    QByteArray sent;
    for (const QByteArray& bytes : rig.outTransfers())
        sent += bytes;
    QVERIFY2(sent.contains("PD"), sent.left(200).constData());
    QCOMPARE(QSettings().value(QStringLiteral("SelectedMaterialID")).toInt(), 1);
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestMainWindowConstruct)
#include "tst_mainwindow_construct.moc"
