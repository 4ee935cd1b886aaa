// The preview's drawing: media, copies, artwork, colours, curve pieces, selection, warning,
// the bound of the job pixmap, the cut-file thumbnail and the artwork cache.

#include "app/previewlayout.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "previewjobs.h"
#include "previewrig.h"
#include "support/recordingdevice.h"
#include "support/warningguard.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

using Device = RecordingDevice;

// Collects the recorded outline rectangles drawn with the given pen style, rounded by toRect and
// in drawing order; in the copies test, plain copies get dotted frames and copies with _grid set
// get solid ones.
QVector<QRect> frames(const Device& d, Qt::PenStyle style)
{
    QVector<QRect> result;
    for (const Device::Rect& r : d.outlines()) {
        // The media outline is the one grey rectangle.
        if (r.pen.color() == QColor(100, 100, 100))
            continue;
        if (r.pen.style() == style)
            result << r.rect.toRect();
    }
    return result;
}

// Scans every pixel of the image and counts those the test accepts; an empty image gives 0.
int countPixels(const QImage& image, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

bool isRed(QRgb p)
{
    // The bounds are loose, so slightly blended or shaded red pixels still count while grey and
    // white do not.
    return qRed(p) >= 200 && qGreen(p) <= 80 && qBlue(p) <= 80;
}

// Lines drawn by renderArtwork over a w x h target.
int renderedLines(const Document& d, int w = 100, int h = 100)
{
    // The device records drawing calls instead of pixels, and the painter is ended before the
    // count is read.
    Device device(w, h);
    QPainter painter(&device);
    Preview::renderArtwork(d, &painter, w, h);
    painter.end();
    return device.lines.size();
}

} // namespace

using Setup = std::function<void(Document&)>;
// Lets a lambda that edits the Document go into a QTest data column, so each row of copies_data
// and selection_data carries its own setup.
Q_DECLARE_METATYPE(Setup)

class TestPreviewRender : public QObject
{
    Q_OBJECT

private:
    WarningGuard* _warnings = nullptr;

private slots:
    void init() { _warnings = new WarningGuard; }
    void cleanup() { finishConnectWarningCheck(_warnings); }

