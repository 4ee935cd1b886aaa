#include "model/inputguard.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <vector>

// The check of the entities a document type declares. It reads the prolog by hand (the XML
// parsers expand entities while they read the document type already: a default value of an
// attribute declaration is expanded before the parser hands out its first token) and, where
// entities are taken, adds up the length of the text as the parsers expand it, without
// expanding anything.

namespace InputGuard {

QString entitiesDeclaredText()
{
    return QCoreApplication::translate("InputGuard", "Die Datei deklariert Entitäten.");
}

namespace {

// Entities nested deeper than this are not followed (the reader refuses the file).
constexpr int kMaxEntityNesting = 256;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char(':') || c.unicode() >= 0x80;
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// Whether `text` holds a parameter-entity reference ("%name;").
bool hasParameterReference(QStringView text)
{
    for (int i = 0; i + 2 < text.size(); ++i) {
        if (text[i] != QLatin1Char('%') || !isNameStart(text[i + 1]))
            continue;
        int j = i + 2;
        while (j < text.size() && isNameChar(text[j]))
            ++j;
        if (j < text.size() && text[j] == QLatin1Char(';'))
            return true;
    }
    return false;
}

// What the prolog declares.
struct DocumentType
{
    bool found = false;
    int start = 0;   // offset of "<!DOCTYPE"
    int end = 0;     // offset after the prolog read (after the document type's '>')
    bool entities = false;              // an entity declaration
    bool parameterReferences = false;   // a parameter-entity reference anywhere in it
    // General entities: name and the literal value as written (null for an external entity);
    // the first declaration of a name counts, as in the parsers.
    QHash<QString, QString> general;
    // The literals of attribute declarations (default and fixed values), as written.
    std::vector<QStringView> defaults;
};

// Reads the prolog of a text; complete() is false when the text ends before the prolog does.
class PrologReader
{
public:
    explicit PrologReader(const QString& text) : _d(text.constData()), _n(text.size()) {}

    bool complete() const { return !_short; }

    void read(DocumentType& type)
    {
        if (_pos < _n && _d[_pos].unicode() == 0xFEFF)
            ++_pos;
        for (;;) {
            while (_pos < _n && isBlank(_d[_pos]))
                ++_pos;
            if (_pos == _n) {
                _short = true;
                return;
            }
            if (at("<?")) {
                if (!skipPast("?>"))
                    return;
            } else if (at("<!--")) {
                if (!skipPast("-->"))
                    return;
            } else if (at("<!DOCTYPE")) {
                type.found = true;
                type.start = _pos;
                readDocumentType(type);
                type.end = _pos;
                return;
            } else {
                // The first element (or text that is no XML): the prolog has ended, unless the
                // text stops inside one of the openings above.
                _short = startOf("<?") || startOf("<!--") || startOf("<!DOCTYPE");
                return;
            }
        }
    }

private:
    // Whether the text at the position starts with s.
    bool at(const char* s) const
    {
        int i = 0;
        for (; s[i]; ++i) {
            if (_pos + i >= _n || _d[_pos + i] != QLatin1Char(s[i]))
                return false;
        }
        return true;
    }
    // Whether the text ends at the position with a part of s.
    bool startOf(const char* s) const
    {
        for (int i = 0; s[i]; ++i) {
            if (_pos + i >= _n)
                return true;
            if (_d[_pos + i] != QLatin1Char(s[i]))
                return false;
        }
        return false;
    }
    // Moves past the next s; false (and short) when the text has none.
    bool skipPast(const char* s)
    {
        const QLatin1String needle(s);
        const int found = QStringView(_d, _n).indexOf(needle, _pos);
        if (found < 0) {
            _pos = _n;
            _short = true;
            return false;
        }
        _pos = found + needle.size();
        return true;
    }
    // Moves past the quoted literal at the position; false (and short) when it does not end.
    bool skipLiteral(QStringView* literal)
    {
        const QChar quote = _d[_pos];
        int end = _pos + 1;
        while (end < _n && _d[end] != quote)
            ++end;
        if (end == _n) {
            _pos = _n;
            _short = true;
            return false;
        }
        if (literal)
            *literal = QStringView(_d + _pos + 1, end - _pos - 1);
        _pos = end + 1;
        return true;
    }

    void readDocumentType(DocumentType& type)
    {
        _pos += 9;   // "<!DOCTYPE"
        while (_pos < _n) {
            const QChar c = _d[_pos];
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                if (!skipLiteral(nullptr))
                    return;
            } else if (c == QLatin1Char('[')) {
                ++_pos;
                if (!readSubset(type))
                    return;
            } else if (c == QLatin1Char('>')) {
                ++_pos;
                return;
            } else {
                ++_pos;
            }
        }
        _short = true;
    }

