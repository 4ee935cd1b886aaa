/*
 * Tests Document::LoadSelection and SaveSelection, which keep the chosen material and blade as ids
 * under SelectedMaterialID and SelectedBladeID in QSettings. init empties the store before each
 * test function. cleanup deletes the Material and Blade objects made by the helpers, which
 * _records owns while Document only holds their pointers. Load rows store values of various types
 * and expect either the first list entry with that id or the preset pointer left in place, with
 * one DataChanged every time. Save checks that a document without a selection leaves stored ids
 * alone and that saved ids load back.
 */
#include "model/blade.h"
#include "model/document.h"
#include "model/material.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

// The settings store lives in the per-test sandbox (XDG_CONFIG_HOME set by the test runner).
class TestDocumentSelection : public QObject
{
    Q_OBJECT

    std::vector<std::unique_ptr<QObject>> _records;

    // Objects made here live until cleanup, so pointers held by a Document stay valid for the
    // whole test function.
    Material* material(int id)
    {
        auto* m = new Material;
        m->setId(id);
        _records.emplace_back(m);
        return m;
    }

    Blade* blade(int id)
    {
        auto* b = new Blade;
        b->setId(id);
        _records.emplace_back(b);
        return b;
    }

private slots:
    void initTestCase()
    {
        // Organization and application name pick the store that every default-constructed
        // QSettings below reads and writes.
        QCoreApplication::setOrganizationName(QStringLiteral("ZolvaneTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_documentselection"));
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    }

    void init() { QSettings().clear(); }

    void cleanup() { _records.clear(); }

    void load_data()
    {
        QTest::addColumn<QVariant>("storedMaterial");   // invalid: key absent
        QTest::addColumn<QVariant>("storedBlade");
        QTest::addColumn<int>("materialIndex");         // -1: stays at the preset pointer
        QTest::addColumn<int>("bladeIndex");

        QTest::newRow("empty store") << QVariant() << QVariant() << -1 << -1;
        // Materials hold ids 1, 2, 2 and 0, so id 2 selects index 1, the first match. Blade id 3
        // selects index 0.
        QTest::newRow("first of equal ids") << QVariant(2) << QVariant(3) << 1 << 0;
        QTest::newRow("unknown id") << QVariant(99) << QVariant(99) << -1 << -1;
        // A text that is not an integer is no id, although plain toInt() would give 0.
        QTest::newRow("not a number") << QVariant("abc") << QVariant("abc") << -1 << -1;
        // Text holding an integer is accepted: "0" selects the material at index 3 and "4" the
        // blade at index 1.
        QTest::newRow("text of a number") << QVariant("0") << QVariant("4") << 3 << 1;
        // Neither "2.5" nor an empty text is an integer, so both presets stay.
        QTest::newRow("fraction") << QVariant("2.5") << QVariant("") << -1 << -1;
        QTest::newRow("list") << QVariant(QStringList{"1", "2"}) << QVariant(QStringList{"3", "4"})
                              << -1 << -1;
    }

    void load()
    {
        QFETCH(QVariant, storedMaterial);
        QFETCH(QVariant, storedBlade);
        QFETCH(int, materialIndex);
        QFETCH(int, bladeIndex);

        Document d;
        d._materials = {material(1), material(2), material(2), material(0)};
        d._blades = {blade(3), blade(4)};
        Material* presetMaterial = material(7);
        Blade* presetBlade = blade(8);
        d._currentMaterial = presetMaterial;
        d._currentBlade = presetBlade;
        {
            QSettings settings;
            if (storedMaterial.isValid())
                settings.setValue(QStringLiteral("SelectedMaterialID"), storedMaterial);
            if (storedBlade.isValid())
                settings.setValue(QStringLiteral("SelectedBladeID"), storedBlade);
        }

        QSignalSpy spy(&d, &Document::DataChanged);
        d.LoadSelection();
        // Exactly one emission even when nothing was found, as in the empty store row.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(d._currentMaterial,
                 materialIndex < 0 ? presetMaterial : d._materials.at(materialIndex));
        QCOMPARE(d._currentBlade, bladeIndex < 0 ? presetBlade : d._blades.at(bladeIndex));
    }

    void loadLogsChosenBlade()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false\nzolvane.model.debug=true"));
        // Static so the captureless handler lambda can append to it.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& text) {
                if (QByteArray(context.category) == "zolvane.model")
                    lines << text;
            });
        Document d;
        d._blades = {blade(3)};
        QSettings().setValue(QStringLiteral("SelectedBladeID"), 3);
        d.LoadSelection();
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
        // Only the blade line appears, since no material id was stored.
        QCOMPARE(lines, QStringList{QStringLiteral("Selected blade: 3")});
    }

    void save()
    {
        // Values stored beforehand, to show that a document with no current material or blade does
        // not overwrite them.
        QSettings().setValue(QStringLiteral("SelectedMaterialID"), 11);
        QSettings().setValue(QStringLiteral("SelectedBladeID"), 12);

        Document d;
        d.SaveSelection();
        QCOMPARE(QSettings().value(QStringLiteral("SelectedMaterialID")).toInt(), 11);
        QCOMPARE(QSettings().value(QStringLiteral("SelectedBladeID")).toInt(), 12);

        d._currentMaterial = material(5);
        d._currentBlade = blade(6);
        d.SaveSelection();
        QCOMPARE(QSettings().value(QStringLiteral("SelectedMaterialID")).toInt(), 5);
        QCOMPARE(QSettings().value(QStringLiteral("SelectedBladeID")).toInt(), 6);

        // What was saved comes back.
        Document other;
        // Material 4 comes first, so the match must be by id and not by position in the list.
        other._materials = {material(4), d._currentMaterial};
        other._blades = {d._currentBlade};
        other.LoadSelection();
        QCOMPARE(other._currentMaterial, d._currentMaterial);
        QCOMPARE(other._currentBlade, d._currentBlade);
    }
};

QTEST_GUILESS_MAIN(TestDocumentSelection)
#include "tst_documentselection.moc"
