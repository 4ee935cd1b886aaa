// The temporary-folder rule as the program, the plug-in, the Inkscape extension and run.sh apply
// it: the same folder for the same environment, a private folder of the user's own when no
// variable names one (never a name in /tmp that another user could take first), refused private
// folders reported with folder and reason, and two users on one computer kept apart.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/pluginos/pluginos.h"
#include "platform/tempfolder/tempfolder.h"
#include "support/environmentguard.h"
#include "support/otherusers.h"
#include "support/readonlyfolder.h"

namespace {

const char* const kRuleVariables[] = {"TMPDIR",          "tmpdir",          "TmpDir",         "TMP",
                                      "tmp",             "Tmp",             "TEMP",           "temp",
                                      "Temp",            "XDG_RUNTIME_DIR", "xdg_runtime_dir", "XDG_CACHE_HOME",
                                      "xdg_cache_home",  "HOME"};

// One environment of the agreement table: entries "NAME=value" ("@" = the scratch folder, which
// is the working folder too; HOME is @/home unless an entry sets it, "-HOME" leaves it unset)
// and the folder every copy of the rule finds ("~" = the home folder the password database
// gives the user).
struct RuleCase
{
    const char* tag;
    QByteArrayList environment;
    QByteArray expected;
};

const QByteArray kHomeCache = "@/home/.cache/zolvane";

QVector<RuleCase> ruleCases()
{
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
        {"runtime folder missing: cache folder in the home folder", {"XDG_RUNTIME_DIR=@/missing"}, kHomeCache},
        // TMPDIR, XDG_RUNTIME_DIR and XDG_CACHE_HOME go by their exact names.
        {"tmpdir is not TMPDIR", {"tmpdir=@/a", "TMP=@/c"}, "@/c"},
        {"TmpDir alone", {"TmpDir=@/a", "XDG_RUNTIME_DIR=@/runtime"}, "@/runtime/zolvane"},
        {"xdg_runtime_dir is not XDG_RUNTIME_DIR", {"xdg_runtime_dir=@/runtime"}, kHomeCache},
        {"xdg_cache_home is not XDG_CACHE_HOME", {"xdg_cache_home=@/cache"}, kHomeCache},
        // Relative values, here naming folders of the working folder, are not used.
        {"relative TMPDIR", {"TMPDIR=a", "TMP=@/b"}, "@/b"},
        {"relative TMP and TEMP", {"TMP=b", "TEMP=./c", "XDG_RUNTIME_DIR=@/runtime"}, "@/runtime/zolvane"},
        {"relative XDG_RUNTIME_DIR", {"XDG_RUNTIME_DIR=runtime"}, kHomeCache},
        {"relative XDG_CACHE_HOME", {"XDG_CACHE_HOME=cache"}, kHomeCache},
        {"relative HOME: the password database", {"HOME=home"}, "~/.cache/zolvane"},
        // The cache folder: XDG_CACHE_HOME need not exist (made here), HOME from the password
        // database when unset, a link of the user's own in place of ~/.cache followed.
        {"XDG_CACHE_HOME", {"XDG_CACHE_HOME=@/cache/", "XDG_RUNTIME_DIR=@/missing"}, "@/cache/zolvane"},
        {"XDG_CACHE_HOME before HOME", {"XDG_CACHE_HOME=@/c", "HOME=@/a"}, "@/c/zolvane"},
        {"HOME unset: the password database", {"-HOME"}, "~/.cache/zolvane"},
        {"the user's own link as cache folder", {"HOME=@/linked"}, "@/linked/.cache/zolvane"},
        // Values the program cannot decode as file names, and line feeds that $(...) would drop,
        // count as unset; UTF-8 is used as it is.
        {"TMPDIR in UTF-8", {"TMPDIR=@/Gr\xc3\xb6\xc3\x9f" "e"}, "@/Gr\xc3\xb6\xc3\x9f" "e"},
        {"TMPDIR not UTF-8", {"TMPDIR=@/\xff", "TMP=@/b"}, "@/b"},
        {"TEMP not UTF-8", {"TEMP=@/\xff"}, kHomeCache},
        {"XDG_RUNTIME_DIR not UTF-8", {"XDG_RUNTIME_DIR=@/\xff"}, kHomeCache},
        {"XDG_CACHE_HOME not UTF-8", {"XDG_CACHE_HOME=@/\xff"}, kHomeCache},
        {"HOME not UTF-8", {"HOME=@/\xff"}, "~/.cache/zolvane"},
        {"TMPDIR ending in a line feed", {"TMPDIR=@/a\n", "TMP=@/b"}, "@/b"},
        {"TMP ending in a line feed", {"TMP=@/a\n", "TEMP=@/c"}, "@/c"},
        {"TMP with a line feed inside", {"TMP=@/a\nb", "XDG_RUNTIME_DIR=@/runtime"}, "@/runtime/zolvane"},
        {"XDG_CACHE_HOME ending in a line feed", {"XDG_CACHE_HOME=@/a\n"}, kHomeCache},
    };
}

