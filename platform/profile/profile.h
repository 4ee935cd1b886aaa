#pragma once

// INI ("profile") files with the semantics of the Windows private-profile functions, as far as
// the program and the plug-in use them. Plain C++17 without Qt, shared by both deliverables.
//
// Reading
//  - Section and key names match ignoring ASCII case; the first match wins.
//  - Blanks around keys and values are trimmed; one pair of enclosing ' or " is removed.
//  - A UTF-8 byte-order mark at the start of the file is skipped.
//  - A missing file, section or key gives the default.
//  - Lines whose first non-blank character is ';' are comments.
// Integers
//  - An empty or missing value gives the default; otherwise an optional sign and the decimal
//    digits up to the first other character ("-3" -> -3, "12abc" -> 12, "abc" -> 0),
//    saturated to the range of int.
// Writing
//  - Creates the file, never its folder (a missing folder gives false, nothing is created).
//  - Replaces the first matching key in place (keeping the file's spelling of the key), else
//    adds the key after the last non-blank line of its section, else appends the section at
//    the end (first ending an unterminated last line with CR LF).
//  - Written lines end in CR LF; every other byte of the file is kept as it was.
//  - The new content goes to a temporary file beside the target, which is then renamed over
//    it: a reader never sees half a file.
// Bytes pass through unchanged (UTF-8 stays UTF-8).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zvprofile {

// The content of one profile file, held in memory.
class ProfileText
{
public:
    ProfileText() = default;
    explicit ProfileText(std::string bytes);

    const std::string& bytes() const { return m_bytes; }

    bool hasSection(std::string_view section) const;
    // The value of the key (trimmed, unquoted), or nothing when the section or key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Sets key=value as the writing rules above describe.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

private:
    std::string m_bytes;
};

// The largest profile file that is read (the program and the plug-in write a few hundred bytes).
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

// Reads the whole file; nothing when it cannot be read (missing, a folder, no access) or is no
// regular file of at most kMaxFileBytes (a FIFO, a device, a larger file). The file is judged
// on the descriptor it is read from, and opening it never waits (on a FIFO, say).
std::optional<std::string> readFileBytes(const std::string& path);

bool hasSection(const std::string& path, std::string_view section);
std::optional<std::string> readValue(const std::string& path, std::string_view section,
                                     std::string_view key);
std::string getString(const std::string& path, std::string_view section, std::string_view key,
                      std::string_view defaultValue);
// Copies the value (or the default) into buffer, cut to size - 1 bytes and NUL-terminated.
// Returns the number of bytes copied, without the NUL. A size of 0 copies nothing.
std::size_t getString(const std::string& path, std::string_view section, std::string_view key,
                      std::string_view defaultValue, char* buffer, std::size_t size);
int getInt(const std::string& path, std::string_view section, std::string_view key,
           int defaultValue);
bool writeString(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value);

// Writes all bytes to the descriptor, retrying after interruptions and partial writes.
bool writeAllToDescriptor(int fd, const char* data, std::size_t size);

// Replaces the file's content through a new file beside it (mkstemp) and a rename: a reader
// never sees half a file, and a symbolic link of that name is replaced, never followed. The
// new file takes the old file's permissions (0644 when there was none or a link stood there).
// False on any failure; the old file then stays as it was.
bool replaceFile(const std::string& path, const std::string& bytes);

// The integer rule above applied to one value.
int parseInt(std::string_view value, int defaultValue);

// Bounded copy: at most size - 1 bytes of text, NUL-terminated; with cutAtCodePoint the cut
// never splits a UTF-8 sequence. Returns the bytes copied. A size of 0 copies nothing.
std::size_t copyBounded(std::string_view text, char* buffer, std::size_t size,
                        bool cutAtCodePoint = false);
// The longest prefix of text of at most maxBytes that does not split a UTF-8 sequence.
std::size_t utf8CutLength(std::string_view text, std::size_t maxBytes);

} // namespace zvprofile
