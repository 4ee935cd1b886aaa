// The material list edited through the main window: the new-material dialog, the per-user
// presets file, the reload, the refill of the material box and its selection, and the boxes.
// The file edits themselves are pinned by tst_materialfile.

#include "mainwindowrig.h"

#include "app/materialfile.h"
#include "app/newmaterialdialog.h"
#include "app/translators.h"
#include "model/document.h"
#include "model/material.h"
#include "model/zolvanepresets.h"
#include "platform/paths.h"
#include "support/filesizelimit.h"
#include "support/markingtranslator.h"
#include "support/modalcatcher.h"
#include "support/presetsfixtures.h"
#include "support/readonlyfolder.h"
#include "support/warningguard.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>

namespace {

const QString kMessageA = QStringLiteral(
    "Das Material konnte nicht hinzugefügt werden, da die Einstellungsdatei nicht geöffnet werden "
    "konnte. Pfad: \r\n%1");
// Expected when the file has no Materials element to add to.
const QString kMessageB = QStringLiteral("Das Material konnte nicht hinzugefügt werden.");
// Expected when the file cannot be written; %1 takes the presets path, and the reason follows on
// its own line.
const QString kMessageC = QStringLiteral(
    "Das Material konnte nicht hinzugefügt werden, da die Einstellungsdatei nicht zum Schreiben "
    "geöffnet werden konnte. Pfad: \r\n%1");
// A material that another window removed meanwhile.
const QString kGone = QStringLiteral(
    "Das Material \"%1\" ist nicht mehr in der Einstellungsdatei, es wurde inzwischen entfernt "
    "(etwa in einem anderen Fenster).");
// Put before kGone, on its own line, when a store finds the material gone.
const QString kNotStored =
    QStringLiteral("Die Parameter konnten nicht gespeichert werden; die eingestellten Werte bleiben erhalten.");

// The shipped file with the inside of its Materials element (and its start tag) replaced.
QByteArray withMaterials(const QByteArray& startTag, const QByteArray& inner)
{
    // Splices the bytes: for `<Materials NextId="3">…</Materials>`, everything before `<Materials`
    // is kept, startTag and inner replace the start tag and its content, and everything from
    // `</Materials>` on is kept.
    QByteArray bytes = shippedPresetsBytes();
    const int start = bytes.indexOf("<Materials");
    const int innerStart = bytes.indexOf('>', start) + 1;
    const int end = bytes.indexOf("</Materials>");
    if (start < 0 || end < innerStart)
        qFatal("shipped presets without Materials");
    return bytes.left(start) + startTag + inner + bytes.mid(end);
}

QByteArray shippedMaterials()
{
    // The bytes between the Materials start tag's '>' and its closing tag, so they can be put back
    // after a changed start tag.
    const QByteArray bytes = shippedPresetsBytes();
    const int innerStart = bytes.indexOf('>', bytes.indexOf("<Materials")) + 1;
    return bytes.mid(innerStart, bytes.indexOf("</Materials>") - innerStart);
}

QByteArray material(int id, const QByteArray& name, int blade = 1, int speed = 12)
{
    // The UId ends in the id, so id 4 gives `{00000000-0000-4000-8000-000000000004}`; Force 45 and
    // Passages 2 are fixed, and all three languages get the same name.
    return "  <Material ID=\"" + QByteArray::number(id)
           + "\" IsDefault=\"0\" UId=\"{00000000-0000-4000-8000-00000000000" + QByteArray::number(id)
           + "}\" Speed=\"" + QByteArray::number(speed) + "\" Force=\"45\" Passages=\"2\" Linetype=\"0\" PatternLength=\"0\" Blade=\""
           + QByteArray::number(blade) + "\">\n   <Names>\n    <Name Language=\"de\" Value=\"" + name
           + "\"/>\n    <Name Language=\"en\" Value=\"" + name + "\"/>\n    <Name Language=\"fr\" Value=\""
           + name + "\"/>\n   </Names>\n  </Material>\n";
}

// The shipped materials followed by two with id 4: "Folie A", then "Folie B".
QByteArray twoWithId4()
{
    // Both ids are 4, to test edits that find more than one element with the selected id.
    return withMaterials("<Materials NextId=\"5\">",
                         shippedMaterials() + material(4, "Folie A") + material(4, "Folie B") + " ");
}

// The shipped materials followed by "Folie A" (id 4, speed 12) and "Folie B" (id 5, speed 17).
QByteArray twoOwn()
{
    // Folie A keeps the defaults (blade 1, speed 12), while Folie B differs in id, blade and
    // speed, so a test can tell which one was applied.
    return withMaterials("<Materials NextId=\"6\">",
                         shippedMaterials() + material(4, "Folie A", 1, 12) + material(5, "Folie B", 2, 17) + " ");
}

QList<QDomElement> materialElements(const QByteArray& bytes)
{
    QDomDocument document;
    document.setContent(bytes);
    // The :: prefix calls the program's function on the parsed document, not this overload.
    return ::materialElements(document);
}

QString nextId(const QByteArray& bytes)
{
    QDomDocument document;
    document.setContent(bytes);
    // Empty when the Materials element has no NextId attribute.
    return document.documentElement().firstChildElement("Materials").attribute("NextId");
}

QMap<QString, QString> names(const QDomElement& material)
{
    // A QMap sorts its keys, so keys() gives "de", "en", "fr" whatever their order in the file.
    QMap<QString, QString> map;
    for (QDomElement n = material.firstChildElement("Names").firstChildElement("Name"); !n.isNull();
         n = n.nextSiblingElement("Name"))
        map.insert(n.attribute("Language"), n.attribute("Value"));
    return map;
}

// The text of the tooltip a pause of the mouse at pos of widget brings up; empty for none.
QString toolTipAt(QWidget* widget, const QPoint& pos)
{
    // Hides any tip from an earlier call, so an old tip is never read as the answer to this one.
    QToolTip::hideText();
    // A hidden tip fades out before it is gone.
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i)
        QTest::qWait(20);
    // The same ToolTip help event a mouse pause would deliver, sent synchronously, so the tip is
    // up or not when sendEvent returns.
    QHelpEvent event(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Widths a name may not change: the window, the settings column, the preview's group.
QList<int> windowWidths(MainWindowRig& rig)
{
    // Lets pending layout updates run first, so the widths are the ones a long name would have
    // caused.
    QApplication::processEvents();
    return {rig.window()->width(), rig.ui()->frame_4->width(), rig.ui()->grpBoxLayout->width()};
}

// Same as texts() in the language test; used to show that a list was left as it was, or refilled
// the same.
QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// What the new-material dialog is given before OK (blade by index), or Cancel.
struct DialogInput {
    QString name;
    int speed = 20;
    int force = 30;
    int passes = 1;
    int bladeIndex = 0;
    bool accept = true;
};

} // namespace

// Each test writes its own presets file into a scoped profile, drives the material buttons of one
// or two windows and compares file bytes, loaded records, box entries, parameter boxes and the
// message calls recorded by the rig.
class TestMainWindowMaterials : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_materials"); }
    // A fresh guard per test function, so warnings are charged to the test that caused them.
    void init() { _warnings.reset(new WarningGuard); }
    void cleanup()
    {
        // The second window goes first, while its profile folder still exists; then the profile,
        // then the fixture presets are reloaded so the next test starts from them.
        _second.reset();
        _appData.reset();
        mainwindowrig::reloadFixturePresets();
        // Faults are collected before the guard is reset, and reported only afterwards, so the
        // cleanup always runs to the end.
        const QStringList faults = mainwindowrig::faultWarnings(*_warnings);
        _warnings.reset();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void addThroughTheWindow();
    void idsOfTwoAdds_data();
    void idsOfTwoAdds();
    void typedNames_data();
    void typedNames();
    void cancelChangesNothing();
    void blankNameRefused_data();
    void blankNameRefused();
    void languageMissingFromTheFirstMaterial();
    void removeTakesTheLastMatch_data();
    void removeTakesTheLastMatch();
    void storeChangesEveryMatch_data();
    void storeChangesEveryMatch();
    void storeWithReadyFlagCleared();
    void noSelectedMaterial_data();
    void noSelectedMaterial();
    void addMessages_data();
    void addMessages();
    void removeAsksAndMovesTheSelection_data();
    void removeAsksAndMovesTheSelection();
    void failedStoreOrRemoveSaysSo_data();
    void failedStoreOrRemoveSaysSo();
    void titleNamesTheMaterialInUse_data();
    void titleNamesTheMaterialInUse();
    void longNameKeepsTheWindowWidth_data();
    void longNameKeepsTheWindowWidth();
    void materialRemovedInAnotherWindow_data();
    void materialRemovedInAnotherWindow();
    void editsShowAnotherWindowsMaterials_data();
    void editsShowAnotherWindowsMaterials();
    void readOnlyFolderIsNamed_data();
    void readOnlyFolderIsNamed();
    void damagedFileIsNamedByEveryEdit_data();
    void damagedFileIsNamedByEveryEdit();
    void unreadableFileLeavesTheShippedPresets_data();
    void unreadableFileLeavesTheShippedPresets();

private:
    // Writes the presets file, loads it as the program does at start and shows the window
    // (German, no plotter).
    void start(MainWindowRig& rig, const QByteArray& file);
    // Clicks the add button with the dialog answered from input; false when the dialog did not
    // come or was not the new-material dialog with the window as parent.
    bool add(MainWindowRig& rig, const DialogInput& input);
    // Clicks the remove button of window and answers the question with yes.
    void removeIn(MainWindowRig& rig, MainWindow* window);
    // One edit of the selected material by name: "store", "remove" (answered yes) or "add"
    // ("Folie D"); *calls: the boxes it showed after the remove's question. False when the
    // dialog or the question did not come.
    bool edit(MainWindowRig& rig, const QString& action, QList<RecordingMessageService::Call>* calls);
    // A second window on the same profile, shown, its selection restored.
    MainWindow* secondWindow();
    // The file as it is now.
    QByteArray file() const { return _appData->readPresets(); }

    // The per-test profile holding the presets file; start() replaces it, and cleanup() drops it.
    QScopedPointer<ScopedAppData> _appData;
    QScopedPointer<WarningGuard> _warnings;
    // An extra window that is not owned by the rig; it is held here so it is closed before the
    // profile goes.
    QScopedPointer<MainWindow> _second;
};

void TestMainWindowMaterials::start(MainWindowRig& rig, const QByteArray& bytes)
{
    _appData.reset(new ScopedAppData);
    QVERIFY(_appData->isValid());
    QVERIFY(_appData->writePresets(bytes));
    // Cleared before the load, so the count of 0 proves that these bytes loaded without a box.
    rig.usb().messages.clear();
    // Loaded before the window is created, so the window fills its boxes from this file.
    mainwindowrig::presets()->load();
    QCOMPARE(rig.usb().messages.count(), 0);
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    rig.create(mainwindowrig::rectangleTransferText());
    rig.showAndWaitForScan();
    QTest::qWait(150);
    // The window must point at the file in the scoped folder, so no edit touches a presets file
    // outside it.
    QCOMPARE(rig.window()->PresetsFilePath(), presetsFilePath());
    QVERIFY(presetsFilePath().startsWith(_appData->path()));
}

bool TestMainWindowMaterials::add(MainWindowRig& rig, const DialogInput& input)
{
    // Set only when the caught dialog has the window as its parent.
    bool seen = false;
    ModalCatcher catcher;
    catcher.expect([&](QWidget* widget) {
        auto* dialog = qobject_cast<NewMaterialDialog*>(widget);
        // Any other modal widget is closed, so it cannot block the click; the false result then
        // fails the caller.
        if (!dialog) {
            widget->close();
            return;
        }
        seen = dialog->parentWidget() == rig.window();
        dialog->findChild<QLineEdit*>("leName")->setText(input.name);
        dialog->findChild<QSpinBox*>("sbGeschwindigkeit")->setValue(input.speed);
        dialog->findChild<QSpinBox*>("sbAndruck")->setValue(input.force);
        dialog->findChild<QSpinBox*>("sbDurchgaenge")->setValue(input.passes);
        dialog->findChild<QComboBox*>("cbBlade")->setCurrentIndex(input.bladeIndex);
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        buttons->button(input.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    rig.ui()->btnMaterialHinzufuegen->click();
    // handledCount of 1 requires exactly one modal widget: a second box, such as an error, makes
    // the add count as failed.
    return seen && catcher.failures().isEmpty() && catcher.handledCount() == 1;
}

void TestMainWindowMaterials::addThroughTheWindow()
{
    MainWindowRig rig;
    start(rig, shippedPresetsBytes());
    Ui_MainWindow* u = rig.ui();
    // The edited speed marks the values as changed; applying the new material must clear that
    // again (checked below).
    u->sbParameterGeschwindigkeit->setValue(7);   // switches the store button on
    QVERIFY(u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());

    DialogInput input;
    input.name = QStringLiteral("Testfolie");
    input.speed = 40;
    input.force = 100;
    input.passes = 2;
    input.bladeIndex = 1;
    QVERIFY(add(rig, input));
    QCOMPARE(rig.usb().messages.count(), 0);

    const QByteArray bytes = file();
    const QList<QDomElement> list = materialElements(bytes);
    // Three shipped materials and the new one.
    QCOMPARE(list.size(), 4);
    const QDomElement added = list.last();
    // The shipped file yields id 4 and then NextId 5, as the idsOfTwoAdds rows show in more
    // detail.
    QCOMPARE(added.attribute("ID"), QStringLiteral("4"));
    QCOMPARE(added.attribute("Speed"), QStringLiteral("40"));
    QCOMPARE(added.attribute("Force"), QStringLiteral("100"));
    QCOMPARE(added.attribute("Passages"), QStringLiteral("2"));
    QCOMPARE(added.attribute("Blade"), QStringLiteral("1"));
    const QMap<QString, QString> expectedNames{{"de", "Testfolie"}, {"en", "Testfolie"}, {"fr", "Testfolie"}};
    QCOMPARE(names(added), expectedNames);
    QCOMPARE(nextId(bytes), QStringLiteral("5"));

    // Reloaded, refilled and selected by id; the selection applied the new material.
    QCOMPARE(mainwindowrig::presets()->materials()->size(), 4);
    QCOMPARE(u->cbMaterial->count(), 4);
    QCOMPARE(u->cbMaterial->currentData().toInt(), 4);
    QCOMPARE(u->cbMaterial->currentText(), QStringLiteral("Testfolie"));
    QVERIFY(rig.document()->_currentMaterial);
    QCOMPARE(rig.document()->_currentMaterial->id(), 4);
    QCOMPARE(u->sbParameterGeschwindigkeit->value(), 40);
    QCOMPARE(u->sbParameterAndruck->value(), 100);
    QCOMPARE(u->sbParameterDurchgaenge->value(), 2);
    QVERIFY(u->btnMaterialEntfernen->isEnabled());
    QVERIFY(!u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
    QVERIFY(rig.window()->isReady());
}

// Rows for the ids two adds get, and the NextId left behind.
void TestMainWindowMaterials::idsOfTwoAdds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("removeBetween");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("nextIdAfter");
    const QByteArray inner = shippedMaterials();
    QTest::newRow("shipped") << shippedPresetsBytes() << false << QStringList{"4", "5"} << "6";
    QTest::newRow("shipped without NextId")
        << withMaterials("<Materials>", inner) << false << QStringList{"4", "5"} << "6";
    // A NextId of 2, below the ids in use, still gives 4 and 5, so existing ids are never handed
    // out again.
    QTest::newRow("shipped with NextId 2")
        << withMaterials("<Materials NextId=\"2\">", inner) << false << QStringList{"4", "5"} << "6";
    // No preset material at all: the new ones get German, English and French names.
    QTest::newRow("empty Materials without NextId")
        << withMaterials("<Materials>", "\n ") << false << QStringList{"0", "1"} << "2";
    // The id 4 removed between the adds is not reused: the second add still gets 5.
    QTest::newRow("add, remove, add") << shippedPresetsBytes() << true << QStringList{"4", "5"} << "6";
}

void TestMainWindowMaterials::idsOfTwoAdds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, removeBetween);
    QFETCH(QStringList, ids);
    QFETCH(QString, nextIdAfter);
    MainWindowRig rig;
    start(rig, bytes);
    Ui_MainWindow* u = rig.ui();
    // The element count of the starting bytes, for the final total.
    const int before = materialElements(bytes).size();
    for (int i = 0; i < 2; ++i) {
        DialogInput input;
        input.name = QStringLiteral("Folie %1").arg(i);
        QVERIFY(add(rig, input));
        const QList<QDomElement> list = materialElements(file());
        QCOMPARE(list.last().attribute("ID"), ids[i]);
        // All three languages even with no earlier material to copy them from; QMap orders the
        // keys.
        QCOMPARE(names(list.last()).keys(), (QStringList{"de", "en", "fr"}));
        QCOMPARE(u->cbMaterial->currentData().toString(), ids[i]);
        QCOMPARE(u->cbMaterial->currentText(), input.name);
        if (i == 0 && removeBetween) {
            QVERIFY(u->btnMaterialEntfernen->isEnabled());
            // The answer is queued before the click, because the question is shown inside it;
            // clearing afterwards keeps that question out of the final count of 0.
            rig.usb().messages.enqueueAnswer(QMessageBox::Yes);
            u->btnMaterialEntfernen->click();
            rig.usb().messages.clear();
            QCOMPARE(materialElements(file()).size(), before);
        }
    }
    QCOMPARE(materialElements(file()).size(), before + (removeBetween ? 1 : 2));
    QCOMPARE(nextId(file()), nextIdAfter);
    QCOMPARE(rig.usb().messages.count(), 0);
}

void TestMainWindowMaterials::typedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("name") << "Testfolie" << "Testfolie";
    QTest::newRow("blanks around") << "   Folie \t" << "Folie";
    // A control character is not stored as typed but replaced, and the test then requires the file
    // to load without a box.
    QTest::newRow("control character") << QString::fromUtf8("Test\x01" "folie")
                                       << QString::fromUtf8("Test\xEF\xBF\xBD" "folie");
}

void TestMainWindowMaterials::typedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    MainWindowRig rig;
    start(rig, shippedPresetsBytes());
    DialogInput input;
    input.name = typed;
    QVERIFY(add(rig, input));
    const QList<QDomElement> list = materialElements(file());
    QCOMPARE(list.size(), 4);
    QCOMPARE(names(list.last()).value("de"), stored);
    // The file still loads: no box, and the new entry is listed and selected.
    QCOMPARE(rig.usb().messages.count(), 0);
    QCOMPARE(rig.ui()->cbMaterial->count(), 4);
    // Index 3 follows the three shipped entries.
    QCOMPARE(rig.ui()->cbMaterial->currentIndex(), 3);
    QCOMPARE(rig.ui()->cbMaterial->currentText(), stored);
    QCOMPARE(rig.ui()->gbParameter->title(), QStringLiteral("Parameter für ") + stored);
}

