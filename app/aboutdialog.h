#pragma once

#include <QDialog>

namespace Ui {
class AboutDialog;
}

// Program name, version and the maker's notice; the size stays as first laid out.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

private:
    Ui::AboutDialog* _ui;
};
