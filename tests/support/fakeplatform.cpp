/*
 * Test double that extends LinuxPluginOs, faking the registry, environment, process starts, window
 * titles and message boxes while passing profile and file calls to the real implementation. Every
 * recorded call is stamped with the virtual clock `now`, which only sleepMs and the test itself
 * move. sleepMs drains the multimap of scheduled events in time order, so events can change
 * windows or settings mid-wait. install registers this object through zvos::setPluginOs, and the
 * destructor unregisters it only if install ran.
 */
#include "support/fakeplatform.h"

#include <unistd.h>

namespace {

// Folds ASCII letters only; other bytes pass through unchanged.
std::string lower(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

} // namespace

FakePlatform::FakePlatform() = default;

FakePlatform::~FakePlatform()
{
    if (m_installed)
        zvos::setPluginOs(nullptr);
}

void FakePlatform::install()
{
    zvos::setPluginOs(this);
    m_installed = true;
}

void FakePlatform::addRegistryKey(const std::string& key)
{
    // operator[] creates an empty value map, so later reads return ValueMissing rather than
    // KeyMissing.
    m_registry[lower(key)];
}

void FakePlatform::setRegistryValue(const std::string& key, const std::string& value, const std::string& data)
{
    m_registry[lower(key)][lower(value)] = data;
}

void FakePlatform::setEnvironment(const std::string& name, const std::string& value)
{
    // Unlike registry names, environment names are compared case-sensitively; an existing entry
    // keeps its position.
    for (auto& v : variables) {
        if (v.first == name) {
            v.second = value;
            return;
        }
    }
    variables.emplace_back(name, value);
}

void FakePlatform::at(long long time, std::function<void()> event)
{
    // Events with equal times stay in insertion order, because the multimap inserts equal keys
    // after existing ones.
    m_events.emplace(time, std::move(event));
}

long long FakePlatform::firstRead(const std::string& key, long long from) const
{
    // Matches on key alone, ignoring path and section; returns the first such read in log order.
    for (const ProfileAccess& a : profileLog) {
        if (!a.write && a.key == key && a.time >= from)
            return a.time;
    }
    return -1;
}

zvos::RegistryResult FakePlatform::readRegistry(const std::string& key, const std::string& value, std::string& out)
{
    // The output is emptied even when the lookup fails.
    out.clear();
    const auto k = m_registry.find(lower(key));
    if (k == m_registry.end())
        return zvos::RegistryResult::KeyMissing;
    const auto v = k->second.find(lower(value));
    if (v == k->second.end())
        return zvos::RegistryResult::ValueMissing;
    out = v->second;
    return zvos::RegistryResult::Ok;
}

std::string FakePlatform::perUserFolder()
{
    return appData;
}

zvos::Variables FakePlatform::environmentVariables()
{
    return variables;
}

std::string FakePlatform::profileString(const std::string& path, const std::string& section,
                                        const std::string& key, const std::string& defaultValue)
{
    const std::string value = LinuxPluginOs::profileString(path, section, key, defaultValue);
    // Logs the value actually returned, which is the default when the entry is absent.
    profileLog.push_back({now, false, path, section, key, value});
    return value;
}

int FakePlatform::profileInt(const std::string& path, const std::string& section, const std::string& key,
                             int defaultValue)
{
    const int value = LinuxPluginOs::profileInt(path, section, key, defaultValue);
    profileLog.push_back({now, false, path, section, key, std::to_string(value)});
    return value;
}

bool FakePlatform::writeProfileString(const std::string& path, const std::string& section,
                                      const std::string& key, const std::string& value)
{
    profileLog.push_back({now, true, path, section, key, value});
    return LinuxPluginOs::writeProfileString(path, section, key, value);
}

bool FakePlatform::writeFile(int fd, const char* data, std::size_t size)
{
    // With failWrites set, nothing reaches the file.
    return !failWrites && LinuxPluginOs::writeFile(fd, data, size);
}

bool FakePlatform::closeFile(int fd)
{
    // The real close always runs, so failClose never leaks the descriptor.
    const bool closed = LinuxPluginOs::closeFile(fd);
    return closed && !failClose;
}

void FakePlatform::startProcess(const std::string& application, const char* argument)
{
    Start start{application, {}, now};
    if (argument)
        start.arguments.push_back(argument);
    starts.push_back(start);
    if (onStart)
        onStart(start);
}

std::vector<std::string> FakePlatform::windowTitles()
{
    windowWalks.push_back(now);
    std::vector<std::string> titles;
    for (const Window& w : windows) {
        // Half-open interval: a window with from 10 and to 20 is listed at times 10 through 19,
        // not at 20.
        if (w.from <= now && now < w.to)
            titles.push_back(w.title);
    }
    return titles;
}

void FakePlatform::handlePendingMessages()
{
    ++messagePumps;
    if (onMessages)
        onMessages();
}

void FakePlatform::sleepMs(unsigned milliseconds)
{
    const long long target = now + milliseconds;
    while (!m_events.empty() && m_events.begin()->first <= target) {
        auto event = m_events.begin();
        // max keeps the clock from going backwards for events scheduled before now.
        now = std::max(now, event->first);
        // The event is moved out and erased before running, so it may call at() or sleepMs without
        // invalidating the iterator; new events due by target also fire.
        std::function<void()> run = std::move(event->second);
        m_events.erase(event);
        run();
    }
    now = target;
}

void FakePlatform::stopMessageBox(const std::string& text, const std::string& caption)
{
    messageBoxes.push_back({text, caption, now});
}
