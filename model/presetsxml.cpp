#include "model/presetsxml.h"

#include "model/inputguard.h"
#include "platform/files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTextCodec>
#include <QTextStream>

#include <cerrno>
#include <memory>

namespace {

// The encoding named by an XML declaration at the start of text, found as the DOM parser's input
// source finds it; empty when there is none.
QString declaredEncoding(const QString& text)
{
    if (!text.startsWith(QLatin1String("<?xml")))
        return QString();
    const int end = text.indexOf(QLatin1Char('>'));
    int at = text.indexOf(QLatin1String("encoding"));
    if (end < 0 || at < 0 || at >= end)
        return QString();
    while (at < end && text.at(at) != QLatin1Char('"') && text.at(at) != QLatin1Char('\''))
        ++at;
    QString name;
    for (++at; at < end && text.at(at) != QLatin1Char('"') && text.at(at) != QLatin1Char('\''); ++at)
        name += text.at(at);
    return name;
}

struct DecodedXml
{
    QString text;
    QByteArray encoding;   // the name of the codec that decoded it
    int faultAt = -1;      // index in text of the first character that stands for bytes that are
                           // not valid in that encoding (text.size(): an unfinished sequence at
                           // the end); -1 when all are valid
};

// Decodes data with codec, noting where the first bytes that are not valid in it stand.
DecodedXml decodeWith(QTextCodec* codec, const QByteArray& data)
{
    constexpr int kPiece = 64 * 1024;
    DecodedXml decoded;
    decoded.encoding = codec->name();
    decoded.text.reserve(data.size());   // no more characters than bytes in any encoding
    int faultyPiece = -1;
    {
        std::unique_ptr<QTextDecoder> decoder(codec->makeDecoder());
        for (int at = 0; at < data.size(); at += kPiece) {
            const int before = decoded.text.size();
            decoded.text += decoder->toUnicode(data.constData() + at, qMin(kPiece, data.size() - at));
            if (faultyPiece < 0 && decoder->hasFailure()) {
                faultyPiece = at;
                decoded.faultAt = before;
            }
        }
        if (faultyPiece < 0 && decoder->needsMoreData())
            decoded.faultAt = decoded.text.size();
    }
    if (faultyPiece >= 0) {
        // Where in that piece: the text before it again, then its bytes one at a time.
        std::unique_ptr<QTextDecoder> decoder(codec->makeDecoder());
        int chars = decoder->toUnicode(data.constData(), faultyPiece).size();
        for (int at = faultyPiece; at < data.size(); ++at) {
            const QString piece = decoder->toUnicode(data.constData() + at, 1);
            if (decoder->hasFailure()) {
                decoded.faultAt = chars + qMax(0, piece.indexOf(QChar(QChar::ReplacementCharacter)));
                break;
            }
            chars += piece.size();
        }
    }
    return decoded;
}

// The text that the parsers get: decoded as the DOM parser's input source decodes bytes (a byte
// order mark or the first bytes give the Unicode form the declaration is read in, the declared
// encoding then decodes the whole, UTF-8 without a declaration; bytes that do not decode become
// U+FFFD), with where the first such bytes are.
DecodedXml decodeXml(const QByteArray& data)
{
    int mib = 106;   // UTF-8
    const auto byte = [&data](int i) { return uchar(data.at(i)); };
    if (data.size() >= 4) {
        if ((byte(0) == 0 && byte(1) == 0 && byte(2) == 0xfe && byte(3) == 0xff)
            || (byte(0) == 0xff && byte(1) == 0xfe && byte(2) == 0 && byte(3) == 0))
            mib = 1017;   // UTF-32 with a byte order mark
        else if (byte(0) == 0x3c && byte(1) == 0 && byte(2) == 0 && byte(3) == 0)
            mib = 1019;   // UTF-32LE
        else if (byte(0) == 0 && byte(1) == 0 && byte(2) == 0 && byte(3) == 0x3c)
            mib = 1018;   // UTF-32BE
    }
    if (mib == 106 && data.size() >= 2) {
        if ((byte(0) == 0xfe && byte(1) == 0xff) || (byte(0) == 0xff && byte(1) == 0xfe))
            mib = 1015;   // UTF-16 with a byte order mark
        else if (byte(0) == 0x3c && byte(1) == 0)
            mib = 1014;   // UTF-16LE
        else if (byte(0) == 0 && byte(1) == 0x3c)
            mib = 1013;   // UTF-16BE
    }
    DecodedXml decoded = decodeWith(QTextCodec::codecForMib(mib), data);
    const QString encoding = declaredEncoding(decoded.text);
    if (!encoding.isEmpty()) {
        QTextCodec* declared = QTextCodec::codecForName(encoding.toLatin1());
        if (declared && declared->mibEnum() != mib) {
            decoded.text.clear();   // never two decoded copies at once
            decoded = decodeWith(declared, data);
        }
    }
    return decoded;
}

// 1-based line and column of the character at index in text; a line ends with LF, CR LF or CR.
void lineAndColumn(const QString& text, int index, int* line, int* column)
{
    *line = 1;
    int lineStart = 0;
    for (int i = 0; i < index; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n')))) {
            ++*line;
            lineStart = i + 1;
        }
    }
    *column = index - lineStart + 1;
}

} // namespace

