#pragma once

#include "platform/messages.h"

#include <QList>
#include <QMutex>
#include <QQueue>
#include <QScopedPointer>

class QThread;

// Records every message box request instead of showing it. Thread-safe; answers from a
// scripted queue (the default button when the queue is empty). Installs itself on construction
// and restores the default service on destruction.
class RecordingMessageService : public MessageService
{
public:
    struct Call {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QThread* thread;
    };

    RecordingMessageService();
    ~RecordingMessageService() override;

    QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& title,
                                     const QString& text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton,
                                     QWidget* parent) override;

    void enqueueAnswer(QMessageBox::StandardButton answer);
    QList<Call> calls() const;
    int count() const;
    void clear();

private:
    mutable QMutex _mutex;
    QList<Call> _calls;
    QQueue<QMessageBox::StandardButton> _answers;
};
