/*
 * Implements the plug-in's operating-system layer on Linux. pluginOs returns the installed
 * PluginOs when one is set, otherwise a static LinuxPluginOs. The LinuxPluginOs methods stand in
 * for registry, window and message facilities, using environment variables, files read through the
 * profile helpers, and POSIX calls. The registry and the window list come from files named by
 * environment variables.
 */
#include "platform/pluginos/pluginos.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/profile/profile.h"

namespace zvos {

namespace {

PluginOs* g_installed = nullptr;

} // namespace

PluginOs& pluginOs()
{
    static LinuxPluginOs linuxOs;
    return g_installed ? *g_installed : linuxOs;
}

void setPluginOs(PluginOs* os)
{
    g_installed = os;
}

std::string appDataFromEnvironment(const std::vector<std::pair<std::string, std::string>>& variables)
{
    // For example, with APPDATA and XDG_CONFIG_HOME unset and HOME=/home/u, the result is
    // "/home/u/.config"; with HOME unset as well, it is built from "/.config".
    std::string value = lookupIgnoringCase(variables, "APPDATA");
    if (!isUtf8(value))
        value.clear(); // as the program, which cannot decode it, takes it
    if (value.empty()) {
        // When several XDG_CONFIG_HOME entries have values, the last one wins; unlike APPDATA, the
        // name is matched exactly.
        for (const auto& v : variables) {
            if (v.first == "XDG_CONFIG_HOME" && !v.second.empty())
                value = v.second;
        }
    }
    if (value.empty()) {
        std::string home;
        for (const auto& v : variables) {
            if (v.first == "HOME")
                home = v.second;
        }
        value = home + "/.config";
    }
    return cleanPath(value);
}

std::string PluginOs::environment(const std::string& name)
{
    return lookupIgnoringCase(environmentVariables(), name);
}

TempFolder PluginOs::tempFolder()
{
    return resolveTempFolder(tempEnvironment(environmentVariables()));
}

RegistryResult LinuxPluginOs::readRegistry(const std::string& key, const std::string& value,
                                           std::string& out)
{
    out.clear();
    // Without ZOLVANE_REGISTRY_FILE, or when that file cannot be read, every key reports
    // KeyMissing.
    const char* file = std::getenv("ZOLVANE_REGISTRY_FILE");
    if (!file || !*file)
        return RegistryResult::KeyMissing;
    const std::optional<std::string> bytes = zvprofile::readFileBytes(file);
    if (!bytes)
        return RegistryResult::KeyMissing;
    // The file is parsed as profile text with one section per key; a present section that lacks
    // the value gives ValueMissing.
    const zvprofile::ProfileText text(*bytes);
    if (!text.hasSection(key))
        return RegistryResult::KeyMissing;
    std::optional<std::string> found = text.value(key, value);
    if (!found)
        return RegistryResult::ValueMissing;
    out = std::move(*found);
    return RegistryResult::Ok;
}

std::string LinuxPluginOs::perUserFolder()
{
    std::string value;
    // A registry value that is present but empty is treated like a missing one.
    if (readRegistry(kShellFoldersKey, "AppData", value) == RegistryResult::Ok && !value.empty())
        return cleanPath(value);
    return appDataFromEnvironment(processEnvironment());
}

Variables LinuxPluginOs::environmentVariables()
{
    return processEnvironment();
}

std::string LinuxPluginOs::profileString(const std::string& path, const std::string& section,
                                         const std::string& key, const std::string& defaultValue)
{
    return zvprofile::getString(path, section, key, defaultValue);
}

int LinuxPluginOs::profileInt(const std::string& path, const std::string& section,
                              const std::string& key, int defaultValue)
{
    return zvprofile::getInt(path, section, key, defaultValue);
}

bool LinuxPluginOs::writeProfileString(const std::string& path, const std::string& section,
                                       const std::string& key, const std::string& value)
{
    return zvprofile::writeString(path, section, key, value);
}

bool LinuxPluginOs::fileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool LinuxPluginOs::deleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

int LinuxPluginOs::createNewFile(const std::string& path)
{
    int fd;
    do {
        // O_EXCL makes an existing file an error instead of opening it, and O_NOFOLLOW refuses a
        // symbolic link at the path; only EINTR is retried.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool LinuxPluginOs::writeFile(int fd, const char* data, std::size_t size)
{
    return zvprofile::writeAllToDescriptor(fd, data, size);
}

bool LinuxPluginOs::closeFile(int fd)
{
    return ::close(fd) == 0;
}

void LinuxPluginOs::startProcess(const std::string& application, const char* argument)
{
    // Everything the child needs is built before fork: after it, only async-signal-safe calls.
    std::string app = application;
    std::string arg = argument ? argument : "";
    char* argv[3] = {app.data(), argument ? arg.data() : nullptr, nullptr};
    // Double fork: the child starts the program in a grandchild and exits at once. The grandchild
    // is reparented and never left unreaped, while the caller waits only for the short-lived
    // child.
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        // If exec fails, the grandchild exits with 127. The child exits with 0 whether or not this
        // fork worked, so the caller learns nothing about the start.
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execv(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    // Only EINTR retries; any other waitpid error ends the wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

std::vector<std::string> LinuxPluginOs::windowTitles()
{
    std::vector<std::string> titles;
    const char* file = std::getenv("ZOLVANE_WINDOW_TITLES_FILE");
    if (!file || !*file)
        return titles;
    const std::optional<std::string> bytes = zvprofile::readFileBytes(file);
    if (!bytes)
        return titles;
    std::size_t pos = 0;
    // One title per line. A final line without "\n" still counts, empty lines give empty titles, a
    // trailing "\r" is dropped, and utf8CutLength cuts each title at 999.
    while (pos < bytes->size()) {
        std::size_t lf = bytes->find('\n', pos);
        if (lf == std::string::npos)
            lf = bytes->size();
        std::string title = bytes->substr(pos, lf - pos);
        if (!title.empty() && title.back() == '\r')
            title.pop_back();
        title.resize(zvprofile::utf8CutLength(title, 999));
        titles.push_back(std::move(title));
        pos = lf + 1;
    }
    return titles;
}

void LinuxPluginOs::handlePendingMessages()
{
}

void LinuxPluginOs::sleepMs(unsigned milliseconds)
{
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(milliseconds / 1000);
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // nanosleep writes the remaining time back into ts, so after a signal the sleep resumes for
    // what is left. For example, 2500 ms starts as 2 s plus 500000000 ns.
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void LinuxPluginOs::stopMessageBox(const std::string& text, const std::string& caption)
{
    // Prints the box as "caption: text" on standard error instead of showing one.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

} // namespace zvos
