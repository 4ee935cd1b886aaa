#pragma once

#include <QWidget>

// Millimetre ruler beside the job preview. The preview drives it: scale in pixels per
// millimetre, offset of the zero in pixels, a marker line at the mouse position. The
// orientation follows the size at every paint: narrower than high (or square) is vertical.
// The zero sits at (length - 1) + offset; values grow toward the left or the top.
class Ruler : public QWidget
{
    Q_OBJECT

public:
    explicit Ruler(QWidget* parent = nullptr);
    ~Ruler() override;

    double scale() const { return _scale; }
    // Each setter below repaints at once, also with an unchanged value.
    void setScale(double scale);
    int offset() const { return _offset; }
    void setOffset(int offset);
    int marker() const { return _marker; }
    void setMarker(int marker);
    bool isReversed() const { return _reversed; }
    // Repaints only when the flag changes.
    void setReversed(bool reversed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _reversed = false;
    double _scale = 1.0;
    int _offset = 0;
    int _marker = -1;
};
