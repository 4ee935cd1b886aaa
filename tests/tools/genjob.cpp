// Test-only harness: turns a job file into the plotter text the job layout produces.
//
//   genjob [--escape] [--one-shot-y MM] [--speed N] [--force N] [--blade-offset MM]
//          [--correction MM] [--passes N] [--quality N] [--blocks] <job.zvf> <out>
//
// Exit codes: 0 written, 1 bad arguments or the job file did not load, 2 the job was refused.

#include "model/blade.h"
#include "model/document.h"
#include "output/jobdump.h"
#include "output/pipe.h"
#include "support/jobfixture.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTextStream>

#include <cmath>

namespace {

// One stderr stream, shared by all error messages. Qt::endl flushes it.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// An absent option keeps the caller's default and succeeds. A value that is not a whole number
// prints a message and returns false, which makes main exit with 1.
bool intOption(const QCommandLineParser& parser, const QString& name, int* value)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    *value = parser.value(name).toInt(&ok);
    if (!ok)
        err() << "genjob: --" << name << " needs a whole number" << Qt::endl;
    return ok;
}

// Also refuses values that parse but are not finite, such as infinities.
bool doubleOption(const QCommandLineParser& parser, const QString& name, double* value)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    *value = parser.value(name).toDouble(&ok);
    if (!ok || !std::isfinite(*value)) {
        err() << "genjob: --" << name << " needs a finite number" << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Silences the program's own zolvane.* logging categories, so stderr carries only genjob's
    // messages.
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));

    QCommandLineParser parser;
    parser.addOptions({
        {"escape", "The plotter takes the escape settings."},
        {"one-shot-y", "One-shot offset along the material, mm.", "MM"},
        {"speed", "Cutting speed (10).", "N"},
        {"force", "Cutting force (80).", "N"},
        {"blade-offset", "Offset of the current blade, mm (0.25).", "MM"},
        {"correction", "Offset correction, mm (0).", "MM"},
        {"passes", "Passes (1).", "N"},
        {"quality", "Quality (0).", "N"},
        {"blocks", "List the blocks instead of writing the plotter text."},
    });
    parser.addPositionalArgument("job", "Job file.");
    parser.addPositionalArgument("out", "Output file.");
    parser.process(app);
    if (parser.positionalArguments().size() != 2) {
        err() << "genjob: a job file and an output file are needed" << Qt::endl;
        return 1;
    }

    // Defaults match the values named in the option help.
    int speed = 10, force = 80, passes = 1, quality = 0;
    double bladeOffset = 0.25, correction = 0.0, oneShot = 0.0;
    if (!intOption(parser, "speed", &speed) || !intOption(parser, "force", &force)
        || !intOption(parser, "passes", &passes) || !intOption(parser, "quality", &quality)
        || !doubleOption(parser, "blade-offset", &bladeOffset)
        || !doubleOption(parser, "correction", &correction)
        || !doubleOption(parser, "one-shot-y", &oneShot))
        return 1;

    Document document;
    QString error;
    if (!document.LoadFromFile(parser.positionalArguments()[0], &error)) {
        err() << "genjob: " << error << Qt::endl;
        return 1;
    }
    // The blade and every job setting are put into the loaded document directly, with this blade
    // as the only and current one.
    Blade blade;
    blade.setOffsetCorrection(bladeOffset);
    document._blades.append(&blade);
    document._currentBlade = &blade;
    document._bladeOffset = bladeOffset;
    document._speed = speed;
    document._force = force;
    document._offsetCorrection = correction;
    document._passes = passes;
    document._quality = quality;
    document._oneShotYOffset = oneShot;
    const bool escape = parser.isSet("escape");

    QByteArray out;
    QString message;
    // With --blocks, the job goes into a Pipe and its snapshot is written as block lines instead
    // of plotter text.
    if (parser.isSet("blocks")) {
        Pipe pipe;
        pipe.escapeSettings = escape;
        message = document.GenerateJob(&pipe);
        for (const QString& line : jobfixture::blockLines(pipe.snapshot()))
            out += line.toUtf8() + '\n';
    } else {
        out = generateAndDrain(document, escape, &message);
    }
    // A non-empty message means the job was refused. Exit code 2, and no output file is written.
    if (!message.isEmpty()) {
        err() << message << Qt::endl;
        return 2;
    }

    QFile file(parser.positionalArguments()[1]);
    // A short write counts as a failure, like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
        err() << "genjob: cannot write " << file.fileName() << Qt::endl;
        return 1;
    }
    return 0;
}
