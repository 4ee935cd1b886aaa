/*
 * Chooses the folder for the program's temporary files from the environment: the first of TMPDIR,
 * TMP and TEMP (the last two in any letter case) that names an existing folder, otherwise a
 * "zolvane" folder under XDG_RUNTIME_DIR, otherwise one under the cache folder. processEnvironment
 * reads environ into pairs, tempEnvironment picks the values, resolveTempFolder decides, and
 * describeFolderProblem words its FolderCheck. A "zolvane" folder must belong to the effective
 * user and have no group or other bits, judged through one descriptor opened without following
 * links.
 */
#include "platform/tempfolder/tempfolder.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace zvos {

namespace {

// Only ASCII letters change, so the bytes of UTF-8 sequences pass through and the result never
// depends on the locale.
std::string lower(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::string upper(std::string s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

FolderCheck problem(FolderProblem kind, int error = 0)
{
    FolderCheck check;
    check.problem = kind;
    check.error = error;
    return check;
}

// stat follows links, so a link to a folder counts; an empty, relative, non-UTF-8 or
// newline-holding value never reaches stat.
bool isExistingFolder(const std::string& path)
{
    struct stat info;
    return isFolderName(path) && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The effective user's home folder in the password database; empty when there is none.
std::string passwordDatabaseHome()
{
    // On ERANGE the buffer grows fourfold, through 16384, 65536, 262144 and 1048576 bytes; an
    // ERANGE at that last size ends the loop with an empty result.
    std::vector<char> buffer(16384);
    for (;;) {
        struct passwd entry;
        struct passwd* found = nullptr;
        const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        return error == 0 && found && found->pw_dir ? std::string(found->pw_dir) : std::string();
    }
}

// Gives the folder open at fd mode. A descriptor of O_PATH (a folder the user may not read) takes
// no mode: its name in /proc, which leads to the very folder it holds, does.
int changeMode(int fd, mode_t mode)
{
    if (::fchmod(fd, mode) == 0)
        return 0;
    // Only EBADF, which fchmod gives for an O_PATH descriptor, goes on to the /proc name; any
    // other error is returned as it is.
    if (errno != EBADF)
        return errno;
    const std::string held = "/proc/self/fd/" + std::to_string(fd);
    return ::chmod(held.c_str(), mode) == 0 ? 0 : errno;
}

// Opens the folder just made at path, without following a link, and gives it mode (the mode given
// to mkdir passes through the umask): the mode goes to the folder that was made, not to what
// another look at the name might meet. 0 or the errno.
int setMode(const std::string& path, mode_t mode)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // EACCES can mean the umask took the owner's read bit (umask 0400 turns mkdir's 0700 into
    // 0300), so a path-only descriptor is opened instead.
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = changeMode(fd, mode);
    ::close(fd);
    return error;
}

// Makes the cache folder when it is missing (not its parents), as the XDG base directories are
// made: mode 0700. A symbolic link in its place is followed only when it is the user's or root's.
FolderCheck prepareCacheFolder(const std::string& path)
{
    // Example: with umask 0277 mkdir leaves 0500, and setMode raises it to 0700.
    if (::mkdir(path.c_str(), 0700) == 0) {
        const int error = setMode(path, 0700);
        return error == 0 ? FolderCheck() : problem(FolderProblem::CannotCreate, error);
    }
    // A missing parent (ENOENT) ends here: folders above the cache folder are never made.
    if (errno != EEXIST)
        return problem(FolderProblem::CannotCreate, errno);
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return problem(FolderProblem::CannotExamine, errno);
    // Anything else at the name is accepted; when it is no folder, making the private folder
    // inside it then fails as CannotCreate.
    if (S_ISLNK(info.st_mode) && info.st_uid != ::geteuid() && info.st_uid != 0)
        return problem(FolderProblem::OthersLinkAbove);
    return FolderCheck();
}

// Case-sensitive; the first entry with that name wins, and an absent name gives the same empty
// string as an empty value.
std::string exactValue(const Variables& variables, const std::string& name)
{
    for (const auto& v : variables) {
        if (v.first == name)
            return v.second;
    }
    return std::string();
}

} // namespace

// Prefers the exact spelling, then all upper case, then the smallest other spelling by byte order.
// Example: for "Tmp" with tmp=/a and TMP=/b the result is /b; with only tmp=/a and tMp=/c it is
// /c.
std::string lookupIgnoringCase(const Variables& variables, const std::string& name)
{
    const std::string wanted = lower(name);
    const std::string upperName = upper(name);
    const std::string* exact = nullptr;
    const std::string* upperCase = nullptr;
    const std::pair<std::string, std::string>* other = nullptr;
    for (const auto& v : variables) {
        // Empty values are skipped, so an empty TEMP does not hide a set Temp.
        if (v.second.empty() || lower(v.first) != wanted)
            continue;
        if (v.first == name)
            exact = &v.second;
        else if (v.first == upperName)
            upperCase = &v.second;
        else if (!other || v.first < other->first)
            other = &v;
    }
    if (exact)
        return *exact;
    if (upperCase)
        return *upperCase;
    return other ? other->second : std::string();
}

// Each entry is split at its first '=', so "A=b=c" gives A and "b=c"; entries with no '=' or an
// empty name are dropped, and order and duplicates are kept.
Variables processEnvironment()
{
    Variables result;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        const std::size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        result.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
    }
    return result;
}

// Purely textual, with no link resolved. Example: "/a//b/./c/../" gives "/a/b", "/.." gives "/",
// "../x/.." gives "..", "a/.." gives ".".
std::string cleanPath(const std::string& path)
{
    if (path.empty())
        return path;
    const bool absolute = path[0] == '/';
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string part = path.substr(pos, slash - pos);
        if (part == "..") {
            // ".." above the root of an absolute path is dropped; in a relative path it is kept
            // when no name is left to cancel.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = slash + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += '/';
        result += parts[i];
    }
    return result.empty() ? "." : result;
}

// An existing folder is accepted but its mode is never changed, so one with mode 0755 gives
// OpenToOthers; only a folder made here is brought to 0700.
FolderCheck makePrivateFolder(const std::string& path)
{
    const bool made = ::mkdir(path.c_str(), 0700) == 0;
    if (!made && errno != EEXIST)
        return problem(FolderProblem::CannotCreate, errno);
    // What stands at the name is opened once, without following a link, and given its mode and
    // judged through that descriptor.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);   // a link, a file, a folder we may not read
    if (fd < 0)
        return problem(FolderProblem::CannotExamine, errno);
    struct stat info;
    FolderCheck check;
    int error = 0;
    // The first failing test decides; after a mode change info is read again, so the last test
    // sees the new mode.
    if (::fstat(fd, &info) != 0)
        check = problem(FolderProblem::CannotExamine, errno);
    else if (S_ISLNK(info.st_mode))
        check = problem(FolderProblem::SymbolicLink);
    else if (!S_ISDIR(info.st_mode))
        check = problem(FolderProblem::NotAFolder);
    else if (info.st_uid != ::geteuid())
        check = problem(FolderProblem::OtherOwner);
    else if (made && (info.st_mode & 07777) != 0700 && (error = changeMode(fd, 0700)) != 0)
        check = problem(FolderProblem::CannotCreate, error);   // the mode given to mkdir passes through the umask
    else if (made && ::fstat(fd, &info) != 0)
        check = problem(FolderProblem::CannotExamine, errno);
    else if ((info.st_mode & 077) != 0)
        check = problem(FolderProblem::OpenToOthers);
    ::close(fd);
    return check;
}

// TMP and TEMP match in any letter case, the others only by exact name; a missing variable is an
// empty string.
TempEnvironment tempEnvironment(const Variables& variables)
{
    TempEnvironment environment;
    environment.tmpdir = exactValue(variables, "TMPDIR");
    environment.tmp = lookupIgnoringCase(variables, "TMP");
    environment.temp = lookupIgnoringCase(variables, "TEMP");
    environment.runtimeDir = exactValue(variables, "XDG_RUNTIME_DIR");
    environment.cacheHome = exactValue(variables, "XDG_CACHE_HOME");
    environment.home = exactValue(variables, "HOME");
    return environment;
}

// Accepts only well-formed UTF-8: overlong forms, UTF-16 surrogates, values past U+10FFFF and
// cut-off sequences fail. Example: ED A0 80 fails because A0 exceeds the 9F allowed after ED.
bool isUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p++;
        if (c < 0x80)
            continue;
        int more = 0;
        unsigned char low = 0x80, high = 0xbf; // range of the second byte
        if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            if (c == 0xe0)
                low = 0xa0;
            else if (c == 0xed)
                high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            if (c == 0xf0)
                low = 0x90;
            else if (c == 0xf4)
                high = 0x8f;
        } else {
            return false;
        }
        if (end - p < more || *p < low || *p > high)
            return false;
        for (int i = 0; i < more; ++i, ++p) {
            if ((*p & 0xc0) != 0x80)
                return false;
        }
    }
    return true;
}

