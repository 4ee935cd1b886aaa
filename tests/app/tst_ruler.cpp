// The millimetre ruler: ticks, labels, orientation, marker, repaints and degenerate scales.

#include "app/ruler.h"
#include "support/paintcounter.h"
#include "support/recordingdevice.h"

#include <QImage>
#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

using Device = RecordingDevice;

// x (horizontal ruler) of the tick segments reaching from 0 to depth.
QSet<double> tickPositions(const Device& d, double depth)
{
    // Keeps only segments that are vertical, start on the top edge (y 0) and end at the given
    // depth. Asking for depth 7.5 therefore yields the ten-ticks alone, and a tick reaching in
    // from the bottom edge never matches. Positions go into a set, so only which x values occur is
    // compared, not how often.
    QSet<double> result;
    for (const Device::Line& l : d.lines) {
        if (l.line.x1() == l.line.x2() && l.line.y1() == 0 && qFuzzyCompare(l.line.y2(), depth))
            result.insert(l.line.x1());
    }
    return result;
}

bool hasTicksOfDepth(const Device& d, double depth)
{
    return !tickPositions(d, depth).isEmpty();
}

// Collects every value from `from` down to `to`, both ends included, in steps of `step`. For
// example, steps(599, 9, 10) gives 599, 589, …, 19, 9, which is sixty values. It gives an empty
// set when `from` is already below `to`.
QSet<double> steps(double from, double to, double step)
{
    QSet<double> result;
    for (double p = from; p >= to; p -= step)
        result.insert(p);
    return result;
}

// The text items whose baseline origin lies in [from, to) along the ruler, joined.
QString textIn(const Device& d, bool horizontal, double from, double to)
{
    QString s;
    for (const Device::Text& t : d.texts) {
        const double p = horizontal ? t.position.x() : t.position.y();
        // Only the origin of each item is tested against the half-open range, so a label whose
        // origin lies in the range counts whole even if its glyphs run past `to`.
        if (p >= from && p < to)
            s += t.text;
    }
    return s;
}

QStringList texts(const Device& d)
{
    QStringList result;
    for (const Device::Text& t : d.texts)
        result << t.text;
    return result;
}

bool isDark(const QImage& image, int x, int y)
{
    // Any grey below level 200 counts as dark, while isWhite below asks for exactly white, so a
    // pixel can be neither.
    return qGray(image.pixel(x, y)) < 200;
}

bool isWhite(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

} // namespace

class TestRuler : public QObject
{
    Q_OBJECT

private:
    // A shown ruler of the given size.
    static void show(Ruler& ruler, int width, int height)
    {
        // A failed exposure check returns from this helper only; the calling test goes on, and its
        // later checks fail instead.
        ruler.setFixedSize(width, height);
        ruler.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ruler));
    }

