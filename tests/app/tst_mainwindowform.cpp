// The main window's form against its tables, its frame and the behaviour of its widgets.
#include "app/zvspinbox.h"
#include "formfixture.h"
#include "support/formtables.h"
#include "support/warningguard.h"

#include <QButtonGroup>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include <climits>

// Registers the table row types with Qt's meta-type system, which QTest::addColumn and QFETCH need
// in order to carry them as test data.
Q_DECLARE_METATYPE(FormWidgetRow)
Q_DECLARE_METATYPE(FormLayoutRow)
Q_DECLARE_METATYPE(FormButtonGroupRow)

namespace {

// Names Qt gives to the inner parts of its widgets.
const QStringList qtInternalNames = {QStringLiteral("ScrollLeftButton"),
                                     QStringLiteral("ScrollRightButton"),
                                     QStringLiteral("_layout")};

// Adds ZVSpinBox to a checker as a custom class based on QSpinBox. The match uses dynamic_cast
// because the box reports QSpinBox as its meta-object class name (see forceBoxAtIntLimits), so a
// class-name test could not tell it apart.
void addZVSpinBox(FormChecker& checker)
{
    checker.addCustomClass(QStringLiteral("ZVSpinBox"), QStringLiteral("QSpinBox"),
                           [](const QWidget* w) { return dynamic_cast<const ZVSpinBox*>(w) != nullptr; });
}

// Reads the value through the property system, so one call serves both QSpinBox and
// QDoubleSpinBox; QAbstractSpinBox has no typed value() they share.
QVariant boxValue(QAbstractSpinBox* box) { return box->property("value"); }

} // namespace

// The table tests share one form built in initTestCase. Every behaviour test builds its own
// MainWindowForm, so clicks and values set in one test never reach another.
class TestMainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void widgetTable_data();
    void widgetTable();
    void layoutTable_data();
    void layoutTable();
    void buttonGroupTable_data();
    void buttonGroupTable();
    void completeness();
    void noBarsAndNoWarnings();

    void windowName_data();
    void windowName();
    void frame();
    void tabs();
    void comboStart();
    void previewGroupIsEmpty();

    void values_data();
    void values();
    void forceBoxStepSignalsOnce();
    void forceBoxAtIntLimits();
    void plainSpinBoxPagesByItsStep();
    void deviceFieldSelectable();

    void radiosAtStart();
    void plotterOnlyGroupsAreIndependent();
    void objectChoiceRadiosApartFromListing();
    void inchRadiosExcludeEachOther();

private:
    // Rows read from the three tab-separated tables. They are filled in initTestCase, which QtTest
    // runs before any test's _data function, so the data functions see them.
    QList<FormWidgetRow> _widgets;
    QList<FormLayoutRow> _layouts;
    QList<FormButtonGroupRow> _groups;
    std::unique_ptr<MainWindowForm> _form;   // untouched, for the table checks
};

