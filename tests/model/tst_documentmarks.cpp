/*
 * Tests Document::ReadAdobeIllustratorPasserMarks on mark layers built with TreeBuilder.
 * addMarkLayer draws each kMarks entry as a rectangle. geometry() reads the ten passer members
 * back in a fixed order, and near() compares them within 1e-9 against expected vectors derived
 * from kFull through with(). Data rows drop single marks to show which members fall to zero,
 * whether the set is found and complete, and whether _usePassermarks stays on. Further cases cover
 * the single warning for an incomplete set, colour decoding of a mark id, measuring only the first
 * contour, the _markLayerOnly flags and the exact debug lines, captured by a scoped LogCapture.
 */
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "support/treebuilder.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// One mark of the fixture: its id and the four coordinates handed to rectangle() in the order l,
// t, r, b.
struct Mark {
    int id;
    double l, t, r, b;
};

// The marks as drawn around a 200 x 120 job, in an order where mark 5 precedes mark 3.
const QList<Mark> kMarks = {
    {5, 110, 109.95, 135, 110.05},  {1, 7, 109.95, 10, 110.05},   {2, 9.95, 110, 10.05, 113},
    {3, 9.95, 85, 10.05, 110},      {4, 10, 109.95, 35, 110.05},  {7, 185, 109.95, 210, 110.05},
    {10, 209.95, -10, 210.05, 15},  {6, 9.95, 35, 10.05, 60},
};

// Adds the mark layer with every mark except those in `without`. Mark 7 is a CMYK entry.
void addMarkLayer(Document& d, const QList<int>& without = {})
{
    // Every call below writes into d through this one builder, so the mark objects land on the
    // layer opened next.
    TreeBuilder b(d);
    b.markLayer();
    for (const Mark& m : kMarks) {
        // Ids that are not in kMarks are ignored, and a repeated id in without has the same effect
        // as a single one.
        if (without.contains(m.id))
            continue;
        // Only id 7 passes true, and the decoding test rebuilds exactly that mark by hand with
        // each flag value.
        b.markObject(m.id, m.id == 7).rectangle(m.l, m.t, m.r, m.b);
    }
}

// The ten geometry members, in a fixed order.
QVector<double> geometry(const Document& d)
{
    // The index of each member here is what with() and the detection rows address, for example 6
    // for the X distance and 9 for the segment Y distance. Reordering this list silently shifts
    // every expectation.
    return {d._passerXOrigin,    d._passerXLength,          d._passerYOrigin,
            d._passerYLength,    d._passerMarkLength,       d._passerThickness,
            d._passerXDistance,  d._passerYDistance,        d._passerSegmentXDistance,
            d._passerSegmentYDistance};
}

// Expected geometry of the whole set. Indices 6 and 7 hold 200 and 120, the job size named above,
// and index 4 holds the 25 that marks 3, 4, 5, 6 and 7 each span along their long side.
const QVector<double> kFull = {10, 3, 110, -3, 25, 0.1, 200, 120, 100.05, 74.95};
// Expected geometry when nothing was measured, in rows without a mark layer or with an empty one.
const QVector<double> kZero(10, 0.0);

// values is a copy, so kFull is never altered. Nested calls set several slots, for example
// with(with(kFull, 8, 0), 9, 0) zeroes both segment distances.
QVector<double> with(QVector<double> values, int index, double value)
{
    values[index] = value;
    return values;
}

// Only expected.size() entries are compared, so actual must be at least as long.
bool near(const QVector<double>& actual, const QVector<double>& expected)
{
    for (int i = 0; i < expected.size(); ++i) {
        // The comparison is negated rather than written as a greater-than test, so a NaN in actual
        // makes the check fail instead of passing.
        if (!(qAbs(actual[i] - expected[i]) <= 1e-9))
            return false;
    }
    return true;
}

// Seventeen significant digits print each double exactly, so a failure message shows differences
// that the 1e-9 tolerance catches but shorter output would hide.
QString describe(const QVector<double>& values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'g', 17);
    return parts.join(QLatin1String(", "));
}