void TestMainWindowMaterials::cancelChangesNothing()
{
    MainWindowRig rig;
    start(rig, shippedPresetsBytes());
    rig.ui()->cbMaterial->setCurrentIndex(1);
    // A copy of the record pointers: equality later means the same Material objects, so the cancel
    // did not even reload the file.
    const QList<Material*> records = *mainwindowrig::presets()->materials();
    DialogInput input;
    input.name = QStringLiteral("Testfolie");
    input.accept = false;
    QVERIFY(add(rig, input));
    QCOMPARE(file(), shippedPresetsBytes());
    QCOMPARE(*mainwindowrig::presets()->materials(), records);
    QCOMPARE(rig.ui()->cbMaterial->currentIndex(), 1);
    QCOMPARE(rig.ui()->cbMaterial->count(), 3);
}

void TestMainWindowMaterials::blankNameRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("  ");
}

void TestMainWindowMaterials::blankNameRefused()
{
    QFETCH(QString, typed);
    MainWindowRig rig;
    start(rig, shippedPresetsBytes());
    const QList<Material*> records = *mainwindowrig::presets()->materials();
    // Both start at the values that would fail the test, so a handler that never ran cannot pass.
    bool okAvailable = true;
    bool stayed = false;
    ModalCatcher catcher;
    catcher.expect([&](QWidget* widget) {
        auto* dialog = qobject_cast<NewMaterialDialog*>(widget);
        QVERIFY(dialog);
        auto* name = dialog->findChild<QLineEdit*>("leName");
        name->setText(typed);
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        okAvailable = buttons->button(QDialogButtonBox::Ok)->isEnabled();
        // Return in the name field would press the default button, and the dialog must stay open
        // with a blank name.
        QTest::keyClick(name, Qt::Key_Return);
        stayed = dialog->isVisible();
        buttons->button(QDialogButtonBox::Cancel)->click();
    });
    rig.ui()->btnMaterialHinzufuegen->click();
    QCOMPARE(catcher.failures(), QStringList());
    QCOMPARE(catcher.handledCount(), 1);
    QVERIFY(!okAvailable);
    QVERIFY(stayed);
    QCOMPARE(file(), shippedPresetsBytes());
    QCOMPARE(*mainwindowrig::presets()->materials(), records);
    QCOMPARE(rig.ui()->cbMaterial->count(), 3);
    QCOMPARE(rig.usb().messages.count(), 0);
}

