#pragma once

// The plug-in's operating-system services. PluginOs is the interface; LinuxPluginOs is the
// implementation the module uses. Tests install their own with setPluginOs().

#include <string>
#include <utility>
#include <vector>

#include "platform/tempfolder/tempfolder.h"

namespace zvos {

// Path separator of every path the plug-in builds.
inline constexpr char kSeparator = '/';

enum class RegistryResult { Ok, KeyMissing, ValueMissing };

class PluginOs
{
public:
    virtual ~PluginOs() = default;

    // key is the full key name with its root, e.g. "HKEY_LOCAL_MACHINE\Software\Zolvane".
    virtual RegistryResult readRegistry(const std::string& key, const std::string& value,
                                        std::string& out) = 0;
    // The user's application-data folder, without a trailing separator; empty when unknown.
    virtual std::string perUserFolder() = 0;
    // The environment as name/value pairs.
    virtual Variables environmentVariables() = 0;
    // The variable whose name equals name ignoring case, as Windows looks names up; empty when
    // unset.
    std::string environment(const std::string& name);
    // The temporary folder by the program's rule (tempfolder.h), from environmentVariables();
    // the private folder is created when needed.
    virtual TempFolder tempFolder();

    virtual std::string profileString(const std::string& path, const std::string& section,
                                      const std::string& key, const std::string& defaultValue) = 0;
    virtual int profileInt(const std::string& path, const std::string& section,
                           const std::string& key, int defaultValue) = 0;
    virtual bool writeProfileString(const std::string& path, const std::string& section,
                                    const std::string& key, const std::string& value) = 0;

    virtual bool fileExists(const std::string& path) = 0;
    // True when nothing is left at path afterwards (also when there was nothing).
    virtual bool deleteFile(const std::string& path) = 0;
    // Creates a new regular file for writing (never through a symlink, never over an existing
    // file). Returns a descriptor, or -1.
    virtual int createNewFile(const std::string& path) = 0;
    virtual bool writeFile(int fd, const char* data, std::size_t size) = 0;
    virtual bool closeFile(int fd) = 0;

    // Starts application with the one argument (none when argument is null). Not waited for;
    // failure is not reported.
    virtual void startProcess(const std::string& application, const char* argument) = 0;
    // Titles of the top-level windows, top of the z-order first, each at most 999 bytes.
    virtual std::vector<std::string> windowTitles() = 0;
    virtual void handlePendingMessages() = 0;
    virtual void sleepMs(unsigned milliseconds) = 0;
    virtual void stopMessageBox(const std::string& text, const std::string& caption) = 0;
};

class LinuxPluginOs : public PluginOs
{
public:
    // Registry: the INI-form file named by ZOLVANE_REGISTRY_FILE; one section per key
    // ("[HKEY_LOCAL_MACHINE\Software\Zolvane]"), one line per value. No file, no registry.
    RegistryResult readRegistry(const std::string& key, const std::string& value,
                                std::string& out) override;
    // The registry's Shell Folders "AppData" value, else the environment variable "appdata"
    // (any case), else $XDG_CONFIG_HOME, else ~/.config.
    std::string perUserFolder() override;
    Variables environmentVariables() override;

    std::string profileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& defaultValue) override;
    int profileInt(const std::string& path, const std::string& section, const std::string& key,
                   int defaultValue) override;
    bool writeProfileString(const std::string& path, const std::string& section,
                            const std::string& key, const std::string& value) override;

    bool fileExists(const std::string& path) override;
    bool deleteFile(const std::string& path) override;
    int createNewFile(const std::string& path) override;
    bool writeFile(int fd, const char* data, std::size_t size) override;
    bool closeFile(int fd) override;

    // fork and execv, no shell; the intermediate child is reaped, so no zombie remains.
    void startProcess(const std::string& application, const char* argument) override;
    // One title per line of the file named by ZOLVANE_WINDOW_TITLES_FILE, read anew each time.
    std::vector<std::string> windowTitles() override;
    void handlePendingMessages() override;
    void sleepMs(unsigned milliseconds) override;
    void stopMessageBox(const std::string& text, const std::string& caption) override;
};

PluginOs& pluginOs();
// Installs os (not owned); null restores the Linux implementation.
void setPluginOs(PluginOs* os);

// The application-data rule without the registry: "appdata" (any case), else
// $XDG_CONFIG_HOME, else $HOME/.config; cleaned.
std::string appDataFromEnvironment(const std::vector<std::pair<std::string, std::string>>& variables);

inline constexpr const char* kShellFoldersKey =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

} // namespace zvos
