// USBDevice::write over the fake bus, with a plotter that only counts the bytes it takes.
#include "support/fakeusbfixture.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

// The fake bus without the recorder in between.
struct Bench {
    FakeUsbBackend fake;
    SimulatedPlotter machine;
    RecordingMessageService messages;
    USBDevices devices{services()};
    USBDevice* device = nullptr;

    explicit Bench(int throttle)
    {
        machine.setCountOnly(true);
        machine.setThrottle(throttle);
        fake.addPlotter(&machine);
        devices.init();
        devices.scan();
        device = devices.devices().first();
        device->open();
    }

    UsbServices services()
    {
        UsbServices s;
        s.backend = &fake;
        s.sleeper = fake.clock();
        s.messages = &messages;
        return s;
    }
};

// 100,000 writes of 100 bytes (10 MB).
void smallWrites(benchmark::State& state)
{
    Bench bench(0);
    const QByteArray block(100, 'x');
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.constData());
    for (auto _ : state) {
        if (!bench.device->write(bytes, block.size()))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * block.size());
    state.counters["bytes taken"] = double(bench.machine.receivedCount());
}
BENCHMARK(smallWrites)->Iterations(100000);

// One 10 MB write that the device takes 64 KB at a time: the slice loop stays linear.
void throttledLargeWrite(benchmark::State& state)
{
    Bench bench(64 * 1024);
    const QByteArray data(10 * 1024 * 1024, 'x');
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    for (auto _ : state) {
        if (!bench.device->write(bytes, data.size()))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    state.counters["transfers"] =
        benchmark::Counter(double(bench.fake.transfers()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(throttledLargeWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