void TestMainWindowMaterials::languageMissingFromTheFirstMaterial()
{
    // The first material has no French name, so a new one gets none either.
    QByteArray bytes = shippedPresetsBytes();
    // The first French Name after `<Materials`, which belongs to the first material.
    const int first = bytes.indexOf("<Name Language=\"fr\"", bytes.indexOf("<Materials"));
    // Removes that line with its newline, so the rest of the file stays well formed.
    bytes.remove(first, bytes.indexOf('\n', first) + 1 - first);
    MainWindowRig rig;
    start(rig, bytes);
    Ui_MainWindow* u = rig.ui();
    int french = -1;
    for (int i = 0; i < u->cbSprache->count(); ++i) {
        // The French entry is found by its item data, which holds a locale name such as "…_fr".
        if (u->cbSprache->itemData(i).toString().contains(QStringLiteral("_fr")))
            french = i;
    }
    QVERIFY(french >= 0);
    u->cbSprache->setCurrentIndex(french);
    // Only two entries, because the material without a French name is not listed in French.
    QCOMPARE(u->cbMaterial->count(), 2);
    u->cbMaterial->setCurrentIndex(1);
    const QStringList listed = itemTexts(u->cbMaterial);

    DialogInput input;
    input.name = QStringLiteral("Testfolie");
    QVERIFY(add(rig, input));
    const QList<QDomElement> list = materialElements(file());
    QCOMPARE(list.size(), 4);
    // The new material copies the first material's languages, so it too gets no French name.
    QCOMPARE(names(list.last()).keys(), (QStringList{"de", "en"}));
    // Unlisted in French, the new material leaves the box and its selection as they were.
    QCOMPARE(itemTexts(u->cbMaterial), listed);
    QCOMPARE(u->cbMaterial->currentIndex(), 1);
}

void TestMainWindowMaterials::removeTakesTheLastMatch_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("indexAfter");
    // Either of the two id-4 entries selected: the element removed from the file is the last with
    // that id ("Folie B"), and index 3 then holds "Folie A".
    QTest::newRow("first of the two") << 3 << 3;
    QTest::newRow("last entry") << 4 << 3;
}

