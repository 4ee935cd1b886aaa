/*
 * Tests how PluginSearcher installs and removes the three extension files in a root's
 * Inkscape/share/extensions folder, and runs the results in Python. runInstall builds the searcher
 * from the rig's environment, optionally with another program path, and records its signals, so
 * tests compare log lines and the files left on disk. Python is taken from ZOLVANE_PYTHON3 or
 * python3. It checks the program literal written into zolvane_imp.py and runs Zolvane.py end to
 * end against a shell script. The last tests read the shipped files directly.
 */
#include "installer/filerewrite.h"
#include "installer/pluginsearcher.h"
#include "installerrig.h"
#include "support/pefixture.h"
#include "searcherrecorder.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

QString python()
{
    // ZOLVANE_PYTHON3 chooses the interpreter; without it, QProcess looks up python3 on the PATH.
    return qEnvironmentVariable("ZOLVANE_PYTHON3", QStringLiteral("python3"));
}

// The environment Inkscape runs its extensions in: inkex on the module path.
QProcessEnvironment extensionEnvironment(const QString& temp)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // ZOLVANE_INKEX_DIR overrides the folder that inkex is imported from.
    env.insert("PYTHONPATH", qEnvironmentVariable("ZOLVANE_INKEX_DIR", QStringLiteral("/usr/share/inkscape/extensions")));
    // Keeps Python from writing bytecode caches into the extension folders under test.
    env.insert("PYTHONDONTWRITEBYTECODE", "1");
    // The extension writes its transfer file into TMPDIR, so each test gets a folder it can preset
    // and inspect.
    env.insert("TMPDIR", temp);
    return env;
}

// Runs Python with the code and arguments; returns standard output, or a marker on failure.
QByteArray runPython(const QStringList& arguments, int* exitCode = nullptr,
                     QByteArray* errorOutput = nullptr,
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(python(), arguments);
    // After 30 s the marker is returned, and exitCode and errorOutput keep the values the caller
    // set.
    if (!process.waitForFinished(30000))
        return QByteArray("<python did not end>");
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errorOutput)
        *errorOutput = process.readAllStandardError();
    return process.readAllStandardOutput();
}

bool waitForFile(const QString& path)
{
    // Polls every 10 ms for up to 1000 rounds (about 10 s), then reports whether the file showed
    // up.
    for (int i = 0; i < 1000 && !QFileInfo::exists(path); ++i)
        QThread::msleep(10);
    return QFileInfo::exists(path);
}

} // namespace

