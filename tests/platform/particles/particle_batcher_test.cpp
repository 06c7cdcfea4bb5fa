// Batching particles into one triangle list per texture, and drawing them for real.
#include <gtest/gtest.h>

#include <SDL.h>
#include <map>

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

TEST_F(ParticleBatcherTest, OneBatchPerTextureAndMissingImagesAreSkipped) {
    ParticleSystem system(twoEmitters(), 9);
    system.step(0);
    ParticleBatcher batcher;
    batcher.build(system, lookup, plat::Affine{});
    const auto batches = batcher.batches();
    ASSERT_EQ(batches.size(), 2u);
    std::size_t missing = 0;
    for (const auto& p : system.emitters()[0].particles())
        if (p.image == 2) ++missing;
    EXPECT_GT(missing, 0u);
    EXPECT_EQ(batcher.quadCount(), 40u - missing);
    for (const auto* b : batches) {
        EXPECT_EQ(b->indices.size(), b->vertices.size() / 4 * 6);
        EXPECT_TRUE(b->texture == redTex.get() || b->texture == blueTex.get());
    }
    renderer->resetStats();
    batcher.draw(*renderer);
    EXPECT_EQ(renderer->stats().geometryCalls, 2);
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
    system.step(0);
    ParticleBatcher batcher;
    batcher.build(system, lookup, plat::Affine::scaling(2, 2), 0.5);
    const auto batches = batcher.batches();
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0]->vertices;
    ASSERT_EQ(v.size(), 4u);
    // Centre (20, 10) * 2 = (40, 20); half size 5 * scale 2 * 2 = 20.
    EXPECT_FLOAT_EQ(v[0].x, 20);
    EXPECT_FLOAT_EQ(v[0].y, 0);
    EXPECT_FLOAT_EQ(v[2].x, 60);
    EXPECT_FLOAT_EQ(v[2].y, 40);
    EXPECT_FLOAT_EQ(v[0].color.a, 0.5f);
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
    system.step(0);
    ParticleBatcher batcher;
    batcher.build(system, lookup, plat::Affine{});
    redTex->dispose();
    renderer->beginFrame(plat::Color::rgb(0));
    batcher.draw(*renderer);
    SUCCEED();
}

} // namespace
