// The clip button: its state table under pointer input, the click order, captions, and the
// return button's timers on the virtual clock.
#include <gtest/gtest.h>

#include "app/common/gbutton.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/TextField.h"
#include "platform/timeline/scrdoc/DocumentReader.h"
#include "screen_fixture.h"

using namespace quorbit;
using namespace screentest;
using plat::PointerPhase;
using plat::timeline::Clip;

namespace {

// A document whose root holds one button clip at (100,100), 40x40, with the given labels and two
// caption fields.
std::string buttonDocument(const std::string& name, const Labels& labels) {
    // The face makes the button cover 100 to 140 both ways on the stage. Name and labels are
    // inserted unescaped. The fields start with the text "authored", so a test can tell when the
    // button has blanked them.
    return "<scrdoc version=\"1\"><library>\n"
           "<shape class=\"face\"><rect w=\"40\" h=\"40\" fill=\"#ff0000\"/></shape>\n"
           "<text class=\"cap\" width=\"40\" height=\"20\" html=\"true\">authored</text>\n"
           "<clip class=\"btn\" frames=\"3\">\n" +
           labelsXml(labels) +
           "<action frame=\"1\" do=\"stop\"/>\n"
           "<layer><key frame=\"1\"><place id=\"f\" symbol=\"face\"/></key></layer>\n"
           "<layer><key frame=\"1\"><place id=\"t\" name=\"theTextBox\" symbol=\"cap\"/>"
           "<place id=\"u\" name=\"theTextBox2\" symbol=\"cap\" y=\"20\"/></key></layer>\n"
           "</clip></library>\n"
           "<root frames=\"1\"><layer><key frame=\"1\"><place id=\"b\" name=\"" +
           name + "\" symbol=\"btn\" x=\"100\" y=\"100\"/></key></layer></root></scrdoc>";
}

// Tests read the button's state from the frame number: 1 is up, 2 is down, 3 is disabled.
const Labels kAllFrames = {{1, "up"}, {2, "down"}, {3, "disable"}};

// Acts as the button's controller as well as its surroundings. Sound, idle timer and callback all
// write to one log, so a test can check their order and not just that they happened.
struct ButtonWorld : ScreenWorld, gbuttonController {
    std::vector<std::string> log;
    std::shared_ptr<Clip> root, clip;
    std::unique_ptr<gbutton> button;
    std::function<void(gbutton&)> onClick;
    bool exited = false;

    explicit ButtonWorld(const Labels& labels = kAllFrames, const std::string& name = "butPlay") {
        // The hooks must be in place before the button is made, because its constructor already
        // makes the idle call that the first test finds in the log.
        services.shell.playSfx = [this](const std::optional<std::string>& s) {
            log.push_back("sfx:" + s.value_or("null"));
        };
        services.shell.startTimeoutFromMenus = [this](bool force) { log.push_back(force ? "idle:force" : "idle"); };
        services.shell.exitApplication = [this] { exited = true; };
        auto r = plat::scrdoc::readDocument(buttonDocument(name, labels), "b.scrdoc");
        // The ASSERT macros return from the function and cannot be used in a constructor. The
        // message is only built when the check fails, so r.error is not read after a good parse.
        EXPECT_TRUE(r.ok()) << r.error->text();
        env.library().addAll(r.document->library);
        root = env.createRoot(*r.document);
        stage.addChild(root);
        frames(1);
        clip = std::dynamic_pointer_cast<Clip>(root->childByName(name));
        button = std::make_unique<gbutton>(services, clip);
        button->setController(this);
    }
    void buttonCallBack(gbutton& b, plat::timeline::DisplayEvent&) override {
        // Logs the frame shown at the moment of the call, so "callback@2" means that the button
        // still looked pressed. onClick runs last because it may destroy the button; b must not be
        // used after it.
        log.push_back("callback@" + std::to_string(b.theMc->currentFrame()));
        if (onClick) onClick(b);
    }
    // The default point is the middle of the button.
    void at(PointerPhase ph, double x = 120, double y = 120) { pointer(stage, ph, x, y); }
    void tap() {
        at(PointerPhase::Down);
        at(PointerPhase::Up);
    }
    std::string caption(const char* box) const {
        return clip->childByNameAs<plat::timeline::TextField>(box)->htmlText();
    }
};

using Log = std::vector<std::string>;

} // namespace

