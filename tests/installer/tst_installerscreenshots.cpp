// Pictures of the installer dialog for a person to look at, with a few marks, in German,
// English and French, written under <build>/screenshots/installer/. A text that does not fit
// fails the test.
#include "installer/installpluginsdialog.h"
#include "installerrig.h"
#include "support/clippedtexts.h"
#include "support/warningguard.h"

#include <QLibraryInfo>
#include <QtTest>

class TestInstallerScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void dialog_data()
    {
        QTest::addColumn<QString>("language");
        // One data row per language, named after its language code.
        for (const char* language : {"de", "en", "fr"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void dialog()
    {
        QFETCH(QString, language);
        const QDir folder(screenshotFolder(QStringLiteral(ZOLVANE_SCREENSHOT_DIR)));
        // mkpath(".") creates the screenshot folder itself, including any missing parents.
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        QTranslator translator;
        // The row fails when the program's translation for that language is missing.
        QVERIFY(translator.load(QStringLiteral(ZOLVANE_PROGRAM_DIR "/Zolvane_%1.qm").arg(language)));
        // The framework's own texts (the button box) as the program shows them.
        QTranslator framework;
        QVERIFY(framework.load(QStringLiteral("qtbase_") + language,
                               QLibraryInfo::location(QLibraryInfo::TranslationsPath)));
        QCoreApplication::installTranslator(&framework);
        // Translators installed later are searched first, so the program's own texts take
        // precedence over the framework's.
        QCoreApplication::installTranslator(&translator);

        WarningGuard guard;
        InstallerRig rig;
        StalledSleeper sleeper;   // the run waits until the dialog closes
        // No search folders are given, so the marks come only from the slot calls below.
        InstallerEnv env = rig.env("", "", "");
        env.sleeper = &sleeper;
        InstallpluginsDialog dialog(true, nullptr, env);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.setFolder(QStringLiteral("/srv/hosts/Adobe/Adobe Illustrator CS6 (64 Bit)/Support Files"));
        // One flag in each of the three slots, so the picture shows one Adobe, one Corel and one
        // Inkscape mark.
        dialog.setPlugins(false, true, false, false, false, false, false, false, false, false,
                          false, false, false, false, false, false, false, false, false, false,
                          false, false);
        dialog.setCorelPlugins(false, false, false, false, false, true, false, false, false,
                               false, false, false, false, false, false, false, false, false,
                               false, false);
        dialog.setInkscapePlugins(false, true);
        const QString path = folder.filePath(QStringLiteral("installpluginsdialog_%1.png").arg(language));
        // Removing the old picture first ensures that the load below reads the one just saved.
        QFile::remove(path);
        QVERIFY(dialog.grab().save(path));
        QImage image;
        QVERIFY(image.load(path));
        // The grabbed image is in device pixels. Divided by the pixel ratio it must equal the
        // dialog's logical size.
        QCOMPARE(image.size() / image.devicePixelRatio(), dialog.size());
        // The clipped texts are collected while the dialog is still shown with its final texts.
        const QStringList clipped = clippedTexts(&dialog);
        dialog.close();
        QCoreApplication::removeTranslator(&translator);
        // Both translators are removed before the final checks, whose failure returns from the
        // test early.
        QCoreApplication::removeTranslator(&framework);
        QVERIFY(guard.warnings().isEmpty());
        // A failure lists each clipped text on its own line.
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestInstallerScreenshots)
#include "tst_installerscreenshots.moc"
