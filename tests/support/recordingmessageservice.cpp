#include "support/recordingmessageservice.h"

#include <QMutexLocker>
#include <QThread>

RecordingMessageService::RecordingMessageService()
{
    setMessageService(this);
}

RecordingMessageService::~RecordingMessageService()
{
    if (messageService() == this)
        setMessageService(nullptr);
}

QMessageBox::StandardButton RecordingMessageService::show(QMessageBox::Icon icon,
                                                          const QString& title,
                                                          const QString& text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton,
                                                          QWidget*)
{
    QMutexLocker lock(&_mutex);
    _calls.append({icon, title, text, buttons, defaultButton, QThread::currentThread()});
    return _answers.isEmpty() ? defaultButton : _answers.dequeue();
}

void RecordingMessageService::enqueueAnswer(QMessageBox::StandardButton answer)
{
    QMutexLocker lock(&_mutex);
    _answers.enqueue(answer);
}

QList<RecordingMessageService::Call> RecordingMessageService::calls() const
{
    QMutexLocker lock(&_mutex);
    return _calls;
}

int RecordingMessageService::count() const
{
    QMutexLocker lock(&_mutex);
    return _calls.size();
}

void RecordingMessageService::clear()
{
    QMutexLocker lock(&_mutex);
    _calls.clear();
    _answers.clear();
}
