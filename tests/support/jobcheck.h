#pragma once

// Independent check of a generated job: a reference copy layout written out plainly from the
// formulas, compared with what the strict reader makes of the plotter text, and the invariants
// every stream must keep. Shares no code with output/.

#include "support/hpglreader.h"

#include <QStringList>

class Document;

namespace jobcheck {

// Runs the job for d (with escapeSettings) and checks the stream invariants: the text parses,
// no cut from an unknown position, every pause is followed by a pen-up travel, exactly one
// closing block and it is last, the drained Pipe is started, finished and empty, a second run
// gives the same bytes, for layouts that fit every pair lies on the material, and with input
// windows every knife-down point lies in one of them.
// Returns the failures (empty when all hold). blocks and result receive the run's data.
QStringList checkStream(Document& d, bool escapeSettings, QList<QByteArray>* blocks = nullptr,
                        HpglResult* result = nullptr);

// Compares the cut polylines with the reference layout of d: cut vertices near the reference,
// reference samples near the cut, the number of knife-down runs (overcut off), and with
// segmentation, samples inside a window and cut under it. oneShotYOffset is the offset the run
// started with. Returns the failures.
QStringList checkGeometry(const Document& d, const HpglResult& result, double oneShotYOffset);

// The knife-down points of the absolute cut runs that lie in none of the input windows set in
// the stream (none when no window is set). tolerance widens every window, in mm.
QVector<QPointF> pointsOutsideWindows(const HpglResult& result, double tolerance = 0);

// True when the layout fits the material: copies do not exceed it, the total length fits and
// no registration marks are used.
bool layoutFits(const Document& d);

} // namespace jobcheck
