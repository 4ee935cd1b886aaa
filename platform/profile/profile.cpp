/*
 * Reads and rewrites INI text while keeping every byte it does not change. splitLines classifies
 * each line and records its byte range plus views of its name and value; findSection and findKey
 * search that list. ProfileText reparses its bytes on every query or edit, so nothing goes stale
 * between calls. The path-based functions join readFileBytes, which accepts only small regular
 * files, with ProfileText, and writeString stores the result through replaceFile, a temporary file
 * renamed over the target. parseInt and copyBounded apply the integer and buffer rules to single
 * values.
 */
#include "platform/profile/profile.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvprofile {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// ASCII folding only: bytes of 0x80 and above must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

enum class LineKind { Other, Blank, Comment, Section, Key };

// The byte range is kept so setValue can replace or insert at exact offsets.
struct Line
{
    std::size_t begin = 0;   // first byte
    std::size_t end = 0;     // after the line end (or the end of the text)
    bool terminated = false; // ends in LF
    LineKind kind = LineKind::Other;
    // name and value are views into the parsed string and are valid only while that string is
    // unchanged.
    std::string_view name;   // section or key name as spelled, trimmed
    std::string_view value;  // key value, trimmed and unquoted
};

std::vector<Line> splitLines(const std::string& bytes)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    const std::string_view all(bytes);
    while (pos < bytes.size()) {
        Line line;
        line.begin = pos;
        std::size_t lf = bytes.find('\n', pos);
        std::size_t contentEnd = lf == std::string::npos ? bytes.size() : lf;
        line.terminated = lf != std::string::npos;
        line.end = line.terminated ? lf + 1 : bytes.size();
        // A CR before the LF belongs to the line break, not the content, so CR LF and LF files
        // parse alike.
        if (contentEnd > pos && bytes[contentEnd - 1] == '\r')
            --contentEnd;
        const std::string_view content = trimmed(all.substr(pos, contentEnd - pos));
        if (content.empty()) {
            line.kind = LineKind::Blank;
        } else if (content.front() == ';') {
            line.kind = LineKind::Comment;
        } else if (content.front() == '[') {
            line.kind = LineKind::Section;
            // A header without a closing bracket still names a section: "[main" gives "main";
            // anything after ']' is ignored.
            std::string_view name = content.substr(1);
            const std::size_t close = name.find(']');
            if (close != std::string_view::npos)
                name = name.substr(0, close);
            line.name = trimmed(name);
        } else {
            const std::size_t eq = content.find('=');
            // A line without '=' or with nothing before it, such as "=x" or "just text", stays
            // Other and is never matched as a key.
            if (eq != std::string_view::npos && !trimmed(content.substr(0, eq)).empty()) {
                line.kind = LineKind::Key;
                line.name = trimmed(content.substr(0, eq));
                std::string_view value = trimmed(content.substr(eq + 1));
                // Quotes are removed only as a matching pair around at least two bytes: 'a' gives
                // a, while 'a" or a lone quote stays as written.
                if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
                    && value.back() == value.front())
                    value = value.substr(1, value.size() - 2);
                line.value = value;
            }
        }
        lines.push_back(line);
        pos = line.end;
    }
    return lines;
}

// Index of the first header line of the section, or -1.
long findSection(const std::vector<Line>& lines, std::string_view section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::Section && equalsIgnoringCase(lines[i].name, section))
            return static_cast<long>(i);
    }
    return -1;
}

// Index of the first matching key inside the section that starts at header, or -1.
long findKey(const std::vector<Line>& lines, long header, std::string_view key)
{
    // The scan stops at the next header, so a key of the same name in a later duplicate of the
    // section is never found.
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::Section)
            break;
        if (lines[i].kind == LineKind::Key && equalsIgnoringCase(lines[i].name, key))
            return static_cast<long>(i);
    }
    return -1;
}

