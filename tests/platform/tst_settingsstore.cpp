// The settings store: the INI file checked the way the framework reads it, a damaged file kept
// under a new name and repaired before the framework decodes it, files that are too large or no
// regular files kept away from the framework, values written only when they change. Real files
// in the test's own configuration folder, the framework's own reader behind it.

#include "platform/files.h"
#include "platform/settingsfile.h"
#include "platform/settingsstore.h"
#include "support/readonlyfolder.h"
#include "support/settingsagreement.h"
#include "support/smalldisk.h"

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

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

// Below the store, the C library's calls that give a file a name, with the hand of another
// program in them that a test arms: one that writes the settings file without the framework's
// lock, at the one moment that matters. Unarmed they do what the C library does.
namespace nameHook {

QByteArray file;    // the settings file
QByteArray other;   // another file beside it
bool exchangeBeforeKeep = false;   // file and other exchanged right before the first ".damaged" name is given
bool replaceAfterWrite = false;    // other renamed onto file right after a new file took its name
bool noHardLinks = false;          // second names fail, as on a file system without them
bool done = false;                 // the armed change was made

bool isKeptName(const char* name)
{
    return std::strstr(name, ".damaged") != nullptr;
}

void exchangeBefore(const char* to)
{
    if (!exchangeBeforeKeep || !isKeptName(to))
        return;
    exchangeBeforeKeep = false;
    done = ::syscall(SYS_renameat2, AT_FDCWD, file.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE) == 0;
}

void disarm()
{
    exchangeBeforeKeep = replaceAfterWrite = noHardLinks = done = false;
}

} // namespace nameHook

extern "C" int linkat(int fromAt, const char* from, int toAt, const char* to, int flags) noexcept
{
    nameHook::exchangeBefore(to);
    if (nameHook::noHardLinks && nameHook::isKeptName(to)) {
        errno = EXDEV;
        return -1;
    }
    return int(::syscall(SYS_linkat, fromAt, from, toAt, to, flags));
}

extern "C" int renameat2(int fromAt, const char* from, int toAt, const char* to, unsigned int flags) noexcept
{
    nameHook::exchangeBefore(to);
    return int(::syscall(SYS_renameat2, fromAt, from, toAt, to, flags));
}

extern "C" int renameat(int fromAt, const char* from, int toAt, const char* to) noexcept
{
    const int result = int(::syscall(SYS_renameat, fromAt, from, toAt, to));
    if (result == 0 && nameHook::replaceAfterWrite && std::strstr(from, ".zvtmp-")
        && nameHook::file.endsWith('/' + QByteArray(to))) {
        nameHook::replaceAfterWrite = false;
        nameHook::done = ::syscall(SYS_renameat2, AT_FDCWD, nameHook::other.constData(), AT_FDCWD,
                                   nameHook::file.constData(), 0) == 0;
    }
    return result;
}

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