namespace {

// Where the text of a presets file failed the scan, if it did.
bool scanFailed(const InputGuard::XmlScan& scan, PresetsXmlReadResult* result)
{
    if (scan.tooDeep) {
        result->status = PresetsXmlReadResult::ParseFailed;
        result->line = scan.line;
        result->column = scan.column;
        result->message = InputGuard::nestingTooDeepText(InputGuard::kMaxXmlDepth);
        return true;
    }
    if (!scan.wellFormed) {
        result->status = PresetsXmlReadResult::ParseFailed;
        result->line = scan.line;
        result->column = scan.column;
        result->message = scan.error;
        return true;
    }
    return false;
}

// Notes bytes that did not decode: read on, but never to be written back (the bytes would be
// lost for U+FFFD).
void noteUndecodable(const DecodedXml& decoded, PresetsXmlReadResult* result)
{
    if (decoded.faultAt < 0)
        return;
    result->status = PresetsXmlReadResult::Undecodable;
    lineAndColumn(decoded.text, decoded.faultAt, &result->line, &result->column);
    result->message = QCoreApplication::translate("PresetsXml", "Der Text ist hier in der Kodierung %1 nicht gültig.")
                          .arg(QString::fromLatin1(decoded.encoding));
}

// A file of no bytes is said to be empty.
bool emptyFile(const QByteArray& data, PresetsXmlReadResult* result)
{
    if (!data.isEmpty())
        return false;
    result->status = PresetsXmlReadResult::ParseFailed;
    result->message = fileEmptyReason();
    return true;
}

PresetsXmlReadResult openFailed(int osError, qint64 maxBytes)
{
    PresetsXmlReadResult result;
    result.status = PresetsXmlReadResult::OpenFailed;
    result.osError = osError;
    result.maxBytes = maxBytes;
    return result;
}

} // namespace

PresetsXmlReadResult readPresetsXml(const QString& path, qint64 maxBytes)
{
    QByteArray data;
    int osError = 0;
    if (!readWholeFile(path, maxBytes, &data, &osError))
        return openFailed(osError, maxBytes);
    PresetsXmlReadResult result = parsePresetsXml(data);
    result.maxBytes = maxBytes;
    return result;
}

PresetsXmlReadResult scanPresetsXml(const QString& path, qint64 maxBytes, const InputGuard::XmlTokenVisitor& visit)
{
    PresetsXmlReadResult result;
    result.maxBytes = maxBytes;
    DecodedXml decoded;
    {
        QByteArray data;
        int osError = 0;
        if (!readWholeFile(path, maxBytes, &data, &osError))
            return openFailed(osError, maxBytes);
        if (emptyFile(data, &result))
            return result;
        decoded = decodeXml(data);
    }
    if (!scanFailed(InputGuard::scanXml(decoded.text, InputGuard::kMaxXmlDepth, visit), &result))
        noteUndecodable(decoded, &result);
    return result;
}

QString PresetsXmlReadResult::openFailureReason(const QString& path) const
{
    return osError == EFBIG ? fileTooLargeReason(path, maxBytes) : fileErrorReason(osError, path);
}

QString PresetsXmlReadResult::errorText() const
{
    return line > 0 ? InputGuard::xmlErrorText(line, column, message) : message;
}

PresetsXmlReadResult parsePresetsXml(const QByteArray& data)
{
    // The streaming scan judges nesting and well-formedness first. The DOM parser gets the
    // whole text only when both are fine. Otherwise it gets only the text before the error: it reads
    // on past some errors that the streaming parser stops at (control characters, for one), and
    // must never reach nesting that the scan did not see.
    PresetsXmlReadResult result;
    if (emptyFile(data, &result))
        return result;
    const DecodedXml decoded = decodeXml(data);
    const QString& text = decoded.text;
    const InputGuard::XmlScan scan = InputGuard::scanXml(text);
    if (scanFailed(scan, &result)) {
        if (!scan.tooDeep)
            result.document.setContent(text.left(scan.validLength), false);
        return result;
    }
    if (!result.document.setContent(text, false, &result.message, &result.line, &result.column)) {
        result.status = PresetsXmlReadResult::ParseFailed;
    } else if (const QString root = result.document.documentElement().tagName(); root != QLatin1String("ZolvanePresets")) {
        // Well-formed, but not the program's presets: nothing in it can be read as such.
        result.status = PresetsXmlReadResult::ParseFailed;
        result.document.clear();
        result.message = QCoreApplication::translate(
                             "PresetsXml", "Die Datei ist keine Einstellungsdatei von Zolvane: ihr Wurzelelement ist \"%1\", nicht \"ZolvanePresets\".")
                             .arg(root.left(80));
    } else {
        noteUndecodable(decoded, &result);
    }
    return result;
}

bool writePresetsXml(const QDomDocument& document, const QString& path, int* osError)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QTextStream stream(&buffer);
        stream.setCodec(QTextCodec::codecForName("UTF-8"));
        stream.setGenerateByteOrderMark(false);
        // EncodingFromTextStream writes the declaration for the stream's codec in place of the
        // document's own, so the declared encoding always matches the bytes.
        document.save(stream, 1, QDomNode::EncodingFromTextStream);
        stream.flush();
    }
    return replaceFileContents(path, bytes, osError);
}
