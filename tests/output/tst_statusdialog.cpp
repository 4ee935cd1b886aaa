// The status dialog on its own: form, texts, timer and progress bar, without running threads.

#include "model/document.h"
#include "model/zvobjectcolor.h"
#include "output/jobrun/jobactivity.h"
#include "output/jobrun/statusdialog.h"
#include "output/usb/escapesettings.h"
#include "output/usb/plotter.h"
#include "support/plotterrig.h"
#include "support/treebuilder.h"
#include "output/jobrun/statusdialogform.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

// Checks StatusDialog built over a PlotterRig without running its threads: form layout and texts,
// the escape-settings flag, the layer and colour texts, the animation tick, the progress bar, and
// that construction alone starts nothing.
class TestStatusDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void escapeSettings_data();
    void escapeSettings();
    void positionTexts_data();
    void positionTexts();
    void timerTicks_data();
    void timerTicks();
    void progressBar_data();
    void progressBar();
    void constructAndDeleteWithoutShowing();
};

namespace {

void position(StatusDialog& dialog, int lastSegment, int nextSegment)
{
    // onPosition is reached by name through the meta-object; invokeMethod returns false, failing
    // the check, if no invokable method with that name and these two int arguments exists.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "onPosition", Q_ARG(int, lastSegment),
                                      Q_ARG(int, nextSegment)));
}

} // namespace

void TestStatusDialog::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
}

void TestStatusDialog::form()
{
    PlotterRig rig;
    Document document;
    StatusDialog dialog(&document, rig.plotter(), nullptr);
    // form() exposes the generated Ui_StatusDialog so the checks can reach its widgets directly.
    const Ui_StatusDialog* ui = dialog.form();

    QCOMPARE(dialog.objectName(), QStringLiteral("StatusDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Zolvane - Status"));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.isModal());
    // Equal minimum and maximum sizes fix the dialog at 412 by 302.
    QCOMPARE(dialog.minimumSize(), QSize(412, 302));
    QCOMPARE(dialog.maximumSize(), QSize(412, 302));
    // The animation timer runs from construction on, repeating every 350 ms.
    QVERIFY(dialog.animationTimer()->isActive());
    QCOMPARE(dialog.animationTimer()->interval(), 350);
    QVERIFY(!dialog.animationTimer()->isSingleShot());

    auto* grid = dialog.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    QCOMPARE(dialog.layout(), grid);

    // Expected grid position and spans of each named child; the class name comes from metaObject,
    // so a subclass would not match.
    struct Cell { const char* name; const char* className; int row, column, rowSpan, columnSpan; };
    const Cell cells[] = {
        {"frame", "QFrame", 0, 0, 1, 2},
        {"lblActualJob", "QLabel", 1, 0, 1, 2},
        {"pbActualJob", "QProgressBar", 2, 0, 1, 2},
        {"label_2", "QLabel", 3, 0, 1, 1},
        {"lblActualLayer", "QLabel", 4, 0, 1, 2},
        {"label", "QLabel", 5, 0, 1, 2},
        {"lblNextLayer", "QLabel", 6, 0, 1, 2},
        {"btnContinue", "QPushButton", 8, 0, 1, 1},
        {"buttonBox", "QDialogButtonBox", 8, 1, 1, 1},
    };
    // The grid holds exactly these nine items, so nothing else, not even a spacer item, is placed
    // in it.
    QCOMPARE(grid->count(), int(sizeof cells / sizeof cells[0]));
    for (const Cell& cell : cells) {
        QWidget* widget = dialog.findChild<QWidget*>(QLatin1String(cell.name));
        QVERIFY2(widget, cell.name);
        QCOMPARE(widget->metaObject()->className(), cell.className);
        const int index = grid->indexOf(widget);
        QVERIFY2(index >= 0, cell.name);
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, cell.row);
        QCOMPARE(column, cell.column);
        QCOMPARE(rowSpan, cell.rowSpan);
        QCOMPARE(columnSpan, cell.columnSpan);
    }
    // Row 7 stays empty in both columns, between the next-layer label and the buttons.
    for (int column = 0; column < 2; ++column)
        QVERIFY(!grid->itemAtPosition(7, column));

    QCOMPARE(ui->frame->frameShape(), QFrame::StyledPanel);
    QCOMPARE(ui->frame->frameShadow(), QFrame::Sunken);
    auto* frameLayout = ui->frame->findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout"));
    QVERIFY(frameLayout);
    QCOMPARE(ui->frame->layout(), frameLayout);
    QCOMPARE(frameLayout->indexOf(ui->lblMessage), 0);

    QCOMPARE(ui->lblMessage->text(), QStringLiteral("Plotdaten werden erzeugt"));
    QCOMPARE(ui->lblActualJob->text(), QStringLiteral("Aktueller Job"));
    QCOMPARE(ui->pbActualJob->value(), 0);
    QCOMPARE(ui->label_2->text(), QStringLiteral("Aktuelle Ebene/Farbe:"));
    QCOMPARE(ui->lblActualLayer->text(), QString());
    QCOMPARE(ui->label->text(), QStringLiteral("Nächste Ebene/Farbe:"));
    QCOMPARE(ui->lblNextLayer->text(), QString());
    QCOMPARE(ui->btnContinue->text(), QStringLiteral("Weiter ->"));
    // Continue starts disabled, and the button box offers only Cancel.
    QVERIFY(!ui->btnContinue->isEnabled());
    QCOMPARE(ui->buttonBox->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Cancel));
    QCOMPARE(ui->buttonBox->buttons().size(), 1);
}

