#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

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
    // Width of `count` columns (or length of `count` rows) of `extent` each, with their frames
    // and the gaps between them.
    double span(int count, double extent, double gap) const;
    // Rows in which at least one copy is visited.
    int filledRows() const;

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

// What the width check counts: `columns` copies of `extentAcross` each with their frames and
// gaps, plus the right offset. The copies fit while this stays below the material width.
double occupiedWidth(const Document& document, const JobLayout& layout, int columns,
                     double extentAcross);
// The copies across take the material's whole width or more: the width check.
bool copiesExceedWidth(const Document& document, const JobLayout& layout);
// How far the copies reach along the material: the start offset and every row that holds a copy.
double occupiedLength(const Document& document, const JobLayout& layout);

// The job width that fits the job to the material: the largest scale at which one copy's extent
// across leaves the copies across within the width the width check counts (under automatic
// placement the first column) and its extent along, with its frame and the start offset along,
// stays within the material height (the length check's count for one copy), applied to the
// natural width and truncated to whole millimetres. Rotation decides which natural size runs
// across. Under automatic placement, where the placement puts more columns across at that width
// than fit, the widest smaller width at which its columns fit. Empty when the artwork has no
// extent on either axis.
std::optional<int> materialFitJobWidth(const Document& document);
