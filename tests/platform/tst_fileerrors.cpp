// File errors as sentences for the user, and the whole-file replacement that reports them.
#include "platform/files.h"
#include "support/otherusers.h"
#include "support/smalldisk.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>
#include <fcntl.h>
#include <grp.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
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

// What lies in folder and below it, except in skip: per entry its kind, owner, size, times and
// inode, and a file's contents.
QMap<QString, QByteArray> snapshot(const QString& folder, const QString& skip)
{
    QMap<QString, QByteArray> seen;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == skip || path.startsWith(skip + QLatin1Char('/')))
            continue;
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            seen.insert(path, "<gone>");
            continue;
        }
        QByteArray& entry = seen[path];
        entry = QByteArray::number(st.st_mode) + ' ' + QByteArray::number(st.st_uid) + ' '
                + QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_ino)) + ' '
                + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec));
        if (S_ISREG(st.st_mode))
            entry += ' ' + readAll(path);
    }
    return seen;
}

// Everything in folder, hidden files included.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A process acting as another user (uid, without other groups) that runs body. body may say
// that it has started (ready) and may go on until the test tells it to stop (stopped); it returns
// what it counted. body may also end the process with an exit code of its own.
class UserProcess
{
public:
    using Body = std::function<std::vector<long>(const std::function<void()>& ready, const std::function<bool()>& stopped)>;