// Collects the messages of our categories.
struct LogCapture {
    // A function-local static lets the message handler reach the list without capturing anything;
    // a lambda with captures would not convert to the QtMessageHandler function pointer.
    static QStringList& lines()
    {
        static QStringList list;
        return list;
    }
    // The handler that was installed before, put back by the destructor.
    QtMessageHandler previous;
    explicit LogCapture(const QString& rules)
    {
        // The list is shared by every capture, so each new LogCapture starts it empty.
        lines().clear();
        QLoggingCategory::setFilterRules(rules);
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                // Only categories under zolvane. are recorded. Other messages are dropped and are
                // not passed on to the previous handler. A warning is tagged W, every other type
                // D, followed by the category and the text.
                if (QByteArray(context.category).startsWith("zolvane."))
                    lines() << QStringLiteral("%1 %2 %3")
                                   .arg(type == QtWarningMsg ? QStringLiteral("W")
                                                             : QStringLiteral("D"),
                                        QString::fromLatin1(context.category), text);
            });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        // The destructor does not restore earlier rules; it silences every zolvane category again,
        // the same state initTestCase sets.
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    }
};

} // namespace

class TestDocumentMarks : public QObject
{
    Q_OBJECT

private slots:
    // Keeps all zolvane categories quiet; the tests that read log output enable the ones they need
    // through LogCapture.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false")); }

    // The full set must be found and complete and must match kFull. Reading emits no DataChanged,
    // a second read gives the same numbers, and the read never switches _usePassermarks on.
    void fullSet()
    {
        Document d;
        addMarkLayer(d);
        d._usePassermarks = true;
        // The spy records emissions from here on, so the zero count below covers the read alone.
        QSignalSpy spy(&d, &Document::DataChanged);
        d.ReadAdobeIllustratorPasserMarks();
        QVERIFY(d._passerFound);
        QVERIFY(d._passerComplete);
        QVERIFY2(near(geometry(d), kFull), qPrintable(describe(geometry(d))));
        QVERIFY(d._usePassermarks);
        QCOMPARE(spy.count(), 0);

        // A second run measures the same: nothing carries over, no sign turns twice.
        const QVector<double> first = geometry(d);
        // A rerun on the same document proves that the read resets its members rather than
        // accumulating into them.
        d.ReadAdobeIllustratorPasserMarks();
        QCOMPARE(geometry(d), first);

        // With the flag already off, the read must leave it off.
        d._usePassermarks = false;
        d.ReadAdobeIllustratorPasserMarks();
        QVERIFY(!d._usePassermarks);
    }

    // Each row removes marks and lists the members that change. Without 7 the X distance is lost,
    // without 10 the Y distance, and without 3 the mark length, thickness and segment X distance;
    // each of these makes the set incomplete and turns _usePassermarks off. Without 1 the X origin
    // and length are zero and the X distance reads 210 instead of 200. An empty mark layer is
    // found but measures nothing; no layer is not found at all.
    void detection_data()
    {
        QTest::addColumn<bool>("markLayer");
        QTest::addColumn<QList<int>>("without");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("usePassermarks");   // was true before
        QTest::addColumn<QVector<double>>("expected");

        QTest::newRow("full") << true << QList<int>{} << true << true << true << kFull;
        QTest::newRow("without 5 and 6") << true << QList<int>{5, 6} << true << true << true
                                         << with(with(kFull, 8, 0), 9, 0);
        QTest::newRow("without 4") << true << QList<int>{4} << true << true << true
                                   << with(kFull, 9, 0);
        QTest::newRow("without 7") << true << QList<int>{7} << true << false << false
                                   << with(kFull, 6, 0);
        QTest::newRow("without 10") << true << QList<int>{10} << true << false << false
                                    << with(kFull, 7, 0);
        QTest::newRow("without 3") << true << QList<int>{3} << true << false << false
                                   << with(with(with(kFull, 4, 0), 5, 0), 8, 0);
        QTest::newRow("without 1") << true << QList<int>{1} << true << true << true
                                   << with(with(with(kFull, 0, 0), 1, 0), 6, 210);
        QTest::newRow("empty mark layer") << true << QList<int>{1, 2, 3, 4, 5, 6, 7, 10} << true
                                          << false << false << kZero;
        QTest::newRow("no mark layer") << false << QList<int>{} << false << false << false
                                       << kZero;
    }

