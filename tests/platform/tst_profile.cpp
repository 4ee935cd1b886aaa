// INI files with Windows profile semantics.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <csignal>
#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/profile/profile.h"

namespace {

// Returns the exact bytes, NULs included, or "<missing>" when the file cannot be opened.
std::string readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs body in a child process that a watchdog ends after 20 s (a read that waits for a writer,
// or one that never ends), and returns what body wrote; "killed by signal N" when it did not end
// by itself.
QByteArray inWatchedChild(const std::function<std::string()>& body)
{
    // The pipe carries body's text from the child, whose memory the parent cannot see.
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        ::alarm(20);
        // alarm(20) above ends the child with SIGALRM if body blocks or never ends.
        const std::string text = body();
        // A short write exits with 1, which the parent sees only as text that is missing or cut.
        const bool written = ::write(out[1], text.data(), text.size()) == ssize_t(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    QByteArray text;
    char chunk[256];
    // Reads until end of file, which comes once the child exits; this needs the parent's write end
    // closed above. EINTR retries the read, and any other error stops it.
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) != 0;) {
        if (n > 0)
            text.append(chunk, int(n));
        else if (errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    // waitpid is retried on EINTR, and its status then tells a death by signal from a normal exit.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A body stuck on a FIFO gets SIGALRM, and this text takes the place of anything it wrote.
    if (WIFSIGNALED(status))
        return "killed by signal " + QByteArray::number(WTERMSIG(status));
    return text;
}

} // namespace

class TestProfile : public QObject
{
    Q_OBJECT

private slots:
    void readsValues_data();
    void readsValues();
    void missingFileGivesDefaults();
    void onlySmallRegularFilesAreRead_data();
    void onlySmallRegularFilesAreRead();
    void cutsToBuffer();
    void integers_data();
    void integers();
    void writes_data();
    void writes();
    void writeNeverCreatesFolder();
    void writeLeavesNoTemporaryFile();
    void replacementTakesModeOfWhatItReplaces();
    void handWrittenSectionIsResetInPlace();
    void cutAtCharacterBoundary();
};

void TestProfile::readsValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // "<default>" when the default comes back

    // Section and key names match ignoring case. The first match of each wins, so in the row
    // "first section wins" the later [s] section is never searched.
    QTest::newRow("exact") << QByteArray("[State]\r\nLanguage=1000\r\n") << "State" << "Language" << "1000";
    QTest::newRow("case of section and key") << QByteArray("[STATE]\nlanguage=7\n") << "state" << "LANGUAGE" << "7";
    QTest::newRow("first key wins") << QByteArray("[S]\nk=1\nk=2\n") << "S" << "k" << "1";
    QTest::newRow("first section wins") << QByteArray("[S]\na=1\n[s]\nb=2\n") << "S" << "b" << "<default>";
    // Blanks and tabs around the key and the value are trimmed, and inner ones are kept. One pair
    // of matching quotes is removed with its content kept, while an unmatched quote stays.
    QTest::newRow("blanks trimmed") << QByteArray("[S]\n  k \t=  v w \t\r\n") << "S" << "k" << "v w";
    QTest::newRow("double quotes") << QByteArray("[S]\nk=\" v \"\n") << "S" << "k" << " v ";
    QTest::newRow("single quotes") << QByteArray("[S]\nk='v'\n") << "S" << "k" << "v";
    QTest::newRow("unbalanced quote kept") << QByteArray("[S]\nk=\"v\n") << "S" << "k" << "\"v";
    // A leading UTF-8 byte-order mark is skipped before the first section.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[S]\nk=v\n") << "S" << "k" << "v";
    QTest::newRow("empty value is a value") << QByteArray("[S]\nk=\n") << "S" << "k" << "";
    QTest::newRow("missing key") << QByteArray("[S]\nk=v\n") << "S" << "x" << "<default>";
    QTest::newRow("missing section") << QByteArray("[S]\nk=v\n") << "T" << "k" << "<default>";
    QTest::newRow("key of another section") << QByteArray("[S]\n[T]\nk=v\n") << "S" << "k" << "<default>";
    // A line starting with ';' is a comment, so ";k" is never a key.
    QTest::newRow("comment is no key") << QByteArray("[S]\n;k=v\n") << "S" << ";k" << "<default>";
    QTest::newRow("backslashes kept") << QByteArray("[S]\np=C:\\Program Files\\X\n") << "S" << "p" << "C:\\Program Files\\X";
    QTest::newRow("utf-8 passes") << QByteArray("[S]\nt=Höhe\n") << "S" << "t" << "Höhe";
    // A key before the first section belongs to no section.
    QTest::newRow("key before any section") << QByteArray("k=v\n[S]\n") << "S" << "k" << "<default>";
    QTest::newRow("no line end at the end") << QByteArray("[S]\nk=v") << "S" << "k" << "v";
}

void TestProfile::readsValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeAll(path, file);
    // "<default>" as the default lets rows tell an empty value from a missing one.
    const std::string value = zvprofile::getString(path.toStdString(), section.toStdString(),
                                                   key.toStdString(), "<default>");
    QCOMPARE(QString::fromStdString(value), expected);
}

