#include "svgdomwalk.h"

#include "model/document.h"
#include "model/inputguard.h"
#include "model/svgreader.h"

#include <QDomDocument>
#include <QDomElement>

void readSvgThroughDom(Document& doc, const QString& text)
{
    const InputGuard::XmlScan scan = InputGuard::scanXml(text);
    QDomDocument dom;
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
