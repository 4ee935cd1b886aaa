#include "app/ruler.h"

#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace {

// One tick level: ticks every d pixels reaching k x thickness in from both long edges.
struct TickLevel
{
    double threshold;   // drawn when the scale is above this
    double millimetres;
    double depth;
};

constexpr TickLevel kLevels[] = {{3.0, 1.0, 0.1}, {0.3, 10.0, 0.3}, {0.03, 100.0, 0.4}};

} // namespace

Ruler::Ruler(QWidget* parent) : QWidget(parent) {}

Ruler::~Ruler() = default;

void Ruler::setScale(double scale)
{
    _scale = scale;
    repaint();
}

void Ruler::setOffset(int offset)
{
    _offset = offset;
    repaint();
}

void Ruler::setMarker(int marker)
{
    _marker = marker;
    repaint();
}

void Ruler::setReversed(bool reversed)
{
    if (_reversed == reversed)
        return;
    _reversed = reversed;
    repaint();
}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.fillRect(0, 0, width(), height(), Qt::white);
    // A scale that is not a positive number has no graduation; its walks would never end.
    if (!(std::isfinite(_scale) && _scale > 0))
        return;

    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(25);
    painter.setRenderHint(QPainter::Antialiasing, true);

    const double step = _scale >= 5.0 ? 10.0 : (_scale >= 0.5 ? 100.0 : 1000.0);
    const bool horizontal = height() < width();
    QTextOption option(horizontal ? (Qt::AlignLeft | Qt::AlignVCenter)
                                  : (Qt::AlignHCenter | Qt::AlignTop));
    const int length = horizontal ? width() : height();
    const int thickness = horizontal ? height() : width();
    font.setPixelSize(std::max(1, int(0.3 * thickness)));
    painter.setFont(font);

    const double origin = double(length - 1) + double(_offset);   // the int sum, without overflow
    const double end = double(length) + 1;   // the walks stop at L + 1

    // Ticks wholly outside the widget are walked over but not drawn.
    const auto tick = [&](double p, double depth) {
        if (p < -1.0 || p > end)
            return;
        const double inner = depth * thickness;
        const double outer = (1 - depth) * thickness;
        if (horizontal) {
            painter.drawLine(QLineF(p, 0, p, inner));
            painter.drawLine(QLineF(p, outer, p, thickness));
        } else {
            painter.drawLine(QLineF(0, p, inner, p));
            painter.drawLine(QLineF(outer, p, thickness, p));
        }
    };
    for (const TickLevel& level : kLevels) {
        if (!(_scale > level.threshold))
            continue;
        const double d = level.millimetres * _scale;
        if (origin > 0) {
            double p = origin;
            do {
                tick(p, level.depth);
                p -= d;
            } while (p > 0);
        }
        if (origin < end) {
            double p = origin;
            do {
                tick(p, level.depth);
                p += d;
            } while (p < end);
        }
    }

    const double cell = step * _scale;
    // A label cell from pos to pos + cell along the ruler; cells wholly outside are not drawn.
    const auto label = [&](double pos, double value) {
        if (pos + cell < 0 || pos > length)
            return;
        // + 0.0 turns a negated zero into 0, so that it never reads "-0".
        QString text = QStringLiteral("%1").arg((_reversed ? -value : value) + 0.0);
        if (!horizontal) {
            QString stacked;
            for (int i = 0; i < text.size(); ++i) {
                if (i > 0)
                    stacked += QLatin1Char('\n');
                stacked += text.at(i);
            }
            text = stacked;
        }
        const QRectF rect = horizontal ? QRectF(pos, 0, cell, thickness)
                                       : QRectF(0, pos, thickness, cell);
        painter.drawText(rect, text, option);
    };
    if (origin > 0) {
        double pos = origin;
        double value = 0;
        for (;;) {
            const double next = pos - cell;
            if (next == pos)   // a cell too small to move the position on
                break;
            pos = next;
            value += step;
            label(pos, value);
            if (pos <= 0)
                break;
        }
    }
    if (horizontal) {
        if (origin + cell < end) {
            double pos = origin;
            double value = 0;
            while (pos + cell < end && pos + cell != pos) {
                label(pos, value);
                pos += cell;
                value -= step;
            }
        }
    } else if (origin < end) {
        double pos = origin;
        double value = 0;
        do {
            const double next = pos + cell;
            if (next == pos)
                break;
            pos = next;
            value -= step;
            label(pos, value);
        } while (pos < end);
    }

    if (horizontal)
        painter.drawLine(_marker, 0, _marker, height());
    else
        painter.drawLine(0, _marker, width(), _marker);
}
