/*
 * Reads SVG text into a Document through a DOM: scan, parse up to any syntax error, collect path
 * records from the root, clear, read each record, free the records, normalize.
 */
#include "svgdomwalk.h"

#include "model/document.h"
#include "model/inputguard.h"
#include "model/svgreader.h"
#include "model/transferlimits.h"

#include <QDomDocument>
#include <QDomElement>

void readSvgThroughDom(Document& doc, const QString& text)
{
    // Entities as ReadSvg takes them: within the size limit of a transfer file.
    const InputGuard::XmlScan scan = InputGuard::scanXml(text, InputGuard::kMaxXmlDepth, kTransferTextMaxBytes);
    QDomDocument dom;
    // Text that is too deep leaves the DOM empty and its root null, so nothing is read, yet the
    // Document is still cleared and normalized.
    if (!scan.tooDeep)
        dom.setContent(scan.wellFormed ? text : text.left(scan.validLength), false);
    const QDomElement root = dom.documentElement();
    const bool old = isOldInkscapeVersion(root.attribute(QStringLiteral("inkscape:version")));
    QList<SvgPathRecord*> records;
    if (!root.isNull())
        doc.CollectSvgPaths(root, records);
    doc.Clear();
    for (const SvgPathRecord* record : qAsConst(records))
        doc.ReadSvgPath(*record, old);
    qDeleteAll(records);
    doc.NormalizeToOrigin();
}
