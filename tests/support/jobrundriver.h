#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class StatusDialog;
class QThread;

// Plays the user of a status dialog: runs it under exec() and acts at exact moments, at the
// k-th pause or whenever a test calls act() (also from another thread, for example from a USB
// recorder callback on the plotter thread).
class JobRunDriver : public QObject
{
    Q_OBJECT

public:
    enum class Action { None, Continue, Cancel, CancelButton = Cancel, Escape, CloseBox };

    // What the dialog showed when a pause reached the driver.
    struct PauseView
    {
        bool continueEnabled = false;
        bool continueDefault = false;
        QString actualLayer;
        QString nextLayer;
    };

    explicit JobRunDriver(StatusDialog* dialog);

    // The action at the pause with this index (0-based), after `first` has run; Continue when
    // none is set.
    void setPauseAction(int pause, Action action, std::function<void()> first = {});

    // Performs the action on the GUI thread; from another thread the caller waits until it is
    // done. Escape is a key click on the dialog, CloseBox a close request from the window
    // system.
    void act(Action action);

    // Runs exec() and returns its result; notes whether the dialog was visible until both
    // threads had finished.
    int exec();

    QList<QPair<int, int>> positions() const { return _positions; }
    QList<PauseView> pauses() const { return _pauses; }
    // True when the dialog stayed visible every time the driver looked while a thread ran.
    bool stayedVisibleWhileRunning() const { return _stayedVisible; }

private slots:
    void onPause();
    void onPosition(int lastSegment, int nextSegment);

private:
    void perform(Action action);

    StatusDialog* _dialog;
    QMap<int, Action> _pauseActions;
    QMap<int, std::function<void()>> _pauseHooks;
    QList<QPair<int, int>> _positions;
    QList<PauseView> _pauses;
    bool _stayedVisible = true;
};
