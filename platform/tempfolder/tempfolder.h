#pragma once

// The one temporary-folder rule of the program and the plug-in, and the environment helpers it
// rests on. No Qt.
//
// 1. TMPDIR, then TMP, then TEMP: the first one whose value is a folder name (below) naming an
//    existing folder is the folder, cleaned.
// 2. None usable: the user's private folder, <base>/zolvane, where <base> is
//    - $XDG_RUNTIME_DIR when XDG_RUNTIME_DIR is a folder name naming an existing folder;
//    - else $XDG_CACHE_HOME when XDG_CACHE_HOME is a folder name (existing or not);
//    - else <home>/.cache, <home> being HOME when it is a folder name, else the home folder the
//      password database gives the effective user (when that is a folder name; else there is no
//      private folder: NoHomeFolder).
//    A missing cache folder ($XDG_CACHE_HOME or <home>/.cache, not its parents) is created with
//    mode 0700; a symbolic link in its place is followed only when it is the user's or root's.
//    The private folder is created with mode 0700 and used only when it is a real folder (no
//    symbolic link) of the user, closed to group and others. No step depends on what another
//    user may create in a shared folder such as /tmp.
// A folder name is an absolute path in valid UTF-8 without a line feed: the program decodes file
// names as UTF-8 (under UTF-8 and C locales alike), so another value would name another folder in
// the program than in the plug-in, and run.sh reads the folder back through $(...), which drops
// trailing line feeds. Other values count as unset, as do empty ones. A relative value is not
// used: each process (program, plug-in, extension) would resolve it against a working folder of
// its own.
// TMPDIR, XDG_RUNTIME_DIR, XDG_CACHE_HOME and HOME are Linux variables and go by their exact
// names, as every other program reads them; TMP and TEMP are the Windows ones, whose names ignore
// letter case there (see lookupIgnoringCase).
// The Inkscape extension (Zolvane.py) and run.sh (tempfolder.sh) follow the same rule.

#include <string>
#include <utility>
#include <vector>

namespace zvos {

using Variables = std::vector<std::pair<std::string, std::string>>;

// The value of the variable whose name equals name ignoring ASCII case: the exact spelling
// wins, then the upper-case one, then the first other spelling in sorted order. Empty values
// count as unset.
std::string lookupIgnoringCase(const Variables& variables, const std::string& name);
// The process environment as name/value pairs.
Variables processEnvironment();
// "/" separators collapsed, "." and ".." resolved, no trailing separator (except "/").
std::string cleanPath(const std::string& path);

// Why a private folder cannot be used.
enum class FolderProblem {
    None,
    CannotCreate,
    CannotExamine,
    SymbolicLink,
    NotAFolder,
    OtherOwner,
    OpenToOthers,
    OthersLinkAbove, // the cache folder above it is a symbolic link of another user
    NoHomeFolder,    // neither HOME nor the password database names the user's home folder
};

struct FolderCheck
{
    FolderProblem problem = FolderProblem::None;
    int error = 0; // errno of CannotCreate and CannotExamine
    bool ok() const { return problem == FolderProblem::None; }
};

// Creates path (not its parents) with mode 0700 unless something is there already, then
// accepts it only as a real folder owned by the effective user and closed to group and others.
FolderCheck makePrivateFolder(const std::string& path);

// The variables the rule reads.
struct TempEnvironment
{
    std::string tmpdir;            // TMPDIR
    std::string tmp, temp;         // looked up ignoring case
    std::string runtimeDir;        // XDG_RUNTIME_DIR
    std::string cacheHome;         // XDG_CACHE_HOME
    std::string home;              // HOME
};
TempEnvironment tempEnvironment(const Variables& variables);

struct TempFolder
{
    std::string path;  // the folder; when check fails, the private folder that cannot be used
                       // (empty for NoHomeFolder)
    FolderCheck check;
    bool ok() const { return check.ok(); }
};

// Whether text is valid UTF-8 (no overlong forms, surrogates or values above U+10FFFF): the
// program decodes file names and environment values as UTF-8, so other bytes would name another
// folder there than in the plug-in.
bool isUtf8(const std::string& text);
// Whether value is a folder name as the rule above takes it: absolute, valid UTF-8, no line feed.
bool isFolderName(const std::string& value);

// The rule above for the effective user.
TempFolder resolveTempFolder(const TempEnvironment& environment);

// One English line about a refused private folder, for logs: "<path> is a symbolic link", ...
std::string describeFolderProblem(const std::string& path, const FolderCheck& check);

} // namespace zvos
