/*
 * Checks the presets file shipped with the program, which initTestCase loads once into _presets so
 * that every later slot reads the same blades, materials and plotter templates. The slots compare
 * parsed fields against fixed values and value histograms. They then reparse the raw bytes with
 * QDomDocument to check layout details the parsed objects no longer show, and compare the resource
 * and program-directory copies byte for byte. identify restates how a plotter template is picked
 * from an identification text; it runs against every template, the reversed list and the shared
 * case table, and escapeSettings is applied to whatever name it returns.
 */
#include "model/blade.h"
#include "model/manufacturer.h"
#include "model/material.h"
#include "model/plottertemplate.h"
#include "model/zolvanepresets.h"
#include "support/plotteridentificationcases.h"
#include "support/presetsfixtures.h"
#include "support/recordingmessageservice.h"

#include <QDomDocument>
#include <QtTest>

#include <functional>

namespace {

// How plotter identification picks a template: the first whose name ends the trimmed text,
// else the first with a key word in the text; both case-sensitive.
const PlotterTemplate* identify(const QList<PlotterTemplate*>& templates, const QString& text)
{
    // A key-word hit is only remembered, not returned, because a later template whose name ends
    // the text still wins: with A holding a key found in the text and B, later in the list, whose
    // name ends it, B is returned.
    const PlotterTemplate* byKey = nullptr;
    for (const PlotterTemplate* t : templates) {
        // Trimming lets "Maker / Model  " match a template named "Model"; the comparison itself
        // stays case-sensitive.
        if (text.trimmed().endsWith(t->_name))
            return t;
        // Once a key hit is stored, later templates' keys are not scanned, so among key matches
        // list order decides.
        if (!byKey) {
            for (const QString& key : t->_keys) {
                if (text.contains(key)) {
                    byKey = t;
                    break;
                }
            }
        }
    }
    // Null when neither rule matched; callers turn that into an empty name.
    return byKey;
}

// Lower-casing makes the test case-insensitive: "Vantor 60" gives true, "Vantor Pro 60" false, any
// name containing "ferrel" true even with "pro", and an empty name false.
bool escapeSettings(const QString& modelName)
{
    const QString name = modelName.toLower();
    return (name.contains(QLatin1String("vantor")) && !name.contains(QLatin1String("pro")))
        || name.contains(QLatin1String("ferrel"));
}

// Counts the templates that give each value; QMap keeps keys sorted, so keys() lists distinct
// values in ascending order, and the counts sum to the number of templates.
QMap<int, int> histogram(const QList<PlotterTemplate*>& templates,
                         const std::function<int(const PlotterTemplate*)>& value)
{
    QMap<int, int> counts;
    for (const PlotterTemplate* t : templates)
        ++counts[value(t)];
    return counts;
}

// The 27 attribute names each Plotter element must carry; rawFile also compares the attribute
// count, so an extra attribute fails as well.
const QStringList plotterAttributes = {
    "Manufacturer", "Name", "VendorID", "ProductID", "PipeIn", "PipeOut", "Protocol",
    "SupportsPassermarks", "MaxCutWidth", "MaxCutHeight", "MinCutWidth", "MinCutHeight",
    "MaxMediaWidth", "MaxMediaHeight", "MinMediaWidth", "MinMediaHeight", "MinMediaMargin",
    "MaxCutSpeed", "MinCutSpeed", "MaxCutForce", "MinCutForce", "QualityDraft", "QualityFair",
    "QualityNormal", "QualityFine", "QualitySmallLetter", "Keys"};

// An unreadable file yields an empty array, so a missing copy fails the comparison with the
// non-empty source instead of aborting.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Every slot only reads the one _presets instance, which initTestCase fills before any other slot
// runs.
class TestShippedPresets : public QObject
{
    Q_OBJECT

    RecordingMessageService _boxes;
    ZolvanePresets _presets;

    // Returns the list by value; the templates it points to stay owned by _presets.
    QList<PlotterTemplate*> templates() { return *_presets.plotterTemplates(); }

private slots:
    void initTestCase()
    {
        // Switches off every logging category under "zolvane." so loading does not flood the test
        // output.
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
        _presets.loadFromData(shippedPresetsBytes());
        // The recording service must have received nothing while the file loaded.
        QCOMPARE(_boxes.count(), 0);
    }