// Reading a missing file gives the defaults, and hasSection gives false.
void TestProfile::missingFileGivesDefaults()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("none.ini").toStdString();
    QCOMPARE(zvprofile::getString(path, "S", "k", "d"), std::string("d"));
    QCOMPARE(zvprofile::getInt(path, "S", "k", -1), -1);
    QVERIFY(!zvprofile::hasSection(path, "S"));
    // A folder in place of the file reads as missing.
    QVERIFY(QDir().mkpath(dir.filePath("folder.ini")));
    QCOMPARE(zvprofile::getInt(dir.filePath("folder.ini").toStdString(), "S", "k", 5), 5);
}

void TestProfile::onlySmallRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("result");   // what reading, then writing the file gave
    // Text expected when the file is refused: getInt gives the -7 default, hasSection gives false
    // and writeString gives false.
    const QByteArray refused = "SetMarks=-7 section=0 written=0";
    // A FIFO blocked the host program; a link to /dev/zero read until the process aborted.
    QTest::newRow("FIFO") << "fifo" << refused;
    QTest::newRow("link to /dev/zero") << "zero" << refused;
    // The limit is inclusive: a file of exactly kMaxFileBytes bytes is read, one more byte is
    // refused.
    QTest::newRow("over the limit") << "large" << refused;
    QTest::newRow("at the limit") << "limit" << QByteArray("SetMarks=1 section=1 written=1");
    // A relative link to a regular file is followed, and the file is read and written.
    QTest::newRow("own link to a file") << "link" << QByteArray("SetMarks=1 section=1 written=1");
}

// The plug-in's reading of Zolvane.ini judges the file before it reads: only a regular file of
// at most kMaxFileBytes is read (the program's side has the same limit); anything else reads as
// missing and is never written over.
void TestProfile::onlySmallRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, result);
    QTemporaryDir dir;
    const QString path = dir.filePath("Zolvane.ini");
    const QByteArray native = QFile::encodeName(path);
    // The trailing ';' starts a comment line, so the 'x' padding added below belongs to that
    // comment and the file stays valid at any size.
    const QByteArray content = "[Passermarks]\r\nSetMarks=1\r\n;";
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == "zero") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (kind == "link") {
        writeAll(dir.filePath("real.ini"), content);
        QVERIFY(QFile::link("real.ini", path));
    } else {
        // Example: for "large" the file has kMaxFileBytes + 1 bytes, the content followed by
        // padding.
        const int size = int(zvprofile::kMaxFileBytes) + (kind == "large" ? 1 : 0);
        writeAll(path, content + QByteArray(size - content.size(), 'x'));
    }
    // The entry list is taken before and compared after, showing that no temporary or extra file
    // is left behind.
    QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
    const qint64 sizeBefore = QFileInfo(path).size();

    // Runs in a watched child, so a read blocked on the FIFO or endless on /dev/zero fails the row
    // instead of hanging the test run.
    const QByteArray got = inWatchedChild([&path] {
        const std::string p = path.toStdString();
        const int setMarks = zvprofile::getInt(p, "Passermarks", "SetMarks", -7);
        const bool section = zvprofile::hasSection(p, "Passermarks");
        const bool written = zvprofile::writeString(p, "Passermarks", "DeleteMarks", "0");
        return "SetMarks=" + std::to_string(setMarks) + " section=" + std::to_string(section)
               + " written=" + std::to_string(written);
    });
    QCOMPARE(got, result);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before);
    // A refused file keeps its size, and a link stays a link to /dev/zero.
    if (result == QByteArray("SetMarks=-7 section=0 written=0")) {
        QCOMPARE(QFileInfo(path).size(), sizeBefore);
        QVERIFY(!QFileInfo(path).isSymLink() || QFileInfo(path).symLinkTarget() == "/dev/zero");
    }
}

