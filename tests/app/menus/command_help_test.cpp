// The command help overlay on small documents of its own: the flies, the start of the movie
// once both the fly-in and the load are done, the voice and the completing label in either order,
// the exit button, keep-open, replacement, tear-down, the frame rates, and the ways it never
// waits for something that cannot come.
#include <gtest/gtest.h>

#include "app/menus/commandsHelp.h"
#include "menus_fixture.h"
#include "platform/display/Easing.h"
#include "platform/timeline/Shape.h"

using namespace quorbit;
using namespace menutest;

namespace {

const char* kOverlay = R"(<?xml version="1.0"?><scrdoc version="1"><library>
<shape class="box"><rect x="0" y="0" w="480" h="320" fill="#ffffff"/></shape>
<shape class="dot"><rect x="0" y="0" w="40" h="40" fill="#ff0000"/></shape>
<clip class="holder" frames="1"/>
<clip class="exitClip" frames="3"><label frame="1" name="up"/><label frame="2" name="down"/>
<layer><key frame="1"><place id="d" symbol="dot"/></key></layer></clip>
</library><root frames="1">
<layer><key frame="1"><place id="b" symbol="box"/><place id="h" name="childMC" symbol="holder" x="120" y="80"/>
<place id="a" name="areaMC" symbol="holder"/><place id="e" name="exitbutton" symbol="exitClip" x="420" y="20"/></key></layer>
</root></scrdoc>)";

// A help movie of 24 frames: the voice label on frame 3 (when given), the end on frame 12.
std::string movie(const std::string& voice) {
    std::string labels;
    if (!voice.empty()) labels += "<label frame=\"3\" name=\"v_custom:playAudioEvent(" + voice + ")\"/>";
    labels += "<label frame=\"12\" name=\"done_custom:helpCompleted()\"/><action frame=\"12\" do=\"stop\"/>";
    return R"(<?xml version="1.0"?><scrdoc version="1"><library><shape class="art"><rect x="0" y="0" w="480" h="320" fill="#00ff00"/></shape></library><root frames="24">)" +
           labels + R"(<layer><key frame="1"><place id="a" symbol="art"/></key></layer></root></scrdoc>)";
}

struct Help : MenuWorld {
    std::unique_ptr<commandsHelp> help;
    std::unique_ptr<audioXML> voices;
    int done = 0, other = 0;

    void SetUp() override {
        writeApp("assets/commandsHelp.scrdoc", kOverlay);
        writeApp("assets/helpshort.scrdoc", movie("short"));
        writeApp("assets/helplong.scrdoc", movie("long"));
        writeApp("assets/helpsilent.scrdoc", movie(""));
        writeApp("assets/helpnovoice.scrdoc", movie("noSuchVoice"));
        voices = player({{"short", "shortvoice", 300}, {"long", "longvoice", 3000}, {"other", "othervoice", 5000}});
        stage.setFrameRate(60);
        help = std::make_unique<commandsHelp>(*menus, loader);
        help->voices = [this] { return voices.get(); };
        help->loadScrdoc(commandsHelp::kDocument);
        advance(1);
        ASSERT_NE(help->thismc, nullptr);
        // The shell checks the overlay's labels on every frame.
        rt.frames().enterFrame.add(this, [this] {
            if (help) help->checkLabel();
        });
    }
    void TearDown() override {
        rt.frames().enterFrame.remove(this);
        if (help) help->destroy();
        voices->destroy();
        advance(1);
    }
    void writeApp(const std::string& rel, const std::string& text) { std::ofstream(folders->appDir() / rel) << text; }
    void show(const std::string& name, bool keepOpen = false) {
        help->showHelp(
            "assets/help" + name + ".scrdoc", true, [this] { ++done; }, keepOpen);
    }
    Clip* movieRoot() { return help->childloader() ? help->childloader()->thismc.get() : nullptr; }
    bool shown() const { return help->thismc->parent() == loader.get(); }
    void pressExit() { tap(help->thismc->childByName("exitbutton").get()); }
};

} // namespace

TEST_F(Help, TheFliesInAndOut) {
    show("short");
    const double W = 1280, H = 800;
    Clip& r = *help->thismc;
    tweenhelpdialog& fly = *help->thetweenhelpdialog();
    EXPECT_DOUBLE_EQ(r.scaleX(), 0.1);
    EXPECT_DOUBLE_EQ(r.x(), 0.9 * H); // x goes with the height, y with the width
    EXPECT_DOUBLE_EQ(r.y(), 0.98 * W);
    EXPECT_EQ(help->backdrop()->parent(), loader.get());
    EXPECT_DOUBLE_EQ(stage.frameRate(), 24);
    // Frames come every 41.7 ms at 24 per second: values are checked within a frame's reach.
    advance(500);
    auto between = [](double v, double a, double b) {
        return v >= std::min(a, b) - 1e-9 && v <= std::max(a, b) + 1e-9;
    };
    const double at = [&] { return 0.1 + (fly.homeScaleX - 0.1); }();
    EXPECT_TRUE(between(r.scaleX(), 0.1 + (at - 0.1) * plat::ease(plat::Ease::BounceOut, 0.45),
                        0.1 + (at - 0.1) * plat::ease(plat::Ease::BounceOut, 0.5)))
        << r.scaleX();
    advance(560);
    EXPECT_DOUBLE_EQ(r.scaleX(), fly.homeScaleX);
    EXPECT_DOUBLE_EQ(r.x(), fly.homeX);
    EXPECT_DOUBLE_EQ(r.y(), fly.homeY);
    EXPECT_DOUBLE_EQ(fly.homeScaleX, 2.5);
    // The voice (300 ms from frame 3) ends the help: 50 ms, then 0.5 s of quintic ease-in.
    double flyOutAt = -1;
    for (int i = 0; i < 100 && flyOutAt < 0; ++i) {
        advance(10);
        if (fly.flying()) flyOutAt = clock.nowMs();
    }
    ASSERT_GT(flyOutAt, 0);
    advance(250);
    EXPECT_LT(r.scaleX(), fly.homeScaleX);
    EXPECT_EQ(done, 0);
    advance(300);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(help->backdrop()->parent(), nullptr);
    EXPECT_DOUBLE_EQ(stage.frameRate(), 60);
}

