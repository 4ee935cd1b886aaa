// Pictures of the main window's four tabs with the sample job and a bound plotter, in German,
// English and French, and of the About dialog as the window shows it, for a person to look at.
// A text of the window that does not fit fails the test.

#include "mainwindowrig.h"

#include "app/translators.h"
#include "support/clippedtexts.h"
#include "support/modalcatcher.h"
#include "model/document.h"
#include "model/transfertext.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvsubpath.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolTip>

namespace {

QString windowScreenshotFolder()
{
    return screenshotFolder(qEnvironmentVariable("ZOLVANE_SCREENSHOT_DIR",
                                                 QDir::current().filePath(QStringLiteral("screenshots"))));
}

} // namespace

class TestMainWindowScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_screenshot"); }
    void tabs_data();
    void tabs();
    void sampleFitsTheMaterialAtFirstStart();
    void aboutFromTheWindow();
    void warningAndReason();
};

void TestMainWindowScreenshot::tabs_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::newRow("de") << "German" << "de";
    QTest::newRow("en") << "English" << "en";
    QTest::newRow("fr") << "French" << "fr";
}

// The window as the first start shows it in the stored language (its own width), then wider.
void TestMainWindowScreenshot::tabs()
{
    QFETCH(QString, language);
    QFETCH(QString, code);
    const QStringList sample =
        readTransferFile(QStringLiteral(ZOLVANE_SAMPLES_DIR "/sample.zvj"));
    QVERIFY(!sample.isEmpty());
    MainWindowRig rig;
    QSettings().setValue(QStringLiteral("Language"), language);
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    QVERIFY(rig.startBound(sample));
    MainWindow* window = rig.window();
    QCOMPARE(window->document()->_layers.size(), 2);
    QCOMPARE(window->document()->_colors.size(), 3);
    QCOMPARE(rig.ui()->cbSprache->currentText(), language);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QString folder = windowScreenshotFolder();
    QVERIFY(QDir().mkpath(folder));
    const char* names[] = {"allgemein", "optionen", "objektauswahl", "plotter"};
    QTabWidget* tabs = rig.ui()->twMain;
    QCOMPARE(tabs->count(), 4);
    QStringList clipped;
    for (int width : {window->width(), 1100}) {
        window->resize(width, window->height());
        window->FitPreviewToMaterial();
        for (int i = 0; i < 4; ++i) {
            tabs->setCurrentIndex(i);
            QTest::qWait(50);
            const QImage image = window->grab().toImage();
            QVERIFY(!image.isNull());
            const QString name = QStringLiteral("mainwindow_%1_%2_%3_%4.png")
                                     .arg(code)
                                     .arg(width)
                                     .arg(i + 1)
                                     .arg(QLatin1String(names[i]));
            QVERIFY2(image.save(QDir(folder).filePath(name)), qPrintable(name));
            for (const QString& text : clippedTexts(window))
                clipped << name + QStringLiteral(": ") + text;
        }
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
}

// The sample job as ./run.sh opens it: no plotter, the first material at the window's size.
void TestMainWindowScreenshot::sampleFitsTheMaterialAtFirstStart()
{
    const QStringList sample = readTransferFile(QStringLiteral(ZOLVANE_SAMPLES_DIR "/sample.zvj"));
    QSettings().remove(QStringLiteral("Language"));
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    rig.create(sample);
    rig.showAndWaitForScan();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window()));
    const Document* d = rig.document();
    QCOMPARE(rig.ui()->cbMaterial->currentIndex(), 0);
    QCOMPARE(rig.ui()->sbMaterialgroesseBreite->value(), d->materialWidth());
    QCOMPARE(rig.ui()->sbMaterialgroesseHoehe->value(), d->materialHeight());

    // No warning, and room to spare on both sides.
    QVERIFY(!d->CopiesExceedMaterial());
    QVERIFY2(d->jobWidth() + d->positionRight() <= d->materialWidth() - 10,
             qPrintable(QStringLiteral("%1 + %2 of %3").arg(d->jobWidth()).arg(d->positionRight()).arg(d->materialWidth())));
    QVERIFY(d->jobHeight() + d->positionBottom() <= d->materialHeight() - 10);

    // Still a job that shows what the program does: two layers, several colours, a closed shape,
    // a curve and an open path.
    QCOMPARE(d->_layers.size(), 2);
    QVERIFY(d->_colors.size() >= 3);
    bool closed = false;
    bool open = false;
    bool curve = false;
    for (const ZVLayer* layer : d->_layers) {
        for (const ZVObject* object : layer->objects()) {
            for (const ZVSubPath* path : object->subPaths()) {
                (path->isClosed() ? closed : open) = true;
                for (const ZVNode* node : path->nodes())
                    curve = curve || !node->isLine();
            }
        }
    }
    QVERIFY(closed);
    QVERIFY(open);
    QVERIFY(curve);

    QVERIFY(QDir().mkpath(windowScreenshotFolder()));
    const QString path = QDir(windowScreenshotFolder()).filePath(QStringLiteral("mainwindow_sample_first_start.png"));
    QVERIFY2(rig.window()->grab().toImage().save(path), qPrintable(path));
}

