#pragma once

// Runs the shipped Inkscape extension the way Inkscape runs it: the system python3 with inkex on
// the module path, the drawing file as the last argument, in its extension folder within a
// temporary folder of its own (one that other users reach: root runs some cases as another
// user). The launch script points to a stand-in program that only notes that it was started,
// and where.

#include "installer/filerewrite.h"
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvsubpath.h"
#include "support/installerfixture.h"
#include "support/otherusers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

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
        if (!_dir.isValid())
            return;   // run() reports it
        QDir root(_dir.path());
        root.mkpath("extension");
        root.mkpath("temp");
        _extension = root.filePath("extension");
        _temp = root.filePath("temp");
        _started = root.filePath("started");
        const QString standIn = root.filePath("zolvane");
        // The stand-in notes the folder it was started in.
        writeFile(standIn, "#!/bin/sh\npwd -P > '" + QFile::encodeName(_started) + ".part' && mv '"
                               + QFile::encodeName(_started) + ".part' '" + QFile::encodeName(_started) + "'\n");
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
    QString root() const { return _dir.path(); }
    // The program the extension starts (a stand-in that notes its start).
    QString program() const { return path("zolvane"); }
    // Sets a variable of the extension's environment; an empty value removes it (TMPDIR too).
    void setEnvironment(const QString& name, const QString& value) { _environment[name] = value; }
    // Runs the interpreter through this command (another user, another mount namespace).
    void setCommandPrefix(const QStringList& prefix) { _prefix = prefix; }
    QString path(const QString& name) const { return QDir(_dir.path()).filePath(name); }
    bool started() const { return QFileInfo::exists(_started); }
    // The working folder the program was started in (after waitForStart()).
    QString startedIn() const
    {
        QFile file(_started);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed() : QString();
    }
    bool waitForStart() const
    {
        for (int i = 0; i < 500 && !started(); ++i)
            QThread::msleep(10);
        return started();
    }

    // `arguments` come before the drawing, as Inkscape passes the selection (--id=...).
    HandoverResult run(const QString& drawingFile, int timeoutMs = 60000, const QStringList& arguments = {}) const
    {
        HandoverResult result;
        if (!_dir.isValid()) {
            result.errors = "<no folder for the extension: " + _dir.errorString().toUtf8() + ">";
            return result;
        }
        QFile::remove(_started);
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(_extension);   // Inkscape runs it in its extension folder
        const QStringList command =
            _prefix + QStringList{python(), _extension + "/Zolvane.py"} + arguments + QStringList{drawingFile};
        process.start(command.first(), command.mid(1));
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

    // The extension's environment: the test's own with inkex on the module path, TMPDIR set to
    // the rig's temporary folder and no language set (the notes in German, whoever runs the
    // test), then the variables set with setEnvironment().
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* language : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            env.remove(QString::fromLatin1(language));
        env.insert("PYTHONPATH", inkexDir());
        env.insert("PYTHONDONTWRITEBYTECODE", "1");
        env.insert("TMPDIR", _temp);
        for (auto it = _environment.constBegin(); it != _environment.constEnd(); ++it) {
            if (it.value().isEmpty())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        return env;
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
    SharedTempDir _dir;
    QMap<QString, QString> _environment;
    QStringList _prefix;
    QString _extension;
    QString _temp;
    QString _started;
};

// A drawing as a tracing program leaves it: an embedded image of `imageBytes` bytes (base64 of
// arbitrary data) and `paths` closed outlines of `curves` cubic curves each, every one of its own
// fill, all in a 210 x 297 mm document. Outline i starts at (10 + i % 190, 10 + i / 190 % 270) mm.
// `exactPaths` receives the outlines' path data in absolute mm at full precision.
inline QByteArray tracedDrawing(int imageBytes, int paths, int curves, QByteArray* exactPaths = nullptr)
{
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                     "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"210mm\" height=\"297mm\" "
                     "viewBox=\"0 0 210 297\">\n<g id=\"layer1\">\n";
    if (imageBytes > 0) {
        QByteArray image(imageBytes, '\0');
        quint32 seed = 12345;
        for (char& c : image) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 16);
        }
        svg += "<image id=\"photo\" x=\"5\" y=\"5\" width=\"200\" height=\"287\" "
               "xlink:href=\"data:image/png;base64," + image.toBase64() + "\"/>\n";
    }
    const auto exact = [](double x, double y) {
        return QByteArray::number(x, 'g', 17) + "," + QByteArray::number(y, 'g', 17);
    };
    for (int i = 0; i < paths; ++i) {
        const QByteArray fill = QByteArray::number(0x100000 + i % 0xeffff, 16);
        double x = 10 + i % 190, y = 10 + i / 190 % 270;
        svg += "<path id=\"path" + QByteArray::number(i) + "\" style=\"fill:#" + fill
               + ";stroke:none;stroke-width:0.264583\" d=\"m " + QByteArray::number(x) + "," + QByteArray::number(y) + " c";
        QByteArray d = "M " + exact(x, y) + " C";
        for (int k = 0; k < curves; ++k) {
            const QByteArray dy1 = QByteArray::number(0.1 * ((i + k) % 7), 'f', 6);
            const QByteArray dy3 = QByteArray::number(-0.05 * ((i + k) % 7), 'f', 6);
            svg += " 0.123457," + dy1 + " 0.234568,0.345679 0.456789," + dy3;
            d += " " + exact(x + 0.123457, y + dy1.toDouble()) + " " + exact(x + 0.234568, y + 0.345679);
            x += 0.456789;
            y += dy3.toDouble();
            d += " " + exact(x, y);
        }
        svg += " z\"/>\n";
        if (exactPaths)
            *exactPaths += "<path style=\"fill:#" + fill + "\" d=\"" + d + " Z\"/>\n";
    }
    return svg + "</g>\n</svg>\n";
}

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

