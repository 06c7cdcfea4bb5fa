// The version-info tap sequence, the corner buttons' two-step rule, the exit dialog's key rule,
// the update result table, the wait for the content loaders and the logo fit.
#include <gtest/gtest.h>

#include "app/shell/cornerButtonRule.h"
#include "app/shell/logoFit.h"
#include "app/shell/updateHandOff.h"
#include "app/menus/versionInfoTaps.h"
#include "platform/runtime/Runtime.h"

using namespace quorbit;

namespace {
// clock comes before rt because members are built in the order they are declared, and rt is built
// from it. Time moves only when a test calls rt.advance, so the limits below can be checked to the
// millisecond.
struct Loop : ::testing::Test {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
};

// underWay holds the last value the sequence reported and switches counts the completed sequences.
// Both are declared before taps, whose callbacks write to them.
struct Taps : Loop {
    int switches = 0;
    bool underWay = false;
    versionInfoTaps taps{rt.loop(), [this](bool on) { underWay = on; }, [this] { ++switches; }};
    // The gap also follows the last press, so press({"item1", "item2"}) with the default gap ends
    // 200 ms after the first press.
    void press(std::initializer_list<const char*> names, double gapMs = 100) {
        for (const char* n : names) {
            taps.press(n);
            rt.advance(gapMs);
        }
    }
};
} // namespace

TEST_F(Taps, SequenceTable) {
    struct Case {
        const char* what;
        std::vector<const char*> presses;
        double gapMs;
        int switches;
    };
    // With a gap of 3000 ms the presses fall at 0, 3000 and 6000, and by the third one the window
    // has run out. Pressing item1 twice still counts because the second press is a new first step,
    // while a repeated item2 is a wrong step, so the item3 after it finds the sequence back at its
    // start.
    const Case cases[] = {
        {"in order within the window", {"item1", "item2", "item3"}, 100, 1},
        {"third press after 6 s", {"item1", "item2", "item3"}, 3000, 0},
        {"skipping item2", {"item1", "item3"}, 100, 0},
        {"item2 alone", {"item2", "item3"}, 100, 0},
        {"item1 twice restarts the window", {"item1", "item1", "item2", "item3"}, 100, 1},
        {"a press elsewhere in the middle", {"item1", "button", "item2", "item3"}, 100, 0},
        {"item2 twice", {"item1", "item2", "item2", "item3"}, 100, 0},
    };
    for (const auto& c : cases) {
        switches = 0;
        for (const char* n : c.presses) {
            taps.press(n);
            rt.advance(c.gapMs);
        }
        // One taps object serves all the rows. Waiting out the window and then checking the step,
        // the hotspots and the timer shows that each row hands the next one a sequence at step 1.
        rt.advance(6000);
        EXPECT_EQ(switches, c.switches) << c.what;
        EXPECT_EQ(taps.expectedStep(), 1) << c.what;
        EXPECT_FALSE(underWay) << c.what << ": only item1 shows again";
        EXPECT_FALSE(taps.windowPending()) << c.what;
    }
}

TEST_F(Taps, WhichPressesAreTakenAndHotspotsShown) {
    EXPECT_TRUE(taps.press("item1"));
    EXPECT_TRUE(underWay);
    EXPECT_TRUE(taps.press("item2"));
    EXPECT_TRUE(underWay);
    EXPECT_EQ(taps.expectedStep(), 3);
    EXPECT_FALSE(taps.press("mcPlay")); // passed on to its other listeners
    EXPECT_FALSE(underWay);
    // The press of mcPlay has put the sequence back to step 1, so item3 is out of turn here. It is
    // still taken: the return value tells whether the press belongs to the sequence, not whether
    // it moved it forward.
    EXPECT_TRUE(taps.press("item3")); // wrong step: taken, starts over
    EXPECT_EQ(switches, 0);
}

TEST_F(Taps, TheWindowFiresOnceAndNotAfterDestroy) {
    press({"item1", "item2", "item3"});
    EXPECT_EQ(switches, 1);
    rt.advance(10000);
    EXPECT_EQ(switches, 1);
    taps.press("item1");
    taps.press("item2");
    // Two presses leave a window running, so destroy has a live timer to cancel. The count of
    // pending timers covers the whole loop, not just this object.
    taps.destroy();
    EXPECT_FALSE(taps.windowPending());
    EXPECT_EQ(rt.loop().pendingTimers(), 0u);
}

