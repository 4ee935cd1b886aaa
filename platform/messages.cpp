/*
 * Provides the process-wide message-box service and the Messages helpers that call it. A service
 * installed through an atomic pointer takes precedence over a static default. The default shows a
 * QMessageBox, using a blocking queued call to reach the GUI thread when needed. The base
 * showLabelled drops the button texts and forwards to show. The default overrides show to forward
 * the other way, so both of its paths end in exec.
 */
#include "platform/messages.h"

#include "platform/logging.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAtomicPointer>
#include <QMetaObject>
#include <QThread>

MessageService::~MessageService() = default;

QMessageBox::StandardButton MessageService::showLabelled(QMessageBox::Icon icon, const QString& title,
                                                         const QString& text,
                                                         QMessageBox::StandardButtons buttons,
                                                         QMessageBox::StandardButton defaultButton,
                                                         const MessageButtonTexts&, QWidget* parent)
{
    return show(icon, title, text, buttons, defaultButton, parent);
}

namespace {

class DefaultMessageService : public MessageService
{
public:
    QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& title,
                                     const QString& text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton,
                                     QWidget* parent) override
    {
        return showLabelled(icon, title, text, buttons, defaultButton, MessageButtonTexts(), parent);
    }

    QMessageBox::StandardButton showLabelled(QMessageBox::Icon icon, const QString& title,
                                             const QString& text, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton,
                                             const MessageButtonTexts& buttonTexts,
                                             QWidget* parent) override
    {
        // qobject_cast yields null both with no application object and with a non-widget one, so a
        // console run logs instead of building a widget.
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app) {
            qCWarning(lcPlatform).noquote() << "Message box without a GUI:" << title << "-" << text;
            return defaultButton;
        }
        if (QThread::currentThread() == app->thread())
            return exec(icon, title, text, buttons, defaultButton, buttonTexts, parent);

        QMessageBox::StandardButton answer = defaultButton;
        // Queued on the application object so that exec runs on its thread. The reference captures
        // of answer and the arguments stay valid because this thread blocks until the lambda has
        // finished.
        QMetaObject::invokeMethod(
            app,
            [&] { answer = exec(icon, title, text, buttons, defaultButton, buttonTexts, parent); },
            Qt::BlockingQueuedConnection);
        return answer;
    }

private:
    // Builds the box on the stack and runs its modal loop. Texts for buttons not in buttons are
    // skipped, since box.button returns null for them, and NoButton leaves the default to Qt.
    static QMessageBox::StandardButton exec(QMessageBox::Icon icon, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton,
                                            const MessageButtonTexts& buttonTexts, QWidget* parent)
    {
        QMessageBox box(icon, title, text, buttons, parent);
        for (auto it = buttonTexts.cbegin(); it != buttonTexts.cend(); ++it) {
            if (QAbstractButton* button = box.button(it.key()))
                button->setText(it.value());
        }
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        // exec returns the pressed standard button's value, so the cast maps it back; pressing Yes
        // on a Yes|No box gives QMessageBox::Yes.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
};

DefaultMessageService& defaultService()
{
    // A function-local static is built on first use with thread-safe initialisation, so
    // messageService works from any thread before anything is installed.
    static DefaultMessageService service;
    return service;
}

// Acquire/release ordering makes a service's setup visible to a thread that loads it after
// setMessageService.
QAtomicPointer<MessageService> installedService;

} // namespace

MessageService* messageService()
{
    MessageService* service = installedService.loadAcquire();
    return service ? service : &defaultService();
}

void setMessageService(MessageService* service)
{
    installedService.storeRelease(service);
}

namespace Messages {

QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton, QWidget* parent)
{
    return messageService()->show(icon, title, text, buttons, defaultButton, parent);
}

QMessageBox::StandardButton information(const QString& title, const QString& text, QWidget* parent)
{
    return show(QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok, parent);
}

QMessageBox::StandardButton question(const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton, QWidget* parent)
{
    return show(QMessageBox::Question, title, text, buttons, defaultButton, parent);
}

QMessageBox::StandardButton question(const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton,
                                     const MessageButtonTexts& buttonTexts, QWidget* parent)
{
    // Goes to showLabelled rather than show so that the service can apply buttonTexts.
    return messageService()->showLabelled(QMessageBox::Question, title, text, buttons, defaultButton,
                                          buttonTexts, parent);
}

} // namespace Messages
