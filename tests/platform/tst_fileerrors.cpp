// File errors as sentences for the user, and the whole-file replacement that reports them.
#include "platform/files.h"
#include "support/smalldisk.h"

#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The uids of the rule's cases: the user who saves, another user, root.
constexpr uid_t kUser = 65534;
constexpr uid_t kOther = 65533;

uid_t uidOf(const QString& who)
{
    return who == QLatin1String("user") ? kUser : who == QLatin1String("other") ? kOther : 0;
}

bool own(const QString& path, uid_t uid, bool link = false)
{
    const QByteArray name = QFile::encodeName(path);
    return (link ? ::lchown(name.constData(), uid, kUser) : ::chown(name.constData(), uid, kUser)) == 0;
}

// Runs untrustedLinkOnPath(path) in a child process as kUser; its result, or "<failed>".
QString untrustedLinkAsUser(const QString& path)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("<failed>");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0)
            ::_exit(2);
        const QByteArray link = QFile::encodeName(untrustedLinkOnPath(path));
        const bool sent = ::write(pipeEnds[1], link.constData(), size_t(link.size())) == link.size();
        ::_exit(sent ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    QByteArray result;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, int(n));
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<failed>");
    return QFile::decodeName(result);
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
    void folderMayNotBeRead();

    void untrustedLinks_data();
    void untrustedLinks();
    void untrustedLinkReasons();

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

// The folder is flushed after the rename where it can be opened for that; one the user may only
// write to and pass through is replaced in all the same. Root opens every folder, so as root the
// save runs in a child as another user.
void TestFileErrors::folderMayNotBeRead()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("drop"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/job.zvf");
    QVERIFY(writeAll(path, "old"));
    const bool root = ::geteuid() == 0;
    if (root) {
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(own(folder, kUser) && own(path, kUser));
    }
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0300) == 0);
    int error = -1;
    if (root) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0)
                ::_exit(100);
            if (::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY) >= 0)
                ::_exit(101);
            ::_exit(replaceFileContents(path, QByteArray("new"), &error) ? 0 : qBound(1, error, 99));
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        error = WEXITSTATUS(status);
    } else {
        QVERIFY(replaceFileContents(path, QByteArray("new"), &error));
    }
    QCOMPARE(error, 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
    QCOMPARE(readAll(path), QByteArray("new"));
    QCOMPARE(entries(folder), QStringList{QStringLiteral("job.zvf")});
}

void TestFileErrors::untrustedLinks_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("folderOwner");
    QTest::addColumn<QString>("linkOwner");
    // How the save reaches the link: "direct" names it, "chain" names the user's own link to it,
    // "folder" names a file in the folder it stands for.
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("refused");
    QTest::newRow("another user's link, shared sticky folder") << 01777 << "root" << "other" << "direct" << true;
    QTest::newRow("another user's link, the user's open folder") << 0777 << "user" << "other" << "direct" << true;
    QTest::newRow("another user's link, folder open to its group") << 0770 << "user" << "other" << "direct" << true;
    QTest::newRow("another user's link, sticky folder open to its group") << 01775 << "user" << "other" << "direct" << true;
    QTest::newRow("another user's link, folder closed to others") << 0755 << "user" << "other" << "direct" << false;
    QTest::newRow("another user's link, sticky folder closed to others") << 01755 << "root" << "other" << "direct" << false;
    QTest::newRow("link of the shared folder's owner") << 01777 << "other" << "other" << "direct" << false;
    QTest::newRow("root's link, another user's shared folder") << 0777 << "other" << "root" << "direct" << false;
    QTest::newRow("own link, shared sticky folder") << 01777 << "root" << "user" << "direct" << false;
    QTest::newRow("own link to another user's link, shared sticky folder") << 01777 << "root" << "other" << "chain" << true;
    QTest::newRow("own link to another user's link, the user's open folder") << 0777 << "user" << "other" << "chain" << true;
    QTest::newRow("own link to an own link, shared sticky folder") << 01777 << "root" << "user" << "chain" << false;
    QTest::newRow("another user's link as a folder, shared sticky folder") << 01777 << "root" << "other" << "folder" << true;
    QTest::newRow("another user's link as a folder, closed folder") << 0755 << "user" << "other" << "folder" << false;
}

// A link on the way is judged by its owner and the folder it lies in, wherever it is met: named,
// at the end of a chain or standing for a folder of the path. The user is uid 65534 in a child
// process, the other user 65533.
void TestFileErrors::untrustedLinks()
{
    QFETCH(int, folderMode);
    QFETCH(QString, folderOwner);
    QFETCH(QString, linkOwner);
    QFETCH(QString, way);
    QFETCH(bool, refused);
    if (::geteuid() != 0)
        QSKIP("Files of other users can only be made by root.");
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    const QString shared = dir.filePath(QStringLiteral("shared"));
    const QString mine = dir.filePath(QStringLiteral("mine"));
    for (const QString& folder : {theirs, shared, mine})
        QVERIFY(QDir().mkdir(folder));
    QVERIFY(own(theirs, kOther) && own(mine, kUser) && own(shared, uidOf(folderOwner)));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)) == 0);

    // The link in the shared folder leads into the other user's folder.
    const QString link = shared + QStringLiteral("/e.zvf");
    QVERIFY(QFile::link(way == "folder" ? theirs : theirs + QStringLiteral("/e.zvf"), link));
    QVERIFY(own(link, uidOf(linkOwner), true));
    QString path = link;
    if (way == "chain") {
        path = mine + QStringLiteral("/e.zvf");
        QVERIFY(QFile::link(QStringLiteral("../shared/./e.zvf"), path));
        QVERIFY(own(path, kUser, true));
    } else if (way == "folder") {
        path = link + QStringLiteral("/job.zvf");
    }
    QCOMPARE(untrustedLinkAsUser(path), refused ? link : QString());
}

void TestFileErrors::untrustedLinkReasons()
{
    QCOMPARE(untrustedLinkReason(QStringLiteral("/s/e.zvf"), QStringLiteral("/s/e.zvf")),
             QStringLiteral("Die Datei ist eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, "
                            "in den andere schreiben dürfen; sie wird nicht verfolgt."));
    QCOMPARE(untrustedLinkReason(QStringLiteral("/home/u/e.zvf"), QStringLiteral("/s/e.zvf")),
             QStringLiteral("Der Weg zur Datei führt über /s/e.zvf, eine symbolische Verknüpfung eines anderen "
                            "Benutzers in einem Ordner, in den andere schreiben dürfen; sie wird nicht verfolgt."));
}

QTEST_GUILESS_MAIN(TestFileErrors)
#include "tst_fileerrors.moc"