    void mediaPixels_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QColor>("colour");
        // The rows probe beside the media's bottom-right corner and its left edge. On the right,
        // the outline column 591 has shadow on both sides and background follows at 593, and the
        // shadow has not started at y 191. On the left, the outline at 289 has background directly
        // beside it.
        QTest::newRow("media corner") << QPoint(589, 389) << QColor(255, 255, 255);
        QTest::newRow("shadow right") << QPoint(590, 389) << QColor(192, 192, 192);
        QTest::newRow("outline right") << QPoint(591, 389) << QColor(100, 100, 100);
        QTest::newRow("shadow beyond") << QPoint(592, 389) << QColor(192, 192, 192);
        QTest::newRow("background") << QPoint(593, 389) << QColor(245, 245, 245);
        QTest::newRow("above the shadow") << QPoint(590, 191) << QColor(245, 245, 245);
        QTest::newRow("outline left") << QPoint(289, 250) << QColor(100, 100, 100);
        QTest::newRow("left of it") << QPoint(288, 250) << QColor(245, 245, 245);
    }

    void mediaPixels()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QColor, colour);
        PreviewRig rig(300, 200);
        QVERIFY(rig.show(600, 400));
        QCOMPARE(QColor(rig.image().pixel(pixel)), colour);
    }

    void copies_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QVector<QRect>>("dotted");
        QTest::addColumn<QVector<QRect>>("solid");
        QTest::addColumn<QRectF>("firstStamp");
        QTest::addColumn<QRect>("jobRect");

        // Two 100 x 50 copies fit in each row, starting at the bottom-right (490,340) and stepping
        // 110 left and 60 up; a third column would begin at x 270, left of the media's edge at
        // 290, so five copies take three rows.
        const Setup auto5 = [](Document& d) {
            d._autoPlacement = true;
            d._copiesCount = 5;
            d._horzDistance = d._vertDistance = 10;
        };
        // The stamp is 101 x 51, one pixel more than the copy so the artwork's far edges fit, and
        // the job rectangle runs from the top-left copy to the media corner (589,389).
        QTest::newRow("auto 5") << auto5
                                << QVector<QRect>{{490, 340, 100, 50}, {380, 340, 100, 50},
                                                  {490, 280, 100, 50}, {380, 280, 100, 50},
                                                  {490, 220, 100, 50}}
                                << QVector<QRect>{} << QRectF(490, 340, 101, 51)
                                << QRect(QPoint(380, 220), QPoint(589, 389));
        // With a frame distance of 5, each copy gets a solid 110 x 60 frame instead of a dotted
        // one, the step grows to 120 by 70, and the stamp sits 5 pixels inside its frame at
        // (485,335).
        QTest::newRow("auto 5, frame 5") << Setup([auto5](Document& d) {
            auto5(d);
            d._grid = true;
            d._gridDistance = 5;
        }) << QVector<QRect>{}
           << QVector<QRect>{{480, 330, 110, 60}, {360, 330, 110, 60}, {480, 260, 110, 60},
                             {360, 260, 110, 60}, {480, 190, 110, 60}}
           << QRectF(485, 335, 101, 51) << QRect(QPoint(360, 190), QPoint(589, 389));
        // With no copies the job rectangle comes out inverted, from (590,390) to (289,189), so it
        // is empty and nothing is drawn.
        QTest::newRow("auto, count 0") << Setup([](Document& d) {
            d._autoPlacement = true;
            d._copiesCount = 0;
        }) << QVector<QRect>{} << QVector<QRect>{} << QRectF() << QRect(QPoint(590, 390), QPoint(289, 189));
    }

    void copies()
    {
        QFETCH(Setup, setup);
        QFETCH(QVector<QRect>, dotted);
        QFETCH(QVector<QRect>, solid);
        QFETCH(QRectF, firstStamp);
        QFETCH(QRect, jobRect);
        PreviewRig rig(300, 200);
        previewjobs::boxJob(rig.doc, 100, 50, 300, 200);
        setup(rig.doc);
        QVERIFY(rig.show(600, 400));
        const auto d = Device::record(rig.preview);
        QCOMPARE(frames(*d, Qt::DotLine), dotted);
        QCOMPARE(frames(*d, Qt::SolidLine), solid);
        // One pixmap is drawn per copy, framed or not.
        QCOMPARE(d->pixmaps.size(), dotted.size() + solid.size());
        if (!d->pixmaps.isEmpty())
            QCOMPARE(d->pixmaps.first(), firstStamp);
        QCOMPARE(rig.preview.jobRect(), jobRect);
        if (dotted.isEmpty() && solid.isEmpty()) {
            // The empty job rectangle holds no point: a press in the middle starts no drag.
            rig.press(QPointF(450, 300));
            QVERIFY(!rig.preview.isDragging());
        }
    }

    void millionCopiesLayout()
    {
        Document d;
        previewjobs::boxJob(d, 1, 1, 300, 200);
        d._copiesHorz = d._copiesVert = 1000;
        const PreviewLayout layout(d, 1.0, 290, 190, 590, 390);
        qint64 count = 0;
        PreviewCell last;
        // forEachCell visits every cell, and the last one is column 999, row 999, so the walk ends
        // at the far corner.
        layout.forEachCell([&](const PreviewCell& cell) {
            ++count;
            last = cell;
        });
        QCOMPARE(count, qint64(1000000));
        QCOMPARE(last.column, 999);
        QCOMPARE(last.row, 999);
        // A thousand 1-pixel cells to the left of the right edge at 589 put the job's left edge at
        // 590 - 1000 = -410, far outside the view, and likewise the top edge at -610.
        QCOMPARE(layout.jobRect(), QRect(QPoint(590 - 1000, 390 - 1000), QPoint(589, 389)));
        // Only the cells in view are visited for drawing, in the same order.
        QVector<PreviewCell> shown;
        layout.forEachCellIn(QRect(0, 0, 600, 400), [&](const PreviewCell& c) { shown << c; });
        // Cells 1 pixel wide at x = 589 - c: columns 0 to 590 touch the view (x >= -1).
        QCOMPARE(shown.size(), 591 * 391);
        // The first cell shown is also the first visited, at the media's bottom-right corner, and
        // the last is column 590, row 390, the cell at (-1,-1).
        QCOMPARE(shown.first().column, 0);
        QCOMPARE(shown.first().row, 0);
        QCOMPARE(shown.last().column, 590);
        QCOMPARE(shown.last().row, 390);
    }

    void layersRemovedAfterAPaint()
    {
        PreviewRig rig(300, 200);
        previewjobs::boxJob(rig.doc, 100, 50, 300, 200);
        rig.doc._copiesHorz = 4;   // too wide: the warning shows while there are layers
        QVERIFY(rig.show(600, 400));
        // Four 100 mm copies do not fit the 300 mm media, so the warning text is drawn before the
        // clear.
        QVERIFY(!Device::record(rig.preview)->texts.isEmpty());
        const QRect before = rig.preview.jobRect();
        // After Clear the paint draws no copy frame, pixmap or warning, yet jobRect keeps the
        // rectangle it had before.
        rig.doc.Clear();
        const auto d = Device::record(rig.preview);
        QVERIFY(frames(*d, Qt::DotLine).isEmpty());
        QVERIFY(d->pixmaps.isEmpty());
        QVERIFY(d->texts.isEmpty());
        QCOMPARE(rig.preview.jobRect(), before);
    }

    void nearWhiteIsGrey_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("shown");
        // The 231 grey, close to white, is drawn as the darker 200 grey, while a colour with only
        // one channel at 230 keeps its value.
        QTest::newRow("231") << QColor(231, 231, 231) << QColor(200, 200, 200);
        QTest::newRow("230,255,255") << QColor(230, 255, 255) << QColor(230, 255, 255);
    }

    void nearWhiteIsGrey()
    {
        QFETCH(QColor, colour);
        PreviewRig rig(300, 200);
        TreeBuilder(rig.doc).layer(QStringLiteral("E")).object(colour).line(0, 10, 100, 10);
        jobfixture::setSizes(rig.doc, 100, 50, 100, 50, 100, 50);
        rig.doc._location = 1;
        QVERIFY(rig.show(600, 400));
        QTEST(QColor(rig.image().pixel(540, 350)), "shown");
    }

    void curvePieces_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("pieces");
        // Pieces grow with length, 50 for 100 mm, but the 1200 mm curve gets 500 and not the 600
        // that proportion would give, while the 1 mm curve still gets 5.
        QTest::newRow("1 mm") << 1.0 << 5;
        QTest::newRow("100 mm") << 100.0 << 50;
        QTest::newRow("1200 mm") << 1200.0 << 500;
    }

    void curvePieces()
    {
        QFETCH(double, length);
        Document d;
        // Control points on the chord: the length is the chord's.
        TreeBuilder(d).layer("E").object(Qt::black).subPath().cubic(
            {0, 0}, {length / 3, 0}, {2 * length / 3, 0}, {length, 0});
        Device device(100, 100);
        QPainter painter(&device);
        Preview::drawObject(d._layers[0]->objects()[0], false, 100, 100, 0, 0.05, 0.05, &painter);
        painter.end();
        QTEST(int(device.lines.size()), "pieces");
        // The last piece ends exactly at the curve's end point scaled by 0.05, so splitting leaves
        // no gap at the end.
        QCOMPARE(device.lines.last().line.p2(), QPointF(length * 0.05, 0));
    }

    void straightNodeIsOneIntegerLine()
    {
        Document d;
        TreeBuilder(d).layer("E").object(Qt::black).line(1.3, 2.7, 10.9, 20.2);
        Device device(100, 100);
        QPainter painter(&device);
        Preview::drawObject(d._layers[0]->objects()[0], false, 100, 100, 0, 2, 2, &painter);
        painter.end();
        QCOMPARE(device.lines.size(), 1);
        // Coordinates are scaled by the factor 2 passed here and then cut toward zero: 2.6, 5.4,
        // 21.8 and 40.4 become 2, 5, 21 and 40.
        QCOMPARE(device.lines[0].line, QLineF(2, 5, 21, 40));
    }

    void bezierWithoutPieces()
    {
        Device device(100, 100);
        QPainter painter(&device);
        // A piece count of zero or below draws no line at all.
        Preview::drawBezier({0, 0}, {1, 1}, {2, 2}, {3, 3}, &painter, 0);
        Preview::drawBezier({0, 0}, {1, 1}, {2, 2}, {3, 3}, &painter, -3);
        painter.end();
        QVERIFY(device.lines.isEmpty());
    }

    void pixmapSize_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QSize>("size");
        // The artwork's extent and one more pixel for its far edges.
        QTest::newRow("rotation 0") << 0 << QSize(201, 101);
        // Rotations 1 and 2 swap the sides of the 200 x 100 pixel artwork, while 0 and 3 keep
        // them; archAtTheFarEdges treats the same two as turned.
        QTest::newRow("rotation 1") << 1 << QSize(101, 201);
        QTest::newRow("rotation 2") << 2 << QSize(101, 201);
        QTest::newRow("rotation 3") << 3 << QSize(201, 101);
    }

    void pixmapSize()
    {
        QFETCH(int, rotation);
        PreviewRig rig(300, 200);
        previewjobs::boxJob(rig.doc, 100, 50, 300, 200);
        rig.doc._rotation = rotation;
        QVERIFY(rig.show(620, 420));
        rig.preview.fitWidth();
        QCOMPARE(rig.preview.zoom(), 2.0);
        QTEST(rig.preview.jobPixmapSize(), "size");
    }

    void selection_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("lines");

        // Two layers of a 4-line square each.
        QTest::newRow("layers") << Setup([](Document&) {}) << 8;
        // A mark layer with its own square adds no lines, so the count stays at 8.
        QTest::newRow("mark layer, cut-enabled") << Setup([](Document& d) {
            TreeBuilder(d).markLayer().object(Qt::black).rectangle(0, 0, 5, 5);
        }) << 8;
        // With layer B off, only layer A's four lines remain.
        QTest::newRow("layer off") << Setup([](Document& d) { d._layers[1]->setCutEnabled(false); })
                                   << 4;
        // In colour mode 3 the layer switch is not consulted, so both squares are still drawn with
        // layer B off.
        QTest::newRow("colours, layer off") << Setup([](Document& d) {
            d._selection = 3;
            d._layers[1]->setCutEnabled(false);
        }) << 8;
        // In mode 3, switching the first colour off removes one square's four lines.
        QTest::newRow("colours, one off") << Setup([](Document& d) {
            d._selection = 3;
            d._colors[0]->setCutEnabled(false);
        }) << 4;
        // The first entry with the UID is off, a second one with it is on: drawn once.
        QTest::newRow("colours, duplicate UID") << Setup([](Document& d) {
            d._selection = 3;
            d._colors[0]->setCutEnabled(false);
            auto* twin = new ZVObjectColor;
            twin->setUID(d._colors[0]->uid());
            twin->setCutEnabled(true);
            d._colors.append(twin);
        }) << 8;
        // With _objectChoice 1 only the selected object is drawn, here layer A's square.
        QTest::newRow("selected only") << Setup([](Document& d) {
            d._objectChoice = 1;
            d._layers[0]->objects()[0]->setIsSelected(true);
        }) << 4;
        // The selection filter also holds in colour mode: only layer B's selected square is drawn.
        QTest::newRow("selected only, colours") << Setup([](Document& d) {
            d._selection = 3;
            d._objectChoice = 1;
            d._layers[1]->objects()[0]->setIsSelected(true);
        }) << 4;
        // Mode 4, and a natural height of 0, each draw nothing.
        QTest::newRow("mode 4") << Setup([](Document& d) { d._selection = 4; }) << 0;
        QTest::newRow("natural height 0") << Setup([](Document& d) { d._naturalHeight = 0; })
                                          << 0;
    }

    void selection()
    {
        QFETCH(Setup, setup);
        Document d;
        // Both squares lie within the 30 x 10 artwork, one per layer and each in its own colour.
        TreeBuilder(d).layer("A").object(Qt::black).rectangle(0, 0, 10, 10);
        TreeBuilder(d).layer("B").object(Qt::blue).rectangle(20, 0, 30, 10);
        jobfixture::setSizes(d, 30, 10, 30, 10, 30, 10);
        setup(d);
        QTEST(renderedLines(d), "lines");
    }

    void warning()
    {
        PreviewRig rig(300, 200);
        previewjobs::boxJob(rig.doc, 100, 50, 300, 200);
        // Three 100 mm copies with two 10 mm gaps need 320 mm against the media's 300, so
        // CopiesExceedMaterial holds and the warning is drawn in red, in German when no translator
        // is installed.
        rig.doc._copiesHorz = 3;
        rig.doc._horzDistance = 10;
        QVERIFY(rig.show(600, 400));
        QVERIFY(rig.doc.CopiesExceedMaterial());
        QVERIFY(countPixels(rig.image(), isRed) >= 50);
        QVERIFY(Device::record(rig.preview)->joinedText().startsWith(
            QStringLiteral("Das Dokument ist größer")));

        // At 20 pixels wide, no red pixel is drawn.
        rig.resize(20, 400);
        QCOMPARE(countPixels(rig.image(), isRed), 0);

        // A document with the same sizes but no artwork also exceeds the media, yet shows no
        // warning.
        PreviewRig empty(300, 200);
        empty.doc._jobWidth = 100;
        empty.doc._copiesHorz = 3;
        empty.doc._horzDistance = 10;
        QVERIFY(empty.doc.CopiesExceedMaterial());
        QVERIFY(empty.show(600, 400));
        QCOMPARE(countPixels(empty.image(), isRed), 0);
    }

    // A 1000 mm job after 20 notches: the pixmap stays within the bound and still shows the
    // artwork where it belongs.
    void pixmapBound()
    {
        PreviewRig rig(1100, 1100);
        TreeBuilder(rig.doc).layer("E").object(Qt::black).rectangle(0, 0, 1000, 1000).line(
            0, 990, 1000, 990);
        jobfixture::setSizes(rig.doc, 1000, 1000, 1000, 1000, 1000, 1000);
        rig.doc._proportional = false;
        rig.doc._location = 1;
        QVERIFY(rig.show(620, 420));
        // The bound is checked after every notch, not only at the end of the zoom.
        for (int i = 0; i < 20; ++i) {
            rig.wheel(120);
            const QSize size = rig.preview.jobPixmapSize();
            QVERIFY(size.width() <= Preview::kMaxPixmapSide);
            QVERIFY(size.height() <= Preview::kMaxPixmapSide);
        }
        const double z = rig.preview.zoom();
        QVERIFY(qAbs(z - 9.646) < 0.001);
        const QImage image = rig.image();
        // The line at y 990 is 10 mm above the artwork's bottom, which the test takes at row 410,
        // so it shows 10 z pixels higher: int(410 - 96.46) = 313. Ink is sought two rows either
        // side of it, and 20 rows above it, inside the rectangle, the image must be white.
        const int row = int(410 - 10 * z);
        QCOMPARE(row, 313);
        bool ink = false;
        for (int y = row - 2; y <= row + 2; ++y)
            ink = ink || qGray(image.pixel(300, y)) < 200;
        QVERIFY(ink);
        QCOMPARE(qGray(image.pixel(300, row - 20)), 255);
    }

    void naturalSizeBelowOne()
    {
        PreviewRig rig(300, 200);
        TreeBuilder(rig.doc).layer("E").object(Qt::black).line(0, 0, 100, 0);
        // A flat line with zero among its heights still gets one dotted copy frame and a non-null
        // image.
        jobfixture::setSizes(rig.doc, 100, 0, 100, 0, 100, 1);
        QVERIFY(rig.show(600, 400));
        const auto d = Device::record(rig.preview);
        QCOMPARE(frames(*d, Qt::DotLine).size(), 1);
        QVERIFY(!rig.image().isNull());
    }

    void thumbnail_data()
    {
        QTest::addColumn<bool>("tall");
        QTest::addColumn<QSize>("size");
        // The L job is 80 x 60 mm, so 80 mm over 160 pixels is 2 per mm and over 120 pixels is
        // 1.5.
        QTest::newRow("wide") << false << QSize(160, 120);
        QTest::newRow("tall") << true << QSize(120, 160);
    }

    void thumbnail()
    {
        QFETCH(bool, tall);
        QFETCH(QSize, size);
        Document d;
        previewjobs::lJob(d, 80, 60, 300, 200);
        Preview preview;
        preview.setDocument(&d);
        const QImage image = preview.makeCutFileThumbnail(tall);
        QCOMPARE(image.size(), size);
        // The L fills the width: 2 pixels per mm across 80 mm wide, 1.5 when tall.
        const double f = tall ? 1.5 : 2.0;
        // The offsets centre the scaled L. Wide, 160 x 120 fills the image and both offsets are 0.
        // Tall, 80 x 60 becomes 120 x 90, so y0 = (160 - 90) / 2 = 35.
        const int x0 = (size.width() - int(80 * f)) / 2;
        const int y0 = (size.height() - int(60 * f)) / 2;
        int outline = 0;
        // Each outline point counts if any pixel within two pixels of it is inked, and six must
        // count.
        for (const QPointF& p : previewjobs::lShape(80, 60)) {
            bool near = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const QPoint q(x0 + int(p.x() * f) + dx, y0 + int(p.y() * f) + dy);
                    near = near || (image.rect().contains(q) && image.pixel(q) != qRgb(255, 255, 255));
                }
            outline += near ? 1 : 0;
        }
        QCOMPARE(outline, 6);
        // Its far edges are drawn: the L reaches the last row or column it is scaled to.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    ink |= QRect(x, y, 1, 1);
        // The inked box reaches the image's last column or its last row, whichever the scaled L
        // fills.
        QVERIFY(ink.right() == size.width() - 1 || ink.bottom() == size.height() - 1);
        int bottomEdge = 0, rightEdge = 0;
        for (int x = ink.left(); x <= ink.right(); ++x)
            bottomEdge += image.pixel(x, ink.bottom()) != qRgb(255, 255, 255) ? 1 : 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            rightEdge += image.pixel(ink.right(), y) != qRgb(255, 255, 255) ? 1 : 0;
        // The upright's foot is 0.4 of the width, the top bar's end 0.3 of the height.
        QVERIFY2(bottomEdge >= 0.4 * ink.width() - 2, qPrintable(QString::number(bottomEdge)));
        QVERIFY2(rightEdge >= 0.3 * ink.height() - 2, qPrintable(QString::number(rightEdge)));
        // The L's empty quarter stays white.
        for (int y = y0 + int(33 * f); y < y0 + int(58 * f); ++y)
            for (int x = x0 + int(43 * f); x < x0 + int(78 * f); ++x)
                QCOMPARE(image.pixel(x, y), qRgb(255, 255, 255));

        Document none;
        // With an empty document the thumbnail keeps its size and is all white.
        preview.setDocument(&none);
        const QImage white = preview.makeCutFileThumbnail(tall);
        QCOMPARE(white.size(), size);
        QCOMPARE(countPixels(white, [](QRgb p) { return p != qRgb(255, 255, 255); }), 0);
    }

    // Whatever the way back, the preview paints what a fresh one paints.
    void cacheMatchesAFreshRender()
    {
        PreviewRig rig(300, 200);
        previewjobs::lJob(rig.doc, 100, 50, 300, 200);
        TreeBuilder(rig.doc).layer("B").object(Qt::blue).rectangle(0, 0, 20, 20);
        rig.doc._copiesHorz = 2;
        rig.doc._horzDistance = 10;
        QVERIFY(rig.show(600, 400));
        // The other preview is first given no document and then this one, so it draws the same
        // document without any of this preview's cached state.
        const auto fresh = [&] {
            PreviewRig other(300, 200);
            other.preview.setDocument(nullptr);
            other.preview.setDocument(&rig.doc);
            other.show(600, 400);
            return other.image();
        };
        const QImage start = rig.image();
        QCOMPARE(start, fresh());

        // Each change must match a fresh render, and undoing it must bring back the first image
        // pixel for pixel.
        rig.doc.setRotation(1);
        QCOMPARE(rig.image(), fresh());
        rig.doc.setRotation(0);
        QCOMPARE(rig.image(), start);

        // Switching layer B off must drop its blue square from the image, and switching it back on
        // must restore the start image.
        rig.doc._layers[1]->setCutEnabled(false);
        rig.doc.notifyDataChanged();
        const QImage without = rig.image();
        QCOMPARE(without, fresh());
        QVERIFY(without != start);
        // The blue square of layer B is gone with its layer.
        const auto blue = [](QRgb p) { return p == qRgb(0, 0, 255); };
        QVERIFY(countPixels(start, blue) > 0);
        QCOMPARE(countPixels(without, blue), 0);
        rig.doc._layers[1]->setCutEnabled(true);
        rig.doc.notifyDataChanged();
        QCOMPARE(rig.image(), start);

        rig.doc.setJobWidth(120);
        QCOMPARE(rig.image(), fresh());
        rig.doc.setJobWidth(100);
        QCOMPARE(rig.image(), start);

        // An edit of the tree from outside is drawn after touchArtwork().
        rig.doc._layers[0]->objects()[0]->setColor(Qt::green);
        rig.doc.touchArtwork();
        rig.doc.notifyDataChanged();
        QCOMPARE(rig.image(), fresh());
        // The green object makes the image differ from the start image.
        QVERIFY(rig.image() != start);
    }

    // The artwork's far edges (x = natural width, y = natural height) fall on the column and
    // row after the target's extent, where they stay: a target one pixel larger shows them.
    void farEdgesAreDrawn()
    {
        Document d;
        TreeBuilder(d).layer("E").object(Qt::black).rectangle(0, 0, 100, 50);
        jobfixture::setSizes(d, 100, 50, 100, 50, 100, 50);
        for (const bool mirrored : {false, true}) {
            d._mirrored = mirrored;
            // The 101 x 51 image holds the far edges at column 100 and row 50, one past the 100 x
            // 50 target.
            QImage image(101, 51, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            Preview::renderArtwork(d, &painter, 100, 50);
            painter.end();
            // Columns 0 and 100 are inked top to bottom, and column 99 only at the top and bottom
            // rows; rows 0, 50 and 49 follow the same rule, and mirroring must not move the edges.
            for (int y = 0; y <= 50; ++y) {
                QVERIFY(qAlpha(image.pixel(0, y)) == 255);
                QVERIFY(qAlpha(image.pixel(100, y)) == 255);
                QVERIFY(qAlpha(image.pixel(99, y)) == 0 || y == 0 || y == 50);
            }
            for (int x = 0; x <= 100; ++x) {
                QVERIFY(qAlpha(image.pixel(x, 0)) == 255);
                QVERIFY(qAlpha(image.pixel(x, 50)) == 255);
                QVERIFY(qAlpha(image.pixel(x, 49)) == 0 || x == 0 || x == 100);
            }
            QCOMPARE(qAlpha(image.pixel(50, 25)), 0);
        }
    }

    // An arch whose control points lie beyond the artwork's far edge keeps its shape in the
    // preview: its drawn extent is its true extent within a pixel, in any turn and mirror that
    // brings the bulge to the right or bottom edge.
    void archAtTheFarEdges_data()
    {
        QTest::addColumn<QString>("bulge");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("down") << "down" << 0 << false;
        QTest::newRow("right") << "right" << 0 << false;
        QTest::newRow("left, mirrored") << "left" << 0 << true;
        QTest::newRow("up, rotation 1") << "up" << 1 << false;
        QTest::newRow("left, rotation 2") << "left" << 2 << false;
        QTest::newRow("up, rotation 3") << "up" << 3 << false;
        QTest::newRow("right, rotation 3, mirrored") << "right" << 3 << true;
    }

    void archAtTheFarEdges()
    {
        QFETCH(QString, bulge);
        QFETCH(int, rotation);
        QFETCH(bool, mirrored);
        // A 30 x 15 mm box; the arch spans it, its control points a third beyond it.
        const double w = 30, h = 15;
        QPointF p0, p1, p2, p3;
        if (bulge == QLatin1String("down"))
            p0 = {0, 0}, p1 = {0, 4 * h / 3}, p2 = {w, 4 * h / 3}, p3 = {w, 0};
        else if (bulge == QLatin1String("up"))
            p0 = {0, h}, p1 = {0, -h / 3}, p2 = {w, -h / 3}, p3 = {w, h};
        else if (bulge == QLatin1String("right"))
            p0 = {0, 0}, p1 = {4 * w / 3, 0}, p2 = {4 * w / 3, h}, p3 = {0, h};
        else
            p0 = {w, 0}, p1 = {-w / 3, 0}, p2 = {-w / 3, h}, p3 = {w, h};
        const QColor colour(0, 160, 0);
        PreviewRig rig(60, 60);
        TreeBuilder(rig.doc).layer("E").object(colour).subPath().cubic(p0, p1, p2, p3);
        // With location 0, offsets of 5 and proportions off, zoom 10 makes the 30 x 15 mm box 300
        // x 150 pixels.
        jobfixture::setSizes(rig.doc, w, h, int(w), int(h), int(w), int(h));
        rig.doc._proportional = false;
        rig.doc._location = 0;
        rig.doc._positionRight = rig.doc._positionBottom = 5;
        rig.doc._rotation = rotation;
        rig.doc._mirrored = mirrored;
        QVERIFY(rig.show(620, 620));
        rig.preview.fitWidth();
        QCOMPARE(rig.preview.zoom(), 10.0);

        const QImage image = rig.image();
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour.rgb())
                    ink |= QRect(x, y, 1, 1);
        // The copy's cell is the artwork's box (no weeding frame): drawRect inks its pixels
        // x .. x + width and y .. y + height.
        const bool turned = rotation == 1 || rotation == 2;
        const QRect cell = rig.preview.jobRect();
        const QString where = QStringLiteral("drawn %1,%2 %3x%4 in the cell %5,%6 %7x%8")
                                  .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                  .arg(cell.x()).arg(cell.y()).arg(cell.width()).arg(cell.height());
        QCOMPARE(cell.width(), turned ? 150 : 300);
        QCOMPARE(cell.height(), turned ? 300 : 150);
        QVERIFY2(qAbs(ink.left() - cell.left()) <= 1, qPrintable(where));
        QVERIFY2(qAbs(ink.top() - cell.top()) <= 1, qPrintable(where));
        // The far edges are compared with right() + 1 and bottom() + 1, the extra column and row
        // that drawRect inks; control points beyond the edge must not push the ink further out.
        QVERIFY2(qAbs(ink.right() - (cell.right() + 1)) <= 1, qPrintable(where));
        QVERIFY2(qAbs(ink.bottom() - (cell.bottom() + 1)) <= 1, qPrintable(where));
    }

    // With the English translation installed the warning and the menu speak English.
    void translation()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(ZOLVANE_PROGRAM_DIR "/Zolvane_en.qm")));
        QCoreApplication::installTranslator(&english);
        PreviewRig rig(300, 200);
        previewjobs::boxJob(rig.doc, 100, 50, 300, 200);
        rig.doc._copiesHorz = 3;
        rig.doc._horzDistance = 10;
        QVERIFY(rig.show(600, 400));
        QCOMPARE(Device::record(rig.preview)->joinedText(),
                 QStringLiteral("The document is larger than the media loaded in the plotter! "
                                "Please adjust the size of the document."));
        QStringList entries;
        // The timer is set before the event is sent, so it can fire while the menu is open, record
        // its entries and close it, which lets the send return.
        QTimer::singleShot(20, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    entries << action->text();
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 100),
                                rig.preview.mapToGlobal(QPoint(100, 100)));
        QApplication::sendEvent(&rig.preview, &event);
        // The translator is removed before the checks, so a failed comparison does not leave
        // English installed for later tests.
        QCoreApplication::removeTranslator(&english);
        // The entry with empty text sits between the size entries and Free.
        QCOMPARE(entries, QStringList({"Auto size", "Auto width", "", "Free"}));
    }
};

QTEST_MAIN(TestPreviewRender)
#include "tst_preview_render.moc"
