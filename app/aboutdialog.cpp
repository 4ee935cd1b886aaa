/*
 * Fills the about dialog's fixed-size form and colours its two system labels by the kernel
 * QSysInfo reports: the running system in green, the other in grey.
 */
#include "app/aboutdialog.h"

#include "ui_aboutdialog.h"

#include <QSysInfo>

namespace {

QString green(const QString& name)
{
    return QStringLiteral("<font color='green'>%1</font>").arg(name);
}

QString gray(const QString& name)
{
    return QStringLiteral("<font color='gray'>%1</font>").arg(name);
}

} // namespace

AboutSystemTexts aboutSystemTexts(const QString& kernelType)
{
    const QString windows = QStringLiteral("Windows");
    const QString macintosh = QStringLiteral("Macintosh");
    if (kernelType == QLatin1String("darwin"))
        return {gray(windows), green(macintosh)};
    if (kernelType == QLatin1String("winnt"))
        return {green(windows), gray(macintosh)};
    // On Linux the label in the Windows slot names Linux instead, while Macintosh stays grey.
    if (kernelType == QLatin1String("linux"))
        return {green(QStringLiteral("Linux")), gray(macintosh)};
    // Any other kernel, e.g. "freebsd", is shown as reported, HTML-escaped so that its characters
    // cannot turn into markup in the rich-text label.
    return {green(kernelType.toHtmlEscaped()), gray(macintosh)};
}

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
    , _ui(new Ui::AboutDialog)
{
    _ui->setupUi(this);
    // The size is taken with the form's texts and the driver button still visible.
    setFixedSize(sizeHint());
    const AboutSystemTexts system = aboutSystemTexts(QSysInfo::kernelType());
    _ui->lblMacintosh->setText(system.second);
    _ui->lblWindows->setText(system.first);
    _ui->btnUninstallLibUSB->hide();
    _ui->lblVersion->setText(QStringLiteral("Zolvane %1").arg(QStringLiteral("5.6.0.1")));
}

AboutDialog::~AboutDialog()
{
    delete _ui;
}
