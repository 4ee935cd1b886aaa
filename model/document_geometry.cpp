#include "model/artworkwalk.h"
#include "model/checkedint.h"
#include "model/colorentryindex.h"
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNoMinimum = 100000000.0;
constexpr double kNoMaximum = -100000000.0;

// Rounding noise on a bound that the curve only touches; samples within it widen nothing, and
// sizes within it above a whole millimetre do not round up.
constexpr double kTolerance = 1e-9;

constexpr int kRefineSamples = 1000;

// The Bernstein weights of sample k (t = k / kRefineSamples), k = 1..kRefineSamples, computed
// once with the expressions the sampling used per sample, so the weights are the same doubles.
struct BernsteinTable
{
    double b[kRefineSamples + 1][4];
    BernsteinTable()
    {
        for (int k = 1; k <= kRefineSamples; ++k) {
            const double t = double(k) / kRefineSamples;
            const double u = 1.0 - t;
            b[k][0] = u * u * u;
            b[k][1] = 3.0 * u * u * t;
            b[k][2] = 3.0 * u * t * t;
            b[k][3] = t * t * t;
        }
    }
};

const BernsteinTable& bernstein()
{
    static const BernsteinTable table;
    return table;
}

// On the mark layer an object counts only when every colour entry it names carries mark id 3, 7
// or 10; an object without an entry counts.
bool countsForExtremes(const ZVObject* object, const ColorUidIndex& colors)
{
    for (const ZVObjectColor* entry : colors.entries(object->colorUID())) {
        const int id = markId(entry);
        if (id != 3 && id != 7 && id != 10)
            return false;
    }
    return true;
}

// Calls f(node) for every node of every counted object, in tree order.
template <typename F>
void forEachCountedNode(const QList<ZVLayer*>& layers, const QList<ZVObjectColor*>& colors, F f)
{
    const bool anyMarkLayer = std::any_of(layers.cbegin(), layers.cend(),
                                          [](const ZVLayer* layer) { return layer->isMarkLayer(); });
    const ColorUidIndex byUid = anyMarkLayer ? ColorUidIndex(colors) : ColorUidIndex();
    for (const ZVLayer* layer : layers) {
        const bool markLayer = layer->isMarkLayer();
        for (const ZVObject* object : layer->objects()) {
            if (markLayer && !countsForExtremes(object, byUid))
                continue;
            for (const ZVSubPath* subPath : object->subPaths()) {
                for (const ZVNode* node : subPath->nodes())
                    f(node);
            }
        }
    }
}

// Whether the samples of a node cannot move the bounds [lo, hi] of one axis, given its four
// coordinates on that axis. A cubic lies in the convex hull of its points, and a sample of points
// within the bounds passes them by its rounding at most (weights summing to 1 within a few units
// in the last place, four products and three sums): below 16 * DBL_EPSILON times the largest
// magnitude. While that stays below half of kTolerance, points on the bounds, or up to kEdge
// beyond them, never move a bound; for larger coordinates the points must lie inside the bounds
// by 1e-6 mm plus a relative part. NaN fails every comparison.
constexpr double kEdge = kTolerance / 4;

bool axisStaysInside(double a, double b, double c, double d, double lo, double hi)
{
    const double reach = std::fmax(std::fabs(lo), std::fabs(hi));
    double margin;
    if (16 * std::numeric_limits<double>::epsilon() * (reach + 1.0) <= kTolerance / 2)
        margin = -kEdge;
    else
        margin = 1e-6 + 1e-12 * reach;
    const double low = lo + margin;
    const double high = hi - margin;
    return a >= low && a <= high && b >= low && b <= high && c >= low && c <= high && d >= low
        && d <= high;
}

// A size as stored: 0 when empty (negative) or not finite.
double definedSize(double size)
{
    return std::isfinite(size) && size > 0 ? size : 0.0;
}

} // namespace

double Document::GetMinX() const
{
    double minX, minY, maxX, maxY;
    GetExtremes(minX, minY, maxX, maxY);
    return minX;
}

double Document::GetMaxX() const
{
    double minX, minY, maxX, maxY;
    GetExtremes(minX, minY, maxX, maxY);
    return maxX;
}

double Document::GetMinY() const
{
    double minX, minY, maxX, maxY;
    GetExtremes(minX, minY, maxX, maxY);
    return minY;
}

double Document::GetMaxY() const
{
    double minX, minY, maxX, maxY;
    GetExtremes(minX, minY, maxX, maxY);
    return maxY;
}

void Document::GetExtremes(double& minX, double& minY, double& maxX, double& maxY) const
{
    minX = minY = kNoMinimum;
    maxX = maxY = kNoMaximum;
    forEachCountedNode(_layers, _colors, [&](const ZVNode* n) {
        minX = std::fmin(minX, std::fmin(n->p0X(), n->p3X()));
        maxX = std::fmax(maxX, std::fmax(n->p0X(), n->p3X()));
        minY = std::fmin(minY, std::fmin(n->p0Y(), n->p3Y()));
        maxY = std::fmax(maxY, std::fmax(n->p0Y(), n->p3Y()));
    });
}

