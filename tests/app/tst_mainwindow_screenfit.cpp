// The main window on the screen it opens on. Run offscreen (an 800 x 600 screen) and under Xvfb
// with a window manager at several screen sizes: on a screen too short for the window, the
// window takes the available height, its frame stays inside the available area, the settings
// column scrolls and every button of the bottom bar can be reached; on a large screen the
// window keeps the height of its size hint and nothing scrolls. Pictures of the whole screen,
// in German, English and French, are written for a person to look at.

#include "mainwindowrig.h"

#include "app/screenfit.h"
#include "app/translators.h"
#include "model/material.h"
#include "model/transfertext.h"
#include "model/zolvanepresets.h"
#include "support/clippedtexts.h"
#include "support/presetsfixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QWindow>

namespace {

// Whether the window must be shortened on a screen of this size, for the screens the test
// runs on; no entry for any other.
bool expectShortened(const QSize& screen, bool* known)
{
    static const QMap<QString, bool> table{
        {QStringLiteral("800x600"), true},     // the offscreen platform's screen
        {QStringLiteral("1280x720"), true},
        {QStringLiteral("1366x768"), true},
        {QStringLiteral("1536x864"), true},
        {QStringLiteral("1920x1080"), false},
        {QStringLiteral("1920x1200"), false},
    };
    const QString key = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    *known = table.contains(key);
    return table.value(key);
}

// The part of r across the screen's height where the screen is narrower than the window (the
// offscreen platform's screen); else the whole of r.
QRect checked(const QRect& r, const QRect& available, const QWidget* window)
{
    if (available.width() >= window->frameGeometry().width())
        return r;
    return QRect(available.left(), r.top(), qMin(r.width(), available.width()), r.height());
}

bool windowManagerRuns()
{
    return !qEnvironmentVariableIsEmpty("ZOLVANE_XVFB_WM")
           && QGuiApplication::platformName() != QLatin1String("offscreen");
}

// What keeps a person from reaching a button of the bottom bar: a button outside the screen's
// available area or cut by the window.
QStringList unreachableButtons(MainWindow* window)
{
    Ui_MainWindow* u = window->form();
    const QRect available = window->screen()->availableGeometry();
    QStringList out;
    if (!available.contains(checked(window->frameGeometry(), available, window)))
        out << QStringLiteral("frame %1,%2 %3x%4 outside the available %5x%6")
                   .arg(window->frameGeometry().x()).arg(window->frameGeometry().y())
                   .arg(window->frameGeometry().width()).arg(window->frameGeometry().height())
                   .arg(available.width()).arg(available.height());
    const QList<QWidget*> bar{u->cbSprache, u->btnLoad, u->btnSave, u->btnInformation, u->btnPlotten,
                              u->btnBeenden};
    for (QWidget* w : bar) {
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!w->isVisible() || !available.contains(checked(global, available, window)))
            out << w->objectName() + QStringLiteral(" outside the screen");
        else if (w->visibleRegion().boundingRect() != w->rect())
            out << w->objectName() + QStringLiteral(" cut by the window");
    }
    return out;
}

// Whether w is wholly in the visible part of the scroll area.
bool wholeInView(const QScrollArea* area, QWidget* w)
{
    return area->viewport()->rect().contains(QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()));
}

// Shows the window of rig (where it has none, a new one with a small job and the shipped
// translations) and waits until the window system has framed and placed it.
void showFramed(MainWindowRig& rig)
{
    if (!rig.window()) {
        loadTranslators(mainwindowrig::shippedQmFolder(), true);
        rig.create(mainwindowrig::rectangleTransferText());
    }
    rig.showAndWaitForScan();
    MainWindow* window = rig.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (windowManagerRuns()) {
        QTRY_VERIFY_WITH_TIMEOUT(window->frameGeometry().height() > window->height(), 5000);
    }
    // The fit that follows the framing shortens and moves the window once more.
    QTRY_COMPARE_WITH_TIMEOUT(unreachableButtons(window).join(QLatin1Char('\n')), QString(), 5000);
}

} // namespace

class TestMainWindowScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_screenfit"); }
    void fitsTheScreen();
    void tabScrollsTheColumnToTheFocus();
    void storeKeepsTheColumnWhereItIs();
    void pictures_data();
    void pictures();
    void longNamePicture();
};

