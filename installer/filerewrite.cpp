/*
 * Rewrites the installer's text files. rewrittenText scans the bytes once, replacing placeholders
 * and turning lone line feeds into CR LF, and rewriteFile reads a file whole and hands the result
 * to the platform's file replacement. pythonStringBody and the literal builders escape a path for
 * a single-quoted Python string. The replacement lists map placeholders to program paths in the
 * forms the registry file and the command scripts take.
 */
#include "installer/filerewrite.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>

#include <QFile>

QByteArray rewrittenText(const QByteArray& text, const QVector<Replacement>& replacements)
{
    QByteArray out;
    // Reserves about 6 % over the input plus 64 bytes, as room for the added CRs and short
    // insertions.
    out.reserve(text.size() + text.size() / 16 + 64);
    const int n = text.size();
    for (int i = 0; i < n;) {
        bool replaced = false;
        // At each position the first placeholder in the list that matches wins, so a placeholder
        // that is a prefix of another has to come after it.
        for (const Replacement& r : replacements) {
            const int length = r.placeholder.size();
            // Empty placeholders are skipped, since they would match at every position without
            // advancing i.
            if (length > 0 && length <= n - i
                && memcmp(text.constData() + i, r.placeholder.constData(), size_t(length)) == 0) {
                out.append(r.text);
                i += length;
                replaced = true;
                break;
            }
        }
        if (replaced)
            continue;
        const char c = text[i];
        // Example: "a\nb\r\nc" becomes "a\r\nb\r\nc"; a lone CR is copied as it is.
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            out.append("\r\n");
            i += 2;
        } else if (c == '\n') {
            out.append("\r\n");
            ++i;
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

bool rewriteFile(const QString& path, const QVector<Replacement>& replacements)
{
    return rewriteFile(path, path, replacements);
}

bool rewriteFile(const QString& from, const QString& path, const QVector<Replacement>& replacements)
{
    QByteArray text;
    if (!readWholeFile(from, &text, nullptr))
        return false;
    // The program's own file replacement: it writes where the path leads as the kernel walks it
    // and keeps the permissions.
    int error = 0;
    return replaceFileContents(path, rewrittenText(text, replacements), &error);
}

namespace {

void appendHex(QByteArray* out, char prefix, uint value, int digits)
{
    out->append('\\');
    out->append(prefix);
    out->append(QByteArray::number(value, 16).rightJustified(digits, '0'));
}

} // namespace

QByteArray pythonStringBody(const QString& text)
{
    QByteArray out;
    const QVector<uint> codePoints = text.toUcs4();
    for (const uint c : codePoints) {
        if (c == '\\')
            out.append("\\\\");
        else if (c == '\'')
            out.append("\\'");
        else if (c < 0x20 || c == 0x7F)
            appendHex(&out, 'x', c, 2);
        else if (c < 0x80)
            out.append(char(c));
        else if (c <= 0xFFFF)
            appendHex(&out, 'u', c, 4);
        else
            appendHex(&out, 'U', c, 8);
    }
    return out;
}

QVector<Replacement> registryReplacements(const QString& programDir)
{
    const QDir dir(programDir);
    return {
        {"%1%", withBackslashes(dir.filePath(QStringLiteral("ZVCorelPassermarks.cmd")), true).toUtf8()},
        {"%2%", withBackslashes(dir.filePath(QStringLiteral("ZVCorelCut.cmd")), true).toUtf8()},
    };
}

QVector<Replacement> scriptReplacements(const QString& programDir)
{
    // %~dp1% gets the folder's first two characters, for example "C:" for "C:/Zolvane".
    return {
        {"%~dp0%", ('"' + withBackslashes(programDir) + '"').toUtf8()},
        {"%~dp1%", programDir.left(2).toUtf8()},
    };
}

QByteArray defaultProgramLiteral()
{
    return QByteArrayLiteral("'C:\\\\Program Files (x86)\\\\Zolvane\\\\Zolvane.exe'");
}

QByteArray singleBackslashProgramLiteral()
{
    return QByteArrayLiteral("'C:\\Program Files (x86)\\Zolvane\\Zolvane.exe'");
}

QByteArray programLiteral(const QString& programFile)
{
    // " /cut" is appended before escaping, so the switch ends up inside the quotes along with the
    // path.
    return '\'' + pythonStringBody(programFile + QStringLiteral(" /cut")) + '\'';
}