void TestMainWindowMaterials::removeTakesTheLastMatch()
{
    QFETCH(int, selected);
    QFETCH(int, indexAfter);
    MainWindowRig rig;
    start(rig, twoWithId4());
    Ui_MainWindow* u = rig.ui();
    QCOMPARE(u->cbMaterial->count(), 5);
    u->cbMaterial->setCurrentIndex(selected);
    // An edited speed, which the removal must replace with Folie A's speed of 12.
    u->sbParameterGeschwindigkeit->setValue(33);
    QVERIFY(u->btnMaterialEntfernen->isEnabled());
    rig.usb().messages.enqueueAnswer(QMessageBox::Yes);
    u->btnMaterialEntfernen->click();

    const QList<QDomElement> list = materialElements(file());
    QCOMPARE(list.size(), 4);
    QCOMPARE(names(list.last()).value("de"), QStringLiteral("Folie A"));
    QCOMPARE(u->cbMaterial->count(), 4);
    QCOMPARE(u->cbMaterial->itemText(3), QStringLiteral("Folie A"));
    QCOMPARE(u->cbMaterial->currentIndex(), indexAfter);
    // The remaining entry is applied.
    QCOMPARE(rig.document()->_currentMaterial->name(), QStringLiteral("Folie A"));
    QCOMPARE(u->sbParameterGeschwindigkeit->value(), 12);
    QVERIFY(!u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
    // The only box is the removal question.
    QCOMPARE(rig.usb().messages.count(), 1);   // the question
}

void TestMainWindowMaterials::storeChangesEveryMatch_data()
{
    QTest::addColumn<bool>("withBlade");
    QTest::newRow("with a blade") << true;
    QTest::newRow("without a current blade") << false;
}

void TestMainWindowMaterials::storeChangesEveryMatch()
{
    QFETCH(bool, withBlade);
    MainWindowRig rig;
    start(rig, twoWithId4());
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();
    u->cbMaterial->setCurrentIndex(3);
    u->sbParameterGeschwindigkeit->setValue(33);
    u->sbParameterAndruck->setValue(44);
    u->sbParameterDurchgaenge->setValue(3);
    // Without a current blade the stored Blade stays "1", the value the material already had.
    if (withBlade)
        u->cbWerkzeugauswahl->setCurrentIndex(u->cbWerkzeugauswahl->findData(2));
    else
        d->_currentBlade = nullptr;
    QCOMPARE(d->_speed, 33);
    QVERIFY(u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
    // Rows removed prove that the box was refilled, even though its texts come out the same.
    QSignalSpy removed(u->cbMaterial->model(), &QAbstractItemModel::rowsRemoved);
    const QList<Material*> records = *mainwindowrig::presets()->materials();
    const QStringList listed = itemTexts(u->cbMaterial);
    const QString blade = withBlade ? QStringLiteral("2") : QStringLiteral("1");

    u->btnParameterSpeichernAktuelleEinstellungen->click();
    const QList<QDomElement> list = materialElements(file());
    QCOMPARE(list.size(), 5);
    // Both elements with id 4 take the stored values, while the shipped third element (index 2)
    // keeps its speed of 5.
    for (const QDomElement& m : list.mid(3)) {
        QCOMPARE(m.attribute("Speed"), QStringLiteral("33"));
        QCOMPARE(m.attribute("Force"), QStringLiteral("44"));
        QCOMPARE(m.attribute("Passages"), QStringLiteral("3"));
        QCOMPARE(m.attribute("Blade"), blade);
    }
    QCOMPARE(list[2].attribute("Speed"), QStringLiteral("5"));
    // Reloaded and refilled from the file, the entry still selected; the Document's own record
    // (of the first load) follows.
    QVERIFY(*mainwindowrig::presets()->materials() != records);
    QVERIFY(removed.count() > 0);
    QCOMPARE(itemTexts(u->cbMaterial), listed);
    QCOMPARE(u->cbMaterial->currentIndex(), 3);
    QCOMPARE(d->_currentMaterial->id(), 4);
    Material* own = nullptr;
    // The last record with id 4 is kept, matching the last element in the file.
    for (Material* m : d->_materials) {
        if (m->id() == 4)
            own = m;
    }
    QVERIFY(own);
    // The Document holds the record from the first load, and that record is updated in place;
    // records[3], the first id-4 record, keeps 12.
    QCOMPARE(own, records.last());
    QCOMPARE(own->_speed, 33);
    QCOMPARE(own->_force, 44);
    QCOMPARE(own->_passages, 3);
    QCOMPARE(own->_bladeId, blade.toInt());
    QCOMPARE(records[3]->_speed, 12);   // only the last record with the id
    QVERIFY(!u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
    QCOMPARE(rig.usb().messages.count(), 0);
}

void TestMainWindowMaterials::storeWithReadyFlagCleared()
{
    MainWindowRig rig;
    start(rig, twoWithId4());
    Ui_MainWindow* u = rig.ui();
    u->cbMaterial->setCurrentIndex(3);
    u->sbParameterGeschwindigkeit->setValue(33);
    const QList<Material*> records = *mainwindowrig::presets()->materials();
    // With the ready flag cleared the store click must change nothing; the flag is set again
    // before the checks.
    rig.window()->setReadyForTests(false);
    u->btnParameterSpeichernAktuelleEinstellungen->click();
    rig.window()->setReadyForTests(true);
    QCOMPARE(file(), twoWithId4());
    QCOMPARE(*mainwindowrig::presets()->materials(), records);
    QCOMPARE(records.last()->_speed, 12);
}

void TestMainWindowMaterials::noSelectedMaterial_data()
{
    QTest::addColumn<bool>("store");
    QTest::addColumn<bool>("placeholder");
    QTest::newRow("remove, no current item") << false << false;
    QTest::newRow("remove, placeholder item") << false << true;
    QTest::newRow("store, no current item") << true << false;
    QTest::newRow("store, placeholder item") << true << true;
}

void TestMainWindowMaterials::noSelectedMaterial()
{
    QFETCH(bool, store);
    QFETCH(bool, placeholder);
    MainWindowRig rig;
    start(rig, twoWithId4());
    Ui_MainWindow* u = rig.ui();
    // With a current material the window would select it again.
    rig.document()->_currentMaterial = nullptr;
    if (placeholder) {
        // A placeholder entry with no material behind it, at index 5 after the five real ones.
        u->cbMaterial->addItem(QStringLiteral("-"));
        u->cbMaterial->setCurrentIndex(u->cbMaterial->count() - 1);
    } else {
        u->cbMaterial->setCurrentIndex(-1);
    }
    const QStringList listed = itemTexts(u->cbMaterial);
    const QList<Material*> records = *mainwindowrig::presets()->materials();
    QPushButton* button = store ? u->btnParameterSpeichernAktuelleEinstellungen : u->btnMaterialEntfernen;
    QCOMPARE(u->cbMaterial->currentIndex(), placeholder ? 5 : -1);
    // Enabled by hand so the click reaches the handler, which must then do nothing without a box.
    button->setEnabled(true);
    button->click();
    QCOMPARE(file(), twoWithId4());
    QCOMPARE(*mainwindowrig::presets()->materials(), records);
    QCOMPARE(itemTexts(u->cbMaterial), listed);
    QCOMPARE(rig.usb().messages.count(), 0);
}

void TestMainWindowMaterials::addMessages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("marking");
    // Each kind runs twice, plain and with a marking translator, under distinct row names.
    for (const char* kind : {"truncated", "no Materials", "failing write"}) {
        QTest::newRow(kind) << QString::fromLatin1(kind) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, marking translator").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << true;
    }
}

void TestMainWindowMaterials::addMessages()
{
    QFETCH(QString, kind);
    QFETCH(bool, marking);
    const QByteArray shipped = shippedPresetsBytes();
    QByteArray bytes = shipped;
    if (kind == QLatin1String("truncated"))
        bytes = shipped.left(shipped.size() / 2);
    else if (kind == QLatin1String("no Materials"))
        bytes = shipped.left(shipped.indexOf(" <Materials")) + shipped.mid(shipped.indexOf("</Materials>") + 13);
    MainWindowRig rig;
    // Starts from the intact file, then damages it on disk, so only the add meets the damage.
    start(rig, shipped);
    QVERIFY(_appData->writePresets(bytes));
    Ui_MainWindow* u = rig.ui();
    u->cbMaterial->setCurrentIndex(1);
    const QStringList listed = itemTexts(u->cbMaterial);
    rig.usb().messages.clear();

    MarkingTranslator translator;
    // Installed only around the add, so just the texts translated then carry marks; it is removed
    // before the comparisons.
    if (marking)
        QCoreApplication::installTranslator(&translator);
    {
        // The limit is scoped, so it lasts only for the add.
        QScopedPointer<FileSizeLimit> limit;
        if (kind == QLatin1String("failing write")) {
            limit.reset(new FileSizeLimit(512));
            QVERIFY(limit->ok());
        }
        DialogInput input;
        input.name = QStringLiteral("Testfolie");
        QVERIFY(add(rig, input));
    }
    // Why the file cannot be edited, as the file edits give it (pinned by tst_materialfile).
    const QString reason = kind == QLatin1String("truncated")
                               ? storeMaterialInFile(presetsFilePath(), 1, StoredMaterialValues()).error
                               : QString();
    QCoreApplication::removeTranslator(&translator);

    const QString path = presetsFilePath();
    const auto translated = [&](const QString& text) { return marking ? MarkingTranslator::mark(text) : text; };
    const QList<RecordingMessageService::Call> calls = rig.usb().messages.calls();
    QVERIFY(!calls.isEmpty());
    const RecordingMessageService::Call box = calls.first();
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    if (kind == QLatin1String("truncated")) {
        // Said once, naming the file and why, as the store does; the file and the list as they were.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(box.title, translated(QStringLiteral("Hinweis")));
        QCOMPARE(box.text, translated(QStringLiteral("Das Material konnte nicht hinzugefügt werden.\n%1\n%2")).arg(path, reason));
        QCOMPARE(file(), bytes);
        QCOMPARE(itemTexts(u->cbMaterial), listed);
        QCOMPARE(u->cbMaterial->currentIndex(), 1);
    } else if (kind == QLatin1String("no Materials")) {
        // Then that the material in use is gone from the file too.
        QCOMPARE(calls.size(), 2);
        QCOMPARE(box.title, QStringLiteral("Hinweis"));
        QCOMPARE(box.text, kMessageB);
        // The refresh's language switch leaves only the window's translation installed.
        QCOMPARE(calls[1].title, QStringLiteral("Hinweis"));
        QCOMPARE(calls[1].text, kGone.arg(listed.at(1)));
        QCOMPARE(file(), bytes);
        QCOMPARE(u->cbMaterial->count(), 0);
        QVERIFY(!rig.document()->_currentMaterial);
    } else {
        QCOMPARE(calls.size(), 1);
        QCOMPARE(box.title, translated(QStringLiteral("Hinweis")));
        // The reason follows, in the window's language (the file-size limit: too large).
        QCOMPARE(box.text, translated(kMessageC).arg(path) + "\r\n" + translated("Die Datei ist zu groß."));
        QCOMPARE(file(), shipped);
        // A write that fails leaves the file, the list and the selection as they were.
        QCOMPARE(itemTexts(u->cbMaterial), listed);
        QCOMPARE(u->cbMaterial->currentIndex(), 1);
    }
}

void TestMainWindowMaterials::removeAsksAndMovesTheSelection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("listedAfter");
    QTest::addColumn<int>("idAfter");   // -1: no material left
    QTest::addColumn<int>("speedAfter");
    const QStringList shipped{"Flock-Folie", "Vinyl-Folie", "Papier"};
    // Answered no: nothing changes, and Folie A (id 4, speed 12) is still in use.
    QTest::newRow("answered no") << twoOwn() << false << 3 << false
                                 << shipped + QStringList{"Folie A", "Folie B"} << 4 << 12;
    // Removing index 3 selects the entry that takes its place, Folie B (id 5, speed 17); removing
    // the last entry selects the one before it.
    QTest::newRow("inner entry") << twoOwn() << false << 3 << true << shipped + QStringList{"Folie B"} << 5 << 17;
    QTest::newRow("last entry") << twoOwn() << false << 4 << true << shipped + QStringList{"Folie A"} << 4 << 12;
    QTest::newRow("English window") << twoOwn() << true << 4 << true
                                    << QStringList{"Flock-Film", "Vinyl-Film", "Paper", "Folie A"} << 4 << 12;
    // The only material goes: nothing is selected, and the edited speed of 33 stays.
    QTest::newRow("only entry") << withMaterials("<Materials NextId=\"5\">", material(4, "Folie A") + " ") << false
                                << 0 << true << QStringList() << -1 << 33;
}

void TestMainWindowMaterials::removeAsksAndMovesTheSelection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, english);
    QFETCH(int, selected);
    QFETCH(bool, yes);
    QFETCH(QStringList, listedAfter);
    QFETCH(int, idAfter);
    QFETCH(int, speedAfter);
    MainWindowRig rig;
    start(rig, bytes);
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();
    if (english)
        u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("English")));
    u->cbMaterial->setCurrentIndex(selected);
    const QString name = u->cbMaterial->currentText();
    u->sbParameterGeschwindigkeit->setValue(33);
    QVERIFY(u->btnMaterialEntfernen->isEnabled());
    rig.usb().messages.clear();
    // Queued before the click, because the question comes from inside it.
    rig.usb().messages.enqueueAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    u->btnMaterialEntfernen->click();

    // Asked first, in the window's language, "no" being the default.
    const QList<RecordingMessageService::Call> calls = rig.usb().messages.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].icon, QMessageBox::Question);
    QCOMPARE(calls[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(calls[0].defaultButton, QMessageBox::No);
    // The button texts follow the window's language too, not only the title and the text.
    const MessageButtonTexts answers{{QMessageBox::Yes, english ? "Yes" : "Ja"},
                                     {QMessageBox::No, english ? "No" : "Nein"}};
    QCOMPARE(calls[0].buttonTexts, answers);
    QCOMPARE(calls[0].title, english ? QStringLiteral("Remove material") : QStringLiteral("Material entfernen"));
    QCOMPARE(calls[0].text, (english ? QStringLiteral("Remove the material \"%1\"?")
                                     : QStringLiteral("Soll das Material \"%1\" entfernt werden?"))
                                .arg(name));
    // Answered no, so the file, the selection and the edited speed are as they were.
    if (!yes) {
        QCOMPARE(file(), bytes);
        QCOMPARE(u->cbMaterial->currentIndex(), selected);
        QCOMPARE(d->_speed, 33);
        return;
    }

    // Box, parameter boxes, the Document's record and the stored selection agree.
    QCOMPARE(itemTexts(u->cbMaterial), listedAfter);
    QCOMPARE(d->_speed, speedAfter);
    QCOMPARE(u->sbParameterGeschwindigkeit->value(), speedAfter);
    QVERIFY(!u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
    if (idAfter < 0) {
        QCOMPARE(u->cbMaterial->currentIndex(), -1);
        QVERIFY(!d->_currentMaterial);
        QCOMPARE(u->gbParameter->title(), QStringLiteral("Parameter"));
        QVERIFY(!u->btnMaterialEntfernen->isEnabled());
        // With no material left, the stored selection is removed rather than left naming one that
        // is gone.
        QVERIFY(!QSettings().contains(QStringLiteral("SelectedMaterialID")));
        // Still no material named after a language switch.
        u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("French")));
        QCOMPARE(u->gbParameter->title(), QStringLiteral("Paramètres"));
    } else {
        QCOMPARE(u->cbMaterial->currentData().toInt(), idAfter);
        QVERIFY(d->_currentMaterial);
        QCOMPARE(d->_currentMaterial->id(), idAfter);
        QCOMPARE(d->_materialUId, d->_currentMaterial->_uid);
        QCOMPARE(u->gbParameter->title(), QCoreApplication::translate("MainWindow", "Parameter für %1").arg(u->cbMaterial->currentText()));
        QVERIFY(u->btnMaterialEntfernen->isEnabled());
        QCOMPARE(QSettings().value(QStringLiteral("SelectedMaterialID")).toInt(), idAfter);
    }
    // A refresh keeps it so.
    d->notifyDataChanged();
    QCOMPARE(u->cbMaterial->currentIndex(), idAfter < 0 ? -1 : u->cbMaterial->findData(idAfter));
}

