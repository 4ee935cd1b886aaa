/*
 * Each variable's value is captured the first time the guard touches it, whether through the
 * constructor, set or unset, and the destructor writes those values back.
 */
#pragma once

// Sets or removes environment variables for one test and restores them when it ends.

#include <QByteArray>
#include <QtGlobal>

#include <utility>
#include <vector>

class EnvironmentGuard
{
public:
    EnvironmentGuard() = default;
    EnvironmentGuard(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            remember(n);
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;
    ~EnvironmentGuard()
    {
        for (const auto& s : m_saved) {
            // A null saved value means the variable was absent, so it is removed instead of set.
            if (s.second.isNull())
                qunsetenv(s.first.constData());
            else
                qputenv(s.first.constData(), s.second);
        }
    }

    void set(const char* name, const QByteArray& value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }

private:
    void remember(const char* name)
    {
        // Only the first value is kept, so setting a name twice still restores the one from before
        // the guard.
        for (const auto& s : m_saved) {
            if (s.first == name)
                return;
        }
        m_saved.push_back({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    }

    std::vector<std::pair<QByteArray, QByteArray>> m_saved;
};
