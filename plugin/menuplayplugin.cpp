/*
 * Builds the plug-in's menu at start-up from the language texts of the installed editions. When
 * one of those items is chosen, it starts the matching external launcher and reacts to what that
 * program leaves in the edition's settings file. HandleMenuCommand maps the chosen item text back
 * to a kMenuItems entry by comparing it with each language's text, and records the host version.
 * For cut items it writes the transfer file and starts the launcher. Otherwise it clears the marks
 * choice, starts the launcher, waits for its dialog to close and polls the settings for a marks
 * request. All waiting happens on the host's thread, pumping pending messages between sleeps.
 */
#include "plugin/menuplayplugin.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <string>

#include "platform/pluginos/pluginos.h"
#include "plugin/editions.h"
#include "plugin/handoffproblem.h"
#include "plugin/marks.h"
#include "plugin/suites.h"
#include "plugin/transferwriter.h"

using zvos::pluginOs;

namespace {

// Read only by NewMenuPlayPlugin; set through the test hook at the end of the file.
bool g_allocationFails = false;

// Must equal the title of the layer the marks code creates, otherwise deleteMarksLayer finds
// nothing to delete.
constexpr const char* kMarksLayerTitle = "ZV-PassermarkenEbene";
constexpr const char* kMarksSection = "Passermarks";

// One wait step: pending messages first, then the sleep.
void waitSteps(int steps)
{
    // Each step takes about 100 ms plus message handling, so waitSteps(10) waits about one second
    // and waitSteps(30) about three.
    for (int i = 0; i < steps; ++i) {
        pluginOs().handlePendingMessages();
        pluginOs().sleepMs(100);
    }
}

// Pumping messages before and after the sleep keeps the host responsive while the callers poll in
// loops.
void pauseBetweenMessages(unsigned milliseconds)
{
    pluginOs().handlePendingMessages();
    pluginOs().sleepMs(milliseconds);
    pluginOs().handlePendingMessages();
}

// Exact, case-sensitive comparison with each window title the platform layer reports.
bool windowWithTitleExists(const char* title)
{
    for (const std::string& t : pluginOs().windowTitles()) {
        if (t == title)
            return true;
    }
    return false;
}

// Produces "major.minor", e.g. 24 and 3 give "24.3".
std::string versionText(ASInt32 major, ASInt32 minor)
{
    char buffer[32];
    // The major part may use at most 12 bytes, enough for any 32-bit value with sign (11
    // characters); the dot and the minor part fit in the remaining 20.
    char* p = std::to_chars(buffer, buffer + 12, major).ptr;
    *p++ = '.';
    p = std::to_chars(p, buffer + sizeof buffer, minor).ptr;
    return std::string(buffer, p);
}

// Sets "SetMarks" and "DeleteMarks" to 0. False, with *problem set, when a write failed.
bool resetMarksChoice(const std::string& ini, HandOffProblem* problem)
{
    // Stops at the first failed write, so DeleteMarks is left as it was when SetMarks cannot be
    // written.
    for (const char* key : {"SetMarks", "DeleteMarks"}) {
        // Cleared so that the recorded error belongs to this write, or is 0 when the write failed
        // without setting errno.
        errno = 0;
        if (!pluginOs().writeProfileString(ini, kMarksSection, key, "0")) {
            if (problem) {
                problem->file = HandOffFile::Settings;
                problem->path = ini;
                problem->error = errno;
                problem->set = true;
            }
            return false;
        }
    }
    return true;
}

// Deletes the first visible top-level layer titled as the marks layer.
void deleteMarksLayer()
{
    for (AILayerHandle layer = FirstLayer(); layer; layer = NextLayer(layer)) {
        AIBoolean visible = 0;
        sAILayer->getLayerVisible(layer, &visible);
        if (visible) {
            ai::UnicodeString title;
            char text[kMenuTextCapacity];
            // A failed title query leaves the text empty, which cannot match the marks layer
            // title.
            text[0] = '\0';
            if (sAILayer->getLayerTitle(layer, title.out()) == kNoErr)
                hostStringText(title.get(), text, sizeof text);
            if (std::strcmp(text, kMarksLayerTitle) == 0) {
                sAILayer->deleteLayer(layer);
                return;
            }
        }
    }
}

} // namespace

MenuPlayPlugin::MenuPlayPlugin(SPPluginRef pluginRef)
    : Plugin(pluginRef, kMenuPlaySuites, kMenuPlaySuiteCount)
{
    SetName("MenuPlay");
}

MenuPlayPlugin::~MenuPlayPlugin() = default;

AIErr MenuPlayPlugin::HandleStartup(SPInterfaceMessage* message)
{
    // Menus are added only after the base start-up succeeded, since the suite pointers such as
    // sAIMenu are filled in there.
    const AIErr error = Plugin::HandleStartup(message);
    if (error)
        return error;
    return AddPluginMenus(message);
}

