// Start-up: modes, per-user files, transfer-file pick and reading, the drawing program's
// preferences, the registration-mark mode and the installer's language.

#include "app/buildsettings.h"
#include "app/passermarkendialog.h"
#include "app/startup.h"
#include "app/translators.h"
#include "model/inputguard.h"
#include "model/presetsxml.h"
#include "model/transfertext.h"
#include "model/zolvanepresets.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "plugin/transferwriter.h"
#include "platform/pluginos/pluginos.h"
#include "support/environmentguard.h"
#include "support/filesizelimit.h"
#include "support/otherusers.h"
#include "support/recordingmessageservice.h"
#include "support/recordingplatform.h"
#include "support/smalldisk.h"
#include "support/transfertextfiles.h"
#include "support/virtualclock.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first. A failed open names the path and returns from this helper.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", which differs from any content the tests
    // write.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A file that starts with head and is size bytes long, the rest a hole (no disk space used).
void makeSparse(const QString& path, const QByteArray& head, qint64 size)
{
    // The head is written as a normal file, and resize then extends it with zero bytes to the full
    // size, so readers see the head first.
    writeFile(path, head);
    QFile file(path);
    QVERIFY(file.resize(size));
}

void setModified(const QString& path, time_t seconds)
{
    // Sets both access and modification time to the given seconds since the epoch. newestPick uses
    // small values such as 100 and 101, so only their order matters.
    struct utimbuf times = {seconds, seconds};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// Records the title of every top-level window that is shown and, once it has shown, the text of
// its cancel button (marks dialog), of its load button (main window), of its button box's
// buttons (installer) and of the Yes button of a question box; then closes it.
class WindowCloser : public QObject
{
public:
    // The filter watches the whole application, so every window shown during the closer's lifetime
    // is recorded, whichever run opened it. Tests put a closer in a block to keep one run's
    // windows apart from the next run's.
    WindowCloser() { qApp->installEventFilter(this); }
    ~WindowCloser() override { qApp->removeEventFilter(this); }

    QStringList titles;
    QStringList cancelTexts;
    QStringList loadTexts;
    QStringList buttonBoxTexts;
    QStringList yesTexts;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The title is recorded on the Show event. The close is queued with the widget as context,
        // so it runs once control is back in an event loop, after the window has shown, and it is
        // dropped if the widget is deleted first. Returning false lets every event through
        // unchanged.
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            if (widget->isWindow()) {
                titles << widget->windowTitle();
                QTimer::singleShot(0, widget, [this, widget] { recordAndClose(widget); });
            }
        }
        return false;
    }

private:
    void recordAndClose(QWidget* widget)
    {
        // Buttons are looked up by object name, so only windows that have such children add to
        // cancelTexts and loadTexts; the first QDialogButtonBox found supplies buttonBoxTexts.
        if (auto* cancel = widget->findChild<QPushButton*>(QStringLiteral("pushButtonCancel")))
            cancelTexts << cancel->text();
        if (auto* load = widget->findChild<QPushButton*>(QStringLiteral("btnLoad")))
            loadTexts << load->text();
        if (auto* box = widget->findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons())
                buttonBoxTexts << button->text();
        }
        // A question box built here only to read the Yes text the framework's translation gives
        // while this window is open. It is never shown, so it never reaches the filter.
        QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        yesTexts << question.button(QMessageBox::Yes)->text();
        // Closing stands for the user's close, which the marks dialog and the Corel mode treat as
        // a cancel.
        widget->close();
    }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void modes_data();
    void modes();

    void newestPick_data();
    void newestPick();
    void candidatesWithoutTempOrTmp();
    void refusedCandidates();
    void pluginWritesToACandidate_data();
    void pluginWritesToACandidate();
    void cutModeWithRefusedTempFolder_data();
    void cutModeWithRefusedTempFolder();

    void linesOfTransferAndDataFile();
    void svgIsOneElement();
    void dataFileRefusedWhenLinked();

    void missingTransferFile();
    void transferNameTaken_data();
    void transferNameTaken();
    void transferFileTooLarge_data();
    void transferFileTooLarge();
    void transferFileWithTooManyElements();
    void transferFileOverAKindLimit_data();
    void transferFileOverAKindLimit();
    void transferFileWithinTheKindLimits();
    void svgTransferFileOverALimit();
    void svgTransferFileNestedTooDeeply_data();
    void svgTransferFileNestedTooDeeply();
    void svgTransferFileRefusedBeforeItIsParsed_data();
    void svgTransferFileRefusedBeforeItIsParsed();

    void inkscape_data();
    void inkscape();
    void inkscapeFiles_data();
    void inkscapeFiles();
    void collectDomNodesInPreOrder();

    void copyNeedsAllFiveBesideTheProgram();
    void copyCreatesTheFolder();
    void copyKeepsUserFiles();

    void marksModeShowsGermanDialogWithoutPresets();
    void marksHandOffWhileTheWindowExists();
    void marksHandOffNotWritten_data();
    void marksHandOffNotWritten();
    void marksHandOffKeepsAReadOnlyFile();
    void corelArguments_data();
    void corelArguments();
    void corelModeStartsTheProgram();

    void everyModeSpeaksTheStoredLanguage_data();
    void everyModeSpeaksTheStoredLanguage();
    void presetsComplaintSpeaksTheStoredLanguage_data();
    void presetsComplaintSpeaksTheStoredLanguage();

    void damagedSettingsFileIsToldOnce_data();
    void damagedSettingsFileIsToldOnce();
    void settingsFileThatIsNoRegularFileIsTold_data();
    void settingsFileThatIsNoRegularFileIsTold();
    void settingsFileOverTheLimitIsSetAside();
    void settingsRepairOnAFullDiskSaysWhy();
    void unreadableSettingsFileIsTold();

private:
    // A program folder holding the five settings files (and, when asked, the .qm files).
    QString programFolder(bool withTranslations = false);
    int startup(const QStringList& arguments);

    SharedTempDir _dir;   // root runs parts as another user, who reaches what lies here
    // Passed to start-up as its sleeper, so every requested wait is recorded in sleeps() and no
    // real time passes.
    VirtualClock _clock;
    // Passed to start-up as its process starter; starts() lists every program start-up asked to
    // run.
    RecordingProcessStarter _starter;
    // Recreated in init for each test, so count() and calls() hold only that test's boxes, in the
    // order they were shown.
    RecordingMessageService* _boxes = nullptr;
    // Created in init and deleted in cleanup, which restores every variable listed at its
    // creation.
    EnvironmentGuard* _env = nullptr;
    // Set in init to a path under the per-test folder; the folder is only made and filled by
    // programFolder().
    QString _programFolder;
};

void TestStartup::initTestCase()
{
    // Logging from the zolvane categories is switched off to keep the test log short. The
    // organisation and application names must match the ones start-up sets, so that a plain
    // QSettings() here reads and writes the same store as start-up.
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    QVERIFY2(_dir.isValid(), qPrintable(_dir.errorString()));
    // The settings scope start-up sets.
    QCoreApplication::setOrganizationName(QStringLiteral(ZOLVANE_ORGANIZATION_NAME));
    QCoreApplication::setOrganizationDomain(QStringLiteral(ZOLVANE_ORGANIZATION_DOMAIN));
    QCoreApplication::setApplicationName(QStringLiteral("Zolvane"));
}

void TestStartup::init()
{
    // Every variable that the temporary-folder search reads is saved for restoring. TEMP and TMP
    // are unset so that each test starts with the per-test TMPDIR as its only temporary folder.
    _env = new EnvironmentGuard{"TEMP", "TMP", "Temp", "Tmp", "APPDATA", "TMPDIR", "XDG_RUNTIME_DIR"};
    _env->unset("TEMP");
    _env->unset("TMP");
    // Fresh per-user and temporary folders for every test.
    static int n = 0;
    // The counter gives each test its own numbered folder under _dir, such as 1, 2, 3 and so on,
    // so one test's files never show up in another.
    const QString root = _dir.filePath(QString::number(++n));
    QDir().mkpath(root + "/appdata");
    QDir().mkpath(root + "/tmp");
    _env->set("APPDATA", QFile::encodeName(root + "/appdata"));
    _env->set("TMPDIR", QFile::encodeName(root + "/tmp"));
    _boxes = new RecordingMessageService;
    _programFolder = root + "/program";
    // Clearing the store drops any Language or selection left behind by an earlier test.
    QSettings().clear();
}

void TestStartup::cleanup()
{
    delete _boxes;
    _boxes = nullptr;
    // Deleting the guard restores the environment. deleteTranslators removes any translator that a
    // run may have left installed.
    delete _env;
    _env = nullptr;
    deleteTranslators();
}

QString TestStartup::programFolder(bool withTranslations)
{
    QDir().mkpath(_programFolder);
    // QFile::copy does not overwrite, so calling this again in a test keeps whatever the test
    // changed in the folder; copy failures are not checked here.
    for (const QString& name : settingsFileNames())
        QFile::copy(QStringLiteral(ZOLVANE_PROGRAM_DIR "/") + name, _programFolder + "/" + name);
    // The translation files are copied only when asked for, so a stored language can take effect
    // only in tests that want it.
    if (withTranslations) {
        for (const QString& name : QDir(QStringLiteral(ZOLVANE_PROGRAM_DIR)).entryList({"*.qm"}))
            QFile::copy(QStringLiteral(ZOLVANE_PROGRAM_DIR "/") + name, _programFolder + "/" + name);
    }
    return _programFolder;
}

int TestStartup::startup(const QStringList& arguments)
{
    // The first argument is the program name, as in argv. The given folder acts as the program's
    // own folder, so start-up finds its settings files and translations in _programFolder.
    RecordingApplicationControl application(arguments, _programFolder);
    StartupServices services;
    services.application = &application;
    services.sleeper = &_clock;
    services.processStarter = &_starter;
    return runStartup(services);
}

// --- modes -------------------------------------------------------------------------------------

