/*
 * Tests what PluginSearcher does with Illustrator.exe and Corel suite layouts under two roots, and
 * the text rewriting and registry import that go with it. Tree tests build files with create() and
 * run one whole search through runAB. They then compare the setPlugins or setCorelPlugins lines
 * recorded by SearcherRecorder, and check the files left on disk with checkFiles. Rewrite tests
 * call rewrittenText, rewriteFile and the replacement builders directly. Import tests read the
 * ProcessStart records that rig.starter collected.
 */
#include "installer/filerewrite.h"
#include "installer/pluginsearcher.h"
#include "installerrig.h"
#include "support/pefixture.h"
#include "searcherrecorder.h"
#include "support/logcapture.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// Creates "root|relative" entries below the rig: a trailing "/" makes a folder, anything else
// an empty file (an Illustrator.exe of product version N is written "…/Illustrator.exe=N").
void create(InstallerRig& rig, const QStringList& entries)
{
    for (const QString& e : entries) {
        if (e.endsWith('/')) {
            rig.folder(e);
        } else if (e.contains('=')) {
            // For "path=N", the part before "=" is split into the folder and the file name for
            // FixtureTree::illustrator, and N is the version it gets. For example,
            // ".../Windows/Illustrator.exe=20" gives version 20 in folder .../Windows.
            const QStringList parts = e.split('=');
            FixtureTree(rig.dir.path()).illustrator(QFileInfo(parts[0]).path(), parts[1].toInt(),
                                                    QFileInfo(parts[0]).fileName());
        } else {
            // Plain files hold "old " plus their entry string; illustrator() checks this later to
            // prove that a file which had to stay was not rewritten.
            FixtureTree(rig.dir.path()).file(e, "old " + e.toUtf8());
        }
    }
}

void setMode(const QString& path, mode_t mode)
{
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}

} // namespace

class TestHostSteps : public QObject
{
    Q_OBJECT

private:
    static void run(InstallerRig& rig, bool install, const QString& a, const QString& x86,
                    const QString& w6432)
    {
        // The recorder is attached before process(), so every signal of the search lands in
        // rig.log; searcher and recorder live only for this call.
        PluginSearcher searcher(install, rig.env(a, x86, w6432));
        SearcherRecorder recorder(&searcher, &rig.log);
        searcher.process();
    }

    static void runAB(InstallerRig& rig, bool install)
    {
        // Root A goes in the first slot and B in the third, with the second left empty; the data
        // rows call them the first and the last root.
        run(rig, install, rig.folder("A"), QString(), rig.folder("B"));
    }

