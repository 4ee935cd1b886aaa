#pragma once

// The framework's INI settings format read the way the framework itself reads it (line
// splitting, escapes, quoting, lists), to find what it cannot read before it reads it: lines it
// cannot parse, which it drops when it next writes the file, and stored values whose decoding
// would not end well. A "@Variant(...)" or "@DateTime(...)" value is a binary stream that the
// framework decodes trusting every count in it: a list count of 0x7fffffff in a 70-byte line
// allocates gigabytes and aborts the process. After a byte-order mark the framework decodes
// values as UTF-8: bytes that are not UTF-8 there would be written back as U+FFFD, so such a
// value counts as one it cannot decode.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct SettingsLine
{
    int start = 0;    // byte offset in the file
    int length = 0;   // bytes of the line, without its line end
    QByteArray key;   // the stored key (up to "="), or the line itself when it has no "="
};

// A stored value as the framework unescapes it: the text of its line, or the texts of a list.
struct SettingsValue
{
    QStringList texts;
    bool list = false;
};

inline bool operator==(const SettingsValue& a, const SettingsValue& b)
{
    return a.list == b.list && a.texts == b.texts;
}

// What the framework reads from an INI text, read the way it reads it: the lines it cannot
// parse, or whose value it cannot decode safely (storedVariantReadable), in file order; and every
// other key ("Section/key", as the framework names it) with its value, as the settings object
// that reads the file decodes it.
struct SettingsText
{
    QList<SettingsLine> unreadable;
    QMap<QString, SettingsValue> values;
};
SettingsText readSettingsText(const QByteArray& text);

// The unreadable lines of readSettingsText.
QList<SettingsLine> unreadableSettingsLines(const QByteArray& text);

// text without the given lines and their line ends (but where the line end keeps a byte-order
// mark apart from the next line, or the bytes of one from the beginning); every other byte stays. The framework reads from the result what it
// read from text, and nothing it cannot read.
QByteArray withoutSettingsLines(const QByteArray& text, const QList<SettingsLine>& lines);

// True when payload, the bytes after "@Variant(" (dateTimeForm false) or "@DateTime(" (true)
// up to and including the closing parenthesis, is one complete stored value of a kind that can
// be checked: numbers, texts, byte arrays, dates and times, geometry, and lists and maps of
// those nested at most 32 deep, every count and length within the payload, and nothing but the
// closing parenthesis after it. Other kinds (pictures, fonts, user types) are never written by
// this program and count as unreadable.
bool storedVariantReadable(const QByteArray& payload, bool dateTimeForm);
