// Material list edits on real presets files: ids, what survives, and files that are never
// emptied or half-written.

#include "app/materialfile.h"
#include "model/presetsxml.h"
#include "support/filesizelimit.h"
#include "support/presetsfixtures.h"
#include "support/readonlyfolder.h"
#include "support/smalldisk.h"
#include "platform/files.h"

#include <QDomDocument>
#include <QDomElement>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// Collects the ID attribute of each material element in document order, as text, so tests can
// compare id lists directly; an element without ID gives an empty string.
QStringList ids(const QDomDocument& document)
{
    QStringList list;
    for (const QDomElement& m : materialElements(document))
        list << m.attribute("ID");
    return list;
}

// A readable text of a tree with attributes in sorted order, for comparing trees.
QString canonical(const QDomNode& node, int depth = 0)
{
    // Each node starts with one space per nesting level, so two texts are equal only when the
    // trees nest the same way as well as holding the same nodes.
    QString out(depth, ' ');
    if (node.isElement()) {
        const QDomElement e = node.toElement();
        QStringList attributes;
        const QDomNamedNodeMap map = e.attributes();
        for (int i = 0; i < map.count(); ++i)
            attributes << map.item(i).nodeName() + "=" + map.item(i).nodeValue();
        // Sorting makes the text independent of attribute order, so a rewrite that reorders
        // attributes still compares equal.
        attributes.sort();
        out += "<" + e.tagName() + " " + attributes.join(' ') + ">\n";
    } else if (node.isComment()) {
        out += "<!--" + node.nodeValue() + "-->\n";
    } else if (node.isText()) {
        out += "\"" + node.nodeValue() + "\"\n";
    }
    // Node kinds other than element, comment and text add only their indentation, with no newline,
    // but their children are still visited.
    for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling())
        out += canonical(c, depth + 1);
    return out;
}

// The values every add test uses: three languages, so the added material gets three Name children
// that all carry "Testfolie".
NewMaterialValues testfolie()
{
    NewMaterialValues v;
    v.name = "Testfolie";
    v.speed = 40;
    v.force = 100;
    v.passes = 2;
    v.bladeId = 1;
    v.languages = QStringList{"de", "en", "fr"};
    return v;
}

// One edit of the file by name: "add" (Testfolie), "remove" or "store" (id 1).
MaterialFileResult runEdit(const QString& edit, const QString& path)
{
    // Any edit string other than "add" or "remove" runs the store, with default
    // StoredMaterialValues.
    if (edit == "add")
        return addMaterialToFile(path, testfolie());
    if (edit == "remove")
        return removeMaterialFromFile(path, 1);
    return storeMaterialInFile(path, 1, StoredMaterialValues());
}

} // namespace

class TestMaterialFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each run starts from an untouched
    // copy of the shipped presets.
    void init();
    void addToShippedFile();
    void idsOfTwoAdds_data();
    void idsOfTwoAdds();
    void removeThenAddGivesAFreshId();
    void controlCharacterIsStoredSafely();
    void emptyName();
    void removeTakesTheLastMatch();
    void storeChangesEveryMatch();
    void storeWithoutBladeKeepsBlade();
    void brokenFilesAreNeverWritten_data();
    void brokenFilesAreNeverWritten();
    void fileWithoutMaterials();
    void failingWriteKeepsTheFile_data();
    void failingWriteKeepsTheFile();
    void folderTakesNoFile_data();
    void folderTakesNoFile();
    void missingIdChangesNothing_data();
    void missingIdChangesNothing();
    void twoProgramsAddAtOnce();
    void lockOfAnotherProgram();

private:
    void write(const QByteArray& bytes);
    QByteArray read() const;
    QDomDocument tree() const;

    // One temporary folder holds the files of all tests; QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir _dir;
    // Set by init for each test; folderTakesNoFile points it at a file in a folder of its own.
    QString _path;
};

void TestMaterialFile::init()
{
    // The test function's name is in the file name, so the entryList checks can count the files
    // belonging to one test. Data rows share the function name and so the path, and init rewrites
    // the file for each row.
    _path = _dir.filePath(QString("presets-%1.xml").arg(QTest::currentTestFunction()));
    write(shippedPresetsBytes());
}

