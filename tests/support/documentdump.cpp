/*
 * Flattens a Document into text that is the same on every run, so tests can compare two documents
 * as strings. dumpDocument writes the settings in fixed groups, then one line per colour entry,
 * then the layer tree, indenting object, subpath and node lines by one more space per level.
 * numberUids runs on that text afterwards and replaces the UIDs, which differ between runs, with
 * numbers that do not.
 */
#include "support/documentdump.h"

#include "model/colorentryindex.h"
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

QString real(double v)
{
    // 17 significant digits in 'g' format are enough for a double to read back exactly, so any
    // difference in its bits shows in the text.
    return QString::number(v, 'g', 17);
}

QString colorText(const QColor& c)
{
    if (!c.isValid())
        return QStringLiteral("invalid");
    // CMYK colours print their CMYK components. Every other model prints its numeric spec plus
    // RGB, so two colours with equal RGB but different models still differ.
    const QColor::Spec model = colorModel(c);
    if (model == QColor::Cmyk)
        return QStringLiteral("cmyk(%1,%2,%3,%4,%5)").arg(c.cyan()).arg(c.magenta()).arg(c.yellow()).arg(c.black()).arg(c.alpha());
    return QStringLiteral("model%1(%2,%3,%4,%5)").arg(int(model)).arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace

QString dumpDocument(const Document& d)
{
    QStringList out;
    // Each helper appends one line: the label, then the values separated by spaces; reals go
    // through real() so they keep full precision.
    const auto ints = [&](const char* what, std::initializer_list<int> values) {
        QStringList parts;
        for (int v : values)
            parts << QString::number(v);
        out << QLatin1String(what) + QLatin1Char(' ') + parts.join(QLatin1Char(' '));
    };
    const auto reals = [&](const char* what, std::initializer_list<double> values) {
        QStringList parts;
        for (double v : values)
            parts << real(v);
        out << QLatin1String(what) + QLatin1Char(' ') + parts.join(QLatin1Char(' '));
    };
    ints("material", {d._materialWidth, d._materialHeight});
    out << QStringLiteral("materialUId ") + d._materialUId.toString();
    ints("job", {d._jobWidth, d._jobHeight, d._fitToMaterialsize, d._proportional, d._naturalWidth,
                 d._naturalHeight});
    reals("sizes", {d._jobWidthPercent, d._jobHeightPercent, d._artworkWidth, d._artworkHeight});
    ints("position", {d._positionRight, d._positionBottom, d._location, d._rotation, d._mirrored,
                      d._savedPositionRight, d._savedPositionBottom});
    ints("copies", {d._copiesCount, d._copiesHorz, d._copiesVert, d._horzDistance, d._vertDistance,
                    d._autoPlacement, d._sameDistance});
    ints("grid", {d._grid, d._overcut, d._gridDistance, d._overcutAngle, d._quality});
    reals("overcutDistance", {d._overcutDistance});
    ints("head", {d._finalHeadPosition, d._extraspace});
    ints("selection", {d._selection, d._segmentation, d._segmentHeight, d._stopBetweenLayers,
                       d._differentCuttingParameter, d._objectChoice, d._usePassermarks,
                       d._fitToMaterialWidth, d._bladeInitializing});
    ints("marks", {d._passerFound, d._passerComplete});
    reals("markValues", {d._passerXOrigin, d._passerYOrigin, d._passerXLength, d._passerYLength,
                         d._passerMarkLength, d._passerThickness, d._passerXDistance, d._passerYDistance,
                         d._passerSegmentXDistance, d._passerSegmentYDistance});
    for (const ZVObjectColor* e : d._colors) {
        // Names are bracketed so an empty name, or one with spaces, stays visible; the flags print
        // as integers.
        out << QStringLiteral("colour %1 %2 cmyk=%3 cut=%4 markOnly=%5 name=[%6] objectName=[%7]")
                   .arg(e->uid().toString(), colorText(e->color()))
                   .arg(e->isCMYK())
                   .arg(e->cutEnabled())
                   .arg(e->_markLayerOnly)
                   .arg(e->name(), e->objectName());
    }
    for (const ZVLayer* layer : d._layers) {
        out << QStringLiteral("layer cut=%1 name=[%2]").arg(layer->cutEnabled()).arg(layer->name());
        for (const ZVObject* o : layer->objects()) {
            // The box is left, top, right, bottom, followed by the object's colour and its colour
            // UID.
            out << QStringLiteral(" object sel=%1 box %2 %3 %4 %5 %6 %7")
                       .arg(o->isSelected())
                       .arg(real(o->left()), real(o->top()), real(o->right()), real(o->bottom()),
                            colorText(o->color()), o->colorUID().toString());
            for (const ZVSubPath* s : o->subPaths()) {
                out << QStringLiteral("  subpath closed=%1").arg(s->isClosed());
                for (const ZVNode* n : s->nodes()) {
                    // Each node prints all four points, p0 through p3, as x y pairs, then its
                    // corner flag and, appended afterwards, its line flag.
                    out << QStringLiteral("   node %1 %2 %3 %4 %5 %6 %7 %8 c=%9")
                               .arg(real(n->p0X()), real(n->p0Y()), real(n->p1X()), real(n->p1Y()),
                                    real(n->p2X()), real(n->p2Y()), real(n->p3X()), real(n->p3Y()))
                               .arg(n->isCorner())
                           + QStringLiteral(" l=%1").arg(n->isLine());
                }
            }
        }
    }
    // The trailing newline makes the dump end in a line break, like a text file.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString numberUids(const QString& dump)
{
    // Matches only the braced form of a UID, in either letter case.
    static const QRegularExpression uid(QStringLiteral("\\{[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-"
                                                       "[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}"));
    QHash<QString, int> numbers;
    QString out;
    out.reserve(dump.size());
    int from = 0;
    QRegularExpressionMatchIterator it = uid.globalMatch(dump);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Text between matches is copied unchanged; from marks the end of the previous match.
        out += dump.midRef(from, m.capturedStart() - from);
        // A UID seen before keeps its number and a new one gets the next, so A, B, A becomes uid1,
        // uid2, uid1; inserting a known UID again stores the same number.
        const int n = numbers.value(m.captured(), numbers.size() + 1);
        numbers.insert(m.captured(), n);
        out += QStringLiteral("uid%1").arg(n);
        from = m.capturedEnd();
    }
    out += dump.midRef(from);
    return out;
}
