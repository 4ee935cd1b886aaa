// The settings store: the INI file checked the way the framework reads it, a damaged file kept
// as a copy and repaired before the framework decodes it, values written only when they change.
// Real files in the test's own configuration folder, the framework's own reader behind it.

#include "platform/settingsfile.h"
#include "platform/settingsstore.h"

#include <QBitArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLine>
#include <QLockFile>
#include <QLoggingCategory>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

namespace {

// A stored stream as the INI file writes it: every byte as a hexadecimal escape.
QByteArray escaped(const QByteArray& bytes)
{
    QByteArray text;
    for (const char c : bytes)
        text += "\\x" + QByteArray::number(uchar(c), 16);
    return text;
}

QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// "@Variant(" + the type, then body, every byte escaped.
QByteArray variant(quint32 type, const QByteArray& body)
{
    return "@Variant(" + escaped(be32(type) + body) + ")";
}

// A list nesting depth lists, the innermost holding the integer 1.
QByteArray nestedLists(int depth)
{
    QByteArray body = be32(2) + be32(1);
    for (int i = 0; i < depth; ++i)
        body = be32(9) + be32(1) + body;
    return "@Variant(" + escaped(body) + ")";
}

// A 70-byte line that aborted every start: a list whose count reaches far past the value.
const QByteArray kHugeListLine = R"(SelectedBladeID=@Variant(\0\0\0\t\x7f\xff\xff\xff))";

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void lines_data();
    void lines();
    void valuesTheFrameworkWritesAreReadable();
    void removingLinesKeepsEveryOtherByte();

    void damagedFileIsKeptAndRepaired_data();
    void damagedFileIsKeptAndRepaired();
    void anEarlierCopyIsNeverReplaced();
    void soundFileIsNeverWritten();
    void valuesAreWrittenOnlyWhenTheyChange();
    void sharedFallbackFilesAreNeverRead();
    void damagedFileThatCannotBeRepairedIsNeverRead();

private:
    QString _file;
};

void TestSettingsStore::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    QCoreApplication::setOrganizationName(QStringLiteral("ZolvaneTest"));
    QCoreApplication::setApplicationName(QStringLiteral("Zolvane"));
    _file = settingsFilePath();
    QVERIFY(_file.endsWith(QStringLiteral("/ZolvaneTest/Zolvane.conf")));
}

void TestSettingsStore::init()
{
    const QDir folder = QFileInfo(_file).dir();
    const QStringList names = folder.entryList({QStringLiteral("Zolvane.conf*")}, QDir::Files);
    for (const QString& name : names)
        QFile::remove(folder.filePath(name));
    checkSettingsFile();
    takeSettingsDamage();
}

// --- the file as the framework reads it ------------------------------------------------------