void TestMaterialFile::write(const QByteArray& bytes)
{
    QFile file(_path);
    // QVERIFY inside this helper fails the test but returns only from write, not from the calling
    // test.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray TestMaterialFile::read() const
{
    QFile file(_path);
    // A missing or unreadable file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QDomDocument TestMaterialFile::tree() const
{
    // Reads with the same size limit the edits use. A failure is only logged, and whatever
    // document the result holds is returned.
    const PresetsXmlReadResult result = readPresetsXml(_path, kPresetsFileMaxBytes);
    if (result.status != PresetsXmlReadResult::Ok)
        qWarning("unreadable: %s", qPrintable(result.message));
    return result.document;
}

// The shipped file holds three materials and NextId 4, so the first add is expected to get id 4.
void TestMaterialFile::addToShippedFile()
{
    const QDomDocument before = tree();
    const MaterialFileResult result = addMaterialToFile(_path, testfolie());
    QCOMPARE(int(result.outcome), int(MaterialFileResult::Ok));
    QVERIFY(result.added);
    QCOMPARE(result.newId, 4);

    QDomDocument after = tree();
    const QList<QDomElement> list = materialElements(after);
    QCOMPARE(list.size(), 4);
    const QDomElement m = list.last();
    QCOMPARE(m.attribute("ID"), QStringLiteral("4"));
    QCOMPARE(m.attribute("IsDefault"), QStringLiteral("0"));
    // The UId must be a braced, lowercase hex GUID.
    QVERIFY(QRegularExpression("^\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}$").match(m.attribute("UId")).hasMatch());
    QCOMPARE(m.attribute("Speed"), QStringLiteral("40"));
    QCOMPARE(m.attribute("Force"), QStringLiteral("100"));
    QCOMPARE(m.attribute("Passages"), QStringLiteral("2"));
    QCOMPARE(m.attribute("Linetype"), QStringLiteral("0"));
    QCOMPARE(m.attribute("PatternLength"), QStringLiteral("0"));
    QCOMPARE(m.attribute("Blade"), QStringLiteral("1"));
    // The name is stored only in the Names children, once per language, never as a Name attribute.
    QVERIFY(!m.hasAttribute("Name"));
    QStringList names;
    for (QDomElement n = m.firstChildElement("Names").firstChildElement("Name"); !n.isNull(); n = n.nextSiblingElement("Name"))
        names << n.attribute("Language") + "=" + n.attribute("Value");
    QCOMPARE(names, QStringList({"de=Testfolie", "en=Testfolie", "fr=Testfolie"}));
    // NextId moves past the id just handed out: 4 becomes 5.
    QCOMPARE(after.documentElement().firstChildElement("Materials").attribute("NextId"), QStringLiteral("5"));

    // One blank per level, UTF-8 without BOM, LF only.
    const QByteArray bytes = read();
    QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
    QVERIFY(!bytes.contains('\r'));
    // Blades is a child of the root and Blade a grandchild, so one and two spaces of indentation
    // show one blank per level.
    QVERIFY(bytes.contains("\n <Blades>\n  <Blade "));
    // An existing blade name with a non-ASCII character must come back as the same UTF-8 bytes.
    QVERIFY(bytes.contains(QString::fromUtf8("Standard Messer S2 45° (rot)").toUtf8()));

    // Everything else survives: blades, plotters, the comment, unknown attributes.
    QDomElement materialsElement = after.documentElement().firstChildElement("Materials");
    // Removing the new material and restoring NextId 4 undoes the add in the parsed tree.
    // Everything left must then equal the tree from before the add.
    materialsElement.removeChild(m);
    materialsElement.setAttribute("NextId", "4");
    QCOMPARE(canonical(after), canonical(before));
}

// Each row gives a starting file, the ids two adds must get in order, and the NextId expected
// afterwards.
void TestMaterialFile::idsOfTwoAdds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("newIds");
    QTest::addColumn<QString>("nextId");
    const QByteArray shipped = shippedPresetsBytes();
    QTest::newRow("shipped") << shipped << QStringList{"4", "5"} << "6";
    QByteArray withoutNextId = shipped;
    withoutNextId.replace("<Materials NextId=\"4\">", "<Materials>");
    // Without NextId the ids follow the highest existing id: 3 + 1 = 4.
    QTest::newRow("shipped without NextId") << withoutNextId << QStringList{"4", "5"} << "6";
    QByteArray stale = shipped;
    stale.replace("<Materials NextId=\"4\">", "<Materials NextId=\"2\">");
    // A NextId of 2, below the highest id 3, is not used: the adds still get 4 and 5.
    QTest::newRow("shipped with NextId 2") << stale << QStringList{"4", "5"} << "6";
    // No materials and no NextId: numbering starts at 0.
    QTest::newRow("empty Materials, no NextId")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZolvanePresets>\n <Materials/>\n</ZolvanePresets>\n")
        << QStringList{"0", "1"} << "2";
    // A NextId that is no number is passed over in favour of the highest id: 7 + 1 = 8, then 9,
    // leaving NextId 10.
    QTest::newRow("NextId no number")
        << QByteArray("<ZolvanePresets><Materials NextId=\"x\"><Material ID=\"7\"/></Materials></ZolvanePresets>")
        << QStringList{"8", "9"} << "10";
}

void TestMaterialFile::idsOfTwoAdds()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, newIds);
    QFETCH(QString, nextId);
    write(file);
    // Counting the existing materials first lets the check at the end look only at the appended
    // ones.
    const int existing = ids(tree()).size();
    for (const QString& id : newIds) {
        const MaterialFileResult result = addMaterialToFile(_path, testfolie());
        QCOMPARE(int(result.outcome), int(MaterialFileResult::Ok));
        QCOMPARE(QString::number(result.newId), id);
    }
    // New materials are appended after all existing ones, in the order they were added.
    QCOMPARE(ids(tree()).mid(existing), newIds);
    QCOMPARE(tree().documentElement().firstChildElement("Materials").attribute("NextId"), nextId);
}