void TestStartup::modes_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("corel");
    // The mode enums are compared as ints so that QTest can print them.
    const int normal = int(StartMode::Normal), cut = int(StartMode::Cut), marks = int(StartMode::Passermarks);
    const int install = int(StartMode::Install), remove = int(StartMode::Remove);
    // As the rows show, cut mode needs the slash and one of the three spellings: lower case,
    // capitalised or upper case. "passermarks" at the end of the argument, in any case and with
    // trailing blanks allowed, wins even over install, but "passermarks.exe" does not count.
    // Install matches "installplugins" in lower case only, with or without the slash, and remove
    // needs the slash.
    QTest::newRow("/cut") << "/cut" << cut << false;
    QTest::newRow("/Cut") << "/Cut" << cut << false;
    QTest::newRow("/CUT") << "/CUT" << cut << false;
    QTest::newRow("/cUt") << "/cUt" << normal << false;
    QTest::newRow("-cut") << "-cut" << normal << false;
    QTest::newRow("cut") << "cut" << normal << false;
    QTest::newRow("passermarks.exe") << "passermarks.exe" << normal << false;
    QTest::newRow("/INSTALLPLUGINS") << "/INSTALLPLUGINS" << normal << false;
    QTest::newRow("deinstallplugins") << "deinstallplugins" << normal << false;
    QTest::newRow("program path") << "/opt/zolvane/zolvane" << normal << false;
    QTest::newRow("empty") << "" << normal << false;
    QTest::newRow("ZVPassermarks") << "ZVPassermarks" << marks << false;
    QTest::newRow("trailing blanks") << "/PASSERMARKS  " << marks << false;
    QTest::newRow("install then marks") << "/installpluginspassermarks" << marks << false;
    QTest::newRow("/corelpassermarks") << "/corelpassermarks" << marks << true;
    QTest::newRow("/CorelPassermarks") << "/CorelPassermarks" << marks << true;
    QTest::newRow("/installplugins") << "/installplugins" << install << false;
    QTest::newRow("installplugins") << "installplugins" << install << false;
    QTest::newRow("/deinstallplugins") << "/deinstallplugins" << remove << false;
}

void TestStartup::modes()
{
    QFETCH(QString, argument);
    QFETCH(int, mode);
    QFETCH(bool, corel);
    const ModeFlags flags = modeFor(argument);
    QCOMPARE(int(flags.mode()), mode);
    // The corel flag is checked only when the mode is marks mode.
    if (flags.mode() == StartMode::Passermarks)
        QCOMPARE(flags.corel, corel);
}

// --- transfer-file pick ----------------------------------------------------------------------

void TestStartup::newestPick_data()
{
    // setup tokens of the form "kind@seconds" create orbek.<kind> in the current folder, which is
    // tmp (the per-test TMPDIR) until a "folder/" token switches it. A bare TEMP or TMP token
    // points that variable at root/temp or root/tmp2, and expected is relative to the per-test
    // folder.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expected");   // relative to the test root
    QTest::newRow("svg newer") << "zvj@100 svg@101" << "tmp/orbek.svg";
    // When the times are equal, orbek.zvj wins, the earlier of the two candidates.
    QTest::newRow("equal times") << "zvj@100 svg@100" << "tmp/orbek.zvj";
    QTest::newRow("zvj newer") << "zvj@101 svg@100" << "tmp/orbek.zvj";
    QTest::newRow("only in TEMP") << "TEMP temp/zvj@100" << "temp/orbek.zvj";
    QTest::newRow("only in TMP") << "TMP tmp2/zvj@100" << "tmp2/orbek.zvj";
    // The newest file wins across folders: the svg in TEMP at 200 beats the zvj in TMPDIR at 100.
    QTest::newRow("TEMP newer than temp folder") << "zvj@100 TEMP temp/svg@200" << "temp/orbek.svg";
    QTest::newRow("none") << "" << "";
}

void TestStartup::newestPick()
{
    QFETCH(QString, setup);
    QFETCH(QString, expected);
    // root is the parent of TMPDIR, which is the per-test folder that init made.
    const QString root = QFileInfo(qEnvironmentVariable("TMPDIR")).absolutePath();
    QString folder = "tmp";
    for (const QString& step : setup.split(' ', Qt::SkipEmptyParts)) {
        if (step == "TEMP" || step == "TMP")
            continue;
        const QStringList parts = step.split('@');
        QString file = parts[0];
        // After a "folder/" token the folder stays switched for the tokens that follow.
        if (file.contains('/')) {
            folder = file.section('/', 0, 0);
            file = file.section('/', 1);
        }
        const QString path = root + "/" + folder + "/orbek." + file;
        writeFile(path, "ZVEbene\nx\n");
        setModified(path, parts[1].toInt());
    }
    // The search is for "TEMP " with its trailing blank, so only a bare TEMP token sets the
    // variable.
    if (setup.contains("TEMP "))
        _env->set("TEMP", QFile::encodeName(root + "/temp"));
    if (setup.contains("TMP "))
        _env->set("TMP", QFile::encodeName(root + "/tmp2"));

    // An empty result means that no candidate qualifies.
    const QString chosen = newestTransferFile(transferFileCandidates());
    QCOMPARE(chosen, expected.isEmpty() ? QString() : root + "/" + expected);
}

void TestStartup::candidatesWithoutTempOrTmp()
{
    // Without TEMP or TMP the only candidates are the two names in the per-test temporary folder,
    // zvj first.
    const QStringList candidates = transferFileCandidates();
    QCOMPARE(candidates, QStringList({tempFolder() + "/orbek.zvj", tempFolder() + "/orbek.svg"}));
    // The mixed-case Temp is honoured too. After the first pair come Temp's two names, then TMP's
    // two names.
    _env->set("Temp", "/x/temp");
    _env->set("TMP", "/x/tmp");
    QCOMPARE(transferFileCandidates().mid(2),
             QStringList({"/x/temp/orbek.zvj", "/x/temp/orbek.svg", "/x/tmp/orbek.zvj", "/x/tmp/orbek.svg"}));
}

void TestStartup::refusedCandidates()
{
    // A symbolic link to a good file counts as absent, and so does another user's file.
    const QString good = _dir.filePath("good.zvj");
    writeFile(good, "ZVEbene\nx\n");
    const QString link = tempFolder() + "/orbek.zvj";
    // The link itself sits under the candidate name, and its target is a good transfer file
    // elsewhere.
    QCOMPARE(::symlink(QFile::encodeName(good).constData(), QFile::encodeName(link).constData()), 0);
    QCOMPARE(newestTransferFile(transferFileCandidates()), QString());
    // Reading through the link yields no data either.
    QVERIFY(readTransferData(link).data.isEmpty());

    // The link half runs for every user; only the owner half needs root.
    if (::geteuid() != 0)
        QSKIP("changing a file's owner needs root");
    const QString svg = tempFolder() + "/orbek.svg";
    writeFile(svg, "<svg/>");
    QCOMPARE(::chown(QFile::encodeName(svg).constData(), 65534, 65534), 0);
    QCOMPARE(newestTransferFile(transferFileCandidates()), QString());
    // For the svg, data holds one empty element rather than none, because svg data is always a
    // single element.
    QVERIFY(readTransferData(svg).data.first().isEmpty());
}

void TestStartup::pluginWritesToACandidate_data()
{
    // NAME=folder (created below the test folder); "-NAME" unsets the variable.
    QTest::addColumn<QStringList>("variables");
    QTest::newRow("TMPDIR alone") << QStringList();
    QTest::newRow("TEMP") << QStringList{"TEMP=plugin-TEMP"};
    QTest::newRow("Tmp") << QStringList{"Tmp=plugin-Tmp"};
    QTest::newRow("Temp and TEMP, no TMPDIR") << QStringList{"-TMPDIR", "Temp=plugin-Temp", "TEMP=plugin-TEMP"};
    QTest::newRow("Tmp and TEMP, no TMPDIR") << QStringList{"-TMPDIR", "Tmp=plugin-Tmp", "TEMP=plugin-TEMP"};
    // With no variable naming a folder, tempFolder() lies below XDG_RUNTIME_DIR, as
    // cutModeWithRefusedTempFolder shows with its zolvane link.
    QTest::newRow("nothing set: private folder") << QStringList{"-TMPDIR", "XDG_RUNTIME_DIR=runtime"};
}

// The plug-in writes where the program looks first: one rule for writer and reader.
void TestStartup::pluginWritesToACandidate()
{
    QFETCH(QStringList, variables);
    // "-NAME" unsets NAME, while "NAME=folder" creates the folder under the shared _dir and sets
    // NAME to it; mkpath accepts a folder that already exists.
    for (const QString& entry : qAsConst(variables)) {
        if (entry.startsWith('-')) {
            _env->unset(entry.mid(1).toLatin1().constData());
            continue;
        }
        const QString folder = _dir.filePath(entry.section('=', 1));
        QVERIFY(QDir().mkpath(folder));
        _env->set(entry.section('=', 0, 0).toLatin1().constData(), QFile::encodeName(folder));
    }
    zvos::setPluginOs(nullptr);
    // The folder the writer uses must be the reader's temporary folder, and its full path must be
    // the reader's first candidate.
    const QString written = QString::fromStdString(TransferFilePath());
    QCOMPARE(QFileInfo(written).absolutePath(), tempFolder());
    QCOMPARE(transferFileCandidates().first(), written);
}

// --- reading ---------------------------------------------------------------------------------

void TestStartup::linesOfTransferAndDataFile()
{
    // CRLF and LF both end as "\n". Blanks around a line are dropped and inner runs shrink to one,
    // and the commas become points, so "  12,5   7,25  " becomes "12.5 7.25". The stray \xff byte
    // becomes U+FFFD.
    const QByteArray bytes("ZVKoordinaten\r\n  12,5   7,25  \r\nLayer: \xc3\xa4\xff\n");
    const QStringList expected{"ZVKoordinaten\n", "12.5 7.25\n", QString::fromUtf8("Layer: \xc3\xa4\xef\xbf\xbd\n")};
    const QString zvj = tempFolder() + "/orbek.zvj";
    writeFile(zvj, bytes);
    const TransferData transfer = readTransferData(zvj);
    QCOMPARE(transfer.data, expected);
    QVERIFY(!transfer.isSvg);

    // The normal start's data file gives the same lines, up to its first zero byte.
    writeFile(normalStartDataPath(), bytes + QByteArray("\0ZVEbene\n", 9));
    QCOMPARE(normalStartDataPath(), tempFolder() + "/Zolvane-Daten.txt");
    // Given a length of 9, the QByteArray keeps the embedded zero byte, where a plain literal
    // would have ended. Reading stops there, so the "ZVEbene" after it never appears, and a
    // missing data file gives an empty list.
    QCOMPARE(readNormalStartData(normalStartDataPath()), expected);
    QVERIFY(readNormalStartData(_dir.filePath("absent.txt")).isEmpty());
}

void TestStartup::svgIsOneElement()
{
    const QString svg = tempFolder() + "/orbek.svg";
    // The leading UTF-8 byte order mark is dropped, and the whole text becomes one element with
    // its newlines kept.
    writeFile(svg, "\xef\xbb\xbf<svg>\n<path d=\"M 1,2\"/>\n</svg>\n");
    const TransferData transfer = readTransferData(svg);
    QVERIFY(transfer.isSvg);
    QCOMPARE(transfer.data, QStringList{"<svg>\n<path d=\"M 1,2\"/>\n</svg>\n"});
}