    // Each case runs after a detection on the full set: nothing of it may remain.
    void detection()
    {
        QFETCH(bool, markLayer);
        QFETCH(QList<int>, without);
        QFETCH(QVector<double>, expected);

        // A full read comes first, so the document holds measured values that Clear and the second
        // read must discard.
        Document d;
        addMarkLayer(d);
        d.ReadAdobeIllustratorPasserMarks();
        QVERIFY(near(geometry(d), kFull));

        // After Clear an ordinary layer is drawn before the mark layer, so the mark layer is not
        // the first layer in this second run.
        d.Clear();
        TreeBuilder(d).layer(QStringLiteral("Ebene 1")).object(Qt::black).rectangle(0, 0, 5, 5);
        if (markLayer)
            addMarkLayer(d, without);
        // Nonzero corrections and a true flag are set before the read, so the test can tell which
        // of these the read overwrites and which it keeps.
        d._usePassermarks = true;
        d._passerXCorrection = 1.5;
        d._passerYCorrection = -2.5;
        d.ReadAdobeIllustratorPasserMarks();

        QTEST(d._passerFound, "found");
        QTEST(d._passerComplete, "complete");
        QTEST(d._usePassermarks, "usePassermarks");
        QVERIFY2(near(geometry(d), expected), qPrintable(describe(geometry(d))));
        // The user's corrections are not geometry.
        QCOMPARE(d._passerXCorrection, 1.5);
        QCOMPARE(d._passerYCorrection, -2.5);
    }

    void incompleteSetWarns_data()
    {
        QTest::addColumn<int>("missing");
        QTest::newRow("3") << 3;
        QTest::newRow("7") << 7;
        QTest::newRow("10") << 10;
    }

