#include "platform/messages.h"

#include "platform/logging.h"

#include <QApplication>
#include <QAtomicPointer>
#include <QMetaObject>
#include <QThread>

MessageService::~MessageService() = default;

namespace {

class DefaultMessageService : public MessageService
{
public:
    QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& title,
                                     const QString& text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton,
                                     QWidget* parent) override
    {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app) {
            qCWarning(lcPlatform).noquote() << "Message box without a GUI:" << title << "-" << text;
            return defaultButton;
        }
        if (QThread::currentThread() == app->thread())
            return exec(icon, title, text, buttons, defaultButton, parent);

        QMessageBox::StandardButton answer = defaultButton;
        QMetaObject::invokeMethod(
            app,
            [&] { answer = exec(icon, title, text, buttons, defaultButton, parent); },
            Qt::BlockingQueuedConnection);
        return answer;
    }

private:
    static QMessageBox::StandardButton exec(QMessageBox::Icon icon, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton,
                                            QWidget* parent)
    {
        QMessageBox box(icon, title, text, buttons, parent);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
};

DefaultMessageService& defaultService()
{
    static DefaultMessageService service;
    return service;
}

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

} // namespace Messages
