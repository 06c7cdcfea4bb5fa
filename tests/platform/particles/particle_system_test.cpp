// The running particle system: clocks, zones, actions, seeded randomness and stepping.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/particles/EmitterClock.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ProjectReader.h"

using namespace plat::particles;

namespace {

// Adds the header line the reader expects. A text that fails to read marks the test as failed but
// still returns an empty project, so the caller goes on and must not rely on an emitter being
// there.
Project project(const std::string& body) {
    const ReadResult r = readProject("quorbit-particles 1\n" + body);
    EXPECT_TRUE(r) << r.error;
    return r.project.value_or(Project{});
}

// The extra lines go in just before end, after move and age, and each needs its own line break.
// Lines that belong ahead of the clock are inserted by the tests after the first line instead.
std::string emitterWith(const std::string& clock, const std::string& more = "") {
    return "emitter e\n  clock " + clock + "\n  life 1\n  image x\n  move\n  age\n" + more + "end\n";
}

void run(ParticleSystem& s, double seconds, double frame = 1.0 / 60) {
    // The small slack keeps rounding in the running sum from adding a frame: 0.5 s at 60 frames a
    // second is 30 steps, not 31.
    for (double t = 0; t < seconds - 1e-9; t += frame) s.step(plat::Duration(frame));
}

TEST(ParticleClock, SteadyMakesTheFirstParticleAtOnceThenItsRate) {
    ParticleSystem s(project(emitterWith("steady 30")), 1);
    s.step(plat::Duration(0));
    EXPECT_EQ(s.emittedCount(), 1u);
    run(s, 0.5);
    // One particle at time 0 plus 30 a second for 0.5 s gives 16, with one to spare for rounding
    // at the edge.
    EXPECT_NEAR(double(s.emittedCount()), 16.0, 1.0);
}

TEST(ParticleClock, ImpulseBurstsAtItsIntervalAndStopsAfterItsTimes) {
    ParticleSystem s(project(emitterWith("impulse 5 every 0.25 times 3")), 1);
    s.step(plat::Duration(1.0 / 60));
    EXPECT_EQ(s.emittedCount(), 5u);
    // Bursts come at about 0, 0.25 and 0.5 s. The runs end near 0.32 and 0.62 s, well between due
    // times, so rounding cannot shift a count.
    run(s, 0.3);
    EXPECT_EQ(s.emittedCount(), 10u);
    run(s, 0.3);
    EXPECT_EQ(s.emittedCount(), 15u);
    EXPECT_FALSE(s.canEmit());
    run(s, 2);
    EXPECT_EQ(s.emittedCount(), 15u);
    // The last burst is made at about 0.5 s and lives 1 s, so it is long gone by now.
    EXPECT_EQ(s.livingCount(), 0u);
}

// Clocks made without the reader's limits (a burst every 1e-300 s without end used to hang one
// step and overflow the burst count) and steps far longer than anything a frame gives: every
// advance returns at once with a bounded count, and the clock goes on at its pace afterwards.
TEST(ParticleClock, OneAdvanceMakesABoundedNumberOfBursts) {
    const struct {
        const char* what;
        ClockDesc desc;
        double dt;
        int most;
    } cases[] = {
        {"tiny interval", {ClockKind::Impulse, 1, 1e-300, 0}, 1.0 / 60, EmitterClock::kMaxBurstsPerAdvance},
        {"tiny interval, big rate", {ClockKind::Impulse, 10000, 1e-300, 0}, 1.0, EmitterClock::kMaxParticlesPerAdvance},
        {"a year in one step", {ClockKind::Impulse, 3, 0.01, 0}, 3.2e7, 3 * EmitterClock::kMaxBurstsPerAdvance},
        {"steady over a year", {ClockKind::Steady, 10000, 0, 1}, 3.2e7, EmitterClock::kMaxParticlesPerAdvance},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmitterClock clock(c.desc);
        // A zero advance lets the clock make its first output, so the loop below measures later
        // advances.
        clock.advance(0);
        for (int i = 0; i < 3; ++i) {
            const int n = clock.advance(c.dt);
            EXPECT_GE(n, 0);
            EXPECT_LE(n, c.most);
        }
        // The impulse cases have times 0, which means no end, and a steady clock has none either;
        // reaching the limit must not count as finishing.
        EXPECT_FALSE(clock.finished());
    }
    // After a long gap the bursts it owed are dropped, not made up for on the next steps.
    EmitterClock clock({ClockKind::Impulse, 1, 0.1, 0});
    // The first burst is taken at time 0, then 1000 s pass in which 10000 more fall due. The next
    // comes a full interval of 0.1 s after the gap: not yet at 0.05, but once by 0.15.
    clock.advance(0);
    clock.advance(1000);
    EXPECT_EQ(clock.advance(0.05), 0);
    EXPECT_EQ(clock.advance(0.1), 1);
}

TEST(ParticleClock, RateZeroInTheFileEmitsNothingAndCannotEmit) {
    for (const char* clock : {"steady 0", "impulse 0"}) {
        ParticleSystem s(project(emitterWith(clock)), 1);
        s.step(plat::Duration(0));
        run(s, 2);
        EXPECT_EQ(s.emittedCount(), 0u) << clock;
        EXPECT_FALSE(s.canEmit()) << clock;
    }
}

TEST(ParticleClock, SettingTheRateToZeroStopsEmissionAndTheParticlesDieOut) {
    // Neither clock ends by itself, as times 0 repeats forever, so setting the rate to zero is
    // what stops them.
    for (const char* clock : {"steady 40", "impulse 10 every 0.1 times 0"}) {
        ParticleSystem s(project(emitterWith(clock)), 7);
        run(s, 0.5);
        ASSERT_GT(s.livingCount(), 0u) << clock;
        EXPECT_TRUE(s.canEmit());
        s.stopEmission();
        EXPECT_EQ(s.emitters()[0].clock().particlesPerStep(), 0);
        EXPECT_FALSE(s.canEmit());
        const auto made = s.emittedCount();
        run(s, 1.0 + 1.0 / 30); // the longest life, plus a frame
        EXPECT_EQ(s.emittedCount(), made) << clock;
        EXPECT_EQ(s.livingCount(), 0u) << clock;
    }
}

TEST(ParticleZones, MovedAndTurnedZonesPlaceNewParticles) {
    ParticleSystem s(
        project(emitterWith("impulse 50", "")
                    .replace(std::string("emitter e\n").size(), 0, "  position line 0 0 100 0 at 500 500\n")),
        3);
    auto& init = s.emitters()[0].initializers();
    PositionInitializer* pos = nullptr;
    for (auto& i : init)
        if (i->kind() == InitKind::Position) pos = static_cast<PositionInitializer*>(i.get());
    // The static_cast above checks nothing at run time; the kind test before it is what makes it
    // valid.
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(pos->zones().size(), 1u);
    pos->zones()[0].setPosition({50, 25});
    // A point d along the line, from 0 to 100, lands at (50, 25 + d), hence y from 25 to 125. The
    // zone is changed before the first step because it places particles at birth.
    pos->zones()[0].setRotation(std::numbers::pi / 2); // the line now points down
    s.step(plat::Duration(0));
    ASSERT_EQ(s.livingCount(), 50u);
    for (const auto& p : s.emitters()[0].particles()) {
        EXPECT_NEAR(p.x, 50, 1e-9);
        EXPECT_GE(p.y, 25 - 1e-9);
        EXPECT_LE(p.y, 125 + 1e-9);
    }
}

TEST(ParticleZones, ShapesSampleInsideThemselves) {
    plat::Random random(5);
    // The rectangle's corner and size are shifted by its position: x runs from 10 + 100 to 140, y
    // from 20 to 60. The disc has outer radius 10 and inner radius 4, and turning a point leaves
    // it in place.
    ZoneDesc rect{ZoneDesc::Shape::Rect, 10, 20, 30, 40, {100, 0}, 0};
    ZoneDesc disc{ZoneDesc::Shape::Disc, 10, 4, 0, 0, {0, 0}, 0};
    ZoneDesc point{ZoneDesc::Shape::Point, 0, 0, 0, 0, {7, 8}, 45};
    for (int i = 0; i < 200; ++i) {
        const plat::Point r = Zone(rect).sample(random);
        EXPECT_TRUE(r.x >= 110 && r.x <= 140 && r.y >= 20 && r.y <= 60);
        const plat::Point d = Zone(disc).sample(random);
        const double dist = std::hypot(d.x, d.y);
        EXPECT_TRUE(dist >= 4 - 1e-9 && dist <= 10 + 1e-9);
        const plat::Point p = Zone(point).sample(random);
        EXPECT_DOUBLE_EQ(p.x, 7);
        EXPECT_DOUBLE_EQ(p.y, 8);
    }
}

// Draws on chance for life, place, velocity, rotation, spin and image, so a difference in the
// random sequence has many ways to show.
const char* kBusy = R"(emitter e
  clock steady 80
  life 0.5 1.5
  position rect 0 0 960 100
  velocity 20 80 0 360
  rotation 0 360
  spin -90 90
  colour #ff0000 #00ff00 #0000ff
  image a b c
  move
  age
  drift 30 30
  rotate
  wobble 2 5
end
)";

