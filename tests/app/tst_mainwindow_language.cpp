// The language box: installing one translation, retranslating, renaming materials and blades
// and remembering the choice.

#include "mainwindowrig.h"

#include "app/translators.h"
#include "model/document.h"
#include "model/material.h"
#include "platform/messages.h"
#include "support/modalcatcher.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

QStringList texts(QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace

class TestMainWindowLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_language"); }

    void switchToEnglishAndBack();
    void sparseTranslationFallsBackToTheSource();
    void languageWithoutPresetNames();
    void runTimeTextsFollowTheSwitch();
    void storedLanguageNamingNothing();
    void frameworkTextsFollowTheBox_data();
    void frameworkTextsFollowTheBox();

private:
    void createShown(MainWindowRig& rig, const QString& folder)
    {
        loadTranslators(folder, true);
        rig.create(mainwindowrig::rectangleTransferText());
        rig.showAndWaitForScan();
        QTest::qWait(150);
    }
};

void TestMainWindowLanguage::switchToEnglishAndBack()
{
    MainWindowRig rig;
    createShown(rig, mainwindowrig::shippedQmFolder());
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();
    u->cbMaterial->setCurrentIndex(2);
    u->cbWerkzeugauswahl->setCurrentIndex(4);
    Material* material = d->_currentMaterial;
    QCOMPARE(texts(u->cbSprache),
             (QStringList{QStringLiteral("German"), QStringLiteral("English"), QStringLiteral("French")}));

    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("English")));
    QCOMPARE(texts(u->cbSprache),
             (QStringList{QStringLiteral("German"), QStringLiteral("English"), QStringLiteral("French")}));
    QCOMPARE(texts(u->cbMaterial), (QStringList{QStringLiteral("Flock-Film"),
                                                 QStringLiteral("Vinyl-Film"), QStringLiteral("Paper")}));
    const QString load = QCoreApplication::translate("MainWindow", "Laden");
    QCOMPARE(u->btnLoad->text(), load);
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("English"));
    QCOMPARE(d->_currentMaterial, material);
    QCOMPARE(u->cbMaterial->currentIndex(), 2);
    QCOMPARE(u->cbWerkzeugauswahl->currentIndex(), 4);
    QVERIFY(rig.window()->isReady());

    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("German")));
    QCOMPARE(u->btnLoad->text(), QStringLiteral("Laden"));
    QCOMPARE(u->cbMaterial->itemText(0), QStringLiteral("Flock-Folie"));
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("German"));
}

// German lacks "Laden"; French has it. After French, German shows the source text.
void TestMainWindowLanguage::sparseTranslationFallsBackToTheSource()
{
    MainWindowRig rig;
    createShown(rig, mainwindowrig::testQmFolder("sparse"));
    Ui_MainWindow* u = rig.ui();
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("French")));
    QCOMPARE(u->btnLoad->text(), QStringLiteral("Charger"));
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("German")));
    QCOMPARE(u->btnLoad->text(), QStringLiteral("Laden"));
    QCOMPARE(u->btnSave->text(), QStringLiteral("Speichern"));
}

void TestMainWindowLanguage::languageWithoutPresetNames()
{
    MainWindowRig rig;
    createShown(rig, mainwindowrig::testQmFolder("italian"));
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();
    QCOMPARE(texts(u->cbSprache), (QStringList{QStringLiteral("German"), QStringLiteral("Italian")}));
    Material* material = d->_currentMaterial;
    QVERIFY(material);
    const int speed = d->_speed;
    const double offset = d->_bladeOffset;
    u->cbSprache->setCurrentIndex(1);
    QCOMPARE(u->cbMaterial->count(), 0);
    QCOMPARE(u->cbWerkzeugauswahl->count(), 0);
    QCOMPARE(u->btnLoad->text(), QStringLiteral("Carica"));
    QCOMPARE(d->_currentMaterial, material);
    QCOMPARE(d->_speed, speed);
    QCOMPARE(d->_bladeOffset, offset);
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("Italian"));
}

void TestMainWindowLanguage::runTimeTextsFollowTheSwitch()
{
    MainWindowRig rig;
    createShown(rig, mainwindowrig::shippedQmFolder());
    Ui_MainWindow* u = rig.ui();
    u->cbMaterial->setCurrentIndex(1);
    u->cbKopienAutomatischVerteilen->setChecked(true);
    QCOMPARE(u->lblKopienHorzOderAnzahl->text(), QStringLiteral("Anzahl"));
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("English")));
    QCOMPARE(u->gbParameter->title(), QStringLiteral("Parameters for Vinyl-Film"));
    QCOMPARE(u->lblKopienHorzOderAnzahl->text(), QStringLiteral("Anzahl"));
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("French")));
    QCOMPARE(u->gbParameter->title(), QStringLiteral("Paramètres pour ") + u->cbMaterial->currentText());
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("German")));
    QCOMPARE(u->gbParameter->title(), QStringLiteral("Parameter für ") + u->cbMaterial->currentText());
}

void TestMainWindowLanguage::storedLanguageNamingNothing()
{
    MainWindowRig rig;
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("Klingon"));
    createShown(rig, mainwindowrig::shippedQmFolder());
    QCOMPARE(rig.ui()->cbSprache->currentIndex(), 0);
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("German"));
}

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
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("English")));
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(language));

    QStringList seen;
    ModalCatcher catcher;
    catcher.expect([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        for (const char* name : {"lookInLabel", "fileNameLabel"}) {
            auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
            seen << (label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name)));
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
        seen << buttons->button(QDialogButtonBox::Cancel)->text();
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
    setMessageService(recorder);
    QCOMPARE(answer, QMessageBox::No);
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(seen, question);
}

QTEST_MAIN(TestMainWindowLanguage)
#include "tst_mainwindow_language.moc"