namespace {
// A clip with no timeline: nothing moves its frame but playFrom, rest and the tests themselves.
// The log keeps the order of the calls the rule makes, and setShown stays out of it.
struct FakeClip : ruleClip {
    int frame = 1;
    bool playing = false, shown = true;
    std::vector<std::string> log;
    int currentFrame() const override { return frame; }
    void playOn() override {
        playing = true;
        log.push_back("playOn");
    }
    void playFrom(int f) override {
        frame = f;
        playing = true;
        log.push_back("playFrom" + std::to_string(f));
    }
    void stopHere() override {
        playing = false;
        log.push_back("stop");
    }
    void rest() override {
        frame = 1;
        playing = false;
        log.push_back("rest");
    }
    void setShown(bool s) override { shown = s; }
};

// The callbacks only record. events shows that the report comes before the action, which a plain
// count could not.
struct Corner : Loop {
    FakeClip clip;
    int actions = 0;
    std::vector<std::string> events; // the analytics report and the action, in their order
    cornerButtonRule button{rt.loop(), clip,
                            [this] {
                                ++actions;
                                events.push_back("action");
                            },
                            [this] { events.push_back("reported"); }};
    // The clip's own timeline: playing moves it off frame 1.
    void tap() {
        button.release();
        // playOn in the fake leaves the frame alone, so the tap moves it from 1 to 2 as a running
        // timeline would. Without this the clip would still stand on its closed frame at the
        // second tap.
        if (clip.playing && clip.frame == 1) clip.frame = 2;
    }
    void closeAgain() {
        clip.frame = 1;
        clip.playing = false;
    } // the closing part's label
};
} // namespace

TEST_F(Corner, TapsBeforeTheEnablingDelayDoNothing) {
    button.placed();
    tap();
    tap();
    // 499 ms and then 1 ms more pin the delay to 500 ms counted from placed(). The three early
    // taps are dropped, not queued: the clip gets no call at all.
    rt.advance(499);
    tap();
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(clip.log.empty());
    rt.advance(1);
    EXPECT_TRUE(button.enabled());
}

TEST_F(Corner, SecondTapActsOnceOpenedOrOpening) {
    button.placed();
    rt.advance(500);
    tap(); // opens
    EXPECT_EQ(clip.frame, 2);
    EXPECT_TRUE(events.empty()) << "an opening tap neither acts nor is reported";
    tap(); // while opening: the confirming tap
    EXPECT_EQ(events, (std::vector<std::string>{"reported", "action"}));
    EXPECT_EQ(clip.frame, 1);
    EXPECT_FALSE(clip.playing);
    // The action has been used up by now. The button still opens and closes on further taps, but
    // events stays at its two entries.
    tap();
    tap(); // opens and closes, never acts again
    EXPECT_EQ(events, (std::vector<std::string>{"reported", "action"}));
    EXPECT_FALSE(button.actionHeld());
}

TEST_F(Corner, AnOpenedButtonClosesByItselfAndThenOnlyOpens) {
    button.placed();
    rt.advance(500);
    tap();
    rt.advance(300);
    // The end of the opening starts the two seconds again. The tap came at 500 ms and the opening
    // ended at 800, so the closing is due at 2800; a timer still counting from the tap would have
    // fired at 2500 and failed the check at 2799.
    button.animationCompleted();
    EXPECT_TRUE(button.b_isOpened);
    clip.playing = false; // stopped on its open frame
    rt.advance(1999);
    EXPECT_FALSE(clip.playing);
    rt.advance(1);
    EXPECT_TRUE(clip.playing) << "the close timer plays the closing";
    closeAgain();
    tap();
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(clip.frame, 2);
}

TEST_F(Corner, WithoutAnOpeningEndTheTimerClosesTwoSecondsAfterTheTap) {
    button.placed();
    rt.advance(500);
    tap();
    // Clearing the log drops the entry made by the opening, so the single playOn left must be the
    // timer's.
    clip.log.clear();
    rt.advance(2000);
    EXPECT_EQ(clip.log, std::vector<std::string>{"playOn"});
}

TEST_F(Corner, DestroyCancelsTimersAndTheAction) {
    button.placed();
    rt.advance(500);
    tap();
    button.destroy();
    EXPECT_EQ(rt.loop().pendingTimers(), 0u);
    // The clip is open and playing, so without destroy this tap would have been the confirming
    // one.
    tap();
    EXPECT_EQ(actions, 0);
}

TEST(ExitDialogRule, ShowsConfirmsAndShowsAgain) {
    FakeClip clip;
    clip.shown = false;
    int confirmed = 0;
    exitDialogRule dialog{clip, [&] { ++confirmed; }};
    dialog.playAnimation();
    EXPECT_TRUE(clip.shown);
    EXPECT_EQ(clip.frame, 2);
    EXPECT_EQ(confirmed, 0);
    // The second call comes while the clip still plays, and that alone makes it a confirmation:
    // the dialog stops and the callback runs once.
    dialog.playAnimation(); // while it plays
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(clip.playing);

    FakeClip again;
    exitDialogRule second{again, [&] { ++confirmed; }};
    second.playAnimation();
    again.frame = 30;
    // Playing out without a second call rewinds and hides the dialog, so the next call shows it
    // afresh instead of confirming. confirmed is shared by both dialogs and still holds the 1 from
    // the first.
    second.animationCompleted(); // played out
    EXPECT_EQ(again.frame, 1);
    EXPECT_FALSE(again.shown);
    second.playAnimation();
    EXPECT_EQ(again.frame, 2);
    EXPECT_EQ(confirmed, 1);
}