    UserProcess(uid_t uid, const Body& body)
    {
        if (::pipe(_stop) != 0 || ::pipe(_ready) != 0 || ::pipe(_out) != 0)
            return;
        _pid = ::fork();
        if (_pid != 0)
            return;
        ::close(_stop[1]);
        ::fcntl(_stop[0], F_SETFL, O_NONBLOCK);
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        const std::vector<long> counts = body([this] { (void)!::write(_ready[1], "x", 1); },
                                              [this] {
                                                  char c;
                                                  return ::read(_stop[0], &c, 1) >= 0;
                                              });
        const ssize_t size = ssize_t(counts.size() * sizeof(long));
        ::_exit(::write(_out[1], counts.data(), size_t(size)) == size ? 0 : 3);
    }
    ~UserProcess()
    {
        for (int fd : {_stop[0], _stop[1], _ready[0], _ready[1], _out[0], _out[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    UserProcess(const UserProcess&) = delete;
    UserProcess& operator=(const UserProcess&) = delete;

    // Waits until body said it has started; false when it ended first.
    bool waitUntilReady()
    {
        char c = 0;
        return _pid > 0 && ::read(_ready[0], &c, 1) == 1;
    }
    // Tells body to stop, waits for the process and gives its count counts; empty when the
    // process failed, its wait status in *status.
    std::vector<long> finish(size_t count, int* status)
    {
        *status = -1;
        if (_pid <= 0)
            return {};
        ::close(_stop[1]);
        _stop[1] = -1;
        ::close(_ready[1]);   // a body that never became ready does not block waitUntilReady
        _ready[1] = -1;
        if (::waitpid(_pid, status, 0) != _pid || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
            return {};
        std::vector<long> counts(count);
        const ssize_t size = ssize_t(count * sizeof(long));
        return ::read(_out[0], counts.data(), size_t(size)) == size ? counts : std::vector<long>();
    }

private:
    pid_t _pid = -1;
    int _stop[2] = {-1, -1};
    int _ready[2] = {-1, -1};
    int _out[2] = {-1, -1};
};

bool onMemoryFileSystem()
{
    struct statfs shm;
    return ::statfs("/dev/shm", &shm) == 0 && shm.f_type == TMPFS_MAGIC && ::access("/dev/shm", W_OK) == 0;
}

// The folders of a race between the user and another user: home, the user's own folder closed to
// others (0700) holding the user's job.zvf, and shared, of the user or root, with the mode given.
// On a memory file system where there is one (each written save flushes the disk twice), else
// where other users reach it.
struct RaceFolders
{
    const bool memory = onMemoryFileSystem();
    const QString base = memory ? QStringLiteral("/dev/shm") : otherUsersFolder();
    QTemporaryDir dir{(base.isEmpty() ? QDir::tempPath() : base) + QStringLiteral("/zolvane-race-XXXXXX")};
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString shared = dir.filePath(QStringLiteral("shared"));
    const QString victim = home + QStringLiteral("/job.zvf");

    bool make(int sharedMode, bool sharedMine)
    {
        return !base.isEmpty() && dir.isValid() && ::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0
               && QDir().mkdir(home)
               && QDir().mkdir(shared) && writeAll(victim, "precious") && own(home, kUser) && own(victim, kUser)
               && ::chmod(QFile::encodeName(home).constData(), 0700) == 0 && own(shared, sharedMine ? kUser : 0)
               && ::chmod(QFile::encodeName(shared).constData(), mode_t(sharedMode)) == 0;
    }
    // Everything outside the shared folder.
    QMap<QString, QByteArray> outside() const { return snapshot(dir.path(), shared); }
};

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
    void followsALink_data();
    void followsALink();
    void flippedDuringTheSave_data();
    void flippedDuringTheSave();
    void linkFlippedByAnotherUser_data();
    void linkFlippedByAnotherUser();
    void linkExchangedByAnotherUser_data();
    void linkExchangedByAnotherUser();
    void leftoversOfKilledSaves();
    void longNames_data();
    void longNames();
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
    QTest::addColumn<int>("mode");      // of the existing file
    QTest::addColumn<int>("newMode");   // asked for a new file; -1: none
    QTest::newRow("new file") << false << 0 << -1;
    QTest::newRow("existing, 0640") << true << 0640 << -1;
    QTest::newRow("existing, 0604") << true << 0604 << -1;
    QTest::newRow("new file, 0600 asked") << false << 0 << 0600;
    QTest::newRow("new file, 0664 asked") << false << 0 << 0664;
    QTest::newRow("existing, 0640, 0600 asked") << true << 0640 << 0600;
}

// The old file's permissions stay; a new file gets the ones asked for, the umask aside, else
// 0666 less the umask.
void TestFileErrors::replaces()
{
    QFETCH(bool, existing);
    QFETCH(int, mode);
    QFETCH(int, newMode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    if (existing) {
        QVERIFY(writeAll(path, QByteArray(5000, 'o')));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
    }
    int error = -1;
    const mode_t mask = ::umask(022);
    const bool replaced = newMode < 0 ? replaceFileContents(path, QByteArray("new"), &error)
                                      : replaceFileContents(path, QByteArray("new"), &error, nullptr, newMode);
    ::umask(mask);
    QVERIFY(replaced);
    QCOMPARE(error, 0);
    QCOMPARE(readAll(path), QByteArray("new"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), existing ? mode : newMode >= 0 ? newMode : int(0666 & ~022));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("job.zvf")});
}

void TestFileErrors::followsALink_data()
{
    // Links as "name>target" (made in this order), the files that hold "old" before the save, the
    // name saved and the file that must hold the new contents after it (none: the save fails).
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<int>("error");
    const QStringList files{QStringLiteral("real/job.zvf"), QStringLiteral("job.zvf")};
    QTest::newRow("plain link") << QStringList{QStringLiteral("link.zvf>real/job.zvf")} << files << "link.zvf"
                                << "real/job.zvf" << 0;
    // ".." leaves the real folder the folder link leads to, not the link: real/job.zvf, never the
    // job.zvf beside the link.
    QTest::newRow("through a folder link and ..")
        << QStringList{QStringLiteral("dirlink>real/sub"), QStringLiteral("link.zvf>dirlink/../job.zvf")} << files
        << "link.zvf" << "real/job.zvf" << 0;
    // By name, the target is the link itself; the kernel reaches real/link.zvf.
    QTest::newRow("through .. to its own name elsewhere")
        << QStringList{QStringLiteral("dirlink>real/sub"), QStringLiteral("link.zvf>dirlink/../link.zvf")}
        << QStringList{QStringLiteral("real/link.zvf")} << "link.zvf" << "real/link.zvf" << 0;
    QTest::newRow("a folder link on the way")
        << QStringList{QStringLiteral("dirlink>real/sub")} << files << "dirlink/../job.zvf" << "real/job.zvf" << 0;
    QTest::newRow("chain of two links")
        << QStringList{QStringLiteral("second.zvf>real/job.zvf"), QStringLiteral("first.zvf>second.zvf")} << files
        << "first.zvf" << "real/job.zvf" << 0;
    QTest::newRow("link to nothing yet") << QStringList{QStringLiteral("link.zvf>real/new.zvf")} << files
                                         << "link.zvf" << "real/new.zvf" << 0;
    QTest::newRow("loop") << QStringList{QStringLiteral("a.zvf>b.zvf"), QStringLiteral("b.zvf>a.zvf")} << files
                          << "a.zvf" << QString() << int(ELOOP);
    QTest::newRow("folder link to a file") << QStringList{QStringLiteral("dirlink>real/job.zvf")} << files
                                           << "dirlink/job.zvf" << QString() << int(ENOTDIR);
}

// A save through the user's own links replaces the file the kernel reaches by the same name, and
// nothing else; the links stay.
void TestFileErrors::followsALink()
{
    QFETCH(QStringList, links);
    QFETCH(QStringList, files);
    QFETCH(QString, saved);
    QFETCH(QString, holder);
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("real/sub")));
    for (const QString& file : files)
        QVERIFY(writeAll(dir.filePath(file), "old"));
    for (const QString& link : links) {
        const QStringList ends = link.split(QLatin1Char('>'));
        QVERIFY(::symlink(QFile::encodeName(ends[1]).constData(), QFile::encodeName(dir.filePath(ends[0])).constData()) == 0);
    }
    const QString path = dir.filePath(saved);
    int got = -1;
    QCOMPARE(replaceFileContents(path, QByteArray("new"), &got), holder.isEmpty() ? false : true);
    QCOMPARE(got, error);
    if (!holder.isEmpty()) {
        QCOMPARE(readAll(dir.filePath(holder)), QByteArray("new"));
        QCOMPARE(readAll(path), QByteArray("new"));   // what the kernel opens by the saved name
    }
    for (const QString& file : files) {
        if (file != holder)
            QCOMPARE(readAll(dir.filePath(file)), QByteArray("old"));
    }
    for (const QString& link : links)
        QVERIFY(QFileInfo(dir.filePath(link.section(QLatin1Char('>'), 0, 0))).isSymLink());
    // Nothing left beside the files.
    for (const QString& folder : {dir.path(), dir.filePath(QStringLiteral("real"))}) {
        for (const QString& entry : entries(folder))
            QVERIFY2(!entry.startsWith(QLatin1Char('.')), qPrintable(entry));
    }
}

void TestFileErrors::flippedDuringTheSave_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a link takes the name") << "name";
    QTest::newRow("a link takes the name the user's link leads to") << "target";
    QTest::newRow("a link takes a folder's name") << "folder";
}

