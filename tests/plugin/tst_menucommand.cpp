// The menu command: which item was chosen, the hand-off to the launcher and the
// registration-mark waits, on the virtual clock.

#include <QFileInfo>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pluginworld.h"

namespace {

// Title given to the fake program windows pushed below; in marksTimeline and
// formatItemUsesItsLanguage the window walks last exactly as long as a window with this title is
// open.
const char* kTitle = "Konfiguration der Passermarken";

// Base and Corvanel editions installed, English texts, every launcher in place, a document
// with one layer holding a 100 x 100 pt square.
struct CommandWorld : PluginWorld
{
    // Builds the world, starts the plug-in, then hooks layer counting and empties the profile log,
    // in that order, so start-up's own layer work and profile accesses are not counted against the
    // command under test.
    CommandWorld()
    {
        // Each edition is installed under its own install key; only Base also gets
        // InstallLaserCutter, which the expected Base ini text in missingLauncherOnlyWritesVersion
        // and marksTimeline includes.
        installEdition(Edition::Base, "InstallGridPlotter");
        setIni(Edition::Base, "State", "InstallLaserCutter", "1");
        installEdition(Edition::Corvanel, "InstallCorvanelPlotter");
        installEdition(Edition::Myrtane, "InstallMyrtanePlotter");
        installEdition(Edition::Quendra, "InstallQuendraPlotter");
        // Every menu item's launcher is placed, so a test that wants a missing launcher removes
        // the file itself.
        for (const MenuItemInfo& item : kMenuItems)
            placeLauncher(item.edition, item.launcher);
        FakeLayer& layer = host.addLayer("Ebene 1");
        FakeHost::addPath(layer.group.get(), FakeHost::corners({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), true,
                          FakeHost::rgbFill(1, 0, 0));
        // qFatal aborts the whole run, so a failed start-up cannot leave later assertions running
        // against a half-built world.
        if (startup() != kNoErr)
            qFatal("start-up failed");
        // Layer insertions as the host's clock sees them.
        os.onMessages = [this] {
            if (host.layers.size() != layerCount) {
                layerCount = host.layers.size();
                layerChanges.push_back(os.now);
            }
        };
        // Set after start-up so the layers already present are the baseline; tests that add layers
        // by hand before choosing set it again the same way.
        layerCount = host.layers.size();
        // Cleared so writes() and firstRead see only the accesses made by the command under test.
        os.profileLog.clear();
    }

    // Keeps the write accesses of the profile log in their logged order, dropping reads; tests
    // index the result by position, so the order is part of what they check.
    std::vector<FakePlatform::ProfileAccess> writes() const
    {
        std::vector<FakePlatform::ProfileAccess> result;
        for (const auto& a : os.profileLog) {
            if (a.write)
                result.push_back(a);
        }
        return result;
    }

    // Full path the launcher for menu item id must have: its edition's install folder plus the
    // item's launcher file name. id must be one of kMenuItems, as the found item is used directly.
    std::string launcher(int id) const
    {
        const MenuItemInfo* item = menuItemById(id);
        return installFolder(item->edition) + "/" + item->launcher;
    }

    // Layer count last seen by the onMessages hook; a test that adds layers before choosing resets
    // it so those additions are not logged as changes.
    std::size_t layerCount = 0;
    // Virtual times at which the layer count changed, one entry per change.
    std::vector<long long> layerChanges;
};

} // namespace

class TestMenuCommand : public QObject
{
    Q_OBJECT

private slots:
    void launcherArguments_data();
    void launcherArguments();
    void lowerIdWinsWithinLanguage();
    void germanWinsOverEnglish();
    void unknownTextDoesNothing();
    void longItemTextIdentifiesItsItem();
    void missingLauncherOnlyWritesVersion();
    void documentWithoutLayersStartsNothing();
    void uncreatableTransferFileStartsNothing_data();
    void uncreatableTransferFileStartsNothing();
    void anotherUsersTransferFileStartsNothing();
    void refusedTempFolderStartsNothing();
    void overlongLauncherPathStartsNothing();
    void marksTimeline();
    void deleteWinsOverSet();
    void deleteWithNothingToDeleteStillResets();
    void noChoiceEndsAfterFiftyPolls();
    void cancelledDialogDoesNotRepeatLastChoice();
    void lateDialogThenCancelDoesNothing_data();
    void lateDialogThenCancelDoesNothing();
    void unwritableMarksSettingsStartNothing();
    void emptyWindowTitleSkipsWindowWait();
    void formatItemUsesItsLanguage();
};

// One row per item checked here; only 708 passes an argument, /CUT, the rest start with none.
void TestMenuCommand::launcherArguments_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("702") << 702 << QStringList{};
    QTest::newRow("704 laser") << 704 << QStringList{};
    QTest::newRow("705") << 705 << QStringList{};
    QTest::newRow("707") << 707 << QStringList{};
    QTest::newRow("708") << 708 << QStringList{"/CUT"};
}