void TestStartup::dataFileRefusedWhenLinked()
{
    const QString target = _dir.filePath("secret.txt");
    writeFile(target, "ZVEbene\nx\n");
    // The data file's name is a link to another user-owned file, and reading through it yields
    // nothing.
    QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(normalStartDataPath()).constData()), 0);
    QVERIFY(readNormalStartData(normalStartDataPath()).isEmpty());
}

void TestStartup::missingTransferFile()
{
    // programFolder() is needed so that the copy step finds the five settings files.
    programFolder();
    const int result = startup({"zolvane", "/cut"});
    QCOMPARE(result, -1);
    // The wait for a missing transfer file comes in 200 ms steps, 24 or 25 of them, about 5 s in
    // all. The clock only records them.
    const QList<int> sleeps = _clock.sleeps();
    QVERIFY2(sleeps.size() == 24 || sleeps.size() == 25, qPrintable(QString::number(sleeps.size())));
    for (int ms : sleeps)
        QCOMPARE(ms, 200);
    QCOMPARE(_boxes->count(), 1);
    // The box is German because no language is stored, and it offers only an Ok button.
    QCOMPARE(_boxes->calls().first().title, QStringLiteral("Information"));
    QCOMPARE(_boxes->calls().first().text, QStringLiteral("Die Übertragungsdatei konnte nicht gefunden werden."));
    QCOMPARE(_boxes->calls().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // No presets instance outlives the run.
    QVERIFY(ZolvanePresets::instance() == nullptr);
}

void TestStartup::transferNameTaken_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // %1: the file
    // kind gives what stands at the name: a file owned by user 65534, a FIFO, a folder, or a
    // symbolic link to a file of the test's own. The title and text are in the stored language,
    // and %1 is the path.
    const QString german = "Die Übertragungsdatei konnte nicht gelesen werden.\n%1\n";
    QTest::newRow("another user's file") << "foreign" << "orbek.zvj" << "German" << "Hinweis"
                                         << german + "Die Datei gehört einem anderen Benutzer.";
    QTest::newRow("another user's file, English")
        << "foreign" << "orbek.zvj" << "English" << "Note"
        << "The transfer file could not be read.\n%1\nThe file belongs to another user.";
    QTest::newRow("FIFO") << "fifo" << "orbek.svg" << "German" << "Hinweis"
                          << german + "Die Datei ist eine benannte Pipe (FIFO).";
    QTest::newRow("folder, French") << "folder" << "orbek.zvj" << "French" << "Remarque"
                                    << "Le fichier de transfert n'a pas pu être lu.\n%1\nCe nom désigne un dossier.";
    QTest::newRow("link to a file of ours") << "link" << "orbek.svg" << "German" << "Hinweis"
                                            << german + "Die Datei ist eine symbolische Verknüpfung.";
}

// Something other than a transfer file of ours under a name the hand-over writes, in a temporary
// folder shared like /tmp (sticky, open to all): cut mode says at once which file and why, in
// the stored language, and opens no window. A transfer file of ours under the other name is
// opened as before.
void TestStartup::transferNameTaken()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, text);
    if (kind == "foreign" && ::geteuid() != 0)
        QSKIP("changing a file's owner needs root");
    programFolder(true);
    QSettings().setValue("Language", language);
    const QString folder = tempFolder();
    // Mode 01777 sets the sticky bit on a folder that anyone may write, as /tmp has.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    const QString path = folder + "/" + name;
    const QByteArray native = QFile::encodeName(path);
    if (kind == "foreign") {
        writeFile(path, "ZVEbene\nx\n");
        QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        // The link target is named after the data tag, so each row links to a file of its own
        // under the shared _dir.
        const QString mine = _dir.filePath(QStringLiteral("mine-%1.svg").arg(QTest::currentDataTag()));
        writeFile(mine, "<svg/>");
        QVERIFY(QFile::link(mine, path));
    }

    // The number of waits is recorded before the run to show that the refusal needs no wait at
    // all.
    const int sleeps = _clock.sleeps().size();
    {
        WindowCloser closer;
        QCOMPARE(startup({"zolvane", "/cut"}), -1);
        QCOMPARE(closer.titles, QStringList());
    }
    QCOMPARE(_clock.sleeps().size(), sleeps);
    QCOMPARE(_boxes->count(), 1);
    QCOMPARE(_boxes->calls().first().title, title);
    QCOMPARE(_boxes->calls().first().text, text.arg(path));

    // The other name gets a file of ours: a drawing beside a refused orbek.zvj, or a text transfer
    // file beside a refused orbek.svg.
    const QString ours = folder + (name == "orbek.zvj" ? "/orbek.svg" : "/orbek.zvj");
    writeFile(ours, name == "orbek.zvj" ? QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\">"
                                                     "<path d=\"M 0,0 L 10,0 L 10,10 Z\"/></svg>")
                                        : QByteArray("ZVEbene\nx\n"));
    {
        WindowCloser closer;
        // This time start-up opens its window, and no further box appears.
        QCOMPARE(startup({"zolvane", "/cut"}), 0);
        QCOMPARE(closer.titles.size(), 1);
    }
    QCOMPARE(_boxes->count(), 1);
}

void TestStartup::cutModeWithRefusedTempFolder_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("text"); // %1: the refused folder
    const QString german = "Der temporäre Ordner %1 wird nicht verwendet: er ist eine symbolische Verknüpfung.";
    QTest::newRow("cut mode, German") << "German" << true << german;
    QTest::newRow("cut mode, English") << "English" << true
                                       << "The temporary folder %1 is not used: it is a symbolic link.";
    QTest::newRow("normal start") << "German" << false << german;
}

// No variable names a folder and the private folder is a planted link: cut mode says which
// folder and why at once and reads nothing through the link; the normal start says so too and
// opens its window without the data file.
void TestStartup::cutModeWithRefusedTempFolder()
{
    QFETCH(QString, language);
    QFETCH(bool, cut);
    QFETCH(QString, text);
    programFolder(true);
    QSettings().setValue("Language", language);
    // The data tag keeps each row's folders apart under the shared _dir.
    const QString runtime = _dir.filePath(QStringLiteral("runtime-%1").arg(QTest::currentDataTag()));
    const QString elsewhere = _dir.filePath(QStringLiteral("elsewhere-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QDir().mkpath(elsewhere));
    writeFile(elsewhere + "/orbek.zvj", "ZVEbene\nx\n");
    writeFile(elsewhere + "/Zolvane-Daten.txt", "ZVEbene\nx\n");
    // runtime/zolvane is a link to elsewhere, which holds both a transfer file and a data file,
    // and neither of them may be read.
    QVERIFY(QFile::link(elsewhere, runtime + "/zolvane"));
    // Without TMPDIR (TEMP and TMP were already unset in init), the temporary folder would be the
    // zolvane entry under XDG_RUNTIME_DIR.
    _env->unset("TMPDIR");
    _env->set("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    const int sleeps = _clock.sleeps().size();
    WindowCloser closer;
    const int result = startup(cut ? QStringList{"zolvane", "/cut"} : QStringList{"zolvane"});
    QCOMPARE(_boxes->count(), 1);
    QCOMPARE(_boxes->calls().first().text, text.arg(runtime + "/zolvane"));
    // The box comes without the wait for a transfer file.
    QCOMPARE(_clock.sleeps().size(), sleeps);
    if (cut) {
        QCOMPARE(result, -1);
        QVERIFY(closer.titles.isEmpty());
    } else {
        QCOMPARE(closer.titles.size(), 1);
        // The normal start then has no data-file path at all, just an empty string.
        QCOMPARE(normalStartDataPath(), QString());
    }
}

// --- the drawing program's preferences ---------------------------------------------------------

// A file (sparse: no disk space used) just over the limit: cut mode says so in the stored
// language, with the file, and opens no window; the normal start says so for its data file and
// opens the empty job.
void TestStartup::transferFileTooLarge_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("German") << "German" << "Hinweis"
                            << "Die Übertragungsdatei konnte nicht gelesen werden.\n%1\nDie Datei ist 257 MiB groß; "
                               "gelesen werden Dateien bis 256 MiB.";
    QTest::newRow("English") << "English" << "Note"
                             << "The transfer file could not be read.\n%1\nThe file is 257 MiB in size; files of up to "
                                "256 MiB are read.";
    QTest::newRow("French") << "French" << "Remarque"
                            << "Le fichier de transfert n'a pas pu être lu.\n%1\nLe fichier fait 257 Mio ; seuls les "
                               "fichiers d'au plus 256 Mio sont lus.";
}

void TestStartup::transferFileTooLarge()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, text);
    programFolder(true);
    QSettings().setValue("Language", language);
    // The file opens with a real transfer text. resize makes it 1 MiB longer than the limit, which
    // the box shows as 257 MiB against 256. A failed QVERIFY inside the lambda returns only from
    // the lambda.
    const auto makeLarge = [](const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ZVEbene\r\nEbene 1\r\n");
        QVERIFY(file.resize(kTransferTextMaxBytes + (1 << 20)));
    };

    const QString zvj = tempFolder() + "/orbek.zvj";
    makeLarge(zvj);
    {
        WindowCloser closer;
        QCOMPARE(startup({"zolvane", "/cut"}), -1);
        QCOMPARE(closer.titles, QStringList());
    }
    QCOMPARE(_boxes->count(), 1);
    QCOMPARE(_boxes->calls().first().title, title);
    QCOMPARE(_boxes->calls().first().text, text.arg(zvj));
    // The transfer file is removed before the normal start, which reads only its data file.
    QVERIFY(QFile::remove(zvj));

    makeLarge(normalStartDataPath());
    {
        WindowCloser closer;
        QCOMPARE(startup({"zolvane"}), 0);
        QCOMPARE(closer.titles.size(), 1);
    }
    // The second run adds exactly one box, which names the data file.
    QCOMPARE(_boxes->count(), 2);
    QCOMPARE(_boxes->calls().at(1).text, text.arg(normalStartDataPath()));
}

// Within the size limit, but more objects than the import may build: the box names that limit,
// not the size; no window.
void TestStartup::transferFileWithTooManyElements()
{
    programFolder();
    const QString zvj = tempFolder() + "/orbek.zvj";
    {
        QFile file(zvj);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ZVEbene\n");
        // Each block is a million 9-byte "ZVObjekt\n" lines. Against the 4 million the box names,
        // four blocks make 36 MB, well within the size limit, and the 4,000,000 objects plus the
        // layer line are one element over the limit.
        const QByteArray objects = QByteArray("ZVObjekt\n").repeated(1000000);
        for (int i = 0; i < kTransferTextMaxElements / 1000000; ++i)
            file.write(objects);
    }
    WindowCloser closer;
    QCOMPARE(startup({"zolvane", "/cut"}), -1);
    QCOMPARE(closer.titles, QStringList());
    QCOMPARE(_boxes->count(), 1);
    QCOMPARE(_boxes->calls().first().text,
             QStringLiteral("Die Übertragungsdatei konnte nicht gelesen werden.\n%1\nDie Datei hat mehr als 4 Millionen "
                            "Elemente (Ebenen, Objekte, Farben, Pfade und Knoten zusammen).")
                 .arg(zvj));
}

