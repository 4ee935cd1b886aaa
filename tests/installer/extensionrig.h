#pragma once

// Runs the shipped Inkscape extension the way Inkscape runs it: the system python3 with inkex on
// the module path, the drawing file as the last argument, in a temporary folder of its own. The
// launch script points to a stand-in program that only notes that it was started.

#include "installer/filerewrite.h"
#include "support/installerfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

struct HandoverResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray errors;
    bool transferWritten = false;
    QByteArray transfer;            // orbek.svg after the run
    QStringList otherFiles;         // anything else left in the temporary folder
};

class ExtensionRig
{
public:
    ExtensionRig()
    {
        QDir root(_dir.path());
        root.mkpath("extension");
        root.mkpath("temp");
        _extension = root.filePath("extension");
        _temp = root.filePath("temp");
        _started = root.filePath("started");
        const QString standIn = root.filePath("zolvane");
        writeFile(standIn, "#!/bin/sh\n: > '" + QFile::encodeName(_started) + "'\n");
        ::chmod(QFile::encodeName(standIn).constData(), 0755);
        writeFile(_extension + "/Zolvane.py", shippedHostFile("Zolvane.py"));
        QByteArray launch = shippedHostFile("zolvane_imp.py");
        launch.replace(defaultProgramLiteral(), programLiteral(standIn));
        writeFile(_extension + "/zolvane_imp.py", launch);
    }

    static QString python() { return qEnvironmentVariable("ZOLVANE_PYTHON3", QStringLiteral("python3")); }
    static QString inkexDir()
    {
        return qEnvironmentVariable("ZOLVANE_INKEX_DIR", QStringLiteral("/usr/share/inkscape/extensions"));
    }

    QString temp() const { return _temp; }
    QString path(const QString& name) const { return QDir(_dir.path()).filePath(name); }
    bool started() const { return QFileInfo::exists(_started); }
    bool waitForStart() const
    {
        for (int i = 0; i < 500 && !started(); ++i)
            QThread::msleep(10);
        return started();
    }

    // `arguments` come before the drawing, as Inkscape passes the selection (--id=...).
    HandoverResult run(const QString& drawingFile, int timeoutMs = 60000, const QStringList& arguments = {}) const
    {
        QFile::remove(_started);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PYTHONPATH", inkexDir());
        env.insert("PYTHONDONTWRITEBYTECODE", "1");
        env.insert("TMPDIR", _temp);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(python(), QStringList{_extension + "/Zolvane.py"} + arguments + QStringList{drawingFile});
        HandoverResult result;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            result.errors = "<the extension did not end>";
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.errors = process.readAllStandardError();
        QFile transfer(_temp + "/orbek.svg");
        result.transferWritten = transfer.open(QIODevice::ReadOnly);
        if (result.transferWritten)
            result.transfer = transfer.readAll();
        result.otherFiles = QDir(_temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                  | QDir::NoDotAndDotDot);
        result.otherFiles.removeAll("orbek.svg");
        return result;
    }

    HandoverResult runText(const QByteArray& drawing) const
    {
        const QString file = path("drawing.svg");
        writeFile(file, drawing);
        return run(file);
    }

    static bool writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
    }

private:
    QTemporaryDir _dir;
    QString _extension;
    QString _temp;
    QString _started;
};

// Every line the extension writes to standard error is one of its messages: no traceback, no
// warning of the interpreter.
inline bool onlyMessages(const QByteArray& errors)
{
    for (const QByteArray& line : errors.split('\n')) {
        if (!line.isEmpty() && !line.startsWith("Zolvane: "))
            return false;
    }
    return true;
}