private slots:
    void newHorizontalRuler()
    {
        // With offset 0 the zero lies on the last pixel, x 599 for a width of 600. The tests below
        // place it at length − 1 + offset, for example 599 − 600 = −1 or 399 − 200 = 199.
        Ruler ruler;
        show(ruler, 600, 25);
        QCOMPARE(ruler.scale(), 1.0);
        QCOMPARE(ruler.offset(), 0);
        QCOMPARE(ruler.marker(), -1);
        QVERIFY(!ruler.isReversed());
        const auto d = Device::record(ruler);

        QVERIFY(!hasTicksOfDepth(*d, 2.5));
        // At scale 1 one millimetre is one pixel. Depth-7.5 segments lie every 10 px from 599 down
        // to 9, with the hundred positions included, and depth-10 segments lie every 100 px from
        // 599 down to 99. No depth-2.5 millimetre tick is drawn.
        QCOMPARE(tickPositions(*d, 7.5), steps(599, 9, 10));
        QCOMPARE(tickPositions(*d, 10), steps(599, 99, 100));
        // Each tick reaches in from both edges.
        int lower = 0;
        // The matching segment from the bottom edge for the ten-tick at x 589 runs from 25 − 7.5 =
        // 17.5 to 25, and exactly one may exist.
        for (const Device::Line& l : d->lines) {
            if (l.line.x1() == 589 && l.line.y1() == 17.5 && l.line.y2() == 25)
                ++lower;
        }
        QCOMPARE(lower, 1);
        // Label cells lie left of the zero. The k-th cell spans [599 − 100k, 699 − 100k) and holds
        // just "100k", so k = 1 looks in [499, 599) for "100" and k = 6 looks in [−1, 99) for
        // "600".
        for (int k = 1; k <= 6; ++k) {
            const double left = 599 - 100 * k;
            QCOMPARE(textIn(*d, true, left, left + 100), QString::number(100 * k));
        }
        // No "0" label is drawn while the zero sits on the last pixel, and every label uses a
        // 7-pixel font.
        QVERIFY(!texts(*d).contains(QStringLiteral("0")));
        for (const Device::Text& t : d->texts)
            QCOMPARE(t.font.pixelSize(), 7);
        // No marker: no full-height line inside the widget.
        for (const Device::Line& l : d->lines)
            QVERIFY(!(l.line.y1() == 0 && l.line.y2() == 25 && l.line.x1() >= 0));

        // In the rendered image the zero tick darkens columns 598 and 599 near the top, while
        // column 594 stays white. At y 12 column 599 is white, so neither the 10-deep top tick nor
        // the bottom tick from 17.5 reaches there.
        const QImage image = ruler.grab().toImage();
        QVERIFY(isDark(image, 599, 3));
        QVERIFY(isDark(image, 598, 3));
        QVERIFY(isWhite(image, 594, 3));
        QVERIFY(isWhite(image, 599, 12));
    }

    void thresholds_data()
    {
        // Each row gives the label step and which depths appear at that scale: 2.5 for
        // millimetres, 7.5 for tens and 10 for hundreds. Neighbouring rows bracket each switch.
        // For example, 5.0 labels every 10 while 4.99 labels every 100, millimetre ticks remain at
        // 4.99 but are gone at 3.0, and ten-ticks remain at 0.49 but are gone at 0.3.
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("labelStep");
        QTest::addColumn<bool>("millimetre");
        QTest::addColumn<bool>("ten");
        QTest::addColumn<bool>("hundred");

        QTest::newRow("5.0") << 5.0 << 10 << true << true << true;
        QTest::newRow("4.99") << 4.99 << 100 << true << true << true;
        QTest::newRow("3.0") << 3.0 << 100 << false << true << true;
        QTest::newRow("0.5") << 0.5 << 100 << false << true << true;
        QTest::newRow("0.49") << 0.49 << 1000 << false << true << true;
        QTest::newRow("0.3") << 0.3 << 1000 << false << false << true;
        QTest::newRow("0.03") << 0.03 << 1000 << false << false << false;
    }

    void thresholds()
    {
        QFETCH(double, scale);
        QFETCH(int, labelStep);
        Ruler ruler;
        show(ruler, 600, 25);
        ruler.setScale(scale);
        const auto d = Device::record(ruler);
        // The first cell left of the zero holds one label step.
        const double cell = labelStep * scale;
        // At 0.49 the step is 1000, so the cell is 490 px, and "1000" must start within one pixel
        // at or after 599 − 490 = 109. The −0.001 admits a start a hair below that point. At 5.0
        // the cell is 50 px and "10" must start near 549.
        QCOMPARE(textIn(*d, true, 599 - cell - 0.001, 599 - cell + 1),
                 QString::number(labelStep));
        QTEST(hasTicksOfDepth(*d, 2.5), "millimetre");
        QTEST(hasTicksOfDepth(*d, 7.5), "ten");
        QTEST(hasTicksOfDepth(*d, 10), "hundred");
    }

    void verticalLabelsAreStacked()
    {
        Ruler ruler;
        show(ruler, 25, 400);
        // At scale 5 with a label step of 10 the cells are 50 px. On the vertical ruler values
        // grow upward from the zero at y 199 and are negative below it, so "10" lies in [149, 199)
        // and "-10" in [249, 299).
        ruler.setScale(5);
        ruler.setOffset(-200);   // zero at y = 199
        const auto d = Device::record(ruler);
        QCOMPARE(textIn(*d, false, 149, 199), QStringLiteral("10"));
        QCOMPARE(textIn(*d, false, 99, 149), QStringLiteral("20"));
        QCOMPARE(textIn(*d, false, 49, 99), QStringLiteral("30"));
        QCOMPARE(textIn(*d, false, -1, 49), QStringLiteral("40"));
        QCOMPARE(textIn(*d, false, 249, 299), QStringLiteral("-10"));
        QCOMPARE(textIn(*d, false, 299, 349), QStringLiteral("-20"));
        QCOMPARE(textIn(*d, false, 349, 399), QStringLiteral("-30"));
        // The cell that starts at 399 lies past the bottom of the 400-pixel widget, so only its
        // leading "-4" is asked for.
        QVERIFY(textIn(*d, false, 399, 449).startsWith(QStringLiteral("-4")));
        // No label 0 on the vertical ruler.
        QCOMPARE(textIn(*d, false, 199, 249), QString());
        // -10: three items, one per character, centred across the width.
        QStringList items;
        // Each character is a text item of its own. The cell must hold exactly the three items
        // "-", "1" and "0" in that order, and each item's x must lie strictly between 4 and 14 on
        // the 25-pixel width.
        for (const Device::Text& t : d->texts) {
            if (t.position.y() >= 249 && t.position.y() < 299) {
                items << t.text;
                QVERIFY2(t.position.x() > 4 && t.position.x() < 14,
                         qPrintable(QString::number(t.position.x())));
            }
        }
        QCOMPARE(items, QStringList({"-", "1", "0"}));
    }

    void squareIsVertical()
    {
        Ruler ruler;
        show(ruler, 25, 25);
        // A square widget is drawn as a vertical ruler. Offset −10 puts the zero at y 24 − 10 =
        // 14, inside the widget, so ticks and labels are drawn around it.
        ruler.setOffset(-10);
        const auto d = Device::record(ruler);
        QVERIFY(!d->lines.isEmpty());
        // Ticks and the marker run across: every line is horizontal.
        for (const Device::Line& l : d->lines)
            QCOMPARE(l.line.y1(), l.line.y2());
    }

    void originAtTheStart_data()
    {
        // The reversed flag flips the sign of the labels right of the zero. The plain ruler shows
        // "-100" through "-500", the reversed one shows "100" through "500", and "0" stays
        // unsigned in both.
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QString>("sign");
        QTest::newRow("plain") << false << "-";
        QTest::newRow("reversed") << true << "";
    }

    void originAtTheStart()
    {
        QFETCH(bool, reversed);
        QFETCH(QString, sign);
        Ruler ruler;
        show(ruler, 600, 25);
        // Offset −600 puts the zero at 599 − 600 = −1, one pixel before the first column, so the
        // cells [−1 + 100k, 99 + 100k) fill the ruler from the left.
        ruler.setOffset(-600);   // zero at x = -1
        ruler.setReversed(reversed);
        const auto d = Device::record(ruler);
        QCOMPARE(textIn(*d, true, -1, 99), QStringLiteral("0"));
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(textIn(*d, true, -1 + 100 * k, 99 + 100 * k), sign + QString::number(100 * k));
        // There are exactly six labels: "0" and the five signed hundreds. No label 600 is recorded
        // at x 599.
        QCOMPARE(d->texts.size(), 6);
    }

    void largeNumbersSwitchToExponents()
    {
        Ruler ruler;
        show(ruler, 600, 25);
        // At scale 0.4 the step is 1000, as at 0.49, so a cell is 400 px. The label for 1,000,000
        // sits at 400100 − 400000 = 100 and the one for 1,001,000 at 400100 − 400400 = −300, and
        // both are written in exponent form.
        ruler.setScale(0.4);
        ruler.setOffset(399501);   // zero at x = 400100
        const auto d = Device::record(ruler);
        QCOMPARE(textIn(*d, true, 100, 500), QStringLiteral("1e+06"));
        QCOMPARE(textIn(*d, true, -300, 100), QStringLiteral("1.001e+06"));
    }

    void marker()
    {
        Ruler ruler;
        show(ruler, 600, 25);
        ruler.setMarker(120);
        const auto d = Device::record(ruler);
        bool found = false;
        for (const Device::Line& l : d->lines)
            found = found || l.line == QLineF(120, 0, 120, 25);
        QVERIFY(found);
    }

    void setterRepaints()
    {
        Ruler ruler;
        show(ruler, 600, 25);
        // Every call to setScale, setOffset or setMarker repaints, even when the value is
        // unchanged. setReversed repaints only when the flag changes: false to false adds nothing,
        // false to true adds one paint.
        PaintCounter paints(&ruler);
        ruler.setScale(1.0);
        QCOMPARE(paints.count, 1);
        ruler.setScale(1.0);
        QCOMPARE(paints.count, 2);
        ruler.setOffset(0);
        QCOMPARE(paints.count, 3);
        ruler.setMarker(-1);
        QCOMPARE(paints.count, 4);
        ruler.setReversed(false);
        QCOMPARE(paints.count, 4);
        ruler.setReversed(true);
        QCOMPARE(paints.count, 5);
    }

    // Scales without a graduation paint the ruler white and return (no endless walk).
    void degenerateScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("0") << 0.0;
        QTest::newRow("-1") << -1.0;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
    }

    void degenerateScale()
    {
        QFETCH(double, scale);
        for (const QSize size : {QSize(600, 25), QSize(25, 400)}) {
            Ruler ruler;
            show(ruler, size.width(), size.height());
            // The marker at 50 is set before the bad scale, so the all-white check proves the
            // marker is not drawn either. Each bad scale is grabbed in both orientations, and the
            // first non-white pixel is reported with its x,y.
            ruler.setMarker(50);
            ruler.setScale(scale);
            const QImage image = ruler.grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    QVERIFY2(isWhite(image, x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }

    // A scale too small to move a label cell on from a far zero ends its walks too.
    void tinyScaleEnds()
    {
        Ruler ruler;
        show(ruler, 600, 25);
        ruler.setOffset(2000000000);
        // The zero lies near x 2,000,000,599. A 1000-step cell would be 1e-12 × 1000 = 1e-9 px,
        // and doubles near 2e9 are about 2.4e-7 apart, so adding a cell leaves the position
        // unchanged. The test passes as soon as grab() returns an image.
        ruler.setScale(1e-12);
        const QImage image = ruler.grab().toImage();
        QVERIFY(!image.isNull());
    }
};

QTEST_MAIN(TestRuler)
#include "tst_ruler.moc"