// What the walk reached is written, whatever takes a name on the way while the new contents are
// written: the flip happens in the writer, after the walk judged the path and before the rename.
void TestFileErrors::flippedDuringTheSave()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("home")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("shared/sub")));
    const QString victim = dir.filePath(QStringLiteral("home/job.zvf"));
    QVERIFY(writeAll(victim, "precious"));
    QString path = dir.filePath(QStringLiteral("shared/job.zvf"));
    QString written = path;   // where the new contents must land
    QString flipped = path;   // the name a link takes during the save
    QString flipTo = victim;
    if (what == "target") {
        QVERIFY(writeAll(dir.filePath(QStringLiteral("shared/sub/job.zvf")), "old"));
        QVERIFY(QFile::link(QStringLiteral("sub/job.zvf"), path));
        written = flipped = dir.filePath(QStringLiteral("shared/sub/job.zvf"));
    } else if (what == "folder") {
        path = dir.filePath(QStringLiteral("shared/sub/job.zvf"));
        written = dir.filePath(QStringLiteral("shared/moved/job.zvf"));
        flipped = dir.filePath(QStringLiteral("shared/sub"));
        flipTo = dir.filePath(QStringLiteral("home"));
    }
    if (what != "target")
        QVERIFY(writeAll(path, "old"));
    const QStringList home = entries(dir.filePath(QStringLiteral("home")));

    int error = -1;
    QVERIFY(replaceFileContents(
        path,
        [&](QIODevice& device) {
            const QByteArray name = QFile::encodeName(flipped);
            if (what == "folder") {
                if (::rename(name.constData(), QFile::encodeName(dir.filePath(QStringLiteral("shared/moved"))).constData()) != 0)
                    return false;
            } else if (::unlink(name.constData()) != 0) {
                return false;
            }
            return ::symlink(QFile::encodeName(flipTo).constData(), name.constData()) == 0 && device.write("new") == 3;
        },
        &error));
    QCOMPARE(error, 0);
    QCOMPARE(readAll(victim), QByteArray("precious"));
    QCOMPARE(entries(dir.filePath(QStringLiteral("home"))), home);
    QCOMPARE(readAll(written), QByteArray("new"));
    if (what != "folder")
        QVERIFY(!QFileInfo(written).isSymLink());   // the link was replaced
    if (what == "target")
        QVERIFY(QFileInfo(path).isSymLink());
}

