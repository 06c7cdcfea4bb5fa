// Batching particles into triangle lists, one per run of a texture and blend mode, and drawing
// them for real.
#include <gtest/gtest.h>

#include <SDL.h>
#include <map>
#include <string>
#include <vector>

#include "platform/particles/ParticleBatcher.h"
#include "platform/particles/ProjectReader.h"

using namespace plat::particles;

namespace {

class MapLookup : public ImageLookup {
public:
    std::map<std::string, ParticleImage> images;
    std::optional<ParticleImage> find(const std::string& name) override {
        auto it = images.find(name);
        if (it == images.end()) return std::nullopt;
        return it->second;
    }
};

class ParticleBatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        renderer = plat::Renderer::createHeadless(200, 100);
        ASSERT_TRUE(renderer);
        plat::Pixmap red(8, 8), blue(8, 8);
        red.fill(plat::Color::rgb(0xff0000));
        blue.fill(plat::Color::rgb(0x0000ff));
        redTex = renderer->upload(red);
        blueTex = renderer->upload(blue);
        // "red" and "red2" are two frames of one texture; "blue" is another texture.
        lookup.images["red"] = {redTex.get(), {0, 0, 4, 8}, {-5, -5, 10, 10}};
        lookup.images["red2"] = {redTex.get(), {4, 0, 4, 8}, {-5, -5, 10, 10}};
        lookup.images["blue"] = {blueTex.get(), {0, 0, 8, 8}, {-5, -5, 10, 10}};
    }
    void TearDown() override {
        redTex.reset();
        blueTex.reset();
        renderer.reset();
        SDL_Quit();
    }
    std::unique_ptr<plat::Renderer> renderer;
    plat::GpuTexturePtr redTex, blueTex;
    MapLookup lookup;
};

Project twoEmitters() {
    const ReadResult r = readProject(R"(quorbit-particles 1
emitter a
  clock impulse 20
  life 5
  position rect 10 10 30 30
  image red red2 missing
  age
end
emitter b
  clock impulse 20
  life 5
  position rect 110 10 30 30
  image blue red
  age
end
)");
    EXPECT_TRUE(r) << r.error;
    return *r.project;
}

// Runs of particles on one texture and blend mode share a batch; the batches keep the order the
// particles are drawn in, so overlaps look as when drawn one by one.
TEST_F(ParticleBatcherTest, RunsOfOneTextureShareABatchInDrawingOrderAndMissingImagesAreSkipped) {
    ParticleSystem system(twoEmitters(), 9);
    system.step(plat::Duration(0));
    // The expected runs: emitter a (red and red2 are one texture) then b's alternation of blue and red.
    std::vector<const plat::GpuTexture*> runs;
    std::size_t missing = 0, drawn = 0;
    for (const auto& e : system.emitters())
        for (const auto& p : e.particles()) {
            const std::string& name = e.imageNames()[std::size_t(p.image)];
            if (name == "missing") {
                ++missing;
                continue;
            }
            ++drawn;
            const plat::GpuTexture* t = name == "blue" ? blueTex.get() : redTex.get();
            if (runs.empty() || runs.back() != t) runs.push_back(t);
        }
    ASSERT_GT(missing, 0u);
    ASSERT_GT(runs.size(), 2u); // the fixture's seed alternates in emitter b

    ParticleBatcher batcher;
    for (int frame = 0; frame < 2; ++frame) { // a second build starts afresh from the kept buffers
        batcher.build(system, lookup, plat::Affine{});
        const auto batches = batcher.batches();
        ASSERT_EQ(batches.size(), runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(batches[i]->texture, runs[i]) << i;
            EXPECT_EQ(batches[i]->indices.size(), batches[i]->vertices.size() / 4 * 6) << i;
        }
        EXPECT_EQ(batcher.quadCount(), drawn);
        EXPECT_EQ(drawn + missing, 40u);
    }
    renderer->resetStats();
    batcher.draw(*renderer);
    EXPECT_EQ(renderer->stats().geometryCalls, int(runs.size()));
}

