// The process-wide translations: loading a folder, installing, and deleting them again.

#include "app/translators.h"

#include <QCoreApplication>
#include <QDir>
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

} // namespace

class TestTranslators : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { deleteTranslators(); }

    // Zolvane_a before Zolvane_B (case ignored): B is installed last and asked first. The
    // corrupt Zolvane_c.qm does not load and is not kept.
    void installsInNameOrderIgnoringCase()
    {
        loadTranslators(qmFolder("order"), true);
        QCOMPARE(translatorMap().keys(),
                 (QStringList{QStringLiteral("Zolvane_B.qm"), QStringLiteral("Zolvane_a.qm")}));
        QCOMPARE(probe(), QStringLiteral("from B"));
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
        loadTranslators(qmFolder("sparse"), true);
        QCOMPARE(translatorMap().size(), 3);
        QCOMPARE(QCoreApplication::translate("MainWindow", "Laden"), QStringLiteral("Charger"));
        deleteTranslators();
        QVERIFY(translatorMap().isEmpty());
        QCOMPARE(QCoreApplication::translate("MainWindow", "Laden"), QStringLiteral("Laden"));
    }

    // Loading a folder twice replaces the earlier translator of each name.
    void reloadingReplaces()
    {
        loadTranslators(qmFolder("order"), true);
        loadTranslators(qmFolder("order"), true);
        QCOMPARE(translatorMap().size(), 2);
        QCOMPARE(probe(), QStringLiteral("from B"));
        deleteTranslators();
        QCOMPARE(probe(), QStringLiteral("Probe"));
    }
};

QTEST_MAIN(TestTranslators)
#include "tst_translators.moc"
