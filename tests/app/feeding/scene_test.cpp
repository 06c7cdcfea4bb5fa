// The scene and its round flow, played on the virtual clock.
#include "feeding_fixture.h"

namespace {

using namespace fdt;

TEST(FeedingScene, BuiltSceneHasRoundOneHiddenAndLockedAndNoHeadTap) {
    FeedingFixture f(480, 320, 1);
    f.build();
    ASSERT_NE(f.game->controller(), nullptr);
    auto& items = f.feeder().lstFoodItems;
    ASSERT_FALSE(items.empty());
    for (auto& it : items) {
        EXPECT_FALSE(it->containerWithNumber->visible());
        EXPECT_FALSE(it->eventsOn());
    }
    EXPECT_FALSE(f.cat().gButtonTube);
    EXPECT_TRUE(game2Controller::b_disableClicksOnstartUp);
    EXPECT_EQ(f.ctl().CURRENTROUND, 0);
    ASSERT_TRUE(f.referee().activeRound);
    EXPECT_EQ(f.referee().activeRound->game, roundKind::clumps);
}

TEST(FeedingScene, ZOrderPutsTheIncidentalLayerBetweenShadowAndBodyAndTheTopLayerOverTheLeaves) {
    FeedingFixture f(480, 320, 1);
    f.build();
    Sprite& g = *f.game;
    auto at = [&](DisplayObject* o) { return g.getChildIndex(o); };
    auto& c = f.ctl();
    EXPECT_LT(at(c.background.get()), at(f.cat().theMCShadow.get()));
    EXPECT_LT(at(f.cat().theMCShadow.get()), at(c.dragFlyLayer.get()));
    EXPECT_LT(at(c.dragFlyLayer.get()), at(f.cat().theMCBody.get()));
    EXPECT_LT(at(f.cat().theMCBody.get()), at(f.cat().theMCHead.get()));
    EXPECT_LT(at(f.cat().theMCHead.get()), at(c.thetreeviewAnimation.get()));
    EXPECT_LT(at(c.thetreeviewAnimation.get()), at(c.palms.get()));
    EXPECT_LT(at(c.mushroom.get()), at(f.board().theContainer.get()));
    for (auto& it : f.feeder().lstFoodItems) {
        EXPECT_LT(at(f.board().theContainer.get()), at(it->containerWithNumber.get()));
        EXPECT_LT(at(it->containerWithNumber.get()), at(c.mcLayerOnTop.get()));
    }
}

TEST(FeedingScene, PlayingALevelThroughWithRightAnswersEndsItOnce) {
    FeedingFixture f(480, 320, 1);
    f.play();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(f.runUntil([&] { return f.leavesReady(); })) << "round " << round + 1;
        auto right = f.acceptable();
        ASSERT_EQ(right.size(), 1u);
        f.feedToHead(*right.front());
        ASSERT_TRUE(f.runUntil([&] { return f.ctl().CURRENTROUND == round + 1; }, 30000)) << "round " << round + 1;
    }
    ASSERT_TRUE(f.runUntil([&] { return f.ctl().levelEnded(); }));
    ASSERT_TRUE(f.runUntil([&] { return f.root->flow()->currentPhase() == GameCombined::phase::ending; }, 20000));
    EXPECT_EQ(f.log.count("end_Level 1"), 1);
    EXPECT_TRUE(f.log.has("QRB_LEAF_Incorrect 1 0"));
    EXPECT_TRUE(f.log.has("QRB_LEAF_Incorrect 3 0"));
}

} // namespace