void TestMainWindowScreenFit::fitsTheScreen()
{
    MainWindowRig rig;
    showFramed(rig);
    if (QTest::currentTestFailed())
        return;
    MainWindow* window = rig.window();
    Ui_MainWindow* u = rig.ui();
    auto* fit = window->findChild<ScreenFit*>();
    QVERIFY(fit);
    ColumnScrollArea* area = fit->area();
    QCOMPARE(u->frame_4->parentWidget(), area->viewport());

    bool known = false;
    const bool shortened = expectShortened(window->screen()->geometry().size(), &known);
    if (!known)
        QSKIP("no expectation for a screen of this size");
    QCOMPARE(fit->isShortened(), shortened);
    QCOMPARE(window->minimumHeight(), window->maximumHeight());
    QCOMPARE(unreachableButtons(window).join(QLatin1Char('\n')), QString());

    // The column keeps its width and is never cut at the side.
    QVERIFY(u->frame_4->width() >= u->frame_4->minimumSizeHint().width());
    QCOMPARE(area->viewport()->width(), u->frame_4->width());
    QScrollBar* bar = area->verticalScrollBar();
    if (!shortened) {
        // As without a scroll area: the window's own height, the whole column, no scroll bar.
        QCOMPARE(window->height(), window->sizeHint().height());
        QVERIFY(!bar->isVisible());
        QCOMPARE(area->width(), u->frame_4->width());
        QVERIFY(u->frame_4->height() >= u->frame_4->sizeHint().height());
        return;
    }
    const QRect available = window->screen()->availableGeometry();
    QCOMPARE(window->frameGeometry().height(), available.height());
    QVERIFY(bar->isVisible());
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(area->width(), u->frame_4->width() + bar->width());
    // Scrolled to its end, the column shows its last row.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const int tabsBottom = u->twMain->mapTo(area->viewport(), QPoint(0, u->twMain->height())).y();
    QVERIFY2(tabsBottom <= area->viewport()->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(tabsBottom).arg(area->viewport()->height())));
}

// Moving the focus with Tab to a row below the visible part of the column brings it into view.
void TestMainWindowScreenFit::tabScrollsTheColumnToTheFocus()
{
    MainWindowRig rig;
    showFramed(rig);
    if (QTest::currentTestFailed())
        return;
    MainWindow* window = rig.window();
    Ui_MainWindow* u = rig.ui();
    ColumnScrollArea* area = window->findChild<ScreenFit*>()->area();
    if (!area->verticalScrollBar()->isVisible())
        QSKIP("the screen has room for the whole column");
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The tallest page at the top of the column; the first widget Tab reaches there that is not
    // wholly in view, and the one before it.
    QTabWidget* tabs = u->twMain;
    int tallest = 0;
    for (int i = 1; i < tabs->count(); ++i) {
        if (tabs->widget(i)->sizeHint().height() > tabs->widget(tallest)->sizeHint().height())
            tallest = i;
    }
    tabs->setCurrentIndex(tallest);
    area->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    QWidget* column = area->widget();
    const auto shown = [area](QWidget* w) { return wholeInView(area, w); };
    QWidget* before = nullptr;
    QWidget* target = nullptr;
    for (QWidget* w = u->cbAusgabegeraet; w && column->isAncestorOf(w) && !target; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisible() || !w->isEnabled())
            continue;
        if (shown(w))
            before = w;
        else
            target = w;
    }
    QVERIFY(before);
    if (!target)
        QSKIP("every control of the column is in view: only its margin is cut off");
    before->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), before);
    QTest::keyClick(before, Qt::Key_Tab);
    QApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(shown(target));
    QVERIFY(area->verticalScrollBar()->value() > 0);
}