// Removing the newest material does not lower NextId, so the next add gets 5 rather than reusing
// 4.
void TestMaterialFile::removeThenAddGivesAFreshId()
{
    QCOMPARE(addMaterialToFile(_path, testfolie()).newId, 4);
    QCOMPARE(int(removeMaterialFromFile(_path, 4).outcome), int(MaterialFileResult::Ok));
    QCOMPARE(ids(tree()), QStringList({"1", "2", "3"}));
    QCOMPARE(addMaterialToFile(_path, testfolie()).newId, 5);
    QCOMPARE(tree().documentElement().firstChildElement("Materials").attribute("NextId"), QStringLiteral("6"));
}

void TestMaterialFile::controlCharacterIsStoredSafely()
{
    NewMaterialValues v = testfolie();
    // The string literal is split after \x01 so that the "f" of "folie" is not read as another hex
    // digit of the escape.
    v.name = QStringLiteral("Test\x01""folie");
    QCOMPARE(int(addMaterialToFile(_path, v).outcome), int(MaterialFileResult::Ok));
    const PresetsXmlReadResult result = readPresetsXml(_path, kPresetsFileMaxBytes);
    // The file must still parse after a name with a control character is written.
    QCOMPARE(int(result.status), int(PresetsXmlReadResult::Ok));
    const QDomElement name = materialElements(result.document).last().firstChildElement("Names").firstChildElement("Name");
    // The control character comes back as U+FFFD, written as its UTF-8 bytes and again split from
    // "folie".
    QCOMPARE(name.attribute("Value"), QString::fromUtf8("Test\xef\xbf\xbd""folie"));
}

