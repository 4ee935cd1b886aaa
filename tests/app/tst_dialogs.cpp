// The registration-mark, About and new-material dialogs, driven through their widgets.

#include "app/aboutdialog.h"
#include "app/newmaterialdialog.h"
#include "app/passermarkendialog.h"
#include "app/passermarkenhandoff.h"
#include "model/blade.h"
#include "model/zolvanepresets.h"
#include "platform/paths.h"
#include "support/presetsfixtures.h"
#include "support/recordingmessageservice.h"

#include "ui_aboutdialog.h"
#include "ui_newmaterialdialog.h"
#include "ui_passermarkendialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSpinBox>
#include <QSysInfo>
#include <QTest>

namespace {

// A missing widget aborts the whole run with qFatal, so callers never receive null.
template<typename T>
T* child(QWidget* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}


// INI text with CR LF line ends, used as the file's starting content in marksToIni.
const QByteArray kState = "[State]\r\nInstallGridPlotter=1\r\n";

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // registration marks
    void marksInitialValuesAndRanges();
    void marksFixedSizeAndTabOrder();
    void marksSegmentBoxesFollowClicksOnly_data();
    void marksSegmentBoxesFollowClicksOnly();
    void marksClosing_data();
    void marksClosing();
    void marksToIni_data();
    void marksToIni();

    // About
    void aboutTexts();
    void aboutSystemLine_data();
    void aboutSystemLine();
    void aboutSizeAndButton();
    void aboutOkCloses();

    // new material
    void newMaterialShippedBlades();
    void newMaterialValues();
    void newMaterialCancel();
    void newMaterialWithoutBlades();
    void newMaterialRefusesBlankName_data();
    void newMaterialRefusesBlankName();

private:
    // Loaded once in initTestCase and used by the new-material tests.
    ZolvanePresets _presets;
};

void TestDialogs::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    // Records any message box, so the count proves that loading the shipped presets showed none.
    RecordingMessageService boxes;
    _presets.loadFromData(shippedPresetsBytes());
    QCOMPARE(boxes.count(), 0);
}

// --- registration marks ------------------------------------------------------------------------

void TestDialogs::marksInitialValuesAndRanges()
{
    PassermarkenDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Konfiguration der Passermarken"));
    QCOMPARE(dialog.action(), 0);
    QCOMPARE(dialog.length(), 20);
    QCOMPARE(dialog.thickness(), 10);
    QCOMPARE(dialog.margin(), 15);
    QCOMPARE(dialog.xStep(), 500);
    QCOMPARE(dialog.yStep(), 500);
    QVERIFY(!dialog.useHorSegmentMarks());
    QVERIFY(!dialog.useVertSegmentMarks());
    QVERIFY(!child<QSpinBox>(&dialog, "spinBoxXStep")->isEnabled());
    QVERIFY(!child<QSpinBox>(&dialog, "spinBoxYStep")->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "pushButtonMarkenSetzen")->isDefault());
    // Each box clamps to 1..9999: 0 becomes 1 and 10000 becomes 9999.
    for (const char* name : {"spinBoxLaenge", "spinBoxStrichstaerke", "spinBoxAbstand", "spinBoxXStep", "spinBoxYStep"}) {
        auto* box = child<QSpinBox>(&dialog, name);
        box->setValue(0);
        QCOMPARE(box->value(), 1);
        box->setValue(10000);
        QCOMPARE(box->value(), 9999);
    }
}

