// The whole chain on drawings that ship with Inkscape: handed over by the extension, read by the
// program, cut by the job layout; compared with Inkscape's own HP-GL export of the same drawing.
#include "extensionrig.h"

#include "model/document.h"
#include "output/jobdump.h"
#include "support/hpglreader.h"
#include "support/jobfixture.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

using Polylines = QVector<QVector<QPointF>>;

QString example(const QString& name)
{
    return qEnvironmentVariable("ZOLVANE_INKSCAPE_EXAMPLES", QStringLiteral("/usr/share/inkscape/examples"))
           + QLatin1Char('/') + name;
}

// Inkscape's HP-GL export on the command line (runInkscape()); `actions` run on the drawing first.
QByteArray inkscapeHpgl(const QString& drawing, const QString& actions, const QString& work, QString* error)
{
    const QString out = QDir(work).filePath("inkscape.hpgl");
    runInkscape({"--actions=" + actions + "export-filename:" + out + ";export-type:hpgl;export-do", drawing}, work,
                error);
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "inkscape wrote no HP-GL: " + *error;
        return {};
    }
    error->clear();
    return file.readAll();
}

// The pen-down polylines of Inkscape's HP-GL (IN, SP, PU and PD with coordinate lists), in mm.
Polylines readInkscapeHpgl(const QByteArray& hpgl)
{
    Polylines lines;
    QPointF at;
    for (const QByteArray& command : hpgl.split(';')) {
        const QByteArray c = command.trimmed();
        if (!c.startsWith("PU") && !c.startsWith("PD"))
            continue;
        const QList<QByteArray> numbers = c.mid(2).split(',');
        QVector<QPointF> points;
        for (int i = 0; i + 1 < numbers.size(); i += 2)
            points << QPointF(numbers[i].toInt() / 40.0, numbers[i + 1].toInt() / 40.0);
        if (c.startsWith("PD") && !points.isEmpty()) {
            lines.append(QVector<QPointF>{at} + points);
        }
        if (!points.isEmpty())
            at = points.last();
    }
    return lines;
}

// The cut the program makes of the handed-over drawing: read, laid out with no blade offset,
// written as plotter text and read back.
Polylines programCut(const QByteArray& transfer, QString* message)
{
    Document d;
    d.ReadSvg(QString::fromUtf8(transfer));
    d._materialWidth = 3000;
    d._materialHeight = 3000;
    jobfixture::setCuttingParameters(d);
    d._bladeOffset = 0.0;
    const HpglResult result = HpglReader::read(generateAndDrain(d, false, message));
    if (!result.ok())
        *message = "unreadable plotter text: " + result.errors.first().message;
    Polylines lines;
    for (const HpglPolyline& p : result.polylines)
        lines << p.points;
    return lines;
}

QRectF bounds(const Polylines& lines)
{
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const QVector<QPointF>& line : lines) {
        for (const QPointF& p : line) {
            x0 = std::min(x0, p.x());
            y0 = std::min(y0, p.y());
            x1 = std::max(x1, p.x());
            y1 = std::max(y1, p.y());
        }
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

double length(const Polylines& lines)
{
    double sum = 0.0;
    for (const QVector<QPointF>& line : lines) {
        for (int i = 1; i < line.size(); ++i)
            sum += std::hypot(line[i].x() - line[i - 1].x(), line[i].y() - line[i - 1].y());
    }
    return sum;
}

// Turned by quarter turns and mirrored, then moved so that its box starts where `box` does.
Polylines oriented(const Polylines& lines, int quarterTurns, bool mirrored, const QRectF& box)
{
    Polylines out = lines;
    for (QVector<QPointF>& line : out) {
        for (QPointF& p : line) {
            double x = mirrored ? -p.x() : p.x(), y = p.y();
            for (int i = 0; i < quarterTurns; ++i)
                std::tie(x, y) = std::make_tuple(-y, x);
            p = QPointF(x, y);
        }
    }
    const QPointF shift = box.topLeft() - bounds(out).topLeft();
    for (QVector<QPointF>& line : out) {
        for (QPointF& p : line)
            p += shift;
    }
    return out;
}

// Distance from points to the nearest segment of a set of polylines, through a grid of cells.
class SegmentGrid
{
public:
    explicit SegmentGrid(const Polylines& lines, double cell = 2.0) : _cell(cell)
    {
        for (const QVector<QPointF>& line : lines) {
            for (int i = 1; i < line.size(); ++i) {
                const QPointF a = line[i - 1], b = line[i];
                const int s = _segments.size();
                _segments.append({a, b});
                for (int cx = key(std::min(a.x(), b.x())); cx <= key(std::max(a.x(), b.x())); ++cx) {
                    for (int cy = key(std::min(a.y(), b.y())); cy <= key(std::max(a.y(), b.y())); ++cy)
                        _cells[cellId(cx, cy)].append(s);
                }
            }
            if (line.size() == 1)
                _segments.append({line[0], line[0]});
        }
    }

    // The distance to the nearest segment, or `limit` when none is nearer.
    double distance(const QPointF& p, double limit) const
    {
        double best = limit;
        const int r = int(std::ceil(limit / _cell));
        for (int cx = key(p.x()) - r; cx <= key(p.x()) + r; ++cx) {
            for (int cy = key(p.y()) - r; cy <= key(p.y()) + r; ++cy) {
                const auto it = _cells.constFind(cellId(cx, cy));
                if (it == _cells.constEnd())
                    continue;
                for (int s : it.value()) {
                    const QPointF a = _segments[s].first, b = _segments[s].second;
                    const double dx = b.x() - a.x(), dy = b.y() - a.y(), l = dx * dx + dy * dy;
                    const double t = l == 0.0 ? 0.0
                                              : std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / l, 0.0, 1.0);
                    best = std::min(best, std::hypot(p.x() - a.x() - t * dx, p.y() - a.y() - t * dy));
                }
            }
        }
        return best;
    }

private:
    int key(double v) const { return int(std::floor(v / _cell)); }
    static quint64 cellId(int x, int y) { return (quint64(quint32(x)) << 32) | quint32(y); }

    double _cell;
    QVector<QPair<QPointF, QPointF>> _segments;
    QHash<quint64, QVector<int>> _cells;
};