void TestStartup::transferFileOverAKindLimit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    // Each helper goes one over its kind's limit, giving 10,001 layers or 100,001 distinct fill
    // colours, as the box texts count.
    const QByteArray layers = transferTextOfLayers(kTransferTextMaxLayers + 1);
    const QByteArray colours = transferTextOfFillColours(kTransferTextMaxFillColours + 1);
    QTest::newRow("layers, German") << "German" << layers
                                    << "Die Übertragungsdatei konnte nicht gelesen werden.\n%1\nDie Datei hat mehr als "
                                       "10000 Ebenen.";
    QTest::newRow("layers, English") << "English" << layers
                                     << "The transfer file could not be read.\n%1\nThe file has more than 10000 layers.";
    QTest::newRow("layers, French") << "French" << layers
                                    << "Le fichier de transfert n'a pas pu être lu.\n%1\nLe fichier compte plus de 10000 "
                                       "calques.";
    QTest::newRow("fill colours, German") << "German" << colours
                                          << "Die Übertragungsdatei konnte nicht gelesen werden.\n%1\nDie Datei hat mehr "
                                             "als 100000 verschiedene Füllfarben.";
    QTest::newRow("fill colours, English") << "English" << colours
                                           << "The transfer file could not be read.\n%1\nThe file has more than 100000 "
                                              "distinct fill colours.";
    QTest::newRow("fill colours, French") << "French" << colours
                                          << "Le fichier de transfert n'a pas pu être lu.\n%1\nLe fichier compte plus de "
                                             "100000 couleurs de remplissage distinctes.";
}

// More layers or distinct fill colours than are read: the box names that limit, in the stored
// language; cut mode opens no window, the normal start opens its window without the data.
void TestStartup::transferFileOverAKindLimit()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    programFolder(true);
    QSettings().setValue("Language", language);

    const QString zvj = tempFolder() + "/orbek.zvj";
    writeFile(zvj, content);
    {
        WindowCloser closer;
        QCOMPARE(startup({"zolvane", "/cut"}), -1);
        QCOMPARE(closer.titles, QStringList());
    }
    QCOMPARE(_boxes->count(), 1);
    QCOMPARE(_boxes->calls().first().text, text.arg(zvj));
    // The file is removed after each run, so the next run and the next row start without it.
    QVERIFY(QFile::remove(zvj));

    writeFile(normalStartDataPath(), content);
    {
        WindowCloser closer;
        QCOMPARE(startup({"zolvane"}), 0);
        QCOMPARE(closer.titles.size(), 1);
    }
    QCOMPARE(_boxes->count(), 2);
    QCOMPARE(_boxes->calls().at(1).text, text.arg(normalStartDataPath()));
    QVERIFY(QFile::remove(normalStartDataPath()));
}

// Just within the limits on layers and on fill colours: cut mode opens its window, no box.
void TestStartup::transferFileWithinTheKindLimits()
{
    programFolder();
    const QString zvj = tempFolder() + "/orbek.zvj";
    // Each file is exactly at one limit. A fresh closer is used per file, so each start must show
    // exactly one window; the box count must stay 0 across both, and start-up's result is not
    // checked.
    for (const QByteArray& content : {transferTextOfLayers(kTransferTextMaxLayers),
                                      transferTextOfFillColours(kTransferTextMaxFillColours)}) {
        writeFile(zvj, content);
        WindowCloser closer;
        startup({"zolvane", "/cut"});
        QCOMPARE(closer.titles.size(), 1);
        QCOMPARE(_boxes->count(), 0);
    }
}

// A drawing from the other host with more distinct fill colours than are read: counted while
// it is read, the same box, no window.
void TestStartup::svgTransferFileOverALimit()
{
    programFolder();
    QByteArray body;
    // k runs from 0 to the limit inclusive, one colour more than is read: #000000, #000001 and so
    // on in six hex digits, each on its own path.
    for (int k = 0; k <= kTransferTextMaxFillColours; ++k)
        body += "<path style=\"fill:#" + QByteArray::number(k, 16).rightJustified(6, '0') + "\" d=\"M 0,0 L 1,1\"/>";
    const QString file = tempFolder() + "/orbek.svg";
    writeFile(file, "<svg xmlns=\"http://www.w3.org/2000/svg\">" + body + "</svg>");
    WindowCloser closer;
    QCOMPARE(startup({"zolvane", "/cut"}), -1);
    QCOMPARE(closer.titles, QStringList());
    QCOMPARE(_boxes->count(), 1);
    QCOMPARE(_boxes->calls().first().text,
             QStringLiteral("Die Übertragungsdatei konnte nicht gelesen werden.\n%1\nDie Datei hat mehr als 100000 "
                            "verschiedene Füllfarben.")
                 .arg(file));
}

void TestStartup::svgTransferFileNestedTooDeeply_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");   // %1: the file
    QTest::newRow("German") << "German" << "Hinweis"
                            << "Die Übertragungsdatei konnte nicht gelesen werden.\n%1\nDie Elemente sind tiefer als "
                               "1000 Ebenen verschachtelt.";
    QTest::newRow("English") << "English" << "Note"
                             << "The transfer file could not be read.\n%1\nThe elements are nested deeper than 1000 "
                                "levels.";
    QTest::newRow("French") << "French" << "Remarque"
                            << "Le fichier de transfert n'a pas pu être lu.\n%1\nLes éléments sont imbriqués sur plus "
                               "de 1000 niveaux.";
}

// A drawing nested 100,000 deep opened an empty window with no word: its box says why, in the
// stored language, as for every other limit, and no window opens.
void TestStartup::svgTransferFileNestedTooDeeply()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, text);
    programFolder(true);
    QSettings().setValue("Language", language);
    const QString file = tempFolder() + "/orbek.svg";
    // 100,000 nested groups surround one path, far past the 1000 levels the box names.
    writeFile(file, "<svg xmlns=\"http://www.w3.org/2000/svg\">" + QByteArray("<g>").repeated(100000)
                        + "<path d=\"M 0,0 L 5,5\"/>" + QByteArray("</g>").repeated(100000) + "</svg>");
    WindowCloser closer;
    QCOMPARE(startup({"zolvane", "/cut"}), -1);
    QCOMPARE(closer.titles, QStringList());
    QCOMPARE(_boxes->count(), 1);
    QCOMPARE(_boxes->calls().first().title, title);
    QCOMPARE(_boxes->calls().first().text, text.arg(file));
}

void TestStartup::svgTransferFileRefusedBeforeItIsParsed_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("size");   // 0: head alone, else the rest a hole
    QTest::addColumn<QString>("reason");
    const QByteArray relative = "<path d=\"M 10,10 l 5,0 0,5 z\"/>";
    QByteArray laughs = "<!DOCTYPE svg [<!ENTITY l0 \"0123456789\">";
    // l0 is ten characters long, and each of l1 to l9 is ten references to the one before, so &l9;
    // would expand to 10^10 characters from a file of under a kilobyte.
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" + ("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    laughs += "]>";
    const QString expanded = "Mit ihren Entitäten ausgeschrieben wäre die Datei um mehr als 1 MiB länger.";
    // Both entity rows expect the same reason. In the second, 1000 copies of "<g/>" make a
    // 4000-byte entity and 3000 references add 9000 bytes, about 13 KB in all, yet the expansion
    // would be 3,000,000 elements and 12,000,000 bytes.
    QTest::newRow("entities beyond the size limit")
        << laughs + "<svg xmlns=\"http://www.w3.org/2000/svg\">" + relative + "<text>&l9;</text></svg>" << qint64(0)
        << expanded;
    // 3 million elements from a 13 KB file: within the size limit, they took a minute.
    QTest::newRow("entities making 3 million elements")
        << "<!DOCTYPE svg [<!ENTITY g \"" + QByteArray("<g/>").repeated(1000) + "\">]><svg xmlns=\"http://www.w3.org/2000/svg\">"
               + relative + QByteArray("&g;").repeated(3000) + "</svg>"
        << qint64(0) << expanded;
    // In this row only the head is written, and a hole follows it up to 1 MiB past the size limit,
    // shown as 257 MiB against 256.
    QTest::newRow("over the size limit") << "<svg xmlns=\"http://www.w3.org/2000/svg\">" + relative
                                         << kTransferTextMaxBytes + (1 << 20)
                                         << "Die Datei ist 257 MiB groß; gelesen werden Dateien bis 256 MiB.";
}

// A drawing over the size limit, or with entities that would expand it beyond that limit, is
// refused before any parser reads it, the Inkscape check included (its preferences would ask
// for absolute path data): one box names the file and the limit, no window.
void TestStartup::svgTransferFileRefusedBeforeItIsParsed()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    programFolder();
    EnvironmentGuard config{"XDG_CONFIG_HOME"};
    config.set("XDG_CONFIG_HOME", QFile::encodeName(_dir.filePath("config-refused")));
    // These preferences ask for the relative-path box (pathstring_format 1), so a box naming the
    // limit instead shows that the file was refused first.
    writeFile(inkscapePreferencesPath(), "<inkscape><group pathstring_format=\"1\"/></inkscape>");
    const QString file = tempFolder() + "/orbek.svg";
    // A size of 0 writes the head alone, as a normal file.
    if (size > 0)
        makeSparse(file, head, size);
    else
        writeFile(file, head);
    WindowCloser closer;
    QCOMPARE(startup({"zolvane", "/cut"}), -1);
    QCOMPARE(closer.titles, QStringList());
    QCOMPARE(_boxes->count(), 1);
    QCOMPARE(_boxes->calls().first().text,
             QStringLiteral("Die Übertragungsdatei konnte nicht gelesen werden.\n%1\n%2").arg(file, reason));
}

void TestStartup::inkscape_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("absolute");
    // As the rows show, pathstring_format 1 on a group means not absolute, while a later 0 in a
    // nested group makes it absolute. allowrelativecoordinates 0 alone also means absolute, but
    // pathstring_format decides when both appear. A value that is not a number counts as absolute,
    // and the attributes count only on group elements below the root.
    QTest::newRow("only 1") << "<inkscape><group pathstring_format=\"1\"/></inkscape>" << false;
    QTest::newRow("1 and 0") << "<inkscape><group pathstring_format=\"1\"/><group id=\"x\"><group pathstring_format=\"0\"/></group></inkscape>" << true;
    QTest::newRow("relative off") << "<inkscape><group allowrelativecoordinates=\"0\"/></inkscape>" << true;
    QTest::newRow("first pass wins") << "<inkscape><group pathstring_format=\"1\"/><group allowrelativecoordinates=\"0\"/></inkscape>" << false;
    QTest::newRow("neither") << "<inkscape><group id=\"options\"/></inkscape>" << false;
    QTest::newRow("no number") << "<inkscape><group pathstring_format=\"abc\"/></inkscape>" << true;
    QTest::newRow("not a group") << "<inkscape><option pathstring_format=\"0\"/></inkscape>" << false;
    QTest::newRow("root is not looked at") << "<group pathstring_format=\"0\"/>" << false;
}

