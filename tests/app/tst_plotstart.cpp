// The plot start: stores the selection, runs the job dialog until it ends and deletes it.

#include "app/plotstart.h"
#include "model/blade.h"
#include "model/document.h"
#include "model/material.h"
#include "output/jobrun/jobactivity.h"
#include "output/jobrun/statusdialog.h"
#include "support/jobrunfixture.h"
#include "support/plotterrig.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QThread>

class TestPlotStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void withoutPlotterNothingHappens();
    void runsTheJobDialogAndDeletesIt();

private:
    static StatusDialog* findStatusDialog();
    // A one-layer job without stops, with material 7 and blade 3 chosen.
    static void prepare(Document& document, Material& material, Blade& blade);
};

// Logging of the zolvane categories is silenced. The organization and application names give
// QSettings a store of its own for this test.
void TestPlotStart::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    QCoreApplication::setOrganizationName(QStringLiteral("ZolvaneTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_plotstart"));
}

void TestPlotStart::init()
{
    // Clearing the settings before each test lets the checks tell whether the plot start wrote the
    // selection.
    QSettings().clear();
}

StatusDialog* TestPlotStart::findStatusDialog()
{
    // Returns the first StatusDialog among the top-level widgets, or nullptr when no job dialog is
    // open.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<StatusDialog*>(widget))
            return dialog;
    }
    return nullptr;
}

void TestPlotStart::prepare(Document& document, Material& material, Blade& blade)
{
    // A layer job with one layer and without stops.
    buildLayerJob(document, 1, false);
    material.setId(7);
    blade.setId(3);
    // The document only points at the caller's material and blade, so the ids 7 and 3 are what a
    // plot start can store.
    document._currentMaterial = &material;
    document._currentBlade = &blade;
}

void TestPlotStart::withoutPlotterNothingHappens()
{
    Document document;
    Material material;
    Blade blade;
    prepare(document, material, blade);
    int runs = 0;
    // Counts the starts of a job run: each change to running adds 1, each change to not running
    // adds 0.
    QMetaObject::Connection counter = connect(JobActivity::instance(), &JobActivity::runningChanged,
                                              this, [&runs](bool running) { runs += running; });

    // With no plotter, the plot start must start no run, open no dialog and store no selection.
    startPlot(&document, nullptr);

    disconnect(counter);
    QCOMPARE(runs, 0);
    QVERIFY(!findStatusDialog());
    QSettings settings;
    QVERIFY(!settings.contains(QStringLiteral("SelectedMaterialID")));
    QVERIFY(!settings.contains(QStringLiteral("SelectedBladeID")));
}

void TestPlotStart::runsTheJobDialogAndDeletesIt()
{
    PlotterRig rig;
    Document document;
    Material material;
    Blade blade;
    prepare(document, material, blade);

    QPointer<StatusDialog> dialog;
    QPointer<QThread> documentThread;
    QPointer<QThread> plotterThread;
    bool sawDialog = false;
    QVariant materialAtStart;
    QVariant bladeAtStart;
    // At the moment the run starts, this keeps guarded pointers to the dialog and its two threads
    // and reads the stored selection.
    QMetaObject::Connection watcher = connect(
        JobActivity::instance(), &JobActivity::runningChanged, this, [&](bool running) {
            if (!running)
                return;
            dialog = findStatusDialog();
            if (dialog) {
                sawDialog = true;
                documentThread = dialog->documentThread();
                plotterThread = dialog->plotterThread();
            }
            QSettings settings;
            materialAtStart = settings.value(QStringLiteral("SelectedMaterialID"));
            bladeAtStart = settings.value(QStringLiteral("SelectedBladeID"));
        });
    rig.startRecording();

    // startPlot is expected to return only after the job dialog has ended.
    startPlot(&document, rig.plotter());

    disconnect(watcher);
    QCOMPARE(materialAtStart.toInt(), 7);
    QCOMPARE(bladeAtStart.toInt(), 3);
    QVERIFY(sawDialog);
    // The guarded pointers are null, so the dialog and both of its threads were deleted by the
    // time startPlot returned.
    QVERIFY(dialog.isNull());
    QVERIFY(documentThread.isNull());
    QVERIFY(plotterThread.isNull());
    QVERIFY(!findStatusDialog());
    QVERIFY(!rig.received().isEmpty());
    // The plotter was written to, and every open was matched by a close.
    QCOMPARE(rig.opens(), rig.closes());
}

QTEST_MAIN(TestPlotStart)
#include "tst_plotstart.moc"