void TestProfile::cutsToBuffer()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeAll(path, "[S]\nk=abcdefg\n");
    // Filling with 'x' first makes a missing terminator show in the comparison.
    char buffer[5];
    std::memset(buffer, 'x', sizeof buffer);
    // A 5-byte buffer holds 4 bytes and a NUL, so abcdefg comes back as abcd with length 4. A
    // 1-byte buffer holds only the NUL, so even the default gives length 0.
    QCOMPARE(zvprofile::getString(path.toStdString(), "S", "k", "", buffer, sizeof buffer), std::size_t(4));
    QCOMPARE(QByteArray(buffer), QByteArray("abcd"));
    QCOMPARE(zvprofile::getString(path.toStdString(), "S", "missing", "default", buffer, 1), std::size_t(0));
    QCOMPARE(buffer[0], '\0');
}

void TestProfile::integers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << "12" << 12;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("plus") << "+4" << 4;
    // Digits are read from the start and stop at the first non-digit: 12abc gives 12, abc gives 0
    // and 2.9 gives 2.
    QTest::newRow("trailing text") << "12abc" << 12;
    QTest::newRow("text") << "abc" << 0;
    // Empty or blank values give the default, while text without digits gives 0.
    QTest::newRow("empty gives default") << "" << 77;
    QTest::newRow("blank gives default") << "   " << 77;
    QTest::newRow("quoted") << "\"5\"" << 5;
    QTest::newRow("sign alone") << "-" << 0;
    QTest::newRow("decimal point stops") << "2.9" << 2;
    // Out-of-range numbers clamp to INT_MAX or INT_MIN instead of wrapping.
    QTest::newRow("huge saturates") << "99999999999999999999" << INT_MAX;
    QTest::newRow("huge negative saturates") << "-99999999999999999999" << INT_MIN;
}

void TestProfile::integers()
{
    QFETCH(QString, value);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeAll(path, ("[S]\nk=" + value + "\n").toUtf8());
    QCOMPARE(zvprofile::getInt(path.toStdString(), "S", "k", 77), expected);
    // A missing key gives the default, 77, on every row.
    QCOMPARE(zvprofile::getInt(path.toStdString(), "S", "missing", 77), 77);
}

void TestProfile::writes_data()
{
    QTest::addColumn<QByteArray>("before"); // "<none>": no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new file") << QByteArray("<none>") << "S" << "k" << "v" << QByteArray("[S]\r\nk=v\r\n");
    // A present key is rewritten in place under the spelling already in the file, without its
    // blanks, and with CRLF on the rewritten line. The other lines keep their LF.
    QTest::newRow("replace in place, own spelling")
        << QByteArray("[s]\nA = 1\nB=2\n") << "S" << "a" << "9" << QByteArray("[s]\nA=9\r\nB=2\n");
    // A new key goes after the section's last non-blank line, so the blank line before the next
    // section stays in front of it.
    QTest::newRow("add after last non-blank line")
        << QByteArray("[S]\r\na=1\r\n\r\n[T]\r\n") << "S" << "b" << "2"
        << QByteArray("[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\n");
    QTest::newRow("add to empty section")
        << QByteArray("[S]\n[T]\nx=1\n") << "S" << "b" << "2" << QByteArray("[S]\nb=2\r\n[T]\nx=1\n");
    // An unterminated last line gets a CRLF before the new key.
    QTest::newRow("add after unterminated last line")
        << QByteArray("[S]\na=1") << "S" << "b" << "2" << QByteArray("[S]\na=1\r\nb=2\r\n");
    // A lone CR at the end is completed to CRLF, and "[S" is found as section S, as the read-back
    // in writes confirms.
    QTest::newRow("add after last line ending in a lone CR")
        << QByteArray("[S\r") << "S" << "b" << "2" << QByteArray("[S\r\nb=2\r\n");
    QTest::newRow("append section after a lone CR")
        << QByteArray("; c\r") << "T" << "b" << "2" << QByteArray("; c\r\n[T]\r\nb=2\r\n");
    // A missing section is appended at the end with CRLF lines.
    QTest::newRow("append section") << QByteArray("[S]\na=1\n") << "T" << "b" << "2"
                                    << QByteArray("[S]\na=1\n[T]\r\nb=2\r\n");
    QTest::newRow("append section after unterminated line")
        << QByteArray("; c") << "T" << "b" << "2" << QByteArray("; c\r\n[T]\r\nb=2\r\n");
    QTest::newRow("comments and other lines kept")
        << QByteArray("; head\n[S]\n; kept\nk=1\njunk line\n") << "S" << "k" << "0"
        << QByteArray("; head\n[S]\n; kept\nk=0\r\njunk line\n");
    QTest::newRow("utf-8 value") << QByteArray("[S]\n") << "S" << "t" << "Höhe ä"
                                 << QByteArray("[S]\nt=Höhe ä\r\n");
    QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF[S]\nk=1\n") << "S" << "k" << "2"
                                          << QByteArray("\xEF\xBB\xBF[S]\nk=2\r\n");
}

