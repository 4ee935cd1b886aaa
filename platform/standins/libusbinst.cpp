// Stand-in for the driver installer: grants the current seat's user access to one USB device
// by writing a udev rule and reloading the rules.
//
//   libusbinst.exe -v 0x<vendor hex> -p 0x<product hex>
//
// The rule file gets mode 0644 whatever the umask; a rule file that is a symbolic link is left
// as it is and counts as a failed write.
// Exit codes: 0 done, 1 writing or reloading failed, 2 bad arguments (nothing written).
// ZOLVANE_UDEV_RULES_DIR replaces /etc/udev/rules.d; ZOLVANE_SKIP_UDEV_RELOAD=1 skips udevadm.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int fail(int code, const QString& message)
{
    std::fputs(qPrintable(QStringLiteral("libusbinst: %1\n").arg(message)), stderr);
    return code;
}

bool parseId(const QString& text, quint16* id)
{
    static const QRegularExpression form(QStringLiteral("^0[xX]([0-9A-Fa-f]{1,4})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    *id = static_cast<quint16>(match.captured(1).toUInt(nullptr, 16));
    return true;
}

QString hex4(quint16 id)
{
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

// Writes the rule under a fresh name beside fileName, gives it mode 0644 whatever the umask and
// renames it into place. A rule file that is a symbolic link is refused, not replaced. Empty on
// success, else the reason.
QString installRule(const QString& fileName, const QByteArray& rule)
{
    const QByteArray target = QFile::encodeName(fileName);
    struct stat existing;
    if (::lstat(target.constData(), &existing) == 0 && S_ISLNK(existing.st_mode))
        return QStringLiteral("%1 is a symbolic link: not replaced").arg(fileName);

    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return QStringLiteral("cannot create a file beside %1: %2")
            .arg(fileName, QString::fromLocal8Bit(std::strerror(errno)));
    const auto failed = [&](const char* step) {
        const QString reason = QStringLiteral("cannot %1 %2: %3")
                                   .arg(QLatin1String(step), fileName,
                                        QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        ::unlink(temporary.constData());
        return reason;
    };
    // The mode is set on the descriptor before the name appears: mkstemp's 0600 and the umask
    // never reach the installed rule.
    if (::fchmod(fd, 0644) != 0)
        return failed("set the mode of");
    const char* data = rule.constData();
    qint64 left = rule.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return failed("write");
        data += written;
        left -= written;
    }
    if (::fsync(fd) != 0)
        return failed("write");
    if (::close(fd) != 0) {
        const QString reason = QStringLiteral("cannot write %1: %2")
                                   .arg(fileName, QString::fromLocal8Bit(std::strerror(errno)));
        ::unlink(temporary.constData());
        return reason;
    }
    // Into place: a missing rule file is made only while nothing stands at its name; an existing
    // one is exchanged with the new file, and what came out is judged: a link goes back to its
    // name untouched. What is judged is what was replaced, never a second look at the name.
    const auto linkRefused = [&] {
        ::unlink(temporary.constData());
        return QStringLiteral("%1 is a symbolic link: not replaced").arg(fileName);
    };
    int moved = ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EEXIST) {
        moved = ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE);
        if (moved == 0) {
            if (::lstat(temporary.constData(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
                ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE);
                return linkRefused();
            }
            ::unlink(temporary.constData());   // the old rule file
            return QString();
        }
    }
    if (moved != 0 && errno == EINVAL) {
        // A file system without these renames: looked at just before the rename.
        if (::lstat(target.constData(), &existing) == 0 && S_ISLNK(existing.st_mode))
            return linkRefused();
        moved = ::rename(temporary.constData(), target.constData());
    }
    if (moved != 0) {
        const QString reason = QStringLiteral("cannot write %1: %2")
                                   .arg(fileName, QString::fromLocal8Bit(std::strerror(errno)));
        ::unlink(temporary.constData());
        return reason;
    }
    return QString();
}

bool runUdevadm(const QStringList& arguments)
{
    const QString udevadm = QStandardPaths::findExecutable(
        QStringLiteral("udevadm"),
        {QStringLiteral("/usr/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/sbin"),
         QStringLiteral("/sbin")});
    if (udevadm.isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(udevadm, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    quint16 vendor = 0, product = 0;
    if (args.size() != 4 || args[0] != QLatin1String("-v") || !parseId(args[1], &vendor)
        || args[2] != QLatin1String("-p") || !parseId(args[3], &product))
        return fail(2, QStringLiteral("usage: libusbinst.exe -v 0x<vendor> -p 0x<product>"));

    QString rulesDir = qEnvironmentVariable("ZOLVANE_UDEV_RULES_DIR");
    if (rulesDir.isEmpty())
        rulesDir = QStringLiteral("/etc/udev/rules.d");

    // Numbered below 73: the uaccess tag only works when set before the seat rules run.
    const QString fileName = QDir(rulesDir).filePath(
        QStringLiteral("70-zolvane-%1-%2.rules").arg(hex4(vendor), hex4(product)));
    const QString rule = QStringLiteral("SUBSYSTEM==\"usb\", ATTR{idVendor}==\"%1\", "
                                        "ATTR{idProduct}==\"%2\", MODE=\"0660\", "
                                        "TAG+=\"uaccess\"\n")
                             .arg(hex4(vendor), hex4(product));
    const QString problem = installRule(fileName, rule.toLatin1());
    if (!problem.isEmpty())
        return fail(1, problem);

    if (qEnvironmentVariable("ZOLVANE_SKIP_UDEV_RELOAD") == QLatin1String("1"))
        return 0;
    if (!runUdevadm({QStringLiteral("control"), QStringLiteral("--reload-rules")})
        || !runUdevadm({QStringLiteral("trigger"), QStringLiteral("--subsystem-match=usb"),
                        QStringLiteral("--attr-match=idVendor=%1").arg(hex4(vendor))}))
        return fail(1, QStringLiteral("udevadm failed; the rule takes effect after a replug"));
    return 0;
}
