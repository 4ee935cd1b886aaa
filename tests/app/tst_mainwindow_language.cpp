// The language box: installing one translation, retranslating, renaming materials and blades
// and remembering the choice.

#include "mainwindowrig.h"

#include "app/translators.h"
#include "model/document.h"
#include "model/material.h"
#include "platform/messages.h"
#include "platform/settingsstore.h"
#include "support/modalcatcher.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

// Collects every entry's text in box order, so a whole list can be compared at once: a
// retranslation must rename entries in place, keeping their count and order.
QStringList texts(QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Chooses a language as the user does: with the keyboard on the box (the box's own selection
// announces it as the user's), never through the program's setCurrentIndex.
void chooseLanguage(QComboBox* box, const QString& language)
{
    // findText gives -1 for a language the box does not list, and the QVERIFY then ends the test
    // before any key is pressed.
    const int target = box->findText(language);
    QVERIFY(target >= 0);
    // Home first, so the number of Down presses equals the target index whatever was shown before;
    // for "English" at index 1 that is Home, then one Down.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < target; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    // Confirms that the keys moved the box itself, because only such a move counts as the user's
    // choice in the tests below.
    QCOMPARE(box->currentIndex(), target);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable or absent file gives the text "<missing>" rather than empty bytes, so a byte
    // comparison with the expected settings fails and shows why.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Each slot builds its own MainWindowRig and checks what a language switch does to texts, material
// and blade lists, the current selections and the stored "Language" value.
class TestMainWindowLanguage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any test function of this class.
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_language"); }

    void switchToEnglishAndBack();
    void sparseTranslationFallsBackToTheSource();
    void languageWithoutPresetNames();
    void runTimeTextsFollowTheSwitch();
    void storedLanguageNamingNothing();
    void buildingTheWindowStoresNothing();
    void onlyTheUsersChoiceIsStored();
    void frameworkTextsFollowTheBox_data();
    void frameworkTextsFollowTheBox();

private:
    // Translators are loaded before the window is created, so the window is built while they are
    // installed; the 150 ms wait lets queued events run before the checks.
    void createShown(MainWindowRig& rig, const QString& folder)
    {
        loadTranslators(folder, true);
        rig.create(mainwindowrig::rectangleTransferText());
        rig.showAndWaitForScan();
        QTest::qWait(150);
    }
};

// Picks material 2 and blade 4 before switching, so the test can show that a retranslation keeps
// both selections and the same Material object.
void TestMainWindowLanguage::switchToEnglishAndBack()
{
    MainWindowRig rig;
    createShown(rig, mainwindowrig::shippedQmFolder());
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();
    u->cbMaterial->setCurrentIndex(2);
    u->cbWerkzeugauswahl->setCurrentIndex(4);
    Material* material = d->_currentMaterial;
    // The language box lists each language under one fixed name, and the check after the switch
    // expects the same three texts.
    QCOMPARE(texts(u->cbSprache),
             (QStringList{QStringLiteral("German"), QStringLiteral("English"), QStringLiteral("French")}));

    chooseLanguage(u->cbSprache, QStringLiteral("English"));
    QCOMPARE(texts(u->cbSprache),
             (QStringList{QStringLiteral("German"), QStringLiteral("English"), QStringLiteral("French")}));
    // The materials are renamed in place: same count and order, now under their English names.
    QCOMPARE(texts(u->cbMaterial), (QStringList{QStringLiteral("Flock-Film"),
                                                 QStringLiteral("Vinyl-Film"), QStringLiteral("Paper")}));
    // The expected button text comes from the installed translation rather than a literal, so it
    // follows whatever the shipped English file says for "Laden".
    const QString load = QCoreApplication::translate("MainWindow", "Laden");
    QCOMPARE(u->btnLoad->text(), load);
    // The user's keyboard choice is written at once under the key "Language", as the text shown in
    // the box.
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("English"));
    // The same pointer as before the switch: the switch renames entries, it does not replace the
    // material in use.
    QCOMPARE(d->_currentMaterial, material);
    QCOMPARE(u->cbMaterial->currentIndex(), 2);
    QCOMPARE(u->cbWerkzeugauswahl->currentIndex(), 4);
    QVERIFY(rig.window()->isReady());

    chooseLanguage(u->cbSprache, QStringLiteral("German"));
    // Back in German the source text is shown again, so the English translation no longer answers.
    QCOMPARE(u->btnLoad->text(), QStringLiteral("Laden"));
    QCOMPARE(u->cbMaterial->itemText(0), QStringLiteral("Flock-Folie"));
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("German"));
}

