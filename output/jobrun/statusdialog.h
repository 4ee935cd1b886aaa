#pragma once

#include "output/jobrun/worker.h"
#include "output/pipe.h"

#include <QDialog>
#include <QString>

class Document;
class Plotter;
class QShowEvent;
class QThread;
class QTimer;
class Sleeper;
class Ui_StatusDialog;

// What a job run can be given in place of the real collaborators.
struct JobRunSeams
{
    JobGenerator generator = generateDocumentJob;
    Sleeper* sleeper = nullptr;          // the plotter worker's sleeps; null: the system sleeper
    int closeDelayMilliseconds = 1000;   // from the plotter worker's end to the dialog's end
};

// The modal dialog of one job run. Its first show starts a document thread, which lays the
// job out into the Pipe, and a plotter thread, which sends the blocks to the plotter, pauses
// between layers or colours until "Weiter ->" is pressed, and stops on Cancel.
//
// Cancel, Esc and the close box all cancel the run; the dialog stays open until both threads
// have finished and ends one close delay after the plotter worker's end. exec() returns
// Accepted only when the whole job was written.
class StatusDialog : public QDialog
{
    Q_OBJECT

public:
    StatusDialog(Document* document, Plotter* plotter, QWidget* parent);
    StatusDialog(Document* document, Plotter* plotter, QWidget* parent, const JobRunSeams& seams);
    // Never destroys a running thread: cancels and waits while serving events.
    ~StatusDialog() override;

    // How the run ended; meaningful once exec() has returned.
    JobOutcome outcome() const;

    // A run in progress is cancelled instead; the dialog stays open until it has ended.
    void reject() override;

    // Access for tests.
    Ui_StatusDialog* form() const { return _ui; }
    Pipe* pipe() { return &_pipe; }
    QThread* documentThread() const { return _documentThread; }
    QThread* plotterThread() const { return _plotterThread; }
    WorkerDocument* documentWorker() const { return _documentWorker; }
    WorkerPlotter* plotterWorker() const { return _plotterWorker; }
    QTimer* animationTimer() const { return _timer; }
    QString nextSegmentText() const { return _nextSegmentText; }

    // "Ebene %1: %2" or "Farbe %1: %2 %3" for an index into the Document's layer or colour
    // list; empty for an index outside the list, or when the job is split neither way.
    QString segmentText(int index) const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void setProgressBarPos(double pos);
    void onBtnContinueClicked();
    void onBtnCancelClicked();
    void onTimerTimeout();
    void onWorkerDocumentFinished();
    void onWorkerPlotterFinished();
    void onPause();
    void onPosition(int lastSegment, int nextSegment);

    void onDocumentThreadFinished();
    void onPlotterThreadFinished();
    void onCloseDelayElapsed();

private:
    bool bothThreadsFinished() const { return _documentThreadFinished && _plotterThreadFinished; }
    void endWhenDone();

    QString _nextSegmentText;
    bool _threadsStarted = false;
    Document* _document;
    Plotter* _plotter;
    Ui_StatusDialog* _ui = nullptr;
    int _dotCounter = -1;
    QString _messageBaseText;
    Pipe _pipe;
    QThread* _documentThread = nullptr;
    QThread* _plotterThread = nullptr;
    WorkerDocument* _documentWorker = nullptr;
    WorkerPlotter* _plotterWorker = nullptr;

    QTimer* _timer = nullptr;
    QTimer* _closeDelay = nullptr;
    bool _documentThreadFinished = false;
    bool _plotterThreadFinished = false;
    bool _closeDelayElapsed = false;
    bool _ended = false;
    bool _destroying = false;
};
