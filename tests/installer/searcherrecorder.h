/*
 * Records each signal of a PluginSearcher as one text line in an EventLog, so tests can compare
 * what a search emitted as plain strings. The constructor connects the searcher's five signals
 * with direct connections. Each line is therefore added in the emitting thread before the emit
 * returns, and the log keeps the emit order. flags() shortens the boolean flag signals to the
 * indexes that are set. Two optional hooks run inside the slots and let a test act at a fixed
 * point of the search.
 */
#pragma once

#include "installer/pluginsearcher.h"
#include "support/recordingplatform.h"

#include <QObject>
#include <QStringList>

#include <functional>

// Writes every signal of a searcher into an EventLog, in the sending thread (direct
// connections): "setFolder <path>", "setPlugins <indexes of true flags>" ("-" for none),
// "setCorelPlugins …", "setInkscapePlugins <INK_32> <INK_64>", "finished".
class SearcherRecorder : public QObject
{
    Q_OBJECT

public:
    SearcherRecorder(PluginSearcher* searcher, EventLog* log)
        : _log(log)
    {
        connect(searcher, &PluginSearcher::setFolder, this, &SearcherRecorder::onFolder,
                Qt::DirectConnection);
        connect(searcher, &PluginSearcher::setPlugins, this, &SearcherRecorder::onPlugins,
                Qt::DirectConnection);
        connect(searcher, &PluginSearcher::setCorelPlugins, this,
                &SearcherRecorder::onCorelPlugins, Qt::DirectConnection);
        connect(searcher, &PluginSearcher::setInkscapePlugins, this,
                &SearcherRecorder::onInkscapePlugins, Qt::DirectConnection);
        connect(searcher, &PluginSearcher::finished, this, &SearcherRecorder::onFinished,
                Qt::DirectConnection);
    }

    // Called in the slot of every setFolder, after it has been logged.
    std::function<void(const QString&)> onFolderHook;
    // Called in the slot of setInkscapePlugins.
    std::function<void()> onInkscapeHook;

    // Joins the indexes of the true entries with commas. For example, {false, true, false, true}
    // gives "1,3". An empty or all-false list gives "-", so a log line never ends in a bare space.
    static QString flags(const QList<bool>& values)
    {
        QStringList on;
        for (int i = 0; i < values.size(); ++i) {
            if (values.at(i))
                on << QString::number(i);
        }
        return on.isEmpty() ? QStringLiteral("-") : on.join(QLatin1Char(','));
    }

private slots:
    void onFolder(QString name)
    {
        _log->add(QStringLiteral("setFolder ") + name);
        if (onFolderHook)
            onFolderHook(name);
    }
    void onPlugins(bool a0, bool a1, bool a2, bool a3, bool a4, bool a5, bool a6, bool a7,
                   bool a8, bool a9, bool a10, bool a11, bool a12, bool a13, bool a14, bool a15,
                   bool a16, bool a17, bool a18, bool a19, bool a20, bool a21)
    {
        // The 22 arguments map in order to indexes 0 to 21, so only set flags appear; when only a7
        // is true the line is "setPlugins 7".
        _log->add(QStringLiteral("setPlugins ")
                  + flags({a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15,
                           a16, a17, a18, a19, a20, a21}));
    }
    void onCorelPlugins(bool a0, bool a1, bool a2, bool a3, bool a4, bool a5, bool a6, bool a7,
                        bool a8, bool a9, bool a10, bool a11, bool a12, bool a13, bool a14,
                        bool a15, bool a16, bool a17, bool a18, bool a19)
    {
        _log->add(QStringLiteral("setCorelPlugins ")
                  + flags({a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15,
                           a16, a17, a18, a19}));
    }
    void onInkscapePlugins(bool ink32, bool ink64)
    {
        // Each bool is printed as 0 or 1, for example "setInkscapePlugins 1 0".
        _log->add(QStringLiteral("setInkscapePlugins %1 %2").arg(int(ink32)).arg(int(ink64)));
        if (onInkscapeHook)
            onInkscapeHook();
    }
    void onFinished() { _log->add(QStringLiteral("finished")); }

private:
    // Not owned: the EventLog must stay alive as long as the connected searcher can emit.
    EventLog* _log;
};
