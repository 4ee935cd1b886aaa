/*
 * Turns a Document's tree of layers, objects, sub-paths and nodes into one line of text that tests
 * can compare, and checks that every coordinate in it is finite and inside a bound. Both functions
 * walk doc._layers in order and only read the tree.
 */
#include "treedump.h"

#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"

#include <QStringList>

#include <cmath>

namespace {

// Maps -0.0 to 0.0 so a negative zero prints as 0, never -0; ten significant digits keep the text
// short while still showing small differences.
QString num(double v)
{
    return QString::number(v == 0.0 ? 0.0 : v, 'g', 10);
}

// Looks up the object's colour UID in the colour list without breaking out of the loop, so when
// several entries share one UID the last one decides; no match gives "none".
QString entryText(const Document& doc, const ZVObject* object)
{
    const ZVObjectColor* found = nullptr;
    for (const ZVObjectColor* entry : doc._colors) {
        if (entry->uid() == object->colorUID())
            found = entry;
    }
    if (!found)
        return QStringLiteral("none");
    const QColor c = found->color();
    if (!c.isValid())
        return QStringLiteral("invalid");
    if (found->isCMYK())
        return QStringLiteral("cmyk(%1,%2,%3,%4)").arg(c.cyan()).arg(c.magenta()).arg(c.yellow()).arg(c.black());
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

QString dumpTree(const Document& doc)
{
    QStringList layers;
    for (const ZVLayer* layer : doc._layers) {
        QStringList objects;
        for (const ZVObject* object : layer->objects()) {
            QStringList subPaths;
            for (const ZVSubPath* subPath : object->subPaths()) {
                QStringList nodes;
                for (const ZVNode* n : subPath->nodes()) {
                    // Only the end points P0 and P3 are written, so control points do not show in
                    // the dump.
                    nodes << QStringLiteral("%1,%2>%3,%4%5")
                                 .arg(num(n->p0X()), num(n->p0Y()), num(n->p3X()), num(n->p3Y()),
                                      n->isLine() ? QStringLiteral("L") : QString());
                }
                subPaths << QStringLiteral("%1[%2]")
                                .arg(subPath->isClosed() ? QStringLiteral("closed") : QStringLiteral("open"),
                                     nodes.join(QLatin1Char(' ')));
            }
            QString text = QStringLiteral("%1 box(%2,%3,%4,%5)")
                               .arg(entryText(doc, object), num(object->left()), num(object->top()),
                                    num(object->right()), num(object->bottom()));
            // An object without sub-paths ends right after its box, with no trailing blank.
            if (!subPaths.isEmpty())
                text += QLatin1Char(' ') + subPaths.join(QLatin1Char(' '));
            objects << text;
        }
        layers << layer->name() + QStringLiteral(": ") + objects.join(QStringLiteral(" | "));
    }
    return layers.join(QStringLiteral(" / "));
}

bool allCoordinatesWithin(const Document& doc, double bound)
{
    // NaN and infinities fail isfinite, so any non-finite value makes the result false; P1 and P2
    // are checked as well as the end points.
    const auto ok = [bound](double v) { return std::isfinite(v) && std::fabs(v) <= bound; };
    for (const ZVLayer* layer : doc._layers) {
        for (const ZVObject* object : layer->objects()) {
            if (!ok(object->left()) || !ok(object->top()) || !ok(object->right()) || !ok(object->bottom()))
                return false;
            for (const ZVSubPath* subPath : object->subPaths()) {
                for (const ZVNode* n : subPath->nodes()) {
                    if (!ok(n->p0X()) || !ok(n->p0Y()) || !ok(n->p1X()) || !ok(n->p1Y()) || !ok(n->p2X())
                        || !ok(n->p2Y()) || !ok(n->p3X()) || !ok(n->p3Y()))
                        return false;
                }
            }
        }
    }
    return true;
}