void TestSettingsStore::lines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("unreadable");

    QTest::newRow("list count") << kHugeListLine << true;
    QTest::newRow("text list count") << "K=" + variant(11, be32(0x7fffffff)) << true;
    QTest::newRow("byte array list count") << "K=" + variant(49, be32(0x40000000)) << true;
    QTest::newRow("map count") << "K=" + variant(8, be32(0x7fffffff)) << true;
    QTest::newRow("text longer than the value") << "K=" + variant(10, be32(0x100000) + "ab") << true;
    QTest::newRow("odd text length") << "K=" + variant(10, be32(3) + "abc") << true;
    QTest::newRow("byte array longer than the value") << "K=" + variant(12, be32(0x7ffffff0)) << true;
    QTest::newRow("bit array longer than the value") << "K=" + variant(13, be32(0xfffffffa)) << true;
    QTest::newRow("list element cut off") << "K=" + variant(9, be32(2) + be32(2) + be32(5)) << true;
    QTest::newRow("lists 40 deep") << "K=" + nestedLists(40) << true;
    QTest::newRow("bytes after the value") << "K=" + variant(2, be32(5) + "xy") << true;
    QTest::newRow("integer cut off") << "K=" + variant(2, QByteArray(2, '\0')) << true;
    QTest::newRow("colour (not checked)") << "K=" + variant(67, QByteArray(11, '\0')) << true;
    QTest::newRow("user type") << "K=" + variant(127, be32(4) + "Type") << true;
    QTest::newRow("date-time form list count") << QByteArray(R"(K=@DateTime(\0\0\0\t\0\x7f\xff\xff\xff))") << true;
    QTest::newRow("date-time in a named zone") << "K=@DateTime(" + escaped(be32(16) + '\0' + QByteArray(12, '\0') + '\x3' + be32(0)) + ")" << true;
    QTest::newRow("in a list") << "K=a, " + variant(9, be32(0x7fffffff)) << true;
    QTest::newRow("quoted") << "K=\"" + variant(9, be32(0x7fffffff)) + "\"" << true;
    QTest::newRow("octal escapes") << QByteArray(R"(K=@Variant(\0\0\0\11\177\377\377\377))") << true;
    QTest::newRow("no equals sign") << QByteArray("just some words") << true;

    QTest::newRow("text") << QByteArray("Language=English") << false;
    QTest::newRow("number") << QByteArray("SelectedMaterialID=3") << false;
    QTest::newRow("integer") << "K=" + variant(2, be32(5)) << false;
    QTest::newRow("lists 32 deep") << "K=" + nestedLists(31) << false;
    QTest::newRow("byte array form") << QByteArray(R"(K=@ByteArray(\0\0\0\t\x7f\xff\xff\xff))") << false;
    QTest::newRow("rectangle form") << QByteArray("K=@Rect(1 2 3 4)") << false;
    QTest::newRow("no closing parenthesis") << QByteArray(R"(K=@Variant(\0\0\0\t\x7f\xff\xff\xff)") << false;
    QTest::newRow("doubled at sign") << "K=@" + variant(9, be32(0x7fffffff)) << false;
    QTest::newRow("comment") << QByteArray("; K=" + variant(9, be32(0x7fffffff))) << false;
}

void TestSettingsStore::lines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, unreadable);
    const QByteArray text = "[General]\nBefore=1\n" + line + "\nAfter=2\n\n[Other]\nX=y\n";
    const QList<SettingsLine> found = unreadableSettingsLines(text);
    QCOMPARE(found.size(), unreadable ? 1 : 0);
    if (!unreadable)
        return;
    QCOMPARE(text.mid(found.first().start, found.first().length), line);
    // What stays, the framework reads (a miss here aborts the test).
    const QString path = QDir::temp().filePath(QStringLiteral("settingsstore-lines.ini"));
    writeFile(path, withoutSettingsLines(text, found));
    {
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.allKeys(), (QStringList{"After", "Before", "Other/X"}));
        QCOMPARE(settings.value("Other/X").toString(), QStringLiteral("y"));
    }
    QFile::remove(path);
}

// Every kind the checker reads, as the framework writes it, in both stream forms.
void TestSettingsStore::valuesTheFrameworkWritesAreReadable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("written.ini"));
    QVariantMap map{{"a", 1}, {"b", QStringList{"x", "y"}}};
    QVariantHash hash{{"c", QByteArray("\0\1", 2)}};
    QBitArray bits(13);
    bits.setBit(3);
    const QList<QVariant> values{
        QVariantList{1, QStringLiteral("zwei"), 3.5, map},
        QStringList{QStringLiteral("a"), QString(), QStringLiteral("ä, ö")},
        QByteArray("\0\x7f\xff)", 4),
        map,
        hash,
        bits,
        QDate(2026, 12, 15),
        QTime(10, 35, 48, 123),
        QDateTime(QDate(2026, 12, 15), QTime(10, 35), Qt::UTC),
        QDateTime(QDate(2026, 12, 15), QTime(10, 35), Qt::LocalTime),
        QDateTime(QDate(2026, 12, 15), QTime(10, 35), Qt::OffsetFromUTC, 3600),
        QUuid::createUuid(),
        QUrl(QStringLiteral("https://zolvane.invalid/a b")),
        QLocale(QLocale::French),
        QRectF(1.5, 2, 3, 4),
        QPointF(1.25, -2),
        QSizeF(3, 4),
        QLine(1, 2, 3, 4),
        QLineF(1, 2, 3, 4.5),
        QVariant(float(1.5f)),
        QVariant(qint64(-5)),
        QVariant(QChar(0x263A)),
        QVariant::fromValue<short>(-7),
        QVariant::fromValue<QByteArrayList>({"a", "b"}),
        QVariant(),
    };
    {
        QSettings settings(path, QSettings::IniFormat);
        for (int i = 0; i < values.size(); ++i)
            settings.setValue(QStringLiteral("k%1").arg(i), values.at(i));
        settings.setValue(QStringLiteral("Section/nested"), QVariantList{QVariantList{QVariantList{}}});
    }
    const QByteArray text = readFile(path);
    QVERIFY2(text.contains("@Variant(") && text.contains("@DateTime("), text.constData());
    const QList<SettingsLine> found = unreadableSettingsLines(text);
    QVERIFY2(found.isEmpty(), found.isEmpty() ? "" : found.first().key.constData());
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("k0")).toList().size(), 4);
}

