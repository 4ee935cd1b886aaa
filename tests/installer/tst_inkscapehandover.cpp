// The Inkscape extension's hand-over file, read by the program's own SVG reader: drawings of
// every kind of element, transform, clone, unit, visibility and fill, compared with geometry
// written by hand; what is left out and bad drawings.
#include "extensionrig.h"

#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "platform/tempfolder/tempfolder.h"
#include "output/jobdump.h"
#include "support/hpglreader.h"
#include "support/jobfixture.h"

#include <QtTest>

#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the absolute path of a test drawing. ZOLVANE_SOURCE_DIR is joined to the literal by
// string-literal concatenation, so the macro must expand to a string literal.
QString dataFile(const QString& name)
{
    return QStringLiteral(ZOLVANE_SOURCE_DIR "/tests/data/inkscape/") + name;
}

QByteArray readData(const QString& name)
{
    QFile file(dataFile(name));
    // A file that cannot be opened yields an empty array instead of a failure. handedOver catches
    // this through its size check on the expected geometry.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Formats a coordinate for geometry() to a millionth of a mm, so that equal values print as equal
// text.
QString number(double v)
{
    const QString text = QString::number(v, 'f', 6);
    // A small negative value such as -0.0000004 rounds to "-0.000000". Mapping it to "0.000000"
    // keeps the text the same on both sides of zero. This matters where geometries are compared
    // exactly with QCOMPARE, as in clipsAndMasks, and not through geometryDifference.
    return text == QLatin1String("-0.000000") ? QStringLiteral("0.000000") : text;
}

// The Document the reader builds from the text, one line per colour entry, object, sub-path
// and node (to a millionth of a mm).
QStringList geometry(const QByteArray& svg)
{
    // A fresh Document is read with the program's own SVG reader, so the lines show what the
    // program would load from the text.
    Document d;
    d.ReadSvg(QString::fromUtf8(svg));
    QStringList lines;
    // Colour entries come first, then each layer's objects in their stored order. The order of the
    // lines is therefore part of what every comparison checks.
    for (const ZVObjectColor* entry : qAsConst(d._colors))
        lines << "colour " + colourName(entry->color());
    for (const ZVLayer* layer : qAsConst(d._layers)) {
        lines << "layer";
        for (const ZVObject* object : layer->objects()) {
            lines << "object " + colourName(object->color());
            for (const ZVSubPath* subPath : object->subPaths()) {
                lines << "subpath";
                for (const ZVNode* n : subPath->nodes()) {
                    // A line node prints only its start and end, four numbers. A curve prints
                    // start, both control points and end, eight numbers. A line therefore never
                    // matches a curve, even one whose control points lie on the line.
                    QStringList p{number(n->p0X()), number(n->p0Y())};
                    if (!n->isLine())
                        p << number(n->p1X()) << number(n->p1Y()) << number(n->p2X()) << number(n->p2Y());
                    p << number(n->p3X()) << number(n->p3Y());
                    lines << QLatin1String(n->isLine() ? "line " : "curve ") + p.join(' ');
                }
            }
        }
    }
    return lines;
}

// The hand-over writes coordinates to 0.0001 mm.
constexpr double handoverPrecision = 1.0e-4;

// Empty when the two geometries (of geometry()) agree, numbers within the hand-over's precision;
// else the first difference.
QString geometryDifference(const QStringList& actual, const QStringList& expected)
{
    // Runs to the length of the longer list. value(i) gives an empty string past the end, so a
    // surplus or a lacking line shows up at the first index where one list stops.
    for (int i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const QString a = actual.value(i), e = expected.value(i);
        // Each line splits into words: first the keyword (colour, layer, object, subpath, line,
        // curve), then its numbers or colour name.
        const QStringList aw = a.split(' '), ew = e.split(' ');
        bool same = aw.size() == ew.size();
        for (int k = 0; same && k < aw.size(); ++k) {
            bool aNumber = false, eNumber = false;
            const double av = aw[k].toDouble(&aNumber), ev = ew[k].toDouble(&eNumber);
            same = aNumber && eNumber ? std::abs(av - ev) <= handoverPrecision : aw[k] == ew[k];
        }
        // The reported index counts from zero, over the lines of geometry(), not over the SVG's
        // lines.
        if (!same)
            return QString("line %1: \"%2\", expected \"%3\"").arg(i).arg(a, e);
    }
    // An empty result means agreement, as COMPARE_GEOMETRY expects.
    return QString();
}

// The do-while(false) makes the macro a single statement that needs its semicolon and fits an
// unbraced if. QVERIFY2 returns from the calling test function on failure, so nothing after the
// macro runs then.
#define COMPARE_GEOMETRY(actual, expected)                                                         \
    do {                                                                                           \
        const QString difference = geometryDifference(actual, expected);                          \
        QVERIFY2(difference.isEmpty(), qPrintable(difference));                                    \
    } while (false)

// Evaluates the cubic Bézier node at parameter t with the Bernstein weights (1-t)^3, 3(1-t)^2 t,
// 3(1-t) t^2 and t^3. At t = 0.5 these are 1/8, 3/8, 3/8, 1/8; at t = 0 and t = 1 the point is p0
// and p3 exactly.
QPointF bezierPoint(const ZVNode* n, double t)
{
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
    return {a * n->p0X() + b * n->p1X() + c * n->p2X() + e * n->p3X(),
            a * n->p0Y() + b * n->p1Y() + c * n->p2Y() + e * n->p3Y()};
}

// Points along every node of the object, 64 per node, the end points included.
QVector<QPointF> samples(const QList<ZVNode*>& nodes)
{
    QVector<QPointF> points;
    for (const ZVNode* n : nodes) {
        // Each node after the first starts at i = 1, because its start is the previous node's end.
        // n nodes therefore give 64·n + 1 points; four nodes give 257.
        for (int i = points.isEmpty() ? 0 : 1; i <= 64; ++i)
            points << bezierPoint(n, i / 64.0);
    }
    return points;
}

// Sums the chords between consecutive samples. A chord is never longer than the curve under it, so
// the result approaches the true length from below as the sampling gets finer.
double polylineLength(const QVector<QPointF>& points)
{
    double length = 0.0;
    for (int i = 1; i < points.size(); ++i)
        length += std::hypot(points[i].x() - points[i - 1].x(), points[i].y() - points[i - 1].y());
    return length;
}

// Wraps content in an SVG root that declares the SVG and xlink namespaces. rootAttributes go
// verbatim into the start tag, so callers pass width, height, viewBox and any further namespace
// there.
QByteArray drawing(const QByteArray& rootAttributes, const QByteArray& content)
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           + rootAttributes + ">\n" + content + "\n</svg>\n";
}

// Builds the expected side of a comparison: one path filled black in a root with no size or
// viewBox. Its numbers are the expected mm values, read by the same reader as the hand-over file.
QByteArray pathsInMm(const QByteArray& d)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"><path style=\"fill:#000000\" d=\"" + d + "\"/></svg>";
}

// What inkex's own cascade says of the drawing's paths and rects: "top fill" of each shown one.
QStringList inkexReference(const QString& drawingFile)
{
    // Runs inkexstyles.py on the drawing and returns its printed lines as the reference for
    // stylesAsInkex.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // PYTHONPATH is set to the rig's inkex folder alone, replacing any inherited value, so the
    // script imports that copy of inkex.
    env.insert("PYTHONPATH", ExtensionRig::inkexDir());
    // Keeps Python from writing bytecode files beside the scripts it imports.
    env.insert("PYTHONDONTWRITEBYTECODE", "1");
    process.setProcessEnvironment(env);
    process.start(ExtensionRig::python(),
                  {QStringLiteral(ZOLVANE_SOURCE_DIR "/tests/installer/inkexstyles.py"), drawingFile});
    // Waits at most 60 s. A timeout or a non-zero exit yields one line carrying the script's error
    // output. That line fails the size check in stylesAsInkex and is printed there.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {"<reference failed> " + QString::fromUtf8(process.readAllStandardError())};
    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Empty lines are dropped and the rest sorted, so the order in which the script prints does
    // not matter.
    lines.sort();
    return lines;
}

// The length of each horizontal sub-path, sorted, of the selected or of the other objects.
QList<int> lengths(const Document& d, bool selected)
{
    // For each sub-path, takes the x distance from the first node's start to the last node's end.
    // For the horizontal shapes of selection.svg this is their length, rounded so that 10.0003
    // counts as 10. The result is sorted, so it compares with the ascending lists of
    // selection_data.
    QList<int> result;
    for (const ZVLayer* layer : d._layers) {
        for (const ZVObject* object : layer->objects()) {
            // Only objects whose selection state matches the argument are counted, so the true and
            // false calls split the shapes between them.
            if (object->isSelected() != selected)
                continue;
            for (const ZVSubPath* subPath : object->subPaths())
                result << int(std::lround(std::abs(subPath->nodes().last()->p3X() - subPath->nodes().first()->p0X())));
        }
    }
    std::sort(result.begin(), result.end());
    return result;
}

