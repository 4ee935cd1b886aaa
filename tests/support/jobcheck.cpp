/*
 * Checks a generated plotter job against independent expectations. checkStream runs the document's
 * job generation through a Pipe twice, parses the blocks with HpglReader and tests structural
 * rules: no parse errors, no cuts from an unknown position, travel after pauses, one closing
 * block, coordinates on the material, cuts inside windows, and identical bytes on a repeat run.
 * checkGeometry rebuilds the expected strokes from the document's layout fields in a private
 * Reference. It then checks both directions through grid-bucketed SegmentIndex lookups: every cut
 * vertex must lie near a reference stroke, and every reference sample must lie near a cut.
 */
#include "support/jobcheck.h"

#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "output/pipe.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace jobcheck {
namespace {

// One plotter unit (1/40 mm) of error in each axis combined diagonally, about 0.0354 mm.
const double kUnitTolerance = std::sqrt(2.0) * 0.025;

struct Pt
{
    double x, y;
};

// One reference stroke with the tolerance its points carry.
struct RefLine
{
    QVector<Pt> points;
    // Largest distance in millimetres a cut may lie from this stroke and still count as matching
    // it.
    double tolerance;
};

// The reference layout, written out from the formulas in plain doubles.
class Reference
{
public:
    // Fills `lines` with every expected stroke and `runs` with the expected number of knife-down
    // runs, in the order the copies, layers or colours, and passes are visited.
    Reference(const Document& d, double oneShot) : _d(d)
    {
        const bool rotated = d._rotation == 1 || d._rotation == 2;
        const double g = d._grid ? d._gridDistance : 0.0;
        // Free width across after the first copy and its grid margins. Example: material 300, job
        // width 50, no grid, location not 0 gives 250.
        double available = double(d._materialWidth) - d._jobWidth - 2 * g;
        if (d._location == 0)
            available -= d._positionRight;
        const double pitch = double(d._jobWidth) + d._horzDistance + 2 * g;
        int n = 1;
        if (pitch > 0)
            n = std::max(1, int(std::floor(available / pitch)) + 1);
        int rows, columns, limit;
        if (d._autoPlacement) {
            limit = d._copiesCount;
            // Rows are sized generously, e.g. 7 copies at 5 per row gives 2 rows. `limit` then
            // stops the cell list after exactly the number of copies.
            rows = d._copiesCount / n + 1;
            columns = std::min(n, d._copiesCount);
        } else {
            limit = 9999999;
            rows = d._copiesVert;
            columns = d._copiesHorz;
        }
        double sx = d._naturalWidth > 0 ? double(d._jobWidth) / d._naturalWidth : 1.0;
        double sy = d._naturalHeight > 0 ? double(d._jobHeight) / d._naturalHeight : 1.0;
        // Proportional scaling keeps the smaller factor on both axes; when one natural extent is
        // zero, the other axis's factor is used for both. Example: natural 100 x 50 scaled to 50 x
        // 50 gives sx 0.5 and sy 1, so both become 0.5.
        if (d._proportional) {
            if (d._naturalWidth > 0 && d._naturalHeight > 0)
                sx = sy = std::min(sx, sy);
            else if (d._naturalWidth > 0)
                sy = sx;
            else
                sx = sy;
        }
        _sx = sx;
        _sy = sy;
        const double across = rotated ? d._jobHeight : d._jobWidth;
        const double total = columns * (across + 2 * g) + (columns - 1) * d._horzDistance;
        double startX = 0, startY = 0;
        // Location 0 places the job at the right and bottom offsets, 2 puts its far edge on the
        // material's far edge across, and 3 centres it across with the bottom offset. Any other
        // value starts at 0, 0.
        if (d._location == 0) {
            startX = d._positionRight;
            startY = d._positionBottom;
        } else if (d._location == 2) {
            startX = d._materialWidth - total;
        } else if (d._location == 3) {
            startX = (d._materialWidth - total) * 0.5;
            startY = d._positionBottom;
        }
        startY += oneShot;
        // Scaled artwork extent across (sa) and along (sl), swapped when the rotation turns the
        // artwork a quarter.
        const double sa = rotated ? sy * d._artworkHeight : sx * d._artworkWidth;
        const double sl = rotated ? sx * d._artworkWidth : sy * d._artworkHeight;

        // The copies visited per pass and layer or colour.
        QVector<Pt> cells;
        int visited = 0;
        for (int r = 0; r < rows && visited < limit; ++r)
            for (int c = 0; c < columns && visited < limit; ++c, ++visited)
                cells.append({startX + c * (sa + 2 * g + d._horzDistance),
                              startY + r * (sl + 2 * g + d._vertDistance)});

        // The first layer that is not the marks layer; in colour mode only its visits draw the
        // grid frame, so the frame is cut once per cell, colour and pass.
        int firstArtworkLayer = -1;
        for (int i = 0; i < d._layers.size() && firstArtworkLayer < 0; ++i)
            if (d._layers[i]->name() != QLatin1String("ZV-PassermarkenEbene"))
                firstArtworkLayer = i;

        const auto visit = [&](const Pt& cell, bool frame, const ZVLayer* layer,
                               const QUuid* colour) {
            // The frame is one closed five-point run around the copy and its grid margin on both
            // sides, and counts as one knife-down run.
            if (frame && d._grid) {
                const double a = sa + 2 * g, l = sl + 2 * g;
                lines.append({{{cell.x, cell.y},
                               {cell.x + a, cell.y},
                               {cell.x + a, cell.y + l},
                               {cell.x, cell.y + l},
                               {cell.x, cell.y}},
                              kUnitTolerance});
                ++runs;
            }
            const Pt origin{cell.x + g, cell.y + g};
            for (const ZVObject* object : layer->objects()) {
                // Object choice 1 limits the cut to selected objects; a colour filter further
                // limits it to objects of that colour.
                if (d._objectChoice == 1 && !object->isSelected())
                    continue;
                if (colour && object->colorUID() != *colour)
                    continue;
                addObject(object, origin);
            }
        };

        // Segment count is the full along length of all rows divided by the segment height, plus
        // one. Example: 2 rows of 100 with no grid and 10 between give 210; at segment height 100
        // that is floor(2.1) + 1 = 3 segments.
        const int segments = d._segmentation && d._segmentHeight > 0
                                 ? int(std::floor((rows * ((rotated ? d._jobWidth : d._jobHeight)
                                                           + 2 * g)
                                                   + (rows - 1) * d._vertDistance)
                                                  / d._segmentHeight))
                                       + 1
                                 : 1;
        // With both natural extents below 1 there is nothing to cut: the reference keeps no lines
        // and zero runs.
        const bool empty = d._naturalWidth < 1 && d._naturalHeight < 1;
        if (empty)
            return;
        // The geometry is the same in every segment: each segment repeats it.
        for (int s = 0; s < segments; ++s) {
            // Selection 2 cuts by layer, selection 3 by colour; any other value leaves the
            // reference empty. The frame goes with the first enabled layer or colour, or with
            // every one when the job stops between them.
            if (d._selection == 2) {
                bool first = true;
                for (const ZVLayer* layer : d._layers) {
                    if (layer->name() == QLatin1String("ZV-PassermarkenEbene")
                        || !layer->cutEnabled())
                        continue;
                    for (const Pt& cell : cells)
                        for (int p = 0; p < d._passes; ++p)
                            visit(cell, first || d._stopBetweenLayers, layer, nullptr);
                    first = false;
                }
            } else if (d._selection == 3) {
                bool first = true;
                for (const ZVObjectColor* colour : d._colors) {
                    if (!colour->cutEnabled())
                        continue;
                    const QUuid uid = colour->uid();
                    for (const Pt& cell : cells)
                        for (int li = 0; li < d._layers.size(); ++li) {
                            if (d._layers[li]->name() == QLatin1String("ZV-PassermarkenEbene"))
                                continue;
                            for (int p = 0; p < d._passes; ++p)
                                visit(cell,
                                      (first || d._stopBetweenLayers) && li == firstArtworkLayer,
                                      d._layers[li], &uid);
                        }
                    first = false;
                }
            }
        }
    }

