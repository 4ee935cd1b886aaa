/*
 * Maps the job's copy layout to widget pixels. The constructor caches the job layout, both pitches
 * and the framed cell size. The position helpers measure each column or row back from the right
 * and bottom edges. cell() joins them into a PreviewCell; forEachCell visits every copy, and
 * forEachCellIn first narrows the indices with visibleRange. Positions stay in qint64 and are
 * clamped to ±kFar or to the int range before they become int.
 */
#include "app/previewlayout.h"

#include "model/checkedint.h"
#include "model/document.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// 2^28 pixels lies far beyond any widget and still leaves room for two such values to be added or
// subtracted in an int.
constexpr qint64 kFar = qint64(1) << 28;

int flooredSaturated(double v)
{
    return truncToIntSaturated(std::floor(v));
}

// Used by jobRect, whose corners may lie anywhere in qint64 but must fit QRect's int.
int clampInt(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

} // namespace

QRect farClampedRect(qint64 x, qint64 y, qint64 w, qint64 h)
{
    const auto clamp = [](qint64 v) { return int(std::clamp(v, -kFar, kFar)); };
    const int x1 = clamp(x), y1 = clamp(y);
    // Both corners are clamped before the size is taken, so a cell far to one side keeps its near
    // edge exact and gets a width that still fits an int.
    return QRect(x1, y1, clamp(x + w) - x1, clamp(y + h) - y1);
}

PreviewLayout::PreviewLayout(const Document& document, double zoom, int left, int top, int right,
                             int bottom)
    : _job(computeJobLayout(document)), _zoom(zoom), _left(left), _top(top), _right(right),
      _bottom(bottom)
{
    _horzPitch = _job.columnPitch(document._horzDistance);
    _vertPitch = _job.rowPitch(document._vertDistance);
    const double g = _job.frameDistance;
    // The artwork plus a frame margin on each side. For example, cellAcross 50 and frameDistance 2
    // at zoom 3 give (50 + 4) × 3 = 162 pixels.
    _cw = truncToIntSaturated((_job.cellAcross + 2 * g) * zoom);
    _ch = truncToIntSaturated((_job.cellAlong + 2 * g) * zoom);
}

qint64 PreviewLayout::cellX(int column) const
{
    const double x = _job.startX + column * _horzPitch;
    // The cell's far edge, with the artwork and both margins, is subtracted from the right edge.
    // With a positive pitch, a higher column therefore gets a smaller x.
    return truncToIntSaturated(_right - (x + _job.cellAcross + 2 * _job.frameDistance) * _zoom);
}

qint64 PreviewLayout::cellY(int row) const
{
    const double y = _job.startY + row * _vertPitch;
    return truncToIntSaturated(_bottom - (y + _job.cellAlong + 2 * _job.frameDistance) * _zoom);
}

qint64 PreviewLayout::artworkX(int column) const
{
    const double x = _job.startX + column * _horzPitch;
    // Only one margin is added here, so the stamp lies one frame distance inside the cell.
    // Flooring moves a negative place down to the lower pixel, not toward zero.
    return qint64(flooredSaturated(_right - (x + _job.cellAcross + _job.frameDistance) * _zoom));
}

qint64 PreviewLayout::artworkY(int row) const
{
    const double y = _job.startY + row * _vertPitch;
    return qint64(flooredSaturated(_bottom - (y + _job.cellAlong + _job.frameDistance) * _zoom));
}

PreviewCell PreviewLayout::cell(int column, int row) const
{
    PreviewCell c;
    c.column = column;
    c.row = row;
    c.frame = farClampedRect(cellX(column), cellY(row), _cw, _ch);
    c.stamp = QPoint(int(std::clamp(artworkX(column), -kFar, kFar)),
                     int(std::clamp(artworkY(row), -kFar, kFar)));
    return c;
}

void PreviewLayout::forEachCell(const std::function<void(const PreviewCell&)>& visit) const
{
    _job.forEachCopy([&](int c, int r) { visit(cell(c, r)); });
}

