// Timeline placement at scale: making a clip whose keyframe places n instances, and one key
// change of a layer holding n instances (the same ids moved, or all replaced). Both must grow
// linearly with n.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"

namespace {

using namespace plat;
using namespace plat::timeline;

struct PlacementWorld {
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile{}};
    DisplayEnv env{rt.trace()};

    // A clip of two keyframes on one layer, each placing n dots; `sameIds`: the second key moves
    // the first key's instances, else it replaces them with new ones.
    explicit PlacementWorld(int n, bool sameIds = true) {
        rt.trace().setEchoToStderr(false);
        ShapeDef dot;
        ShapeItem it;
        it.box = {0, 0, 4, 4};
        it.fill = Color::rgb(0x336699);
        dot.items.push_back(it);
        env.library().add(Symbol{"dot", dot});
        TimelineDef t;
        Layer layer;
        for (int f : {1, 2}) {
            Keyframe k;
            k.frame = f;
            for (int i = 0; i < n; ++i) {
                Placement p;
                p.id = (sameIds || f == 1 ? "i" : "j") + std::to_string(i);
                p.symbol = "dot";
                p.x = i % 100 + f;
                p.y = i / 100;
                k.placements.push_back(std::move(p));
            }
            layer.keys.push_back(std::move(k));
        }
        t.layers.push_back(std::move(layer));
        t.totalFrames = 2;
        env.library().add(Symbol{"field", ClipDef{std::move(t)}});
    }
};

void BM_PlaceInstances(benchmark::State& state) {
    PlacementWorld w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::shared_ptr<Clip> c = w.env.createClip("field");
        benchmark::DoNotOptimize(c->numChildren());
        state.PauseTiming();
        c->destroy();
        c.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlaceInstances)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void keyChange(benchmark::State& state, bool sameIds) {
    PlacementWorld w(static_cast<int>(state.range(0)), sameIds);
    std::shared_ptr<Clip> c = w.env.createClip("field");
    c->stop();
    int frame = 1;
    for (auto _ : state) {
        frame = 3 - frame;
        c->gotoAndStop(frame);
    }
    benchmark::DoNotOptimize(c->numChildren());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    c->destroy();
}
void BM_KeyChangeMovingInstances(benchmark::State& state) { keyChange(state, true); }
void BM_KeyChangeReplacingInstances(benchmark::State& state) { keyChange(state, false); }
BENCHMARK(BM_KeyChangeMovingInstances)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyChangeReplacingInstances)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