    QVector<RefLine> lines;
    int runs = 0;

private:
    // Turns artwork coordinates into millimetres within the copy. Both axes are first flipped
    // about the scaled artwork box, then rotation 1, 2 or 3 turns the result. Mirroring then flips
    // across over the rotated width, which is h for quarter turns and w otherwise.
    Pt map(double x, double y) const
    {
        const double w = _d._artworkWidth * _sx, h = _d._artworkHeight * _sy;
        const double X = w - x * _sx, Y = h - y * _sy;
        Pt p{X, Y};
        const int r = _d._rotation;
        if (r == 1)
            p = {h - Y, X};
        else if (r == 2)
            p = {Y, w - X};
        else if (r == 3)
            p = {w - X, h - Y};
        if (_d._mirrored)
            p.x = ((r == 1 || r == 2) ? h : w) - p.x;
        return p;
    }

    void addObject(const ZVObject* object, const Pt& origin)
    {
        for (const ZVSubPath* subPath : object->subPaths()) {
            if (subPath->nodes().isEmpty())
                continue;
            ++runs;
            for (const ZVNode* node : subPath->nodes()) {
                // All four control points are mapped up front, but a straight node uses only its
                // end points p0 and p3.
                const Pt p0 = map(node->p0X(), node->p0Y()), p1 = map(node->p1X(), node->p1Y());
                const Pt p2 = map(node->p2X(), node->p2Y()), p3 = map(node->p3X(), node->p3Y());
                RefLine line;
                if (node->isLine()) {
                    line.tolerance = kUnitTolerance;
                    line.points = {{origin.x + p0.x, origin.y + p0.y},
                                   {origin.x + p3.x, origin.y + p3.y}};
                } else {
                    // Largest second difference of the control polygon. Three quarters of it
                    // divided by the square of the segment count is the standard bound on how far
                    // a chord approximation of a cubic strays from the curve.
                    const double m = std::max(std::hypot(p0.x - 2 * p1.x + p2.x,
                                                         p0.y - 2 * p1.y + p2.y),
                                              std::hypot(p1.x - 2 * p2.x + p3.x,
                                                         p1.y - 2 * p2.y + p3.y));
                    // Curve subdivision count from the node's length, two per scaled millimetre,
                    // clamped to 3 through 5000. Example: length 10 at scale 1 gives 20 steps.
                    const double steps = std::clamp(
                        std::ceil(2 * node->Length() * std::max(_sx, _sy)), 3.0, 5000.0);
                    // The tolerance adds the flattening bound for `steps` chords and for the
                    // reference's own 200 samples to the unit tolerance. The tiny constant absorbs
                    // floating-point noise.
                    line.tolerance = kUnitTolerance
                                     + 0.75 * m * (1 / (steps * steps) + 1 / (200.0 * 200.0))
                                     + 1e-9;
                    // Samples the cubic Bernstein form at 201 evenly spaced parameters, both ends
                    // included.
                    for (int i = 0; i <= 200; ++i) {
                        const double t = i / 200.0, u = 1 - t;
                        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t,
                                     b3 = t * t * t;
                        line.points.append(
                            {origin.x + b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
                             origin.y + b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y});
                    }
                }
                lines.append(line);
            }
        }
    }