ino_t inode(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

mode_t mode(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lines_data();
    void lines();
    void valuesTheFrameworkWritesAreReadable();
    void removingLinesKeepsEveryOtherByte();
    void agreesWithTheFramework_data();
    void agreesWithTheFramework();

    void damagedFileIsKeptAndRepaired_data();
    void damagedFileIsKeptAndRepaired();
    void textNotValidInItsEncodingIsKept_data();
    void textNotValidInItsEncodingIsKept();
    void anEarlierCopyIsNeverReplaced();
    void soundFileIsNeverWritten_data();
    void soundFileIsNeverWritten();
    void valuesAreWrittenOnlyWhenTheyChange();
    void sharedFallbackFilesAreNeverRead();
    void damagedFileThatCannotBeRepairedIsNeverRead();
    void repairThatCannotWriteSaysWhy_data();
    void repairThatCannotWriteSaysWhy();
    void fileThatIsNoRegularFileIsNeverOpened_data();
    void fileThatIsNoRegularFileIsNeverOpened();
    void fileOverTheLimitIsSetAside_data();
    void fileOverTheLimitIsSetAside();
    void keptFileIsTheFileRead_data();
    void keptFileIsTheFileRead();
    void onlyTheFileReadIsSetAside();
    void fileThatTakesTheNameAfterARepairIsChecked();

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
    // The framework's own name of the file, which it finds by opening the file.
    writeFile(_file, "[General]\n");
    QCOMPARE(QSettings().fileName(), _file);
}

void TestSettingsStore::init()
{
    cleanup();
    QDir().mkpath(QFileInfo(_file).absolutePath());
    checkSettingsFile();
    takeSettingsDamage();
}

void TestSettingsStore::cleanup()
{
    ::alarm(0);
    nameHook::disarm();
    const QDir folder = QFileInfo(_file).dir();
    const QStringList names = folder.entryList({QStringLiteral("Zolvane.conf*")}, QDir::AllEntries | QDir::System);
    for (const QString& name : names) {
        if (!QFile::remove(folder.filePath(name)))
            QDir(folder.filePath(name)).removeRecursively();
    }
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

void TestSettingsStore::agreesWithTheFramework_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("unreadable");   // lines the framework cannot read
    const QByteArray nul(1, '\0');
    QTest::newRow("indented section after a comment") << QByteArray("[General]\nLanguage=French\n; note\n  [Window]\nx=1\n") << 0;
    QTest::newRow("comment, then NUL, tab and bracket") << "[General]\nLanguage=German\n;\n" + nul + "\t[\n" << 1;
    QTest::newRow("comment, then NUL, then tab and bracket") << "[General]\nLanguage=German\n;\n" + nul + "\n\t[\n" << 1;
    QTest::newRow("comment lines only") << QByteArray("; one\n;two\n   ; three\n\t;four") << 0;
    QTest::newRow("blank and indented lines") << QByteArray("\n\n   [General]  \n\t Language = French \t\n\n  x=1\n\n") << 0;
    QTest::newRow("comment after values") << QByteArray("a=1 ; note\nb=\"x;y\" ;note\nc=x;y\n") << 0;
    QTest::newRow("comment ended by CR") << QByteArray("; note\rx=1\r  [S]\ry=2") << 0;
    QTest::newRow("continuation line") << QByteArray("a=one\\\ntwo\nb=2\n") << 0;
    QTest::newRow("continuation with CR LF") << QByteArray("a=one\\\r\n  two\r\nb=2\r\n") << 0;
    QTest::newRow("quoted value over lines") << QByteArray("a=\"x\n[S]\ny\"\nb=2\n") << 0;
    QTest::newRow("quotes and lists") << QByteArray("a=\"x, y\", z , \"w\"\nb= \" spaced \" \nc=,\nd=\"\"\n") << 0;
    QTest::newRow("escapes") << QByteArray("a=\\0\\x41\\101\\t\\q\\x\nb=\\x263a\\\nc=x \\ \n") << 0;
    QTest::newRow("NUL bytes") << "a=x" + nul + "y\n" + nul + "b=1\n[S" + nul + "]\nc" + nul + "=2\n" << 0;
    QTest::newRow("CR LF") << QByteArray("[General]\r\nLanguage=French\r\n; note\r\n  [Window]\r\nx=1\r\n") << 0;
    QTest::newRow("CR only") << QByteArray("[General]\rLanguage=French\r; c\r  [Window]\rx=1\r") << 0;
    QTest::newRow("LF CR") << QByteArray("a=1\n\rb=2\n\r") << 0;
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf[General]\nLanguage=Fran\xc3\xa7" "ais\n[S]\nb=\xc3\xa4, \xc3\xb6\n") << 0;
    QTest::newRow("byte-order mark before a key") << QByteArray("\xef\xbb\xbfLanguage=French\nx=1\n") << 0;
    QTest::newRow("byte-order mark before a comment") << QByteArray("\xef\xbb\xbf; note\nx=1\n") << 0;
    QTest::newRow("byte-order mark before words") << QByteArray("\xef\xbb\xbfjust words\nx=1\n") << 1;
    QTest::newRow("byte-order mark inside a value") << QByteArray("\xef\xbb\xbf[S]\nx=\xef\xbb\xbf" "a\xef\xbb\xbf\n") << 0;
    QTest::newRow("section without bracket") << QByteArray("[Window\nx=1\n[S] junk\ny=2\n") << 0;
    QTest::newRow("escaped names") << QByteArray("[a%20b]\nc%U00E4\\d=1\ne%4=2\nf%zz=3\n") << 0;
    QTest::newRow("%General") << QByteArray("[%General]\nx=1\n[general]\ny=2\n") << 0;
    QTest::newRow("section twice") << QByteArray("[S]\na=1\n[T]\nb=2\n[S]\nc=3\na=4\n") << 0;
    QTest::newRow("key twice") << QByteArray("a=1\nA=3\na=2\n") << 0;
    QTest::newRow("key in General and in its section") << QByteArray("S\\a=1\n[S]\na=2\n") << 0;
    QTest::newRow("typed values") << QByteArray("a=@@x\nb=@Rect(1 2 3 4)\nc=@Invalid()\nd=@String(x)\ne=@, @@f\n") << 0;
    QTest::newRow("stored value") << "[General]\nk=" + variant(2, be32(5)) + "\n" << 0;
    QTest::newRow("words without equals sign") << QByteArray("a=1\njust words\nb=2\n") << 1;
    QTest::newRow("damaged stored value") << "[General]\na=1\n" + kHugeListLine + "\r\nb=2" << 1;
}

// The check reads a hand-written file as the framework does: the same keys and texts, the same
// lines it cannot read. A file it reads in full is never changed, and a repaired text has
// nothing more to repair and still holds every key.
void TestSettingsStore::agreesWithTheFramework()
{
    QFETCH(QByteArray, text);
    QFETCH(int, unreadable);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SettingsText read = readSettingsText(text);
    QCOMPARE(read.unreadable.size(), unreadable);
    const QByteArray repaired = withoutSettingsLines(text, read.unreadable);
    if (unreadable == 0)
        QCOMPARE(repaired, text);
    const SettingsText again = readSettingsText(repaired);
    QVERIFY(again.unreadable.isEmpty());
    QCOMPARE(again.values.keys(), read.values.keys());
    QVERIFY(again.values == read.values);
    QCOMPARE(settingsDisagreement(repaired, dir.path()), QString());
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
    QTest::newRow("NUL, tab and bracket after a comment") << QByteArray("\0\t[", 3);
}

void TestSettingsStore::damagedFileIsKeptAndRepaired()
{
    QFETCH(QByteArray, line);
    const QByteArray damaged = "[General]\nLanguage=English\n; kept as it is\n" + line + "\nSelectedMaterialID=3\n";
    writeFile(_file, damaged);
    QCOMPARE(::chmod(QFile::encodeName(_file).constData(), 0640), 0);
    const ino_t damagedFile = inode(_file);

    const SettingsFileState state = checkSettingsFile();
    QCOMPARE(int(state.kind), int(SettingsFileState::Repaired));
    QCOMPARE(state.file, _file);
    QCOMPARE(state.kept, _file + ".damaged");
    QCOMPARE(readFile(state.kept), damaged);
    QCOMPARE(readFile(_file), QByteArray("[General]\nLanguage=English\n; kept as it is\nSelectedMaterialID=3\n"));
    QVERIFY(unreadableSettingsLines(readFile(_file)).isEmpty());   // the next start has nothing to repair
    // The damaged file itself is kept (renamed, not copied); the repaired one is new, with the
    // same permissions.
    QCOMPARE(inode(state.kept), damagedFile);
    QVERIFY(inode(_file) != damagedFile);
    QCOMPARE(mode(_file), mode_t(0640));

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

void TestSettingsStore::textNotValidInItsEncodingIsKept_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("repaired");
    QTest::addColumn<QString>("name");   // OwnName as read, before and after a write; empty: gone
    const QByteArray bom = "\xef\xbb\xbf";
    QTest::newRow("Latin-1 after a byte-order mark")
        << bom + "[General]\nOwnName=F\xf6lie\nLanguage=English\n" << true << QString();
    QTest::newRow("sequence cut after a byte-order mark")
        << bom + "[General]\nLanguage=English\nOwnName=\"F\xc3\"\n" << true << QString();
    QTest::newRow("in a list after a byte-order mark")
        << bom + "[General]\nOwnName=a, F\xf6lie\nLanguage=English\n" << true << QString();
    QTest::newRow("UTF-8 after a byte-order mark")
        << bom + "[General]\nOwnName=F\xc3\xb6lie\nLanguage=English\n" << false << QStringLiteral("Fölie");
    // Read as Latin-1 without one: every byte is a character, and stays one when written.
    QTest::newRow("Latin-1 without a byte-order mark")
        << QByteArray("[General]\nOwnName=F\xf6lie\nLanguage=English\n") << false << QStringLiteral("Fölie");
}

// A value whose bytes the framework cannot decode in the file's encoding (UTF-8 after a
// byte-order mark) would be written back as U+FFFD with the next change of any setting: the
// file is damaged, kept under its second name as it is, and the value is taken out.
void TestSettingsStore::textNotValidInItsEncodingIsKept()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, repaired);
    QFETCH(QString, name);
    writeFile(_file, file);
    QCOMPARE(int(checkSettingsFile().kind), int(repaired ? SettingsFileState::Repaired : SettingsFileState::Sound));
    QCOMPARE(storedSetting(QStringLiteral("OwnName")).toString(), name);
    QCOMPARE(storedSetting(QStringLiteral("Language")).toString(), QStringLiteral("English"));

    storeSetting(QStringLiteral("Language"), QStringLiteral("French"));   // the framework writes the file
    QCOMPARE(storedSetting(QStringLiteral("OwnName")).toString(), name);
    QCOMPARE(storedSetting(QStringLiteral("Language")).toString(), QStringLiteral("French"));
    QVERIFY2(!readFile(_file).contains("\xef\xbf\xbd"), readFile(_file).constData());
    if (repaired)
        QCOMPARE(readFile(_file + ".damaged"), file);
    else
        QVERIFY(!QFileInfo::exists(_file + ".damaged"));
}