bool isFolderName(const std::string& value)
{
    return !value.empty() && value[0] == '/' && value.find('\n') == std::string::npos && isUtf8(value);
}

TempFolder resolveTempFolder(const TempEnvironment& environment)
{
    TempFolder result;
    // The first of these that names an existing folder is used with no owner or mode check, and
    // result.check stays FolderCheck().
    for (const std::string* value : {&environment.tmpdir, &environment.tmp, &environment.temp}) {
        if (isExistingFolder(*value)) {
            result.path = cleanPath(*value);
            return result;
        }
    }
    if (isExistingFolder(environment.runtimeDir)) {
        result.path = cleanPath(environment.runtimeDir + "/zolvane");
        result.check = makePrivateFolder(result.path);
        return result;
    }
    std::string cache;
    // XDG_CACHE_HOME needs only a valid name; prepareCacheFolder makes the folder when its parent
    // exists.
    if (isFolderName(environment.cacheHome)) {
        cache = cleanPath(environment.cacheHome);
    } else {
        std::string home = environment.home;
        // An empty or relative HOME falls back to the password database.
        if (!isFolderName(home))
            home = passwordDatabaseHome();
        if (!isFolderName(home)) {
            result.check = problem(FolderProblem::NoHomeFolder);
            return result;
        }
        // Example: HOME=/home/u with no usable XDG_CACHE_HOME gives the cache folder
        // /home/u/.cache and the path /home/u/.cache/zolvane.
        cache = cleanPath(home + "/.cache");
    }
    // The path is set before the checks so a message can still name it; the private folder is
    // tried only when the cache folder passed.
    result.path = cleanPath(cache + "/zolvane");
    result.check = prepareCacheFolder(cache);
    if (result.check.ok())
        result.check = makePrivateFolder(result.path);
    return result;
}

std::string describeFolderProblem(const std::string& path, const FolderCheck& check)
{
    switch (check.problem) {
    case FolderProblem::None:
        break;
    case FolderProblem::CannotCreate:
        return "cannot create " + path + ": " + std::strerror(check.error);
    case FolderProblem::CannotExamine:
        return "cannot examine " + path + ": " + std::strerror(check.error);
    case FolderProblem::SymbolicLink:
        return path + " is a symbolic link";
    case FolderProblem::NotAFolder:
        return path + " is not a folder";
    case FolderProblem::OtherOwner:
        return path + " belongs to another user";
    case FolderProblem::OpenToOthers:
        return path + " is open to other users";
    case FolderProblem::OthersLinkAbove:
        return "the folder above " + path + " is another user's symbolic link";
    case FolderProblem::NoHomeFolder:
        return "no home folder: neither HOME nor the password database names one";
    }
    return std::string();
}

} // namespace zvos
