#pragma once

// Strict reader of plotter command text for tests. It shares no code with the program: it
// tokenises the bytes, rejects anything outside the command set the program writes, and
// replays the moves into polylines in millimetres.

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

struct HpglWindow
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // mm; x across, y along

    bool contains(const QPointF& p, double tolerance) const
    {
        return p.x() >= x0 - tolerance && p.x() <= x1 + tolerance && p.y() >= y0 - tolerance
               && p.y() <= y1 + tolerance;
    }
};

struct HpglPolyline
{
    QVector<QPointF> points;    // mm: x = second number / 40, y = first number / 40
    int block = 0;              // block in which the knife went down
    bool windowed = false;      // an input window was active
    HpglWindow window;
    bool relative = false;      // drawn in relative mode
    bool anchored = true;       // false: the position was unknown, points are relative to it
};

struct HpglMove
{
    int block = 0;
    QByteArray mnemonic;        // PU, PD, PR or PA
    bool penDown = false;       // pen state of the move
    bool known = false;         // the position after the move is known
    QPoint units;               // (first, second) after the move, when known
};

struct HpglEscape
{
    int block = 0;
    QByteArray text;            // between "ESC." and ":" (letter included)
};

struct HpglError
{
    qint64 offset = 0;          // byte offset in the concatenated stream
    QString message;
};

struct HpglResult
{
    QVector<HpglPolyline> polylines;
    QVector<QPointF> travel;            // mm, every pen-up position with coordinates
    QVector<HpglWindow> windows;        // every window set, in order
    QVector<HpglEscape> escapes;
    QVector<HpglMove> moves;            // every coordinate pair moved to
    QVector<HpglError> errors;          // parsing stops at the first one
    int cutsAtUnknownPosition = 0;      // absolute pen-down moves while the position was unknown
    bool positionKnown = false;
    QPoint finalUnits;                  // (first, second) at the end, when known
    bool windowActiveAtEnd = false;

    bool ok() const { return errors.isEmpty(); }
};

class HpglReader
{
public:
    // Reads the blocks one after the other as one stream; polylines and moves carry the index
    // of their block.
    static HpglResult read(const QList<QByteArray>& blocks);
    static HpglResult read(const QByteArray& text) { return read(QList<QByteArray>{text}); }
};