void TestSettingsStore::anEarlierCopyIsNeverReplaced()
{
    const QByteArray first = "[General]\n" + kHugeListLine + "\n";
    writeFile(_file, first);
    QCOMPARE(checkSettingsFile().kept, _file + ".damaged");
    const QByteArray second = "[General]\nLanguage=French\nbroken line\n";
    writeFile(_file, second);
    const SettingsFileState state = checkSettingsFile();
    QCOMPARE(int(state.kind), int(SettingsFileState::Repaired));
    QCOMPARE(state.kept, _file + ".damaged.1");
    QCOMPARE(readFile(_file + ".damaged"), first);
    QCOMPARE(readFile(_file + ".damaged.1"), second);
    QCOMPARE(readFile(_file), QByteArray("[General]\nLanguage=French\n"));
}

void TestSettingsStore::soundFileIsNeverWritten_data()
{
    QTest::addColumn<QByteArray>("sound");
    QTest::newRow("comment") << QByteArray("[General]\n; a note\nLanguage=French\nSelectedMaterialID=2\n");
    QTest::newRow("indented section after a comment")
        << QByteArray("[General]\nLanguage=French\nSelectedMaterialID=2\n; note\n  [Window]\nx=1\n");
}

// Reading a sound file, however often, leaves it as it is: comments, blanks and all.
void TestSettingsStore::soundFileIsNeverWritten()
{
    QFETCH(QByteArray, sound);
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
    // Removing a setting the own file lacks (a material in use removed) looks nowhere else.
    removeStoredSetting(QStringLiteral("SelectedBladeID"));
    removeStoredSetting(QStringLiteral("SelectedMaterialID"));
    QCOMPARE(readFile(_file), QByteArray("[General]\nLanguage=French\n"));
    QFile::remove(shared);
}

