// Placing the job with the mouse: offsets, gaps with Alt, cursors, ruler markers, and an Alt
// state that cannot stick.

#include "previewjobs.h"
#include "previewrig.h"
#include "support/paintcounter.h"
#include "support/warningguard.h"

#include <QCursor>
#include <QFocusEvent>
#include <QSignalSpy>

#include <memory>

// Each test slot builds its own rig through rig(), so no document or preview state carries over
// from one test to the next; init and cleanup wrap every slot in a fresh WarningGuard.
class TestPreviewDrag : public QObject
{
    Q_OBJECT

private:
    // Created in init before each test and handed to finishConnectWarningCheck in cleanup; it is
    // nullptr until the first init.
    WarningGuard* _warnings = nullptr;

    // 620 x 420 at zoom 2 (920 x 620 at zoom 3): one copy of a 100 x 50 job, manual, offsets
    // 5/5, gaps 10/10, equal gaps off. Copy 0 at (400,300), 200 x 100.
    static std::unique_ptr<PreviewRig> rig(int width = 620, int height = 420)
    {
        // Returns nullptr when show fails, so every caller checks the pointer with QVERIFY before
        // it touches the rig.
        auto r = std::make_unique<PreviewRig>(300, 200);
        previewjobs::boxJob(r->doc, 100, 50, 300, 200);
        // Location 0 is the placement in which a press on the job can start a drag; notManual
        // switches to 1, and the same press then starts none.
        r->doc._location = 0;
        r->doc._positionRight = r->doc._positionBottom = 5;
        r->doc._horzDistance = r->doc._vertDistance = 10;
        r->doc._sameDistance = false;
        if (!r->show(width, height))
            return nullptr;
        // fitWidth picks the zoom from the widget width: 2 for 620 and 3 for 920, as setUp and
        // stepsFromTheSnapshot check.
        r->preview.fitWidth();
        return r;
    }

    static void altDown(PreviewRig& r, QPoint at)
    {
        // Moves the real cursor onto the given widget point first, so the Alt press arrives with
        // the mouse over that point; the key press alone, with no button down, already switches
        // the preview to the gap drag.
        QCursor::setPos(r.preview.mapToGlobal(at));
        QTest::keyPress(&r.preview, Qt::Key_Alt, Qt::AltModifier);
    }

private slots:
    void init() { _warnings = new WarningGuard; }
    void cleanup() { finishConnectWarningCheck(_warnings); }

    void setUp()
    {
        auto r = rig();
        QVERIFY(r);
        QCOMPARE(r->preview.zoom(), 2.0);
        // A 100 x 50 job at zoom 2 is 200 x 100 pixels, and a QRect built from corner points
        // includes both, so (599,399) is its last pixel.
        QCOMPARE(r->preview.jobRect(), QRect(QPoint(400, 300), QPoint(599, 399)));
    }

