// Pictures of the bare main-window form for a person to look at: each page in German, English
// and French, written under <build>/screenshots/form/, with the list of texts that do not fit
// beside them; any such text fails the test.
#include "formfixture.h"
#include "support/clippedtexts.h"
#include "support/warningguard.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <QTranslator>
#include <QtTest>

class TestMainWindowScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
};

// One row per language; each has its own translation file and its own set of pictures.
void TestMainWindowScreenshots::pages_data()
{
    QTest::addColumn<QString>("language");
    for (const char* language : {"de", "en", "fr"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

void TestMainWindowScreenshots::pages()
{
    QFETCH(QString, language);
    const QDir folder(screenshotFolder(QStringLiteral(ZOLVANE_SCREENSHOT_DIR)));
    QVERIFY(folder.mkpath(QStringLiteral(".")));

    QTranslator translator;
    // The translator is installed before the form is built, so the texts set during setup are
    // already in the row's language.
    QVERIFY(translator.load(QStringLiteral(ZOLVANE_PROGRAM_DIR "/Zolvane_%1.qm").arg(language)));
    QCoreApplication::installTranslator(&translator);

    WarningGuard guard;
    MainWindowForm form;
    form.window.show();
    // The window is shown and exposed before grabbing, so the pictures and the clipping check use
    // laid-out geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));

    QFile clipped(folder.filePath(QStringLiteral("clipped_%1.txt").arg(language)));
    QVERIFY(clipped.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream report(&clipped);
    // The report's first line records frame_4's width ahead of the clipped texts.
    report << "frame_4 width " << form.ui.frame_4->width() << "\n";
    QStringList clippedLines;

    for (int page = 0; page < form.ui.twMain->count(); ++page) {
        form.ui.twMain->setCurrentIndex(page);
        // Pending events are processed after switching pages, so the new page is laid out before
        // it is grabbed.
        QApplication::processEvents();
        const QString name = QStringLiteral("%1_%2_%3.png")
                                 .arg(language).arg(page)
                                 .arg(form.ui.twMain->widget(page)->objectName());
        const QString path = folder.filePath(name);
        // The old file is removed first, so reloading it below proves that this save wrote it.
        QFile::remove(path);
        QVERIFY(form.window.grab().save(path));
        QImage image;
        QVERIFY2(image.load(path), qPrintable(path));
        QVERIFY(!image.isNull() && image.width() > 0 && image.height() > 0);

        // Clipped texts are collected per page and prefixed with the picture's name, so each line
        // tells where a text was cut.
        for (const QString& text : clippedTexts(&form.window))
            clippedLines << name + QStringLiteral(": ") + text;
    }
    // Removed so the next language row starts without this translation.
    QCoreApplication::removeTranslator(&translator);
    for (const QString& text : qAsConst(clippedLines))
        report << text << "\n";
    report.flush();
    // The report is written in full before the test fails on any clipped text.
    QVERIFY2(clippedLines.isEmpty(), qPrintable(clippedLines.join(QLatin1Char('\n'))));

    QStringList unexpected = guard.warnings();
    // This one platform-plugin message is tolerated; any other warning fails the test.
    unexpected.removeAll(QStringLiteral("default: This plugin does not support propagateSizeHints()"));
    QCOMPARE(unexpected, QStringList());
}

QTEST_MAIN(TestMainWindowScreenshots)
#include "tst_mainwindowscreenshots.moc"