// Another process holds the framework's lock of the file: it cannot be set aside safely, so the
// store keeps away from the file: defaults are read, nothing is written, the damage is told.
void TestSettingsStore::damagedFileThatCannotBeRepairedIsNeverRead()
{
    const QByteArray damaged = "[General]\nLanguage=English\n" + kHugeListLine + "\n";
    writeFile(_file, damaged);
    QLockFile held(_file + ".lock");
    QVERIFY(held.tryLock(0));

    const SettingsFileState state = checkSettingsFile();
    QCOMPARE(int(state.kind), int(SettingsFileState::Unusable));
    QCOMPARE(state.osError, EBUSY);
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

void TestSettingsStore::repairThatCannotWriteSaysWhy_data()
{
    QTest::addColumn<bool>("readOnly");   // else a full disk
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << false << ENOSPC << "Der Datenträger ist voll.";
    QTest::newRow("read-only disk") << true << EROFS << "Der Datenträger ist schreibgeschützt.";
}

// A damaged file in a folder that takes no new file (where the lock and the repaired file go):
// the store keeps away from it, gives the real reason (the lock's own error does not tell it)
// and leaves nothing behind.
void TestSettingsStore::repairThatCannotWriteSaysWhy()
{
    QFETCH(bool, readOnly);
    QFETCH(int, error);
    QFETCH(QString, reason);
    const QString folder = QFileInfo(_file).absolutePath();
    const QByteArray damaged = "[General]\nLanguage=English\n" + kHugeListLine + "\n";
    QScopedPointer<SmallDisk> disk;
    if (!readOnly) {
        disk.reset(new SmallDisk(folder, 64));
        if (!disk->ok())
            QSKIP(qPrintable(disk->reason()));
    }
    writeFile(_file, damaged);
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    SettingsFileState state;
    if (readOnly) {
        ReadOnlyFolder bind(folder);
        if (!bind.ok())
            QSKIP(qPrintable(bind.reason()));
        state = checkSettingsFile();
    } else {
        QVERIFY(disk->fill());
        state = checkSettingsFile();
    }
    QCOMPARE(int(state.kind), int(SettingsFileState::Unusable));
    QCOMPARE(state.osError, error);
    QCOMPARE(fileErrorReason(state.osError, state.file), reason);
    QCOMPARE(storedSetting(QStringLiteral("Language"), QStringLiteral("German")).toString(), QStringLiteral("German"));
    QCOMPARE(readFile(_file), damaged);
    QStringList after = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    after.removeAll(QStringLiteral(".filler"));
    QCOMPARE(after, before);
    QCOMPARE(int(takeSettingsDamage().kind), int(SettingsFileState::Unusable));
}

void TestSettingsStore::fileThatIsNoRegularFileIsNeverOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::newRow("FIFO") << "fifo" << EINVAL;
    QTest::newRow("folder") << "folder" << EISDIR;
    QTest::newRow("socket") << "socket" << EINVAL;
}