// German lacks "Laden"; French has it. After French, German shows the source text.
void TestMainWindowLanguage::sparseTranslationFallsBackToTheSource()
{
    // The "sparse" folder has a German translation without "Laden" and a French one with it.
    MainWindowRig rig;
    createShown(rig, mainwindowrig::testQmFolder("sparse"));
    Ui_MainWindow* u = rig.ui();
    // setCurrentIndex is a selection made by the program, yet it still retranslates the window.
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("French")));
    QCOMPARE(u->btnLoad->text(), QStringLiteral("Charger"));
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("German")));
    // If the French translation were still installed, it would answer here with "Charger".
    QCOMPARE(u->btnLoad->text(), QStringLiteral("Laden"));
    QCOMPARE(u->btnSave->text(), QStringLiteral("Speichern"));
}

// The "italian" folder offers a language for which the presets give no material or blade names.
void TestMainWindowLanguage::languageWithoutPresetNames()
{
    MainWindowRig rig;
    createShown(rig, mainwindowrig::testQmFolder("italian"));
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();
    QCOMPARE(texts(u->cbSprache), (QStringList{QStringLiteral("German"), QStringLiteral("Italian")}));
    Material* material = d->_currentMaterial;
    QVERIFY(material);
    // Speed and blade offset are kept so that emptied boxes can be shown to leave the document's
    // values alone.
    const int speed = d->_speed;
    const double offset = d->_bladeOffset;
    chooseLanguage(u->cbSprache, QStringLiteral("Italian"));
    // With no Italian names, both boxes are emptied instead of showing names from another
    // language.
    QCOMPARE(u->cbMaterial->count(), 0);
    QCOMPARE(u->cbWerkzeugauswahl->count(), 0);
    QCOMPARE(u->btnLoad->text(), QStringLiteral("Carica"));
    QCOMPARE(d->_currentMaterial, material);
    QCOMPARE(d->_speed, speed);
    QCOMPARE(d->_bladeOffset, offset);
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("Italian"));
}

// The group title is set at run time from the current material, so each switch must rebuild it in
// the new language.
void TestMainWindowLanguage::runTimeTextsFollowTheSwitch()
{
    MainWindowRig rig;
    createShown(rig, mainwindowrig::shippedQmFolder());
    Ui_MainWindow* u = rig.ui();
    u->cbMaterial->setCurrentIndex(1);
    u->cbKopienAutomatischVerteilen->setChecked(true);
    QCOMPARE(u->lblKopienHorzOderAnzahl->text(), QStringLiteral("Anzahl"));
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("English")));
    // Index 1 is "Vinyl-Folie", whose English name is "Vinyl-Film".
    QCOMPARE(u->gbParameter->title(), QStringLiteral("Parameters for Vinyl-Film"));
    QCOMPARE(u->lblKopienHorzOderAnzahl->text(), QStringLiteral("Anzahl"));
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("French")));
    // Built from the box's current text, so the check holds for whatever French name the presets
    // give.
    QCOMPARE(u->gbParameter->title(), QStringLiteral("Paramètres pour ") + u->cbMaterial->currentText());
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("German")));
    QCOMPARE(u->gbParameter->title(), QStringLiteral("Parameter für ") + u->cbMaterial->currentText());
}

// The stored value names no language in the box, so the window shows index 0 (German).
void TestMainWindowLanguage::storedLanguageNamingNothing()
{
    MainWindowRig rig;
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("Klingon"));
    createShown(rig, mainwindowrig::shippedQmFolder());
    QCOMPARE(rig.ui()->cbSprache->currentIndex(), 0);
    // Shown in German, the stored choice stays until the user makes another.
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("Klingon"));
}

// A start stopped right after the window was built, before its first show, and one that went
// on to show it and restore the selection: the settings file is as it was, byte for byte.
void TestMainWindowLanguage::buildingTheWindowStoresNothing()
{
    // The file QSettings writes to; it is compared byte for byte, so a rewrite of identical values
    // still fails the test.
    const QString path = settingsFilePath();
    // A hand-written comment line and a quoted value: any rewrite would have to reproduce these
    // bytes exactly to pass.
    const QByteArray stored = "[General]\n; written by hand\nLanguage=French\nSelectedBladeID=0\n"
                              "SelectedMaterialID=1\nOther=\"a, b\"\n";
    // Creates the folder if needed and truncates the file, so it holds exactly the stored bytes.
    auto writeStored = [&] {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(stored);
    };
    {
        MainWindowRig rig;   // it empties the store
        // Written after the rig is built, because the rig empties the store.
        writeStored();
        loadTranslators(mainwindowrig::shippedQmFolder(), true);
        // Created but never shown, so no selection has been restored yet.
        rig.create(mainwindowrig::rectangleTransferText());
        // Still German here: the stored French is applied only once the window is shown.
        QCOMPARE(rig.ui()->cbSprache->currentText(), QStringLiteral("German"));
        QCOMPARE(readFile(path), stored);
    }
    // Destroying a window that was never shown writes nothing either.
    QCOMPARE(readFile(path), stored);
    {
        MainWindowRig rig;
        writeStored();
        createShown(rig, mainwindowrig::shippedQmFolder());
        // Once shown, the stored language and material id 1 are restored from the file, and
        // restoring them writes nothing back.
        QCOMPARE(rig.ui()->cbSprache->currentText(), QStringLiteral("French"));
        QCOMPARE(rig.document()->_currentMaterial->id(), 1);
        QCOMPARE(readFile(path), stored);
        // Quitting through the window's own button leaves the file as it was too.
        rig.ui()->btnBeenden->click();
        QCOMPARE(readFile(path), stored);
    }
    QCOMPARE(readFile(path), stored);
}

