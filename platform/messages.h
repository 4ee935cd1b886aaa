#pragma once

#include <QMap>
#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box of the program goes through one service.
//
// The default service shows a QMessageBox on the GUI thread: directly when called there, and
// from any other thread through a blocking queued call that returns the pressed button. Without
// a QApplication it shows nothing, logs title and text as a warning and returns the default
// button.
//
// Threading rule: nothing on the GUI thread may wait for a worker thread that can ask for a
// message box. The worker blocks until the GUI thread has shown the box; a GUI thread that
// waits for that worker deadlocks.
// Own texts for some standard buttons of a box (Qt's own texts are English).
using MessageButtonTexts = QMap<QMessageBox::StandardButton, QString>;

class MessageService
{
public:
    virtual ~MessageService();
    virtual QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton,
                                             QWidget* parent) = 0;
    // As show, with the given buttons labelled by buttonTexts. A service that shows no buttons
    // may leave this as it is: it then calls show.
    virtual QMessageBox::StandardButton showLabelled(QMessageBox::Icon icon, const QString& title,
                                                     const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton,
                                                     const MessageButtonTexts& buttonTexts,
                                                     QWidget* parent);
};

// The service in use. Never null.
MessageService* messageService();

// Replaces the service (not owned); nullptr restores the default.
void setMessageService(MessageService* service);

namespace Messages {

QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton,
                                 QWidget* parent = nullptr);

// An information box with a single OK button.
QMessageBox::StandardButton information(const QString& title, const QString& text,
                                        QWidget* parent = nullptr);

// A question with the given buttons.
QMessageBox::StandardButton question(const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton,
                                     QWidget* parent = nullptr);

// A question whose buttons carry the given texts (the window's language).
QMessageBox::StandardButton question(const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton,
                                     const MessageButtonTexts& buttonTexts, QWidget* parent);

} // namespace Messages
