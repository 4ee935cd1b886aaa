#pragma once

#include <QList>
#include <QtGlobal>

// Recorded cut geometry: every knife-down run of a cutting head, in absolute head
// coordinates (mm). Each record owns the records in its lists and frees them.

struct CutPoint
{
    CutPoint(double px, double py) : x(px), y(py) {}
    double x;
    double y;
};

struct CutSegment
{
    explicit CutSegment(bool line) : isLine(line) {}
    ~CutSegment() { qDeleteAll(points); }
    Q_DISABLE_COPY(CutSegment)

    bool isLine;
    // Line: the successive end points. Curve: triples of control point 1, control point 2, end.
    QList<CutPoint*> points;
};

struct CutPath
{
    CutPath() = default;
    ~CutPath()
    {
        qDeleteAll(segments);
        delete start;
    }
    Q_DISABLE_COPY(CutPath)

    QList<CutSegment*> segments;
    CutPoint* start = nullptr;  // where the knife went down
};

struct CutGroup
{
    CutGroup() = default;
    ~CutGroup() { qDeleteAll(paths); }
    Q_DISABLE_COPY(CutGroup)

    QList<CutPath*> paths;
};

struct CutPiece
{
    CutPiece() = default;
    ~CutPiece() { qDeleteAll(groups); }
    Q_DISABLE_COPY(CutPiece)

    QList<CutGroup*> groups;
};