void TestStartup::inkscape()
{
    QFETCH(QString, xml);
    QFETCH(bool, absolute);
    InkscapePathFormat format;
    // The text is walked up to kMaxXmlDepth levels, and each token reaches the InkscapePathFormat
    // visitor together with its depth; the result also reports whether the text was well formed.
    const InputGuard::XmlScan scan = InputGuard::scanXml(
        xml, InputGuard::kMaxXmlDepth,
        [&format](const QXmlStreamReader& reader, QXmlStreamReader::TokenType token, int depth) {
            return format.visit(reader, token, depth);
        });
    QVERIFY(scan.wellFormed);
    QCOMPARE(format.absolute(), absolute);
}

void TestStartup::inkscapeFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("drawing");  // the transfer file's path data
    QTest::addColumn<QString>("box");      // the box before the wait for the file
    QTest::addColumn<int>("result");
    // For box, "Hinweis" means the German instructions box with no window, and an empty value
    // means no box. Any other text is an Information box followed by the window, with %1 standing
    // for the preferences path; result is 0 in every row.
    const QString notFound = "Die Inkspace-Einstellungsdatei konnte nicht gefunden werden";
    const QString notRead = "Die Inkspace-Einstellungsdatei konnte nicht gelesen werden.";
    // The relative data uses lower-case l and z. The absolute drawing uses upper-case commands
    // only, including the number 1e-3, whose lower-case e is not taken for a command.
    const QString relative = "<path d=\"M 10,10 l 5,0 0,5 z\" style=\"fill:#000000\"/>";
    const QString absolute = "<path d=\"M 10,10 L 15,10 L 15,15 Z M 1e-3,2 C 3,4 5,6 7,8\" style=\"fill:#000000\"/>";
    QTest::newRow("hint") << "relative" << relative << "Hinweis" << 0;
    QTest::newRow("absolute") << "absolute" << relative << "" << 0;
    QTest::newRow("missing") << "missing" << relative << notFound << 0;
    QTest::newRow("fifo") << "fifo" << relative << notFound << 0;
    QTest::newRow("not xml") << "garbage" << relative << notRead << 0;
    QTest::newRow("1001 levels") << "deep" << relative << notRead << 0;
    QTest::newRow("empty") << "empty" << relative
                           << "Die Inkscape-Einstellungsdatei konnte nicht gelesen werden.\n%1\nDie Datei ist leer." << 0;
    // Not read at all; cut mode goes on as for a file it cannot read.
    QTest::newRow("too large") << "large" << relative
                               << "Die Inkscape-Einstellungsdatei konnte nicht gelesen werden.\n%1\nDie Datei ist 17 MiB "
                                  "groß; gelesen werden Dateien bis 16 MiB." << 0;
    // Inkscape's file is only read, never written: bytes that do not decode do not stop it.
    QTest::newRow("Latin-1 bytes, relative") << "Latin-1 relative" << relative << "Hinweis" << 0;
    QTest::newRow("Latin-1 bytes, absolute") << "Latin-1 absolute" << relative << "" << 0;
    QTest::newRow("entities") << "entities" << relative
                              << "Die Inkscape-Einstellungsdatei konnte nicht gelesen werden.\n%1\nDie Datei deklariert "
                                 "Entitäten." << 0;
    QTest::newRow("attribute default") << "attribute default" << relative
                                       << "Die Inkscape-Einstellungsdatei konnte nicht gelesen werden.\n%1\nDie Datei "
                                          "enthält eine Dokumenttypdefinition (DTD)." << 0;
    // A drawing without paths brings no box, even under relative preferences.
    QTest::newRow("no paths") << "relative" << "" << "" << 0;
    // The drawing is not well formed because of the open <g>, and the instructions box comes even
    // though its paths are absolute.
    QTest::newRow("drawing not well-formed") << "relative" << absolute + "<g>" << "Hinweis" << 0;
    // A drawing of absolute path data alone reads the same whatever the preferences say.
    QTest::newRow("absolute drawing, relative preferences") << "relative" << absolute << "" << 0;
    QTest::newRow("absolute drawing, no preferences") << "missing" << absolute << "" << 0;
    QTest::newRow("absolute drawing, unreadable preferences") << "garbage" << absolute << "" << 0;
}

void TestStartup::inkscapeFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, drawing);
    QFETCH(QString, box);
    QFETCH(int, result);
    programFolder();
    EnvironmentGuard config{"XDG_CONFIG_HOME"};
    // Each kind gets its own configuration folder under _dir, so no row sees another row's
    // preferences.
    config.set("XDG_CONFIG_HOME", QFile::encodeName(_dir.filePath("config-" + kind)));
    const QString preferences = inkscapePreferencesPath();
    QCOMPARE(preferences, _dir.filePath("config-" + kind) + "/inkscape/preferences.xml");
    // The folder exists in every row, so "missing" means that only the file is absent.
    QDir().mkpath(QFileInfo(preferences).absolutePath());
    // The Latin-1 kinds declare UTF-8 but put bytes that are not valid UTF-8 in the id attribute,
    // and the last word of the kind chooses pathstring_format 1 or 0. "deep" nests 1001 levels,
    // and "large" puts a real head before a hole 1 MiB past the limit, shown as 17 MiB against 16.
    if (kind == "relative")
        writeFile(preferences, "<inkscape><group pathstring_format=\"1\"/></inkscape>");
    else if (kind == "absolute")
        writeFile(preferences, "<inkscape><group pathstring_format=\"0\"/></inkscape>");
    else if (kind.startsWith("Latin-1"))
        writeFile(preferences, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<inkscape><group id=\"Gr\xf6\xdf\" pathstring_format=\""
                                   + QByteArray(kind.endsWith("relative") ? "1" : "0") + "\"/></inkscape>");
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(preferences).constData(), 0600), 0);
    else if (kind == "garbage")
        writeFile(preferences, "<inkscape><group");
    else if (kind == "empty")
        writeFile(preferences, "");
    else if (kind == "deep")
        writeFile(preferences, QByteArray("<g>").repeated(1001) + QByteArray("</g>").repeated(1001));
    else if (kind == "large")
        makeSparse(preferences, "<inkscape><group pathstring_format=\"1\"/></inkscape>", kInkscapePreferencesMaxBytes + (1 << 20));
    else if (kind == "entities")
        writeFile(preferences, "<!DOCTYPE inkscape [<!ENTITY e \"0\">]><inkscape><group pathstring_format=\"&e;\"/></inkscape>");
    else if (kind == "attribute default")
        writeFile(preferences, "<!DOCTYPE inkscape [<!ATTLIST group pathstring_format CDATA \"0\">]><inkscape><group/></inkscape>");
    // The drawing is written as UTF-8 under the svg name, so cut mode picks it.
    writeFile(tempFolder() + "/orbek.svg", ("<svg xmlns=\"http://www.w3.org/2000/svg\">" + drawing + "</svg>").toUtf8());

    WindowCloser closer;
    QCOMPARE(startup({"zolvane", "/cut"}), result);
    // The instructions box is compared as UTF-8 bytes with its CRLF line ends. Cut mode stops
    // after showing it, so no window is recorded.
    if (box == "Hinweis") {
        QCOMPARE(_boxes->count(), 1);
        QCOMPARE(_boxes->calls().first().title, QStringLiteral("Hinweis"));
        QCOMPARE(_boxes->calls().first().text.toUtf8(),
                 QByteArray("Sie m\xc3\xbcssen bei Inkscape 0.91 unter 'Bearbeiten ->Einstellungen->Eingabe/Ausgabe->SVG Ausgabe' \r\n"
                            "die Einstellung f\xc3\xbcr Pfad-Zeichenkettenformat auf 'Absolut' setzen und Inkscape neu starten !!!\r\n"
                            "\r\n"
                            "Sie m\xc3\xbcssen bei Inkscape 0.47+0.48 unter 'Datei ->Inkscape Einstellungen->SVG Ausgabe' \r\n"
                            "das H\xc3\xa4""ckchen bei \r\n"
                            "'relative Koordinaten erlauben' \r\n"
                            "entfernen und Inkscape neu starten !!!\r\n"
                            "( Diese Einstellung braucht nur einmal vorgenommen werden. )"));
        QVERIFY(closer.titles.isEmpty());
        return;
    }
    // Otherwise cut mode goes on and opens its window.
    QCOMPARE(_boxes->count(), box.isEmpty() ? 0 : 1);
    // Every other box has the title "Information", and %1, where present, is filled with the
    // preferences path.
    if (!box.isEmpty()) {
        QCOMPARE(_boxes->calls().first().title, QStringLiteral("Information"));
        QCOMPARE(_boxes->calls().first().text, box.contains("%1") ? box.arg(preferences) : box);
    }
    QCOMPARE(closer.titles.size(), 1);
}

void TestStartup::collectDomNodesInPreOrder()
{
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral("<r><a><b/>t</a><c/></r>")));
    QList<QDomNode> nodes;
    // The root itself is not collected. Its descendants are collected in document order, each
    // parent before its children, text nodes included.
    CollectDomNodes(document.documentElement(), nodes);
    QStringList names;
    for (const QDomNode& node : nodes)
        names << node.nodeName();
    QCOMPARE(names, QStringList({"a", "b", "#text", "c"}));
}

// --- per-user files ----------------------------------------------------------------------------

