// Pipe throughput as the sender sees it: a producer thread pushes every block, then the
// consumer pops each with the 10,000,000-byte limit and asks nextSegment() after every pop.

#include "benchsizes.h"
#include "output/pipe.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

void BM_PipeDrain(benchmark::State& state)
{
    const int blocks = int(state.range(0));
    // The text is 16 × 12 + 9 = 201 characters, so left(200) in the producer drops its final
    // semicolon.
    const QString text = QString(QLatin1String("PD1234,5678;")).repeated(16) + QLatin1String("PU1,1;PU;");
    for (auto _ : state) {
        Pipe pipe;
        std::thread producer([&] {
            for (int i = 0; i < blocks; ++i)
                pipe.push(new Block(text.left(200), false, i * 10 / blocks, 0, 0, 0, 0));
            pipe.push(new Block(QStringLiteral("PU;PU40,1;PU;"), false, -1, -1, -1, -1, -1));
            // Started and finished are set only after the last push, so the consumer's exit test
            // cannot pass while blocks are still coming.
            pipe.setStarted();
            pipe.setFinished();
        });
        QByteArray out;
        long next = 0;
        // The loop ends only when the pipe is both finished and empty, so blocks pushed just
        // before finishing are still drained.
        while (!(pipe.isFinished() && pipe.isEmpty())) {
            out.clear();
            pipe.pop(&out, 10000000);
            next += pipe.nextSegment();
        }
        producer.join();
        benchmark::DoNotOptimize(next);
    }
    // The final block is counted too, hence blocks + 1.
    state.SetItemsProcessed(state.iterations() * (blocks + 1));
    state.counters["ns_per_block"] = benchmark::Counter(
        double(state.iterations()) * (blocks + 1),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void pipeSizes(benchmark::internal::Benchmark* b)
{
    for (long n : benchSizes(20000, {20000, 100000}))
        b->Arg(n);
}

} // namespace

// Real time is used because the producer's work runs on another thread and would be missing from
// the main thread's CPU time.
BENCHMARK(BM_PipeDrain)->Apply(pipeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
