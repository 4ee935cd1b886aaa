/*
 * Runs one search on the worker thread. process() waits, gathers the roots, walks each one,
 * deletes the settings files, waits again and emits finished(). walk() goes three folder levels
 * deep through enterFolders(). It hands each "Support Files" folder to illustratorStep(), each
 * "Draw" or "DrawPE" folder to corelStep(), and a top-level "Inkscape" folder to inkscapeStep().
 * Every stage polls the shared atomic stop flag. After a stop, the remaining work is skipped, but
 * the run still reaches finished().
 */
#include "installer/pluginsearcher.h"

#include "platform/logging.h"
#include "platform/sleeper.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace {

// The start and end pauses of process(); a stop request cuts both short.
constexpr int kStartWait = 1000;
constexpr int kEndWait = 3000;
// Caps each sleep, so a stop is seen within about 100 ms.
constexpr int kWaitSlice = 100;

bool hidden(const QFileInfo& entry)
{
    // This also drops the "." and ".." entries of the default listing, which would otherwise be
    // entered again and again.
    return entry.fileName().startsWith(QLatin1Char('.'));
}

} // namespace

PluginSearcher::PluginSearcher(bool install)
    : PluginSearcher(install, InstallerEnv::system())
{
}

PluginSearcher::PluginSearcher(bool install, const InstallerEnv& env)
    : QObject(nullptr)
    , _install(install)
    , _env(env)
{
}

PluginSearcher::~PluginSearcher() = default;

void PluginSearcher::requestStop()
{
    // The dialog holds the same atomic through stopFlag(), so a store from the GUI thread is seen
    // here.
    _stop->store(true);
}

bool PluginSearcher::stopRequested() const
{
    return _stop->load();
}

QFileInfoList PluginSearcher::list(const QString& folder, bool withSpecialFiles)
{
    if (stopRequested())
        return {};
    QDir dir(folder);
    if (withSpecialFiles)
        dir.setFilter(dir.filter() | QDir::System);
    return dir.entryInfoList();
}

// Time comes from _env.sleeper. For example, 1000 ms with no stop sleeps ten slices of 100 ms; at
// 950 ms elapsed the last slice is min(100, 50) = 50.
void PluginSearcher::wait(int milliseconds)
{
    const qint64 start = _env.sleeper->now();
    while (!stopRequested()) {
        const qint64 elapsed = _env.sleeper->now() - start;
        if (elapsed >= milliseconds)
            break;
        _env.sleeper->sleep(int(qMin<qint64>(kWaitSlice, milliseconds - elapsed)));
    }
}

QStringList PluginSearcher::roots()
{
    QStringList roots;
    // Kept in this order, with empty values and repeats dropped. If programFiles equals
    // programW6432, that folder is walked once.
    for (const QString& value : {_env.programFiles, _env.programFilesX86, _env.programW6432}) {
        if (!value.isEmpty() && !roots.contains(value))
            roots.append(value);
    }
    // The user root is used only when all three program-files values are empty.
    if (roots.isEmpty()) {
        const QString prepared = prepareUserRoot();
        if (!prepared.isEmpty())
            roots.append(prepared);
    }
    return roots;
}

// Without any program-files value, the user's own Inkscape gets the extension: a prepared root
// whose Inkscape/share/extensions links to Inkscape's configuration folder. Remove mode uses the
// root only when an installation left it.
QString PluginSearcher::prepareUserRoot()
{
    const bool haveInkscape = !_env.inkscapeProgram.isEmpty()
                              || (!_env.inkscapeConfigDir.isEmpty()
                                  && QFileInfo(_env.inkscapeConfigDir).isDir());
    if (!haveInkscape || _env.userHostsDir.isEmpty() || stopRequested())
        return QString();

    // The link lives at userHostsDir/Inkscape/share/extensions, so walk() on userHostsDir finds
    // "Inkscape" at its first level.
    const QString target = QDir(_env.inkscapeConfigDir).absoluteFilePath(QStringLiteral("extensions"));
    const QString share = QDir(_env.userHostsDir).absoluteFilePath(QStringLiteral("Inkscape/share"));
    const QString link = QDir(share).filePath(QStringLiteral("extensions"));
    if (!_install) {
        // Removing creates nothing: only a root an installation prepared is walked.
        const QFileInfo existing(link);
        // Only an existing link that resolves to a folder counts as an earlier installation.
        if (!existing.isSymLink() || !existing.isDir())
            return QString();
        return QDir(_env.userHostsDir).absolutePath();
    }
    // The target is created first, so the link resolves and the isDir() check below can pass.
    QDir().mkpath(target);
    QDir().mkpath(share);

    const QFileInfo existing(link);
    if (existing.isSymLink()) {
        // Compared with both the canonical and the raw target, so a link to either form is kept;
        // any other link is replaced.
        if (existing.symLinkTarget() != QFileInfo(target).canonicalFilePath()
            && existing.symLinkTarget() != target) {
            QFile::remove(link);
            QFile::link(target, link);
        }
    } else if (existing.exists()) {
        qCDebug(lcInstaller).noquote() << QStringLiteral("Kein Inkscape-Verzeichnis: %1").arg(link);
        return QString();
    } else {
        QFile::link(target, link);
    }
    // Also catches a link that could not be created.
    if (!QFileInfo(link).isDir()) {
        qCDebug(lcInstaller).noquote() << QStringLiteral("Kein Inkscape-Verzeichnis: %1").arg(link);
        return QString();
    }
    return QDir(_env.userHostsDir).absolutePath();
}

