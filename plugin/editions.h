#pragma once

// Installed editions, their folders, INI files and languages, and the language-text lookup.

#include <cstddef>
#include <string>

enum class Edition { Base = 0, Corvanel = 1, Myrtane = 2, Quendra = 3 };
inline constexpr int kEditionCount = 4;

// Language codes.
inline constexpr int kLanguageGerman = 200;
inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageFrench = 300;

struct MenuItemInfo
{
    int textId;
    Edition edition;
    const char* flagKey;  // [State] flag that installs the item
    const char* launcher; // file name in the install folder
    const char* argument; // command line, or null
    bool cut;             // hands the artwork over (otherwise: registration marks)
};

// Items 702 to 708 in ascending order.
extern const MenuItemInfo kMenuItems[7];
const MenuItemInfo* menuItemById(int textId);

struct EditionState
{
    std::string installFolder; // ends in the separator; empty when unknown
    std::string iniPath;       // empty when the per-user folder is unknown
    bool installed = false;    // one of its [State] flags is non-zero
};

struct EditionsInfo
{
    std::string perUserFolder; // ends in the separator; empty when unknown
    EditionState editions[kEditionCount];

    const EditionState& operator[](Edition e) const { return editions[static_cast<int>(e)]; }
};

// Install folders, per-user folder and INI paths of all four editions; with readFlags also
// which are installed (an edition whose INI file is missing is not).
EditionsInfo LookupEditions(bool readFlags);

// Install folder of one edition from the registry, ending in the separator; empty when the
// key, the value or room for it is missing.
std::string InstallFolder(Edition edition);

// Whether the [State] flag of the item is set in its edition's INI file.
bool ItemFlagSet(const EditionsInfo& info, const MenuItemInfo& item);

// Language code (200, 0, 300 or another value read from the INI file) of an edition.
int EditionLanguage(Edition edition, const std::string& iniPath);

// Looks text id up in the language's file in folder, then in "0.txt", then in "200.txt".
// Found: the text (escapes \r and \n turned into CR and LF), cut to capacity - 1 bytes on a
// UTF-8 character boundary and NUL-terminated; true. Not found (or empty everywhere): false
// and an empty string in the buffer.
bool LoadLanguageString(char* buffer, std::size_t capacity, int textId, int language,
                        const char* folder);

// The copy step of LoadLanguageString: escapes turned into control characters, cut as above.
// Returns the bytes written without the NUL.
std::size_t CopyLanguageText(const char* text, std::size_t length, char* buffer, std::size_t capacity);

// Capacities the callers use.
inline constexpr std::size_t kMenuTextCapacity = 256;
inline constexpr std::size_t kLongTextCapacity = 1000;
// Longest folder value, separator included.
inline constexpr std::size_t kMaxFolderLength = 1999;
// Longest launcher path.
inline constexpr std::size_t kMaxLauncherPath = 255;