// The farthest any point of `lines` lies from `other`: every vertex and points 1 mm apart along
// every segment.
double farthest(const Polylines& lines, const SegmentGrid& other, double limit, int stride = 1)
{
    double worst = 0.0;
    int n = 0;
    for (const QVector<QPointF>& line : lines) {
        for (int i = 0; i < line.size(); ++i) {
            const int steps = i == 0 ? 0
                                     : int(std::hypot(line[i].x() - line[i - 1].x(), line[i].y() - line[i - 1].y()));
            for (int k = 0; k <= steps; ++k) {
                if (n++ % stride)
                    continue;
                const QPointF p = k == steps ? line[i] : line[i - 1] + (line[i] - line[i - 1]) * (double(k) / (steps + 1));
                worst = std::max(worst, other.distance(p, limit));
            }
        }
    }
    return worst;
}

} // namespace

class TestInkscapeExamples : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
        QProcess version;
        version.start(inkscapeProgram(), {"--version"});
        QVERIFY2(version.waitForFinished(60000) && version.exitCode() == 0,
                 "Inkscape's command line (Debian package inkscape) is needed");
    }

    void cutLikeInkscape_data()
    {
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<QString>("actions");   // Inkscape's, before its export
        // Drawings of paths in px and mm documents, many sub-paths and strokes.
        QTest::newRow("stars") << example("stars.svgz") << QString();
        QTest::newRow("car") << example("car.svgz") << QString();
        // 55 clones: Inkscape's HP-GL export does not place clones, so Inkscape unlinks them
        // first (the drawing the extension gets keeps them).
        QTest::newRow("art-nouveau-P3") << example("art-nouveau-P3.svg")
                                        << QString("select-all:all;clone-unlink-recursively;");
    }

    // The cut matches Inkscape's own: total length within 1 %, every point within 0.5 mm of the
    // other cut after the boxes are aligned (Inkscape's export turns and mirrors the axes).
    void cutLikeInkscape()
    {
        QFETCH(QString, drawing);
        QFETCH(QString, actions);
        ExtensionRig rig;
        QString file = drawing;
        if (drawing.endsWith(".svgz")) {
            // Inkscape hands its extensions the drawing as plain text.
            QProcess gunzip;
            gunzip.start("gzip", {"-dc", drawing});
            QVERIFY(gunzip.waitForFinished(60000) && gunzip.exitCode() == 0);
            file = rig.path("drawing.svg");
            QVERIFY(ExtensionRig::writeFile(file, gunzip.readAllStandardOutput()));
        }
        const HandoverResult handover = rig.run(file);
        QVERIFY2(onlyMessages(handover.errors), handover.errors.constData());
        QCOMPARE(handover.exitCode, 0);

        QString message;
        const Polylines ours = programCut(handover.transfer, &message);
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QString error;
        const Polylines reference = readInkscapeHpgl(inkscapeHpgl(drawing, actions, rig.path("inkscape"), &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(reference.size() > 50);
        QVERIFY(!ours.isEmpty());

        const double referenceLength = length(reference);
        const double ourLength = length(ours);
        QVERIFY2(std::abs(ourLength - referenceLength) <= 0.01 * referenceLength,
                 qPrintable(QString("cut %1 mm, Inkscape %2 mm").arg(ourLength).arg(referenceLength)));

        // The orientation: of those whose box has Inkscape's size, the one that fits best on a
        // sample of the points.
        const QRectF box = bounds(reference);
        const SegmentGrid referenceGrid(reference);
        Polylines best;
        double bestFit = std::numeric_limits<double>::max();
        for (int turns = 0; turns < 4; ++turns) {
            for (bool mirrored : {false, true}) {
                const Polylines candidate = oriented(ours, turns, mirrored, box);
                const QRectF b = bounds(candidate);
                if (std::abs(b.width() - box.width()) > 1.0 || std::abs(b.height() - box.height()) > 1.0)
                    continue;
                const double fit = farthest(candidate, referenceGrid, 5.0, 97);
                if (fit < bestFit) {
                    bestFit = fit;
                    best = candidate;
                }
            }
        }
        QVERIFY2(!best.isEmpty(), qPrintable(QString("no orientation gives Inkscape's box %1 x %2 mm")
                                                 .arg(box.width()).arg(box.height())));
        const double oursToReference = farthest(best, referenceGrid, 5.0);
        const double referenceToOurs = farthest(reference, SegmentGrid(best), 5.0);
        qInfo("%s: cut %.1f mm, Inkscape %.1f mm; farthest point %.3f mm / %.3f mm", QTest::currentDataTag(),
              ourLength, referenceLength, oursToReference, referenceToOurs);
        QVERIFY2(oursToReference <= 0.5, qPrintable(QString("a point of the cut lies %1 mm off").arg(oursToReference)));
        QVERIFY2(referenceToOurs <= 0.5,
                 qPrintable(QString("a point of Inkscape's cut lies %1 mm off").arg(referenceToOurs)));
    }
};

QTEST_GUILESS_MAIN(TestInkscapeExamples)
#include "tst_inkscapeexamples.moc"
