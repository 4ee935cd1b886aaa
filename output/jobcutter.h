#pragma once

#include "model/joblayout.h"
#include "output/objectpath.h"

#include <QHash>
#include <QUuid>
#include <QVector>

#include <functional>

class CuttingHead;
class Document;
class ZVLayer;

// The copy grid of one run of the job layout or the cut-file export: visits copy cells, cuts
// their weeding frames and feeds their objects to the head.
class JobCutter
{
public:
    JobCutter(const Document& document, const JobLayout& layout, CuttingHead& head);

    const JobLayout& layout() const { return _layout; }

    // Index of the first layer of the document that is not the registration-mark layer; the
    // frames of colour order are cut at its visits. -1 when there is none.
    int firstArtworkLayer() const { return _firstArtworkLayer; }

    // Calls visit(column, row) for the copies row by row, column by column, until the copy
    // limit is reached; only copy (0, 0) when onlyFirst. rowDone(row) follows every row in
    // which a copy was visited.
    void forEachCopy(bool onlyFirst, const std::function<void(int, int)>& visit,
                     const std::function<void(int)>& rowDone = {}) const;

    // One visit of copy cell (column, row) with the objects of layer; with a colour only the
    // objects of that colour. objectDone(k) follows each object fed, k its index in the layer.
    void visitCell(int column, int row, bool colourOrder, bool cutFrame, const ZVLayer* layer,
                   const QUuid* colour, const std::function<void(int)>& objectDone);

private:
    void restoreOvercut();
    // Indexes, in layer order, of the layer's objects that carry the colour UID; the index of
    // a layer is built on its first use and kept for the whole run.
    const QVector<int>& objectsOfColour(const ZVLayer* layer, const QUuid& colour);

    const Document& _doc;
    const JobLayout& _layout;
    CuttingHead& _head;
    NodeLengths _lengths;
    int _firstArtworkLayer = -1;
    QHash<const ZVLayer*, QHash<QUuid, QVector<int>>> _byColour;
};
