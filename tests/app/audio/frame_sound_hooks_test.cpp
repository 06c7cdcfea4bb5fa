// Frame sounds of the screen documents go through the sound layer: a clip reaching a frame with
// a sound plays that file once on a channel of its own, and unloading a document stops what its
// clips started.
#include <gtest/gtest.h>

#include "app/audio/frameSoundHooks.h"
#include "platform/audio/FrameSounds.h"
#include "platform/audio/VirtualAudioEngine.h"
#include "platform/timeline/fixture.h"

using namespace tlt;

namespace {

struct FrameSoundWorld : StageFixture {
    // Files are named by their length ("400" lasts 400 ms); "bad" does not decode.
    plat::VirtualAudioEngine engine{rt, [](const std::filesystem::path& p) -> std::optional<double> {
                                        if (p.stem() == "bad") return std::nullopt;
                                        return std::stod(p.stem().string());
                                    }};
    plat::FrameSounds sounds{engine, rt.trace(), [](const std::string& name) -> std::optional<std::filesystem::path> {
                                 if (name == "missing") return std::nullopt;
                                 return std::filesystem::path("/sounds") / (name == "button" ? "400" : name);
                             }};
    std::shared_ptr<Clip> effects() {
        TimelineDef t = framesWithLabels(3, {{2, "button"}});
        t.sounds.push_back({2, "button"});
        env.library().add(clipSymbol("effects", t));
        auto c = add("effects");
        c->stop();
        return c;
    }
};

} // namespace

TEST(FrameSounds, AClipFramePlaysItsSoundOnItsOwnChannelUntilItEnds) {
    FrameSoundWorld w;
    quorbit::attachFrameSounds(w.env, w.sounds);
    auto clip = w.effects();
    const plat::ChannelId other = w.engine.play(w.engine.open("/sounds/5000"), 0, 0.5);
    clip->gotoAndStop(std::string("button"));
    ASSERT_EQ(w.engine.plays().size(), 2u);
    EXPECT_EQ(w.engine.plays().back().file, "/sounds/400");
    EXPECT_EQ(w.engine.plays().back().volume, 1.0);
    EXPECT_EQ(w.sounds.playing(), 1u);
    // Pressed again at once: both overlap, and neither touches the other channel.
    clip->gotoAndStop(1);
    clip->gotoAndStop(std::string("button"));
    EXPECT_EQ(w.sounds.playing(), 2u);
    w.rt.advance(450);
    EXPECT_EQ(w.sounds.playing(), 0u);
    EXPECT_TRUE(w.engine.isActive(other));
}

TEST(FrameSounds, MissingOrUndecodableSoundsAreSkippedWithATrace) {
    FrameSoundWorld w;
    w.sounds.play("missing");
    EXPECT_TRUE(w.rt.trace().contains("Frame sound missing has no sound file"));
    w.sounds.play("bad");
    EXPECT_TRUE(w.rt.trace().contains("Sound could not be decoded"));
    EXPECT_TRUE(w.engine.plays().empty());
}

TEST(FrameSounds, DetachAndDestroyEndTheHooksAndStopWhatPlays) {
    FrameSoundWorld w;
    quorbit::attachFrameSounds(w.env, w.sounds);
    auto clip = w.effects();
    clip->gotoAndStop(std::string("button"));
    ASSERT_EQ(w.sounds.playing(), 1u);
    quorbit::detachFrameSounds(w.env);
    w.sounds.destroy();
    EXPECT_FALSE(w.env.frameSound);
    EXPECT_EQ(w.engine.activeChannels(), 0u);
    clip->gotoAndStop(1);
    clip->gotoAndStop(std::string("button"));
    EXPECT_EQ(w.engine.plays().size(), 1u);
}

TEST(FrameSounds, UnloadingADocumentStopsOnlyTheSoundsItsClipsStarted) {
    FrameSoundWorld w;
    quorbit::attachFrameSounds(w.env, w.sounds);
    auto doc = std::make_shared<Clip>(w.env);
    w.stage.addChild(doc);
    auto inside = w.effects(); // on the stage, then moved into the document
    doc->addChild(inside);
    auto outside = w.effects();
    inside->gotoAndStop(std::string("button"));
    outside->gotoAndStop(std::string("button"));
    w.sounds.play("5000"); // by name from code: belongs to no clip
    ASSERT_EQ(w.sounds.playing(), 3u);
    ASSERT_TRUE(w.env.stopFrameSounds);
    w.env.stopFrameSounds(*doc);
    EXPECT_EQ(w.sounds.playing(), 2u);
    EXPECT_EQ(w.engine.activeChannels(), 2u);
    w.env.stopFrameSounds(*doc); // again: nothing more
    EXPECT_EQ(w.sounds.playing(), 2u);
    quorbit::detachFrameSounds(w.env);
    EXPECT_FALSE(w.env.stopFrameSounds);
}

TEST(FrameSounds, UnloadingADocumentStopsOnlyTheSoundsOfItsClips) {
    FrameSoundWorld w;
    quorbit::attachFrameSounds(w.env, w.sounds);
    auto first = w.effects();
    auto second = w.add("effects");
    second->stop();
    first->gotoAndStop(std::string("button"));
    second->gotoAndStop(std::string("button"));
    w.sounds.play("900"); // played directly, by no clip
    ASSERT_EQ(w.sounds.playing(), 3u);
    w.env.stopFrameSounds(*first);
    EXPECT_EQ(w.sounds.playing(), 2u);
    w.env.stopFrameSounds(*std::make_shared<Clip>(w.env)); // a clip that started nothing
    EXPECT_EQ(w.sounds.playing(), 2u);
    w.sounds.stopSoundsOf([](const void*) { return true; }); // every clip's sound
    EXPECT_EQ(w.sounds.playing(), 1u);
    EXPECT_EQ(w.engine.activeChannels(), 1u);
    w.rt.advance(1000);
    EXPECT_EQ(w.sounds.playing(), 0u);
}