// "Parameter speichern" turns itself off once the values are stored; its focus goes to a control
// in view, and the column does not move.
void TestMainWindowScreenFit::storeKeepsTheColumnWhereItIs()
{
    ScopedAppData appData;
    QFile fixture(QStringLiteral(ZOLVANE_TEST_DATA_DIR "/presets.xml"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QVERIFY(appData.writePresets(fixture.readAll()));
    const auto restore = qScopeGuard([] { mainwindowrig::reloadFixturePresets(); });
    MainWindowRig rig;
    showFramed(rig);
    if (QTest::currentTestFailed())
        return;
    MainWindow* window = rig.window();
    Ui_MainWindow* u = rig.ui();
    ColumnScrollArea* area = window->findChild<ScreenFit*>()->area();
    QScrollBar* bar = area->verticalScrollBar();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    u->twMain->setCurrentWidget(u->tabOptionen);
    QPushButton* store = u->btnParameterSpeichernAktuelleEinstellungen;
    const auto shown = [area](QWidget* w) { return wholeInView(area, w); };
    // Once with the column at its top (or as far down as the button needs), once scrolled as far
    // as the button stays in view.
    for (bool scrolled : {false, true}) {
        u->sbParameterGeschwindigkeit->setValue(u->sbParameterGeschwindigkeit->value() + 1);
        QVERIFY(store->isEnabled());
        bar->setValue(0);
        if (!shown(store))
            area->ensureWidgetVisible(store);
        if (scrolled) {
            while (bar->value() < bar->maximum()) {
                bar->setValue(bar->value() + 1);
                if (!shown(store)) {
                    bar->setValue(bar->value() - 1);
                    break;
                }
            }
        }
        QApplication::processEvents();
        QVERIFY(shown(store));
        const int before = bar->value();
        QTest::mouseClick(store, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(!store->isEnabled());
        QCOMPARE(rig.usb().messages.count(), 0);
        QCOMPARE(bar->value(), before);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(shown(focus), qPrintable(focus->objectName()));
    }
}

void TestMainWindowScreenFit::pictures_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::newRow("de") << "German" << "de";
    QTest::newRow("en") << "English" << "en";
    QTest::newRow("fr") << "French" << "fr";
}

// The screen as a person sees it, each tab once at the top of the column and once scrolled to
// its end; no text cut, every button reachable.
void TestMainWindowScreenFit::pictures()
{
    QFETCH(QString, language);
    QFETCH(QString, code);
    const QStringList sample = readTransferFile(QStringLiteral(ZOLVANE_SAMPLES_DIR "/sample.zvj"));
    QVERIFY(!sample.isEmpty());
    MainWindowRig rig;
    QSettings().setValue(QStringLiteral("Language"), language);
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    rig.addPlotter();
    rig.create(sample);
    showFramed(rig);
    if (QTest::currentTestFailed())
        return;
    MainWindow* window = rig.window();
    QTRY_VERIFY(window->boundPlotter());
    QCOMPARE(rig.ui()->cbSprache->currentText(), language);
    QApplication::processEvents();
    QCOMPARE(unreachableButtons(window).join(QLatin1Char('\n')), QString());

    QScreen* screen = window->screen();
    const QString folder = screenshotFolder(qEnvironmentVariable(
        "ZOLVANE_SCREENSHOT_DIR", QDir::current().filePath(QStringLiteral("screenshots"))));
    QVERIFY(QDir().mkpath(folder));
    const QString size = QStringLiteral("%1x%2").arg(screen->geometry().width()).arg(screen->geometry().height());
    QScrollBar* bar = window->findChild<ScreenFit*>()->area()->verticalScrollBar();
    const char* names[] = {"allgemein", "optionen", "objektauswahl", "plotter"};
    QStringList clipped;
    for (int i = 0; i < 4; ++i) {
        rig.ui()->twMain->setCurrentIndex(i);
        for (bool end : {false, true}) {
            if (end && !bar->isVisible())
                continue;
            bar->setValue(end ? bar->maximum() : 0);
            QTest::qWait(100);
            // Under X the whole screen with the window manager's frame; offscreen the window.
            const QImage image = QGuiApplication::platformName() == QLatin1String("offscreen")
                                     ? window->grab().toImage()
                                     : screen->grabWindow(0).toImage();
            QVERIFY(!image.isNull());
            const QString name = QStringLiteral("screen_%1_%2_%3_%4%5.png")
                                     .arg(size, code).arg(i + 1).arg(QLatin1String(names[i]))
                                     .arg(end ? QStringLiteral("_end") : QString());
            QVERIFY2(image.save(QDir(folder).filePath(name)), qPrintable(name));
            for (const QString& text : clippedTexts(window))
                clipped << name + QStringLiteral(": ") + text;
        }
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
}

// A material name of 200 characters as a person sees it: cut in the material box and in the
// parameter group's title, the window as wide as with the usual names.
void TestMainWindowScreenFit::longNamePicture()
{
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("German"));
    int usualWidth = 0;
    {
        MainWindowRig rig;
        showFramed(rig);
        if (QTest::currentTestFailed())
            return;
        usualWidth = rig.window()->frameGeometry().width();
    }
    const QString name = QStringLiteral("Hochleistungsfolie matt ").repeated(9).left(200);
    for (Material* material : *mainwindowrig::presets()->materials())
        material->names()->insert(QStringLiteral("de"), name);
    const auto restore = qScopeGuard([] { mainwindowrig::reloadFixturePresets(); });
    MainWindowRig rig;
    showFramed(rig);
    if (QTest::currentTestFailed())
        return;
    MainWindow* window = rig.window();
    rig.ui()->twMain->setCurrentIndex(1);
    QCOMPARE(rig.ui()->cbMaterial->currentText(), name);
    QCOMPARE(window->frameGeometry().width(), usualWidth);
    QTest::qWait(100);
    const QString folder = screenshotFolder(qEnvironmentVariable(
        "ZOLVANE_SCREENSHOT_DIR", QDir::current().filePath(QStringLiteral("screenshots"))));
    QVERIFY(QDir().mkpath(folder));
    QScreen* screen = window->screen();
    const QImage image = QGuiApplication::platformName() == QLatin1String("offscreen")
                             ? window->grab().toImage()
                             : screen->grabWindow(0).toImage();
    const QString path = QDir(folder).filePath(QStringLiteral("screen_%1x%2_long_material_name.png")
                                                   .arg(screen->geometry().width())
                                                   .arg(screen->geometry().height()));
    QVERIFY2(image.save(path), qPrintable(path));
}

QTEST_MAIN(TestMainWindowScreenFit)
#include "tst_mainwindow_screenfit.moc"
