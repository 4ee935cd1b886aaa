#pragma once

#include "model/joblayout.h"

#include <QRect>
#include <QRectF>
#include <QtGlobal>

#include <functional>

class Document;

// The rectangle (x, y, w, h) with edges far outside any widget held at 2^28 pixels, so that
// no int overflows while they stay outside.
QRect farClampedRect(qint64 x, qint64 y, qint64 w, qint64 h);

// One copy of the job on the preview, in widget pixels.
struct PreviewCell
{
    int column = 0;
    int row = 0;
    QRect frame;    // the copy's cell with its weeding-frame margins: x, y, cw, ch
    QPoint stamp;   // the pixel of the artwork's top-left corner, where the job pixmap goes
};

// The copies of the job in widget pixels, from the copy layout that the cut uses: the media's
// right edge at `right`, its bottom edge at `bottom`, the zoom in pixels per millimetre. Copy
// (c, r) lies startX + c x column pitch from the right and startY + r x row pitch from the
// bottom; each position is truncated once.
class PreviewLayout
{
public:
    PreviewLayout(const Document& document, double zoom, int left, int top, int right,
                  int bottom);

    const JobLayout& job() const { return _job; }
    qint64 copyCount() const { return _job.copyCount(); }

    PreviewCell cell(int column, int row) const;
    // Every copy, in the cut's visit order.
    void forEachCell(const std::function<void(const PreviewCell&)>& visit) const;
    // The copies whose frame touches area, in the same order; the cost follows their number,
    // not the size of the grid.
    void forEachCellIn(const QRect& area,
                       const std::function<void(const PreviewCell&)>& visit) const;
    // Bounding rectangle of every copy, grown from the empty box (right, bottom)..(left, top):
    // no copy gives (right, bottom)..(left - 1, top - 1), which contains no point.
    QRect jobRect() const;

private:
    qint64 cellX(int column) const;
    qint64 cellY(int row) const;
    // The pixel where the artwork of a column (row) begins, floored once from its exact place.
    qint64 artworkX(int column) const;
    qint64 artworkY(int row) const;
    // Indices 0..count-1 whose cell may touch [from, to] along one axis; first > last if none.
    void visibleRange(qint64 (PreviewLayout::*position)(int) const, qint64 size, int count,
                      double pitch, int from, int to, int* first, int* last) const;

    JobLayout _job;
    double _zoom;
    int _left, _top, _right, _bottom;
    double _horzPitch;    // mm from one column to the next
    double _vertPitch;
    qint64 _cw, _ch;      // cell size in pixels, frame included
};
