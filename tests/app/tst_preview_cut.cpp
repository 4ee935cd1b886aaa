// The preview shows every copy where it is cut: the preview's cells and artwork against the
// plotter commands of the same Document.

#include "app/previewlayout.h"
#include "output/pipe.h"
#include "previewjobs.h"
#include "previewrig.h"
#include "support/hpglreader.h"
#include "support/recordingdevice.h"

#include <QMap>
#include <QSet>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Device = RecordingDevice;
using Copy = QPair<int, int>;   // (column, row)

// One row of the agreement test: the document to build, how the preview is shown, and, where
// given, the frames expected for the first cells.
struct Row
{
    QSize widget = QSize(600, 400);
    int material = 300;            // width; height 200
    int naturalW = 100, naturalH = 50;
    double artworkW = 0, artworkH = 0;   // 0: the natural size
    int jobW = 0, jobH = 0;        // 0: the natural size
    std::function<void(Document&)> setup;
    QString file;                  // a job file instead of the L
    int wheel = 0;                 // notches before the check
    bool fitWidth = false;
    QVector<QRect> frames;         // expected frames of the first copies, when given
    QVector<int> cellX;            // expected x of the first cells, when given
    int copy = -1;                 // with copyFrame: the frame of this copy in visit order
    QRect copyFrame;
};

// Copy (c, r) of every object block, and the polylines of each copy.
struct Cut
{
    // Keyed by (column, row), taken from the block values of each polyline.
    QMap<Copy, QVector<HpglPolyline>> polylines;
};

Cut cutOf(Document& d)
{
    // Escaped settings are turned off, so the blocks hold only the job's own commands.
    Pipe pipe;
    pipe.escapeSettings = false;
    d.GenerateJob(&pipe);
    const QVector<Pipe::BlockState> blocks = pipe.snapshot();
    QList<QByteArray> bytes;
    for (const Pipe::BlockState& b : blocks)
        bytes << b.bytes;
    // The HPGL of all blocks is read at once. Each polyline records the block it came from.
    const HpglResult result = HpglReader::read(bytes);
    Cut cut;
    // An unreadable job gives an empty Cut, which then differs from any non-empty set of cells.
    if (!result.ok())
        return cut;
    for (const HpglPolyline& p : result.polylines) {
        const Pipe::BlockState& b = blocks.at(p.block);
        if (b.values[1] < 0 || b.values[3] < 0)
            continue;   // not an object block
        cut.polylines[Copy(b.values[1], b.values[2])] << p;
    }
    return cut;
}

// Distance of position p from the span k .. k + 1 of pixel k.
double fromPixel(double p, int k)
{
    // For example, p = 10.3 and k = 10 give 0; p = 12 gives 1; p = 9.5 gives 0.5.
    return p < k ? k - p : (p > k + 1 ? p - (k + 1) : 0.0);
}

// The L of the rows is drawn in this colour, which nothing else on the preview has.
const QColor kArtwork(0, 0, 255);

using InkTest = std::function<bool(QRgb)>;

// For job files, whose artwork is not drawn in kArtwork: any pixel with a grey value below 160
// counts as ink.
bool isDark(QRgb p)
{
    return qGray(p) < 160;
}

bool isArtwork(QRgb p)
{
    // Only an opaque pixel of exactly kArtwork's colour counts.
    return p == kArtwork.rgb();
}

// Ink on a pixel within one pixel of position p: pixel k spans k .. k + 1.
bool inkWithinOnePixel(const QImage& image, QPointF p, const InkTest& isInk)
{
    // For p.x = 10.0 the loop visits pixels 8 to 11, which span 8 to 12, each at most one pixel
    // from p. For p.x = 10.5 it visits pixels 9 to 11. Pixels outside the image are skipped.
    for (int y = int(std::ceil(p.y() - 2)); y <= int(std::floor(p.y() + 1)); ++y)
        for (int x = int(std::ceil(p.x() - 2)); x <= int(std::floor(p.x() + 1)); ++x)
            if (image.rect().contains(x, y) && isInk(image.pixel(x, y)))
                return true;
    return false;
}

