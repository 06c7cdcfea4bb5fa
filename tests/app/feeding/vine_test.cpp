// The tree's vine: the leaves pop out as it grows and vanish as it retracts.
#include "feeding_fixture.h"

namespace {

using namespace fdt;

// A 480x320 game at level 1 that is built but not played. The constructor clears the round, so
// each test works with the leaves it adds through leafOn.
struct Vine : FeedingFixture {
    Vine() : FeedingFixture(480, 320, 1) {
        build();
        cat().stopStartAmbients(false, true);
        ctl().clearRound();
    }
    treeviewAnimation& tree() { return *ctl().thetreeviewAnimation; }
    foodItem* leafOn(int place) { return feeder().addFoodItem("Leaf1", place, 1, "green", -1, false); }
    // For each place, the vine frame (growing order) at which it popped or vanished.
    std::map<int, int> watch(std::vector<foodItem*> items, bool grow, double ms = 5000) {
        std::map<int, int> at;
        // Steps of a sixtieth of a second let the loop look between vine frames; with one long
        // step every leaf would be recorded at the final frame.
        for (double t = 0; t < ms; t += 1000.0 / 60) {
            run(1000.0 / 60);
            const int n = tree().vine1->numFrames();
            // A retract counts its frames the other way, so they are mirrored: of n frames, frame
            // 0 reads as n - 1. Both directions then share one scale, and place 8 gives 11 whether
            // its leaf pops or vanishes.
            const int frame =
                tree().b_reverseAnimation ? n - 1 - tree().vine1->currentFrame() : tree().vine1->currentFrame();
            for (foodItem* it : items) {
                // Both conditions are needed: a grow hides the leaf through visible, while a
                // retract leaves it visible and takes its scale to 0.
                const bool shown = it->containerWithNumber->visible() && it->containerWithNumber->scaleX() > 0;
                if (!at.count(it->vineID) && (grow ? shown : !shown)) at[it->vineID] = frame;
            }
        }
        return at;
    }
};

TEST(TreeVine, LeavesPopWhenTheVineReachesTheirPlaceAndTheGrowEndsAtThirteen) {
    Vine f;
    auto* two = f.leafOn(2);
    auto* eight = f.leafOn(8);
    int calls = 0;
    f.tree().playVineAnimation(f.feeder(), [&] { ++calls; });
    EXPECT_FALSE(two->containerWithNumber->visible());
    const auto at = f.watch({two, eight}, true);
    // at() throws for a place that was never recorded, so a leaf that did not pop fails the test
    // instead of reading as frame 0.
    EXPECT_EQ(at.at(2), 3);
    EXPECT_EQ(at.at(8), 11);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.tree().vine1->currentFrame(), 13);
    EXPECT_EQ(f.playedCount("sfx_new_round"), 1);
}

TEST(TreeVine, TheRetractTakesTheLeavesAwayInReverseOrderAndCallsBackAtTheBareFrame) {
    Vine f;
    std::vector<foodItem*> all;
    for (int p = 1; p <= 10; ++p) all.push_back(f.leafOn(p));
    int calls = 0;
    f.tree().playVineAnimation(f.feeder(), [&] { ++calls; });
    f.run(3000);
    ASSERT_EQ(calls, 1);
    f.tree().playVineAnimationReverse(f.feeder(), [&] { ++calls; });
    const auto at = f.watch(all, false, 2000);
    // Written in the order of vanishing, from place 8 at frame 11 down to place 2 at frame 3;
    // places 6, 9 and 10 share frame 10.
    const std::map<int, int> expected{{8, 11}, {6, 10}, {9, 10}, {10, 10}, {7, 7},
                                      {5, 6},  {1, 5},  {3, 4},  {4, 4},   {2, 3}};
    for (auto [place, frame] : expected) EXPECT_EQ(at.at(place), frame) << place;
    EXPECT_EQ(calls, 2);
    for (foodItem* it : all) {
        EXPECT_TRUE(it->containerWithNumber->visible()) << "vanished by scale, not hidden";
        // The leaf is still visible, so a point 5 pixels up and left of its origin checks that a
        // leaf of scale 0 no longer takes hits.
        const plat::Point c{it->containerWithNumber->x(), it->containerWithNumber->y()};
        EXPECT_EQ(f.stage->hitTestStage(c.x - 5, c.y - 5) == it->theclumbofLeaves->leaveslst[0].get(), false);
    }
}

TEST(TreeVine, AGrowAfterARetractDoesNotJumpAndTwoGrowsPopEveryLeafAgain) {
    Vine f;
    auto* leaf = f.leafOn(5);
    int calls = 0;
    f.tree().playVineAnimation(f.feeder(), [&] { ++calls; });
    f.run(3000);
    f.tree().playVineAnimationReverse(f.feeder(), [&] { ++calls; });
    f.run(1000);
    ASSERT_EQ(calls, 2);
    const auto shown = f.tree().vine1->texture();
    f.tree().playVineAnimation(f.feeder(), [&] { ++calls; });
    EXPECT_EQ(f.tree().vine1->texture(), shown) << "the bare picture stays";
    f.run(3000);
    // No retract comes between this grow and the last one, so the leaf is still shown when it
    // starts and must be hidden before it can pop again.
    f.tree().playVineAnimation(f.feeder(), [&] { ++calls; });
    EXPECT_FALSE(leaf->containerWithNumber->visible());
    f.run(3000);
    EXPECT_TRUE(leaf->containerWithNumber->visible());
    EXPECT_EQ(calls, 4);
}

TEST(TreeVine, ALagFrameStillCallsBackOnceAndShowsOnlyTheFirstLeafOfAPlace) {
    Vine f;
    auto* first = f.leafOn(4);
    auto* second = f.leafOn(4);
    int calls = 0;
    f.tree().playVineAnimation(f.feeder(), [&] { ++calls; });
    f.run(5000); // one long step of the loop
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(first->containerWithNumber->visible());
    EXPECT_FALSE(second->containerWithNumber->visible());
    f.run(5000);
    EXPECT_EQ(calls, 1);
}

} // namespace
