#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// In-place rewriting of the shipped text files (registry file, command scripts, launch script).

struct Replacement
{
    QByteArray placeholder;
    QByteArray text;
};

// One pass over the bytes: every placeholder found is replaced by its text (the first matching
// placeholder of the list wins; inserted text is not searched again), CR LF stays, a lone LF
// becomes CR LF, every other byte comes back unchanged.
QByteArray rewrittenText(const QByteArray& text, const QVector<Replacement>& replacements);

// Reads the regular file at `path`, rewrites it as above and replaces it atomically, keeping its
// permissions. False (and the file unchanged) when it cannot be read or written.
bool rewriteFile(const QString& path, const QVector<Replacement>& replacements);
// The same with the text read from `from`: the file at `path` gets what was read from `from`,
// rewritten, whatever happened to `path` since.
bool rewriteFile(const QString& from, const QString& path, const QVector<Replacement>& replacements);

// The text escaped for the inside of a single-quoted Python 3 string literal, ASCII only:
// \ and ' escaped, control characters as \xhh, other non-ASCII as \uhhhh or \Uhhhhhhhh.
QByteArray pythonStringBody(const QString& text);

// The values written into the shipped files for the program folder `programDir`:
// "CorelPlugin.reg" gets the two script paths with doubled backslashes ("%1%", "%2%"), the
// command scripts the folder with backslashes in double quotes ("%~dp0%") and its first two
// characters ("%~dp1%"); all inserted as UTF-8.
QVector<Replacement> registryReplacements(const QString& programDir);
QVector<Replacement> scriptReplacements(const QString& programDir);

// The launch script's default program literal (valid Python, backslashes doubled), the same path
// with single backslashes as older launch scripts wrote it, and the literal that replaces either
// for the program file: the path and " /cut" in single quotes, escaped.
QByteArray defaultProgramLiteral();
QByteArray singleBackslashProgramLiteral();
QByteArray programLiteral(const QString& programFile);
