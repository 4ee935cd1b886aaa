/*
 * Drives PluginSearcher runs inside an InstallerRig folder and compares the signals
 * SearcherRecorder writes into rig.log, plus the files left on disk, against expected lists. One
 * fixture tree is run in install mode and then in remove mode, with both runs checked against one
 * event trace. Other cases cover choosing roots from the three program-folder values, the per-user
 * Inkscape root (a symlink under the hosts folder into the Inkscape configuration folder),
 * requests to stop, unusable roots, and DeleteAndCopy's log lines. Every case builds its own rig,
 * and each searcher gets its environment as an InstallerEnv.
 */
#include "installer/pluginsearcher.h"
#include "searcherrecorder.h"
#include "installerrig.h"
#include "support/environmentguard.h"
#include "support/logcapture.h"

#include <QtTest>

class TestSearchRun : public QObject
{
    Q_OBJECT

private:
    // Expected events for the trace tree, with a given as both PROGRAMFILES values and r as W6432.
    // The first, repeated a root is visited once. The trace runs: ten sleeps, then the walk of a
    // and of r with its Adobe and Corel reports. The two registry starts appear only when
    // installing. Then comes the Inkscape walk, listed twice, its report, thirty sleeps, and one
    // "finished".
    static QStringList traceEvents(const QString& a, const QString& r, bool install)
    {
        const QString ai = r + "/Adobe/Adobe Illustrator CS6 (64 Bit)";
        const QString suite = r + "/Corel/CorelDRAW Graphics Suite X7";
        QStringList e;
        for (int i = 0; i < 10; ++i)
            e << "sleep 100";
        e << "setFolder " + a << "setFolder " + r << "setFolder " + r + "/Adobe"
          << "setFolder " + ai << "setFolder " + ai + "/Plug-ins"
          << "setFolder " + ai + "/Support Files" << "setFolder " + ai + "/Support Files/Contents"
          << "setFolder " + ai + "/Support Files/Contents/Windows"
          << "setFolder " + ai + "/Support Files/Contents/Windows/Illustrator.exe"
          << "setPlugins 1"
          << "setFolder " + r + "/Corel" << "setFolder " + suite << "setFolder " + suite + "/Draw"
          << "setFolder " + suite + "/Draw/GMS";
        // The starts fall between the GMS folder and the Corel report, so a remove trace differs
        // only by these two lines.
        if (install)
            e << "start runas c:\\Windows\\Sysnative\\regedt32.exe" << "start runas regedit.exe";
        e << "setCorelPlugins 5" << "setFolder " + suite + "/Programs64"
          << "setFolder " + r + "/Inkscape" << "setFolder " + r + "/Inkscape/share"
          << "setFolder " + r + "/Inkscape/share/extensions"
          << "setFolder " + r + "/Inkscape" << "setFolder " + r + "/Inkscape/share"
          << "setFolder " + r + "/Inkscape/share/extensions"
          << "setInkscapePlugins 0 1";
        for (int i = 0; i < 30; ++i)
            e << "sleep 100";
        e << "finished";
        return e;
    }