// Choosing an item's English text must start exactly that item's launcher at 1000 with the row's
// arguments, leave a transfer file behind, and write only the two [State] keys into the item's
// edition ini, the first at 0.
void TestMenuCommand::launcherArguments()
{
    QFETCH(int, id);
    QFETCH(QStringList, arguments);
    CommandWorld w;
    QCOMPARE(w.choose("en " + std::to_string(id)), kNoErr);
    QCOMPARE(w.os.starts.size(), std::size_t(1));
    QCOMPARE(w.os.starts[0].application, w.launcher(id));
    QStringList actual;
    for (const std::string& a : w.os.starts[0].arguments)
        actual << QString::fromStdString(a);
    QCOMPARE(actual, arguments);
    QCOMPARE(w.os.starts[0].time, 1000LL);
    QVERIFY(QFileInfo::exists(QString::fromStdString(w.transferPath())));
    const Edition e = menuItemById(id)->edition;
    // For these items no [Passermarks] reset follows the version keys: exactly two writes.
    QCOMPARE(w.writes().size(), std::size_t(2));
    QCOMPARE(w.writes()[0].path, w.iniPath(e));
    QCOMPARE(w.writes()[0].time, 0LL);
    QCOMPARE(zvprofile::getString(w.iniPath(e), "State", "AIVersion", ""), std::string("16.0"));
    QCOMPARE(zvprofile::getString(w.iniPath(e), "State", "AI64Bit", ""), std::string("1"));
}

void TestMenuCommand::lowerIdWinsWithinLanguage()
{
    CommandWorld w;
    // Corvanel's English text 2705 is set to item 702's text, so two items answer to it; only 702,
    // the lower id, may start.
    w.setText(Edition::Corvanel, 2000, 2705, "en 702");
    QCOMPARE(w.choose("en 702"), kNoErr);
    QCOMPARE(w.os.starts.size(), std::size_t(1));
    QCOMPARE(w.os.starts[0].application, w.launcher(702));
}

void TestMenuCommand::germanWinsOverEnglish()
{
    CommandWorld w;
    // German 1703 and English 2702 share one text; the German match, item 703, must be the one
    // that starts.
    w.setText(Edition::Base, 1000, 1703, "gleich");
    w.setText(Edition::Base, 2000, 2702, "gleich");
    w.os.windows.clear();
    QCOMPARE(w.choose("gleich"), kNoErr);
    QCOMPARE(w.os.starts.size(), std::size_t(1));
    QCOMPARE(w.os.starts[0].application, w.launcher(703));
}

