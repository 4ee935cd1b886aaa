/*
 * Dialog for registration-mark geometry and the choice to set or remove the marks. Each of the
 * three buttons stores an action code and closes the dialog. The getters and parameters() read the
 * spin boxes and check boxes directly, so they give the form's values at the time of the call, and
 * action() holds the code of the last button clicked, 0 before any.
 */
#include "app/passermarkendialog.h"

#include "ui_passermarkendialog.h"

PassermarkenDialog::PassermarkenDialog(QWidget* parent)
    : QDialog(parent)
    , _ui(new Ui::PassermarkenDialog)
{
    _ui->setupUi(this);
    connect(_ui->pushButtonMarkenEntfernen, &QPushButton::clicked, this, &PassermarkenDialog::deleteMarksClicked);
    connect(_ui->pushButtonMarkenSetzen, &QPushButton::clicked, this, &PassermarkenDialog::setMarksClicked);
    connect(_ui->pushButtonCancel, &QPushButton::clicked, this, &PassermarkenDialog::cancelClicked);
    // Only the user's clicks switch the step boxes, not a state set by the program.
    connect(_ui->checkBoxUseHorSegMarks, &QCheckBox::clicked, _ui->spinBoxXStep, &QWidget::setEnabled);
    connect(_ui->checkBoxUseVertSegMarks, &QCheckBox::clicked, _ui->spinBoxYStep, &QWidget::setEnabled);
    // Starting geometry: length 20, margin 15, thickness 10, which is 1 mm given thickness in
    // tenths of a mm.
    _ui->spinBoxLaenge->setValue(20);
    _ui->spinBoxAbstand->setValue(15);
    _ui->spinBoxStrichstaerke->setValue(10);
}

PassermarkenDialog::~PassermarkenDialog()
{
    delete _ui;
}

int PassermarkenDialog::action() const { return _action; }
int PassermarkenDialog::length() const { return _ui->spinBoxLaenge->value(); }
int PassermarkenDialog::thickness() const { return _ui->spinBoxStrichstaerke->value(); }
int PassermarkenDialog::margin() const { return _ui->spinBoxAbstand->value(); }
int PassermarkenDialog::xStep() const { return _ui->spinBoxXStep->value(); }
int PassermarkenDialog::yStep() const { return _ui->spinBoxYStep->value(); }
bool PassermarkenDialog::useHorSegmentMarks() const { return _ui->checkBoxUseHorSegMarks->isChecked(); }
bool PassermarkenDialog::useVertSegmentMarks() const { return _ui->checkBoxUseVertSegMarks->isChecked(); }

// Gathers every getter into the hand-off struct. It still works after close(), because the widgets
// live until the dialog is destroyed.
PassermarkenParameters PassermarkenDialog::parameters() const
{
    PassermarkenParameters p;
    p.length = length();
    p.thickness = thickness();
    p.margin = margin();
    p.useHorSegmentMarks = useHorSegmentMarks();
    p.useVertSegmentMarks = useVertSegmentMarks();
    p.xStep = xStep();
    p.yStep = yStep();
    return p;
}

void PassermarkenDialog::setMarksClicked()
{
    // close() only hides the dialog; the code stays for the caller to read through action().
    _action = 1;
    close();
}

void PassermarkenDialog::deleteMarksClicked()
{
    _action = 2;
    close();
}

void PassermarkenDialog::cancelClicked()
{
    // Sets 0 explicitly, so a cancel after an earlier set or remove in the same dialog undoes that
    // choice.
    _action = 0;
    close();
}