TEST(ParticleRandom, OneSeedGivesTheSameParticlesAnotherSeedOthers) {
    ParticleSystem a(project(kBusy), 42), b(project(kBusy), 42), c(project(kBusy), 43);
    // At 1.5 s the shortest-lived particles have died, so removal is part of the comparison too.
    for (int i = 0; i < 90; ++i) {
        a.step(plat::Duration(1.0 / 60));
        b.step(plat::Duration(1.0 / 60));
        c.step(plat::Duration(1.0 / 60));
    }
    const auto& pa = a.emitters()[0].particles();
    const auto& pb = b.emitters()[0].particles();
    const auto& pc = c.emitters()[0].particles();
    ASSERT_EQ(pa.size(), pb.size());
    // Starting from the sizes keeps the loop from reading past the end of pc when the counts
    // differ.
    bool sameAsC = pa.size() == pc.size();
    for (std::size_t i = 0; i < pa.size(); ++i) {
        // Exact equality is meant here: the same seed and the same steps must repeat the same
        // arithmetic.
        EXPECT_EQ(pa[i].x, pb[i].x);
        EXPECT_EQ(pa[i].y, pb[i].y);
        EXPECT_EQ(pa[i].image, pb[i].image);
        EXPECT_EQ(pa[i].rotation, pb[i].rotation);
        if (sameAsC && pa[i].x != pc[i].x) sameAsC = false;
    }
    EXPECT_FALSE(sameAsC);
}

