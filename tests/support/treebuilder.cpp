/*
 * Builds a Document's tree of layers, objects, sub-paths and nodes for tests through chained calls
 * that keep a cursor on the current layer, object and sub-path. Starting a layer or object resets
 * the deeper cursor levels. A call whose parent is missing creates a default one through the
 * ensure helpers, so line() alone yields a layer named "Ebene 1", a bare object and an open
 * sub-path. New items are appended to the document's lists, and the builder keeps only raw
 * pointers to them.
 */
#include "treebuilder.h"

#include "model/colorentryindex.h"
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"

TreeBuilder::TreeBuilder(Document& document) : _doc(document) {}

TreeBuilder& TreeBuilder::layer(const QString& name, bool cutEnabled)
{
    // A new layer clears the object and sub-path cursors, so the next drawing call starts a new
    // object on this layer.
    _layer = new ZVLayer;
    _layer->setName(name);
    _layer->setCutEnabled(cutEnabled);
    _doc._layers.append(_layer);
    _object = nullptr;
    _subPath = nullptr;
    return *this;
}

TreeBuilder& TreeBuilder::markLayer()
{
    return layer(markLayerName());
}

// Moves the cursor to a layer already in the document without appending it again.
TreeBuilder& TreeBuilder::onLayer(ZVLayer* existing)
{
    _layer = existing;
    _object = nullptr;
    _subPath = nullptr;
    return *this;
}

// Adds a cut-enabled colour entry to the document; the object cursor does not move.
TreeBuilder& TreeBuilder::entry(const QColor& color, bool cmyk)
{
    _entry = new ZVObjectColor;
    _entry->setColor(color);
    _entry->setIsCMYK(cmyk);
    _entry->setCutEnabled(true);
    _doc._colors.append(_entry);
    return *this;
}

TreeBuilder& TreeBuilder::object(const QColor& color)
{
    // The entry is CMYK exactly when colorModel reports a CMYK colour, and the new object takes
    // that entry's uid.
    entry(color, colorModel(color) == QColor::Cmyk);
    addObject(color, _entry->uid());
    return *this;
}

TreeBuilder& TreeBuilder::markObject(int id, bool cmyk)
{
    // The id is carried in the black channel for CMYK and in the red channel for RGB.
    return object(cmyk ? QColor::fromCmyk(0, 0, 0, id) : QColor(id, 0, 0));
}

TreeBuilder& TreeBuilder::objectUsing(const ZVObjectColor* existing)
{
    addObject(existing->color(), existing->uid());
    return *this;
}

// No colour entry is added, so colorUid may match no entry in the document.
TreeBuilder& TreeBuilder::bareObject(const QColor& color, const QUuid& colorUid)
{
    addObject(color, colorUid);
    return *this;
}

TreeBuilder& TreeBuilder::rectangle(double l, double t, double r, double b)
{
    return polyline({{l, t}, {r, t}, {r, b}, {l, b}}, true);
}

TreeBuilder& TreeBuilder::polyline(const QVector<QPointF>& points, bool closed)
{
    subPath(closed);
    // n points give n-1 straight nodes, plus a closing node when closed. Three closed points give
    // three nodes, and a single point gives an empty sub-path.
    for (int i = 1; i < points.size(); ++i)
        straight(points[i - 1], points[i]);
    if (closed && points.size() > 1)
        straight(points.last(), points.first());
    return *this;
}

TreeBuilder& TreeBuilder::line(double x0, double y0, double x1, double y1)
{
    // Always opens a new sub-path, even when one is current.
    subPath(false);
    return straight({x0, y0}, {x1, y1});
}

TreeBuilder& TreeBuilder::subPath(bool closed)
{
    ZVObject* owner = ensureObject();
    _subPath = new ZVSubPath;
    _subPath->setIsClosed(closed);
    owner->subPaths().append(_subPath);
    return *this;
}

TreeBuilder& TreeBuilder::cubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    ensureSubPath()->nodes().append(makeCubic(p0, p1, p2, p3));
    return *this;
}

TreeBuilder& TreeBuilder::straight(QPointF p0, QPointF p3)
{
    ensureSubPath()->nodes().append(makeStraight(p0, p3));
    return *this;
}

ZVNode* TreeBuilder::makeCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    auto* node = new ZVNode;
    node->setP0X(p0.x());
    node->setP0Y(p0.y());
    node->setP1X(p1.x());
    node->setP1Y(p1.y());
    node->setP2X(p2.x());
    node->setP2Y(p2.y());
    node->setP3X(p3.x());
    node->setP3Y(p3.y());
    return node;
}

ZVNode* TreeBuilder::makeStraight(QPointF p0, QPointF p3)
{
    // A straight edge is stored as a cubic whose control points sit on its ends, flagged as both
    // corner and line.
    ZVNode* node = makeCubic(p0, p0, p3, p3);
    node->setIsCorner(true);
    node->setIsLine(true);
    return node;
}

ZVLayer* TreeBuilder::ensureLayer()
{
    if (!_layer)
        layer(QStringLiteral("Ebene 1"));
    return _layer;
}

ZVObject* TreeBuilder::ensureObject()
{
    if (!_object)
        bareObject();
    return _object;
}

ZVSubPath* TreeBuilder::ensureSubPath()
{
    if (!_subPath)
        subPath(false);
    return _subPath;
}

ZVObject* TreeBuilder::addObject(const QColor& color, const QUuid& uid)
{
    ZVLayer* owner = ensureLayer();
    _object = new ZVObject;
    _object->setColor(color);
    _object->setColorUID(uid);
    owner->objects().append(_object);
    // Clearing the sub-path cursor makes the next drawing call open a new sub-path inside this
    // object.
    _subPath = nullptr;
    return _object;
}