void TestMainWindowMaterials::failedStoreOrRemoveSaysSo_data()
{
    QTest::addColumn<bool>("truncated");
    QTest::addColumn<bool>("store");
    QTest::newRow("remove, truncated file") << true << false;
    QTest::newRow("store, truncated file") << true << true;
    QTest::newRow("remove, failing write") << false << false;
    QTest::newRow("store, failing write") << false << true;
}

void TestMainWindowMaterials::failedStoreOrRemoveSaysSo()
{
    QFETCH(bool, truncated);
    QFETCH(bool, store);
    const QByteArray whole = twoWithId4();
    // The window loads the whole file; the truncated or limited copy is written afterwards, so
    // only the edit meets it.
    const QByteArray bytes = truncated ? whole.left(whole.size() / 2) : whole;
    MainWindowRig rig;
    start(rig, whole);
    QVERIFY(_appData->writePresets(bytes));
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();
    u->cbMaterial->setCurrentIndex(3);
    Material* current = d->_currentMaterial;
    u->sbParameterGeschwindigkeit->setValue(33);
    const QStringList listed = itemTexts(u->cbMaterial);
    const QList<Material*> records = *mainwindowrig::presets()->materials();
    rig.usb().messages.clear();
    // Only removal asks first, so only removal needs a queued answer.
    if (!store)
        rig.usb().messages.enqueueAnswer(QMessageBox::Yes);
    {
        QScopedPointer<FileSizeLimit> limit;
        if (!truncated) {
            limit.reset(new FileSizeLimit(512));
            QVERIFY(limit->ok());
        }
        (store ? u->btnParameterSpeichernAktuelleEinstellungen : u->btnMaterialEntfernen)->click();
    }
    QList<RecordingMessageService::Call> calls = rig.usb().messages.calls();
    if (!store) {
        QVERIFY(!calls.isEmpty());
        QCOMPARE(calls.takeFirst().icon, QMessageBox::Question);
    }
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].icon, QMessageBox::Information);
    QCOMPARE(calls[0].title, QStringLiteral("Hinweis"));
    const QString head = store ? QStringLiteral("Die Parameter konnten nicht gespeichert werden.\n")
                               : QStringLiteral("Das Material konnte nicht entfernt werden.\n");
    // Head, path and newline, then the reason; the size check below requires some text after them.
    QVERIFY2(calls[0].text.startsWith(head + presetsFilePath() + QLatin1Char('\n')), qPrintable(calls[0].text));
    QVERIFY2(calls[0].text.size() > head.size() + presetsFilePath().size() + 1, qPrintable(calls[0].text));

    // Nothing looks stored or removed: file, presets, list, material and values as they were.
    QCOMPARE(file(), bytes);
    QCOMPARE(*mainwindowrig::presets()->materials(), records);
    QCOMPARE(records.last()->_speed, 12);
    // No record took the unsaved 33, so a failed store did not reach memory either.
    for (Material* own : qAsConst(d->_materials))
        QVERIFY(own->_speed != 33);
    QCOMPARE(itemTexts(u->cbMaterial), listed);
    QCOMPARE(u->cbMaterial->currentIndex(), 3);
    QCOMPARE(d->_currentMaterial, current);
    QCOMPARE(d->_speed, 33);
    // Still enabled, so the user can try the store again.
    QVERIFY(u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
}

// "c3src1", for example, chooses index 3, stores, removes that entry and then chooses index 1.
void TestMainWindowMaterials::titleNamesTheMaterialInUse_data()
{
    // What is done, in order: s stores an edited parameter, c<i> chooses the entry at i, a adds
    // "Folie C", r removes the current entry, e, f, d switch the language.
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("code");   // the window's language at the end
    QTest::newRow("store") << "s" << "de";
    QTest::newRow("store, choose another") << "sc0" << "de";
    QTest::newRow("store twice, choose each") << "sc2sc1" << "de";
    QTest::newRow("store, switch the language") << "se" << "en";
    QTest::newRow("store, choose another, switch twice") << "sc2fd" << "de";
    QTest::newRow("add") << "a" << "de";
    QTest::newRow("store, add, choose another") << "sac1" << "de";
    QTest::newRow("remove") << "c4r" << "de";
    QTest::newRow("store, remove, choose another") << "c3src1" << "de";
    QTest::newRow("English, store, add") << "esa" << "en";
    QTest::newRow("French, remove, store, choose another") << "fc3rsc0" << "fr";
}

