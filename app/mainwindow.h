#pragma once

#include <QMainWindow>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "model/transferlimits.h"

class Document;
class Plotter;
class Plotterpool;
class Preview;
class QCloseEvent;
class QListWidgetItem;
class QShowEvent;
class Ui_MainWindow;

// The program's main window: owns the job's Document, binds every job setting of its form to
// it in both directions, lists the connected plotters and binds the chosen one, and holds the
// preview. The slots are split by concern over mainwindow*.cpp.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // data: the lines of a transfer text, or (isSvg) one element holding the whole SVG text.
    MainWindow(const QStringList& data, bool isSvg, QWidget* parent = nullptr);
    // The same, taking the lines over: the import simplifies them without copies and drops each
    // once read.
    MainWindow(QStringList&& data, bool isSvg, QWidget* parent = nullptr);
    ~MainWindow() override;

    Document* document() const { return _document; }
    // The element limit the SVG data was over (its artwork then left empty), else None.
    TransferLimit importLimit() const { return _importLimit; }
    Plotter* boundPlotter() const { return _boundPlotter; }
    Preview* preview() const { return _preview; }
    Ui_MainWindow* form() const { return _ui; }
    // False while the window writes Document values into its widgets.
    bool isReady() const { return _ready; }
    // Test hook: sets or clears the ready flag, as a refresh of the widgets would.
    void setReadyForTests(bool ready);
    // Where the next test figure starts (plotter units along the second coordinate).
    int testCutPosition() const { return _testCutOffset; }

    // The per-user presets file.
    QString PresetsFilePath() const;
    void FitPreviewToMaterial();
    void FillObjectSelectionList();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    // construction, first show, closing (mainwindow.cpp)
    void delayedShowEvent();
    void onBtnBeendenClicked();
    void niy();

    // plot start, test cut, dump, About, material list editing (mainwindow_actions.cpp)
    void onBtnPlottenClicked();
    void onBtnInformationClicked();
    void onBtnMaterialHinzufuegenClicked();
    void onBtnMaterialEntfernenClicked();
    void onBtnParameterSpeichernAktuelleEinstellungenClicked();
    void onBtnParameterTestschnittClicked();
    void onBtnTestDataClicked();

    // job settings (mainwindow_bindings.cpp)
    void onDocumentDataChanged();
    void onSbMaterialgroesseBreiteValueChanged(int value);
    void onSbMaterialgroesseHoeheValueChanged(int value);
    void onSbJobgroesseBreiteValueChanged(int value);
    void onSbJobgroesseHoeheValueChanged(int value);
    void onSbJobgroesseProzentBreiteValueChanged(double value);
    void onSbJobgroesseProzentHoeheValueChanged(double value);
    void onBtnJobgroesseAufOriginalgroesseZuruecksetzenClicked();
    void onCbJobgroesseAnMaterialbreiteAnpassenToggled(bool on);
    void onCbJobgroesseProportionalToggled(bool checked);
    void onSbPositionRechtsValueChanged(int value);
    void onSbPositionUntenValueChanged(int value);
    void onCbPositionLageIndexChanged(int index);
    void onCbPositionRotationIndexChanged(int index);
    void onCbPositionSpiegelnToggled(bool checked);
    void onSbKopienHorzOderAnzahlValueChanged(int value);
    void onSbKopienHorzAbstandValuechanged(int value);
    void onSbKopienVertValueChanged(int value);
    void onSbKopienVertAbstandValueChanged(int value);
    void onCbKopienAutomatischVerteilenToggled(bool on);
    void onCbKopienGleicheAbstaendeToggled(bool checked);
    void onCbEntgitternEntgitterrahmenToggled(bool checked);
    void onSbEntgitternEntgitterrahmenAbstandValueChanged(int value);
    void onCbEntgitternUeberschnittToggled(bool checked);
    void onSbEntgitternUeberschnittWertValueChanged(int value);
    void onSbEntgitternUeberschnittWinkelChanged(int value);
    void onCbEntgitternQualitaetIndexChanged(int index);
    void onRbEndpositionStartpositionClicked();
    void onRbEndpositionHinterDemJobClicked();
    void onRbEndpositionLinksNebenDemJobClicked();
    void onSbEndpositionVorschubNachDemPlottenValueChanged(int value);
    void onSbParameterGeschwindigkeitValueChanged(int value);
    void onSbParameterAndruckValueChanged(int value);
    void onSbParameterDurchgaengeValueChanged(int value);
    void onCbParameterLinientypIndexChanged(int index);
    void onSbParameterMusterlaengeValueChanged(int value);
    void onCbParameterPlottereinstellungenBenutzenToggled(bool checked);
    void onCbParameterTestschnittEinAusToggled(bool on);
    void onSbWerkzeugauswahlOffsetKorrekturValueChanged(double value);
    void onCbObjektauswahlSegmentierungToggled(bool checked);
    void onSbObjektauswahlSegmenthoeheValueChanged(int value);
    void onCbObjektauswahlPauseZwischenEbenenToggled(bool checked);
    void onCbObjektauswahlUnterschiedlicheSchneideparameterToggled(bool checked);
    void onCbParameterFuerMediumVorauswahlIndexChanged(int index);
    void onBtnParameterFuerEintragNeuesMediumClicked();
    void onBtnParameterFuerSpeichernMediumClicked();
    void onSbParameterFuerGeschwindigkeitValueChanged(int value);
    void onSbParameterFuerAndruckValueChanged(int value);
    void onSbParameterFuerDurchgaengeValueChanged(int value);
    void onCbParameterFuerWerkzeugauswahlIndexChanged(int index);
    void onCbParameterFuerLinientypIndexChanged(int index);
    void onSbParameterFuerMusterlaengeValueChanged(int value);
    void onRbObjektauswahlAlleObjekteClicked();
    void onRbObjektauswahlNurMarkierteClicked();
    void onCbObjektauswahlPassermarkenBenutzenToggled(bool on);
    void onCbObjektauswahlJobgroesseAnAuswahlAnpassenToggled(bool checked);
    void onWeitereFunktionenMesserInitialisierung(bool checked);
    void onCbMesserInitialisierung(bool checked);
    void onRb12Inch(bool);
    void onRb24Inch(bool);
    void onCbPlotSheetCmdToggled(bool checked);
    void ondsbPassermarkenXKorrekturValueChanged(double value);
    void ondsbPassermarkenYKorrekturValueChanged(double value);

    // plotter list and plotter panel (mainwindow_plotters.cpp)
    void onPlotterAdded(Plotter* plotter);
    void onPlotterRemoved(Plotter* plotter);
    void UpdatePlotterInfos();
    void onCbAusgabegeraetIndexChanged(int index);
    void onPlotterConfigurationDataChanged();
    void onBtnRescanClicked();
    void onBtnMaterialgroesseHoleWerteClicked();
    void onRbNurImPlotterToggled(bool value);
    void onJobRunningChanged(bool running);

    // object selection, job files, material, tool, language (mainwindow_selection.cpp)
    void onRbObjektauswahlAuswahlNachEbenenClicked();
    void onRbObjektauswahlAuswahlNachFarbenClicked();
    void onLvObjektauswahlCurrentRowChanged(int value);
    void onLvObjektauswahlItemChanged(QListWidgetItem* item);
    void onBtnLoadClicked();
    void onBtnSaveClicked();
    void onCbMaterialIndexChanged(int index);
    void onCbWerkzeugauswahlWerkzeugIndexChanged(int index);
    void onCbSpracheIndexChanged(int index);
    // The user chose a language in the box: only this stores it.
    void onCbSpracheActivated(int index);
    void onLanguageChangedDone();

