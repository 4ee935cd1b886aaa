#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class Document;
class Pipe;
class Plotter;
class Sleeper;

// How a job run ended.
enum class JobOutcome {
    Completed,   // every block of the job was written
    Cancelled,   // the user cancelled, or the job was refused before anything was cut
    Failed       // a USB failure ended the run
};

// Fills the Pipe with the job; returns a message for the user when the job is refused.
using JobGenerator = std::function<QString(Document* document, Pipe* pipe)>;

// The default generator: Document::GenerateJob.
QString generateDocumentJob(Document* document, Pipe* pipe);

// The length of the next piece of command text to hand to the device: up to and including the
// last command end (";" outside an escape sequence, which runs from ESC to ":") within the first
// `maxBytes` bytes; without one there, up to the first command end after them; without any, all
// `size` bytes.
int commandChunkLength(const char* data, int size, int maxBytes);

// A step of the job run that works on its own thread. The GUI thread sets the flags; the
// worker's thread reads and clears them. The worker's mutex is never held together with the
// Pipe's.
class Worker : public QObject
{
    Q_OBJECT

public:
    explicit Worker(Pipe* pipe);
    ~Worker() override;

    void cancel();
    void setContinue();
    bool isCancelled() const;

signals:
    void finished();
    void error(QString err);
    void setProgressBar(double pos);

public slots:
    void process();

protected:
    virtual void doProcess() = 0;

    mutable QMutex _mutex;
    bool _continue = false;
    Pipe* _pipe;
    bool _cancel = false;
};

// Lays the job out into the Pipe on the document thread.
class WorkerDocument : public Worker
{
    Q_OBJECT

public:
    WorkerDocument(Document* document, Pipe* pipe, JobGenerator generator = generateDocumentJob);

    // The generator's message when it refused the job; read after the thread has finished.
    QString refusal() const { return _refusal; }

protected:
    void doProcess() override;

private:
    Document* _document;
    JobGenerator _generator;
    QString _refusal;
};

// Sends the job's blocks to the plotter on the plotter thread.
class WorkerPlotter : public Worker
{
    Q_OBJECT

public:
    // Pop limit per block piece.
    static constexpr int MaxBytesPerPop = 10000000;
    // A piece goes to the device in chunks of at most this many bytes (unless one command is
    // longer); cancel is looked at between them.
    static constexpr int MaxBytesPerWrite = 4096;
    // Poll interval while waiting for the job and while paused.
    static constexpr int PollMilliseconds = 1000;

    WorkerPlotter(Plotter* plotter, Pipe* pipe, Sleeper* sleeper = nullptr);

    // Valid once finished() has been emitted.
    JobOutcome outcome() const { return _outcome.load(); }

signals:
    void pause();
    void Position(int lastSegment, int nextSegment);

protected:
    void doProcess() override;

private:
    JobOutcome send();
    // Sends a popped piece chunk by chunk; Completed when all of it was written.
    JobOutcome writePiece(const QByteArray& bytes);
    // The end of a write that returned false: Cancelled when a cancel abandoned it.
    static JobOutcome failedWrite(bool abandoned, const char* what);
    // Sleeps one poll interval at a time until continue or cancel is set; clears continue.
    void waitForContinue();

    Plotter* _plotter;
    Sleeper* _sleeper;
    std::atomic<JobOutcome> _outcome{JobOutcome::Cancelled};
};
