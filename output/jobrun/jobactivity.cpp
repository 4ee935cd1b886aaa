/*
 * A process-wide flag for a running job that signals each change.
 */
#include "output/jobrun/jobactivity.h"

JobActivity* JobActivity::instance()
{
    // Kept for the whole process.
    static JobActivity* const activity = new JobActivity;
    return activity;
}

void JobActivity::setRunning(bool running)
{
    // Setting an unchanged state emits nothing.
    if (_running == running)
        return;
    _running = running;
    emit runningChanged(running);
}