void PreviewLayout::visibleRange(qint64 (PreviewLayout::*position)(int) const, qint64 size,
                                 int count, double pitch, int from, int to, int* first,
                                 int* last) const
{
    *first = 0;
    *last = -1;
    // Empty input leaves first 0 and last -1, so the caller's loop over first..last does not run.
    if (count <= 0)
        return;
    // A cell drawn at p with size s inks p .. p + s.
    const auto touches = [&](int i) {
        const qint64 p = (this->*position)(i);
        return p <= to && p + size >= from;
    };
    const double step = pitch * _zoom;
    // A zero, tiny or non-finite step gives every index about the same position, so index 0 alone
    // decides whether all of them touch or none does.
    if (!std::isfinite(step) || std::abs(step) < 1e-9) {
        if (touches(0))
            *last = count - 1;
        return;
    }
    // p(i) is about p(0) - i x step; solve p <= to + 1 and p + size >= from - 1 for i.
    const double p0 = double((this->*position)(0));
    // b1 and b2 are the fractional indices at which the cell crosses each edge of the area. For
    // example, p0 1000, step 100, from 0, to 499 and size 162 give b1 = 5 and b2 = 11.63, so
    // indices 4..13 are tested.
    const double b1 = (p0 - (to + 1.0)) / step;
    const double b2 = (p0 + double(size) - (from - 1.0)) / step;
    // One extra index on either side absorbs the truncation of each position. The loop below then
    // decides each candidate exactly with touches.
    const double lo = std::floor(std::min(b1, b2)) - 1;
    const double hi = std::ceil(std::max(b1, b2)) + 1;
    // lo may clamp to count, one past hi's upper clamp; the loop then runs zero times.
    const int a = int(std::clamp(lo, 0.0, double(count)));
    const int b = int(std::clamp(hi, -1.0, double(count - 1)));
    int f = -1;
    int l = -2;
    for (int i = a; i <= b; ++i) {
        if (!touches(i))
            continue;
        if (f < 0)
            f = i;
        l = i;
    }
    if (f >= 0) {
        *first = f;
        *last = l;
    }
}

void PreviewLayout::forEachCellIn(const QRect& area,
                                  const std::function<void(const PreviewCell&)>& visit) const
{
    const qint64 count = copyCount();
    if (count <= 0)
        return;
    const int columns = _job.columns;
    // Only rows that hold a copy. For example, 7 copies in 3 columns give (7 - 1) / 3 + 1 = 3
    // rows, however many rows the job has.
    const int rows = int(std::min<qint64>(_job.rows, (count - 1) / columns + 1));
    int c0, c1, r0, r1;
    visibleRange(&PreviewLayout::cellX, _cw, columns, _horzPitch, area.left(), area.right(), &c0,
                 &c1);
    visibleRange(&PreviewLayout::cellY, _ch, rows, _vertPitch, area.top(), area.bottom(), &r0,
                 &r1);
    for (int r = r0; r <= r1; ++r) {
        // The last row may be partial. With 7 copies in 3 columns, row 2 holds 7 - 6 = 1 copy, so
        // only column 0 is visited there.
        const qint64 inRow = std::min<qint64>(columns, count - qint64(r) * columns);
        const int last = int(std::min<qint64>(c1, inRow - 1));
        for (int c = c0; c <= last; ++c)
            visit(cell(c, r));
    }
}

QRect PreviewLayout::jobRect() const
{
    qint64 minX = _right, minY = _bottom, maxX = _left, maxY = _top;
    const qint64 count = copyCount();
    if (count > 0) {
        // Positions run monotonically with the index: the extremes lie at the first and the
        // last column and row visited. Row 0 holds every column visited.
        const int lastColumn = int(std::min<qint64>(_job.columns, count) - 1);
        // The row of the final copy. For example, copy index 6 of 7 in 3 columns lies in row 2.
        const int lastRow = int((count - 1) / _job.columns);
        for (const qint64 x : {cellX(0), cellX(lastColumn)}) {
            minX = std::min(minX, x);
            // x + _cw is one past the cell's last pixel; the -1 in the return turns it back into
            // QRect's inclusive corner.
            maxX = std::max(maxX, x + _cw);
        }
        for (const qint64 y : {cellY(0), cellY(lastRow)}) {
            minY = std::min(minY, y);
            maxY = std::max(maxY, y + _ch);
        }
    }
    return QRect(QPoint(clampInt(minX), clampInt(minY)), QPoint(clampInt(maxX - 1), clampInt(maxY - 1)));
}
