#pragma once

// A job run over the fake bus (or a real one) with the pieces every job-run test needs: the Document, the
// plotter rig (with its message recorder), the fast sleeper, a generator that can be held at a
// gate, the dialog and its scripted user.

#include "model/document.h"
#include "output/jobrun/jobactivity.h"
#include "output/jobrun/statusdialog.h"
#include "output/usb/escapesettings.h"
#include "output/usb/plotter.h"
#include "support/fastsleeper.h"
#include "support/jobrundriver.h"
#include "support/jobrunfixture.h"
#include "support/plotterrig.h"
#include "support/recordingmessageservice.h"
#include "support/warningguard.h"

#include <QAtomicInt>
#include <QAtomicPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

#include <memory>

// Generates with the real job layout; records its thread; with `held` it first waits until the
// gate is released.
// With `job` set, that generator fills the Pipe in place of the real job layout.
class GatedGenerator
{
public:
    bool held = false;
    JobGenerator job;
    QSemaphore gate;
    QAtomicPointer<QThread> thread;
    QAtomicInt entered;

    JobGenerator function()
    {
        return [this](Document* document, Pipe* pipe) {
            thread.storeRelease(QThread::currentThread());
            entered.storeRelease(1);
            if (held)
                gate.acquire();
            return job ? job(document, pipe) : generateDocumentJob(document, pipe);
        };
    }

    // The pieces the sender pops from the generator's job.
    QList<QByteArray> pieces(Document& document, bool escapeSettings) const
    {
        if (!job)
            return generatedBlocks(document, escapeSettings);
        Pipe pipe;
        pipe.escapeSettings = escapeSettings;
        job(&document, &pipe);
        pipe.setFinished();
        QList<QByteArray> popped;
        while (!(pipe.isFinished() && pipe.isEmpty())) {
            QByteArray piece;
            pipe.pop(&piece, WorkerPlotter::MaxBytesPerPop);
            if (!piece.isEmpty())
                popped.append(piece);
        }
        return popped;
    }
};

struct JobRunHarness
{
    explicit JobRunHarness(const QString& plotterName = QStringLiteral("Alder 24 S"),
                           bool settingsAnswer = true, int layers = 2, bool stops = true,
                           const PlotterRig::RealBus* realBus = nullptr,
                           const std::function<void(SimulatedPlotter&)>& prepare = {})
        : rig(plotterName, settingsAnswer, realBus, prepare)
    {
        buildLayerJob(document, layers, stops);
    }

    // Generates the expected blocks, then builds the dialog and its driver and starts
    // recording the bus.
    void createDialog(int closeDelayMilliseconds = 1)
    {
        blocks = generator.pieces(document, useEscapeSettings(rig.plotter()->name()));
        JobRunSeams seams;
        seams.generator = generator.function();
        seams.sleeper = &sleeper;
        seams.closeDelayMilliseconds = closeDelayMilliseconds;
        dialog.reset(new StatusDialog(&document, rig.plotter(), nullptr, seams));
        driver.reset(new JobRunDriver(dialog.get()));
        activity.reset(new QSignalSpy(JobActivity::instance(), &JobActivity::runningChanged));
        rig.startRecording();
    }

    // A failed check can leave the job layout held at the gate: let it go before the dialog
    // waits for its threads.
    ~JobRunHarness()
    {
        generator.gate.release(1000);
        driver.reset();
        dialog.reset();
    }

    // The boxes the USB layer and the job run asked for.
    RecordingMessageService& boxes() { return rig.messages(); }

    PlotterRig rig;
    Document document;
    FastSleeper sleeper;
    GatedGenerator generator;
    WarningGuard warnings;
    QList<QByteArray> blocks;
    std::unique_ptr<StatusDialog> dialog;
    std::unique_ptr<JobRunDriver> driver;
    std::unique_ptr<QSignalSpy> activity;
};