void TestMaterialFile::emptyName()
{
    NewMaterialValues v = testfolie();
    v.name.clear();
    QCOMPARE(int(addMaterialToFile(_path, v).outcome), int(MaterialFileResult::Ok));
    const QDomElement m = materialElements(tree()).last();
    QCOMPARE(m.firstChildElement("Names").firstChildElement("Name").attribute("Value"), QString());
    // attribute() returns an empty string for a missing attribute too, so only hasAttribute shows
    // that an empty Value is actually written.
    QVERIFY(m.firstChildElement("Names").firstChildElement("Name").hasAttribute("Value"));
}

// After the edit the file holds ids 1, 2, 2. Removing id 2 must take the later of the two.
void TestMaterialFile::removeTakesTheLastMatch()
{
    QByteArray file = shippedPresetsBytes();
    file.replace("<Material ID=\"3\"", "<Material ID=\"2\"");
    write(file);
    QCOMPARE(int(removeMaterialFromFile(_path, 2).outcome), int(MaterialFileResult::Ok));
    const QList<QDomElement> list = materialElements(tree());
    QCOMPARE(ids(tree()), QStringList({"1", "2"}));
    // Force 90 identifies the earlier id-2 material, so it is the one expected to remain.
    QCOMPARE(list.last().attribute("Force"), QStringLiteral("90"));   // the earlier "2" stayed
    // A removal leaves NextId unchanged at 4.
    QCOMPARE(tree().documentElement().firstChildElement("Materials").attribute("NextId"), QStringLiteral("4"));
}

// With two materials under id 2, a store must change both, and only them.
void TestMaterialFile::storeChangesEveryMatch()
{
    QByteArray file = shippedPresetsBytes();
    file.replace("<Material ID=\"3\"", "<Material ID=\"2\"");
    write(file);
    StoredMaterialValues v;
    v.speed = 33;
    v.force = 44;
    v.passes = 3;
    v.hasBlade = true;
    v.bladeId = 5;
    QCOMPARE(int(storeMaterialInFile(_path, 2, v).outcome), int(MaterialFileResult::Ok));
    const QList<QDomElement> list = materialElements(tree());
    // Material 1 keeps its shipped speed of 20.
    QCOMPARE(list[0].attribute("Speed"), QStringLiteral("20"));
    for (int i : {1, 2}) {
        QCOMPARE(list[i].attribute("Speed"), QStringLiteral("33"));
        QCOMPARE(list[i].attribute("Force"), QStringLiteral("44"));
        QCOMPARE(list[i].attribute("Passages"), QStringLiteral("3"));
        QCOMPARE(list[i].attribute("Blade"), QStringLiteral("5"));
        QCOMPARE(list[i].attribute("PatternLength"), QStringLiteral("1"));
    }
}

// hasBlade stays false, so the store must write speed, force and passes but leave the Blade
// attribute at its shipped 0.
void TestMaterialFile::storeWithoutBladeKeepsBlade()
{
    StoredMaterialValues v;
    v.speed = 33;
    v.force = 44;
    v.passes = 3;
    QCOMPARE(int(storeMaterialInFile(_path, 1, v).outcome), int(MaterialFileResult::Ok));
    const QDomElement m = materialElements(tree()).first();
    QCOMPARE(m.attribute("Speed"), QStringLiteral("33"));
    QCOMPARE(m.attribute("Blade"), QStringLiteral("0"));
}

