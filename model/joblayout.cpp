#include "model/joblayout.h"

#include "model/checkedint.h"
#include "model/document.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Scale of one axis; an axis without natural extent keeps scale 1.
double axisScale(int jobSize, int naturalSize)
{
    return naturalSize > 0 ? double(jobSize) / double(naturalSize) : 1.0;
}

} // namespace

double JobLayout::columnPitch(double horzDistance) const
{
    return cellAcross + 2 * frameDistance + horzDistance;
}

double JobLayout::rowPitch(double vertDistance) const
{
    return cellAlong + 2 * frameDistance + vertDistance;
}

qint64 JobLayout::copyCount() const
{
    if (columns <= 0 || rows <= 0 || copyLimit <= 0)
        return 0;
    return std::min(qint64(columns) * qint64(rows), qint64(copyLimit));
}

void JobLayout::forEachCopy(const std::function<void(int, int)>& visit,
                            const std::function<void(int)>& rowDone) const
{
    int visited = 0;
    for (int r = 0; r < rows; ++r) {
        int inRow = 0;
        for (int c = 0; c < columns && visited < copyLimit; ++c) {
            visit(c, r);
            ++visited;
            ++inRow;
        }
        if (inRow > 0 && rowDone)
            rowDone(r);
        if (visited >= copyLimit)
            break;
    }
}

JobLayout computeJobLayout(const Document& d)
{
    JobLayout l;
    l.materialTooSmall = d._materialWidth < 1 || d._materialHeight < 1;
    l.empty = d._naturalWidth < 1 && d._naturalHeight < 1;

    const double g = d._grid ? double(d._gridDistance) : 0.0;
    l.frameDistance = g;

    // The weeding frame takes room across too, also for the first copy.
    l.available = double(d._materialWidth) - double(d._jobWidth) - 2 * g;
    if (d._location == 0)
        l.available -= double(d._positionRight);
    const double cellPitch = double(d._jobWidth) + double(d._horzDistance) + 2 * g;
    l.fittingColumns = cellPitch > 0
                           ? std::max(1, truncToIntSaturated(std::floor(l.available / cellPitch) + 1))
                           : 1;

    if (d._autoPlacement) {
        l.copyLimit = d._copiesCount;
        l.rows = int(std::min<qint64>(qint64(d._copiesCount) / l.fittingColumns + 1,
                                      std::numeric_limits<int>::max()));
        l.columns = std::min(l.fittingColumns, d._copiesCount);
    } else {
        l.copyLimit = 9999999;
        l.rows = d._copiesVert;
        l.columns = d._copiesHorz;
    }

    l.rotated = d._rotation == 1 || d._rotation == 2;
    l.extentAlong = l.rotated ? d._jobWidth : d._jobHeight;
    l.extentAcross = l.rotated ? d._jobHeight : d._jobWidth;

    l.totalLength = double(l.rows) * (l.extentAlong + 2 * g)
                    + double(l.rows - 1) * double(d._vertDistance);
    l.segmented = d._segmentation && d._segmentHeight > 0;
    l.segmentHeight = d._segmentHeight;
    l.segments = l.segmented
                     ? std::max(1, truncToIntSaturated(std::floor(l.totalLength / l.segmentHeight) + 1))
                     : 1;

    l.scaleX = axisScale(d._jobWidth, d._naturalWidth);
    l.scaleY = axisScale(d._jobHeight, d._naturalHeight);
    if (d._proportional) {
        // Only axes with an extent count; a straight line keeps the scale of its length axis.
        if (d._naturalWidth >= 1 && d._naturalHeight >= 1)
            l.scaleX = l.scaleY = std::min(l.scaleX, l.scaleY);
        else if (d._naturalWidth >= 1)
            l.scaleY = l.scaleX;
        else if (d._naturalHeight >= 1)
            l.scaleX = l.scaleY;
    }

    l.totalWidth = double(l.columns) * (l.extentAcross + 2 * g)
                   + double(l.columns - 1) * double(d._horzDistance);
    l.cellAcross = l.rotated ? l.scaleY * d._artworkHeight : l.scaleX * d._artworkWidth;
    l.cellAlong = l.rotated ? l.scaleX * d._artworkWidth : l.scaleY * d._artworkHeight;

    switch (d._location) {
    case 0:
        l.startX = d._positionRight;
        l.startY = d._positionBottom;
        break;
    case 2:
        l.startX = double(d._materialWidth) - l.totalWidth;
        break;
    case 3:
        l.startX = (double(d._materialWidth) - l.totalWidth) * 0.5;
        l.startY = d._positionBottom;
        break;
    default:
        break;
    }
    return l;
}
