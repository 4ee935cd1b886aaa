/*
 * Tests the presets loader and writer end to end: loadFromData parses bytes into lists of blades,
 * materials and plotter templates, load reads the per-user presets file and falls back to the
 * shipped presets with a message box when the file cannot be used, and save writes the lists back.
 * Every test runs with a recording message service, cleared in init, so tests count the boxes and
 * check their text instead of waiting for a click. File tests use ScopedAppData to write and read
 * the presets file, and the helpers readPresetsXml, parsePresetsXml and writePresetsXml are tested
 * on their own at the end.
 */
#include "model/blade.h"
#include "model/material.h"
#include "model/plottertemplate.h"
#include "model/presetsxml.h"
#include "model/zolvanepresets.h"
#include "platform/paths.h"
#include "support/presetsfixtures.h"
#include "support/filesizelimit.h"
#include "support/recordingmessageservice.h"

#include <QDomDocument>
#include <QtTest>

#include <cerrno>


namespace {

// Every file-error box starts with one of these two lines; the path follows on its own line, then
// the reason, then a hint.
const QString openFailedText = QStringLiteral("Die Einstellungsdatei konnte nicht geöffnet werden.\r\n");
const QString readFailedText = QStringLiteral("Die Einstellungsdatei konnte nicht gelesen werden.\r\n");
// What the user can do, after the reason.
const QString missingHint = QStringLiteral("\r\nZolvane arbeitet mit den mitgelieferten Materialien, Messern und "
                                           "Plottermodellen. Beim nächsten Start legt Zolvane die mitgelieferte Datei an.");
// Closing hint for a file that exists but cannot be read, so the shipped presets are used and the
// file is left unchanged.
const QString shippedHint = QStringLiteral(
    "\r\nZolvane arbeitet mit den mitgelieferten Materialien, Messern und Plottermodellen; die Datei bleibt "
    "unverändert, und Materialien lassen sich nicht speichern. Reparieren Sie die Datei, oder benennen Sie sie um "
    "oder entfernen Sie sie: Beim nächsten Start legt Zolvane die mitgelieferte Datei an (ohne Ihre eigenen "
    "Materialien).");
// Closing hint for a file that parses but holds text that does not decode in its declared
// encoding.
const QString undecodableHint = QStringLiteral(
    "\r\nMaterialien lassen sich nicht speichern, solange die Datei so ist. Reparieren Sie die Datei (in der "
    "Kodierung, die sie angibt), oder benennen Sie sie um oder entfernen Sie sie: Beim nächsten Start legt Zolvane "
    "die mitgelieferte Datei an (ohne Ihre eigenen Materialien).");

// Blades, materials and plotter models, and the first material's German name.
QString contents(ZolvanePresets& presets)
{
    // Summarises presets as blade/material/plotter counts plus the first material's German name,
    // or nothing after the blank when there are no materials.
    return QStringLiteral("%1/%2/%3 %4")
        .arg(presets.blades()->size())
        .arg(presets.materials()->size())
        .arg(presets.plotterTemplates()->size())
        .arg(presets.materials()->isEmpty() ? QString() : presets.materials()->first()->names()->value("de"));
}
// The summary the shipped presets give: 7 blades, 3 materials, 24 plotter models.
const QString shippedContents = QStringLiteral("7/3/24 Flock-Folie");

QByteArray inRoot(const QByteArray& sections)
{
    // Sections are raw bytes placed between the UTF-8 declaration and the root element, so a test
    // can pass any markup, broken markup included.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZolvanePresets>" + sections
        + "</ZolvanePresets>\n";
}

QByteArray nested(int depth)
{
    // nested(2) gives <x><x></x></x>; placed under the root, the deepest element is at level depth
    // + 1.
    return QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth);
}

// The one element a test is about, read back through the loader.
struct Loaded
{
    // Each Loaded owns its presets; the record pointers returned below stay owned by them.
    ZolvanePresets presets;

    explicit Loaded(const QByteArray& file) { presets.loadFromData(file); }
    // QList::value(0) gives nullptr on an empty list instead of failing an assertion.
    Material* material() { return presets.materials()->value(0); }
    Blade* blade() { return presets.blades()->value(0); }
    PlotterTemplate* plotter() { return presets.plotterTemplates()->value(0); }
};

QDomElement firstElement(const QDomDocument& document, const QString& path)
{
    // Follows path from the root, taking the first child element of each name; a missing step
    // gives a null element, and every later step on it stays null.
    QDomElement element = document.documentElement();
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        element = element.firstChildElement(name);
    return element;
}

} // namespace

class TestZolvanePresets : public QObject
{
    Q_OBJECT