// Each row is a file that every edit must refuse: the outcome expected from each edit, and the
// start of the error text.
void TestMaterialFile::brokenFilesAreNeverWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("reason");
    const QByteArray shipped = shippedPresetsBytes();
    // Cutting 40 bytes past the start of material 3 leaves unclosed elements, so parsing fails
    // with a message that gives the position.
    QTest::newRow("truncated") << shipped.left(shipped.indexOf("<Material ID=\"3\"") + 40) << int(MaterialFileResult::ParseFailed)
                               << "Zeile ";
    // Elements nested 1000 deep must be rejected as a parse failure.
    QTest::newRow("too deep") << "<ZolvanePresets><Materials>" + QByteArray("<a>").repeated(1000)
                                     + QByteArray("</a>").repeated(1000) + "</Materials></ZolvanePresets>"
                              << int(MaterialFileResult::ParseFailed) << "Zeile ";
    // An empty row stands for a missing file: the test deletes the file rather than writing it.
    QTest::newRow("missing") << QByteArray() << int(MaterialFileResult::OpenFailed)
                             << "Die Datei oder ihr Ordner existiert nicht.";
    // Written back, the bytes that did not decode would become U+FFFD.
    const UndecodablePresets latin1 = shippedPresetsWithLatin1Name();
    QTest::newRow("Latin-1 name") << latin1.bytes << int(MaterialFileResult::ParseFailed) << latin1.reason();
    const UndecodablePresets cut = undecodablePresets(shipped, shipped.size(), 0, "\xc3");
    QTest::newRow("sequence cut at the end") << cut.bytes << int(MaterialFileResult::ParseFailed) << cut.reason();
    // The shipped bytes padded with spaces to one byte past kPresetsFileMaxBytes; such a file is
    // refused before parsing, as an open failure.
    QTest::newRow("over the limit") << shipped + QByteArray(int(kPresetsFileMaxBytes) - shipped.size() + 1, ' ')
                                    << int(MaterialFileResult::OpenFailed)
                                    << "Die Datei ist 9 MiB groß; gelesen werden Dateien bis 8 MiB.";
}

void TestMaterialFile::brokenFilesAreNeverWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(int, outcome);
    QFETCH(QString, reason);
    // With the file deleted, the edits meet no file at all.
    if (file.isEmpty())
        QVERIFY(QFile::remove(_path));
    else
        write(file);
    StoredMaterialValues v;
    QCOMPARE(int(addMaterialToFile(_path, testfolie()).outcome), outcome);
    // The reason, for the user's message.
    const QString error = removeMaterialFromFile(_path, 1).error;
    QVERIFY2(error.startsWith(reason), qPrintable(error));
    // The second add must also report nothing added; the file has not been changed in between.
    QVERIFY(!addMaterialToFile(_path, testfolie()).added);
    QCOMPARE(int(removeMaterialFromFile(_path, 1).outcome), outcome);
    QCOMPARE(int(storeMaterialInFile(_path, 1, v).outcome), outcome);
    // The file must be exactly as written, or still absent, after five refused edits.
    if (file.isEmpty())
        QVERIFY(!QFile::exists(_path));
    else
        QCOMPARE(read(), file);
    // Exactly the presets file carries the test's name, or no file when it was missing. No other
    // file with that name remains after the refused edits, hidden ones included.
    QCOMPARE(QDir(_dir.path()).entryList({"*" + QString(QTest::currentTestFunction()) + "*"}, QDir::Files | QDir::Hidden).size(),
             file.isEmpty() ? 0 : 1);
}

// A root with no Materials element must give NoMaterials and leave the file byte for byte.
void TestMaterialFile::fileWithoutMaterials()
{
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZolvanePresets>\n <Blades/>\n</ZolvanePresets>\n";
    write(file);
    const MaterialFileResult result = addMaterialToFile(_path, testfolie());
    QCOMPARE(int(result.outcome), int(MaterialFileResult::NoMaterials));
    QVERIFY(!result.added);
    QCOMPARE(read(), file);
}

void TestMaterialFile::failingWriteKeepsTheFile_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("add") << "add";
    QTest::newRow("remove") << "remove";
    QTest::newRow("store") << "store";
}

void TestMaterialFile::failingWriteKeepsTheFile()
{
    QFETCH(QString, edit);
    const QByteArray before = read();
    MaterialFileResult result;
    {
        // The limit lasts only inside this block, so the reads before and after it are not
        // limited.
        FileSizeLimit limit(4096);   // the new file does not fit
        QVERIFY(limit.ok());
        result = runEdit(edit, _path);
    }
    QCOMPARE(int(result.outcome), int(MaterialFileResult::WriteFailed));
    QVERIFY(!result.error.isEmpty());
    // The failed write must leave the original bytes in place.
    QCOMPARE(read(), before);
    // Only the presets file itself is left; no other file with the test's name remains.
    QCOMPARE(QDir(_dir.path()).entryList({"*" + QString(QTest::currentTestFunction()) + "*"}, QDir::Files | QDir::Hidden).size(), 1);
}