    const Document& _d;
    double _sx = 1, _sy = 1;
};

double segmentDistance(const Pt& p, const Pt& a, const Pt& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Projects p onto the line through a and b and clamps the parameter to the segment. A
    // zero-length segment measures the distance to a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Segments bucketed on a grid, for nearest-distance queries.
class SegmentIndex
{
public:
    struct Seg
    {
        Pt a, b;
        double tolerance;
        int tag;
    };

    explicit SegmentIndex(double cell) : _cell(cell) {}

    // Files the segment under every grid cell touched by its bounding box widened by `reach`. Any
    // segment within `reach` of a point is therefore found in that point's single cell.
    void add(const Pt& a, const Pt& b, double tolerance, int tag, double reach)
    {
        const int i = _segs.size();
        _segs.append({a, b, tolerance, tag});
        const int x0 = key(std::min(a.x, b.x) - reach), x1 = key(std::max(a.x, b.x) + reach);
        const int y0 = key(std::min(a.y, b.y) - reach), y1 = key(std::max(a.y, b.y) + reach);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                _grid[cellKey(x, y)].append(i);
    }

    // Calls f(segment, distance) for the segments bucketed with p.
    template<typename F> void near(const Pt& p, F f) const
    {
        // Looks in one cell only, so segments farther than the reach used in add may be missed;
        // that is the intended bound of the query.
        const auto it = _grid.constFind(cellKey(key(p.x), key(p.y)));
        if (it == _grid.constEnd())
            return;
        for (int i : *it)
            f(_segs[i], segmentDistance(p, _segs[i].a, _segs[i].b));
    }

private:
    int key(double v) const { return int(std::floor(v / _cell)); }
    // Packs both cell indices into 64 bits; negative indices wrap through quint32 and stay
    // distinct.
    static quint64 cellKey(int x, int y) { return quint64(quint32(x)) << 32 | quint32(y); }

    double _cell;
    QVector<Seg> _segs;
    QHash<quint64, QVector<int>> _grid;
};

QString fmt(const Pt& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x).arg(p.y);
}

} // namespace