// Emitters drawn over each other: the last one drawn is on top, whatever its texture, and each
// emitter's blend mode goes with its batch.
TEST_F(ParticleBatcherTest, EmittersOverlapInOrderWithTheirBlendModes) {
    const ReadResult r = readProject(R"(quorbit-particles 1
emitter under
  clock impulse 1
  life 5
  position point at 50 50
  image red
  age
end
emitter middle
  clock impulse 1
  life 5
  position point at 50 50
  image blue
  age
end
emitter top
  clock impulse 1
  life 5
  position point at 50 50
  blend add
  image red
  age
end
)");
    ASSERT_TRUE(r) << r.error;
    ParticleSystem system(*r.project, 3);
    system.step(plat::Duration(0));
    ParticleBatcher batcher;
    batcher.build(system, lookup, plat::Affine{});
    const auto batches = batcher.batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0]->texture, redTex.get());
    EXPECT_EQ(batches[0]->blend, plat::BlendMode::Normal);
    EXPECT_EQ(batches[1]->texture, blueTex.get());
    EXPECT_EQ(batches[2]->texture, redTex.get());
    EXPECT_EQ(batches[2]->blend, plat::BlendMode::Add);
    renderer->beginFrame(plat::Color::rgb(0x000000));
    batcher.draw(*renderer);
    // Red added over blue: magenta.
    EXPECT_EQ(renderer->readPixels().pixel(50, 50) >> 8, 0xff00ffu) << std::hex << renderer->readPixels().pixel(50, 50);
}

TEST_F(ParticleBatcherTest, QuadsFollowTheTransformAndTheParticle) {
    const ReadResult r = readProject(R"(quorbit-particles 1
emitter a
  clock impulse 1
  life 5
  position point at 20 10
  scale 2
  image blue
  age
end
)");
    ASSERT_TRUE(r);
    ParticleSystem system(*r.project, 1);
    system.step(plat::Duration(0));
    ParticleBatcher batcher;
    batcher.build(system, lookup, plat::Affine::scaling(2, 2), plat::Color{0.5f, 1, 1, 0.5f});
    const auto batches = batcher.batches();
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0]->vertices;
    ASSERT_EQ(v.size(), 4u);
    // Centre (20, 10) * 2 = (40, 20); half size 5 * scale 2 * 2 = 20.
    EXPECT_FLOAT_EQ(v[0].x, 20);
    EXPECT_FLOAT_EQ(v[0].y, 0);
    EXPECT_FLOAT_EQ(v[2].x, 60);
    EXPECT_FLOAT_EQ(v[2].y, 40);
    EXPECT_FLOAT_EQ(v[0].color.a, 0.5f); // the tint multiplies the particle's alpha and colour
    EXPECT_FLOAT_EQ(v[0].color.r, 0.5f);
    EXPECT_FLOAT_EQ(v[0].color.g, 1.0f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);

    renderer->beginFrame(plat::Color::rgb(0x000000));
    batcher.draw(*renderer);
    const plat::Pixmap shot = renderer->readPixels();
    const unsigned centre = shot.pixel(40, 20);
    EXPECT_GT(centre & 0xff00u, 0x4000u) << std::hex << centre; // blue at half alpha over black
    EXPECT_EQ(shot.pixel(100, 80) >> 8, 0u); // untouched background
}

TEST_F(ParticleBatcherTest, ADisposedTextureIsNotDrawnAndDoesNotCrash) {
    ParticleSystem system(twoEmitters(), 2);
    system.step(plat::Duration(0));
    ParticleBatcher batcher;
    batcher.build(system, lookup, plat::Affine{});
    redTex->dispose();
    renderer->beginFrame(plat::Color::rgb(0));
    batcher.draw(*renderer);
    SUCCEED();
}

} // namespace
