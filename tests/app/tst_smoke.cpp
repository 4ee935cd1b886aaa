// The program itself, started as a process in every mode; its test hook closes the windows and
// writes boxes and closed windows to stderr.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include "support/otherusers.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString sandbox(const char* name)
{
    // cleanPath removes a trailing slash and doubled separators, so every path joined from a
    // sandbox folder has one form. The "Filename:" check compares such a joined path as text.
    return QDir::cleanPath(qEnvironmentVariable(name));
}

void emptyFolder(const QString& path)
{
    // Removes the folder with everything in it and makes it again, empty, along with any missing
    // parents.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first. A failed open fails the test and returns from this helper
    // without writing anything.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", so a comparison with expected content
    // fails and shows the reason, instead of matching an expected empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The program's environment: the test hook (boxes to stderr, windows closed every
// closeAfterMs), debug lines on, no installer search, no TEMP or TMP.
QProcessEnvironment programEnvironment(const QString& temp, int closeAfterMs)
{
    // The environment starts from the test's own, so APPDATA, TMPDIR and XDG_CONFIG_HOME, which
    // are the sandbox folders, reach the program. The checks below look on stderr for debug lines
    // such as "Filename:" and "Selected blade:".
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZOLVANE_AUTOCLOSE_MS", QString::number(closeAfterMs));
    env.insert("QT_LOGGING_RULES", "zolvane.*.debug=true");
    // The installer searches nothing.
    for (const char* root : {"PROGRAMFILES", "PROGRAMFILES(X86)", "PROGRAMW6432"})
        env.insert(root, temp + "/programs");
    // The child does not inherit the path of the program under test. TEMP and TMP are removed so
    // that, as the start-up tests show, the only transfer-file candidates lie in the TMPDIR
    // folder, where these tests put orbek.zvj.
    env.remove("ZOLVANE_PROGRAM");
    env.remove("TEMP");
    env.remove("TMP");
    return env;
}

// The program's settings file in the test's configuration folder.
QString settingsFile()
{
    // This file lies under XDG_CONFIG_HOME, then the organisation folder, then Zolvane.conf. The
    // damaged copy is expected beside it with ".damaged" appended.
    return sandbox("XDG_CONFIG_HOME") + "/" + ZOLVANE_ORGANIZATION + "/Zolvane.conf";
}

// Fresh sandbox folders; the sample transfer file for cut mode.
void freshSandbox(bool withSample)
{
    emptyFolder(sandbox("APPDATA"));
    emptyFolder(sandbox("TMPDIR"));
    emptyFolder(sandbox("XDG_CONFIG_HOME"));
    // The programs folder lies inside TMPDIR, so it is made after TMPDIR has been emptied; in the
    // other order it would be deleted again at once.
    emptyFolder(sandbox("TMPDIR") + "/programs");
    if (withSample)
        QVERIFY(QFile::copy(QStringLiteral(ZOLVANE_SAMPLE), sandbox("TMPDIR") + "/orbek.zvj"));
}

} // namespace

class TestSmoke : public QObject
{
    Q_OBJECT

private slots:
    void modes_data();
    void modes();
    void damagedSettingsFile_data();
    void damagedSettingsFile();
    void startLeavesTheSettingsFileAsItWas_data();
    void startLeavesTheSettingsFileAsItWas();
    void unreadableTransferFile();
};

void TestSmoke::modes_data()
{
    // Each row gives the program's arguments, the sandbox setup and the expected exit code.
    // "sample" copies the sample transfer file; "svg" writes a drawing with relative path data
    // plus Inkscape preferences with pathstring_format 1; "ini" writes a per-user Zolvane.ini. An
    // exit code of 255 is start-up's −1 as a process sees it, namely its low eight bits.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("first start") << QStringList() << "" << 0;
    QTest::newRow("cut") << QStringList{"/cut"} << "sample" << 0;
    // Qt's own options after /cut must not change the mode or the file that is picked.
    QTest::newRow("cut with Qt options") << QStringList{"/cut", "-platform", "offscreen"} << "sample" << 0;
    QTest::newRow("cut without file") << QStringList{"/cut"} << "" << 255;
    QTest::newRow("cut with relative svg") << QStringList{"/cut"} << "svg" << 0;
    QTest::newRow("marks") << QStringList{"passermarks"} << "ini" << 0;
    QTest::newRow("corel marks") << QStringList{"/corelpassermarks"} << "" << 0;
    QTest::newRow("install") << QStringList{"/installplugins"} << "" << 0;
    QTest::newRow("remove") << QStringList{"/deinstallplugins"} << "" << 0;
}

