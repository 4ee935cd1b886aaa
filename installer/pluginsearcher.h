#pragma once

#include "installer/installerenv.h"

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

// The worker of the plug-in installer: walks the program-files roots three levels deep, places
// (or removes) the plug-in files of the Illustrator, CorelDRAW and Inkscape installations it
// finds, reports every folder and installation, deletes the per-user settings files and ends
// with finished(). Lives in a thread of its own; requestStop() may be called from any thread.
class PluginSearcher : public QObject
{
    Q_OBJECT

public:
    explicit PluginSearcher(bool install);
    PluginSearcher(bool install, const InstallerEnv& env);
    ~PluginSearcher() override;

    // Replaces one file: removes the target, then (install mode) copies the source there.
    bool DeleteAndCopy(QString source, QString target);

    // Asks the run to stop after the operation in progress. Thread-safe.
    void requestStop();
    bool stopRequested() const;
    // The flag behind requestStop(), for a caller that may outlive the searcher.
    std::shared_ptr<std::atomic<bool>> stopFlag() const { return _stop; }

signals:
    void setFolder(QString name);
    void setPlugins(bool AI16_32, bool AI16_64, bool AI17_32, bool AI17_64, bool AI18_32,
                    bool AI18_64, bool AI19_32, bool AI19_64, bool AI21_32, bool AI21_64,
                    bool AI22_32, bool AI22_64, bool AI23_32, bool AI23_64, bool AI24_32,
                    bool AI24_64, bool AI25_32, bool AI25_64, bool AI26_32, bool AI26_64,
                    bool AI27_32, bool AI27_64);
    void setCorelPlugins(bool CRX4_32, bool CRX5_32, bool CRX6_32, bool CRX6_64, bool CRX7_32,
                         bool CRX7_64, bool CRX8_32, bool CRX8_64, bool CRX9_32, bool CRX9_64,
                         bool CRX10_32, bool CRX10_64, bool CR11_32, bool CR11_64,
                         bool CR12_32, bool CR12_64, bool CR13_32, bool CR13_64,
                         bool CR14_32, bool CR14_64);
    void setInkscapePlugins(bool INK_32, bool INK_64);
    void finished();
    void error(QString err);

public slots:
    void process();

private:
    // One run's state.
    struct Run
    {
        QStringList roots;
        int rootIndex = 0;
        bool root64 = false;
        bool anyCorel64 = false;
    };

    QFileInfoList list(const QString& folder, bool withSpecialFiles = false);
    // Reports (setFolder) and enters, in listing order, every folder of `folder` whose name does
    // not begin with "." (and, when `lowerName` is given, whose name in lower case is that);
    // stops at a stop request.
    void enterFolders(const QString& folder, const std::function<void(const QFileInfo&)>& enter,
                      const QString& lowerName = QString());
    void wait(int milliseconds);
    QStringList roots();
    QString prepareUserRoot();
    void walk(const QString& root);
    void deleteSettingsFiles();

    void illustratorStep(const QFileInfo& supportFiles);
    void placeIllustrator(const QFileInfo& program);
    void corelStep(const QFileInfo& found, const QFileInfo& suite);
    void ensureMacroFolder(const QFileInfo& found);
    void placeCorel(const QFileInfo& macroFolder, const QFileInfo& suite, bool suite64);
    void registerCorel();
    bool importAllowed() const;
    void inkscapeStep(const QFileInfo& inkscape);
    void placeInkscape(const QString& extensions);

    void emitPlugins(const std::array<bool, 22>& flags);
    void emitCorelPlugins(const std::array<bool, 20>& flags);

    bool _install;
    InstallerEnv _env;
    std::shared_ptr<std::atomic<bool>> _stop = std::make_shared<std::atomic<bool>>(false);
    Run _run;
};