private:
    // Clears the ready flag while it lives and then restores the state it found, so that a
    // nested refresh leaves a cleared flag cleared.
    class ReadyGuard
    {
    public:
        explicit ReadyGuard(bool& flag) : _flag(flag), _previous(flag) { _flag = false; }
        ~ReadyGuard() { _flag = _previous; }
        ReadyGuard(const ReadyGuard&) = delete;
        ReadyGuard& operator=(const ReadyGuard&) = delete;

    private:
        bool& _flag;
        bool _previous;
    };

    void connectWidgets();
    // The fit of "An Materialbreite anpassen": proportional, and the widest whole job width at
    // which the copies across fit the material's width and one copy its height. True when it
    // changed the job.
    bool fitJobToMaterial();
    // Enables every control whose use depends on another setting as the Document's values say,
    // the plot and test-cut buttons included, with a tooltip naming why a button is off.
    void applyDependentStates();
    void applyPlotButtonStates();
    // The device box's current entry exports a cut file instead of plotting.
    bool isCutFileEntryCurrent() const;
    void UpdateNoPlotterEntry();
    void ShowPlotterSettings(Plotter* plotter);
    void WritePlotterOnlySettings(Plotter* plotter);
    void setPlotterOnlyRadios(Plotter* plotter);
    // Selects entry index of cbMaterial (or cbWerkzeugauswahl) without its slot, then applies
    // it as the slot does with the ready flag set.
    void applyMaterialEntry(int index);
    void applyBladeEntry(int index);
    // The language code of the language box's current entry ("de").
    QString windowLanguageCode() const;
    void showFileFailure(const QString& text, const QString& path, const QString& error);
    // After a job was loaded: applies the job's material, or keeps the one in use (false: the
    // material box lists none with the job's material UId).
    bool showJobMaterial();
    // After a material was removed: applies the entry now at position (the last one when
    // position is past the end), or shows that no material is left; stores the selection.
    void selectAfterRemoval(int position);
    // No material in use: an empty material box, the parameter group titled without one, the
    // remove and store buttons off. The values set stay.
    void leaveMaterial();
    // A material of the list by id, with the name the box shows for it.
    struct MaterialInUse
    {
        bool known = false;
        int id = 0;
        QString name;
    };
    MaterialInUse materialInUse() const;
    // Reloads the presets and refills the material and tool boxes from them, so that what other
    // windows changed shows. When material is no longer among them, says so (after head, when
    // given), naming it, and leaves it (leaveMaterial).
    void refreshMaterialList(const MaterialInUse& material, const QString& head);

    QTimer _deviceListTimer;
    QMutex _plotterListMutex;
    QList<Plotter*> _addedPlotters;
    QList<Plotter*> _removedPlotters;
    int _savedFrameWidth = 0;
    QTimer _languageTimer;
    Preview* _preview = nullptr;
    int _testCutOffset = 0;
    QString _savedLanguage;
    Ui_MainWindow* _ui = nullptr;
    bool _ready = true;
    bool _shown = false;
    bool _selectionRestored = false;   // the delayed step of the first show restored the selection
    Document* _document = nullptr;
    TransferLimit _importLimit = TransferLimit::None;
    Plotter* _boundPlotter = nullptr;
    bool _plotterUpdateDue = false;   // a device-list update waits for the job run to end
    QPointer<Plotterpool> _pool;      // the pool whose announcements arrive here
};
