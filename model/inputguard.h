#pragma once

#include <QString>
#include <QStringRef>
#include <QStringView>
#include <QXmlStreamReader>

#include <functional>

// What every reader of outside files uses: number reading that never yields a non-finite value,
// the clamps of lengths and colour components, and the nesting check that keeps deep XML away
// from the recursive DOM parser.
namespace InputGuard {

// Largest length in mm a file may carry (the largest material length the main window accepts).
constexpr double kMaxLength = 1000000.0;
// Deepest element nesting an XML file may have; the root element is level 1.
constexpr int kMaxXmlDepth = 1000;

// The error text of a file whose elements nest deeper than maxDepth, in the installed language.
QString nestingTooDeepText(int maxDepth);

// Where an XML file failed to parse and why, in the installed language:
// "Zeile 3, Spalte 7: <the parser's message>".
QString xmlErrorText(qint64 line, qint64 column, const QString& message);

// C-locale number; text that is no number, and any non-finite result ("nan", "inf", "1e400"),
// reads as 0.
double toFiniteDouble(const QStringRef& text);
inline double toFiniteDouble(const QString& text) { return toFiniteDouble(QStringRef(&text)); }

// A length in mm clamped to +-kMaxLength; NaN becomes 0.
double clampLength(double mm);
inline double readLength(const QStringRef& text) { return clampLength(toFiniteDouble(text)); }
inline double readLength(const QString& text) { return clampLength(toFiniteDouble(text)); }

// Base-10 integer; text that is no integer reads as 0. Out-of-range values saturate at the int
// limits, so that the clamps below see their sign.
int toInt(const QStringRef& text);
inline int toInt(const QString& text) { return toInt(QStringRef(&text)); }

// Integer clamped to lo..hi.
inline int readClampedInt(const QString& text, int lo, int hi)
{
    const int v = toInt(text);
    return v < lo ? lo : (v > hi ? hi : v);
}

// Colour component (RGB, CMYK) as an integer clamped to 0..255.
inline int readColorComponent(const QStringRef& text)
{
    const int v = toInt(text);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}
inline int readColorComponent(const QString& text) { return readColorComponent(QStringRef(&text)); }

// Replaces every character that XML 1.0 cannot carry in an attribute (C0 controls other than
// tab, LF and CR; U+FFFE, U+FFFF; unpaired surrogates) with U+FFFD.
QString xmlSafeText(const QString& text);

// The error text of a file whose document type declares entities, in the installed language.
QString entitiesDeclaredText();
// The error text of a file whose document type has an internal subset that declares no entity
// (attribute defaults, element declarations), in the installed language.
QString documentTypeDefinitionText();

// What a reader takes of the entities a document type declares: kNoEntities refuses a document
// type with any internal subset (the program's own files and Inkscape's preferences never have
// one: its attribute defaults and entities would be taken by the parsers); a number n >= 0 takes
// entities as long as the text, every reference expanded, stays within n characters.
constexpr qint64 kNoEntities = -1;

// The judgement of kNoEntities on a text that comes piece by piece, before any parser sees it: a
// document type (before the first element) that opens an internal subset ("[" outside its
// literals) is refused. Each piece goes through take() before the parser may read it; once
// refused, nothing more of the text goes to the parser, and further pieces only tell whether
// the subset declares entities (reason()).
class DocumentTypeJudge
{
public:
    enum Verdict { Undecided, Fine, Refused };

    // Looks at the next characters of the text; returns the verdict so far.
    Verdict take(QStringView piece);
    Verdict verdict() const { return _verdict; }
    // Refused, and the subset was read far enough to tell what it declares.
    bool classified() const { return _verdict == Refused && _phase == Done; }
    // Why the text was refused: entities declared (also a parameter-entity reference), or any
    // other internal subset. Before classified(), what was seen so far.
    QString reason() const;
    bool declaresEntities() const { return _entities; }
    // Where the refused document type starts: offset in characters, 1-based line and column.
    qint64 offset() const { return _doctypeOffset; }
    int line() const { return _doctypeLine; }
    int column() const { return _doctypeColumn; }

private:
    // Prolog, DocumentType and Subset each hold comments, processing instructions or literals
    // (as their grammar allows), which end back in them.
    enum Phase { Prolog, DocumentType, Subset, Comment, Instruction, Literal, Done };
    void step(QChar c);
    // Whether the character just seen opens a comment, instruction or literal; enters it.
    bool entered();
    bool tailEndsWith(const char* s) const;

