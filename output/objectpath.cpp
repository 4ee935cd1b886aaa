/*
 * Turns document objects into cutting-head moves. addObjectPath passes every node point through a
 * PointMapping: scaling, flipping against width and height, one of four rotation rows, and an
 * optional mirror. It then emits lines or curves, taking the curve step count from curveSteps.
 * NodeLengths::measure computes the curve lengths of all non-mark objects once, so repeated passes
 * read them through a pointer instead of calling Length() again. Document::AddObjectPath passes no
 * stored lengths.
 */
#include "output/objectpath.h"

#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvsubpath.h"
#include "output/cuttinghead.h"

#include <algorithm>
#include <cmath>

namespace {

struct Point
{
    double x;
    double y;
};

// Maps artwork millimetres into the head's frame: base map, rotation row, mirror.
class PointMapping
{
public:
    PointMapping(bool mirrored, double width, double height, int rotation, double scaleX,
                 double scaleY, bool lvxOutput)
        : _mirrored(mirrored), _width(width), _height(height), _scaleX(scaleX), _scaleY(scaleY)
    {
        // Rotations outside 0 to 3 use row 0. For LVX output the row order is reversed, so
        // rotation 1 uses row 2.
        _row = rotation >= 0 && rotation <= 3 ? (lvxOutput ? 3 - rotation : rotation) : 0;
        // The mirror reference follows the rotation number itself, in both variants.
        _mirrorRef = (rotation == 1 || rotation == 2) ? height : width;
    }

    Point map(double x, double y) const
    {
        // The base map flips both axes: with width 100 and scale 1, x = 10 maps to 90.
        const double bx = _width - x * _scaleX;
        const double by = _height - y * _scaleY;
        Point p{bx, by};
        // Row 1 swaps the axes and flips the new x against height. Row 2 swaps them and flips the
        // new y against width. Row 3 undoes the base flip on both axes.
        switch (_row) {
        case 1:
            p = {_height - by, bx};
            break;
        case 2:
            p = {by, _width - bx};
            break;
        case 3:
            p = {_width - bx, _height - by};
            break;
        default:
            break;
        }
        // The mirror reflects x against height for rotations 1 and 2, and against width otherwise,
        // even when LVX output picks a different row.
        if (_mirrored)
            p.x = _mirrorRef - p.x;
        Q_ASSERT(std::isfinite(p.x) && std::isfinite(p.y));
        return p;
    }

private:
    bool _mirrored;
    double _width;
    double _height;
    double _scaleX;
    double _scaleY;
    int _row = 0;
    double _mirrorRef = 0;
};

} // namespace

int curveSteps(double length, double scaleX, double scaleY)
{
    // A length of 10 at scales 1 and 1.5 gives ceil(30) = 30 steps. A length of 1 at scale 1 gives
    // 2, which is raised to 3.
    const double steps = std::ceil(2.0 * length * std::max(scaleX, scaleY));
    if (!(steps > 3))   // also NaN
        return 3;
    return steps < 5000 ? int(steps) : 5000;
}

void NodeLengths::measure(const Document& document)
{
    _lengths.clear();
    _first.clear();
    for (const ZVLayer* layer : document._layers) {
        if (layer->isMarkLayer())
            continue;
        for (const ZVObject* object : layer->objects()) {
            // An object already recorded keeps its first offset and is not measured again.
            if (!_first.emplace(object, _lengths.size()).second)
                continue;
            for (const ZVSubPath* subPath : object->subPaths()) {
                // Straight nodes store 0, so the per-node index stays aligned with the node order
                // that addObjectPath walks.
                for (const ZVNode* node : subPath->nodes())
                    _lengths.push_back(node->isLine() ? 0.0 : node->Length());
            }
        }
    }
}

const double* NodeLengths::of(const ZVObject* object) const
{
    const auto it = _first.find(object);
    // The pointer points into _lengths, so it is only valid until the next call of measure.
    return it != _first.end() ? _lengths.data() + it->second : nullptr;
}

void addObjectPath(const Document& document, const ZVObject* object, bool mirrored, double width,
                   double height, int rotation, double scaleX, double scaleY, CuttingHead& head,
                   const NodeLengths* lengths)
{
    const PointMapping mapping(mirrored, width, height, rotation, scaleX, scaleY,
                               document._lvxOutput);
    const double* measured = lengths ? lengths->of(object) : nullptr;
    head.penUp();
    for (const ZVSubPath* subPath : object->subPaths()) {
        const QList<ZVNode*>& nodes = subPath->nodes();
        const double* nodeLengths = measured;
        // measured advances by each sub-path's node count before the empty check, which keeps it
        // aligned with the order measure used.
        if (measured)
            measured += nodes.size();
        if (nodes.isEmpty())
            continue;
        head.peekPosition();
        head.penUp();
        // Unmapped on purpose: the move is collapsed away, but it counts for the park position.
        head.moveBy(nodes.first()->p0X() * scaleX, nodes.first()->p0Y() * scaleY);
        for (int k = 0; k < nodes.size(); ++k) {
            const ZVNode* node = nodes[k];
            const Point p0 = mapping.map(node->p0X(), node->p0Y());
            // The first node of each run moves pen-up to its start point and then lowers the
            // knife; later nodes continue from the previous end point.
            if (head.isPenUp()) {
                head.lineTo(p0.x, p0.y);
                head.penDown();
            }
            const Point p3 = mapping.map(node->p3X(), node->p3Y());
            if (node->isLine()) {
                head.lineTo(p3.x, p3.y);
                continue;
            }
            const Point p1 = mapping.map(node->p1X(), node->p1Y());
            const Point p2 = mapping.map(node->p2X(), node->p2Y());
            // Without stored lengths, each curve is measured here on every call.
            const double length = nodeLengths ? nodeLengths[k] : node->Length();
            head.curveTo(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y,
                         curveSteps(length, scaleX, scaleY), k == 0, false, subPath->isClosed());
        }
        head.penUp();
    }
}

void Document::AddObjectPath(ZVObject* object, bool mirrored, double width, double height,
                             int rotation, double scaleX, double scaleY, CuttingHead* head) const
{
    addObjectPath(*this, object, mirrored, width, height, rotation, scaleX, scaleY, *head,
                  nullptr);
}
