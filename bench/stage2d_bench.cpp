// GPU stage frame costs without effects: one frame of 2,000 images (scheduler step plus the
// draw-list build), and drawing that list with the software renderer, once axis-aligned (rectangle
// copies) and once turned (two triangles per picture). Heap allocations per frame are counted: a
// steady frame makes none.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCount.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/DrawList.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/Stage.h"
#include "platform/stage2d/Tween.h"

using namespace std::chrono_literals;

namespace {

using namespace plat::stage2d;

struct Scene {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile{}};
    std::shared_ptr<Stage> stage = Stage::create(rt, 1280, 800);
    DrawList list;

    explicit Scene(bool turned) {
        rt.trace().setEchoToStderr(false);
        stage->start();
        plat::Pixmap pic(32, 32);
        pic.fill({0.2f, 0.6f, 0.9f, 1});
        auto tex = Texture::fromImage(std::move(pic), 2.0);
        for (int i = 0; i < 2000; ++i) {
            auto img = make<Image>(tex);
            img->setPosition(double(i % 50) * 25, double(i / 50) * 20);
            if (turned) img->setRotation(0.01 * i);
            stage->addChild(img);
            // A tenth of them move, as game pieces do.
            if (i % 10 == 0) stage->juggler().tween(img.get(), 100s)->animate(*img, TweenProperty::X, 1000);
        }
    }
};

void BM_StageFrame2000Images(benchmark::State& state) {
    Scene s(true);
    s.stage->step(plat::Duration(1.0 / 60));
    s.stage->buildDrawList(s.list); // the draw list takes its size once
    const std::size_t before = bench::allocations();
    std::size_t n = 0;
    for (auto _ : state) {
        s.stage->step(plat::Duration(1.0 / 60));
        s.stage->buildDrawList(s.list);
        ++n;
    }
    state.counters["allocs/frame"] = double(bench::allocations() - before) / double(n);
    state.counters["draw_items"] = double(s.list.size());
}
BENCHMARK(BM_StageFrame2000Images)->Unit(benchmark::kMicrosecond);

void BM_StageDraw2000Images(benchmark::State& state) {
    const bool turned = state.range(0) != 0;
    Scene s(turned);
    auto renderer = plat::Renderer::createHeadless(1280, 800);
    s.stage->buildDrawList(s.list);
    renderer->beginFrame({0, 0, 0, 1});
    s.list.execute(*renderer, s.stage->context()->generation());
    const std::size_t before = bench::allocations();
    std::size_t n = 0;
    for (auto _ : state) {
        renderer->beginFrame({0, 0, 0, 1});
        s.list.execute(*renderer, s.stage->context()->generation());
        ++n;
    }
    state.counters["allocs/frame"] = double(bench::allocations() - before) / double(n);
    state.SetLabel(turned ? "turned (triangles)" : "axis-aligned (copies)");
}
BENCHMARK(BM_StageDraw2000Images)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