void TestDialogs::marksFixedSizeAndTabOrder()
{
    PassermarkenDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A minimum size equal to the maximum means the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());

    // As the dialog shows them: the marks group, the segment-marks group, the buttons.
    const QStringList named{"spinBoxLaenge", "spinBoxStrichstaerke", "spinBoxAbstand",
                            "checkBoxUseHorSegMarks", "spinBoxXStep", "checkBoxUseVertSegMarks",
                            "spinBoxYStep", "pushButtonMarkenEntfernen", "pushButtonMarkenSetzen",
                            "pushButtonCancel"};
    // Walks once round the focus chain from the length box. It keeps the first visit of each
    // listed widget in order and ignores all other widgets.
    QStringList chain;
    QWidget* start = child<QWidget>(&dialog, "spinBoxLaenge");
    QWidget* w = start;
    do {
        if (named.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != start);
    QCOMPARE(chain, named);
}

void TestDialogs::marksSegmentBoxesFollowClicksOnly_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("spin");
    QTest::newRow("horizontal") << "checkBoxUseHorSegMarks" << "spinBoxXStep";
    QTest::newRow("vertical") << "checkBoxUseVertSegMarks" << "spinBoxYStep";
}

void TestDialogs::marksSegmentBoxesFollowClicksOnly()
{
    QFETCH(QString, check);
    QFETCH(QString, spin);
    PassermarkenDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* box = child<QCheckBox>(&dialog, check.toLatin1().constData());
    auto* step = child<QSpinBox>(&dialog, spin.toLatin1().constData());
    // Mouse clicks on the check box switch its step box on and off. The setChecked calls below
    // show that programmatic changes leave it off.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(box->isChecked());
    QVERIFY(step->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(!box->isChecked());
    QVERIFY(!step->isEnabled());
    box->setChecked(true);
    QVERIFY(!step->isEnabled());
    box->setChecked(false);
    QVERIFY(!step->isEnabled());
}

void TestDialogs::marksClosing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("action");
    QTest::newRow("Return") << "return" << 1;
    QTest::newRow("Marken setzen") << "pushButtonMarkenSetzen" << 1;
    QTest::newRow("Marken entfernen") << "pushButtonMarkenEntfernen" << 2;
    QTest::newRow("Abbrechen") << "pushButtonCancel" << 0;
    QTest::newRow("Esc") << "escape" << 0;
    QTest::newRow("close box") << "close" << 0;
}

void TestDialogs::marksClosing()
{
    QFETCH(QString, how);
    QFETCH(int, action);
    auto* dialog = new PassermarkenDialog;
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // For the Cancel row, Marken setzen is clicked first (action 1) and the dialog reopened, so
    // Cancel must reset the action to 0.
    if (how == "pushButtonCancel") {   // an earlier choice does not stick
        child<QPushButton>(dialog, "pushButtonMarkenSetzen")->click();
        dialog->show();
    }
    if (how == "return")
        QTest::keyClick(dialog, Qt::Key_Return);
    else if (how == "escape")
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (how == "close")
        dialog->close();
    else
        child<QPushButton>(dialog, how.toLatin1().constData())->click();
    // Return and Marken setzen give 1, Marken entfernen gives 2, and Cancel, Esc and the close box
    // give 0.
    QCOMPARE(dialog->action(), action);
    QVERIFY(dialog->isHidden());

    // Hidden, but its titled native window lives until the object goes.
    const auto titled = [] {
        int n = 0;
        for (QWindow* window : QGuiApplication::allWindows())
            n += window->title() == QLatin1String("Konfiguration der Passermarken");
        return n;
    };
    QCOMPARE(titled(), 1);
    delete dialog;
    QCOMPARE(titled(), 0);
}