void TestStatusDialog::escapeSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("vantor") << "Vantor 24" << true;
    QTest::newRow("vantor pro") << "VANTOR PRO 60" << false;
    QTest::newRow("ferrel pro") << "Ferrel Pro" << true;
    QTest::newRow("pro inside improv") << "improv-vantor" << false;
    QTest::newRow("no name") << "" << false;
}

void TestStatusDialog::escapeSettings()
{
    QFETCH(QString, name);
    QFETCH(bool, expected);
    QCOMPARE(useEscapeSettings(name), expected);

    PlotterRig rig(name);
    // The rig hands the name to its plotter, where the dialog reads it.
    QCOMPARE(rig.plotter()->name(), name);
    Document document;
    StatusDialog dialog(&document, rig.plotter(), nullptr);
    // The dialog must store useEscapeSettings' answer for the plotter's name in its pipe's
    // escapeSettings flag.
    QCOMPARE(dialog.pipe()->escapeSettings, expected);
}

void TestStatusDialog::positionTexts_data()
{
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("lastSegment");
    QTest::addColumn<int>("nextSegment");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("withArtwork");
    QTest::newRow("layers") << 2 << 0 << 1 << "Ebene 0: A" << "Ebene 1: B" << true;
    QTest::newRow("rgb entry") << 3 << 1 << 0 << "Farbe 1: Rot (RGB 255, 0, 0)"
                               << "Farbe 0: Grau (RGB 10, 20, 30)" << true;
    QTest::newRow("cmyk entry") << 3 << 2 << 1 << "Farbe 2: Cyan (CMYK 255, 0, 0, 0)"
                                << "Farbe 1: Rot (RGB 255, 0, 0)" << true;
    QTest::newRow("layer index outside") << 2 << 2 << -1 << "" << "" << true;
    QTest::newRow("colour index outside") << 3 << 3 << -1 << "" << "" << true;
    QTest::newRow("selection neither layers nor colours") << 0 << 0 << 1 << "" << "" << true;
    QTest::newRow("no artwork, layers") << 2 << 0 << 0 << "" << "" << false;
    QTest::newRow("no artwork, colours") << 3 << 0 << 0 << "" << "" << false;
}

void TestStatusDialog::positionTexts()
{
    QFETCH(int, selection);
    QFETCH(int, lastSegment);
    QFETCH(int, nextSegment);
    QFETCH(QString, actual);
    QFETCH(QString, next);
    QFETCH(bool, withArtwork);

    Document document;
    if (withArtwork) {
        TreeBuilder build(document);
        // Layer A holds colour (10, 20, 30) named Grau, and layer B holds red named Rot and a CMYK
        // cyan named Cyan; the rows expect them as colours 0, 1 and 2 and as layers 0 and 1.
        build.layer(QStringLiteral("A")).object(QColor(10, 20, 30)).rectangle(0, 0, 1, 1);
        build.currentEntry()->setName(QStringLiteral("Grau"));
        build.layer(QStringLiteral("B")).object(QColor(255, 0, 0)).rectangle(0, 0, 1, 1);
        build.currentEntry()->setName(QStringLiteral("Rot"));
        build.object(QColor::fromCmyk(255, 0, 0, 0)).rectangle(0, 0, 1, 1);
        build.currentEntry()->setName(QStringLiteral("Cyan"));
        QVERIFY(build.currentEntry()->isCMYK());
    }
    // Per the rows, selection 2 gives layer texts and 3 colour texts; any other value leaves both
    // labels empty.
    document._selection = selection;

    PlotterRig rig;
    StatusDialog dialog(&document, rig.plotter(), nullptr);
    // The segments index layers or colours; an index past the end or -1 yields an empty label, as
    // does a document without artwork.
    position(dialog, lastSegment, nextSegment);
    QCOMPARE(dialog.form()->lblActualLayer->text(), actual);
    QCOMPARE(dialog.form()->lblNextLayer->text(), next);
    // nextSegmentText must match the text put into the next-layer label.
    QCOMPARE(dialog.nextSegmentText(), next);
}

