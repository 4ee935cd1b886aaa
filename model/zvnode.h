#pragma once

#include <QObject>

// One cubic Bezier segment in millimetres, Y growing downwards. P0 is the start point, P1 and P2
// the control points, P3 the end point.
class ZVNode : public QObject
{
    Q_OBJECT

public:
    explicit ZVNode(QObject* parent = nullptr);
    ~ZVNode() override;

    double p0X() const { return _p0X; }
    void setP0X(double v) { _p0X = v; }
    double p0Y() const { return _p0Y; }
    void setP0Y(double v) { _p0Y = v; }
    double p1X() const { return _p1X; }
    void setP1X(double v) { _p1X = v; }
    double p1Y() const { return _p1Y; }
    void setP1Y(double v) { _p1Y = v; }
    double p2X() const { return _p2X; }
    void setP2X(double v) { _p2X = v; }
    double p2Y() const { return _p2Y; }
    void setP2Y(double v) { _p2Y = v; }
    double p3X() const { return _p3X; }
    void setP3X(double v) { _p3X = v; }
    double p3Y() const { return _p3Y; }
    void setP3Y(double v) { _p3Y = v; }

    bool isCorner() const { return _isCorner; }
    void setIsCorner(bool on) { _isCorner = on; }
    bool isLine() const { return _isLine; }
    void setIsLine(bool on) { _isLine = on; }

    // Approximate arc length: the polyline through P0 and B(k/100), k = 1..100. Computed anew on
    // every call.
    double Length() const;

private:
    double _p0X = 0.0, _p0Y = 0.0;
    double _p1X = 0.0, _p1Y = 0.0;
    double _p2X = 0.0, _p2Y = 0.0;
    double _p3X = 0.0, _p3Y = 0.0;
    bool _isCorner = false;
    bool _isLine = false;
};
