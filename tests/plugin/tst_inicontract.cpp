// The per-user INI file between the program (registration-mark hand-off) and the plug-in.

#include <QStandardPaths>

#include "app/passermarkenhandoff.h"
#include "platform/paths.h"
#include "pluginworld.h"
#include "support/environmentguard.h"

namespace {

// Checks that the program's registration-mark hand-off and the plug-in's INI reading and rewriting
// agree on one per-user file. Each test builds a ContractWorld, whose constructor writes kStart to
// the file and runs the plug-in start-up. The test then writes a choice with
// WritePassermarkenHandoff and compares the file byte for byte, or reads keys back. Runs through
// choose install an onStart callback on the fake platform, which stands in for the launched
// program and writes to the file. The last test checks that both sides derive the same path from
// the environment.
const std::string kStart = "[State]\r\nInstallGridPlotter=1\r\n; kept\r\n";
// This is the exact section that choice 1 appends with default parameters. It uses CRLF line ends
// and puts the two flags before the parameter keys. The other expected files are derived from it.
const std::string kSetDefaults = "[Passermarks]\r\nSetMarks=1\r\nDeleteMarks=0\r\nLength=20\r\nThickness=10\r\n"
                                 "Margin=15\r\nUseHorSegmentMarks=0\r\nUseVertSegmentMarks=0\r\nXStep=500\r\n"
                                 "YStep=500\r\n";

// Only the first occurrence is swapped, and the text comes back unchanged when from is absent.
// This lets an expectation change one key at a time.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A base edition with its marks launcher and a document; the INI file holds what a test wrote.
struct ContractWorld : PluginWorld
{
    // The edition, its texts, its launcher and a filled, closed path all exist before startup
    // runs, and so does the kStart content. This way every test starts from the same file and has
    // a document that choose can mark.
    ContractWorld()
    {
        registerEdition(Edition::Base);
        setStandardTexts(Edition::Base);
        placeLauncher(Edition::Base, "ZVPassermarkenAI.exe");
        FakeLayer& layer = host.addLayer("Motiv");
        FakeHost::addPath(layer.group.get(), FakeHost::corners({{0, 0}, {100, 0}, {100, 100}}), true,
                          FakeHost::rgbFill(0, 0, 0));
        writeAll(ini(), kStart);
        if (startup() != kNoErr)
            qFatal("start-up failed");
    }
    std::string ini() const { return iniPath(Edition::Base); }
    QString iniQ() const { return QString::fromStdString(ini()); }
};

} // namespace

class TestIniContract : public QObject
{
    Q_OBJECT

private slots:
    void setMarksThenPluginResets();
    void removeMarksKeepsParameters();
    void cancelWritesNothing();
    void handWrittenSection();
    void missingFolder();
    void samePathOnBothSides_data();
    void samePathOnBothSides();
};

void TestIniContract::setMarksThenPluginResets()
{
    ContractWorld w;
    // Choice 1 appends the section after [State] and leaves the existing lines, including the
    // comment line, untouched.
    QVERIFY(WritePassermarkenHandoff(w.iniQ(), 1, PassermarkenParameters()));
    QCOMPARE(readAll(w.ini()), kStart + kSetDefaults);

    // Each default passed here (0, 25, 1, 5) differs from the written value, so a key the reader
    // failed to find would show.
    zvos::LinuxPluginOs linuxOs;
    QCOMPARE(linuxOs.profileInt(w.ini(), "Passermarks", "SetMarks", 0), 1);
    QCOMPARE(linuxOs.profileInt(w.ini(), "Passermarks", "Length", 25), 20);
    QCOMPARE(linuxOs.profileInt(w.ini(), "Passermarks", "Thickness", 1), 10);
    QCOMPARE(linuxOs.profileInt(w.ini(), "Passermarks", "Margin", 5), 15);

    // The plug-in resets the choice before it starts the program, which then writes it anew.
    w.os.onStart = [&w](const FakePlatform::Start&) {
        QVERIFY(WritePassermarkenHandoff(w.iniQ(), 1, PassermarkenParameters()));
    };
    // Ten rectangles are drawn, so the program's SetMarks=1 was read. Yet the file ends with
    // SetMarks=0, and AIVersion and AI64Bit have been added to [State] after the kept comment
    // line.
    QCOMPARE(w.choose("en 703"), kNoErr);
    QCOMPARE(w.host.rectangles.size(), std::size_t(10));
    const std::string afterReset = replaced(kSetDefaults, "SetMarks=1", "SetMarks=0");
    QCOMPARE(readAll(w.ini()), kStart + "AIVersion=16.0\r\nAI64Bit=1\r\n" + afterReset);
}