AIErr MenuPlayPlugin::HandleMessage(const char* caller, const char* selector, void* message)
{
    AIErr error;
    try {
        error = Plugin::HandleMessage(caller, selector, message);
    } catch (const ai::Error& e) {
        error = e.code;
    } catch (...) {
        error = kCantHappenErr;
    }
    if (error == kNoErr || error == kUnhandledMsgErr)
        return kNoErr;
    // Reporting runs in its own try, so a failure while reporting cannot escape into the host, and
    // the original code is still returned.
    try {
        ReportError(error, caller, selector, message);
    } catch (...) {
    }
    return error;
}

AIErr MenuPlayPlugin::AddPluginMenus(SPInterfaceMessage* message)
{
    const EditionsInfo info = LookupEditions(true);

    // Root text: the last edition in this order whose files hold text 701.
    char rootText[kMenuTextCapacity] = "";
    const Edition rootOrder[] = {Edition::Corvanel, Edition::Myrtane, Edition::Quendra, Edition::Base};
    // Every installed edition in rootOrder is tried, and a later success overwrites an earlier
    // one. For example, if both Corvanel and Base hold text 701, the Base text is used.
    for (Edition e : rootOrder) {
        const EditionState& state = info[e];
        if (!state.installed)
            continue;
        char scratch[kMenuTextCapacity];
        if (LoadLanguageString(scratch, sizeof scratch, 701, EditionLanguage(e, state.iniPath),
                               state.installFolder.c_str()))
            std::memcpy(rootText, scratch, sizeof rootText);
    }
    // Without root text no menu is added at all, and start-up still succeeds.
    if (rootText[0] == '\0')
        return kNoErr;

    AIMenuItemHandle root = nullptr;
    {
        ai::UnicodeString text(rootText);
        // The root item goes into the host's "Export Document" group; the submenu group created
        // next receives the edition items.
        const AIAddMenuItemData data{"Export Document", text.get()};
        const AIErr error = sAIMenu->addMenuItem(message->d.self, nullptr, &data, 0, &root);
        if (error)
            return error;
    }
    AIMenuGroup group = nullptr;
    sAIMenu->addMenuGroupAsSubMenu("SDK Group", 0, root, &group); // an error here is ignored

    for (const MenuItemInfo& item : kMenuItems) {
        // Items whose edition flag is unset are skipped, and so are items whose text loads empty,
        // so no item appears without a label.
        if (!ItemFlagSet(info, item))
            continue;
        const EditionState& state = info[item.edition];
        char text[kMenuTextCapacity];
        LoadLanguageString(text, sizeof text, item.textId,
                           EditionLanguage(item.edition, state.iniPath), state.installFolder.c_str());
        if (text[0] == '\0')
            continue;
        ai::UnicodeString itemText(text);
        const AIAddMenuItemData data{"SDK Group", itemText.get()};
        AIMenuItemHandle handle = nullptr;
        AIErr error = sAIMenu->addMenuItem(message->d.self, nullptr, &data, 0, &handle);
        // Any item failure ends start-up with that error; items already added stay in the menu.
        if (error)
            return error;
        error = sAIMenu->updateMenuItemAutomatically(handle, 1, 0x113, 0x1000400, 0, 0, 0, 0);
        if (error)
            return error;
    }
    return kNoErr;
}