void TestDialogs::marksToIni_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("after");
    // Setting appends a [Passermarks] section with all nine keys in this fixed order.
    QTest::newRow("set with the defaults")
        << kState << "set"
        << kState + "[Passermarks]\r\nSetMarks=1\r\nDeleteMarks=0\r\nLength=20\r\nThickness=10\r\nMargin=15\r\n"
                    "UseHorSegmentMarks=0\r\nUseVertSegmentMarks=0\r\nXStep=500\r\nYStep=500\r\n";
    QTest::newRow("set with changed values")
        << kState << "values set"
        << kState + "[Passermarks]\r\nSetMarks=1\r\nDeleteMarks=0\r\nLength=21\r\nThickness=11\r\nMargin=16\r\n"
                    "UseHorSegmentMarks=1\r\nUseVertSegmentMarks=0\r\nXStep=250\r\nYStep=300\r\n";
    // An existing key such as Length=33 survives removal; only SetMarks and DeleteMarks change.
    QTest::newRow("remove")
        << kState + "[Passermarks]\r\nSetMarks=1\r\nDeleteMarks=0\r\nLength=33\r\n" << "remove"
        << kState + "[Passermarks]\r\nSetMarks=0\r\nDeleteMarks=1\r\nLength=33\r\n";
    // With Esc (action 0) the file is left exactly as it was.
    QTest::newRow("Esc")
        << kState + "[Passermarks]\r\nSetMarks=1\r\n" << "escape" << kState + "[Passermarks]\r\nSetMarks=1\r\n";
}

void TestDialogs::marksToIni()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, script);
    QFETCH(QByteArray, after);
    ScopedAppData appData;
    const QString ini = passermarkenIniPath();
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }

    PassermarkenDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (script.startsWith("values")) {
        child<QSpinBox>(&dialog, "spinBoxLaenge")->setValue(21);
        child<QSpinBox>(&dialog, "spinBoxStrichstaerke")->setValue(11);
        child<QSpinBox>(&dialog, "spinBoxAbstand")->setValue(16);
        auto* hor = child<QCheckBox>(&dialog, "checkBoxUseHorSegMarks");
        QTest::mouseClick(hor, Qt::LeftButton, {}, hor->rect().center());
        child<QSpinBox>(&dialog, "spinBoxXStep")->setValue(250);
        // The Y step is set while its check box stays off. The expected file still has YStep=300
        // with UseVertSegmentMarks=0.
        child<QSpinBox>(&dialog, "spinBoxYStep")->setValue(300);   // its box stays off
    }
    // Both "set" and "values set" end in "set".
    if (script.endsWith("set"))
        child<QPushButton>(&dialog, "pushButtonMarkenSetzen")->click();
    else if (script == "remove")
        child<QPushButton>(&dialog, "pushButtonMarkenEntfernen")->click();
    else
        QTest::keyClick(&dialog, Qt::Key_Escape);

    // The hand-off is written for every row, including Esc.
    QVERIFY(WritePassermarkenHandoff(ini, dialog.action(), dialog.parameters()));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), after);
}

// --- About ---------------------------------------------------------------------------------------

void TestDialogs::aboutTexts()
{
    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Zolvane"));
    auto* version = child<QLabel>(&dialog, "lblVersion");
    QCOMPARE(version->text(), QStringLiteral("Zolvane 5.6.0.1"));
    QVERIFY(version->font().bold());
#if defined(Q_OS_LINUX)
    // The system line names the system the program runs on.
    QCOMPARE(child<QLabel>(&dialog, "lblWindows")->text(), QStringLiteral("<font color='green'>Linux</font>"));
#endif
    // Compared against what aboutSystemTexts gives for the kernel the tests actually run on.
    const AboutSystemTexts system = aboutSystemTexts(QSysInfo::kernelType());
    QCOMPARE(child<QLabel>(&dialog, "lblWindows")->text(), system.first);
    QCOMPARE(child<QLabel>(&dialog, "lblMacintosh")->text(), system.second);
    QVERIFY(!child<QLabel>(&dialog, "lblMacintosh")->font().bold());
    QVERIFY(!child<QLabel>(&dialog, "label_6")->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!child<QLabel>(&dialog, "label_5")->text().isEmpty());
    // The contact label must contain an '@'.
    QVERIFY(child<QLabel>(&dialog, "label")->text().contains('@'));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
}

