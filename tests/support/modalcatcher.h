#pragma once

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>

#include <functional>

class QFileDialog;
class QWidget;

// Drives modal widgets while a test runs code that opens them: every 20 ms it looks at
// QApplication::activeModalWidget() and hands a new one to the next scripted handler. A modal
// widget with no handler left is recorded as a failure and rejected, so the test never hangs.
class ModalCatcher : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(QWidget*)>;

    explicit ModalCatcher(QObject* parent = nullptr);
    ~ModalCatcher() override;

    // Queues a handler for the next modal widget.
    void expect(Handler handler);
    // Queues a handler for a file dialog: records its caption, filter, folder and accept mode,
    // then selects fileName and accepts, or rejects when fileName is empty.
    void expectFileDialog(const QString& fileName);

    int handledCount() const { return _handled; }
    int pendingCount() const { return _handlers.size(); }
    // One line per unexpected modal widget: its class name and window title.
    QStringList failures() const { return _failures; }

    // What the last file dialog showed.
    struct FileDialogSeen {
        QString caption;
        QStringList nameFilters;
        QString directory;
        bool save = false;
    };
    FileDialogSeen lastFileDialog() const { return _lastFileDialog; }

private:
    void poll();

    QTimer _timer;
    QQueue<Handler> _handlers;
    QPointer<QWidget> _lastHandled;
    int _handled = 0;
    int _stuckPolls = 0;
    QStringList _failures;
    FileDialogSeen _lastFileDialog;
};
