/*
 * Turns the document into plotter command blocks for the pipe. computeJobLayout decides the
 * layout, a CuttingHead collects the text and a JobCutter walks the cells; each finished block is
 * pushed to the pipe and the head's text is cleared. After the settings, the marks and the start
 * move, the job is cut layer by layer or colour by colour, each over every segment, copy and pass,
 * with an optional pausing block between them. A final block carries the end-of-job head position,
 * and both return paths call setStarted.
 */
#include "model/document.h"
#include "model/joblayout.h"
#include "model/zvlayer.h"
#include "model/zvobjectcolor.h"
#include "output/cuttinghead.h"
#include "output/jobcutter.h"
#include "output/pipe.h"
#include "platform/logging.h"

#include <algorithm>
#include <cmath>

namespace {

// Pushes the head's text as one block.
void pushBlock(Pipe* pipe, CuttingHead& head, bool pause, int segment, int v1, int v2, int v3,
               int v4)
{
    // finishCommands appends "PU;", so every block ends knife up; clearing afterwards starts the
    // next block empty.
    pipe->push(head.finishCommands(), pause, segment, v1, v2, v3, v4);
    head.clearCommands();
}

} // namespace

QString Document::GenerateJob(Pipe* pipe)
{
    const JobLayout l = computeJobLayout(*this);
    if (l.materialTooSmall) {
        // Nothing to cut on; a waiting sender still learns that generation is over.
        pipe->setStarted();
        return tr("Die Materialgröße muss in beiden Richtungen mindestens 1 mm betragen.");
    }

    CuttingHead head;
    head.setMediaWidth(_materialWidth);
    head.setMediaHeight(_materialHeight);
    head.reset();
    if (_stopBetweenLayers)
        pipe->setStopBetweenLayers();

    JobCutter cutter(*this, l, head);
    const bool marks = _usePassermarks && _passerFound && !l.empty;

    // Reset again once the cutter is built, so the job starts at (0, 0) with one origin and a new
    // recorded piece.
    head.reset();
    head.setOvercut(_overcut, _overcutAngle, _overcutDistance);
    if (marks) {
        // Without escape settings the force 0 keeps setPassermarkenInfo from writing a force.
        const int force = pipe->escapeSettings ? _force : 0;
        // In a rotated layout the x and y mark distances swap, and so do the segment distances.
        if (l.rotated)
            head.setPassermarkenInfo(_passerYDistance, _passerXDistance, _passerMarkLength,
                                     l.columns, l.rows, _horzDistance, _passerSegmentXDistance,
                                     _passerSegmentYDistance, force);
        else
            head.setPassermarkenInfo(_passerXDistance, _passerYDistance, _passerMarkLength,
                                     l.columns, l.rows, _horzDistance, _passerSegmentYDistance,
                                     _passerSegmentXDistance, force);
    }
    // With plotter settings in use no init text is sent. Quality 0 picks acceleration 0.2 and any
    // other value 0.7; the tool offset is the blade offset plus its correction.
    if (!_usePlotterSettings)
        head.init(_speed, _force, _quality == 0 ? 0.2 : 0.7, _bladeOffset + _offsetCorrection,
                  pipe->escapeSettings, _bladeInitRequest);
    head.penUp();
    qCDebug(lcOutput).noquote()
        << QStringLiteral("Thikness %1 OffsetY %2 XKorrektur: %3 YKorrektur: %4")
               .arg(_passerThickness)
               .arg(_passerYLength)
               .arg(_passerXCorrection)
               .arg(_passerYCorrection);

    // The start move places the job origin, where the cut of the job begins (the frame, or the
    // artwork when there is no frame). With the marks it is the mark origin, and the one-shot
    // offset is ignored.
    const double offset = marks ? 0.0 : _oneShotYOffset;
    const double originX = marks ? 0.5 * _passerThickness + _passerXCorrection : l.startX;
    const double feedStart = marks ? _passerYLength + _passerYCorrection : l.startY;
    head.lineTo(originX, feedStart + offset);
    Q_ASSERT(marks || (std::isfinite(originX) && std::isfinite(feedStart + offset)));
    // The start point becomes the top origin, so every later lineTo and curveTo is relative to it.
    head.pushPosition();

    // The segment windows cover the job from its origin on, so that no cut lies outside all of
    // them; across they span the material, and with the marks also an origin before its edge.
    const double windowX = marks ? std::min(0.0, originX) : 0.0;
    const auto window = [&](int s) {
        if (!l.segmented)
            return;
        // The last window is 1 mm taller, so a cut ending exactly on the far edge still falls
        // inside. Segment height 300 and 3 segments give windows 0, 300 and 600 past the feed
        // start, the last 301 high.
        const double h = s == l.segments - 1 ? l.segmentHeight + 1 : l.segmentHeight;
        head.setInputWindow(windowX, s * l.segmentHeight + feedStart + offset,
                            _materialWidth - windowX, h);
    };

    // Selection 2 cuts per layer, skipping mark layers and layers not enabled for cutting.
    if (!l.empty && _selection == 2) {
        int previous = -1;
        for (int i = 0; i < _layers.size(); ++i) {
            const ZVLayer* layer = _layers[i];
            if (layer->isMarkLayer() || !layer->cutEnabled())
                continue;
            // With stops on, each layer after the first is preceded by a return to the start and a
            // pausing block carrying the previous and next layer index.
            if (_stopBetweenLayers && previous >= 0) {
                head.moveToStartPosition(0);
                pushBlock(pipe, head, true, previous, i, -1, -1, -1);
            }
            // The frame is cut with the first cut layer only, unless stops separate the layers, in
            // which case each layer cuts it again.
            const bool cutFrame = previous < 0 || _stopBetweenLayers;
            for (int s = 0; s < l.segments; ++s) {
                window(s);
                cutter.forEachCopy(marks, [&](int c, int r) {
                    for (int pass = 0; pass < _passes; ++pass)
                        cutter.visitCell(c, r, false, cutFrame, layer, nullptr, [&](int k) {
                            pushBlock(pipe, head, false, i, i, c, r, k);
                        });
                });
            }
            previous = i;
        }
    } else if (!l.empty && _selection == 3) {
        // Selection 3 cuts per enabled colour, visiting every non-mark layer and passing the
        // colour UID to the cutter.
        int previous = -1;
        for (int j = 0; j < _colors.size(); ++j) {
            const ZVObjectColor* colour = _colors[j];
            if (!colour->cutEnabled())
                continue;
            if (_stopBetweenLayers && previous >= 0) {
                head.penUp();
                head.moveToStartPosition(0);
                pushBlock(pipe, head, true, previous, j, -1, -1, -1);
            }
            const bool framesInThisColour = previous < 0 || _stopBetweenLayers;
            const QUuid uid = colour->uid();
            for (int s = 0; s < l.segments; ++s) {
                window(s);
                cutter.forEachCopy(marks, [&](int c, int r) {
                    for (int li = 0; li < _layers.size(); ++li) {
                        const ZVLayer* layer = _layers[li];
                        if (layer->isMarkLayer())
                            continue;
                        // Within a colour, the frame goes only with the first artwork layer, and
                        // only when this colour is to cut it.
                        const bool cutFrame =
                            framesInThisColour && li == cutter.firstArtworkLayer();
                        for (int pass = 0; pass < _passes; ++pass)
                            cutter.visitCell(c, r, true, cutFrame, layer, &uid, [&](int k) {
                                pushBlock(pipe, head, false, j, li, c, r, k);
                            });
                    }
                });
            }
            previous = j;
        }
    }

    // Ends any run still down before the final travel.
    head.penUp();
    // Values other than 0 to 2 leave the head where the job ended.
    switch (_finalHeadPosition) {
    case 0:
        head.moveToStartPosition(_extraspace);
        break;
    case 1:
        head.moveBehindJob(_extraspace);
        break;
    case 2:
        head.moveLeftBesideJob(_extraspace);
        break;
    default:
        break;
    }
    // The window is reset only when one was set, that is for a segmented, non-empty job.
    if (l.segmented && !l.empty)
        head.resetInputWindow();
    pushBlock(pipe, head, false, -1, -1, -1, -1, -1);
    pipe->setStarted();
    // The one-shot offset applies to this one job only.
    _oneShotYOffset = 0.0;
    return QString();
}
