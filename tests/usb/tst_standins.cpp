#include "platform/processstarter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Expected rule: the ids as four lowercase hex digits, so the argument 0x123 becomes 0123.
const QString kRule = QStringLiteral(
    "SUBSYSTEM==\"usb\", ATTR{idVendor}==\"0123\", ATTR{idProduct}==\"1a2b\", MODE=\"0660\", "
    "TAG+=\"uaccess\"\n");

// Expected listing: only folder 1-1 has vendor 0123, shown with its ids upper-cased and its
// product attribute as the name line.
const QByteArray kDriverNodes = "USB\\VID_0123&PID_1A2B\\1-1\n"
                                "    Name: Alder 24 S\n"
                                "1 matching device(s) found.\n";

QString tool(const char* name)
{
    // ZOLVANE_STANDIN_DIR is a string-literal macro, joined to "/" by the preprocessor.
    return QStringLiteral(ZOLVANE_STANDIN_DIR "/") + QLatin1String(name);
}

struct Run {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(-1);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void writeAttribute(const QDir& device, const char* name, const QByteArray& value)
{
    QFile file(device.filePath(QLatin1String(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Each attribute ends in a newline, the way sysfs attribute files do; QVERIFY returns from
    // this helper only.
    file.write(value + "\n");
}

} // namespace

class TestStandins : public QObject
{
    Q_OBJECT

    QTemporaryDir _sysfs;

    QProcessEnvironment libusbinstEnvironment(const QString& rules)
    {
        // Starts from this process's environment so everything else passes through, then adds the
        // two installer variables.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZOLVANE_UDEV_RULES_DIR", rules);
        environment.insert("ZOLVANE_SKIP_UDEV_RELOAD", "1");
        return environment;
    }

    QProcessEnvironment devconEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZOLVANE_SYSFS_USB_DEVICES", _sysfs.path());
        return environment;
    }

private slots:
    void initTestCase()
    {
        const QDir root(_sysfs.path());
        // Folder 1-1:1.0 is given no attributes, so the listing must cope with entries that have
        // no id files.
        for (const char* name : {"1-1", "1-2", "usb1", "1-1:1.0"})
            QVERIFY(root.mkdir(QLatin1String(name)));
        // Only 1-1 matches the tested vendor; 1-2 and usb1 carry other ids and must be left out of
        // the listing.
        writeAttribute(root.filePath("1-1"), "idVendor", "0123");
        writeAttribute(root.filePath("1-1"), "idProduct", "1a2b");
        writeAttribute(root.filePath("1-1"), "product", "Alder 24 S");
        writeAttribute(root.filePath("1-2"), "idVendor", "0a0b");
        writeAttribute(root.filePath("1-2"), "idProduct", "0c0d");
        writeAttribute(root.filePath("usb1"), "idVendor", "1d6b");
        writeAttribute(root.filePath("usb1"), "idProduct", "0002");
        writeAttribute(root.filePath("usb1"), "product", "Root Hub");
    }

    void installerWritesTheRule()
    {
        QTemporaryDir rules;
        // Two runs into the same folder: the second must replace the file, not add one or fail,
        // leaving one file with the rule.
        for (int i = 0; i < 2; ++i) {
            const Run result = run(tool("libusbinst.exe"), {"-v", "0x123", "-p", "0x1a2b"},
                                   libusbinstEnvironment(rules.path()));
            QCOMPARE(result.exitCode, 0);
        }
        // QDir::Hidden is included so a leftover dot file, such as a temporary copy from the
        // write, would be counted.
        const QStringList files = QDir(rules.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files, QStringList{"70-zolvane-0123-1a2b.rules"});
        QFile file(rules.filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(file.readAll()), kRule);
    }

    void installerRuleModeIgnoresTheUmask_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new rule") << false;
        QTest::newRow("replaced rule of mode 0666") << true;
    }

    void installerRuleModeIgnoresTheUmask()
    {
        QFETCH(bool, existing);
        QTemporaryDir rules;
        const QString path = rules.filePath("70-zolvane-0123-1a2b.rules");
        if (existing) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("RUN+=\"/bin/true\"\n");
            old.close();
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        }
        // With umask 0, a mode taken from the umask would show as 0666; the rule must be 0644
        // either way, and the existing 0666 file must be reset. The old mask is restored straight
        // after the run.
        const mode_t saved = ::umask(0);
        const Run result = run(tool("libusbinst.exe"), {"-v", "0x123", "-p", "0x1a2b"},
                               libusbinstEnvironment(rules.path()));
        ::umask(saved);
        QCOMPARE(result.exitCode, 0);
        struct stat info;
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(S_ISREG(info.st_mode));
        // 07777 keeps the permission bits and drops the file-type bits that S_ISREG checked.
        QCOMPARE(info.st_mode & 07777, mode_t(0644));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(file.readAll()), kRule);
        QCOMPARE(QDir(rules.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void installerRefusesARuleThatIsALink()
    {
        QTemporaryDir rules;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("precious.txt");
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("precious\n");
        }
        const QString link = rules.filePath("70-zolvane-0123-1a2b.rules");
        QVERIFY(QFile::link(target, link));
        const Run result = run(tool("libusbinst.exe"), {"-v", "0x123", "-p", "0x1a2b"},
                               libusbinstEnvironment(rules.path()));
        QCOMPARE(result.exitCode, 1);
        // The link is refused: exit 1, stderr names the reason, and both the link and the file it
        // points to stay untouched.
        QVERIFY2(result.err.contains("symbolic link"), result.err.constData());
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious\n"));
        // QDir::System is included so symbolic links are listed whatever their target, proving no
        // other entry appeared.
        QCOMPARE(QDir(rules.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot
                                              | QDir::System),
                 QStringList{"70-zolvane-0123-1a2b.rules"});
    }

    void installerRejectsBadArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each row has one flaw: non-hex digits, a missing -p, five hex digits, no 0x prefix, or a
        // trailing extra argument.
        QTest::newRow("not hex") << QStringList{"-v", "0xzz", "-p", "0x1a2b"};
        QTest::newRow("missing -p") << QStringList{"-v", "0x123"};
        QTest::newRow("too long") << QStringList{"-v", "0x12345", "-p", "0x1"};
        QTest::newRow("no 0x") << QStringList{"-v", "123", "-p", "1a2b"};
        QTest::newRow("extra") << QStringList{"-v", "0x1", "-p", "0x2", "x"};
    }

