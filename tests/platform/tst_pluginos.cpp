// The plug-in's Linux OS services.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/pluginos/pluginos.h"
#include "support/environmentguard.h"

using zvos::LinuxPluginOs;
using zvos::RegistryResult;

namespace {

// QVERIFY only returns from this helper on failure, so the calling test goes on. Truncate makes
// sure no earlier content remains.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Gives "<missing>" when the file cannot be opened, so a failed comparison shows a readable value
// instead of an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestPluginOs : public QObject
{
    Q_OBJECT

private slots:
    void registryKeepsKeyAndValueApart();
    void noRegistryFileIsEmptyRegistry();
    void environmentIgnoresCase();
    void perUserFolder();
    void tempFolder_data();
    void tempFolder();
    void cleanPath_data();
    void cleanPath();
    void filesAreCreatedNewAndPrivate();
    void deleteReportsWhatIsLeft();
    void startedProcessGetsItsArgumentsAndLeavesNoZombie();
    void windowTitlesAreReadEachTime();
};

// The registry is an INI file named by ZOLVANE_REGISTRY_FILE, with the full key path as the
// section name. Lookups ignore case. A key that is present but lacks the value gives ValueMissing,
// and a key that is absent gives KeyMissing.
void TestPluginOs::registryKeepsKeyAndValueApart()
{
    QTemporaryDir dir;
    EnvironmentGuard env;
    const QString file = dir.filePath("registry.ini");
    writeAll(file, "[HKEY_LOCAL_MACHINE\\Software\\Zolvane]\r\nInstallPath=/opt/zolvane\r\n"
                   "[HKEY_LOCAL_MACHINE\\Software\\Leer]\r\n");
    env.set("ZOLVANE_REGISTRY_FILE", file.toUtf8());
    LinuxPluginOs os;
    // value starts non-empty so the test can see it being overwritten or cleared.
    std::string value = "x";
    QCOMPARE(os.readRegistry("HKEY_LOCAL_MACHINE\\Software\\Zolvane", "InstallPath", value), RegistryResult::Ok);
    QCOMPARE(value, std::string("/opt/zolvane"));
    QCOMPARE(os.readRegistry("hkey_local_machine\\software\\zolvane", "installpath", value), RegistryResult::Ok);
    QCOMPARE(os.readRegistry("HKEY_LOCAL_MACHINE\\Software\\Leer", "InstallPath", value),
             RegistryResult::ValueMissing);
    // The failed lookup clears value instead of leaving /opt/zolvane in it.
    QCOMPARE(value, std::string());
    QCOMPARE(os.readRegistry("HKEY_LOCAL_MACHINE\\Software\\Fehlt", "InstallPath", value),
             RegistryResult::KeyMissing);
}

// An unset variable and a path to a missing file both read as an empty registry, where every key
// is missing.
void TestPluginOs::noRegistryFileIsEmptyRegistry()
{
    QTemporaryDir dir;
    EnvironmentGuard env;
    LinuxPluginOs os;
    std::string value;
    env.unset("ZOLVANE_REGISTRY_FILE");
    QCOMPARE(os.readRegistry("HKEY_LOCAL_MACHINE\\Software\\Zolvane", "InstallPath", value),
             RegistryResult::KeyMissing);
    env.set("ZOLVANE_REGISTRY_FILE", dir.filePath("none.ini").toUtf8());
    QCOMPARE(os.readRegistry("HKEY_LOCAL_MACHINE\\Software\\Zolvane", "InstallPath", value),
             RegistryResult::KeyMissing);
}

// An exact spelling beats the upper-case one, which beats any other spelling. An empty value
// counts as unset, so once ZvProbe is set empty, ZVPROBE's "upper" comes back.
void TestPluginOs::environmentIgnoresCase()
{
    EnvironmentGuard env;
    LinuxPluginOs os;
    env.unset("ZvProbe");
    env.unset("ZVPROBE");
    env.set("zvprobe", "lower");
    QCOMPARE(os.environment("ZvProbe"), std::string("lower"));
    env.set("ZVPROBE", "upper");
    QCOMPARE(os.environment("ZvProbe"), std::string("upper"));
    env.set("ZvProbe", "exact");
    QCOMPARE(os.environment("ZvProbe"), std::string("exact"));
    env.set("ZvProbe", "");
    QCOMPARE(os.environment("ZvProbe"), std::string("upper")); // empty counts as unset
}

// Order shown: the registry's AppData under kShellFoldersKey, then APPDATA in any case, then
// XDG_CONFIG_HOME, then HOME with /.config added. Doubled and trailing slashes are dropped, so
// /data/app// gives /data/app.
void TestPluginOs::perUserFolder()
{
    QTemporaryDir dir;
    EnvironmentGuard env;
    LinuxPluginOs os;
    env.unset("ZOLVANE_REGISTRY_FILE");
    // Both spellings are cleared first, so only the one set next can be found.
    env.unset("appdata");
    env.set("APPDATA", "/data/app//");
    QCOMPARE(os.perUserFolder(), std::string("/data/app"));
    env.unset("APPDATA");
    env.set("appdata", "/data/lower");
    QCOMPARE(os.perUserFolder(), std::string("/data/lower"));
    env.unset("appdata");
    env.set("XDG_CONFIG_HOME", "/data/xdg");
    QCOMPARE(os.perUserFolder(), std::string("/data/xdg"));
    // Bytes the program cannot decode count as unset there, and so here.
    env.set("APPDATA", "/data/\xff");
    QCOMPARE(os.perUserFolder(), std::string("/data/xdg"));
    env.unset("APPDATA");
    env.unset("XDG_CONFIG_HOME");
    env.set("HOME", "/home/someone");
    QCOMPARE(os.perUserFolder(), std::string("/home/someone/.config"));

    const QString file = dir.filePath("registry.ini");
    writeAll(file, QByteArray("[") + zvos::kShellFoldersKey + "]\nAppData=/reg/appdata\n");
    env.set("ZOLVANE_REGISTRY_FILE", file.toUtf8());
    env.set("APPDATA", "/data/app");
    // The registry value wins even though APPDATA is set.
    QCOMPARE(os.perUserFolder(), std::string("/reg/appdata"));
}

void TestPluginOs::tempFolder_data()
{
    // "@" stands for an existing folder, "#" for one that does not exist.
    QTest::addColumn<QString>("temp");
    QTest::addColumn<QString>("tmp");
    QTest::addColumn<QString>("tmpdir");
    QTest::addColumn<QString>("expected");
    // Order: TMPDIR, then TMP, then TEMP, each used only when its folder exists, with a trailing
    // slash dropped. When none is usable, the result is the zolvane folder under XDG_RUNTIME_DIR,
    // which the test points at its own runtime folder.
    QTest::newRow("TMPDIR first") << "@/temp" << "@/tmp" << "@/tmpdir/" << "@/tmpdir";
    QTest::newRow("then TMP") << "@/temp" << "@/tmp" << "" << "@/tmp";
    QTest::newRow("then TEMP") << "@/temp" << "" << "" << "@/temp";
    QTest::newRow("missing folders skipped") << "@/temp" << "#/tmp" << "#/tmpdir" << "@/temp";
    QTest::newRow("nothing usable: private folder") << "#/temp" << "" << "" << "@/runtime/zolvane";
}

void TestPluginOs::tempFolder()
{
    QFETCH(QString, temp);
    QFETCH(QString, tmp);
    QFETCH(QString, tmpdir);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const char* name : {"temp", "tmp", "tmpdir", "runtime"})
        QVERIFY(QDir(dir.path()).mkdir(name));
    // Example: "@/tmp" becomes <dir>/tmp and "#/tmp" becomes <dir>/missing/tmp, which never
    // exists.
    const auto place = [&dir](QString value) {
        return value.replace('@', dir.path()).replace('#', dir.path() + "/missing").toUtf8();
    };
    EnvironmentGuard env;
    // Every case spelling is cleared, since the lookup ignores case and a stray Temp or tmp from
    // the outer environment could otherwise be picked up.
    for (const char* name : {"Temp", "TEMP", "temp", "Tmp", "TMP", "tmp", "TMPDIR", "tmpdir"})
        env.unset(name);
    env.set("TEMP", place(temp));
    env.set("TMP", place(tmp));
    env.set("TMPDIR", place(tmpdir));
    env.set("XDG_RUNTIME_DIR", place("@/runtime"));
    LinuxPluginOs os;
    const zvos::TempFolder folder = os.tempFolder();
    // ok() is checked before the path is compared.
    QVERIFY(folder.ok());
    QCOMPARE(QString::fromStdString(folder.path), QString::fromUtf8(place(expected)));
}

