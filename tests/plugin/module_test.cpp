// The built module as the host loads it: one export, no Qt, and one cut command end to end
// with the real Linux services.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <dlfcn.h>

#include "support/environmentguard.h"
#include "support/fakehost.h"

namespace {

const QByteArray kSquare =
    "Zolvane Daten von AI.\r\nZVSeite\r\n210 297\r\nZVEbene\r\nEbene 1\r\nZVObjekt\r\nZVAuswahl\r\nnein\r\n"
    "ZVKoordinaten\r\n0.000 10.000 10.000 0.000\r\nZVFuellfarbe\r\nunbenannt\r\nRGB\r\n255 0 0\r\n"
    "ZVStart\r\nZVGeschlossen\r\nja\r\nC 0.000 0.000 0.000 0.000 0.000 0.000\r\n"
    "C 10.000 0.000 10.000 0.000 10.000 0.000\r\nC 10.000 10.000 10.000 10.000 10.000 10.000\r\nZVEnde\r\n";

QString modulePath()
{
    return qEnvironmentVariable("ZOLVANE_PLUGIN_MODULE");
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Creates missing parent folders first. A failed open ends only this helper (QVERIFY returns from
// the current function), but the failure is still recorded for the running test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportsOnlyPluginMain();
    void needsNoQt();
    void cutCommandEndToEnd();
    void cleanupTestCase();

private:
    // Set once by initTestCase and shared by every later slot; closed in cleanupTestCase.
    void* m_module = nullptr;
    PluginMainFunc m_entry = nullptr;
};

// Qt runs this before any other slot, so the others may use m_module and m_entry. RTLD_NOW makes
// an unresolved symbol fail the load here instead of at first call. RTLD_LOCAL keeps the module's
// symbols out of the global namespace, as a host loading it would. dlerror supplies the failure
// text.
void TestModule::initTestCase()
{
    QVERIFY2(QFileInfo(modulePath()).fileName() == "ZolvaneCS6_64Bit.aip", qPrintable(modulePath()));
    m_module = ::dlopen(modulePath().toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_module, ::dlerror());
    m_entry = reinterpret_cast<PluginMainFunc>(::dlsym(m_module, "PluginMain"));
    QVERIFY(m_entry);
}

// The dlsym probes check that internal names are not visible, including the mangled C++ form. The
// nm listing then covers everything else: each line of "nm -D --defined-only" ends with the symbol
// name, and the whole list must be exactly one entry.
void TestModule::exportsOnlyPluginMain()
{
    QVERIFY(!::dlsym(m_module, "WriteTransferFile"));
    QVERIFY(!::dlsym(m_module, "_Z17WriteTransferFileP14HandOffProblem"));
    QVERIFY(!::dlsym(m_module, "MenuPlayPluginMain"));
    QStringList defined;
    for (const QString& line : run("nm", {"-D", "--defined-only", modulePath()}).split('\n', Qt::SkipEmptyParts))
        defined << line.section(' ', -1);
    QCOMPARE(defined, QStringList{"PluginMain"});
}

// Requiring at least one NEEDED entry keeps an empty or failed readelf output (which has none)
// from passing. Any "Qt" anywhere in the dynamic section then fails, and the dump is printed.
void TestModule::needsNoQt()
{
    const QString dynamic = run("readelf", {"-d", modulePath()});
    QVERIFY(dynamic.contains("NEEDED"));
    QVERIFY2(!dynamic.contains("Qt"), qPrintable(dynamic));
}

void TestModule::cutCommandEndToEnd()
{
    QTemporaryDir dir;
    const QString install = dir.filePath("install");
    const QString appData = dir.filePath("appdata");
    const QString temp = dir.filePath("temp");
    const QString marker = dir.filePath("marker.zvj");
    QDir().mkpath(temp);
    writeAll(dir.filePath("registry.ini"),
             "[HKEY_LOCAL_MACHINE\\Software\\Zolvane]\r\nInstallPath=" + install.toUtf8()
                 + "\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]"
                   "\r\nAppData="
                 + appData.toUtf8() + "\r\n");
    writeAll(appData + "/Zolvane/Zolvane.ini", "[State]\r\nInstallGridPlotter=1\r\n");
    writeAll(install + "/2000.txt", "[2000]\r\n2701=Zolvane\r\n2702=Schneiden\r\n2703=Passermarken\r\n");
    // The launcher copies the transfer file when it is started without arguments.
    writeAll(install + "/ZolvaneAI.exe", "#!/bin/sh\n[ $# -eq 0 ] || exit 1\ncp \"$TEMP/orbek.zvj\" '"
                                             + marker.toUtf8() + ".part' && mv '" + marker.toUtf8() + ".part' '"
                                             + marker.toUtf8() + "'\n");
    QFile::setPermissions(install + "/ZolvaneAI.exe", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("ZOLVANE_REGISTRY_FILE", dir.filePath("registry.ini").toUtf8());
    // TEMP is the temporary folder only while TMPDIR and TMP are unset.
    EnvironmentGuard env;
    env.unset("TMPDIR");
    env.unset("TMP");
    env.set("TEMP", temp.toUtf8());

    // The layer name matches ZVEbene in kSquare. The three corners, the closed flag and rgbFill(1,
    // 0, 0) appear in the expected file as three C lines, "ja" and "255 0 0".
    FakeHost host;
    FakeLayer& layer = host.addLayer("Ebene 1");
    FakeHost::addPath(layer.group.get(), FakeHost::corners({{0, 0}, {28.34645f, 0}, {28.34645f, 28.34645f}}),
                      true, FakeHost::rgbFill(1, 0, 0));

    QCOMPARE(host.startup(m_entry), kNoErr);
    QCOMPARE(host.menuItems.size(), std::size_t(3));
    FakeHost::MenuItem* cut = host.menuItemWithText("Schneiden");
    QVERIFY(cut);
    // Runs the cut command; an empty alert list means the plug-in reported no error.
    QCOMPARE(host.menuGo(m_entry, cut->handle()), kNoErr);
    QCOMPARE(host.alerts, std::vector<AIErr>{});

    // The launcher can still be running when menuGo returns, so the marker is polled every 50 ms
    // for up to 20 s.
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(marker) && timer.elapsed() < 20000)
        QThread::msleep(50);
    QFile copy(marker);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), kSquare);

    QFile ini(appData + "/Zolvane/Zolvane.ini");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The command appends AIVersion and AI64Bit to the existing [State] section without disturbing
    // InstallGridPlotter.
    QCOMPARE(ini.readAll(), QByteArray("[State]\r\nInstallGridPlotter=1\r\nAIVersion=16.0\r\nAI64Bit=1\r\n"));

    QCOMPARE(host.shutdown(m_entry), kNoErr);
    // Equal counts mean every suite acquired during startup and the command was released at
    // shutdown.
    QCOMPARE(host.acquired, host.released);
    qunsetenv("ZOLVANE_REGISTRY_FILE");
}

void TestModule::cleanupTestCase()
{
    // Guarded because dlopen may have failed in initTestCase.
    if (m_module)
        ::dlclose(m_module);
}

QTEST_GUILESS_MAIN(TestModule)
#include "module_test.moc"