    Verdict _verdict = Undecided;
    Phase _phase = Prolog;
    Phase _back = Prolog;   // where a comment, instruction or literal ends
    bool _entities = false;
    QChar _quote;
    // The last characters seen (for the markup openings and closings split across pieces).
    QChar _tail[9];
    int _tailSize = 0;
    qint64 _offset = 0;
    int _line = 1;
    qint64 _lineStart = 0;
    // Where the last '<' was met.
    qint64 _angleOffset = 0;
    int _angleLine = 1;
    int _angleColumn = 1;
    qint64 _doctypeOffset = 0;
    int _doctypeLine = 0;
    int _doctypeColumn = 0;
};

// The check of the document type, run on the text before any XML parser sees it: the parsers
// expand entities (in content, attribute values and the defaults of attribute declarations)
// without bound on the sum, and may run out of memory before their first token.
struct EntityCheck
{
    enum Verdict {
        Fine,       // no entity declared, or the expanded text stays within the limit
        Declared,   // kNoEntities, and the document type has an internal subset
        TooLarge    // the expanded text would be longer than the limit, or cannot be bounded
    };
    Verdict verdict = Fine;
    // Declared by an internal subset that declares no entity (kNoEntities only).
    bool subsetOnly = false;
    // False when the text ends inside its prolog (before the first element and after any
    // document type): more text may change the verdict.
    bool complete = true;
    // Where the document type starts (offset, 1-based line and column) when it is refused.
    int offset = 0;
    int line = 0;
    int column = 0;
    // The length of the text with every entity reference expanded (at most limit + 1, counted
    // only for a limit >= 0).
    qint64 expandedLength = 0;

    // Why the text is refused, in the installed language (verdict Declared or TooLarge).
    QString reason() const { return subsetOnly ? documentTypeDefinitionText() : entitiesDeclaredText(); }
};

EntityCheck checkEntities(const QString& text, qint64 maxExpandedChars = kNoEntities);

// Result of scanning XML text before it reaches the DOM parser.
struct XmlScan
{
    bool wellFormed = true;   // the scan reached the end of the text without a syntax error
    bool tooDeep = false;     // elements nest deeper than the limit; the scan stopped there
    // Refused by checkEntities before the parser started (wellFormed false, validLength the
    // offset of the document type, message and error say why).
    EntityCheck::Verdict entities = EntityCheck::Fine;
    int validLength = 0;      // characters before the syntax error (the whole text when none)
    QString message;          // the parser's message with line and column, empty when fine
    // Where the scan stopped (1-based line; column as the streaming parser counts it) and the
    // parser's own error text, when tooDeep or not wellFormed.
    int line = 0;
    int column = 0;
    QString error;
};

// Checks the entities of `text` (checkEntities with maxExpandedChars), then scans it with a
// streaming parser (no namespace processing) and checks its nesting depth.
XmlScan scanXml(const QString& text, int maxDepth = kMaxXmlDepth, qint64 maxExpandedChars = kNoEntities);

// The same scan, handing every token the parser accepts to `visit` with the depth of its element
// (the root element is level 1), so that a reader can collect what it needs in the same pass.
// When visit returns false the scan ends there, its result saying nothing of the rest.
using XmlTokenVisitor = std::function<bool(const QXmlStreamReader&, QXmlStreamReader::TokenType, int depth)>;
XmlScan scanXml(const QString& text, int maxDepth, const XmlTokenVisitor& visit,
                qint64 maxExpandedChars = kNoEntities);

} // namespace InputGuard