    void pressOnTheBorder_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("drags");
        // Column 400 is the job's left border, and fractional press positions are rounded to a
        // whole pixel first, so 400.4 counts as the border and 400.6 as inside.
        QTest::newRow("border") << QPointF(400, 350) << false;
        QTest::newRow("400.4 rounds to the border") << QPointF(400.4, 350) << false;
        QTest::newRow("one pixel in") << QPointF(401, 350) << true;
        QTest::newRow("400.6 rounds inside") << QPointF(400.6, 350) << true;
    }

    void pressOnTheBorder()
    {
        QFETCH(QPointF, at);
        QFETCH(bool, drags);
        auto r = rig();
        QVERIFY(r);
        r->press(at);
        QCOMPARE(r->preview.isDragging(), drags);
        if (drags)
            QCOMPARE(r->preview.cursor().shape(), Qt::ClosedHandCursor);
        // A 30-pixel move to the left is 15 mm at zoom 2, so a drag takes the right offset from 5
        // to 20, while a press that started no drag leaves it at 5.
        r->move(at - QPointF(30, 0));
        QCOMPARE(r->doc.positionRight(), drags ? 20 : 5);
    }

    void notManual()
    {
        auto r = rig();
        QVERIFY(r);
        // With location 1 the job sits at (410,310), and a press inside it starts no drag; the
        // release still shows the open hand, but the next plain move over the job shows the arrow.
        r->doc.setLocation(1);
        QCOMPARE(r->preview.jobRect().topLeft(), QPoint(410, 310));
        r->press(QPointF(500, 350));
        QVERIFY(!r->preview.isDragging());
        r->release(QPointF(500, 350));
        QCOMPARE(r->preview.cursor().shape(), Qt::OpenHandCursor);
        r->move(QPointF(501, 350), Qt::NoButton);
        QCOMPARE(r->preview.cursor().shape(), Qt::ArrowCursor);
    }

    void hoverCursor()
    {
        auto r = rig();
        QVERIFY(r);
        // Hovering over the job shows the open hand, and anywhere else the arrow.
        r->move(QPointF(500, 350), Qt::NoButton);
        QCOMPARE(r->preview.cursor().shape(), Qt::OpenHandCursor);
        r->move(QPointF(100, 100), Qt::NoButton);
        QCOMPARE(r->preview.cursor().shape(), Qt::ArrowCursor);
    }

    void oneAxis()
    {
        auto r = rig();
        QVERIFY(r);
        QSignalSpy changes(&r->doc, &Document::DataChanged);
        PaintCounter paints(&r->preview);
        r->press(QPointF(500, 350));
        // 21 pixels to the left is 10.5 mm at zoom 2, and t(5 + 10.5) = 15; a move along one axis
        // changes only that offset, with one DataChanged and one repaint.
        r->move(QPointF(479, 350));
        QCOMPARE(r->doc.positionRight(), 15);
        QCOMPARE(r->doc.positionBottom(), 5);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(paints.count, 1);
        // The job follows at once: copy 0 moved 20 pixels left.
        QCOMPARE(r->preview.jobRect().left(), 380);

        r->move(QPointF(521, 350));   // t(5 - 10.5) = -5, stored as 0
        QCOMPARE(r->doc.positionRight(), 0);
    }

    void bothAxes()
    {
        auto r = rig();
        QVERIFY(r);
        QSignalSpy changes(&r->doc, &Document::DataChanged);
        PaintCounter paints(&r->preview);
        r->press(QPointF(500, 350));
        // A 21-pixel move on both axes sets both offsets to 15, and each change is signalled and
        // repainted on its own, so there are two signals and two paints.
        r->move(QPointF(479, 329));
        QCOMPARE(r->doc.positionRight(), 15);
        QCOMPARE(r->doc.positionBottom(), 15);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(paints.count, 2);
    }

    // Steps count from the snapshot: six 1-pixel moves at zoom 3 add 2 mm.
    void stepsFromTheSnapshot()
    {
        auto r = rig(920, 620);
        QVERIFY(r);
        QCOMPARE(r->preview.zoom(), 3.0);
        QCOMPARE(r->preview.jobRect().topLeft(), QPoint(595, 445));
        r->press(QPointF(700, 500));
        // Measured from the press, move i gives t(5 + i / 3): 5, 5, 6, 6, 6, 7; rounding each
        // 1-pixel step on its own would add nothing.
        for (int i = 1; i <= 6; ++i)
            r->move(QPointF(700 - i, 500));
        QCOMPARE(r->doc.positionRight(), 7);
    }

    void altWithEqualGaps()
    {
        auto r = rig();
        QVERIFY(r);
        // With equal gaps on, the 60-pixel upward move is 30 mm, and both gaps become 10 + 30 =
        // 40, although the 30-pixel horizontal move alone would give only 25; the offsets stay at
        // 5.
        r->doc._sameDistance = true;
        altDown(*r, QPoint(500, 350));
        QVERIFY(r->preview.isSpacingDrag());
        r->press(QPointF(500, 350), Qt::AltModifier);
        r->move(QPointF(470, 290), Qt::LeftButton, Qt::AltModifier);
        QCOMPARE(r->doc.horzDistance(), 40);
        QCOMPARE(r->doc.vertDistance(), 40);
        QCOMPARE(r->doc.positionRight(), 5);
        QCOMPARE(r->doc.positionBottom(), 5);
    }

    void altInTheMiddleOfADrag()
    {
        auto r = rig();
        QVERIFY(r);
        r->press(QPointF(500, 350));
        r->move(QPointF(480, 350));
        QCOMPARE(r->doc.positionRight(), 15);
        // Alt comes after 20 pixels of normal drag, so the next 20 pixels (10 mm) go to the
        // horizontal gap, 10 + 10 = 20, counted from where Alt came and not from the press, and
        // the right offset keeps its 15.
        altDown(*r, QPoint(480, 350));
        r->move(QPointF(460, 350), Qt::LeftButton, Qt::AltModifier);
        QCOMPARE(r->doc.horzDistance(), 20);
        QCOMPARE(r->doc.vertDistance(), 10);
        QCOMPARE(r->doc.positionRight(), 15);
    }

    void missedRelease()
    {
        auto r = rig();
        QVERIFY(r);
        r->press(QPointF(500, 350));
        QSignalSpy changes(&r->doc, &Document::DataChanged);
        // Moves reported with no button during a drag change nothing and end nothing; only the
        // release ends the drag and brings back the arrow outside the job.
        r->move(QPointF(450, 300), Qt::NoButton);
        r->move(QPointF(10, 10), Qt::NoButton);
        QCOMPARE(changes.count(), 0);
        QVERIFY(r->preview.isDragging());
        QCOMPARE(r->preview.cursor().shape(), Qt::ClosedHandCursor);
        r->release(QPointF(10, 10));
        QVERIFY(!r->preview.isDragging());
        QCOMPARE(r->preview.cursor().shape(), Qt::ArrowCursor);
    }

    void markersFollowTheMouse()
    {
        auto r = rig();
        QVERIFY(r);
        // The rulers' markers follow the mouse in widget pixels, both while hovering and while
        // dragging.
        r->move(QPointF(10, 20), Qt::NoButton);
        QCOMPARE(r->horizontalRuler.marker(), 10);
        QCOMPARE(r->verticalRuler.marker(), 20);
        r->press(QPointF(500, 350));
        r->move(QPointF(480, 340));
        QCOMPARE(r->horizontalRuler.marker(), 480);
        QCOMPARE(r->verticalRuler.marker(), 340);
    }

    void altWhileHovering()
    {
        auto r = rig();
        QVERIFY(r);
        QSignalSpy changes(&r->doc, &Document::DataChanged);
        // Alt over an empty spot changes no data, and a wheel notch with Alt leaves the zoom
        // alone; once Alt is released, one notch zooms from 2 to 2.24, a factor of 1.12.
        altDown(*r, QPoint(300, 200));
        QCOMPARE(changes.count(), 0);
        r->wheel(120, Qt::AltModifier);
        QCOMPARE(r->preview.zoom(), 2.0);
        QTest::keyRelease(&r->preview, Qt::Key_Alt, Qt::NoModifier);
        QVERIFY(!r->preview.isSpacingDrag());
        r->wheel(120);
        QCOMPARE(r->preview.zoom(), 2.24);
    }

    // Alt pressed and its release lost (Alt+Tab): the focus loss or the next event ends it.
    void stuckAlt_data()
    {
        QTest::addColumn<bool>("byFocus");
        QTest::newRow("focus out") << true;
        QTest::newRow("move without Alt") << false;
    }

    void stuckAlt()
    {
        QFETCH(bool, byFocus);
        auto r = rig();
        QVERIFY(r);
        altDown(*r, QPoint(300, 200));
        QVERIFY(r->preview.isSpacingDrag());
        // Either a focus loss or a move whose modifiers lack Alt clears the gap state. A normal
        // drag then moves the offset (20 pixels is 10 mm, 5 + 10 = 15), leaves the gap at 10, and
        // the wheel zooms again.
        if (byFocus) {
            QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(&r->preview, &focusOut);
        } else {
            r->move(QPointF(300, 200), Qt::NoButton);
        }
        QVERIFY(!r->preview.isSpacingDrag());
        r->press(QPointF(500, 350));
        r->move(QPointF(480, 350));
        QCOMPARE(r->doc.positionRight(), 15);
        QCOMPARE(r->doc.horzDistance(), 10);
        r->release(QPointF(480, 350));
        r->wheel(120);
        QCOMPARE(r->preview.zoom(), 2.24);
    }

    // A press with Alt reported by the event takes the gap drag even when no key event came.
    void altFromThePress()
    {
        auto r = rig();
        QVERIFY(r);
        // The Alt modifier carried by the press starts the gap drag: 20 pixels is 10 mm, so the
        // horizontal gap goes from 10 to 20 and the right offset stays at 5.
        r->press(QPointF(500, 350), Qt::AltModifier);
        QVERIFY(r->preview.isSpacingDrag());
        r->move(QPointF(480, 350), Qt::LeftButton, Qt::AltModifier);
        QCOMPARE(r->doc.horzDistance(), 20);
        QCOMPARE(r->doc.positionRight(), 5);
    }
};

QTEST_MAIN(TestPreviewDrag)
#include "tst_preview_drag.moc"
