#pragma once

#include <QSpinBox>

// The force box: one step (arrow, Up/Down key, wheel notch) moves the value by 5; other step
// counts (page keys) keep the standard single step. No meta-object of its own, so it reports
// itself as a QSpinBox.
class ZVSpinBox : public QSpinBox
{
public:
    explicit ZVSpinBox(QWidget* parent = nullptr);

    void stepBy(int steps) override;
};
