#pragma once

#include <QDialog>

#include "app/passermarkenhandoff.h"

namespace Ui {
class PassermarkenDialog;
}

// The registration-mark dialog of the marks mode: mark geometry and the choice to set or remove
// the marks. Closing it only hides it; its native window lives until the object is destroyed,
// which the plug-in waits for before it reads the hand-off.
class PassermarkenDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PassermarkenDialog(QWidget* parent = nullptr);
    ~PassermarkenDialog() override;

    // 1 set marks, 2 remove marks, 0 cancelled or closed otherwise.
    int action() const;
    int length() const;
    int thickness() const;   // tenths of a mm
    int margin() const;
    int xStep() const;
    int yStep() const;
    bool useHorSegmentMarks() const;
    bool useVertSegmentMarks() const;

    // The getters' values for the hand-off.
    PassermarkenParameters parameters() const;

private slots:
    void setMarksClicked();
    void deleteMarksClicked();
    void cancelClicked();

private:
    Ui::PassermarkenDialog* _ui;
    int _action = 0;
};