// folderOf("a.ini") is ".", folderOf("/a.ini") is "/", folderOf("/etc/z/a.ini") is "/etc/z".
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

bool replaceFile(const std::string& path, const std::string& bytes)
{
    // The temporary file gets the file name with a leading dot and a mkstemp suffix, in the same
    // folder so the rename never crosses file systems; a missing folder makes mkstemp fail, so
    // nothing is created.
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    std::string tmpl = folderOf(path) + "/." + name + ".XXXXXX";
    std::vector<char> templ(tmpl.begin(), tmpl.end());
    templ.push_back('\0');
    const int fd = ::mkstemp(templ.data());
    if (fd < 0)
        return false;
    // The permissions of the file the rename replaces: a link at the name is replaced, so its
    // target's are not taken.
    struct stat st;
    // Only the permission bits of a regular file are kept (07777 includes setuid and sticky); a
    // missing file or any other kind gives 0644.
    const mode_t mode = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode); // when refused, the file keeps mkstemp's private mode
    bool ok = writeAllToDescriptor(fd, bytes.data(), bytes.size());
    // close can report a write error, so its failure also stops the rename.
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(templ.data(), path.c_str()) != 0)
        ok = false;
    // The temporary file is removed on any failure, a failed rename included, so the target stays
    // as it was and no stray file remains.
    if (!ok)
        ::unlink(templ.data());
    return ok;
}

ProfileText::ProfileText(std::string bytes)
    : m_bytes(std::move(bytes))
{
}

bool ProfileText::hasSection(std::string_view section) const
{
    return findSection(splitLines(m_bytes), section) >= 0;
}

std::optional<std::string> ProfileText::value(std::string_view section, std::string_view key) const
{
    const std::vector<Line> lines = splitLines(m_bytes);
    const long header = findSection(lines, section);
    if (header < 0)
        return std::nullopt;
    const long line = findKey(lines, header, key);
    if (line < 0)
        return std::nullopt;
    return std::string(lines[static_cast<std::size_t>(line)].value);
}

// Line break that ends an unterminated last line: a trailing CR only needs its LF, otherwise
// CR CR LF would make the CR part of the line's text.
static const char* lineBreakAfter(const std::string& bytes)
{
    return !bytes.empty() && bytes.back() == '\r' ? "\n" : "\r\n";
}

void ProfileText::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::vector<Line> lines = splitLines(m_bytes);
    const long header = findSection(lines, section);
    if (header < 0) {
        // E.g. text "x=1" with no section first gets CR LF, then "[s]", a CR LF, "y=2" and a CR
        // LF; an empty text starts directly with the header.
        if (!m_bytes.empty() && m_bytes.back() != '\n')
            m_bytes += lineBreakAfter(m_bytes);
        m_bytes.append("[").append(section).append("]\r\n");
        m_bytes.append(key).append("=").append(value).append("\r\n");
        return;
    }
    const long found = findKey(lines, header, key);
    if (found >= 0) {
        const Line& line = lines[static_cast<std::size_t>(found)];
        // replacement is built before m_bytes changes, since line.name views the old bytes; the
        // new line always ends in CR LF, even where the old one ended in LF or not at all.
        std::string replacement(line.name);
        replacement.append("=").append(value).append("\r\n");
        m_bytes.replace(line.begin, line.end - line.begin, replacement);
        return;
    }
    // Trailing blank lines of the section are passed over, so the new key follows its last key,
    // comment or other line (the header itself when the section is empty) and any gap before the
    // next section stays.
    std::size_t last = static_cast<std::size_t>(header);
    for (std::size_t i = last + 1; i < lines.size() && lines[i].kind != LineKind::Section; ++i) {
        if (lines[i].kind != LineKind::Blank)
            last = i;
    }
    std::string insertion;
    // E.g. "[a]", CR LF, "x=1" with no final break: setting y=2 inserts CR LF, "y=2", CR LF at the
    // end.
    if (!lines[last].terminated)
        insertion = lineBreakAfter(m_bytes);
    insertion.append(key).append("=").append(value).append("\r\n");
    m_bytes.insert(lines[last].end, insertion);
}

