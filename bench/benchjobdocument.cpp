/*
 * Builds the synthetic job of the job benchmarks into a Document. buildBenchmarkDocument fills one
 * layer with a 20 by 20 grid of random closed walks through TreeBuilder. It then sets the cutting
 * parameters and sizes through the job fixture, and sets the material, overcut and, when full, the
 * copy, pass and segmentation fields directly.
 */
#include "benchjobdocument.h"

#include "model/document.h"
#include "support/jobfixture.h"
#include "support/treebuilder.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

// One closed walk of 40 cubic curves and 20 lines inside the cell at (cx, cy), 100 mm wide.
void addWalk(TreeBuilder& b, QRandomGenerator& rnd, double cx, double cy)
{
    b.object(Qt::black).subPath(true);
    const QPointF start(cx + 50, cy + 50);
    QPointF p = start;
    int curves = 40, lines = 19;   // the 60th node closes the walk with a line
    const auto inside = [&](const QPointF& q) {
        return q.x() >= cx + 5 && q.x() <= cx + 95 && q.y() >= cy + 5 && q.y() <= cy + 95;
    };
    while (curves + lines > 0) {
        // Picks a curve or a line in proportion to how many of each are left, so both counts reach
        // zero together: with 40 curves and 19 lines left, a curve comes with chance 40/59.
        const bool curve = rnd.bounded(curves + lines) < curves;
        QPointF end;
        // Redraws until the end point keeps 5 mm from every edge of the cell; chords run from 5 to
        // 40 mm at any angle.
        do {
            const double chord = 5 + rnd.bounded(35.0);
            const double angle = rnd.bounded(2 * M_PI);
            end = p + QPointF(chord * std::cos(angle), chord * std::sin(angle));
        } while (!inside(end));
        if (curve) {
            // Control points sit a third of the way along the chord from each end, both shifted
            // sideways by half of that third, so every curve bulges to the same side of its chord.
            const QPointF d = (end - p) / 3;
            const QPointF n(-d.y() * 0.5, d.x() * 0.5);
            b.cubic(p, p + d + n, end - d + n, end);
            --curves;
        } else {
            b.straight(p, end);
            --lines;
        }
        p = end;
    }
    // Start is the cell's centre and p lies inside the cell's box, so this closing line stays
    // inside the cell too.
    b.straight(p, start);
}

} // namespace

void buildBenchmarkDocument(Document& d, bool full)
{
    // A fixed seed makes every build draw the same walks, so timings compare across runs.
    QRandomGenerator rnd(20261214);
    TreeBuilder b(d);
    b.layer(QStringLiteral("A"));
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
            addWalk(b, rnd, column * 100.0, row * 100.0);
    jobfixture::setCuttingParameters(d);
    jobfixture::setSizes(d, 2000, 2000, 2000, 2000, 200, 200);
    d._materialWidth = 2100;
    d._materialHeight = 10000;
    d._location = 1;
    d._overcut = true;
    d._overcutAngle = 130;
    d._overcutDistance = 0.5;
    // Without full, the copy, distance, pass and segmentation fields keep whatever the Document
    // and the fixture left in them.
    if (full) {
        d._copiesHorz = d._copiesVert = 10;
        d._horzDistance = d._vertDistance = 10;
        d._passes = 2;
        d._segmentation = true;
        d._segmentHeight = 1000;
    }
}