    void blades()
    {
        const QList<Blade*> blades = *_presets.blades();
        // Seven blades whose ids equal their list positions 0 to 6.
        QCOMPARE(blades.size(), 7);
        const QList<double> offsets = {0.5, 0.5, 0.25, 0.5, 0.25, 0.175, 0.0};
        for (int i = 0; i < blades.size(); ++i) {
            QCOMPARE(blades[i]->_id, i);
            QCOMPARE(blades[i]->_offsetCorrection, offsets[i]);
            // Localized names live in _names keyed by language; the single _name field stays
            // empty.
            QCOMPARE(blades[i]->_names.keys(), (QStringList{"de", "en", "fr"}));
            QCOMPARE(blades[i]->_name, QString());
        }
        QCOMPARE(blades[0]->_names["de"], QStringLiteral("Standard Messer S2 45° (rot)"));
        QCOMPARE(blades[0]->_names["en"], QStringLiteral("Common Blade S2 (Red)"));
        QCOMPARE(blades[0]->_names["fr"], QStringLiteral("Couteau standard S2 45 ° (rouge)"));
        QCOMPARE(blades[1]->_names["fr"], QStringLiteral("Couteau S2 60 ° (bleu)"));
        // The trailing blank is expected, so names are kept as written, untrimmed.
        QCOMPARE(blades[2]->_names["de"], QStringLiteral("Standard Messer S3 "));
        QCOMPARE(blades[3]->_names["de"], QStringLiteral("Messer f. dicke Sandstrahlfolie (grün) - alt"));
        QCOMPARE(blades[3]->_names["fr"],
                 QStringLiteral("Couteau pour le film de sablage épais (vert) - vieux"));
        QCOMPARE(blades[5]->_names["en"], QStringLiteral("Blade-small letter (Black) - old"));
        QCOMPARE(blades[6]->_names["de"], QStringLiteral("Stift"));
        QCOMPARE(blades[6]->_names["en"], QStringLiteral("Pen"));
        QCOMPARE(blades[6]->_names["fr"], QStringLiteral("Goupille"));
    }

    void materials()
    {
        const QList<Material*> materials = *_presets.materials();
        QCOMPARE(materials.size(), 3);
        struct Expected
        {
            int id;
            const char* uid;
            int speed, force;
            QStringList names;
        };
        const Expected expected[] = {
            {1, "cd1474ad-3c5b-4154-9432-5eb23536c786", 20, 80, {"Flock-Folie", "Flock-Film", "Flock-Film"}},
            {2, "d193e45f-7807-4819-9d71-d47de7214174", 20, 90, {"Vinyl-Folie", "Vinyl-Film", "Vinyl-Film"}},
            {3, "08cf5666-cace-4b9e-9070-d091f5d7cb1a", 5, 30, {"Papier", "Paper", "Papier"}},
        };
        for (int i = 0; i < 3; ++i) {
            const Material* m = materials[i];
            QCOMPARE(m->_id, expected[i].id);
            QCOMPARE(m->_uid, QUuid(QString::fromLatin1(expected[i].uid)));
            QCOMPARE(m->_speed, expected[i].speed);
            QCOMPARE(m->_force, expected[i].force);
            QCOMPARE(m->_passages, 1);
            QCOMPARE(m->_patternLength, 1);
            QCOMPARE(m->_linetype, 0);
            QCOMPARE(m->_isDefault, true);
            QCOMPARE(m->_bladeId, 0);
            QCOMPARE(m->_name, QString());
            QCOMPARE(m->_names.values(), expected[i].names);   // de, en, fr
        }
    }