void TestFileErrors::linkFlippedByAnotherUser_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderMine");
    QTest::newRow("shared sticky folder") << 01777 << false;
    QTest::newRow("the user's folder open to all") << 0777 << true;
}

// Another user keeps putting a link at the name, pointing at a file of the user's own folder, and
// removing it, while the user saves under that name thousands of times. No save may write
// anywhere but into the named folder: a save replaces the name itself, or it is refused for the
// other user's link (by the walk; in a sticky folder also by the rename, which may not replace
// another user's link there). The user is uid 65534, the other user 65533, each in a child.
void TestFileErrors::linkFlippedByAnotherUser()
{
    QFETCH(int, folderMode);
    QFETCH(bool, folderMine);
    if (::geteuid() != 0)
        QSKIP("Acting as two other users needs root.");
    // Thousands of saves on a memory file system, else a hundred. The saves go on until that
    // many were written and fifty were refused, so that the two users really met (on one core
    // they meet only where the scheduler switches between them); or for at most five seconds.
    RaceFolders folders;
    const long toWrite = folders.memory ? 2000 : 100;
    QVERIFY(folders.make(folderMode, folderMine));
    const QString& home = folders.home;
    QVERIFY(writeAll(home + QStringLiteral("/notes.txt"), "notes") && own(home + QStringLiteral("/notes.txt"), kUser));
    const QString& shared = folders.shared;
    const QString& victim = folders.victim;
    const QMap<QString, QByteArray> before = folders.outside();
    const QByteArray name = QFile::encodeName(shared + QStringLiteral("/job.zvf"));
    const QByteArray target = QFile::encodeName(victim);
    const bool sticky = folderMode & S_ISVTX;

    UserProcess flipper(kOther, [&](const std::function<void()>& ready, const std::function<bool()>& stopped) {
        long planted = 0;
        while (!stopped()) {
            if (::symlink(target.constData(), name.constData()) != 0)
                continue;
            if (++planted == 1)
                ready();
            ::unlink(name.constData());
        }
        return std::vector<long>{planted};
    });
    QVERIFY(flipper.waitUntilReady());
    UserProcess saver(kUser, [&](const std::function<void()>&, const std::function<bool()>&) {
        const QString path = QFile::decodeName(name);
        std::vector<long> counts{0, 0, 0};   // saved; refused by the walk; refused by the rename
        QElapsedTimer clock;
        clock.start();
        for (long i = 0; (counts[0] < toWrite || counts[1] + counts[2] < 50) && !clock.hasExpired(5000); ++i) {
            const QByteArray data = "new " + QByteArray::number(qlonglong(i));
            int error = 0;
            QString link;
            if (replaceFileContents(path, data, &error, &link)) {
                // In a sticky folder only the user can take the saved file away again.
                struct stat st;
                const bool held = ::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == kUser;
                if (sticky && (!held || readAll(path) != data))
                    ::_exit(4);
                if (held && ::unlink(name.constData()) != 0 && sticky)   // elsewhere the other user may be first
                    ::_exit(5);
                ++counts[0];
            } else if (error == EPERM && link == path) {
                ++counts[1];
            } else if (error == EPERM && sticky && link.isEmpty()) {
                ++counts[2];
            } else {
                ::_exit(qBound(6, 100 + error, 250));
            }
        }
        return counts;
    });
    int status = -1;
    int flipperStatus = -1;
    const std::vector<long> counts = saver.finish(3, &status);
    const std::vector<long> planted = flipper.finish(1, &flipperStatus);
    QVERIFY2(counts.size() == 3, qPrintable(QString::number(status)));
    QVERIFY2(planted.size() == 1, qPrintable(QString::number(flipperStatus)));
    qInfo("%ld saves: %ld written, %ld refused for the link met on the way, %ld refused at the rename; %ld links planted",
          counts[0] + counts[1] + counts[2], counts[0], counts[1], counts[2], planted[0]);
    QVERIFY(counts[0] > 0 && counts[1] + counts[2] > 0);
    QCOMPARE(readAll(victim), QByteArray("precious"));
    QCOMPARE(folders.outside(), before);
}