void TestSettingsStore::removingLinesKeepsEveryOtherByte()
{
    const QByteArray text = "\xef\xbb\xbf" "[General]\r\n; note\r\n" + kHugeListLine + "\r\nA = \"x, y\" \r\nbroken\n[S]\nB=1";
    const QList<SettingsLine> found = unreadableSettingsLines(text);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(0).key, QByteArray("SelectedBladeID"));
    QCOMPARE(found.at(1).key, QByteArray("broken"));
    QCOMPARE(withoutSettingsLines(text, found),
             QByteArray("\xef\xbb\xbf" "[General]\r\n; note\r\nA = \"x, y\" \r\n[S]\nB=1"));
}

// --- the store --------------------------------------------------------------------------------

void TestSettingsStore::damagedFileIsKeptAndRepaired_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("huge list count") << kHugeListLine;
    QTest::newRow("text list count") << "SelectedBladeID=" + variant(11, be32(0x7fffffff));
    QTest::newRow("text length") << "SelectedBladeID=" + variant(10, be32(0xfffffffe));
    QTest::newRow("date-time form") << QByteArray(R"(SelectedBladeID=@DateTime(\0\0\0\t\0\x7f\xff\xff\xff))");
    QTest::newRow("lists 1000 deep") << "SelectedBladeID=" + nestedLists(1000);
}

void TestSettingsStore::damagedFileIsKeptAndRepaired()
{
    QFETCH(QByteArray, line);
    const QByteArray damaged = "[General]\nLanguage=English\n; kept as it is\n" + line + "\nSelectedMaterialID=3\n";
    writeFile(_file, damaged);

    const SettingsFileState state = checkSettingsFile();
    QCOMPARE(int(state.kind), int(SettingsFileState::Repaired));
    QCOMPARE(state.file, _file);
    QCOMPARE(state.copy, _file + ".damaged");
    QCOMPARE(readFile(state.copy), damaged);
    QCOMPARE(readFile(_file), QByteArray("[General]\nLanguage=English\n; kept as it is\nSelectedMaterialID=3\n"));

    QCOMPARE(storedSetting(QStringLiteral("SelectedBladeID"), -1).toInt(), -1);
    QVERIFY(!hasStoredSetting(QStringLiteral("SelectedBladeID")));
    QCOMPARE(storedSetting(QStringLiteral("SelectedMaterialID")).toInt(), 3);
    QCOMPARE(storedSetting(QStringLiteral("Language")).toString(), QStringLiteral("English"));

    // Said once.
    QCOMPARE(int(takeSettingsDamage().kind), int(SettingsFileState::Repaired));
    QCOMPARE(int(takeSettingsDamage().kind), int(SettingsFileState::Sound));
    QCOMPARE(int(checkSettingsFile().kind), int(SettingsFileState::Sound));
    QCOMPARE(int(takeSettingsDamage().kind), int(SettingsFileState::Sound));
}

void TestSettingsStore::anEarlierCopyIsNeverReplaced()
{
    const QByteArray first = "[General]\n" + kHugeListLine + "\n";
    writeFile(_file, first);
    QCOMPARE(checkSettingsFile().copy, _file + ".damaged");
    const QByteArray second = "[General]\nLanguage=French\nbroken line\n";
    writeFile(_file, second);
    const SettingsFileState state = checkSettingsFile();
    QCOMPARE(int(state.kind), int(SettingsFileState::Repaired));
    QCOMPARE(state.copy, _file + ".damaged.1");
    QCOMPARE(readFile(_file + ".damaged"), first);
    QCOMPARE(readFile(_file + ".damaged.1"), second);
    QCOMPARE(readFile(_file), QByteArray("[General]\nLanguage=French\n"));
}

