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

double JobLayout::span(int count, double extent, double gap) const
{
    return double(count) * (extent + 2 * frameDistance) + double(count - 1) * gap;
}

int JobLayout::filledRows() const
{
    const qint64 copies = copyCount();
    if (copies == 0)
        return 0;
    return int(std::min<qint64>((copies + columns - 1) / columns, rows));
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

namespace {

// The layout of the Document with a job of jobWidth x jobHeight in place of its own.
JobLayout layoutForJobSize(const Document& d, int jobWidth, int jobHeight)
{
    JobLayout l;
    l.materialTooSmall = d._materialWidth < 1 || d._materialHeight < 1;
    l.empty = d._naturalWidth < 1 && d._naturalHeight < 1;

    const double g = d._grid ? double(d._gridDistance) : 0.0;
    l.frameDistance = g;

    // The weeding frame takes room across too, also for the first copy.
    l.available = double(d._materialWidth) - double(jobWidth) - 2 * g;
    if (d._location == 0)
        l.available -= double(d._positionRight);
    const double cellPitch = double(jobWidth) + double(d._horzDistance) + 2 * g;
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
    l.extentAlong = l.rotated ? jobWidth : jobHeight;
    l.extentAcross = l.rotated ? jobHeight : jobWidth;

    l.totalLength = l.span(l.rows, l.extentAlong, d._vertDistance);
    l.segmented = d._segmentation && d._segmentHeight > 0;
    l.segmentHeight = d._segmentHeight;
    l.segments = l.segmented
                     ? std::max(1, truncToIntSaturated(std::floor(l.totalLength / l.segmentHeight) + 1))
                     : 1;

    l.scaleX = axisScale(jobWidth, d._naturalWidth);
    l.scaleY = axisScale(jobHeight, d._naturalHeight);
    if (d._proportional) {
        // Only axes with an extent count; a straight line keeps the scale of its length axis.
        if (d._naturalWidth >= 1 && d._naturalHeight >= 1)
            l.scaleX = l.scaleY = std::min(l.scaleX, l.scaleY);
        else if (d._naturalWidth >= 1)
            l.scaleY = l.scaleX;
        else if (d._naturalHeight >= 1)
            l.scaleX = l.scaleY;
    }

    l.totalWidth = l.span(l.columns, l.extentAcross, d._horzDistance);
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

} // namespace

JobLayout computeJobLayout(const Document& d)
{
    return layoutForJobSize(d, d._jobWidth, d._jobHeight);
}

double occupiedWidth(const Document& d, const JobLayout& l, int columns, double extentAcross)
{
    return l.span(columns, extentAcross, d._horzDistance) + double(d._positionRight);
}

bool copiesExceedWidth(const Document& d, const JobLayout& l)
{
    return occupiedWidth(d, l, l.columns, l.extentAcross) >= double(d._materialWidth);
}

double occupiedLength(const Document& d, const JobLayout& l)
{
    const int rows = l.filledRows();
    return rows > 0 ? l.startY + l.span(rows, l.extentAlong, d._vertDistance) : 0.0;
}

std::optional<int> materialFitJobWidth(const Document& d)
{
    const JobLayout l = computeJobLayout(d);
    const int columns = d._autoPlacement ? 1 : std::max(1, d._copiesHorz);
    // The width check wants the occupied width below the material width; it grows by `columns`
    // per millimetre of extent across, so the widest whole extent is the next lower integer.
    const double room = double(d._materialWidth) - occupiedWidth(d, l, columns, 0.0);
    const double widestAcross = std::max(0.0, std::ceil(room / columns) - 1.0);
    // The length check wants one copy with its frame, from the start offset on, within the
    // material height.
    const double roomAlong =
        std::max(0.0, double(d._materialHeight) - (l.startY + l.span(1, 0.0, d._vertDistance)));
    const double naturalAcross = l.rotated ? d._naturalHeight : d._naturalWidth;
    const double naturalAlong = l.rotated ? d._naturalWidth : d._naturalHeight;
    // The width each limit allows, divided last so that an exact fit stays exact. An axis
    // without extent has no limit of its own; with neither there is nothing to fit.
    std::optional<double> width;
    if (naturalAcross >= 1.0)
        width = d._naturalWidth * widestAcross / naturalAcross;
    if (naturalAlong >= 1.0) {
        const double byLength = d._naturalWidth * roomAlong / naturalAlong;
        width = width ? std::min(*width, byLength) : byLength;
    }
    if (!width)
        return std::nullopt;
    const int fitted = truncToIntSaturated(*width);
    // Automatic placement counts its columns with the job width also for a turned job, and its
    // count of what fits lets the copies touch the far edge: a turned upright job, or one whose
    // height limits the fit, can so get more copies across than the width check allows. Then the
    // widest smaller width at which they pass it.
    if (d._autoPlacement) {
        for (int w = fitted; w >= 1; --w) {
            // The height setJobWidth gives a proportional job of width w.
            const int h = d._naturalWidth >= 1
                              ? std::max(1, truncToIntSaturated(double(d._naturalHeight) / d._naturalWidth * w))
                              : d._jobHeight;
            if (!copiesExceedWidth(d, layoutForJobSize(d, w, h)))
                return w;
        }
    }
    return fitted;
}
