// The temporary-folder rule as the program, the plug-in, the Inkscape extension and run.sh apply
// it: the same folder for the same environment, a private folder of the user's own when no
// variable names one, refused private folders reported with folder and reason, and two users on
// one computer kept apart.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/pluginos/pluginos.h"
#include "platform/tempfolder/tempfolder.h"
#include "support/environmentguard.h"

namespace {

const char* const kRuleVariables[] = {"TMPDIR", "tmpdir", "TmpDir", "TMP", "tmp", "Tmp", "TEMP",
                                      "temp",   "Temp",   "XDG_RUNTIME_DIR", "xdg_runtime_dir"};

// One environment of the agreement table: entries "NAME=value" ("@" = the scratch folder, which
// is the working folder too) and the folder every copy of the rule finds.
struct RuleCase
{
    const char* tag;
    QStringList environment;
    QString expected;
};

QVector<RuleCase> ruleCases()
{
    const QString perUser = QStringLiteral("/tmp/zolvane-%1").arg(::geteuid());
    return {
        {"TMPDIR", {"TMPDIR=@/a/", "TMP=@/b", "TEMP=@/c"}, "@/a"},
        {"TMP", {"TMP=@/b", "TEMP=@/c"}, "@/b"},
        {"TEMP", {"TEMP=@/c"}, "@/c"},
        {"Temp and TEMP: the exact spelling", {"Temp=@/a", "TEMP=@/c"}, "@/c"},
        {"Temp alone", {"Temp=@/a"}, "@/a"},
        {"tmp and Tmp: the first in sorted order", {"tmp=@/b", "Tmp=@/a"}, "@/a"},
        {"empty counts as unset", {"TMPDIR=", "TMP=@/b"}, "@/b"},
        {"missing folder skipped", {"TMPDIR=@/missing", "TMP=@/b/file", "TEMP=@/c"}, "@/c"},
        {"runtime folder", {"XDG_RUNTIME_DIR=@/runtime/"}, "@/runtime/zolvane"},
        {"runtime folder missing: per-user folder in /tmp", {"XDG_RUNTIME_DIR=@/missing"}, perUser},
        // TMPDIR and XDG_RUNTIME_DIR go by their exact names.
        {"tmpdir is not TMPDIR", {"tmpdir=@/a", "TMP=@/c"}, "@/c"},
        {"TmpDir alone", {"TmpDir=@/a", "XDG_RUNTIME_DIR=@/runtime"}, "@/runtime/zolvane"},
        {"xdg_runtime_dir is not XDG_RUNTIME_DIR", {"xdg_runtime_dir=@/runtime"}, perUser},
        // Relative values, here naming folders of the working folder, are not used.
        {"relative TMPDIR", {"TMPDIR=a", "TMP=@/b"}, "@/b"},
        {"relative TMP and TEMP", {"TMP=b", "TEMP=./c", "XDG_RUNTIME_DIR=@/runtime"}, "@/runtime/zolvane"},
        {"relative XDG_RUNTIME_DIR", {"XDG_RUNTIME_DIR=runtime"}, perUser},
    };
}

const char* const kScriptCopy = ZOLVANE_SOURCE_DIR "/platform/tempfolder/tempfolder.sh";

// The copies of the rule in other languages, run once over many environments: each block of
// stdin lines "NAME=value" ended by "--" is one environment (nothing else of the rule set); one
// line out per block, the folder or "!" when the copy refused it. The extension's copy
// (Zolvane.py) takes the environment as its argument; run.sh's copy (tempfolder.sh) runs in a
// subshell that exports it.
const char* const kExtensionBatch = "import sys\n"
                                    "sys.path.insert(0, sys.argv[1])\n"
                                    "import Zolvane\n"
                                    "environment = {}\n"
                                    "for line in sys.stdin.read().splitlines():\n"
                                    "    if line != '--':\n"
                                    "        name, _, value = line.partition('=')\n"
                                    "        environment[name] = value\n"
                                    "        continue\n"
                                    "    try:\n"
                                    "        print(Zolvane.temp_folder(environment))\n"
                                    "    except Zolvane.DrawingError:\n"
                                    "        print('!')\n"
                                    "    environment = {}\n";
const char* const kScriptBatch = "source \"$1\"\n"
                                 "entries=()\n"
                                 "while IFS= read -r line; do\n"
                                 "  if [ \"$line\" != -- ]; then entries+=(\"$line\"); continue; fi\n"
                                 "  (\n"
                                 "    for entry in \"${entries[@]}\"; do export \"$entry\"; done\n"
                                 "    folder=$(temp_folder) && printf '%s\\n' \"$folder\" || echo '!'\n"
                                 "  )\n"
                                 "  entries=()\n"
                                 "done\n";

// Runs program with arguments in workingFolder, without the rule's variables, input on stdin;
// the lines it wrote, or none when it failed.
QStringList runBatch(const QString& program, const QStringList& arguments, const QString& workingFolder,
                     const QByteArray& input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : kRuleVariables)
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << "failed:" << process.readAllStandardError();
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

mode_t modeOf(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Exit codes of a hand-over run as another user.
enum HandOverCode {
    kHandedOver = 0,
    kCannotDrop = 10,
    kFolderRefused,
    kWrongFolder,
    kCannotWrite,
    kReadOthers,
    kReplacedOthers,
};

// In a child process: becomes uid (and the same gid), finds the temporary folder by the rule
// with sharedRoot in place of /tmp, writes "orbek.zvj" there as a hand-over does (the old one
// removed, the new one created exclusively) and then tries to read, remove and replace the file
// of the other user. Never returns.
[[noreturn]] void handOverAs(uid_t uid, const std::string& sharedRoot, const std::string& text,
                             const std::string& othersFile)
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
        ::_exit(kCannotDrop);
    const zvos::TempFolder folder =
        zvos::resolveTempFolder(zvos::tempEnvironment(zvos::processEnvironment()), sharedRoot);
    if (!folder.ok())
        ::_exit(kFolderRefused);
    if (folder.path != sharedRoot + "/zolvane-" + std::to_string(uid))
        ::_exit(kWrongFolder);
    const std::string file = folder.path + "/orbek.zvj";
    if (::unlink(file.c_str()) != 0 && errno != ENOENT)
        ::_exit(kCannotWrite);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::close(fd) != 0)
        ::_exit(kCannotWrite);
    if (!othersFile.empty()) {
        if (::open(othersFile.c_str(), O_RDONLY) >= 0)
            ::_exit(kReadOthers);
        if (::unlink(othersFile.c_str()) == 0)
            ::_exit(kReplacedOthers);
        const std::string beside = othersFile.substr(0, othersFile.rfind('/')) + "/orbek.new";
        if (::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600) >= 0)
            ::_exit(kReplacedOthers);
    }
    ::_exit(kHandedOver);
}