    static void checkFiles(InstallerRig& rig, const QStringList& present, const QStringList& absent)
    {
        for (const QString& p : present) {
            const QStringList parts = p.split('=');   // "path=source name in P"
            QVERIFY2(QFileInfo(rig.path(parts[0])).isFile(), qPrintable(p));
            // Entries with a source name are also compared byte for byte with that file in
            // programDir; entries without one only have to be regular files.
            if (parts.size() > 1)
                QCOMPARE(readBytes(rig.path(parts[0])), readBytes(rig.programDir + "/" + parts[1]));
        }
        for (const QString& p : absent)
            QVERIFY2(!QFileInfo::exists(rig.path(p)), qPrintable(p));
    }

private slots:
    void illustrator_data()
    {
        QTest::addColumn<bool>("install");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("expectedSignals");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QString ai = "/Adobe/AI";
        const QString exe = ai + "/Support Files/Contents/Windows/Illustrator.exe";
        const QString ext = ai + "/Plug-ins/Extensions/";
        // Each row gives the mode, the tree, the expected setPlugins lines, the files that must
        // exist (with their source after "=") and the files that must not. The flag index depends
        // on version and root: version 16 gives 0 under A and 1 under B.
        QTest::newRow("20 on B") << true << QStringList{"B" + exe + "=20", "B" + ext}
            << QStringList{"setPlugins 7"} << QStringList{"B" + ext + "ZolvaneCC_64Bit.aip=ZolvaneCC_64Bit.aip"}
            << QStringList{};
        QTest::newRow("16 on A") << true << QStringList{"A" + exe + "=16", "A" + ext}
            << QStringList{"setPlugins 0"} << QStringList{"A" + ext + "ZolvaneCS6.aip=ZolvaneCS6.aip"}
            << QStringList{};
        QTest::newRow("16 on B") << true << QStringList{"B" + exe + "=16", "B" + ext}
            << QStringList{"setPlugins 1"}
            << QStringList{"B" + ext + "ZolvaneCS6_64Bit.aip=ZolvaneCS6_64Bit.aip"} << QStringList{};
        QTest::newRow("21 on A") << true << QStringList{"A" + exe + "=21", "A" + ext}
            << QStringList{"setPlugins 8"} << QStringList{"A" + ext + "ZolvaneCC.aip=ZolvaneCC.aip"}
            << QStringList{};
        QTest::newRow("27 on B") << true << QStringList{"B" + exe + "=27", "B" + ext}
            << QStringList{"setPlugins 21"}
            << QStringList{"B" + ext + "ZolvaneCC_64Bit.aip=ZolvaneCC_64Bit.aip"} << QStringList{};
        // Versions 15 and 28 set no flag. The search emits "setPlugins -", leaves the old
        // ZolvaneCC.aip as it was and writes no ZolvaneCS6.aip.
        for (int v : {15, 28}) {
            QTest::newRow(qPrintable(QString("%1 with an old file").arg(v))) << true
                << QStringList{"A" + exe + "=" + QString::number(v), "A" + ext + "ZolvaneCC.aip"}
                << QStringList{"setPlugins -"} << QStringList{"A" + ext + "ZolvaneCC.aip"}
                << QStringList{"A" + ext + "ZolvaneCS6.aip"};
        }
        // Without "=N" the exe is a plain text file with no version resource, so no flag is set
        // and the old plug-in stays.
        QTest::newRow("no version resource") << true
            << QStringList{"A" + exe, "A" + ext + "ZolvaneCC.aip"} << QStringList{"setPlugins -"}
            << QStringList{"A" + ext + "ZolvaneCC.aip"} << QStringList{};
        // The target falls back from Plug-ins/Extensions to Plug-ins, and in the next row to the
        // AI folder itself.
        QTest::newRow("no Extensions") << true << QStringList{"A" + exe + "=16", "A" + ai + "/Plug-ins/"}
            << QStringList{"setPlugins 0"}
            << QStringList{"A" + ai + "/Plug-ins/ZolvaneCS6.aip=ZolvaneCS6.aip"} << QStringList{};
        QTest::newRow("neither folder") << true << QStringList{"A" + exe + "=16"}
            << QStringList{"setPlugins 0"} << QStringList{"A" + ai + "/ZolvaneCS6.aip=ZolvaneCS6.aip"}
            << QStringList{};
        // Remove mode still reports the flag of the found version, but it deletes the plug-in
        // instead of copying it.
        QTest::newRow("remove, 16 on B") << false
            << QStringList{"B" + exe + "=16", "B" + ext + "ZolvaneCS6_64Bit.aip"}
            << QStringList{"setPlugins 1"} << QStringList{}
            << QStringList{"B" + ext + "ZolvaneCS6_64Bit.aip"};
        // When both roots hold the same version, each root gets its own signal and its own file
        // name, _64Bit under B.
        QTest::newRow("same version under A and B") << true
            << QStringList{"A" + exe + "=22", "A" + ext, "B" + exe + "=22", "B" + ext}
            << QStringList{"setPlugins 10", "setPlugins 11"}
            << QStringList{"A" + ext + "ZolvaneCC.aip=ZolvaneCC.aip",
                           "B" + ext + "ZolvaneCC_64Bit.aip=ZolvaneCC_64Bit.aip"}
            << QStringList{};
        // A lowercase exe name yields no setPlugins line and no plug-in file.
        QTest::newRow("illustrator.exe") << true
            << QStringList{"A" + ai + "/Support Files/Contents/Windows/illustrator.exe=16", "A" + ext}
            << QStringList{} << QStringList{} << QStringList{"A" + ext + "ZolvaneCS6.aip"};
    }

