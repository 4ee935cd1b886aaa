#include "app/zvspinbox.h"

#include <algorithm>

ZVSpinBox::ZVSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
}

void ZVSpinBox::stepBy(int steps)
{
    if (steps != 1 && steps != -1) {
        QAbstractSpinBox::stepBy(steps);
        return;
    }
    // In 64 bits and clamped, so a range that reaches the int limits cannot overflow.
    const qint64 target = qint64(value()) + 5 * qint64(steps);
    setValue(int(std::clamp<qint64>(target, minimum(), maximum())));
}
