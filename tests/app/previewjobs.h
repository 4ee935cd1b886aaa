#pragma once

// Jobs for the preview tests, built with exact sizes.

#include "model/document.h"
#include "model/zvlayer.h"
#include "support/jobfixture.h"
#include "support/treebuilder.h"

#include <QColor>
#include <QPointF>
#include <QVector>

namespace previewjobs {

// An asymmetric L touching all four sides of its w x h box: the full-width foot along the top
// (y < 0.3 h) and the full-height upright on the left (x < 0.4 w). The quarter x > 0.5 w,
// y > 0.5 h stays empty.
inline QVector<QPointF> lShape(double w, double h)
{
    return {{0, 0}, {w, 0}, {w, 0.3 * h}, {0.4 * w, 0.3 * h}, {0.4 * w, h}, {0, h}};
}

// A Document holding the L as its one cut-enabled layer: natural and job size w x h (job
// jobW x jobH when given), not proportional, on the material.
inline void lJob(Document& d, int w, int h, int materialWidth, int materialHeight, int jobW = 0,
                 int jobH = 0, const QColor& colour = Qt::black)
{
    d._materialWidth = materialWidth;
    d._materialHeight = materialHeight;
    TreeBuilder(d).layer(QStringLiteral("Ebene 1")).object(colour).polyline(lShape(w, h), true);
    jobfixture::setSizes(d, w, h, w, h, jobW > 0 ? jobW : w, jobH > 0 ? jobH : h);
    d._proportional = false;
}

// A w x h rectangle outline as the job.
inline void boxJob(Document& d, int w, int h, int materialWidth, int materialHeight)
{
    d._materialWidth = materialWidth;
    d._materialHeight = materialHeight;
    TreeBuilder(d).layer(QStringLiteral("Ebene 1")).object(Qt::black).rectangle(0, 0, w, h);
    jobfixture::setSizes(d, w, h, w, h, w, h);
    d._proportional = false;
}

} // namespace previewjobs