// The entries a case sets, HOME included.
QByteArrayList caseEntries(const QByteArrayList& entries)
{
    QByteArrayList result;
    bool home = false;
    for (const QByteArray& entry : entries) {
        home = home || entry.startsWith("HOME=") || entry == "-HOME";
        if (entry != "-HOME")
            result << entry;
    }
    if (!home)
        result.prepend("HOME=@/home");
    return result;
}

// The effective user's home folder in the password database.
QByteArray passwordDatabaseHome()
{
    const struct passwd* entry = ::getpwuid(::geteuid());
    return entry ? QByteArray(entry->pw_dir) : QByteArray();
}

const char* const kScriptSource = ZOLVANE_SOURCE_DIR "/platform/tempfolder/tempfolder.sh";
const char* const kExtensionSource = ZOLVANE_SOURCE_DIR "/resources/hostfiles";

// The copies of the rule in other languages, run once over many environments: each block of
// stdin lines ended by "--" is one environment (nothing else of the rule set), each line one
// entry "NAME=value" in hexadecimal (values may hold any byte but NUL); one line out per block,
// the folder's bytes or "!" when the copy refused it. The extension's copy (Zolvane.py) takes
// the environment as its argument, decoded as Python decodes os.environ; run.sh's copy
// (tempfolder.sh) runs in a subshell that exports it.
const char* const kExtensionBatch = "import os, sys\n"
                                    "sys.path.insert(0, sys.argv[1])\n"
                                    "import Zolvane\n"
                                    "environment = {}\n"
                                    "for line in sys.stdin.buffer.read().split(b'\\n'):\n"
                                    "    if not line:\n"
                                    "        continue\n"
                                    "    if line != b'--':\n"
                                    "        name, _, value = bytes.fromhex(line.decode()).partition(b'=')\n"
                                    "        environment[os.fsdecode(name)] = os.fsdecode(value)\n"
                                    "        continue\n"
                                    "    try:\n"
                                    "        out = os.fsencode(Zolvane.temp_folder(environment))\n"
                                    "    except Zolvane.DrawingError as error:\n"
                                    "        sys.stderr.write(str(error) + '\\n')\n"
                                    "        out = b'!'\n"
                                    "    sys.stdout.buffer.write(out + b'\\n')\n"
                                    "    environment = {}\n";
const char* const kScriptBatch = "source \"$1\"\n"
                                 "entries=()\n"
                                 "while IFS= read -r line; do\n"
                                 "  if [ \"$line\" != -- ]; then\n"
                                 "    format=\n"
                                 "    while [ -n \"$line\" ]; do format+=\"\\\\x${line:0:2}\"; line=${line:2}; done\n"
                                 "    printf -v entry \"$format\"\n"
                                 "    entries+=(\"$entry\")\n"
                                 "    continue\n"
                                 "  fi\n"
                                 "  (\n"
                                 "    for entry in \"${entries[@]}\"; do export \"$entry\"; done\n"
                                 "    folder=$(temp_folder) && printf '%s\\n' \"$folder\" || echo '!'\n"
                                 "  )\n"
                                 "  entries=()\n"
                                 "done\n";

// The batch input for environments of entries "NAME=value" ("@" replaced by root).
QByteArray batchInput(const QVector<QByteArrayList>& environments, const QByteArray& root)
{
    QByteArray input;
    for (const QByteArrayList& entries : environments) {
        for (QByteArray entry : entries)
            input += entry.replace('@', root).toHex() + '\n';
        input += "--\n";
    }
    return input;
}

