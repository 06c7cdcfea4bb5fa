// The automation mode's cost per virtual second: the placeholder scene at 60 frames a second on
// the virtual clock, frames stepped without drawing (ten virtual minutes must take seconds), and
// one frame snapshot as `screenshot` draws it.
#include <benchmark/benchmark.h>

#include "platform/render/DisplayLayer.h"
#include "platform/render/PlaceholderScene.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/runtime/Runtime.h"

namespace {

struct HeadlessScene {
    HeadlessScene() {
        runtime.trace().setEchoToStderr(false);
        runtime.frames().setFrameRate(60);
    }
    ~HeadlessScene() { scene.destroy(); }
    plat::VirtualClock clock;
    plat::Runtime runtime{clock, plat::DeviceProfile::defaultProfile()};
    plat::LayerStack layers;
    plat::PlaceholderScene scene{runtime, layers};
};

void BM_HeadlessVirtualSecond(benchmark::State& state) {
    HeadlessScene h;
    for (auto _ : state) h.runtime.advance(1000);
    state.counters["frames/s"] = benchmark::Counter(double(h.runtime.frames().frameCount()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessVirtualSecond)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameSnapshot(benchmark::State& state) {
    HeadlessScene h;
    auto renderer = plat::Renderer::createHeadless(h.runtime.device().screenWidth, h.runtime.device().screenHeight);
    for (auto _ : state) benchmark::DoNotOptimize(plat::snapshotFrame(*renderer, h.layers).valid());
}
BENCHMARK(BM_HeadlessFrameSnapshot)->Unit(benchmark::kMillisecond);

} // namespace
