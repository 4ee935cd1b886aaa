/*
 * Reads the registration marks of the first layer flagged as a mark layer into the document's
 * passer fields, then flags the colour entries used only on mark layers. A first pass over every
 * object and colour entry of that layer gathers the extremes of marks 1, 2, 7 and 10 and the sides
 * of marks 3 and 4 in a MarkScan. The second pass needs those sides to measure marks 5 and 6, so
 * the passes must run in this order. The marks count as complete only when ids 3, 7 and 10 were
 * found; otherwise, or without a mark layer, _usePassermarks is switched off.
 */
#include "model/colorentryindex.h"
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "platform/logging.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// Working values of one detection. The start values only matter while a mark of the id is
// gathered; a member whose mark is missing stays at 0.
struct MarkScan {
    double maxX1 = -9999999.9;
    double minX1 = 99999999.9;
    double minY2 = 9999999.9;
    double maxY2 = -99999999.9;
    double maxX7 = -9999999.9;
    double minY10 = 9999999.9;
    // Takes minY10 once an object of mark 10 with nodes is seen, and is read only when found[10]
    // is set.
    double result10 = -999999999.9;
    double top4 = 0.0;        // upper end of the vertical side of mark 4
    double left3 = 0.0;       // left end of the horizontal side of mark 3
    bool found[11] = {};      // a mark of the id had nodes to measure
    bool hasTop4 = false;
    bool hasLeft3 = false;
};

// Exact comparison with no tolerance: a slightly slanted side counts as neither vertical nor
// horizontal.
bool isVertical(const ZVNode* n)
{
    return n->p0X() == n->p3X();
}

bool isHorizontal(const ZVNode* n)
{
    return n->p0Y() == n->p3Y();
}

// The nodes that measure a mark: those of its first sub-path.
const QList<ZVNode*>* measuredNodes(const ZVObject* object)
{
    // Only the first sub-path is measured; an object with no sub-path, or a null first one, yields
    // null and both passes skip it.
    const QList<ZVSubPath*>& subPaths = object->subPaths();
    if (subPaths.isEmpty() || !subPaths.first())
        return nullptr;
    return &subPaths.first()->nodes();
}

// Calls f(object, entry) for every object of the layer and every colour entry with its UID.
template <typename F>
void forEachMark(const ZVLayer* layer, const ColorUidIndex& colors, F f)
{
    // One object can match several entries of its UID, so it may be visited once per entry.
    for (const ZVObject* object : layer->objects()) {
        for (const ZVObjectColor* entry : colors.entries(object->colorUID()))
            f(object, entry);
    }
}

} // namespace

