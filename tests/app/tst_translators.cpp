// The process-wide translations: loading a folder, installing the stored language with the
// framework's own translation, switching, and deleting them again.

#include "app/translators.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

QString qmFolder(const char* set)
{
    return QStringLiteral(ZOLVANE_TEST_QM_DIR "/") + QLatin1String(set);
}

QString probe()
{
    return QCoreApplication::translate("Order", "Probe");
}

QString load()
{
    return QCoreApplication::translate("MainWindow", "Laden");
}

// A standard button's text, from the framework's own translation.
QString cancel()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

class TestTranslators : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ZolvaneTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_translators"));
    }
    void init() { QSettings().clear(); }
    void cleanup() { deleteTranslators(); }

    // Every file that loads is kept, in name order; a corrupt one is dropped. Nothing is stored
    // and no German file is there: no translation of the map answers.
    void keepsEveryFileInstallsNoneWithoutGerman()
    {
        loadTranslators(qmFolder("order"), true);
        QCOMPARE(translatorMap().keys(),
                 (QStringList{QStringLiteral("Zolvane_B.qm"), QStringLiteral("Zolvane_a.qm")}));
        QCOMPARE(probe(), QStringLiteral("Probe"));
    }

    // Only the stored language answers, whatever file comes last; with nothing stored, or a
    // language without file, German. The framework's texts follow.
    void installsOnlyTheStoredLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loadText");
        QTest::addColumn<QString>("cancelText");
        QTest::newRow("nothing stored") << "" << "Laden" << "Abbrechen";
        QTest::newRow("German") << "German" << "Laden" << "Abbrechen";
        QTest::newRow("English") << "English" << "Load" << "Cancel";
        QTest::newRow("French") << "French" << "Charger" << "Annuler";
        QTest::newRow("no such file") << "Italian" << "Laden" << "Abbrechen";
    }

    void installsOnlyTheStoredLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, loadText);
        QFETCH(QString, cancelText);
        if (!stored.isEmpty())
            QSettings().setValue(QStringLiteral("Language"), stored);
        loadTranslators(qmFolder("sparse"), true);
        QCOMPARE(translatorMap().size(), 3);
        QCOMPARE(load(), loadText);
        QCOMPARE(cancel(), cancelText);
    }

    // A switch replaces both translations: nothing of the one before answers any more.
    void switchingReplacesBoth()
    {
        loadTranslators(qmFolder("sparse"), true);
        installTranslation(QStringLiteral("Zolvane_fr.qm"));
        QCOMPARE(load(), QStringLiteral("Charger"));
        QCOMPARE(cancel(), QStringLiteral("Annuler"));
        installTranslation(QStringLiteral("Zolvane_en.qm"));
        QCOMPARE(load(), QStringLiteral("Load"));
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        // The sparse German file lacks "Laden": the source answers, not French.
        installTranslation(QStringLiteral("Zolvane_de.qm"));
        QCOMPARE(load(), QStringLiteral("Laden"));
        QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
        installTranslation(QStringLiteral("Zolvane_de.qm"));
        deleteTranslators();
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }

    // The marks dialog's case: no translation of ours, the framework's German one.
    void frameworkTranslationAlone()
    {
        installFrameworkTranslation(QStringLiteral("de"));
        QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
        QCOMPARE(load(), QStringLiteral("Laden"));
        installFrameworkTranslation(QStringLiteral("xx"));
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }

    void withoutInstallNothingIsKept()
    {
        loadTranslators(qmFolder("order"), false);
        QVERIFY(translatorMap().isEmpty());
        QCOMPARE(probe(), QStringLiteral("Probe"));
    }

    void onlyZolvaneQmFilesCount()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(qmFolder("order") + QStringLiteral("/Zolvane_a.qm"),
                            dir.filePath(QStringLiteral("other_a.qm"))));
        QVERIFY(QFile::copy(qmFolder("order") + QStringLiteral("/Zolvane_a.qm"),
                            dir.filePath(QStringLiteral("Zolvane_a.qm.bak"))));
        loadTranslators(dir.path(), true);
        QVERIFY(translatorMap().isEmpty());
        loadTranslators(dir.filePath(QStringLiteral("missing")), true);
        QVERIFY(translatorMap().isEmpty());
        QCOMPARE(probe(), QStringLiteral("Probe"));
    }

    void deleteRemovesEveryTranslator()
    {
        QSettings().setValue(QStringLiteral("Language"), QStringLiteral("French"));
        loadTranslators(qmFolder("sparse"), true);
        QCOMPARE(translatorMap().size(), 3);
        QCOMPARE(QCoreApplication::translate("MainWindow", "Laden"), QStringLiteral("Charger"));
        deleteTranslators();
        QVERIFY(translatorMap().isEmpty());
        QCOMPARE(QCoreApplication::translate("MainWindow", "Laden"), QStringLiteral("Laden"));
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }

    // Loading a folder twice replaces the earlier translator of each name.
    void reloadingReplaces()
    {
        QSettings().setValue(QStringLiteral("Language"), QStringLiteral("French"));
        loadTranslators(qmFolder("sparse"), true);
        loadTranslators(qmFolder("sparse"), true);
        QCOMPARE(translatorMap().size(), 3);
        QCOMPARE(load(), QStringLiteral("Charger"));
        deleteTranslators();
        QCOMPARE(load(), QStringLiteral("Laden"));
    }
};

QTEST_MAIN(TestTranslators)
#include "tst_translators.moc"