void TestFileErrors::linkExchangedByAnotherUser_data()
{
    QTest::addColumn<bool>("folderMine");
    QTest::newRow("folder of root, open to all") << false;
    QTest::newRow("the user's folder open to all") << true;
}

// The user keeps a link of their own, mine.zvf -> real.zvf, in a folder everyone may write to
// that has no sticky bit. Another user keeps exchanging it (renameat2, RENAME_EXCHANGE) with a
// link of theirs to a file in the user's private folder, while the user saves mine.zvf again and
// again: a save replaces real.zvf through the user's link, or it is refused for the other user's
// link, and nothing outside the shared folder changes. The link judged is the link read: a look
// at the name to judge it and another to read it may meet the two links one after the other.
void TestFileErrors::linkExchangedByAnotherUser()
{
    QFETCH(bool, folderMine);
    if (::geteuid() != 0)
        QSKIP("Acting as two other users needs root.");
    RaceFolders folders;
    const long saves = folders.memory ? 6000 : 300;
    QVERIFY(folders.make(0777, folderMine));
    const QString& shared = folders.shared;
    const QString& victim = folders.victim;
    const QString mine = shared + QStringLiteral("/mine.zvf");
    const QString real = shared + QStringLiteral("/real.zvf");
    const QString theirs = shared + QStringLiteral("/theirs");
    QVERIFY(writeAll(real, "old") && own(real, kUser));
    QVERIFY(QFile::link(QStringLiteral("real.zvf"), mine) && own(mine, kUser, true));
    QVERIFY(QFile::link(victim, theirs) && ::lchown(QFile::encodeName(theirs).constData(), kOther, kOther) == 0);
    const QMap<QString, QByteArray> before = folders.outside();
    const QByteArray mineName = QFile::encodeName(mine);
    const QByteArray theirsName = QFile::encodeName(theirs);

    UserProcess exchanger(kOther, [&](const std::function<void()>& ready, const std::function<bool()>& stopped) {
        long exchanged = 0;
        while (!stopped()) {
            if (::renameat2(AT_FDCWD, mineName.constData(), AT_FDCWD, theirsName.constData(), RENAME_EXCHANGE) != 0)
                ::_exit(4);
            if (++exchanged == 1)
                ready();
        }
        return std::vector<long>{exchanged};
    });
    QVERIFY(exchanger.waitUntilReady());
    UserProcess saver(kUser, [&](const std::function<void()>&, const std::function<bool()>&) {
        std::vector<long> counts{0, 0};   // written through the user's link; refused for the other's
        for (long i = 0; i < saves; ++i) {
            int error = 0;
            QString link;
            if (replaceFileContents(mine, "new " + QByteArray::number(qlonglong(i)), &error, &link))
                ++counts[0];
            else if (error == EPERM && link == mine)
                ++counts[1];
            else
                ::_exit(qBound(6, 100 + error, 250));
        }
        return counts;
    });
    int status = -1;
    int exchangerStatus = -1;
    const std::vector<long> counts = saver.finish(2, &status);
    const std::vector<long> exchanged = exchanger.finish(1, &exchangerStatus);
    QVERIFY2(counts.size() == 2, qPrintable(QString::number(status)));
    QVERIFY2(exchanged.size() == 1, qPrintable(QString::number(exchangerStatus)));
    qInfo("%ld saves: %ld written through the user's link, %ld refused for the other user's; %ld exchanges",
          counts[0] + counts[1], counts[0], counts[1], exchanged[0]);
    QCOMPARE(readAll(victim), QByteArray("precious"));
    QCOMPARE(folders.outside(), before);
    QVERIFY(counts[0] > 0 && counts[1] > 0);
    QVERIFY(readAll(real).startsWith("new "));
    // Both links are still there, under one name or the other.
    QVERIFY(QFileInfo(mine).isSymLink() && QFileInfo(theirs).isSymLink());
}

