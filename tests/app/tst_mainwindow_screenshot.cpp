// Pictures of the main window's four tabs with the sample job and a bound plotter, and of the
// About dialog as the window shows it, for a person to look at.

#include "mainwindowrig.h"

#include "app/translators.h"
#include "support/modalcatcher.h"
#include "model/document.h"
#include "model/transfertext.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {

QString screenshotFolder()
{
    return qEnvironmentVariable("ZOLVANE_SCREENSHOT_DIR",
                                QDir::current().filePath(QStringLiteral("screenshots")));
}

} // namespace

class TestMainWindowScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_screenshot"); }
    void tabs();
    void aboutFromTheWindow();
};

void TestMainWindowScreenshot::tabs()
{
    const QStringList sample =
        readTransferFile(QStringLiteral(ZOLVANE_SAMPLES_DIR "/sample.zvj"));
    QVERIFY(!sample.isEmpty());
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    QVERIFY(rig.startBound(sample));
    MainWindow* window = rig.window();
    QCOMPARE(window->document()->_layers.size(), 2);
    QCOMPARE(window->document()->_colors.size(), 3);
    window->resize(1100, window->height());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->FitPreviewToMaterial();

    const QString folder = screenshotFolder();
    QVERIFY(QDir().mkpath(folder));
    const char* names[] = {"allgemein", "optionen", "objektauswahl", "plotter"};
    QTabWidget* tabs = rig.ui()->twMain;
    QCOMPARE(tabs->count(), 4);
    for (int i = 0; i < 4; ++i) {
        tabs->setCurrentIndex(i);
        QTest::qWait(50);
        const QImage image = window->grab().toImage();
        QVERIFY(!image.isNull());
        const QString path = QDir(folder).filePath(QStringLiteral("mainwindow_%1_%2.png")
                                                       .arg(i + 1)
                                                       .arg(QLatin1String(names[i])));
        QVERIFY2(image.save(path), qPrintable(path));
    }
}

void TestMainWindowScreenshot::aboutFromTheWindow()
{
    MainWindowRig rig;
    loadTranslators(mainwindowrig::shippedQmFolder(), true);
    rig.create();
    rig.showAndWaitForScan();
    const QString path = QDir(screenshotFolder()).filePath(QStringLiteral("about_from_window.png"));
    QVERIFY(QDir().mkpath(screenshotFolder()));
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

QTEST_MAIN(TestMainWindowScreenshot)
#include "tst_mainwindow_screenshot.moc"