void TestSmoke::modes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, setup);
    QFETCH(int, exitCode);

    const QString appData = sandbox("APPDATA");
    const QString temp = sandbox("TMPDIR");
    const QString config = sandbox("XDG_CONFIG_HOME");
    const QString userFolder = appData + "/Zolvane";
    // The folders are emptied as in freshSandbox, with programs made after TMPDIR for the same
    // reason.
    emptyFolder(appData);
    emptyFolder(temp);
    emptyFolder(config);
    emptyFolder(temp + "/programs");

    // "[State]\r\n" is also the expected content afterwards, because the marks row must leave the
    // file byte for byte.
    const QByteArray state = "[State]\r\n";
    if (setup == "sample")
        QVERIFY(QFile::copy(QStringLiteral(ZOLVANE_SAMPLE), temp + "/orbek.zvj"));
    if (setup == "svg") {
        writeFile(temp + "/orbek.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"m 1,1 l 5,0 0,5 z\"/></svg>");
        writeFile(config + "/inkscape/preferences.xml", "<inkscape><group pathstring_format=\"1\"/></inkscape>");
    }
    if (setup == "ini")
        writeFile(userFolder + "/Zolvane.ini", state);

    QProcess process;
    // The hook closes the windows after 500 ms. The 60-second wait only catches a program that
    // never ends.
    process.setProcessEnvironment(programEnvironment(temp, 500));
    process.start(qEnvironmentVariable("ZOLVANE_PROGRAM"), arguments);
    QVERIFY(process.waitForStarted());
    QVERIFY2(process.waitForFinished(60000), "the program did not end");
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    // A crash shows up here as a crash exit status rather than as a wrong exit code. On failure,
    // the exit-code check prints the code and the whole stderr.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == exitCode, qPrintable(QString::number(process.exitCode()) + "\n" + err));

    const QStringList lines = err.split('\n');
    // Only lines that begin with "BOX " or "CLOSE " count, so the same words inside debug output
    // are not taken for boxes or closed windows.
    const int boxes = lines.filter(QRegularExpression("^BOX ")).size();
    const QStringList closes = lines.filter(QRegularExpression("^CLOSE "));
    const QString tag = QTest::currentDataTag();

    // The branches are tried in order, and some rows check nothing beyond exit code and exit
    // status: install, remove and corel marks. The "cut with" branch takes only the Qt-options
    // row, because the relative-svg row also starts with "cut with" but has setup "svg" and falls
    // through to its own branch.
    if (tag == "first start") {
        // The first start must have copied the five settings files into APPDATA/Zolvane and opened
        // exactly one window, which the hook closed.
        for (const char* name : {"ZolvanePresets.xml", "1000.txt", "2000.txt", "3000.txt", "Zolvane.ini"})
            QVERIFY2(QFile::exists(userFolder + "/" + name), name);
        QCOMPARE(closes.size(), 1);
    } else if (tag.startsWith("cut with") && setup == "sample") {
        // filter with a QString matches substrings, so the line may carry text before "Filename:".
        // Exactly one such line is wanted, naming the sample copied into TMPDIR.
        QVERIFY2(lines.filter("Filename: " + temp + "/orbek.zvj").size() == 1, qPrintable(err));
    } else if (tag == "cut") {
        QVERIFY2(lines.filter("Filename: " + temp + "/orbek.zvj").size() == 1, qPrintable(err));
    } else if (tag == "cut without file") {
        // Without a transfer file the program shows one box and opens no window.
        QCOMPARE(boxes, 1);
        QCOMPARE(closes.size(), 0);
    } else if (tag == "cut with relative svg") {
        // The relative path data brings up the German "Hinweis" box, and cut mode then opens no
        // window.
        QCOMPARE(lines.filter(QRegularExpression("^BOX Hinweis \\| ")).size(), 1);
        QCOMPARE(closes.size(), 0);
    } else if (tag == "marks") {
        // Closing the marks dialog counts as a cancel, so the per-user Zolvane.ini keeps exactly
        // the line written before the start.
        QVERIFY2(closes.contains("CLOSE Konfiguration der Passermarken"), qPrintable(err));
        QCOMPARE(readFile(userFolder + "/Zolvane.ini"), state);
    }
}

