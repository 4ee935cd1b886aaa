#pragma once

// A host Unicode string owned by the plug-in. Every failing host call throws ai::Error.

#include <cstddef>

#include "platform/aisdk/plugin.h"

extern const AIUnicodeStringSuite* sAIUnicodeString;

namespace ai {

class UnicodeString
{
public:
    UnicodeString() = default;
    // From platform text (UTF-8).
    explicit UnicodeString(const char* platformText);
    ~UnicodeString();
    UnicodeString(const UnicodeString&) = delete;
    UnicodeString& operator=(const UnicodeString&) = delete;

    AIUnicodeStringRef get() const { return fRef; }
    // For a host call that hands out a new string: drops the current one first.
    AIUnicodeStringRef* out();

    // Platform text, at most size - 1 bytes, NUL-terminated.
    void as_Platform(char* buffer, std::size_t size) const;
    bool empty() const;

private:
    AIUnicodeStringRef fRef = nullptr;
};

} // namespace ai
