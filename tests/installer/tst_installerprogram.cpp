// The program in both installer modes on the search-run tree, as a user starts it: its own
// folder copied to a temporary place, real sleeps, ending by itself.
#include "support/installerfixture.h"
#include "support/pefixture.h"

#include <QtTest>

class TestInstallerProgram : public QObject
{
    Q_OBJECT

private:
    // Returns the literal "<missing>" (9 bytes) instead of an empty array, so a failed comparison
    // shows that the file could not be opened.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Starts the program with a single argument and waits up to 60 s. It returns -2 when the
    // program fails to start or runs too long, -1 on a crash, and otherwise the exit code. *errors
    // is filled only when the program finished in time.
    static int runProgram(const QString& program, const QString& argument,
                          const QProcessEnvironment& env, QString* errors)
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, {argument});
        // waitForFinished is reached only after a successful start.
        if (!process.waitForStarted() || !process.waitForFinished(60000)) {
            process.kill();
            // Waits after the kill so the process is reaped before QProcess is destroyed.
            process.waitForFinished();
            return -2;
        }
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private slots:
    void installThenRemove()
    {
        QTemporaryDir dir;
        const QString p = dir.filePath("P");
        QVERIFY(QDir().mkpath(p));
        // Gives P the same permissions as the temporary directory, rather than the ones mkpath
        // chose.
        QVERIFY(QFile::setPermissions(p, QFile::permissions(dir.path())));
        // Copies only the files of the built program folder, not its subfolders.
        for (const QFileInfo& file : QDir(QStringLiteral(ZOLVANE_PROGRAM_DIR)).entryInfoList(QDir::Files)) {
            QVERIFY(QFile::copy(file.absoluteFilePath(), p + "/" + file.fileName()));
        }
        const QString appData = dir.filePath("appdata");
        const QString presets = appData + "/Zolvane/ZolvanePresets.xml";
        QByteArray edited = read(p + "/ZolvanePresets.xml");
        // More than 10 bytes rules out the 9-byte "<missing>" placeholder, so the shipped presets
        // file must exist.
        QVERIFY(edited.size() > 10);
        // The user's presets file is the shipped one plus a marker line. The later comparisons
        // therefore show that neither install nor removal replaced the user's copy with the
        // shipped one.
        edited.append("<!-- the user's own materials -->\n");
        FixtureTree(appData).file("Zolvane/ZolvanePresets.xml", edited);

        const QString a = dir.filePath("A");
        const QString r = dir.filePath("R");
        QVERIFY(QDir().mkpath(a));
        // A stays empty while R gets the search-run tree, so every expected file below lies under
        // R.
        buildTraceTree(FixtureTree(r), false);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PROGRAMFILES", a);
        env.insert("PROGRAMFILES(X86)", a);
        env.insert("PROGRAMW6432", r);
        env.insert("APPDATA", appData);
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        // Removing the variable keeps a value inherited from the calling shell from reaching the
        // program.
        env.remove("ZOLVANE_AUTOCLOSE_MS");

        const QStringList placed{
            r + "/Adobe/Adobe Illustrator CS6 (64 Bit)/Plug-ins/Extensions/ZolvaneCS6_64Bit.aip",
            r + "/Corel/CorelDRAW Graphics Suite X7/Draw/GMS/Zolvane_64Bit.gms",
            r + "/Inkscape/share/extensions/Zolvane.py",
            r + "/Inkscape/share/extensions/Zolvane_Effekt-Menu-de.inx",
            r + "/Inkscape/share/extensions/zolvane_imp.py"};

        QString errors;
        {
            const int rc = runProgram(p + "/zolvane", "/installplugins", env, &errors);
            // Only the last 700 characters of stderr go into the failure message.
            QVERIFY2(rc == 0, qPrintable(QString::number(rc) + "\n" + errors.right(700)));
        }
        for (const QString& file : placed)
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file + "\n" + errors));
        // The placed Illustrator plugin must be byte-for-byte the copy in the program folder.
        QCOMPARE(read(placed[0]), read(p + "/ZolvaneCS6_64Bit.aip"));
        // The placed import script must name the copied program in P with /cut, inside single
        // quotes.
        QVERIFY(read(placed[4]).contains("'" + p.toUtf8() + "/zolvane /cut'"));
        QCOMPARE(read(presets), edited);
        QVERIFY(!QFile::exists(appData + "/Zolvane/Zolvane.ini"));

        {
            const int rc = runProgram(p + "/zolvane", "/deinstallplugins", env, &errors);
            QVERIFY2(rc == 0, qPrintable(QString::number(rc) + "\n" + errors.right(700)));
        }
        for (const QString& file : placed)
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file + "\n" + errors));
        // Removal deletes every placed file but still leaves the user's presets untouched.
        QCOMPARE(read(presets), edited);
    }
};

// No GUI application object is needed, since the program runs as a separate process.
QTEST_GUILESS_MAIN(TestInstallerProgram)
#include "tst_installerprogram.moc"