void TestMenuCommand::unknownTextDoesNothing()
{
    CommandWorld w;
    // Base ini bytes before both choices, compared after them to prove nothing was written.
    const std::string ini = readAll(w.iniPath(Edition::Base));
    // An item text that no lookup finds, not even an empty one, matches nothing.
    QCOMPARE(w.choose(""), kNoErr);
    QCOMPARE(w.choose("nichts"), kNoErr);
    QVERIFY(w.os.starts.empty());
    QVERIFY(w.writes().empty());
    QCOMPARE(readAll(w.iniPath(Edition::Base)), ini);
    // The clock never moved: no start and no wait took place.
    QCOMPARE(w.os.now, 0LL);
}

void TestMenuCommand::longItemTextIdentifiesItsItem()
{
    // Menu text and lookups are cut alike to 255 bytes.
    CommandWorld w;
    // The stored text and the first chosen text are 300 x long; after the cut to 255 both the 300
    // and the 255 x choice match, so each starts a launcher and the second start is 702's.
    w.setText(Edition::Base, 2000, 2702, std::string(300, 'x'));
    QCOMPARE(w.choose(std::string(300, 'x')), kNoErr);
    QCOMPARE(w.choose(std::string(255, 'x')), kNoErr);
    QCOMPARE(w.os.starts.size(), std::size_t(2));
    QCOMPARE(w.os.starts[1].application, w.launcher(702));
}

void TestMenuCommand::missingLauncherOnlyWritesVersion()
{
    CommandWorld w;
    // Only the launcher file goes; the edition stays installed.
    QFile::remove(QString::fromStdString(w.launcher(702)));
    QCOMPARE(w.choose("en 702"), kNoErr);
    // The [State] version keys are still appended in the file's CRLF form, yet no launcher starts
    // and no transfer file is created.
    QCOMPARE(readAll(w.iniPath(Edition::Base)),
             std::string("[State]\r\nInstallGridPlotter=1\r\nInstallLaserCutter=1\r\nAIVersion=16.0\r\nAI64Bit=1\r\n"));
    QVERIFY(w.os.starts.empty());
    QVERIFY(!QFileInfo::exists(QString::fromStdString(w.transferPath())));
}

void TestMenuCommand::documentWithoutLayersStartsNothing()
{
    CommandWorld w;
    // Layers and current layer cleared, so the document has nothing to export.
    w.host.layers.clear();
    w.host.currentLayer = nullptr;
    // A stale transfer file that must come out unchanged: with no layers it is not rewritten.
    writeAll(w.transferPath(), "old");
    QCOMPARE(w.choose("en 707"), kNoErr);
    QVERIFY(w.os.starts.empty());
    QCOMPARE(readAll(w.transferPath()), std::string("old"));
}

void TestMenuCommand::uncreatableTransferFileStartsNothing_data()
{
    // The message follows the chosen item's language: German and French item texts give German and
    // French messages, with %1 filled by the transfer path.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << "en 702"
                             << "The transfer file %1 could not be written: a folder is in its place. "
                                "The program is not started.";
    QTest::newRow("German") << "de 702"
                            << "Die Übertragungsdatei %1 konnte nicht geschrieben werden: an ihrer Stelle liegt "
                               "ein Ordner. Das Programm wird nicht gestartet.";
    QTest::newRow("French") << "fr 705"
                            << "Le fichier de transfert %1 n'a pas pu être écrit : un dossier se trouve à sa "
                               "place. Le programme n'est pas lancé.";
}

void TestMenuCommand::uncreatableTransferFileStartsNothing()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    CommandWorld w;
    // A folder at the transfer path makes the file impossible to create.
    QVERIFY(QDir().mkpath(QString::fromStdString(w.transferPath())));
    QCOMPARE(w.choose(item.toStdString()), kNoErr);
    QVERIFY(w.os.starts.empty());
    QCOMPARE(w.os.messageBoxes.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(w.os.messageBoxes[0].text), text.arg(QString::fromStdString(w.transferPath())));
    QCOMPARE(w.os.messageBoxes[0].caption, std::string("Zolvane"));
    // The folder is left where it was.
    QVERIFY(QFileInfo(QString::fromStdString(w.transferPath())).isDir());
}

