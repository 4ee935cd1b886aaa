#pragma once

#include "platform/messages.h"

#include <QList>
#include <QMutex>
#include <QQueue>
#include <QScopedPointer>

class QEventLoop;
class QThread;

// Records every message box request instead of showing it. Thread-safe; answers from a
// scripted queue (the default button when the queue is empty). Installs itself on construction
// and restores the service it replaced on destruction, so recorders nest.
//
// With holdOpen set, a request keeps its box "open" in a nested event loop, like a real modal
// box, until dismiss() is called.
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
        MessageButtonTexts buttonTexts;   // own button texts, when the box was asked with them
    };

    RecordingMessageService();
    ~RecordingMessageService() override;

    QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& title,
                                     const QString& text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton,
                                     QWidget* parent) override;
    QMessageBox::StandardButton showLabelled(QMessageBox::Icon icon, const QString& title,
                                             const QString& text, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton,
                                             const MessageButtonTexts& buttonTexts,
                                             QWidget* parent) override;

    void enqueueAnswer(QMessageBox::StandardButton answer);
    QList<Call> calls() const;
    int count() const;
    void clear();

    void setHoldOpen(bool on);
    // True while a request waits in its nested event loop.
    bool isOpen() const;
    // Closes the box that is held open (from any thread).
    void dismiss();

private:
    MessageService* _previous;
    mutable QMutex _mutex;
    QList<Call> _calls;
    QQueue<QMessageBox::StandardButton> _answers;
    bool _holdOpen = false;
    QEventLoop* _openLoop = nullptr;
};
