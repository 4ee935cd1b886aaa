/*
 * Builds the real set of USB collaborators. The two message boxes go through showOnGuiThread with
 * the messages field, which may be null.
 */
#include "output/usb/usbservices.h"

#include "output/usb/libusbbackend.h"
#include "platform/applicationcontrol.h"
#include "platform/guithreadmessages.h"
#include "platform/processstarter.h"
#include "platform/sleeper.h"

UsbServices UsbServices::system()
{
    UsbServices services;
    services.backend = LibusbBackend::instance();
    services.sleeper = systemSleeper();
    services.processes = systemProcessStarter();
    services.application = systemApplicationControl();
    return services;
}

void UsbServices::inform(const QString& text) const
{
    showOnGuiThread(messages, QMessageBox::Information, QString(), text, QMessageBox::Ok,
                    QMessageBox::Ok);
}

QMessageBox::StandardButton UsbServices::ask(const QString& text) const
{
    // Only Yes and No are offered, and No is the default button, so Enter declines.
    return showOnGuiThread(messages, QMessageBox::Information, QString(), text,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
}