// A save killed while it writes leaves its new file beside the old one. The next save of that
// name removes such files once they are older than a minute, and only those: the user's own
// regular files of exactly that form.
void TestFileErrors::leftoversOfKilledSaves()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.zvf"));
    QVERIFY(writeAll(path, "old"));
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        int error = 0;
        replaceFileContents(
            path,
            [&](QIODevice& device) {
                device.write("half");
                (void)::write(ready[1], "x", 1);
                for (;;)
                    ::pause();
                return false;
            },
            &error);
        ::_exit(0);
    }
    char c = 0;
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    ::close(ready[0]);
    ::close(ready[1]);
    QCOMPARE(::kill(child, SIGKILL), 0);
    QCOMPARE(::waitpid(child, nullptr, 0), child);
    QStringList left = entries(dir.path());
    left.removeOne(QStringLiteral("job.zvf"));
    QCOMPARE(left.size(), 1);
    const QString killed = left.first();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\.job\\.zvf\\.zvtmp-[0-9a-f]{8}$")).match(killed).hasMatch(), qPrintable(killed));

    // Fresh, it may be the file of a save of another window still writing: it stays.
    int error = -1;
    QVERIFY(replaceFileContents(path, QByteArray("second"), &error));
    QCOMPARE(entries(dir.path()), (QStringList{killed, QStringLiteral("job.zvf")}));

    // Look-alikes that are not such leftovers, all older than a minute too.
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    QVERIFY(writeAll(outside, "outside"));
    QStringList kept{QStringLiteral("job.zvf"), QStringLiteral("outside.txt")};
    const auto make = [&](const QString& name, const QString& kind) {
        const QString file = dir.filePath(name);
        if (kind == "file")
            return writeAll(file, "x");
        if (kind == "link")
            return QFile::link(outside, file);
        if (kind == "folder")
            return QDir().mkdir(file);
        return writeAll(file, "x") && own(file, kOther);
    };
    const QList<QPair<QString, QString>> lookAlikes{
        {QStringLiteral(".job.zvf.zvtmp-00000001"), QStringLiteral("link")},
        {QStringLiteral(".job.zvf.zvtmp-00000002"), QStringLiteral("folder")},
        {QStringLiteral(".job.zvf.zvtmp-0123ABCD"), QStringLiteral("file")},
        {QStringLiteral(".job.zvf.zvtmp-0123abc"), QStringLiteral("file")},
        {QStringLiteral(".job.zvf.zvtmp-0123abcd0"), QStringLiteral("file")},
        {QStringLiteral(".job.zvf.zvtmp-0123abcd~"), QStringLiteral("file")},
        {QStringLiteral(".job.zvf.zvtmp0123abcd"), QStringLiteral("file")},
        {QStringLiteral(".job.zvfzvtmp-0123abcd"), QStringLiteral("file")},
        {QStringLiteral(".other.zvf.zvtmp-0123abcd"), QStringLiteral("file")},
        {QStringLiteral("job.zvf.zvtmp-0123abcd"), QStringLiteral("file")},
        // Names a user gives: a dated copy, eight hexadecimal digits without the program's mark.
        {QStringLiteral(".job.zvf.20241231"), QStringLiteral("file")},
        {QStringLiteral(".job.zvf.0123abcd"), QStringLiteral("file")},
    };
    for (const auto& lookAlike : lookAlikes) {
        QVERIFY2(make(lookAlike.first, lookAlike.second), qPrintable(lookAlike.first));
        kept << lookAlike.first;
    }
    if (::geteuid() == 0) {
        QVERIFY(make(QStringLiteral(".job.zvf.zvtmp-00000003"), QStringLiteral("theirs")));
        kept << QStringLiteral(".job.zvf.zvtmp-00000003");
    }
    // A leftover made a minute ago goes as well; a fresh one of the right form stays.
    QVERIFY(writeAll(dir.filePath(QStringLiteral(".job.zvf.zvtmp-0123abcd")), "x"));
    QVERIFY(writeAll(dir.filePath(QStringLiteral(".job.zvf.zvtmp-89abcdef")), "x"));
    kept << QStringLiteral(".job.zvf.zvtmp-89abcdef");
    struct timespec aged[2];
    QVERIFY(::clock_gettime(CLOCK_REALTIME, &aged[0]) == 0);
    aged[0].tv_sec -= 61;
    aged[1] = aged[0];
    for (const QString& name : entries(dir.path())) {
        if (name != QLatin1String(".job.zvf.zvtmp-89abcdef"))
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(dir.filePath(name)).constData(), aged, AT_SYMLINK_NOFOLLOW) == 0);
    }

    QVERIFY(replaceFileContents(path, QByteArray("third"), &error));
    QCOMPARE(error, 0);
    kept.sort();
    QCOMPARE(entries(dir.path()), kept);
    QCOMPARE(readAll(path), QByteArray("third"));
    QCOMPARE(readAll(outside), QByteArray("outside"));
}