void TestProfile::writes()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    if (before != "<none>")
        writeAll(path, before);
    QVERIFY(zvprofile::writeString(path.toStdString(), section.toStdString(), key.toStdString(),
                                   value.toStdString()));
    // The exact bytes must match, and the value must also read back through getString.
    QCOMPARE(QByteArray::fromStdString(readAll(path)), after);
    QCOMPARE(QString::fromStdString(zvprofile::getString(path.toStdString(), section.toStdString(),
                                                         key.toStdString(), "")),
             value);
}

void TestProfile::writeNeverCreatesFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/Zolvane.ini");
    // No folder is made for a missing parent: the write fails and reads give the defaults.
    QVERIFY(!zvprofile::writeString(path.toStdString(), "S", "k", "v"));
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
    QCOMPARE(zvprofile::getInt(path.toStdString(), "S", "k", 3), 3);
}

void TestProfile::writeLeavesNoTemporaryFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    for (int i = 0; i < 3; ++i)
        QVERIFY(zvprofile::writeString(path.toStdString(), "S", "k", std::string(1, char('0' + i))));
    // Three writes leave only a.ini holding the last value, with no temporary file beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.ini"});
    QCOMPARE(readAll(path), std::string("[S]\r\nk=2\r\n"));
}

// The new file gets the permissions of the file it replaces; a link at the name is replaced, and
// its target lends neither its contents nor its permissions.
void TestProfile::replacementTakesModeOfWhatItReplaces()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("own.txt");
    writeAll(file, "old");
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    QVERIFY(zvprofile::replaceFile(file.toStdString(), "new"));
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(file).constData(), &st), 0);
    // A regular file keeps its 0640 mode through replacement.
    QCOMPARE(st.st_mode & 07777, mode_t(0640));

    const QString target = dir.filePath("target.txt");
    writeAll(target, "theirs");
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0606), 0);
    const QString link = dir.filePath("lastcut.txt");
    QVERIFY(QFile::link(target, link));
    QVERIFY(zvprofile::replaceFile(link.toStdString(), "commands"));
    QCOMPARE(::lstat(QFile::encodeName(link).constData(), &st), 0);
    QVERIFY(S_ISREG(st.st_mode));
    // The link becomes a regular file with mode 0644, while its target keeps its content and its
    // 0606 mode.
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
    QCOMPARE(readAll(link), std::string("commands"));
    QCOMPARE(readAll(target), std::string("theirs"));
    QCOMPARE(::lstat(QFile::encodeName(target).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0606));
}

void TestProfile::handWrittenSectionIsResetInPlace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Zolvane.ini");
    writeAll(path, "[passermarks]\nsetmarks = 1\nLength=30\n");
    const std::string p = path.toStdString();
    QCOMPARE(zvprofile::getInt(p, "Passermarks", "SetMarks", 0), 1);
    QCOMPARE(zvprofile::getInt(p, "Passermarks", "Length", 25), 30);
    QVERIFY(zvprofile::writeString(p, "Passermarks", "SetMarks", "0"));
    QVERIFY(zvprofile::writeString(p, "Passermarks", "DeleteMarks", "0"));
    // The lower-case hand-written section and the "setmarks = 1" line are matched ignoring case.
    // The rewrite keeps the file's spellings and drops the blanks, and the new key is added at the
    // section's end with CRLF.
    QCOMPARE(readAll(path), std::string("[passermarks]\nsetmarks=0\r\nLength=30\nDeleteMarks=0\r\n"));
}

void TestProfile::cutAtCharacterBoundary()
{
    char buffer[4];
    // A 4-byte buffer leaves 3 bytes before the NUL, and "ab" plus a two-byte character would need
    // 4, so only "ab" is copied and the character is not split. "a" plus the same character fits
    // in 3.
    QCOMPARE(zvprofile::copyBounded("ab\xC3\xA4", buffer, sizeof buffer, true), std::size_t(2));
    QCOMPARE(QByteArray(buffer), QByteArray("ab"));
    QCOMPARE(zvprofile::copyBounded("a\xC3\xA4", buffer, sizeof buffer, true), std::size_t(3));
    // Two three-byte characters cut at 4 bytes give 3, the end of the first character.
    QCOMPARE(zvprofile::utf8CutLength("\xE2\x82\xAC\xE2\x82\xAC", 4), std::size_t(3));
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