void TestStatusDialog::timerTicks_data()
{
    QTest::addColumn<bool>("continueEnabled");
    QTest::newRow("waiting for continue") << true;
    QTest::newRow("sending") << false;
}

void TestStatusDialog::timerTicks()
{
    QFETCH(bool, continueEnabled);

    Document document;
    // A temporary builder adds two layers; with the document's default selection the next label is
    // expected as "Ebene 1: B".
    TreeBuilder(document).layer(QStringLiteral("A")).layer(QStringLiteral("B"));
    PlotterRig rig;
    StatusDialog dialog(&document, rig.plotter(), nullptr);
    // Stopping the timer leaves only the ticks invoked below, so the dot count follows them
    // exactly.
    dialog.animationTimer()->stop();   // ticks are driven by hand below
    position(dialog, 0, 1);
    dialog.form()->btnContinue->setEnabled(continueEnabled);

    // Dots cycle 0, 1, 2, 3 and back to 0, starting at 0 on the first tick.
    const int dots[] = {0, 1, 2, 3, 0, 1};
    for (int dot : dots) {
        QVERIFY(QMetaObject::invokeMethod(&dialog, "onTimerTimeout"));
        QCOMPARE(dialog.form()->lblMessage->text(),
                 QStringLiteral("Plotdaten werden erzeugt") + QString(dot, QLatin1Char('.')));
        // While Continue is enabled the next-layer label blinks, blank on ticks with no dots;
        // while sending it stays shown.
        const bool blank = dot == 0 && continueEnabled;
        QCOMPARE(dialog.form()->lblNextLayer->text(),
                 blank ? QString() : QStringLiteral("Ebene 1: B"));
    }
}

void TestStatusDialog::progressBar_data()
{
    QTest::addColumn<double>("pos");
    QTest::addColumn<int>("value");
    QTest::newRow("half") << 0.5 << 50;
    // 0.999 gives 99, not 100: the fraction is scaled to percent and truncated, not rounded.
    QTest::newRow("truncated") << 0.999 << 99;
    QTest::newRow("zero") << 0.0 << 0;
}

void TestStatusDialog::progressBar()
{
    QFETCH(double, pos);
    QFETCH(int, value);
    PlotterRig rig;
    Document document;
    StatusDialog dialog(&document, rig.plotter(), nullptr);
    QVERIFY(QMetaObject::invokeMethod(&dialog, "setProgressBarPos", Q_ARG(double, pos)));
    QCOMPARE(dialog.form()->pbActualJob->value(), value);
}

void TestStatusDialog::constructAndDeleteWithoutShowing()
{
    PlotterRig rig;
    Document document;
    QSignalSpy activity(JobActivity::instance(), &JobActivity::runningChanged);
    // Counts taken before the dialog exists, so only what the dialog itself does is compared.
    const int transfersBefore = rig.transfers().size();
    const int opensBefore = rig.opens();
    {
        StatusDialog dialog(&document, rig.plotter(), nullptr);
        // A short event-loop wait lets any queued start-up work run before the threads are
        // checked.
        QTest::qWait(20);
        // A thread that is neither running nor finished was never started.
        QVERIFY(!dialog.documentThread()->isRunning());
        QVERIFY(!dialog.plotterThread()->isRunning());
        QVERIFY(!dialog.documentThread()->isFinished());
        QVERIFY(!dialog.plotterThread()->isFinished());
    }
    QCOMPARE(rig.transfers().size(), transfersBefore);
    QCOMPARE(rig.opens(), opensBefore);
    // No runningChanged signal, no open and no transfer: constructing and destroying the dialog
    // leaves the job machinery idle.
    QCOMPARE(activity.count(), 0);
    QVERIFY(!JobActivity::instance()->isRunning());
}

// QTEST_MAIN creates a full application object, which the dialog's widgets need.
QTEST_MAIN(TestStatusDialog)
#include "tst_statusdialog.moc"
