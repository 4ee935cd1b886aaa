#include "platform/settingsfile.h"

#include <QStringList>
#include <QtEndian>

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

// One logical line from dataPos on, as the framework splits them: blanks before it skipped,
// comments (";" at its start) passed over, a quoted part or an escaped line end keeps it going.
// False at the end of the text.
bool readLine(const QByteArray& data, int& dataPos, int& lineStart, int& lineLength, int& equalsPos)
{
    const int size = data.size();
    bool inQuotes = false;
    equalsPos = -1;
    lineStart = dataPos;
    while (lineStart < size && isSpace(data.at(lineStart)))
        ++lineStart;

    int i = lineStart;
    bool ended = false;
    while (i < size && !ended) {
        while (i < size && !isSpecial(data.at(i)))
            ++i;
        if (i == size)
            break;
        const char ch = data.at(i++);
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
                const char escaped = data.at(i++);
                if (i < size) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else {   // ';'
            if (i == lineStart + 1) {
                while (i < size && data.at(i) != '\n' && data.at(i) != '\r')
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

// The texts of a value as the framework unescapes them: one text, or the elements of a list
// (commas outside quotes). utf8: plain runs are UTF-8 (a file with a byte-order mark), else
// Latin-1.
QStringList valueTexts(const QByteArray& s, int from, int to, bool utf8)
{
    static const char simpleEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                            {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                            {'?', '?'}, {'\'', '\''}, {'\\', '\\'}};
    QString current;
    QStringList list;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    int i = from;
    auto skipBlanks = [&] {
        while (i < to && (s.at(i) == ' ' || s.at(i) == '\t'))
            ++i;
    };
    auto finish = [&] {
        if (isList) {
            list.append(current);
            return list;
        }
        return QStringList{current};
    };

    skipBlanks();
    int chopLimit = 0;
    while (i < to) {
        const char c = s.at(i);
        if (c == '\\') {
            ++i;
            if (i >= to)
                return finish();
            const char ch = s.at(i++);
            bool simple = false;
            for (const auto& escape : simpleEscapes) {
                if (ch == escape[0]) {
                    current += QLatin1Char(escape[1]);
                    simple = true;
                    break;
                }
            }
            if (!simple) {
                if ((ch == 'x' && i < to && isHexDigit(s.at(i))) || (ch >= '0' && ch <= '7')) {
                    // The framework keeps the low 16 bits of a long escape.
                    const bool hex = ch == 'x';
                    quint32 value = hex ? 0 : quint32(ch - '0');
                    while (i < to && (hex ? isHexDigit(s.at(i)) : (s.at(i) >= '0' && s.at(i) <= '7'))) {
                        value = hex ? (value << 4) + quint32(hexValue(s.at(i))) : (value << 3) + quint32(s.at(i) - '0');
                        ++i;
                    }
                    current += QChar(ushort(value & 0xffff));
                    if (i >= to)
                        return finish();
                } else if (ch == 'x') {
                    if (i >= to)
                        return finish();
                } else if (ch == '\n' || ch == '\r') {
                    if (i < to) {
                        const char next = s.at(i);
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
            if (!isList) {
                isList = true;
                list.clear();
            }
            list.append(current);
            current.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            int j = i + 1;
            while (j < to && s.at(j) != '\\' && s.at(j) != '"' && s.at(j) != ',')
                ++j;
            current += utf8 ? QString::fromUtf8(s.constData() + i, j - i) : QString::fromLatin1(s.constData() + i, j - i);
            i = j;
        }
    }
    if (!quoted)
        chopTrailingBlanks(current, chopLimit);
    return finish();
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

bool valueReadable(const QByteArray& data, int from, int to, bool utf8)
{
    const QStringList texts = valueTexts(data, from, to, utf8);
    for (const QString& text : texts) {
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

QList<SettingsLine> unreadableSettingsLines(const QByteArray& text)
{
    QList<SettingsLine> result;
    int dataPos = 0;
    const bool byteOrderMark = text.startsWith("\xef\xbb\xbf");
    if (byteOrderMark)
        dataPos = 3;
    int lineStart = 0;
    int lineLength = 0;
    int equalsPos = -1;
    while (readLine(text, dataPos, lineStart, lineLength, equalsPos)) {
        const QByteArray line = text.mid(lineStart, lineLength);
        if (line.startsWith('['))
            continue;   // a section
        bool readable = true;
        if (equalsPos < 0) {
            // The framework cannot parse it and drops it when it writes; blanks lose nothing.
            readable = line.trimmed().isEmpty();
        } else {
            const int end = lineStart + lineLength;
            // Which decoding applies depends on which settings object reads the section first:
            // with a byte-order mark the value must decode both ways.
            readable = valueReadable(text, equalsPos + 1, end, false)
                       && (!byteOrderMark || valueReadable(text, equalsPos + 1, end, true));
        }
        if (!readable) {
            SettingsLine fault;
            fault.start = lineStart;
            fault.length = lineLength;
            fault.key = equalsPos < 0 ? line : text.mid(lineStart, equalsPos - lineStart).trimmed();
            result.append(fault);
        }
    }
    return result;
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
        int end = line.start + line.length;
        if (end < text.size() && (text.at(end) == '\r' || text.at(end) == '\n')) {
            const char first = text.at(end++);
            if (end < text.size() && (text.at(end) == '\r' || text.at(end) == '\n') && text.at(end) != first)
                ++end;
        }
        from = end;
    }
    result.append(text.constData() + from, text.size() - from);
    return result;
}
