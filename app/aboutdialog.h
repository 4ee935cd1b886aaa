#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class AboutDialog;
}

// The two system labels of the "Version für:" line, as rich text: the system the program runs on
// in green, the other one in grey. kernelType as QSysInfo::kernelType() gives it.
struct AboutSystemTexts
{
    QString first;    // lblWindows
    QString second;   // lblMacintosh
};
AboutSystemTexts aboutSystemTexts(const QString& kernelType);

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
