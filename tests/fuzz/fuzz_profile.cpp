// Arbitrary bytes as an INI file: reads, one write and a re-read; and the language-text escape
// copy with small capacities.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/profile/profile.h"
#include "plugin/editions.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    zvprofile::ProfileText text(bytes);

    for (const char* section : {"State", "Passermarks", "2000", ""}) {
        text.hasSection(section);
        for (const char* key : {"Language", "SetMarks", "2702", ""}) {
            if (const auto value = text.value(section, key))
                zvprofile::parseInt(*value, -1);
        }
    }
    zvprofile::parseInt(bytes, 7);

    // One write: the key reads back, and the bytes before the changed place stay.
    const std::optional<std::string> before = text.value("State", "LanguageChoice");
    text.setValue("Passermarks", "SetMarks", "0");
    check(text.value("Passermarks", "SetMarks") == std::optional<std::string>("0"));
    check(text.bytes().size() >= 8);
    if (before)
        check(text.value("State", "LanguageChoice").has_value());

    // The escape copy: always terminated, within the capacity, a prefix of the full text.
    char full[4096];
    const std::size_t fullLength = CopyLanguageText(bytes.data(), std::min<std::size_t>(size, 3000), full, sizeof full);
    for (std::size_t capacity = 0; capacity <= 8; ++capacity) {
        char buffer[9];
        std::memset(buffer, 'x', sizeof buffer);
        const std::size_t n = CopyLanguageText(bytes.data(), std::min<std::size_t>(size, 3000), buffer, capacity);
        if (capacity == 0) {
            check(n == 0 && buffer[0] == 'x');
            continue;
        }
        check(n < capacity && buffer[n] == '\0' && n <= fullLength);
        check(std::memcmp(buffer, full, n) == 0);
    }
    return 0;
}