void TestMainWindowScreenshot::aboutFromTheWindow()
{
    QSettings().remove(QStringLiteral("Language"));
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    rig.create();
    rig.showAndWaitForScan();
    const QString path = QDir(windowScreenshotFolder()).filePath(QStringLiteral("about_from_window.png"));
    QVERIFY(QDir().mkpath(windowScreenshotFolder()));
    QFile::remove(path);
    ModalCatcher catcher;
    catcher.expect([&](QWidget* dialog) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QImage image = dialog->grab().toImage();
        QVERIFY(image.save(path));
        dialog->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
    });
    rig.ui()->btnInformation->click();
    QCOMPARE(catcher.failures(), QStringList());
    QVERIFY(QFile::exists(path));
}

// Without a plotter and with copies longer than the material: the preview's warning, and the
// tooltip of the greyed "Plotten" drawn where it shows.
void TestMainWindowScreenshot::warningAndReason()
{
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    rig.create(mainwindowrig::rectangleTransferText());
    rig.showAndWaitForScan();
    MainWindow* window = rig.window();
    window->resize(1100, window->height());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    Ui_MainWindow* u = rig.ui();
    u->sbMaterialgroesseBreite->setValue(500);
    u->sbMaterialgroesseHoehe->setValue(300);
    u->sbKopienHorzAbstand->setValue(10);
    u->sbKopienVert->setValue(3);
    QVERIFY(window->document()->CopiesExceedMaterialLength());
    window->FitPreviewToMaterial();
    QVERIFY(!u->btnPlotten->isEnabled());

    const QPoint at = u->btnPlotten->mapToGlobal(QPoint(10, u->btnPlotten->height() / 2));
    QToolTip::showText(at, u->btnPlotten->toolTip(), u->btnPlotten);
    QWidget* tip = nullptr;
    QTRY_VERIFY((tip = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                return w;
        return static_cast<QWidget*>(nullptr);
    }()));
    // The offscreen screen is smaller than the window: the tip is drawn just above the button.
    QImage image = window->grab().toImage();
    const QImage tipImage = tip->grab().toImage();
    const QPoint button = u->btnPlotten->mapTo(window, QPoint(0, 0));
    const QPoint place(qMin(button.x(), image.width() - tipImage.width()),
                       button.y() - tipImage.height() - 2);
    {
        QPainter painter(&image);
        painter.drawImage(place, tipImage);
    }
    QToolTip::hideText();
    const QString path = QDir(windowScreenshotFolder()).filePath(QStringLiteral("warning_and_reason.png"));
    QVERIFY(QDir().mkpath(windowScreenshotFolder()));
    QVERIFY2(image.save(path), qPrintable(path));
}

QTEST_MAIN(TestMainWindowScreenshot)
#include "tst_mainwindow_screenshot.moc"
