#include "app/aboutdialog.h"

#include "ui_aboutdialog.h"

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
    , _ui(new Ui::AboutDialog)
{
    _ui->setupUi(this);
    // The size is taken with the form's texts and the driver button still visible.
    setFixedSize(sizeHint());
    _ui->lblMacintosh->setText(QStringLiteral("<font color='gray'>Macintosh</font>"));
    _ui->lblWindows->setText(QStringLiteral("<font color='green'>Windows</font>"));
    _ui->btnUninstallLibUSB->hide();
    _ui->lblVersion->setText(QStringLiteral("Zolvane %1").arg(QStringLiteral("5.6.0.1")));
}

AboutDialog::~AboutDialog()
{
    delete _ui;
}