// The group title names the material in use in the window's language, as its box entry does.
void TestMainWindowMaterials::titleNamesTheMaterialInUse()
{
    QFETCH(QString, actions);
    QFETCH(QString, code);
    MainWindowRig rig;
    start(rig, twoOwn());
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();
    const QMap<QChar, QString> languages{{'e', "English"}, {'f', "French"}, {'d', "German"}};
    for (int i = 0; i < actions.size(); ++i) {
        const QChar action = actions.at(i);
        if (action == 's') {
            u->sbParameterAndruck->setValue(u->sbParameterAndruck->value() + 1);
            QVERIFY(u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
            u->btnParameterSpeichernAktuelleEinstellungen->click();
            QVERIFY(!u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
        } else if (action == 'c') {
            // ++i uses the digit after 'c' as the index, so the loop skips it.
            u->cbMaterial->setCurrentIndex(actions.at(++i).digitValue());
        } else if (action == 'a') {
            DialogInput input;
            input.name = QStringLiteral("Folie C");
            QVERIFY(add(rig, input));
        } else if (action == 'r') {
            rig.usb().messages.enqueueAnswer(QMessageBox::Yes);
            u->btnMaterialEntfernen->click();
            rig.usb().messages.clear();
        } else {
            // Every other letter is one of e, f or d from the languages map.
            u->cbSprache->setCurrentIndex(u->cbSprache->findText(languages.value(action)));
        }
        // Names the steps so far in a failure message.
        const QString after = QStringLiteral("after \"%1\"").arg(actions.left(i + 1));
        QVERIFY2(d->_currentMaterial, qPrintable(after));
        // After every step, the box and the Document agree on the material in use, and the title
        // names it.
        QCOMPARE(u->cbMaterial->currentData().toInt(), d->_currentMaterial->id());
        QVERIFY2(!u->cbMaterial->currentText().isEmpty(), qPrintable(after));
        QCOMPARE(u->gbParameter->title(),
                 QCoreApplication::translate("MainWindow", "Parameter für %1").arg(u->cbMaterial->currentText()));
    }
    QCOMPARE(rig.usb().messages.count(), 0);
    QCOMPARE(u->cbMaterial->currentText(), d->_currentMaterial->names()->value(code));
    const QString prefix = code == "en" ? QStringLiteral("Parameters for ")
                           : code == "fr" ? QStringLiteral("Paramètres pour ")
                                          : QStringLiteral("Parameter für ");
    QCOMPARE(u->gbParameter->title(), prefix + d->_currentMaterial->names()->value(code));
}

void TestMainWindowMaterials::longNameKeepsTheWindowWidth_data()
{
    QTest::addColumn<QString>("name");
    // Both rows are cut to 200 characters: one long word and one made of several words.
    QTest::newRow("one word") << QStringLiteral("Hochleistungsfolie").repeated(12).left(200);
    QTest::newRow("words") << QStringLiteral("Folie matt weiss ").repeated(12).left(200);
}

// A name of 200 characters typed into the new-material dialog: the window keeps its widths;
// the material box and the group title show the name cut, their tooltips whole, and the removal
// question cuts it in the middle.
void TestMainWindowMaterials::longNameKeepsTheWindowWidth()
{
    QFETCH(QString, name);
    QCOMPARE(name.size(), 200);
    MainWindowRig rig;
    start(rig, twoOwn());
    Ui_MainWindow* u = rig.ui();
    u->cbMaterial->setCurrentIndex(3);
    // The widths before the long name, for the comparisons that follow.
    const QList<int> usual = windowWidths(rig);

    DialogInput input;
    input.name = name;
    QVERIFY(add(rig, input));
    QCOMPARE(u->cbMaterial->currentText(), name);
    QCOMPARE(windowWidths(rig), usual);
    QCOMPARE(u->gbParameter->title(), QStringLiteral("Parameter für %1").arg(name));
    QCOMPARE(toolTipAt(u->cbMaterial, u->cbMaterial->rect().center()), name);
    // (20, 2) lies on the group box's top edge, where its title is drawn.
    QCOMPARE(toolTipAt(u->gbParameter, QPoint(20, 2)), u->gbParameter->title());
    // Names that fit bring up no tooltip of their own.
    u->cbMaterial->setCurrentIndex(4);
    QCOMPARE(toolTipAt(u->cbMaterial, u->cbMaterial->rect().center()), QString());
    QCOMPARE(toolTipAt(u->gbParameter, QPoint(20, 2)), QString());
    QToolTip::hideText();

    u->cbMaterial->setCurrentIndex(u->cbMaterial->findText(name));
    rig.usb().messages.clear();
    // Answered no, so the long-named material stays and the widths are checked once more
    // afterwards.
    rig.usb().messages.enqueueAnswer(QMessageBox::No);
    u->btnMaterialEntfernen->click();
    const QList<RecordingMessageService::Call> calls = rig.usb().messages.calls();
    QCOMPARE(calls.size(), 1);
    const QString question = calls[0].text;
    // The question keeps the first and last 10 characters with an ellipsis (U+2026) between them,
    // and stays under 120 characters.
    QVERIFY2(question.startsWith(QStringLiteral("Soll das Material \"") + name.left(10)), qPrintable(question));
    QVERIFY2(question.endsWith(name.right(10) + QStringLiteral("\" entfernt werden?")), qPrintable(question));
    QVERIFY(question.contains(QChar(0x2026)));
    QVERIFY(question.size() < 120);
    QCOMPARE(windowWidths(rig), usual);
}

void TestMainWindowMaterials::removeIn(MainWindowRig& rig, MainWindow* window)
{
    // Queued before the click, because the question is asked inside it.
    rig.usb().messages.enqueueAnswer(QMessageBox::Yes);
    window->form()->btnMaterialEntfernen->click();
}

bool TestMainWindowMaterials::edit(MainWindowRig& rig, const QString& action,
                                   QList<RecordingMessageService::Call>* calls)
{
    if (action == QLatin1String("store")) {
        rig.ui()->btnParameterSpeichernAktuelleEinstellungen->click();
    } else if (action == QLatin1String("remove")) {
        removeIn(rig, rig.window());
    } else {
        DialogInput input;
        input.name = QStringLiteral("Folie D");
        if (!add(rig, input))
            return false;
    }
    *calls = rig.usb().messages.calls();
    // For a removal the first call must be the question; takeFirst drops it, so the caller sees
    // only the boxes that came after it.
    return action != QLatin1String("remove")
           || (!calls->isEmpty() && calls->takeFirst().icon == QMessageBox::Question);
}

MainWindow* TestMainWindowMaterials::secondWindow()
{
    // Built directly and held in _second rather than by the rig, so it reads the same profile as
    // the rig's window.
    _second.reset(new MainWindow(mainwindowrig::rectangleTransferText(), false, nullptr));
    _second->show();
    // Lets the second window finish showing and restoring its selection before the test goes on.
    QTest::qWait(150);
    return _second.data();
}

void TestMainWindowMaterials::materialRemovedInAnotherWindow_data()
{
    QTest::addColumn<QString>("action");   // what window B does: store, remove, add
    QTest::newRow("store") << "store";
    QTest::newRow("remove") << "remove";
    QTest::newRow("add") << "add";
}

// Window B has "Folie B" in use with edited values; window A, on the same profile, adds "Folie C"
// and removes "Folie B". Whatever B then does with its list says that "Folie B" is gone, lists
// what the file holds and keeps B's values set.
void TestMainWindowMaterials::materialRemovedInAnotherWindow()
{
    QFETCH(QString, action);
    MainWindowRig rig;
    start(rig, twoOwn());
    // B selects Folie B and edits two values, while A, on the same file, adds Folie C and removes
    // Folie B.
    MainWindow* b = secondWindow();
    Ui_MainWindow* ub = b->form();
    Ui_MainWindow* ua = rig.ui();
    ub->cbMaterial->setCurrentIndex(ub->cbMaterial->findText(QStringLiteral("Folie B")));
    ub->sbParameterGeschwindigkeit->setValue(33);
    ub->sbParameterAndruck->setValue(77);
    QVERIFY(ub->btnParameterSpeichernAktuelleEinstellungen->isEnabled());

    DialogInput folieC;
    folieC.name = QStringLiteral("Folie C");
    QVERIFY(add(rig, folieC));
    ua->cbMaterial->setCurrentIndex(ua->cbMaterial->findText(QStringLiteral("Folie B")));
    removeIn(rig, rig.window());
    const QStringList listed{"Flock-Folie", "Vinyl-Folie", "Papier", "Folie A", "Folie C"};
    QCOMPARE(itemTexts(ua->cbMaterial), listed);
    // B knows nothing of it yet.
    QCOMPARE(itemTexts(ub->cbMaterial), (QStringList{"Flock-Folie", "Vinyl-Folie", "Papier", "Folie A", "Folie B"}));
    const QByteArray before = file();
    rig.usb().messages.clear();

    QString expected = kGone.arg(QStringLiteral("Folie B"));
    QStringList listedAfter = listed;
    if (action == QLatin1String("store")) {
        ub->btnParameterSpeichernAktuelleEinstellungen->click();
        // A store first says that the values were not stored, then that the material is gone.
        expected = kNotStored + QLatin1Char('\n') + expected;
    } else if (action == QLatin1String("remove")) {
        removeIn(rig, b);
    } else {
        bool seen = false;
        ModalCatcher catcher;
        catcher.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<NewMaterialDialog*>(widget);
            QVERIFY(dialog);
            seen = dialog->parentWidget() == b;
            dialog->findChild<QLineEdit*>("leName")->setText(QStringLiteral("Folie D"));
            dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        ub->btnMaterialHinzufuegen->click();
        QVERIFY(seen);
        // The add still writes Folie D, yet also reports that Folie B is gone.
        listedAfter << QStringLiteral("Folie D");
    }

    QList<RecordingMessageService::Call> calls = rig.usb().messages.calls();
    if (action == QLatin1String("remove")) {
        QVERIFY(!calls.isEmpty());
        QCOMPARE(calls.takeFirst().icon, QMessageBox::Question);
    }
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].icon, QMessageBox::Information);
    QCOMPARE(calls[0].title, QStringLiteral("Hinweis"));
    QCOMPARE(calls[0].text, expected);
    QCOMPARE(itemTexts(ub->cbMaterial), listedAfter);
    if (action == QLatin1String("add")) {
        // The new material is the one in use.
        QCOMPARE(materialElements(file()).size(), 6);
        QCOMPARE(ub->cbMaterial->currentText(), QStringLiteral("Folie D"));
        QCOMPARE(b->document()->_currentMaterial->name(), QStringLiteral("Folie D"));
        QCOMPARE(ub->sbParameterGeschwindigkeit->value(), 20);
        return;
    }
    // Nothing written; no material in use, its values still set.
    QCOMPARE(file(), before);
    // Store and remove write nothing, select no material and keep B's edited 33 and 77.
    QCOMPARE(ub->cbMaterial->currentIndex(), -1);
    QVERIFY(!b->document()->_currentMaterial);
    QCOMPARE(ub->gbParameter->title(), QStringLiteral("Parameter"));
    QCOMPARE(ub->sbParameterGeschwindigkeit->value(), 33);
    QCOMPARE(ub->sbParameterAndruck->value(), 77);
    QCOMPARE(b->document()->_speed, 33);
    QCOMPARE(b->document()->_force, 77);
    QVERIFY(!ub->btnMaterialEntfernen->isEnabled());
    QVERIFY(!ub->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
    // A refresh keeps it so; choosing a material applies it.
    b->document()->notifyDataChanged();
    QCOMPARE(ub->cbMaterial->currentIndex(), -1);
    QCOMPARE(ub->sbParameterGeschwindigkeit->value(), 33);
    ub->cbMaterial->setCurrentIndex(ub->cbMaterial->findText(QStringLiteral("Folie C")));
    QCOMPARE(b->document()->_currentMaterial->name(), QStringLiteral("Folie C"));
    // Folie C was added with DialogInput's default speed of 20.
    QCOMPARE(ub->sbParameterGeschwindigkeit->value(), 20);
}

void TestMainWindowMaterials::editsShowAnotherWindowsMaterials_data()
{
    // The same three actions as materialRemovedInAnotherWindow.
    materialRemovedInAnotherWindow_data();
}

// Window A adds "Folie C"; any edit of window B's list shows it there, without a message.
void TestMainWindowMaterials::editsShowAnotherWindowsMaterials()
{
    QFETCH(QString, action);
    MainWindowRig rig;
    start(rig, twoOwn());
    MainWindow* b = secondWindow();
    Ui_MainWindow* ub = b->form();
    ub->cbMaterial->setCurrentIndex(ub->cbMaterial->findText(QStringLiteral("Folie B")));
    ub->sbParameterGeschwindigkeit->setValue(33);
    DialogInput folieC;
    folieC.name = QStringLiteral("Folie C");
    QVERIFY(add(rig, folieC));
    // B knows nothing of Folie C until it edits its own list.
    QCOMPARE(ub->cbMaterial->findText(QStringLiteral("Folie C")), -1);
    rig.usb().messages.clear();

    QStringList listed{"Flock-Folie", "Vinyl-Folie", "Papier", "Folie A", "Folie B", "Folie C"};
    if (action == QLatin1String("store")) {
        ub->btnParameterSpeichernAktuelleEinstellungen->click();
        // Element 4 is Folie B: three shipped materials, Folie A at 3, Folie B at 4.
        QCOMPARE(materialElements(file()).at(4).attribute("Speed"), QStringLiteral("33"));
        QCOMPARE(ub->cbMaterial->currentText(), QStringLiteral("Folie B"));
        QVERIFY(!ub->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
    } else if (action == QLatin1String("remove")) {
        removeIn(rig, b);
        rig.usb().messages.clear();
        listed.removeAll(QStringLiteral("Folie B"));
        // After the removal, the entry that took Folie B's place, Folie C, is selected.
        QCOMPARE(ub->cbMaterial->currentText(), QStringLiteral("Folie C"));
    } else {
        ModalCatcher catcher;
        catcher.expect([&](QWidget* widget) {
            widget->findChild<QLineEdit*>("leName")->setText(QStringLiteral("Folie D"));
            widget->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        ub->btnMaterialHinzufuegen->click();
        listed << QStringLiteral("Folie D");
        QCOMPARE(ub->cbMaterial->currentText(), QStringLiteral("Folie D"));
    }
    QCOMPARE(itemTexts(ub->cbMaterial), listed);
    QCOMPARE(rig.usb().messages.count(), 0);
}

void TestMainWindowMaterials::readOnlyFolderIsNamed_data()
{
    materialRemovedInAnotherWindow_data();
}

// In a folder that takes no new file (a read-only disk or share), each edit names the folder,
// which is what cannot be written, and why, in the window's language; file, list and values stay.
void TestMainWindowMaterials::readOnlyFolderIsNamed()
{
    QFETCH(QString, action);
    MainWindowRig rig;
    start(rig, twoOwn());
    Ui_MainWindow* u = rig.ui();
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(QStringLiteral("English")));
    u->cbMaterial->setCurrentIndex(u->cbMaterial->findText(QStringLiteral("Folie B")));
    u->sbParameterGeschwindigkeit->setValue(33);
    const QStringList listed = itemTexts(u->cbMaterial);
    const QString folder = QFileInfo(presetsFilePath()).absolutePath();
    rig.usb().messages.clear();
    const QString head = action == QLatin1String("store")    ? QStringLiteral("The parameters could not be saved.")
                         : action == QLatin1String("remove") ? QStringLiteral("The material could not be removed.")
                                                             : QStringLiteral("The material could not be added.");
    QList<RecordingMessageService::Call> calls;
    {
        ReadOnlyFolder readOnly(folder);
        // Skipped where the folder cannot be made read-only, with the helper's reason.
        if (!readOnly.ok())
            QSKIP(qPrintable(readOnly.reason()));
        // The edit runs inside the scope, so the folder takes no new file until the scope ends.
        QVERIFY(edit(rig, action, &calls));
    }
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].title, QStringLiteral("Note"));
    // Names the folder, not the file, because the folder is what takes no new file.
    QCOMPARE(calls[0].text, head + QLatin1Char('\n') + folder + QLatin1Char('\n')
                                + QStringLiteral("No file can be created in this folder: The disk is read-only."));
    QCOMPARE(file(), twoOwn());
    QCOMPARE(itemTexts(u->cbMaterial), listed);
    QCOMPARE(u->cbMaterial->currentText(), QStringLiteral("Folie B"));
    QCOMPARE(u->sbParameterGeschwindigkeit->value(), 33);
    QVERIFY(u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
}

void TestMainWindowMaterials::damagedFileIsNamedByEveryEdit_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("reason");   // Latin-1: whole, with %1 line and %2 column; else its start
    // Per language: [0] the title, [1]–[3] the heads for add, remove and store, [4] the whole
    // encoding reason, and [5] the start of the truncation reason.
    const QMap<QString, QStringList> texts{
        {"German",
         {"Hinweis", "Das Material konnte nicht hinzugefügt werden.", "Das Material konnte nicht entfernt werden.",
          "Die Parameter konnten nicht gespeichert werden.",
          "Zeile %1, Spalte %2: Der Text ist hier in der Kodierung UTF-8 nicht gültig.", "Zeile "}},
        {"English",
         {"Note", "The material could not be added.", "The material could not be removed.",
          "The parameters could not be saved.", "Line %1, column %2: The text here is not valid in the encoding UTF-8.",
          "Line "}},
        {"French",
         {"Remarque", "Le matériau n'a pas pu être ajouté.", "Le matériau n'a pas pu être supprimé.",
          "Les paramètres n'ont pas pu être enregistrés.",
          "Ligne %1, colonne %2 : Le texte n'est pas valide ici dans l'encodage UTF-8.", "Ligne "}},
    };
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        const QStringList& t = it.value();
        for (const QString& damage : {QStringLiteral("truncated"), QStringLiteral("Latin-1 name")}) {
            for (const QString& action : {QStringLiteral("add"), QStringLiteral("remove"), QStringLiteral("store")}) {
                // For example "add, truncated, German" gives head t[1] and reason t[5], "Zeile ".
                const QString head = t[action == "add" ? 1 : action == "remove" ? 2 : 3];
                QTest::addRow("%s, %s, %s", qPrintable(action), qPrintable(damage), qPrintable(it.key()))
                    << action << damage << it.key() << t[0] << head << t[damage == "truncated" ? 5 : 4];
            }
        }
    }
}