void TestPluginOs::cleanPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // Besides the listed results, every row must match QDir::cleanPath. A relative path keeps any
    // leading .. that cannot be resolved: a/../../b gives ../b.
    QTest::newRow("plain") << "/a/b" << "/a/b";
    QTest::newRow("trailing") << "/a/b/" << "/a/b";
    QTest::newRow("doubled") << "//a//b" << "/a/b";
    QTest::newRow("dots") << "/a/./c/../b" << "/a/b";
    QTest::newRow("root") << "/" << "/";
    QTest::newRow("relative") << "a/../../b" << "../b";
}

void TestPluginOs::cleanPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(zvos::cleanPath(path.toStdString())), expected);
    QCOMPARE(QString::fromStdString(zvos::cleanPath(path.toStdString())), QDir::cleanPath(path));
}

// createNewFile returns a descriptor for a new file that group and others cannot read, or -1. It
// fails on an existing name and on a symlink to a missing target, and that target is not created.
void TestPluginOs::filesAreCreatedNewAndPrivate()
{
    QTemporaryDir dir;
    LinuxPluginOs os;
    const std::string path = dir.filePath("new.txt").toStdString();
    const int fd = os.createNewFile(path);
    QVERIFY(fd >= 0);
    QVERIFY(os.writeFile(fd, "abc", 3));
    QVERIFY(os.closeFile(fd));
    QCOMPARE(readAll(QString::fromStdString(path)), QByteArray("abc"));
    QCOMPARE(QFile::permissions(QString::fromStdString(path)) & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    QCOMPARE(os.createNewFile(path), -1); // never over an existing file
    const std::string link = dir.filePath("link").toStdString();
    QCOMPARE(::symlink(dir.filePath("target").toStdString().c_str(), link.c_str()), 0);
    QCOMPARE(os.createNewFile(link), -1); // nor through a symlink
    QVERIFY(!QFile::exists(dir.filePath("target")));
}

// deleteFile reports whether the name is gone afterwards. It is true for a missing file and for a
// deleted one, and false for a folder it leaves in place.
void TestPluginOs::deleteReportsWhatIsLeft()
{
    QTemporaryDir dir;
    LinuxPluginOs os;
    QVERIFY(os.deleteFile(dir.filePath("missing").toStdString()));
    writeAll(dir.filePath("file"), "x");
    QVERIFY(os.fileExists(dir.filePath("file").toStdString()));
    QVERIFY(os.deleteFile(dir.filePath("file").toStdString()));
    QVERIFY(!os.fileExists(dir.filePath("file").toStdString()));
    QVERIFY(QDir().mkpath(dir.filePath("folder")));
    QVERIFY(!os.deleteFile(dir.filePath("folder").toStdString()));
}

// The script writes its argument count, first argument and $0 to a .part file and then renames it,
// so the test never reads a half-written result.
void TestPluginOs::startedProcessGetsItsArgumentsAndLeavesNoZombie()
{
    QTemporaryDir dir;
    LinuxPluginOs os;
    // The space in the name checks that the path reaches the system as one piece.
    const QString script = dir.filePath("Start Me.exe");
    const QString out = dir.filePath("args.txt");
    writeAll(script, QByteArray("#!/bin/sh\necho \"$#:$1:$0\" > '") + out.toUtf8() + ".part'\nmv '"
                         + out.toUtf8() + ".part' '" + out.toUtf8() + "'\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The argument holds ';' and a command, yet it must reach the script as one literal argument;
    // the count 1 and the echoed text show it did.
    os.startProcess(script.toStdString(), "/CUT; rm -rf x");
    QElapsedTimer timer;
    timer.start();
    // Polls for up to 10 s in 20 ms steps for the renamed file.
    while (!QFile::exists(out) && timer.elapsed() < 10000)
        QThread::msleep(20);
    QCOMPARE(readAll(out), "1:/CUT; rm -rf x:" + script.toUtf8() + "\n");
    // The intermediate child has been reaped, the launcher is no child of ours.
    errno = 0;
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
    QCOMPARE(errno, ECHILD);

    QFile::remove(out);
    // A null argument starts the program with none, so the output is "0::" followed by $0.
    os.startProcess(script.toStdString(), nullptr);
    timer.restart();
    while (!QFile::exists(out) && timer.elapsed() < 10000)
        QThread::msleep(20);
    QCOMPARE(readAll(out), "0::" + script.toUtf8() + "\n");

    // A missing program is not reported, and it still leaves no child to reap.
    os.startProcess(dir.filePath("missing.exe").toStdString(), nullptr); // not reported
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
}

// Titles are read at each call from the file named by ZOLVANE_WINDOW_TITLES_FILE, one per line.
// CRLF and LF both end a line, and a 1200-character line comes back as 999 characters. An unset
// variable, a missing file and an empty file all give no titles.
void TestPluginOs::windowTitlesAreReadEachTime()
{
    QTemporaryDir dir;
    EnvironmentGuard env;
    LinuxPluginOs os;
    env.unset("ZOLVANE_WINDOW_TITLES_FILE");
    QVERIFY(os.windowTitles().empty());
    const QString file = dir.filePath("titles.txt");
    env.set("ZOLVANE_WINDOW_TITLES_FILE", file.toUtf8());
    QVERIFY(os.windowTitles().empty());
    writeAll(file, "Oben\r\nKonfiguration der Passermarken\n" + QByteArray(1200, 'w') + "\n");
    const std::vector<std::string> titles = os.windowTitles();
    QCOMPARE(titles.size(), std::size_t(3));
    QCOMPARE(titles[0], std::string("Oben"));
    QCOMPARE(titles[1], std::string("Konfiguration der Passermarken"));
    QCOMPARE(titles[2].size(), std::size_t(999));
    writeAll(file, "");
    QVERIFY(os.windowTitles().empty());
}

QTEST_GUILESS_MAIN(TestPluginOs)
#include "tst_pluginos.moc"