    // Installed for every test: no box may ever wait for a click.
    RecordingMessageService _boxes;

private slots:
    // Turns the program's logging categories off so the many expected errors do not fill the test
    // output.
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    }

    // Clears the recorded boxes so every count below belongs to the current test alone.
    void init() { _boxes.clear(); }

    // --- attributes -------------------------------------------------------------------------

    void missingMaterialAttributesTakeDefaults()
    {
        // A Material with no attributes takes the loader's defaults and a newly made UId.
        Loaded first(inRoot("<Materials><Material/></Materials>"));
        Material* m = first.material();
        QVERIFY(m);
        QCOMPARE(m->_id, 0);
        QCOMPARE(m->_name, QString());
        QCOMPARE(m->_isDefault, false);
        QCOMPARE(m->_speed, 5);
        QCOMPARE(m->_force, 6);
        QCOMPARE(m->_passages, 7);
        QCOMPARE(m->_linetype, 8);
        QCOMPARE(m->_patternLength, 9);
        QCOMPARE(m->_bladeId, 1010);
        QVERIFY(m->_names.isEmpty());
        QVERIFY(!m->_uid.isNull());

        // Reloading the same bytes makes a fresh UId again; m is still readable because records of
        // earlier loads stay alive.
        first.presets.loadFromData(inRoot("<Materials><Material/></Materials>"));
        QVERIFY(!first.material()->_uid.isNull());
        QVERIFY(first.material()->_uid != m->_uid);
        QCOMPARE(_boxes.count(), 0);
    }

    void unreadableIntegersReadAsZero()
    {
        // Integers are read whole: empty text, a word, a fraction, hex and a value beyond int all
        // give 0, while a sign and blanks around the digits are accepted, so " 40 " is 40 and "+7"
        // is 7.
        Loaded loaded(inRoot("<Materials><Material Speed=\"\" Force=\"abc\" Passages=\"1.5\" "
                             "Linetype=\"0x10\" PatternLength=\"99999999999\" Blade=\"-3\"/>"
                             "<Material Speed=\"12\" Force=\" 40 \" ID=\"+7\"/></Materials>"));
        const Material* m = loaded.material();
        QCOMPARE(m->_speed, 0);
        QCOMPARE(m->_force, 0);
        QCOMPARE(m->_passages, 0);
        QCOMPARE(m->_linetype, 0);
        QCOMPARE(m->_patternLength, 0);
        QCOMPARE(m->_bladeId, -3);
        const Material* second = loaded.presets.materials()->value(1);
        QCOMPARE(second->_speed, 12);
        QCOMPARE(second->_force, 40);
        QCOMPARE(second->_id, 7);
    }

    // IsDefault is read as an integer and any non-zero value is true, so "2" is true and "true",
    // being no number, is false.
    void isDefault_data()
    {
        QTest::addColumn<QByteArray>("attribute");
        QTest::addColumn<bool>("expected");
        QTest::newRow("2") << QByteArray("IsDefault=\"2\"") << true;
        QTest::newRow("1") << QByteArray("IsDefault=\"1\"") << true;
        QTest::newRow("0") << QByteArray("IsDefault=\"0\"") << false;
        QTest::newRow("false") << QByteArray("IsDefault=\"false\"") << false;
        QTest::newRow("true is no number") << QByteArray("IsDefault=\"true\"") << false;
        QTest::newRow("missing") << QByteArray() << false;
    }

    void isDefault()
    {
        QFETCH(QByteArray, attribute);
        QFETCH(bool, expected);
        Loaded loaded(inRoot("<Materials><Material " + attribute + "/></Materials>"));
        QCOMPARE(loaded.material()->_isDefault, expected);
    }

    // UId accepts braces or none and either case; text that is no UUID, or empty text, gives a
    // null QUuid.
    void uid_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QUuid>("expected");
        const QUuid uid(QStringLiteral("{cd1474ad-3c5b-4154-9432-5eb23536c786}"));
        QTest::newRow("braces, upper case")
            << QByteArray("{CD1474AD-3C5B-4154-9432-5EB23536C786}") << uid;
        QTest::newRow("no braces, lower case")
            << QByteArray("cd1474ad-3c5b-4154-9432-5eb23536c786") << uid;
        QTest::newRow("no uuid") << QByteArray("xyz") << QUuid();
        QTest::newRow("empty") << QByteArray("") << QUuid();
    }

    void uid()
    {
        QFETCH(QByteArray, text);
        QFETCH(QUuid, expected);
        Loaded loaded(inRoot("<Materials><Material UId=\"" + text + "\"/></Materials>"));
        QCOMPARE(loaded.material()->_uid, expected);
    }

    void bladeDefaults()
    {
        // A blade's Name attribute is not read: _name stays empty even with Name given.
        Loaded loaded(inRoot("<Blades><Blade/><Blade ID=\"4\" Name=\"ignored\"/></Blades>"));
        QCOMPARE(loaded.presets.blades()->size(), 2);
        QCOMPARE(loaded.blade()->_id, 0);
        QCOMPARE(loaded.blade()->_offsetCorrection, 0.0);
        QCOMPARE(loaded.blade()->_name, QString());
        QVERIFY(loaded.blade()->_names.isEmpty());
        QCOMPARE(loaded.presets.blades()->at(1)->_id, 4);
        QCOMPARE(loaded.presets.blades()->at(1)->_name, QString());
    }

    // An offset that is not finite, overflows the double range like 1e400, or uses a comma reads
    // as 0.0.
    void offsetCorrection_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("0.175") << QByteArray("0.175") << 0.175;
        QTest::newRow("negative") << QByteArray("-0.25") << -0.25;
        QTest::newRow("nan") << QByteArray("nan") << 0.0;
        QTest::newRow("inf") << QByteArray("inf") << 0.0;
        QTest::newRow("-inf") << QByteArray("-inf") << 0.0;
        QTest::newRow("1e400") << QByteArray("1e400") << 0.0;
        QTest::newRow("comma") << QByteArray("0,5") << 0.0;
        QTest::newRow("word") << QByteArray("abc") << 0.0;
        QTest::newRow("empty") << QByteArray("") << 0.0;
    }

    void offsetCorrection()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, expected);
        Loaded loaded(inRoot("<Blades><Blade OffsetCorrection=\"" + text + "\"/></Blades>"));
        QCOMPARE(loaded.blade()->_offsetCorrection, expected);
    }

    void plotterDefaults()
    {
        Loaded loaded(inRoot("<Plotters><Plotter/></Plotters>"));
        const PlotterTemplate* p = loaded.plotter();
        QVERIFY(p);
        // Without attributes every number and passermarks read as 0 and there are no keys.
        QCOMPARE(describe(p),
                 QStringLiteral("Plotter manufacturer=\"\" name=\"\" passermarks=0 numbers="
                                "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0 keys=[]"));
    }

    void plotterAttributes()
    {
        // All 27 known attributes plus one unknown; the unknown one is ignored.
        Loaded loaded(inRoot(
            "<Plotters><Plotter Manufacturer=\"M\" Name=\"N 1\" VendorID=\"1\" ProductID=\"2\" "
            "PipeIn=\"3\" PipeOut=\"4\" Protocol=\"HPGL\" SupportsPassermarks=\"7\" "
            "MaxCutWidth=\"5\" MaxCutHeight=\"6\" MinCutWidth=\"7\" MinCutHeight=\"8\" "
            "MaxMediaWidth=\"9\" MaxMediaHeight=\"10\" MinMediaWidth=\"11\" MinMediaHeight=\"12\" "
            "MinMediaMargin=\"13\" MaxCutSpeed=\"14\" MinCutSpeed=\"15\" MaxCutForce=\"16\" "
            "MinCutForce=\"17\" QualityDraft=\"18\" QualityFair=\"19\" QualityNormal=\"20\" "
            "QualityFine=\"21\" QualitySmallLetter=\"22\" Keys=\"K1 K2\" Unknown=\"x\"/>"
            "</Plotters>"));
        // passermarks=1 from SupportsPassermarks="7" shows any non-zero value counts as set; Keys
        // split at the blank into K1 and K2.
        QCOMPARE(describe(loaded.plotter()),
                 QStringLiteral("Plotter manufacturer=\"M\" name=\"N 1\" passermarks=1 numbers="
                                "1,2,3,4,1,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22 "
                                "keys=[K1|K2]"));
    }

    void protocol_data()
    {
        QTest::addColumn<QByteArray>("attribute");
        QTest::addColumn<int>("expected");
        // Protocol is 1 only for HPGL, in any case but without blanks; everything else, a missing
        // attribute included, is 0.
        QTest::newRow("HPGL") << QByteArray("Protocol=\"HPGL\"") << 1;
        QTest::newRow("HpGl") << QByteArray("Protocol=\"HpGl\"") << 1;
        QTest::newRow("hpgl") << QByteArray("Protocol=\"hpgl\"") << 1;
        QTest::newRow("GPGL") << QByteArray("Protocol=\"GPGL\"") << 0;
        QTest::newRow("padded") << QByteArray("Protocol=\" HPGL\"") << 0;
        QTest::newRow("missing") << QByteArray() << 0;
    }

    void protocol()
    {
        QFETCH(QByteArray, attribute);
        QFETCH(int, expected);
        Loaded loaded(inRoot("<Plotters><Plotter " + attribute + "/></Plotters>"));
        QCOMPARE(loaded.plotter()->_protocol, expected);
    }

    void keys_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");
        // Keys split on blanks with empty pieces dropped, so blanks only give no keys; case is
        // kept.
        QTest::newRow("extra blanks") << QByteArray("  A  B ") << QStringList{"A", "B"};
        QTest::newRow("blanks only") << QByteArray("   ") << QStringList{};
        QTest::newRow("two words") << QByteArray("Alder 24") << QStringList{"Alder", "24"};
        QTest::newRow("case kept") << QByteArray("aLDer") << QStringList{"aLDer"};
    }

    void keys()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        Loaded loaded(inRoot("<Plotters><Plotter Keys=\"" + text + "\"/></Plotters>"));
        QCOMPARE(loaded.plotter()->_keys, expected);
    }

    void qualityFractionsReadAsZero()
    {
        // Quality attributes are integers, so "0.7" reads as 0 like any unreadable integer.
        Loaded loaded(inRoot("<Plotters><Plotter QualityDraft=\"0.7\" QualityFine=\"3\"/></Plotters>"));
        QCOMPARE(loaded.plotter()->_qualityDraft, 0);
        QCOMPARE(loaded.plotter()->_qualityFine, 3);
    }

    void names()
    {
        // Name entries from every Names element merge into one map: a Name without Language goes
        // under de, one without Value stores empty text, and a later entry for a language replaces
        // an earlier one, so fr ends as G and the blade's de as b.
        Loaded loaded(inRoot(
            "<Materials><Material Name=\"Start\">"
            "<Names><Name Value=\"X\"/><Name Language=\"en\"/></Names>"
            "<Names><Name Language=\"fr\" Value=\"F\"/><Name Language=\"fr\" Value=\"G\"/></Names>"
            "</Material></Materials>"
            "<Blades><Blade><Names><Name Language=\"de\" Value=\"a\"/>"
            "<Name Language=\"de\" Value=\"b\"/></Names></Blade></Blades>"));
        const Material* m = loaded.material();
        QCOMPARE(m->_name, QStringLiteral("Start"));
        const QMap<QString, QString> expected{{"de", "X"}, {"en", ""}, {"fr", "G"}};
        QCOMPARE(m->_names, expected);
        QCOMPARE(loaded.blade()->_names, (QMap<QString, QString>{{"de", "b"}}));
    }

    void namesMatchExactly()
    {
        // Wrong case, wrong parents, unknown elements, comments and text are all ignored.
        Loaded loaded(inRoot(
            "<materials><Material ID=\"1\"/></materials>"
            "<Materials><material ID=\"2\"/><Blade ID=\"3\"/>text<!-- c --><Material ID=\"4\"/>"
            "<Extra><Material ID=\"5\"/></Extra></Materials>"
            "<Other><Blades><Blade ID=\"6\"/></Blades></Other>"
            "<Plotters><Plotter Name=\"P\" name=\"p\"/><plotter Name=\"Q\"/></Plotters>"));
        // Only a Material directly inside a root-level Materials counts, so ID 4 is the one
        // record, and the Blades under Other are skipped; attribute names match case, so the
        // plotter's name comes from Name, not name.
        QCOMPARE(loaded.presets.materials()->size(), 1);
        QCOMPARE(loaded.material()->_id, 4);
        QCOMPARE(loaded.presets.blades()->size(), 0);
        QCOMPARE(loaded.presets.plotterTemplates()->size(), 1);
        QCOMPARE(loaded.plotter()->_name, QStringLiteral("P"));
        QCOMPARE(_boxes.count(), 0);
    }

    void sectionsAppendInDocumentOrder()
    {
        // Repeated sections append in file order, and both materials with ID 1 are kept.
        Loaded loaded(inRoot("<Materials><Material ID=\"1\"/><Material ID=\"1\"/></Materials>"
                             "<Blades><Blade ID=\"9\"/></Blades>"
                             "<Materials><Material ID=\"3\"/></Materials>"
                             "<Blades><Blade ID=\"8\"/></Blades>"));
        QList<int> ids;
        for (const Material* m : *loaded.presets.materials())
            ids << m->_id;
        QCOMPARE(ids, (QList<int>{1, 1, 3}));
        QCOMPARE(loaded.presets.blades()->size(), 2);
        QCOMPARE(loaded.presets.blades()->at(0)->_id, 9);
        QCOMPARE(loaded.presets.blades()->at(1)->_id, 8);
        QCOMPARE(_boxes.count(), 0);
    }

    void encodingComesFromTheDeclaration()
    {
        // No inRoot here, since the declaration names another encoding; the loader decodes by it
        // and shows no box.
        Loaded loaded("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ZolvanePresets><Materials>"
                      "<Material Name=\"gr\xfcn\"/></Materials></ZolvanePresets>");
        QCOMPARE(loaded.material()->_name, QStringLiteral("grün"));
        QCOMPARE(_boxes.count(), 0);
    }

    void longValuesLoad()
    {
        // A name of 1 MiB, and keys padded by 1 MiB of blanks on each side, load whole without a
        // box.
        const QByteArray longName(1 << 20, 'n');
        const QByteArray blanks(1 << 20, ' ');
        Loaded loaded(inRoot("<Materials><Material Name=\"" + longName
                             + "\"/></Materials><Plotters><Plotter Keys=\"" + blanks + "A"
                             + blanks + "\"/></Plotters>"));
        QCOMPARE(loaded.material()->_name.size(), longName.size());
        QCOMPARE(loaded.plotter()->_keys, QStringList{"A"});
        QCOMPARE(_boxes.count(), 0);
    }

    // --- whole files --------------------------------------------------------------------------

    // A file that cannot be read leaves the shipped presets to work with; the box names the
    // file, why (not a bare error number) and what the user can do.
    void missingFileTakesTheShippedPresets()
    {
        // The folder holds no presets file, so load cannot open it.
        ScopedAppData appData;
        ZolvanePresets presets;
        // An earlier load whose record must outlive the failed load.
        presets.loadFromData(inRoot("<Blades><Blade/></Blades>"));
        Blade* earlier = presets.blades()->value(0);

        presets.load();
        // One information box with only an OK button: prefix, path, reason and the missing-file
        // hint; load does not create the file.
        QCOMPARE(_boxes.count(), 1);
        QCOMPARE(_boxes.calls().at(0).title, QStringLiteral("Dateifehler"));
        QCOMPARE(_boxes.calls().at(0).text,
                 openFailedText + presetsFilePath() + "\r\nDie Datei oder ihr Ordner existiert nicht." + missingHint);
        QCOMPARE(_boxes.calls().at(0).icon, QMessageBox::Information);
        QCOMPARE(_boxes.calls().at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(contents(presets), shippedContents);
        QCOMPARE(earlier->_id, 0);   // records of earlier loads stay valid
        QVERIFY(!QFileInfo::exists(presetsFilePath()));
    }

    void directoryAtThePath()
    {
        ScopedAppData appData;
        // A folder at the file's path: opening fails with its own reason and the shipped-file
        // hint, and the folder is left in place.
        QVERIFY(QDir().mkpath(presetsFilePath()));
        ZolvanePresets presets;
        presets.load();
        QCOMPARE(_boxes.count(), 1);
        QCOMPARE(_boxes.calls().at(0).title, QStringLiteral("Dateifehler"));
        QCOMPARE(_boxes.calls().at(0).text,
                 openFailedText + presetsFilePath() + "\r\nDer Name bezeichnet einen Ordner." + shippedHint);
        QCOMPARE(contents(presets), shippedContents);
        QVERIFY(QFileInfo(presetsFilePath()).isDir());
    }

    void unparsableFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("textStart");
        QTest::addColumn<QString>("records");   // blades/materials/plotters afterwards

        const QByteArray shipped = shippedPresetsBytes();
        // The offset just past the first </Blades>, so the cut keeps the blades and nothing after.
        const int afterBlades = shipped.indexOf("</Blades>") + int(qstrlen("</Blades>"));
        // The second search starts one byte after the first <Plotter, so it finds the second one;
        // the cut falls 40 bytes into it.
        const int inPlotters = shipped.indexOf("<Plotter ", shipped.indexOf("<Plotter ") + 1) + 40;

        // Each row gives the file, the start of the box text and the counts loadFromData keeps
        // from the bytes alone, as blades/materials/plotters.
        QTest::newRow("empty") << QByteArray() << readFailedText + "Die Datei ist leer." << "0/0/0";
        QTest::newRow("blanks") << QByteArray("  \t ") << readFailedText + "Zeile 1" << "0/0/0";
        QTest::newRow("cut after blades")
            << shipped.left(afterBlades) << readFailedText + "Zeile " << "7/0/0";
        QTest::newRow("cut inside second plotter")
            << shipped.left(inPlotters) << readFailedText + "Zeile " << "7/3/1";
        QTest::newRow("60000 levels")
            << inRoot(nested(60000)) << readFailedText + "Zeile 2, Spalte " << "0/0/0";
        QTest::newRow("invalid UTF-8, then 60000 levels")
            << inRoot("<Blades><Blade/></Blades>\xd6" + nested(60000))
            << readFailedText + "Zeile 2, Spalte " << "0/0/0";
        // The DOM parser reads on past a control character; the deep part must not reach it.
        QTest::newRow("control character, then 60000 levels")
            << inRoot("<Blades><Blade/></Blades><Plotters>\x01" + nested(60000))
            << readFailedText + "Zeile 2, Spalte " << "1/0/0";
        // A well-formed file with another root element is refused as a whole, with no record read.
        QTest::newRow("another root element")
            << QByteArray("<?xml version=\"1.0\"?>\n<Foo><Materials><Material ID=\"1\"/></Materials></Foo>\n")
            << readFailedText
                   + "Die Datei ist keine Einstellungsdatei von Zolvane: ihr Wurzelelement ist \"Foo\", nicht "
                     "\"ZolvanePresets\"."
            << "0/0/0";
        // With the root at level 1, 1000 nested elements reach level 1001, one past the limit.
        QTest::newRow("1001 levels")
            << inRoot("<Blades><Blade/></Blades>" + nested(1000))
            << readFailedText + "Zeile 2, Spalte " << "0/0/0";
    }

    void unparsableFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, textStart);
        QFETCH(QString, records);

        ScopedAppData appData;
        // Puts the broken bytes in the presets file.
        QVERIFY(appData.writePresets(file));
        ZolvanePresets presets;
        presets.loadFromData(shippedPresetsBytes());   // earlier records must go
        // Drops any box the setup load recorded, so the count below is the failed load's alone.
        _boxes.clear();

        presets.load();
        QCOMPARE(_boxes.count(), 1);
        QCOMPARE(_boxes.calls().at(0).title, QStringLiteral("Dateifehler"));
        // The path, then where and why, then what the user can do.
        textStart.insert(readFailedText.size(), presetsFilePath() + "\r\n");
        const QString text = _boxes.calls().at(0).text;
        QVERIFY2(text.startsWith(textStart) && text.endsWith(shippedHint), qPrintable(text));
        // Exactly three line breaks: the one ending the prefix, the one after the path and the one
        // opening the hint, so the reason itself holds none.
        QCOMPARE(text.count("\r\n"), 3);
        // The shipped presets, not a part of the file; the file as it was.
        QCOMPARE(contents(presets), shippedContents);
        // The failed load leaves the file's bytes untouched.
        QCOMPARE(appData.readPresets(), file);
        // What the parser read before the error, as the data alone gives it.
        _boxes.clear();
        ZolvanePresets part;
        part.loadFromData(file);
        // Compared with the row's expected counts, e.g. 7/0/0 for the file cut after the blades.
        QCOMPARE(QStringLiteral("%1/%2/%3")
                     .arg(part.blades()->size())
                     .arg(part.materials()->size())
                     .arg(part.plotterTemplates()->size()),
                 records);
    }

    void undecodableText_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("inName");   // the first material's German name holds U+FFFD
        const QByteArray shipped = shippedPresetsBytes();
        // Position 7 bytes into Flock-Folie, so the bad bytes land inside the first material's
        // German name, which must still start with Flock-F and end with lie.
        const int name = shipped.indexOf("Flock-Folie") + 7;
        // Turns a prepared file and its expected line and column into a data row.
        const auto row = [](const char* tag, const UndecodablePresets& file, bool inName) {
            QTest::newRow(tag) << file.bytes << file.line << file.column << inName;
        };
        row("Latin-1 letter", shippedPresetsWithLatin1Name(), true);
        row("overlong form", undecodablePresets(shipped, name, 1, "\xc0\xaf"), true);
        row("encoded surrogate", undecodablePresets(shipped, name, 1, "\xed\xa0\x80"), true);
        row("beyond U+10FFFF", undecodablePresets(shipped, name, 1, "\xf4\x90\x80\x80"), true);
        row("lone continuation byte", undecodablePresets(shipped, name, 1, "\x80"), true);
        // A U+FFFD that the file holds as valid UTF-8 is no fault: the first bad byte is named.
        const QByteArray withReplacement = shipped.left(shipped.indexOf("Common Blade")) + "\xef\xbf\xbd"
                                           + shipped.mid(shipped.indexOf("Common Blade"));
        row("valid U+FFFD before it",
            undecodablePresets(withReplacement, withReplacement.indexOf("Flock-Folie") + 7, 1, "\xf6"), true);
        // Found where it is past the first piece the decoder is given.
        const int secondLine = shipped.indexOf('\n') + 1;
        // A 200000-byte comment after the first line pushes the bad byte far past the start of the
        // file.
        const QByteArray longComment = shipped.left(secondLine) + "<!--" + QByteArray(200000, 'x') + "-->\n"
                                       + shipped.mid(secondLine);
        row("after 200 KB", undecodablePresets(longComment, longComment.indexOf("Flock-Folie") + 7, 1, "\xf6"), true);
        // Dropping the first line removes the declaration, so UTF-8 is assumed.
        const QByteArray undeclared = shipped.mid(secondLine);
        row("no declaration", undecodablePresets(undeclared, undeclared.indexOf("Flock-Folie") + 7, 1, "\xf6"), true);
        // The end of the file cuts a sequence: nothing of it is read.
        row("sequence cut at the end", undecodablePresets(shipped, shipped.size(), 0, "\xe2\x82"), false);
    }

    // Text not valid in the file's encoding (the user's own bytes in another encoding): the file
    // and where, as for a file that does not parse; every record is read, the bytes that did
    // not decode as U+FFFD, and the reader says the file must not be written back.
    void undecodableText()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, inName);

        ScopedAppData appData;
        QVERIFY(appData.writePresets(file));
        ZolvanePresets presets;
        presets.load();
        QCOMPARE(_boxes.count(), 1);
        QCOMPARE(_boxes.calls().at(0).title, QStringLiteral("Dateifehler"));
        // The box gives line and column of the first bad byte and the undecodable hint.
        QCOMPARE(_boxes.calls().at(0).text,
                 readFailedText + presetsFilePath() + "\r\n"
                     + QStringLiteral("Zeile %1, Spalte %2: Der Text ist hier in der Kodierung UTF-8 nicht gültig.")
                           .arg(line)
                           .arg(column)
                     + undecodableHint);
        // Every record is read despite the bad text, as 7/3/24 shows.
        QCOMPARE(QStringLiteral("%1/%2/%3")
                     .arg(presets.blades()->size())
                     .arg(presets.materials()->size())
                     .arg(presets.plotterTemplates()->size()),
                 QStringLiteral("7/3/24"));
        const QString name = presets.materials()->at(0)->names()->value(QStringLiteral("de"));
        // U+FFFD appears only in rows that put the bad bytes inside the name; the text around them
        // stays, and the second material's name is untouched.
        QCOMPARE(name.contains(QChar(QChar::ReplacementCharacter)), inName);
        QCOMPARE(name.startsWith(QStringLiteral("Flock-F")) && name.endsWith(QStringLiteral("lie")), true);
        QCOMPARE(presets.materials()->at(1)->names()->value(QStringLiteral("de")), QStringLiteral("Vinyl-Folie"));

        // The read helper alone reports the same status and position as the box.
        const PresetsXmlReadResult read = readPresetsXml(presetsFilePath(), kPresetsFileMaxBytes);
        QCOMPARE(read.status, PresetsXmlReadResult::Undecodable);
        QCOMPARE(read.line, line);
        QCOMPARE(read.column, column);
    }

    void depthGuardMessage()
    {
        ZolvanePresets presets;
        // loadFromData reports the depth fault in a box too, ending with the depth message after
        // the position.
        presets.loadFromData(inRoot(nested(60000)));
        QCOMPARE(_boxes.count(), 1);
        QVERIFY2(_boxes.calls().at(0).text.endsWith(": Die Elemente sind tiefer als 1000 Ebenen verschachtelt."),
                 qPrintable(_boxes.calls().at(0).text));
    }

    void thousandLevelsParse()
    {
        // The root is level 1: 999 more levels reach exactly the limit.
        ZolvanePresets presets;
        // The root at level 1 plus 999 nested levels make exactly 1000, which still parses.
        presets.loadFromData(inRoot("<Blades><Blade/></Blades>" + nested(999)));
        QCOMPARE(_boxes.count(), 0);
        QCOMPARE(presets.blades()->size(), 1);
    }

    void parseErrorGivesPosition()
    {
        ZolvanePresets presets;
        presets.loadFromData("<ZolvanePresets>\n<Blades>\n<Blade ID=\"1\"/>\n</Blades>\n<Oops>\n"
                             "</ZolvanePresets>\n");
        QCOMPARE(_boxes.count(), 1);
        QVERIFY2(_boxes.calls().at(0).text.startsWith(readFailedText + "Zeile 6, Spalte "),
                 qPrintable(_boxes.calls().at(0).text));
        QCOMPARE(presets.blades()->size(), 1);
    }

    // --- lifetime -----------------------------------------------------------------------------

    void reloadKeepsEarlierRecords()
    {
        ScopedAppData appData;
        QVERIFY(appData.writePresets(shippedPresetsBytes()));
        // Made on the heap and registered as the instance, so deleting it at the end shows the
        // instance is cleared.
        auto* presets = new ZolvanePresets;
        ZolvanePresets::setInstance(presets);
        presets->load();
        QCOMPARE(_boxes.count(), 0);

        // Pointers from the first load, described before two reloads; they must read the same
        // afterwards.
        Material* material = presets->materials()->at(1);
        Blade* blade = presets->blades()->at(5);
        PlotterTemplate* plotter = presets->plotterTemplates()->at(3);
        const QString before = describe(material) + describe(blade) + describe(plotter);

        QVERIFY(appData.writePresets(inRoot("<Materials><Material ID=\"2\" Speed=\"1\"/></Materials>"
                                            "<Blades><Blade ID=\"5\"/></Blades>")));
        // Two loads of the short file replace the lists each time, while the old records stay
        // valid.
        presets->load();
        presets->load();
        QCOMPARE(describe(material) + describe(blade) + describe(plotter), before);
        QCOMPARE(presets->materials()->size(), 1);
        QCOMPARE(presets->blades()->size(), 1);
        QVERIFY(presets->plotterTemplates()->isEmpty());
        // The new lists hold new objects; the old records are not reused.
        QVERIFY(presets->materials()->at(0) != material);
        QVERIFY(presets->blades()->at(0) != blade);

        QCOMPARE(ZolvanePresets::instance(), presets);
        delete presets;   // frees every record of the three loads (LeakSanitizer checks)
        QCOMPARE(ZolvanePresets::instance(), nullptr);
    }

    void instanceStaysWhenAnotherIsDestroyed()
    {
        ZolvanePresets kept;
        ZolvanePresets::setInstance(&kept);
        { ZolvanePresets other; }
        QCOMPARE(ZolvanePresets::instance(), &kept);
        // Cleared so no later test sees a pointer to this stack object.
        ZolvanePresets::setInstance(nullptr);
    }

    // --- save ---------------------------------------------------------------------------------

    void saveRoundTripsTheShippedFile()
    {
        ScopedAppData appData;
        QVERIFY(appData.writePresets(shippedPresetsBytes()));
        ZolvanePresets presets;
        presets.load();
        // A snapshot of every record, compared after save and reload.
        const QString first = describeAll(&presets);
        QVERIFY(presets.save());

        const QByteArray written = appData.readPresets();
        // No byte order mark before the declaration.
        QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
        QDomDocument document;
        QVERIFY(document.setContent(written));
        QCOMPARE(document.firstChild().nodeName(), QStringLiteral("xml"));
        QVERIFY(document.firstChild().nodeValue().contains(QLatin1String("UTF-8")));

        // Offsets by blade ID, written in shortest form: 0.175 stays 0.175 and 0 has no fraction.
        QHash<QString, QString> offsets;
        for (QDomElement b = firstElement(document, "Blades/Blade"); !b.isNull();
             b = b.nextSiblingElement("Blade"))
            offsets.insert(b.attribute("ID"), b.attribute("OffsetCorrection"));
        QCOMPARE(offsets.value("5"), QStringLiteral("0.175"));
        QCOMPARE(offsets.value("0"), QStringLiteral("0.5"));
        QCOMPARE(offsets.value("6"), QStringLiteral("0"));

        // NextId is written even when the shipped file's materials alone fix it, here as 4.
        QCOMPARE(firstElement(document, "Materials").attribute("NextId"), QStringLiteral("4"));
        const QDomElement material = firstElement(document, "Materials/Material");
        // UId is written in lower case within braces.
        QCOMPARE(material.attribute("UId"), QStringLiteral("{cd1474ad-3c5b-4154-9432-5eb23536c786}"));
        // The shipped first material is written without a Name attribute.
        QVERIFY(!material.hasAttribute("Name"));
        QCOMPARE(material.attribute("Blade"), QStringLiteral("0"));
        QStringList languages;
        for (QDomElement n = material.firstChildElement("Names").firstChildElement("Name");
             !n.isNull(); n = n.nextSiblingElement("Name"))
            languages << n.attribute("Language");
        // Languages come out in key order: de, en, fr.
        QCOMPARE(languages, (QStringList{"de", "en", "fr"}));
        const QDomElement plotter = firstElement(document, "Plotters/Plotter");
        QCOMPARE(plotter.attribute("Protocol"), QStringLiteral("HPGL"));
        // Every plotter attribute is written: the 27 known ones listed in plotterAttributes.
        QCOMPARE(plotter.attributes().count(), 27);

        // Loading what save wrote gives the same description as before, and no box.
        presets.load();
        QCOMPARE(describeAll(&presets), first);
        QCOMPARE(_boxes.count(), 0);
    }

    void saveWritesOtherProtocolsAsGpgl()
    {
        ScopedAppData appData;
        ZolvanePresets presets;
        presets.loadFromData(inRoot("<Plotters><Plotter Protocol=\"HPGL\" Keys=\"a b\"/></Plotters>"));
        // A protocol other than 1 is written as GPGL and so reads back as 0; keys are written
        // joined by one blank.
        presets.plotterTemplates()->at(0)->_protocol = 5;
        QVERIFY(presets.save());
        QDomDocument document;
        QVERIFY(document.setContent(appData.readPresets()));
        QCOMPARE(firstElement(document, "Plotters/Plotter").attribute("Protocol"), QStringLiteral("GPGL"));
        QCOMPARE(firstElement(document, "Plotters/Plotter").attribute("Keys"), QStringLiteral("a b"));
        presets.load();
        QCOMPARE(presets.plotterTemplates()->at(0)->_protocol, 0);
    }

    void saveWritesShortestOffsets_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("written");
        QTest::newRow("0.175") << 0.175 << "0.175";
        QTest::newRow("0.5") << 0.5 << "0.5";
        QTest::newRow("zero") << 0.0 << "0";
        // 0.1 + 0.2 needs 17 significant digits to read back exactly; NaN and infinity are written
        // as 0.
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("large") << 12345.0 << "12345";
        QTest::newRow("nan") << qQNaN() << "0";
        QTest::newRow("inf") << qInf() << "0";
    }

    void saveWritesShortestOffsets()
    {
        QFETCH(double, offset);
        QFETCH(QString, written);
        ScopedAppData appData;
        ZolvanePresets presets;
        presets.loadFromData(inRoot("<Blades><Blade/></Blades>"));
        // Set after loading, so save sees a value no file could give.
        presets.blades()->at(0)->_offsetCorrection = offset;
        {
            // The user's locale must not reach the file.
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            const bool saved = presets.save();
            // Restored before QVERIFY, which returns on failure and would leave the German default
            // for later tests.
            QLocale::setDefault(QLocale::c());
            QVERIFY(saved);
        }
        QDomDocument document;
        QVERIFY(document.setContent(appData.readPresets()));
        QCOMPARE(firstElement(document, "Blades/Blade").attribute("OffsetCorrection"), written);
        presets.load();
        // Non-finite offsets come back as 0, so only finite ones are compared.
        if (std::isfinite(offset))
            QCOMPARE(presets.blades()->at(0)->_offsetCorrection, offset);
    }

    void nextId_data()
    {
        QTest::addColumn<QByteArray>("nextIdAttribute");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("written");
        // NextId is written as the larger of the read NextId and the largest ID + 1: ids up to 7
        // with NextId 2 give 8, unordered 9 and 3 give 10, no materials and no NextId give 0, an
        // unreadable NextId counts as missing, and INT_MAX + 1 is written as 2147483648 without
        // wrapping.
        QTest::newRow("read wins") << QByteArray("NextId=\"10\"") << QList<int>{1, 2} << "10";
        QTest::newRow("ids win") << QByteArray("NextId=\"2\"") << QList<int>{1, 2, 3, 4, 5, 6, 7} << "8";
        QTest::newRow("missing") << QByteArray() << QList<int>{1, 2, 3} << "4";
        QTest::newRow("missing, no materials") << QByteArray() << QList<int>{} << "0";
        QTest::newRow("unreadable") << QByteArray("NextId=\"abc\"") << QList<int>{5} << "6";
        QTest::newRow("unordered ids") << QByteArray("NextId=\"1\"") << QList<int>{9, 3} << "10";
        QTest::newRow("largest id") << QByteArray() << QList<int>{INT_MAX} << "2147483648";
    }

    void nextId()
    {
        QFETCH(QByteArray, nextIdAttribute);
        QFETCH(QList<int>, ids);
        QFETCH(QString, written);
        QByteArray materials;
        for (int id : ids)
            materials += "<Material ID=\"" + QByteArray::number(id) + "\"/>";
        ScopedAppData appData;
        ZolvanePresets presets;
        presets.loadFromData(inRoot("<Materials " + nextIdAttribute + ">" + materials + "</Materials>"));
        QVERIFY(presets.save());
        QDomDocument document;
        QVERIFY(document.setContent(appData.readPresets()));
        QCOMPARE(firstElement(document, "Materials").attribute("NextId"), written);
    }

    void nextIdFromSeveralSections()
    {
        ScopedAppData appData;
        ZolvanePresets presets;
        // Two Materials sections: the written NextId is 12, above both the second section's 3 and
        // ID 1 + 1.
        presets.loadFromData(inRoot("<Materials NextId=\"12\"/><Materials NextId=\"3\"><Material ID=\"1\"/></Materials>"));
        QVERIFY(presets.save());
        QDomDocument document;
        QVERIFY(document.setContent(appData.readPresets()));
        QCOMPARE(firstElement(document, "Materials").attribute("NextId"), QStringLiteral("12"));
    }

    void saveWithoutFolderFailsQuietly()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("plain-file");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // APPDATA now names a plain file, so no folder can be made under it.
        const QByteArray saved = qgetenv("APPDATA");
        qputenv("APPDATA", QFile::encodeName(file));
        ZolvanePresets presets;
        presets.loadFromData(shippedPresetsBytes());
        const bool result = presets.save();
        // Restored before any QVERIFY can return early.
        qputenv("APPDATA", saved);
        // A failed save is quiet: false, no box, and the plain file stays a file.
        QVERIFY(!result);
        QCOMPARE(_boxes.count(), 0);
        QVERIFY(QFileInfo(file).isFile());
    }

    void failedSaveKeepsTheOldFile()
    {
        ScopedAppData appData;
        const QByteArray old = shippedPresetsBytes();
        QVERIFY(appData.writePresets(old));
        ZolvanePresets presets;
        presets.loadFromData(inRoot("<Materials><Material Name=\"" + QByteArray(100000, 'x')
                                    + "\"/></Materials>"));
        // A name and a German name of 100000 characters each make the text far larger than the
        // 4096-byte limit.
        presets.materials()->at(0)->_names.insert("de", QString(100000, 'y'));
        bool saved = true;
        {
            FileSizeLimit limit(4096);   // the new text does not fit
            QVERIFY(limit.ok());
            saved = presets.save();
        }
        QVERIFY(!saved);
        QCOMPARE(appData.readPresets(), old);
        // No temporary or partial file is left beside the old one, hidden files included.
        QCOMPARE(QDir(perUserFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"ZolvanePresets.xml"});
    }

    // --- the shared read and write helpers ----------------------------------------------------

    void readHelperOutcomes()
    {
        ScopedAppData appData;
        PresetsXmlReadResult missing = readPresetsXml(presetsFilePath(), kPresetsFileMaxBytes);
        QCOMPARE(missing.status, PresetsXmlReadResult::OpenFailed);
        // osError carries the code the failed open gave.
        QCOMPARE(missing.osError, 2);

        QVERIFY(appData.writePresets("<ZolvanePresets>\n <Blades>\n</ZolvanePresets>"));
        PresetsXmlReadResult broken = readPresetsXml(presetsFilePath(), kPresetsFileMaxBytes);
        QCOMPARE(broken.status, PresetsXmlReadResult::ParseFailed);
        QCOMPARE(broken.line, 3);
        QVERIFY(broken.column > 0);
        QVERIFY(!broken.message.isEmpty());

        QVERIFY(appData.writePresets(inRoot(nested(5000))));
        PresetsXmlReadResult deep = readPresetsXml(presetsFilePath(), kPresetsFileMaxBytes);
        QCOMPARE(deep.status, PresetsXmlReadResult::ParseFailed);
        QCOMPARE(deep.message, QStringLiteral("Die Elemente sind tiefer als 1000 Ebenen verschachtelt."));
        // A depth failure hands back no document.
        QVERIFY(deep.document.documentElement().isNull());

        QVERIFY(appData.writePresets(shippedPresetsBytes()));
        PresetsXmlReadResult ok = readPresetsXml(presetsFilePath(), kPresetsFileMaxBytes);
        QCOMPARE(ok.status, PresetsXmlReadResult::Ok);
        QCOMPARE(ok.document.documentElement().tagName(), QStringLiteral("ZolvanePresets"));

        // The limit is the caller's: one byte over it is not read.
        const qint64 size = shippedPresetsBytes().size();
        PresetsXmlReadResult large = readPresetsXml(presetsFilePath(), size - 1);
        QCOMPARE(large.status, PresetsXmlReadResult::OpenFailed);
        QCOMPARE(large.osError, EFBIG);
        QCOMPARE(readPresetsXml(presetsFilePath(), size).status, PresetsXmlReadResult::Ok);

        QVERIFY(appData.writePresets(shippedPresetsWithLatin1Name().bytes));
        PresetsXmlReadResult undecodable = readPresetsXml(presetsFilePath(), kPresetsFileMaxBytes);
        QCOMPARE(undecodable.status, PresetsXmlReadResult::Undecodable);
        QCOMPARE(undecodable.message, QStringLiteral("Der Text ist hier in der Kodierung UTF-8 nicht gültig."));
        // Undecodable still hands back the whole document: all 3 materials.
        QCOMPARE(materialElements(undecodable.document).size(), 3);
    }

    void writeHelperKeepsTheFormat()
    {
        ScopedAppData appData;
        // Reads the shipped source file directly, then writes it to the presets path.
        const PresetsXmlReadResult read = readPresetsXml(shippedPresetsSourcePath(), kPresetsFileMaxBytes);
        QCOMPARE(read.status, PresetsXmlReadResult::Ok);
        QVERIFY(writePresetsXml(read.document, presetsFilePath()));

        const QByteArray written = appData.readPresets();
        // One-space indent per level and the UTF-8 declaration on its own line; no tabs.
        QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZolvanePresets>\n <Blades>\n  <Blade "));
        QVERIFY(written.contains("\n   <Names>\n    <Name "));
        QVERIFY(!written.contains('\t'));

        QDomDocument document;
        QVERIFY(document.setContent(written));
        const QDomNode last = document.documentElement().lastChild();
        // A trailing comment of the root, one holding a semicolon, survives the write.
        QVERIFY(last.isComment());
        QVERIFY(last.nodeValue().contains(QLatin1Char(';')));

        ZolvanePresets fromShipped;
        fromShipped.loadFromData(shippedPresetsBytes());
        ZolvanePresets fromWritten;
        fromWritten.load();
        // Fresh UUIDs would differ; the shipped materials all carry one.
        QCOMPARE(describeAll(&fromWritten), describeAll(&fromShipped));
        QCOMPARE(_boxes.count(), 0);
    }

    void writeHelperDeclaresWhatItWrites()
    {
        // A document read from another encoding is written as UTF-8 and says so.
        ScopedAppData appData;
        // Bytes that declare another encoding; the write must re-declare UTF-8 and store the
        // letter in its UTF-8 form.
        const PresetsXmlReadResult read = parsePresetsXml(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ZolvanePresets><Materials>"
            "<Material Name=\"gr\xfcn\"/></Materials></ZolvanePresets>");
        QCOMPARE(read.status, PresetsXmlReadResult::Ok);
        QVERIFY(writePresetsXml(read.document, presetsFilePath()));
        const QByteArray written = appData.readPresets();
        QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZolvanePresets>"));
        // Only one declaration: the old one is replaced, not kept beside the new.
        QCOMPARE(written.count("<?xml"), 1);
        QVERIFY(written.contains("gr\xc3\xbcn"));

        ZolvanePresets presets;
        presets.load();
        // Loading the written file gives the same name as the original bytes.
        QCOMPARE(presets.materials()->value(0)->_name, QStringLiteral("grün"));
    }

    void writeHelperAddsADeclaration()
    {
        ScopedAppData appData;
        QDomDocument document;
        // A document without a declaration: one is added, and the empty root is written
        // self-closed.
        document.appendChild(document.createElement("ZolvanePresets"));
        QVERIFY(writePresetsXml(document, presetsFilePath()));
        QCOMPARE(appData.readPresets(),
                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZolvanePresets/>\n"));
    }
};

QTEST_MAIN(TestZolvanePresets)
#include "tst_zolvanepresets.moc"