void PluginSearcher::process()
{
    // Fresh state for each run: roots, rootIndex, root64 and anyCorel64 start over.
    _run = Run();
    wait(kStartWait);
    _run.roots = roots();
    for (int i = 0; i < _run.roots.size() && !stopRequested(); ++i) {
        const QString& root = _run.roots.at(i);
        _run.rootIndex = i;
        // Only the root equal to programW6432 counts as 64-bit; the Illustrator and Inkscape flags
        // and file names follow this value.
        _run.root64 = root == _env.programW6432;
        emit setFolder(root);
        qCDebug(lcInstaller).noquote() << root;
        walk(root);
    }
    // Runs even when there are no roots.
    deleteSettingsFiles();
    wait(kEndWait);
    emit finished();
}

void PluginSearcher::enterFolders(const QString& folder,
                                  const std::function<void(const QFileInfo&)>& enter,
                                  const QString& lowerName)
{
    for (const QFileInfo& entry : list(folder)) {
        if (stopRequested())
            return;
        if (hidden(entry) || !entry.isDir())
            continue;
        // The comparison is made in lower case, so "Share" matches the name "share".
        if (!lowerName.isEmpty() && entry.fileName().toLower() != lowerName)
            continue;
        emit setFolder(entry.filePath());
        enter(entry);
    }
}

void PluginSearcher::walk(const QString& root)
{
    enterFolders(root, [this](const QFileInfo& level1) {
        enterFolders(level1.absoluteFilePath(), [this](const QFileInfo& level2) {
            // level2 is captured by reference, which is sound because this lambda runs only inside
            // the level2 call. For root/A/B/Draw, corelStep() gets Draw and its suite B.
            enterFolders(level2.absoluteFilePath(), [this, &level2](const QFileInfo& level3) {
                const QString name = level3.fileName();
                if (name == QLatin1String("Support Files"))
                    illustratorStep(level3);
                if (name == QLatin1String("Draw") || name == QLatin1String("DrawPE"))
                    corelStep(level3, level2);
            });
        });
        // Checked after the folder's own subtree has been walked, so its deeper steps come first.
        if (!stopRequested() && level1.fileName() == QLatin1String("Inkscape"))
            inkscapeStep(level1);
    });
}

void PluginSearcher::deleteSettingsFiles()
{
    // ZolvanePresets.xml holds the user's own materials and stays.
    const QDir folder(_env.settingsDir);
    // Each file is removed from settingsDir; a missing one is ignored.
    for (const char* name : {"1000.txt", "2000.txt", "3000.txt", "Zolvane.ini"}) {
        if (stopRequested())
            return;
        QFile::remove(folder.filePath(QLatin1String(name)));
    }
}

bool PluginSearcher::DeleteAndCopy(QString source, QString target)
{
    qCDebug(lcInstaller).noquote() << QStringLiteral("DeleteAndCopy %1 %2").arg(source, target);
    if (stopRequested())
        return false;
    // Removed by one look at the name: whatever stands there, a link not followed.
    const int removed = ::unlink(QFile::encodeName(target).constData()) == 0 ? 0 : errno;
    if (removed == ENOENT) {
        qCDebug(lcInstaller).noquote() << QStringLiteral("Datei wurde NICHT gefunden");
    } else if (removed == 0) {
        qCDebug(lcInstaller).noquote() << QStringLiteral("Datei gelöscht");
    } else {
        qCDebug(lcInstaller).noquote() << QStringLiteral("Datei konnte NICHT gelöscht werden!");
    }
    // In remove mode the result is true whether or not the file existed.
    if (!_install)
        return true;
    if (stopRequested())
        return false;
    // QFile::copy does not overwrite, so a target that could not be removed makes the copy fail
    // and return false.
    const bool copied = QFile::copy(source, target);
    qCDebug(lcInstaller).noquote() << (copied ? QStringLiteral("Datei wurde kopiert")
                                              : QStringLiteral("Datei wurde NICHT kopiert"));
    return copied;
}

void PluginSearcher::emitPlugins(const std::array<bool, 22>& f)
{
    // Element i becomes the signal's i-th argument; the slot side reads the same order.
    emit setPlugins(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11],
                    f[12], f[13], f[14], f[15], f[16], f[17], f[18], f[19], f[20], f[21]);
}

void PluginSearcher::emitCorelPlugins(const std::array<bool, 20>& f)
{
    emit setCorelPlugins(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                         f[11], f[12], f[13], f[14], f[15], f[16], f[17], f[18], f[19]);
}
