/*
 * Starts the application and hands control to runStartup with the platform's application, sleeper
 * and process-starter services, returning its result as the exit code. A positive
 * ZOLVANE_AUTOCLOSE_MS turns on a test mode: message boxes are logged to stderr and a repeating
 * timer closes every visible top-level window.
 */
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "app/startup.h"
#include "platform/applicationcontrol.h"
#include "platform/messages.h"
#include "platform/processstarter.h"
#include "platform/sleeper.h"

namespace {

// Test hook (ZOLVANE_AUTOCLOSE_MS): boxes are written to stderr and answered with their default
// button; every n ms each visible top-level window is closed.
class StderrMessageService : public MessageService
{
public:
    QMessageBox::StandardButton show(QMessageBox::Icon, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton, QWidget*) override
    {
        std::fprintf(stderr, "BOX %s | %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        std::fflush(stderr);
        // The default button wins. Without one, the answer is Ok if it is offered, else NoButton;
        // e.g. Yes|No with no default answers NoButton.
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
    }
};

void closeTopLevelWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible())
            continue;
        std::fprintf(stderr, "CLOSE %s\n", window->windowTitle().toLocal8Bit().constData());
        std::fflush(stderr);
        window->close();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(zolvane);

    StderrMessageService stderrBoxes;
    QTimer autoClose;
    bool ok = false;
    // ok stays false when the variable is unset or is not a number. Zero or a negative value also
    // leaves the normal mode in place.
    const int autoCloseMs = qEnvironmentVariableIntValue("ZOLVANE_AUTOCLOSE_MS", &ok);
    if (ok && autoCloseMs > 0) {
        setMessageService(&stderrBoxes);
        QObject::connect(&autoClose, &QTimer::timeout, &closeTopLevelWindows);
        autoClose.start(autoCloseMs);
    }

    StartupServices services;
    services.application = systemApplicationControl();
    services.sleeper = systemSleeper();
    services.processStarter = systemProcessStarter();
    const int result = runStartup(services);
    // Reset before main returns, because stderrBoxes is a local that dies with main.
    setMessageService(nullptr);
    return result;
}
