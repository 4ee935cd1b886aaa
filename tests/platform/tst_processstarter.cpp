/*
 * Tests the system ProcessStarter. A start with wait false must return while the program is still
 * running, and programs that are missing, folders, not executable or given as Windows paths must
 * be refused whether the caller waits or not. The helpers write files with a chosen mode and poll
 * for files a script creates.
 */
#include "platform/processstarter.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// Polls every 10 ms, up to 1000 times (about 10 s), and reports whether the file exists at the
// end.
bool waitForFile(const QString& path)
{
    for (int i = 0; i < 1000 && !QFileInfo::exists(path); ++i)
        QThread::msleep(10);
    return QFileInfo::exists(path);
}

// Fails when the bytes are not all written or chmod fails, so a script that could not be made
// executable stops the test at its QVERIFY.
bool writeFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

class TestProcessStarter : public QObject
{
    Q_OBJECT

private slots:
    void detachedStartReturnsAtOnce()
    {
        QTemporaryDir dir;
        const QString release = dir.filePath("release");
        const QString ended = dir.filePath("ended");
        const QString script = dir.filePath("waiter.sh");
        QVERIFY(writeFile(script,
                          "#!/bin/sh\n"
                          "pwd > '" + dir.filePath("cwd").toUtf8() + "'\n"
                          "while [ ! -e '" + release.toUtf8() + "' ]; do sleep 0.02; done\n"
                          ": > '" + ended.toUtf8() + "'\n",
                          0755));
        ProcessStart start;
        // The bare name must resolve to the script in workingDirectory, as the cwd file the script
        // writes is waited on below.
        start.program = "waiter.sh";
        start.workingDirectory = dir.path();
        start.wait = false;
        const ProcessResult result = systemProcessStarter()->run(start);
        // The script waits for a file that only appears below: run() did not wait for it.
        QVERIFY(result.started);
        // A start that did not wait has no exit code to give, so the result is -1.
        QCOMPARE(result.exitCode, -1);
        QVERIFY(!QFileInfo::exists(ended));
        QVERIFY(waitForFile(dir.filePath("cwd")));
        QVERIFY(writeFile(release, "", 0644));
        QVERIFY(waitForFile(ended));
    }

    void refusesWhatIsNotAnExecutableFile_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("verb");
        // regedit.exe is not in the test folder. It must be refused with either verb.
        QTest::newRow("missing, runas") << "regedit.exe" << "runas";
        QTest::newRow("missing, open") << "regedit.exe" << "open";
        QTest::newRow("folder") << "folder" << "runas";
        QTest::newRow("not executable") << "plain.txt" << "runas";
        // A Windows path names no file here and is refused as well.
        QTest::newRow("windows path") << "c:\\Windows\\Sysnative\\regedt32.exe" << "runas";
    }

    void refusesWhatIsNotAnExecutableFile()
    {
        QFETCH(QString, program);
        QFETCH(QString, verb);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(writeFile(dir.filePath("plain.txt"), "text", 0644));
        // Each refusal is checked both with and without waiting.
        for (bool wait : {true, false}) {
            ProcessStart start;
            start.verb = verb;
            start.program = program;
            start.workingDirectory = dir.path();
            start.wait = wait;
            const ProcessResult result = systemProcessStarter()->run(start);
            QVERIFY(!result.started);
            QCOMPARE(result.exitCode, -1);
        }
    }
};

QTEST_GUILESS_MAIN(TestProcessStarter)
#include "tst_processstarter.moc"
