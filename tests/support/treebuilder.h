#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QUuid>
#include <QVector>

class Document;
class ZVLayer;
class ZVNode;
class ZVObject;
class ZVObjectColor;
class ZVSubPath;

// Builds artwork trees for tests and benchmarks. Everything it adds is appended to the
// Document's own lists at once, so Document::Clear (and the Document's destructor) frees it.
//
//   TreeBuilder(doc).layer("Ebene 1").object(Qt::red).rectangle(0, 0, 10, 10);
//
// Calls work on the most recently added layer, object and sub-path; an object or sub-path call
// without one creates it first.
class TreeBuilder
{
public:
    explicit TreeBuilder(Document& document);

    TreeBuilder& layer(const QString& name, bool cutEnabled = true);
    // A mark layer named "ZV-PassermarkenEbene".
    TreeBuilder& markLayer();
    // Continues on a layer of the Document.
    TreeBuilder& onLayer(ZVLayer* layer);

    // An object with a new colour entry of this colour (CMYK entry when the colour is CMYK).
    TreeBuilder& object(const QColor& color);
    // An object with a new entry carrying a mark id: RGB (id, 0, 0), or CMYK (0, 0, 0, id) with
    // the CMYK flag set.
    TreeBuilder& markObject(int id, bool cmyk = false);
    // An object that uses an existing entry.
    TreeBuilder& objectUsing(const ZVObjectColor* entry);
    // An object without an entry: the given colour and colour UID (both null by default).
    TreeBuilder& bareObject(const QColor& color = QColor(), const QUuid& colorUid = QUuid());
    // A colour entry not used by any object yet; becomes the current entry.
    TreeBuilder& entry(const QColor& color, bool cmyk = false);

    // A closed sub-path of four straight nodes (l,t)->(r,t)->(r,b)->(l,b)->(l,t).
    TreeBuilder& rectangle(double l, double t, double r, double b);
    // A sub-path of straight nodes through the points (closed: back to the first point).
    TreeBuilder& polyline(const QVector<QPointF>& points, bool closed = false);
    // One straight node (P1 = P0, P2 = P3) in a new open sub-path.
    TreeBuilder& line(double x0, double y0, double x1, double y1);
    // Starts a new, empty sub-path on the current object.
    TreeBuilder& subPath(bool closed = false);
    // Appends a cubic node to the current sub-path.
    TreeBuilder& cubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3);
    // Appends a straight node to the current sub-path.
    TreeBuilder& straight(QPointF p0, QPointF p3);

    ZVLayer* currentLayer() const { return _layer; }
    ZVObject* currentObject() const { return _object; }
    ZVSubPath* currentSubPath() const { return _subPath; }
    ZVObjectColor* currentEntry() const { return _entry; }

    // Free nodes, not in any tree: the caller owns them.
    static ZVNode* makeCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3);
    static ZVNode* makeStraight(QPointF p0, QPointF p3);

private:
    ZVLayer* ensureLayer();
    ZVObject* ensureObject();
    ZVSubPath* ensureSubPath();
    ZVObject* addObject(const QColor& color, const QUuid& uid);

    Document& _doc;
    ZVLayer* _layer = nullptr;
    ZVObject* _object = nullptr;
    ZVSubPath* _subPath = nullptr;
    ZVObjectColor* _entry = nullptr;
};