// A button starts without pointer handlers; they come with addTheEvents. That is why the tap adds
// nothing to the log.
TEST(ClipButton, ConstructionRestsUpBlanksTheCaptionAndTakesNoTouchesYet) {
    ButtonWorld w;
    EXPECT_EQ(w.log, (Log{"idle"}));
    EXPECT_TRUE(w.button->isUpAvailable && w.button->isDownAvailable && w.button->isDisableAvailable);
    EXPECT_EQ(w.clip->currentFrame(), 1);
    EXPECT_EQ(w.caption("theTextBox"), "");
    EXPECT_EQ(w.caption("theTextBox2"), "");
    // With its children closed to the pointer, a press on a caption field counts as a press on the
    // button.
    EXPECT_FALSE(w.clip->mouseChildren());
    w.tap();
    EXPECT_EQ(w.log, (Log{"idle"}));
    w.button->setText("<b>Go</b>");
    EXPECT_EQ(w.caption("theTextBox"), "<b>Go</b>");
    EXPECT_EQ(w.caption("theTextBox2"), "<b>Go</b>");
}

// The controller is called before the button goes back to up. Whatever frame the callback picks is
// therefore replaced, here the disabled frame 3 by frame 1.
TEST(ClipButton, PressAndReleaseSoundsThenCallsThenShowsUp) {
    ButtonWorld w;
    w.button->addTheEvents(true);
    w.onClick = [](gbutton& b) { b.disableEnable(true); }; // overwritten by "up" right after
    w.log.clear();
    w.at(PointerPhase::Down);
    EXPECT_EQ(w.clip->currentFrame(), 2);
    EXPECT_TRUE(w.button->b_activeButton);
    // Drops whatever the press logged, so the comparison below covers the release alone.
    w.log.clear();
    w.at(PointerPhase::Up);
    EXPECT_EQ(w.log, (Log{"sfx:button", "idle:force", "callback@2"}));
    EXPECT_EQ(w.clip->currentFrame(), 1);
    EXPECT_FALSE(w.button->b_activeButton);
}

// Pointer paths and what they leave: frame shown, sound, callback.
TEST(ClipButton, StateTable) {
    // A click needs a press and a release with no roll out between them. Rolling out shows up
    // again and ends the press. Coming back shows down, but the release then neither clicks nor
    // resets the frame, which is why two rows end on frame 2.
    const struct {
        const char* what;
        std::vector<std::pair<PointerPhase, double>> path; // x (y stays 120); 300 is off the button
        int frame;
        bool clicked;
    } cases[] = {
        {"press and release", {{PointerPhase::Down, 120}, {PointerPhase::Up, 120}}, 1, true},
        {"press, roll out, release outside",
         {{PointerPhase::Down, 120}, {PointerPhase::Move, 300}, {PointerPhase::Up, 300}},
         1,
         false},
        {"press, roll out, roll back, release",
         {{PointerPhase::Down, 120}, {PointerPhase::Move, 300}, {PointerPhase::Move, 125}, {PointerPhase::Up, 125}},
         2,
         false},
        {"press outside, slide on, release",
         {{PointerPhase::Down, 300}, {PointerPhase::Move, 120}, {PointerPhase::Up, 120}},
         2,
         false},
        {"press only", {{PointerPhase::Down, 120}}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh world, because the frame and the active flag would otherwise carry
        // over from the row before.
        ButtonWorld w;
        w.button->addTheEvents(true);
        w.log.clear();
        for (const auto& [ph, x] : c.path) w.at(ph, x);
        EXPECT_EQ(w.clip->currentFrame(), c.frame);
        // Counts one entry instead of comparing the whole log, as idle entries may differ between
        // paths.
        const bool clicked = std::count(w.log.begin(), w.log.end(), "callback@2") == 1;
        EXPECT_EQ(clicked, c.clicked);
        EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "sfx:button"), c.clicked ? 1 : 0);
    }
}

