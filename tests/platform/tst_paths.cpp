/*
 * Tests the per-user path helpers against a process environment that each data row rewrites. A row
 * sets or unsets variables, and then GetAppDataPath, perUserFolder, presetsFilePath and tempFolder
 * are compared with the expected folders. Every result must also keep one form: not empty, forward
 * slashes only, no doubled slash and no trailing slash. init takes a snapshot of the environment
 * and cleanup puts the touched variables back, so one row's values do not carry into the next.
 */
#include "platform/paths.h"
#include "platform/privatefolder.h"

#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QtTest>

class TestPaths : public QObject
{
    Q_OBJECT

private:
    QProcessEnvironment _saved;

    // Removes every variable whose name equals appdata in any case, since the lookup accepts any
    // spelling. The names come from a fresh system environment, so variables set by earlier rows
    // are seen too.
    static void clearAppData()
    {
        const auto keys = QProcessEnvironment::systemEnvironment().keys();
        for (const QString& key : keys) {
            if (key.compare(QLatin1String("appdata"), Qt::CaseInsensitive) == 0)
                qunsetenv(key.toLocal8Bit().constData());
        }
    }

private slots:
    void init() { _saved = QProcessEnvironment::systemEnvironment(); }

    void cleanup()
    {
        clearAppData();
        // Only these names are restored. A name that was absent before the test is unset again
        // rather than left with a row's value.
        for (const char* name : {"XDG_CONFIG_HOME", "HOME", "TMPDIR", "TMP", "TEMP", "APPDATA", "XDG_RUNTIME_DIR"}) {
            if (_saved.contains(QLatin1String(name)))
                qputenv(name, _saved.value(QLatin1String(name)).toLocal8Bit());
            else
                qunsetenv(name);
        }
    }

    void appDataLookup_data()
    {
        QTest::addColumn<QStringList>("environment");   // NAME=value; "NAME" alone unsets it
        QTest::addColumn<QString>("appData");
        QTest::addColumn<QString>("tempFolder");         // empty: not checked

        QTest::newRow("upper") << QStringList{"APPDATA=/x/a"} << "/x/a" << "";
        QTest::newRow("lower") << QStringList{"appdata=/x/b"} << "/x/b" << "";
        QTest::newRow("mixed") << QStringList{"AppData=/x/c"} << "/x/c" << "";
        QTest::newRow("upper wins") << QStringList{"appdata=/x/b", "APPDATA=/x/a"} << "/x/a" << "";
        QTest::newRow("trailing slash") << QStringList{"APPDATA=/x/a/"} << "/x/a" << "";
        // An empty APPDATA is passed over, so XDG_CONFIG_HOME decides.
        QTest::newRow("empty counts as unset")
            << QStringList{"APPDATA=", "XDG_CONFIG_HOME=/x/cfg"} << "/x/cfg" << "";
        // "#config" stands for the configuration folder Qt reports in that environment.
        QTest::newRow("nothing set") << QStringList{"XDG_CONFIG_HOME"} << "#config" << "";
        // With XDG_CONFIG_HOME unset, HOME with /.config added is used.
        QTest::newRow("home fallback")
            << QStringList{"XDG_CONFIG_HOME", "HOME=/x/h"} << "/x/h/.config" << "";
        // "@" stands for an existing folder: the temporary folder must exist to be used.
        QTest::newRow("temp") << QStringList{"APPDATA=/x/a", "TMPDIR=@/t/"} << "/x/a" << "@/t";
        // TMPDIR names a folder that does not exist and TMP and TEMP are unset, so the temporary
        // folder becomes a subfolder of XDG_RUNTIME_DIR, which here is the existing test folder.
        QTest::newRow("missing temp")
            << QStringList{"APPDATA=/x/a", "TMPDIR=/nonexistent/t", "TMP", "TEMP", "XDG_RUNTIME_DIR=@"}
            << "/x/a" << "@/zolvane";
    }

