#include "model/presetsxml.h"

#include "model/inputguard.h"
#include "platform/files.h"

#include <QBuffer>
#include <QTextCodec>
#include <QTextStream>
#include <QtGlobal>
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QXmlInputSource>
QT_WARNING_POP

#include <cerrno>

namespace {

// The text that QDomDocument::setContent(QByteArray) parses: it decodes through
// QXmlInputSource (byte order mark, encoding declaration, UTF-8 otherwise; bytes that do not
// decode become U+FFFD).
QString decodedLikeTheDomParser(const QByteArray& data)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source;
    source.setData(data);
    return source.data();
    QT_WARNING_POP
}

} // namespace

PresetsXmlReadResult readPresetsXml(const QString& path)
{
    QByteArray data;
    int osError = 0;
    if (!readWholeFile(path, kPresetsXmlMaxBytes, &data, &osError)) {
        PresetsXmlReadResult result;
        result.status = PresetsXmlReadResult::OpenFailed;
        result.osError = osError;
        return result;
    }
    return parsePresetsXml(data);
}

QString PresetsXmlReadResult::openFailureReason(const QString& path) const
{
    return osError == EFBIG ? fileTooLargeReason(path, kPresetsXmlMaxBytes) : fileErrorReason(osError, path);
}

PresetsXmlReadResult parsePresetsXml(const QByteArray& data)
{
    // The streaming scan judges nesting and well-formedness first. The DOM parser gets the
    // bytes only when both are fine. Otherwise it gets only the text before the error: it reads
    // on past some errors that the streaming parser stops at (control characters, for one), and
    // must never reach nesting that the scan did not see.
    PresetsXmlReadResult result;
    const QString text = decodedLikeTheDomParser(data);
    const InputGuard::XmlScan scan = InputGuard::scanXml(text);
    if (scan.tooDeep) {
        result.status = PresetsXmlReadResult::ParseFailed;
        result.line = scan.line;
        result.column = scan.column;
        result.message = InputGuard::nestingTooDeepText(InputGuard::kMaxXmlDepth);
        return result;
    }
    if (!scan.wellFormed) {
        result.status = PresetsXmlReadResult::ParseFailed;
        result.line = scan.line;
        result.column = scan.column;
        result.message = scan.error;
        result.document.setContent(text.left(scan.validLength), false);
        return result;
    }
    if (!result.document.setContent(data, false, &result.message, &result.line, &result.column))
        result.status = PresetsXmlReadResult::ParseFailed;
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
