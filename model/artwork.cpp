/*
 * Defines the constructors and destructors of the artwork tree elements and the colour entry, an
 * approximate curve length for a node, and markId, which reads a registration-mark id out of a
 * colour entry.
 */
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"

#include <cmath>

// Destructors release the element's own members only; Document::Clear deletes the children.

ZVLayer::ZVLayer(QObject* parent) : QObject(parent) {}
ZVLayer::~ZVLayer() = default;

ZVObject::ZVObject(QObject* parent) : QObject(parent) {}
ZVObject::~ZVObject() = default;

ZVSubPath::ZVSubPath(QObject* parent) : QObject(parent) {}
ZVSubPath::~ZVSubPath() = default;

ZVNode::ZVNode(QObject* parent) : QObject(parent) {}
ZVNode::~ZVNode() = default;

double ZVNode::Length() const
{
    // Power form: B(t) = a t^3 + b t^2 + c t + P0 per axis.
    const double cx = 3.0 * (_p1X - _p0X);
    const double bx = 3.0 * (_p2X - _p1X) - cx;
    const double ax = _p3X - _p0X - cx - bx;
    const double cy = 3.0 * (_p1Y - _p0Y);
    const double by = 3.0 * (_p2Y - _p1Y) - cy;
    const double ay = _p3Y - _p0Y - cy - by;

    double prevX = _p0X;
    double prevY = _p0Y;
    double sum = 0.0;
    // Sums the straight chords between 101 points at t = 0, 0.01, ..., 1. For example, control
    // points evenly spaced on the line from (0,0) to (3,4) give 5.
    for (int k = 1; k <= 100; ++k) {
        const double t = double(k) / 100.0;
        const double x = ax * t * t * t + bx * t * t + cx * t + _p0X;
        const double y = ay * t * t * t + by * t * t + cy * t + _p0Y;
        const double dx = x - prevX;
        const double dy = y - prevY;
        sum += std::sqrt(dx * dx + dy * dy);
        prevX = x;
        prevY = y;
    }
    return sum;
}

// Each colour entry gets a fresh random UID, which the UID indexes group entries by.
ZVObjectColor::ZVObjectColor(QObject* parent) : QObject(parent), _uid(QUuid::createUuid()) {}
ZVObjectColor::~ZVObjectColor() = default;

int markId(const ZVObjectColor* entry)
{
    // A null entry gives -1. Otherwise the id is QColor's 0 to 255 black component for CMYK
    // entries, or the red component for all others.
    if (!entry)
        return -1;
    const QColor color = entry->color();
    return entry->isCMYK() ? color.black() : color.red();
}