// The temporary folder is shared (sticky, everyone may write) and holds another user's
// transfer file: the plug-in, run by a third user, says so and starts nothing.
void TestMenuCommand::anotherUsersTransferFileStartsNothing()
{
    // chmod to other users, chown, setgid and setuid need root, so the test is skipped otherwise.
    if (::geteuid() != 0)
        QSKIP("Acting as other users needs root.");
    CommandWorld w;
    const std::string temp = w.root + "/temp";
    // Root folder 0755 lets the other user walk into it; temp 01777 is writable by all with the
    // sticky bit, which keeps one user from replacing another's file.
    QCOMPARE(::chmod(w.root.c_str(), 0755), 0);
    QCOMPARE(::chmod(temp.c_str(), 01777), 0);
    writeAll(w.transferPath(), "other");
    // The transfer file now belongs to uid and gid 65534, not to the user the child becomes.
    QCOMPARE(::chown(w.transferPath().c_str(), 65534, 65534), 0);

    // The child makes the choice as uid and gid 65533 and reports only through its exit status: 0
    // when all holds, 10 to 14 naming the step that failed.
    const pid_t child = ::fork();
    if (child == 0) {
        // Supplementary groups are dropped first and the gid before the uid, since after setuid
        // the process can no longer change its gid.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65533) != 0 || ::setuid(65533) != 0)
            ::_exit(10);
        // Checks the test tree can be read at all as 65533; exit 11 becomes a skip in the parent.
        if (::access((w.installFolder(Edition::Base) + "/2000.txt").c_str(), R_OK) != 0)
            ::_exit(11); // the test folder cannot be reached by another user
        w.choose("en 702");
        if (!w.os.starts.empty())
            ::_exit(12);
        if (w.os.messageBoxes.size() != 1)
            ::_exit(13);
        const std::string expected = "The transfer file " + w.transferPath()
            + " could not be written: no permission (the file belongs to another user, or the folder is "
              "write-protected). The program is not started.";
        ::_exit(w.os.messageBoxes[0].text == expected ? 0 : 14);
    }
    int status = 0;
    // waitpid is retried whenever a signal interrupts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == 11)
        QSKIP("The test folder lies where another user cannot reach it.");
    QCOMPARE(WEXITSTATUS(status), 0);
    // The other user's file kept its content.
    QCOMPARE(readAll(w.transferPath()), std::string("other"));
}

void TestMenuCommand::overlongLauncherPathStartsNothing()
{
    CommandWorld w;
    // A 250-letter folder registered as the Myrtane install path, holding the launcher; the
    // launcher path built from it is too long, and 707 must start nothing.
    const std::string folder = w.root + "/" + std::string(250, 'l');
    QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
    w.os.setRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Zolvane-Myrtane", "InstallPath", folder);
    writeAll(folder + "/ZolvaneAIMY.exe", "#!/bin/sh\n");
    QCOMPARE(w.choose("en 707"), kNoErr);
    QVERIFY(w.os.starts.empty());
}

