// Every packaged particle project: it reads, it shows particles while it runs, every emitter can
// be placed by moving its zones, and it ends by itself within its bound once its clock stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>
#include <set>

#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ProjectReader.h"
#include "platform/storage/Folders.h"

using namespace plat::particles;

namespace {

struct EffectCase {
    const char* name; // the registry name
    const char* file; // under assets/glint/
    double stopAfter; // seconds until the emission is stopped; 0: never stopped
    double mustEndBy; // seconds after the start by which the last particle is gone
};

// Stop times are the durations their callers use (the leaf shower is stopped 3 s after its
// start, the unused effects get 2 s); the bounds allow each effect's longest particle life.
const EffectCase kEffects[] = {
    {"specialbutterflies", "ButterflyParticles_160425.spj", 8, 13},
    {"sparkleontile", "Very Final Target Sparkle.spj", 2, 3},
    {"gameTransition", "colored leaf transition.spj", 3, 9.5},
    {"game1target", "Target Celebration.spj", 2.5, 4},
    {"specialparty", "party lights.spj", 12, 14.5},
    {"speciallightshow", "lightshow.spj", 2, 4},
    {"dragonfly", "Dragonfl.spj", 1, 6.5},
    {"eat", "eat.spj", 1, 2},
    {"specialsleep", "ZZZ_160525.spj", 7, 10.5},
    {"flies", "flies.spj", 2, 5.5},
    {"bluebutterfly", "bluebutterfly.spj", 1, 7.5},
    {"bug", "bug.spj", 1, 7.5},
    {"YellowButterfly", "YellowButterfly.spj", 1, 7.5},
    {"specialdance", "musicnotes.spj", 9, 12.5},
    {"specialpartyConfetti1", "PartyConfetti.spj", 0, 3.5},
    {"specialpartyConfetti2", "PartyConfetti.spj", 0, 3.5},
    {"specialpartyConfetti3", "PartyConfetti.spj", 0, 3.5},
    {"specialpartyConfetti4", "PartyConfetti.spj", 0, 3.5},
    {"specialpartyConfetti5", "PartyConfetti.spj", 0, 3.5},
    {"discolightsA1", "disco lightsA_160602.spj", 10, 12},
    {"discolightsB1", "discolightsB_160602.spj", 2, 4},
};

Project load(const char* file) {
    const auto path = std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint" / file;
    const auto bytes = plat::readFile(path);
    EXPECT_TRUE(bytes.has_value()) << path;
    const ReadResult r = readProject(bytes.value_or(""));
    EXPECT_TRUE(r) << file << ": " << r.error;
    return r.project.value_or(Project{});
}

class PackagedEffect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(PackagedEffect, ShowsWhileRunningAndEndsWithinItsBoundAfterTheStop) {
    const EffectCase& c = GetParam();
    const Project project = load(c.file);
    ASSERT_FALSE(project.emitters.empty());
    ParticleSystem s(project, 20260101);

    // Every emitter can be placed: each has a position initializer with at least one zone.
    for (auto& e : s.emitters()) {
        const auto& inits = e.initializers();
        const auto pos =
            std::find_if(inits.begin(), inits.end(), [](const auto& i) { return i->kind() == InitKind::Position; });
        ASSERT_NE(pos, inits.end()) << c.file << " emitter " << e.name();
        EXPECT_FALSE(static_cast<PositionInitializer&>(**pos).zones().empty());
        const ClockKind k = e.clock().kind();
        EXPECT_TRUE(k == ClockKind::Steady || k == ClockKind::Impulse);
    }