    // The five files an install places under r. The comparisons below rely on this order, indexes
    // 0 to 4.
    static QStringList placedFiles(const QString& r)
    {
        return {r + "/Adobe/Adobe Illustrator CS6 (64 Bit)/Plug-ins/Extensions/ZolvaneCS6_64Bit.aip",
                r + "/Corel/CorelDRAW Graphics Suite X7/Draw/GMS/Zolvane_64Bit.gms",
                r + "/Inkscape/share/extensions/Zolvane.py",
                r + "/Inkscape/share/extensions/Zolvane_Effekt-Menu-de.inx",
                r + "/Inkscape/share/extensions/zolvane_imp.py"};
    }

private slots:
    void traceInstallThenRemove()
    {
        InstallerRig rig;
        const QString a = rig.folder("A");
        const QString r = rig.folder("R");
        FixtureTree tree(r);
        buildTraceTree(tree);
        // Taken before the run, so both runs can be checked to leave ZolvanePresets.xml byte for
        // byte as it was.
        const QByteArray presets = readBytes(rig.settingsDir + "/ZolvanePresets.xml");
        // Program-folder files the remove run must leave exactly as the install run left them.
        const QStringList kept{"CorelPlugin.reg", "ZVCorelCut.cmd", "ZVCorelPassermarks.cmd"};

        {
            PluginSearcher searcher(true, rig.env(a, a, r));
            SearcherRecorder recorder(&searcher, &rig.log);
            QStringList inSlot;
            // Runs when the Inkscape report arrives. It records which settings files still exist
            // at that moment: all of them must, yet once the searcher's scope ends only
            // ZolvanePresets.xml may remain.
            recorder.onInkscapeHook = [&] {
                for (const QString& name : installerSettingsFiles()) {
                    if (QFile::exists(rig.settingsDir + "/" + name))
                        inSlot << name;
                }
            };
            searcher.process();
            QCOMPARE(rig.events(), traceEvents(a, r, true));
            QCOMPARE(inSlot, installerSettingsFiles());
        }
        QCOMPARE(QDir(rig.settingsDir).entryList(QDir::Files), QStringList{"ZolvanePresets.xml"});
        QCOMPARE(readBytes(rig.settingsDir + "/ZolvanePresets.xml"), presets);

        const QStringList placed = placedFiles(r);
        QCOMPARE(readBytes(placed[0]), readBytes(rig.programDir + "/ZolvaneCS6_64Bit.aip"));
        QCOMPARE(readBytes(placed[1]), readBytes(rig.programDir + "/Zolvane_64Bit.gms"));
        QCOMPARE(readBytes(placed[2]), readBytes(rig.programDir + "/Zolvane.py"));
        QCOMPARE(readBytes(placed[3]), readBytes(rig.programDir + "/Zolvane_Effekt-Menu-de.inx"));
        // zolvane_imp.py is not a plain copy: it must hold the program folder's path followed by
        // "/zolvane /cut", in single quotes.
        QVERIFY(readBytes(placed[4]).contains("'" + rig.programDir.toUtf8() + "/zolvane /cut'"));
        const QStringList starts = rig.eventsStartingWith("start ");
        QCOMPARE(starts.size(), 2);

        // The twin in remove mode: the same signals, the placed files gone, nothing started,
        // the program folder's registry file and scripts as they are now.
        QMap<QString, QByteArray> before;
        for (const QString& name : kept)
            before[name] = readBytes(rig.programDir + "/" + name);
        // Recreates the settings files and clears the log, so the remove run starts from the same
        // state as the install run and its events are compared on their own.
        makeSettingsFiles(rig.settingsDir);
        rig.log.lines.clear();
        {
            PluginSearcher searcher(false, rig.env(a, a, r));
            SearcherRecorder recorder(&searcher, &rig.log);
            searcher.process();
        }
        QCOMPARE(rig.events(), traceEvents(a, r, false));
        for (const QString& file : placed)
            QVERIFY2(!QFile::exists(file), qPrintable(file));
        for (const QString& name : kept)
            QCOMPARE(readBytes(rig.programDir + "/" + name), before[name]);
        QCOMPARE(readBytes(rig.settingsDir + "/ZolvanePresets.xml"), presets);
        QCOMPARE(QDir(rig.settingsDir).entryList(QDir::Files), QStringList{"ZolvanePresets.xml"});
    }

    void levelFourFoldersCostNothing()
    {
        InstallerRig rig;
        const QString a = rig.folder("A");
        const QString r = rig.folder("R");
        FixtureTree tree(r);
        // With false the tree differs from the default one, yet the trace must be identical. The
        // difference adds no events at all.
        buildTraceTree(tree, false);
        PluginSearcher searcher(true, rig.env(a, a, r));
        SearcherRecorder recorder(&searcher, &rig.log);
        searcher.process();
        QCOMPARE(rig.events(), traceEvents(a, r, true));
    }