void TestStartup::copyNeedsAllFiveBesideTheProgram()
{
    const QString from = programFolder();
    // With one of the five files gone, nothing is copied, and the user folder is not even created.
    QVERIFY(QFile::remove(from + "/3000.txt"));
    const QString user = _dir.filePath("user-missing-one");
    QVERIFY(!CopyIniFilesIfNotExists(from, user));
    QVERIFY(!QFileInfo::exists(user));
    // A folder that already exists also stays empty, hidden files included.
    QVERIFY(QDir().mkpath(user));
    QVERIFY(!CopyIniFilesIfNotExists(from, user));
    QVERIFY(QDir(user).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestStartup::copyCreatesTheFolder()
{
    const QString from = programFolder();
    // Missing parent folders are created too.
    const QString user = _dir.filePath("fresh/deeper/Zolvane");
    QVERIFY(CopyIniFilesIfNotExists(from, user));
    for (const QString& name : settingsFileNames())
        QCOMPARE(readFile(user + "/" + name), readFile(from + "/" + name));
    // Exactly the five files are copied, no more.
    QCOMPARE(QDir(user).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

void TestStartup::copyKeepsUserFiles()
{
    const QString from = programFolder();
    const QString user = _dir.filePath("edited");
    // After the first copy the test edits two files and removes a third; the second copy brings
    // back only what is missing.
    QVERIFY(CopyIniFilesIfNotExists(from, user));
    const QByteArray edited = "<?xml version=\"1.0\"?>\n<ZolvanePresets><!-- mine --></ZolvanePresets>\n";
    writeFile(user + "/ZolvanePresets.xml", edited);
    writeFile(user + "/1000.txt", "[1000]\r\n1701=Eigen\r\n");
    QVERIFY(QFile::remove(user + "/Zolvane.ini"));
    QVERIFY(CopyIniFilesIfNotExists(from, user));
    // The restored Zolvane.ini is the one that ships beside the program.
    QCOMPARE(readFile(user + "/Zolvane.ini"), QByteArray("[State]\r\nInstallGridPlotter=1\r\n"));
    QCOMPARE(readFile(user + "/ZolvanePresets.xml"), edited);
    QCOMPARE(readFile(user + "/1000.txt"), QByteArray("[1000]\r\n1701=Eigen\r\n"));
}

// --- registration-mark mode --------------------------------------------------------------------

void TestStartup::marksModeShowsGermanDialogWithoutPresets()
{
    programFolder(true);
    // English is stored and its translation file is present, yet marks mode shows German texts,
    // the framework's Yes included, and it leaves no translator behind.
    QVERIFY(QFileInfo::exists(_programFolder + "/Zolvane_en.qm"));
    // A broken presets file, which brings no box in this mode.
    writeFile(perUserFolder() + "/ZolvanePresets.xml", "<ZolvanePresets><Materials");
    QSettings().setValue("Language", "English");

    WindowCloser closer;
    QCOMPARE(startup({"zolvane", "passermarks"}), 0);
    QCOMPARE(_boxes->count(), 0);
    QVERIFY(!closer.titles.isEmpty());
    QCOMPARE(closer.titles.first(), QStringLiteral("Konfiguration der Passermarken"));
    QCOMPARE(closer.cancelTexts, QStringList{"Abbrechen"});
    QCOMPARE(closer.yesTexts, QStringList{"&Ja"});
    QVERIFY(translatorMap().isEmpty());
    // The copy step ran; the user's broken file stayed.
    QVERIFY(QFileInfo::exists(perUserFolder() + "/Zolvane.ini"));
    // The copy step leaves the broken file alone because it already exists.
    QCOMPARE(readFile(perUserFolder() + "/ZolvanePresets.xml"), QByteArray("<ZolvanePresets><Materials"));
    // Cancelled: nothing written.
    QCOMPARE(readFile(perUserFolder() + "/Zolvane.ini"), QByteArray("[State]\r\nInstallGridPlotter=1\r\n"));
}

void TestStartup::marksHandOffWhileTheWindowExists()
{
    bool windowAlive = false;
    bool hidden = false;
    int action = -1;
    // Queued before the mode starts, this runs once the dialog's event loop runs and presses
    // Return in the dialog, which the callback sees as action 1.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<PassermarkenDialog*>(w))
                QTest::keyClick(dialog, Qt::Key_Return);
        }
    });
    // The callback is the hand-off. It runs while the dialog is hidden but its window still
    // exists, and after the mode returns no window with that title is left.
    const int result = runPassermarkenMode([&](const PassermarkenDialog& dialog) {
        action = dialog.action();
        hidden = dialog.isHidden();
        for (QWindow* window : QGuiApplication::allWindows()) {
            if (window->title() == QLatin1String("Konfiguration der Passermarken"))
                windowAlive = true;
        }
    });
    QCOMPARE(result, 0);
    QCOMPARE(action, 1);
    QVERIFY(hidden);
    QVERIFY(windowAlive);
    for (QWindow* window : QGuiApplication::allWindows())
        QVERIFY(window->title() != QLatin1String("Konfiguration der Passermarken"));
}

// "Marken setzen" when the choice cannot be written: one box with the file and the reason, exit
// code 1, and no earlier choice left for the plug-in.
void TestStartup::marksHandOffNotWritten_data()
{
    // setup chooses the obstacle: "folder" puts a folder at the file's name, "full" limits how
    // large the file may grow while the hand-off runs, and "large" makes the file one byte over
    // its size limit.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder in the way") << "folder" << "Der Name bezeichnet einen Ordner.";
    QTest::newRow("disk full") << "full" << "Die Datei ist zu groß.";
    // Not read at all (a sparse file): nothing of it is changed.
    QTest::newRow("file too large") << "large" << "Die Datei ist 2 MiB groß; gelesen werden Dateien bis 1 MiB.";
}

void TestStartup::marksHandOffNotWritten()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    programFolder(true);
    const QString ini = passermarkenIniPath();
    // An earlier "Marken setzen" with thick marks, then other sections the file keeps.
    const QByteArray earlier = "[Passermarks]\r\nSetMarks=1\r\nDeleteMarks=0\r\nThickness=40\r\n[State]\r\n"
                               "InstallGridPlotter=1\r\n" + QByteArray(200, ';') + "\r\n";
    // The large file is one byte past kPassermarkenIniMaxBytes, shown as 2 MiB against 1 MiB in
    // the box, and starts with the earlier content.
    if (setup == "folder")
        QVERIFY(QDir().mkpath(ini));
    else if (setup == "large")
        makeSparse(ini, earlier, kPassermarkenIniMaxBytes + 1);
    else
        writeFile(ini, earlier);

    // The file cannot grow past the earlier choice's keys while the hand-off runs (as root too).
    std::unique_ptr<FileSizeLimit> full;
    // The size limit is set from the queued call, so it is in force from when the dialog runs and
    // not during the copy step of start-up.
    QTimer::singleShot(0, [&] {
        if (setup == "full")
            full.reset(new FileSizeLimit(40));
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<PassermarkenDialog*>(w))
                QTest::keyClick(dialog, Qt::Key_Return);
        }
    });
    const int result = startup({"zolvane", "passermarks"});
    // The limit must have taken effect. It is lifted before the check, so a failing check does not
    // leave it in force for later tests.
    const bool limited = !full || full->ok();
    full.reset();
    QVERIFY(limited);

    // Exit code 1 and one box in German, because no language is stored, naming the file and the
    // reason.
    QCOMPARE(result, 1);
    QCOMPARE(_boxes->count(), 1);
    QCOMPARE(_boxes->calls().first().title, QStringLiteral("Hinweis"));
    QCOMPARE(_boxes->calls().first().text,
             QStringLiteral("Die Einstellungen der Passermarken konnten nicht übergeben werden.\n%1\n%2").arg(ini, reason));
    if (setup == "folder") {
        QVERIFY(QFileInfo(ini).isDir());
    } else if (setup == "large") {
        const QByteArray kept = readFile(ini);
        QCOMPARE(kept.size(), int(kPassermarkenIniMaxBytes + 1));
        QVERIFY(kept.startsWith(earlier));
    } else {
        // On the full disk, SetMarks=1 becomes SetMarks=0 in place. The new text has the same
        // length, so it fits within the limit, and every other byte stays.
        QByteArray cleared = earlier;
        cleared.replace("SetMarks=1", "SetMarks=0");
        QCOMPARE(readFile(ini), cleared);
    }
}

// A Zolvane.ini the user may not write stays as it is, although its folder would allow a
// replacement. Root writes every file, so as root the hand-off runs in a child as the user 65534.
void TestStartup::marksHandOffKeepsAReadOnlyFile()
{
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? 65534 : ::geteuid();
    // Mode 0711 lets user 65534 pass through _dir to the folder below without being able to list
    // it.
    QCOMPARE(::chmod(QFile::encodeName(_dir.path()).constData(), 0711), 0);
    const QString folder = _dir.filePath("readonly");
    QVERIFY(QDir().mkpath(folder));
    const QString ini = folder + "/Zolvane.ini";
    const QByteArray earlier = "[Passermarks]\r\nSetMarks=0\r\nDeleteMarks=1\r\n";
    writeFile(ini, earlier);
    // The folder and the file belong to the user, so the folder would allow creating a
    // replacement, while the file itself is read-only at 0444.
    for (const QString& path : {folder, ini})
        QCOMPARE(::chown(QFile::encodeName(path).constData(), user, user), 0);
    QCOMPARE(::chmod(QFile::encodeName(ini).constData(), 0444), 0);

    int error = 0;
    if (root) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The group is set before the user, while the process may still change it. _exit skips
            // the exit handlers of the test process. The exit codes mean: 0 written, 1 refused
            // with EACCES, 2 another failure, 3 the id switch failed.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            const bool written = WritePassermarkenHandoff(ini, 1, PassermarkenParameters(), &error);
            ::_exit(written ? 0 : (error == EACCES ? 1 : 2));
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        // Only exit code 1, a refusal with EACCES, passes.
        QCOMPARE(WEXITSTATUS(status), 1);
    } else {
        QVERIFY(!WritePassermarkenHandoff(ini, 1, PassermarkenParameters(), &error));
        QCOMPARE(error, EACCES);
    }
    // The content is unchanged and the file is still the user's.
    QCOMPARE(readFile(ini), earlier);
    QCOMPARE(QFileInfo(ini).ownerId(), uint(user));
}

void TestStartup::corelArguments_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("arguments");
    // Action 1 passes "CreateRegMarks" followed by six numbers from the default parameters, action
    // 2 passes "DeleteRegMarks", and action 0 passes nothing.
    QTest::newRow("set") << 1 << QStringList{"CreateRegMarks", "1000", "20", "10", "15", "500", "500"};
    QTest::newRow("remove") << 2 << QStringList{"DeleteRegMarks"};
    QTest::newRow("cancel") << 0 << QStringList();
}

void TestStartup::corelArguments()
{
    QFETCH(int, action);
    QFETCH(QStringList, arguments);
    // The program and the working folder both come from the given folder, and the start uses the
    // "open" verb with a normally shown window.
    const ProcessStart start = corelHandoffStart("/opt/z", action, PassermarkenParameters());
    QCOMPARE(start.program, QStringLiteral("/opt/z/Varnolink32Bit.exe"));
    QCOMPARE(start.workingDirectory, QStringLiteral("/opt/z"));
    QCOMPARE(start.verb, QStringLiteral("open"));
    QVERIFY(start.show == ProcessStart::Show::Normal);
    QCOMPARE(start.arguments, arguments);
}

