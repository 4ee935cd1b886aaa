/*
 * Implements the real ApplicationControl over QCoreApplication and QProcess. It is one
 * function-local static, so every caller shares the same object.
 */
#include "platform/applicationcontrol.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>

ApplicationControl::~ApplicationControl() = default;

namespace {

class SystemApplicationControl : public ApplicationControl
{
public:
    void quit() override
    {
        // Without an application object quit does nothing. Queued, so the loop ends only after the
        // current event returns.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        // True when the program started; it runs on and is not waited for.
        return QProcess::startDetached(program, arguments);
    }
    QStringList arguments() const override { return QCoreApplication::arguments(); }
    QString applicationDirPath() const override { return QCoreApplication::applicationDirPath(); }
};

} // namespace

ApplicationControl* systemApplicationControl()
{
    static SystemApplicationControl control;
    return &control;
}
