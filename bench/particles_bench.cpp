// Particle benchmarks: stepping five running packaged effects by one 60 Hz frame, and building
// their triangle batches for drawing.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>

#include "AllocationCount.h"
#include "platform/particles/ParticleBatcher.h"
#include "platform/particles/ProjectReader.h"
#include "platform/storage/Folders.h"

namespace {

using namespace plat::particles;

// The five effects that can run at once in the busiest moments (leaf shower, party show).
const char* const kBusyEffects[] = {"colored leaf transition.spj", "party lights.spj", "disco lightsA_160602.spj",
                                    "PartyConfetti.spj", "ButterflyParticles_160425.spj"};

struct RunningEffects {
    std::vector<Project> projects;
    std::vector<std::unique_ptr<ParticleSystem>> systems;

    RunningEffects() {
        for (const char* f : kBusyEffects) {
            const auto bytes = plat::readFile(std::filesystem::path(QUORBIT_BENCH_APP_DIR) / "assets/glint" / f);
            auto r = readProject(bytes.value_or(""));
            if (!r) throw std::runtime_error(std::string(f) + ": " + r.error);
            projects.push_back(std::move(*r.project));
        }
        std::uint64_t seed = 1;
        for (const auto& p : projects) systems.push_back(std::make_unique<ParticleSystem>(p, seed++));
        // Half a second in: the confetti is at its fullest, the others are running steadily.
        for (int f = 0; f < 30; ++f) step();
    }
    void step() {
        for (auto& s : systems) s->step(plat::Duration(1.0 / 60));
    }
    std::size_t living() const {
        std::size_t n = 0;
        for (const auto& s : systems) n += s->livingCount();
        return n;
    }
};

// Every image name maps to one region of one texture (as one atlas page would).
class OnePageLookup : public ImageLookup {
public:
    explicit OnePageLookup(const plat::GpuTexture* page) : page_(page) {}
    std::optional<ParticleImage> find(const std::string&) override {
        return ParticleImage{page_, {0, 0, 64, 64}, {-16, -16, 32, 32}};
    }

private:
    const plat::GpuTexture* page_;
};

void BM_ParticlesStepFiveEffects(benchmark::State& state) {
    RunningEffects effects;
    for (auto _ : state) effects.step();
    state.counters["particles"] = double(effects.living());
}
BENCHMARK(BM_ParticlesStepFiveEffects);

void BM_ParticlesBatchFiveEffects(benchmark::State& state) {
    SDL_Init(0);
    {
        auto renderer = plat::Renderer::createHeadless(64, 64);
        const plat::GpuTexturePtr page = renderer->upload(plat::Pixmap(256, 256));
        OnePageLookup lookup(page.get());
        RunningEffects effects;
        std::vector<ParticleBatcher> batchers(effects.systems.size());
        const plat::Affine toScreen = plat::Affine::scaling(2, 2);
        for (std::size_t i = 0; i < batchers.size(); ++i) batchers[i].build(*effects.systems[i], lookup, toScreen);
        const std::size_t before = bench::allocations();
        std::size_t n = 0;
        for (auto _ : state) {
            for (std::size_t i = 0; i < batchers.size(); ++i) batchers[i].build(*effects.systems[i], lookup, toScreen);
            ++n;
        }
        state.counters["allocs/frame"] = double(bench::allocations() - before) / double(n);
        std::size_t quads = 0;
        for (const auto& b : batchers) quads += b.quadCount();
        state.counters["quads"] = double(quads);
    }
    SDL_Quit();
}
BENCHMARK(BM_ParticlesBatchFiveEffects);

} // namespace
