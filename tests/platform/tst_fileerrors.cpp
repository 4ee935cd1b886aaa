// File errors as sentences for the user, and the whole-file replacement that reports them.
#include "platform/files.h"
#include "support/smalldisk.h"

#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Everything in folder, hidden files included.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestFileErrors : public QObject
{
    Q_OBJECT

private slots:
    void reasonOfARealFailure_data();
    void reasonOfARealFailure();
    void reasonOfACode_data();
    void reasonOfACode();

    void replaces_data();
    void replaces();
    void followsALink();
    void refuses_data();
    void refuses();
    void fullDisk();
    void writerThatFails();
    void manySmallWrites();

private:
    QTemporaryDir _dir;
};

// The reason of what reading a file the program must own met, with the errno the read gave.
void TestFileErrors::reasonOfARealFailure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << "Die Datei oder ihr Ordner existiert nicht.";
    QTest::newRow("folder") << "folder" << "Der Name bezeichnet einen Ordner.";
    QTest::newRow("fifo") << "fifo" << "Die Datei ist eine benannte Pipe (FIFO).";
    QTest::newRow("device") << "device" << "Die Datei ist ein Gerät.";
    QTest::newRow("link") << "link" << "Die Datei ist eine symbolische Verknüpfung.";
    QTest::newRow("another user's file") << "foreign" << "Die Datei gehört einem anderen Benutzer.";
    QTest::newRow("below a file") << "below" << "Ein Teil des Pfades ist kein Ordner.";
}

void TestFileErrors::reasonOfARealFailure()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    const QByteArray name = QFile::encodeName(path);
    QString read = path;
    if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    } else if (kind == "device") {
        read = QStringLiteral("/dev/null");
    } else if (kind == "link") {
        QVERIFY(writeAll(dir.filePath("target"), "x"));
        QVERIFY(QFile::link(dir.filePath("target"), path));
    } else if (kind == "foreign") {
        QVERIFY(writeAll(path, "x"));
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QVERIFY(::chown(name.constData(), 65534, 65534) == 0);
    } else if (kind == "below") {
        QVERIFY(writeAll(path, "x"));
        read = path + QStringLiteral("/below");
    }
    QByteArray bytes;
    int error = 0;
    QVERIFY(!readOwnRegularFile(read, &bytes, &error));
    QCOMPARE(fileErrorReason(error, read), reason);
}

void TestFileErrors::reasonOfACode_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full") << ENOSPC << "Der Datenträger ist voll.";
    QTest::newRow("quota") << EDQUOT << "Der Datenträger ist voll.";
    QTest::newRow("no permission") << EACCES << "Keine Berechtigung.";
    QTest::newRow("not permitted") << EPERM << "Der Vorgang ist nicht erlaubt.";
    QTest::newRow("read-only disk") << EROFS << "Der Datenträger ist schreibgeschützt.";
    QTest::newRow("too large") << EFBIG << "Die Datei ist zu groß.";
    QTest::newRow("disk fault") << EIO << "Ein- oder Ausgabefehler des Datenträgers.";
    QTest::newRow("unknown") << 0 << "Die Ursache ist unbekannt.";
    QTest::newRow("any other") << E2BIG
                               << QStringLiteral("Fehler %1 des Betriebssystems: %2").arg(E2BIG).arg(qt_error_string(E2BIG));
}

void TestFileErrors::reasonOfACode()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(fileErrorReason(error), reason);
    // A path that names nothing changes nothing.
    QCOMPARE(fileErrorReason(error, _dir.filePath(QStringLiteral("nothing"))), reason);
}

void TestFileErrors::replaces_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("mode");   // of the existing file
    QTest::newRow("new file") << false << 0;
    QTest::newRow("existing, 0640") << true << 0640;
    QTest::newRow("existing, 0604") << true << 0604;
}

void TestFileErrors::replaces()
{
    QFETCH(bool, existing);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    if (existing) {
        QVERIFY(writeAll(path, QByteArray(5000, 'o')));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
    }
    int error = -1;
    QVERIFY(replaceFileContents(path, QByteArray("new"), &error));
    QCOMPARE(error, 0);
    QCOMPARE(readAll(path), QByteArray("new"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QCOMPARE(int(st.st_mode & 07777), existing ? mode : int(0666 & ~mask));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("job.zvf")});
}

void TestFileErrors::followsALink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/job.zvf"));
    QVERIFY(writeAll(target, "old"));
    const QString link = dir.filePath(QStringLiteral("job.zvf"));
    QVERIFY(QFile::link(QStringLiteral("real/job.zvf"), link));
    int error = -1;
    QVERIFY(replaceFileContents(link, QByteArray("new"), &error));
    QCOMPARE(readAll(target), QByteArray("new"));
    QVERIFY(QFileInfo(link).isSymLink());
}

void TestFileErrors::refuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << "folder" << EISDIR << "Der Name bezeichnet einen Ordner.";
    QTest::newRow("fifo") << "fifo" << EINVAL << "Die Datei ist eine benannte Pipe (FIFO).";
    QTest::newRow("missing folder") << "missing" << ENOENT << "Die Datei oder ihr Ordner existiert nicht.";
    QTest::newRow("link loop") << "loop" << ELOOP << "Die Datei ist eine symbolische Verknüpfung.";
}

void TestFileErrors::refuses()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("job.zvf"));
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == "missing")
        path = dir.filePath(QStringLiteral("missing/job.zvf"));
    else if (kind == "loop")
        QVERIFY(QFile::link(path, path));
    const QStringList before = entries(dir.path());
    int got = 0;
    QVERIFY(!replaceFileContents(path, QByteArray("new"), &got));
    QCOMPARE(got, error);
    QCOMPARE(fileErrorReason(got, path), reason);
    QCOMPARE(entries(dir.path()), before);
}

// A real full disk: the old file stays whole and nothing is left beside it.
void TestFileErrors::fullDisk()
{
    const QString folder = _dir.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(folder));
    SmallDisk disk(folder, 64);
    if (!disk.ok())
        QSKIP(qPrintable(disk.reason()));
    const QString path = folder + QStringLiteral("/job.zvf");
    QVERIFY(writeAll(path, "old"));
    QVERIFY(disk.fill());
    int error = 0;
    QVERIFY(!replaceFileContents(path, QByteArray(20000, 'n'), &error));
    QCOMPARE(error, ENOSPC);
    QCOMPARE(fileErrorReason(error, path), QStringLiteral("Der Datenträger ist voll."));
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(entries(folder), (QStringList{QStringLiteral(".filler"), QStringLiteral("job.zvf")}));
}

void TestFileErrors::writerThatFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    QVERIFY(writeAll(path, "old"));
    int error = 0;
    QVERIFY(!replaceFileContents(
        path,
        [](QIODevice& device) {
            device.write("half");
            return false;
        },
        &error));
    QCOMPARE(error, EIO);
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("job.zvf")});
}

void TestFileErrors::manySmallWrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    QByteArray expected;
    for (int i = 0; i < 40000; ++i)
        expected += QByteArray::number(i % 10) + "ab";
    expected += QByteArray(200000, 'L');
    int error = -1;
    QVERIFY(replaceFileContents(
        path,
        [](QIODevice& device) {
            for (int i = 0; i < 40000; ++i)
                device.write(QByteArray::number(i % 10) + "ab");
            return device.write(QByteArray(200000, 'L')) == 200000;
        },
        &error));
    QCOMPARE(error, 0);
    QCOMPARE(readAll(path), expected);
}

QTEST_GUILESS_MAIN(TestFileErrors)
#include "tst_fileerrors.moc"
