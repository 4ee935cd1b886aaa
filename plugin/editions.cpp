/*
 * Reads, through pluginOs(), where each edition is installed, where its per-user INI file lives,
 * which editions are installed, which language to use and the texts for that language.
 * LookupEditions builds an EditionsInfo from registry folders and per-user paths, and ItemFlagSet
 * and EditionLanguage then read the INI files it names. LoadLanguageString reads numbered text
 * files in a folder and hands the chosen text to CopyLanguageText. Folder strings keep one form
 * throughout: they end in the separator, or are empty when unknown or too long.
 */
#include "plugin/editions.h"

#include <charconv>
#include <cstring>

#include "platform/pluginos/pluginos.h"
#include "platform/profile/profile.h"

using zvos::pluginOs;
using zvos::RegistryResult;

// Searched by menuItemById. LookupEditions marks an edition installed when any of its rows has its
// flag set, so the base edition counts as installed with any one of its three flags.
const MenuItemInfo kMenuItems[7] = {
    {702, Edition::Base, "InstallGridPlotter", "ZolvaneAI.exe", nullptr, true},
    {703, Edition::Base, "InstallGridPlotter", "ZVPassermarkenAI.exe", nullptr, false},
    {704, Edition::Base, "InstallLaserCutter", "ZolvaneLCAI.exe", nullptr, true},
    {705, Edition::Corvanel, "InstallCorvanelPlotter", "ZolvaneAICV.exe", nullptr, true},
    {706, Edition::Corvanel, "InstallCorvanelPlotter", "ZVPassermarkenAICV.exe", nullptr, false},
    {707, Edition::Myrtane, "InstallMyrtanePlotter", "ZolvaneAIMY.exe", nullptr, true},
    {708, Edition::Quendra, "InstallQuendraPlotter", "ZolvaneAIQD.exe", "/CUT", true},
};

namespace {

// Registry key and per-user folder name of each edition (they are the same).
const char* const kEditionNames[kEditionCount] = {
    "Zolvane",
    "Zolvane-Corvanelplotter",
    "Zolvane-Myrtane",
    "Zolvane-Quendra",
};

// Decimal text of value; 16 bytes hold any 32-bit int with its sign, so the conversion always has
// room.
std::string number(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// An empty folder stays empty, so an unknown folder does not become a bare separator.
std::string withSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != zvos::kSeparator)
        folder += zvos::kSeparator;
    return folder;
}

// A folder value from the registry; empty when it, with its separator, does not fit.
std::string fittingFolder(std::string value)
{
    // Example: 1999 characters without a separator become 2000 and give an empty string; 1999
    // characters that already end in the separator fit.
    value = withSeparator(std::move(value));
    return value.size() > kMaxFolderLength ? std::string() : value;
}

std::string PerUserFolder()
{
    return fittingFolder(pluginOs().perUserFolder());
}

// 200 when the text holds "de" or "DE", else 300 for "fr" or "FR", else 0.
int languageFromText(const std::string& text)
{
    if (text.find("de") != std::string::npos || text.find("DE") != std::string::npos)
        return kLanguageGerman;
    if (text.find("fr") != std::string::npos || text.find("FR") != std::string::npos)
        return kLanguageFrench;
    return kLanguageEnglish;
}

bool readShortValue(const char* key, const char* value, std::string& out)
{
    // Values of at most 99 bytes; a longer one does not fit and counts as missing.
    return pluginOs().readRegistry(key, value, out) == RegistryResult::Ok && out.size() <= 99;
}

} // namespace

// Linear search of the seven rows. The pointer refers into the static table, so it stays valid; an
// unknown id gives null.
const MenuItemInfo* menuItemById(int textId)
{
    for (const MenuItemInfo& item : kMenuItems) {
        if (item.textId == textId)
            return &item;
    }
    return nullptr;
}

// The Wow6432Node key is tried only when the first key itself is missing. Any other failure, such
// as a missing InstallPath value, ends the lookup with an empty folder.
std::string InstallFolder(Edition edition)
{
    const std::string name = kEditionNames[static_cast<int>(edition)];
    std::string value;
    RegistryResult result =
        pluginOs().readRegistry("HKEY_LOCAL_MACHINE\\Software\\" + name, "InstallPath", value);
    if (result == RegistryResult::KeyMissing)
        result = pluginOs().readRegistry("HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\" + name,
                                         "InstallPath", value);
    if (result != RegistryResult::Ok)
        return std::string();
    return fittingFolder(std::move(value));
}

