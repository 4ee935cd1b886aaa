#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class NewMaterialDialog;
}

// Name, speed, force, passes and blade of a new material. The public values follow the form at
// every change, so after acceptance they hold what the user saw; the name without the blanks
// around it. A blank name cannot be accepted: OK stays unavailable until the name holds more
// than blanks.
class NewMaterialDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewMaterialDialog(QWidget* parent = nullptr);
    ~NewMaterialDialog() override;

    QString _name;
    int _speed = 0;
    int _force = 0;
    int _passes = 0;
    int _bladeId = 0;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onValueChanged();

private:
    Ui::NewMaterialDialog* _ui;
};