QVector<QPointF> pointsOutsideWindows(const HpglResult& result, double tolerance)
{
    QVector<QPointF> outside;
    // Without any window the check is vacuous and nothing is reported.
    if (result.windows.isEmpty())
        return outside;
    for (const HpglPolyline& line : result.polylines) {
        // Relative and unanchored polylines have no absolute position to test against the windows.
        if (!line.anchored || line.relative)
            continue;
        for (const QPointF& p : line.points) {
            const bool inside = std::any_of(result.windows.cbegin(), result.windows.cend(),
                                            [&](const HpglWindow& w) {
                                                return w.contains(p, tolerance);
                                            });
            if (!inside)
                outside.append(p);
        }
    }
    return outside;
}

bool layoutFits(const Document& d)
{
    // A layout with registration marks found is never treated as fitting, so checkStream skips its
    // on-material check for such jobs.
    if (d._usePassermarks && d._passerFound)
        return false;
    if (d.CopiesExceedMaterial())
        return false;
    const bool rotated = d._rotation == 1 || d._rotation == 2;
    const double g = d._grid ? d._gridDistance : 0.0;
    int rows = d._copiesVert;
    if (d._autoPlacement) {
        double available = double(d._materialWidth) - d._jobWidth - 2 * g;
        if (d._location == 0)
            available -= d._positionRight;
        const double pitch = double(d._jobWidth) + d._horzDistance + 2 * g;
        const int n = pitch > 0 ? std::max(1, int(std::floor(available / pitch)) + 1) : 1;
        // Same copies-per-row count as the Reference constructor, so rows here match the rows of
        // the expected layout.
        rows = d._copiesCount / n + 1;
    }
    const double along = rotated ? d._jobWidth : d._jobHeight;
    const double length = rows * (along + 2 * g) + (rows - 1) * d._vertDistance;
    double startY = d._location == 0 || d._location == 3 ? d._positionBottom : 0;
    // The rows' total length along, plus the start offset and the extra offset, must not exceed
    // the material's height.
    return startY + d._oneShotYOffset + length <= d._materialHeight;
}

