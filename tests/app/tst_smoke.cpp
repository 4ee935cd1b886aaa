// The program itself, started as a process in every mode; its test hook closes the windows and
// writes boxes and closed windows to stderr.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

namespace {

QString sandbox(const char* name)
{
    return QDir::cleanPath(qEnvironmentVariable(name));
}

void emptyFolder(const QString& path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestSmoke : public QObject
{
    Q_OBJECT

private slots:
    void modes_data();
    void modes();
};

void TestSmoke::modes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("first start") << QStringList() << "" << 0;
    QTest::newRow("cut") << QStringList{"/cut"} << "sample" << 0;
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
    emptyFolder(appData);
    emptyFolder(temp);
    emptyFolder(config);
    emptyFolder(temp + "/programs");

    const QByteArray state = "[State]\r\n";
    if (setup == "sample")
        QVERIFY(QFile::copy(QStringLiteral(ZOLVANE_SAMPLE), temp + "/orbek.zvj"));
    if (setup == "svg") {
        writeFile(temp + "/orbek.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"m 1,1 l 5,0 0,5 z\"/></svg>");
        writeFile(config + "/inkscape/preferences.xml", "<inkscape><group pathstring_format=\"1\"/></inkscape>");
    }
    if (setup == "ini")
        writeFile(userFolder + "/Zolvane.ini", state);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZOLVANE_AUTOCLOSE_MS", "500");
    env.insert("QT_LOGGING_RULES", "zolvane.*.debug=true");
    // The installer searches nothing.
    for (const char* root : {"PROGRAMFILES", "PROGRAMFILES(X86)", "PROGRAMW6432"})
        env.insert(root, temp + "/programs");
    env.remove("ZOLVANE_PROGRAM");
    env.remove("TEMP");
    env.remove("TMP");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("ZOLVANE_PROGRAM"), arguments);
    QVERIFY(process.waitForStarted());
    QVERIFY2(process.waitForFinished(60000), "the program did not end");
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == exitCode, qPrintable(QString::number(process.exitCode()) + "\n" + err));

    const QStringList lines = err.split('\n');
    const int boxes = lines.filter(QRegularExpression("^BOX ")).size();
    const QStringList closes = lines.filter(QRegularExpression("^CLOSE "));
    const QString tag = QTest::currentDataTag();

    if (tag == "first start") {
        for (const char* name : {"ZolvanePresets.xml", "1000.txt", "2000.txt", "3000.txt", "Zolvane.ini"})
            QVERIFY2(QFile::exists(userFolder + "/" + name), name);
        QCOMPARE(closes.size(), 1);
    } else if (tag.startsWith("cut with") && setup == "sample") {
        QVERIFY2(lines.filter("Filename: " + temp + "/orbek.zvj").size() == 1, qPrintable(err));
    } else if (tag == "cut") {
        QVERIFY2(lines.filter("Filename: " + temp + "/orbek.zvj").size() == 1, qPrintable(err));
    } else if (tag == "cut without file") {
        QCOMPARE(boxes, 1);
        QCOMPARE(closes.size(), 0);
    } else if (tag == "cut with relative svg") {
        QCOMPARE(lines.filter(QRegularExpression("^BOX Hinweis \\| ")).size(), 1);
        QCOMPARE(closes.size(), 0);
    } else if (tag == "marks") {
        QVERIFY2(closes.contains("CLOSE Konfiguration der Passermarken"), qPrintable(err));
        QCOMPARE(readFile(userFolder + "/Zolvane.ini"), state);
    }
}

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
