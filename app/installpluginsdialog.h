#pragma once

#include <QDialog>

// Stand-in for the plug-in installer until it is built: a window with the installer's title
// that closes itself as soon as it is shown, which ends the installer modes.
class InstallpluginsDialog : public QDialog
{
    Q_OBJECT

public:
    InstallpluginsDialog(bool install, QWidget* parent = nullptr);
    ~InstallpluginsDialog() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool _install;
    bool _shown = false;
};