    void illustrator()
    {
        QFETCH(bool, install);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expectedSignals);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        InstallerRig rig;
        create(rig, entries);
        runAB(rig, install);
        // Only setPlugins lines are compared, so setFolder and finished lines cannot disturb the
        // order check.
        QCOMPARE(rig.eventsStartingWith("setPlugins "), expectedSignals);
        for (const QString& e : entries) {
            const QString file = e.split('=').first();
            // Matching "llustrator.exe" covers both capitalizations, so even the lowercase row
            // expects a setFolder line that names its exe path.
            if (file.contains("llustrator.exe"))
                QVERIFY(rig.events().contains("setFolder " + rig.path(file)));
        }
        checkFiles(rig, present, absent);
        for (const QString& p : present) {
            // Present entries without "=" were written by create() as "old <entry>" and must still
            // hold exactly that.
            if (!p.contains('='))   // a file that had to stay: unchanged
                QCOMPARE(readBytes(rig.path(p)), "old " + p.toUtf8());
        }
    }

    void illustratorFifo()
    {
        InstallerRig rig;
        const QString windows = rig.folder("A/Adobe/AI/Support Files/Contents/Windows");
        rig.folder("A/Adobe/AI/Plug-ins/Extensions");
        // Illustrator.exe is a named pipe with no writer, and a blocking open for reading would
        // wait forever. The test expects the search to log "AI Version 0" instead, set no flag and
        // copy nothing.
        QVERIFY(::mkfifo(QFile::encodeName(windows + "/Illustrator.exe").constData(), 0600) == 0);
        LogCapture capture;
        runAB(rig, true);
        QCOMPARE(rig.eventsStartingWith("setPlugins "), QStringList{"setPlugins -"});
        QVERIFY(capture.contains("AI Version 0"));
        QCOMPARE(QDir(rig.path("A/Adobe/AI/Plug-ins/Extensions")).entryList(QDir::Files), QStringList());
    }

    void corel_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("expectedSignals");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QString s = "/Corel/CorelDRAW Graphics Suite ";
        // Rows give the tree, the expected setCorelPlugins lines, the files that must exist
        // (source after "=") and the files that must not. For example, a "2023" suite with
        // coreldrw.exe gives index 18 and the plain Zolvane.gms under Draw/GMS.
        QTest::newRow("2023") << QStringList{"A" + s + "2023/Programs/coreldrw.exe", "A" + s + "2023/Draw/"}
            << QStringList{"setCorelPlugins 18"}
            << QStringList{"A" + s + "2023/Draw/GMS/Zolvane.gms=Zolvane.gms"} << QStringList{};
        // DrawPE.exe under Programs64 leads to the _64Bit file, placed in the DrawPE folder in a
        // GMS subfolder that the search creates.
        QTest::newRow("X4 64-bit") << QStringList{"A" + s + "X4/Programs64/DrawPE.exe", "A" + s + "X4/DrawPE/"}
            << QStringList{"setCorelPlugins 0"}
            << QStringList{"A" + s + "X4/DrawPE/GMS/Zolvane_64Bit.gms=Zolvane_64Bit.gms"} << QStringList{};
        QTest::newRow("2018 (x64)")
            << QStringList{"A" + s + "2018 (x64)/Programs64/DrawPE.exe", "A" + s + "2018 (x64)/DrawPE/"}
            << QStringList{"setCorelPlugins 11"}
            << QStringList{"A" + s + "2018 (x64)/DrawPE/GMS/Zolvane_64Bit.gms=Zolvane_64Bit.gms"}
            << QStringList{};
        // A folder name without a known token yields no signal and neither file variant.
        QTest::newRow("no token")
            << QStringList{"A/Corel/Corel Suite 7/Programs64/DrawPE.exe", "A/Corel/Corel Suite 7/Draw/"}
            << QStringList{} << QStringList{}
            << QStringList{"A/Corel/Corel Suite 7/Draw/GMS/Zolvane.gms",
                           "A/Corel/Corel Suite 7/Draw/GMS/Zolvane_64Bit.gms"};
        // This row has a Programs64 folder without DrawPE.exe and a Draw folder without any gms
        // subfolder: nothing is done and no GMS folder appears.
        QTest::newRow("Programs64 without DrawPE.exe")
            << QStringList{"A/Corel/CorelDRAW X6/Programs64/", "A/Corel/CorelDRAW X6/Programs/CORELDRW.EXE",
                           "A/Corel/CorelDRAW X6/Draw/"}
            << QStringList{} << QStringList{} << QStringList{"A/Corel/CorelDRAW X6/Draw/GMS"};
        // The same layout with an existing lowercase gms folder is handled: the plain file goes
        // into gms, and no GMS folder is added next to it.
        QTest::newRow("Programs64 without DrawPE.exe, existing gms")
            << QStringList{"A/Corel/CorelDRAW X6/Programs64/", "A/Corel/CorelDRAW X6/Programs/CORELDRW.EXE",
                           "A/Corel/CorelDRAW X6/Draw/gms/"}
            << QStringList{"setCorelPlugins 2"}
            << QStringList{"A/Corel/CorelDRAW X6/Draw/gms/Zolvane.gms=Zolvane.gms"}
            << QStringList{"A/Corel/CorelDRAW X6/Draw/GMS"};
        // An existing gms folder also receives the _64Bit file.
        QTest::newRow("X7 with gms") << QStringList{"A" + s + "X7/Programs64/DrawPE.exe", "A" + s + "X7/Draw/gms/"}
            << QStringList{"setCorelPlugins 5"}
            << QStringList{"A" + s + "X7/Draw/gms/Zolvane_64Bit.gms=Zolvane_64Bit.gms"}
            << QStringList{"A" + s + "X7/Draw/GMS"};
        // The same pair (2017 with DrawPE.exe, X8 with CORELDRW.EXE) is placed under B or under A;
        // 2017 is reported first in both cases.
        const QStringList pair{"2017/Programs64/DrawPE.exe", "2017/Draw/", "X8/Programs/CORELDRW.EXE", "X8/Draw/"};
        QStringList inB, inA;
        for (const QString& p : pair) {
            inB << "B" + s + p;
            inA << "A" + s + p;
        }
        // Under the last root, X8 after a 64-bit suite gets index 7 and the _64Bit file. Under A
        // (next row), X8 keeps index 6 and the plain file.
        QTest::newRow("2017 then X8 in the last root") << inB
            << QStringList{"setCorelPlugins 9", "setCorelPlugins 7"}
            << QStringList{"B" + s + "X8/Draw/GMS/Zolvane_64Bit.gms=Zolvane_64Bit.gms"} << QStringList{};
        QTest::newRow("2017 then X8 in the first root") << inA
            << QStringList{"setCorelPlugins 9", "setCorelPlugins 6"}
            << QStringList{"A" + s + "X8/Draw/GMS/Zolvane.gms=Zolvane.gms"} << QStringList{};
        QTest::newRow("X8 32-bit alone in the last root")
            << QStringList{"B" + s + "X8/Programs/CORELDRW.EXE", "B" + s + "X8/Draw/"}
            << QStringList{"setCorelPlugins 6"}
            << QStringList{"B" + s + "X8/Draw/GMS/Zolvane.gms=Zolvane.gms"} << QStringList{};
        // The 64-bit suite may sit in the other root: a 2017 under A still turns the X8 under B
        // into index 7 with the _64Bit file.
        QTest::newRow("X8 32-bit after a 64-bit suite in A")
            << QStringList{"A" + s + "2017/Programs64/DrawPE.exe", "A" + s + "2017/Draw/",
                           "B" + s + "X8/Programs/CORELDRW.EXE", "B" + s + "X8/Draw/"}
            << QStringList{"setCorelPlugins 9", "setCorelPlugins 7"}
            << QStringList{"B" + s + "X8/Draw/GMS/Zolvane_64Bit.gms=Zolvane_64Bit.gms"} << QStringList{};
        // With both Draw and DrawPE present, each folder gets the file and its own signal.
        QTest::newRow("Draw and DrawPE")
            << QStringList{"A" + s + "X6/Programs/CorelDrw.exe", "A" + s + "X6/Draw/", "A" + s + "X6/DrawPE/"}
            << QStringList{"setCorelPlugins 2", "setCorelPlugins 2"}
            << QStringList{"A" + s + "X6/Draw/GMS/Zolvane.gms=Zolvane.gms",
                           "A" + s + "X6/DrawPE/GMS/Zolvane.gms=Zolvane.gms"}
            << QStringList{};
    }

    void corel()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expectedSignals);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        InstallerRig rig;
        create(rig, entries);
        runAB(rig, true);
        QCOMPARE(rig.eventsStartingWith("setCorelPlugins "), expectedSignals);
        checkFiles(rig, present, absent);
        // Each reported suite leads to two "start " lines, matching the two editor launches per
        // suite that editorStarts checks.
        QCOMPARE(rig.eventsStartingWith("start ").size(), 2 * expectedSignals.size());
    }

    void corelDebugLines()
    {
        InstallerRig rig;
        create(rig, {"A/Corel/CorelDRAW Graphics Suite 2023/Programs/coreldrw.exe",
                     "A/Corel/CorelDRAW Graphics Suite 2023/Draw/"});
        LogCapture capture;
        runAB(rig, true);
        const QString gms = rig.path("A/Corel/CorelDRAW Graphics Suite 2023/Draw/GMS");
        const QStringList lines = capture.lines();
        // The four lines after "DirName <GMS path>" must appear exactly in this order.
        const int first = lines.indexOf("DirName " + gms);
        QVERIFY(first >= 0);
        QCOMPARE(lines.mid(first + 1, 4),
                 (QStringList{"Corel: coreldraw graphics suite 2023", "Corelversion: 24",
                              "Kopiere GMS Datei Zolvane.gms nach " + gms + "/Zolvane.gms",
                              "Corelversion vor event: 24"}));
    }

    void rewriteFigures()
    {
        // %1% and %2% become the program folder (each "/" written as an escaped double backslash)
        // plus the two .cmd names, and each line end becomes CRLF.
        const QVector<Replacement> reg = registryReplacements("/T/prog");
        QCOMPARE(rewrittenText("\"Passermarks\"=\"%1%\"\n\"%2%\"", reg),
                 QByteArray("\"Passermarks\"=\"\\\\T\\\\prog\\\\ZVCorelPassermarks.cmd\"\r\n"
                            "\"\\\\T\\\\prog\\\\ZVCorelCut.cmd\""));
        const QVector<Replacement> scripts = scriptReplacements("/T/prog");
        // %~dp0% becomes the quoted, backslashed folder and %~dp1% the parent folder unchanged.
        // For example, "/T/prog" gives "\T\prog" in quotes and "/T".
        QCOMPARE(rewrittenText("cd %~dp0%\r\n%~dp1%\n", scripts),
                 QByteArray("cd \"\\T\\prog\"\r\n/T\r\n"));
        // A bare LF becomes CRLF, an existing CRLF is kept, and a lone CR stays as it is.
        QCOMPARE(rewrittenText("a\nb\r\nc", scripts), QByteArray("a\r\nb\r\nc"));
        QCOMPARE(rewrittenText("x\rz\n", scripts), QByteArray("x\rz\r\n"));
        // Bytes that are not valid UTF-8 pass through unchanged; only the final LF grows, so 7
        // bytes become 8.
        const QByteArray raw("\xc3\xbc \x85 \xff\n", 7);
        QCOMPARE(rewrittenText(raw, scripts), QByteArray("\xc3\xbc \x85 \xff\r\n", 8));
        QCOMPARE(rewrittenText("%~dp0%", scriptReplacements(QString::fromUtf8("/T/M\xc3\xbcller/prog"))),
                 QByteArray("\"\\T\\M\xc3\xbcller\\prog\""));
        // Inserted text is not searched again.
        QCOMPARE(rewrittenText("%~dp0%", scriptReplacements("/x/%~dp1%")), QByteArray("\"\\x\\%~dp1%\""));
    }

    void rewriteKeepsModeAndOldFileOnFailure()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ZVCorelCut.cmd");
        QVERIFY(writeFixtureFile(path, "cd %~dp0%\n"));
        // A non-default mode is set first, so the check below proves the rewritten file kept it.
        setMode(path, 0640);
        QVERIFY(rewriteFile(path, scriptReplacements("/T/prog")));
        QCOMPARE(readBytes(path), QByteArray("cd \"\\T\\prog\"\r\n"));
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 0640);
        // A missing file fails the rewrite and leaves no new file behind.
        QVERIFY(!rewriteFile(dir.filePath("missing.cmd"), scriptReplacements("/T")));
        QVERIFY(!QFileInfo::exists(dir.filePath("missing.cmd")));
    }

    void placedRewrites()
    {
        InstallerRig rig;
        create(rig, {"A/Corel/CorelDRAW Graphics Suite X7/Programs64/DrawPE.exe",
                     "A/Corel/CorelDRAW Graphics Suite X7/Draw/"});
        runAB(rig, true);
        const QByteArray reg = readBytes(rig.programDir + "/CorelPlugin.reg");
        // This is the folder as it must appear in the .reg text, with each "/" turned into two
        // backslashes: "/tmp/p" gives "\\tmp\\p".
        const QByteArray doubled = rig.programDir.toUtf8().replace("/", "\\\\");
        QVERIFY(reg.contains("\"Passermarks\"=\"" + doubled + "\\\\ZVCorelPassermarks.cmd\"\r\n"));
        QVERIFY(reg.contains("\"" + doubled + "\\\\ZVCorelCut.cmd\"\r\n"));
        QVERIFY(!reg.contains("%1%") && !reg.contains("%2%"));
        for (const char* script : {"ZVCorelCut.cmd", "ZVCorelPassermarks.cmd"}) {
            const QByteArray text = readBytes(rig.programDir + "/" + script);
            // The placed scripts must equal the shipped ones run through the same replacements,
            // with no %~dp placeholder left and every LF preceded by CR.
            QCOMPARE(text, rewrittenText(shippedHostFile(script), scriptReplacements(rig.programDir)));
            QVERIFY(!text.contains("%~dp"));
            QVERIFY(!text.contains("\n") || text.count("\n") == text.count("\r\n"));
        }
    }

    void editorStarts()
    {
        InstallerRig rig;
        create(rig, {"A/Corel/CorelDRAW Graphics Suite X7/Programs64/DrawPE.exe",
                     "A/Corel/CorelDRAW Graphics Suite X7/Draw/",
                     "A/Corel/CorelDRAW Graphics Suite X8/Programs64/DrawPE.exe",
                     "A/Corel/CorelDRAW Graphics Suite X8/DrawPE/"});
        runAB(rig, true);
        const QList<ProcessStart> starts = rig.starter.starts();
        // Two suites give four starts. Even ones use the Sysnative regedt32.exe path and odd ones
        // regedit.exe, all with "runas", a silent import of CorelPlugin.reg and no waiting.
        QCOMPARE(starts.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const ProcessStart& s = starts.at(i);
            QCOMPARE(s.program, QString(i % 2 == 0 ? "c:\\Windows\\Sysnative\\regedt32.exe" : "regedit.exe"));
            QCOMPARE(s.verb, QString("runas"));
            QCOMPARE(s.arguments, (QStringList{"-s", rig.programDir + "/CorelPlugin.reg"}));
            QCOMPARE(s.workingDirectory, rig.programDir);
            QVERIFY(s.show == ProcessStart::Show::Normal);
            QVERIFY(!s.wait);
        }
    }

    void importGuard_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("regMode");
        QTest::addColumn<bool>("link");
        QTest::addColumn<int>("starts");
        // Only a program folder that neither group nor others can write, together with a .reg that
        // others cannot write and that is not a symlink, leads to the two starts; every other row
        // expects none.
        QTest::newRow("0755, 0644") << 0755 << 0644 << false << 2;
        QTest::newRow("folder 0775") << 0775 << 0644 << false << 0;
        QTest::newRow("folder 0757") << 0757 << 0644 << false << 0;
        QTest::newRow("reg 0666") << 0755 << 0666 << false << 0;
        QTest::newRow("reg a link") << 0755 << 0644 << true << 0;
    }

    void importGuard()
    {
        QFETCH(int, folderMode);
        QFETCH(int, regMode);
        QFETCH(bool, link);
        QFETCH(int, starts);
        InstallerRig rig;
        create(rig, {"A/Corel/CorelDRAW Graphics Suite X7/Programs64/DrawPE.exe",
                     "A/Corel/CorelDRAW Graphics Suite X7/Draw/"});
        const QString reg = rig.programDir + "/CorelPlugin.reg";
        // In the link row the .reg is moved away and a symlink put in its place, so the mode below
        // is set on the target.
        if (link) {
            const QString elsewhere = rig.path("elsewhere.reg");
            QVERIFY(QFile::rename(reg, elsewhere));
            QVERIFY(QFile::link(elsewhere, reg));
        }
        setMode(link ? rig.path("elsewhere.reg") : reg, mode_t(regMode));
        setMode(rig.programDir, mode_t(folderMode));
        LogCapture capture;
        runAB(rig, true);
        // Set back right after the run, so the row's folder mode affects only the search.
        setMode(rig.programDir, 0755);
        QCOMPARE(rig.starter.starts().size(), starts);
        // The placeholders are replaced whether or not the import runs.
        QVERIFY(!readBytes(reg).contains("%1%"));
        // The refusal log line is expected exactly in the rows without starts.
        QCOMPARE(capture.contains("Kein Import: Programmordner nicht geschützt: " + rig.programDir),
                 starts == 0);
    }

    void systemStarterRefusesMissingEditor()
    {
        QTemporaryDir dir;
        LogCapture capture;
        ProcessStart start;
        start.verb = "runas";
        start.program = "regedit.exe";
        start.arguments = QStringList{"-s", dir.filePath("CorelPlugin.reg")};
        start.workingDirectory = dir.path();
        start.wait = false;
        // The real systemProcessStarter is used here. With no executable file named regedit.exe,
        // it must report not started, exit code -1 and a log line.
        const ProcessResult result = systemProcessStarter()->run(start);
        QVERIFY(!result.started);
        QCOMPARE(result.exitCode, -1);
        QVERIFY(capture.anyStartsWith("Not an executable file:"));
    }

    void corelRemoveMode()
    {
        InstallerRig rig;
        create(rig, {"A/Corel/CorelDRAW Graphics Suite X7/Programs64/DrawPE.exe",
                     "A/Corel/CorelDRAW Graphics Suite X7/Draw/GMS/Zolvane_64Bit.gms",
                     "A/Corel/CorelDRAW Graphics Suite X8/Programs64/DrawPE.exe",
                     "A/Corel/CorelDRAW Graphics Suite X8/Draw/"});
        QMap<QString, QByteArray> before;
        for (const char* name : {"CorelPlugin.reg", "ZVCorelCut.cmd", "ZVCorelPassermarks.cmd"})
            before[name] = readBytes(rig.programDir + "/" + name);
        runAB(rig, false);
        // Remove mode still reports each suite it finds.
        QCOMPARE(rig.eventsStartingWith("setCorelPlugins "),
                 (QStringList{"setCorelPlugins 5", "setCorelPlugins 7"}));
        QVERIFY(!QFileInfo::exists(rig.path("A/Corel/CorelDRAW Graphics Suite X7/Draw/GMS/Zolvane_64Bit.gms")));
        // The GMS folder of X8 is expected to exist but to hold no file.
        QVERIFY(QFileInfo(rig.path("A/Corel/CorelDRAW Graphics Suite X8/Draw/GMS")).isDir());
        QCOMPARE(QDir(rig.path("A/Corel/CorelDRAW Graphics Suite X8/Draw/GMS")).entryList(QDir::Files), QStringList());
        // Remove mode starts no import and leaves the three program files byte for byte as they
        // were.
        QCOMPARE(rig.starter.starts().size(), 0);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(readBytes(rig.programDir + "/" + it.key()), it.value());
    }
};

QTEST_GUILESS_MAIN(TestHostSteps)
#include "tst_hoststeps.moc"
