#pragma once

#include <QObject>

// Whether a job run is in progress. Lives on the GUI thread for the whole process. While it
// is running, nothing else may bind, query or write a plotter or change the Document.
class JobActivity : public QObject
{
    Q_OBJECT

public:
    static JobActivity* instance();

    bool isRunning() const { return _running; }
    // Emits runningChanged when the state changes.
    void setRunning(bool running);

signals:
    void runningChanged(bool running);

private:
    JobActivity() = default;

    bool _running = false;
};