void TestIniContract::removeMarksKeepsParameters()
{
    ContractWorld w;
    PassermarkenParameters p;
    p.length = 33;
    // The second call passes default parameters, but Length stays 33. Choice 2 only flips the two
    // flags and keeps the earlier parameters.
    QVERIFY(WritePassermarkenHandoff(w.iniQ(), 1, p));
    QVERIFY(WritePassermarkenHandoff(w.iniQ(), 2, PassermarkenParameters()));
    std::string expected = replaced(replaced(kSetDefaults, "SetMarks=1", "SetMarks=0"), "DeleteMarks=0", "DeleteMarks=1");
    expected = replaced(expected, "Length=20", "Length=33");
    QCOMPARE(readAll(w.ini()), kStart + expected);
}

void TestIniContract::cancelWritesNothing()
{
    ContractWorld w;
    QVERIFY(WritePassermarkenHandoff(w.iniQ(), 0, PassermarkenParameters()));
    QCOMPARE(readAll(w.ini()), kStart);
}

void TestIniContract::handWrittenSection()
{
    ContractWorld w;
    // The whole file is replaced, dropping [State]. The new content has a lower-case section and
    // key, LF line ends and spaces around "=".
    writeAll(w.ini(), "[passermarks]\nsetmarks = 1\nLength=30\n");
    // The earlier choice is reset before the start; the program's new one is read.
    w.os.onStart = [&w](const FakePlatform::Start&) {
        // Section and key are found regardless of case.
        QCOMPARE(zvprofile::getInt(w.ini(), "Passermarks", "SetMarks", -1), 0);
        QVERIFY(zvprofile::writeString(w.ini(), "Passermarks", "SetMarks", "1"));
    };
    QCOMPARE(w.choose("en 703"), kNoErr);
    // At 2.834645 points per millimetre, the hand-written 30 mm is about 85.04 points.
    const AIRealRect& arm = w.host.rectangles.at(2).rect; // id 4: horizontal arm of length 30 mm
    QVERIFY(qAbs(arm.right - arm.left - 30 * 2.834645) < 1e-3);
    // Only rewritten or added lines get CRLF. The setmarks line keeps its spelling but loses its
    // spaces, Length keeps its LF, and a new [State] section is appended at the end.
    QCOMPARE(readAll(w.ini()),
             std::string("[passermarks]\nsetmarks=0\r\nLength=30\nDeleteMarks=0\r\n[State]\r\nAIVersion=16.0\r\n"
                         "AI64Bit=1\r\n"));
}

void TestIniContract::missingFolder()
{
    // The Zolvane folder does not exist, so the write fails and must not create it. The reader
    // then falls back to the defaults it is given.
    QTemporaryDir dir;
    const QString path = dir.filePath("Zolvane/Zolvane.ini");
    QVERIFY(!WritePassermarkenHandoff(path, 1, PassermarkenParameters()));
    QVERIFY(!QFileInfo::exists(dir.filePath("Zolvane")));
    zvos::LinuxPluginOs linuxOs;
    QCOMPARE(linuxOs.profileInt(path.toStdString(), "Passermarks", "SetMarks", 0), 0);
    QCOMPARE(linuxOs.profileInt(path.toStdString(), "Passermarks", "Length", 25), 25);
}

void TestIniContract::samePathOnBothSides_data()
{
    // Each row sets one spelling of the variable to a folder with a trailing slash. The empty row
    // leaves only XDG_CONFIG_HOME.
    QTest::addColumn<QString>("appdataName"); // empty: neither spelling set
    QTest::newRow("APPDATA") << "APPDATA";
    QTest::newRow("appdata") << "appdata";
    QTest::newRow("XDG_CONFIG_HOME") << "";
}

void TestIniContract::samePathOnBothSides()
{
    QFETCH(QString, appdataName);
    EnvironmentGuard guard{"APPDATA", "appdata", "XDG_CONFIG_HOME", "ZOLVANE_REGISTRY_FILE"};
    QTemporaryDir dir;
    qunsetenv("APPDATA");
    qunsetenv("appdata");
    qunsetenv("ZOLVANE_REGISTRY_FILE");
    qputenv("XDG_CONFIG_HOME", dir.filePath("xdg").toUtf8());
    if (!appdataName.isEmpty())
        qputenv(appdataName.toUtf8().constData(), dir.filePath("roaming/").toUtf8());
    zvos::setPluginOs(nullptr);
    // The plug-in lookup, GetAppDataPath and the program's passermarkenIniPath must name one file
    // under the temporary directory, whichever variable the row set.
    const EditionsInfo info = LookupEditions(false);
    QCOMPARE(QString::fromStdString(info[Edition::Base].iniPath), GetAppDataPath() + "/Zolvane/Zolvane.ini");
    QCOMPARE(QString::fromStdString(info[Edition::Base].iniPath), passermarkenIniPath());
    QVERIFY(passermarkenIniPath().startsWith(dir.path()));
}

QTEST_GUILESS_MAIN(TestIniContract)
#include "tst_inicontract.moc"