QStringList checkStream(Document& d, bool escapeSettings, QList<QByteArray>* blocksOut,
                        HpglResult* resultOut)
{
    QStringList failures;
    const bool fits = layoutFits(d);
    const double oneShot = d._oneShotYOffset;

    // One job generation: snapshots the block states, finishes the pipe and drains it in pops of
    // up to 10,000,000 bytes. It then checks that the drained text equals the blocks joined in
    // order and returns the drained text.
    const auto run = [&](QList<QByteArray>* blocks, QVector<Pipe::BlockState>* states) {
        Pipe pipe;
        pipe.escapeSettings = escapeSettings;
        d.GenerateJob(&pipe);
        *states = pipe.snapshot();
        pipe.setFinished();
        QByteArray all;
        while (!(pipe.isFinished() && pipe.isEmpty()))
            pipe.pop(&all, 10000000);
        for (const Pipe::BlockState& s : *states)
            blocks->append(s.bytes);
        if (!pipe.isStarted() || !pipe.isEmpty())
            failures << QStringLiteral("pipe not started or not empty after the drain");
        QByteArray joined;
        for (const QByteArray& b : *blocks)
            joined += b;
        if (all != joined)
            failures << QStringLiteral("drained text differs from the blocks");
        return all;
    };

    QList<QByteArray> blocks;
    QVector<Pipe::BlockState> states;
    const QByteArray first = run(&blocks, &states);

    // 1. parses
    const HpglResult r = HpglReader::read(blocks);
    for (const HpglError& e : r.errors)
        failures << QStringLiteral("parse error at %1: %2").arg(e.offset).arg(e.message);
    // 2. no cut from an unknown position
    if (r.cutsAtUnknownPosition > 0)
        failures << QStringLiteral("%1 cuts from an unknown position").arg(r.cutsAtUnknownPosition);
    // 3. after every pause block, the first coordinate-carrying move is a pen-up travel
    for (int b = 0; b < states.size(); ++b) {
        if (!states[b].pause)
            continue;
        // Only the first move in any later block is checked; the break stops after it whether it
        // passed or not.
        for (const HpglMove& m : r.moves) {
            if (m.block <= b)
                continue;
            if (m.mnemonic != "PU")
                failures << QStringLiteral("block %1 after a pause starts with %2")
                                .arg(m.block)
                                .arg(QString::fromLatin1(m.mnemonic));
            break;
        }
    }
    // 4. exactly one closing block, the last one
    int closing = 0;
    for (const Pipe::BlockState& s : states)
        closing += s.segment == -1 ? 1 : 0;
    // The closing block is the one with segment -1; exactly one must exist and it must be the last
    // state.
    if (states.isEmpty() || closing != 1 || states.last().segment != -1)
        failures << QStringLiteral("closing block missing, repeated or not last");
    else if (!first.endsWith(states.last().bytes))
        failures << QStringLiteral("text does not end with the closing block");
    // 5. pairs on the material for layouts that fit
    if (fits) {
        // An overcut widens the low bound by its distance in units plus one. Example: 0.5 mm gives
        // trunc(20) + 1 = 21, so the lowest allowed coordinate becomes -20.
        const double extra = d._overcut ? std::trunc(40 * d._overcutDistance) + 1 : 0;
        const double lowY = 1 - extra, lowX = 1 - extra;
        const double highY = 40.0 * d._materialHeight - 1, highX = 40.0 * d._materialWidth - 1;
        // The park in the closing block may pass the job by the extra space; it is left out.
        for (const HpglMove& m : r.moves) {
            // Unknown positions and relative moves carry no absolute pair. The last block is the
            // closing one, whose park is exempt.
            if (!m.known || m.mnemonic == "PR" || m.block == states.size() - 1)
                continue;
            // The first number runs along, tested against the height, and the second across,
            // tested against the width. Only the first offending pair is reported.
            if (m.units.x() < lowY || m.units.x() > highY || m.units.y() < lowX
                || m.units.y() > highX) {
                failures << QStringLiteral("pair %1,%2 off the material in block %3")
                                .arg(m.units.x())
                                .arg(m.units.y())
                                .arg(m.block);
                break;
            }
        }
    }
    // 6. with input windows, every knife-down point lies in one of them. An overcut may pass
    // the job by its distance (and a unit of rounding); without registration marks a cut before
    // the material's edge across is lost whatever the windows, and is left out.
    const bool marks = d._usePassermarks && d._passerFound;
    const double overcutReach = d._overcut ? d._overcutDistance + 1 / 40.0 : 0.0;
    QVector<QPointF> outside;
    for (const QPointF& p : pointsOutsideWindows(r, overcutReach))
        if (marks || p.x() >= 0)
            outside.append(p);
    if (!outside.isEmpty())
        failures << QStringLiteral("%1 knife-down points outside every window, the first %2")
                        .arg(outside.size())
                        .arg(fmt({outside.first().x(), outside.first().y()}));
    // 7. a second run on an equal document gives the same bytes
    d._oneShotYOffset = oneShot;
    QList<QByteArray> again;
    QVector<Pipe::BlockState> againStates;
    if (run(&again, &againStates) != first)
        failures << QStringLiteral("a second run gave other bytes");

    // Blocks and parse result come from the first run, not the repeat run.
    if (blocksOut)
        *blocksOut = blocks;
    if (resultOut)
        *resultOut = r;
    return failures;
}

