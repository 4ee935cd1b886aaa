/*
 * Checks three things on the Material, Blade and PlotterTemplate preset records: that names()
 * exposes the stored per-language map itself, so inserts land in _names; what a
 * default-constructed record holds; and that the setters write the matching fields.
 */
#include "model/blade.h"
#include "model/material.h"
#include "model/plottertemplate.h"

#include <QtTest>

class TestPresetRecords : public QObject
{
    Q_OBJECT

private slots:
    // Inserting "de" twice leaves two keys, with the second value replacing the first.
    void materialNamesAreLive()
    {
        Material material;
        material.names()->insert(QStringLiteral("de"), QStringLiteral("Folie"));
        material.names()->insert(QStringLiteral("en"), QStringLiteral("Film"));
        material.names()->insert(QStringLiteral("de"), QStringLiteral("Flexfolie"));
        QCOMPARE(material._names.size(), 2);
        QCOMPARE(material._names.value(QStringLiteral("de")), QStringLiteral("Flexfolie"));
        QCOMPARE(material._names.value(QStringLiteral("en")), QStringLiteral("Film"));
    }

    // The map returned by names() keeps one entry per language key, so the second "fr" insert
    // overwrites the first.
    void bladeNamesAreLive()
    {
        Blade blade;
        blade.names()->insert(QStringLiteral("fr"), QStringLiteral("Lame"));
        blade.names()->insert(QStringLiteral("fr"), QStringLiteral("Lame 45"));
        QCOMPARE(blade._names.size(), 1);
        QCOMPARE(blade._names.value(QStringLiteral("fr")), QStringLiteral("Lame 45"));
    }

    // Default construction must give a null UID, empty names and no parent, and for the plotter no
    // keys, no passer-mark support and a maximum cut width of 0.
    void constructorState()
    {
        Material material;
        QVERIFY(material._uid.isNull());
        QVERIFY(material.name().isEmpty());
        QVERIFY(material._names.isEmpty());
        QCOMPARE(material.parent(), nullptr);

        Blade blade;
        QCOMPARE(blade.id(), 0);
        QCOMPARE(blade.offsetCorrection(), 0.0);
        QVERIFY(blade.name().isEmpty());

        PlotterTemplate plotter;
        QVERIFY(plotter._manufacturer.isEmpty());
        QVERIFY(plotter._name.isEmpty());
        QVERIFY(plotter._keys.isEmpty());
        QCOMPARE(plotter._supportsPassermarks, false);
        QCOMPARE(plotter._maxCutWidth, 0);
    }

    // Each setter is read back through the raw field rather than a getter, so the test checks
    // where the value is stored.
    void accessorsReachTheFields()
    {
        Material material;
        material.setId(12);
        material.setName(QStringLiteral("Papier"));
        QCOMPARE(material._id, 12);
        QCOMPARE(material._name, QStringLiteral("Papier"));

        Blade blade;
        blade.setId(3);
        blade.setOffsetCorrection(0.25);
        blade.setName(QStringLiteral("Standard"));
        QCOMPARE(blade._id, 3);
        QCOMPARE(blade._offsetCorrection, 0.25);
        QCOMPARE(blade._name, QStringLiteral("Standard"));
    }
};

QTEST_GUILESS_MAIN(TestPresetRecords)
#include "tst_presetrecords.moc"
