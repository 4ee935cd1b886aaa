/*
 * Drives a StatusDialog as a user would while its document and plotter threads run. Pause and
 * Position signals from the plotter worker arrive queued on the driver's thread, where they are
 * recorded. A pause triggers the action set for its index, which is Continue when none is set. All
 * actions go through perform, which also notes whether the dialog vanished while a thread was
 * still running.
 */
#include "support/jobrundriver.h"

#include "output/jobrun/statusdialog.h"
#include "output/jobrun/statusdialogform.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWindow>

JobRunDriver::JobRunDriver(StatusDialog* dialog) : _dialog(dialog)
{
    // Made after the dialog's own connections, so its slots have run when these do.
    connect(dialog->plotterWorker(), &WorkerPlotter::pause, this, &JobRunDriver::onPause,
            Qt::QueuedConnection);
    connect(dialog->plotterWorker(), &WorkerPlotter::Position, this, &JobRunDriver::onPosition,
            Qt::QueuedConnection);
}

// The hook is stored only when given, so the QMap lookup in onPause yields an empty function
// otherwise.
void JobRunDriver::setPauseAction(int pause, Action action, std::function<void()> first)
{
    _pauseActions.insert(pause, action);
    if (first)
        _pauseHooks.insert(pause, std::move(first));
}

void JobRunDriver::act(Action action)
{
    // A blocking queued call into this object's own thread would deadlock, so that case calls
    // perform directly.
    if (QThread::currentThread() == thread())
        perform(action);
    else
        QMetaObject::invokeMethod(this, [this, action] { perform(action); },
                                  Qt::BlockingQueuedConnection);
}

int JobRunDriver::exec()
{
    return _dialog->exec();
}

// The dialog's state is captured before the hook and the action run. The pause's index is the
// number of pauses recorded before it.
void JobRunDriver::onPause()
{
    const Ui_StatusDialog* ui = _dialog->form();
    _pauses.append({ui->btnContinue->isEnabled(), ui->btnContinue->isDefault(),
                    ui->lblActualLayer->text(), ui->lblNextLayer->text()});
    const int index = _pauses.size() - 1;
    if (const auto hook = _pauseHooks.value(index))
        hook();
    perform(_pauseActions.value(index, Action::Continue));
}

void JobRunDriver::onPosition(int lastSegment, int nextSegment)
{
    _positions.append({lastSegment, nextSegment});
}

void JobRunDriver::perform(Action action)
{
    // Thread state is read before the action, because the action may end the threads and close the
    // dialog.
    const bool running = !_dialog->documentThread()->isFinished()
                         || !_dialog->plotterThread()->isFinished();
    switch (action) {
    case Action::None:
        break;
    case Action::Continue:
        _dialog->form()->btnContinue->click();
        break;
    case Action::Cancel:
        _dialog->form()->buttonBox->button(QDialogButtonBox::Cancel)->click();
        break;
    case Action::Escape:
        QTest::keyClick(_dialog, Qt::Key_Escape);
        break;
    case Action::CloseBox: {
        // When a native window exists, the close event goes to it, as a window-system close would;
        // otherwise the widget is closed directly.
        QCloseEvent event;
        if (QWindow* window = _dialog->windowHandle())
            QCoreApplication::sendEvent(window, &event);
        else
            _dialog->close();
        break;
    }
    }
    // The check runs only inside perform, so visibility is sampled just at the moments an action
    // is performed.
    if (running && !_dialog->isVisible())
        _stayedVisible = false;
}
