// The preview's view: wheel zoom, resize, fit, scroll bars, rulers, first show, document
// switch and context menu.

#include "app/previewarea.h"
#include "previewjobs.h"
#include "previewrig.h"
#include "support/paintcounter.h"
#include "support/recordingdevice.h"
#include "support/warningguard.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QTimer>

class TestPreviewView : public QObject
{
    Q_OBJECT

private:
    WarningGuard* _warnings = nullptr;

private slots:
    void init() { _warnings = new WarningGuard; }
    void cleanup() { finishConnectWarningCheck(_warnings); }

    void wheel_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("scale");
        QTest::newRow("up") << 120 << 1.12;
        QTest::newRow("down") << -120 << 0.88;
    }

    void wheel()
    {
        QFETCH(int, delta);
        PreviewRig rig(300, 200);
        QVERIFY(rig.show(600, 400));
        rig.wheel(delta);
        QTEST(rig.preview.zoom(), "scale");
        QTEST(rig.horizontalRuler.scale(), "scale");
        QTEST(rig.verticalRuler.scale(), "scale");
    }

    // A step beyond the bound is refused, yet the offsets go back to 0 and all is refreshed.
    void refusedStep()
    {
        PreviewRig rig(100, 300);
        QVERIFY(rig.show(970, 400));
        rig.preview.fitWidth();
        QCOMPARE(rig.preview.zoom(), 9.5);
        rig.verticalBar.setValue(0);
        QCOMPARE(rig.verticalRuler.offset(), 2460);
        rig.wheel(120);
        QCOMPARE(rig.verticalRuler.scale(), 9.5);
        QCOMPARE(rig.verticalRuler.offset(), -10);
        QCOMPARE(rig.verticalBar.maximum(), 2470);
        QCOMPARE(rig.verticalBar.value(), 2470);
    }

    void altWheelKeepsTheZoom()
    {
        PreviewRig rig(1000, 200);
        QVERIFY(rig.show(600, 400));
        rig.horizontalBar.setValue(0);
        QCOMPARE(rig.horizontalRuler.offset(), 410);
        QTest::keyPress(&rig.preview, Qt::Key_Alt, Qt::AltModifier);
        rig.wheel(120, Qt::AltModifier);
        QCOMPARE(rig.horizontalRuler.scale(), 1.0);
        QCOMPARE(rig.horizontalRuler.offset(), -10);
        QTest::keyRelease(&rig.preview, Qt::Key_Alt);
    }

    void resizeScalesByWidth()
    {
        PreviewRig rig;
        QVERIFY(rig.show(800, 400));
        QCOMPARE(rig.preview.zoom(), 1.0);
        rig.resize(400, 400);
        QCOMPARE(rig.preview.zoom(), 0.5);
        rig.resize(400, 250);
        QCOMPARE(rig.preview.zoom(), 0.5);
    }

    // A resize to width 0 neither zeroes the zoom nor poisons the next resize.
    void resizeToZeroWidth()
    {
        PreviewRig rig;
        QVERIFY(rig.show(800, 300));
        rig.resize(400, 300);
        QCOMPARE(rig.preview.zoom(), 0.5);
        rig.resize(0, 300);
        QCOMPARE(rig.preview.zoom(), 0.5);
        rig.resize(400, 300);
        QCOMPARE(rig.preview.zoom(), 0.5);
        QVERIFY(!rig.image().isNull());
    }

    void fit()
    {
        PreviewRig rig(300, 300);
        QVERIFY(rig.show(620, 420));
        rig.preview.fitWidth();
        QCOMPARE(rig.preview.zoom(), 2.0);
        rig.preview.fitAll();
        QCOMPARE(rig.preview.zoom(), 4.0 / 3.0);
        QCOMPARE(rig.horizontalRuler.scale(), 4.0 / 3.0);
    }

    // Views of 20 pixels or less and a material without width keep the zoom.
    void fitGuards_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("materialWidth");
        QTest::addColumn<bool>("all");
        QTest::newRow("20 wide, width") << QSize(20, 400) << 300 << false;
        QTest::newRow("20 wide, all") << QSize(20, 400) << 300 << true;
        QTest::newRow("20 high, all") << QSize(620, 20) << 300 << true;
        QTest::newRow("material width 0, width") << QSize(620, 420) << 0 << false;
        QTest::newRow("material width 0, all") << QSize(620, 420) << 0 << true;
        QTest::newRow("material height 0, all") << QSize(620, 420) << -1 << true;
    }

    void fitGuards()
    {
        QFETCH(QSize, size);
        QFETCH(int, materialWidth);
        QFETCH(bool, all);
        // -1 stands for a material of width 300 and height 0.
        PreviewRig rig(materialWidth < 0 ? 300 : materialWidth, materialWidth < 0 ? 0 : 300);
        QVERIFY(rig.show(size.width(), size.height()));
        rig.wheel(120);
        const double before = rig.preview.zoom();
        PaintCounter paints(&rig.preview);
        if (all)
            rig.preview.fitAll();
        else
            rig.preview.fitWidth();
        QCOMPARE(rig.preview.zoom(), before);
        QCOMPARE(paints.count, 1);   // the refresh still runs
    }

    void scroll()
    {
        PreviewRig rig(1000, 200);
        QVERIFY(rig.show(600, 400));
        QCOMPARE(rig.horizontalBar.maximum(), 420);
        QCOMPARE(rig.horizontalBar.value(), 420);
        rig.horizontalBar.setValue(0);
        QCOMPARE(rig.horizontalRuler.offset(), 410);
        const QImage image = rig.image();
        QCOMPARE(image.pixel(10, 300), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(9, 300), qRgb(100, 100, 100));
    }

    void smallMaterialHasNoRange()
    {
        PreviewRig rig(100, 200);
        QVERIFY(rig.show(600, 400));
        QCOMPARE(rig.horizontalBar.maximum(), 0);
        QCOMPARE(rig.horizontalBar.value(), 0);
    }

    // A change of the material's size refits the scroll ranges at once: the new part can be
    // reached, and a view scrolled beyond a smaller material comes back to it.
    void materialChangeRefitsTheRanges()
    {
        PreviewRig rig(1000, 200);
        QVERIFY(rig.show(600, 400));
        rig.doc.setMaterialWidth(2000);
        QCOMPARE(rig.horizontalBar.maximum(), 2000 - 600 + 20);
        QCOMPARE(rig.horizontalBar.value(), 2000 - 600 + 20);
        rig.doc.setMaterialHeight(1000);
        QCOMPARE(rig.verticalBar.maximum(), 1000 - 400 + 20);
        QCOMPARE(rig.verticalBar.value(), 1000 - 400 + 20);
        rig.horizontalBar.setValue(0);
        QCOMPARE(rig.horizontalRuler.offset(), 1410);
        QImage image = rig.image();
        QCOMPARE(image.pixel(10, 300), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(9, 300), qRgb(100, 100, 100));

        rig.doc.setMaterialWidth(300);
        QCOMPARE(rig.horizontalBar.maximum(), 0);
        QCOMPARE(rig.horizontalRuler.offset(), -10);
        image = rig.image();
        QCOMPARE(image.pixel(589, 300), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(591, 300), qRgb(100, 100, 100));
        // The zoom stays; a wheel notch still refits as before.
        QCOMPARE(rig.preview.zoom(), 1.0);
        rig.wheel(-120);
        QCOMPARE(rig.verticalBar.maximum(), int(1000 * 0.88 - 400 + 20.0));
    }

    // Copies beyond the material's edges can be scrolled into view: left of it (a large right
    // offset) and right of it (bottom-left placement wider than the material).
    void rangeCoversTheJob_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("positionRight");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("leftAtZero");       // job rectangle's left with the bar at 0
        QTest::addColumn<int>("rulerAtMaximum");   // the ruler's offset with the bar at its maximum
        // Copy at R - 700 = -110: offsets 0 .. 120.
        QTest::newRow("left of the material") << 0 << 1 << 600 << 120 << 10 << -10;
        // Six copies of 100 + 10 from the media's left edge, 350 mm beyond its right edge:
        // offsets -350 (its right end 10 pixels in) .. -280 (the media's left edge).
        QTest::newRow("right of the material") << 2 << 6 << 0 << 70 << 10 << -360;
    }

    void rangeCoversTheJob()
    {
        QFETCH(int, location);
        QFETCH(int, copies);
        QFETCH(int, positionRight);
        PreviewRig rig(300, 200);
        previewjobs::boxJob(rig.doc, 100, 50, 300, 200);
        rig.doc._location = location;
        rig.doc._copiesHorz = copies;
        rig.doc._horzDistance = 10;
        rig.doc._positionRight = positionRight;
        QVERIFY(rig.show(600, 400));
        QTEST(rig.horizontalBar.maximum(), "maximum");
        rig.horizontalBar.setValue(0);
        QTEST(rig.preview.jobRect().left(), "leftAtZero");
        rig.horizontalBar.setValue(rig.horizontalBar.maximum());
        QTEST(rig.horizontalRuler.offset(), "rulerAtMaximum");
        // One copy at the material's corner: the range is the material's alone again.
        rig.doc.setCopiesHorz(1);
        rig.doc.setLocation(1);
        QCOMPARE(rig.horizontalBar.maximum(), 0);
        QCOMPARE(rig.preview.jobRect(), QRect(490, 340, 100, 50));
    }

    // A drag keeps the view where it is, also when the job leaves a part of the range it
    // needed; the next change after the drag refits the range.
    void dragKeepsTheView()
    {
        PreviewRig rig(300, 200);
        previewjobs::boxJob(rig.doc, 100, 50, 300, 200);
        rig.doc._location = 0;
        rig.doc._positionRight = 600;
        QVERIFY(rig.show(600, 400));
        rig.horizontalBar.setValue(0);
        QCOMPARE(rig.preview.jobRect().left(), 10);
        rig.press(QPointF(60, 365));
        QVERIFY(rig.preview.isDragging());
        rig.move(QPointF(360, 365));
        QCOMPARE(rig.doc._positionRight, 300);
        QCOMPARE(rig.horizontalRuler.offset(), 110);
        QCOMPARE(rig.preview.jobRect().left(), 310);
        rig.release(QPointF(360, 365));
        rig.doc.setPositionBottom(1);
        QCOMPARE(rig.horizontalBar.maximum(), 0);
        QCOMPARE(rig.horizontalRuler.offset(), -10);
    }

    // An arrow of a scroll bar moves the view 10 mm, a click beside the slider one view.
    void steps()
    {
        PreviewRig rig(1000, 1000);
        QVERIFY(rig.show(600, 400));
        QCOMPARE(rig.horizontalBar.singleStep(), 10);
        QCOMPARE(rig.horizontalBar.pageStep(), 580);
        QCOMPARE(rig.verticalBar.pageStep(), 380);
        rig.horizontalBar.triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(rig.horizontalRuler.offset(), 0);
        rig.verticalBar.triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(rig.verticalRuler.offset(), 370);
        rig.wheel(120);
        QCOMPARE(rig.horizontalBar.singleStep(), 11);
        rig.horizontalBar.triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(rig.horizontalRuler.offset(), 1);
    }

    void rulerZeroOnTheMediaCorner()
    {
        PreviewRig rig;
        QVERIFY(rig.show(600, 400));
        QCOMPARE(rig.horizontalRuler.offset(), -10);
        QCOMPARE(rig.verticalRuler.offset(), -10);
    }

    void firstShow()
    {
        PreviewRig rig;
        QVERIFY(rig.show(600, 400));
        QVERIFY(rig.preview.hasMouseTracking());
        QCOMPARE(rig.preview.focusPolicy(), Qt::WheelFocus);
        QCOMPARE(rig.preview.cursor().shape(), Qt::ArrowCursor);
    }

    void withoutDocument()
    {
        PreviewRig rig(300, 200, false);
        QVERIFY(rig.show(600, 400));
        rig.wheel(120);
        rig.resize(300, 400);
        rig.preview.fitWidth();
        rig.preview.fitAll();
        QCOMPARE(rig.preview.zoom(), 1.0);
        const auto recorded = RecordingDevice::record(rig.preview);
        QVERIFY(recorded->rects.isEmpty());
        QVERIFY(recorded->lines.isEmpty());
        QVERIFY(recorded->texts.isEmpty());
        QVERIFY(recorded->pixmaps.isEmpty());
    }

    void setDocumentSwitches()
    {
        PreviewRig rig;
        QVERIFY(rig.show(600, 400));
        Document second;
        rig.preview.setDocument(&second);
        PaintCounter paints(&rig.preview);
        rig.doc.notifyDataChanged();
        QCOMPARE(paints.count, 0);
        second.notifyDataChanged();
        QCOMPARE(paints.count, 1);
        QCOMPARE(rig.preview.document(), &second);
    }

    void contextMenu()
    {
        PreviewRig rig(300, 200);
        QVERIFY(rig.show(620, 420));
        QStringList entries;
        bool found = false;
        QTimer::singleShot(20, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            found = true;
            for (QAction* action : menu->actions())
                entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
            menu->setActiveAction(menu->actions().at(1));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 100),
                                rig.preview.mapToGlobal(QPoint(100, 100)));
        QApplication::sendEvent(&rig.preview, &event);
        QVERIFY(found);
        QCOMPARE(entries, QStringList({"Auto Größe", "Auto Breite", "|", "Frei"}));
        QCOMPARE(rig.preview.zoom(), 2.0);
    }

    void builtArea()
    {
        Document doc;
        doc._materialWidth = 300;
        doc._materialHeight = 200;
        QGroupBox box;
        box.resize(700, 500);
        Preview* preview = buildPreviewArea(&box, &doc);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        auto* grid = qobject_cast<QGridLayout*>(box.layout());
        QVERIFY(grid);
        QCOMPARE(grid->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(grid->spacing(), 1);
        QCOMPARE(preview->parentWidget(), &box);
        QCOMPARE(preview->document(), &doc);
        QCOMPARE(grid->itemAtPosition(1, 1)->widget(), preview);
        auto* horizontalRuler = qobject_cast<Ruler*>(grid->itemAtPosition(0, 1)->widget());
        auto* verticalRuler = qobject_cast<Ruler*>(grid->itemAtPosition(1, 0)->widget());
        auto* verticalBar = qobject_cast<QScrollBar*>(grid->itemAtPosition(1, 2)->widget());
        auto* horizontalBar = qobject_cast<QScrollBar*>(grid->itemAtPosition(2, 1)->widget());
        QVERIFY(horizontalRuler && verticalRuler && verticalBar && horizontalBar);
        QCOMPARE(verticalBar->orientation(), Qt::Vertical);
        QCOMPARE(horizontalBar->orientation(), Qt::Horizontal);
        QCOMPARE(horizontalRuler->height(), 25);
        QCOMPARE(horizontalRuler->minimumHeight(), 25);
        QCOMPARE(horizontalRuler->maximumHeight(), 25);
        QCOMPARE(verticalRuler->width(), 25);
        QCOMPARE(verticalRuler->maximumWidth(), 25);
        // The rulers share the preview's column and row: a pixel is the same on both.
        QCOMPARE(horizontalRuler->x(), preview->x());
        QCOMPARE(horizontalRuler->width(), preview->width());
        QCOMPARE(verticalRuler->y(), preview->y());
        QCOMPARE(verticalRuler->height(), preview->height());
        // Wired: a wheel notch reaches the rulers, the bars reach the preview.
        const QPointF pos(50, 50);
        QWheelEvent wheel(pos, preview->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(preview, &wheel);
        QCOMPARE(horizontalRuler->scale(), 1.12);
        QCOMPARE(verticalRuler->offset(), -10);
    }
};

QTEST_MAIN(TestPreviewView)
#include "tst_preview_view.moc"