TEST(ParticleStepping, OneLongStepMatchesManyShortOnes) {
    const std::string body =
        emitterWith("impulse 4", "  gravity 0 100\n")
            .replace(std::string("emitter e\n").size(), 0, "  position point at 0 0\n  velocity 10 10 0 0\n");
    ParticleSystem whole(project(body), 1), parts(project(body), 1);
    // Both systems make their particles at time 0, so the ages match before the time is cut
    // differently.
    whole.step(plat::Duration(0));
    parts.step(plat::Duration(0));
    whole.step(plat::Duration(0.5));
    for (int i = 0; i < 15; ++i) parts.step(plat::Duration(1.0 / 30));
    ASSERT_EQ(whole.livingCount(), 4u);
    ASSERT_EQ(parts.livingCount(), 4u);
    const Particle& w = whole.emitters()[0].particles()[0];
    const Particle& p = parts.emitters()[0].particles()[0];
    EXPECT_NEAR(w.x, 5.0, 1e-9);
    EXPECT_NEAR(w.x, p.x, 1e-9);
    // Gravity is what makes this hard. If speed were updated first and then applied once, a single
    // 0.5 s jump would fall 25 units and fifteen short steps about 13.3.
    EXPECT_NEAR(w.y, p.y, 1e-9);
    EXPECT_NEAR(whole.time(), 0.5, 1e-12);
}

// A step is a duration: a bare number of seconds does not compile.
template <class Step>
concept SystemStep = requires(ParticleSystem& s, Step d) {
    s.step(d);
};
// Milliseconds convert implicitly to a Duration, while chrono allows a bare number only through an
// explicit constructor.
static_assert(SystemStep<std::chrono::milliseconds> && SystemStep<plat::Duration>);
static_assert(!SystemStep<int> && !SystemStep<double>);

TEST(ParticleStepping, BadStepsAreIgnored) {
    ParticleSystem s(project(emitterWith("steady 10")), 1);
    s.step(plat::Duration(0.1));
    const auto made = s.emittedCount();
    const double t = s.time();
    // Infinity and NaN would spoil the clock's time for good. Zero changes nothing here because
    // the first particle is already made; on a fresh system a zero step does emit.
    for (double bad : {-1.0, std::nan(""), HUGE_VAL, 0.0}) s.step(plat::Duration(bad));
    EXPECT_EQ(s.emittedCount(), made);
    EXPECT_EQ(s.time(), t);
}

TEST(ParticleStepping, AVeryLongGapStillEndsEveryParticle) {
    ParticleSystem s(project(emitterWith("steady 1000")), 1);
    run(s, 0.2);
    s.stopEmission();
    s.step(plat::Duration(3600)); // an hour in the background, in one frame
    EXPECT_EQ(s.livingCount(), 0u);
}

TEST(ParticleActions, FadeGrowTintAndKillFollowTheLife) {
    const std::string body = R"(emitter e
  clock impulse 1
  life 2
  position point at 0 0
  velocity 100 100 0 0
  alpha 0.5
  scale 2
  colour #ffffff
  image x
  move
  age
  fade 1 0
  grow 1 0.5
  tint #ffffff #000000
  kill -10 -10 170 20
end
)";
    ParticleSystem s(project(body), 1);
    s.step(plat::Duration(0));
    s.step(plat::Duration(1.0));
    ASSERT_EQ(s.livingCount(), 1u);
    const Particle& p = s.emitters()[0].particles()[0];
    // At half of its 2 s life each action scales the starting value: alpha 0.5 * 0.5 = 0.25 and
    // scale 2 * 0.75 = 1.5. The tint is halfway from white to black.
    EXPECT_NEAR(p.alpha, 0.25, 1e-9);
    EXPECT_NEAR(p.scale, 1.5, 1e-9);
    EXPECT_NEAR(p.colour.r, 0.5, 1e-6);
    EXPECT_NEAR(p.x, 100, 1e-9);
    // The rectangle starts at -10 and is 170 wide, so its right edge is 160; at 1.7 s the particle
    // is at x 170.
    s.step(plat::Duration(0.7)); // x passes 160: outside the kill rectangle before its life ends
    EXPECT_EQ(s.livingCount(), 0u);
}

TEST(ParticleActions, TheEmitterMaximumCapsTheLivingCount) {
    ParticleSystem s(project(emitterWith("steady 5000", "  max 50\n")), 1);
    run(s, 0.5);
    // About 2500 particles fall due in 0.5 s and none reaches its 1 s life, so the maximum alone
    // holds the count at 50.
    EXPECT_EQ(s.livingCount(), 50u);
}

} // namespace
