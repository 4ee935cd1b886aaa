/*
 * Runs one job on two threads behind a modal dialog. The constructor wires a document worker that
 * fills the shared Pipe and a plotter worker that drains it into the plotter. The first showEvent
 * starts both threads and marks the job as running. The dialog ends through endWhenDone once both
 * threads have finished and the close delay has run out; that delay starts when the plotter worker
 * finishes. Cancel, reject and destruction all work through the workers' cancel flags rather than
 * stopping threads.
 */
#include "output/jobrun/statusdialog.h"

#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvobjectcolor.h"
#include "output/jobrun/jobactivity.h"
#include "output/usb/escapesettings.h"
#include "output/usb/plotter.h"
#include "ui_statusdialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <climits>
#include <cmath>

namespace {

constexpr int AnimationIntervalMilliseconds = 350;

} // namespace

// Uses the default seams: the document's own generator, the system sleeper and a 1000 ms close
// delay.
StatusDialog::StatusDialog(Document* document, Plotter* plotter, QWidget* parent)
    : StatusDialog(document, plotter, parent, JobRunSeams())
{
}

StatusDialog::StatusDialog(Document* document, Plotter* plotter, QWidget* parent,
                           const JobRunSeams& seams)
    : QDialog(parent), _document(document), _plotter(plotter)
{
    Q_ASSERT(plotter);
    // Escape-settings mode is chosen once, from the plotter's name.
    _pipe.escapeSettings = plotter && useEscapeSettings(plotter->name());

    _ui = new Ui_StatusDialog;
    _ui->setupUi(this);
    // Fixed at the size the form lays out.
    setFixedSize(size());
    // The label's initial text is the base to which the animation appends dots.
    _messageBaseText = _ui->lblMessage->text();

    _timer = new QTimer(this);
    connect(_timer, &QTimer::timeout, this, &StatusDialog::onTimerTimeout);
    connect(_ui->buttonBox, &QDialogButtonBox::clicked, this, &StatusDialog::onBtnCancelClicked);
    connect(_ui->btnContinue, &QPushButton::clicked, this, &StatusDialog::onBtnContinueClicked);
    _timer->start(AnimationIntervalMilliseconds);

    _closeDelay = new QTimer(this);
    _closeDelay->setSingleShot(true);
    _closeDelay->setInterval(seams.closeDelayMilliseconds);
    connect(_closeDelay, &QTimer::timeout, this, &StatusDialog::onCloseDelayElapsed);

    // The threads and workers get no parent; the destructor deletes them itself, after waiting for
    // the threads.
    _documentThread = new QThread;
    _documentWorker = new WorkerDocument(document, &_pipe, seams.generator);
    _documentWorker->moveToThread(_documentThread);
    connect(_documentThread, &QThread::started, _documentWorker, &Worker::process);
    // Each thread quits when its worker emits finished; the thread's own finished signal is what
    // the dialog counts as the end.
    connect(_documentWorker, &Worker::finished, _documentThread, &QThread::quit);
    connect(_documentWorker, &Worker::finished, this, &StatusDialog::onWorkerDocumentFinished);
    connect(_documentWorker, &Worker::setProgressBar, this, &StatusDialog::setProgressBarPos);
    connect(_documentThread, &QThread::finished, this, &StatusDialog::onDocumentThreadFinished);

    _plotterThread = new QThread;
    _plotterWorker = new WorkerPlotter(plotter, &_pipe, seams.sleeper);
    _plotterWorker->moveToThread(_plotterThread);
    connect(_plotterThread, &QThread::started, _plotterWorker, &Worker::process);
    connect(_plotterWorker, &Worker::finished, _plotterThread, &QThread::quit);
    connect(_plotterWorker, &Worker::finished, this, &StatusDialog::onWorkerPlotterFinished);
    connect(_plotterWorker, &WorkerPlotter::pause, this, &StatusDialog::onPause);
    connect(_plotterWorker, &WorkerPlotter::Position, this, &StatusDialog::onPosition);
    connect(_plotterThread, &QThread::finished, this, &StatusDialog::onPlotterThreadFinished);
}

StatusDialog::~StatusDialog()
{
    // Set first, so endWhenDone, reached from the events served below, never calls done on a
    // dialog being destroyed.
    _destroying = true;
    if (_threadsStarted) {
        if (!bothThreadsFinished()) {
            // Deleted before the run ended: stop the workers and let them finish. Events are
            // served meanwhile, so a worker waiting for a message box gets its answer. A plain
            // processEvents loop also works after QCoreApplication::exit().
            _documentWorker->cancel();
            _plotterWorker->cancel();
            // WaitForMoreEvents blocks until an event arrives, so this loop does not spin while
            // the threads wind down.
            while (!bothThreadsFinished())
                QCoreApplication::processEvents(QEventLoop::AllEvents
                                                | QEventLoop::WaitForMoreEvents);
        }
        // Both threads have emitted finished(); this only waits for their last clean-up.
        _documentThread->wait();
        _plotterThread->wait();
        // Harmless if endWhenDone already cleared it, since setRunning ignores an unchanged state.
        JobActivity::instance()->setRunning(false);
    }
    delete _documentThread;
    delete _plotterThread;
    delete _documentWorker;
    delete _plotterWorker;
    delete _ui;
}