void TestFileErrors::longNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("239 bytes") << QByteArray(235, 'a') + ".zvf";
    QTest::newRow("240 bytes") << QByteArray(236, 'a') + ".zvf";
    QTest::newRow("251 bytes") << QByteArray(247, 'a') + ".zvf";
    QTest::newRow("255 bytes") << QByteArray(251, 'a') + ".zvf";
    // Cut where it would split a letter of two bytes: cut before it.
    QByteArray letters = "x";
    for (int i = 0; i < 125; ++i)
        letters += "\xc3\xa4";
    QTest::newRow("255 bytes of two-byte letters") << letters + ".zvf";
}

// Every name the file system takes can be saved: the hidden new file's name fits too. A killed
// save's file of such a name is removed by the next save of that name, and only of that name.
void TestFileErrors::longNames()
{
    QFETCH(QByteArray, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QFile::decodeName(name));
    QByteArray hidden;   // the name the new file had while it was written
    const auto writing = [&](const QByteArray& data) {
        return [&, data](QIODevice& device) {
            for (const QString& entry : entries(dir.path())) {
                if (entry.startsWith(QLatin1Char('.')))
                    hidden = QFile::encodeName(entry);
            }
            return device.write(data) == data.size();
        };
    };
    int error = -1;
    QVERIFY(replaceFileContents(path, writing("first"), &error));
    QCOMPARE(error, 0);
    QCOMPARE(readAll(path), QByteArray("first"));
    QVERIFY(replaceFileContents(path, writing("second"), &error));
    QCOMPARE(readAll(path), QByteArray("second"));
    QCOMPARE(entries(dir.path()), QStringList{QFile::decodeName(name)});

    // "." + the name or its shortened form + the program's mark and eight hexadecimal digits,
    // valid UTF-8 as the name is.
    const QRegularExpressionMatch form
        = QRegularExpression(QStringLiteral("^\\.(.+)\\.zvtmp-[0-9a-f]{8}$")).match(QString::fromUtf8(hidden));
    QVERIFY2(form.hasMatch(), hidden.constData());
    QVERIFY(hidden.size() <= 255);
    QCOMPARE(QString::fromUtf8(hidden).toUtf8(), hidden);
    const QByteArray stem = form.captured(1).toUtf8();
    if (name.size() <= 239) {
        QCOMPARE(stem, name);
    } else {
        QVERIFY(QRegularExpression(QStringLiteral("~[0-9a-f]{8}$")).match(QString::fromUtf8(stem)).hasMatch());
        QVERIFY(name.startsWith(stem.left(stem.size() - 9)));
    }

    // A name that differs in its last letter only has leftovers of its own.
    QByteArray other = name;
    other[other.size() - 1] = 'g';
    QVERIFY(replaceFileContents(dir.filePath(QFile::decodeName(other)), writing("other"), &error));
    const QByteArray otherStem = hidden.mid(1, hidden.size() - 16);
    QVERIFY(otherStem != stem);
    const QString leftover = QFile::decodeName('.' + stem + ".zvtmp-0000000a");
    const QString othersLeftover = QFile::decodeName('.' + otherStem + ".zvtmp-0000000b");
    QVERIFY(writeAll(dir.filePath(leftover), "x") && writeAll(dir.filePath(othersLeftover), "x"));
    struct timespec aged[2];
    QVERIFY(::clock_gettime(CLOCK_REALTIME, &aged[0]) == 0);
    aged[0].tv_sec -= 61;
    aged[1] = aged[0];
    for (const QString& entry : entries(dir.path()))
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(dir.filePath(entry)).constData(), aged, AT_SYMLINK_NOFOLLOW) == 0);
    QVERIFY(replaceFileContents(path, QByteArray("third"), &error));
    QStringList kept{QFile::decodeName(name), QFile::decodeName(other), othersLeftover};
    kept.sort();
    QCOMPARE(entries(dir.path()), kept);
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
    // The user's own link is followed: the device it leads to is the reason.
    QTest::newRow("own link to a device") << "device link" << EINVAL << "Die Datei ist ein Gerät.";
    QTest::newRow("own link to a FIFO") << "fifo link" << EINVAL << "Die Datei ist eine benannte Pipe (FIFO).";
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
    else if (kind == "device link")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == "fifo link")
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600) == 0 && QFile::link("pipe", path));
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
    SharedTempDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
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
    // "folder" names a file in the folder it stands for, "relative" names it from the working
    // folder.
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
    QTest::newRow("another user's link, named from the working folder") << 01777 << "root" << "other" << "relative" << true;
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
    SharedTempDir dir;
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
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
    // A relative name is walked from the working folder, and the link named by the real folder.
    const QString working = QDir::currentPath();
    if (way == "relative") {
        QVERIFY(QDir::setCurrent(mine));
        path = QStringLiteral("../shared/e.zvf");
    }
    const QString found = untrustedLinkAsUser(path);
    QVERIFY(QDir::setCurrent(working));
    QCOMPARE(found, refused ? link : QString());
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
