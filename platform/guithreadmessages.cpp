/*
 * Routes a message box to the GUI thread through a MessageService. isGuiThread compares the
 * current thread with the application object's thread, and showOnGuiThread either calls the
 * service at once or queues the call on the application object and blocks until it has returned.
 */
#include "platform/guithreadmessages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

bool isGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QMessageBox::StandardButton showOnGuiThread(MessageService* presenter, QMessageBox::Icon icon,
                                            const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    auto ask = [=] {
        MessageService* service = presenter ? presenter : messageService();
        return service->show(icon, title, text, buttons, defaultButton, nullptr);
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || isGuiThread())
        return ask();
    QMessageBox::StandardButton answer = defaultButton;
    // Capturing answer by reference holds only because BlockingQueuedConnection keeps this thread
    // waiting until the lambda has run.
    QMetaObject::invokeMethod(app, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}