int runAs(uid_t uid, const std::string& sharedRoot, const std::string& text, const std::string& othersFile)
{
    const pid_t child = ::fork();
    if (child == 0)
        handOverAs(uid, sharedRoot, text, othersFile);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestTempFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QString _root;
    QStringList _extensionFolders; // per case of ruleCases(), in order
    QStringList _scriptFolders;

    // Clears the rule's variables and sets entries ("NAME=value", "@" = the scratch folder).
    void setEnvironment(EnvironmentGuard& env, const QStringList& entries)
    {
        for (const char* name : kRuleVariables)
            env.unset(name);
        for (QString entry : entries) {
            entry.replace('@', _root);
            const int eq = entry.indexOf('=');
            env.set(entry.left(eq).toLocal8Bit().constData(), entry.mid(eq + 1).toLocal8Bit());
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        _root = QDir(_dir.path()).canonicalPath();
        for (const char* name : {"a", "b", "c", "runtime"})
            QVERIFY(QDir(_root).mkdir(name));

        // The extension's and run.sh's copies of the rule over the whole table at once.
        QByteArray input;
        for (const RuleCase& c : ruleCases())
            input += QString(c.environment.join('\n') + "\n--\n").replace('@', _root).toLocal8Bit();
        const QString perUser = QStringLiteral("/tmp/zolvane-%1").arg(::geteuid());
        const bool perUserThere = QFileInfo::exists(perUser);
        _extensionFolders = runBatch(qEnvironmentVariable("ZOLVANE_PYTHON3", QStringLiteral("python3")),
                                     {"-B", "-c", kExtensionBatch, ZOLVANE_SOURCE_DIR "/resources/hostfiles"}, _root, input);
        _scriptFolders = runBatch("bash", {"-c", kScriptBatch, "bash", kScriptCopy}, _root, input);
        if (!perUserThere)
            QDir().rmdir(perUser); // programAndPlugInAgree watches the program create it
        QCOMPARE(_extensionFolders.size(), ruleCases().size());
        QCOMPARE(_scriptFolders.size(), ruleCases().size());
    }

    void programAndPlugInAgree_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("index");
        const QVector<RuleCase> cases = ruleCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].tag) << cases[i].environment << cases[i].expected << i;
    }

    // The program, the plug-in, the extension and run.sh find the same folder.
    void programAndPlugInAgree()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, expected);
        QFETCH(int, index);
        expected.replace('@', _root);
        EnvironmentGuard env;
        setEnvironment(env, environment);
        const QString workingFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(_root));
        const auto restore = qScopeGuard([&] { QDir::setCurrent(workingFolder); });
        if (expected.startsWith(QLatin1String("/tmp/")) && !QFileInfo::exists(expected)) {
            // The real per-user folder: created by the rule, removed again by the test.
            QCOMPARE(::tempFolder(), expected);
            QCOMPARE(modeOf(expected), mode_t(0700));
            QDir().rmdir(expected); // left when something else uses it meanwhile
        }
        QString problem;
        QCOMPARE(::tempFolder(&problem), expected);
        QVERIFY(problem.isEmpty());
        zvos::LinuxPluginOs os;
        const zvos::TempFolder plugIn = os.tempFolder();
        QVERIFY(plugIn.ok());
        QCOMPARE(QString::fromStdString(plugIn.path), expected);
        QCOMPARE(_extensionFolders.value(index), expected);
        QCOMPARE(_scriptFolders.value(index), expected);
    }

    void privateFolderIsCreatedClosed()
    {
        EnvironmentGuard env;
        QTemporaryDir runtime;
        setEnvironment(env, {QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()});
        const mode_t saved = ::umask(0);
        const QString folder = ::tempFolder();
        ::umask(saved);
        QCOMPARE(folder, runtime.path() + "/zolvane");
        QCOMPARE(modeOf(folder), mode_t(0700));
        // Used again as it is.
        QCOMPARE(::tempFolder(), folder);
    }

    void refusedPrivateFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("symbolic link") << "link" << "er ist eine symbolische Verknüpfung.";
        QTest::newRow("file in its place") << "file" << "an seiner Stelle liegt eine Datei.";
        QTest::newRow("open to others") << "open" << "andere Benutzer haben Zugriff darauf.";
        QTest::newRow("another user's") << "other" << "er gehört einem anderen Benutzer.";
        QTest::newRow("cannot be created") << "create" << "konnte nicht angelegt werden: ";
    }

    void refusedPrivateFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir runtime;
        QString base = runtime.path();
        const QString folder = base + "/zolvane";
        const QByteArray native = QFile::encodeName(folder);
        if (kind == QLatin1String("link")) {
            QVERIFY(QDir(base).mkdir("mine"));
            QVERIFY(::chmod(QFile::encodeName(base + "/mine").constData(), 0700) == 0);
            QVERIFY(QFile::link(base + "/mine", folder));
        } else if (kind == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("open")) {
            QVERIFY(QDir(base).mkdir("zolvane"));
            QVERIFY(::chmod(native.constData(), 0755) == 0);
        } else if (kind == QLatin1String("other")) {
            if (::geteuid() != 0)
                QSKIP("Handing a folder to another user needs root.");
            QVERIFY(QDir(base).mkdir("zolvane"));
            QVERIFY(::chmod(native.constData(), 0700) == 0);
            QVERIFY(::chown(native.constData(), 65534, 65534) == 0);
        } else {
            base = QStringLiteral("/proc"); // a folder in which nothing can be created
        }
        const QString expectedFolder = base + "/zolvane";
        EnvironmentGuard env;
        setEnvironment(env, {QStringLiteral("XDG_RUNTIME_DIR=") + base});
        QString problem;
        QCOMPARE(::tempFolder(&problem), QString());
        QVERIFY2(problem.startsWith(QStringLiteral("Der temporäre Ordner %1 ").arg(expectedFolder)), qPrintable(problem));
        QVERIFY2(problem.contains(reason), qPrintable(problem));
        zvos::LinuxPluginOs os;
        const zvos::TempFolder plugIn = os.tempFolder();
        QVERIFY(!plugIn.ok());
        QCOMPARE(QString::fromStdString(plugIn.path), expectedFolder);
        // run.sh's copy refuses it too, naming it (the extension's: tst_inkscapehandover).
        QProcess script;
        script.start("bash", {"-c", "source \"$1\" && temp_folder", "bash", kScriptCopy});
        QVERIFY(script.waitForFinished(30000));
        QCOMPARE(script.exitCode(), 1);
        QCOMPARE(script.readAllStandardOutput(), QByteArray());
        QVERIFY(QString::fromLocal8Bit(script.readAllStandardError()).contains(expectedFolder));
        if (kind == QLatin1String("link"))
            QCOMPARE(modeOf(base + "/mine"), mode_t(0700));
        if (kind == QLatin1String("open"))
            QCOMPARE(modeOf(folder), mode_t(0755));
    }

    // Two users hand over alternately with no variable set, each through the rule, in a sticky
    // folder that everyone may write to (the part /tmp plays): neither blocks the other, and
    // neither can read, remove or replace the other's file.
    void twoUsersHandOverAlternately()
    {
        if (::geteuid() != 0)
            QSKIP("Acting as two other users needs root.");
        char scratchTemplate[] = "/tmp/zolvane-test-XXXXXX";
        QVERIFY(::mkdtemp(scratchTemplate));
        const std::string shared = scratchTemplate;
        const auto cleanup = qScopeGuard([&] { QDir(QString::fromStdString(shared)).removeRecursively(); });
        QCOMPARE(::chmod(shared.c_str(), 01777), 0);

        EnvironmentGuard env;
        setEnvironment(env, {});
        const uid_t first = 65534;
        const uid_t second = 65533;
        const std::string firstFile = shared + "/zolvane-" + std::to_string(first) + "/orbek.zvj";
        const std::string secondFile = shared + "/zolvane-" + std::to_string(second) + "/orbek.zvj";

        QCOMPARE(runAs(first, shared, "first 1", std::string()), int(kHandedOver));
        QCOMPARE(runAs(second, shared, "second 1", firstFile), int(kHandedOver));
        QCOMPARE(runAs(first, shared, "first 2", secondFile), int(kHandedOver));
        QCOMPARE(runAs(second, shared, "second 2", firstFile), int(kHandedOver));

        QCOMPARE(readAll(QString::fromStdString(firstFile)), QByteArray("first 2"));
        QCOMPARE(readAll(QString::fromStdString(secondFile)), QByteArray("second 2"));
        for (uid_t uid : {first, second}) {
            const QString folder = QString::fromStdString(shared + "/zolvane-" + std::to_string(uid));
            QCOMPARE(modeOf(folder), mode_t(0700));
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList{"orbek.zvj"});
        }

        // A folder planted under the second user's name is never used by that user.
        QCOMPARE(runAs(second, shared, "second 3", std::string()), int(kHandedOver));
        const std::string planted = shared + "/zolvane-" + std::to_string(second);
        QVERIFY(QDir(QString::fromStdString(planted)).removeRecursively());
        QCOMPARE(::mkdir(planted.c_str(), 0700), 0);
        QCOMPARE(::chown(planted.c_str(), first, first), 0);
        QCOMPARE(runAs(second, shared, "second 4", std::string()), int(kFolderRefused));
    }
};

QTEST_GUILESS_MAIN(TestTempFolder)
#include "tst_tempfolder.moc"
