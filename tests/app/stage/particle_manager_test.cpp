// The named particle effects: the registry, starting and refusing, completions, stopping,
// clearing, freezing, zone placement, unreadable projects and drawing with the stage's textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "app/stage/particleManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Stage.h"
#include "platform/storage/Folders.h"
#include "support/ScratchFolder.h"
#include "support/ScreenProfile.h"

using namespace quorbit;

namespace {

// A stage with one layer on a virtual clock, without any of the games. The services hold the
// addresses of the runtime, the folders and the image store, so those members must be declared
// before them and the fixture must stay where it is.
struct EffectsFixture {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, testsupport::screenProfile(960, 640)};
    std::shared_ptr<plat::stage2d::Stage> stage = plat::stage2d::Stage::create(rt, 960, 640);
    std::shared_ptr<plat::stage2d::Sprite> layer = std::make_shared<plat::stage2d::Sprite>();
    testsupport::ScratchFolder scratch;
    plat::Folders folders{QUORBIT_TEST_APP_DIR, scratch.path()};
    plat::stage2d::AssetStore images{rt, 4.0};
    ParticleServices services{&rt, &folders, &images, 1.0};

    EffectsFixture() {
        rt.trace().setEchoToStderr(false);
        rt.frames().setFrameRate(60);
        stage->install(nullptr);
        stage->start();
        stage->addChild(layer);
    }
    ~EffectsFixture() { stage->dispose(); }
    // Takes seconds, as the effects' durations do, and passes milliseconds on to the runtime.
    void run(double seconds) { rt.advance(seconds * 1000); }
    bool traced(const std::string& fragment) {
        for (const auto& l : rt.trace().recent())
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
};

// Records completions and whether the effect was already detached when its completion ran.
struct Completion {
    int calls = 0;
    bool detachedFirst = true;
    std::shared_ptr<Particles> effect;
    // The function keeps a pointer to this object, so the record must stay in place until its
    // effect has ended or been destroyed. The effect is filled in after the start, which is early
    // enough because no completion comes from within createParticles here.
    std::function<void()> fn() {
        return [this] {
            ++calls;
            if (effect && effect->parent()) detachedFirst = false;
        };
    }
};

TEST(ParticleManager, TheRegistryNamesTwentyOneEffectsFromSeventeenPackagedFiles) {
    EffectsFixture f;
    particleManager m(f.services);
    ASSERT_EQ(m.lstParticles().size(), 21u);
    std::set<std::string> files;
    for (std::size_t i = 0; i < 21; ++i) {
        const auto& e = m.lstParticles()[i];
        // The list keeps the order of the name table, and no effect is built until it is asked
        // for.
        EXPECT_EQ(e.name, particleEffectName[i].name);
        EXPECT_EQ(e.path, std::string("assets/glint/") + particleEffectName[i].file);
        EXPECT_TRUE(f.folders.existsInApp(e.path)) << e.path;
        EXPECT_FALSE(e.particleObj);
        files.insert(e.path);
    }
    // 16 names with a file of their own and five that share one make 21 names and 17 files.
    EXPECT_EQ(files.size(), 17u); // the five confetti names share one file
    EXPECT_EQ(m.lstParticles()[2].name, "gameTransition");
    EXPECT_EQ(m.getObjectFromList("specialpartyConfetti3")->path, "assets/glint/PartyConfetti.spj");
    EXPECT_EQ(m.getObjectFromList("specialpartyconfetti3"), nullptr); // names are case-sensitive
}

struct EffectRun {
    const char* name;
    double duration; // as its caller passes it (0: no stop time)
    double stopAfter; // the caller's own stop for an effect without a stop time (0: none)
    double endsBy; // seconds after the start by which the completion has come
};

// Every effect started the way the games start it shows while it runs, is detached and reports
// once after its emission stops, within its longest particle life.
const EffectRun kRuns[] = {
    {"specialbutterflies", 8, 0, 13},
    {"sparkleontile", 2, 0, 3.5},
    {"gameTransition", 0, 3, 9.5},
    {"game1target", 2.5, 0, 4.5},
    {"specialparty", 12, 0, 14.5},
    {"speciallightshow", 2, 0, 4},
    {"dragonfly", 1, 0, 6.5},
    {"eat", 1, 0, 2.5},
    {"specialsleep", 7, 0, 10.5},
    {"flies", 2, 0, 5.5},
    {"bluebutterfly", 1, 0, 7.5},
    {"bug", 1, 0, 7.5},
    {"YellowButterfly", 1, 0, 7.5},
    {"specialdance", 9, 0, 12.5},
    {"specialpartyConfetti1", 0, 0, 3.5},
    {"discolightsA1", 10, 0, 12.5},
    {"discolightsB1", 2, 0, 4},
};

// Runs once for each row of the table; the confetti, whose five names share a file, is there with
// one name.
class EveryEffect : public ::testing::TestWithParam<EffectRun> {};

TEST_P(EveryEffect, ShowsThenEndsByItselfOnceItsClockStops) {
    const EffectRun& r = GetParam();
    EffectsFixture f;
    particleManager m(f.services);
    Completion done;
    done.effect = m.createParticles(r.name, f.layer.get(), 480, 320, r.duration, done.fn(), 1);
    ASSERT_TRUE(done.effect);
    // How long the effect must be seen to run: its own duration, else the time until the caller
    // stops it, else half a second for one that has neither.
    const double showUntil = r.duration > 0 ? r.duration : (r.stopAfter > 0 ? r.stopAfter : 0.5);
    f.run(0.1);
    // The project is read after the start, not in createParticles, so the system exists only once
    // a few frames have passed.
    ASSERT_NE(done.effect->system(), nullptr) << r.name << " did not load";
    double t = 0.1;
    // Stops half a step before the end of emission, so that the rounding of the summed 0.1 steps
    // cannot carry the checks past it.
    for (; t < showUntil - 0.05; t += 0.1) {
        EXPECT_GT(done.effect->system()->livingCount(), 0u) << r.name << " empty at " << t << " s";
        ASSERT_EQ(done.calls, 0) << r.name << " ended early at " << t << " s";
        f.run(0.1);
    }
    if (r.stopAfter > 0) m.stopAnim(r.name);
    // Waits up to 2 s longer than allowed, so a late completion still arrives and fails the check
    // on the time below, while one that never comes cannot hang the test.
    while (done.calls == 0 && t < r.endsBy + 2) {
        f.run(0.1);
        t += 0.1;
    }
    EXPECT_EQ(done.calls, 1) << r.name;
    EXPECT_LE(t, r.endsBy + 0.05) << r.name;
    EXPECT_TRUE(done.detachedFirst);
    EXPECT_EQ(done.effect->parent(), nullptr);
    EXPECT_EQ(done.effect->phase(), Particles::Phase::ended);
    f.run(2);
    EXPECT_EQ(done.calls, 1) << "a completion comes once";
}

// Names each case after its effect. The test library allows letters, digits and underscores there,
// which these names keep to.
INSTANTIATE_TEST_SUITE_P(Registry, EveryEffect, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleManager, ANameRunsOnceAtATimeUntilItEndsOrIsCleared) {
    EffectsFixture f;
    particleManager m(f.services);
    int refusedCalls = 0;
    EXPECT_EQ(m.createParticles("nothing", f.layer.get()), nullptr);
    EXPECT_EQ(m.createParticles("Eat", f.layer.get()), nullptr);
    Completion first;
    first.effect = m.createParticles("eat", f.layer.get(), 100, 100, 1, first.fn());
    ASSERT_TRUE(first.effect);
    // Refused because the name is still running. The null result is the caller's sole notice: the
    // completion passed with it is dropped.
    EXPECT_EQ(m.createParticles("eat", f.layer.get(), 0, 0, 1, [&] { ++refusedCalls; }), nullptr);
    f.run(0.5);
    // Clearing detaches and destroys the effect at once, without a completion, and frees the name
    // in the same call, so the next start needs no frame in between.
    m.clearReset("eat");
    EXPECT_EQ(first.effect->parent(), nullptr);
    EXPECT_EQ(first.effect->phase(), Particles::Phase::destroyed);
    Completion second;
    second.effect = m.createParticles("eat", f.layer.get(), 0, 0, 1, second.fn());
    ASSERT_TRUE(second.effect);
    // The second run ends within 2.5 s. Were the first effect's stop timer or completion still
    // alive, it would have shown up by now too.
    f.run(4);
    EXPECT_EQ(first.calls, 0) << "a cleared effect never reports";
    EXPECT_EQ(refusedCalls, 0) << "a refused start never reports";
    EXPECT_EQ(second.calls, 1);
    // Ended and detached: the name is free again.
    EXPECT_TRUE(m.createParticles("eat", f.layer.get(), 0, 0, 1));
}

// The eating mess restarts itself from its completion: the effect is already detached then, so
// the name is free.
TEST(ParticleManager, ACompletionMayStartItsOwnNameAgain) {
    EffectsFixture f;
    particleManager m(f.services);
    int ends = 0;
    // Given the full type because the lambda passes itself on. It captures itself by reference, so
    // the variable has to outlive the runs it starts.
    std::function<void()> again = [&] {
        // The first and second ends each start another run and the third does not, which makes
        // three runs. Each emits for 0.5 s and its particles live at most 1.5 s more, so 6 s are
        // enough.
        if (++ends < 3) {
            EXPECT_TRUE(m.createParticles("eat", f.layer.get(), 0, 0, 0.5, again)) << ends;
        }
    };
    ASSERT_TRUE(m.createParticles("eat", f.layer.get(), 0, 0, 0.5, again));
    f.run(6);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(f.layer->numChildren(), 0);
}

TEST(ParticleManager, TheFiveConfettiNamesRunIndependently) {
    EffectsFixture f;
    particleManager m(f.services);
    Completion done[5];
    for (int i = 0; i < 5; ++i) {
        done[i].effect = m.createParticles("specialpartyConfetti" + std::to_string(i + 1), f.layer.get(), 100.0 * i,
                                           300, 0, done[i].fn());
        ASSERT_TRUE(done[i].effect) << i;
    }
    EXPECT_EQ(f.layer->numChildren(), 5);
    // Clears the one at index 1. It must not report, and the other four must end as usual although
    // they use the same project file.
    m.clearReset("specialpartyConfetti2");
    f.run(5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(done[i].calls, i == 1 ? 0 : 1) << i;
    EXPECT_EQ(f.layer->numChildren(), 0);
}

TEST(ParticleManager, ZonesMoveToThePointInACanvasScaledByTheScale) {
    EffectsFixture f;
    particleManager m(f.services);
    auto e = m.createParticles("sparkleontile", f.layer.get(), 100, 50, 2, nullptr, 2);
    f.run(0.05);
    ASSERT_TRUE(e->system());
    // The canvas is scaled by 2, so the zones have to hold half the point: (100, 50) / 2 = (50,
    // 25), which is drawn at (100, 50) again.
    EXPECT_DOUBLE_EQ(e->view()->scaleX(), 2);
    int zones = 0;
    for (auto& em : e->system()->emitters())
        for (auto& i : em.initializers())
            if (i->kind() == plat::particles::InitKind::Position)
                for (auto& z : static_cast<plat::particles::PositionInitializer&>(*i).zones()) {
                    EXPECT_DOUBLE_EQ(z.position().x, 50);
                    EXPECT_DOUBLE_EQ(z.position().y, 25);
                    EXPECT_DOUBLE_EQ(z.rotation(), 0);
                    ++zones;
                }
    // Without this the test would also pass if the loops had found no zone at all.
    EXPECT_GT(zones, 0);
}

TEST(ParticleManager, StopAllStopsEveryEffectAndAStopBeforeLoadingHolds) {
    EffectsFixture f;
    particleManager m(f.services);
    Completion a, b;
    a.effect = m.createParticles("gameTransition", f.layer.get(), 0, -80, 0, a.fn());
    b.effect = m.createParticles("specialparty", f.layer.get(), 480, 320, 0, b.fn());
    m.stopAnim("gameTransition"); // before its project is read
    // No time has passed since the start, so the project is not read yet and the stop has nothing
    // to act on but the waiting effect.
    EXPECT_EQ(a.effect->phase(), Particles::Phase::loading);
    f.run(0.1);
    // The early stop holds once the project is there: nothing is emitted and it ends at once.
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.effect->phase(), Particles::Phase::ended);
    ASSERT_TRUE(b.effect->system());
    f.run(1);
    EXPECT_EQ(b.calls, 0) << "no stop time: it runs until stopped";
    // The star stops every effect. Emission ends at once, but the completion waits for the living
    // particles, which last up to 2.5 s here.
    m.stopAnim("*");
    EXPECT_FALSE(b.effect->system()->canEmit());
    f.run(3);
    EXPECT_EQ(b.calls, 1);
}

TEST(ParticleManager, DestroyFreesEverythingWithoutCompletions) {
    EffectsFixture f;
    Completion a, b;
    {
        particleManager m(f.services);
        a.effect = m.createParticles("specialbutterflies", f.layer.get(), 480, 320, 8, a.fn());
        b.effect = m.createParticles("bug", f.layer.get(), 0, 0, 1, b.fn()); // still loading
        f.run(0.5);
        m.destroy();
        // Destroying empties the registry as well, so no name can be started from this manager any
        // more.
        EXPECT_TRUE(m.lstParticles().empty());
        EXPECT_EQ(f.layer->numChildren(), 0);
    }
    // Longer than the 8 s stop time and the 13 s by which the butterflies would have ended.
    f.run(15); // the stop timers were cancelled: nothing fires
    EXPECT_EQ(a.calls + b.calls, 0);
    // The test still holds the effect, so this shows that its system was freed by the manager and
    // not by the last reference going away.
    EXPECT_EQ(a.effect->system(), nullptr);
}

// The eating mess started for 1 s, as the caterpillar starts it.
struct EatingFixture : EffectsFixture {
    // Built from the base fixture's services, which exist by then because a base is constructed
    // before the members.
    particleManager m{services};
    Completion done;
    EatingFixture() { done.effect = m.createParticles("eat", layer.get(), 100, 100, 1, done.fn()); }
};

TEST(Particles, AFrozenEffectNeitherAgesNorEnds) {
    EatingFixture f;
    auto& done = f.done;
    f.run(0.3);
    done.effect->pauseResumeAnimation(true);
    const double simulated = done.effect->system()->time();
    // The tolerance of 0.05 s is three frames at 60 a second and leaves room for the time taken by
    // the loading.
    EXPECT_NEAR(simulated, 0.3, 0.05) << "frames step by the passed seconds";
    const auto living = done.effect->system()->livingCount();
    f.run(3);
    // An exact comparison is right here: a frozen system is not stepped at all, so not even a
    // rounding difference may appear.
    EXPECT_EQ(done.effect->system()->time(), simulated);
    EXPECT_EQ(done.effect->system()->livingCount(), living);
    // Emission was due to stop at 1 s, during the freeze. The permission to end is noted, but the
    // end waits until frames age the last particles.
    EXPECT_TRUE(done.effect->endAllowed()) << "the stop timer runs on";
    EXPECT_EQ(done.calls, 0);
    done.effect->pauseResumeAnimation(false);
    // The particles live at most 1.5 s after emission, so 2 s after the thaw cover the rest of
    // their lives.
    f.run(2);
    EXPECT_EQ(done.calls, 1);
}

TEST(Particles, TheStopTimerFiresWhileTheStageIsStoppedAndTheEndWaitsForFrames) {
    EatingFixture f;
    auto& done = f.done;
    f.run(0.2);
    f.stage->stop();
    f.run(3);
    // The stop after 1 s runs on a runtime timer and comes although the stage stands still. The
    // end itself is found while stepping frames, so the report has to wait for the stage to start
    // again.
    EXPECT_TRUE(done.effect->endAllowed());
    EXPECT_FALSE(done.effect->system()->canEmit());
    EXPECT_EQ(done.calls, 0);
    f.stage->start();
    f.run(2);
    EXPECT_EQ(done.calls, 1);
}

TEST(Particles, AnUnreadableProjectPlaysEmptyAndStillReports) {
    EffectsFixture f;
    testsupport::ScratchFolder app;
    // The header is accepted and the clock line is not, so reading fails inside the project and
    // not at its start.
    std::ofstream(app.path() / "broken.spj") << "quorbit-particles 1\nemitter e\n  clock sometimes\nend\n";
    const plat::Folders folders(app.path(), f.scratch.path());
    ParticleServices services = f.services;
    // A copy of the services with other folders, so that the fixture's own stay as they are. The
    // folders must live as long as the effects that use them.
    services.folders = &folders;
    struct Case {
        const char* file;
        double duration;
        const char* trace;
    };
    for (const Case c :
         {Case{"missing.spj", 0.5, "cannot read the project missing.spj"}, Case{"broken.spj", 0, "unknown clock kind"},
          Case{"../outside.spj", 0, "refused project path"}}) {
        int calls = 0;
        auto e = std::make_shared<Particles>(services, c.file, 0, 0, c.duration, [&] { ++calls; });
        f.layer->addChild(e);
        // An empty effect still keeps to its duration: the missing file, started for 0.5 s, has
        // not reported at 0.25. For the two with no duration this step is zero long, and they
        // report within the 0.1 s that follow.
        f.run(c.duration / 2);
        EXPECT_EQ(calls, 0) << c.file;
        f.run(c.duration / 2 + 0.1);
        EXPECT_EQ(calls, 1) << c.file;
        EXPECT_TRUE(f.traced(c.trace)) << c.file;
        e->destroy();
    }
}

TEST(Particles, DrawsEachParticleWithItsTextureCentredAtItsPoint) {
    EffectsFixture f;
    testsupport::ScratchFolder app;
    // One particle that is emitted at once, stays at the point and lives for 10 s, so its place
    // and size are known exactly when the stage is drawn.
    std::ofstream(app.path() / "dot.spj")
        << "quorbit-particles 1\nemitter e\n  clock impulse 1\n  life 10\n  position point\n"
           "  image dot\n  age\nend\n";
    const plat::Folders folders(app.path(), f.scratch.path());
    plat::Pixmap pixels(40, 40);
    pixels.fill(plat::Color::rgb(0xffffff));
    f.images.addTexture("dot", plat::stage2d::Texture::fromImage(std::move(pixels), 4.0)); // 10 points
    ParticleServices services{&f.rt, &folders, &f.images, 2.0}; // 20 units
    auto e = std::make_shared<Particles>(services, "dot.spj", 100, 50, 0);
    f.layer->addChild(e);
    e->setAlpha(0.5);
    f.run(0.1);
    ASSERT_TRUE(e->system());
    // At scale 2 the effect's canvas is doubled, so the dot is 40 pixels wide around (100, 50).
    auto scaled = std::make_shared<Particles>(services, "dot.spj", 100, 50, 0, nullptr, 2);
    f.layer->addChild(scaled);
    f.run(0.1);
    auto renderer = plat::Renderer::createHeadless(960, 640);
    // Drawing is what fills the batches that the checks read; running frames alone moves the
    // particles.
    f.stage->drawToImage(*renderer);
    // One quad per effect: corners 0 and 2 are the picture's top left and bottom right.
    const auto quad = [](const std::shared_ptr<Particles>& effect) {
        const auto batches = effect->view()->batcher().batches();
        EXPECT_EQ(batches.size(), 1u);
        // Gives an empty list when nothing was drawn, so the size check below fails instead of an
        // index running out of range.
        return batches.empty() ? std::vector<plat::Vertex>{} : batches[0]->vertices;
    };
    const auto a = quad(e), b = quad(scaled);
    ASSERT_EQ(a.size(), 4u);
    // The 40 pixels at texture scale 4 are 10 points, and the service scale of 2 makes them 20
    // units. Centred at (100, 50) that runs from 90 to 110 and from 40 to 60.
    EXPECT_NEAR(a[0].x, 90, 1e-4);
    EXPECT_NEAR(a[0].y, 40, 1e-4);
    EXPECT_NEAR(a[2].x, 110, 1e-4);
    EXPECT_NEAR(a[2].y, 60, 1e-4);
    // The effect's own alpha reaches the vertices, so fading the display object fades its
    // particles.
    EXPECT_FLOAT_EQ(a[0].color.a, 0.5f);
    ASSERT_EQ(b.size(), 4u);
    // Twice the size around the same centre: 20 to either side, so 80 to 120 and 30 to 70. The
    // effect's scale enlarges the picture without moving the point.
    EXPECT_NEAR(b[0].x, 80, 1e-4);
    EXPECT_NEAR(b[0].y, 30, 1e-4);
    EXPECT_NEAR(b[2].x, 120, 1e-4);
    EXPECT_NEAR(b[2].y, 70, 1e-4);
    // A texture disposed meanwhile draws nothing.
    f.images.removeTexture("dot", true);
    // Both particles are still alive, so the empty batches come from the missing texture and not
    // from the effects having ended.
    f.stage->drawToImage(*renderer);
    EXPECT_EQ(e->view()->batcher().quadCount(), 0u);
    EXPECT_EQ(scaled->view()->batcher().quadCount(), 0u);
    e->destroy();
    scaled->destroy();
}

} // namespace