EditionsInfo LookupEditions(bool readFlags)
{
    EditionsInfo info;
    for (int e = 0; e < kEditionCount; ++e)
        info.editions[e].installFolder = InstallFolder(static_cast<Edition>(e));
    info.perUserFolder = PerUserFolder();
    for (int e = 0; e < kEditionCount; ++e) {
        EditionState& state = info.editions[e];
        // Without a per-user folder the INI path stays empty, and ItemFlagSet and EditionLanguage
        // then read nothing.
        if (!info.perUserFolder.empty())
            state.iniPath = info.perUserFolder + kEditionNames[e] + zvos::kSeparator + "Zolvane.ini";
    }
    if (readFlags) {
        for (const MenuItemInfo& item : kMenuItems) {
            if (ItemFlagSet(info, item))
                info.editions[static_cast<int>(item.edition)].installed = true;
        }
    }
    return info;
}

bool ItemFlagSet(const EditionsInfo& info, const MenuItemInfo& item)
{
    const std::string& ini = info[item.edition].iniPath;
    // A missing file gives false before the profile is read; a missing key reads as the default 0,
    // which also counts as unset.
    if (ini.empty() || !pluginOs().fileExists(ini))
        return false;
    return pluginOs().profileInt(ini, "State", item.flagKey, 0) != 0;
}

int EditionLanguage(Edition edition, const std::string& iniPath)
{
    // The base edition reads "Language" first, the others "LanguageChoice".
    const bool base = edition == Edition::Base;
    const char* first = base ? "Language" : "LanguageChoice";
    const char* second = base ? "LanguageChoice" : "Language";
    // Only -3 under the first key leads to the second key. There 1000, 3000 and 2000 become 200,
    // 300 and 0, other values are returned as they are, and -1 (missing) falls through. Any other
    // first value, a missing one included, becomes -1 and the registry decides: first the
    // DefaultLanguage value, then the user's LocaleName, and English when neither can be read.
    int v = iniPath.empty() ? -1 : pluginOs().profileInt(iniPath, "State", first, -1);
    if (v == -3) {
        v = pluginOs().profileInt(iniPath, "State", second, -1);
        if (v == 1000)
            v = kLanguageGerman;
        else if (v == 3000)
            v = kLanguageFrench;
        else if (v == 2000)
            v = kLanguageEnglish;
    } else {
        v = -1;
    }
    if (v == -1) {
        std::string value;
        if (readShortValue("HKEY_LOCAL_MACHINE\\Software\\Adobe\\DefaultLanguage",
                           "AdobeProductLanguage", value))
            v = languageFromText(value);
    }
    if (v == -1) {
        v = kLanguageEnglish;
        std::string value;
        if (readShortValue("HKEY_CURRENT_USER\\Control Panel\\International", "LocaleName", value))
            v = languageFromText(value);
    }
    return v;
}

// Example: the four bytes A, backslash, n, B become A, LF, B. A backslash before any other
// character, or at the end, is copied as it is.
std::size_t CopyLanguageText(const char* text, std::size_t length, char* buffer, std::size_t capacity)
{
    if (capacity == 0 || buffer == nullptr)
        return 0;
    std::string unescaped;
    unescaped.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\\' && i + 1 < length && (text[i + 1] == 'r' || text[i + 1] == 'n')) {
            unescaped += text[i + 1] == 'r' ? '\r' : '\n';
            ++i;
        } else {
            unescaped += text[i];
        }
    }
    return zvprofile::copyBounded(unescaped, buffer, capacity, true);
}

bool LoadLanguageString(char* buffer, std::size_t capacity, int textId, int language,
                        const char* folder)
{
    if (capacity > 0 && buffer)
        buffer[0] = '\0';
    const std::string base = folder ? folder : "";
    // Example: English text 388 is looked up as key 2388 in section [2000] of 2000.txt, then as
    // 388 in [0] of 0.txt, then as 588 in [200] of 200.txt. Any language code other than 0 and 300
    // uses the 1000 files.
    const int n = language == kLanguageEnglish ? 2000 : language == kLanguageFrench ? 3000 : 1000;
    struct Source
    {
        int file;
        int key;
    };
    const Source sources[] = {{n, textId + n}, {0, textId}, {200, textId + 200}};
    for (const Source& source : sources) {
        const std::string section = number(source.file);
        std::string text = pluginOs().profileString(base + section + ".txt", section,
                                                    number(source.key), std::string());
        // The text is cut to at most 2999 bytes on a character boundary before unescaping. A value
        // that is empty after the cut moves the lookup on to the next file.
        text.resize(zvprofile::utf8CutLength(text, 2999));
        if (!text.empty()) {
            CopyLanguageText(text.data(), text.size(), buffer, capacity);
            return true;
        }
    }
    return false;
}