    void plotterColumns()
    {
        const QList<PlotterTemplate*> all = templates();
        // 24 templates; each check below attaches the template name so a failing row is
        // identifiable.
        QCOMPARE(all.size(), 24);
        QSet<int> productIds;
        for (const PlotterTemplate* t : all) {
            const QString row = t->_name;
            QVERIFY2(t->_manufacturer == QLatin1String("Korvex"), qPrintable(row));
            QVERIFY2(t->_vendorId == manufacturerVendorId, qPrintable(row));
            QVERIFY2(t->_protocol == 1, qPrintable(row));
            QVERIFY2(t->_maxCutHeight == 15000, qPrintable(row));
            QVERIFY2(t->_minCutWidth == 3 && t->_minCutHeight == 3, qPrintable(row));
            QVERIFY2(t->_maxMediaWidth >= 719 && t->_maxMediaWidth <= 1900, qPrintable(row));
            QVERIFY2(t->_maxMediaWidth >= t->_maxCutWidth, qPrintable(row));
            QVERIFY2(t->_maxMediaHeight == 50000, qPrintable(row));
            QVERIFY2(t->_minMediaWidth == t->_minMediaHeight, qPrintable(row));
            QVERIFY2(t->_minMediaMargin == 0, qPrintable(row));
            QVERIFY2(t->_minCutSpeed == 3, qPrintable(row));
            // The quality fractions of the file read as 0.
            QVERIFY2(t->_qualityDraft == 0 && t->_qualityFair == 0 && t->_qualityNormal == 0
                         && t->_qualityFine == 0 && t->_qualitySmallLetter == 0,
                     qPrintable(row));
            productIds.insert(t->_productId);
        }
        // Only 11 distinct product ids among 24 templates, so several templates share an id.
        QCOMPARE(productIds.size(), 11);

        using Counts = QMap<int, int>;
        // Each histogram sums to 24: pipe-in 1 for 3 templates and 2 for 21, pipe-out 10 and 14,
        // passermarks off for 9 and on for 15.
        QCOMPARE(histogram(all, [](auto t) { return t->_pipeIn; }), (Counts{{1, 3}, {2, 21}}));
        QCOMPARE(histogram(all, [](auto t) { return t->_pipeOut; }), (Counts{{1, 10}, {2, 14}}));
        QCOMPARE(histogram(all, [](auto t) { return int(t->_supportsPassermarks); }),
                 (Counts{{0, 9}, {1, 15}}));
        QCOMPARE(histogram(all, [](auto t) { return t->_minMediaWidth; }),
                 (Counts{{50, 20}, {70, 2}, {300, 2}}));
        QCOMPARE(histogram(all, [](auto t) { return t->_minCutForce; }), (Counts{{0, 20}, {5, 4}}));
        // For these columns only the set of distinct values is fixed, read as the histogram's
        // sorted keys.
        QCOMPARE(histogram(all, [](auto t) { return t->_maxCutWidth; }).keys(),
                 (QList<int>{590, 600, 610, 1016, 1300, 1320, 1810, 1830}));
        QCOMPARE(histogram(all, [](auto t) { return t->_maxCutSpeed; }).keys(),
                 (QList<int>{40, 53, 60, 63, 70, 153}));
        QCOMPARE(histogram(all, [](auto t) { return t->_maxCutForce; }).keys(),
                 (QList<int>{250, 350, 400, 600}));
        const QList<int> mediaWidths = histogram(all, [](auto t) { return t->_maxMediaWidth; }).keys();
        // Sorted keys make first and last the smallest and largest media width, matching the
        // per-row bounds above.
        QCOMPARE(mediaWidths.first(), 719);
        QCOMPARE(mediaWidths.last(), 1900);
    }

    void modelNames()
    {
        const QList<PlotterTemplate*> all = templates();
        QSet<QString> names;
        for (const PlotterTemplate* t : all) {
            // identify trims the text but not the stored name, so names must already be trimmed
            // and non-empty.
            QVERIFY2(!t->_name.isEmpty() && t->_name == t->_name.trimmed(), qPrintable(t->_name));
            names.insert(t->_name);
            QVERIFY2(t->_keys.size() >= 1 && t->_keys.size() <= 4, qPrintable(t->_name));
            // No name may end another; otherwise a text ending in the longer name would also end
            // in the shorter and list order would decide.
            for (const PlotterTemplate* other : all) {
                if (other != t)
                    QVERIFY2(!t->_name.endsWith(other->_name),
                             qPrintable(t->_name + " ends with " + other->_name));
            }
        }
        QCOMPARE(names.size(), 24);

        // Key words in the raw file are separated by single blanks.
        QDomDocument document;
        // The raw Keys attribute is checked because the parsed key list no longer shows the
        // spacing.
        QVERIFY(document.setContent(shippedPresetsBytes()));
        for (QDomElement p = document.documentElement().firstChildElement("Plotters").firstChildElement("Plotter");
             !p.isNull(); p = p.nextSiblingElement("Plotter")) {
            const QString keys = p.attribute("Keys");
            QVERIFY2(keys == keys.trimmed() && !keys.contains("  "), qPrintable(keys));
        }
    }