// Six rows: each of the three edits against a full disk and against a read-only folder.
void TestMaterialFile::folderTakesNoFile_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("readOnly");   // else full
    QTest::addColumn<QString>("reason");
    for (const char* edit : {"add", "remove", "store"}) {
        QTest::addRow("%s, full disk", edit) << edit << false << "Der Datenträger ist voll.";
        QTest::addRow("%s, read-only folder", edit) << edit << true << "Der Datenträger ist schreibgeschützt.";
    }
}

// A folder that takes no new file (where the lock and the new file go): the folder is named
// with why, and nothing is read or written.
void TestMaterialFile::folderTakesNoFile()
{
    QFETCH(QString, edit);
    QFETCH(bool, readOnly);
    QFETCH(QString, reason);
    // Each row gets a folder of its own, named after the edit and the read-only flag, so the rows
    // never share a folder.
    const QString folder = _dir.filePath(QStringLiteral("folder-%1-%2").arg(edit).arg(int(readOnly)));
    QVERIFY(QDir().mkpath(folder));
    _path = folder + QStringLiteral("/ZolvanePresets.xml");
    // Only the full-disk case needs a small disk; the test is skipped where none can be set up.
    QScopedPointer<SmallDisk> disk;
    if (!readOnly) {
        disk.reset(new SmallDisk(folder, 256));
        if (!disk->ok())
            QSKIP(qPrintable(disk->reason()));
    }
    // The presets file is written while the folder still takes files; only then is it made
    // read-only or filled.
    write(shippedPresetsBytes());
    const QByteArray before = read();
    // The folder's files before the edit, to check afterwards that the edit leaves no file behind.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    MaterialFileResult result;
    if (readOnly) {
        // The folder is read-only only while this guard lives, that is, for the one edit.
        ReadOnlyFolder bind(folder);
        if (!bind.ok())
            QSKIP(qPrintable(bind.reason()));
        result = runEdit(edit, _path);
    } else {
        // The disk is filled only now, after the presets file was written.
        QVERIFY(disk->fill());
        result = runEdit(edit, _path);
    }
    QCOMPARE(int(result.outcome), int(MaterialFileResult::FolderFailed));
    // The error names the folder, not the file.
    QCOMPARE(result.errorPath, folder);
    QCOMPARE(result.error, QStringLiteral("In diesem Ordner kann keine Datei angelegt werden: ") + reason);
    QVERIFY(!result.added);
    QCOMPARE(read(), before);
    // Neither the new file nor the lock is left behind.
    QStringList after = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // .filler is not among the entries taken before the disk was filled, so it is removed before
    // comparing.
    after.removeAll(QStringLiteral(".filler"));
    QCOMPARE(after, entries);
}

void TestMaterialFile::missingIdChangesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("outcome");
    const QByteArray shipped = shippedPresetsBytes();
    // Id 9 is not in the shipped file, so both edits report it as missing.
    QTest::newRow("no such id") << shipped << int(MaterialFileResult::Missing);
    QTest::newRow("no Materials")
        << shipped.left(shipped.indexOf(" <Materials")) + shipped.mid(shipped.indexOf("</Materials>") + 13)
        << int(MaterialFileResult::NoMaterials);
}

// Remove and store of an id that is not (or no longer) in the file say so and leave the file
// byte for byte.
void TestMaterialFile::missingIdChangesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(int, outcome);
    write(file);
    StoredMaterialValues v;
    v.speed = 33;
    // A store is tried first and then a remove. Each must leave the file byte for byte.
    QCOMPARE(int(storeMaterialInFile(_path, 9, v).outcome), outcome);
    QCOMPARE(read(), file);
    QCOMPARE(int(removeMaterialFromFile(_path, 9).outcome), outcome);
    QCOMPARE(read(), file);
    // Refused edits leave no lock file behind either.
    QVERIFY(!QFile::exists(materialFileLockPath(_path)));
}