// A damaged presets file (one that does not parse, or whose text is not valid in its encoding)
// is never written: each edit says so once, naming the file and why, in the window's language,
// and file, list and values stay as they were.
void TestMainWindowMaterials::damagedFileIsNamedByEveryEdit()
{
    QFETCH(QString, action);
    QFETCH(QString, damage);
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, head);
    QFETCH(QString, reason);
    const QByteArray whole = twoOwn();
    // A damaged spot inside the name "Flock-Folie"; the helper also gives its line and column.
    const UndecodablePresets latin1 = undecodablePresets(whole, whole.indexOf("Flock-Folie") + 7, 1, "\xf6");
    const QByteArray bytes = damage == QLatin1String("truncated") ? whole.left(whole.size() / 2) : latin1.bytes;
    if (damage != QLatin1String("truncated"))
        reason = reason.arg(latin1.line).arg(latin1.column);
    MainWindowRig rig;
    start(rig, whole);
    Ui_MainWindow* u = rig.ui();
    u->cbSprache->setCurrentIndex(u->cbSprache->findText(language));
    u->cbMaterial->setCurrentIndex(u->cbMaterial->findText(QStringLiteral("Folie B")));
    u->sbParameterGeschwindigkeit->setValue(33);
    const QStringList listed = itemTexts(u->cbMaterial);
    const QList<Material*> records = *mainwindowrig::presets()->materials();
    // Damaged only after the window has loaded the good list, so only the edit meets the damage.
    QVERIFY(_appData->writePresets(bytes));
    rig.usb().messages.clear();

    QList<RecordingMessageService::Call> calls;
    QVERIFY(edit(rig, action, &calls));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].icon, QMessageBox::Information);
    QCOMPARE(calls[0].title, title);
    const QString start = head + QLatin1Char('\n') + presetsFilePath() + QLatin1Char('\n');
    if (damage == QLatin1String("truncated"))
        QVERIFY2(calls[0].text.startsWith(start + reason), qPrintable(calls[0].text));
    else
        QCOMPARE(calls[0].text, start + reason);
    QCOMPARE(file(), bytes);
    QCOMPARE(*mainwindowrig::presets()->materials(), records);
    QCOMPARE(itemTexts(u->cbMaterial), listed);
    QCOMPARE(u->cbMaterial->currentText(), QStringLiteral("Folie B"));
    QCOMPARE(u->sbParameterGeschwindigkeit->value(), 33);
}