// Bounding box of the pixels with ink inside area; null when there are none.
QRect inkBox(const QImage& image, const QRect& area, const InkTest& isInk)
{
    QRect box;
    // The area is clipped to the image, so pixel() is never asked for a pixel outside it.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (isInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// Lets Row be the type of a QTest data column.
Q_DECLARE_METATYPE(Row)

class TestPreviewCut : public QObject
{
    Q_OBJECT

private:
    // Two rows per rotation, plain and mirrored: a 45 x 16 mm job cell, 20 mm from the right and
    // 30 mm from the bottom, with the preview fitted to its width.
    static void addMirrorRows(int rotation)
    {
        for (const bool mirrored : {false, true}) {
            Row row;
            row.widget = QSize(620, 420);
            row.fitWidth = true;
            row.naturalW = 30;
            row.naturalH = 20;
            row.jobW = 45;
            row.jobH = 16;
            // A rotated copy's cell is 16 x 45 mm.
            const bool turned = rotation == 1 || rotation == 2;
            row.copy = 0;
            // Both frames end at x 570 and y 350. 90 x 32 pixels is the 45 x 16 mm cell at 2
            // pixels per mm, and the turned frame swaps the two sides.
            row.copyFrame = turned ? QRect(538, 260, 32, 90) : QRect(480, 318, 90, 32);
            row.setup = [rotation, mirrored](Document& d) {
                d._location = 0;
                d._positionRight = 20;
                d._positionBottom = 30;
                d._rotation = rotation;
                d._mirrored = mirrored;
            };
            QTest::newRow(qPrintable(QStringLiteral("9: rotation %1%2")
                                         .arg(rotation)
                                         .arg(mirrored ? ", mirrored" : "")))
                << row;
        }
    }

private slots:
    // Artwork of a size that is no whole number of millimetres, at zoom 20, 2 x 2 copies.
    static void addFractionRows(double w, double h)
    {
        // Eight rows per size, every rotation plain and mirrored. The natural box is the extent
        // rounded up to whole millimetres.
        for (int rotation = 0; rotation < 4; ++rotation) {
            for (const bool mirrored : {false, true}) {
                Row row;
                row.widget = QSize(620, 620);
                row.fitWidth = true;
                row.material = 30;
                row.naturalW = int(std::ceil(w));
                row.naturalH = int(std::ceil(h));
                row.artworkW = w;
                row.artworkH = h;
                row.setup = [rotation, mirrored](Document& d) {
                    d._location = 0;
                    d._positionRight = 1;
                    d._positionBottom = 2;
                    d._copiesHorz = d._copiesVert = 2;
                    d._horzDistance = d._vertDistance = 1;
                    d._rotation = rotation;
                    d._mirrored = mirrored;
                };
                QTest::newRow(qPrintable(QStringLiteral("%1 x %2: rotation %3%4")
                                             .arg(w).arg(h).arg(rotation)
                                             .arg(mirrored ? ", mirrored" : "")))
                    << row;
            }
        }
    }

    void agreement_data()
    {
        QTest::addColumn<Row>("row");
        // Five copies placed automatically, 10 mm apart, each with a 5 mm weeding frame.
        const auto auto5 = [](Document& d) {
            d._autoPlacement = true;
            d._copiesCount = 5;
            d._horzDistance = d._vertDistance = 10;
            d._grid = true;
            d._gridDistance = 5;
            d._location = 0;
        };
        {
            Row row;
            row.setup = auto5;
            // Each frame is 100 x 50 mm plus 5 mm of frame on every side, 110 x 60, and neighbours
            // are 120 pixels apart: 110 plus the 10 mm distance.
            row.frames = {{480, 330, 110, 60}, {360, 330, 110, 60}, {480, 260, 110, 60},
                          {360, 260, 110, 60}, {480, 190, 110, 60}};
            QTest::newRow("1: auto 5 with frames") << row;
            row.material = 340;
            // The same frames are expected on a wider material.
            QTest::newRow("2: on material 340") << row;
        }
        {
            Row row;
            row.file = QStringLiteral(ZOLVANE_SOURCE_DIR "/tests/data/jobs/frame-in-the-column-count.zvf");
            row.frames = {{480, 280, 110, 110}, {480, 160, 110, 110}};
            QTest::newRow("3: frame in the column count") << row;
        }
        {
            Row row;
            row.setup = [](Document& d) {
                d._location = 2;
                d._copiesHorz = 2;
                d._horzDistance = 10;
            };
            // The second copy lies 110 pixels left of the first: its 100 mm width plus the 10 mm
            // distance.
            row.cellX = {400, 290};
            QTest::newRow("4: bottom left") << row;
        }
        {
            Row row;
            row.setup = [](Document& d) {
                d._location = 3;
                d._copiesHorz = d._copiesVert = 2;
                d._horzDistance = 5;
                d._vertDistance = 7;
                d._sameDistance = false;
                d._grid = true;
                d._gridDistance = 3;
                d._positionBottom = 20;
            };
            // Frames are 106 x 56 with a 3 mm frame. Columns step by 111 (106 + 5) and rows by 63
            // (56 + 7), since horizontal and vertical distances differ.
            row.frames = {{442, 314, 106, 56}, {331, 314, 106, 56}, {442, 251, 106, 56}};
            QTest::newRow("5: centred") << row;
        }
        {
            Row row;
            row.setup = [](Document& d) {
                d._location = 1;
                d._positionBottom = 15;
            };
            row.cellX = {490};
            row.copy = 0;
            // The frame ends at y 390, like rows 1 and 2, which have no bottom offset, so the 15
            // mm bottom offset is expected to have no effect here.
            row.copyFrame = QRect(490, 340, 100, 50);
            QTest::newRow("6: bottom right, stray bottom offset") << row;
        }
        {
            Row row;
            row.material = 400;
            row.naturalW = 33;
            row.naturalH = 20;
            row.wheel = 1;
            row.setup = [](Document& d) {
                d._location = 1;
                d._copiesHorz = 10;
                d._horzDistance = 3;
            };
            row.copy = 9;
            // Copy 9 is the last of ten, checked after one wheel notch has changed the zoom.
            row.copyFrame = QRect(190, 367, 36, 22);
            QTest::newRow("7: one notch") << row;
        }
        {
            Row row;
            row.naturalW = 30;
            row.naturalH = 20;
            row.artworkW = 29.5;
            row.setup = [](Document& d) {
                d._location = 1;
                d._copiesHorz = 8;
                d._horzDistance = 2;
                d._grid = true;
                d._gridDistance = 2;
            };
            row.copy = 7;
            // Copy 7 is the last of eight: a 29.5 mm artwork inside a 30 mm natural box, with a 2
            // mm frame.
            row.copyFrame = QRect(308, 366, 33, 24);
            QTest::newRow("8: artwork extent 29.5") << row;
        }
        for (int rotation = 0; rotation < 4; ++rotation)
            addMirrorRows(rotation);
        addFractionRows(5.2, 4.4);
        addFractionRows(10.5, 7.3);
    }

    void agreement()
    {
        QFETCH(Row, row);
        PreviewRig rig(row.material, 200);
        Document& d = rig.doc;
        if (!row.file.isEmpty()) {
            QString error;
            // A job file replaces the L, and setup is not applied to it.
            QVERIFY2(d.LoadFromFile(row.file, &error), qPrintable(error));
        } else {
            previewjobs::lJob(d, row.naturalW, row.naturalH, row.material, 200, row.jobW, row.jobH,
                              kArtwork);
            if (row.artworkW > 0 || row.artworkH > 0) {
                // An L of the given extent inside the natural box.
                const double w = row.artworkW > 0 ? row.artworkW : row.naturalW;
                const double h = row.artworkH > 0 ? row.artworkH : row.naturalH;
                // The L is replaced by one of the exact fractional extent, and the artwork size is
                // set to match.
                d.Clear();
                TreeBuilder(d).layer("E").object(kArtwork).polyline(previewjobs::lShape(w, h), true);
                d._artworkWidth = w;
                d._artworkHeight = h;
            }
            if (row.setup)
                row.setup(d);
        }
        QVERIFY(rig.show(row.widget.width(), row.widget.height()));
        if (row.fitWidth)
            rig.preview.fitWidth();
        for (int i = 0; i < row.wheel; ++i)
            rig.wheel(120);
        // z is pixels per millimetre. R and B are the material's right and bottom edges in pixels,
        // 10 pixels inside the preview.
        const double z = rig.preview.zoom();
        const int R = rig.preview.width() - 10;
        const int B = rig.preview.height() - 10;

        const auto recorded = Device::record(rig.preview);
        const QImage image = rig.image();
        // The layout gets the same zoom and material rectangle the preview draws with, so its
        // cells are where the preview should draw them.
        const PreviewLayout layout(d, z, R - int(d._materialWidth * z), B - int(d._materialHeight * z),
                                   R, B);
        QMap<Copy, QRect> cells;
        layout.forEachCell([&](const PreviewCell& c) { cells.insert(Copy(c.column, c.row), c.frame); });
        // Every cell is drawn (all lie in view here).
        QVector<QRect> drawn;
        // Outlines in grey 100, 100, 100 are left out; every other outline must be exactly one
        // cell.
        for (const Device::Rect& r : recorded->outlines()) {
            if (r.pen.color() != QColor(100, 100, 100))
                drawn << r.rect.toRect();
        }
        QCOMPARE(drawn.size(), cells.size());
        for (const QRect& frame : cells)
            QVERIFY(drawn.contains(frame));
        // Outlines are recorded in the order the cells are visited, so the expected frames are
        // checked by position.
        for (int i = 0; i < row.frames.size(); ++i)
            QCOMPARE(drawn.at(i), row.frames.at(i));
        for (int i = 0; i < row.cellX.size(); ++i)
            QCOMPARE(drawn.at(i).x(), row.cellX.at(i));
        if (row.copy >= 0)
            QCOMPARE(drawn.at(row.copy), row.copyFrame);

        // The same copies are cut, each within 1.5 pixels of its cell, and drawn where they are
        // cut: every vertex within one pixel, and the artwork's ink (the L has a colour of its
        // own) spans the cut artwork's extent within one pixel. The weeding frame, cut around
        // the whole cell, is drawn in black.
        const InkTest isInk = row.file.isEmpty() ? InkTest(isArtwork) : InkTest(isDark);
        const Cut cut = cutOf(d);
        // The copies that are cut must be exactly the copies that have a cell.
        QCOMPARE(QSet<Copy>(cut.polylines.keyBegin(), cut.polylines.keyEnd()),
                 QSet<Copy>(cells.keyBegin(), cells.keyEnd()));
        // Converts millimetres to pixels, measured leftward from R and upward from B.
        const auto map = [&](QPointF mm) { return QPointF(R - mm.x() * z, B - mm.y() * z); };
        for (auto it = cut.polylines.cbegin(); it != cut.polylines.cend(); ++it) {
            const auto boxOf = [&](const HpglPolyline& p) {
                QRectF box;
                for (const QPointF& q : p.points)
                    box |= QRectF(map(q), QSizeF(1e-9, 1e-9));
                return box;
            };
            QRectF extent;
            for (const HpglPolyline& p : it.value())
                extent |= boxOf(p);
            // With a weeding frame on, a polyline whose box is the copy's whole extent is taken to
            // be the frame.
            const auto isFrame = [&](const HpglPolyline& p) {
                const QRectF box = boxOf(p);
                return d._grid && qAbs(box.left() - extent.left()) < 1e-6
                       && qAbs(box.top() - extent.top()) < 1e-6
                       && qAbs(box.right() - extent.right()) < 1e-6
                       && qAbs(box.bottom() - extent.bottom()) < 1e-6;
            };
            // The artwork's extent leaves out the frame, so it can be compared with the coloured
            // ink alone.
            QRectF artwork;
            for (const HpglPolyline& p : it.value())
                if (!isFrame(p))
                    artwork |= boxOf(p);
            const QRect cell = cells.value(it.key());
            const QString where = QStringLiteral("copy %1,%2: cut %3,%4 %5x%6, cell %7,%8 %9x%10")
                                      .arg(it.key().first).arg(it.key().second)
                                      .arg(extent.left()).arg(extent.top())
                                      .arg(extent.width()).arg(extent.height())
                                      .arg(cell.x()).arg(cell.y()).arg(cell.width()).arg(cell.height());
            // drawRect(x, y, w, h) inks the pixel columns x and x + w; pixel k spans k .. k + 1.
            QVERIFY2(fromPixel(extent.left(), cell.x()) <= 1.5, qPrintable(where));
            QVERIFY2(fromPixel(extent.top(), cell.y()) <= 1.5, qPrintable(where));
            QVERIFY2(fromPixel(extent.right(), cell.x() + cell.width()) <= 1.5, qPrintable(where));
            QVERIFY2(fromPixel(extent.bottom(), cell.y() + cell.height()) <= 1.5, qPrintable(where));
            // Frame vertices need dark ink nearby; artwork vertices need artwork ink.
            for (const HpglPolyline& p : it.value())
                for (const QPointF& q : p.points)
                    QVERIFY2(inkWithinOnePixel(image, map(q), isFrame(p) ? InkTest(isDark) : isInk),
                             qPrintable(QStringLiteral("%1: no ink near %2,%3")
                                            .arg(where).arg(map(q).x()).arg(map(q).y())));
            // For job files only the cells and the vertices are checked; their ink has no colour
            // of its own to measure.
            if (!row.file.isEmpty())
                continue;
            // The search area reaches two pixels past the outline on every side. drawRect inks
            // column x + width, one past right(), so the right and bottom sides grow by 3.
            const QRect ink = inkBox(image, cell.adjusted(-2, -2, 3, 3), isInk);
            const QString drawn = QStringLiteral("%1; drawn %2,%3 %4x%5")
                                      .arg(where).arg(ink.x()).arg(ink.y())
                                      .arg(ink.width()).arg(ink.height());
            QVERIFY2(!ink.isNull(), qPrintable(drawn));
            // The drawn ink must cover the cut artwork's extent to within one pixel on each side.
            QVERIFY2(fromPixel(artwork.left(), ink.left()) <= 1, qPrintable(drawn));
            QVERIFY2(fromPixel(artwork.top(), ink.top()) <= 1, qPrintable(drawn));
            QVERIFY2(fromPixel(artwork.right(), ink.right()) <= 1, qPrintable(drawn));
            QVERIFY2(fromPixel(artwork.bottom(), ink.bottom()) <= 1, qPrintable(drawn));
        }

        // The warning shows exactly when the copies exceed the material's width or length.
        QCOMPARE(!recorded->texts.isEmpty(),
                 d.CopiesExceedMaterial() || d.CopiesExceedMaterialLength());
    }
};

QTEST_MAIN(TestPreviewCut)
#include "tst_preview_cut.moc"
