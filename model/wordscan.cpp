/*
 * Reads numbers and splits words without allocating. toFiniteDouble first copies a plain decimal
 * into a stack buffer for std::from_chars and hands every other text, or any result that is not
 * finite, to InputGuard::toFiniteDouble. trimmedWords and firstTwoPieces build QStringRefs into
 * the caller's string through forEachRun and stop once enough runs are stored.
 */
#include "model/wordscan.h"

#include <charconv>
#include <cmath>

namespace WordScan {

namespace {

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Copies the plain decimal number in text to out (a leading '+' dropped, 'E' as 'e'); false when
// the text is anything else or longer than `capacity`.
bool plainDecimal(const QStringRef& text, char* out, int capacity, int* length)
{
    const QChar* s = text.unicode();
    const int n = text.size();
    // Each input character gives at most one output character (a '+' gives none), so bounding the
    // input by capacity also bounds what is written to out.
    if (n == 0 || n > capacity)
        return false;
    int i = 0;
    int o = 0;
    if (s[0] == QLatin1Char('+') || s[0] == QLatin1Char('-')) {
        if (s[0] == QLatin1Char('-'))
            out[o++] = '-';
        ++i;
    }
    int digits = 0;
    for (; i < n && isDigit(s[i]); ++i, ++digits)
        out[o++] = char(s[i].unicode());
    if (i < n && s[i] == QLatin1Char('.')) {
        out[o++] = '.';
        for (++i; i < n && isDigit(s[i]); ++i, ++digits)
            out[o++] = char(s[i].unicode());
    }
    // digits counts integer and fraction digits together, so ".5" and "5." pass while "." or "-"
    // alone fail.
    if (digits == 0)
        return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        out[o++] = 'e';
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            out[o++] = char(s[i++].unicode());
        int exponentDigits = 0;
        for (; i < n && isDigit(s[i]); ++i, ++exponentDigits)
            out[o++] = char(s[i].unicode());
        if (exponentDigits == 0)
            return false;
    }
    *length = o;
    // Text left after the number, as in "1.5x", gives false even though *length has been set.
    return i == n;
}

} // namespace

double toFiniteDouble(const QStringRef& text)
{
    // Both conversions round correctly; an out-of-range result (overflow, underflow) is left to
    // the general path, which decides what such a text reads as.
    constexpr int kCapacity = 40;
    char buffer[kCapacity];
    int length = 0;
    if (plainDecimal(text, buffer, kCapacity, &length)) {
        double v = 0.0;
        const std::from_chars_result r = std::from_chars(buffer, buffer + length, v);
        // An overflowing text such as "1e400" fails here (out-of-range error or not finite) and
        // takes the general path.
        if (r.ec == std::errc() && r.ptr == buffer + length && std::isfinite(v))
            return v;
    }
    return InputGuard::toFiniteDouble(text);
}

int trimmedWords(const QString& text, int from, QStringRef* words, int max)
{
    const QChar* data = text.constData();
    // qMin makes a from past the end an empty range, which gives 0 words.
    int begin = qMin(from, text.size());
    int end = text.size();
    while (begin < end && data[begin].isSpace())
        ++begin;
    while (end > begin && data[end - 1].isSpace())
        --end;
    int count = 0;
    if (max > 0) {
        forEachRun(data, begin, end, QLatin1Char(' '), [&](int start, int length) {
            words[count++] = QStringRef(&text, start, length);
            // Returning false once max words are stored stops the scan, so words is never written
            // past max entries.
            return count < max;
        });
    }
    return count;
}

bool firstTwoPieces(const QStringRef& word, QStringRef* first, QStringRef* second)
{
    QStringRef* pieces[2] = {first, second};
    int count = 0;
    forEachRun(word.unicode(), 0, word.size(), QLatin1Char(','), [&](int start, int length) {
        *pieces[count++] = word.mid(start, length);
        return count < 2;
    });
    // A word with a single piece, such as "3" or ",3,", gives false even though *first has been
    // set.
    return count == 2;
}

} // namespace WordScan
