/*
 * Lets tests that run as root hand files to an unprivileged user. otherUsersReach asks a forked
 * child that has become uid 65534 whether access() succeeds, and the other helpers use that answer
 * to choose between a path as it is and a copy. Copies go below one shared folder made on first
 * use, and each source is copied at most once per process for each kind of copy.
 */
#include "support/otherusers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 65534;

// The folder of otherUsersFolder(); one made in /tmp is removed by the process that made it
// (not by a child that ends through exit()).
struct SharedFolder
{
    QString path;
    QString error;
    pid_t maker = 0;

    ~SharedFolder()
    {
        if (maker != 0 && maker == ::getpid())
            QDir(path).removeRecursively();
    }
};

SharedFolder makeSharedFolder()
{
    SharedFolder folder;
    const QString temp = QDir::tempPath();
    // Where the other user can pass through the temporary folder, it is used as it is; maker stays
    // 0, so it is never removed.
    if (otherUsersReach(temp, X_OK)) {
        folder.path = temp;
        return folder;
    }
    char name[] = "/tmp/zolvane-test-XXXXXX";
    if (!::mkdtemp(name)) {
        folder.error = QStringLiteral("Other users cannot reach the test's temporary folder %1, and no folder "
                                      "can be made in /tmp: %2")
                           .arg(temp, QString::fromLocal8Bit(std::strerror(errno)));
        return folder;
    }
    folder.path = QFile::decodeName(name);
    folder.maker = ::getpid();
    // mkdtemp makes the folder with mode 0700, so it is opened to 0755 and checked again. Path and
    // maker are already set, so the folder is removed at exit even when this fails.
    if (::chmod(name, 0755) != 0 || !otherUsersReach(folder.path, X_OK))
        folder.error = QStringLiteral("Other users reach neither the test's temporary folder %1 nor %2.")
                           .arg(temp, folder.path);
    return folder;
}

const SharedFolder& sharedFolder()
{
    static const SharedFolder folder = makeSharedFolder();
    return folder;
}

bool copyEntry(const QString& from, const QString& to)
{
    // lstat does not follow a symbolic link, so a link is neither a folder nor a regular file and
    // fails the copy.
    struct stat info;
    if (::lstat(QFile::encodeName(from).constData(), &info) != 0)
        return false;
    if (S_ISDIR(info.st_mode)) {
        if (!QDir().mkdir(to))
            return false;
    } else if (!S_ISREG(info.st_mode) || !QFile::copy(from, to)) {
        return false;
    }
    // The original's mode bits, set-id and sticky included (mask 07777), are set on the copy, so
    // the other user gets the same rights.
    return ::chmod(QFile::encodeName(to).constData(), info.st_mode & 07777) == 0;
}

// A copy of source in a new folder below otherUsersFolder(): where whole, source with everything
// in it; else source with the files beside it, static libraries left out. The path of the copy of
// source, or empty with *error. One copy per source and process.
QString copyOnce(const QString& path, bool whole, QString* error)
{
    const QString source = QDir::cleanPath(path);
    static QHash<QString, QString> copies;
    // Whole and beside copies of one source get separate entries; the path is cleaned first, so
    // 'a/./b' and 'a/b' share one.
    const QString key = (whole ? QStringLiteral("whole:") : QStringLiteral("beside:")) + source;
    const auto known = copies.constFind(key);
    // Only successes are stored, so a failed copy is tried anew on the next call.
    if (known != copies.constEnd())
        return *known;
    QString reason;
    const QString base = otherUsersFolder(&reason);
    QString copy;
    if (!base.isEmpty()) {
        QByteArray name = QFile::encodeName(base + QStringLiteral("/copy-XXXXXX"));
        if (::mkdtemp(name.data()) && ::chmod(name.constData(), 0755) == 0) {
            const QString folder = QFile::decodeName(name);
            const QFileInfo info(source);
            bool copied = true;
            if (whole) {
                copy = folder + QLatin1Char('/') + info.fileName();
                copied = copyEntry(source, copy);
                if (copied && info.isDir()) {
                    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDirIterator::Subdirectories);
                    while (copied && it.hasNext()) {
                        const QString entry = it.next();
                        // Source /x/b is copied to F/b, so entry /x/b/c/d goes to F/b/c/d; the
                        // loop stops at the first failure.
                        copied = copyEntry(entry, copy + entry.mid(source.size()));
                    }
                }
            } else {
                copy = folder + QLatin1Char('/') + info.fileName();
                const QDir beside = info.dir();
                // Only regular files beside the program are taken (no folders, no links), and .a
                // files are skipped. After the first failure the && stops further copies. copy
                // names the program inside the new folder.
                for (const QFileInfo& file : beside.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
                    if (file.suffix() != QLatin1String("a"))
                        copied = copied && copyEntry(file.filePath(), folder + QLatin1Char('/') + file.fileName());
                }
            }
            if (!copied)
                reason = QStringLiteral("%1 cannot be copied to %2").arg(source, folder);
        } else {
            reason = QStringLiteral("no folder for a copy of %1 can be made in %2").arg(source, base);
        }
    }
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return QString();
    }
    copies.insert(key, copy);
    return copy;
}

} // namespace

bool otherUsersReach(const QString& path, int mode)
{
    if (::geteuid() != 0)
        return true;
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        // Groups go first, then the gid, then the uid, since after setuid leaves root nothing else
        // can be changed. Exit 2 means the drop failed, 1 means access was refused. _exit skips
        // static destructors.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(2);
        ::_exit(::access(name.constData(), mode) == 0 ? 0 : 1);
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it; a failed fork (child -1) skips the wait and
    // counts as no reach.
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QString otherUsersFolder(QString* error)
{
    const SharedFolder& folder = sharedFolder();
    if (!folder.error.isEmpty()) {
        if (error)
            *error = folder.error;
        return QString();
    }
    return folder.path;
}

SharedTempDir::SharedTempDir()
{
    const QString base = otherUsersFolder(&_error);
    if (!base.isEmpty())
        _dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/zolvane-XXXXXX"));
}

QString copyForOtherUsers(const QString& path, QString* error)
{
    const bool folder = QFileInfo(path).isDir();
    if (otherUsersReach(path, folder ? R_OK | X_OK : R_OK))
        return path;
    return copyOnce(path, true, error);
}

QString programForOtherUsers(const QString& program, QString* error)
{
    if (otherUsersReach(program, X_OK))
        return program;
    return copyOnce(program, false, error);
}

QProcessEnvironment environmentForOtherUsers(QProcessEnvironment env)
{
    // Group 2 is the value up to the next colon, at the start or after a colon. In
    // 'halt_on_error=1:suppressions=/r/s.txt' it is '/r/s.txt', which is replaced in place by its
    // copy. Only the first match per variable is handled; a failed copy leaves the path as it was.
    static const QRegularExpression suppressions(QStringLiteral("(^|:)suppressions=([^:]*)"));
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        QString options = env.value(QLatin1String(name));
        const QRegularExpressionMatch match = suppressions.match(options);
        if (!match.hasMatch())
            continue;
        const QString copy = copyForOtherUsers(match.captured(2));
        if (!copy.isEmpty())
            options.replace(match.capturedStart(2), match.capturedLength(2), copy);
        env.insert(QLatin1String(name), options);
    }
    return env;
}
