/*
 * Tests the USB driver helpers: the parameter texts handed to the installer and the device-listing
 * tool, the install path taken when a plotter cannot be opened, the copying of tool files into a
 * work folder, the refusal to use a work folder that is a link, open to others or owned by someone
 * else, and where that folder lives. Every outside effect goes through the fake USB fixture, a
 * recording process starter or a log capture, so starts, pauses, quits and restarts are checked as
 * recorded entries. The unnamed helpers write, read and inspect files inside temporary folders.
 */
#include "output/usb/drivertools.h"

#include "platform/paths.h"
#include "platform/privatefolder.h"
#include "support/fakeusbfixture.h"
#include "support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tool files the install folder is expected to receive, in the order the copy log reports
// them; prepareInstallFolder compares the logged names with this list as a whole, so the order
// matters.
const QStringList kTools{"signtool.exe",
                         "makecert.exe",
                         "microsoft.win32.search.query.dll",
                         "certmgr.exe",
                         "Microsoft.Whos.Shared.IO.Cabinets.dll",
                         "Microsoft.Whos.Shared.IO.Catalogs.dll",
                         "Microsoft.Whos.Shared.Xml.InfReader.dll",
                         "Microsoft.Whos.Winqual.Submissions.SubmissionBuilder.dll",
                         "Microsoft.Whos.Xml.NonXmlDataReader.dll",
                         "dpinst.exe",
                         "WindowsProtectedFiles.xml",
                         "ZVUSBInst.exe",
                         "devcon.exe"};

// A failing QVERIFY returns only from this helper: the test is marked failed, but the calling test
// keeps running.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// written content.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// lstat, not stat, so a symbolic link reports its own mode and not its target's; only the
// permission bits are kept (for example 0700), and -1 means the path does not exist.
int modeOf(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777)
                                                                   : -1;
}

} // namespace

class TestDriverTools : public QObject
{
    Q_OBJECT

private slots:
    // The installer gets lower-case hex without leading zeros (0x0123 gives 0x123), while the
    // device pattern always has four zero-padded digits (0x0123 gives Vid_0123).
    void parameterTexts()
    {
        QCOMPARE(installerParameters(0x0123, 0x1A2B), QStringLiteral("-v 0x123 -p 0x1a2b"));
        QCOMPARE(installerParameters(manufacturerVendorId, 1),
                 QStringLiteral("-v 0xfff1 -p 0x1"));
        QCOMPARE(driverNodesArguments(manufacturerVendorId),
                 (QStringList{"drivernodes", "USB\\Vid_fff1*"}));
        QCOMPARE(driverNodesArguments(0x0123), (QStringList{"drivernodes", "USB\\Vid_0123*"}));
    }

