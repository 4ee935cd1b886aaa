#pragma once

#include <QString>
#include <QStringRef>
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

// Result of scanning XML text before it reaches the DOM parser.
struct XmlScan
{
    bool wellFormed = true;   // the scan reached the end of the text without a syntax error
    bool tooDeep = false;     // elements nest deeper than the limit; the scan stopped there
    int validLength = 0;      // characters before the syntax error (the whole text when none)
    QString message;          // the parser's message with line and column, empty when fine
    // Where the scan stopped (1-based line; column as the streaming parser counts it) and the
    // parser's own error text, when tooDeep or not wellFormed.
    int line = 0;
    int column = 0;
    QString error;
};

// Scans `text` with a streaming parser (no namespace processing) and checks its nesting depth.
XmlScan scanXml(const QString& text, int maxDepth = kMaxXmlDepth);

// The same scan, handing every token the parser accepts to `visit` with the depth of its element
// (the root element is level 1), so that a reader can collect what it needs in the same pass.
// When visit returns false the scan ends there, its result saying nothing of the rest.
using XmlTokenVisitor = std::function<bool(const QXmlStreamReader&, QXmlStreamReader::TokenType, int depth)>;
XmlScan scanXml(const QString& text, int maxDepth, const XmlTokenVisitor& visit);

} // namespace InputGuard
