/*
 * Drives the cutting head over the layout's grid of copies. The constructor measures the
 * document's path lengths and finds the first non-mark layer. forEachCopy visits only copy (0, 0)
 * or defers to the layout. visitCell moves to a cell, may cut its frame and feeds the layer's
 * objects. Head positions are pushed and popped in matching pairs within each visit, and the
 * colour index of each layer is cached for the cutter's lifetime.
 */
#include "output/jobcutter.h"

#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvobject.h"
#include "output/cuttinghead.h"

#include <cmath>

JobCutter::JobCutter(const Document& document, const JobLayout& layout, CuttingHead& head)
    : _doc(document), _layout(layout), _head(head)
{
    // Measured once here and passed to every addObjectPath call of visitCell.
    _lengths.measure(document);
    // Stays -1 when there are no layers or every layer is a mark layer.
    for (int i = 0; i < document._layers.size(); ++i) {
        if (!document._layers[i]->isMarkLayer()) {
            _firstArtworkLayer = i;
            break;
        }
    }
}

void JobCutter::forEachCopy(bool onlyFirst, const std::function<void(int, int)>& visit,
                            const std::function<void(int)>& rowDone) const
{
    // With onlyFirst, the optional rowDone follows the single visit once, for row 0.
    if (onlyFirst) {
        visit(0, 0);
        if (rowDone)
            rowDone(0);
        return;
    }
    _layout.forEachCopy(visit, rowDone);
}

const QVector<int>& JobCutter::objectsOfColour(const ZVLayer* layer, const QUuid& colour)
{
    // The layer pointer is the key, so the index reflects the layer's objects as they were at its
    // first use.
    auto it = _byColour.find(layer);
    if (it == _byColour.end()) {
        QHash<QUuid, QVector<int>> index;
        const QList<ZVObject*>& objects = layer->objects();
        // Indexes are appended in ascending order under their colour UID, so each colour's list
        // keeps layer order.
        for (int k = 0; k < objects.size(); ++k)
            index[objects[k]->colorUID()].append(k);
        it = _byColour.insert(layer, index);
    }
    // A colour with no objects gets this shared empty vector; being static, the returned reference
    // stays valid.
    static const QVector<int> none;
    const auto found = it->constFind(colour);
    return found == it->constEnd() ? none : *found;
}

void JobCutter::restoreOvercut()
{
    _head.setOvercut(_doc._overcut, _doc._overcutAngle, _doc._overcutDistance);
}

void JobCutter::visitCell(int column, int row, bool colourOrder, bool cutFrame,
                          const ZVLayer* layer, const QUuid* colour,
                          const std::function<void(int)>& objectDone)
{
    const JobLayout& l = _layout;
    const double g = l.frameDistance;

    _head.peekPosition();
    // In colour order the pen is lifted first, so the travel to the cell does not cut.
    if (colourOrder)
        _head.penUp();
    // Example: column 2 with a column pitch of 50 puts the cell origin at x = 100.
    const double x = column * l.columnPitch(_doc._horzDistance);
    const double y = row * l.rowPitch(_doc._vertDistance);
    Q_ASSERT(std::isfinite(x) && std::isfinite(y));
    _head.lineTo(x, y);
    _head.pushPosition();

    if (_doc._grid) {
        _head.setOvercut(false, 0, 0);
        if (cutFrame) {
            // The frame encloses the cell with margin g on every side: cellAcross 100 and g 5 give
            // a 110-wide frame.
            const double across = l.cellAcross + 2 * g;
            const double along = l.cellAlong + 2 * g;
            Q_ASSERT(std::isfinite(across) && std::isfinite(along));
            _head.penDown();
            _head.lineTo(across, 0);
            _head.lineTo(across, along);
            _head.lineTo(0, along);
            _head.lineTo(0, 0);
        }
        // The pen is lifted even without a frame, moved by (g, g) to the inner corner, which is
        // pushed as a second position.
        _head.penUp();
        _head.lineTo(g, g);
        _head.pushPosition();
        restoreOvercut();
    }

    const double width = _doc._artworkWidth * l.scaleX;
    const double height = _doc._artworkHeight * l.scaleY;
    const QList<ZVObject*>& objects = layer->objects();
    const auto feed = [&](int k) {
        const ZVObject* object = objects[k];
        // _objectChoice 1 feeds only selected objects; skipped ones get no objectDone call.
        if (_doc._objectChoice == 1 && !object->isSelected())
            return;
        addObjectPath(_doc, object, _doc._mirrored, width, height, _doc._rotation, l.scaleX,
                      l.scaleY, _head, &_lengths);
        objectDone(k);
    };
    if (colour) {
        for (int k : objectsOfColour(layer, *colour))
            feed(k);
    } else {
        for (int k = 0; k < objects.size(); ++k)
            feed(k);
    }

    // Pops mirror the pushes: the inner corner only with a grid, then the cell origin.
    if (_doc._grid)
        _head.popPosition();
    _head.popPosition();
}