void TestMainWindowForm::initTestCase()
{
    // Each reader reports failure through error. Checking after every read stops the run with that
    // reader's message before later tables or the form are touched.
    QString error;
    _widgets = readFormWidgetRows(formTable("mainwindow_widgets.tsv"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    _layouts = readFormLayoutRows(formTable("mainwindow_layouts.tsv"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    _groups = readFormButtonGroupRows(formTable("mainwindow_buttongroups.tsv"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Built once and shared by all table rows; tests that click or set values make their own form,
    // so this one keeps its start state.
    _form = std::make_unique<MainWindowForm>();
}

void TestMainWindowForm::widgetTable_data()
{
    QTest::addColumn<FormWidgetRow>("row");
    // One data row per table line, tagged with the row's tag so a failure names its widget.
    for (const FormWidgetRow& row : _widgets)
        QTest::newRow(qPrintable(row.tag())) << row;
}

void TestMainWindowForm::widgetTable()
{
    QFETCH(FormWidgetRow, row);
    // A fresh checker for each row, given the ZVSpinBox rule, so rows that list the custom class
    // match the force box.
    FormChecker checker(&_form->window);
    addZVSpinBox(checker);
    checker.checkWidget(row);
}

void TestMainWindowForm::layoutTable_data()
{
    QTest::addColumn<FormLayoutRow>("row");
    for (const FormLayoutRow& row : _layouts)
        QTest::newRow(qPrintable(row.layout)) << row;
}

void TestMainWindowForm::layoutTable()
{
    QFETCH(FormLayoutRow, row);
    // Layout rows need no custom class, so the checker is used without the ZVSpinBox rule.
    FormChecker(&_form->window).checkLayout(row);
}

void TestMainWindowForm::buttonGroupTable_data()
{
    QTest::addColumn<FormButtonGroupRow>("row");
    for (const FormButtonGroupRow& row : _groups)
        QTest::newRow(qPrintable(row.group)) << row;
}

void TestMainWindowForm::buttonGroupTable()
{
    QFETCH(FormButtonGroupRow, row);
    FormChecker(&_form->window).checkButtonGroup(row);
}

void TestMainWindowForm::completeness()
{
    // Qt's internal child names are passed so that the inner parts of Qt's widgets are not
    // reported as widgets missing from the tables.
    FormChecker(&_form->window).checkCompleteness(_widgets, _layouts, _groups, qtInternalNames);

    // Exactly one ZVSpinBox among all spin boxes.
    int custom = 0;
    // Counts every QSpinBox child that is a ZVSpinBox; a second one or none fails, and the next
    // check pins it to the force box.
    for (QSpinBox* box : _form->window.findChildren<QSpinBox*>())
        if (dynamic_cast<ZVSpinBox*>(box))
            ++custom;
    QCOMPARE(custom, 1);
    QVERIFY(dynamic_cast<ZVSpinBox*>(_form->ui.sbParameterAndruck));
}

void TestMainWindowForm::noBarsAndNoWarnings()
{
    // The guard exists before the form, so warnings printed during construction are caught; a
    // fresh form is built here because the shared one was constructed before any guard existed.
    WarningGuard guard;
    MainWindowForm form;
    QCOMPARE(guard.warnings(), QStringList());
    QVERIFY(!form.window.findChild<QMenuBar*>());
    QVERIFY(!form.window.findChild<QStatusBar*>());
    QVERIFY(!form.window.findChild<QToolBar*>());
}

void TestMainWindowForm::windowName_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    // A null name falls back to "MainWindow"; a given name is used unchanged.
    QTest::newRow("unnamed") << QString() << QStringLiteral("MainWindow");
    QTest::newRow("named") << QStringLiteral("X") << QStringLiteral("X");
}

void TestMainWindowForm::windowName()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    MainWindowForm form(given);
    QCOMPARE(form.window.objectName(), expected);
}

void TestMainWindowForm::frame()
{
    MainWindowForm form;
    QCOMPARE(form.window.size(), QSize(873, 894));
    QCOMPARE(form.window.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(form.window.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    QVERIFY(form.window.centralWidget());
    QCOMPARE(form.window.centralWidget()->objectName(), QStringLiteral("centralwidget"));
    // The quit button must be neither default nor auto-default.
    QVERIFY(!form.ui.btnBeenden->isDefault());
    QVERIFY(!form.ui.btnBeenden->autoDefault());
}

void TestMainWindowForm::tabs()
{
    MainWindowForm form;
    QTabWidget* tabs = form.ui.twMain;
    // Pages are checked by object name in order, so a reordered or renamed page fails here.
    QCOMPARE(tabs->count(), 4);
    const QStringList pages = {QStringLiteral("tabAllgemein"), QStringLiteral("tabOptionen"),
                               QStringLiteral("tabObjektauswahl"), QStringLiteral("tabPlotter")};
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(tabs->widget(i)->objectName(), pages.at(i));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->elideMode(), Qt::ElideRight);
    QVERIFY(!tabs->usesScrollButtons());
    QVERIFY(!tabs->documentMode());
    QVERIFY(!tabs->tabsClosable());
}

void TestMainWindowForm::comboStart()
{
    MainWindowForm form;
    // These combo boxes must start with no items; QVERIFY2 reports the name of a box the form
    // lacks.
    for (const char* name : {"cbAusgabegeraet", "cbSprache", "cbWerkzeugauswahl", "cbParameterLinientyp",
                             "cbParameterFuerWerkzeugwahl", "cbParameterFuerLinientyp"}) {
        QComboBox* box = form.find<QComboBox>(name);
        QVERIFY2(box, name);
        QCOMPARE(box->count(), 0);
    }
    // Boxes the form fills itself, with their item counts; each must start on its first item.
    const QList<QPair<const char*, int>> filled = {{"cbMaterial", 4}, {"cbParameterFuerMediumVorauswahl", 4},
                                                   {"cbPositionLage", 4}, {"cbPositionRotation", 4},
                                                   {"cbEntgitternQualitaet", 2}};
    for (const auto& [name, count] : filled) {
        QComboBox* box = form.find<QComboBox>(name);
        QVERIFY2(box, name);
        QCOMPARE(box->count(), count);
        QCOMPARE(box->currentIndex(), 0);
    }
}

void TestMainWindowForm::previewGroupIsEmpty()
{
    MainWindowForm form;
    // The group must have neither a layout nor any child widget.
    QCOMPARE(form.ui.grpBoxLayout->layout(), static_cast<QLayout*>(nullptr));
    QVERIFY(form.ui.grpBoxLayout->findChildren<QWidget*>().isEmpty());
}

void TestMainWindowForm::values_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QVariant>("start");     // invalid: the form's start value
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("expected");

    const QVariant none;
    // Force box rows: from 998 one step up stops at 1000 and from 3 one step down stops at 0, so
    // steps clamp rather than overshoot. From 500 a page moves by 10 and a wheel notch by 5,
    // unlike the 50 a plain box with step 5 pages by (plainSpinBoxPagesByItsStep).
    QTest::newRow("force 998 up") << "sbParameterAndruck" << QVariant(998) << "up" << 1000.0;
    QTest::newRow("force 3 down") << "sbParameterAndruck" << QVariant(3) << "down" << 0.0;
    QTest::newRow("force 500 page up") << "sbParameterAndruck" << QVariant(500) << "pageup" << 510.0;
    QTest::newRow("force 500 page down") << "sbParameterAndruck" << QVariant(500) << "pagedown" << 490.0;
    QTest::newRow("force 500 wheel up") << "sbParameterAndruck" << QVariant(500) << "wheelup" << 505.0;
    QTest::newRow("force 500 wheel down") << "sbParameterAndruck" << QVariant(500) << "wheeldown" << 495.0;
    QTest::newRow("force 1000 up stays") << "sbParameterAndruck" << QVariant(1000) << "up" << 1000.0;
    // "set:" rows write a value outside the range and expect the clamped bound, e.g. 2000000
    // becomes the height maximum 1000000 and 0 copies becomes 1.
    QTest::newRow("material height") << "sbMaterialgroesseHoehe" << none << "set:2000000" << 1000000.0;
    QTest::newRow("material width") << "sbMaterialgroesseBreite" << none << "set:20000" << 10000.0;
    QTest::newRow("copies across") << "sbKopienHorzOderAnzahl" << none << "set:0" << 1.0;
    QTest::newRow("copies down") << "sbKopienVert" << none << "set:0" << 1.0;
    QTest::newRow("speed") << "sbParameterGeschwindigkeit" << none << "set:5000" << 999.0;
    QTest::newRow("passes") << "sbParameterDurchgaenge" << none << "set:500" << 100.0;
    QTest::newRow("overcut angle") << "sbEntgitternUeberschnittWinkel" << none << "set:500" << 179.0;
    // "none" only reads the start value; values() also checks that this box starts disabled.
    QTest::newRow("segment height start") << "sbObjektauswahlSegmenthoehe" << none << "none" << 500.0;
    QTest::newRow("segment height low") << "sbObjektauswahlSegmenthoehe" << none << "set:50" << 100.0;
    QTest::newRow("segment height high") << "sbObjektauswahlSegmenthoehe" << none << "set:20000" << 10000.0;
    // "step:" rows call stepBy directly; the expected -0.01 and 0.001 fix the start value, step
    // size and decimals together.
    QTest::newRow("mark x step down") << "dsbPMXK" << none << "step:-1" << -0.01;
    QTest::newRow("mark x low") << "dsbPMXK" << none << "set:-20" << -10.0;
    QTest::newRow("mark x high") << "dsbPMXK" << none << "set:20" << 10.0;
    QTest::newRow("mark y step down") << "dsbPMYK" << none << "step:-1" << -0.01;
    QTest::newRow("mark y low") << "dsbPMYK" << none << "set:-20" << -10.0;
    QTest::newRow("mark y high") << "dsbPMYK" << none << "set:20" << 10.0;
    QTest::newRow("offset correction step") << "sbWerkzeugauswahlOffsetKorrektur" << none << "step:1" << 0.001;
    // For these boxes neither an up key nor typing "5" moves the value off its start (100, or 0
    // for the plotter speed).
    QTest::newRow("percent width up") << "sbJobgroesseProzentBreite" << none << "up" << 100.0;
    QTest::newRow("percent width typed") << "sbJobgroesseProzentBreite" << none << "type:5" << 100.0;
    QTest::newRow("percent height up") << "sbJobgroesseProzentHoehe" << none << "up" << 100.0;
    QTest::newRow("percent height typed") << "sbJobgroesseProzentHoehe" << none << "type:5" << 100.0;
    QTest::newRow("plotter speed up") << "sbAktuelleEinstellungenGeschwindigkeit" << none << "up" << 0.0;
    QTest::newRow("plotter speed typed") << "sbAktuelleEinstellungenGeschwindigkeit" << none << "type:5" << 0.0;
    // The plotter force box keeps 600 and 1000 and clamps 1200 to 1000.
    QTest::newRow("plotter force 600") << "sbAktuelleEinstellungenAndruck" << none << "set:600" << 600.0;
    QTest::newRow("plotter force 1000") << "sbAktuelleEinstellungenAndruck" << none << "set:1000" << 1000.0;
    QTest::newRow("plotter force 1200") << "sbAktuelleEinstellungenAndruck" << none << "set:1200" << 1000.0;
}

void TestMainWindowForm::values()
{
    QFETCH(QString, object);
    QFETCH(QVariant, start);
    QFETCH(QString, action);
    QFETCH(double, expected);

    MainWindowForm form;
    // Looked up by name as QAbstractSpinBox, so integer and double boxes take the same path.
    auto* box = form.window.findChild<QAbstractSpinBox*>(object);
    QVERIFY(box);
    // An invalid start leaves the form's own value in place.
    if (start.isValid())
        box->setProperty("value", start);

    // The text after the first colon; it is empty for actions that have none.
    const QString argument = action.section(QLatin1Char(':'), 1);
    if (action == QLatin1String("up"))
        QTest::keyClick(box, Qt::Key_Up);
    else if (action == QLatin1String("down"))
        QTest::keyClick(box, Qt::Key_Down);
    else if (action == QLatin1String("pageup"))
        QTest::keyClick(box, Qt::Key_PageUp);
    else if (action == QLatin1String("pagedown"))
        QTest::keyClick(box, Qt::Key_PageDown);
    else if (action.startsWith(QLatin1String("wheel"))) {
        // 120 is one standard wheel notch. The event is built at the box's centre with the
        // matching global position and sent synchronously, so the value has already changed when
        // sendEvent returns.
        const int delta = action == QLatin1String("wheelup") ? 120 : -120;
        const QPointF at(box->width() / 2, box->height() / 2);
        QWheelEvent wheel(at, box->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
    } else if (action.startsWith(QLatin1String("set:")))
        box->setProperty("value", argument.toDouble());
    else if (action.startsWith(QLatin1String("step:")))
        box->stepBy(argument.toInt());
    else if (action.startsWith(QLatin1String("type:")))
        QTest::keyClicks(box, argument);
    else
        QCOMPARE(action, QStringLiteral("none"));

    // QCOMPARE on doubles compares fuzzily, so -0.01 and 0.001 match despite binary rounding.
    QCOMPARE(boxValue(box).toDouble(), expected);
    if (object == QLatin1String("sbObjektauswahlSegmenthoehe") && action == QLatin1String("none"))
        QVERIFY(!box->isEnabled());
}

void TestMainWindowForm::forceBoxStepSignalsOnce()
{
    MainWindowForm form;
    QSpinBox* force = form.ui.sbParameterAndruck;
    // From the start value 0, one stepBy(1) must land on 5 and emit valueChanged exactly once,
    // with 5, so no intermediate value is signalled.
    QCOMPARE(force->value(), 0);
    QSignalSpy changed(force, QOverload<int>::of(&QSpinBox::valueChanged));
    force->stepBy(1);
    QCOMPARE(force->value(), 5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 5);
}

void TestMainWindowForm::forceBoxAtIntLimits()
{
    // A bare ZVSpinBox over the full int range. From INT_MAX - 2 a step up must stop at INT_MAX
    // and stay there, and from INT_MIN + 2 a step down must stop at INT_MIN, so step arithmetic
    // near the limits must not wrap around.
    ZVSpinBox box;
    box.setRange(INT_MIN, INT_MAX);
    box.setValue(INT_MAX - 2);
    QTest::keyClick(&box, Qt::Key_Up);
    QCOMPARE(box.value(), INT_MAX);
    QTest::keyClick(&box, Qt::Key_Up);
    QCOMPARE(box.value(), INT_MAX);
    box.setValue(INT_MIN + 2);
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(box.value(), INT_MIN);
    box.stepBy(-1);
    QCOMPARE(box.value(), INT_MIN);
    // The box keeps QSpinBox as its meta-object class name, which is why the checker matches it
    // with dynamic_cast.
    QCOMPARE(QString::fromLatin1(box.metaObject()->className()), QStringLiteral("QSpinBox"));
}

void TestMainWindowForm::plainSpinBoxPagesByItsStep()
{
    // What the force box must not do: a plain box with step 5 pages by 50.
    QSpinBox plain;
    // Qt pages by ten single steps: 500 + 10 × 5 = 550.
    plain.setRange(0, 1000);
    plain.setSingleStep(5);
    plain.setValue(500);
    QTest::keyClick(&plain, Qt::Key_PageUp);
    QCOMPARE(plain.value(), 550);
}

void TestMainWindowForm::deviceFieldSelectable()
{
    MainWindowForm form;
    QLineEdit* device = form.ui.leAktuelleEinstellungenGeraet;
    // The field is read-only, yet its text can still be selected in full; typing "x" must leave
    // the text unchanged.
    QVERIFY(device->isReadOnly());
    device->setText(QStringLiteral("ABC"));
    device->selectAll();
    QCOMPARE(device->selectedText(), QStringLiteral("ABC"));
    QTest::keyClicks(device, QStringLiteral("x"));
    QCOMPARE(device->text(), QStringLiteral("ABC"));
}

void TestMainWindowForm::radiosAtStart()
{
    MainWindowForm form;
    QStringList checked;
    // Every button is scanned, check boxes included. Sorting makes the comparison independent of
    // child order, so exactly these two buttons, and no others, start checked.
    for (QAbstractButton* b : form.window.findChildren<QAbstractButton*>())
        if (b->isChecked())
            checked.append(b->objectName());
    checked.sort();
    QCOMPARE(checked, (QStringList{QStringLiteral("rbEndpositionStartposition"),
                                   QStringLiteral("rbObjektauswahlAuswahlNachEbenen")}));
}

void TestMainWindowForm::plotterOnlyGroupsAreIndependent()
{
    MainWindowForm form;
    // Two of them are not enabled, so they are checked directly rather than clicked.
    form.ui.rbNurImPlotterMediumAbrollenEin->setChecked(true);
    form.ui.rbNurImPlotterKantenglaettenAus->setChecked(true);
    // Rolle and then Blatt are set in the same group, so only Blatt must stay checked. The choices
    // in the other two groups stay set, which shows the three groups do not affect one another.
    form.ui.rbNurImPlotterMedientypRolle->setChecked(true);
    form.ui.rbNurImPlotterMedientypBlatt->setChecked(true);

    QVERIFY(form.ui.rbNurImPlotterMedientypBlatt->isChecked());
    QVERIFY(!form.ui.rbNurImPlotterMedientypRolle->isChecked());
    QVERIFY(!form.ui.rbNurImPlotterMediumtypRand->isChecked());
    QVERIFY(form.ui.rbNurImPlotterMediumAbrollenEin->isChecked());
    QVERIFY(!form.ui.rbNurImPlotterMediumAbrollenAus->isChecked());
    QVERIFY(form.ui.rbNurImPlotterKantenglaettenAus->isChecked());
    QVERIFY(!form.ui.rbNurImPlotterKantenglaettenEin->isChecked());

    // Each of the three groups must be exclusive and owned by the window.
    for (QButtonGroup* group : {form.ui.buttonGroup, form.ui.buttonGroup_2, form.ui.buttonGroup_3}) {
        QVERIFY(group->exclusive());
        QCOMPARE(group->parent(), static_cast<QObject*>(&form.window));
    }
    // Qt gives automatic ids counting down from -2 in the order buttons are added, so these ids
    // pin the order of the buttons within each group.
    QCOMPARE(form.ui.buttonGroup->id(form.ui.rbNurImPlotterMediumAbrollenEin), -2);
    QCOMPARE(form.ui.buttonGroup->id(form.ui.rbNurImPlotterMediumAbrollenAus), -3);
    QCOMPARE(form.ui.buttonGroup_2->id(form.ui.rbNurImPlotterKantenglaettenAus), -2);
    QCOMPARE(form.ui.buttonGroup_2->id(form.ui.rbNurImPlotterKantenglaettenEin), -3);
    QCOMPARE(form.ui.buttonGroup_3->id(form.ui.rbNurImPlotterMedientypBlatt), -2);
    QCOMPARE(form.ui.buttonGroup_3->id(form.ui.rbNurImPlotterMediumtypRand), -3);
    QCOMPARE(form.ui.buttonGroup_3->id(form.ui.rbNurImPlotterMedientypRolle), -4);
}

void TestMainWindowForm::objectChoiceRadiosApartFromListing()
{
    MainWindowForm form;
    // Clicking NurMarkierte must leave AuswahlNachEbenen checked, so the two are not in one
    // exclusive set; AlleObjekte stays unchecked.
    form.ui.rbObjektauswahlNurMarkierte->click();
    QVERIFY(form.ui.rbObjektauswahlNurMarkierte->isChecked());
    QVERIFY(form.ui.rbObjektauswahlAuswahlNachEbenen->isChecked());
    QVERIFY(!form.ui.rbObjektauswahlAlleObjekte->isChecked());
}

void TestMainWindowForm::inchRadiosExcludeEachOther()
{
    MainWindowForm form;
    // The checked state of every button on the tab, keyed by object name, taken before the clicks.
    QMap<QString, bool> before;
    for (QAbstractButton* b : form.ui.tabAllgemein->findChildren<QAbstractButton*>())
        before.insert(b->objectName(), b->isChecked());
    form.ui.rb12Inch->click();
    QVERIFY(form.ui.rb12Inch->isChecked());
    // Clicking 24 after 12 must uncheck 12.
    form.ui.rb24Inch->click();
    QVERIFY(!form.ui.rb12Inch->isChecked());
    QVERIFY(form.ui.rb24Inch->isChecked());
    // Every other button on the tab must keep its earlier state, so the pair's exclusion reaches
    // no other button.
    for (QAbstractButton* b : form.ui.tabAllgemein->findChildren<QAbstractButton*>())
        if (b != form.ui.rb12Inch && b != form.ui.rb24Inch)
            QCOMPARE(b->isChecked(), before.value(b->objectName()));
}

QTEST_MAIN(TestMainWindowForm)
#include "tst_mainwindowform.moc"