    void roots_data()
    {
        // The three values go to PROGRAMFILES, PROGRAMFILES(X86) and PROGRAMW6432 in that order. A
        // repeated value is visited once, empty values are skipped, and the order A C B is kept.
        // In every row only the W6432 root reports "0 1", and the others report "1 0".
        QTest::addColumn<QStringList>("values");   // PROGRAMFILES, (X86), W6432
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QStringList>("inkscape");
        QTest::newRow("A A B") << QStringList{"A", "A", "B"} << QStringList{"A", "B"}
                               << QStringList{"1 0", "0 1"};
        QTest::newRow("A only") << QStringList{"A", "", ""} << QStringList{"A"}
                                << QStringList{"1 0"};
        QTest::newRow("A C B") << QStringList{"A", "C", "B"} << QStringList{"A", "C", "B"}
                               << QStringList{"1 0", "1 0", "0 1"};
        QTest::newRow("none") << QStringList{"", "", ""} << QStringList{} << QStringList{};
    }

    void roots()
    {
        QFETCH(QStringList, values);
        QFETCH(QStringList, roots);
        QFETCH(QStringList, inkscape);
        InstallerRig rig;
        QStringList full;
        for (const QString& v : values) {
            if (v.isEmpty()) {
                // An empty value stays an empty string, so each value keeps its position in the
                // env call.
                full << QString();
                continue;
            }
            full << rig.folder(v);
            // Every root gets an Inkscape extensions folder, so each one sends exactly one
            // Inkscape report.
            rig.folder(v + "/Inkscape/share/extensions");
        }
        InstallerEnv env = rig.env(full[0], full[1], full[2]);
        // Points the configuration folder at a path that does not exist, so no user root is added.
        // The last check confirms no hosts folder is created.
        env.inkscapeConfigDir = rig.path("no-config/inkscape");
        env.userHostsDir = rig.path("hosts");
        PluginSearcher searcher(true, env);
        SearcherRecorder recorder(&searcher, &rig.log);
        searcher.process();

        QStringList seenRoots;
        for (const QString& line : rig.eventsStartingWith("setFolder ")) {
            // mid(10) drops "setFolder ". Only a folder equal to rig.path of A, B or C counts, so
            // just the root visits are collected, in order.
            const QString name = QFileInfo(line.mid(10)).fileName();
            if (line.mid(10) == rig.path(name) && QStringList{"A", "B", "C"}.contains(name))
                seenRoots << name;
        }
        QCOMPARE(seenRoots, roots);
        QStringList bits;
        for (const QString& line : rig.eventsStartingWith("setInkscapePlugins "))
            bits << line.mid(19);
        QCOMPARE(bits, inkscape);
        QCOMPARE(rig.eventsStartingWith("finished").size(), 1);
        QCOMPARE(QDir(rig.settingsDir).entryList(QDir::Files), QStringList{"ZolvanePresets.xml"});
        QVERIFY(!QFileInfo::exists(rig.path("hosts")));
    }

    void userInkscapeWithoutRoots_data()
    {
        QTest::addColumn<bool>("configFolder");
        QTest::addColumn<bool>("program");
        QTest::newRow("configuration folder") << true << false;
        QTest::newRow("program on PATH") << false << true;
    }

