// The background incidentals: sways, insects and the beetle and mushroom clips, one at a time.
#include "feeding_fixture.h"

namespace {

using namespace fdt;

// Builds the scene without starting play and stops the caterpillar's idle cycle, so that the
// incidentals run alone. Particle effects last until finish() is called on them, which is what
// runEffects() is for.
struct Incidentals : FeedingFixture {
    explicit Incidentals(int w = 960, int h = 640) : FeedingFixture(w, h, 1) {
        build();
        cat().stopStartAmbients(false, true);
    }
    randomIncidentalAnimations& inc() { return *ctl().therandomIncidentalAnimations; }
    // Lets particle effects end 1.5 s after they start.
    void runEffects(double ms) {
        for (double t = 0; t < ms; t += 1000.0 / 60) {
            run(1000.0 / 60);
            while (startedAt.size() < effects->log.size()) startedAt.push_back(clock.nowMs());
            // Entry i of startedAt belongs to entry i of the effects log. The log was caught up
            // just above, so the index is in range.
            for (std::size_t i = 0; i < effects->log.size(); ++i) {
                auto& s = effects->log[i];
                if (s.effect && s.effect->parent() && clock.nowMs() - startedAt[i] > 1500) {
                    effects->finish(s.name);
                    // finish() may start something that appends to the log, which could invalidate
                    // s, so the scan stops here and resumes on the next frame.
                    break; // the log may grow
                }
            }
        }
    }
    // Kept between calls, because the order test calls runEffects() for a single frame at a time
    // and an effect's age spans many calls.
    std::vector<double> startedAt;
};

// Collects nine starts: the eight incidentals in order and then palms again, which shows the wrap.
// A start is a rising edge of b_playingAnimation, and each gap runs from the previous falling
// edge, so the length of a clip doesn't affect it. The first gap counts from
// startStopIncidentals().
TEST(Incidentals, RunInRegistrationOrderEachTwoSecondsAfterTheLastEnded) {
    Incidentals f;
    f.inc().startStopIncidentals(true);
    std::vector<std::string> order;
    std::vector<double> gaps;
    double lastEnd = f.clock.nowMs();
    bool was = false;
    for (int i = 0; i < 60 * 200 && order.size() < 9; ++i) {
        f.runEffects(1000.0 / 60);
        const bool now = f.inc().b_playingAnimation;
        if (now && !was) {
            order.push_back(f.inc().theAnimationDetails->id);
            gaps.push_back(f.clock.nowMs() - lastEnd);
        }
        if (!now && was) lastEnd = f.clock.nowMs();
        was = now;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"palms", "Bush", "dragonfly", "bluebutterfly", "bug", "YellowButterfly",
                                               "beetle", "mushroom", "palms"}));
    for (double g : gaps) EXPECT_NEAR(g, 2000, 40);
}

// Compares with exactly 0.0, so no small tilt can be left behind to add up over repeated swings.
// The next incidental must also be pending once the sway is over.
TEST(Incidentals, ASwayEndsExactlyUpright) {
    Incidentals f;
    f.inc().playIncidentalAnimation("palms");
    f.run(200);
    EXPECT_GT(f.ctl().palms->rotation(), 0);
    f.run(1200);
    EXPECT_EQ(f.ctl().palms->rotation(), 0.0);
    EXPECT_FALSE(f.inc().b_playingAnimation);
    EXPECT_TRUE(f.inc().nextPending());
}

// One scripted draw selects the walk: 0.1 ends at frame 110, 0.5 at 205 and 0.9 at 318. At 12
// frames a second a stretch of 120 frames takes 10 s, so the 12 s limit on the loop has room for
// 144.
TEST(Incidentals, TheBeetlePlaysEachOfItsWalksAndReturnsToRest) {
    Incidentals f;
    const std::vector<std::pair<double, int>> picks{{0.1, 110}, {0.5, 205}, {0.9, 318}};
    for (auto [r, last] : picks) {
        f.script = {r};
        f.inc().playIncidentalAnimation("beetle");
        EXPECT_EQ(f.inc().iendframe, last);
        // Read right after the start, while the beetle still stands on the walk's first frame.
        const int first = f.ctl().beetle->currentFrame();
        const double start = f.clock.nowMs();
        for (int i = 0; i < 60 * 12 && f.inc().b_playingAnimation; ++i) f.run(1000.0 / 60);
        EXPECT_FALSE(f.inc().b_playingAnimation);
        EXPECT_NEAR(f.clock.nowMs() - start, (last - first) * 1000.0 / 12, 40) << "played to its last frame at 12 fps";
        EXPECT_EQ(f.ctl().beetle->currentFrame(), 0);
        f.inc().clearAnimation();
    }
}

TEST(Incidentals, InsectsStartWhereTheyShould) {
    Incidentals f(960, 640);
    // Scripted draws replace chance, so the starting point can be compared exactly.
    f.script = {0.5, 0.5};
    f.inc().playIncidentalAnimation("dragonfly");
    auto& d = f.effects->log.back();
    EXPECT_EQ(d.name, "dragonfly");
    EXPECT_DOUBLE_EQ(d.x, 640);
    EXPECT_DOUBLE_EQ(d.y, 100);
    EXPECT_EQ(d.seconds, 1);
    EXPECT_DOUBLE_EQ(d.scale, 1);
    EXPECT_EQ(d.parent, f.ctl().dragFlyLayer.get());
    f.effects->finish("dragonfly");
    f.inc().clearAnimation();
    f.script = {0.5, 0.0, 0.999}; // the range, then x and y
    f.inc().playIncidentalAnimation("bluebutterfly");
    auto& b = f.effects->log.back();
    EXPECT_DOUBLE_EQ(b.x, 240);
    // 0.999 x 320 is 319.68, which floors to 319, so y is 479, the lowest point of a band that
    // begins at 160. The draw of 0.0 for x gives its left edge, 240.
    EXPECT_DOUBLE_EQ(b.y, std::floor(0.999 * 320) + 160);
}

// A refused effect will never report an end, so the incidental must not be marked as playing, or
// the cycle would wait for ever. It moves on as usual instead, and 2100 ms covers the two-second
// pause before YellowButterfly, the one after bug.
TEST(Incidentals, ARefusedEffectDoesNotStopTheCycle) {
    Incidentals f;
    f.effects->refuseAll = true;
    f.inc().playIncidentalAnimation("bug");
    EXPECT_FALSE(f.inc().b_playingAnimation);
    EXPECT_TRUE(f.inc().nextPending());
    f.run(2100);
    EXPECT_EQ(f.inc().theAnimationDetails->id, "YellowButterfly");
}

// The effect is held here so that its parent can still be examined after destroy(). Running 5 s
// goes well past the two-second pause, so a leftover schedule would have had time to fire.
TEST(Incidentals, DestroyDuringAnEffectEndsItAndSchedulesNothing) {
    Incidentals f;
    f.inc().playIncidentalAnimation("dragonfly");
    auto effect = f.effects->log.back().effect;
    ASSERT_TRUE(effect->parent());
    f.inc().destroy();
    EXPECT_FALSE(effect->parent());
    EXPECT_FALSE(f.inc().nextPending());
    f.run(5000);
    EXPECT_EQ(f.effects->count("dragonfly"), 1);
}

} // namespace
