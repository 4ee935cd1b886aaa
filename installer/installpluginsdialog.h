#pragma once

#include "installer/installerenv.h"
#include "installer/pluginsearcher.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

class QThread;
namespace Ui {
class InstallpluginsDialog;
}

// The plug-in installer's window: starts the search run in a thread of its own on its first
// show, marks each installation the run reports, and closes when the run has finished. Closing
// (Cancel, Escape, the close button, the end of the run) stops the run and waits for its thread,
// so no file is left half copied.
class InstallpluginsDialog : public QDialog
{
    Q_OBJECT

public:
    InstallpluginsDialog(bool install, QWidget* parent);
    InstallpluginsDialog(bool install, QWidget* parent, const InstallerEnv& env);
    ~InstallpluginsDialog() override;

    // For tests: the running search, null before the first show and after it has ended.
    QThread* searchThread() const { return _thread; }
    PluginSearcher* searcher() const { return _searcher; }

public slots:
    void setFolder(QString name);
    void setPlugins(bool AI16_32, bool AI16_64, bool AI17_32, bool AI17_64, bool AI18_32,
                    bool AI18_64, bool AI19_32, bool AI19_64, bool AI20_32, bool AI20_64,
                    bool AI22_32, bool AI22_64, bool AI23_32, bool AI23_64, bool AI24_32,
                    bool AI24_64, bool AI25_32, bool AI25_64, bool AI26_32, bool AI26_64,
                    bool AI27_32, bool AI27_64);
    void setCorelPlugins(bool CRX4_32, bool CRX5_32, bool CRX6_32, bool CRX6_64, bool CRX7_32,
                         bool CRX7_64, bool CRX8_32, bool CRX8_64, bool CRX9_32, bool CRX9_64,
                         bool CRX10_32, bool CRX10_64, bool CRX11_32, bool CRX11_64,
                         bool CRX12_32, bool CRX12_64, bool CRX13_32, bool CRX13_64,
                         bool CRX14_32, bool CRX14_64);
    void setInkscapePlugins(bool INK_32, bool INK_64);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void mark(const char* slotSignature, const QVector<bool>& flags);
    void stopSearch();

    Ui::InstallpluginsDialog* _ui;
    bool _install;
    bool _started = false;
    InstallerEnv _env;
    QThread* _thread = nullptr;
    QPointer<PluginSearcher> _searcher;
    std::shared_ptr<std::atomic<bool>> _stop;
};