void TestDialogs::aboutSystemLine_data()
{
    QTest::addColumn<QString>("kernel");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // winnt marks Windows green, and darwin turns the colours round. Any other kernel shows its
    // own name in green with markup escaped (a<b> becomes a&lt;b&gt;), and Macintosh in gray.
    QTest::newRow("windows") << "winnt" << "<font color='green'>Windows</font>" << "<font color='gray'>Macintosh</font>";
    QTest::newRow("macintosh") << "darwin" << "<font color='gray'>Windows</font>" << "<font color='green'>Macintosh</font>";
    QTest::newRow("linux") << "linux" << "<font color='green'>Linux</font>" << "<font color='gray'>Macintosh</font>";
    QTest::newRow("other kernel") << "freebsd" << "<font color='green'>freebsd</font>" << "<font color='gray'>Macintosh</font>";
    QTest::newRow("markup in the name") << "a<b>" << "<font color='green'>a&lt;b&gt;</font>" << "<font color='gray'>Macintosh</font>";
}

void TestDialogs::aboutSystemLine()
{
    QFETCH(QString, kernel);
    const AboutSystemTexts texts = aboutSystemTexts(kernel);
    QTEST(texts.first, "first");
    QTEST(texts.second, "second");
}

void TestDialogs::aboutSizeAndButton()
{
    QDialog fresh;
    Ui::AboutDialog form;
    form.setupUi(&fresh);
    // The size hint of the bare form is taken before any AboutDialog constructor code runs.
    const QSize hint = fresh.sizeHint();

    AboutDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* button = child<QPushButton>(&dialog, "btnUninstallLibUSB");
    QVERIFY(button->isHidden());
    // Nothing is connected to it: there is nothing to disconnect.
    QVERIFY(!QObject::disconnect(button, SIGNAL(clicked()), nullptr, nullptr));
    QVERIFY(!QObject::disconnect(button, SIGNAL(clicked(bool)), nullptr, nullptr));
    QVERIFY(QObject::disconnect(child<QPushButton>(&dialog, "pushButton"), SIGNAL(clicked()), nullptr, nullptr));
    // The dialog is fixed at the bare form's size hint.
    QCOMPARE(dialog.minimumSize(), hint);
    QCOMPARE(dialog.maximumSize(), hint);
    QCOMPARE(dialog.size(), hint);
}

void TestDialogs::aboutOkCloses()
{
    AboutDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QPushButton>(&dialog, "pushButton")->click();
    QVERIFY(dialog.isHidden());
}

// --- new material --------------------------------------------------------------------------------

void TestDialogs::newMaterialShippedBlades()
{
    // The presets are the shared instance only while the dialog is constructed, and are cleared
    // again so later tests do not see them.
    ZolvanePresets::setInstance(&_presets);
    // The main window shows the blades in English; the dialog still lists the German names.
    for (Blade* blade : qAsConst(*_presets.blades()))
        blade->setName(blade->_names.value("en", "x"));
    NewMaterialDialog dialog;
    ZolvanePresets::setInstance(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Neues Material anlegen"));
    auto* blades = child<QComboBox>(&dialog, "cbBlade");
    QStringList names;
    QList<int> ids;
    for (int i = 0; i < blades->count(); ++i) {
        names << blades->itemText(i);
        ids << blades->itemData(i).toInt();
    }
    // The German names stay, and the item data carries the ids 0 to 6 in list order.
    QCOMPARE(names, QStringList({QString::fromUtf8("Standard Messer S2 45° (rot)"), QString::fromUtf8("Messer S2 60° (blau)"),
                                 "Standard Messer S3 ", QString::fromUtf8("Messer f. dicke Sandstrahlfolie (grün) - alt"),
                                 "Messer f. normale Sandstrahlfolie (blau) - alt",
                                 "Messer f. kleine Schriften (schwarz) - alt", "Stift"}));
    QCOMPARE(ids, QList<int>({0, 1, 2, 3, 4, 5, 6}));
    QCOMPARE(blades->currentIndex(), 0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&dialog, "leName"));
    // OK waits for a name; the other values are the form's starting values.
    QPushButton* ok = child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok);
    // OK stays disabled until a name is typed.
    QVERIFY(!ok->isEnabled());
    QTest::keyClicks(child<QLineEdit>(&dialog, "leName"), "x");
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog._name, QStringLiteral("x"));
    // The untouched fields give speed 20, force 30, one pass and blade 0.
    QCOMPARE(dialog._speed, 20);
    QCOMPARE(dialog._force, 30);
    QCOMPARE(dialog._passes, 1);
    QCOMPARE(dialog._bladeId, 0);
}