void TestMainWindowMaterials::unreadableFileLeavesTheShippedPresets_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("reason");   // its start
    // The reasons are German because the window starts in German.
    const QMap<QString, QString> reasons{{"entities", "Zeile 2, Spalte 1: Die Datei deklariert Entitäten."},
                                         {"truncated", "Zeile "},
                                         {"empty", "Die Datei ist leer."}};
    for (auto it = reasons.constBegin(); it != reasons.constEnd(); ++it) {
        for (const char* action : {"store", "add"})
            QTest::addRow("%s, %s", qPrintable(it.key()), action) << it.key() << QString::fromLatin1(action) << it.value();
    }
}

// A presets file that declares entities, is cut off or empty: the start says so and what the user
// can do; the window offers the shipped materials and blades with their values, and the edits
// that would write the file say why they cannot. The file stays as it was.
void TestMainWindowMaterials::unreadableFileLeavesTheShippedPresets()
{
    QFETCH(QString, damage);
    QFETCH(QString, action);
    QFETCH(QString, reason);
    // Left empty for the "empty" row.
    QByteArray bytes;
    if (damage == QLatin1String("entities"))
        bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ZolvanePresets [<!ENTITY e \"x\">]>\n"
                + twoOwn().mid(twoOwn().indexOf("<ZolvanePresets"));
    else if (damage == QLatin1String("truncated"))
        bytes = twoOwn().left(twoOwn().indexOf("Folie A"));
    _appData.reset(new ScopedAppData);
    QVERIFY(_appData->isValid());
    QVERIFY(_appData->writePresets(bytes));
    MainWindowRig rig;
    rig.usb().messages.clear();
    // Loaded before the window exists, so the start's one box is recorded by the rig.
    mainwindowrig::presets()->load();
    QCOMPARE(rig.usb().messages.count(), 1);
    const QString startText = rig.usb().messages.calls().first().text;
    const QStringList lines = startText.split(QStringLiteral("\r\n"));
    // The box's four lines: a head, the path, the reason and what the user can do.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], presetsFilePath());
    QVERIFY2(lines[2].startsWith(reason), qPrintable(lines[2]));
    QVERIFY2(lines[3].startsWith(QStringLiteral("Zolvane arbeitet mit den mitgelieferten Materialien"))
                 && lines[3].contains(QStringLiteral("benennen Sie sie um oder entfernen Sie sie")),
             qPrintable(lines[3]));
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    rig.create(mainwindowrig::rectangleTransferText());
    rig.showAndWaitForScan();
    QTest::qWait(150);
    Ui_MainWindow* u = rig.ui();
    Document* d = rig.document();

    QCOMPARE(itemTexts(u->cbMaterial), (QStringList{"Flock-Folie", "Vinyl-Folie", "Papier"}));
    QCOMPARE(u->cbWerkzeugauswahl->count(), 7);
    // Even with the file unusable, a shipped material is selected and its values fill the boxes.
    QVERIFY(u->cbMaterial->currentIndex() >= 0);
    Material* inUse = d->_currentMaterial;
    QVERIFY(inUse);
    QCOMPARE(u->cbMaterial->currentText(), inUse->names()->value("de"));
    QVERIFY(inUse->_speed > 0 && inUse->_force > 0 && inUse->_passages > 0);
    QCOMPARE(u->sbParameterGeschwindigkeit->value(), inUse->_speed);
    QCOMPARE(u->sbParameterAndruck->value(), inUse->_force);
    QCOMPARE(u->sbParameterDurchgaenge->value(), inUse->_passages);
    QCOMPARE(d->_speed, inUse->_speed);
    QVERIFY(!u->btnMaterialEntfernen->isEnabled());   // the shipped materials stay

    u->sbParameterGeschwindigkeit->setValue(inUse->_speed + 1);
    QVERIFY(u->btnParameterSpeichernAktuelleEinstellungen->isEnabled());
    rig.usb().messages.clear();
    QList<RecordingMessageService::Call> calls;
    // Removal is disabled here, so only store and add are tried.
    QVERIFY(edit(rig, action, &calls));
    QCOMPARE(calls.size(), 1);
    const QString head = action == QLatin1String("store") ? QStringLiteral("Die Parameter konnten nicht gespeichert werden.")
                                                           : QStringLiteral("Das Material konnte nicht hinzugefügt werden.");
    const QString start = head + QLatin1Char('\n') + presetsFilePath() + QLatin1Char('\n') + reason;
    QVERIFY2(calls[0].text.startsWith(start), qPrintable(calls[0].text));
    // The unreadable file is never rewritten by the edit.
    QCOMPARE(file(), bytes);
    QCOMPARE(itemTexts(u->cbMaterial), (QStringList{"Flock-Folie", "Vinyl-Folie", "Papier"}));
    QCOMPARE(u->sbParameterGeschwindigkeit->value(), inUse->_speed + 1);
}

QTEST_MAIN(TestMainWindowMaterials)
#include "tst_mainwindow_materials.moc"