void TestMenuCommand::marksTimeline()
{
    CommandWorld w;
    const std::string ini = w.iniPath(Edition::Base);
    // A window with the dialog title open from 1500 to 7000; at 6000 the fake dialog writes a
    // choice: set marks, length 20, thickness 10, margin 15.
    w.os.windows.push_back({kTitle, 1500, 7000});
    w.os.at(6000, [&] {
        zvprofile::writeString(ini, "Passermarks", "SetMarks", "1");
        zvprofile::writeString(ini, "Passermarks", "DeleteMarks", "0");
        zvprofile::writeString(ini, "Passermarks", "Length", "20");
        zvprofile::writeString(ini, "Passermarks", "Thickness", "10");
        zvprofile::writeString(ini, "Passermarks", "Margin", "15");
    });
    QCOMPARE(w.choose("en 703"), kNoErr);

    // Order of writes: the two [State] keys at 0, both marks keys reset at 1000 alongside the
    // start at 1000, then SetMarks written again at 8100.
    QCOMPARE(w.writes().at(0).key, std::string("AIVersion"));
    QCOMPARE(w.writes().at(0).time, 0LL);
    QCOMPARE(w.writes().at(1).key, std::string("AI64Bit"));
    QCOMPARE(w.writes().at(1).time, 0LL);
    // The earlier choice is reset before the program starts.
    QCOMPARE(w.writes().at(2).key, std::string("SetMarks"));
    QCOMPARE(w.writes().at(2).value, std::string("0"));
    QCOMPARE(w.writes().at(2).time, 1000LL);
    QCOMPARE(w.writes().at(3).key, std::string("DeleteMarks"));
    QCOMPARE(w.writes().at(3).value, std::string("0"));
    QCOMPARE(w.writes().at(3).time, 1000LL);
    QCOMPARE(w.writes().at(4).key, std::string("SetMarks"));
    // 8100 is 1000 after the choice is first read at 7100.
    QCOMPARE(w.writes().at(4).time, 8100LL);
    QCOMPARE(w.os.starts.size(), std::size_t(1));
    QCOMPARE(w.os.starts[0].application, w.launcher(703));
    QCOMPARE(w.os.starts[0].time, 1000LL);
    // The window is walked from 4100, 3100 after the start, until it closes at 7000; 30 walks
    // across those 2900 means one every 100.
    QCOMPARE(w.os.windowWalks.front(), 4100LL);
    QCOMPARE(w.os.windowWalks.back(), 7000LL);
    QCOMPARE(w.os.windowWalks.size(), std::size_t(30));
    // The choice is read only once the window is gone, at 7100, though the dialog wrote it at
    // 6000.
    QCOMPARE(w.os.firstRead("DeleteMarks"), 7100LL);
    QCOMPARE(w.os.firstRead("SetMarks"), 7100LL);
    // Every SetMarks read saw 1: none came before the dialog's write or after the 8100 write.
    for (const auto& access : w.os.profileLog) {
        if (access.key == "SetMarks" && !access.write)
            QCOMPARE(access.value, std::string("1"));
    }
    // Exactly one layer change, the mark layer added at 8100, titled ZV-PassermarkenEbene and not
    // editable.
    QCOMPARE(w.layerChanges, std::vector<long long>{8100});
    QCOMPARE(w.host.layers.back()->title, std::string("ZV-PassermarkenEbene"));
    QVERIFY(!w.host.layers.back()->editable);
    // Length 20, thickness 10, margin 15 around the 100 pt square.
    const double len = 20 * 2.834645, margin = 15 * 2.834645, tk = 2.834645;
    // Ten rectangles; for the arm, left edge 0 - 42.52 - 56.69 = -99.21 pt, width 56.69 pt, height
    // 2.83 pt, each to within 0.001.
    QCOMPARE(w.host.rectangles.size(), std::size_t(10));
    const AIRealRect& arm = w.host.rectangles[2].rect; // id 4: bottom-left horizontal arm
    QVERIFY(qAbs(arm.left - (0 - margin - len)) < 1e-3);
    QVERIFY(qAbs(arm.right - arm.left - len) < 1e-3);
    QVERIFY(qAbs(arm.top - arm.bottom - tk) < 1e-3);

    // Afterwards the ini holds both keys as 0 and the dialog's sizes unchanged.
    QCOMPARE(readAll(ini), std::string("[State]\r\nInstallGridPlotter=1\r\nInstallLaserCutter=1\r\n"
                                       "AIVersion=16.0\r\nAI64Bit=1\r\n"
                                       "[Passermarks]\r\nSetMarks=0\r\nDeleteMarks=0\r\nLength=20\r\n"
                                       "Thickness=10\r\nMargin=15\r\n"));
}