    void identificationCoverage()
    {
        const QList<PlotterTemplate*> all = templates();
        // A key word of a template occurs in the name of a later template.
        bool keyInLaterName = false;
        // A key word occurs in no name at all.
        bool keyInNoName = false;
        // A key hit in a later template's name sets keyInLaterName; a key found in no name sets
        // keyInNoName. Both must hold, so the data exercises suffix precedence over keys and
        // identification by key alone.
        for (int i = 0; i < all.size(); ++i) {
            for (const QString& key : all[i]->_keys) {
                bool inSomeName = false;
                for (int j = 0; j < all.size(); ++j) {
                    if (all[j]->_name.contains(key)) {
                        inSomeName = true;
                        keyInLaterName |= j > i;
                    }
                }
                keyInNoName |= !inSomeName;
            }
        }
        QVERIFY(keyInLaterName);
        QVERIFY(keyInNoName);

        // Every model is identified by its own name, whatever the order of the list.
        QList<PlotterTemplate*> reversed(all.crbegin(), all.crend());
        // The prefix makes the text longer than the name, so only the suffix rule can match; the
        // reversed list shows that no other template's key can take precedence.
        for (const PlotterTemplate* t : all) {
            const QString text = QStringLiteral("Korvex / ") + t->_name;
            QCOMPARE(identify(all, text), static_cast<const PlotterTemplate*>(t));
            QCOMPARE(identify(reversed, text), static_cast<const PlotterTemplate*>(t));
        }

        // Each class of the escape-settings rule has a model, written with capitals.
        QMap<QString, int> classes;
        for (const PlotterTemplate* t : all) {
            // A name equal to its lower-case form would leave the toLower in escapeSettings
            // untested.
            QVERIFY2(t->_name != t->_name.toLower(), qPrintable(t->_name));
            const QString n = t->_name.toLower();
            const bool pro = n.contains("pro");
            if (n.contains("vantor"))
                ++classes[pro ? "vantor pro" : "vantor"];
            else if (n.contains("ferrel"))
                ++classes[pro ? "ferrel pro" : "ferrel"];
            else
                ++classes["neither"];
        }
        // QMap sorts the class names; all five must occur at least once.
        QCOMPARE(classes.keys(), (QStringList{"ferrel", "ferrel pro", "neither", "vantor", "vantor pro"}));
    }

    void identificationCases_data()
    {
        QTest::addColumn<QString>("identification");
        QTest::addColumn<QString>("expectedTemplate");
        QTest::addColumn<bool>("escape");
        for (const PlotterIdentificationCase& c : shippedPlotterIdentificationCases())
            QTest::newRow(qPrintable(c.tag)) << c.identification << c.expectedTemplate << c.escapeSettings;
    }

    void identificationCases()
    {
        QFETCH(QString, identification);
        QFETCH(QString, expectedTemplate);
        QFETCH(bool, escape);
        // A null result counts as the empty name, which the table expects for unmatched texts and
        // which escapeSettings maps to false.
        const PlotterTemplate* found = identify(templates(), identification);
        QCOMPARE(found ? found->_name : QString(), expectedTemplate);
        QCOMPARE(escapeSettings(found ? found->_name : QString()), escape);
    }

    void identificationTableCoversEveryModel()
    {
        QSet<QString> covered;
        bool noMatch = false;
        for (const PlotterIdentificationCase& c : shippedPlotterIdentificationCases()) {
            covered.insert(c.expectedTemplate);
            noMatch |= c.expectedTemplate.isEmpty();
        }
        for (const PlotterTemplate* t : templates())
            QVERIFY2(covered.contains(t->_name), qPrintable(t->_name));
        // At least one case in the table must expect no match at all.
        QVERIFY(noMatch);
    }

