// Tab moves the focus in the order a person reads the window or dialog: group by group, top to
// bottom, left to right within a row. Read from the focus chain of the real widgets.

#include "mainwindowrig.h"

#include "app/aboutdialog.h"
#include "app/newmaterialdialog.h"
#include "app/passermarkendialog.h"
#include "app/preview.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The name of the form widget a widget of the chain belongs to: inner widgets (a spin box's
// line edit, a tab widget's bar and its scroll buttons) stand for their owner; an unnamed button
// for its text.
QString ownerName(const QWidget* widget)
{
    if (widget->parentWidget() && qobject_cast<const QTabBar*>(widget->parentWidget()))
        widget = widget->parentWidget();
    if (widget->objectName().isEmpty()) {
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            return button->text();
    }
    while (widget->parentWidget()
           && (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_"))))
        widget = widget->parentWidget();
    return widget->objectName();
}

// The widgets Tab can reach, in the order of the focus chain, from start round to start. Widgets
// not shown at the moment (pages of a tab widget, buttons for some states only) count as they
// will be.
QStringList tabChain(QWidget* start)
{
    QStringList names;
    QWidget* widget = start;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) {
            const QString name = ownerName(widget);
            if (names.isEmpty() || names.last() != name)
                names << name;
        }
        widget = widget->nextInFocusChain();
    } while (widget && widget != start);
    return names;
}

// The buttons of a button box from left to right.
QStringList buttonsLeftToRight(const QDialogButtonBox* box)
{
    QList<QAbstractButton*> buttons = box->buttons();
    std::sort(buttons.begin(), buttons.end(),
              [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (const QAbstractButton* button : buttons)
        texts << button->text();
    return texts;
}

} // namespace

class TestTabOrder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mainwindowrig::initProcess("tst_taborder"); }
    void forms_data();
    void forms();
};