void TestStartup::corelModeStartsTheProgram()
{
    programFolder();
    WindowCloser closer;   // closing the window is a cancel: the program is started all the same
    QCOMPARE(startup({"zolvane", "/CorelPassermarks"}), 0);
    // Exactly one start is recorded: the program in the program folder, with no arguments, as in
    // the cancel row of corelArguments.
    QCOMPARE(_starter.starts().size(), 1);
    QCOMPARE(_starter.starts().first().program, _programFolder + "/Varnolink32Bit.exe");
    QCOMPARE(_starter.starts().first().arguments, QStringList());
    // Zolvane.ini keeps exactly its shipped content.
    QCOMPARE(readFile(perUserFolder() + "/Zolvane.ini"), QByteArray("[State]\r\nInstallGridPlotter=1\r\n"));
}

// --- installer modes -------------------------------------------------------------------------

// With the real translation files beside the program, the stored language answers from the
// first box on in cut mode, the normal start and the installer, the framework's own texts
// included; with none stored, or one without a file, German.
void TestStartup::everyModeSpeaksTheStoredLanguage_data()
{
    QTest::addColumn<QString>("language");   // empty: nothing stored
    QTest::addColumn<QString>("notFound");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("installTitle");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("yes");
    // Each row gives the missing-file text, the main window's load button, the installer's title,
    // its only button-box button and the framework's Yes. Italian has no translation file, so
    // German is used.
    const QString german = "Die Übertragungsdatei konnte nicht gefunden werden.";
    QTest::newRow("nothing stored") << "" << german << "Laden" << "Zolvane Plugininstall" << "Abbrechen" << "&Ja";
    QTest::newRow("German") << "German" << german << "Laden" << "Zolvane Plugininstall" << "Abbrechen" << "&Ja";
    QTest::newRow("English") << "English" << "The transfer file could not be found." << "Load"
                             << "Zolvane plug-in installation" << "Cancel" << "&Yes";
    QTest::newRow("French") << "French" << "Le fichier de transfert est introuvable." << "Ouvrir"
                            << "Installation des plug-ins Zolvane" << "Annuler" << "&Oui";
    QTest::newRow("no such file") << "Italian" << german << "Laden" << "Zolvane Plugininstall" << "Abbrechen"
                                  << "&Ja";
}

void TestStartup::everyModeSpeaksTheStoredLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, notFound);
    QFETCH(QString, load);
    QFETCH(QString, installTitle);
    QFETCH(QString, cancel);
    QFETCH(QString, yes);
    programFolder(true);
    if (!language.isEmpty())
        QSettings().setValue("Language", language);

    // Three runs in one test share the stored language: cut mode without a transfer file, the
    // normal start and the installer. None of them may leave a translator installed.
    QCOMPARE(startup({"zolvane", "/cut"}), -1);
    QCOMPARE(_boxes->count(), 1);
    QCOMPARE(_boxes->calls().first().title, QStringLiteral("Information"));
    QCOMPARE(_boxes->calls().first().text, notFound);
    QVERIFY(translatorMap().isEmpty());

    {
        WindowCloser closer;
        QCOMPARE(startup({"zolvane"}), 0);
        QCOMPARE(closer.loadTexts, QStringList{load});
        QCOMPARE(closer.yesTexts, QStringList{yes});
    }
    {
        WindowCloser closer;
        QCOMPARE(startup({"zolvane", "/installplugins"}), 0);
        QCOMPARE(closer.titles, QStringList{installTitle});
        QCOMPARE(closer.buttonBoxTexts, QStringList{cancel});
        QCOMPARE(closer.yesTexts, QStringList{yes});
    }
    QVERIFY(translatorMap().isEmpty());
    QVERIFY(ZolvanePresets::instance() == nullptr);
}

// --- damaged settings file ---------------------------------------------------------------------

// A value the framework cannot decode: the start goes on, and its first box names the file and
// its kept copy in the stored language; the next start has nothing to tell.
void TestStartup::damagedSettingsFileIsToldOnce_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("notFound");
    QTest::newRow("German") << "German" << "Hinweis"
                            << "Die Einstellungsdatei \"%1\" war beschädigt. Nicht lesbare Einstellungen haben "
                               "wieder ihre Standardwerte. Die beschädigte Datei wurde als \"%2\" aufbewahrt."
                            << "Die Übertragungsdatei konnte nicht gefunden werden.";
    QTest::newRow("English") << "English" << "Note"
                             << "The settings file \"%1\" was damaged. Unreadable settings are back at their "
                                "defaults. The damaged file was kept as \"%2\"."
                             << "The transfer file could not be found.";
    QTest::newRow("French") << "French" << "Remarque"
                            << "Le fichier de paramètres « %1 » était endommagé. Les paramètres illisibles ont "
                               "repris leurs valeurs par défaut. Le fichier endommagé a été conservé sous « %2 »."
                            << "Le fichier de transfert est introuvable.";
}

void TestStartup::damagedSettingsFileIsToldOnce()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, notFound);
    programFolder(true);
    const QString file = settingsFilePath();
    // The backslashes are doubled in the C++ literal, so the file holds single backslashes, as in
    // the smoke test's raw strings.
    const QByteArray damaged = "[General]\nLanguage=" + language.toLatin1()
                               + "\nSelectedBladeID=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n";
    writeFile(file, damaged);

    QCOMPARE(startup({"zolvane", "/cut"}), -1);
    // Two boxes appear in the stored language: the damage first, then the missing transfer file.
    QCOMPARE(_boxes->count(), 2);
    QCOMPARE(_boxes->calls().at(0).title, title);
    QCOMPARE(_boxes->calls().at(0).text, text.arg(file, file + ".damaged"));
    QCOMPARE(_boxes->calls().at(1).text, notFound);
    QCOMPARE(readFile(file + ".damaged"), damaged);
    // The repaired file keeps only the readable Language line.
    QCOMPARE(readFile(file), "[General]\nLanguage=" + language.toLatin1() + "\n");

    // The second run shows only the missing-file box and makes no second kept copy under
    // .damaged.1.
    QCOMPARE(startup({"zolvane", "/cut"}), -1);
    QCOMPARE(_boxes->count(), 3);
    QCOMPARE(_boxes->calls().at(2).text, notFound);
    QVERIFY(!QFile::exists(file + ".damaged.1"));
    // init gives no fresh configuration folder, so the kept copy is removed here for the rows and
    // tests that follow.
    QFile::remove(file + ".damaged");
}

// A damaged settings file on a full disk cannot be repaired: the box says why. The store is not
// used then, so the window speaks German whatever the file holds.
void TestStartup::settingsRepairOnAFullDiskSaysWhy()
{
    programFolder(true);
    const QString file = settingsFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    // The settings folder is put on a small disk of size 64; where that cannot be had, the test is
    // skipped with its reason.
    SmallDisk disk(folder, 64);
    if (!disk.ok())
        QSKIP(qPrintable(disk.reason()));
    const QByteArray damaged = "[General]\nLanguage=English\nSelectedBladeID=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n";
    writeFile(file, damaged);
    // The disk is filled after the damaged file is written, so the repair finds no room.
    QVERIFY(disk.fill());

    QCOMPARE(startup({"zolvane", "/cut"}), -1);
    QCOMPARE(_boxes->count(), 2);
    QCOMPARE(_boxes->calls().at(0).title, QStringLiteral("Hinweis"));
    QCOMPARE(_boxes->calls().at(0).text,
             QStringLiteral("Die Einstellungsdatei \"%1\" ist beschädigt und konnte nicht repariert werden. Der "
                            "Datenträger ist voll. Bis zum nächsten Start gelten die Standardwerte, und es werden "
                            "keine Einstellungen gespeichert.")
                 .arg(file));
    QCOMPARE(_boxes->calls().at(1).text, QStringLiteral("Die Übertragungsdatei konnte nicht gefunden werden."));
    // The damaged file is left exactly as it was.
    QCOMPARE(readFile(file), damaged);
}

namespace {

// The German missing-transfer-file text, expected as the second box of each settings test below.
const char* const kNotFound = "Die Übertragungsdatei konnte nicht gefunden werden.";

QString unreadableSettingsText(const QString& file, const QString& reason)
{
    // %1 is the file and %2 the reason sentence, which brings its own final period.
    return QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht gelesen werden. %2 Bis zum nächsten Start gelten "
                          "die Standardwerte, und es werden keine Einstellungen gespeichert.")
        .arg(file, reason);
}

} // namespace

void TestStartup::settingsFileThatIsNoRegularFileIsTold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << "Die Datei ist eine benannte Pipe (FIFO).";
    QTest::newRow("folder") << "folder" << "Der Name bezeichnet einen Ordner.";
    // The user's own link (links to plain files are followed): what it leads to is the reason.
    QTest::newRow("link to a device") << "device link" << "Die Datei ist ein Gerät.";
}

// A FIFO in place of the settings file hung the start for ever: the start goes on with the
// defaults, and its first box names the file and what it is; the FIFO stays as it is.
void TestStartup::settingsFileThatIsNoRegularFileIsTold()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const bool fifo = kind == "fifo";
    programFolder(true);
    const QString file = settingsFilePath();
    // Any file left at the path is removed first. The folder row then makes the settings path
    // itself a folder, and the other rows make only its parent.
    QFile::remove(file);
    QVERIFY(QDir().mkpath(kind == "folder" ? file : QFileInfo(file).absolutePath()));
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else if (kind == "device link")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    ::alarm(30);   // a start that opens the FIFO would hang here

    // SIGALRM's default action ends the whole test process, so a start that hangs on the FIFO
    // fails after 30 s instead of never; alarm(0) after the run cancels the timer.
    QCOMPARE(startup({"zolvane", "/cut"}), -1);
    ::alarm(0);
    QCOMPARE(_boxes->count(), 2);
    QCOMPARE(_boxes->calls().at(0).title, QStringLiteral("Hinweis"));
    QCOMPARE(_boxes->calls().at(0).text, unreadableSettingsText(file, reason));
    QCOMPARE(_boxes->calls().at(1).text, QString::fromUtf8(kNotFound));
    // The FIFO, the folder or the link to a device is still in place, and nothing was set aside.
    QCOMPARE(QFileInfo(file).isFile(), false);
    QVERIFY(!QFileInfo::exists(file + ".damaged"));
    // Removed here because init does not renew the configuration folder.
    if (kind == "folder")
        QDir(file).removeRecursively();
    else
        QFile::remove(file);
}

