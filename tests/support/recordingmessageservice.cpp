/*
 * Replaces the program's message service for tests: the constructor installs the recorder and the
 * destructor puts the previous one back. show() forwards to showLabelled() with no button texts,
 * and that method logs the request, takes the next scripted answer and, while hold-open is on,
 * waits in a nested event loop until another thread calls dismiss(). Every member takes the one
 * mutex.
 */
#include "support/recordingmessageservice.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

RecordingMessageService::RecordingMessageService()
    : _previous(messageService())
{
    setMessageService(this);
}

RecordingMessageService::~RecordingMessageService()
{
    // Restoring only when this recorder is still installed keeps a recorder that is destroyed out
    // of order from removing one installed after it.
    if (messageService() == this)
        setMessageService(_previous);
}

QMessageBox::StandardButton RecordingMessageService::show(QMessageBox::Icon icon,
                                                          const QString& title,
                                                          const QString& text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton,
                                                          QWidget* parent)
{
    return showLabelled(icon, title, text, buttons, defaultButton, MessageButtonTexts(), parent);
}

QMessageBox::StandardButton RecordingMessageService::showLabelled(QMessageBox::Icon icon,
                                                                  const QString& title,
                                                                  const QString& text,
                                                                  QMessageBox::StandardButtons buttons,
                                                                  QMessageBox::StandardButton defaultButton,
                                                                  const MessageButtonTexts& buttonTexts,
                                                                  QWidget*)
{
    QMutexLocker lock(&_mutex);
    _calls.append({icon, title, text, buttons, defaultButton, QThread::currentThread(), buttonTexts});
    // The answer is taken when the request arrives, before any hold, so answers queued later do
    // not affect a box that is already open.
    const QMessageBox::StandardButton answer =
        _answers.isEmpty() ? defaultButton : _answers.dequeue();
    if (_holdOpen) {
        QEventLoop loop;
        _openLoop = &loop;
        // The mutex is released while the loop runs so that isOpen() and dismiss() on other
        // threads can take it; it is taken again before _openLoop is cleared.
        lock.unlock();
        loop.exec();
        lock.relock();
        _openLoop = nullptr;
    }
    return answer;
}

void RecordingMessageService::setHoldOpen(bool on)
{
    QMutexLocker lock(&_mutex);
    _holdOpen = on;
}

bool RecordingMessageService::isOpen() const
{
    QMutexLocker lock(&_mutex);
    return _openLoop != nullptr;
}

void RecordingMessageService::dismiss()
{
    QMutexLocker lock(&_mutex);
    if (_openLoop)
        QMetaObject::invokeMethod(_openLoop, "quit", Qt::QueuedConnection);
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
    // Pending scripted answers are dropped along with the recorded calls.
    _answers.clear();
}