std::optional<std::string> readFileBytes(const std::string& path)
{
    int fd;
    do {
        // O_NONBLOCK keeps open from waiting on a FIFO with no writer; an interrupted open is
        // retried.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    // The checks run on the open descriptor, so the file judged is the one read even if the name
    // is changed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0
        || static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
            ::close(fd);   // grew past the limit while it was read
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool hasSection(const std::string& path, std::string_view section)
{
    const std::optional<std::string> bytes = readFileBytes(path);
    return bytes && ProfileText(*bytes).hasSection(section);
}

std::optional<std::string> readValue(const std::string& path, std::string_view section,
                                     std::string_view key)
{
    const std::optional<std::string> bytes = readFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return ProfileText(*bytes).value(section, key);
}

std::string getString(const std::string& path, std::string_view section, std::string_view key,
                      std::string_view defaultValue)
{
    std::optional<std::string> value = readValue(path, section, key);
    return value ? *value : std::string(defaultValue);
}

std::size_t getString(const std::string& path, std::string_view section, std::string_view key,
                      std::string_view defaultValue, char* buffer, std::size_t size)
{
    // The cut here is by byte count, not at a UTF-8 boundary.
    return copyBounded(getString(path, section, key, defaultValue), buffer, size);
}

int getInt(const std::string& path, std::string_view section, std::string_view key,
           int defaultValue)
{
    const std::optional<std::string> value = readValue(path, section, key);
    // A key present with an empty value reaches parseInt, which also returns the default.
    return value ? parseInt(*value, defaultValue) : defaultValue;
}

bool writeString(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value)
{
    std::string bytes;
    // A missing file starts from empty text, so the write creates it holding just the new section.
    if (std::optional<std::string> old = readFileBytes(path)) {
        bytes = std::move(*old);
    } else {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0)
            return false; // exists but cannot be read: never overwrite it blindly
    }
    ProfileText text(std::move(bytes));
    text.setValue(section, key, value);
    return replaceFile(path, text.bytes());
}

bool writeAllToDescriptor(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        // write may store fewer bytes than asked; the loop resumes where it stopped.
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int parseInt(std::string_view value, int defaultValue)
{
    value = trimmed(value);
    if (value.empty())
        return defaultValue;
    std::size_t i = 0;
    bool negative = false;
    if (value[0] == '-' || value[0] == '+') {
        negative = value[0] == '-';
        i = 1;
    }
    long long result = 0;
    // Digits stop at the first other byte: "12abc" gives 12, and "abc" or a lone sign gives 0, not
    // the default.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        result = result * 10 + (value[i] - '0');
        // Clamped at INT_MAX + 1 so long input cannot overflow and a negative value can still
        // reach INT_MIN: "-99999999999" gives INT_MIN, "99999999999" gives INT_MAX.
        if (result > static_cast<long long>(INT_MAX) + 1)
            result = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        result = -result;
    if (result > INT_MAX)
        result = INT_MAX;
    return static_cast<int>(result);
}

std::size_t utf8CutLength(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    // E.g. "aé" is 61 C3 A9; with maxBytes 2, text[2] is a continuation byte, so the cut steps
    // back to 1 and only "a" is kept.
    std::size_t cut = maxBytes;
    // Step back over continuation bytes to the start of the sequence that would be split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

std::size_t copyBounded(std::string_view text, char* buffer, std::size_t size, bool cutAtCodePoint)
{
    // A null buffer is treated like a size of 0: nothing is written and 0 is returned.
    if (size == 0 || buffer == nullptr)
        return 0;
    const std::size_t n = cutAtCodePoint ? utf8CutLength(text, size - 1)
                                         : std::min(text.size(), size - 1);
    if (n > 0)
        std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

} // namespace zvprofile
