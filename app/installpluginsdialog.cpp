/*
 * Implements a dialog that queues its own close on its first show only; the zero-delay timer lets
 * the show finish before the close runs.
 */
#include "app/installpluginsdialog.h"

#include <QTimer>

InstallpluginsDialog::InstallpluginsDialog(bool install, QWidget* parent)
    : QDialog(parent)
    , _install(install)
{
    setWindowTitle(tr("Zolvane Plugininstall"));
}

InstallpluginsDialog::~InstallpluginsDialog() = default;

void InstallpluginsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (_shown)
        return;
    _shown = true;
    QTimer::singleShot(0, this, &QWidget::close);
}