void TestMenuCommand::deleteWinsOverSet()
{
    CommandWorld w;
    const std::string ini = w.iniPath(Edition::Base);
    // Three layers with the mark layer's title beside Ebene 1; the one at index 2 then gets a
    // group of type kGroupArt.
    w.host.addLayer("ZV-PassermarkenEbene", false);
    w.host.addLayer("ZV-PassermarkenEbene", true, false);
    w.host.addLayer("ZV-PassermarkenEbene", true);
    w.host.layers[2]->group->type = kGroupArt;
    FakeLayer* hidden = w.host.layers[1].get();
    FakeLayer* second = w.host.layers[3].get();
    // Baseline moved past these additions so they are not logged as layer changes.
    w.layerCount = w.host.layers.size();
    // At the start the fake program asks for both set and delete.
    w.os.onStart = [&w](const FakePlatform::Start&) {
        w.setIni(Edition::Base, "Passermarks", "SetMarks", "1");
        w.setIni(Edition::Base, "Passermarks", "DeleteMarks", "1");
    };
    QCOMPARE(w.choose("en 703"), kNoErr);
    // Only the layer at index 2 is removed, the ones at 1 and 3 survive in order, and nothing is
    // drawn: delete was carried out, set was not.
    QCOMPARE(w.host.layers.size(), std::size_t(3));
    QCOMPARE(w.host.layers[1].get(), hidden);
    QCOMPARE(w.host.layers[2].get(), second);
    QVERIFY(w.host.rectangles.empty());
    // Both keys read 0 afterwards.
    QCOMPARE(zvprofile::getInt(ini, "Passermarks", "SetMarks", -1), 0);
    QCOMPARE(zvprofile::getInt(ini, "Passermarks", "DeleteMarks", -1), 0);
}

void TestMenuCommand::deleteWithNothingToDeleteStillResets()
{
    CommandWorld w;
    w.host.layers.clear();
    w.host.currentLayer = nullptr;
    // Delete is asked for while the document has no layers; both keys must still be reset to 0.
    w.os.onStart = [&w](const FakePlatform::Start&) { w.setIni(Edition::Base, "Passermarks", "DeleteMarks", "1"); };
    QCOMPARE(w.choose("en 703"), kNoErr);
    QCOMPARE(zvprofile::getInt(w.iniPath(Edition::Base), "Passermarks", "DeleteMarks", -1), 0);
    QCOMPARE(zvprofile::getInt(w.iniPath(Edition::Base), "Passermarks", "SetMarks", -1), 0);
}

void TestMenuCommand::noChoiceEndsAfterFiftyPolls()
{
    CommandWorld w;
    // The keys are preset to the values the command writes, so its writes leave the file's bytes
    // as they were.
    w.setIni(Edition::Base, "Passermarks", "SetMarks", "0");
    w.setIni(Edition::Base, "Passermarks", "DeleteMarks", "0");
    w.setIni(Edition::Base, "State", "AIVersion", "16.0");
    w.setIni(Edition::Base, "State", "AI64Bit", "1");
    const std::string before = readAll(w.iniPath(Edition::Base));
    const auto snapshot = w.host.snapshot();
    QCOMPARE(w.choose("en 703"), kNoErr);
    // No dialog and no choice: one window walk at 4100 only, and the clock stops at 9100, 5000
    // after that walk.
    QCOMPARE(w.os.now, 9100LL);
    QCOMPARE(w.os.windowWalks, std::vector<long long>{4100});
    // The document is unchanged.
    QVERIFY(w.host.snapshot() == snapshot);
    QCOMPARE(w.writes().size(), std::size_t(4)); // the two [State] keys and the reset
    QCOMPARE(readAll(w.iniPath(Edition::Base)), before);
}

