// Pictures of the three dialogs in German, English and French for a person to look at:
// <build>/screenshots/dialogs/<dialog>_<language>.png. A text that does not fit fails the test.

#include "app/aboutdialog.h"
#include "app/newmaterialdialog.h"
#include "app/passermarkendialog.h"
#include "app/translators.h"
#include "model/zolvanepresets.h"
#include "support/clippedtexts.h"
#include "support/presetsfixtures.h"
#include "support/recordingmessageservice.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTest>
#include <QTranslator>

#include <memory>

// Each data row renders all three dialogs in one language, saves a picture of each, and fails at
// the end if any of them has clipped text.
class TestDialogScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Turns off every message type of the categories under "zolvane." so the program's own
        // logging does not fill the test output.
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
        // The recording service exists only while the shipped presets load and is gone before any
        // dialog is shown.
        RecordingMessageService boxes;
        _presets.loadFromData(shippedPresetsBytes());
        QVERIFY(QDir().mkpath(folder()));
    }

    void dialogs_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << "de";
        QTest::newRow("en") << "en";
        QTest::newRow("fr") << "fr";
    }

    void dialogs()
    {
        QFETCH(QString, language);
        QTranslator translator;
        // The program's translation for the row, e.g. Zolvane_fr.qm; a missing or unreadable file
        // fails the row before any dialog is made.
        QVERIFY(translator.load(QStringLiteral(ZOLVANE_PROGRAM_DIR "/Zolvane_%1.qm").arg(language)));
        installFrameworkTranslation(language);
        // Installed after the framework translation, and Qt searches the most recently installed
        // translator first.
        QCoreApplication::installTranslator(&translator);
        // Set before the dialogs are constructed below, and cleared again once all three pictures
        // are taken.
        ZolvanePresets::setInstance(&_presets);

        // Built only after the translators are installed, so texts set at construction are already
        // in the row's language; the unique_ptrs delete each dialog when the row ends.
        std::unique_ptr<QDialog> dialogs[] = {std::make_unique<AboutDialog>(), std::make_unique<NewMaterialDialog>(),
                                              std::make_unique<PassermarkenDialog>()};
        // Index-aligned with dialogs: names[i] is both the file prefix and the prefix of each
        // clipped-text report for dialogs[i].
        const char* names[] = {"about", "newmaterial", "passermarken"};
        QStringList clipped;
        for (int i = 0; i < 3; ++i) {
            QDialog* dialog = dialogs[i].get();
            dialog->show();
            // Grabbing before the window is exposed could capture a dialog that is not yet laid
            // out.
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            const QImage image = dialog->grab().toImage();
            QVERIFY(!image.isNull());
            // For the about dialog in French this gives about_fr.png.
            const QString file = QDir(folder()).filePath(QStringLiteral("%1_%2.png").arg(names[i], language));
            QVERIFY2(image.save(file), qPrintable(file));
            // Clipped texts are collected, not checked at once, so every dialog still gets its
            // picture; a report line reads, e.g., "newmaterial: " followed by the text.
            for (const QString& text : clippedTexts(dialog))
                clipped << QLatin1String(names[i]) + QStringLiteral(": ") + text;
        }
        ZolvanePresets::setInstance(nullptr);
        QCoreApplication::removeTranslator(&translator);
        deleteTranslators();
        // Checked only after the translators are removed, so a failure lists every clipped text of
        // the row, one per line.
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

private:
    static QString folder() { return screenshotFolder(QStringLiteral(ZOLVANE_SCREENSHOT_DIR "/dialogs")); }

    ZolvanePresets _presets;
};

QTEST_MAIN(TestDialogScreenshots)
#include "tst_dialogscreenshots.moc"