// Runs program with arguments in workingFolder, without the rule's variables, input on stdin;
// the lines it wrote, or none when it failed.
QByteArrayList runBatch(const QString& program, const QStringList& arguments, const QString& workingFolder,
                        const QByteArray& input, QByteArray* errors = nullptr)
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
    const QByteArray standardError = process.readAllStandardError();
    if (errors)
        *errors = standardError;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << "failed:" << standardError;
        return {};
    }
    QByteArrayList lines = process.readAllStandardOutput().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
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
// with home as the home folder, writes "orbek.zvj" there as a hand-over does (the old one
// removed, the new one created exclusively) and then tries to read, remove and replace the file
// of the other user. Never returns.
[[noreturn]] void handOverAs(uid_t uid, const std::string& home, const std::string& text, const std::string& othersFile)
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
        ::_exit(kCannotDrop);
    zvos::TempEnvironment environment = zvos::tempEnvironment(zvos::processEnvironment());
    environment.home = home;
    const zvos::TempFolder folder = zvos::resolveTempFolder(environment);
    if (!folder.ok())
        ::_exit(kFolderRefused);
    if (folder.path != home + "/.cache/zolvane")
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

int runAs(uid_t uid, const std::string& home, const std::string& text, const std::string& othersFile)
{
    const pid_t child = ::fork();
    if (child == 0)
        handOverAs(uid, home, text, othersFile);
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

// A /tmp of the calling thread's own, empty, for as long as the object lives: an empty file
// system on /tmp in a mount namespace of the thread's own, with the folders in `keep` (any of
// which may lie below /tmp) bound at their own paths again; processes started from the thread see
// the same. Afterwards /tmp is as it was for everyone. Needs root, as in CI.
class OwnTmp
{
public:
    explicit OwnTmp(const QStringList& keep)
    {
        if (!_namespace.ok())
            return;
        QVector<int> kept;
        for (const QString& folder : keep)
            kept << ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (kept.contains(-1) || ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)
            _namespace.fail("cannot mount an empty /tmp");
        for (int i = 0; i < keep.size() && _namespace.ok(); ++i) {
            const QByteArray name = QFile::encodeName(keep[i]);
            const QByteArray source = "/proc/self/fd/" + QByteArray::number(kept[i]);
            if (name.startsWith("/tmp/")
                && (!QDir().mkpath(keep[i]) || ::mount(source.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0))
                _namespace.fail("cannot bind " + keep[i]);
        }
        for (int fd : kept) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    bool ok() const { return _namespace.ok(); }
    QString reason() const { return _namespace.reason(); }

private:
    ThreadMountNamespace _namespace;
};

} // namespace

class TestTempFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QByteArray _root;
    QByteArray _home;               // the password database's home folder of the user
    bool _homeCacheThere = false;   // its .cache and .cache/zolvane before the test
    bool _homeFolderThere = false;
    QByteArrayList _extensionFolders; // per case of ruleCases(), in order
    QByteArrayList _scriptFolders;
    // The extension's folder and run.sh's script: the sources, or copies where other users do not
    // reach them.
    QString _extension;
    QString _script;

    // What a /tmp of the thread's own keeps: the scratch folder, the extension and the script.
    QStringList keptInOwnTmp() const
    {
        return {QFile::decodeName(_root), _extension, QFileInfo(_script).absolutePath()};
    }

    QByteArray expanded(QByteArray text) const
    {
        if (text.startsWith('~'))
            text = _home + text.mid(1);
        return text.replace('@', _root);
    }

    // Clears the rule's variables and sets entries ("NAME=value", "@" = the scratch folder).
    void setEnvironment(EnvironmentGuard& env, const QByteArrayList& entries)
    {
        for (const char* name : kRuleVariables)
            env.unset(name);
        for (const QByteArray& entry : entries) {
            const QByteArray text = expanded(entry);
            const int eq = text.indexOf('=');
            env.set(text.left(eq).constData(), text.mid(eq + 1));
        }
    }

    // The folder each copy of the rule finds for the entries: the program, the plug-in, the
    // extension and run.sh, in this order ("!" where one refuses).
    QByteArrayList allCopies(const QByteArrayList& entries)
    {
        EnvironmentGuard env;
        setEnvironment(env, entries);
        QByteArrayList found;
        const QString program = ::tempFolder();
        found << (program.isEmpty() ? QByteArray("!") : QFile::encodeName(program));
        zvos::LinuxPluginOs os;
        const zvos::TempFolder plugIn = os.tempFolder();
        found << (plugIn.ok() ? QByteArray::fromStdString(plugIn.path) : QByteArray("!"));
        const QByteArray input = batchInput({entries}, _root);
        found << runBatch(qEnvironmentVariable("ZOLVANE_PYTHON3", QStringLiteral("python3")),
                          {"-B", "-c", kExtensionBatch, _extension},
                          QFile::decodeName(_root), input)
                     .value(0, "<failed>");
        found << runBatch("bash", {"-c", kScriptBatch, "bash", _script}, QFile::decodeName(_root), input)
                     .value(0, "<failed>");
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        _root = QFile::encodeName(QDir(_dir.path()).canonicalPath());
        QString error;
        _extension = copyForOtherUsers(QString::fromUtf8(kExtensionSource), &error);
        QVERIFY2(!_extension.isEmpty(), qPrintable(error));
        _script = copyForOtherUsers(QString::fromUtf8(kScriptSource), &error);
        QVERIFY2(!_script.isEmpty(), qPrintable(error));
        for (const char* name : {"a", "b", "c", "runtime", "home", "linked", "linkTarget", "\xff", "a\n", "a\nb",
                                 "Gr\xc3\xb6\xc3\x9f" "e"})
            QCOMPARE(::mkdir(_root + '/' + name, 0755), 0);
        QCOMPARE(::symlink(_root + "/linkTarget", _root + "/linked/.cache"), 0);
        _home = passwordDatabaseHome();
        QVERIFY(!_home.isEmpty());
        _homeCacheThere = QFileInfo::exists(QFile::decodeName(_home + "/.cache"));
        _homeFolderThere = QFileInfo::exists(QFile::decodeName(_home + "/.cache/zolvane"));

        // The extension's and run.sh's copies of the rule over the whole table at once.
        QVector<QByteArrayList> environments;
        for (const RuleCase& c : ruleCases())
            environments << caseEntries(c.environment);
        const QByteArray input = batchInput(environments, _root);
        _extensionFolders = runBatch(qEnvironmentVariable("ZOLVANE_PYTHON3", QStringLiteral("python3")),
                                     {"-B", "-c", kExtensionBatch, _extension},
                                     QFile::decodeName(_root), input);
        _scriptFolders = runBatch("bash", {"-c", kScriptBatch, "bash", _script}, QFile::decodeName(_root), input);
        QCOMPARE(_extensionFolders.size(), ruleCases().size());
        QCOMPARE(_scriptFolders.size(), ruleCases().size());
    }

    void cleanupTestCase()
    {
        // A name QTemporaryDir cannot remove: Qt decodes it lossily.
        ::rmdir(_root + "/\xff/zolvane"); // there only when a copy took the name
        ::rmdir(_root + "/\xff");
        // The rows that use the real home folder leave nothing behind that was not there.
        if (!_homeFolderThere)
            ::rmdir(_home + "/.cache/zolvane"); // left when something else uses it meanwhile
        if (!_homeCacheThere)
            ::rmdir(_home + "/.cache");
    }

    void programAndPlugInAgree_data()
    {
        QTest::addColumn<QByteArrayList>("environment");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("index");
        const QVector<RuleCase> cases = ruleCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].tag) << caseEntries(cases[i].environment) << cases[i].expected << i;
    }

    // The program, the plug-in, the extension and run.sh find the same folder.
    void programAndPlugInAgree()
    {
        QFETCH(QByteArrayList, environment);
        QFETCH(QByteArray, expected);
        QFETCH(int, index);
        expected = expanded(expected);
        EnvironmentGuard env;
        setEnvironment(env, environment);
        const QString workingFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QFile::decodeName(_root)));
        const auto restore = qScopeGuard([&] { QDir::setCurrent(workingFolder); });
        QString problem;
        QCOMPARE(QFile::encodeName(::tempFolder(&problem)), expected);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        zvos::LinuxPluginOs os;
        const zvos::TempFolder plugIn = os.tempFolder();
        QVERIFY(plugIn.ok());
        QCOMPARE(QByteArray::fromStdString(plugIn.path), expected);
        QCOMPARE(_extensionFolders.value(index), expected);
        QCOMPARE(_scriptFolders.value(index), expected);
        if (expected.endsWith("/zolvane"))
            QCOMPARE(modeOf(QFile::decodeName(expected)), mode_t(0700));
    }

    void sharedTmpChangesNothing_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("nothing") << "";
        QTest::newRow("another user's folder") << "folder";
        QTest::newRow("another user's link to a folder of theirs") << "link";
        QTest::newRow("another user's file") << "file";
    }

    // Whatever another user puts at /tmp/zolvane-<uid>, the name an earlier rule used, no copy of
    // the rule changes its folder or refuses: each finds the cache folder in the home folder.
    void sharedTmpChangesNothing()
    {
        QFETCH(QString, planted);
        if (::geteuid() != 0)
            QSKIP("Planting another user's files in a /tmp of its own needs root.");
        OwnTmp tmp(keptInOwnTmp());
        QVERIFY2(tmp.ok(), qPrintable(tmp.reason()));
        const QByteArray name = "/tmp/zolvane-" + QByteArray::number(::geteuid());
        const uid_t other = 65534;
        if (planted == QLatin1String("folder")) {
            QCOMPARE(::mkdir(name.constData(), 0777), 0);
            QCOMPARE(::chmod(name.constData(), 0777), 0);
            QCOMPARE(::chown(name.constData(), other, other), 0);
        } else if (planted == QLatin1String("link")) {
            QCOMPARE(::mkdir("/tmp/theirs", 0777), 0);
            QCOMPARE(::chown("/tmp/theirs", other, other), 0);
            QCOMPARE(::symlink("/tmp/theirs", name.constData()), 0);
            QCOMPARE(::lchown(name.constData(), other, other), 0);
        } else if (planted == QLatin1String("file")) {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            QVERIFY(fd >= 0);
            ::close(fd);
            QCOMPARE(::chown(name.constData(), other, other), 0);
        }
        struct stat before;
        const bool there = ::lstat(name.constData(), &before) == 0;
        QCOMPARE(there, !planted.isEmpty());
        const QByteArray expected = _root + "/home/.cache/zolvane";
        QCOMPARE(allCopies({"HOME=@/home"}), (QByteArrayList{expected, expected, expected, expected}));
        struct stat after;
        QCOMPARE(::lstat(name.constData(), &after) == 0, there);
        if (there) {
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_uid, before.st_uid);
        }
        if (planted == QLatin1String("link"))
            QVERIFY(QDir("/tmp/theirs").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    }

    void privateFolderIsCreatedClosed()
    {
        EnvironmentGuard env;
        QTemporaryDir runtime;
        setEnvironment(env, {"XDG_RUNTIME_DIR=" + QFile::encodeName(runtime.path())});
        const mode_t saved = ::umask(0);
        const QString folder = ::tempFolder();
        ::umask(saved);
        QCOMPARE(folder, runtime.path() + "/zolvane");
        QCOMPARE(modeOf(folder), mode_t(0700));
        // Used again as it is.
        QCOMPARE(::tempFolder(), folder);
    }

    void cacheFolderIsCreatedClosed_data()
    {
        QTest::addColumn<int>("copy"); // index in the result of allCopies
        QTest::newRow("program") << 0;
        QTest::newRow("plug-in") << 1;
        QTest::newRow("extension") << 2;
        QTest::newRow("run.sh") << 3;
    }

    // A missing ~/.cache is made with mode 0700 by each copy, whatever the umask, and so is the
    // folder in it.
    void cacheFolderIsCreatedClosed()
    {
        QFETCH(int, copy);
        QTemporaryDir home;
        const QByteArray folder = QFile::encodeName(home.path()) + "/.cache/zolvane";
        const mode_t saved = ::umask(0);
        EnvironmentGuard env;
        setEnvironment(env, {"HOME=" + QFile::encodeName(home.path())});
        const QByteArray input = batchInput({{"HOME=" + QFile::encodeName(home.path())}}, _root);
        QByteArray made;
        if (copy == 0) {
            made = QFile::encodeName(::tempFolder());
        } else if (copy == 1) {
            zvos::LinuxPluginOs os;
            made = QByteArray::fromStdString(os.tempFolder().path);
        } else if (copy == 2) {
            made = runBatch(qEnvironmentVariable("ZOLVANE_PYTHON3", QStringLiteral("python3")),
                            {"-B", "-c", kExtensionBatch, _extension},
                            QFile::decodeName(_root), input)
                       .value(0);
        } else {
            made = runBatch("bash", {"-c", kScriptBatch, "bash", _script}, QFile::decodeName(_root), input)
                       .value(0);
        }
        ::umask(saved);
        QCOMPARE(made, folder);
        QCOMPARE(modeOf(home.path() + "/.cache"), mode_t(0700));
        QCOMPARE(modeOf(home.path() + "/.cache/zolvane"), mode_t(0700));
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
        QTest::newRow("cache folder's parent missing") << "no parent" << "konnte nicht angelegt werden: ";
        QTest::newRow("another user's link as cache folder")
            << "others link" << "der Ordner darüber ist eine symbolische Verknüpfung eines anderen Benutzers.";
    }

    void refusedPrivateFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir runtime;
        QString base = runtime.path();
        QByteArray variable = "XDG_RUNTIME_DIR=";
        QString folder = base + "/zolvane";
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
        } else if (kind == QLatin1String("no parent")) {
            variable = "XDG_CACHE_HOME=";
            base += "/missing/cache";   // only the cache folder itself is made
        } else if (kind == QLatin1String("others link")) {
            if (::geteuid() != 0)
                QSKIP("Handing a link to another user needs root.");
            QVERIFY(QDir(base).mkdir("theirs"));
            QVERIFY(::chown(QFile::encodeName(base + "/theirs").constData(), 65534, 65534) == 0);
            QVERIFY(QFile::link(base + "/theirs", base + "/cache"));
            QVERIFY(::lchown(QFile::encodeName(base + "/cache").constData(), 65534, 65534) == 0);
            variable = "XDG_CACHE_HOME=";
            base += "/cache";
        } else {
            base = QStringLiteral("/proc"); // a folder in which nothing can be created
        }
        const QString expectedFolder = base + "/zolvane";
        EnvironmentGuard env;
        setEnvironment(env, {variable + QFile::encodeName(base)});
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
        script.start("bash", {"-c", "source \"$1\" && temp_folder", "bash", _script});
        QVERIFY(script.waitForFinished(30000));
        QCOMPARE(script.exitCode(), 1);
        QCOMPARE(script.readAllStandardOutput(), QByteArray());
        QVERIFY(QString::fromLocal8Bit(script.readAllStandardError()).contains(expectedFolder));
        if (kind == QLatin1String("link"))
            QCOMPARE(modeOf(base + "/mine"), mode_t(0700));
        if (kind == QLatin1String("open"))
            QCOMPARE(modeOf(folder), mode_t(0755));
        if (kind == QLatin1String("others link"))
            QVERIFY(QDir(runtime.path() + "/theirs").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        if (kind == QLatin1String("no parent"))
            QVERIFY(!QFileInfo::exists(runtime.path() + "/missing"));
    }

    // A user whom neither HOME nor the password database gives a home folder has no private
    // folder: every copy says so instead of guessing one.
    void noHomeFolder()
    {
        if (::geteuid() != 0)
            QSKIP("Acting as a user without a password entry needs root.");
        uid_t stranger = 54321;
        while (::getpwuid(stranger))
            ++stranger;
        EnvironmentGuard env;
        setEnvironment(env, {});
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(stranger) != 0 || ::setuid(stranger) != 0)
                ::_exit(2);
            const zvos::TempFolder folder = zvos::resolveTempFolder(zvos::tempEnvironment(zvos::processEnvironment()));
            ::_exit(folder.check.problem == zvos::FolderProblem::NoHomeFolder && folder.path.empty() ? 0 : 1);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(tempFolderProblemText(QString(), zvos::FolderProblem::NoHomeFolder, 0),
                 QStringLiteral("Der temporäre Ordner kann nicht bestimmt werden: weder HOME noch die "
                                "Benutzerdatenbank nennt einen Persönlichen Ordner."));
        const QString user = QString::number(stranger);
        const QStringList asStranger{"--reuid=" + user, "--regid=" + user, "--clear-groups", "--"};
        const QByteArray input = batchInput({{"HOME=relative"}}, _root);
        QByteArray errors;
        QCOMPARE(runBatch("setpriv",
                          asStranger + QStringList{qEnvironmentVariable("ZOLVANE_PYTHON3", QStringLiteral("python3")), "-B",
                                                   "-c", kExtensionBatch, _extension},
                          "/", input, &errors),
                 QByteArrayList{"!"});
        QVERIFY2(errors.contains("kann nicht bestimmt werden"), errors.constData());
        QCOMPARE(runBatch("setpriv", asStranger + QStringList{"bash", "-c", kScriptBatch, "bash", _script}, "/",
                          input, &errors),
                 QByteArrayList{"!"});
        QVERIFY2(errors.contains("cannot be determined"), errors.constData());
    }

    // Two users hand over alternately with no variable set, each through the rule, with their
    // homes side by side: neither blocks the other, and neither can read, remove or replace the
    // other's file; what one of them makes at the other's old folder in /tmp changes nothing.
    void twoUsersHandOverAlternately()
    {
        if (::geteuid() != 0)
            QSKIP("Acting as two other users needs root.");
        OwnTmp tmp(keptInOwnTmp());
        QVERIFY2(tmp.ok(), qPrintable(tmp.reason()));
        char scratchTemplate[] = "/tmp/zolvane-test-XXXXXX";
        QVERIFY(::mkdtemp(scratchTemplate));
        const std::string shared = scratchTemplate;
        QCOMPARE(::chmod(shared.c_str(), 0755), 0);

        EnvironmentGuard env;
        setEnvironment(env, {});
        const uid_t first = 65534;
        const uid_t second = 65533;
        const auto homeOf = [&](uid_t uid) { return shared + "/home" + std::to_string(uid); };
        for (uid_t uid : {first, second}) {
            QCOMPARE(::mkdir(homeOf(uid).c_str(), 0755), 0);
            QCOMPARE(::chown(homeOf(uid).c_str(), uid, uid), 0);
        }
        const std::string firstFile = homeOf(first) + "/.cache/zolvane/orbek.zvj";
        const std::string secondFile = homeOf(second) + "/.cache/zolvane/orbek.zvj";

        QCOMPARE(runAs(first, homeOf(first), "first 1", std::string()), int(kHandedOver));
        QCOMPARE(runAs(second, homeOf(second), "second 1", firstFile), int(kHandedOver));
        QCOMPARE(runAs(first, homeOf(first), "first 2", secondFile), int(kHandedOver));
        QCOMPARE(runAs(second, homeOf(second), "second 2", firstFile), int(kHandedOver));

        QCOMPARE(readAll(QString::fromStdString(firstFile)), QByteArray("first 2"));
        QCOMPARE(readAll(QString::fromStdString(secondFile)), QByteArray("second 2"));
        for (uid_t uid : {first, second}) {
            const QString folder = QString::fromStdString(homeOf(uid) + "/.cache/zolvane");
            QCOMPARE(modeOf(folder), mode_t(0700));
            QCOMPARE(modeOf(QString::fromStdString(homeOf(uid) + "/.cache")), mode_t(0700));
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList{"orbek.zvj"});
        }

        // A folder the first user makes under the second user's name in /tmp is never looked at.
        const std::string planted = "/tmp/zolvane-" + std::to_string(second);
        QCOMPARE(::mkdir(planted.c_str(), 0700), 0);
        QCOMPARE(::chown(planted.c_str(), first, first), 0);
        QCOMPARE(runAs(second, homeOf(second), "second 3", std::string()), int(kHandedOver));
        QCOMPARE(readAll(QString::fromStdString(secondFile)), QByteArray("second 3"));
    }
};

QTEST_GUILESS_MAIN(TestTempFolder)
#include "tst_tempfolder.moc"
