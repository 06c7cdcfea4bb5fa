/*
 * Times one emit of a signal with sixteen listeners, each bumping the same counter.
 */
#include <benchmark/benchmark.h>
#include "platform/runtime/Signal.h"

static void BM_SignalEmit(benchmark::State& state) {
    plat::Signal<> s;
    int owners[16];
    int n = 0;
    for (auto& o : owners) s.add(&o, [&] { ++n; });
    for (auto _ : state) s.emit();
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_SignalEmit);
