#pragma once

#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>

class RecordingEngine;
class QWidget;

// A paint device that records what is drawn on it instead of drawing: line segments, rectangles,
// pixmap and image target rectangles and text items, in device coordinates, with the pen of
// the moment. Its engine claims every feature, so QPainter hands it the calls unchanged.
// QWidget::render onto it runs the widget's real paintEvent.
class RecordingDevice : public QPaintDevice
{
public:
    struct Line
    {
        QLineF line;
        QPen pen;
    };
    struct Rect
    {
        QRectF rect;
        QPen pen;
        bool filled = false;    // drawn with a brush (fillRect and friends)
    };
    struct Text
    {
        QString text;
        QPointF position;       // the text item's baseline origin
        QFont font;
        QPen pen;
    };

    RecordingDevice(int width, int height);
    ~RecordingDevice() override;

    QPaintEngine* paintEngine() const override;

    // Renders widget onto a fresh recording of the widget's size.
    static std::unique_ptr<RecordingDevice> record(QWidget& widget);

    void clear();

    QVector<Line> lines;
    QVector<Rect> rects;
    QVector<QRectF> pixmaps;   // target rectangles of pixmaps and images
    QVector<Text> texts;

    // Pen-drawn rectangles (outlines), fills left out.
    QVector<Rect> outlines() const;
    // All text items joined with single spaces, in drawing order.
    QString joinedText() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int _width;
    int _height;
    std::unique_ptr<RecordingEngine> _engine;
};