    void userInkscapeWithoutRoots()
    {
        QFETCH(bool, configFolder);
        QFETCH(bool, program);
        InstallerRig rig;
        // The guard sets and unsets process variables for this case only, so
        // InstallerEnv::system() reads a fixed environment. With no program-folder variable set,
        // no roots exist.
        EnvironmentGuard guard;
        const QString config = rig.path("config");
        if (configFolder)
            rig.folder("config/inkscape");
        QString bin = rig.folder("bin");
        if (program) {
            FixtureTree(bin).file("inkscape", "#!/bin/sh\n");
            // Marks the stub executable so it can be found on PATH. inkscapeProgram must be empty
            // exactly when no stub exists.
            QFile::setPermissions(bin + "/inkscape", QFile::permissions(bin + "/inkscape") | QFile::ExeOwner);
        }
        guard.set("PATH", bin.toUtf8());
        guard.set("XDG_CONFIG_HOME", config.toUtf8());
        guard.set("APPDATA", rig.path("appdata").toUtf8());
        for (const char* name : {"PROGRAMFILES", "PROGRAMFILES(X86)", "PROGRAMW6432", "ProgramFiles", "ProgramW6432"})
            guard.unset(name);

        InstallerEnv env = InstallerEnv::system();
        QCOMPARE(env.programFiles, QString());
        QCOMPARE(env.inkscapeProgram.isEmpty(), !program);
        QCOMPARE(env.inkscapeConfigDir, config + "/inkscape");
        QCOMPARE(env.userHostsDir, rig.path("appdata/Zolvane/hosts"));
        // Only the program, settings, sleeper and process parts are swapped for the rig's. The
        // Inkscape values from the environment stay, and the run is recorded.
        env.programDir = rig.programDir;
        env.programFile = rig.programDir + "/zolvane";
        env.settingsDir = rig.settingsDir;
        env.sleeper = &rig.clock;
        env.processes = &rig.starter;

        // The second run meets the link and files left by the first, and must report the same and
        // leave the same result. Where no configuration folder existed beforehand, the install
        // must create it.
        for (int run = 0; run < 2; ++run) {
            rig.log.lines.clear();
            PluginSearcher searcher(true, env);
            SearcherRecorder recorder(&searcher, &rig.log);
            searcher.process();
            QCOMPARE(rig.eventsStartingWith("setInkscapePlugins "), QStringList{"setInkscapePlugins 1 0"});
            QVERIFY(rig.events().contains("setFolder " + rig.path("appdata/Zolvane/hosts")));
            const QString link = rig.path("appdata/Zolvane/hosts/Inkscape/share/extensions");
            QVERIFY(QFileInfo(link).isSymLink());
            QCOMPARE(QFileInfo(link).symLinkTarget(), config + "/inkscape/extensions");
            for (const char* name : {"Zolvane.py", "Zolvane_Effekt-Menu-de.inx", "zolvane_imp.py"})
                QVERIFY(QFileInfo(config + "/inkscape/extensions/" + QLatin1String(name)).isFile());
        }
    }

    void userInkscapeRemoval_data()
    {
        QTest::addColumn<bool>("configFolder");
        QTest::addColumn<bool>("installedBefore");
        QTest::newRow("program only, never installed") << false << false;
        QTest::newRow("configuration folder, never installed") << true << false;
        QTest::newRow("installed before") << true << true;
    }

    // Removing takes the files out of a root an installation prepared, and creates no folder
    // and no link.
    void userInkscapeRemoval()
    {
        QFETCH(bool, configFolder);
        QFETCH(bool, installedBefore);
        InstallerRig rig;
        InstallerEnv env = rig.env("", "", "");
        // Only a path string: the program is not created, and its presence alone must not cause
        // any folder or link to be made.
        env.inkscapeProgram = "/usr/bin/inkscape";
        env.inkscapeConfigDir = rig.path("config/inkscape");
        env.userHostsDir = rig.path("hosts");
        if (configFolder)
            rig.folder("config/inkscape");
        const QString extensions = rig.path("config/inkscape/extensions");
        if (installedBefore) {
            PluginSearcher install(true, env);
            install.process();
            QVERIFY(QFileInfo(extensions + "/Zolvane.py").isFile());
            FixtureTree(extensions).file("other.py", "stays");
        }
        PluginSearcher searcher(false, env);
        SearcherRecorder recorder(&searcher, &rig.log);
        searcher.process();
        QCOMPARE(rig.eventsStartingWith("finished").size(), 1);
        // A report, a hosts folder and a link exist only after an earlier install. The removal
        // deletes only the three placed files and leaves other.py.
        QCOMPARE(rig.eventsStartingWith("setInkscapePlugins ").size(), installedBefore ? 1 : 0);
        QCOMPARE(QFileInfo::exists(rig.path("hosts")), installedBefore);
        QCOMPARE(QFileInfo::exists(rig.path("config/inkscape")), configFolder);
        if (installedBefore) {
            QVERIFY(QFileInfo(rig.path("hosts/Inkscape/share/extensions")).isSymLink());
            QCOMPARE(QDir(extensions).entryList(QDir::Files), QStringList{"other.py"});
        } else {
            QVERIFY(!QFileInfo::exists(extensions));
        }
    }