// A program's own selection (the refill after a material change included) stores nothing; the
// user's choice is stored at once, also when it is the language already shown.
void TestMainWindowLanguage::onlyTheUsersChoiceIsStored()
{
    // Starts from a stored value naming no language, so any write would show up as a change away
    // from "Klingon".
    MainWindowRig rig;
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("Klingon"));
    createShown(rig, mainwindowrig::shippedQmFolder());
    Ui_MainWindow* u = rig.ui();
    // A selection made by the program switches the texts but leaves the stored value untouched.
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("French")));
    QCOMPARE(u->btnLoad->text(), QStringLiteral("Ouvrir"));
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("Klingon"));
    // The same kind of change made with the keyboard is stored at once.
    chooseLanguage(u->cbSprache, QStringLiteral("English"));
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("English"));
    // Picking the language shown from the open list (the box announces it, unchanged).
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("Klingon"));
    // Emits the box's activated signal for the index already shown, as picking the current entry
    // from the open list does; the index stays the same, yet the choice must be stored again.
    QVERIFY(QMetaObject::invokeMethod(u->cbSprache, "activated", Q_ARG(int, u->cbSprache->currentIndex())));
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("English"));
}

// Each row gives the texts the framework's file dialog and question box must show in that
// language.
void TestMainWindowLanguage::frameworkTextsFollowTheBox_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("fileDialog");   // look in, file name, cancel
    QTest::addColumn<QStringList>("question");     // yes, no
    QTest::newRow("German") << "German" << QStringList{"Suchen in:", "Datei&name:", "Abbrechen"}
                            << QStringList{"&Ja", "&Nein"};
    QTest::newRow("French") << "French" << QStringList{"Voir dans :", "&Nom de fichier :", "Annuler"}
                            << QStringList{"&Oui", "&Non"};
}

// The window's job-file dialog (the framework's own dialog) and a question box speak the
// language chosen in the box, also after a switch away and back.
void TestMainWindowLanguage::frameworkTextsFollowTheBox()
{
    QFETCH(QString, language);
    QFETCH(QStringList, fileDialog);
    QFETCH(QStringList, question);
    MainWindowRig rig;
    createShown(rig, mainwindowrig::shippedQmFolder());
    Ui_MainWindow* u = rig.ui();
    // Switching to English first means the framework texts must follow a switch away and back; for
    // the German row this returns to the language shown at start.
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("English")));
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(language));

    QStringList seen;
    ModalCatcher catcher;
    // The handler runs on the modal widget the catcher catches, and records its texts before
    // closing it.
    catcher.expect([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        // These object names belong to the framework's own dialog widgets; a missing label is
        // recorded as "<no name>", so the comparison shows which one was absent.
        for (const char* name : {"lookInLabel", "fileNameLabel"}) {
            auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
            seen << (label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name)));
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
        seen << buttons->button(QDialogButtonBox::Cancel)->text();
        // Rejecting closes the dialog, so the click on the load button returns and the test goes
        // on.
        dialog->reject();
    });
    u->btnLoad->click();
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(seen, fileDialog);

    seen.clear();
    catcher.expect([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        seen << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
        box->button(QMessageBox::No)->click();
    });
    // The program's own boxes, not the rig's recorder.
    MessageService* recorder = messageService();
    setMessageService(nullptr);
    const QMessageBox::StandardButton answer = Messages::question(
        QStringLiteral("Hinweis"), QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
        rig.window());
    // Restored before the comparisons, so that a failing QCOMPARE, which returns at once, does not
    // leave the service null for later tests.
    setMessageService(recorder);
    QCOMPARE(answer, QMessageBox::No);
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(seen, question);
}

QTEST_MAIN(TestMainWindowLanguage)
#include "tst_mainwindow_language.moc"
