/*
 * Answers modal widgets during tests from a 20 ms timer. Each poll hands a newly active modal
 * widget to the next queued handler, or records a failure and dismisses the widget when no handler
 * is queued. _lastHandled keeps a widget from being handed on twice, and _stuckPolls gives up on
 * one that outlives its handler.
 */
#include "support/modalcatcher.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>

ModalCatcher::ModalCatcher(QObject* parent) : QObject(parent)
{
    _timer.setInterval(20);
    connect(&_timer, &QTimer::timeout, this, &ModalCatcher::poll);
    _timer.start();
}

ModalCatcher::~ModalCatcher() = default;

void ModalCatcher::expect(Handler handler)
{
    _handlers.enqueue(std::move(handler));
}

void ModalCatcher::expectFileDialog(const QString& fileName)
{
    // A widget that is not a file dialog is recorded as a failure and dismissed, so the queue
    // moves on instead of the test waiting on it.
    expect([this, fileName](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog) {
            _failures << QStringLiteral("expected a file dialog, got %1 \"%2\"")
                             .arg(QString::fromLatin1(widget->metaObject()->className()),
                                  widget->windowTitle());
            if (auto* other = qobject_cast<QDialog*>(widget))
                other->reject();
            else
                widget->close();
            return;
        }
        _lastFileDialog.caption = dialog->windowTitle();
        _lastFileDialog.nameFilters = dialog->nameFilters();
        _lastFileDialog.directory = dialog->directory().absolutePath();
        _lastFileDialog.save = dialog->acceptMode() == QFileDialog::AcceptSave;
        // An empty fileName means cancel; the dialog's fields are recorded first either way.
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        // An absolute name in the name field does not depend on the folder listing, which the
        // dialog fills in the background.
        const QString path = dialog->directory().absoluteFilePath(fileName);
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        else
            dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();   // QFileDialog::accept, with its checks
    });
}

void ModalCatcher::poll()
{
    QWidget* widget = QApplication::activeModalWidget();
    // With no modal open the stuck count restarts, so the next widget gets its full grace.
    if (!widget) {
        _stuckPolls = 0;
        return;
    }
    if (widget == _lastHandled) {
        // A handled widget that stays open (its handler did not close it, or a question it
        // raised was refused) is given up after about two seconds instead of hanging the test.
        if (++_stuckPolls == 100) {
            _failures << QStringLiteral("modal %1 \"%2\" stayed open after its handler")
                             .arg(QString::fromLatin1(widget->metaObject()->className()),
                                  widget->windowTitle());
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->QDialog::reject();
            else
                widget->close();
        }
        return;
    }
    _stuckPolls = 0;
    // Remembered before the handler runs, so a widget the handler leaves open counts as stuck on
    // later polls rather than going to the next handler.
    _lastHandled = widget;
    if (_handlers.isEmpty()) {
        _failures << QStringLiteral("unexpected modal %1 \"%2\"")
                         .arg(QString::fromLatin1(widget->metaObject()->className()),
                              widget->windowTitle());
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
        else
            widget->close();
        return;
    }
    ++_handled;
    _handlers.dequeue()(widget);
}
