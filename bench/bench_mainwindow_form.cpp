// The main window's form: building it into a fresh window (with the window's destruction), and
// setting all its texts again with the English translation installed.
#include "app/mainwindowform.h"

#include <QApplication>
#include <QMainWindow>
#include <QTranslator>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_FormSetup(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        Ui_MainWindow ui;
        ui.setupUi(window.get());
        benchmark::DoNotOptimize(ui.twMain);
        window.reset();
    }
}
BENCHMARK(BM_FormSetup)->Unit(benchmark::kMillisecond);

void BM_FormRetranslateEnglish(benchmark::State& state)
{
    QTranslator english;
    if (!english.load(QStringLiteral(ZOLVANE_PROGRAM_DIR "/Zolvane_en.qm"))) {
        state.SkipWithError("Zolvane_en.qm not found");
        return;
    }
    QCoreApplication::installTranslator(&english);
    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);
    for (auto _ : state) {
        ui.retranslateUi(&window);
        benchmark::ClobberMemory();
    }
    QCoreApplication::removeTranslator(&english);
}
BENCHMARK(BM_FormRetranslateEnglish)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