    void userRootBlockedByAFile()
    {
        InstallerRig rig;
        InstallerEnv env = rig.env("", "", "");
        env.inkscapeConfigDir = rig.folder("config/inkscape");
        env.userHostsDir = rig.path("hosts");
        // A plain file sits where the link would go, so the user root is dropped. No folder is
        // visited, the file is untouched, a message is logged, and the run still finishes.
        FixtureTree(rig.path("hosts")).file("Inkscape/share/extensions", "a file");
        LogCapture capture;
        PluginSearcher searcher(true, env);
        SearcherRecorder recorder(&searcher, &rig.log);
        searcher.process();
        QCOMPARE(rig.eventsStartingWith("setFolder ").size(), 0);
        QCOMPARE(readBytes(rig.path("hosts/Inkscape/share/extensions")), QByteArray("a file"));
        QVERIFY(capture.anyStartsWith("Kein Inkscape-Verzeichnis: "));
        QCOMPARE(rig.eventsStartingWith("finished").size(), 1);
    }

    void stopWhenCorelIsReported()
    {
        InstallerRig rig;
        const QString a = rig.folder("A");
        const QString r = rig.folder("R");
        FixtureTree tree(r);
        buildTraceTree(tree, false);
        PluginSearcher searcher(true, rig.env(a, a, r));
        SearcherRecorder recorder(&searcher, &rig.log);
        // Called for each folder report. Asking to stop on r's Corel folder lets the Adobe plugin
        // be placed, but no GMS folder, registry start or Inkscape file may follow.
        recorder.onFolderHook = [&](const QString& name) {
            if (name == r + "/Corel") {
                searcher.requestStop();
                rig.log.add("stop");
            }
        };
        searcher.process();

        QVERIFY(QFile::exists(r + "/Adobe/Adobe Illustrator CS6 (64 Bit)/Plug-ins/Extensions/ZolvaneCS6_64Bit.aip"));
        QVERIFY(!QFileInfo::exists(r + "/Corel/CorelDRAW Graphics Suite X7/Draw/GMS"));
        QCOMPARE(rig.eventsStartingWith("start ").size(), 0);
        QCOMPARE(QDir(r + "/Inkscape/share/extensions").entryList(QDir::Files), QStringList());
        // A stopped run leaves all five settings files in place, whereas a complete run leaves
        // only ZolvanePresets.xml.
        QCOMPARE(QDir(rig.settingsDir).entryList(QDir::Files).size(), 5);
        const QStringList events = rig.events();
        QCOMPARE(events.count("finished"), 1);
        const QStringList afterStop = events.mid(events.indexOf("stop") + 1);
        // Nothing but "finished" may be recorded after the stop.
        QCOMPARE(afterStop, QStringList{"finished"});
    }

    void stopDuringFirstWait()
    {
        InstallerRig rig;
        const QString r = rig.folder("R");
        PluginSearcher searcher(true, rig.env(r, "", ""));
        SearcherRecorder recorder(&searcher, &rig.log);
        // A stop requested before process skips even the first sleeps: "finished" is the only
        // event.
        searcher.requestStop();
        searcher.process();
        QCOMPARE(rig.events(), QStringList{"finished"});
        QCOMPARE(QDir(rig.settingsDir).entryList(QDir::Files).size(), 5);
    }

    void environmentRoots()
    {
        EnvironmentGuard guard;
        // With the upper-case names unset, the mixed-case ProgramFiles and ProgramW6432 are read.
        // No value for X86 leaves it empty.
        for (const char* name : {"PROGRAMFILES", "PROGRAMFILES(X86)", "PROGRAMW6432"})
            guard.unset(name);
        guard.set("ProgramFiles", "/A");
        guard.set("ProgramW6432", "/B");
        const InstallerEnv env = InstallerEnv::system();
        QCOMPARE(env.programFiles, QString("/A"));
        QCOMPARE(env.programFilesX86, QString());
        QCOMPARE(env.programW6432, QString("/B"));
        QCOMPARE(env.programDir, QCoreApplication::applicationDirPath());
        QCOMPARE(env.programFile, QCoreApplication::applicationFilePath());
        QVERIFY(QDir::isAbsolutePath(env.settingsDir));
        QVERIFY(env.sleeper != nullptr);
        QVERIFY(env.processes != nullptr);
    }

    void badRoots_data()
    {
        QTest::addColumn<QString>("root");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a file") << "file";
        QTest::newRow("relative") << "relative";
        QTest::newRow("link loop") << "loop";
    }