    // The internal subset, up to its ']'.
    bool readSubset(DocumentType& type)
    {
        while (_pos < _n) {
            const QChar c = _d[_pos];
            if (isBlank(c)) {
                ++_pos;
            } else if (c == QLatin1Char(']')) {
                ++_pos;
                return true;
            } else if (at("<!--")) {
                if (!skipPast("-->"))
                    return false;
            } else if (at("<?")) {
                if (!skipPast("?>"))
                    return false;
            } else if (at("<!")) {
                if (!readDeclaration(type))
                    return false;
            } else if (startOf("<!--")) {
                break;
            } else {
                // A parameter-entity reference, or a character no parser takes here.
                if (c == QLatin1Char('%'))
                    type.parameterReferences = true;
                ++_pos;
            }
        }
        _short = true;
        return false;
    }

    bool readDeclaration(DocumentType& type)
    {
        _pos += 2;
        const int keywordStart = _pos;
        while (_pos < _n && _d[_pos].isLetter())
            ++_pos;
        const QStringView keyword(_d + keywordStart, _pos - keywordStart);
        const bool entity = keyword == QLatin1String("ENTITY");
        const bool attributes = keyword == QLatin1String("ATTLIST");
        struct Part
        {
            bool literal;
            QStringView text;
        };
        std::vector<Part> parts;
        for (;;) {
            if (_pos == _n) {
                _short = true;
                return false;
            }
            const QChar c = _d[_pos];
            if (isBlank(c)) {
                ++_pos;
            } else if (c == QLatin1Char('>')) {
                ++_pos;
                break;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                QStringView literal;
                if (!skipLiteral(&literal))
                    return false;
                parts.push_back({true, literal});
            } else {
                const int wordStart = _pos;
                while (_pos < _n && !isBlank(_d[_pos]) && _d[_pos] != QLatin1Char('>') && _d[_pos] != QLatin1Char('"')
                       && _d[_pos] != QLatin1Char('\''))
                    ++_pos;
                const QStringView word(_d + wordStart, _pos - wordStart);
                // "%" alone names a parameter entity in its declaration; anywhere else a "%"
                // outside a literal is a reference.
                const bool declaresParameter = entity && parts.empty() && word == QLatin1String("%");
                if (!declaresParameter && word.contains(QLatin1Char('%')))
                    type.parameterReferences = true;
                parts.push_back({false, word});
            }
        }
        if (entity) {
            type.entities = true;
            const bool parameter = !parts.empty() && !parts[0].literal && parts[0].text == QLatin1String("%");
            const size_t nameAt = parameter ? 1 : 0;
            if (parts.size() > nameAt + 1 && parts[nameAt + 1].literal
                && hasParameterReference(parts[nameAt + 1].text))
                type.parameterReferences = true;
            if (!parameter && parts.size() > nameAt && !parts[nameAt].literal) {
                const QString name = parts[nameAt].text.toString();
                if (!type.general.contains(name)) {
                    const bool internal = parts.size() > nameAt + 1 && parts[nameAt + 1].literal;
                    type.general.insert(name, internal ? parts[nameAt + 1].text.toString() : QString());
                }
            }
        } else if (attributes) {
            for (const Part& part : parts) {
                if (part.literal)
                    type.defaults.push_back(part.text);
            }
        }
        return true;
    }

    const QChar* _d;
    const int _n;
    int _pos = 0;
    bool _short = false;
};

// Characters and start tags of a piece of content once every reference in it is expanded.
struct Extent
{
    qint64 chars = 0;
    qint64 tags = 0;
};

// Adds up extents, saturating at a cap (the limit + 1), so that nothing overflows.
class ExpansionCounter
{
public:
    ExpansionCounter(const DocumentType& type, qint64 cap) : _type(type), _cap(cap) {}

    bool unbounded() const { return _unbounded; }

    qint64 add(qint64 a, qint64 b) const { return qMin(_cap, a + b); }
    qint64 times(qint64 a, qint64 b) const
    {
        if (a == 0 || b == 0)
            return 0;
        return a > _cap / b ? _cap : qMin(_cap, a * b);
    }

