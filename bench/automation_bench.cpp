// The automation mode's cost per virtual second: a small moving scene at 60 frames a second on
// the virtual clock, frames stepped without drawing (ten virtual minutes must take seconds), and
// one frame snapshot as `screenshot` draws it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <ostream>

#include "platform/render/DisplayLayer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/runtime/Runtime.h"

namespace {

// A sky, a meadow and a box that moves a little every frame.
class MovingScene final : public plat::DisplayLayer {
public:
    MovingScene(plat::Runtime& runtime, plat::LayerStack& layers) : runtime_(runtime), layers_(layers) {
        layers.add(this, plat::layer_z::kGpuStage);
        runtime.frames().enterFrame.add(this, [this] { x_ = std::fmod(x_ + 2, 400); });
    }
    ~MovingScene() override {
        runtime_.frames().enterFrame.removeOwner(this);
        layers_.remove(this);
    }
    void draw(plat::Renderer& r) override {
        const double w = runtime_.device().screenWidth, h = runtime_.device().screenHeight;
        r.fillRect({0, 0, w, h * 0.7}, {}, plat::Color{0.55f, 0.8f, 1, 1});
        r.fillRect({0, h * 0.7, w, h * 0.3}, {}, plat::Color{0.3f, 0.7f, 0.3f, 1});
        r.fillRect({x_, h * 0.6, 60, 30}, {}, plat::Color{0.5f, 0.8f, 0.2f, 1});
    }
    bool handlePointer(const plat::PointerEvent&) override { return false; }
    std::optional<plat::Rect> findNamed(std::string_view) const override { return std::nullopt; }
    void dumpTree(std::ostream&) const override {}

private:
    plat::Runtime& runtime_;
    plat::LayerStack& layers_;
    double x_ = 0;
};

struct HeadlessScene {
    HeadlessScene() {
        runtime.trace().setEchoToStderr(false);
        runtime.frames().setFrameRate(60);
    }
    plat::VirtualClock clock;
    plat::Runtime runtime{clock, plat::DeviceProfile::defaultProfile()};
    plat::LayerStack layers;
    MovingScene scene{runtime, layers};
};

void BM_HeadlessVirtualSecond(benchmark::State& state) {
    HeadlessScene h;
    for (auto _ : state) h.runtime.advance(1000);
    state.counters["frames/s"] =
        benchmark::Counter(double(h.runtime.frames().frameCount()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessVirtualSecond)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameSnapshot(benchmark::State& state) {
    HeadlessScene h;
    auto renderer = plat::Renderer::createHeadless(h.runtime.device().screenWidth, h.runtime.device().screenHeight);
    for (auto _ : state) benchmark::DoNotOptimize(plat::snapshotFrame(*renderer, h.layers).valid());
}
BENCHMARK(BM_HeadlessFrameSnapshot)->Unit(benchmark::kMillisecond);

} // namespace
