#pragma once

#include <QtGlobal>

#include <functional>

class Document;

// Where the copies of a job go on the material: the one layout that the job generation, the
// cut-file export, the copies check and the preview share. Lengths in millimetres; x runs
// across the material, y along it.
struct JobLayout
{
    double frameDistance = 0;     // g: the weeding frame's margin on each side of a copy
    double available = 0;         // width left for further columns beside the first copy
    int fittingColumns = 1;       // n: columns that fit across, at least 1
    int columns = 0;
    int rows = 0;
    int copyLimit = 0;            // visits stop when this many copies have been visited
    bool rotated = false;         // turned by 90 degrees
    double extentAlong = 0;       // the job's extent along the material
    double extentAcross = 0;      // and across it
    double totalLength = 0;       // L: all rows with frames and gaps
    bool segmented = false;       // cut in segments (segmentation on with a height above 0)
    double segmentHeight = 0;
    int segments = 1;
    double scaleX = 1;            // sx: job size over natural size
    double scaleY = 1;            // sy
    double totalWidth = 0;        // T: all columns with frames and gaps
    double cellAcross = 0;        // s_a: scaled artwork across
    double cellAlong = 0;         // s_l: scaled artwork along
    double startX = 0;            // start position of the job
    double startY = 0;
    bool empty = false;           // the artwork has no extent on either axis
    bool materialTooSmall = false;   // material below 1 mm on an axis: nothing can be cut

    // Distance from one copy cell's origin to the next column's and the next row's.
    double columnPitch(double horzDistance) const;
    double rowPitch(double vertDistance) const;

    // The copies are visited row by row, each row column by column, until copyLimit copies
    // have been visited: copy (c, r) is visited when c < columns, r < rows and
    // r * columns + c < copyLimit.
    qint64 copyCount() const;
    // Calls visit(column, row) for every copy in that order; rowDone(row) follows every row in
    // which a copy was visited.
    void forEachCopy(const std::function<void(int, int)>& visit,
                     const std::function<void(int)>& rowDone = {}) const;
};

JobLayout computeJobLayout(const Document& document);
