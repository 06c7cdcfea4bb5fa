// Touch phases, binding, bubbling, multi-touch and buttons.
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"
#include "platform/stage2d/Button.h"
#include "platform/stage2d/Quad.h"

using namespace s2t;

namespace {

// Flat copy of one touch as the pad's listener saw it. x and y are in the pad's own coordinates,
// so the tests can check them after the event is over.
struct Seen {
    TouchPhase phase;
    int id;
    bool cancelled;
    double x, y;
};

// Scaled by half at (50, 50), the 100 x 100 pad covers 50 to 100 on both stage axes: (60, 60) and
// (70, 70) hit it, (300, 300) misses. The listener adds one row per touch it finds on the pad, so
// the size of seen tells how many touches were delivered.
struct TouchFixture : StageFixture {
    std::shared_ptr<Quad> pad = make<Quad>(100, 100);
    std::vector<Seen> seen;
    TouchFixture() {
        pad->setPosition(50, 50);
        pad->setScale(0.5); // 50 x 50 on the stage
        stage->addChild(pad);
        pad->touch.add(nullptr, [this](TouchEvent& e) {
            for (const Touch* t : e.getTouches(*pad)) {
                const plat::Point l = t->getLocation(*pad);
                seen.push_back({t->phase, t->id, t->cancelled, l.x, l.y});
            }
        });
    }
};

TEST(Touch, PhasesStayBoundToTheTargetWithLocalPositions) {
    TouchFixture f;
    f.stage->injectTouch(0, TouchPhase::Began, 60, 60);
    f.stage->injectTouch(0, TouchPhase::Moved, 300, 300); // far outside: still bound
    f.stage->injectTouch(0, TouchPhase::Ended, 300, 300);
    ASSERT_EQ(f.seen.size(), 3u);
    EXPECT_EQ(f.seen[0].phase, TouchPhase::Began);
    EXPECT_NEAR(f.seen[0].x, 20, 1e-9); // (60-50)/0.5
    EXPECT_EQ(f.seen[1].phase, TouchPhase::Moved);
    // (300-50)/0.5 = 500: a bound touch is still converted to the pad's coordinates, although the
    // pad ends at 100.
    EXPECT_NEAR(f.seen[1].x, 500, 1e-9);
    EXPECT_EQ(f.seen[2].phase, TouchPhase::Ended);
    EXPECT_FALSE(f.seen[2].cancelled);
    EXPECT_EQ(f.stage->activeTouches(), 0);
}

TEST(Touch, CancelledEndAndIdsOfSeveralFingers) {
    TouchFixture f;
    f.stage->injectTouch(3, TouchPhase::Began, 60, 60);
    f.stage->injectTouch(7, TouchPhase::Began, 70, 70);
    EXPECT_EQ(f.stage->activeTouches(), 2);
    f.stage->injectTouch(7, TouchPhase::Ended, 70, 70, true);
    // Three injections give three rows: an event for finger 7 does not list finger 3 again, even
    // though that finger is still down.
    ASSERT_EQ(f.seen.size(), 3u);
    EXPECT_EQ(f.seen[2].id, 7);
    EXPECT_TRUE(f.seen[2].cancelled);
    // Moves and ends of unknown touches go nowhere.
    f.stage->injectTouch(9, TouchPhase::Ended, 60, 60);
    EXPECT_EQ(f.seen.size(), 3u);
}

TEST(Touch, SingleTouchModeIgnoresSecondFinger) {
    TouchFixture f;
    f.stage->setMultitouchEnabled(false);
    f.stage->injectTouch(1, TouchPhase::Began, 60, 60);
    f.stage->injectTouch(2, TouchPhase::Began, 70, 70);
    // Both points lie on the pad, so the lack of a second row comes from the single-touch mode and
    // not from a miss.
    EXPECT_EQ(f.seen.size(), 1u);
}

TEST(Touch, EventsBubbleToAncestorsAndCanBeStopped) {
    StageFixture f;
    auto box = make<Sprite>();
    auto q = make<Quad>(10, 10);
    box->addChild(q);
    f.stage->addChild(box);
    int atBox = 0, atStage = 0;
    box->touch.add(nullptr, [&](TouchEvent& e) {
        ++atBox;
        // The touch lands on the quad, yet the box counts as touched because it is an ancestor of
        // the target.
        EXPECT_TRUE(e.interactsWith(*box));
        e.stopPropagation();
    });
    f.stage->touch.add(nullptr, [&](TouchEvent&) { ++atStage; });
    f.stage->injectTouch(0, TouchPhase::Began, 5, 5);
    EXPECT_EQ(atBox, 1);
    // The stage is the box's parent, so its listener would have run next had the box not stopped
    // the event.
    EXPECT_EQ(atStage, 0);
}

TEST(Touch, HoverSendsRollOutToTheObjectLeft) {
    TouchFixture f;
    f.stage->injectTouch(0, TouchPhase::Hover, 60, 60);
    ASSERT_EQ(f.seen.size(), 1u);
    EXPECT_EQ(f.seen[0].phase, TouchPhase::Hover);
    int outs = 0;
    // Added after the first hover, so it counts just the move off the pad. That event reaches the
    // pad with no touch on it: getTouch gives null here, while the fixture's listener finds
    // nothing to record.
    f.pad->touch.add(&f, [&](TouchEvent& e) {
        if (!e.getTouch(*f.pad)) ++outs;
    });
    f.stage->injectTouch(0, TouchPhase::Hover, 300, 300);
    EXPECT_EQ(outs, 1);
}

TEST(Touch, StoppedStageTakesNoTouches) {
    TouchFixture f;
    f.stage->stop();
    f.stage->injectTouch(0, TouchPhase::Began, 60, 60);
    EXPECT_TRUE(f.seen.empty());
}

TEST(Touch, StoppingEndsEveryTouchAsCancelledAndTheIdsArePressableAgain) {
    TouchFixture f;
    f.stage->injectTouch(0, TouchPhase::Began, 60, 60);
    f.stage->injectTouch(4, TouchPhase::Began, 70, 70);
    f.stage->stop();
    ASSERT_EQ(f.seen.size(), 4u);
    // Rows 0 and 1 are the two presses, rows 2 and 3 the ends made by stop(). The ids are not
    // compared, so the order in which the two fingers end is left open.
    for (std::size_t i : {2u, 3u}) {
        EXPECT_EQ(f.seen[i].phase, TouchPhase::Ended);
        EXPECT_TRUE(f.seen[i].cancelled);
    }
    EXPECT_EQ(f.stage->activeTouches(), 0);
    f.stage->stop(); // already stopped: nothing more
    EXPECT_EQ(f.seen.size(), 4u);
    f.stage->start();
    f.stage->injectTouch(0, TouchPhase::Began, 60, 60);
    // Id 0 was down when the stage stopped. A fresh Began row shows that its old binding did not
    // survive the stop.
    ASSERT_EQ(f.seen.size(), 5u);
    EXPECT_EQ(f.seen[4].phase, TouchPhase::Began);
}

// The button is 40 x 20 at the stage origin, so (10, 10) is on it and (200, 200) is off it. The
// count has to stay at 1 after the first full press, through the drag-off, the cancelled end and
// the disabled press.
TEST(Button, TriggersOnlyWhenReleasedOverItAndNotWhenDisabled) {
    StageFixture f;
    auto up = solid(40, 20), down = solid(40, 20);
    auto b = make<Button>(up, "", down);
    f.stage->addChild(b);
    int triggered = 0;
    b->triggered.add(nullptr, [&] { ++triggered; });

    f.stage->injectTouch(0, TouchPhase::Began, 10, 10);
    EXPECT_EQ(b->state(), ButtonState::Down);
    f.stage->injectTouch(0, TouchPhase::Ended, 10, 10);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(b->state(), ButtonState::Up);

    f.stage->injectTouch(0, TouchPhase::Began, 10, 10);
    f.stage->injectTouch(0, TouchPhase::Moved, 200, 200);
    // Dragging off returns the button to Up while the finger is still held, and the release out
    // there then adds no trigger.
    EXPECT_EQ(b->state(), ButtonState::Up);
    f.stage->injectTouch(0, TouchPhase::Ended, 200, 200);
    EXPECT_EQ(triggered, 1);

    f.stage->injectTouch(0, TouchPhase::Began, 10, 10);
    f.stage->injectTouch(0, TouchPhase::Ended, 10, 10, true); // cancelled
    EXPECT_EQ(triggered, 1);

    b->setEnabled(false);
    EXPECT_EQ(b->state(), ButtonState::Disabled);
    f.stage->injectTouch(0, TouchPhase::Began, 10, 10);
    f.stage->injectTouch(0, TouchPhase::Ended, 10, 10);
    EXPECT_EQ(triggered, 1);
}

} // namespace
