// The draggable leaf item: construction, numerals, the drag and its outcomes.
#include "feeding_fixture.h"

namespace {

using namespace fdt;

// Starts the level and runs it until the leaves are ready, so a test may touch items straight
// after construction. The checks inside are EXPECTs because a constructor can't use ASSERT, which
// returns from the enclosing function.
struct Items : FeedingFixture {
    explicit Items(int level = 5, int w = 480, int h = 320) : FeedingFixture(w, h, level) {
        play();
        EXPECT_TRUE(runUntil([&] { return leavesReady(); }));
    }
};

// Walks both edges of the numeral range: 1, 9 and 10 get a numeral, while 0, 11 and -1 leave
// theNumber empty. The texture name pads the number to four digits, so 9 becomes numbers0009 and
// 10 becomes numbers0010.
TEST(LeafItem, NumeralsAndColours) {
    Items f;
    auto& feeder = f.feeder();
    struct Row {
        int number;
        std::string texture; // "" for no numeral
    };
    for (const Row& r :
         std::vector<Row>{{1, "numbers0001"}, {9, "numbers0009"}, {10, "numbers0010"}, {0, ""}, {11, ""}, {-1, ""}}) {
        foodItem* it = feeder.addFoodItem("Leaf1", 3, 1, "", r.number, false);
        if (r.texture.empty()) {
            EXPECT_FALSE(it->theNumber) << r.number;
        } else {
            // An ASSERT here, since the lines below dereference theNumber.
            ASSERT_TRUE(it->theNumber) << r.number;
            EXPECT_EQ(it->theNumber->texture(), f.store->getTexture(r.texture));
            EXPECT_NEAR(it->theNumber->height(), glintResizer::ifullscreenheight * 0.05, 1e-9);
            EXPECT_EQ(it->theNumber->rotation(), 0);
            // The bounds are taken in the space of containerWithNumber, so that the numeral's x
            // can be compared directly with the middle of the leaf: left edge plus half the width.
            const plat::Rect b = it->theContainer->getBounds(it->containerWithNumber.get());
            EXPECT_NEAR(it->theNumber->x(), b.x + b.w / 2, 1e-9);
        }
        EXPECT_NE(std::find(f.ctl().lstLeafColors.begin(), f.ctl().lstLeafColors.end(), it->thecolor),
                  f.ctl().lstLeafColors.end())
            << "an empty colour picks one of the six";
        // Each added item is removed again, so the rows don't pile up on the level's own leaves.
        // The pointer must not be used after this.
        feeder.removeFoodItem(it);
    }
}

// The last argument asks for a filled clump. A single leaf must then come out at the same
// container scale as a clump of five, within rounding.
TEST(LeafItem, AFilledClumpOfOneGetsTheScaleOfAFive) {
    Items f(1);
    auto* one = f.feeder().addFoodItem("Leaf1", 3, 1, "red", -1, true);
    auto* five = f.feeder().addFoodItem("Leaf1", 4, 5, "red", -1, true);
    EXPECT_NEAR(one->theContainer->scaleX(), five->theContainer->scaleX(), 1e-12);
}

// Presses and releases at the same point. The leaf must land exactly on the position read before
// the touch, and a release away from the head must not count as a wrong answer.
TEST(LeafItem, ATapWithoutMovePlucksAndBouncesBackInPlace) {
    Items f;
    foodItem* it = f.wrong().front();
    const plat::Point home{it->containerWithNumber->x(), it->containerWithNumber->y()};
    const plat::Point c = f.centreOf(*it);
    f.stage->injectTouch(0, TouchPhase::Began, c.x, c.y);
    // 17 ms is just over one frame at 60 per second (16.7 ms), enough for the injected touch to be
    // handled.
    f.run(17);
    EXPECT_TRUE(it->dragging());
    // rfind with position 0 is a prefix test: the name must begin with sfx_pluck_leaf, and
    // whatever follows is left open.
    EXPECT_EQ(f.playing(audioXML::SFX).rfind("sfx_pluck_leaf", 0), 0u);
    f.stage->injectTouch(0, TouchPhase::Ended, c.x, c.y);
    f.run(17);
    EXPECT_EQ(f.playing(audioXML::SFX), "sfx_leaf_bounce_back");
    EXPECT_DOUBLE_EQ(it->containerWithNumber->x(), home.x);
    EXPECT_DOUBLE_EQ(it->containerWithNumber->y(), home.y);
    EXPECT_EQ(f.ctl().inumIncorrect, 0);
}

// Drawing order follows the child index, so the held leaf must sit at numChildren() - 1, the
// topmost place. On release it has to return to the index it had before, or leaves would change
// their overlap with each drag.
TEST(LeafItem, PickupDrawsItAboveEverythingAndAReleaseSwapsBack) {
    Items f;
    foodItem* it = f.wrong().front();
    Sprite& g = *f.game;
    const int before = g.getChildIndex(it->containerWithNumber.get());
    const plat::Point c = f.centreOf(*it);
    f.stage->injectTouch(0, TouchPhase::Began, c.x, c.y);
    f.run(17);
    EXPECT_EQ(g.getChildIndex(it->containerWithNumber.get()), g.numChildren() - 1);
    EXPECT_TRUE(f.feeder().b_draggingItem);
    // The offsets are fractional on purpose: a leaf that followed the finger exactly would fail
    // the whole-pixel check below.
    f.stage->injectTouch(0, TouchPhase::Moved, c.x + 10.7, c.y + 3.2);
    f.run(17);
    EXPECT_EQ(it->containerWithNumber->x(), std::trunc(it->containerWithNumber->x())) << "whole pixels";
    f.stage->injectTouch(0, TouchPhase::Ended, c.x + 10.7, c.y + 3.2);
    f.run(17);
    EXPECT_EQ(g.getChildIndex(it->containerWithNumber.get()), before);
    EXPECT_FALSE(f.feeder().b_draggingItem);
}

// Only one leaf can be held at a time. Finger 0 holds the first, so finger 1 can neither pick up
// the second nor move it, although it travels 40 in each direction. After both fingers lift, the
// shared b_oneDragged lock must be free again, or no leaf could be picked up.
TEST(LeafItem, ASecondFingerOnAnotherItemIsIgnored) {
    Items f;
    foodItem* a = f.feeder().lstFoodItems[0].get();
    foodItem* b = f.feeder().lstFoodItems[1].get();
    const plat::Point ca = f.centreOf(*a), cb = f.centreOf(*b);
    f.stage->injectTouch(0, TouchPhase::Began, ca.x, ca.y);
    f.run(17);
    f.stage->injectTouch(1, TouchPhase::Began, cb.x, cb.y);
    f.run(17);
    f.stage->injectTouch(1, TouchPhase::Moved, cb.x + 40, cb.y + 40);
    f.run(17);
    EXPECT_TRUE(a->dragging());
    EXPECT_FALSE(b->dragging());
    EXPECT_NEAR(f.centreOf(*b).x, cb.x, 1e-9);
    f.stage->injectTouch(1, TouchPhase::Ended, cb.x + 40, cb.y + 40);
    f.stage->injectTouch(0, TouchPhase::Ended, ca.x, ca.y);
    f.run(17);
    EXPECT_FALSE(foodItem::b_oneDragged);
}

// The return flight lasts 500 ms, so the check at 250 ms finds the leaf about halfway. Home is
// recorded before feeding because the leaf must end there exactly, even though its flight was
// broken off and a second one started from another place.
TEST(LeafItem, ARefusedLeafCountsOnceAndFliesBackInHalfASecondAndCanBeCaughtOnTheWay) {
    Items f;
    foodItem* it = f.wrong().front();
    const plat::Point home{it->containerWithNumber->x(), it->containerWithNumber->y()};
    f.feedToHead(*it);
    EXPECT_EQ(f.ctl().inumIncorrect, 1);
    EXPECT_TRUE(it->flying());
    f.run(250);
    const plat::Point mid = f.centreOf(*it);
    EXPECT_TRUE(it->flying());
    // Catch it mid-flight: the flight stops and it follows the finger from where it was.
    f.stage->injectTouch(0, TouchPhase::Began, mid.x, mid.y);
    f.run(17);
    EXPECT_FALSE(it->flying());
    f.stage->injectTouch(0, TouchPhase::Moved, mid.x + 5, mid.y);
    f.run(17);
    // The tolerance of one pixel leaves room for the drag's rounding to whole pixels.
    EXPECT_NEAR(f.centreOf(*it).x, mid.x + 5, 1.0);
    f.stage->injectTouch(0, TouchPhase::Ended, mid.x + 5, mid.y);
    // 600 ms outlasts the half-second flight, so the leaf is at rest when its position is
    // compared.
    f.run(600);
    EXPECT_DOUBLE_EQ(it->containerWithNumber->x(), home.x);
    EXPECT_DOUBLE_EQ(it->containerWithNumber->y(), home.y);
}

TEST(LeafItem, AnEatenLeafDisappearsAtOnce) {
    Items f;
    foodItem* it = f.acceptable().front();
    const std::size_t n = f.feeder().lstFoodItems.size();
    // Feeding removes the item, so the raw pointer can't be used afterwards. The weak pointer
    // accepts either outcome: the sprite is gone, or it still exists but has no parent and so
    // isn't shown.
    std::weak_ptr<Sprite> shown = it->containerWithNumber;
    f.feedToHead(*it);
    EXPECT_EQ(f.feeder().lstFoodItems.size(), n - 1);
    EXPECT_FALSE(shown.lock() && shown.lock()->parent());
}

// Clears the round with a finger still on a leaf. The lock is shared by all items and the drag
// mark belongs to the feeder, so both outlive the leaf; left set, they would block later drags and
// make the scene look busy.
TEST(LeafItem, DestroyedWhileHeldItClearsTheLockAndTheDragMark) {
    Items f;
    foodItem* it = f.wrong().front();
    const plat::Point c = f.centreOf(*it);
    f.stage->injectTouch(0, TouchPhase::Began, c.x, c.y);
    f.run(17);
    ASSERT_TRUE(f.feeder().b_draggingItem);
    f.ctl().clearRound();
    EXPECT_FALSE(foodItem::b_oneDragged);
    EXPECT_FALSE(f.feeder().b_draggingItem);
    // The controller may report activity here only if the caterpillar itself is busy; the vanished
    // drag must not be the cause.
    EXPECT_FALSE(f.ctl().anythingHappening() && !f.cat().anythingHappening());
    f.cat().stopStartAmbients(true);
    EXPECT_TRUE(f.cat().theambientCaterpillarMovments->tickPending()) << "the idle cycle goes on";
    // The finger lifts after its leaf has been destroyed, and this late event must pass without
    // reaching the old item.
    f.stage->injectTouch(0, TouchPhase::Ended, c.x, c.y);
    f.run(17);
}

// Zooming up starts from scale 0 at once and takes 200 ms, so 100 ms gives about 0.5 and 250 ms
// gives exactly 1. Zooming down needs no frame to run before the scale reads 0.
TEST(LeafItem, ZoomUpTakesAFifthOfASecondZoomDownIsInstant) {
    Items f;
    foodItem* it = f.feeder().lstFoodItems.front().get();
    it->addTweenZoomUpDown(true);
    EXPECT_EQ(it->containerWithNumber->scaleX(), 0);
    f.run(100);
    EXPECT_NEAR(it->containerWithNumber->scaleX(), 0.5, 0.1);
    f.run(150);
    EXPECT_EQ(it->containerWithNumber->scaleX(), 1);
    it->addTweenZoomUpDown(false);
    EXPECT_EQ(it->containerWithNumber->scaleX(), 0);
}

// Samples the first leaf's frame every 200 ms, starting 100 ms in so that each reading falls in
// the middle of a step. Frame 0 is the blank. The first seven readings alternate blank and own
// colour and end with the colour twice, showing that the flashing stops on the colour.
TEST(LeafItem, TheFlashShowsBlankAndColourSevenTimesThenCallsBack) {
    Items f;
    foodItem* it = f.feeder().lstFoodItems.front().get();
    std::vector<int> frames;
    int calls = 0;
    it->highlightCorrectItem([&] { ++calls; });
    f.run(100); // between steps
    for (int i = 0; i < 8; ++i) {
        frames.push_back(it->theclumbofLeaves->leaveslst[0]->currentFrame());
        f.run(200);
    }
    const int own = leafColor::frameOf(it->thecolor);
    EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 7), (std::vector<int>{0, own, 0, own, 0, own, own}));
    // Checked after the last sample's wait, so a callback that ran twice would show up too.
    EXPECT_EQ(calls, 1);
}

} // namespace