TEST(UpdateResult, CodeTable) {
    struct Case {
        int code;
        double now, before;
        const char* alert;
        bool success;
    };
    // Success takes code 0 or 1 and a now greater than before: 3 against 2 succeeds, 2 against 2
    // does not. Code 2 fails even at 3 against 1. Code 10 and the codes without a meaning here, 7
    // and -1, give neither an alert nor success.
    const Case cases[] = {
        {0, 3, 2, nullptr, true},
        {0, 2, 2, nullptr, false},
        {1, 3, 1, nullptr, true},
        {1, 1, 1, nullptr, false},
        {2, 3, 1, "accesserror", false},
        {3, 1, 1, "incompleteerror", false},
        {4, 1, 1, "internetunreachable", false},
        {5, 1, 1, "notenoughspace", false},
        {6, 1, 1, "internettimedout", false},
        {10, 3, 1, nullptr, false},
        {7, 1, 1, nullptr, false},
        {-1, 3, 1, nullptr, false},
    };
    for (const auto& c : cases) {
        const auto r = updateResult::forCode(c.code, c.now, c.before);
        EXPECT_EQ(r.alertId.has_value(), c.alert != nullptr) << c.code;
        // The check above does not stop the test on failure, so the alert is read only when there
        // is one.
        if (c.alert && r.alertId) {
            EXPECT_EQ(*r.alertId, c.alert) << c.code;
        }
        EXPECT_EQ(r.updateSuccess, c.success) << c.code;
    }
}

namespace {
// The wait asks for the conditions through a callback, so a test changes now and the next frame
// sees it. The last argument is the deadline, 10 seconds after start.
struct Wait : Loop {
    contentLoadersWait::conditions now;
    std::vector<bool> results;
    contentLoadersWait wait{rt.loop(), rt.frames(), [this] { return now; },
                            [this](bool met) { results.push_back(met); }, std::chrono::seconds(10)};
};
} // namespace

TEST_F(Wait, EndsOnTheFrameAllFourHold) {
    wait.start();
    // The third flag is met when it is false, unlike the others. The first row therefore fails on
    // flags two, three and four, and the last row only on the fourth, which the test sets next.
    const contentLoadersWait::conditions steps[] = {
        {true, false, true, false}, {true, true, true, false}, {true, true, false, false}};
    for (const auto& s : steps) {
        now = s;
        rt.advance(200);
        EXPECT_TRUE(results.empty());
        EXPECT_FALSE(now.missing().empty());
    }
    now.tipsTextAccepted = true;
    EXPECT_TRUE(now.missing().empty());
    rt.advance(200);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(wait.waiting());
    // 20 seconds pass the deadline, so a timer left behind by the finished wait would add a second
    // result here.
    rt.advance(20000);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(Wait, ALoaderThatNeverAnswersEndsAtTheDeadlineOnce) {
    now = {true, true, false, false};
    wait.start();
    rt.advance(9999);
    EXPECT_TRUE(results.empty());
    rt.advance(1);
    EXPECT_EQ(results, std::vector<bool>{false});
    // The condition is met one step too late. The result given at the deadline stands and no
    // second one follows.
    now.tipsTextAccepted = true;
    rt.advance(1000);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(Wait, RestartingWaitsAgainAndStopSilences) {
    now = {true, true, false, true};
    wait.start();
    rt.advance(100);
    // The first wait has already reported by now. The same object can be started again and reports
    // once for each start, hence two results.
    wait.start();
    rt.advance(100);
    EXPECT_EQ(results.size(), 2u);
    now.alertsLoading = true;
    wait.start();
    // stop must silence both ways of ending: the frame check and the deadline, which the 20
    // seconds would otherwise reach with a false.
    wait.stop();
    rt.advance(20000);
    EXPECT_EQ(results.size(), 2u);
}

TEST(LogoFit, LetterboxTable) {
    struct Case {
        double w, h, scale, x, y;
    };
    // The scale is the smaller of the two ratios and the spare space is halved. For 800 by 480
    // these are 1.67 and 1.5, so the logo is 720 wide and x is (800 - 720) / 2 = 40. The last row
    // gives the same result as a stage of 960 by 640: fractions of a pixel affect neither scale
    // nor offsets.
    const Case cases[] = {
        {800, 480, 1.5, 40, 0},  {480, 320, 1, 0, 0},     {480, 400, 1, 0, 40},
        {1280, 800, 2.5, 40, 0}, {960.7, 640.9, 2, 0, 0},
    };
    for (const auto& c : cases) {
        const auto f = logoFit::forStage(c.w, c.h, 480, 320);
        EXPECT_DOUBLE_EQ(f.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(f.x, c.x) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(f.y, c.y) << c.w << "x" << c.h;
    }
}