void TestMenuCommand::cancelledDialogDoesNotRepeatLastChoice()
{
    CommandWorld w;
    // The first run draws the 10 mark rectangles and ends with SetMarks reset.
    w.os.onStart = [&w](const FakePlatform::Start&) { w.setIni(Edition::Base, "Passermarks", "SetMarks", "1"); };
    QCOMPARE(w.choose("en 703"), kNoErr);
    QCOMPARE(w.host.rectangles.size(), std::size_t(10));
    // The dialog is closed without a choice: the keys still read 0, nothing is drawn again.
    w.os.onStart = nullptr;
    // Clock back to 0 so the second command runs on the same timetable.
    w.os.now = 0;
    QCOMPARE(w.choose("en 703"), kNoErr);
    // Still 10: the second run found SetMarks at 0 and drew nothing.
    QCOMPARE(w.host.rectangles.size(), std::size_t(10));
}

// No variable names a folder and the private folder in the runtime folder is a planted link.
void TestMenuCommand::refusedTempFolderStartsNothing()
{
    CommandWorld w;
    const std::string runtime = w.root + "/runtime";
    // runtime/zolvane becomes a link to runtime/elsewhere.
    QVERIFY(QDir().mkpath(QString::fromStdString(runtime + "/elsewhere")));
    QCOMPARE(::symlink((runtime + "/elsewhere").c_str(), (runtime + "/zolvane").c_str()), 0);
    // With every variable cleared, only XDG_RUNTIME_DIR names a folder.
    w.os.variables.clear();
    w.os.setEnvironment("XDG_RUNTIME_DIR", runtime);
    QCOMPARE(w.choose("de 702"), kNoErr);
    QVERIFY(w.os.starts.empty());
    QCOMPARE(w.os.messageBoxes.size(), std::size_t(1));
    QCOMPARE(w.os.messageBoxes[0].text, "Der temporäre Ordner " + runtime
                                            + "/zolvane kann nicht verwendet werden: er ist eine symbolische "
                                              "Verknüpfung. Das Programm wird nicht gestartet.");
    // Nothing was written through the link.
    QVERIFY(QDir(QString::fromStdString(runtime + "/elsewhere")).isEmpty());
}

void TestMenuCommand::lateDialogThenCancelDoesNothing_data()
{
    // One run for each key the late dialog can leave behind.
    QTest::addColumn<QString>("lateChoice");
    QTest::newRow("late set") << "SetMarks";
    QTest::newRow("late delete") << "DeleteMarks";
}

// The program's window opens only after the plug-in has stopped waiting: its choice lands in
// the file after the command has ended. The next command's dialog is cancelled: neither the
// late choice nor anything else is carried out.
void TestMenuCommand::lateDialogThenCancelDoesNothing()
{
    QFETCH(QString, lateChoice);
    CommandWorld w;
    // An existing mark layer that a carried-out delete would remove.
    w.host.addLayer("ZV-PassermarkenEbene");
    w.layerCount = w.host.layers.size();
    // The window opens at 5000, after the 4100 walk, and stays until 20000.
    w.os.windows.push_back({kTitle, 5000, 20000});
    QCOMPARE(w.choose("en 703"), kNoErr);
    QCOMPARE(w.os.starts.size(), std::size_t(1));
    // The late choice lands after the command has returned.
    w.setIni(Edition::Base, "Passermarks", lateChoice.toStdString(), "1");

    const auto snapshot = w.host.snapshot();
    // Second run with no window and the clock from 0: its start still happens, both keys end at 0,
    // nothing is drawn and both layers remain.
    w.os.windows.clear();
    w.os.now = 0;
    QCOMPARE(w.choose("en 703"), kNoErr);
    QCOMPARE(w.os.starts.size(), std::size_t(2));
    QVERIFY(w.host.snapshot() == snapshot);
    QVERIFY(w.host.rectangles.empty());
    QCOMPARE(w.host.layers.size(), std::size_t(2));
    QCOMPARE(zvprofile::getInt(w.iniPath(Edition::Base), "Passermarks", "SetMarks", -1), 0);
    QCOMPARE(zvprofile::getInt(w.iniPath(Edition::Base), "Passermarks", "DeleteMarks", -1), 0);
}

