/*
 * Records painting instead of rasterising it: QPainter passes its calls to RecordingEngine, which
 * maps each shape through the painter's combined transform into device coordinates and appends it,
 * with the current pen, to the public lists of the RecordingDevice it was made for. Polygons,
 * paths, ellipses and points are accepted and dropped. RecordingDevice::record() renders a widget
 * onto a fresh device, and the helpers then filter or join what was recorded.
 */
#include "recordingdevice.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

class RecordingEngine : public QPaintEngine
{
public:
    // Claiming every feature keeps QPainter from emulating features the engine lacks, so the draw
    // calls arrive as the widget made them.
    explicit RecordingEngine(RecordingDevice* device)
        : QPaintEngine(QPaintEngine::AllFeatures), _device(device)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            _device->lines.append({map(QLineF(lines[i])), pen()});
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            _device->lines.append({map(lines[i]), pen()});
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            addRect(QRectF(rects[i]));
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            addRect(rects[i]);
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override
    {
        // mapRect gives the bounding rectangle of the mapped one, so under rotation the stored
        // rectangle is larger than the drawn one.
        _device->pixmaps.append(transform().mapRect(r));
    }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        _device->pixmaps.append(transform().mapRect(r));
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override
    {
        _device->pixmaps.append(transform().mapRect(r));
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        _device->texts.append({item.text(), transform().map(p), item.font(), pen()});
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}

private:
    // With no active painter the identity transform and a default pen are used, so coordinates
    // then stay as passed.
    QTransform transform() const { return painter() ? painter()->combinedTransform() : QTransform(); }
    QPen pen() const { return painter() ? painter()->pen() : QPen(); }
    QLineF map(const QLineF& l) const { return transform().map(l); }
    void addRect(const QRectF& r)
    {
        RecordingDevice::Rect rect;
        rect.rect = transform().mapRect(r);
        rect.pen = pen();
        // Any brush counts as a fill, so a rectangle drawn with both pen and brush is marked
        // filled and outlines() leaves it out.
        rect.filled = painter() && painter()->brush().style() != Qt::NoBrush;
        _device->rects.append(rect);
    }

    RecordingDevice* _device;
};

RecordingDevice::RecordingDevice(int width, int height)
    : _width(width), _height(height), _engine(std::make_unique<RecordingEngine>(this))
{
}

RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const
{
    return _engine.get();
}

std::unique_ptr<RecordingDevice> RecordingDevice::record(QWidget& widget)
{
    auto device = std::make_unique<RecordingDevice>(widget.width(), widget.height());
    // Only DrawChildren is passed and DrawWindowBackground is not, so the widget's background fill
    // is not recorded.
    widget.render(device.get(), QPoint(), QRegion(), QWidget::DrawChildren);
    return device;
}

void RecordingDevice::clear()
{
    lines.clear();
    rects.clear();
    pixmaps.clear();
    texts.clear();
}

QVector<RecordingDevice::Rect> RecordingDevice::outlines() const
{
    QVector<Rect> result;
    for (const Rect& r : rects) {
        // A rectangle counts as an outline only when it is unfilled and its pen actually draws.
        if (!r.filled && r.pen.style() != Qt::NoPen)
            result.append(r);
    }
    return result;
}

QString RecordingDevice::joinedText() const
{
    QStringList parts;
    for (const Text& t : texts)
        parts << t.text;
    return parts.join(QLatin1Char(' '));
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return _width;
    case PdmHeight:
        return _height;
    case PdmWidthMM:
        // Millimetres follow from 96 pixels per inch (25.4 mm): 960 pixels give 254 mm, and
        // integer division turns 100 pixels into 26 mm.
        return _width * 254 / 960;
    case PdmHeightMM:
        return _height * 254 / 960;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // With a device pixel ratio of 1 the scaled ratio is just the scale factor itself.
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    // Any metric not handled above is reported as 0.
    return 0;
}
