#pragma once

// The one temporary-folder rule of the program and the plug-in, and the environment helpers it
// rests on. No Qt.
//
// 1. TMPDIR, then TMP, then TEMP: the first one whose value is an absolute path naming an
//    existing folder is the folder, cleaned.
// 2. None usable: the user's private folder, $XDG_RUNTIME_DIR/zolvane when XDG_RUNTIME_DIR is an
//    absolute path naming an existing folder, else /tmp/zolvane-<uid>. It is created with mode
//    0700 and used only when it is a real folder (no symbolic link) of the user, closed to group
//    and others.
// TMPDIR and XDG_RUNTIME_DIR are Linux variables and go by their exact names, as every other
// program reads them; TMP and TEMP are the Windows ones, whose names ignore letter case there
// (see lookupIgnoringCase). A relative value is not used: each process (program, plug-in,
// extension) would resolve it against a working folder of its own. Empty values count as unset.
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
enum class FolderProblem { None, CannotCreate, CannotExamine, SymbolicLink, NotAFolder, OtherOwner, OpenToOthers };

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
};
TempEnvironment tempEnvironment(const Variables& variables);

struct TempFolder
{
    std::string path;  // the folder; when check fails, the private folder that cannot be used
    FolderCheck check;
    bool ok() const { return check.ok(); }
};

// The rule above for the effective user. sharedRoot replaces /tmp in tests only.
TempFolder resolveTempFolder(const TempEnvironment& environment, const std::string& sharedRoot = "/tmp");

// One English line about a refused private folder, for logs: "<path> is a symbolic link", ...
std::string describeFolderProblem(const std::string& path, const FolderCheck& check);

} // namespace zvos