// A settings file whose value the framework cannot decode (its stored counts reach past the
// value) aborted every start before any window. Now the program starts, says once which file
// was damaged, in the stored language, and keeps the damaged file beside it.
void TestSmoke::damagedSettingsFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("line");
    const QList<QPair<const char*, QByteArray>> lines{
        {"huge list count", R"(SelectedBladeID=@Variant(\0\0\0\t\x7f\xff\xff\xff))"},
        {"text list count", R"(SelectedBladeID=@Variant(\0\0\0\v\x7f\xff\xff\xff))"},
        {"list in a list", R"(SelectedMaterialID=@Variant(\0\0\0\t\0\0\0\x1\0\0\0\t\x40\0\0\0))"},
        {"date-time form", R"(SelectedBladeID=@DateTime(\0\0\0\t\0\x7f\xff\xff\xff))"},
        {"in a list value", R"(Other=a, @Variant(\0\0\0\b\x7f\xff\xff\xff))"},
    };
    // Each damaged line makes two rows, one for the normal start without arguments and one for cut
    // mode, so there are ten rows in all.
    for (const auto& line : lines) {
        QTest::newRow(qPrintable(QStringLiteral("normal, %1").arg(QLatin1String(line.first)))) << QStringList() << line.second;
        QTest::newRow(qPrintable(QStringLiteral("cut, %1").arg(QLatin1String(line.first)))) << QStringList{"/cut"} << line.second;
    }
}

void TestSmoke::damagedSettingsFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, line);
    // Only cut rows get the sample transfer file, so that cut mode opens its window; the normal
    // start needs none.
    freshSandbox(!arguments.isEmpty());
    const QString file = settingsFile();
    // The damaged value follows a readable Language line, which gives the box its English text.
    const QByteArray damaged = "[General]\nLanguage=English\n" + line + "\n";
    writeFile(file, damaged);

    QProcess process;
    process.setProcessEnvironment(programEnvironment(sandbox("TMPDIR"), 500));
    process.start(qEnvironmentVariable("ZOLVANE_PROGRAM"), arguments);
    QVERIFY(process.waitForStarted());
    QVERIFY2(process.waitForFinished(60000), "the program did not end");
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, qPrintable(QString::number(process.exitCode()) + "\n" + err));

    const QStringList lines = err.split('\n');
    const QStringList boxes = lines.filter(QRegularExpression("^BOX "));
    QVERIFY2(boxes.size() == 1, qPrintable(err));
    QCOMPARE(boxes.first(), QStringLiteral("BOX Note | The settings file \"%1\" was damaged. Unreadable settings "
                                           "are back at their defaults. The damaged file was kept as \"%1.damaged\".")
                                .arg(file));
    QCOMPARE(lines.filter(QRegularExpression("^CLOSE ")).size(), 1);
    // The kept copy holds the damaged bytes unchanged.
    QCOMPARE(readFile(file + ".damaged"), damaged);
    // Repaired, then the session's selection stored at its close.
    const QByteArray repaired = readFile(file);
    // The repaired file keeps the two readable lines at its start. No "@" remains, so no encoded
    // value survived the repair or the save at close.
    QVERIFY2(repaired.startsWith("[General]\nLanguage=English\n") && !repaired.contains("@"), repaired.constData());
}

// Killed at any moment of its start, or closed after its window restored the stored
// selection: the settings file is as it was, byte for byte (a hand-written note included).
void TestSmoke::startLeavesTheSettingsFileAsItWas_data()
{
    // Kill times run from 0 to 1000 ms across the start. In those rows the hook waits 60 s, so the
    // kill always comes first; in the closed row it waits 3 s, which gives the window time to
    // restore the stored selection.
    QTest::addColumn<int>("killAfterMs");   // -1: closed by the test hook
    for (int ms : {0, 100, 250, 500, 1000})
        QTest::newRow(qPrintable(QStringLiteral("killed after %1 ms").arg(ms))) << ms;
    QTest::newRow("closed") << -1;
}

