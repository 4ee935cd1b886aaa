#pragma once

#include <QString>
#include <QStringList>

// What the program asks of its own application object: quitting, starting itself anew and its
// argument list. Replaceable so that tests neither quit the runner nor start a second program.
class ApplicationControl
{
public:
    virtual ~ApplicationControl();
    // Asks the GUI thread's event loop to end (queued: takes effect when control returns to it).
    virtual void quit() = 0;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    virtual QStringList arguments() const = 0;
    virtual QString applicationDirPath() const = 0;
};

// The running QCoreApplication.
ApplicationControl* systemApplicationControl();