inline QString colourName(const QColor& colour)
{
    return colour.isValid() ? colour.name() : QStringLiteral("none");
}

// Every sub-path of the Document the reader builds of the hand-over as "top fill", sorted (to a
// millionth of a mm): drawings of shapes that each have a top edge of their own.
inline QStringList topsAndFills(const QByteArray& svg)
{
    Document d;
    d.ReadSvg(QString::fromUtf8(svg));
    QStringList lines;
    for (const ZVLayer* layer : qAsConst(d._layers)) {
        for (const ZVObject* object : layer->objects()) {
            for (const ZVSubPath* subPath : object->subPaths()) {
                double top = subPath->nodes().first()->p0Y();
                for (const ZVNode* n : subPath->nodes())
                    top = std::min(top, n->p3Y());
                lines << QString::number(top, 'g', 6) + ' ' + colourName(object->color());
            }
        }
    }
    lines.sort();
    return lines;
}

inline QString inkscapeProgram()
{
    return qEnvironmentVariable("ZOLVANE_INKSCAPE", QStringLiteral("inkscape"));
}

// Runs Inkscape's command line without a display, in a home of its own below `work` whose
// preferences switch off what a drag knife needs in its HP-GL export (tool offset, overcut,
// precut). `variables` ("NAME=value", "NAME=" to unset) change its environment. False, with
// Inkscape's output in `error`, when it fails or does not end.
inline bool runInkscape(const QStringList& arguments, const QString& work, QString* error,
                        const QStringList& variables = {})
{
    const QDir dir(work);
    dir.mkpath("home/.config/inkscape");
    ExtensionRig::writeFile(dir.filePath("home/.config/inkscape/preferences.xml"),
                            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                            "<inkscape version=\"1\">\n"
                            "  <group id=\"extensions\" org.ekips.output.hpgl_output.toolOffset=\"0\"\n"
                            "     org.ekips.output.hpgl_output.overcut=\"0\"\n"
                            "     org.ekips.output.hpgl_output.precut=\"false\" />\n"
                            "</inkscape>\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("HOME", dir.filePath("home"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
    env.insert("XDG_CACHE_HOME", dir.filePath("home/.cache"));
    env.insert("XDG_DATA_HOME", dir.filePath("home/.local/share"));
    env.insert("XDG_RUNTIME_DIR", dir.filePath("home"));
    env.insert("PYTHONDONTWRITEBYTECODE", "1");
    for (const QString& variable : variables) {
        const QString name = variable.section('=', 0, 0), value = variable.section('=', 1);
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(inkscapeProgram(), arguments);
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        *error = "inkscape did not end";
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = "inkscape failed: " + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}
