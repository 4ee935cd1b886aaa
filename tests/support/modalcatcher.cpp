#include "support/modalcatcher.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>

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
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(fileName);
        static_cast<QDialog*>(dialog)->accept();   // QFileDialog::accept, with its checks
    });
}

void ModalCatcher::poll()
{
    QWidget* widget = QApplication::activeModalWidget();
    if (!widget || widget == _lastHandled)
        return;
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
