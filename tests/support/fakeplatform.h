#pragma once

// FakePlatform: the plug-in's OS services for tests, on a virtual clock. No Qt.
// - Registry: a map that keeps "key missing" apart from "value missing"; names ignore case.
// - Per-user folder and environment: from a string and a list of name/value pairs.
// - Profile functions and file operations: the real ones, on real files.
// - sleepMs advances the virtual clock and fires the scheduled events that fall due, in time
//   order; handling messages does not advance time.
// - Window titles: those whose [from, to) interval holds the current time.
// - Records: process starts, profile reads and writes, window walks and message boxes, each
//   with its virtual time.
// install() makes it the plug-in's OS until the destructor.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/pluginos/pluginos.h"

class FakePlatform : public zvos::LinuxPluginOs
{
public:
    FakePlatform();
    ~FakePlatform() override;
    void install();

    // Registry.
    void addRegistryKey(const std::string& key);
    void setRegistryValue(const std::string& key, const std::string& value, const std::string& data);

    std::string appData;                                           // per-user folder
    std::vector<std::pair<std::string, std::string>> variables;    // environment
    void setEnvironment(const std::string& name, const std::string& value);

    // Clock and scenario.
    long long now = 0;
    void at(long long time, std::function<void()> event);
    struct Window
    {
        std::string title;
        long long from;
        long long to;
    };
    std::vector<Window> windows;

    // Records.
    struct Start
    {
        std::string application;
        std::vector<std::string> arguments;
        long long time;
    };
    std::vector<Start> starts;
    std::function<void(const Start&)> onStart;
    struct ProfileAccess
    {
        long long time;
        bool write;
        std::string path, section, key, value;
    };
    std::vector<ProfileAccess> profileLog;
    std::vector<long long> windowWalks;
    int messagePumps = 0;
    std::function<void()> onMessages;
    struct MessageBox
    {
        std::string text, caption;
        long long time;
    };
    std::vector<MessageBox> messageBoxes;
    bool failWrites = false;
    bool failClose = false;

    // First read of key after time from, or -1.
    long long firstRead(const std::string& key, long long from = 0) const;

    zvos::RegistryResult readRegistry(const std::string& key, const std::string& value,
                                      std::string& out) override;
    std::string perUserFolder() override;
    zvos::Variables environmentVariables() override;
    std::string profileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& defaultValue) override;
    int profileInt(const std::string& path, const std::string& section, const std::string& key,
                   int defaultValue) override;
    bool writeProfileString(const std::string& path, const std::string& section,
                            const std::string& key, const std::string& value) override;
    bool writeFile(int fd, const char* data, std::size_t size) override;
    bool closeFile(int fd) override;
    void startProcess(const std::string& application, const char* argument) override;
    std::vector<std::string> windowTitles() override;
    void handlePendingMessages() override;
    void sleepMs(unsigned milliseconds) override;
    void stopMessageBox(const std::string& text, const std::string& caption) override;

private:
    std::map<std::string, std::map<std::string, std::string>> m_registry; // lower-case names
    std::multimap<long long, std::function<void()>> m_events;
    bool m_installed = false;
};
