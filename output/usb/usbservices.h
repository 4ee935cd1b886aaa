#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class ApplicationControl;
class MessageService;
class ProcessStarter;
class Sleeper;
class UsbBackend;

// The collaborators of the USB layer and the plotters on it. system() wires the real ones;
// tests put in their own.
struct UsbServices
{
    UsbBackend* backend = nullptr;
    Sleeper* sleeper = nullptr;
    MessageService* messages = nullptr;   // null: the installed message service
    ProcessStarter* processes = nullptr;
    ApplicationControl* application = nullptr;

    static UsbServices system();

    // An information box (no parent, empty title, OK) shown on the GUI thread; a caller on
    // another thread waits until it is closed.
    void inform(const QString& text) const;
    // A question with Yes and No, No the default; shown like inform().
    QMessageBox::StandardButton ask(const QString& text) const;
};

// Asked between the slices of a write; true cancels it.
using CancelPredicate = std::function<bool()>;