void TestSmoke::startLeavesTheSettingsFileAsItWas()
{
    QFETCH(int, killAfterMs);
    freshSandbox(true);
    const QString file = settingsFile();
    const QByteArray stored = "[General]\n; written by hand\nLanguage=French\nSelectedBladeID=2\n"
                              "SelectedMaterialID=3\nOther=\"a, b\"\n";
    writeFile(file, stored);

    QProcess process;
    process.setProcessEnvironment(programEnvironment(sandbox("TMPDIR"), killAfterMs < 0 ? 3000 : 60000));
    process.start(qEnvironmentVariable("ZOLVANE_PROGRAM"), {"/cut"});
    QVERIFY(process.waitForStarted());
    if (killAfterMs >= 0) {
        QTest::qWait(killAfterMs);
        // On Unix QProcess::kill sends SIGKILL, so the program gets no chance to finish any write.
        // The settings file must still be whole at every one of these moments.
        process.kill();
    }
    QVERIFY2(process.waitForFinished(60000), "the program did not end");
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    // Only the closed row must end normally. It must also have printed a CLOSE line and the blade
    // 2 taken from the stored SelectedBladeID.
    if (killAfterMs < 0) {
        QVERIFY2(process.exitCode() == 0, qPrintable(err));
        QVERIFY2(err.contains("CLOSE "), qPrintable(err));
        QVERIFY2(err.contains("Selected blade: 2"), qPrintable(err));
    }
    // The comparison is byte for byte, including the hand-written comment line and the quoted "a,
    // b", and no .damaged copy may exist.
    QCOMPARE(readFile(file), stored);
    QVERIFY(!QFile::exists(file + ".damaged"));
}

// The user's own transfer file without read permission: cut mode names the file and the reason
// and opens no empty job. Root reads every file, so as root the program runs as the user 65534.
void TestSmoke::unreadableTransferFile()
{
    const bool root = ::geteuid() == 0;
    // As root the program runs as user 65534 through setpriv; otherwise it runs as the test's own
    // user, and the chown calls below leave the owner unchanged.
    const uid_t user = root ? 65534 : ::geteuid();
    // As root, the user's folders and the program where that user reaches them.
    SharedTempDir shared;
    QVERIFY2(shared.isValid(), qPrintable(shared.errorString()));
    // Mode 0755 on the shared folder lets the other user enter it and reach the folders below.
    QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 0755), 0);
    const QString home = shared.filePath("unreadable");
    emptyFolder(home);
    for (const char* folder : {"appdata", "tmp", "config"}) {
        QVERIFY(QDir().mkpath(home + "/" + folder));
        // The three sandbox folders belong to the user the program runs as, who must create files
        // in them.
        QCOMPARE(::chown(QFile::encodeName(home + "/" + folder).constData(), user, user), 0);
    }
    const QString zvj = home + "/tmp/orbek.zvj";
    writeFile(zvj, "ZVEbene\r\nEbene 1\r\n");
    QCOMPARE(::chown(QFile::encodeName(zvj).constData(), user, user), 0);
    // With mode S_IWUSR alone (0200) the owner may write the file but not read it, so opening it
    // for reading fails with a permission error. The fresh configuration folder stores no
    // language, so the reason appears in German as "Keine Berechtigung.".
    QCOMPARE(::chmod(QFile::encodeName(zvj).constData(), S_IWUSR), 0);

    QProcessEnvironment env = programEnvironment(home + "/tmp", 500);
    env.insert("APPDATA", home + "/appdata");
    env.insert("TMPDIR", home + "/tmp");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    // HOME also points into the user's configuration folder, so the run touches nothing outside
    // the sandbox.
    env.insert("HOME", home + "/config");
    QStringList arguments{"/cut"};
    QString program = qEnvironmentVariable("ZOLVANE_PROGRAM");
    if (root) {
        QString error;
        // As root, the run uses a copy of the program that the other user can reach. setpriv sets
        // the real and effective user and group ids to 65534 and clears the supplementary groups,
        // and the environment is adapted for that user as well.
        program = programForOtherUsers(program, &error);
        QVERIFY2(!program.isEmpty(), qPrintable(error));
        arguments.prepend(program);
        arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + arguments;
        program = QStringLiteral("setpriv");
        env = environmentForOtherUsers(env);
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    QVERIFY2(process.waitForStarted(), qPrintable(program));
    QVERIFY2(process.waitForFinished(60000), "the program did not end");
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    // Exit code 255 is start-up's −1 for a transfer file it could not read.
    QVERIFY2(process.exitCode() == 255, qPrintable(QString::number(process.exitCode()) + "\n" + err));
    // The expected text gives the box title, " | ", then the box text with the file and the reason
    // on lines of their own, and a final newline.
    const QString box = QStringLiteral("BOX Hinweis | Die Übertragungsdatei konnte nicht gelesen werden.\n%1\n%2\n")
                            .arg(zvj, QStringLiteral("Keine Berechtigung."));
    QVERIFY2(err.contains(box), qPrintable(err));
    // The run shows exactly one box and closes no window, because none opened.
    QCOMPARE(err.count("BOX "), 1);
    QVERIFY2(!err.contains("CLOSE "), qPrintable(err));
}

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