// Reading a sound file, however often, leaves it as it is: comments and all.
void TestSettingsStore::soundFileIsNeverWritten()
{
    const QByteArray sound = "[General]\n; a note\nLanguage=French\nSelectedMaterialID=2\n";
    writeFile(_file, sound);
    const QDateTime modified = QFileInfo(_file).lastModified();
    QCOMPARE(int(checkSettingsFile().kind), int(SettingsFileState::Sound));
    QCOMPARE(storedSetting(QStringLiteral("Language")).toString(), QStringLiteral("French"));
    QVERIFY(hasStoredSetting(QStringLiteral("SelectedMaterialID")));
    QCOMPARE(readFile(_file), sound);
    QCOMPARE(QFileInfo(_file).lastModified(), modified);
    QVERIFY(!QFileInfo::exists(_file + ".damaged"));
}

void TestSettingsStore::valuesAreWrittenOnlyWhenTheyChange()
{
    const QByteArray sound = "[General]\n; a note\nLanguage=French\nSelectedMaterialID=2\n";
    writeFile(_file, sound);
    storeSetting(QStringLiteral("Language"), QStringLiteral("French"));
    storeSetting(QStringLiteral("SelectedMaterialID"), 2);
    removeStoredSetting(QStringLiteral("SelectedBladeID"));
    QCOMPARE(readFile(_file), sound);

    storeSetting(QStringLiteral("SelectedMaterialID"), 3);
    QCOMPARE(QSettings().value(QStringLiteral("SelectedMaterialID")).toInt(), 3);
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("French"));
    removeStoredSetting(QStringLiteral("SelectedMaterialID"));
    QVERIFY(!QSettings().contains(QStringLiteral("SelectedMaterialID")));
}

// The organisation's file, which the framework would consult for a key the program's own file
// lacks, is shared with other programs and never checked: the store does not read it.
void TestSettingsStore::sharedFallbackFilesAreNeverRead()
{
    const QString shared = QFileInfo(_file).dir().absolutePath() + ".conf";
    writeFile(shared, "[General]\nSelectedMaterialID=7\n" + kHugeListLine + "\n");
    writeFile(_file, "[General]\nLanguage=French\n");
    QCOMPARE(storedSetting(QStringLiteral("SelectedBladeID"), -1).toInt(), -1);
    QVERIFY(!hasStoredSetting(QStringLiteral("SelectedMaterialID")));
    QCOMPARE(storedSetting(QStringLiteral("Language")).toString(), QStringLiteral("French"));
    QFile::remove(shared);
}

// Another process holds the framework's lock of the file: no copy can be made safely, so the
// store keeps away from the file: defaults are read, nothing is written, the damage is told.
void TestSettingsStore::damagedFileThatCannotBeRepairedIsNeverRead()
{
    const QByteArray damaged = "[General]\nLanguage=English\n" + kHugeListLine + "\n";
    writeFile(_file, damaged);
    QLockFile held(_file + ".lock");
    QVERIFY(held.tryLock(0));

    const SettingsFileState state = checkSettingsFile();
    QCOMPARE(int(state.kind), int(SettingsFileState::Unusable));
    QCOMPARE(storedSetting(QStringLiteral("Language"), QStringLiteral("German")).toString(), QStringLiteral("German"));
    QCOMPARE(storedSetting(QStringLiteral("SelectedBladeID"), -1).toInt(), -1);
    QVERIFY(!hasStoredSetting(QStringLiteral("Language")));
    storeSetting(QStringLiteral("SelectedMaterialID"), 4);
    held.unlock();
    storeSetting(QStringLiteral("SelectedMaterialID"), 5);
    QCOMPARE(readFile(_file), damaged);
    QVERIFY(!QFileInfo::exists(_file + ".damaged"));
    QCOMPARE(int(takeSettingsDamage().kind), int(SettingsFileState::Unusable));

    // Once the file changed, it is checked again.
    writeFile(_file, "[General]\nLanguage=French\n");
    QCOMPARE(int(checkSettingsFile().kind), int(SettingsFileState::Sound));
    QCOMPARE(storedSetting(QStringLiteral("Language")).toString(), QStringLiteral("French"));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
