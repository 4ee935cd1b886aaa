#include "platform/tempfolder/tempfolder.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace zvos {

namespace {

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

bool isAbsoluteFolder(const std::string& path)
{
    struct stat info;
    return !path.empty() && path[0] == '/' && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string exactValue(const Variables& variables, const std::string& name)
{
    for (const auto& v : variables) {
        if (v.first == name)
            return v.second;
    }
    return std::string();
}

FolderCheck problem(FolderProblem kind, int error = 0)
{
    FolderCheck check;
    check.problem = kind;
    check.error = error;
    return check;
}

} // namespace

std::string lookupIgnoringCase(const Variables& variables, const std::string& name)
{
    const std::string wanted = lower(name);
    const std::string upperName = upper(name);
    const std::string* exact = nullptr;
    const std::string* upperCase = nullptr;
    const std::pair<std::string, std::string>* other = nullptr;
    for (const auto& v : variables) {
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

FolderCheck makePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) == 0) {
        // The mode given to mkdir passes through the umask; set it exactly.
        if (::chmod(path.c_str(), 0700) != 0)
            return problem(FolderProblem::CannotCreate, errno);
    } else if (errno != EEXIST) {
        return problem(FolderProblem::CannotCreate, errno);
    }
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return problem(FolderProblem::CannotExamine, errno);
    if (S_ISLNK(info.st_mode))
        return problem(FolderProblem::SymbolicLink);
    if (!S_ISDIR(info.st_mode))
        return problem(FolderProblem::NotAFolder);
    if (info.st_uid != ::geteuid())
        return problem(FolderProblem::OtherOwner);
    if ((info.st_mode & 077) != 0)
        return problem(FolderProblem::OpenToOthers);
    return FolderCheck();
}

TempEnvironment tempEnvironment(const Variables& variables)
{
    TempEnvironment environment;
    environment.tmpdir = exactValue(variables, "TMPDIR");
    environment.tmp = lookupIgnoringCase(variables, "TMP");
    environment.temp = lookupIgnoringCase(variables, "TEMP");
    environment.runtimeDir = exactValue(variables, "XDG_RUNTIME_DIR");
    return environment;
}

TempFolder resolveTempFolder(const TempEnvironment& environment, const std::string& sharedRoot)
{
    TempFolder result;
    for (const std::string* value : {&environment.tmpdir, &environment.tmp, &environment.temp}) {
        if (isAbsoluteFolder(*value)) {
            result.path = cleanPath(*value);
            return result;
        }
    }
    if (isAbsoluteFolder(environment.runtimeDir))
        result.path = cleanPath(environment.runtimeDir + "/zolvane");
    else
        result.path = cleanPath(sharedRoot + "/zolvane-" + std::to_string(::geteuid()));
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
    }
    return std::string();
}

} // namespace zvos