// The length of each cut of the job the program makes of the Document, sorted.
QList<int> jobLengths(Document& d, QString* message)
{
    // Material size, cutting parameters and a zero blade offset are set on the Document before the
    // job is made, so the cut lengths can be set against the drawn lengths.
    d._materialWidth = 3000;
    d._materialHeight = 3000;
    jobfixture::setCuttingParameters(d);
    d._bladeOffset = 0.0;
    // The job output of generateAndDrain is parsed back by HpglReader into polylines; any message
    // goes to *message.
    const HpglResult job = HpglReader::read(generateAndDrain(d, false, message));
    QList<int> result;
    // Each polyline's length is the sum of its segment lengths, rounded to a whole number like
    // those of lengths().
    for (const HpglPolyline& line : job.polylines) {
        double length = 0.0;
        for (int i = 1; i < line.points.size(); ++i)
            length += std::hypot(line.points[i].x() - line.points[i - 1].x(), line.points[i].y() - line.points[i - 1].y());
        result << int(std::lround(length));
    }
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace

// Each slot runs the extension through an ExtensionRig on a drawing file or on text. It then
// checks the exit code, the messages in result.errors, the hand-over file (result.transfer) and
// whether the program was started. QtTest runs every slot, and every row of its _data slot, in one
// process.
class TestInkscapeHandover : public QObject
{
    Q_OBJECT

private slots:
    void handedOver_data()
    {
        QTest::addColumn<QString>("name");
        // One row per drawing in tests/data/inkscape: name.svg is handed over, and
        // name.expected.svg holds the same geometry written by hand.
        for (const char* name : {"shapes", "transforms", "clones", "hidden", "fills", "commands"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Each drawing's hand-over builds the Document that the geometry written by hand builds.
    void handedOver()
    {
        QFETCH(QString, name);
        ExtensionRig rig;
        const HandoverResult result = rig.run(dataFile(name + ".svg"));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.isEmpty());   // Inkscape keeps its drawing as it is
        // The hand-over file must have been written, and no other file may be left beside it.
        QVERIFY(result.transferWritten);
        QCOMPARE(result.otherFiles, QStringList());
        const QStringList expected = geometry(readData(name + ".expected.svg"));
        // More than three lines means at least a colour, a layer, an object and some nodes. The
        // check keeps a lacking or unreadable expected file, which readData turns into an empty
        // array, from passing as an empty comparison.
        QVERIFY(expected.size() > 3);
        COMPARE_GEOMETRY(geometry(result.transfer), expected);
        // The program's start is checked last, after the hand-over has been compared.
        QVERIFY(rig.waitForStart());
    }

    // The root of the hand-over file: size in mm, a matching view box and a version from 0.92 on.
    void transferRoot()
    {
        // An 8 in × 4 in page over an 800 × 400 viewBox makes one user unit 0.01 in = 0.254 mm.
        // The end point 800,400 thus becomes 203.2,101.6 mm, and the root must declare 203.2mm by
        // 101.6mm.
        ExtensionRig rig;
        const HandoverResult result = rig.runText(drawing(
            "width=\"8in\" height=\"4in\" viewBox=\"0 0 800 400\" "
            "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" inkscape:version=\"0.48.5 r10040\"",
            "<path stroke=\"#000000\" d=\"M 0,0 L 800,400\"/>"));
        QCOMPARE(result.exitCode, 0);
        QXmlStreamReader xml(result.transfer);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), QString("svg"));
        const QXmlStreamAttributes a = xml.attributes();
        QCOMPARE(a.value("width").toString(), QString("203.2mm"));
        QCOMPARE(a.value("height").toString(), QString("101.6mm"));
        QCOMPARE(a.value("viewBox").toString(), QString("0 0 203.2 101.6"));
        // The drawing claims version 0.48.5. The hand-over's root must carry a version, in the
        // Inkscape namespace, of 0.92 or later.
        const QString version = a.value("http://www.inkscape.org/namespaces/inkscape", "version").toString();
        const QStringList parts = version.split(' ').first().split('.');
        // Only the part before the first space counts, split at dots. "1.2" passes through its
        // major number and "0.92.4" through its minor number; "0.48" fails. A version without a
        // dot fails through the size check.
        QVERIFY2(parts.size() >= 2 && (parts[0].toInt() > 0 || parts[1].toInt() >= 92), qPrintable(version));
        // The drawing's line must also arrive in mm, scaled as the root is.
        COMPARE_GEOMETRY(geometry(result.transfer), geometry(pathsInMm("M 0,0 L 203.2,101.6")));
    }

    void units_data()
    {
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("mm");   // the expected path data in mm
        const QByteArray twoLines = "<path stroke=\"#000000\" d=\"M 0,0 L 96,0 M 48,48 L 96,48\"/>";
        // A width of 400 px over a viewBox 200 wide gives 2 px per user unit. 96 units are then
        // 192 px = 2 in = 50.8 mm, and 48 units are 25.4 mm.
        QTest::newRow("px with a view box") << QByteArray("width=\"400\" height=\"200\" viewBox=\"0 0 200 100\"")
                                            << twoLines << QByteArray("M 0,0 L 50.8,0 M 25.4,25.4 L 50.8,25.4");
        // Without a viewBox the user units are px, so 96 px = 25.4 mm and 48 px = 12.7 mm.
        QTest::newRow("px without a view box") << QByteArray("width=\"960px\" height=\"960px\"") << twoLines
                                               << QByteArray("M 0,0 L 25.4,0 M 12.7,12.7 L 25.4,12.7");
        // With only a viewBox and no width or height, the expected values show its units read as
        // px, as in the row before.
        QTest::newRow("view box alone") << QByteArray("viewBox=\"0 0 960 960\"") << twoLines
                                        << QByteArray("M 0,0 L 25.4,0 M 12.7,12.7 L 25.4,12.7");
        // 4 in over 384 units gives 96 units per inch, so 96 units = 25.4 mm.
        QTest::newRow("in") << QByteArray("width=\"4in\" height=\"2in\" viewBox=\"0 0 384 192\"") << twoLines
                            << QByteArray("M 0,0 L 25.4,0 M 12.7,12.7 L 25.4,12.7");
        // 10 cm over 192 units gives 96 units = 5 cm = 50 mm, and 48 units = 25 mm.
        QTest::newRow("cm") << QByteArray("width=\"10cm\" height=\"5cm\" viewBox=\"0 0 192 96\"") << twoLines
                            << QByteArray("M 0,0 L 50,0 M 25,25 L 50,25");
        // 72 pt = 1 in over 96 units, so again 96 units = 25.4 mm.
        QTest::newRow("pt") << QByteArray("width=\"72pt\" height=\"72pt\" viewBox=\"0 0 96 96\"") << twoLines
                            << QByteArray("M 0,0 L 25.4,0 M 12.7,12.7 L 25.4,12.7");
        // 200 mm over a viewBox 200 wide gives one mm per unit. The expected coordinates equal the
        // user coordinates, though the viewBox starts at -100,-50.
        QTest::newRow("mm with an offset view box")
            << QByteArray("width=\"200mm\" height=\"100mm\" viewBox=\"-100 -50 200 100\"") << twoLines
            << QByteArray("M 0,0 L 96,0 M 48,48 L 96,48");
        // A 200 × 100 mm page over a square viewBox, with the default aspect ratio: the scale is
        // min(200/100, 100/100) = 1 mm per unit. The expected coordinates are again the user
        // coordinates.
        QTest::newRow("view box narrower than the page")
            << QByteArray("width=\"200mm\" height=\"100mm\" viewBox=\"0 0 100 100\"") << twoLines
            << QByteArray("M 0,0 L 96,0 M 48,48 L 96,48");
        // With preserveAspectRatio none each axis scales on its own: x by 200/100 = 2 and y by
        // 100/100 = 1. So 96,0 becomes 192,0 and 48,48 becomes 96,48.
        QTest::newRow("view box stretched")
            << QByteArray("width=\"200mm\" height=\"100mm\" viewBox=\"0 0 100 100\" preserveAspectRatio=\"none\"")
            << twoLines << QByteArray("M 0,0 L 192,0 M 96,48 L 192,48");
        // Lengths with units are in px of the user space; percentages of the view box.
        QTest::newRow("lengths with units and percentages")
            << QByteArray("width=\"100\" height=\"100\"")
            << QByteArray("<rect x=\"10%\" y=\"1mm\" width=\"50%\" height=\"0.1in\"/>"
                          "<line x1=\"0\" y1=\"0\" x2=\"3.7795275590551185px\" y2=\"0\" stroke=\"#000000\"/>")
            << QByteArray("M 2.6458333333333335,1 L 15.875,1 L 15.875,3.54 L 2.6458333333333335,3.54 Z "
                          "M 0,0 L 1,0");
    }

    // Document units, view box and lengths with units all come out in mm.
    void units()
    {
        QFETCH(QByteArray, root);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, mm);
        ExtensionRig rig;
        const HandoverResult result = rig.runText(drawing(root, content));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        // The row of lengths with units and percentages works out as follows. With width 100 and
        // no viewBox a user unit is 1 px = 25.4/96 mm. 10% of 100 is 10 px = 2.6458 mm; 1mm stays
        // 1 mm; 50% adds 50 px, putting the right edge at 60 px = 15.875 mm. 0.1in is 2.54 mm, so
        // the bottom lies at 3.54 mm. The line's 3.7795... px is 1 mm.
        QStringList actual = geometry(result.transfer);
        // One object per drawing of one fill; all sub-paths compared as one list.
        COMPARE_GEOMETRY(actual, geometry(pathsInMm(mm)));
    }

    // Arcs of every flag combination, circles and ellipses keep within 0.001 mm of the exact
    // curve, run the right way round and end where they should (to the hand-over's precision);
    // each, filled, is closed back to its start.
    void arcs()
    {
        ExtensionRig rig;
        // arcs.svg holds one filled arc per colour, #000001 to #000008, each looked up below by
        // its fill.
        const HandoverResult result = rig.run(dataFile("arcs.svg"));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        Document d;
        d.ReadSvg(QString::fromUtf8(result.transfer));
        // All arcs must arrive in a single layer, since the lookup searches only the first.
        QCOMPARE(d._layers.size(), 1);
        // Describes one arc of arcs.svg. Its fill finds the object. start and end are where it
        // must begin and finish. centre, rx, ry and turnDegrees (the rotation of the ellipse's x
        // axis) fix the ellipse it must stay on. sweepDegrees is the angle it covers.
        struct Arc
        {
            const char* fill;
            QPointF start, end, centre;
            double rx, ry, turnDegrees, sweepDegrees;
        };
        const double pi = M_PI;
        // #000001 runs from 20,30 to 30,20 about 20,20 with radius 10, a quarter turn. #000007 is
        // an ellipse of radii 40 and 15 turned by 30°, starting and ending 40 along its turned
        // axis. #000008 is a whole circle of radius 120. For both whole figures start equals end.
        const QVector<Arc> arcs{
            {"#000001", {20, 30}, {30, 20}, {20, 20}, 10, 10, 0, 90},
            {"#000002", {50, 30}, {60, 20}, {60, 30}, 10, 10, 0, 90},
            {"#000003", {80, 30}, {90, 20}, {90, 30}, 10, 10, 0, 270},
            {"#000004", {120, 30}, {130, 20}, {120, 20}, 10, 10, 0, 270},
            {"#000005", {160, 30}, {170, 20}, {160, 20}, 10, 10, 0, 270},
            {"#000006", {200, 30}, {220, 30}, {210, 30}, 10, 10, 0, 180},
            {"#000007", {60 + 40 * std::cos(pi / 6), 100 + 40 * std::sin(pi / 6)},
             {60 + 40 * std::cos(pi / 6), 100 + 40 * std::sin(pi / 6)}, {60, 100}, 40, 15, 30, 360},
            {"#000008", {270, 250}, {270, 250}, {150, 250}, 120, 120, 0, 360},
        };
        for (const Arc& arc : arcs) {
            const ZVObject* object = nullptr;
            // Should several objects share a fill, the last one wins; the check after the loop
            // fails only when none has it.
            for (const ZVObject* o : d._layers.first()->objects()) {
                if (o->color().name() == QLatin1String(arc.fill))
                    object = o;
            }
            QVERIFY2(object, arc.fill);
            QCOMPARE(object->subPaths().size(), 1);
            QList<ZVNode*> nodes = object->subPaths().first()->nodes();
            QVERIFY(!nodes.isEmpty());
            // Filled, an arc that ends elsewhere goes over closed: the reader adds the segment
            // back to its start, which is no part of the arc.
            if (arc.start != arc.end) {
                // For an arc that ends elsewhere, the last node must be a line whose end lies
                // within 1e-4 of the arc's start: the segment the reader adds when closing the
                // filled shape.
                QVERIFY2(nodes.size() > 1 && nodes.last()->isLine(), arc.fill);
                QVERIFY2(std::hypot(nodes.last()->p3X() - arc.start.x(), nodes.last()->p3Y() - arc.start.y())
                             < handoverPrecision, arc.fill);
                // The closing line is dropped, so the end, ellipse and length checks see only the
                // arc.
                nodes.removeLast();
            }
            QVERIFY2(std::hypot(nodes.first()->p0X() - arc.start.x(), nodes.first()->p0Y() - arc.start.y()) < handoverPrecision, arc.fill);
            QVERIFY2(std::hypot(nodes.last()->p3X() - arc.end.x(), nodes.last()->p3Y() - arc.end.y()) < handoverPrecision, arc.fill);
            // Turns degrees into radians for the rotation into the ellipse's axes.
            const double turn = arc.turnDegrees * pi / 180.0;
            double worst = 0.0;
            const QVector<QPointF> points = samples(nodes);
            for (const QPointF& p : points) {
                // In the ellipse's own axes; the distance to the ellipse is at most
                // |F - 1| * max(rx, ry) / 2 for F = (u/rx)^2 + (v/ry)^2.
                const double dx = p.x() - arc.centre.x(), dy = p.y() - arc.centre.y();
                // Rotates the offset from the centre by minus the turn. u lies along the ellipse's
                // turned x axis and v across it, so F below takes the axis-aligned form.
                const double u = std::cos(turn) * dx + std::sin(turn) * dy;
                const double v = -std::sin(turn) * dx + std::cos(turn) * dy;
                const double f = (u / arc.rx) * (u / arc.rx) + (v / arc.ry) * (v / arc.ry);
                // For rx = ry = 10 and a point 10.0002 from the centre, F = 1.00004 and the
                // estimate is 0.00004 × 10 / 2 = 0.0002 mm, the point's true distance. The largest
                // estimate over all samples is kept.
                worst = std::max(worst, std::abs(f - 1.0) * std::max(arc.rx, arc.ry) / 2.0);
            }
            // Every sample must lie within 0.001 mm of the exact ellipse.
            QVERIFY2(worst <= 0.001, qPrintable(QString("%1: %2 mm off").arg(arc.fill).arg(worst)));
            // Lengths are checked only for circles, since an elliptic arc's length has no closed
            // form. The expected length is r times the sweep in radians: 10 × π/2 ≈ 15.708 for
            // #000001 and 120 × 2π ≈ 753.98 for #000008. The sampled polyline must match within
            // 0.01.
            if (arc.rx == arc.ry) {
                const double length = arc.rx * arc.sweepDegrees * pi / 180.0;
                QVERIFY2(std::abs(polylineLength(points) - length) < 0.01,
                         qPrintable(QString("%1: %2 long").arg(arc.fill).arg(polylineLength(points))));
            }
        }
    }

    // Fills and what is shown follow the cascade: style sheets with class, id, type, descendant
    // and child rules and !important, a rule that hides, ICC colours after their sRGB colour,
    // opacity 0. The reference is inkex's own specified_style() of each element.
    void stylesAsInkex()
    {
        ExtensionRig rig;
        // The extension and the inkex script read the same file, so both sides of the comparison
        // see one drawing.
        const HandoverResult result = rig.run(dataFile("stylesheet.svg"));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        const QStringList reference = inkexReference(dataFile("stylesheet.svg"));
        // More than 15 lines rules out the single failure line of inkexReference and a script that
        // found almost nothing; the joined lines show what it printed.
        QVERIFY2(reference.size() > 15, qPrintable(reference.join('\n')));
        // The whole lists must be equal: the same shown paths and rects, with the same tops and
        // fills.
        QCOMPARE(topsAndFills(result.transfer), reference);
        // The cases the drawing is made of, as inkex sees them.
        for (const char* line : {"30 #123456", "70 #ff00ff", "90 #ff0000", "100 #ffa500", "200 #00ff7f", "210 #7f00ff"})
            QVERIFY2(reference.contains(line), line);
        // Each line begins with a top followed by a space. The trailing space in "160 " keeps a
        // hidden case from also matching a line such as "1600 ...".
        for (const char* hidden : {"160 ", "170 ", "180 ", "220 ", "230 ", "240 "}) {
            for (const QString& line : reference)
                QVERIFY2(!line.startsWith(hidden), qPrintable(line));
        }
    }

    void cascadeAsInkscapeRenders_data()
    {
        QTest::addColumn<QByteArray>("content");
        // One line per shown path, its top and fill: "0 #ff0000" is the path at y 0 filled red.
        // The universal-rule row expects the style sheet's red over the fill attribute's blue.
        QTest::addColumn<QStringList>("topsAndFills");
        // Where inkex's cascade alone would differ; the fills are those Inkscape 1.2 renders.
        QTest::newRow("universal rule over a presentation attribute")
            << QByteArray("<style>* { fill: #ff0000 }</style><path fill=\"#0000ff\" stroke=\"#000000\" d=\"M 0,0 L 10,0\"/>")
            << QStringList{"0 #ff0000"};
        // Rules with a pseudo-element or pseudo-class do not apply here, so both paths keep their
        // own fill attributes.
        QTest::newRow("pseudo-element and pseudo-class rules")
            << QByteArray("<style>.a::before, .b:hover { fill: #ff0000 }</style>"
                          "<path class=\"a\" fill=\"#0000ff\" stroke=\"#000000\" d=\"M 0,0 L 10,0\"/>"
                          "<path class=\"b\" fill=\"#00ff00\" stroke=\"#000000\" d=\"M 0,10 L 10,10\"/>")
            << QStringList{"0 #0000ff", "10 #00ff00"};
        // The selector with "!" spoils only its own rule; the class rule after it still fills the
        // path green.
        QTest::newRow("unreadable selector skipped, the rest applies")
            << QByteArray("<style>path!x { fill: #ff0000 } .c { fill: #00ff00 }</style><path class=\"c\" stroke=\"#000000\" d=\"M 0,0 L 10,0\"/>")
            << QStringList{"0 #00ff00"};
        // The style sheet applies whatever its type attribute says.
        QTest::newRow("style sheet of any type")
            << QByteArray("<style type=\"text/x-other\">path { fill: #ff0000 }</style><path stroke=\"#000000\" d=\"M 0,0 L 10,0\"/>")
            << QStringList{"0 #ff0000"};
    }

    void cascadeAsInkscapeRenders()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, topsAndFills);
        ExtensionRig rig;
        // 100 mm over 100 units makes the tops in mm equal the user y values of the rows.
        const HandoverResult result = rig.runText(drawing("width=\"100mm\" height=\"100mm\" viewBox=\"0 0 100 100\"", content));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        // The leading :: names the free function topsAndFills, which the local QStringList of the
        // same name hides.
        QCOMPARE(::topsAndFills(result.transfer), topsAndFills);
    }

    // A clipped or masked object or group goes over whole; the user is told how many, that they
    // are cut without clip or mask and how to make the visible outline a path.
    void clipsAndMasks()
    {
        ExtensionRig rig;
        // Four are counted: the clipped rect, the masked group as one, the path clipped through
        // style and the path clipped through its class. Not counted are the clipped path inside
        // the hidden group, the clipped group that holds only text, and the path with clip-path
        // none.
        const HandoverResult result = rig.runText(drawing(
            "width=\"100mm\" height=\"100mm\" viewBox=\"0 0 100 100\"",
            "<defs><clipPath id=\"c\"><circle cx=\"5\" cy=\"5\" r=\"5\"/></clipPath>"
            "<mask id=\"m\"><rect width=\"5\" height=\"5\" fill=\"#fff\"/></mask>"
            "<style>.cut { clip-path: url(#c) }</style></defs>"
            "<rect clip-path=\"url(#c)\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>"
            "<g stroke=\"#000000\"><g mask=\"url(#m)\"><path d=\"M 0,20 L 10,20\"/><path d=\"M 0,30 L 10,30\"/></g>"
            "<path style=\"clip-path:url(#c)\" d=\"M 0,40 L 10,40\"/>"
            "<path class=\"cut\" d=\"M 0,50 L 10,50\"/>"
            "<g style=\"display:none\"><path clip-path=\"url(#c)\" d=\"M 0,60 L 10,60\"/></g>"
            "<g clip-path=\"url(#c)\"><text>nur Text</text></g>"
            "<path clip-path=\"none\" d=\"M 0,70 L 10,70\"/><path d=\"M 0,80 L 10,80\"/></g>"));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        const QString errors = QString::fromUtf8(result.errors);
        // The note must give the count and each part of its advice, including the menu commands
        // named in it.
        QVERIFY2(errors.contains("4 Objekt(e) mit Ausschneidepfad oder Maske ganz \u00fcbergeben")
                     && errors.contains("ohne Ausschneidepfad und Maske geschnitten")
                     && errors.contains("Objekt > Ausschneidepfad > Ausschneidemaske freigeben")
                     && errors.contains("Objekt > Maske > Maske freigeben")
                     && errors.contains("Pfad > \u00dcberschneidung"),
                 qPrintable(errors));
        // An exact comparison. Every clipped or masked shape arrives whole: the rect as a closed
        // square, both masked lines, the lines at 40 and 50. The unclipped lines at 70 and 80 come
        // too, while the hidden line at 60 is absent.
        QCOMPARE(geometry(result.transfer),
                 geometry(pathsInMm("M 0,0 L 10,0 L 10,10 L 0,10 Z M 0,20 L 10,20 M 0,30 L 10,30 M 0,40 L 10,40 "
                                    "M 0,50 L 10,50 M 0,70 L 10,70 M 0,80 L 10,80")));

        // A second run with the same rig: a drawing without clip or mask must not get this note.
        const HandoverResult plain =
            rig.runText(drawing("width=\"10mm\" height=\"10mm\"", "<path stroke=\"#000000\" d=\"M 0,0 L 5,5\"/>"));
        QCOMPARE(plain.exitCode, 0);
        QVERIFY2(!plain.errors.contains("Ausschneidepfad"), plain.errors.constData());
    }

    void selection_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The column holds the sorted lengths of the shapes that must arrive selected.
        QTest::addColumn<QList<int>>("selected");   // lengths of the selected shapes, mm
        // The drawing's shapes are as long as they are distinct: one 10, two 20, the group 30
        // and 40, the original 50, its clone 60, the clone of the group 90 and 120, same-fill 70.
        QTest::newRow("nothing selected") << QStringList() << QList<int>();
        // Without any --id argument nothing is marked, and every shape counts among the others.
        QTest::newRow("one object") << QStringList{"--id=one"} << QList<int>{10};
        QTest::newRow("two objects") << QStringList{"--id=one", "--id=two"} << QList<int>{10, 20};
        // Selecting a group marks both shapes inside it.
        QTest::newRow("a group") << QStringList{"--id=group"} << QList<int>{30, 40};
        // The layer holds the shapes of 10, 20, 30 and 40, so all four are marked.
        QTest::newRow("a layer") << QStringList{"--id=layer1"} << QList<int>{10, 20, 30, 40};
        // Selecting the clone marks what it shows, 60, and leaves its original of 50 unmarked.
        QTest::newRow("a clone") << QStringList{"--id=clone"} << QList<int>{60};
        QTest::newRow("a clone of a group") << QStringList{"--id=group-clone"} << QList<int>{90, 120};
        QTest::newRow("the original of a clone") << QStringList{"--id=original"} << QList<int>{50};
        // One object inside the group is marked alone, without the group's other shape.
        QTest::newRow("an object in a group") << QStringList{"--id=in-group"} << QList<int>{30};
        // The id may follow --id as a separate argument.
        QTest::newRow("id as a separate argument") << QStringList{"--id", "two"} << QList<int>{20};
        // An id that names nothing marks nothing and is no failure.
        QTest::newRow("unknown id") << QStringList{"--id=missing"} << QList<int>();
    }

    // Inkscape's selection (--id=...) marks exactly the selected objects, all inside selected
    // groups and layers and what a selected clone shows; the program reads them as selected, and
    // the job of "only the selected objects" cuts exactly those.
    void selection()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QList<int>, selected);
        // All nine lengths in ascending order. others is built in that order, so it comes out
        // sorted like the result of lengths().
        const QList<int> all{10, 20, 30, 40, 50, 60, 70, 90, 120};
        QList<int> others;
        for (int length : all) {
            if (!selected.contains(length))
                others << length;
        }
        ExtensionRig rig;
        const HandoverResult result = rig.run(dataFile("selection.svg"), 60000, arguments);
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.isEmpty());   // Inkscape keeps its drawing as it is

        Document d;
        d.ReadSvg(QString::fromUtf8(result.transfer));
        QCOMPARE(lengths(d, true), selected);
        QCOMPARE(lengths(d, false), others);
        // Each marked shape carries one selected="1" attribute in the hand-over; with nothing
        // selected there is none.
        QCOMPARE(result.transfer.count("selected=\"1\""), selected.size());

        QString message;
        // An _objectChoice of 1 makes a job of only the selected objects. It must cut exactly
        // their lengths and leave no message, also when nothing is selected.
        d._objectChoice = 1;
        QCOMPARE(jobLengths(d, &message), selected);
        QCOMPARE(message, QString());
        // An _objectChoice of 0 cuts every shape, whatever is marked.
        d._objectChoice = 0;
        QCOMPARE(jobLengths(d, &message), all);
    }

    // Text, flowed text and images are not outlined; the rest goes over and the user is told
    // how many were left out and how to include them.
    void textAndImagesLeftOut()
    {
        ExtensionRig rig;
        // Three texts are counted: the plain text, the text with a tspan and the flowed text. The
        // text in defs and the hidden text are not. There is one image. The flow region's rect is
        // not cut; only the last rect goes over.
        const QByteArray svg = drawing(
            "width=\"100mm\" height=\"100mm\" viewBox=\"0 0 100 100\"",
            "<text x=\"10\" y=\"10\">Schild</text><text><tspan>zwei</tspan></text>"
            "<flowRoot><flowRegion><rect width=\"50\" height=\"50\"/></flowRegion><flowPara>drei</flowPara></flowRoot>"
            "<image width=\"10\" height=\"10\" xlink:href=\"data:image/png;base64,AAAA\"/>"
            "<defs><text>nicht gezeigt</text></defs><text style=\"display:none\">versteckt</text>"
            "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>");
        const HandoverResult result = rig.runText(svg);
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.isEmpty());
        const QString errors = QString::fromUtf8(result.errors);
        // The text note must give its count and name the menu command that turns text into paths.
        QVERIFY2(errors.contains("3 Text(e) nicht") && errors.contains("Objekt in Pfad umwandeln"), qPrintable(errors));
        QVERIFY2(errors.contains("1 Bild(er) nicht"), qPrintable(errors));
        // The rect at x 1, y 2, 3 wide and 4 high has the corners 1,2, 4,2, 4,6 and 1,6.
        COMPARE_GEOMETRY(geometry(result.transfer), geometry(pathsInMm("M 1,2 L 4,2 L 4,6 L 1,6 Z")));
        QVERIFY(rig.waitForStart());
    }

    // The frame of an icon set, neither filled nor stroked, is not cut; the user is told which.
    void invisibleFrameLeftOut()
    {
        // A heart of two arcs of radius 4.5 joined by lines, filled red, as the content that must
        // be cut.
        const QByteArray heart =
            "<path id=\"heart\" d=\"M12 21 L3 11 A4.5 4.5 0 0 1 12 6 A4.5 4.5 0 0 1 21 11 Z\" fill=\"#d00000\"/>";
        const QByteArray root = "width=\"24mm\" height=\"24mm\" viewBox=\"0 0 24 24\"";
        ExtensionRig rig;
        const HandoverResult alone = rig.runText(drawing(root, heart));
        QCOMPARE(alone.exitCode, 0);
        // The heart alone must leave no message at all, so any note in the second run comes from
        // the frame.
        QCOMPARE(alone.errors, QByteArray());
        const HandoverResult result =
            rig.runText(drawing(root, "<path id=\"frame\" d=\"M0 0h24v24H0z\" fill=\"none\"/>" + heart));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        // The whole output is this one line, naming the frame by its id.
        QCOMPARE(result.errors, QByteArray("Zolvane: 1 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar): frame\n"));
        // The heart's geometry must come out as in the first run: the frame adds nothing to the
        // hand-over.
        COMPARE_GEOMETRY(geometry(result.transfer), geometry(alone.transfer));
    }

    void notesInTheUsersLanguage_data()
    {
        QTest::addColumn<QStringList>("variables");
        // The language the notes must be written in, as a key of the maps in
        // notesInTheUsersLanguage.
        QTest::addColumn<QString>("language");
        // The user's languages as for systemLanguage: LANGUAGE (a list), LC_ALL, LC_MESSAGES or
        // LANG, the first one set; the first of them the notes are written in, else German.
        QTest::newRow("none set") << QStringList() << "de";
        QTest::newRow("German") << QStringList{"LANG=de_DE.UTF-8"} << "de";
        QTest::newRow("English") << QStringList{"LANG=en_US.UTF-8"} << "en";
        QTest::newRow("French") << QStringList{"LANG=fr_FR.UTF-8"} << "fr";
        QTest::newRow("French of Canada") << QStringList{"LANG=fr_CA.UTF-8"} << "fr";
        // The C locale names no language, so German is used.
        QTest::newRow("the C locale") << QStringList{"LANG=C.UTF-8"} << "de";
        // Spanish has no notes, so German is used.
        QTest::newRow("another language") << QStringList{"LANG=es_ES.UTF-8"} << "de";
        // A locale alias such as "french" still counts as French.
        QTest::newRow("a locale alias") << QStringList{"LANG=french"} << "fr";
        // Spanish comes first in LANGUAGE but has no notes, so French, the next, is used, and
        // LANGUAGE wins over LANG.
        QTest::newRow("LANGUAGE: the first language of the list with notes")
            << QStringList{"LANGUAGE=es:fr:en", "LANG=de_DE.UTF-8"} << "fr";
        // en_GB counts as English, and LANGUAGE is taken before LC_ALL.
        QTest::newRow("LANGUAGE before LC_ALL") << QStringList{"LANGUAGE=en_GB", "LC_ALL=fr_FR.UTF-8"} << "en";
        QTest::newRow("LC_ALL before LANG") << QStringList{"LC_ALL=fr_FR.UTF-8", "LANG=en_US.UTF-8"} << "fr";
        QTest::newRow("LC_MESSAGES before LANG") << QStringList{"LC_MESSAGES=en_GB.UTF-8", "LANG=fr_FR.UTF-8"} << "en";
    }

    // Every note and every failure in the user's language, naming Inkscape's menu commands as
    // Inkscape's own translations name them. %1 stands for the rig's folder, %2 for the drawing,
    // %3 for the program.
    void notesInTheUsersLanguage()
    {
        QFETCH(QStringList, variables);
        QFETCH(QString, language);
        // The lines the main drawing must give, keyed by language, in the order they must appear,
        // without their prefix.
        const QMap<QString, QStringList> notes{
            {"de",
             {"1 Text(e) nicht \u00fcbergeben: zum Schneiden ausw\u00e4hlen und \"Pfad > Objekt in Pfad umwandeln\" "
              "verwenden",
              "1 Bild(er) nicht \u00fcbergeben: Bilder werden nicht geschnitten, zum Schneiden mit "
              "\"Pfad > Bitmap nachzeichnen\u2026\" nachzeichnen",
              "Markierungen (Pfeilspitzen) an 2 Objekt(en) nicht \u00fcbergeben: zum Schneiden die Objekte "
              "ausw\u00e4hlen und \"Pfad > Kontur in Pfad umwandeln\" verwenden",
              "1 Objekt(e) mit Ausschneidepfad oder Maske ganz \u00fcbergeben: sie werden ohne Ausschneidepfad und "
              "Maske geschnitten. Zum Schneiden der sichtbaren Form \"Objekt > Ausschneidepfad > Ausschneidemaske "
              "freigeben\" bzw. \"Objekt > Maske > Maske freigeben\" verwenden, dann Objekt und freigegebene Form "
              "ausw\u00e4hlen und \"Pfad > \u00dcberschneidung\" verwenden",
              "1 Objekt(e) mit gestrichelter Kontur als durchgehende Linie \u00fcbergeben: zum Schneiden der Striche "
              "\"Pfad > Objekt in Pfad umwandeln\", dann \"Erweiterungen > Pfad modifizieren > Muster in einzelne "
              "Pfadabschnitte aufteilen\" verwenden",
              "2 Objekt(e) mit Kontur werden entlang der Mitte ihrer Kontur geschnitten, nicht entlang ihres "
              "Umrisses: zum Schneiden des Umrisses die Objekte ausw\u00e4hlen und \"Pfad > Kontur in Pfad "
              "umwandeln\" verwenden",
              "2 Objekt(e) halbtransparent gezeichnet: sie werden in ihrer vollen Farbe \u00fcbergeben und mit den "
              "deckenden Objekten dieser Farbe zusammengefasst",
              "1 Objekt(e) mit Farbverlauf oder Muster als Umriss ohne F\u00fcllfarbe \u00fcbergeben, zusammen mit "
              "den Linien ohne F\u00fcllung: f\u00fcr eine eigene Farbgruppe ihnen in \"Objekt > F\u00fcllung und "
              "Kontur\u2026\" eine einfache Farbe geben",
              "1 Objekt(e) mit Filter (Unsch\u00e4rfe, Schatten) ohne den Filter \u00fcbergeben: sie werden entlang "
              "ihres scharfen Umrisses geschnitten; \"Filter > Filter entfernen\" zeigt, was geschnitten wird",
              "1 Objekt(e) mit Mischmodus in ihrer eigenen Farbe \u00fcbergeben, nicht in der gemischten, die Inkscape "
              "zeigt: f\u00fcr eine andere Farbgruppe ihnen in \"Objekt > F\u00fcllung und Kontur\u2026\" eine andere "
              "Farbe geben",
              "Punkte an 1 Objekt(en) nicht \u00fcbergeben (Teilpfade ohne L\u00e4nge, die Inkscape mit rundem "
              "Linienende als Punkt zeigt): zum Schneiden die Objekte ausw\u00e4hlen und \"Pfad > Kontur in Pfad "
              "umwandeln\" verwenden",
              "4 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar): bare, frame, hidden, clone",
              "1 Objekt(e) ausgelassen (Klon ohne Original): orphan",
              "1 Pfad(e) mit fehlerhaften Pfaddaten nur bis zum Fehler \u00fcbergeben: broken"}},
            {"en",
             {"1 text(s) not handed over: to cut them, select them and use \"Path > Object to Path\"",
              "1 image(s) not handed over: images are not cut; to cut one, trace it with \"Path > Trace Bitmap...\"",
              "Markers (arrowheads) on 2 object(s) not handed over: to cut them, select the objects and use "
              "\"Path > Stroke to Path\"",
              "1 object(s) with a clip path or mask handed over whole: they are cut without clip path and mask. To "
              "cut the visible shape, use \"Object > Clip > Release Clip\" or \"Object > Mask > Release Mask\", then "
              "select the object and the released shape and use \"Path > Intersection\"",
              "1 object(s) with a dashed stroke handed over as a solid line: to cut the dashes, use "
              "\"Path > Object to Path\", then \"Extensions > Modify Path > Convert to Dashes\"",
              "2 object(s) with a stroke are cut along the centre of their stroke, not along its outline: to cut the "
              "outline, select the objects and use \"Path > Stroke to Path\"",
              "2 object(s) drawn semi-transparent: they are handed over in their full colour and grouped with the "
              "opaque objects of that colour",
              "1 object(s) with a gradient or pattern handed over as outlines without fill colour, together with the "
              "lines without fill: to give them a colour group of their own, give them a flat colour in "
              "\"Object > Fill and Stroke...\"",
              "1 object(s) with a filter (blur, shadow) handed over without the filter: they are cut along their sharp "
              "outline; \"Filters > Remove Filters\" shows what is cut",
              "1 object(s) with a blend mode handed over in their own colour, not in the blended one Inkscape shows: "
              "for another colour group, give them another colour in \"Object > Fill and Stroke...\"",
              "Dots on 1 object(s) not handed over (sub-paths of no length that Inkscape shows as a dot with a round "
              "cap): to cut them, select the objects and use \"Path > Stroke to Path\"",
              "4 object(s) left out (hidden or invisible): bare, frame, hidden, clone",
              "1 object(s) left out (clone without original): orphan",
              "1 path(s) with faulty path data handed over only up to the fault: broken"}},
            {"fr",
             {"1 texte(s) non transmis : pour les d\u00e9couper, les s\u00e9lectionner et utiliser "
              "\"Chemin > Objet en chemin\"",
              "1 image(s) non transmise(s) : les images ne sont pas d\u00e9coup\u00e9es ; pour en d\u00e9couper une, la "
              "vectoriser avec \"Chemin > Vectoriser un objet matriciel...\"",
              "Marqueurs (pointes de fl\u00e8che) sur 2 objet(s) non transmis : pour les d\u00e9couper, "
              "s\u00e9lectionner les objets et utiliser \"Chemin > Contour en chemin\"",
              "1 objet(s) avec chemin de d\u00e9coupe ou masque transmis entiers : ils sont d\u00e9coup\u00e9s sans "
              "chemin de d\u00e9coupe ni masque. Pour d\u00e9couper la forme visible, utiliser \"Objet > D\u00e9coupe > "
              "Rel\u00e2cher la d\u00e9coupe\" ou \"Objet > Masque > Retirer le masque\", puis s\u00e9lectionner "
              "l\u2019objet et la forme lib\u00e9r\u00e9e et utiliser \"Chemin > Intersection\"",
              "1 objet(s) au contour en tirets transmis en trait continu : pour d\u00e9couper les tirets, utiliser "
              "\"Chemin > Objet en chemin\", puis \"Extensions > Modifier les chemins > Convertir en tirets\"",
              "2 objet(s) avec contour d\u00e9coup\u00e9(s) suivant le milieu de leur contour, et non suivant son "
              "bord : pour d\u00e9couper le bord, s\u00e9lectionner les objets et utiliser \"Chemin > Contour en "
              "chemin\"",
              "2 objet(s) dessin\u00e9(s) semi-transparent(s) : ils sont transmis dans leur pleine couleur et "
              "regroup\u00e9s avec les objets opaques de cette couleur",
              "1 objet(s) avec d\u00e9grad\u00e9 ou motif transmis comme trac\u00e9s sans couleur de fond, avec les "
              "lignes sans fond : pour leur donner un groupe de couleur propre, leur donner une couleur unie dans "
              "\"Objet > Fond et contour...\"",
              "1 objet(s) avec filtre (flou, ombre) transmis sans le filtre : ils sont d\u00e9coup\u00e9s suivant leur "
              "bord net ; \"Filtres > Supprimer les filtres\" montre ce qui est d\u00e9coup\u00e9",
              "1 objet(s) avec mode de fondu transmis dans leur propre couleur, et non dans la couleur fondue "
              "qu\u2019Inkscape affiche : pour un autre groupe de couleur, leur donner une autre couleur dans "
              "\"Objet > Fond et contour...\"",
              "Points sur 1 objet(s) non transmis (sous-chemins de longueur nulle qu\u2019Inkscape affiche comme un "
              "point avec une terminaison arrondie) : pour les d\u00e9couper, s\u00e9lectionner les objets et utiliser "
              "\"Chemin > Contour en chemin\"",
              "4 objet(s) omis (masqu\u00e9 ou invisible) : bare, frame, hidden, clone",
              "1 objet(s) omis (clone sans original) : orphan",
              "1 chemin(s) aux donn\u00e9es erron\u00e9es transmis seulement jusqu\u2019\u00e0 l\u2019erreur : broken"}}};
        // Each a run of the drawings below, in this order.
        const QMap<QString, QStringList> others{
            {"de",
             {"die Zeichnung besteht nur aus Konturen ohne F\u00fcllung (2 Objekt(e)): jede wird als eine Linie entlang "
              "ihrer Mitte geschnitten, nicht als die Form, die Inkscape zeigt. Zum Schneiden der Formen alles "
              "ausw\u00e4hlen und \"Pfad > Kontur in Pfad umwandeln\" verwenden",
              "die Zeichnung enth\u00e4lt nichts zum Schneiden; Zolvane wird nicht gestartet. Texte und Bilder "
              "werden nicht \u00fcbergeben.",
              "die Zeichnung %2 kann nicht gelesen werden: sie ist kein wohlgeformtes XML (Zeile 1, Spalte 63)",
              "der tempor\u00e4re Ordner %1/run/zolvane wird nicht verwendet: andere Benutzer haben Zugriff darauf",
              "der tempor\u00e4re Ordner %1/missing/.cache/zolvane kann nicht angelegt werden: sie oder ihr Ordner ist "
              "nicht vorhanden",
              "die \u00dcbergabedatei %1/temp/orbek.svg kann nicht geschrieben werden: an ihrer Stelle liegt ein Ordner",
              "Zolvane (%3) kann nicht gestartet werden: das Programm wurde nicht gefunden"}},
            {"en",
             {"the drawing consists only of strokes without fill (2 object(s)): each is cut as one line along its "
              "centre, not as the shape Inkscape shows. To cut the shapes, select all and use \"Path > Stroke to "
              "Path\"",
              "the drawing holds nothing to cut; Zolvane is not started. Texts and images are not handed over.",
              "the drawing %2 cannot be read: it is not well-formed XML (line 1, column 63)",
              "the temporary folder %1/run/zolvane is not used: other users have access to it",
              "the temporary folder %1/missing/.cache/zolvane cannot be created: it or its folder does not exist",
              "the hand-over file %1/temp/orbek.svg cannot be written: a folder lies in its place",
              "Zolvane (%3) cannot be started: the program was not found"}},
            {"fr",
             {"le dessin ne se compose que de contours sans fond (2 objet(s)) : chacun est d\u00e9coup\u00e9 en une "
              "seule ligne suivant son milieu, et non selon la forme qu\u2019Inkscape affiche. Pour d\u00e9couper les "
              "formes, tout s\u00e9lectionner et utiliser \"Chemin > Contour en chemin\"",
              "le dessin ne contient rien \u00e0 d\u00e9couper ; Zolvane n\u2019est pas lanc\u00e9. Les textes et les "
              "images ne sont pas transmis.",
              "le dessin %2 ne peut pas \u00eatre lu : ce n\u2019est pas du XML bien form\u00e9 (ligne 1, colonne 63)",
              "le dossier temporaire %1/run/zolvane n\u2019est pas utilis\u00e9 : d\u2019autres utilisateurs y ont "
              "acc\u00e8s",
              "le dossier temporaire %1/missing/.cache/zolvane ne peut pas \u00eatre cr\u00e9\u00e9 : lui ou son "
              "dossier n\u2019existe pas",
              "le fichier de transmission %1/temp/orbek.svg ne peut pas \u00eatre \u00e9crit : un dossier se trouve "
              "\u00e0 sa place",
              "Zolvane (%3) ne peut pas \u00eatre lanc\u00e9 : le programme est introuvable"}}};
        // Sets each NAME=value pair on a rig. section splits at the first '=' only, so a value may
        // itself hold further '=' signs.
        const auto rigInLanguage = [&variables](ExtensionRig& rig) {
            for (const QString& variable : variables)
                rig.setEnvironment(variable.section('=', 0, 0), variable.section('=', 1));
        };
        ExtensionRig rig;
        rigInLanguage(rig);
        // One case per note: a text, an image, markers on two paths (marker-end on the stroked
        // one, marker-start on "bare"), a clipped rect and a dashed line. Then two half-opaque
        // green rects, a gradient rect, a blurred rect, a rect under multiply and a round-capped
        // path of zero length. The ids bare, frame, hidden, clone, orphan and broken must appear
        // in the left-out and faulty-data notes.
        const HandoverResult result = rig.runText(drawing(
            "width=\"100mm\" height=\"100mm\" viewBox=\"0 0 100 100\"",
            "<defs><marker id=\"m\"><path d=\"M 0,0 L 2,1 L 0,2 Z\"/></marker>"
            "<clipPath id=\"c\"><rect width=\"5\" height=\"5\"/></clipPath>"
            "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#ff0000\"/></linearGradient>"
            "<filter id=\"f\"><feGaussianBlur stdDeviation=\"1\"/></filter></defs>"
            "<text x=\"0\" y=\"10\">Schild</text>"
            "<image width=\"10\" height=\"10\" xlink:href=\"data:image/png;base64,AAAA\"/>"
            "<path d=\"M 0,20 L 10,20\" fill=\"none\" stroke=\"#000000\" marker-end=\"url(#m)\"/>"
            "<path id=\"bare\" d=\"M 0,25 L 10,25\" fill=\"none\" marker-start=\"url(#m)\"/>"
            "<rect clip-path=\"url(#c)\" width=\"10\" height=\"10\"/>"
            "<path d=\"M 0,30 L 10,30\" fill=\"none\" stroke=\"#000000\" stroke-dasharray=\"1 1\"/>"
            "<rect fill=\"#00ff00\" opacity=\"0.5\" y=\"40\" width=\"10\" height=\"10\"/>"
            "<g fill-opacity=\"0.5\"><rect fill=\"#00ff00\" y=\"50\" width=\"10\" height=\"10\"/></g>"
            "<rect fill=\"url(#g)\" y=\"60\" width=\"10\" height=\"10\"/>"
            "<rect id=\"frame\" fill=\"none\" width=\"10\" height=\"10\"/>"
            "<path id=\"hidden\" display=\"none\" d=\"M 0,35 L 10,35\"/><use id=\"clone\" xlink:href=\"#hidden\"/>"
            "<use id=\"orphan\" xlink:href=\"#missing\"/>"
            "<path id=\"broken\" d=\"M 0,40 L 10,40 L 10,45 L x\"/>"
            "<rect filter=\"url(#f)\" y=\"70\" width=\"10\" height=\"10\"/>"
            "<g style=\"mix-blend-mode:multiply\"><rect y=\"80\" width=\"10\" height=\"10\"/></g>"
            "<path d=\"M 5,95 h 0\" fill=\"none\" stroke=\"#000000\" stroke-linecap=\"round\"/>"));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        QStringList expected;
        for (const QString& note : notes.value(language))
            expected << "Zolvane: " + note;
        // The whole list, line by line and in order, each line with the prefix.
        QCOMPARE(QString::fromUtf8(result.errors).split('\n', Qt::SkipEmptyParts), expected);

        // The other notes and the failures, one a run; once for each language.
        static QSet<QString> languagesDone;
        // languagesDone is static and survives across this slot's data rows. The seven further
        // runs and the catalogue check therefore happen only for the first row of each language;
        // later rows of that language stop here.
        if (languagesDone.contains(language))
            return;
        languagesDone.insert(language);
        QStringList said;
        // The default drawing is a filled triangle on a 10 mm page, so runs 3 to 6 have something
        // to hand over and fail only through their setup.
        const QByteArray mm = "width=\"10mm\" height=\"10mm\" viewBox=\"0 0 10 10\"";
        const QByteArray line = "<path d=\"M 0,0 L 5,5 L 0,5 Z\"/>";
        // The run number picks the setup, in the order of the lists in others.
        for (int run = 0; run < 7; ++run) {
            ExtensionRig other;
            rigInLanguage(other);
            const QDir dir(other.root());
            QByteArray text = drawing(mm, line);
            if (run == 0) {
                // Run 0 holds only strokes without fill, a line and a circle. It gives the
                // strokes-only note and succeeds.
                text = drawing(mm, "<path d=\"M 0,0 L 5,5\" fill=\"none\" stroke=\"#000000\"/>"
                                   "<circle r=\"2\" fill=\"none\" stroke=\"#ff0000\" stroke-linecap=\"round\"/>");
            } else if (run == 1) {
                // Run 1 is an empty drawing, with nothing to cut.
                text = drawing(mm, QByteArray());
            } else if (run == 2) {
                // Run 2 never closes the path's start tag, so the text is not well-formed XML at
                // the position named in the expected message.
                text = "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 0,0 L 1,1\">";
            } else if (run == 3 || run == 4) {
                // Runs 3 and 4 blank TMPDIR and, in any letter case, TMP, TEMP, XDG_CACHE_HOME and
                // XDG_RUNTIME_DIR from the system environment, so the private-folder rule decides.
                other.setEnvironment("TMPDIR", QString());
                for (const QString& name : QProcessEnvironment::systemEnvironment().keys()) {
                    if (QStringList{"TMP", "TEMP", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}.contains(name.toUpper()))
                        other.setEnvironment(name, QString());
                }
                if (run == 3) {
                    QVERIFY(dir.mkpath("run/zolvane"));
                    // Run 3 makes the private folder below the runtime folder with mode 0755, open
                    // to others, so it is refused.
                    QVERIFY(::chmod(QFile::encodeName(dir.filePath("run/zolvane")).constData(), 0755) == 0);
                    other.setEnvironment("XDG_RUNTIME_DIR", dir.filePath("run"));
                } else {
                    // Run 4 points HOME at a folder that does not exist, so the folder below its
                    // .cache cannot be made.
                    other.setEnvironment("HOME", dir.filePath("missing"));
                }
            } else if (run == 5) {
                // Run 5 puts a folder, with another inside it, where the hand-over file belongs.
                QVERIFY(dir.mkpath("temp/orbek.svg/inside"));
            } else {
                // Run 6 removes the program, so its start fails after the hand-over.
                QVERIFY(QFile::remove(other.program()));
            }
            const HandoverResult failed = other.runText(text);
            QVERIFY2(onlyMessages(failed.errors), failed.errors.constData());
            // Only run 0 ends with exit code 0.
            QCOMPARE(failed.exitCode, run == 0 ? 0 : 1);
            // Strips the prefix and replaces the rig's folder by %1 first; only then do the
            // drawing and program paths read "%1/drawing.svg" and "%1/zolvane" for their own
            // placeholders. chopped(1) drops the trailing newline, so each run must give one line.
            said << QString::fromUtf8(failed.errors)
                        .mid(int(qstrlen("Zolvane: ")))
                        .replace(other.root(), "%1")
                        .replace("%1/drawing.svg", "%2")
                        .replace("%1/zolvane", "%3")
                        .chopped(1);
        }
        QCOMPARE(said, others.value(language));

        // Every message in the language; the menu commands as Inkscape's catalogue of the language
        // names them.
        QProcess table;
        // The table script runs with the rig's environment, so it sees the row's language
        // variables.
        QProcessEnvironment env = rig.environment();
        table.setProcessEnvironment(env);
        // messagetable.py receives the installed extension's Zolvane.py and the language code; its
        // output is searched for each menu command below.
        table.start(ExtensionRig::python(), {QStringLiteral(ZOLVANE_SOURCE_DIR "/tests/installer/messagetable.py"),
                                             rig.root() + "/extension/Zolvane.py", language});
        QVERIFY(table.waitForFinished(60000));
        QVERIFY2(table.exitCode() == 0, table.readAllStandardError().constData());
        const QString all = QString::fromUtf8(table.readAllStandardOutput());
        QProcess menus;
        // inkscapemenus.py prints one menu command per line for the language, as Inkscape's own
        // catalogue names it.
        menus.start(ExtensionRig::python(), {QStringLiteral(ZOLVANE_SOURCE_DIR "/tests/installer/inkscapemenus.py"), language});
        QVERIFY(menus.waitForFinished(60000));
        QCOMPARE(menus.exitCode(), 0);
        const QStringList commands = QString::fromUtf8(menus.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // There must be exactly ten commands, so a script that prints fewer does not pass
        // unnoticed.
        QCOMPARE(commands.size(), 10);
        // Each command must appear in double quotes in the message table, as the notes quote menu
        // commands.
        for (const QString& command : commands)
            QVERIFY2(all.contains('"' + command + '"'), qPrintable(command));
    }

    // A text of neither fill nor stroke, its own or a part's, shows nothing and is not counted.
    void textsCountedWhenDrawn()
    {
        ExtensionRig rig;
        // Two texts are counted: the stroked one and the one whose tspan has its own green fill.
        // Not counted are the text with fill none, the text and tspan inheriting fill none from
        // the group, and the text with fill-opacity 0. The rect gives the drawing something to
        // cut.
        const HandoverResult result = rig.runText(drawing(
            "width=\"100mm\" height=\"100mm\" viewBox=\"0 0 100 100\"",
            "<text fill=\"none\">ohne</text><text style=\"fill:none;stroke:#000000\">Kontur</text>"
            "<g fill=\"none\"><text>ohne<tspan>ohne</tspan></text><text>mit <tspan fill=\"#00ff00\">Teil</tspan></text>"
            "<text fill-opacity=\"0\">ohne</text></g><rect width=\"10\" height=\"10\"/>"));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        // The whole output must be this single note with the count 2.
        QCOMPARE(result.errors, QByteArray("Zolvane: 2 Text(e) nicht \xc3\xbc" "bergeben: zum Schneiden ausw\xc3\xa4hlen "
                                           "und \"Pfad > Objekt in Pfad umwandeln\" verwenden\n"));
    }

    void nothingToCut_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text only") << QByteArray("<text>Schild</text>");
        // Paths inside defs and inside a hidden group are not drawn, so they give nothing to cut.
        QTest::newRow("hidden and in defs") << QByteArray(
            "<defs><path d=\"M 0,0 L 5,5\"/></defs><g style=\"display:none\"><path d=\"M 0,0 L 5,5\"/></g>");
        // A path and a line that begin and end at the same point have no length to cut.
        QTest::newRow("zero length") << QByteArray("<path d=\"M 1,1 L 1,1\"/><line x1=\"2\" y1=\"2\" x2=\"2\" y2=\"2\"/>");
    }

    // A drawing without anything to cut: a clear message, a non-zero exit, no hand-over file
    // and no program start. An older hand-over file stays as it was.
    void nothingToCut()
    {
        QFETCH(QByteArray, content);
        ExtensionRig rig;
        // An older hand-over file is planted first, so finding it unchanged shows nothing was
        // written over it.
        QVERIFY(ExtensionRig::writeFile(rig.temp() + "/orbek.svg", "older drawing"));
        const HandoverResult result = rig.runText(drawing("width=\"10mm\" height=\"10mm\"", content));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.errors.contains("nichts zum Schneiden"), result.errors.constData());
        QVERIFY(result.out.isEmpty());
        QCOMPARE(result.transfer, QByteArray("older drawing"));
        QCOMPARE(result.otherFiles, QStringList());
        // Waits 200 ms, so that a start, had one come, could be seen before started() is read.
        QThread::msleep(200);
        QVERIFY(!rig.started());
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        // Rows with exit code 1 leave this empty, since the older file must then stay.
        QTest::addColumn<QByteArray>("mm");   // what is handed over, when the exit code is 0
        const QByteArray mm = "width=\"100mm\" height=\"100mm\" viewBox=\"0 0 100 100\"";
        // A 10 mm line on a 100 mm page of 100 units. Rows that succeed must still hand it over as
        // goodMm beside their bad part.
        const QByteArray good = "<path stroke=\"#000000\" d=\"M 0,0 L 10,0\"/>";
        const QByteArray goodMm = "M 0,0 L 10,0";
        QTest::newRow("not XML") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 0,0 L 1,1\">")
                                 << 1 << QByteArray("kann nicht gelesen werden") << QByteArray();
        QTest::newRow("not SVG") << QByteArray("<html><path d=\"M 0,0 L 1,1\"/></html>") << 1
                                 << QByteArray("kann nicht gelesen werden") << QByteArray();
        // The length of ten is given, since the bytes hold NULs that would end a C string early.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << 1
                                << QByteArray("kann nicht gelesen werden") << QByteArray();
        // A viewBox of zero width cannot scale the drawing, so the run fails with a message naming
        // viewBox.
        QTest::newRow("view box of zero size") << drawing("width=\"10mm\" height=\"10mm\" viewBox=\"0 0 0 10\"", good)
                                               << 1 << QByteArray("viewBox") << QByteArray();
        QTest::newRow("view box of NaN") << drawing("width=\"10mm\" height=\"10mm\" viewBox=\"0 0 nan 10\"", good)
                                         << 1 << QByteArray("viewBox") << QByteArray();
        // A width of "infmm" is infinite, so the page size is refused.
        QTest::newRow("width inf") << drawing("width=\"infmm\" height=\"10mm\" viewBox=\"0 0 10 10\"", good)
                                   << 1 << QByteArray("Gr\xc3\xb6\xc3\x9f") << QByteArray();
        // scale(0) cannot be inverted. That path is left out with a note while the good line goes
        // over, and the run succeeds.
        QTest::newRow("scale(0)") << drawing(mm, good + "<path transform=\"scale(0)\" d=\"M 0,0 L 5,5\"/>") << 0
                                  << QByteArray("nicht umkehrbar") << goodMm;
        // matrix(1 2 2 4 0 0) has determinant 1·4 − 2·2 = 0, so the group's transform has no
        // inverse either.
        QTest::newRow("group that cannot be inverted")
            << drawing(mm, good + "<g transform=\"matrix(1 2 2 4 0 0)\"><path d=\"M 0,0 L 5,5\"/></g>") << 0
            << QByteArray("nicht umkehrbar") << goodMm;
        QTest::newRow("transform NaN") << drawing(mm, good + "<path transform=\"translate(nan)\" d=\"M 0,0 L 5,5\"/>")
                                       << 0 << QByteArray("Transformation") << goodMm;
        // Two nested scale(1e308) multiply to 1e616, beyond a double's largest value of about
        // 1.8e308.
        QTest::newRow("transform 1e308") << drawing(mm, good + "<g transform=\"scale(1e308)\"><g transform=\"scale(1e308)\">"
                                                         "<path d=\"M 0,0 L 5,5\"/></g></g>")
                                         << 0 << QByteArray("Transformation") << goodMm;
        QTest::newRow("transform garbage") << drawing(mm, good + "<path transform=\"rotate(\" d=\"M 0,0 L 5,5\"/>")
                                           << 0 << QByteArray("Transformation") << goodMm;
        // 1e308 fits a double, but a rect of that size gives coordinates the note rejects as out
        // of range.
        QTest::newRow("coordinates 1e308") << drawing(mm, good + "<rect width=\"1e308\" height=\"1e308\"/>") << 0
                                           << QByteArray("au\xc3\x9f" "erhalb") << goodMm;
        QTest::newRow("radius inf") << drawing(mm, good + "<circle r=\"inf\"/>") << 0
                                    << QByteArray("ung\xc3\xbcltige Zahl") << goodMm;
        QTest::newRow("path NaN") << drawing(mm, good + "<path d=\"M 0,0 L NaN,1\"/>") << 0
                                  << QByteArray("fehlerhaften Pfaddaten") << goodMm;
        // 1e400 already overflows a double when read.
        QTest::newRow("path 1e400") << drawing(mm, good + "<path id=\"big\" d=\"M 0,0 L 1e400,1\"/>") << 0
                                    << QByteArray("ung\xc3\xbcltige Zahl") << goodMm;
        // The path data breaks at "x". What comes before, M 0,0 L 10,0, is handed over and equals
        // goodMm.
        QTest::newRow("broken d, drawn up to the error")
            << drawing(mm, "<path id=\"broken\" stroke=\"#000000\" d=\"M 0,0 L 10,0 L 10,x L 20,20\"/>") << 0
            << QByteArray("fehlerhaften Pfaddaten nur bis zum Fehler") << goodMm;
        // Colours, opacities, url(), style values and rect sizes stretched to 20000 digits or
        // blanks. The stroked path must still arrive as goodMm.
        const QByteArray digits(20000, '1'), blanks(20000, ' ');
        QTest::newRow("style values of many digits and blanks")
            << drawing(mm, "<g stroke=\"#000000\"><path fill=\"rgb(" + digits + "," + digits + "," + digits + "x\" fill-opacity=\"" + digits
                               + "x\" stroke=\"url(" + blanks + "#a" + blanks + "\" style=\"stroke-width:1" + blanks
                               + "!;opacity:1" + blanks + "x\" d=\"M 0,0 L 10,0\"/>"
                               "<rect width=\"1" + blanks + "!\" height=\"" + digits + "%x\"/></g>")
            << 0 << QByteArray() << goodMm;
        // Path data that starts with L and has no moveto is faulty, so that path is left out.
        QTest::newRow("d without moveto") << drawing(mm, good + "<path d=\"L 10,10 20,20\"/>") << 0
                                          << QByteArray("fehlerhaften Pfaddaten") << goodMm;
        // A clone can refer to itself directly, through a group it sits in, or through another
        // clone referring back.
        QTest::newRow("clone of itself") << drawing(mm, good + "<use id=\"u\" xlink:href=\"#u\"/>") << 0
                                         << QByteArray("Klon verweist auf sich selbst") << goodMm;
        QTest::newRow("clone inside its original")
            << drawing(mm, "<g id=\"g\">" + good + "<use xlink:href=\"#g\" x=\"5\"/></g>") << 0
            << QByteArray("Klon verweist auf sich selbst") << goodMm;
        QTest::newRow("two clones of each other")
            << drawing(mm, good + "<use id=\"a\" xlink:href=\"#b\"/><use id=\"b\" xlink:href=\"#a\"/>") << 0
            << QByteArray("Klon verweist auf sich selbst") << goodMm;
        // One clone names an id that does not exist and one names nothing at all.
        QTest::newRow("clone of nothing") << drawing(mm, good + "<use xlink:href=\"#missing\"/><use/>") << 0
                                          << QByteArray("Klon ohne Original") << goodMm;
        // g0 holds the good line. Each of the seven levels holds ten clones of the level below, so
        // g7 stands for 10^7 copies. The run must fail instead of expanding them all.
        QByteArray bomb = "<defs><g id=\"g0\">" + good + "</g>";
        for (int level = 1; level <= 7; ++level) {
            bomb += "<g id=\"g" + QByteArray::number(level) + "\">";
            for (int i = 0; i < 10; ++i)
                bomb += "<use xlink:href=\"#g" + QByteArray::number(level - 1) + "\"/>";
            bomb += "</g>";
        }
        bomb += "</defs><use xlink:href=\"#g7\"/>";
        QTest::newRow("ten million clones") << drawing(mm, bomb) << 1 << QByteArray("mehr als") << QByteArray();
        // 5000 nested groups around the good line; the drawing is refused as unreadable.
        QByteArray deep;
        for (int i = 0; i < 5000; ++i)
            deep += "<g>";
        deep += good;
        for (int i = 0; i < 5000; ++i)
            deep += "</g>";
        // Inkscape 1.2 draws nothing of a drawing whose own conditions fail.
        QTest::newRow("condition on the drawing that fails")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" systemLanguage=\"zz\" " + mm + ">" + good + "</svg>")
            << 1 << QByteArray("nichts zum Schneiden") << QByteArray();
        QTest::newRow("nested 5000 deep") << drawing(mm, deep) << 1 << QByteArray("kann nicht gelesen werden")
                                          << QByteArray();
        // a is 10 characters, and b to i each repeat the entity before ten times, so &i; would
        // come to 10^9 characters.
        QTest::newRow("entity expansion")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                          "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                          "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
                          "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\"><!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">]>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" height=\"100mm\" viewBox=\"0 0 100 100\">"
                          "<title>&i;</title>" + good + "</svg>")
            << 1 << QByteArray("kann nicht gelesen werden") << QByteArray();
        const QByteArray svgStart = "<svg xmlns=\"http://www.w3.org/2000/svg\" " + mm + ">";
        // a0 is 10 characters, and a1 to a9 each hold ten references to the one before. a9, used
        // in an id attribute, would come to 10^10 characters.
        QByteArray bombInAttribute = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY a0 \"aaaaaaaaaa\">";
        for (int level = 1; level <= 9; ++level) {
            bombInAttribute += "<!ENTITY a" + QByteArray::number(level) + " \"";
            for (int i = 0; i < 10; ++i)
                bombInAttribute += "&a" + QByteArray::number(level - 1) + ";";
            bombInAttribute += "\">";
        }
        bombInAttribute += "]>\n" + svgStart + "<path id=\"&a9;\" d=\"M 0,0 L 10,0\"/></svg>";
        QTest::newRow("entity bomb in an attribute")
            << bombInAttribute << 1 << QByteArray("Entit\xc3\xa4ten-Bombe") << QByteArray();
        // One entity of 200,000 characters referenced 100 times comes to 20,000,000 characters,
        // about 19 MiB, past the 10 MiB (10,485,760) in the message. There is no nesting here, so
        // it is the total size that must be limited.
        QTest::newRow("one large entity, many references")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY a \"" + QByteArray(200000, 'x') + "\">]>\n"
                          + svgStart + "<path id=\"" + QByteArray("&a;").repeated(100) + "\" d=\"M 0,0 L 10,0\"/></svg>")
            << 1 << QByteArray("mehr als 10 MiB") << QByteArray();
        // a refers to b and b back to a, so expansion never ends.
        QTest::newRow("entity loop")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY a \"x&b;\"><!ENTITY b \"&a;\">]>\n"
                          + svgStart + "<title>&a;</title>" + good + "</svg>")
            << 1 << QByteArray("verweist auf sich selbst") << QByteArray();
        // The character reference in a's value becomes, once expanded, a reference to a itself.
        QTest::newRow("entity loop through a character reference")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY a \"&#38;a;\">]>\n"
                          + svgStart + "<path id=\"&a;\" d=\"M 0,0 L 10,0\"/></svg>")
            << 1 << QByteArray("verweist auf sich selbst") << QByteArray();
        // Small entities stay allowed: d expands to M 0,0 L 10,0 with &len; as 10, which is the
        // good line.
        QTest::newRow("small entities in attributes")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY len \"10\"><!ENTITY d \"M 0,0 L &len;,0\">]>\n"
                          + svgStart + "<path stroke=\"#000000\" d=\"&d;\"/><title>&len;</title></svg>")
            << 0 << QByteArray() << goodMm;
    }

    // Bad drawings end with a message of the extension and a clear exit code: no traceback,
    // no half-written hand-over file, no hang.
    void badInput()
    {
        QFETCH(QByteArray, svg);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, mm);
        ExtensionRig rig;
        // The older file is planted, so a failing row can show that the hand-over stayed as it
        // was.
        QVERIFY(ExtensionRig::writeFile(rig.temp() + "/orbek.svg", "older drawing"));
        const HandoverResult result = rig.runText(svg);
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        // Each row's message text must appear in the output.
        QVERIFY2(result.errors.contains(message), result.errors.constData());
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.otherFiles, QStringList());
        QVERIFY(result.out.isEmpty());   // after success and failure alike
        // On success the hand-over must hold the expected mm geometry; on failure the planted file
        // must be untouched.
        if (exitCode == 0) {
            COMPARE_GEOMETRY(geometry(result.transfer), geometry(pathsInMm(mm)));
        } else {
            QCOMPARE(result.transfer, QByteArray("older drawing"));
        }
    }

    // A drawing past libxml2's 10 MB limits (a photo of several MB and its traced outlines) is
    // handed over whole; the photo is only counted. The coordinates, to 0.0001 mm, read back as
    // the drawing's own.
    void largeDrawing()
    {
        ExtensionRig rig;
        QByteArray exact;
        const int paths = 2500;
        // tracedDrawing returns the drawing and writes into exact the paths it must read back as.
        const QByteArray svg = tracedDrawing(4500 * 1024, paths, 40, &exact);
        // The drawing must exceed 10 MiB (10,485,760 bytes), or the test would not pass the size
        // limit it is about.
        QVERIFY(svg.size() > 10 * 1024 * 1024);
        const HandoverResult result = rig.runText(svg);
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.errors.contains("1 Bild(er) nicht"), result.errors.constData());
        // Each traced path gives exactly one path element in the hand-over.
        QCOMPARE(result.transfer.count("<path "), paths);
        // The image's data is not copied into the hand-over.
        QVERIFY(!result.transfer.contains("base64"));
        const QStringList expected = geometry("<svg xmlns=\"http://www.w3.org/2000/svg\">" + exact + "</svg>");
        // 2500 sub-paths on the expected side show that exact holds every path.
        QCOMPARE(expected.count("subpath"), paths);
        COMPARE_GEOMETRY(geometry(result.transfer), expected);
        QVERIFY(rig.waitForStart());
    }

    // The object limit holds against clones only: a drawing of more plain objects than clones
    // may add goes over whole.
    void morePlainObjectsThanClonesMayAdd()
    {
        ExtensionRig rig;
        // 200001 plain paths, with no clone at all.
        const int paths = 200001;
        QByteArray content;
        // About 24 bytes per path are reserved, so the loop does not keep regrowing the array.
        content.reserve(paths * 24);
        for (int i = 0; i < paths; ++i)
            content += "<path d=\"M " + QByteArray::number(i % 1000) + ",0 v 1 h 1 z\"/>";
        const HandoverResult result = rig.runText(drawing("width=\"1000mm\" height=\"10mm\" viewBox=\"0 0 1000 10\"",
                                                          content));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        // No note at all may be given for a drawing this large.
        QVERIFY(result.errors.isEmpty());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.transfer.count("<path "), paths);
        // Path 999's relative v 1 h 1 z must arrive absolute, L 999,1 then 1000,1, closed with Z
        // and filled black.
        QVERIFY(result.transfer.contains("<path style=\"fill:#000000\" d=\"M 999,0 L 999,1 1000,1 Z\"/>"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        // Parts of the one message; %1 stands for the temporary folder, %2 for the drawing, %3 for
        // the program.
        QTest::addColumn<QStringList>("message");
        // Tells whether the previous hand-over must stay. For a program not found it is false: the
        // hand-over is written before the start fails.
        QTest::addColumn<bool>("handoverKept");
        // The temporary folder cannot be written, so the hand-over cannot be made there.
        QTest::newRow("temporary folder not writable")
            << "read-only folder"
            << QStringList{"die \u00dcbergabedatei kann im tempor\u00e4ren Ordner %1 nicht angelegt werden",
                           "keine Schreibberechtigung"} << true;
        // A folder stands where the hand-over file belongs.
        QTest::newRow("a folder where the hand-over goes")
            << "folder in the way" << QStringList{"die \u00dcbergabedatei %1/orbek.svg kann nicht geschrieben werden",
                                                  "an ihrer Stelle liegt ein Ordner"} << true;
        // The drawing file does not exist, and the message must say so.
        QTest::newRow("drawing missing")
            << "missing drawing" << QStringList{"die Zeichnung %2 kann nicht gelesen werden", "nicht vorhanden"} << true;
        // The drawing's name is a folder, not a file.
        QTest::newRow("drawing is a folder")
            << "drawing folder" << QStringList{"die Zeichnung %2 kann nicht gelesen werden", "Ordner"} << true;
        QTest::newRow("program not found")
            << "no program" << QStringList{"Zolvane (%3) kann nicht gestartet werden", "nicht gefunden"} << false;
    }

    // Every failure is one German sentence naming the file or folder and the reason: no Python
    // error text, no traceback, exit code 1, nothing on standard output, and (where the failure
    // comes before the hand-over) the previous hand-over file as it was.
    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, message);
        QFETCH(bool, handoverKept);
        ExtensionRig rig;
        // The hand-over's place in the rig's temporary folder, used for planting and for the
        // checks after the run.
        const QString transfer = rig.temp() + "/orbek.svg";
        QString drawingFile = rig.path("drawing.svg");
        // The drawing is a filled triangle on a 10 mm page, so only each row's setup can make the
        // run fail.
        QVERIFY(ExtensionRig::writeFile(drawingFile, drawing("width=\"10mm\" height=\"10mm\" viewBox=\"0 0 10 10\"",
                                                             "<path d=\"M 0,0 L 5,5 L 0,5 Z\"/>")));
        // "folder in the way" makes the hand-over's name a folder; every other kind plants an
        // older file instead.
        if (kind == "folder in the way")
            QVERIFY(QDir().mkpath(transfer + "/inside"));
        else
            QVERIFY(ExtensionRig::writeFile(transfer, "older drawing"));
        if (kind == "read-only folder") {
            // As root, opening the rig's folder with 0755 lets uid 65534 in. setpriv runs the
            // extension with real and effective uid and gid 65534 and no supplementary groups.
            if (::geteuid() == 0) {
                // root writes anywhere: the extension runs as another user, who may read the
                // drawing and the extension but not write into the temporary folder.
                QVERIFY(::chmod(QFile::encodeName(rig.root()).constData(), 0755) == 0);
                rig.setCommandPrefix({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
            } else {
                // Otherwise the temporary folder is made read-and-enter only, with mode 0555.
                QVERIFY(::chmod(QFile::encodeName(rig.temp()).constData(), 0555) == 0);
            }
        } else if (kind == "missing drawing") {
            drawingFile = rig.path("missing.svg");
        } else if (kind == "drawing folder") {
            // The rig's extension folder is given as the drawing, so the drawing is a folder.
            drawingFile = rig.path("extension");
        } else if (kind == "no program") {
            QVERIFY(QFile::remove(rig.program()));
        }
        // The mode is restored right after the run, before the first QVERIFY. A failing check
        // returns early and would otherwise leave the folder unwritable.
        const HandoverResult result = rig.run(drawingFile);
        ::chmod(QFile::encodeName(rig.temp()).constData(), 0755);
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        const QString errors = QString::fromUtf8(result.errors);
        // Exactly one newline, so the failure is one line.
        QCOMPARE(errors.count('\n'), 1);
        for (const QString& part : message) {
            // The placeholders become the real temporary folder, drawing and program paths before
            // the search.
            const QString text = QString(part).replace("%1", rig.temp()).replace("%2", drawingFile)
                                     .replace("%3", rig.program());
            QVERIFY2(errors.contains(text), qPrintable(errors + " lacks: " + text));
        }
        // The folder in the way must still be a folder; elsewhere the older file must stay where
        // the failure comes before the hand-over.
        if (kind == "folder in the way")
            QVERIFY(QFileInfo(transfer).isDir());
        else if (handoverKept)
            QCOMPARE(result.transfer, QByteArray("older drawing"));
        QCOMPARE(result.otherFiles, QStringList());
    }

    // A full disk while the hand-over is written: the message says so, the partial file goes
    // and the previous hand-over stays. The temporary folder is a small tmpfs of its own, in a
    // mount namespace of the extension's own.
    void diskFull()
    {
        QProcess probe;
        // Checks first whether user and mount namespaces may be made here; without them the test
        // is skipped.
        probe.start("unshare", {"--user", "--map-root-user", "--mount", "true"});
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QSKIP("no mount namespace here (unshare --user --mount is refused): a full disk cannot be made");
        ExtensionRig rig;
        const QString kept = rig.path("kept.txt"), listing = rig.path("listing.txt");
        // The prefix mounts a 64 KiB tmpfs over TMPDIR in a new namespace, exiting with 9 if that
        // fails, and plants the older file. It runs the extension through "$@" (the trailing "sh"
        // fills $0) and keeps its exit code. Last it copies the hand-over and the folder's listing
        // into the rig's folder, because the tmpfs vanishes with the namespace.
        rig.setCommandPrefix({"unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                              "mount -t tmpfs -o size=64k tmpfs \"$TMPDIR\" || exit 9\n"
                              "printf 'older drawing' > \"$TMPDIR/orbek.svg\"\n"
                              "\"$@\"; code=$?\n"
                              "cat \"$TMPDIR/orbek.svg\" > '" + kept + "'\n"
                              "ls -A \"$TMPDIR\" > '" + listing + "'\n"
                              "exit $code",
                              "sh"});
        // A drawing of 400 traced paths, whose hand-over must exceed the 64 KiB of the tmpfs.
        const HandoverResult result = rig.runText(tracedDrawing(0, 400, 10));
        // Exit code 9 comes only from the mount line, so it tells a mount failure apart from the
        // extension's own exit.
        QVERIFY2(result.exitCode != 9, "tmpfs could not be mounted");
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.errors.contains(QString("die \u00dcbergabedatei %1/orbek.svg kann nicht geschrieben werden: "
                                                "der Datentr\u00e4ger ist voll").arg(rig.temp()).toUtf8()),
                 result.errors.constData());
        QFile keptFile(kept), listingFile(listing);
        QVERIFY(keptFile.open(QIODevice::ReadOnly) && listingFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), QByteArray("older drawing"));
        // Only orbek.svg may remain in the tmpfs: the partial file written under another name must
        // be gone.
        QCOMPARE(listingFile.readAll(), QByteArray("orbek.svg\n"));
        QVERIFY(!rig.started());
    }

    void temporaryFolder_data()
    {
        QTest::addColumn<QString>("setup");
        // Empty where the folder is refused; message then holds the reason.
        QTest::addColumn<QString>("folder");    // where the hand-over goes, below the rig's folder
        QTest::addColumn<QString>("message");   // else the reason it is refused
        QTest::newRow("TMPDIR") << "TMPDIR" << "temp" << QString();
        // TMPDIR names a missing folder, so the lower-case tmp variable, naming "other", is used.
        QTest::newRow("TMPDIR missing, tmp in lower case") << "tmp" << "other" << QString();
        // TMP names a missing folder, so TEMP's "./other" is used, compared after cleanPath.
        QTest::newRow("TEMP after TMP naming no folder") << "TEMP" << "other" << QString();
        // TmpDir names a missing folder and TMP names "other". TMP is taken before lower-case tmp,
        // which names the rig's temp.
        QTest::newRow("TMP before tmp, any spelling of TMPDIR") << "spellings" << "other" << QString();
        // With XDG_RUNTIME_DIR set to run, the private folder run/zolvane is made.
        QTest::newRow("private folder below XDG_RUNTIME_DIR") << "runtime" << "run/zolvane" << QString();
        // Run as uid 65534 with a runtime folder of that uid's own, the private folder is made
        // there.
        QTest::newRow("private folder of another user's uid") << "other user" << "run65534/zolvane" << QString();
        QTest::newRow("private folder is a link")
            << "link" << QString() << "wird nicht verwendet: er ist eine symbolische Verkn\u00fcpfung";
        QTest::newRow("private folder open to others")
            << "open" << QString() << "wird nicht verwendet: andere Benutzer haben Zugriff darauf";
        QTest::newRow("private folder of another user")
            << "foreign" << QString() << "wird nicht verwendet: er geh\u00f6rt einem anderen Benutzer";
        // With HOME set and XDG_CACHE_HOME blank, the private folder goes below home/.cache.
        QTest::newRow("no runtime folder: private folder below ~/.cache") << "cache" << "home/.cache/zolvane" << QString();
        QTest::newRow("no runtime folder: private folder below XDG_CACHE_HOME")
            << "xdg cache" << "cache/zolvane" << QString();
        QTest::newRow("cache folder is another user's link")
            << "others link" << QString()
            << "wird nicht verwendet: der Ordner dar\u00fcber ist eine symbolische Verkn\u00fcpfung eines anderen "
               "Benutzers";
    }

    // The hand-over's folder follows the program's rule: TMPDIR, TMP or TEMP (any letter case)
    // naming an existing folder; else a private folder of the user's own, made with mode 0700,
    // refused when it is a link, open to others or another user's. The program's own rule gives
    // the same folder for the same environment.
    void temporaryFolder()
    {
        QFETCH(QString, setup);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        const bool root = ::geteuid() == 0;
        // These three setups need chown to another uid, which only root may do.
        if ((setup == "other user" || setup == "foreign" || setup == "others link") && !root)
            QSKIP("another user's folder needs root to make");
        ExtensionRig rig;
        const QDir dir(rig.root());
        // Inherited TMPDIR, TMP and TEMP in any letter case are blanked, so only the row's own
        // setup counts.
        for (const QString& name : QProcessEnvironment::systemEnvironment().keys()) {
            if (QStringList{"TMPDIR", "TMP", "TEMP"}.contains(name.toUpper()))
                rig.setEnvironment(name, QString());
        }
        rig.setEnvironment("TMPDIR", QString());
        rig.setEnvironment("XDG_RUNTIME_DIR", QString());
        // "other" and "run" exist in every setup, as targets of variables and links.
        QVERIFY(dir.mkpath("other") && dir.mkpath("run"));
        const QString run = dir.filePath("run");
        // Where a refused private folder would have been.
        const QString refused = setup == "others link" ? dir.filePath("cache/zolvane") : run + "/zolvane";
        // For the cache setups HOME is the rig's home. XDG_CACHE_HOME is blank for "cache", so
        // home/.cache is used, and names the rig's cache folder otherwise.
        if (setup == "cache" || setup == "xdg cache" || setup == "others link") {
            QVERIFY(dir.mkpath("home"));
            rig.setEnvironment("HOME", dir.filePath("home"));
            rig.setEnvironment("XDG_CACHE_HOME", setup == "cache" ? QString() : dir.filePath("cache"));
        }
        if (setup == "TMPDIR") {
            // The trailing slash is dropped by the cleanPath on the expected side.
            rig.setEnvironment("TMPDIR", rig.temp() + "/");
        } else if (setup == "tmp") {
            rig.setEnvironment("TMPDIR", dir.filePath("missing"));
            rig.setEnvironment("tmp", dir.filePath("other"));
        } else if (setup == "spellings") {
            rig.setEnvironment("TmpDir", dir.filePath("missing"));
            rig.setEnvironment("TMP", dir.filePath("other"));
            rig.setEnvironment("tmp", rig.temp());
        } else if (setup == "TEMP") {
            rig.setEnvironment("TMP", dir.filePath("missing"));
            rig.setEnvironment("TEMP", dir.filePath("./other"));
        } else if (setup == "others link") {
            // "theirs" belongs to uid 65534, and "cache" is a link to it that also belongs to that
            // uid (lchown changes the link, not its target). So the folder above the private
            // folder is another user's link.
            QVERIFY(dir.mkpath("theirs"));
            QVERIFY(::chown(QFile::encodeName(dir.filePath("theirs")).constData(), 65534, 65534) == 0);
            QVERIFY(QFile::link(dir.filePath("theirs"), dir.filePath("cache")));
            QVERIFY(::lchown(QFile::encodeName(dir.filePath("cache")).constData(), 65534, 65534) == 0);
        } else if (setup == "cache" || setup == "xdg cache") {
        } else if (setup == "other user") {
            // As for "failures", the rig's folder is opened with 0755 so uid 65534 can reach the
            // runtime folder it owns.
            QVERIFY(dir.mkpath("run65534"));
            QVERIFY(::chown(QFile::encodeName(dir.filePath("run65534")).constData(), 65534, 65534) == 0);
            QVERIFY(::chmod(QFile::encodeName(rig.root()).constData(), 0755) == 0);
            rig.setEnvironment("XDG_RUNTIME_DIR", dir.filePath("run65534"));
            rig.setCommandPrefix({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
        } else {
            // The remaining setups (runtime, link, open, foreign) all use the runtime folder below
            // the rig.
            rig.setEnvironment("XDG_RUNTIME_DIR", run);
            if (setup == "link") {
                // The private folder's name is a link to "other".
                QVERIFY(QFile::link(dir.filePath("other"), run + "/zolvane"));
            } else if (setup == "open") {
                QVERIFY(dir.mkpath("run/zolvane"));
                QVERIFY(::chmod(QFile::encodeName(run + "/zolvane").constData(), 0755) == 0);
            } else if (setup == "foreign") {
                QVERIFY(dir.mkpath("run/zolvane"));
                // A private folder with the right mode of 0700 but owned by uid 65534 is still
                // refused.
                QVERIFY(::chmod(QFile::encodeName(run + "/zolvane").constData(), 0700) == 0);
                QVERIFY(::chown(QFile::encodeName(run + "/zolvane").constData(), 65534, 65534) == 0);
            }
        }
        // The drawing where the extension reaches it, also as another user.
        QString error;
        // copyForOtherUsers gives a copy of the drawing that the other uid can read, or an empty
        // name and the reason in error.
        const QString drawingFile = copyForOtherUsers(dataFile("shapes.svg"), &error);
        QVERIFY2(!drawingFile.isEmpty(), qPrintable(error));
        const HandoverResult result = rig.run(drawingFile);
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QVERIFY(result.out.isEmpty());
        zvos::Variables variables;
        const QProcessEnvironment env = rig.environment();
        for (const QString& name : env.keys())
            variables.emplace_back(name.toStdString(), env.value(name).toStdString());
        // The program's own rule is applied to the rig's environment. Its folder must be the
        // expected one, or the refused path where the row is refused.
        const zvos::TempFolder program = zvos::resolveTempFolder(zvos::tempEnvironment(variables));
        QCOMPARE(QString::fromStdString(program.path),
                 folder.isEmpty() ? refused : QDir::cleanPath(dir.filePath(folder)));
        // ok() must hold exactly when the folder is accepted, except for "other user", whose
        // folder this process's uid would refuse.
        if (setup != "other user")   // that folder is the other user's, refused to this one
            QCOMPARE(program.ok(), !folder.isEmpty());
        // When refused, the run fails with a message naming the folder and the reason. Nothing may
        // be written into "other" (the link's target) or into "theirs", hidden entries included.
        if (folder.isEmpty()) {
            QCOMPARE(result.exitCode, 1);
            const QString expected = QString("der tempor\u00e4re Ordner %1 %2").arg(refused, message);
            QVERIFY2(QString::fromUtf8(result.errors).contains(expected), result.errors.constData());
            QVERIFY(!QFileInfo::exists(dir.filePath("other/orbek.svg")));
            QVERIFY(QDir(dir.filePath("theirs")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
            return;
        }
        QVERIFY2(result.exitCode == 0, result.errors.constData());
        // On success the hand-over file must lie in the expected folder.
        const QString transfer = dir.filePath(folder + "/orbek.svg");
        QVERIFY2(QFileInfo(transfer).isFile(), qPrintable(transfer));
        struct stat info;
        QVERIFY(::stat(QFile::encodeName(dir.filePath(folder)).constData(), &info) == 0);
        // A private folder must have mode 0700 and belong to the uid the extension ran as, 65534
        // for "other user".
        if (folder.endsWith("zolvane")) {
            QCOMPARE(int(info.st_mode & 0777), 0700);
            QCOMPARE(info.st_uid, setup == "other user" ? uid_t(65534) : ::geteuid());
            QVERIFY(::stat(QFile::encodeName(dir.filePath(folder + "/..")).constData(), &info) == 0);
            // For the cache setups, the folder above (home/.cache or cache) is made here as well
            // and must also have mode 0700.
            if (setup == "cache" || setup == "xdg cache")   // made here, as the private folder
                QCOMPARE(int(info.st_mode & 0777), 0700);
        }
        // In all other setups the program's start must be seen.
        if (setup != "other user")   // the stand-in of another user cannot note its start here
            QVERIFY(rig.waitForStart());
    }

    void workingFolder_data()
    {
        // Absolute values are placed below the rig's folder.
        QTest::addColumn<QString>("documentPath");   // DOCUMENT_PATH below the rig's folder; empty: not set
        QTest::addColumn<QString>("folder");         // where the program works, below the rig's folder
        // The space in the folder name must survive.
        QTest::newRow("saved drawing") << "/drawings/Kunde A/schild.svg" << "drawings/Kunde A";
        QTest::newRow("never saved") << "" << "home";
        // The drawing's folder does not exist, so the home folder is used.
        QTest::newRow("folder gone") << "/gone/schild.svg" << "home";
        // A relative name gives no folder, so the home folder is used.
        QTest::newRow("relative name") << "schild.svg" << "home";
    }

    // Inkscape runs the extension in its extension folder and names the saved drawing in
    // DOCUMENT_PATH; the program works in the drawing's folder, else in the user's home folder,
    // never in the extension folder.
    void workingFolder()
    {
        QFETCH(QString, documentPath);
        QFETCH(QString, folder);
        ExtensionRig rig;
        QVERIFY(QDir(rig.root()).mkpath("home") && QDir(rig.root()).mkpath("drawings/Kunde A"));
        rig.setEnvironment("HOME", rig.path("home"));
        // Absolute rows get the rig's folder in front; relative and empty values go as they are.
        rig.setEnvironment("DOCUMENT_PATH", documentPath.startsWith('/') ? rig.root() + documentPath : documentPath);
        const HandoverResult result = rig.run(dataFile("shapes.svg"));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        QVERIFY(rig.waitForStart());
        // Canonical paths keep links in the rig's path from making equal folders differ.
        QCOMPARE(rig.startedIn(), QFileInfo(rig.path(folder)).canonicalFilePath());
    }

    // The file appears whole under its name: written under another name in the same folder and
    // renamed, replacing a planted link instead of following it.
    void writtenWholeAndRenamed()
    {
        ExtensionRig rig;
        const QString victim = rig.path("victim.txt");
        QVERIFY(ExtensionRig::writeFile(victim, "must stay"));
        // The hand-over's name is planted as a link to a file that must stay unchanged.
        QVERIFY(QFile::link(victim, rig.temp() + "/orbek.svg"));
        const HandoverResult result = rig.run(dataFile("shapes.svg"));
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.otherFiles, QStringList());
        const QFileInfo transfer(rig.temp() + "/orbek.svg");
        // After the run the name must be a regular file, the link replaced and not followed.
        QVERIFY(!transfer.isSymLink());
        // The mask 0x0777 keeps the user, group and other bits of QFile::Permissions and drops the
        // owner bits. Only read and write for the user may remain.
        QCOMPARE(int(transfer.permissions() & 0x0777), int(QFile::ReadUser | QFile::WriteUser));   // 0600
        QFile victimFile(victim);
        QVERIFY(victimFile.open(QIODevice::ReadOnly));
        // The link's target must still hold its old text, so nothing was written through the link.
        QCOMPARE(victimFile.readAll(), QByteArray("must stay"));
        // The file must end with the closing root and a newline, i.e. be written to its end.
        QVERIFY(result.transfer.endsWith("</svg>\n"));
    }
};

// Runs every slot under a QCoreApplication with no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestInkscapeHandover)
#include "tst_inkscapehandover.moc"