void TestDialogs::newMaterialValues()
{
    ZolvanePresets::setInstance(&_presets);
    NewMaterialDialog dialog;
    ZolvanePresets::setInstance(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(child<QLineEdit>(&dialog, "leName"), "Testfolie");
    child<QComboBox>(&dialog, "cbBlade")->setCurrentIndex(2);
    QCOMPARE(dialog._name, QStringLiteral("Testfolie"));
    QCOMPARE(dialog._bladeId, 2);
    // The boxes keep their ranges.
    auto* speed = child<QSpinBox>(&dialog, "sbGeschwindigkeit");
    // Speed is clamped to 3..500 and passes to at most 9.
    speed->setValue(1000);
    QCOMPARE(dialog._speed, 500);
    speed->setValue(1);
    QCOMPARE(dialog._speed, 3);
    speed->setValue(20);
    child<QSpinBox>(&dialog, "sbDurchgaenge")->setValue(12);
    QCOMPARE(dialog._passes, 9);
    child<QSpinBox>(&dialog, "sbDurchgaenge")->setValue(1);
    child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog._name, QStringLiteral("Testfolie"));
    QCOMPARE(dialog._speed, 20);
    QCOMPARE(dialog._force, 30);
    QCOMPARE(dialog._passes, 1);
    QCOMPARE(dialog._bladeId, 2);
}

void TestDialogs::newMaterialCancel()
{
    NewMaterialDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDialogs::newMaterialWithoutBlades()
{
    // With no blades the list is empty, yet the dialog accepts and reports blade 0.
    ZolvanePresets empty;
    ZolvanePresets::setInstance(&empty);
    NewMaterialDialog dialog;
    ZolvanePresets::setInstance(nullptr);
    QCOMPARE(child<QComboBox>(&dialog, "cbBlade")->count(), 0);
    dialog.show();
    child<QLineEdit>(&dialog, "leName")->setText(QStringLiteral("x"));
    child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog._name, QStringLiteral("x"));
    QCOMPARE(dialog._speed, 20);
    QCOMPARE(dialog._force, 30);
    QCOMPARE(dialog._passes, 1);
    QCOMPARE(dialog._bladeId, 0);
}

void TestDialogs::newMaterialRefusesBlankName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    QTest::newRow("tab and blank") << QStringLiteral("\t ");
}

void TestDialogs::newMaterialRefusesBlankName()
{
    QFETCH(QString, typed);
    NewMaterialDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* name = child<QLineEdit>(&dialog, "leName");
    QPushButton* ok = child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok);
    // A name typed and taken back leaves OK unavailable again.
    QTest::keyClicks(name, "a");
    QVERIFY(ok->isEnabled());
    // After "a" enabled OK, replacing the text with only blanks disables it again.
    name->setText(typed);
    QVERIFY(!ok->isEnabled());
    // Neither Enter nor an accept from elsewhere ends the dialog.
    QTest::keyClick(name, Qt::Key_Return);
    // A direct accept() is refused as well. The dialog stays open with a result of 0.
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    // A name with blanks around it is a name, taken without them.
    name->setText(typed + QStringLiteral("b") + typed);
    QVERIFY(ok->isEnabled());
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog._name, QStringLiteral("b"));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