    // The extent of content as a parser reads it: references to declared internal entities
    // expanded, comments, CDATA sections and processing instructions taken as they stand.
    Extent content(QStringView text, int nesting)
    {
        Extent extent;
        const int n = text.size();
        int i = 0;
        while (i < n && extent.chars < _cap && !_unbounded) {
            const QChar c = text[i];
            if (c == QLatin1Char('<')) {
                int skipTo = -1;
                if (text.mid(i).startsWith(QLatin1String("<!--")))
                    skipTo = endOf(text, i + 4, QLatin1String("-->"));
                else if (text.mid(i).startsWith(QLatin1String("<![CDATA[")))
                    skipTo = endOf(text, i + 9, QLatin1String("]]>"));
                else if (text.mid(i).startsWith(QLatin1String("<?")))
                    skipTo = endOf(text, i + 2, QLatin1String("?>"));
                else if (i + 1 < n && text[i + 1] != QLatin1Char('/') && text[i + 1] != QLatin1Char('!'))
                    extent.tags = add(extent.tags, 1);
                if (skipTo > i) {
                    extent.chars = add(extent.chars, skipTo - i);
                    i = skipTo;
                    continue;
                }
            } else if (c == QLatin1Char('&')) {
                int end = i + 1;
                while (end < n && isNameChar(text[end]))
                    ++end;
                if (end < n && text[end] == QLatin1Char(';') && end > i + 1) {
                    const QString name = text.mid(i + 1, end - i - 1).toString();
                    const auto it = _type.general.constFind(name);
                    if (it != _type.general.constEnd() && !it.value().isNull()) {
                        const Extent inner = entity(name, it.value(), nesting + 1);
                        extent.chars = add(extent.chars, inner.chars);
                        extent.tags = add(extent.tags, inner.tags);
                        i = end + 1;
                        continue;
                    }
                }
            }
            extent.chars = add(extent.chars, 1);
            ++i;
        }
        return extent;
    }

private:
    // The offset after the next `close` from `from`; the end of text when there is none.
    static int endOf(QStringView text, int from, QLatin1String close)
    {
        const int at = text.indexOf(close, from);
        return at < 0 ? text.size() : at + close.size();
    }

    // Character references in a literal are replaced when it is declared; the text they give is
    // read again where the entity is referenced ("&#38;e;" becomes a reference to e).
    static QString replacementText(const QString& literal)
    {
        if (!literal.contains(QLatin1String("&#")))
            return literal;
        QString out;
        out.reserve(literal.size());
        for (int i = 0; i < literal.size(); ++i) {
            if (literal.at(i) == QLatin1Char('&') && i + 2 < literal.size() && literal.at(i + 1) == QLatin1Char('#')) {
                const int end = literal.indexOf(QLatin1Char(';'), i + 2);
                if (end > i + 2) {
                    const QStringRef digits = literal.midRef(i + 2, end - i - 2);
                    bool ok = false;
                    const uint code = digits.startsWith(QLatin1Char('x')) ? digits.mid(1).toUInt(&ok, 16)
                                                                          : digits.toUInt(&ok, 10);
                    if (ok && code > 0 && code <= 0x10FFFF) {
                        out += QString::fromUcs4(&code, 1);
                        i = end;
                        continue;
                    }
                }
            }
            out += literal.at(i);
        }
        return out;
    }

    Extent entity(const QString& name, const QString& literal, int nesting)
    {
        const auto known = _memo.constFind(name);
        if (known != _memo.constEnd())
            return known.value();
        if (nesting > kMaxEntityNesting || _open.contains(name)) {
            // A reference to itself, or nesting no parser follows: no bound can be given.
            _unbounded = true;
            return {_cap, 0};
        }
        _open.insert(name, true);
        const QString replacement = replacementText(literal);
        const Extent extent = content(replacement, nesting);
        _open.remove(name);
        _memo.insert(name, extent);
        return extent;
    }

    const DocumentType& _type;
    const qint64 _cap;
    bool _unbounded = false;
    QHash<QString, Extent> _memo;
    QHash<QString, bool> _open;
};

} // namespace

QString documentTypeDefinitionText()
{
    return QCoreApplication::translate("InputGuard", "Die Datei enthält eine Dokumenttypdefinition (DTD).");
}

QString DocumentTypeJudge::reason() const
{
    return _entities ? entitiesDeclaredText() : documentTypeDefinitionText();
}

bool DocumentTypeJudge::tailEndsWith(const char* s) const
{
    const int n = int(strlen(s));
    if (n > _tailSize)
        return false;
    for (int i = 0; i < n; ++i) {
        if (_tail[_tailSize - n + i] != QLatin1Char(s[i]))
            return false;
    }
    return true;
}

DocumentTypeJudge::Verdict DocumentTypeJudge::take(QStringView piece)
{
    for (const QChar c : piece) {
        if (_verdict == Fine || _phase == Done)
            break;
        step(c);
    }
    return _verdict;
}