// A state without a label leaves the clip on its current frame. Behaviour does not depend on the
// artwork: the first button has no disabled frame to show, yet it ignores taps once disabled.
TEST(ClipButton, MissingFramesAndDisabling) {
    ButtonWorld w({{1, "up"}});
    EXPECT_FALSE(w.button->isDownAvailable);
    w.button->addTheEvents(true);
    w.at(PointerPhase::Down);
    EXPECT_EQ(w.clip->currentFrame(), 1);
    w.at(PointerPhase::Up);
    w.button->disableEnable(true);
    EXPECT_EQ(w.clip->currentFrame(), 1);
    w.log.clear();
    w.tap();
    EXPECT_TRUE(w.log.empty());

    ButtonWorld d;
    d.button->addTheEvents(true);
    d.button->disableEnable(true);
    EXPECT_EQ(d.clip->currentFrame(), 3);
    d.log.clear();
    d.tap();
    EXPECT_TRUE(d.log.empty());
    // Enabling again brings back both the up frame and the response to taps, without another
    // addTheEvents call.
    d.button->disableEnable(false);
    EXPECT_EQ(d.clip->currentFrame(), 1);
    d.tap();
    EXPECT_EQ(std::count(d.log.begin(), d.log.end(), "callback@2"), 1);
}

// A button without a sound still calls playSfx, passing no name, which the hook logs as "null".
// Only the sound is missing; the click goes on to the controller.
TEST(ClipButton, SilentButtonStillCalls) {
    ButtonWorld w;
    w.button->setSound(std::nullopt);
    w.button->addTheEvents(true);
    w.log.clear();
    w.tap();
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "sfx:null"), 1);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "sfx:button"), 0);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "callback@2"), 1);
    // An empty name is stored as no sound at all, so later code has a single case to test for.
    w.button->setSound(std::string());
    EXPECT_FALSE(w.button->theSound.has_value());
}

TEST(ClipButton, CallbackMayDestroyTheButton) {
    ButtonWorld w;
    w.button->addTheEvents(true);
    // The button is freed while its own release handler is still running. After the callback that
    // handler would normally show up, so it has to find out first whether the button still exists.
    // The clip survives because the world shares ownership of it.
    w.onClick = [&w](gbutton&) { w.button.reset(); };
    w.tap();
    EXPECT_EQ(w.button, nullptr);
    w.tap(); // the clip no longer answers
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "callback@2"), 1);
}

// The clip's name alone makes this a return button. Times run from addTheEvents: the tap at 400 ms
// is ignored, handlers are there at 1000, the tap then is answered, and the application exits 500
// ms later, at 1500.
TEST(ClipButton, ReturnButtonTimers) {
    ButtonWorld w(kAllFrames, gbutton::kReturnButtonName);
    w.button->addTheEvents(true);
    w.rt.advance(400);
    w.log.clear();
    w.tap();
    EXPECT_TRUE(w.log.empty()); // handlers come 1000 ms after enabling
    w.rt.advance(600);
    EXPECT_TRUE(w.button->handlersAttached());
    w.tap();
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "callback@2"), 1);
    w.rt.advance(499);
    EXPECT_FALSE(w.exited);
    w.rt.advance(1);
    EXPECT_TRUE(w.exited);

    ButtonWorld d(kAllFrames, gbutton::kReturnButtonName);
    d.button->addTheEvents(true);
    d.rt.advance(1000);
    d.tap();
    // The tap has already started the exit delay. Destroying the button must stop it, or the timer
    // would fire for a button that is gone.
    d.button->destroy(); // cancels the pending exit
    d.rt.advance(1000);
    EXPECT_FALSE(d.exited);

    // Disabling within the enabling delay keeps it disabled.
    ButtonWorld e(kAllFrames, gbutton::kReturnButtonName);
    e.button->addTheEvents(true);
    e.rt.advance(300);
    // Done at 300 ms, while the enabling timer is still due at 1000. The wait runs to 2300 ms,
    // well past that point, to show that the timer does not attach the handlers after all.
    e.button->disableEnable(true);
    e.rt.advance(2000);
    EXPECT_FALSE(e.button->handlersAttached());
    e.tap();
    e.rt.advance(1000);
    EXPECT_FALSE(e.exited);
}

// Two buttons share one clip here. The world's own button never had its events added, so the
// callback in the log must come from the second one.
TEST(ClipButton, LevelSelectionButtonIsAButton) {
    ButtonWorld w;
    levelSelectionButton b(w.services, w.clip);
    b.setController(&w);
    b.addTheEvents(true);
    w.log.clear();
    w.tap();
    EXPECT_GE(std::count(w.log.begin(), w.log.end(), "callback@2"), 1);
    // Takes the second button off the shared clip while the world and its clip still exist.
    b.destroy();
}