QStringList checkGeometry(const Document& d, const HpglResult& result, double oneShotYOffset)
{
    QStringList failures;
    const Reference ref(d, oneShotYOffset);
    const double overcut = d._overcut ? d._overcutDistance : 0.0;

    double maxTolerance = kUnitTolerance;
    for (const RefLine& line : ref.lines)
        maxTolerance = std::max(maxTolerance, line.tolerance);
    // Every reference segment is indexed with the largest tolerance plus the overcut, so one reach
    // covers every distance tested below. The cell is at least 1 mm.
    const double reach = maxTolerance + overcut + 1e-6;
    const double cell = std::max(1.0, 2 * reach);

    // The cut runs: absolute, anchored polylines (the relative blade stroke is left out).
    QVector<const HpglPolyline*> cuts;
    for (const HpglPolyline& line : result.polylines)
        if (line.anchored && !line.relative)
            cuts.append(&line);

    // An overcut may split or extend runs, so the count is compared only without it.
    if (!d._overcut && cuts.size() != ref.runs)
        failures << QStringLiteral("%1 knife-down runs, expected %2").arg(cuts.size()).arg(ref.runs);

    SegmentIndex refIndex(cell);
    for (const RefLine& line : ref.lines)
        for (int i = 0; i + 1 < line.points.size(); ++i)
            refIndex.add(line.points[i], line.points[i + 1], line.tolerance, 0, reach);
    for (const RefLine& line : ref.lines)
        if (line.points.size() == 1)
            refIndex.add(line.points[0], line.points[0], line.tolerance, 0, reach);

    // Every cut vertex near the reference.
    for (const HpglPolyline* line : cuts) {
        for (const QPointF& q : line->points) {
            const Pt p{q.x(), q.y()};
            bool near = false;
            // A vertex passes when any nearby reference segment is within its own tolerance plus
            // the overcut. The first vertex that fails ends the check.
            refIndex.near(p, [&](const SegmentIndex::Seg& s, double dist) {
                near = near || dist <= s.tolerance + overcut;
            });
            if (!near) {
                failures << QStringLiteral("cut vertex %1 far from the reference").arg(fmt(p));
                return failures;
            }
        }
    }

    SegmentIndex cutIndex(cell);
    for (int c = 0; c < cuts.size(); ++c) {
        const QVector<QPointF>& pts = cuts[c]->points;
        for (int i = 0; i + 1 < pts.size(); ++i)
            cutIndex.add({pts[i].x(), pts[i].y()}, {pts[i + 1].x(), pts[i + 1].y()}, 0, c, reach);
    }

    // Every reference sample near a cut; with segmentation inside a window and near a run cut
    // under a window that holds it.
    const bool segmented = d._segmentation && d._segmentHeight > 0;
    for (const RefLine& line : ref.lines) {
        for (const Pt& p : line.points) {
            bool near = false, nearWindowed = false, inWindow = false;
            if (segmented)
                for (const HpglWindow& w : result.windows)
                    inWindow = inWindow || w.contains(QPointF(p.x, p.y), line.tolerance);
            // Here the overcut is not added: each reference sample must lie within its stroke's
            // tolerance of some cut segment.
            cutIndex.near(p, [&](const SegmentIndex::Seg& s, double dist) {
                if (dist > line.tolerance)
                    return;
                near = true;
                const HpglPolyline* cut = cuts[s.tag];
                if (cut->windowed && cut->window.contains(QPointF(p.x, p.y), line.tolerance))
                    nearWindowed = true;
            });
            if (!near) {
                // Brute-force search over all cuts, only to report the nearest distance in the
                // failure message.
                double best = 1e300;
                for (const HpglPolyline* cut : cuts)
                    for (int i = 0; i + 1 < cut->points.size(); ++i)
                        best = std::min(best, segmentDistance(
                                                  p, {cut->points[i].x(), cut->points[i].y()},
                                                  {cut->points[i + 1].x(), cut->points[i + 1].y()}));
                failures << QStringLiteral("reference point %1 not cut (nearest cut %2 mm, "
                                           "tolerance %3 mm)")
                                .arg(fmt(p))
                                .arg(best)
                                .arg(line.tolerance);
                return failures;
            }
            // With segmentation, a sample must also lie in some window and be matched by a cut
            // whose own window holds it.
            if (segmented && (!inWindow || !nearWindowed)) {
                failures << QStringLiteral("reference point %1 not cut inside a window").arg(fmt(p));
                return failures;
            }
        }
    }
    return failures;
}

} // namespace jobcheck
