// One material add as the main window does it: read the presets file, append the material,
// replace the file, reload the presets; on files with n materials, without and with the
// language refill of a shown (offscreen) main window that follows the reload. And the load of
// the presets at start on such files, with its peak memory; and cut mode's reading of Inkscape's
// preferences.

#include "app/materialfile.h"
#include "app/startup.h"
#include "app/translators.h"
#include "benchmemory.h"
#include "benchsizes.h"
#include "mainwindowrig.h"
#include "model/presetsxml.h"
#include "model/zolvanepresets.h"
#include "platform/paths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

// A presets file with the shipped blades and plotters and n materials.
QByteArray presetsWith(long n)
{
    QFile shipped(QStringLiteral(ZOLVANE_PROGRAM_DIR "/ZolvanePresets.xml"));
    if (!shipped.open(QIODevice::ReadOnly))
        qFatal("no shipped presets");
    QByteArray bytes = shipped.readAll();
    const int start = bytes.indexOf("<Materials");
    const int end = bytes.indexOf("</Materials>") + int(qstrlen("</Materials>"));
    QByteArray materials = "<Materials NextId=\"" + QByteArray::number(qlonglong(n + 1)) + "\">\n";
    for (long i = 1; i <= n; ++i) {
        materials += "  <Material ID=\"" + QByteArray::number(qlonglong(i))
                     + "\" IsDefault=\"0\" UId=\"{00000000-0000-0000-0000-000000000000}\" Speed=\"20\" Force=\"80\""
                       " Passages=\"1\" Linetype=\"0\" PatternLength=\"0\" Blade=\"0\">\n   <Names>\n"
                       "    <Name Language=\"de\" Value=\"Folie " + QByteArray::number(qlonglong(i)) + "\"/>\n"
                       "    <Name Language=\"en\" Value=\"Film " + QByteArray::number(qlonglong(i)) + "\"/>\n"
                       "    <Name Language=\"fr\" Value=\"Film " + QByteArray::number(qlonglong(i)) + "\"/>\n"
                       "   </Names>\n  </Material>\n";
    }
    materials += " </Materials>";
    return bytes.left(start) + materials + bytes.mid(end);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void BM_MaterialAdd(benchmark::State& state)
{
    QDir().mkpath(perUserFolder());
    const QString path = presetsFilePath();
    const QByteArray file = presetsWith(state.range(0));
    const bool refill = state.range(1) != 0;
    ZolvanePresets presets;
    ZolvanePresets* previous = ZolvanePresets::instance();
    ZolvanePresets::setInstance(&presets);
    writeFile(path, file);
    presets.load();
    NewMaterialValues values;
    values.name = QStringLiteral("Testfolie");
    values.speed = 40;
    values.force = 100;
    values.passes = 2;
    values.languages = QStringList{"de", "en", "fr"};
    {
        QScopedPointer<MainWindowRig> rig;
        if (refill) {
            loadTranslators(mainwindowrig::shippedQmFolder(), true);
            rig.reset(new MainWindowRig);
            rig->create();
            rig->window()->show();
        }
        for (auto _ : state) {
            state.PauseTiming();
            writeFile(path, file);
            state.ResumeTiming();
            const MaterialFileResult result = addMaterialToFile(path, values);
            presets.load();
            if (rig) {
                QMetaObject::invokeMethod(rig->window(), "onCbSpracheIndexChanged", Qt::DirectConnection,
                                          Q_ARG(int, rig->ui()->cbSprache->currentIndex()));
            }
            if (result.outcome != MaterialFileResult::Ok || presets.materials()->size() != state.range(0) + 1
                || (rig && rig->ui()->cbMaterial->count() != state.range(0) + 1))
                state.SkipWithError("the material was not added");
        }
    }
    deleteTranslators();
    ZolvanePresets::setInstance(previous);
}
BENCHMARK(BM_MaterialAdd)
    ->ArgNames({"materials", "refill"})
    ->ArgsProduct({benchSizes(50, {50, 500}), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The presets read at start (the whole file as a DOM tree, then the records) from a file of n
// materials; 25,000 of them come just under the size limit. peakRssMB: the process's peak
// during one load, fileMB: the file's size.
void BM_PresetsLoad(benchmark::State& state)
{
    QDir().mkpath(perUserFolder());
    const QByteArray file = presetsWith(state.range(0));
    if (file.size() > kPresetsFileMaxBytes)
        qFatal("%lld bytes: over the limit", qlonglong(file.size()));
    writeFile(presetsFilePath(), file);
    const double peak = measurePeakRssMb(state, [&state] {
        ZolvanePresets presets;
        presets.load();
        return presets.materials()->size() == state.range(0);
    });
    state.counters["fileMB"] = double(file.size()) / (1 << 20);
    state.counters["peakRssMB"] = peak;
}
BENCHMARK(BM_PresetsLoad)->ArgName("materials")->ArgsProduct({benchSizes(50, {10000, 25000})})->Unit(benchmark::kMillisecond);

// Cut mode's check of Inkscape's preferences on a file of n MB, 16 at the size limit (groups of
// options as Inkscape writes them, the path format last): the whole read and judgement. peakRssMB: the process's
// peak during one read, fileMB: the file's size.
void BM_InkscapePreferences(benchmark::State& state)
{
    const QString path = QDir(perUserFolder()).filePath(QStringLiteral("inkscape-preferences.xml"));
    QDir().mkpath(perUserFolder());
    const QByteArray group = "  <group id=\"options\" value=\"1\" autosave=\"0\" interval=\"10\" path=\"\" max=\"10\"/>\n";
    const QByteArray end = "  <group id=\"svgoutput\" pathstring_format=\"1\"/>\n</inkscape>\n";
    QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<inkscape version=\"1\">\n";
    const qint64 size = qint64(state.range(0)) << 20;
    file.reserve(int(size));
    while (file.size() + group.size() + end.size() <= size)
        file += group;
    file += end;
    writeFile(path, file);
    const double peak = measurePeakRssMb(state, [&path] {
        InkscapePathFormat format;
        return readInkscapePreferences(path, &format).status == PresetsXmlReadResult::Ok && !format.absolute();
    });
    QFile::remove(path);
    state.counters["fileMB"] = double(file.size()) / (1 << 20);
    state.counters["peakRssMB"] = peak;
}
BENCHMARK(BM_InkscapePreferences)->ArgName("MB")->ArgsProduct({benchSizes(1, {16})})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    QCoreApplication::setOrganizationName(QStringLiteral("ZolvaneBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_materials"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
