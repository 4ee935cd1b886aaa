// Pictures of the main window's four tabs with the sample job and a bound plotter, for a
// person to look at.

#include "mainwindowrig.h"

#include "app/translators.h"
#include "model/document.h"
#include "model/transfertext.h"

#include <QDir>
#include <QTest>

class TestMainWindowScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mainwindowrig::initProcess("tst_mainwindow_screenshot"); }
    void tabs();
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

    const QString folder = qEnvironmentVariable("ZOLVANE_SCREENSHOT_DIR",
                                                QDir::current().filePath(QStringLiteral("screenshots")));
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

QTEST_MAIN(TestMainWindowScreenshot)
#include "tst_mainwindow_screenshot.moc"