TEST_F(Help, TheMovieStartsWhenBothTheFlyInAndTheLoadAreDone) {
    show("silent");
    advance(1);
    ASSERT_NE(movieRoot(), nullptr); // loaded
    EXPECT_DOUBLE_EQ(movieRoot()->scaleX(), 0.5);
    EXPECT_FALSE(movieRoot()->isPlaying());
    advance(900);
    EXPECT_FALSE(movieRoot()->isPlaying());
    advance(150);
    EXPECT_TRUE(movieRoot()->isPlaying());
}

TEST_F(Help, VoiceAndCompletingLabelInEitherOrder) {
    struct Case {
        const char* movie;
        double closedBy; // ms after the fly-in
    } cases[] = {
        // the voice starts on frame 3 (83 ms in), the completing label stands on frame 12 (458 ms)
        {"short", 83 + 300 + 50 + 500}, // the voice ends first: the movie stops then
        {"long", 83 + 3000 + 50 + 500}, // the label first: the fly-out waits for the voice
        {"silent", 458 + 50 + 500}, // no voice: the label ends it
    };
    for (const Case& c : cases) {
        done = 0;
        show(c.movie);
        advance(1050); // the fly-in, to its frame
        advance(c.closedBy - 150);
        EXPECT_EQ(done, 0) << c.movie;
        EXPECT_TRUE(shown()) << c.movie;
        advance(300);
        EXPECT_EQ(done, 1) << c.movie;
        EXPECT_FALSE(shown()) << c.movie;
        advance(2000);
        EXPECT_EQ(done, 1) << c.movie;
    }
}

TEST_F(Help, AVoiceThatCannotPlayOrIsCutOffCountsAsEnded) {
    show("novoice");
    advance(1010 + 500 + 600);
    EXPECT_EQ(done, 1);
    // Another voice cuts the help's line: the help does not wait for an end that will not come.
    show("long");
    advance(1010 + 200);
    voices->playSound("other", audioXML::voiceOver);
    advance(500 + 600);
    EXPECT_EQ(done, 2);
}

TEST_F(Help, ExitDuringTheFlyInOrBeforeTheMovieLoads) {
    show("long");
    advance(300);
    pressExit();
    advance(30);
    EXPECT_EQ(done, 0);
    advance(600);
    EXPECT_EQ(done, 1);
    // The fly-in did not run on after the fly-out took over.
    EXPECT_EQ(stage.tweens().size(), 0u);
    EXPECT_EQ(voices->channelOf(audioXML::voiceOver), plat::kNoChannel);
    // A movie that does not load: the exit button still ends the help, once.
    help->showHelp("assets/helpmissing.scrdoc", true, [this] { ++other; });
    advance(1100);
    EXPECT_TRUE(shown());
    pressExit();
    advance(700);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(Help, KeepOpenWaitsForTheExitButton) {
    show("short", true);
    advance(1010 + 300 + 600);
    EXPECT_TRUE(shown());
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(movieRoot()->isPlaying());
    pressExit();
    advance(700);
    EXPECT_EQ(done, 1);
}

TEST_F(Help, ANewHelpReplacesTheRunningOneAndDestroyCallsNothing) {
    show("long");
    advance(1200);
    help->showHelp("assets/helpshort.scrdoc", true, [this] { ++other; });
    advance(1100 + 400 + 700);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(other, 1);
    show("long");
    advance(1200);
    help->destroy();
    advance(5000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(loader->numChildren(), 0);
    EXPECT_DOUBLE_EQ(stage.frameRate(), 60);
}

TEST_F(Help, AHelpAskedForEarlyShowsOnceTheOverlayHasLoaded) {
    help->destroy();
    help = std::make_unique<commandsHelp>(*menus, loader);
    help->voices = [this] { return voices.get(); };
    help->loadScrdoc(commandsHelp::kDocument);
    show("short");
    advance(1);
    EXPECT_TRUE(shown());
    advance(1100 + 400 + 700);
    EXPECT_EQ(done, 1);
    // An overlay whose document cannot be read completes every help at once.
    help->destroy();
    help = std::make_unique<commandsHelp>(*menus, loader);
    help->loadScrdoc("assets/nosuchoverlay.scrdoc");
    show("short");
    advance(5);
    EXPECT_EQ(done, 2);
    show("short");
    advance(5);
    EXPECT_EQ(done, 3);
}
