#pragma once

#include "model/inputguard.h"

#include <QString>
#include <QStringRef>

// Word splitting and number reading of the import readers without allocations, giving exactly
// what the QString/QStringRef functions named below give.
namespace WordScan {

// InputGuard::toFiniteDouble(text), bit for bit. A plain decimal number
// ([+-] digits [. digits] [e [+-] digits]) is converted straight from its characters; any other
// text goes through InputGuard::toFiniteDouble.
double toFiniteDouble(const QStringRef& text);
inline double readLength(const QStringRef& text) { return InputGuard::clampLength(toFiniteDouble(text)); }

// The words of text.midRef(from).trimmed().split(' ', Qt::SkipEmptyParts), at most `max` of
// them, stored in `words`; returns how many were stored.
int trimmedWords(const QString& text, int from, QStringRef* words, int max);

// Calls f(start, length) for each run of characters other than `separator` in data[begin, end),
// in order, until f returns false.
template <typename F>
void forEachRun(const QChar* data, int begin, int end, QChar separator, F f)
{
    int i = begin;
    while (i < end) {
        while (i < end && data[i] == separator)
            ++i;
        const int start = i;
        while (i < end && data[i] != separator)
            ++i;
        if (i > start && !f(start, i - start))
            return;
    }
}

// Appends the words of text.splitRef(' ', Qt::SkipEmptyParts) to `words`.
template <typename Container>
void appendWords(const QString& text, Container& words)
{
    forEachRun(text.constData(), 0, text.size(), QLatin1Char(' '), [&](int start, int length) {
        words.push_back(QStringRef(&text, start, length));
        return true;
    });
}

// The first two pieces of word.split(',', Qt::SkipEmptyParts); false when it has fewer.
bool firstTwoPieces(const QStringRef& word, QStringRef* first, QStringRef* second);

} // namespace WordScan
