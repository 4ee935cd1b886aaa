/*
 * Implements the number clamps, the XML text sanitising and the XML pre-scan declared in the
 * header. scanXml first runs checkEntities on the whole text and stops on any refusal. Only then
 * does a streaming parser read the text, counting element depth and passing each valid token to an
 * optional visitor. The first of a depth overflow, a visitor refusal or a parser error ends the
 * scan.
 */
#include "model/inputguard.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace InputGuard {

double toFiniteDouble(const QStringRef& text)
{
    const double v = text.toDouble();
    return std::isfinite(v) ? v : 0.0;
}

double clampLength(double mm)
{
    // NaN has no order, so it is caught first; infinities fall into the clamps.
    if (std::isnan(mm))
        return 0.0;
    if (mm > kMaxLength)
        return kMaxLength;
    if (mm < -kMaxLength)
        return -kMaxLength;
    return mm;
}

int toInt(const QStringRef& text)
{
    bool ok = false;
    // Reading as 64-bit lets out-of-range text such as 3000000000 saturate at the int maximum
    // instead of reading as 0.
    const qlonglong v = text.toLongLong(&ok, 10);
    if (!ok)
        return 0;
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

QString xmlSafeText(const QString& text)
{
    const auto allowed = [](ushort u) {
        return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u != 0xFFFE && u != 0xFFFF);
    };
    // Fast path: most names need no change.
    bool clean = true;
    // The first pass only checks; text that needs no change is returned as it is, without building
    // a new string.
    for (int i = 0; i < text.size() && clean; ++i) {
        const ushort u = text.at(i).unicode();
        if (!allowed(u) || QChar::isSurrogate(u))
            clean = false;
    }
    if (clean)
        return text;

    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        // A high surrogate followed by a low one is a valid pair and is copied whole; a lone
        // surrogate of either kind becomes U+FFFD.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size()
            && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            out += text.at(i);
            out += text.at(i + 1);
            ++i;
        } else if (QChar::isSurrogate(u) || !allowed(u)) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += text.at(i);
        }
    }
    return out;
}

QString nestingTooDeepText(int maxDepth)
{
    return QCoreApplication::translate("InputGuard", "Die Elemente sind tiefer als %1 Ebenen verschachtelt.")
        .arg(maxDepth);
}

QString xmlErrorText(qint64 line, qint64 column, const QString& message)
{
    return QCoreApplication::translate("InputGuard", "Zeile %1, Spalte %2: %3").arg(line).arg(column).arg(message);
}

XmlScan scanXml(const QString& text, int maxDepth, qint64 maxExpandedChars)
{
    return scanXml(text, maxDepth, XmlTokenVisitor(), maxExpandedChars);
}

XmlScan scanXml(const QString& text, int maxDepth, const XmlTokenVisitor& visit, qint64 maxExpandedChars)
{
    XmlScan scan;
    scan.validLength = text.size();

    const EntityCheck entities = checkEntities(text, maxExpandedChars);
    if (entities.verdict != EntityCheck::Fine) {
        scan.wellFormed = false;
        scan.entities = entities.verdict;
        scan.validLength = entities.offset;
        scan.line = entities.line;
        scan.column = entities.column;
        scan.error = entities.reason();
        scan.message = xmlErrorText(scan.line, scan.column, scan.error);
        return scan;
    }

    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The element that goes past maxDepth stops the scan before the visitor sees it, and
            // wellFormed stays true.
            if (++depth > maxDepth) {
                scan.tooDeep = true;
                scan.line = int(reader.lineNumber());
                scan.column = int(reader.columnNumber());
                scan.error = nestingTooDeepText(maxDepth);
                scan.message = xmlErrorText(reader.lineNumber(), reader.columnNumber(), scan.error);
                return scan;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
        // An end element gets depth + 1 because depth was already lowered, so a start tag and its
        // end tag report the same level. A false from the visitor returns the scan as it stands,
        // with wellFormed true and validLength the whole text.
        if (visit && token != QXmlStreamReader::Invalid
            && !visit(reader, token, token == QXmlStreamReader::EndElement ? depth + 1 : depth))
            return scan;
    }
    if (reader.hasError()) {
        scan.wellFormed = false;
        const qint64 offset = reader.characterOffset();
        // The parser's offset is bounded so that validLength stays within 0 and the text size.
        scan.validLength = int(qBound<qint64>(0, offset, text.size()));
        scan.line = int(reader.lineNumber());
        scan.column = int(reader.columnNumber());
        scan.error = reader.errorString();
        scan.message = xmlErrorText(reader.lineNumber(), reader.columnNumber(), scan.error);
    }
    return scan;
}

} // namespace InputGuard
