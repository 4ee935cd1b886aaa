/*
 * Implements the two job-run workers and the splitting of command text into chunks. Each worker
 * runs process on its own thread. The document worker calls the generator, always marks the Pipe
 * finished and shows any refusal on the GUI thread. The plotter worker opens the plotter, may
 * write its reported settings back, reopens it and waits for the Pipe to start. It then pops and
 * writes pieces until the Pipe is finished and empty, pausing when the Pipe asks. Cancel and
 * continue are flags under the worker's mutex, checked between steps.
 */
#include "output/jobrun/worker.h"

#include "model/document.h"
#include "output/pipe.h"
#include "output/usb/plotter.h"
#include "platform/logging.h"
#include "platform/guithreadmessages.h"
#include "platform/paths.h"
#include "platform/sleeper.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>

QString generateDocumentJob(Document* document, Pipe* pipe)
{
    return document->GenerateJob(pipe);
}

// Example with maxBytes 4 and "A;B;CD;E": the ';' at index 3 sets lastEnd to 4, and at i = 3 (i +
// 1 == maxBytes) 4 is returned. Without a ';' in the first four bytes, the scan returns just past
// the first later one.
int commandChunkLength(const char* data, int size, int maxBytes)
{
    if (size <= maxBytes)
        return size;
    bool escape = false;
    int lastEnd = 0;
    for (int i = 0; i < size; ++i) {
        const char c = data[i];
        if (escape) {
            // Inside an escape sequence a ';' is no command end; the sequence ends at the first
            // ':'.
            escape = c != ':';
        } else if (c == '\x1b') {
            escape = true;
        } else if (c == ';') {
            lastEnd = i + 1;
            if (i >= maxBytes)
                return lastEnd;   // the first command end behind the limit
        }
        if (i + 1 == maxBytes && lastEnd > 0)
            return lastEnd;
    }
    // No command end anywhere: the whole remainder is one chunk.
    return size;
}

Worker::Worker(Pipe* pipe) : _pipe(pipe) {}

Worker::~Worker() = default;

void Worker::cancel()
{
    QMutexLocker lock(&_mutex);
    _cancel = true;
}

void Worker::setContinue()
{
    QMutexLocker lock(&_mutex);
    _continue = true;
}

bool Worker::isCancelled() const
{
    QMutexLocker lock(&_mutex);
    return _cancel;
}

void Worker::process()
{
    doProcess();
    // finished follows doProcess whatever the outcome.
    emit finished();
}

WorkerDocument::WorkerDocument(Document* document, Pipe* pipe, JobGenerator generator)
    : Worker(pipe), _document(document), _generator(std::move(generator))
{
}

void WorkerDocument::doProcess()
{
    _refusal = _generator(_document, _pipe);
    // Marked finished even for a refused job, so the plotter worker's loop can end.
    _pipe->setFinished();
    if (!_refusal.isEmpty()) {
        qCWarning(lcOutput).noquote() << "Job refused:" << _refusal;
        showOnGuiThread(nullptr, QMessageBox::Information, QString(), _refusal, QMessageBox::Ok,
                        QMessageBox::Ok);
    }
}

WorkerPlotter::WorkerPlotter(Plotter* plotter, Pipe* pipe, Sleeper* sleeper)
    : Worker(pipe), _plotter(plotter), _sleeper(sleeper ? sleeper : systemSleeper())
{
}

void WorkerPlotter::doProcess()
{
    const JobOutcome outcome = send();
    // Stored before process emits finished, which is what makes outcome() valid from then on.
    _outcome.store(outcome);
    {
        QMutexLocker lock(&_mutex);
        _cancel = false;
    }
    _plotter->close();
}

JobOutcome WorkerPlotter::send()
{
    if (isCancelled())
        return JobOutcome::Cancelled;
    if (!_plotter->open()) {
        qCWarning(lcOutput) << "Job run failed: the plotter could not be opened";
        return JobOutcome::Failed;
    }
    // The machine's own settings go back to it only when it reported them.
    if (_plotter->settingsKnown()) {
        if (isCancelled())
            return JobOutcome::Cancelled;
        bool abandoned = false;
        // The callback records whether cancel was set when the plotter asked, so a write abandoned
        // by cancel counts as Cancelled.
        const auto stop = [this, &abandoned] { return abandoned = isCancelled(); };
        if (!_plotter->sendReportedSettings(stop))
            return failedWrite(abandoned, "the settings could not be written");
    }
    // The plotter is closed and reopened before the job whether or not settings were sent.
    _plotter->close();
    if (!_plotter->open()) {
        qCWarning(lcOutput) << "Job run failed: the plotter could not be opened again";
        return JobOutcome::Failed;
    }

    // Polls every PollMilliseconds until generation has started, checking cancel each time.
    while (!_pipe->isStarted()) {
        if (isCancelled())
            return JobOutcome::Cancelled;
        _sleeper->sleep(PollMilliseconds);
    }

    const QString temp = tempFolder();
    const QString lastCut = QDir(temp).filePath(QStringLiteral("lastcut.txt"));
    // lastcut.txt is removed before the first block; without a temp folder nothing is removed.
    if (!temp.isEmpty())
        QFile::remove(lastCut);

    for (;;) {
        // After the job's last push the queue only empties; an empty queue then means that
        // pop merely waits for the end of generation.
        const bool wasEmpty = _pipe->isEmpty();
        if (wasEmpty && _pipe->isFinished())
            return JobOutcome::Completed;
        QByteArray bytes;
        _pipe->pop(&bytes, MaxBytesPerPop);
        if (isCancelled())
            return JobOutcome::Cancelled;
        // An empty pop from a queue that was already empty only waited for generation to end;
        // nothing is written and the loop checks again.
        if (wasEmpty && bytes.isEmpty())
            continue;
        const JobOutcome written = writePiece(bytes);
        if (written != JobOutcome::Completed)
            return written;
        emit Position(_pipe->lastSegment(), _pipe->nextSegment());
        // When the Pipe reports a pause, the dialog is told and the worker waits for continue or
        // cancel; a cancel is caught just below.
        if (_pipe->isPause()) {
            emit pause();
            waitForContinue();
        }
        if (isCancelled())
            return JobOutcome::Cancelled;
    }
}

JobOutcome WorkerPlotter::writePiece(const QByteArray& bytes)
{
    for (int from = 0; from < bytes.size();) {
        // The chunk before has been written whole; nothing more goes out after a cancel.
        if (from > 0 && isCancelled())
            return JobOutcome::Cancelled;
        const int length =
            commandChunkLength(bytes.constData() + from, bytes.size() - from, MaxBytesPerWrite);
        // A write that stalls while cancel is set is abandoned; that is no failure.
        bool abandoned = false;
        const auto stop = [this, &abandoned] { return abandoned = isCancelled(); };
        if (!_plotter->write(bytes.constData() + from, length, stop))
            return failedWrite(abandoned, "a block could not be written");
        from += length;
    }
    return JobOutcome::Completed;
}

JobOutcome WorkerPlotter::failedWrite(bool abandoned, const char* what)
{
    if (abandoned)
        return JobOutcome::Cancelled;
    qCWarning(lcOutput).noquote() << "Job run failed:" << what;
    return JobOutcome::Failed;
}

void WorkerPlotter::waitForContinue()
{
    for (;;) {
        _sleeper->sleep(PollMilliseconds);
        QMutexLocker lock(&_mutex);
        if (_continue || _cancel) {
            // Only continue is cleared; a cancel stays set for the check that follows in send.
            _continue = false;
            return;
        }
    }
}