// A settings file of 1 GB (sparse) took 83 s and 3 GB to start and left a 1 GB copy behind: it
// is renamed unread, the start goes on with the defaults (German), and the next start has
// nothing to tell.
void TestStartup::settingsFileOverTheLimitIsSetAside()
{
    programFolder(true);
    const QString file = settingsFilePath();
    writeFile(file, "[General]\nLanguage=English\n");
    // Resizing to 1 GiB leaves a hole, which the box shows as 1024 MiB against the 1 MiB limit.
    QVERIFY(QFile::resize(file, qint64(1) << 30));

    QCOMPARE(startup({"zolvane", "/cut"}), -1);
    QCOMPARE(_boxes->count(), 2);
    QCOMPARE(_boxes->calls().at(0).text,
             QStringLiteral("Die Einstellungsdatei \"%1\" ist zu groß, um gelesen zu werden. Die Datei ist 1024 MiB "
                            "groß; gelesen werden Dateien bis 1 MiB. Alle Einstellungen haben wieder ihre "
                            "Standardwerte. Die Datei wurde als \"%2\" aufbewahrt.")
                 .arg(file, file + ".damaged"));
    QCOMPARE(_boxes->calls().at(1).text, QString::fromUtf8(kNotFound));
    // Only the kept copy remains, and at the full size.
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(QFileInfo(file + ".damaged").size(), qint64(1) << 30);

    // The next start finds no file, so it has nothing to tell, and makes no .damaged.1.
    QCOMPARE(startup({"zolvane", "/cut"}), -1);
    QCOMPARE(_boxes->count(), 3);
    QCOMPARE(_boxes->calls().at(2).text, QString::fromUtf8(kNotFound));
    QVERIFY(!QFileInfo::exists(file + ".damaged.1"));
    QFile::remove(file + ".damaged");
}

// A settings file the user may not read was passed over in silence: the stored language was
// ignored and changes were not saved. The start now says so once, naming the file and why; the
// file stays as it is. Root reads every file, so as root the start runs in a child as the user
// 65534.
void TestStartup::unreadableSettingsFileIsTold()
{
    programFolder(true);
    // The settings folder beside the per-user and the temporary folder, where the user reaches it.
    const QString box = QFileInfo(QString::fromLocal8Bit(qgetenv("APPDATA"))).absolutePath();
    EnvironmentGuard config{"XDG_CONFIG_HOME"};
    // The settings path now lies in box/config, inside the per-test folder.
    config.set("XDG_CONFIG_HOME", QFile::encodeName(box + "/config"));
    const QString file = settingsFilePath();
    const QByteArray stored = "[General]\nLanguage=English\n";
    writeFile(file, stored);
    // With mode 0 no one but root may read the file.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        // The user's own folders: the settings folder, the per-user and the temporary folder.
        QCOMPARE(::chmod(QFile::encodeName(_dir.path()).constData(), 0711), 0);
        // As root, the file and the per-test folders belong to user 65534, who can then use the
        // folders but not read the file.
        for (const QString& path : {QFileInfo(file).absolutePath(), file, box, box + "/appdata", box + "/tmp"})
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    const QString expected = unreadableSettingsText(file, QStringLiteral("Keine Berechtigung."));
    // The checks return a code instead of failing, so a child can hand its result to the parent as
    // its exit status: 2 for a wrong result, 3 for a wrong first box or count, and 4 for a wrong
    // second box.
    const auto run = [&]() -> int {
        if (startup({"zolvane", "/cut"}) != -1)
            return 2;
        if (_boxes->count() != 2 || _boxes->calls().at(0).text != expected)
            return 3;
        return _boxes->calls().at(1).text == QString::fromUtf8(kNotFound) ? 0 : 4;
    };
    if (root) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The group is set before the user, as in marksHandOffKeepsAReadOnlyFile; exit code 1
            // reports a failed switch.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(1);
            ::_exit(run());
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    } else {
        QCOMPARE(run(), 0);
    }
    // The file is made readable again so its bytes can be compared, and no .damaged copy may
    // exist.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    QCOMPARE(readFile(file), stored);
    QVERIFY(!QFileInfo::exists(file + ".damaged"));
    if (root)
        QCOMPARE(::chown(QFile::encodeName(file).constData(), 0, 0), 0);
    QFile::remove(file);
}

void TestStartup::presetsComplaintSpeaksTheStoredLanguage_data()
{
    QTest::addColumn<QString>("language");   // empty: nothing stored
    QTest::addColumn<QString>("kind");       // at the path: a damaged file, a folder, a file too large
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("reason");     // the start of the third line
    QTest::addColumn<QString>("advice");     // what the user can do
    // By index, the entries are: 0 the title, 1 the could-not-be-read head, 2 the
    // could-not-be-opened head, 3 the fixed start of a line-and-column reason, 4 folder, 5 size (9
    // MiB against 8), 6 entities, 7 the advice, 8 DTD and 9 device.
    const QStringList german{"Dateifehler", "Die Einstellungsdatei konnte nicht gelesen werden.",
                             "Die Einstellungsdatei konnte nicht geöffnet werden.", "Zeile 1, Spalte ",
                             "Der Name bezeichnet einen Ordner.",
                             "Die Datei ist 9 MiB groß; gelesen werden Dateien bis 8 MiB.",
                             "Zeile 2, Spalte 1: Die Datei deklariert Entitäten.",
                             "Zolvane arbeitet mit den mitgelieferten Materialien, Messern und Plottermodellen; die "
                             "Datei bleibt unverändert, und Materialien lassen sich nicht speichern. Reparieren Sie "
                             "die Datei, oder benennen Sie sie um oder entfernen Sie sie: Beim nächsten Start legt "
                             "Zolvane die mitgelieferte Datei an (ohne Ihre eigenen Materialien).",
                             "Zeile 2, Spalte 1: Die Datei enthält eine Dokumenttypdefinition (DTD).",
                             "Die Datei ist ein Gerät."};
    const QStringList english{"File error", "The settings file could not be read.",
                              "The settings file could not be opened.", "Line 1, column ",
                              "The name is that of a folder.", "The file is 9 MiB in size; files of up to 8 MiB are read.",
                              "Line 2, column 1: The file declares entities.",
                              "Zolvane works with the materials, blades and plotter models it ships with; the file "
                              "stays unchanged, and materials cannot be saved. Repair the file, or rename or remove "
                              "it: at the next start Zolvane puts the shipped file in its place (without your own "
                              "materials).",
                              "Line 2, column 1: The file contains a document type definition (DTD).",
                              "The file is a device."};
    const QStringList french{"Erreur de fichier", "Le fichier de paramètres n'a pas pu être lu.",
                             "Le fichier de paramètres n'a pas pu être ouvert.", "Ligne 1, colonne ",
                             "Ce nom désigne un dossier.", "Le fichier fait 9 Mio ; seuls les fichiers d'au plus 8 Mio sont lus.",
                             "Ligne 2, colonne 1 : Le fichier déclare des entités.",
                             "Zolvane utilise les matériaux, couteaux et modèles de traceur fournis ; le fichier reste "
                             "inchangé et les matériaux ne peuvent pas être enregistrés. Réparez le fichier, ou "
                             "renommez-le ou supprimez-le : au prochain démarrage, Zolvane mettra le fichier fourni à "
                             "sa place (sans vos propres matériaux).",
                             "Ligne 2, colonne 1 : Le fichier contient une définition de type de document (DTD).",
                             "Le fichier est un périphérique."};
    // Six kinds for each of three languages make 18 rows; an empty language stores nothing and
    // gives German.
    const QList<QPair<QString, QStringList>> languages{{"", german}, {"English", english}, {"French", french}};
    for (const auto& [language, t] : languages) {
        const QString name = language.isEmpty() ? QStringLiteral("nothing stored") : language;
        QTest::newRow(qPrintable(name + ", damaged")) << language << "damaged" << t[0] << t[1] << t[3] << t[7];
        QTest::newRow(qPrintable(name + ", folder")) << language << "folder" << t[0] << t[2] << t[4] << t[7];
        QTest::newRow(qPrintable(name + ", too large")) << language << "large" << t[0] << t[2] << t[5] << t[7];
        QTest::newRow(qPrintable(name + ", entities")) << language << "entities" << t[0] << t[1] << t[6] << t[7];
        QTest::newRow(qPrintable(name + ", attribute defaults"))
            << language << "attribute defaults" << t[0] << t[1] << t[8] << t[7];
        // The user's own link: links to plain files are read, so the device is the reason.
        QTest::newRow(qPrintable(name + ", link to a device"))
            << language << "device link" << t[0] << t[2] << t[9] << t[7];
    }
}

// The presets' complaint at start comes in the stored language and names the file, why and what
// the user can do; a file over the size limit (sparse, the real one's start) is not read, and the
// start goes on with the shipped presets.
void TestStartup::presetsComplaintSpeaksTheStoredLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, head);
    QFETCH(QString, reason);
    QFETCH(QString, advice);
    programFolder(true);
    const QString path = perUserFolder() + "/ZolvanePresets.xml";
    // "large" puts the shipped presets at the start of a hole 1 MiB past the limit. The entities
    // kind declares 4000 characters referenced five times in each of 100 materials, 2,000,000
    // characters if expanded. The ATTLIST gives each of 100 empty Material elements a
    // 4000-character default name.
    if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (kind == "device link")
        QVERIFY(QDir().mkpath(perUserFolder()) && QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == "large")
        makeSparse(path, readFile(_programFolder + "/ZolvanePresets.xml"), kPresetsFileMaxBytes + (1 << 20));
    else if (kind == "entities")   // the real file's start, and an entity it never declares
        writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ZolvanePresets [<!ENTITY e \""
                            + QByteArray(4000, 'x') + "\">]>\n<ZolvanePresets><Materials>"
                            + QByteArray("<Material Name=\"&e;&e;&e;&e;&e;\"/>").repeated(100)
                            + "</Materials></ZolvanePresets>");
    else if (kind == "attribute defaults")   // a default name for every material
        writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ZolvanePresets [<!ATTLIST Material Name "
                        "CDATA \"" + QByteArray(4000, 'x') + "\">]>\n<ZolvanePresets><Materials>"
                            + QByteArray("<Material/>").repeated(100) + "</Materials></ZolvanePresets>");
    else
        writeFile(path, "<ZolvanePresets><Materials");
    if (!language.isEmpty())
        QSettings().setValue("Language", language);

    QCOMPARE(startup({"zolvane", "/cut"}), -1);
    QCOMPARE(_boxes->count(), 2);   // the presets, then the missing transfer file
    const RecordingMessageService::Call box = _boxes->calls().first();
    QCOMPARE(box.title, title);
    // The box text has four lines separated by CRLF: the head, the presets path, the reason and
    // the advice.
    const QStringList lines = box.text.split("\r\n");
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], head);
    QCOMPARE(lines[1], presetsFilePath());
    // The reason line need only start with the given text, which leaves the column number and the
    // rest of the line open.
    QVERIFY2(lines[2].startsWith(reason), qPrintable(lines[2]));
    QCOMPARE(lines[3], advice);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
