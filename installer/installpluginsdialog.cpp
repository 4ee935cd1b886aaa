/*
 * Runs the plug-in search in a worker thread, started on the dialog's first show, and turns the
 * search's signals into label updates. showEvent() creates a QThread and a parentless
 * PluginSearcher moved onto it. It keeps the searcher's shared stop flag and wires finished() to
 * quit the thread, close the dialog and delete the searcher. Every close passes through done(),
 * whose stopSearch() raises the flag, joins the thread and deletes it. The destructor repeats this
 * for a dialog that was never closed. The three report slots pass their flags to mark(), which
 * picks the labels by the slots' own parameter names.
 */
#include "installer/installpluginsdialog.h"
#include "installer/installpluginsdialogform.h"

#include "installer/pluginsearcher.h"
#include "platform/logging.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMetaMethod>
#include <QThread>

InstallpluginsDialog::InstallpluginsDialog(bool install, QWidget* parent)
    : InstallpluginsDialog(install, parent, InstallerEnv::system())
{
}

InstallpluginsDialog::InstallpluginsDialog(bool install, QWidget* parent, const InstallerEnv& env)
    : QDialog(parent)
    , _ui(new Ui::InstallpluginsDialog)
    , _install(install)
    , _env(env)
{
    // setupUi must run first, because every later line reaches widgets through _ui.
    _ui->setupUi(this);
    // Closing a QDialog rejects it, so any button of the box ends in done() and stops the search,
    // just as Escape does.
    connect(_ui->buttonBox, &QDialogButtonBox::clicked, this, &QWidget::close);
    QFont font = _ui->lblTitle->font();
    font.setPointSize(16);
    font.setWeight(75);
    _ui->lblTitle->setFont(font);
    // A long folder name is cut at the right edge instead of squeezing the rows.
    QSizePolicy folderPolicy = _ui->lblDir->sizePolicy();
    folderPolicy.setHorizontalPolicy(QSizePolicy::Ignored);
    _ui->lblDir->setSizePolicy(folderPolicy);
    // The form's 505 x 596, or more where this system's fonts need it; never resizable.
    setFixedSize(size().expandedTo(minimumSizeHint()));
    _started = false;
}

InstallpluginsDialog::~InstallpluginsDialog()
{
    // Stops and joins the thread before _ui is deleted; if done() already ran, _thread is null and
    // this returns at once.
    stopSearch();
    delete _ui;
}

void InstallpluginsDialog::showEvent(QShowEvent*)
{
    // A second show (hide, then show) must not start a second run; each dialog runs one search at
    // most.
    if (_started)
        return;
    _started = true;

    _thread = new QThread;
    // Created without a parent, because QObject::moveToThread refuses an object that has one.
    auto* searcher = new PluginSearcher(_install, _env);
    _searcher = searcher;
    // The flag is shared, so stopSearch() can still raise it after deleteLater has destroyed the
    // searcher and _searcher has turned null.
    _stop = searcher->stopFlag();
    searcher->moveToThread(_thread);
    // The searcher lives in _thread, so process() runs there as a queued call once the thread's
    // event loop starts.
    connect(_thread, &QThread::started, searcher, &PluginSearcher::process);
    connect(searcher, &PluginSearcher::finished, _thread, &QThread::quit);
    // The close reaches done(), which joins the thread from the GUI thread; finished() is the
    // searcher's last emission, so that wait is short.
    connect(searcher, &PluginSearcher::finished, this, &QWidget::close);
    // The deletion is queued on the searcher's own thread, so it never happens in the GUI thread
    // while process() still runs.
    connect(searcher, &PluginSearcher::finished, searcher, &QObject::deleteLater);
    // The thread is deleted by stopSearch(), after waiting for it.
    connect(searcher, &PluginSearcher::setFolder, this, &InstallpluginsDialog::setFolder);
    connect(searcher, &PluginSearcher::setPlugins, this, &InstallpluginsDialog::setPlugins);
    connect(searcher, &PluginSearcher::setCorelPlugins, this, &InstallpluginsDialog::setCorelPlugins);
    connect(searcher, &PluginSearcher::setInkscapePlugins, this,
            &InstallpluginsDialog::setInkscapePlugins);
    _thread->start(QThread::InheritPriority);
}

// Every way of closing ends here: stop the run after its current operation, and wait for it.
void InstallpluginsDialog::done(int result)
{
    stopSearch();
    QDialog::done(result);
}