void Document::ReadAdobeIllustratorPasserMarks()
{
    qCDebug(lcModel) << "ReadAdobeIllustratorPasserMarks";
    // Both flags are reset so that a document without a mark layer reports no marks.
    _passerFound = false;
    _passerComplete = false;
    // Geometry of an earlier job must not reach this one.
    _passerXOrigin = 0.0;
    _passerYOrigin = 0.0;
    _passerXLength = 0.0;
    _passerYLength = 0.0;
    _passerMarkLength = 0.0;
    _passerThickness = 0.0;
    _passerXDistance = 0.0;
    _passerYDistance = 0.0;
    _passerSegmentXDistance = 0.0;
    _passerSegmentYDistance = 0.0;

    const ColorUidIndex byUid(_colors);
    // Only the first mark layer found is measured; any later mark layer takes part only in the
    // colour flagging at the end.
    const auto markLayer = std::find_if(_layers.cbegin(), _layers.cend(),
                                        [](const ZVLayer* layer) { return layer->isMarkLayer(); });
    if (markLayer != _layers.cend()) {
        qCDebug(lcModel) << "Passermarkenebene gefunden";
        _passerFound = true;
        MarkScan scan;

        // First pass: extremes of ids 1, 2, 7 and 10; sides of ids 3 and 4.
        forEachMark(*markLayer, byUid, [&](const ZVObject* object, const ZVObjectColor* entry) {
            const QList<ZVNode*>* nodes = measuredNodes(object);
            if (!nodes)
                return;
            const int id = markId(entry);
            // The bounds check keeps found[] inside its 11 slots; an object with no nodes does not
            // count as found.
            if (id >= 0 && id <= 10 && !nodes->isEmpty())
                scan.found[id] = true;
            for (const ZVNode* n : *nodes) {
                switch (id) {
                case 1:
                    scan.maxX1 = std::max({scan.maxX1, n->p0X(), n->p3X()});
                    scan.minX1 = std::min({scan.minX1, n->p0X(), n->p3X()});
                    break;
                case 2:
                    scan.minY2 = std::min({scan.minY2, n->p0Y(), n->p3Y()});
                    scan.maxY2 = std::max({scan.maxY2, n->p0Y(), n->p3Y()});
                    break;
                case 3:
                    // For mark 3 the last vertical node gives the mark length and the last
                    // horizontal one the thickness and left end; both lengths may be negative here
                    // and are made absolute after the object's nodes.
                    if (isVertical(n))
                        _passerMarkLength = n->p3Y() - n->p0Y();
                    if (isHorizontal(n)) {
                        _passerThickness = n->p3X() - n->p0X();
                        scan.left3 = std::min(n->p0X(), n->p3X());
                        scan.hasLeft3 = true;
                    }
                    break;
                case 4:
                    if (isVertical(n)) {
                        // The smaller Y of the last vertical node of mark 4 is its upper end, the
                        // base of the Y segment distance.
                        scan.top4 = std::min(n->p0Y(), n->p3Y());
                        scan.hasTop4 = true;
                    }
                    break;
                case 7:
                    scan.maxX7 = std::max({scan.maxX7, n->p0X(), n->p3X()});
                    break;
                case 10:
                    scan.minY10 = std::min({scan.minY10, n->p0Y(), n->p3Y()});
                    break;
                default:
                    break;
                }
            }
            if (nodes->isEmpty())
                return;
            // The derived fields are refreshed after each object, so with several objects of one
            // id they follow the extremes over all of them so far.
            switch (id) {
            case 1:
                _passerXOrigin = scan.maxX1;
                qCDebug(lcModel).noquote()
                    << QStringLiteral("ReadAdobeIllustratorPasserMarks _passerXOrigin %1")
                           .arg(_passerXOrigin);
                _passerXLength = scan.maxX1 - scan.minX1;
                break;
            case 2:
                _passerYOrigin = scan.minY2;
                // minY2 is never above maxY2 here, so the Y length is zero or negative: for Y from
                // 20 to 80 it is -60.
                _passerYLength = scan.minY2 - scan.maxY2;
                break;
            case 3:
                _passerMarkLength = std::fabs(_passerMarkLength);
                _passerThickness = std::fabs(_passerThickness);
                break;
            case 7:
                // Uses the X origin known at this point; it is recomputed after the pass, because
                // mark 1 may come later.
                _passerXDistance = scan.maxX7 - _passerXOrigin;
                break;
            case 10:
                scan.result10 = scan.minY10;
                break;
            default:
                break;
            }
        });
        // Recomputed with the final origin: maxX7 = 150 and a mark 1 reaching X = 30 give 120.
        if (scan.found[7])
            _passerXDistance = scan.maxX7 - _passerXOrigin;
        // With mark 10 starting at Y = 50 and mark 2 at Y = 20 this gives 30, which is negated to
        // -30 below.
        if (scan.found[10])
            _passerYDistance = scan.result10 - _passerYOrigin;
        qCDebug(lcModel) << "ReadAdobeIllustratorPasserMarks 2";

        // Second pass: the segment marks 5 and 6, measured from marks 3 and 4.
        forEachMark(*markLayer, byUid, [&](const ZVObject* object, const ZVObjectColor* entry) {
            const int id = markId(entry);
            qCDebug(lcModel).noquote() << QStringLiteral("ReadAdobeIllustratorPasserMarks 3 %1 %2")
                                              .arg(id)
                                              .arg(entry->isCMYK() ? 1 : 0);
            const QList<ZVNode*>* nodes = measuredNodes(object);
            if (!nodes)
                return;
            for (const ZVNode* n : *nodes) {
                // Each matching horizontal node of mark 5 overwrites the distance, so the last one
                // counts; it is measured from the left end of mark 3 and needs that end to exist.
                // Mark 6 works the same way in Y from the top of mark 4.
                if (id == 5 && scan.hasLeft3 && isHorizontal(n)) {
                    _passerSegmentXDistance = std::min(n->p0X(), n->p3X()) - scan.left3;
                    qCDebug(lcModel) << "Passermarke Y gefunden";
                } else if (id == 6 && scan.hasTop4 && isVertical(n)) {
                    _passerSegmentYDistance = std::min(n->p0Y(), n->p3Y()) - scan.top4;
                }
            }
        });

        // Marks 5 and 6 are not required; a warning names each missing id among 3, 7 and 10.
        _passerComplete = scan.found[3] && scan.found[7] && scan.found[10];
        if (!_passerComplete) {
            for (int id : {3, 7, 10}) {
                if (!scan.found[id])
                    qCWarning(lcModel).noquote()
                        << QStringLiteral("Registration mark %1 is missing; marks are not used")
                               .arg(id);
            }
            _usePassermarks = false;
        }
    }

    // Y distances count upwards. (-0.0 is avoided for a distance that stayed 0.)
    if (_passerYDistance != 0.0)
        _passerYDistance = -_passerYDistance;
    // Both negations also run without a mark layer, where the distances are still 0 and stay
    // unchanged.
    if (_passerSegmentYDistance != 0.0)
        _passerSegmentYDistance = -_passerSegmentYDistance;

    // Without a mark layer the completeness check never ran, so the marks are switched off here.
    if (!_passerFound)
        _usePassermarks = false;

    // Colours used on a mark layer and by no other object: flag every mark layer's colours,
    // then clear those that other layers use.
    const auto flagColors = [this, &byUid](bool onMarkLayers) {
        for (const ZVLayer* layer : qAsConst(_layers)) {
            if (layer->isMarkLayer() != onMarkLayers)
                continue;
            for (const ZVObject* object : layer->objects()) {
                for (ZVObjectColor* entry : byUid.entries(object->colorUID()))
                    entry->_markLayerOnly = onMarkLayers;
            }
        }
    };
    // The order decides the result: an entry used both on a mark layer and elsewhere is set true
    // by the first call and back to false by the second.
    flagColors(true);
    flagColors(false);
}