JobOutcome StatusDialog::outcome() const
{
    // A fully sent job still counts as Cancelled when the generator refused it, so the dialog ends
    // as rejected.
    const JobOutcome sent = _plotterWorker->outcome();
    if (sent == JobOutcome::Completed && !_documentWorker->refusal().isEmpty())
        return JobOutcome::Cancelled;
    return sent;
}

void StatusDialog::reject()
{
    // Before the threads start or after the run has ended, the dialog closes normally; during the
    // run this only requests cancel.
    if (_threadsStarted && !_ended) {
        onBtnCancelClicked();
        return;
    }
    QDialog::reject();
}

QString StatusDialog::segmentText(int index) const
{
    if (!_document || index < 0)
        return QString();
    // _selection 2 maps the index to a layer and 3 to a colour; any other value gives empty text.
    if (_document->_selection == 2) {
        if (index >= _document->_layers.size())
            return QString();
        return tr("Ebene %1: %2").arg(QString::number(index), _document->_layers.at(index)->name());
    }
    if (_document->_selection != 3 || index >= _document->_colors.size())
        return QString();
    const ZVObjectColor* entry = _document->_colors.at(index);
    const QColor color = entry->color();
    // CMYK entries show the colour's cyan, magenta, yellow and black components; others show red,
    // green and blue.
    const QString colorPart =
        entry->isCMYK()
            ? tr("(CMYK %1, %2, %3, %4)")
                  .arg(QString::number(color.cyan()), QString::number(color.magenta()),
                       QString::number(color.yellow()), QString::number(color.black()))
            : tr("(RGB %1, %2, %3)")
                  .arg(QString::number(color.red()), QString::number(color.green()),
                       QString::number(color.blue()));
    return tr("Farbe %1: %2 %3").arg(QString::number(index), entry->name(), colorPart);
}

void StatusDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show starts the run; any later show does nothing.
    if (_threadsStarted)
        return;
    _threadsStarted = true;
    JobActivity::instance()->setRunning(true);
    _documentThread->start(QThread::InheritPriority);
    _plotterThread->start(QThread::InheritPriority);
}

void StatusDialog::setProgressBarPos(double pos)
{
    // pos scales the bar's maximum: with a maximum of 100, pos 0.25 gives 25; non-finite or
    // out-of-int results are dropped.
    const double value = _ui->pbActualJob->maximum() * pos;
    if (!std::isfinite(value) || value < INT_MIN || value > INT_MAX)
        return;
    _ui->pbActualJob->setValue(static_cast<int>(value));
}

void StatusDialog::onBtnContinueClicked()
{
    // Stays disabled until the plotter worker pauses again and onPause re-enables it.
    _ui->btnContinue->setEnabled(false);
    _plotterWorker->setContinue();
}

void StatusDialog::onBtnCancelClicked()
{
    _documentWorker->cancel();
    _plotterWorker->cancel();
}

void StatusDialog::onTimerTimeout()
{
    // Starts at -1, so the first tick gives 0; the count then cycles 0, 1, 2, 3 and the message
    // carries that many dots.
    _dotCounter = _dotCounter == 3 ? 0 : _dotCounter + 1;
    _ui->lblMessage->setText(_messageBaseText + QString(_dotCounter, QLatin1Char('.')));
    // While paused (continue enabled) the next-segment label blinks: blank at zero dots, shown
    // otherwise.
    if (_dotCounter == 0 && _ui->btnContinue->isEnabled())
        _ui->lblNextLayer->setText(QString());
    else
        _ui->lblNextLayer->setText(_nextSegmentText);
}

void StatusDialog::onWorkerDocumentFinished() {}

void StatusDialog::onWorkerPlotterFinished()
{
    // Keeps the final state visible for the close delay before the dialog may end.
    _closeDelay->start();
}

void StatusDialog::onPause()
{
    _ui->btnContinue->setEnabled(true);
    _ui->btnContinue->setDefault(true);
}

void StatusDialog::onPosition(int lastSegment, int nextSegment)
{
    _ui->lblActualLayer->setText(segmentText(lastSegment));
    _nextSegmentText = segmentText(nextSegment);
    _ui->lblNextLayer->setText(_nextSegmentText);
}

void StatusDialog::onDocumentThreadFinished()
{
    _documentThreadFinished = true;
    endWhenDone();
}

void StatusDialog::onPlotterThreadFinished()
{
    _plotterThreadFinished = true;
    endWhenDone();
}

void StatusDialog::onCloseDelayElapsed()
{
    _closeDelayElapsed = true;
    endWhenDone();
}

void StatusDialog::endWhenDone()
{
    // The running flag drops as soon as both threads are done, even while the close delay is
    // pending or the dialog is being destroyed.
    if (bothThreadsFinished())
        JobActivity::instance()->setRunning(false);
    // _ended keeps done from being called twice.
    if (_ended || _destroying || !_closeDelayElapsed || !bothThreadsFinished())
        return;
    _ended = true;
    done(outcome() == JobOutcome::Completed ? QDialog::Accepted : QDialog::Rejected);
}