    void rawFile()
    {
        const QByteArray bytes = shippedPresetsBytes();
        // Fixes the exact opening bytes: declaration, root and first child on their own lines with
        // single-space indentation.
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZolvanePresets>\n <Blades>\n"));
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(!bytes.contains('\t'));
        // Decoding and re-encoding returns the same bytes only for valid UTF-8.
        QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);

        QDomDocument document;
        QVERIFY(document.setContent(bytes));
        QCOMPARE(document.firstChild().nodeName(), QStringLiteral("xml"));
        QStringList children;
        for (QDomNode n = document.documentElement().firstChild(); !n.isNull(); n = n.nextSibling())
            children << (n.isComment() ? QStringLiteral("#comment") : n.nodeName());
        // Comments are recorded as "#comment"; the root holds exactly these children in this
        // order, the comment last.
        QCOMPARE(children, (QStringList{"Blades", "Materials", "Plotters", "#comment"}));
        const QString comment = document.documentElement().lastChild().nodeValue();
        QVERIFY(comment.contains(QLatin1Char(';')));
        // XML does not allow "--" inside a comment.
        QVERIFY(!comment.contains(QLatin1String("--")));

        const QDomElement materials = document.documentElement().firstChildElement("Materials");
        // NextId is one above the highest material id, 3.
        QCOMPARE(materials.attribute("NextId"), QStringLiteral("4"));
        int count = 0;
        for (QDomElement m = materials.firstChildElement("Material"); !m.isNull();
             m = m.nextSiblingElement("Material"), ++count) {
            // Present but empty in the file, while the parsed _linetype is 0.
            QVERIFY(m.hasAttribute("Linetype"));
            QCOMPARE(m.attribute("Linetype"), QString());
            QCOMPARE(m.attribute("OffsetCorrection"), QStringLiteral("0.0"));
            QCOMPARE(m.attribute("Blade"), QStringLiteral("0"));
            QVERIFY(!m.hasAttribute("blade"));
            QVERIFY(!m.hasAttribute("Name"));
            QVERIFY(!m.attribute("UId").contains('{'));
        }
        QCOMPARE(count, 3);

        count = 0;
        for (QDomElement p = document.documentElement().firstChildElement("Plotters").firstChildElement("Plotter");
             !p.isNull(); p = p.nextSiblingElement("Plotter"), ++count) {
            // Equal count plus presence of each name means exactly these attributes, no more.
            QCOMPARE(p.attributes().count(), plotterAttributes.size());
            for (const QString& a : plotterAttributes)
                QVERIFY2(p.hasAttribute(a), qPrintable(a));
            QCOMPARE(p.attribute("VendorID"), QString::number(manufacturerVendorId));
            QCOMPARE(p.attribute("Protocol"), QStringLiteral("HPGL"));
            // The file holds 0.7 and 0.2 here, while the parsed quality fields read 0.
            for (const char* q : {"QualityDraft", "QualityFair", "QualityNormal", "QualityFine"})
                QCOMPARE(p.attribute(q), QStringLiteral("0.7"));
            QCOMPARE(p.attribute("QualitySmallLetter"), QStringLiteral("0.2"));
        }
        QCOMPARE(count, 24);
    }

    // ZOLVANE_PROGRAM_DIR is a string literal joined with the file name at compile time; all three
    // copies must equal the bytes from shippedPresetsBytes.
    void shippedCopiesAreIdentical()
    {
        const QByteArray source = shippedPresetsBytes();
        QVERIFY(!source.isEmpty());
        QCOMPARE(readFile(QStringLiteral(":/files/ZolvanePresets.xml")), source);
        QCOMPARE(readFile(QStringLiteral(ZOLVANE_PROGRAM_DIR "/ZolvanePresets.xml")), source);
    }
};

// Creates the application object and runs the slots in declaration order, initTestCase first.
QTEST_MAIN(TestShippedPresets)
#include "tst_shippedpresets.moc"
