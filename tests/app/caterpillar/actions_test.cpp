// The actions along a run: swimming, eating, climbing, digging, the headlights, a show, the
// target while swimming; with their speeds, poses, overlays and sounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "caterpillar_fixture.h"

using namespace cattest;
using namespace quorbit::segmentFrames;

namespace {

const std::vector<std::string> kSounds = {
    "SFX_Headlights",         "SFX_Eat",         "SFX_Swim",         "sfx_swim_body", "SFX_Climb_Up", "sfx_climb_body",
    "SFX_Climb_Down",         "sfx_dig_hole_in", "SFX_dig_hole_out", "SFX_Dig_In",    "SFX_Dig_Out",  "SFX_Sleep",
    "sfx_command_lights_out", "MUS_Dance"};

// A world with a run ready: the maze, forward on every gap but `command` on the first, the
// caterpillar walked in and started.
struct ActionRun {
    CaterpillarWorld w;
    ActionRun(const std::string& row, const std::string& command, int bodyLength = 3,
              const std::function<void(CaterpillarWorld&)>& prepare = nullptr) {
        w.withAudio(kSounds);
        w.addCaterpillarTextures();
        w.buildMaze({row});
        bool first = true;
        for (tile* t : w.grid->tiles())
            if (!t->getfilledin() && t->thetileInfo->isPath()) {
                t->setDragItemOnTile(&w.item(first ? command : "forward"));
                first = false;
            }
        if (prepare) prepare(w);
        w.makeCaterpillar(bodyLength);
        w.walkInAndGo();
    }
    int cellOf(caterPillarSegment& s) { return int(w.mazePoint(s).x / w.grid->tileWidthHeight); }
    int count(const std::string& e) {
        const auto p = w.played();
        return int(std::count(p.begin(), p.end(), e));
    }
};

TEST(CaterpillarActions, SwimmingIsHalfSpeedAndEachPartSwimsWithItsSplashAcrossTheWater) {
    ActionRun x("S>G>P>G>P>P>P>T>|-w------", "swim");
    // On the cell after the swim tile (cell 2) and on the next gap (cell 3), at half speed.
    ASSERT_TRUE(x.w.until([&] { return x.w.head().tilePosition == x.w.tileAt(2, 0); }));
    EXPECT_DOUBLE_EQ(x.w.cat->lstTileTweens.last()->varyspeed, 0.5);
    EXPECT_EQ(x.w.head().s_AnimationType, "swim");
    EXPECT_TRUE(x.w.head().hasOverlay("HeadSplashEnterOverlay"));
    EXPECT_GE(x.count("SFX_Swim"), 1);
    ASSERT_TRUE(x.w.until([&] { return x.w.head().tilePosition == x.w.tileAt(3, 0); }));
    EXPECT_DOUBLE_EQ(x.w.cat->lstTileTweens.last()->varyspeed, 0.5)
        << "the gap that ends the swim is crossed at half speed";
    // Every other part swims with its splash while it is on the water's piece.
    std::set<std::size_t> swam;
    ASSERT_TRUE(x.w.until([&] {
        for (std::size_t i = 1; i < x.w.cat->lstSegments.size(); ++i) {
            caterPillarSegment& p = x.w.part(i);
            const caterpillarTurn* on = p.theCaterpillarTurning.get();
            if (on && on->b_swim && !on->b_Endswim && p.currentTime > 0.2) {
                EXPECT_EQ(p.s_AnimationType, "swim") << i;
                EXPECT_TRUE(p.hasOverlay(p.b_lastSegment ? "TailSplash" : "SegmentSplash")) << i;
                swam.insert(i);
            }
        }
        return x.cellOf(x.w.tail()) >= 4;
    }));
    EXPECT_EQ(swam.size(), x.w.cat->lstSegments.size() - 1);
    EXPECT_GE(x.count("sfx_swim_body"), 1);
    for (auto& p : x.w.cat->lstSegments) {
        EXPECT_EQ(p->s_AnimationType, "walk") << p->theSegmentMCID;
        EXPECT_TRUE(p->lstOverLayAnimations.empty()) << p->theSegmentMCID;
    }
}

TEST(CaterpillarActions, EatingCreepsThroughTwoBitesOnTheCellsAfterTheEatTile) {
    ActionRun x("S>G>P>P>G>T>|-e----", "eat");
    ASSERT_TRUE(x.w.until([&] { return x.w.head().tilePosition == x.w.tileAt(2, 0); }));
    EXPECT_DOUBLE_EQ(x.w.cat->lstTileTweens.last()->varyspeed, 0.1);
    EXPECT_EQ(x.w.head().s_AnimationType, "eat");
    EXPECT_TRUE(x.w.head().hasOverlay("EatingMessDouble"));
    // The eating mess starts the "eat" crumbs in the overlay, scaled to the screen and the maze.
    const auto crumbs =
        std::find_if(x.w.effects.log.begin(), x.w.effects.log.end(), [](auto& e) { return e.name == "eat"; });
    ASSERT_NE(crumbs, x.w.effects.log.end());
    EXPECT_NEAR(crumbs->scale, 0.85 * 1280 / 960.0 / tilesMazeController::mazeScale, 1e-9);
    EXPECT_DOUBLE_EQ(crumbs->seconds, 1);
    // Two bites of frames 143 to 156, then full speed again.
    int bites = 0;
    bool inBite = false;
    ASSERT_TRUE(x.w.until([&] {
        const bool biting = x.w.head().theSegmentMC->currentFrame() >= eat.first && x.w.head().s_AnimationType == "eat";
        if (biting && !inBite) ++bites;
        inBite = biting;
        return x.w.head().tilePosition != x.w.tileAt(2, 0);
    }));
    EXPECT_EQ(bites, 2);
    EXPECT_GE(x.count("SFX_Eat"), 2);
    // It eats on cell 3 too (filled), not on the gap after it.
    ASSERT_TRUE(x.w.until([&] { return x.w.head().tilePosition == x.w.tileAt(4, 0); }));
    EXPECT_FALSE(x.w.cat->lstTileTweens.last()->b_eat);
}

TEST(CaterpillarActions, AClimbTileAfterAClimbTileClimbsDownAndUpAgain) {
    ActionRun x("S>G>G>P>G>T>|-cc---", "climb");
    x.w.tileAt(2, 0)->setDragItemOnTile(&x.w.item("climb"));
    caterPillarSegment& head = x.w.head();
    auto raised = [](caterPillarSegment& p) { return p.theSegmentMC->scaleX() > p.scalevalueSegment * 1.1; };
    // Up in the second half of the first climb piece: raised from 0.95 on.
    ASSERT_TRUE(x.w.until([&] { return head.tilePosition == x.w.tileAt(1, 0) && head.currentTime > 0.96; }));
    EXPECT_NEAR(head.theSegmentMC->scaleX(), head.scalevalueSegment * 1.2, 1e-9);
    EXPECT_GE(x.count("SFX_Climb_Up"), 1);
    // Down in the first half of the second piece, up again in its second half.
    ASSERT_TRUE(x.w.until([&] { return head.tilePosition == x.w.tileAt(2, 0); }));
    const caterpillarTurn* second = x.w.cat->lstTileTweens.last();
    EXPECT_TRUE(second->b_climb);
    EXPECT_FALSE(raised(head));
    EXPECT_GE(x.count("SFX_Climb_Down"), 1);
    ASSERT_TRUE(x.w.until([&] { return head.tilePosition == x.w.tileAt(2, 0) && head.currentTime > 0.96; }));
    EXPECT_TRUE(raised(head)) << "up again";
    // A body part that reaches the second piece later goes up there too.
    caterPillarSegment& body = x.w.part(2);
    ASSERT_TRUE(x.w.until([&] { return body.theCaterpillarTurning.get() == second && body.currentTime > 0.97; }));
    EXPECT_TRUE(raised(body));
    EXPECT_GE(x.count("sfx_climb_body"), 1);
}

// A dig tile's overlay clip (frames 0..11), which the tile plays from 5 to 11.
void giveDigOverlay(CaterpillarWorld& w, tile& t) {
    std::vector<plat::stage2d::TextureRef> frames;
    for (int i = 0; i < 12; ++i) frames.push_back(plat::stage2d::Texture::fromImage(plat::Pixmap(8, 8), 4.0));
    t.theAnimateTileOntop = std::make_shared<plat::stage2d::MovieClip>(frames, 12);
    w.grid->addChild(t.theAnimateTileOntop);
}

TEST(CaterpillarActions, DiggingHaltsTheWholeBodyGoesUndergroundAndComesUpAtTheNextGap) {
    for (bool overlay : {false, true}) {
        SCOPED_TRACE(overlay ? "with the tile's overlay" : "without an overlay");
        ActionRun run("S>G>P>P>G>P>T>|-d-----", "dig", 3, [&](CaterpillarWorld& world) {
            if (overlay) giveDigOverlay(world, *world.tileAt(1, 0));
        });
        CaterpillarWorld& w = run.w;
        auto cellOf = [&](caterPillarSegment& p) { return run.cellOf(p); };
        ASSERT_TRUE(w.until([&] { return w.head().tilePosition == w.tileAt(1, 0); }));
        // The head halts on the dig tile's entry edge; the whole body stands with it: no part
        // moves or makes an action sound while the head's piece is halted.
        EXPECT_DOUBLE_EQ(w.cat->lstTileTweens.last()->varyspeed, 0);
        EXPECT_EQ(w.head().s_AnimationType, "dig");
        EXPECT_TRUE(w.head().hasOverlay("DirtPiles"));
        EXPECT_TRUE(w.head().hasOverlay("DigDirtFly"));
        EXPECT_EQ(w.cat->lstTileTweens.last()->iNumDigAnimations, overlay ? 2 : 1);
        std::vector<std::pair<double, int>> still;
        for (std::size_t i = 1; i < w.cat->lstSegments.size(); ++i)
            still.push_back({w.part(i).theSegmentMC->x(), w.part(i).theSegmentMC->currentFrame()});
        const std::size_t sounds = w.played().size();
        std::size_t soundsWhileHalted = sounds;
        int halted = 0;
        while (w.cat->lstTileTweens.last()->varyspeed == 0 && halted < 600) {
            w.frames(1);
            ++halted;
            if (w.cat->lstTileTweens.last()->varyspeed != 0) break; // released in this step
            soundsWhileHalted = w.played().size();
            for (std::size_t i = 1; i < w.cat->lstSegments.size(); ++i) {
                ASSERT_EQ(w.part(i).theSegmentMC->x(), still[i - 1].first) << i;
            }
        }
        EXPECT_EQ(soundsWhileHalted, sounds);
        // The dig takes frames 29 to 55 (27 frames at 12 a second); the overlay's 5 to 11 is shorter.
        EXPECT_NEAR(halted, 27 * 5, 10);
        EXPECT_EQ(w.head().theSegmentMC->currentFrame() >= goingDown.first, true);
        // Underground: every part goes down the hole and holds the underground pose.
        ASSERT_TRUE(w.until([&] {
            return std::all_of(w.cat->lstSegments.begin(), w.cat->lstSegments.end(),
                               [](auto& p) { return p->theSegmentMC->currentFrame() == 73; });
        }));
        const auto down = w.played();
        EXPECT_GE(std::count(down.begin(), down.end(), std::string("sfx_dig_hole_in")), 1);
        // At the next gap the decision is asked on every step until the head is 0.4 into it.
        const std::size_t asked = w.asked.size();
        ASSERT_TRUE(w.until([&] { return w.head().tilePosition == w.tileAt(4, 0); }));
        EXPECT_GT(w.asked.size() - asked, 10u);
        EXPECT_NEAR(w.mazePoint(w.head()).x, (4 + 0.4) * w.grid->tileWidthHeight, 0.03 * w.grid->tileWidthHeight);
        EXPECT_DOUBLE_EQ(w.cat->lstTileTweens.last()->varyspeed, 0) << "it halts to come up";
        EXPECT_FALSE(w.tileAt(4, 0)->arrowSprite && w.tileAt(4, 0)->arrowSprite->visible());
        ASSERT_TRUE(w.until([&] {
            if (w.targets && !w.cat->b_render) w.cat->continueOnFromDestination();
            return cellOf(w.tail()) >= 5;
        }));
        for (auto& p : w.cat->lstSegments) EXPECT_EQ(p->s_AnimationType, "walk") << p->theSegmentMCID;
        const auto p = w.played();
        EXPECT_EQ(std::count(p.begin(), p.end(), std::string("SFX_Dig_In")), 1);
        EXPECT_EQ(std::count(p.begin(), p.end(), std::string("SFX_Dig_Out")), 1);
    }
}

TEST(CaterpillarActions, TheEarthFallsBackIntoTheHoleOnTheDigTileOnce) {
    ActionRun x("S>G>P>P>G>P>T>|-d-----", "dig", 2);
    ASSERT_TRUE(x.w.until([&] { return x.w.head().hasOverlay("tileOverlayDirtFallIn"); }));
    const auto& o = x.w.head().lstOverLayAnimations;
    const auto fall = std::find_if(o.begin(), o.end(), [](auto& r) { return r.name == "tileOverlayDirtFallIn"; });
    ASSERT_NE(fall, o.end());
    // On the dig tile (the head is underground further on by now), turned as the head went.
    EXPECT_EQ(fall->where, x.w.tileAt(1, 0));
    const double s = tilesMazeController::mazeScale;
    EXPECT_NEAR(fall->container->x() * s, x.w.tileAt(1, 0)->xposCenter, 1e-6);
    EXPECT_NEAR(fall->container->y() * s, x.w.tileAt(1, 0)->yposCenter, 1e-6);
    EXPECT_FALSE(x.w.head().hasOverlay("DirtPiles")) << "the dig's pile gives way to the fall";
    int shown = 1;
    bool had = true;
    ASSERT_TRUE(x.w.until([&] {
        const bool has = x.w.head().hasOverlay("tileOverlayDirtFallIn");
        if (has && !had) ++shown;
        had = has;
        return x.cellOf(x.w.tail()) >= 4;
    }));
    EXPECT_EQ(shown, 1);
}

TEST(CaterpillarActions, TheHeadlightsHaltTheCaterpillarTwoSecondsThenTheLightGoesAlong) {
    ActionRun x("S>G>P>P>T>|-h---", "headlights");
    ASSERT_TRUE(x.w.until([&] { return x.w.head().tilePosition == x.w.tileAt(1, 0); }));
    EXPECT_DOUBLE_EQ(x.w.cat->lstTileTweens.last()->varyspeed, 0);
    EXPECT_TRUE(x.w.cat->getChildByName("headlightContainer"));
    EXPECT_EQ(x.count("SFX_Headlights"), 1);
    int halted = 0;
    while (x.w.cat->lstTileTweens.last()->varyspeed == 0 && halted < 400) {
        x.w.frames(1);
        ++halted;
    }
    EXPECT_NEAR(halted, 120, 2) << "1 s of fading and 1 s more";
    EXPECT_TRUE(x.w.cat->thecaterpillarLightBeams->b_show);
    EXPECT_EQ(x.count("sfx_command_lights_out"), 1);
    x.w.frames(30);
    const auto& beam = *x.w.cat->thecaterpillarLightBeams->theContainer;
    EXPECT_DOUBLE_EQ(beam.x(), x.w.head().theSegmentMC->x());
    EXPECT_DOUBLE_EQ(beam.rotation(), x.w.head().wayRotation());
}

TEST(CaterpillarActions, AShowStopsTheCaterpillarUntilItEnds) {
    ActionRun x("S>P>G>P>T>|--x--", "specialdance");
    ASSERT_TRUE(x.w.until([&] { return x.w.head().tilePosition == x.w.tileAt(2, 0); }));
    EXPECT_FALSE(x.w.cat->b_render);
    EXPECT_DOUBLE_EQ(x.w.cat->lstTileTweens.last()->varyspeed, 0);
    EXPECT_EQ(x.w.effects.log.back().name, "specialdance");
    EXPECT_EQ(x.w.head().s_AnimationType, "swim") << "the show's frames play with the default type";
    EXPECT_GE(x.w.head().theSegmentMC->currentFrame(), dance.first);
    const plat::Point stood = x.w.mazePoint(x.w.head());
    x.w.frames(60 * 11);
    EXPECT_EQ(x.w.mazePoint(x.w.head()).x, stood.x);
    x.w.frames(60 * 2); // the dance's 144 frames last 12 s
    EXPECT_TRUE(x.w.cat->b_render);
    EXPECT_DOUBLE_EQ(x.w.cat->lstTileTweens.last()->varyspeed, 1);
    x.w.frames(30);
    EXPECT_GT(x.w.mazePoint(x.w.head()).x, stood.x);
    EXPECT_EQ(x.w.head().s_AnimationType, "walk");
}

TEST(CaterpillarActions, ReachingTheTargetWhileSwimmingEndsTheSwimOnTheTargetsPiece) {
    ActionRun x("S>G>P>T>|-w--", "swim", 3);
    ASSERT_TRUE(x.w.until([&] { return x.w.targets > 0; }));
    const caterpillarTurn* target = x.w.cat->lstTileTweens.last();
    x.w.cat->continueOnFromDestination();
    x.w.frames(1);
    EXPECT_TRUE(target->b_swim && target->b_Endswim);
    EXPECT_EQ(caterpillarTurn::b_SwimStatus, 0);
    for (std::size_t i = 1; i < x.w.cat->lstSegments.size(); ++i) {
        caterPillarSegment& p = x.w.part(i);
        ASSERT_TRUE(x.w.until([&] { return p.theCaterpillarTurning.get() == target && p.currentTime > 0.1; })) << i;
        EXPECT_EQ(p.s_AnimationType, "walk") << i;
        EXPECT_TRUE(p.lstOverLayAnimations.empty()) << i;
    }
}

} // namespace