// Two programs add 40 materials each at the same time: all 80 are in the file, each with an id
// of its own.
void TestMaterialFile::twoProgramsAddAtOnce()
{
    // Two helper processes each add 40 materials, named with prefix A or B, to the same file at
    // the same time.
    QProcess first;
    QProcess second;
    // Helper errors are forwarded to the test's output.
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(ZOLVANE_MATERIAL_ADDER), {"add", _path, "40", "A"});
    second.start(QStringLiteral(ZOLVANE_MATERIAL_ADDER), {"add", _path, "40", "B"});
    // Each helper gets up to two minutes.
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    const QDomDocument document = tree();
    const QList<QDomElement> materials = materialElements(document);
    // The three shipped materials plus 80 added ones.
    QCOMPARE(materials.size(), 3 + 80);
    QSet<QString> names;
    QSet<int> idSet;
    int highest = 0;
    for (const QDomElement& m : materials) {
        // Only the first Name of each material is collected; all of its languages carry the same
        // value.
        names.insert(m.firstChildElement("Names").firstChildElement("Name").attribute("Value"));
        idSet.insert(materialElementId(m));
        highest = qMax(highest, materialElementId(m));
    }
    // 83 distinct ids for 83 materials: no id was handed out twice.
    QCOMPARE(idSet.size(), 83);
    for (int i = 0; i < 40; ++i) {
        // The names expected from the helpers are the prefix followed by the index, 0 to 39.
        QVERIFY(names.contains(QStringLiteral("A%1").arg(i)));
        QVERIFY(names.contains(QStringLiteral("B%1").arg(i)));
    }
    // After all adds NextId must be one above the highest id in the file.
    QCOMPARE(document.documentElement().firstChildElement("Materials").attribute("NextId").toInt(), highest + 1);
    QVERIFY(!QFile::exists(materialFileLockPath(_path)));
}

// While another program holds the lock, an edit waits for it, then gives up and says so with
// nothing read or written; the lock of a program that died does not block.
void TestMaterialFile::lockOfAnotherProgram()
{
    QProcess holder;
    // The helper in "hold" mode takes the file's lock and prints "locked" once it holds it.
    holder.start(QStringLiteral(ZOLVANE_MATERIAL_ADDER), {"hold", _path});
    QVERIFY(holder.waitForReadyRead(20000));
    // Checked before any edit, so the edits below surely meet a held lock.
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    const QByteArray before = read();

    QElapsedTimer waited;
    waited.start();
    // The third argument is how long to wait for the lock, in milliseconds. The elapsed time shows
    // the add waited the full 300 ms before giving up.
    const MaterialFileResult busy = addMaterialToFile(_path, testfolie(), 300);
    QVERIFY(waited.elapsed() >= 300);
    QCOMPARE(int(busy.outcome), int(MaterialFileResult::Busy));
    QVERIFY(!busy.added);
    QCOMPARE(busy.error,
             QStringLiteral("Ein anderes Zolvane-Fenster ändert die Datei gerade. Bitte noch einmal versuchen."));
    // With a wait of 0, store and remove report Busy at once.
    QCOMPARE(int(storeMaterialInFile(_path, 1, StoredMaterialValues(), 0).outcome), int(MaterialFileResult::Busy));
    QCOMPARE(int(removeMaterialFromFile(_path, 1, 0).outcome), int(MaterialFileResult::Busy));
    QCOMPARE(read(), before);

    // Killing the helper leaves its lock file on disk, as the next check shows.
    holder.kill();
    QVERIFY(holder.waitForFinished(20000));
    QVERIFY(QFile::exists(materialFileLockPath(_path)));
    // Even with the dead program's lock file present, an add must succeed within 5 seconds and
    // remove the lock when done.
    const MaterialFileResult added = addMaterialToFile(_path, testfolie(), 5000);
    QCOMPARE(int(added.outcome), int(MaterialFileResult::Ok));
    QCOMPARE(materialElements(tree()).size(), 4);
    QVERIFY(!QFile::exists(materialFileLockPath(_path)));
}

QTEST_MAIN(TestMaterialFile)
#include "tst_materialfile.moc"