    void appDataLookup()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, appData);
        QFETCH(QString, tempFolder);

        // The temporary folder gives the '@' placeholder a real path; canonicalPath needs the
        // folder to exist and returns it without links or dot parts.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("t"));
        const QString existing = QDir(dir.path()).canonicalPath();
        tempFolder.replace('@', existing);

        clearAppData();
        // The entry is taken by value so the '@' replacement leaves the row data alone. An entry
        // without '=' unsets the name; everything after the first '=' is the value, so "APPDATA="
        // sets an empty value.
        for (QString entry : environment) {
            entry.replace('@', existing);
            const int eq = entry.indexOf('=');
            if (eq < 0)
                qunsetenv(entry.toLocal8Bit().constData());
            else
                qputenv(entry.left(eq).toLocal8Bit().constData(), entry.mid(eq + 1).toLocal8Bit());
        }

        // The expected folder of the "#config" row is known only once the row's environment is in
        // place, so Qt is asked here.
        if (appData == QLatin1String("#config")) {
            appData = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
            QVERIFY(!appData.isEmpty());
        }
        QCOMPARE(GetAppDataPath(), appData);
        // Example for the row "upper": /x/a, then /x/a/Zolvane, then
        // /x/a/Zolvane/ZolvanePresets.xml.
        QCOMPARE(perUserFolder(), appData + "/Zolvane");
        QCOMPARE(presetsFilePath(), appData + "/Zolvane/ZolvanePresets.xml");
        if (!tempFolder.isEmpty())
            QCOMPARE(::tempFolder(), tempFolder);

        // The form checks run on every helper, including tempFolder on rows where its value is not
        // compared.
        for (const QString& result : {GetAppDataPath(), perUserFolder(), presetsFilePath(), ::tempFolder()}) {
            QVERIFY2(!result.isEmpty(), qPrintable(result));
            QVERIFY2(!result.contains('\\'), qPrintable(result));
            QVERIFY2(!result.contains("//"), qPrintable(result));
            QVERIFY2(!result.endsWith('/'), qPrintable(result));
        }
    }

    // A value that is not valid UTF-8 counts as unset: decoded, it would name another folder than
    // the plug-in finds (tst_pluginos) and the one meant.
    void undecodableValues()
    {
        clearAppData();
        // The 0xFF byte makes the value invalid UTF-8, so APPDATA reads as unset and
        // XDG_CONFIG_HOME is used.
        qputenv("APPDATA", "/x/\xff");
        qputenv("XDG_CONFIG_HOME", "/x/cfg");
        QCOMPARE(environmentValueIgnoringCase(QStringLiteral("APPDATA")), QString());
        QCOMPARE(GetAppDataPath(), QStringLiteral("/x/cfg"));
        qputenv("APPDATA", "/x/Gr\xc3\xb6\xc3\x9f" "e");
        QCOMPARE(GetAppDataPath(), QStringLiteral("/x/Gr\u00f6\u00dfe"));
        // An undecodable XDG_RUNTIME_DIR also counts as unset, and the private base falls back to
        // perUserFolder.
        qputenv("XDG_RUNTIME_DIR", "/run/\xff");
        QCOMPARE(userPrivateBase(), perUserFolder());
        qputenv("XDG_RUNTIME_DIR", "/run/user/1000");
        QCOMPARE(userPrivateBase(), QStringLiteral("/run/user/1000"));
    }

    void backslashes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("doubled");
        QTest::addColumn<QString>("expected");
        // Each '/' becomes one backslash, or two when doubled is true. A path without '/' comes
        // back unchanged, and a backslash already present stays single.
        QTest::newRow("single") << "/T/prog/x.cmd" << false << "\\T\\prog\\x.cmd";
        QTest::newRow("doubled") << "/T/prog/x.cmd" << true << "\\\\T\\\\prog\\\\x.cmd";
        QTest::newRow("no separator") << "C:" << true << "C:";
        QTest::newRow("backslash kept") << "/a\\b" << false << "\\a\\b";
    }

    void backslashes()
    {
        QFETCH(QString, path);
        QFETCH(bool, doubled);
        QFETCH(QString, expected);
        QCOMPARE(withBackslashes(path, doubled), expected);
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