void TestTabOrder::forms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("main window") << "MainWindow" << QStringList{
        // Ausgabegerät
        "cbAusgabegeraet", "btnRescan", "cbMaterial", "btnMaterialHinzufuegen", "btnMaterialEntfernen",
        "twMain",
        // Allgemein
        "sbMaterialgroesseBreite", "btnMaterialgroesseHoleWerte", "rb12Inch", "rb24Inch", "sbMaterialgroesseHoehe",
        "sbJobgroesseBreite", "sbJobgroesseProzentBreite",
        "sbJobgroesseHoehe", "btnJobgroesseAufOriginalgroesseZuruecksetzen", "sbJobgroesseProzentHoehe",
        "cbJobgroesseAnMaterialbreiteAnpassen", "cbJobgroesseProportional",
        "sbPositionRechts", "sbPositionUnten", "cbPositionLage", "cbPositionRotation", "cbPositionSpiegeln",
        "sbKopienHorzOderAnzahl", "sbKopienHorzAbstand", "sbKopienVert", "sbKopienVertAbstand",
        "cbKopienAutomatischVerteilen", "cbKopienGleicheAbstaende",
        "cbEntgitternEntgitterrahmen2", "sbEntgitternAbstand2",
        // Optionen
        "cbEntgitternEntgitterrahmen", "sbEntgitternAbstand", "cbEntgitternUeberschnitt",
        "sbEntgitternUeberschnittWert", "sbEntgitternUeberschnittWinkel", "cbEntgitternQualitaet",
        "rbEndpositionStartposition", "rbEndpositionHinterDemJob", "rbEndpositionLinksNebenDemJob",
        "sbEndpositionVorschubNachDemPlotten",
        "sbParameterGeschwindigkeit", "sbParameterAndruck", "cbParameterLinientyp", "sbParameterDurchgaenge",
        "sbParameterMusterlaenge", "cbWerkzeugauswahl", "sbWerkzeugauswahlOffsetKorrektur",
        "btnParameterSpeichernAktuelleEinstellungen", "btnParameterTestschnitt",
        "cbParameterPlottereinstellungenBenutzen", "cbParameterTestschnittEinAus",
        // Objektauswahl
        "lvObjektauswahl", "rbObjektauswahlAuswahlNachEbenen", "rbObjektauswahlAuswahlNachFarben",
        "cbObjektauswahlSegmentierung", "sbObjektauswahlSegmenthoehe", "cbObjektauswahlPauseZwischenEbenen",
        "cbPlotSheetCmd", "cbObjektauswahlUnterschiedlicheSchneideparameter",
        "cbParameterFuerMediumVorauswahl", "btnParameterFuerEintragNeuesMedium", "btnParameterFuerSpeichernMedium",
        "sbParameterFuerGeschwindigkeit", "sbParameterFuerAndruck", "sbParameterFuerDurchgaenge",
        "sbParameterFuerMusterlaenge", "cbParameterFuerWerkzeugwahl", "cbParameterFuerLinientyp",
        "rbObjektauswahlAlleObjekte", "rbObjektauswahlNurMarkierte", "cbObjektauswahlPassermarkenBenutzen",
        "cbObjektauswahlJobgroesseAnAuswahlAnspassen", "dsbPMXK", "dsbPMYK",
        // Plotter
        "leAktuelleEinstellungenGeraet", "leAktuelleEinstellungenFirmware",
        "sbAktuelleEinstellungenGeschwindigkeit", "sbAktuelleEinstellungenAndruck",
        "sbAktuelleEinstellungenOffset", "sbAktuelleEinstellungenQualitaet",
        "rbNurImPlotterMediumAbrollenEin", "rbNurImPlotterMediumAbrollenAus",
        "rbNurImPlotterKantenglaettenEin", "rbNurImPlotterKantenglaettenAus",
        "rbNurImPlotterMedientypRolle", "rbNurImPlotterMedientypBlatt", "rbNurImPlotterMediumtypRand",
        "cbWeitereFunktionenMesserInitialisierung", "btnWeitereFunktionenStartVirtuellenMonitor",
        "btnWeitereFunktionenLadeInterneEinstellungen",
        // the preview beside the column, then the bottom bar
        "preview",
        "cbSprache", "btnLoad", "btnSave", "btTestData", "btnInformation", "btnPlotten", "btnBeenden"};
    QTest::newRow("new-material dialog") << "NewMaterialDialog" << QStringList{
        "leName", "sbGeschwindigkeit", "sbAndruck", "sbDurchgaenge", "cbBlade"};
    QTest::newRow("registration-mark dialog") << "PassermarkenDialog" << QStringList{
        "spinBoxLaenge", "spinBoxStrichstaerke", "spinBoxAbstand",
        "checkBoxUseHorSegMarks", "spinBoxXStep", "checkBoxUseVertSegMarks", "spinBoxYStep",
        "pushButtonMarkenEntfernen", "pushButtonMarkenSetzen", "pushButtonCancel"};
    QTest::newRow("about dialog") << "AboutDialog" << QStringList{"btnUninstallLibUSB", "pushButton"};
}

void TestTabOrder::forms()
{
    QFETCH(QString, form);
    QFETCH(QStringList, expected);
    MainWindowRig rig;
    std::unique_ptr<QWidget> dialog;
    QWidget* window = nullptr;
    if (form == QLatin1String("MainWindow")) {
        rig.create(mainwindowrig::rectangleTransferText());
        rig.window()->preview()->setObjectName(QStringLiteral("preview"));
        window = rig.window();
    } else if (form == QLatin1String("NewMaterialDialog")) {
        dialog.reset(new NewMaterialDialog);
        window = dialog.get();
    } else if (form == QLatin1String("PassermarkenDialog")) {
        dialog.reset(new PassermarkenDialog);
        window = dialog.get();
    } else {
        dialog.reset(new AboutDialog);
        window = dialog.get();
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A button box orders its buttons as it lays them out.
    if (auto* box = window->findChild<QDialogButtonBox*>())
        expected << buttonsLeftToRight(box);
    QWidget* first = window->findChild<QWidget*>(expected.first());
    QVERIFY(first);
    if (first->focusProxy())
        first = first->focusProxy();
    QCOMPARE(tabChain(first).join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
}

QTEST_MAIN(TestTabOrder)
#include "tst_taborder.moc"