void DocumentTypeJudge::step(QChar c)
{
    if (_tailSize == int(sizeof _tail / sizeof _tail[0])) {
        std::copy(_tail + 1, _tail + _tailSize, _tail);
        --_tailSize;
    }
    _tail[_tailSize++] = c;
    if (c == QLatin1Char('<')) {
        _angleOffset = _offset;
        _angleLine = _line;
        _angleColumn = int(_offset - _lineStart) + 1;
    }
    ++_offset;
    if (c == QLatin1Char('\n')) {
        ++_line;
        _lineStart = _offset;
    }

    switch (_phase) {
    case Prolog:
        if (entered()) {
        } else if (tailEndsWith("<!DOCTYPE")) {
            _phase = DocumentType;
            _doctypeOffset = _angleOffset;
            _doctypeLine = _angleLine;
            _doctypeColumn = _angleColumn;
        } else if (_tailSize >= 2 && _tail[_tailSize - 2] == QLatin1Char('<') && isNameStart(c)) {
            // The first element: the prolog has ended.
            _verdict = Fine;
        }
        break;
    case DocumentType:
        if (entered()) {
        } else if (c == QLatin1Char('[')) {
            _verdict = Refused;
            _phase = Subset;
            _tailSize = 0;
        } else if (c == QLatin1Char('>')) {
            _phase = Prolog;
            _tailSize = 0;
        }
        break;
    case Subset:
        // What the subset declares; it ends at its ']'.
        if (entered()) {
        } else if (tailEndsWith("<!ENTITY") || c == QLatin1Char('%')) {
            _entities = true;
            _phase = Done;
        } else if (c == QLatin1Char(']')) {
            _phase = Done;
        }
        break;
    case Comment:
        if (tailEndsWith("-->"))
            _phase = _back;
        break;
    case Instruction:
        if (tailEndsWith("?>"))
            _phase = _back;
        break;
    case Literal:
        if (c == _quote)
            _phase = _back;
        break;
    case Done:
        break;
    }
}

bool DocumentTypeJudge::entered()
{
    Phase inner = Done;
    if (_phase != DocumentType && tailEndsWith("<!--"))
        inner = Comment;
    else if (_phase != DocumentType && tailEndsWith("<?"))
        inner = Instruction;
    else if (_phase != Prolog && (_tail[_tailSize - 1] == QLatin1Char('"') || _tail[_tailSize - 1] == QLatin1Char('\'')))
        inner = Literal;
    if (inner == Done)
        return false;
    _back = _phase;
    _phase = inner;
    _quote = _tail[_tailSize - 1];
    _tailSize = 0;
    return true;
}

EntityCheck checkEntities(const QString& text, qint64 maxExpandedChars)
{
    EntityCheck check;
    check.expandedLength = text.size();
    if (maxExpandedChars < 0) {
        DocumentTypeJudge judge;
        check.complete = judge.take(text) != DocumentTypeJudge::Undecided;
        if (judge.verdict() == DocumentTypeJudge::Refused) {
            check.verdict = EntityCheck::Declared;
            check.subsetOnly = !judge.declaresEntities();
            check.offset = int(judge.offset());
            check.line = judge.line();
            check.column = judge.column();
        }
        return check;
    }
    DocumentType type;
    PrologReader reader(text);
    reader.read(type);
    check.complete = reader.complete();

    if (type.entities || type.parameterReferences) {
        if (type.parameterReferences) {
            // What a parameter entity declares is known only once it is expanded.
            check.verdict = EntityCheck::TooLarge;
            check.expandedLength = maxExpandedChars + 1;
        } else {
            const qint64 cap = maxExpandedChars + 1;
            ExpansionCounter counter(type, cap);
            const Extent body = counter.content(QStringView(text).mid(type.end), 0);
            // Every start tag may take every default value.
            qint64 defaults = 0;
            for (const QStringView& literal : type.defaults)
                defaults = counter.add(defaults, counter.content(literal, 0).chars);
            check.expandedLength = counter.unbounded() ? cap
                                                       : counter.add(counter.add(type.end, body.chars),
                                                                     counter.times(body.tags, defaults));
            if (check.expandedLength > maxExpandedChars)
                check.verdict = EntityCheck::TooLarge;
        }
    }
    if (check.verdict != EntityCheck::Fine) {
        check.offset = type.start;
        const QChar* begin = text.constData();
        const QChar* start = begin + type.start;
        const QChar* lineStart = start;
        while (lineStart > begin && lineStart[-1] != QLatin1Char('\n'))
            --lineStart;
        check.line = 1 + int(std::count(begin, start, QLatin1Char('\n')));
        check.column = int(start - lineStart) + 1;
    }
    return check;
}

} // namespace InputGuard