void InstallpluginsDialog::stopSearch()
{
    // _thread is null before the first show and after the first stop, so calling this twice
    // (done(), then the destructor) is harmless.
    if (!_thread)
        return;
    // The searcher polls this flag between file operations, so a copy already in progress is
    // finished rather than cut off.
    _stop->store(true);
    // Directly: the queued quit() of the searcher's finished() cannot arrive while the GUI
    // thread waits here.
    _thread->quit();
    _thread->wait();
    // Deleting a QThread that is still running is an error, so the delete must come after wait().
    delete _thread;
    _thread = nullptr;
}

void InstallpluginsDialog::setFolder(QString name)
{
    _ui->lblDir->setText(QStringLiteral("Verzeichnis: %1").arg(name));
}

// Marks "lbl" + the name of each true flag, by the slot's own parameter names.
void InstallpluginsDialog::mark(const char* slotSignature, const QVector<bool>& flags)
{
    // The keys are slot parameter names; only these four names log a line, and only when their
    // flag is true.
    static const QMap<QByteArray, QString> kCorelLines{
        {"CRX9_64", QStringLiteral("Corel 2017 found!")},
        {"CRX10_64", QStringLiteral("Corel 2018 found!")},
        {"CRX11_64", QStringLiteral("Corel 2019 found!")},
        {"CRX12_64", QStringLiteral("Corel 2020 found!")},
    };
    const QMetaObject* meta = metaObject();
    // If the signature does not match a slot, there are no parameter names, and nothing is marked.
    const QMetaMethod method = meta->method(meta->indexOfSlot(slotSignature));
    const QList<QByteArray> names = method.parameterNames();
    // Flags are paired with parameter names by position, and the shorter list bounds the loop.
    for (int i = 0; i < flags.size() && i < names.size(); ++i) {
        if (!flags.at(i))
            continue;
        const auto line = kCorelLines.constFind(names.at(i));
        if (line != kCorelLines.cend())
            qCDebug(lcInstaller).noquote() << *line;
        // For example, setInkscapePlugins(false, true) gives the names INK_32 and INK_64; at i = 1
        // the flag is true, so the label "lblINK_64" shows "X". A name without a matching label is
        // skipped.
        if (auto* label = findChild<QLabel*>(QLatin1String("lbl") + QLatin1String(names.at(i))))
            label->setText(QStringLiteral("X"));
    }
}

void InstallpluginsDialog::setPlugins(bool AI16_32, bool AI16_64, bool AI17_32, bool AI17_64,
                                      bool AI18_32, bool AI18_64, bool AI19_32, bool AI19_64,
                                      bool AI20_32, bool AI20_64, bool AI22_32, bool AI22_64,
                                      bool AI23_32, bool AI23_64, bool AI24_32, bool AI24_64,
                                      bool AI25_32, bool AI25_64, bool AI26_32, bool AI26_64,
                                      bool AI27_32, bool AI27_64)
{
    // This string must spell the slot's normalized signature, and the flag list must follow the
    // parameter order.
    mark("setPlugins(bool,bool,bool,bool,bool,bool,bool,bool,bool,bool,bool,bool,bool,bool,"
         "bool,bool,bool,bool,bool,bool,bool,bool)",
         {AI16_32, AI16_64, AI17_32, AI17_64, AI18_32, AI18_64, AI19_32, AI19_64, AI20_32,
          AI20_64, AI22_32, AI22_64, AI23_32, AI23_64, AI24_32, AI24_64, AI25_32, AI25_64,
          AI26_32, AI26_64, AI27_32, AI27_64});
}

void InstallpluginsDialog::setCorelPlugins(bool CRX4_32, bool CRX5_32, bool CRX6_32,
                                           bool CRX6_64, bool CRX7_32, bool CRX7_64,
                                           bool CRX8_32, bool CRX8_64, bool CRX9_32,
                                           bool CRX9_64, bool CRX10_32, bool CRX10_64,
                                           bool CRX11_32, bool CRX11_64, bool CRX12_32,
                                           bool CRX12_64, bool CRX13_32, bool CRX13_64,
                                           bool CRX14_32, bool CRX14_64)
{
    mark("setCorelPlugins(bool,bool,bool,bool,bool,bool,bool,bool,bool,bool,bool,bool,bool,"
         "bool,bool,bool,bool,bool,bool,bool)",
         {CRX4_32, CRX5_32, CRX6_32, CRX6_64, CRX7_32, CRX7_64, CRX8_32, CRX8_64, CRX9_32,
          CRX9_64, CRX10_32, CRX10_64, CRX11_32, CRX11_64, CRX12_32, CRX12_64, CRX13_32,
          CRX13_64, CRX14_32, CRX14_64});
}

void InstallpluginsDialog::setInkscapePlugins(bool INK_32, bool INK_64)
{
    mark("setInkscapePlugins(bool,bool)", {INK_32, INK_64});
}
