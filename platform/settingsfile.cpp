#include "platform/settingsfile.h"

#include <QMap>
#include <QStringList>
#include <QTextCodec>
#include <QtEndian>

#include <algorithm>

namespace {

// --- lines ---------------------------------------------------------------------------------

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isSpecial(char c)
{
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

// One logical line of data[0, size) from dataPos on, as the framework splits them: blanks before
// it skipped, comments (";" at its start) passed over together with the blanks after them, a
// quoted part or an escaped line end keeps it going. False at the end of the text.
bool readLine(const char* data, int size, int& dataPos, int& lineStart, int& lineLength, int& equalsPos)
{
    bool inQuotes = false;
    equalsPos = -1;
    lineStart = dataPos;
    while (lineStart < size && isSpace(data[lineStart]))
        ++lineStart;

    int i = lineStart;
    bool ended = false;
    while (i < size && !ended) {
        while (i < size && !isSpecial(data[i]))
            ++i;
        if (i == size)
            break;
        const char ch = data[i++];
        if (ch == '=') {
            if (!inQuotes && equalsPos == -1)
                equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                --i;
                ended = true;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char escaped = data[i++];
                if (i < size) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else {   // ';'
            if (i == lineStart + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && isSpace(data[i]))
                    ++i;
                lineStart = i;
            } else if (!inQuotes) {
                --i;
                ended = true;
            }
        }
    }
    dataPos = i;
    lineLength = i - lineStart;
    return lineLength > 0;
}

// A key or section name as the framework unescapes it ("\\" a slash, "%XX" and "%UXXXX"
// characters), appended to result.
void appendUnescapedKey(const char* key, int from, int to, QString& result)
{
    int i = from;
    while (i < to) {
        int ch = uchar(key[i]);
        if (ch == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != '%' || i == to - 1) {
            result += QLatin1Char(char(ch));
            ++i;
            continue;
        }
        int digits = 2;
        int firstDigit = i + 1;
        if (key[i + 1] == 'U') {
            ++firstDigit;
            digits = 4;
        }
        bool ok = false;
        if (firstDigit + digits <= to)
            ch = QByteArray(key + firstDigit, digits).toInt(&ok, 16);
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(ch);
        i = firstDigit + digits;
    }
}

void chopTrailingBlanks(QString& text, int limit)
{
    int n = text.size() - 1;
    while (n >= limit && (text.at(n) == QLatin1Char(' ') || text.at(n) == QLatin1Char('\t')))
        text.truncate(n--);
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// The texts of a value s[from, to) as the framework unescapes them: one text, or the elements of
// a list (commas outside quotes). Plain runs are decoded by codec (the settings object that read
// a file with a byte-order mark has UTF-8), else as Latin-1.
SettingsValue valueTexts(const char* s, int from, int to, QTextCodec* codec)
{
    static const char simpleEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                            {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                            {'?', '?'}, {'\'', '\''}, {'\\', '\\'}};
    QString current;
    SettingsValue value;
    bool inQuotes = false;
    bool quoted = false;
    int i = from;
    auto skipBlanks = [&] {
        while (i < to && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    };
    auto finish = [&] {
        if (value.list)
            value.texts.append(current);
        else
            value.texts = QStringList{current};
        return value;
    };

    skipBlanks();
    int chopLimit = 0;
    while (i < to) {
        const char c = s[i];
        if (c == '\\') {
            ++i;
            if (i >= to)
                return finish();
            const char ch = s[i++];
            bool simple = false;
            for (const auto& escape : simpleEscapes) {
                if (ch == escape[0]) {
                    current += QLatin1Char(escape[1]);
                    simple = true;
                    break;
                }
            }
            if (!simple) {
                if ((ch == 'x' && i < to && isHexDigit(s[i])) || (ch >= '0' && ch <= '7')) {
                    // The framework keeps the low 16 bits of a long escape.
                    const bool hex = ch == 'x';
                    quint32 code = hex ? 0 : quint32(ch - '0');
                    while (i < to && (hex ? isHexDigit(s[i]) : (s[i] >= '0' && s[i] <= '7'))) {
                        code = hex ? (code << 4) + quint32(hexValue(s[i])) : (code << 3) + quint32(s[i] - '0');
                        ++i;
                    }
                    current += QChar(ushort(code & 0xffff));
                    if (i >= to)
                        return finish();
                } else if (ch == 'x') {
                    if (i >= to)
                        return finish();
                } else if (ch == '\n' || ch == '\r') {
                    if (i < to) {
                        const char next = s[i];
                        if ((next == '\n' || next == '\r') && next != ch)
                            ++i;
                    }
                }
                // Any other escaped character is skipped.
            }
            chopLimit = current.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = current.size();
            }
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopTrailingBlanks(current, chopLimit);
            if (!value.list) {
                value.list = true;
                value.texts.clear();
            }
            value.texts.append(current);
            current.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            int j = i + 1;
            while (j < to && s[j] != '\\' && s[j] != '"' && s[j] != ',')
                ++j;
            current += codec ? codec->toUnicode(s + i, j - i) : QString::fromLatin1(s + i, j - i);
            i = j;
        }
    }
    if (!quoted)
        chopTrailingBlanks(current, chopLimit);
    return finish();
}

// True when codec decodes s[from, to) without a fault. The framework decodes a value's plain
// runs with it and would write each fault back as U+FFFD, the bytes lost.
bool decodesWithoutFault(QTextCodec* codec, const char* s, int from, int to)
{
    QTextCodec::ConverterState state;
    codec->toUnicode(s + from, to - from, &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// True when the framework can decode the text of a value (or of a list element) safely.
bool textReadable(const QString& text)
{
    if (!text.endsWith(QLatin1Char(')')))
        return true;   // the framework keeps it as text
    if (text.startsWith(QLatin1String("@Variant(")))
        return storedVariantReadable(text.mid(9).toLatin1(), false);
    if (text.startsWith(QLatin1String("@DateTime(")))
        return storedVariantReadable(text.mid(10).toLatin1(), true);
    return true;   // "@ByteArray(", "@String(", "@Rect(" and the like are read without counts
}

bool valueReadable(const SettingsValue& value)
{
    for (const QString& text : value.texts) {
        if (!textReadable(text))
            return false;
    }
    return true;
}

// --- stored streams ------------------------------------------------------------------------

// Type ids of the framework's meta types.
enum Type : quint32 {
    Invalid = 0, Bool = 1, Int = 2, UInt = 3, LongLong = 4, ULongLong = 5, Double = 6, Char16 = 7,
    VariantMap = 8, VariantList = 9, String = 10, StringList = 11, ByteArray = 12, BitArray = 13,
    Date = 14, Time = 15, DateTime = 16, Url = 17, Locale = 18, Rect = 19, RectF = 20, Size = 21,
    SizeF = 22, Line = 23, LineF = 24, Point = 25, PointF = 26, VariantHash = 28, Uuid = 30,
    Long = 32, Short = 33, Char = 34, ULong = 35, UShort = 36, UChar = 37, Float = 38, SChar = 40,
    ByteArrayList = 49, User = 1024
};

const int kMaxDepth = 32;
const int kSmallestVariant = 5;   // type id and one byte

class StreamCheck
{
public:
    StreamCheck(const QByteArray& data, bool qt5) : _data(data), _qt5(qt5) {}

    int remaining() const { return _data.size() - _pos; }

    bool variant(int depth)
    {
        if (depth > kMaxDepth)
            return false;
        quint32 type = 0;
        if (!number(&type))
            return false;
        if (!_qt5) {
            // Streams of the older format number some types differently.
            if (type == 127)
                type = User;
            else if (type >= 128)
                type -= 97;
            else if (type >= 75 && type <= 86)
                return false;   // widget and painting types
        } else if (!skip(1)) {   // the null flag
            return false;
        }
        if (type == User && !userType(&type))
            return false;
        return value(type, depth);
    }

private:
    bool skip(qint64 bytes)
    {
        if (bytes < 0 || bytes > remaining())
            return false;
        _pos += int(bytes);
        return true;
    }

    bool number(quint32* value)
    {
        if (remaining() < 4)
            return false;
        *value = qFromBigEndian<quint32>(_data.constData() + _pos);
        _pos += 4;
        return true;
    }

    bool byte(quint8* value)
    {
        if (remaining() < 1)
            return false;
        *value = quint8(_data.at(_pos++));
        return true;
    }

    // A count of elements, each at least smallest bytes long: never more than the rest holds.
    bool count(quint32* n, int smallest)
    {
        return number(n) && *n <= quint32(remaining() / smallest);
    }

    // A count, then that many elements, each read by readOne.
    template <typename ReadOne>
    bool elements(int smallest, ReadOne readOne)
    {
        quint32 n = 0;
        if (!count(&n, smallest))
            return false;
        for (quint32 i = 0; i < n; ++i) {
            if (!readOne())
                return false;
        }
        return true;
    }

    bool text()
    {
        quint32 bytes = 0;
        if (!number(&bytes))
            return false;
        if (bytes == 0xffffffff)
            return true;
        return (bytes & 1) == 0 && skip(bytes);
    }

    bool bytes()
    {
        quint32 length = 0;
        if (!number(&length))
            return false;
        return length == 0xffffffff || skip(length);
    }

    // A type stored by name: only those the framework itself stores so in the older format.
    bool userType(quint32* type)
    {
        quint32 length = 0;
        if (!number(&length) || length == 0xffffffff || length > quint32(remaining()))
            return false;
        QByteArray name(_data.constData() + _pos, int(length));
        const int end = name.indexOf('\0');
        if (end >= 0)
            name.truncate(end);
        _pos += int(length);
        if (name != "QUuid")
            return false;
        *type = Uuid;
        return true;
    }

    bool dateTime()
    {
        if (!_qt5)
            return skip(4 + 4 + 1);
        quint8 timeSpec = 0;
        if (!skip(8 + 4) || !byte(&timeSpec))
            return false;
        if (timeSpec == 2)   // offset from UTC
            return skip(4);
        return timeSpec <= 1;   // local time or UTC; a named time zone is not checked
    }

    bool value(quint32 type, int depth)
    {
        quint32 n = 0;
        switch (type) {
        case Invalid:
            return _qt5 || text();   // the older format writes an empty text after it
        case Bool:
        case Char:
        case SChar:
        case UChar:
            return skip(1);
        case Short:
        case UShort:
        case Char16:
            return skip(2);
        case Int:
        case UInt:
        case Time:
            return skip(4);
        case Float:   // a double in the newer format
        case Date:    // a 64-bit day number in the newer format
            return skip(_qt5 ? 8 : 4);
        case LongLong:
        case ULongLong:
        case Double:
        case Long:
        case ULong:
        case Size:
        case Point:
            return skip(8);
        case Rect:
        case Line:
        case SizeF:
        case PointF:
        case Uuid:
            return skip(16);
        case RectF:
        case LineF:
            return skip(32);
        case DateTime:
            return dateTime();
        case String:
        case Locale:
            return text();
        case ByteArray:
        case Url:
            return bytes();
        case BitArray:
            return number(&n) && skip((qint64(n) + 7) / 8);
        case StringList:
            return elements(4, [&] { return text(); });
        case ByteArrayList:
            return elements(4, [&] { return bytes(); });
        case VariantList:
            return elements(kSmallestVariant, [&] { return variant(depth + 1); });
        case VariantMap:
        case VariantHash:
            return elements(4 + kSmallestVariant, [&] { return text() && variant(depth + 1); });
        default:
            return false;
        }
    }

    const QByteArray& _data;
    const bool _qt5;
    int _pos = 0;
};

} // namespace

bool storedVariantReadable(const QByteArray& payload, bool dateTimeForm)
{
    StreamCheck check(payload, dateTimeForm);
    return check.variant(0) && check.remaining() == 1 && payload.endsWith(')');
}

namespace {

const char kByteOrderMark[] = "\xef\xbb\xbf";

// A part of the text, [start, end).
struct Piece
{
    int start = 0;
    int end = 0;
};

// The framework's first pass: the text split at its section lines, the parts of one section
// (named as the framework names it: "" for General, else "name/") in file order. The part
// before the first section line starts at the very beginning, byte-order mark included.
QMap<QString, QList<Piece>> sections(const QByteArray& text)
{
    QMap<QString, QList<Piece>> result;
    const char* data = text.constData();
    const int size = text.size();
    QString current;
    int currentStart = 0;
    int dataPos = text.startsWith(kByteOrderMark) ? 3 : 0;
    int lineStart = 0;
    int lineLength = 0;
    int equalsPos = -1;
    while (readLine(data, size, dataPos, lineStart, lineLength, equalsPos)) {
        if (data[lineStart] != '[')
            continue;
        result[current].append({currentStart, lineStart});
        const int close = text.indexOf(']', lineStart);
        QByteArray name = close == -1 || close >= lineStart + lineLength
                              ? text.mid(lineStart + 1, lineLength - 1)
                              : text.mid(lineStart + 1, close - lineStart - 1);
        name = name.trimmed();
        current.clear();
        if (name.compare("general", Qt::CaseInsensitive) != 0) {
            if (name.compare("%general", Qt::CaseInsensitive) == 0)
                current = QString::fromLatin1(name.mid(1));
            else
                appendUnescapedKey(name.constData(), 0, name.size(), current);
            current += QLatin1Char('/');
        }
        currentStart = dataPos;
    }
    result[current].append({currentStart, size});
    return result;
}

} // namespace

SettingsText readSettingsText(const QByteArray& text)
{
    SettingsText result;
    const bool byteOrderMark = text.startsWith(kByteOrderMark);
    // The settings object that reads the file decodes it as UTF-8 after a byte-order mark; the
    // others sharing it decode the sections they read first as Latin-1. A value must decode
    // safely both ways.
    QTextCodec* const codec = byteOrderMark ? QTextCodec::codecForName("UTF-8") : nullptr;
    const QMap<QString, QList<Piece>> parts = sections(text);
    // The second pass, a section after the other in the framework's order: the lines of each.
    for (auto section = parts.cbegin(); section != parts.cend(); ++section) {
        for (const Piece& piece : section.value()) {
            const char* data = text.constData() + piece.start;
            const int size = piece.end - piece.start;
            int dataPos = 0;
            int lineStart = 0;
            int lineLength = 0;
            int equalsPos = -1;
            while (readLine(data, size, dataPos, lineStart, lineLength, equalsPos)) {
                SettingsLine line;
                line.start = piece.start + lineStart;
                line.length = lineLength;
                // The byte-order mark is part of the first line here; it stays in the file.
                if (byteOrderMark && line.start == 0) {
                    line.start = 3;
                    line.length -= 3;
                }
                const QByteArray bytes = text.mid(line.start, line.length);
                if (equalsPos < 0) {
                    // The framework cannot parse it and drops it when it writes; blanks lose nothing.
                    if (!bytes.trimmed().isEmpty()) {
                        line.key = bytes;
                        result.unreadable.append(line);
                    }
                    continue;
                }
                int keyEnd = equalsPos;
                while (keyEnd > lineStart && (data[keyEnd - 1] == ' ' || data[keyEnd - 1] == '\t'))
                    --keyEnd;
                const int end = lineStart + lineLength;
                const SettingsValue value = valueTexts(data, equalsPos + 1, end, codec);
                if (!valueReadable(value)
                    || (codec && (!valueReadable(valueTexts(data, equalsPos + 1, end, nullptr))
                                  || !decodesWithoutFault(codec, data, equalsPos + 1, end)))) {
                    line.key = text.mid(piece.start + lineStart, equalsPos - lineStart).trimmed();
                    result.unreadable.append(line);
                    continue;
                }
                QString key = section.key();
                appendUnescapedKey(data, lineStart, keyEnd, key);
                result.values.insert(key, value);
            }
        }
    }
    std::sort(result.unreadable.begin(), result.unreadable.end(),
              [](const SettingsLine& a, const SettingsLine& b) { return a.start < b.start; });
    return result;
}

QList<SettingsLine> unreadableSettingsLines(const QByteArray& text)
{
    return readSettingsText(text).unreadable;
}

QByteArray withoutSettingsLines(const QByteArray& text, const QList<SettingsLine>& lines)
{
    QByteArray result;
    result.reserve(text.size());
    int from = 0;
    for (const SettingsLine& line : lines) {
        if (line.start < from)
            continue;
        result.append(text.constData() + from, line.start - from);
        const int end = line.start + line.length;
        int next = end;
        if (next < text.size() && (text.at(next) == '\r' || text.at(next) == '\n')) {
            const char first = text.at(next++);
            if (next < text.size() && (text.at(next) == '\r' || text.at(next) == '\n') && text.at(next) != first)
                ++next;
        }
        // The line end stays right after a byte-order mark (the next line would take the mark
        // into its key), and where the text would begin with the bytes of one.
        const bool afterMark = line.start == 3 && text.startsWith(kByteOrderMark);
        const bool beforeMark = result.isEmpty() && text.mid(next, 3) == kByteOrderMark;
        from = afterMark || beforeMark ? end : next;
    }
    result.append(text.constData() + from, text.size() - from);
    return result;
}