    const double frame = 1.0 / 60;
    double t = 0;
    double ended = -1;
    std::size_t most = 0;
    s.step(plat::Duration(frame));
    t += frame;
    EXPECT_GT(s.livingCount(), 0u) << c.name << " shows nothing on its first frame";
    while (t < c.mustEndBy + 5) {
        if (c.stopAfter > 0 && t >= c.stopAfter && s.canEmit()) s.stopEmission();
        s.step(plat::Duration(frame));
        t += frame;
        most = std::max(most, s.livingCount());
        if (s.livingCount() == 0 && (c.stopAfter == 0 || t >= c.stopAfter)) {
            ended = t;
            break;
        }
        ASSERT_FALSE(c.stopAfter > 0 && t < c.stopAfter - frame && s.livingCount() == 0)
            << c.name << " ran empty at " << t << " s while it should still show";
    }
    ASSERT_GE(ended, 0) << c.name << " never ended";
    EXPECT_LE(ended, c.mustEndBy) << c.name;
    EXPECT_FALSE(s.canEmit());
    EXPECT_GT(most, 0u);
}

INSTANTIATE_TEST_SUITE_P(All, PackagedEffect, ::testing::ValuesIn(kEffects),
                         [](const auto& info) { return std::string(info.param.name); });

// The leaf shower covers the screen change: its zone is moved to (0, -80), leaves come from the
// first frame on across the whole 960-unit width and fall below the tallest screen (720 units at
// 4:3) before they die.
TEST(PackagedEffects, TheLeafShowerCoversTheWholeScreen) {
    const Project project = load("colored leaf transition.spj");
    ParticleSystem s(project, 7);
    for (auto& e : s.emitters())
        for (auto& i : e.initializers())
            if (i->kind() == InitKind::Position)
                for (auto& z : static_cast<PositionInitializer&>(*i).zones()) {
                    z.setPosition({0, -80});
                    z.setRotation(0);
                }
    double left = 1e9, right = -1e9, lowest = -1e9;
    for (int f = 0; f < 60 * 5; ++f) {
        s.step(plat::Duration(1.0 / 60));
        ASSERT_GT(s.livingCount(), 0u) << "frame " << f;
        for (const auto& p : s.emitters()[0].particles()) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            lowest = std::max(lowest, p.y);
        }
    }
    EXPECT_LE(left, 20);
    EXPECT_GE(right, 940);
    EXPECT_GE(lowest, 760);
}

// The confetti is started without a stop time, so it must end by itself: impulse clocks only.
TEST(PackagedEffects, ConfettiUsesOnlyImpulseClocks) {
    const Project project = load("PartyConfetti.spj");
    for (const auto& e : project.emitters) {
        EXPECT_EQ(e.clock.kind, ClockKind::Impulse) << e.name;
        EXPECT_GT(e.clock.times, 0) << e.name;
    }
}

// Every image a packaged project names is a frame of the packaged particle atlas at each scale,
// and the background tile is there at 240, 320 and 480 pixels.
TEST(PackagedEffects, EveryImageIsInTheParticleAtlasAtEveryScale) {
    std::set<std::string> wanted;
    for (const auto& c : kEffects)
        for (const auto& e : load(c.file).emitters)
            for (const auto& i : e.initializers) wanted.insert(i.images.begin(), i.images.end());
    ASSERT_FALSE(wanted.empty());
    const auto textures = std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint/textures/game1";
    for (const auto& [scale, tile] : {std::pair{"1x", 240}, {"2x", 320}, {"3x", 480}}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((textures / scale / "particles.xml").c_str())) << scale;
        std::set<std::string> have;
        for (auto s : doc.child("TextureAtlas").children("SubTexture")) have.insert(s.attribute("name").value());
        for (const auto& n : wanted) EXPECT_TRUE(have.count(n)) << n << " missing at " << scale;
        EXPECT_TRUE(std::filesystem::exists(textures / scale / "particles.png"));
        pugi::xml_document bg;
        ASSERT_TRUE(bg.load_file((textures / scale / "bgtile.xml").c_str())) << scale;
        const auto t = bg.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", "bgtile");
        ASSERT_TRUE(t) << scale;
        EXPECT_EQ(t.attribute("width").as_int(), tile);
        EXPECT_EQ(t.attribute("height").as_int(), tile);
        EXPECT_TRUE(t.attribute("frameX").empty()) << "the tile is opaque and must not be trimmed";
    }
}

} // namespace
