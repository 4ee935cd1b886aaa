// Screenshots of the preview area for a person to look at, written under
// <build>/screenshots/preview/.

#include "app/preview.h"
#include "app/previewarea.h"
#include "app/ruler.h"
#include "previewjobs.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace {

// The L with a curve through its open quarter.
void buildJob(Document& d)
{
    previewjobs::lJob(d, 100, 60, 400, 300);
    TreeBuilder(d).layer(QStringLiteral("Kurve")).object(QColor(0, 90, 200)).subPath().cubic(
        {45, 58}, {55, 20}, {95, 70}, {98, 25});
    // These fields are written directly, before Area builds any preview on the document, so no
    // setter or notification is needed here.
    d._location = 0;
    d._positionRight = d._positionBottom = 10;
}

} // namespace

// Area holds one preview area per data row. doc is declared before host, so host and the preview
// inside it are destroyed before the document they point to.
struct Area
{
    Document doc;
    QGroupBox host;
    Preview* preview = nullptr;

    Area()
    {
        host.setTitle(QStringLiteral("Layout"));
        buildJob(doc);
        // The job is built before this call, so the preview starts from the finished document.
        preview = buildPreviewArea(&host, &doc);
        host.resize(1000, 700);
        host.show();
    }
    // Returns the widget in a cell of the area's grid: (2, 1) is the horizontal bar and (1, 2) the
    // vertical one. The cell must hold an item, or itemAtPosition gives null.
    QScrollBar* bar(int row, int column)
    {
        auto* grid = static_cast<QGridLayout*>(host.layout());
        return qobject_cast<QScrollBar*>(grid->itemAtPosition(row, column)->widget());
    }
};

using Step = std::function<void(Area&)>;
// Registering Step lets it serve as a QTest data column type.
Q_DECLARE_METATYPE(Step)

class TestPreviewScreens : public QObject
{
    Q_OBJECT

private:
    // Writes the grab as name.png and fails the row if the folder cannot be made or the file
    // cannot be written.
    static void save(Area& area, const QString& name)
    {
        const QString dir = QStringLiteral(ZOLVANE_BUILD_DIR "/screenshots/preview");
        QVERIFY(QDir().mkpath(dir));
        const QImage image = area.host.grab().toImage();
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        QVERIFY(image.save(path));
        // Something was drawn: the media, the background and the job differ.
        QVERIFY(image.pixel(image.width() / 2, image.height() / 2)
                    != image.pixel(image.width() - 3, 3)
                || image.pixel(30, 30) != image.pixel(image.width() - 40, image.height() - 40));
        QVERIFY(QFileInfo(path).size() > 1000);
    }

private slots:
    void screens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Step>("step");
        // Nothing beyond the fitWidth that screens() already runs.
        QTest::newRow("fit width") << "fit-width" << Step([](Area&) {});
        QTest::newRow("copies") << "copies-3x2-frames" << Step([](Area& a) {
            a.doc._copiesHorz = 3;
            a.doc._copiesVert = 2;
            a.doc._horzDistance = a.doc._vertDistance = 8;
            a.doc._grid = true;
            a.doc.setGridDistance(4);
        });
        QTest::newRow("rotated") << "rotation-1-mirrored" << Step([](Area& a) {
            a.doc.setMirrored(true);
            a.doc.setRotation(1);
        });
        // Goes through the setter, unlike the copies row, which writes the fields directly.
        QTest::newRow("warning") << "warning" << Step([](Area& a) { a.doc.setCopiesHorz(4); });
        QTest::newRow("zoomed") << "zoomed-left-edge" << Step([](Area& a) {
            // Six notches of +120 at the same point. One such notch gives zoom 1.12 in the view
            // test.
            for (int i = 0; i < 6; ++i) {
                const QPointF pos(200, 200);
                QWheelEvent wheel(pos, a.preview->mapToGlobal(pos.toPoint()), QPoint(),
                                  QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(a.preview, &wheel);
            }
            // A value of 0 scrolls the horizontal bar to its left end.
            a.bar(2, 1)->setValue(0);
        });
        // A 5.2 x 4.4 mm L and an arch reaching the far edges, 2 x 2 copies at zoom 20.
        QTest::newRow("fraction") << "fraction-zoom-20" << Step([](Area& a) {
            Document& d = a.doc;
            d.Clear();
            TreeBuilder(d).layer(QStringLiteral("E")).object(Qt::black).polyline(
                previewjobs::lShape(5.2, 4.4), true);
            // Both control points lie at 4.4 · 4/3. The curve's middle height is 6/8 of that, 4.4,
            // so the arch reaches the L's top.
            TreeBuilder(d).layer(QStringLiteral("Kurve")).object(QColor(0, 90, 200)).subPath().cubic(
                {0, 0}, {0, 4.4 * 4 / 3}, {5.2, 4.4 * 4 / 3}, {5.2, 0});
            jobfixture::setSizes(d, 5.2, 4.4, 6, 5, 6, 5);
            d._copiesHorz = d._copiesVert = 2;
            d._horzDistance = d._vertDistance = 1;
            d._positionRight = d._positionBottom = 1;
            d._grid = true;
            d._gridDistance = 1;
            // fitWidth gives (width − 20) / material width, as the view test shows: 2.0 for a view
            // 620 wide and material 300 wide. This width, truncated to whole mm, therefore brings
            // the zoom to about 20.
            d.setMaterialWidth(int((a.preview->width() - 20) / 20.0));
            a.preview->fitWidth();
        });
        // Copies left of the material, the view scrolled to them.
        QTest::newRow("left") << "job-left-of-material" << Step([](Area& a) {
            // Bar value 0 shows the far left of the range, where the copies now lie.
            a.doc.setPositionRight(450);
            a.bar(2, 1)->setValue(0);
        });
        QTest::newRow("markers") << "ruler-markers" << Step([](Area& a) {
            const QPoint p = a.preview->jobRect().center();
            // The move carries no button and relies on the preview's mouse tracking.
            QMouseEvent move(QEvent::MouseMove, p, a.preview->mapToGlobal(p), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(a.preview, &move);
        });
    }

    // Each row gets a fresh Area. Fitting waits for the window to be exposed. The step runs after
    // the fit so it can change the zoom. processEvents lets pending events run before the grab.
    void screens()
    {
        QFETCH(QString, name);
        QFETCH(Step, step);
        Area area;
        QVERIFY(QTest::qWaitForWindowExposed(&area.host));
        area.preview->fitWidth();
        step(area);
        QCoreApplication::processEvents();
        save(area, name);
    }
};

QTEST_MAIN(TestPreviewScreens)
#include "tst_preview_screens.moc"
