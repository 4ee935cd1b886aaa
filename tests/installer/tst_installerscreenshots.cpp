// Pictures of the installer dialog for a person to look at, with a few marks, in German,
// English and French, written under <build>/screenshots/installer/.
#include "installer/installpluginsdialog.h"
#include "installerrig.h"
#include "support/warningguard.h"

#include <QtTest>

class TestInstallerScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void dialog_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : {"de", "en", "fr"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void dialog()
    {
        QFETCH(QString, language);
        const QDir folder(QStringLiteral(ZOLVANE_SCREENSHOT_DIR));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(ZOLVANE_PROGRAM_DIR "/Zolvane_%1.qm").arg(language)));
        QCoreApplication::installTranslator(&translator);

        WarningGuard guard;
        InstallerRig rig;
        StalledSleeper sleeper;   // the run waits until the dialog closes
        InstallerEnv env = rig.env("", "", "");
        env.sleeper = &sleeper;
        InstallpluginsDialog dialog(true, nullptr, env);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.setFolder(QStringLiteral("/srv/hosts/Adobe/Adobe Illustrator CS6 (64 Bit)/Support Files"));
        dialog.setPlugins(false, true, false, false, false, false, false, false, false, false,
                          false, false, false, false, false, false, false, false, false, false,
                          false, false);
        dialog.setCorelPlugins(false, false, false, false, false, true, false, false, false,
                               false, false, false, false, false, false, false, false, false,
                               false, false);
        dialog.setInkscapePlugins(false, true);
        const QString path = folder.filePath(QStringLiteral("installpluginsdialog_%1.png").arg(language));
        QFile::remove(path);
        QVERIFY(dialog.grab().save(path));
        QImage image;
        QVERIFY(image.load(path));
        QCOMPARE(image.size() / image.devicePixelRatio(), dialog.size());
        dialog.close();
        QCoreApplication::removeTranslator(&translator);
        QVERIFY(guard.warnings().isEmpty());
    }
};

QTEST_MAIN(TestInstallerScreenshots)
#include "tst_installerscreenshots.moc"