// Opening a FIFO waits for a writer for ever: the store never opens the file, says once why it
// cannot use it, gives the defaults and writes nothing.
void TestSettingsStore::fileThatIsNoRegularFileIsNeverOpened()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    const QByteArray name = QFile::encodeName(_file);
    int socket = -1;
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(_file));
    } else {
        socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(socket >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        qstrcpy(address.sun_path, name.constData());
        QCOMPARE(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ::alarm(20);   // a store that opens the FIFO would hang here

    const SettingsFileState state = checkSettingsFile();
    QCOMPARE(int(state.kind), int(SettingsFileState::Unreadable));
    QCOMPARE(state.file, _file);
    QCOMPARE(state.osError, error);
    QCOMPARE(storedSetting(QStringLiteral("Language"), QStringLiteral("German")).toString(), QStringLiteral("German"));
    QVERIFY(!hasStoredSetting(QStringLiteral("Language")));
    storeSetting(QStringLiteral("Language"), QStringLiteral("French"));
    removeStoredSetting(QStringLiteral("Language"));
    QCOMPARE(int(takeSettingsDamage().kind), int(SettingsFileState::Unreadable));
    QCOMPARE(int(checkSettingsFile().kind), int(SettingsFileState::Unreadable));
    QCOMPARE(int(takeSettingsDamage().kind), int(SettingsFileState::Sound));
    QCOMPARE(QFileInfo(_file).isFile(), false);
    QVERIFY(!QFileInfo::exists(_file + ".damaged"));
    if (socket >= 0)
        ::close(socket);
}

void TestSettingsStore::fileOverTheLimitIsSetAside_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("one byte over the limit") << kSettingsFileMaxBytes + 1;
    QTest::newRow("1 GB, sparse") << (qint64(1) << 30);
}

// A file far larger than the program ever writes is damaged as a whole: it is renamed (not read,
// not copied) and every setting starts from its default; the next value stored starts a new file.
void TestSettingsStore::fileOverTheLimitIsSetAside()
{
    QFETCH(qint64, size);
    writeFile(_file, "[General]\nLanguage=French\n");
    QVERIFY(QFile::resize(_file, size));
    const ino_t large = inode(_file);

    const SettingsFileState state = checkSettingsFile();
    QCOMPARE(int(state.kind), int(SettingsFileState::SetAside));
    QCOMPARE(state.kept, _file + ".damaged");
    QVERIFY(!QFileInfo::exists(_file));
    QCOMPARE(inode(state.kept), large);
    QCOMPARE(QFileInfo(state.kept).size(), size);

    QCOMPARE(storedSetting(QStringLiteral("Language"), QStringLiteral("German")).toString(), QStringLiteral("German"));
    storeSetting(QStringLiteral("Language"), QStringLiteral("English"));
    QCOMPARE(readFile(_file), QByteArray("[General]\nLanguage=English\n"));
    QCOMPARE(int(checkSettingsFile().kind), int(SettingsFileState::Sound));
    QCOMPARE(int(takeSettingsDamage().kind), int(SettingsFileState::SetAside));
    QCOMPARE(int(takeSettingsDamage().kind), int(SettingsFileState::Sound));
    QVERIFY(!QFileInfo::exists(_file + ".damaged.1"));
}

void TestSettingsStore::keptFileIsTheFileRead_data()
{
    QTest::addColumn<bool>("hardLinks");
    QTest::newRow("second name") << true;
    QTest::newRow("renamed (no hard links)") << false;
}

// Another program exchanges the damaged file with another damaged one right before the store
// keeps it. The file kept is a file that was read, and the repaired file is made from the very
// bytes kept, with that file's permissions: the file that took the name is read and judged in its
// turn, never written over unread, and the first one lies where the exchange put it.
void TestSettingsStore::keptFileIsTheFileRead()
{
    QFETCH(bool, hardLinks);
    const QByteArray first = "[General]\nLanguage=English\n" + kHugeListLine + "\n";
    const QByteArray second = "[General]\nLanguage=French\nbroken line\n";
    const QString other = _file + ".other";
    writeFile(_file, first);
    writeFile(other, second);
    QCOMPARE(::chmod(QFile::encodeName(_file).constData(), 0640), 0);
    QCOMPARE(::chmod(QFile::encodeName(other).constData(), 0600), 0);
    const ino_t secondFile = inode(other);
    nameHook::file = QFile::encodeName(_file);
    nameHook::other = QFile::encodeName(other);
    nameHook::noHardLinks = !hardLinks;
    nameHook::exchangeBeforeKeep = true;

    const SettingsFileState state = checkSettingsFile();
    QVERIFY(nameHook::done);
    QCOMPARE(int(state.kind), int(SettingsFileState::Repaired));
    QCOMPARE(state.kept, _file + ".damaged");
    QCOMPARE(readFile(state.kept), second);
    QCOMPARE(inode(state.kept), secondFile);
    QCOMPARE(readFile(_file), QByteArray("[General]\nLanguage=French\n"));
    QCOMPARE(mode(_file), mode_t(0600));
    QCOMPARE(readFile(other), first);
    QVERIFY(!QFileInfo::exists(_file + ".damaged.1"));
    QCOMPARE(storedSetting(QStringLiteral("Language")).toString(), QStringLiteral("French"));
}

// A file over the limit is exchanged with a small sound one right before it is set aside: the
// sound file that took the name is not renamed away; it is read and used.
void TestSettingsStore::onlyTheFileReadIsSetAside()
{
    const QString other = _file + ".other";
    writeFile(_file, "[General]\nLanguage=French\n");
    QVERIFY(QFile::resize(_file, kSettingsFileMaxBytes + 1));
    writeFile(other, "[General]\nLanguage=English\n");
    nameHook::file = QFile::encodeName(_file);
    nameHook::other = QFile::encodeName(other);
    nameHook::exchangeBeforeKeep = true;

    const SettingsFileState state = checkSettingsFile();
    QVERIFY(nameHook::done);
    QCOMPARE(int(state.kind), int(SettingsFileState::Sound));
    QCOMPARE(readFile(_file), QByteArray("[General]\nLanguage=English\n"));
    QVERIFY(!QFileInfo::exists(_file + ".damaged"));
    QCOMPARE(QFileInfo(other).size(), kSettingsFileMaxBytes + 1);
    QCOMPARE(storedSetting(QStringLiteral("Language")).toString(), QStringLiteral("English"));
}

// Another damaged file takes the name right after the repaired file was written: the check
// counts as checked only what it read, so the next access reads that file before the framework
// does, and repairs it.
void TestSettingsStore::fileThatTakesTheNameAfterARepairIsChecked()
{
    const QString other = _file + ".other";
    const QByteArray second = "[General]\nLanguage=French\nbroken line\n";
    writeFile(_file, "[General]\nLanguage=English\n" + kHugeListLine + "\n");
    writeFile(other, second);
    nameHook::file = QFile::encodeName(_file);
    nameHook::other = QFile::encodeName(other);
    nameHook::replaceAfterWrite = true;

    QCOMPARE(int(checkSettingsFile().kind), int(SettingsFileState::Repaired));
    QVERIFY(nameHook::done);
    QCOMPARE(readFile(_file), second);
    const SettingsFileState state = checkSettingsFile();
    QCOMPARE(int(state.kind), int(SettingsFileState::Repaired));
    QCOMPARE(state.kept, _file + ".damaged.1");
    QCOMPARE(readFile(state.kept), second);
    QCOMPARE(readFile(_file), QByteArray("[General]\nLanguage=French\n"));
    QCOMPARE(storedSetting(QStringLiteral("Language")).toString(), QStringLiteral("French"));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