AIErr MenuPlayPlugin::HandleMenuCommand(AIMenuMessage* message)
{
    const EditionsInfo info = LookupEditions(false);

    ASInt32 major = 0;
    ASInt32 minor = 0;
    // A failed version query counts as 0, so the recorded version can read "0.0".
    if (sAIRuntime->getMajorVersion(&major) != kNoErr)
        major = 0;
    if (sAIRuntime->getMinorVersion(&minor) != kNoErr)
        minor = 0;
    const std::string version = versionText(major, minor);

    char chosen[kMenuTextCapacity];
    {
        ai::UnicodeString text;
        const AIErr error = sAIMenu->getItemText(message->menuItem, text.out());
        // Without the item text the command cannot be matched; the exception reaches
        // HandleMessage, which turns it into a code and reports it.
        if (error)
            throw ai::Error{error};
        text.as_Platform(chosen, sizeof chosen);
    }

    // The item is the first (language, id) pair whose text equals the chosen one.
    const MenuItemInfo* item = nullptr;
    // German stands only until a match is found. The matching language is then used for every
    // later message. With no match at all, the command is ignored.
    int language = kLanguageGerman;
    // Languages are tried in this order and the first match wins. For example, an item whose
    // English and French texts are identical is taken as English.
    for (int lang : {kLanguageGerman, kLanguageEnglish, kLanguageFrench}) {
        for (const MenuItemInfo& candidate : kMenuItems) {
            char text[kMenuTextCapacity];
            if (LoadLanguageString(text, sizeof text, candidate.textId, lang,
                                   info[candidate.edition].installFolder.c_str())
                && std::strcmp(text, chosen) == 0) {
                item = &candidate;
                language = lang;
                break;
            }
        }
        if (item)
            break;
    }
    if (!item)
        return kNoErr;

    const EditionState& edition = info[item->edition];
    const std::string& ini = edition.iniPath;
    // The launched program can read the host version from the State section; an empty path skips
    // both writes.
    if (!ini.empty()) {
        pluginOs().writeProfileString(ini, "State", "AIVersion", version);
        pluginOs().writeProfileString(ini, "State", "AI64Bit", "1");
    }
    waitSteps(10);

    // Only a launcher in a known install folder is started, and never under a cut path.
    if (edition.installFolder.empty())
        return kNoErr;
    const std::string launcher = edition.installFolder + item->launcher;
    if (launcher.size() > kMaxLauncherPath || !pluginOs().fileExists(launcher))
        return kNoErr;

    // A cut item exports the document to the transfer file first and starts the launcher only when
    // the whole file was written. The plug-in does not wait for that program.
    if (item->cut) {
        HandOffProblem problem;
        if (!WriteTransferFile(&problem)) {
            // With no layer at all, WriteTransferFile fails without setting problem, so the
            // command ends without a message.
            if (problem.set)
                pluginOs().stopMessageBox(HandOffProblemText(problem, language), "Zolvane");
            return kNoErr;
        }
        pluginOs().startProcess(launcher, item->argument);
        return kNoErr;
    }

    // The program writes the choice anew; until then no choice stands, so a dialog that is
    // cancelled, or that opens too late to be waited for, never repeats an earlier one. Without
    // the file there is no earlier choice.
    if (!ini.empty() && pluginOs().fileExists(ini)) {
        HandOffProblem problem;
        // On a failed reset the launcher is not started, so no stale choice can be carried out.
        if (!resetMarksChoice(ini, &problem)) {
            pluginOs().stopMessageBox(HandOffProblemText(problem, language), "Zolvane");
            return kNoErr;
        }
    }
    pluginOs().startProcess(launcher, item->argument);

    char windowTitle[kLongTextCapacity];
    // Text 439 is the title of the launched program's dialog window; an empty title skips waiting
    // for that window.
    LoadLanguageString(windowTitle, sizeof windowTitle, 439, language, edition.installFolder.c_str());
    waitSteps(30);
    if (windowTitle[0] != '\0') {
        // The loop has no limit: it runs as long as a window with this title is open.
        for (;;) {
            pauseBetweenMessages(100);
            if (!windowWithTitleExists(windowTitle))
                break;
        }
    }

    // Up to 50 rounds of about 100 ms each, roughly five seconds, for the program to write a
    // choice. When both keys are 1, DeleteMarks wins.
    for (int round = 0; round < 50; ++round) {
        pauseBetweenMessages(100);
        const bool deleteMarks = pluginOs().profileInt(ini, kMarksSection, "DeleteMarks", 0) == 1;
        const bool setMarks = !deleteMarks && pluginOs().profileInt(ini, kMarksSection, "SetMarks", 0) == 1;
        if (!deleteMarks && !setMarks)
            continue;
        if (deleteMarks) {
            deleteMarksLayer();
        } else {
            pauseBetweenMessages(1000);
            // Text id 703 selects marks around the artwork; every other non-cut item draws format
            // marks, whose texts come from the Corvanel edition's folder.
            if (item->textId == 703)
                CreateArtworkMarks(ini);
            else
                CreateFormatMarks(ini, language, info[Edition::Corvanel].installFolder);
        }
        // The choice has been carried out: a later command must not repeat it.
        resetMarksChoice(ini, nullptr);
        pluginOs().handlePendingMessages();
        return kNoErr;
    }
    return kNoErr;
}

Plugin* NewMenuPlayPlugin(SPPluginRef pluginRef)
{
    // The nothrow new also returns null when memory runs out, so the caller handles both cases the
    // same way.
    if (g_allocationFails)
        return nullptr;
    return new (std::nothrow) MenuPlayPlugin(pluginRef);
}

void ReloadMenuPlayPlugin(Plugin* plugin)
{
    if (!plugin)
        return;
    PluginData saved;
    // The constructor builds new base data from pluginRef alone, so the current data is saved byte
    // for byte and copied back over it afterwards.
    std::memcpy(&saved, &plugin->data(), sizeof saved);
    // The old virtual table may belong to code that is gone: no destructor call.
    Plugin* rebuilt = new (static_cast<void*>(static_cast<MenuPlayPlugin*>(plugin)))
        MenuPlayPlugin(saved.pluginRef);
    std::memcpy(&rebuilt->data(), &saved, sizeof saved);
}

AIErr MenuPlayPluginMain(const char* caller, const char* selector, void* message)
{
    // Static, so every call passes PluginEntry the same factory object.
    static const PluginFactory factory{&NewMenuPlayPlugin, &ReloadMenuPlayPlugin};
    return PluginEntry(caller, selector, message, factory);
}

void SetMenuPlayAllocationFailsForTesting(bool fail)
{
    g_allocationFails = fail;
}