    // Each row pairs the command line the application was started with and the result of the
    // installer process; the same steps are expected in every row, so neither a failed start nor a
    // non-zero exit code changes what follows.
    void installDriver_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("plain start") << QStringList{"/opt/zolvane/zolvane"} << true << 0;
        QTest::newRow("cut mode") << QStringList{"/opt/zolvane/zolvane", "/cut"} << true << 0;
        QTest::newRow("start failed") << QStringList{"/opt/zolvane/zolvane"} << false << -1;
        QTest::newRow("installer failed") << QStringList{"/opt/zolvane/zolvane", "/cut"} << true
                                          << 1;
    }

    // Answering Yes to the driver question installs, pauses, quits and restarts.
    void installDriver()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, started);
        QFETCH(int, exitCode);
        FakeUsbFixture bus;
        bus.application.setArguments(arguments);
        bus.processes.setResult({started, exitCode});
        SimulatedPlotter machine;
        bus.fake.addDevice(0x0123, 0x1A2B, UsbShape::plotter(), &machine);
        USBDevice* device = bus.scan().first();
        // Opening fails with NOT_SUPPORTED; the queued Yes answers the one driver question this
        // raises.
        bus.fake.setOpenResult(device->device(), LIBUSB_ERROR_NOT_SUPPORTED);
        bus.messages.enqueueAnswer(QMessageBox::Yes);

        // open still reports failure, even though the installer ran and a restart was requested.
        QVERIFY(!device->open());

        const QString program = arguments.first();
        // Expected order: the installer started elevated from the program folder, a 2000 pause,
        // quit, then a detached start of the program with its whole argument list, so the program
        // path appears twice.
        QCOMPARE(bus.log.all(),
                 (QStringList{"start runas /opt/zolvane/libusbinst.exe", "sleep 2000", "quit",
                              "startDetached " + program + " " + arguments.join(' ')}));
        const ProcessStart start = bus.processes.starts().first();
        QCOMPARE(start.arguments, (QStringList{"-v", "0x123", "-p", "0x1a2b"}));
        QCOMPARE(start.workingDirectory, QStringLiteral("/opt/zolvane"));
        QCOMPARE(start.show, ProcessStart::Show::Hidden);
        QCOMPARE(start.standardOutputFile, QString());
        // For the cut row this is {"/opt/zolvane/zolvane", "/opt/zolvane/zolvane", "/cut"}.
        QCOMPARE(bus.application.restarts(), QList<QStringList>{QStringList{program} + arguments});
        QCOMPARE(bus.messages.count(), 1);
    }

    void listDriverNodes()
    {
        QTemporaryDir base;
        const QString work = base.filePath("ZVUSBInstall");
        RecordingProcessStarter starter;
        // Fields in order: program folder, work folder, process starter and vendor id.
        DriverToolsContext context{base.path(), work, &starter, 0x0123};
        LogCapture log;

        // The result is the file in the work folder that receives the tool's standard output.
        QCOMPARE(::listDriverNodes(context), work + "/result.txt");

        QCOMPARE(starter.starts().size(), 1);
        const ProcessStart start = starter.starts().first();
        QCOMPARE(start.verb, QStringLiteral("open"));
        QCOMPARE(start.program, work + "/devcon.exe");
        QCOMPARE(start.arguments, (QStringList{"drivernodes", "USB\\Vid_0123*"}));
        QCOMPARE(start.workingDirectory, work);
        QCOMPARE(start.standardOutputFile, work + "/result.txt");
        QCOMPARE(start.show, ProcessStart::Show::Normal);
        const QStringList lines = log.lines();
        QVERIFY(lines.indexOf("Start Process 1") >= 0);
        QVERIFY(lines.indexOf("End Process 1") > lines.indexOf("Start Process 1"));
        // The work folder is created readable and writable by its owner alone.
        QCOMPARE(modeOf(work), 0700);

        // A failed start still gives the path.
        starter.setResult({false, -1});
        QCOMPARE(::listDriverNodes(context), work + "/result.txt");
    }

    void prepareInstallFolder()
    {
        QTemporaryDir app, base;
        for (const QString& name : kTools)
            if (name != "makecert.exe")
                writeFile(app.filePath(name), "new " + name.toUtf8());
        const QString work = base.filePath("ZVUSBInstall");
        QVERIFY(ensurePrivateFolder(work));
        // A stale copy already in the work folder, to check that it is overwritten.
        writeFile(work + "/devcon.exe", "old");
        DriverToolsContext context{app.path(), work, nullptr};
        LogCapture log;

        // Succeeds even though one tool is missing.
        QVERIFY(::prepareInstallFolder(context));

        QCOMPARE(readFile(work + "/devcon.exe"), QByteArray("new devcon.exe"));
        QVERIFY(log.contains("makecert.exe existiert nicht"));
        QVERIFY(log.anyStartsWith("makecert.exe konnte nicht kopiert werden"));
        QStringList copied;
        // Takes the tool name off every " wurde kopiert" line, so the logged order can be compared
        // with kTools.
        for (const QString& line : log.lines())
            if (line.endsWith(" wurde kopiert"))
                copied << line.chopped(int(qstrlen(" wurde kopiert")));
        QStringList expected = kTools;
        expected.removeOne("makecert.exe");
        QCOMPARE(copied, expected);
        QVERIFY(!QFile::exists(work + "/makecert.exe"));
    }

    void workFolderIsPrivate_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("symbolic link") << "link";
        QTest::newRow("open to others") << "open";
        QTest::newRow("foreign owner") << "foreign";
    }

    // A planted or shared work folder is not used: nothing copied, nothing started.
    void workFolderIsPrivate()
    {
        QFETCH(QString, kind);
        QTemporaryDir app, base, elsewhere;
        writeFile(app.filePath("devcon.exe"), "tool");
        const QString work = base.filePath("ZVUSBInstall");
        // The link row plants a symbolic link to another folder; the other rows make a real folder
        // with unsafe ownership or permissions.
        if (kind == "link") {
            QVERIFY(QFile::link(elsewhere.path(), work));
        } else {
            QVERIFY(QDir().mkdir(work));
            if (kind == "open") {
                QVERIFY(::chmod(QFile::encodeName(work).constData(), 0777) == 0);
            } else {
                if (::geteuid() != 0)
                    QSKIP("Giving a folder to another user needs root");
                QVERIFY(::chmod(QFile::encodeName(work).constData(), 0700) == 0);
                // Changing the owner needs root, hence the skip above.
                QVERIFY(::chown(QFile::encodeName(work).constData(), 65534, 65534) == 0);
            }
        }
        RecordingProcessStarter starter;
        DriverToolsContext context{app.path(), work, &starter};
        // Both calls still report success and a result path, yet nothing may be started or copied.
        QVERIFY(::prepareInstallFolder(context));
        QCOMPARE(::listDriverNodes(context), work + "/result.txt");
        QVERIFY(starter.starts().isEmpty());
        QVERIFY(!QFile::exists(work + "/devcon.exe"));
        // Nothing was written through the link into its target.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    void workFolderLocation()
    {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // The runtime folder is preferred whenever the variable is set.
        QCOMPARE(driverWorkFolder(), runtime.path() + "/ZVUSBInstall");
        qunsetenv("XDG_RUNTIME_DIR");
        // With the variable unset, the per-user folder is used instead.
        QCOMPARE(driverWorkFolder(), perUserFolder() + "/ZVUSBInstall");
    }

};

QTEST_MAIN(TestDriverTools)
#include "tst_drivertools.moc"