// The earlier choice cannot be reset: the program is not started, and the user learns why.
void TestMenuCommand::unwritableMarksSettingsStartNothing()
{
    CommandWorld w;
    const QString ini = QString::fromStdString(w.iniPath(Edition::Base));
    // The Base ini is replaced by a folder of the same name, so the reset cannot be written.
    QVERIFY(QFile::remove(ini));
    QVERIFY(QDir().mkpath(ini));
    QCOMPARE(w.choose("en 703"), kNoErr);
    QVERIFY(w.os.starts.empty());
    QCOMPARE(w.os.messageBoxes.size(), std::size_t(1));
    const QString text = QString::fromStdString(w.os.messageBoxes[0].text);
    // Only the start and end of the message are pinned; the reason in between may vary.
    QVERIFY2(text.startsWith(QStringLiteral("The settings file %1 could not be written: ").arg(ini)), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("The program is not started.")), qPrintable(text));
}

void TestMenuCommand::emptyWindowTitleSkipsWindowWait()
{
    CommandWorld w;
    // Both title texts are empty; a window with an empty title open throughout is never walked,
    // the choice is read at 4100 and the mark layer would be added 1000 later, at 5100.
    w.setText(Edition::Base, 2000, 2439, "");
    w.setText(Edition::Base, 1000, 1439, "");
    w.os.windows.push_back({"", 0, 100000});
    w.os.onStart = [&w](const FakePlatform::Start&) { w.setIni(Edition::Base, "Passermarks", "SetMarks", "1"); };
    QCOMPARE(w.choose("en 703"), kNoErr);
    QVERIFY(w.os.windowWalks.empty());
    QCOMPARE(w.os.firstRead("DeleteMarks"), 4100LL);
    QCOMPARE(w.layerChanges, std::vector<long long>{5100});
}

void TestMenuCommand::formatItemUsesItsLanguage()
{
    CommandWorld w;
    // German title text differs: found in the English pass, item 706 waits for the English title.
    w.setText(Edition::Corvanel, 1000, 1439, "anderer Titel");
    w.setText(Edition::Corvanel, 1000, 1388, "zu klein");
    w.setText(Edition::Corvanel, 2000, 2388, "too small");
    // A window with the English title open until 5000, where the last walk falls.
    w.os.windows.push_back({kTitle, 0, 5000});
    w.os.onStart = [&w](const FakePlatform::Start&) { w.setIni(Edition::Corvanel, "Passermarks", "SetMarks", "1"); };
    // Format set to A4 portrait in Corvanel's settings.
    w.setIni(Edition::Corvanel, "Passermarks", "Format", "A4 hoch");
    // Artwork 200 mm wide does not fit A4 portrait.
    FakeHost::addPath(w.host.layers[0]->group.get(), FakeHost::corners({{0, 0}, {566.929f, 0}}), false,
                      FakeHost::rgbFill(0, 0, 0));
    QCOMPARE(w.choose("en 706"), kNoErr);
    QCOMPARE(w.os.starts.at(0).application, w.launcher(706));
    QCOMPARE(w.os.windowWalks.back(), 5000LL);
    // The too-small text comes from the English table, 2388, not the German 1388; no mark layer is
    // added and both keys are reset.
    QCOMPARE(w.os.messageBoxes.size(), std::size_t(1));
    QCOMPARE(w.os.messageBoxes[0].text, std::string("too small"));
    QCOMPARE(w.os.messageBoxes[0].caption, std::string("Zolvane"));
    QCOMPARE(w.host.layers.size(), std::size_t(1));
    QCOMPARE(zvprofile::getInt(w.iniPath(Edition::Corvanel), "Passermarks", "SetMarks", -1), 0);
    QCOMPARE(zvprofile::getInt(w.iniPath(Edition::Corvanel), "Passermarks", "DeleteMarks", -1), 0);
}

QTEST_GUILESS_MAIN(TestMenuCommand)
#include "tst_menucommand.moc"