// Widens the bounds [lo, hi] of one axis by the 1000 samples of one node, given its four
// coordinates on that axis (the step of RefineBoundingBox that runs for every node and axis
// whose bounds the node may pass). The axes are independent: a sample on one never reads or
// moves the bounds of the other.
static void refineAxisBySamples(double p0, double p1, double p2, double p3, double& lo, double& hi)
{
    // B(t) in Bernstein form, so that B(0) = P0 and B(1) = P3 exactly. A bound passed by a
    // sample moves one sampling step beyond it.
    const BernsteinTable& table = bernstein();
    double prev = p0;
    for (int k = 1; k <= kRefineSamples; ++k) {
        const double* w = table.b[k];
        const double v = w[0] * p0 + w[1] * p1 + w[2] * p2 + w[3] * p3;
        const double step = v - prev;
        if (v < lo - kTolerance)
            lo = v + step;
        if (v > hi + kTolerance)
            hi = v + step;
        prev = v;
    }
}

void Document::RefineBoundingBox(double& minX, double& minY, double& maxX, double& maxY) const
{
    // Every node, the mark layer included; each axis is sampled only where the node may pass
    // its bounds. Straight nodes inside the box, and the nodes of a drawing whose box is flat
    // on one axis, are thus not sampled on that axis.
    forEachNode(_layers, [&](const ZVNode* n) {
        if (!axisStaysInside(n->p0X(), n->p1X(), n->p2X(), n->p3X(), minX, maxX))
            refineAxisBySamples(n->p0X(), n->p1X(), n->p2X(), n->p3X(), minX, maxX);
        if (!axisStaysInside(n->p0Y(), n->p1Y(), n->p2Y(), n->p3Y(), minY, maxY))
            refineAxisBySamples(n->p0Y(), n->p1Y(), n->p2Y(), n->p3Y(), minY, maxY);
    });
}

void Document::UpdateJobSize()
{
    double minX, minY, maxX, maxY;
    GetExtremes(minX, minY, maxX, maxY);
    RefineBoundingBox(minX, minY, maxX, maxY);

    double width = maxX - minX;
    double height = maxY - minY;
    if (_passerFound) {
        width -= _passerThickness;
        height -= _passerThickness;
    }
    _artworkWidth = definedSize(width);
    _artworkHeight = definedSize(height);
    _naturalWidth = _jobWidth = ceilToIntSaturated(_artworkWidth, kTolerance);
    _naturalHeight = _jobHeight = ceilToIntSaturated(_artworkHeight, kTolerance);
}

void Document::NormalizeToOrigin()
{
    double minX, minY, maxX, maxY;
    GetExtremes(minX, minY, maxX, maxY);
    RefineBoundingBox(minX, minY, maxX, maxY);

    // An empty tree keeps the start values here; there is nothing to move then.
    const double shiftX = std::isfinite(minX) && minX <= maxX ? minX : 0.0;
    const double shiftY = std::isfinite(minY) && minY <= maxY ? minY : 0.0;
    if (shiftX != 0.0 || shiftY != 0.0)
        moveArtwork(_layers, shiftX, shiftY);
    touchArtwork();

    _artworkWidth = definedSize(maxX - minX);
    _artworkHeight = definedSize(maxY - minY);
    _naturalWidth = _jobWidth = ceilToIntSaturated(_artworkWidth, kTolerance);
    _naturalHeight = _jobHeight = ceilToIntSaturated(_artworkHeight, kTolerance);

    _usePassermarks = false;
    _sameDistance = true;
    _positionRight = 5;
    _positionBottom = 5;
    emit DataChanged();
}

void Document::Clear()
{
    deleteArtwork(_layers);
    qDeleteAll(_colors);
    _colors.clear();
    _savedPositionRight = 0;
    _savedPositionBottom = 0;
    touchArtwork();
}

void Document::EnsureObjectColors()
{
    // The first entry of an equal colour wins; an object is linked when any entry carries its UID.
    ColorEntryIndex byColor(ColorEntryIndex::FirstWins);
    ColorUidIndex byUid(_colors);
    for (ZVObjectColor* entry : qAsConst(_colors))
        byColor.add(entry);
    for (ZVLayer* layer : qAsConst(_layers)) {
        if (layer->isMarkLayer())
            continue;
        for (ZVObject* object : layer->objects()) {
            const QColor color = object->color();
            ZVObjectColor* entry = byColor.find(color);
            const bool linked = byUid.contains(object->colorUID());
            if (!entry) {
                entry = new ZVObjectColor;
                entry->setCutEnabled(true);
                entry->setColor(color);
                _colors.append(entry);
                byColor.add(entry);
                byUid.add(entry);
            }
            if (!linked)
                object->setColorUID(entry->uid());
        }
    }
    touchArtwork();
}