    void installerRejectsBadArguments()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir rules;
        const Run result = run(tool("libusbinst.exe"), arguments,
                               libusbinstEnvironment(rules.path()));
        // Bad arguments give exit 2, exactly one line of error and no file in the rules folder.
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(QDir(rules.path()).isEmpty());
    }

    void installerReportsAFailedWrite()
    {
        QTemporaryDir base;
        const Run result = run(tool("libusbinst.exe"), {"-v", "0x123", "-p", "0x1a2b"},
                               libusbinstEnvironment(base.filePath("missing/folder")));
        QCOMPARE(result.exitCode, 1);
    }

    void deviceConsoleListsTheVendorsDevices_data()
    {
        QTest::addColumn<QString>("pattern");
        // The vendor pattern is matched without regard to case, so Vid and VID give the same
        // listing.
        QTest::newRow("as built") << "USB\\Vid_0123*";
        QTest::newRow("upper case") << "USB\\VID_0123*";
    }

    void deviceConsoleListsTheVendorsDevices()
    {
        QFETCH(QString, pattern);
        const Run result = run(tool("devcon.exe"), {"drivernodes", pattern}, devconEnvironment());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, kDriverNodes);
    }

    void deviceConsoleRejectsBadArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown verb") << QStringList{"remove", "USB\\Vid_0123*"};
        QTest::newRow("no pattern") << QStringList{"drivernodes"};
        // A two-digit vendor is rejected with exit 2, the same as an unknown verb or a missing
        // pattern.
        QTest::newRow("bad pattern") << QStringList{"drivernodes", "USB\\Vid_12*"};
    }

    void deviceConsoleRejectsBadArguments()
    {
        QFETCH(QStringList, arguments);
        const Run result = run(tool("devcon.exe"), arguments, devconEnvironment());
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(result.out.isEmpty());
    }

    // The real process starter: no shell, a relative program from the working folder, the
    // output into a file.
    void processStarterRunsTheListing()
    {
        QTemporaryDir work;
        // Copied into the working folder so the relative name "devcon.exe" resolves there and
        // nowhere else.
        QVERIFY(QFile::copy(tool("devcon.exe"), work.filePath("devcon.exe")));
        // ProcessStart is given no environment here, so the variable is set on this process around
        // the one run and removed right after.
        qputenv("ZOLVANE_SYSFS_USB_DEVICES", QFile::encodeName(_sysfs.path()));
        ProcessStart start;
        start.program = "devcon.exe";
        start.arguments = QStringList{"drivernodes", "USB\\Vid_0123*"};
        start.workingDirectory = work.path();
        start.standardOutputFile = work.filePath("result.txt");
        const ProcessResult result = systemProcessStarter()->run(start);
        qunsetenv("ZOLVANE_SYSFS_USB_DEVICES");
        QVERIFY(result.started);
        QCOMPARE(result.exitCode, 0);
        QFile file(work.filePath("result.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kDriverNodes);

        start.program = "missing.exe";
        // A program absent from the working folder gives started false instead of an exit code.
        const ProcessResult missing = systemProcessStarter()->run(start);
        QVERIFY(!missing.started);
    }

    void elevatedCommand_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<bool>("root");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // The program resolves against the working folder, "/opt/z" plus "libusbinst.exe". Only
        // runas without root adds /usr/bin/pkexec in front, passing the full path as its first
        // argument. Runas as root and open run the program directly.
        const QStringList args{"-v", "0x123", "-p", "0x1a2b"};
        QTest::newRow("runas as root") << "runas" << true << "/opt/z/libusbinst.exe" << args;
        QTest::newRow("runas as user") << "runas" << false << "/usr/bin/pkexec"
                                       << (QStringList{"/opt/z/libusbinst.exe"} + args);
        QTest::newRow("open as user") << "open" << false << "/opt/z/libusbinst.exe" << args;
    }

    void elevatedCommand()
    {
        QFETCH(QString, verb);
        QFETCH(bool, root);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        ProcessStart start;
        start.verb = verb;
        start.program = "libusbinst.exe";
        start.arguments = QStringList{"-v", "0x123", "-p", "0x1a2b"};
        start.workingDirectory = "/opt/z";
        const ResolvedCommand command = resolveCommand(start, root);
        QCOMPARE(command.program, program);
        QCOMPARE(command.arguments, arguments);
    }
};

QTEST_GUILESS_MAIN(TestStandins)
#include "tst_standins.moc"