class TestInkscape : public QObject
{
    Q_OBJECT

private:
    static void runInstall(InstallerRig& rig, bool install, const QString& programFile,
                           const QString& a, const QString& w6432 = QString())
    {
        // The second path stays empty. programFile replaces the rig's program only when given, so
        // an empty string keeps the default.
        InstallerEnv env = rig.env(a, QString(), w6432);
        if (!programFile.isEmpty())
            env.programFile = programFile;
        PluginSearcher searcher(install, env);
        SearcherRecorder recorder(&searcher, &rig.log);
        searcher.process();
    }

private slots:
    void literal_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("literal");
        QTest::newRow("plain") << "/T/prog/zolvane" << QByteArray("'/T/prog/zolvane /cut'");
        QTest::newRow("quote") << "/T/O'Brien/zolvane" << QByteArray("'/T/O\\'Brien/zolvane /cut'");
        QTest::newRow("umlaut") << QString::fromUtf8("/T/M\xc3\xbcller/zolvane")
                                << QByteArray("'/T/M\\u00fcller/zolvane /cut'");
        QTest::newRow("backslash") << "/T/a\\b/zolvane" << QByteArray("'/T/a\\\\b/zolvane /cut'");
        QTest::newRow("control and astral") << QString::fromUtf8("/T/\t\x7f\xf0\x9f\x98\x80/z")
                                            << QByteArray("'/T/\\x09\\x7f\\U0001f600/z /cut'");
    }

    void literal()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, literal);
        InstallerRig rig;
        rig.folder("A/Inkscape/share/extensions");
        runInstall(rig, true, program, rig.path("A"));
        // Only the first root is set, which the signal reports as "1 0".
        QCOMPARE(rig.eventsStartingWith("setInkscapePlugins "), QStringList{"setInkscapePlugins 1 0"});

        const QByteArray script = readBytes(rig.path("A/Inkscape/share/extensions/zolvane_imp.py"));
        const QByteArray shipped = shippedHostFile("zolvane_imp.py");
        QByteArray expected = shipped;
        // The installed script is the shipped one with LF turned into CRLF and the default program
        // literal swapped for the row's literal.
        expected.replace("\n", "\r\n").replace(defaultProgramLiteral(), literal);
        QCOMPARE(script, expected);
        for (char c : script)
            QVERIFY(uchar(c) < 0x80);

        int exitCode = -1;
        // Evaluating the literal with ast.literal_eval must give back the program path plus "
        // /cut", byte for byte in UTF-8.
        const QByteArray value = runPython(
            {"-c", "import ast, sys; sys.stdout.buffer.write(ast.literal_eval(sys.argv[1]).encode('utf-8', 'surrogatepass'))",
             QString::fromLatin1(literal)}, &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(QString::fromUtf8(value), program + " /cut");

        // The installed launch script is valid Python without warnings and holds the program.
        QByteArray errors;
        // -W error turns any warning, such as an invalid escape, into a failure; program_path()
        // must return the path without " /cut".
        const QByteArray installed = runPython(
            {"-W", "error", "-c",
             "import sys; sys.path.insert(0, sys.argv[1]); import zolvane_imp; "
             "sys.stdout.buffer.write(zolvane_imp.program_path().encode('utf-8', 'surrogatepass'))",
             rig.path("A/Inkscape/share/extensions")}, &exitCode, &errors);
        QVERIFY2(exitCode == 0 && errors.isEmpty(), errors.constData());
        QCOMPARE(QString::fromUtf8(installed), program);
    }

    // The shipped launch script compiles without warnings (an invalid escape is a warning from
    // Python 3.6 on and an error with -W error) and names the default program.
    void shippedLaunchScriptIsValidPython()
    {
        InstallerRig rig;
        int exitCode = -1;
        QByteArray errors;
        const QByteArray value = runPython(
            {"-W", "error", "-c",
             "import sys; sys.dont_write_bytecode = True; sys.path.insert(0, sys.argv[1]); "
             "import zolvane_imp; sys.stdout.write(zolvane_imp.PROGRAM)",
             rig.programDir}, &exitCode, &errors);
        QVERIFY2(exitCode == 0 && errors.isEmpty(), errors.constData());
        // PROGRAM must equal the default Windows path that the literal tests replace.
        QCOMPARE(value, QByteArray("C:\\Program Files (x86)\\Zolvane\\Zolvane.exe"));
    }

    void scriptWithoutLiteral()
    {
        InstallerRig rig;
        rig.folder("A/Inkscape/share/extensions");
        // This zolvane_imp.py lacks the default literal, so the install only converts line ends:
        // the bare LF becomes CRLF and the existing CRLF is not doubled.
        QVERIFY(writeFixtureFile(rig.programDir + "/zolvane_imp.py", "x = 1\nPROGRAM = 'other'\r\n"));
        runInstall(rig, true, QString(), rig.path("A"));
        QCOMPARE(readBytes(rig.path("A/Inkscape/share/extensions/zolvane_imp.py")),
                 QByteArray("x = 1\r\nPROGRAM = 'other'\r\n"));
    }

    void chainStopsAtMissingSource()
    {
        InstallerRig rig;
        FixtureTree tree(rig.path("A/Inkscape/share/extensions"));
        tree.file("Zolvane.py", "old py");
        tree.file("Zolvane_Effekt-Menu-de.inx", "old inx");
        tree.file("zolvane_imp.py", "old imp");
        // Without Zolvane.py in the program folder, the old copy is removed, the other two files
        // stay untouched and no signal is emitted.
        QVERIFY(QFile::remove(rig.programDir + "/Zolvane.py"));
        runInstall(rig, true, QString(), rig.path("A"));
        QVERIFY(!QFileInfo::exists(tree.path("Zolvane.py")));
        QCOMPARE(readBytes(tree.path("Zolvane_Effekt-Menu-de.inx")), QByteArray("old inx"));
        QCOMPARE(readBytes(tree.path("zolvane_imp.py")), QByteArray("old imp"));
        QCOMPARE(rig.eventsStartingWith("setInkscapePlugins ").size(), 0);
    }

    void removeMode_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("files present") << true;
        QTest::newRow("no files") << false;
    }

    void removeMode()
    {
        QFETCH(bool, present);
        InstallerRig rig;
        FixtureTree tree(rig.folder("A/Inkscape/share/extensions"));
        const QStringList names{"Zolvane.py", "Zolvane_Effekt-Menu-de.inx", "zolvane_imp.py"};
        if (present) {
            for (const QString& name : names)
                tree.file(name, "old");
        }
        tree.file("other.py", "stays");
        runInstall(rig, false, QString(), rig.path("A"));
        // Only the three named files are deleted; other.py survives.
        QCOMPARE(QDir(tree.root()).entryList(QDir::Files), QStringList{"other.py"});
        // The signal is expected both when files were removed and when there was nothing to
        // remove.
        QCOMPARE(rig.eventsStartingWith("setInkscapePlugins "), QStringList{"setInkscapePlugins 1 0"});
    }

    void folderNames_data()
    {
        QTest::addColumn<QString>("extensions");   // relative to the root
        QTest::addColumn<bool>("handled");
        // The rows require the top folder to be exactly "Inkscape" directly under the root, while
        // share and extensions match in any case.
        QTest::newRow("SHARE/Extensions") << "Inkscape/SHARE/Extensions" << true;
        QTest::newRow("inkscape at level 1") << "inkscape/share/extensions" << false;
        QTest::newRow("Inkscape at level 2") << "Vendor/Inkscape/share/extensions" << false;
        QTest::newRow("no share") << "Inkscape/data/extensions" << false;
        QTest::newRow("no extensions") << "Inkscape/share/icons" << false;
    }

    void folderNames()
    {
        QFETCH(QString, extensions);
        QFETCH(bool, handled);
        InstallerRig rig;
        const QString folder = rig.folder("A/" + extensions);
        runInstall(rig, true, QString(), rig.path("A"));
        QCOMPARE(rig.eventsStartingWith("setInkscapePlugins ").size(), handled ? 1 : 0);
        QCOMPARE(QFileInfo::exists(folder + "/Zolvane.py"), handled);
    }

    void linkedExtensions()
    {
        InstallerRig rig;
        const QString elsewhere = rig.folder("config/inkscape/extensions");
        rig.folder("A/Inkscape/share");
        // Here extensions is a symlink to a folder outside the root. The files must land in that
        // folder, and the link must stay a link.
        QVERIFY(QFile::link(elsewhere, rig.path("A/Inkscape/share/extensions")));
        runInstall(rig, true, QString(), rig.path("A"));
        QCOMPARE(rig.eventsStartingWith("setInkscapePlugins ").size(), 1);
        QVERIFY(QFileInfo(rig.path("A/Inkscape/share/extensions")).isSymLink());
        QCOMPARE(readBytes(elsewhere + "/Zolvane.py"), readBytes(rig.programDir + "/Zolvane.py"));
    }

    void extensionEndToEnd()
    {
        InstallerRig rig;
        // A folder name with a quote and a non-ASCII character puts the literal escaping through a
        // real run.
        const QString bin = rig.folder(QString::fromUtf8("O'Brien/M\xc3\xbcller"));
        const QString record = rig.path("args.txt");
        const QString release = rig.path("release");
        const QString ended = rig.path("ended");
        const QString standIn = bin + "/zolvane";
        // The script writes its arguments to a .part file and renames it, so waitForFile never
        // sees a half-written record. It then blocks until release exists and finally creates
        // ended.
        QVERIFY(writeFixtureFile(standIn,
            "#!/bin/sh\n"
            "printf '%s\\n' \"$@\" > '" + record.toUtf8() + ".part'\n"
            "mv '" + record.toUtf8() + ".part' '" + record.toUtf8() + "'\n"
            "while [ ! -e '" + release.toUtf8() + "' ]; do sleep 0.02; done\n"
            ": > '" + ended.toUtf8() + "'\n"));
        QVERIFY(::chmod(QFile::encodeName(standIn).constData(), 0755) == 0);
        const QString e = rig.folder("A/Inkscape/share/extensions");
        runInstall(rig, true, standIn, rig.path("A"));
        QCOMPARE(rig.eventsStartingWith("setInkscapePlugins ").size(), 1);

        const QString temp = rig.folder("temp");
        const QString victim = rig.path("victim.txt");
        QVERIFY(writeFixtureFile(victim, "must stay"));
        // orbek.svg is preset as a symlink to victim.txt. The extension must replace it with its
        // own regular file instead of writing through the link.
        QVERIFY(QFile::link(victim, temp + "/orbek.svg"));
        const QByteArray drawing("<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0L1 1H0Z\"/></svg>\n");
        const QString drawingFile = rig.path("drawing.svg");
        QVERIFY(writeFixtureFile(drawingFile, drawing));

        int exitCode = -1;
        QByteArray errors;
        const QByteArray out = runPython({e + "/Zolvane.py", drawingFile}, &exitCode, &errors,
                                         extensionEnvironment(temp));
        // release does not exist yet, so the launched script is still blocked: Zolvane.py returned
        // without waiting for it.
        QVERIFY(!QFileInfo::exists(release));   // the stand-in cannot have ended yet
        QVERIFY2(exitCode == 0, errors.constData());
        QVERIFY(out.isEmpty());   // nothing goes back: Inkscape keeps its drawing
        QVERIFY2(errors.isEmpty(), errors.constData());
        // At 96 px per inch, 1 px is 25.4/96 = 0.264583 mm. So the point (1,1) becomes
        // 0.2646,0.2646, and H0 becomes an absolute L to 0,0.2646.
        const QFileInfo transfer(temp + "/orbek.svg");
        QVERIFY(!transfer.isSymLink());
        QVERIFY(transfer.isFile());
        // The drawing in mm (user units are px): one path of absolute commands.
        QVERIFY(readBytes(transfer.filePath())
                    .contains("<path style=\"fill:#000000\" d=\"M 0,0 L 0.2646,0.2646 0,0.2646 Z\"/>"));
        struct stat st;
        QVERIFY(::lstat(QFile::encodeName(transfer.filePath()).constData(), &st) == 0);
        // lstat checks the file itself: only the owner may read or write it.
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QCOMPARE(readBytes(victim), QByteArray("must stay"));

        QVERIFY(waitForFile(record));
        // The program got exactly one argument, /cut.
        QCOMPARE(readBytes(record), QByteArray("/cut\n"));
        QVERIFY(!QFileInfo::exists(ended));
        // Releasing the script and waiting for ended makes sure it has finished before the rig is
        // deleted.
        QVERIFY(writeFixtureFile(release, ""));
        QVERIFY(waitForFile(ended));
    }

    void shippedScriptStartsNothing()
    {
        InstallerRig rig;
        const QString e = rig.folder("extension");
        // These are the shipped files, whose PROGRAM is the default Windows path. The extension is
        // expected to fail with exit code 1, a "Zolvane: " message and no output.
        for (const char* name : {"Zolvane.py", "zolvane_imp.py"})
            QVERIFY(QFile::copy(rig.programDir + "/" + name, e + "/" + name));
        const QString drawingFile = rig.path("drawing.svg");
        QVERIFY(writeFixtureFile(drawingFile, "<svg><path d=\"M 0,0 L 1,1\"/></svg>"));
        int exitCode = -1;
        QByteArray errors;
        const QByteArray out = runPython({e + "/Zolvane.py", drawingFile}, &exitCode, &errors,
                                         extensionEnvironment(rig.folder("temp")));
        QCOMPARE(exitCode, 1);
        QVERIFY(errors.startsWith("Zolvane: "));
        QVERIFY(out.isEmpty());
    }

    void inxDescribesTheEffect()
    {
        QXmlStreamReader xml(shippedHostFile("Zolvane_Effekt-Menu-de.inx"));
        QStringList elements;
        QString command;
        while (!xml.atEnd()) {
            // Collects every start element name in document order; if there are several command
            // elements, the text of the last one wins.
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                elements << xml.name().toString();
                if (xml.name() == QLatin1String("command"))
                    command = xml.readElementText();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(elements.value(0), QString("inkscape-extension"));
        QVERIFY(elements.contains("effect"));
        QCOMPARE(command, QString("Zolvane.py"));
    }

    void shippedFilesAreAscii()
    {
        for (const QString& name : shippedHostFileNames()) {
            // This one file is skipped by name; every other shipped file must be non-empty and
            // pure ASCII.
            if (name == "ZolvaneCS6_64Bit.aip")
                continue;
            const QByteArray bytes = shippedHostFile(name);
            QVERIFY2(!bytes.isEmpty(), qPrintable(name));
            for (char c : bytes)
                QVERIFY2(uchar(c) < 0x80, qPrintable(name));
        }
        // The shipped texts must carry the placeholders that rewriteFigures and placedRewrites
        // expect to be replaced.
        QVERIFY(shippedHostFile("CorelPlugin.reg").contains("\"Passermarks\"=\"%1%\""));
        QVERIFY(shippedHostFile("CorelPlugin.reg").contains("\"%2%\""));
        for (const char* script : {"ZVCorelCut.cmd", "ZVCorelPassermarks.cmd"}) {
            QVERIFY(shippedHostFile(script).contains("%~dp0%"));
            QVERIFY(shippedHostFile(script).contains("%~dp1%"));
        }
        // zolvane_imp.py must contain the literal that the install replaces.
        QVERIFY(shippedHostFile("zolvane_imp.py").contains(defaultProgramLiteral()));
    }
};

QTEST_GUILESS_MAIN(TestInkscape)
#include "tst_inkscape.moc"