    void badRoots()
    {
        QFETCH(QString, root);
        InstallerRig rig;
        // Fixtures for every row: a plain file and a folder containing two links back to itself.
        // The walk of the loop root must still end.
        FixtureTree(rig.dir.path()).file("file", "x");
        rig.folder("loop/a");
        QFile::link(rig.path("loop"), rig.path("loop/a/b"));
        QFile::link(rig.path("loop"), rig.path("loop/back"));
        // The root is a missing path, a file, a relative path or the looping folder. Each must end
        // with exactly one "finished" as the last event and leave only ZolvanePresets.xml.
        const QString value = root == "relative" ? QString("some/relative/folder") : rig.path(root);
        PluginSearcher searcher(true, rig.env(value, "", ""));
        SearcherRecorder recorder(&searcher, &rig.log);
        searcher.process();
        QCOMPARE(rig.events().count("finished"), 1);
        QCOMPARE(rig.events().last(), QString("finished"));
        QCOMPARE(QDir(rig.settingsDir).entryList(QDir::Files), QStringList{"ZolvanePresets.xml"});
    }

    void deleteAndCopy_data()
    {
        QTest::addColumn<bool>("install");
        // The "exists" and "missing" targets and the source flag set up the disk; result is
        // DeleteAndCopy's return; after names the expected state of the target; lines are the log
        // lines after the call's first line.
        QTest::addColumn<QString>("target");   // "exists", "missing", "folder"
        QTest::addColumn<bool>("source");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("after");    // "source", "gone", "folder"
        QTest::addColumn<QStringList>("lines");
        // Remove mode only deletes. A missing target still counts as success, and a target that is
        // a folder survives while the call still returns true.
        QTest::newRow("remove, exists") << false << "exists" << true << true << "gone"
                                        << QStringList{"Datei gelöscht"};
        QTest::newRow("remove, missing") << false << "missing" << false << true << "gone"
                                         << QStringList{"Datei wurde NICHT gefunden"};
        QTest::newRow("remove, folder") << false << "folder" << true << true << "folder"
                                        << QStringList{"Datei konnte NICHT gelöscht werden!"};
        QTest::newRow("install, missing") << true << "missing" << true << true << "source"
                                          << QStringList{"Datei wurde NICHT gefunden", "Datei wurde kopiert"};
        QTest::newRow("install, exists") << true << "exists" << true << true << "source"
                                         << QStringList{"Datei gelöscht", "Datei wurde kopiert"};
        // With no source, install still deletes the old target and then returns false.
        QTest::newRow("install, no source") << true << "exists" << false << false << "gone"
                                            << QStringList{"Datei gelöscht", "Datei wurde NICHT kopiert"};
        QTest::newRow("install, folder") << true << "folder" << true << false << "folder"
                                         << QStringList{"Datei konnte NICHT gelöscht werden!", "Datei wurde NICHT kopiert"};
    }

    void deleteAndCopy()
    {
        QFETCH(bool, install);
        QFETCH(QString, target);
        QFETCH(bool, source);
        QFETCH(bool, result);
        QFETCH(QString, after);
        QFETCH(QStringList, lines);
        InstallerRig rig;
        FixtureTree tree(rig.dir.path());
        const QString src = rig.path("source.py");
        const QString dst = rig.path("target.py");
        if (source)
            tree.file("source.py", "new content");
        if (target == "exists")
            tree.file("target.py", "old content");
        if (target == "folder")
            tree.file("target.py/inside", "keeps the folder");

        LogCapture capture;
        // Called directly, without a recorder or process. The first log line always names the
        // source and target.
        PluginSearcher searcher(install, rig.env("", "", ""));
        QCOMPARE(searcher.DeleteAndCopy(src, dst), result);
        QStringList expected{QString("DeleteAndCopy %1 %2").arg(src, dst)};
        expected << lines;
        QCOMPARE(capture.lines(), expected);
        if (after == "source")
            QCOMPARE(readBytes(dst), QByteArray("new content"));
        else if (after == "gone")
            QVERIFY(!QFileInfo::exists(dst));
        else
            QCOMPARE(readBytes(dst + "/inside"), QByteArray("keeps the folder"));
    }
};

QTEST_GUILESS_MAIN(TestSearchRun)
#include "tst_searchrun.moc"