    // Removing mark 3, 7 or 10 must give exactly one warning in the zolvane.model category that
    // names the missing id.
    void incompleteSetWarns()
    {
        QFETCH(int, missing);
        Document d;
        addMarkLayer(d, {missing});
        // Every zolvane category is off except the model warnings, so debug lines from the read do
        // not count toward the single expected line.
        LogCapture log(QStringLiteral("zolvane.*=false\nzolvane.model.warning=true"));
        d.ReadAdobeIllustratorPasserMarks();
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().startsWith(QLatin1String("W zolvane.model")),
                 qPrintable(log.lines().first()));
        // The id is matched with a space on each side, so id 1 is not found inside 10 and 3 is not
        // found inside a coordinate.
        QVERIFY(log.lines().first().contains(QStringLiteral(" %1 ").arg(missing)));
    }

    // Each row draws a single mark. Mark 1 alone gives X origin 35 and X length 25. Mark 3 alone
    // gives mark length 25 and thickness 0.1 from an outline drawn the other way round, so the
    // result does not depend on the direction of the contour.
    void singleMarks_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QVector<QPointF>>("outline");
        QTest::addColumn<QVector<double>>("expected");

        // A horizontal bar from X 10 to X 35.
        QTest::newRow("id 1") << 1 << QVector<QPointF>{{10, 0}, {35, 0}, {35, 0.1}, {10, 0.1}}
                              << with(with(kZero, 0, 35), 1, 25);
        // A vertical bar 0.1 wide and 25 high, drawn counter-clockwise (Y down).
        QTest::newRow("id 3 ccw") << 3
                                  << QVector<QPointF>{{0, 0}, {0, 25}, {0.1, 25}, {0.1, 0}}
                                  << with(with(kZero, 4, 25), 5, 0.1);
    }

    void singleMarks()
    {
        QFETCH(int, id);
        QFETCH(QVector<QPointF>, outline);
        QFETCH(QVector<double>, expected);
        Document d;
        // A mark layer holding one object for id, outlined by the row's polygon; no other mark
        // exists.
        TreeBuilder(d).markLayer().markObject(id).polyline(outline, true);
        d.ReadAdobeIllustratorPasserMarks();
        QVERIFY2(near(geometry(d), expected), qPrintable(describe(geometry(d))));
    }

    // Each mark gets a second rectangle far off to the side, yet the result still equals kFull.
    void firstSubPathOnly()
    {
        Document d;
        TreeBuilder b(d);
        b.markLayer();
        for (const Mark& m : kMarks) {
            // markObject starts the object, and this first rectangle is the contour that counts.
            b.markObject(m.id).rectangle(m.l, m.t, m.r, m.b);
            // Further contours are not measured.
            b.rectangle(m.l + 500, m.t - 300, m.r + 500, m.b + 300);
        }
        d.ReadAdobeIllustratorPasserMarks();
        QVERIFY2(near(geometry(d), kFull), qPrintable(describe(geometry(d))));
    }

    void decoding_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("cmyk");
        QTest::addColumn<bool>("complete");

        QTest::newRow("rgb 7") << QColor(7, 0, 0) << false << true;
        QTest::newRow("cmyk K 7") << QColor::fromCmyk(0, 0, 0, 7) << true << true;
        // Flag cleared: decoded by red (248), so not mark 7.
        QTest::newRow("cmyk colour, rgb flag") << QColor::fromCmyk(0, 0, 0, 7) << false << false;
    }

    // Mark 7 is left out of the fixture and redrawn through an explicit colour entry. The X
    // distance reads 200 only when that entry decodes to id 7; otherwise the set is incomplete and
    // the distance is 0.
    void decoding()
    {
        QFETCH(QColor, color);
        QFETCH(bool, cmyk);
        Document d;
        addMarkLayer(d, {7});
        TreeBuilder b(d);
        // The mark layer is the only layer so far, so first() returns it.
        b.onLayer(d._layers.first()).entry(color, cmyk);
        b.objectUsing(b.currentEntry()).rectangle(185, 109.95, 210, 110.05);
        d.ReadAdobeIllustratorPasserMarks();
        QTEST(d._passerComplete, "complete");
        QCOMPARE(d._passerXDistance, d._passerComplete ? 200.0 : 0.0);
    }

    // _markLayerOnly must end up true for each colour used only on mark layers, including a second
    // mark layer that is not measured, and false for colours also used on an ordinary layer.
    void markLayerOnly()
    {
        Document d;
        addMarkLayer(d);
        TreeBuilder b(d);
        ZVObjectColor* mark3 = nullptr;
        // Finds the entry that decodes to id 3, so it can be reused on an ordinary layer.
        for (ZVObjectColor* entry : d._colors)
            if (markId(entry) == 3)
                mark3 = entry;
        b.layer(QStringLiteral("Ebene 1")).object(Qt::blue).rectangle(0, 0, 5, 5);
        // Using mark 3's colour on an ordinary layer must clear its flag, even though the mark
        // layer also uses it.
        b.objectUsing(mark3).rectangle(10, 10, 20, 20);
        // A second mark layer: not measured, but its colours count as mark colours.
        b.markLayer().markObject(7).rectangle(500, 109.95, 525, 110.05);
        ZVObjectColor* secondLayerMark = b.currentEntry();
        // Inverting every flag beforehand forces the read to set each flag in both directions
        // rather than rely on leftover values.
        for (ZVObjectColor* entry : d._colors)
            entry->_markLayerOnly = !entry->_markLayerOnly;   // stale flags of some earlier run

        d.ReadAdobeIllustratorPasserMarks();
        // The X distance is still 200, so the mark 7 on the second mark layer at X 500 is not
        // measured.
        QCOMPARE(d._passerXDistance, 200.0);
        for (const ZVObjectColor* entry : d._colors) {
            // The blue object's colour and mark 3's colour are the only ones also used outside
            // mark layers.
            const bool ordinary = entry->color() == QColor(Qt::blue) || entry == mark3;
            QCOMPARE(entry->_markLayerOnly, !ordinary);
        }
        QVERIFY(secondLayerMark->_markLayerOnly);
    }

    // With model debug enabled, each listed line must appear exactly as written. With all
    // categories off, no line may appear, not even for the run without mark 7 that would otherwise
    // warn.
    void logging()
    {
        Document d;
        addMarkLayer(d);
        {
            LogCapture log(QStringLiteral("zolvane.model.debug=true"));
            d.ReadAdobeIllustratorPasserMarks();
            QVERIFY(log.lines().contains(QStringLiteral("D zolvane.model ReadAdobeIllustratorPasserMarks")));
            QVERIFY(log.lines().contains(QStringLiteral("D zolvane.model Passermarkenebene gefunden")));
            QVERIFY(log.lines().contains(QStringLiteral("D zolvane.model ReadAdobeIllustratorPasserMarks 2")));
            QVERIFY(log.lines().contains(QStringLiteral("D zolvane.model ReadAdobeIllustratorPasserMarks 3 7 1")));
            QVERIFY(log.lines().contains(QStringLiteral("D zolvane.model ReadAdobeIllustratorPasserMarks _passerXOrigin 10")));
            QVERIFY(log.lines().contains(QStringLiteral("D zolvane.model Passermarke Y gefunden")));
        }
        {
            LogCapture log(QStringLiteral("zolvane.*=false"));
            d.ReadAdobeIllustratorPasserMarks();
            // Clear and a rebuild without mark 7 give an incomplete set, the case that warns in
            // incompleteSetWarns.
            d.Clear();
            addMarkLayer(d, {7});
            d.ReadAdobeIllustratorPasserMarks();
            QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
        }
    }
};

// Builds main() on QCoreApplication; the moc include is required because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestDocumentMarks)
#include "tst_documentmarks.moc"
