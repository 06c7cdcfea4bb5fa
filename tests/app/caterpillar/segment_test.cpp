// The body part: its size and pivot, its place at the start, the piece the head lays and the
// guard tile, its facing, its frame animations and its overlays.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "caterpillar_fixture.h"
#include "platform/stage2d/AssetStore.h"

using namespace cattest;
using namespace quorbit::segmentFrames;

namespace {

constexpr double pi = std::numbers::pi;

class CaterpillarPart : public ::testing::Test {
protected:
    void make(const std::vector<std::string>& maze, int bodyLength = 3, bool intro = false) {
        w.addCaterpillarTextures();
        w.buildMaze(maze);
        w.makeCaterpillar(bodyLength, intro);
    }
    CaterpillarWorld w;
};

TEST_F(CaterpillarPart, EachKindIsItsDesignHeightWhateverItsTextureSizeWithItsPivotOnThePath) {
    struct kind {
        const char* prefix;
        double shownHeight, pivotX, pivotY;
    };
    const kind kinds[] = {{"caterpillarHead", 39.9, 0.5434, 0.7918},
                          {"caterpillarbodyseg1", 27.5625, 0.5, 0.5},
                          {"caterpillartail", 27.5625, 0.9116, 0.5591}};
    for (int size : {1, 3}) {
        CaterpillarWorld world;
        // Textures of two different sizes for the same parts.
        for (const auto& k : kinds)
            for (int i = 0; i < 4; ++i)
                world.addTexture(std::string(k.prefix) + "000" + std::to_string(i), 20 * size, 16 * size);
        world.buildMaze({"S>P>T>"});
        world.makeCaterpillar(1, false);
        for (std::size_t i = 0; i < 3; ++i) {
            caterPillarSegment& p = world.part(i);
            const auto& clip = *p.theSegmentMC;
            const double w = clip.texture()->frameWidth(), h = clip.texture()->frameHeight();
            EXPECT_NEAR(h * clip.scaleY(), kinds[i].shownHeight, 1e-9) << kinds[i].prefix << " size " << size;
            EXPECT_NEAR(clip.pivotX() / w, kinds[i].pivotX, 1e-4) << kinds[i].prefix;
            EXPECT_NEAR(clip.pivotY() / h, kinds[i].pivotY, 1e-4) << kinds[i].prefix;
            EXPECT_FALSE(clip.touchable());
        }
        // The head's tap area is its first frame's size, scaled like it, centred on the path point.
        const auto& area = *world.head().hotspotArea;
        EXPECT_NEAR(area.width(), world.head().theSegmentMC->width(), 1e-9);
        EXPECT_DOUBLE_EQ(area.x(), world.head().theSegmentMC->x());
    }
}

TEST_F(CaterpillarPart, AtTheStartEachPartStandsOnItsCellFacingTheStartHeading) {
    struct row {
        const char* name;
        std::vector<std::string> maze;
        double rotation; // of the way
        bool mirrored; // the head's face, walking left (it glances ahead; never upside down)
    };
    // The start tile in the middle of a 5 x 5 maze, heading each way; the head on the start
    // tile's centre (progress 0.5), the others behind it, some off the grid.
    const row rows[] = {
        {"right", {". . . . . ", ". . . . . ", "P>P>S>P>T>", ". . . . . ", ". . . . . "}, 0, false},
        {"up", {". . T^. . ", ". . P^. . ", ". . S^. . ", ". . P^. . ", ". . P^. . "}, 3 * pi / 2, false},
        {"left", {". . . . . ", ". . . . . ", "T<P<S<P<P<", ". . . . . ", ". . . . . "}, pi, true},
        {"down", {". . Pv. . ", ". . Pv. . ", ". . Sv. . ", ". . Pv. . ", ". . Tv. . "}, pi / 2, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CaterpillarWorld world;
        world.addCaterpillarTextures();
        world.buildMaze(r.maze);
        world.makeCaterpillar(8, false);
        EXPECT_NEAR(world.head().currentTime, 0.52, 1e-9);
        const plat::Point head = world.mazePoint(world.head());
        const double tile = world.grid->tileWidthHeight;
        for (std::size_t i = 0; i < world.cat->lstSegments.size(); ++i) {
            caterPillarSegment& p = world.part(i);
            EXPECT_NEAR(std::remainder(p.wayRotation() - r.rotation, 2 * pi), 0, 1e-9) << i; // kept in (-pi, pi]
            // The body parts and the tail (seen from above) turn with their way; the head's face
            // stays upright.
            EXPECT_NEAR(std::remainder(p.theSegmentMC->rotation() - (i == 0 ? 0 : r.rotation), 2 * pi), 0, 1e-9) << i;
            EXPECT_EQ(p.theSegmentMC->scaleX() < 0, i == 0 && r.mirrored) << i;
            EXPECT_GT(p.theSegmentMC->scaleY(), 0) << i;
            // Behind the head by its distance (in tiles, straight back).
            const plat::Point at = world.mazePoint(p);
            EXPECT_NEAR(std::hypot(at.x - head.x, at.y - head.y), p.timeDistance * tile, 1e-6) << i;
            // Its progress: how far it has come into its cell (or the off-grid cell there).
            const double along = std::fmod(0.5 + 10 - p.timeDistance, 1.0) + 0.02;
            EXPECT_NEAR(p.currentTime, along, 1e-6) << i;
        }
        EXPECT_NEAR(world.tail().timeDistance, 3.475, 1e-9);
    }
}

TEST_F(CaterpillarPart, TheHeadLaysThePieceOfTheCellItEntersWithItsGuardTile) {
    make({". . . ", "S>G>T>", ". . . "});
    caterPillarSegment& head = w.head();
    tile* middle = w.tileAt(1, 1);
    const double c = middle->xposCenter, m = middle->yposCenter, r = middle->tileradiusturn;
    head.render(); // the head is on its first piece
    struct row {
        const char* heading;
        plat::Point exit;
        tile* guard; // up and down: the next tile; left and right: the tile entered
    };
    const row rows[] = {{"right", {c + r, m}, w.tileAt(1, 1)},
                        {"left", {c - r, m}, w.tileAt(1, 1)},
                        {"up", {c, m - r}, w.tileAt(1, 0)},
                        {"down", {c, m + r}, w.tileAt(1, 2)}};
    for (const auto& x : rows) {
        head.currentTime = 1.03;
        head.setDirection(x.heading, "right", middle, c - r, m);
        const caterpillarTurn& p = *w.cat->lstTileTweens.last();
        EXPECT_NEAR(p.p2.x, x.exit.x, 1e-9) << x.heading;
        EXPECT_NEAR(p.p2.y, x.exit.y, 1e-9) << x.heading;
        EXPECT_NEAR(p.p1.x, c, 1e-9);
        EXPECT_EQ(head.getDontCheckTileBugTile(), x.guard) << x.heading;
        EXPECT_NEAR(head.currentTime, 0.03, 1e-9) << "the overshoot carries into the new piece";
        EXPECT_EQ(head.iDirection, x.heading);
        EXPECT_EQ(head.tilePosition, middle);
    }
    // Off the grid the guard is none.
    tile* top = w.tileAt(1, 0);
    head.setDirection("up", "up", top, top->xposCenter, top->yposCenter + r);
    EXPECT_EQ(head.getDontCheckTileBugTile(), nullptr);
}

TEST_F(CaterpillarPart, APartTurnsOnlyWhenItMovesOnAMovingPieceAndNothingStopsIt) {
    make({"S>G>P>T>"}, 3, true);
    w.walkInAndGo();
    w.frames(40);
    caterPillarSegment& head = w.head();
    struct row {
        bool stopped, moves;
        double speed;
        bool turns;
    };
    const row rows[] = {
        {false, true, 1, true}, {true, true, 1, false}, {false, false, 1, false}, {false, true, 0, false}};
    for (const auto& r : rows) {
        caterpillarTurn& piece = *head.theCaterpillarTurning;
        // A turn ahead: the piece bends down from here.
        piece.p2 = {piece.p1.x, piece.p1.y + 100};
        head.theSegmentMC->setRotation(0.25);
        caterpillarTurn::b_stopped = r.stopped;
        piece.varyspeed = r.speed;
        if (!r.moves) w.cat->thecaterPillarSpeed->iturnSpeed = 0, w.cat->thecaterPillarSpeed->icaterPillarSpeed = 0;
        head.render();
        EXPECT_EQ(head.theSegmentMC->rotation() != 0.25, r.turns) << r.stopped << r.moves << r.speed;
        w.cat->thecaterPillarSpeed->icaterPillarSpeed = 3.0 / 5;
        w.cat->thecaterPillarSpeed->updateSpeed(0);
    }
    caterpillarTurn::b_stopped = false;
}

TEST_F(CaterpillarPart, FrameRangesCountFromOneNamedOnesComeFromTheTable) {
    make({"S>P>T>"});
    caterPillarSegment& head = w.head();
    // An explicit range: arguments minus 1.
    head.playAnimation(5, 13, 13, nullptr, "", false, "eat");
    EXPECT_EQ(head.theSegmentMC->currentFrame(), 4);
    EXPECT_EQ(head.animation().end, 12);
    // The looping talk: 3 to 26 on its first pass, then 0 to 26.
    head.playAnimation(1, 1, 1, nullptr, "talk", true, "talk");
    EXPECT_EQ(head.theSegmentMC->currentFrame(), talk.first);
    int lowest = 99;
    bool wrapped = false;
    for (int i = 0; i < 60 * 5; ++i) {
        w.frames(1);
        const int f = head.theSegmentMC->currentFrame();
        if (f < talk.first) wrapped = true;
        lowest = std::min(lowest, f);
        ASSERT_LE(f, talk.last);
    }
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(head.s_AnimationType, "talk");
    // A finished animation shows frame 0 with no type; its callback runs once.
    int done = 0;
    head.playAnimation(
        1, 1, 1,
        [&](caterPillarSegment* s) {
            ++done;
            EXPECT_EQ(s, &head);
        },
        "flashred");
    w.frames(60 * 3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(head.theSegmentMC->currentFrame(), rest);
    EXPECT_EQ(head.s_AnimationType, "");
}

TEST_F(CaterpillarPart, AMiddleCallbackComesAtItsFrameOrAtOnceAndAHeadOnlyAnimationLeavesTheBodyAlone) {
    make({"S>P>T>"});
    caterPillarSegment& body = w.part(1);
    int middle = -1;
    body.playAnimation(1, 1, 1, nullptr, "special1", false, "lit",
                       [&](caterPillarSegment*) { middle = body.theSegmentMC->currentFrame(); });
    w.frames(60 * 2);
    EXPECT_EQ(middle, lightUpMiddle);
    middle = -1;
    body.playAnimation(1, 1, 1, nullptr, "flashred", false, "swim",
                       [&](caterPillarSegment*) { middle = body.theSegmentMC->currentFrame(); });
    w.frames(1);
    EXPECT_EQ(middle, flashRed.first) << "no middle frame in the table: at the first check";
    // "ambient1" is the head's: a body part is cleared, takes the default type, never calls back.
    int called = 0;
    body.playAnimation(
        1, 1, 1, [&](caterPillarSegment*) { ++called; }, "ambient1");
    EXPECT_EQ(body.theSegmentMC->currentFrame(), rest);
    EXPECT_EQ(body.s_AnimationType, "swim");
    w.frames(60 * 2);
    EXPECT_EQ(called, 0);
    // A finished dig keeps its still frame and ends with no type.
    body.playAnimation(
        digIn.first + 1, digIn.last + 1, digIn.last + 1,
        [&](caterPillarSegment* s) { EXPECT_EQ(s->s_AnimationType, ""); }, "", false, "dig");
    w.frames(60 * 4);
    EXPECT_EQ(body.theSegmentMC->currentFrame(), digIn.last);
}

TEST_F(CaterpillarPart, FramesByProgressOnlyWhileDiggingOrClimbing) {
    make({"S>P>T>"});
    caterPillarSegment& p = w.part(1);
    struct row {
        const char* type;
        double progress;
        int start, length, end;
        int frame;
        const char* typeAfter;
    };
    const row rows[] = {
        {"walk", 0.5, 60, 14, -1, 0, "walk"}, // not while walking
        {"dig", 0.5, 60, 14, -1, 67, "dig"}, // start + whole part of p x length
        {"dig", 1.0, 60, 14, -1, 74, "dig"},
        {"dig", 1.3, 60, 14, -1, 73, "dig"}, // held
        {"dig", -0.5, 100, 10, 0, 95, "dig"}, // coming out from below the hole
        {"dig", 0.45, 100, 10, 0, 104, "dig"},
        {"dig", 1.2, 100, 10, 0, 0, ""}, // past the end: the end frame, no type
        {"climb", 0.5, 125, 6, -1, 128, "climb"},
        {"climb", 2.0, 125, 6, -1, 130, "climb"},
    };
    for (const auto& r : rows) {
        p.clearAnimation();
        p.theSegmentMC->setCurrentFrame(0);
        p.s_AnimationType = r.type;
        p.setFrameOnTime(r.progress, r.start, r.length, r.end);
        EXPECT_EQ(p.theSegmentMC->currentFrame(), r.frame) << r.type << " " << r.progress;
        EXPECT_EQ(p.s_AnimationType, r.typeAfter) << r.type << " " << r.progress;
    }
}

TEST_F(CaterpillarPart, OverlaysPlayOnceKeepTheirLastFrameOrLoopAndGoInOrder) {
    make({"S>P>T>"});
    w.frames(1);
    caterPillarSegment& head = w.head();
    head.tilePosition = w.tileAt(1, 0);
    int ends = 0;
    EXPECT_TRUE(head.addOverLayAnimation("DigDirtFly", true, false, false, false, -1, false,
                                         [&](caterPillarSegment*) { ++ends; }));
    EXPECT_TRUE(head.addOverLayAnimation("DirtPiles", true, false, true));
    EXPECT_TRUE(head.addOverLayAnimation("SegmentSplash", false, true, false, false, 1.7));
    EXPECT_FALSE(head.addOverLayAnimation("DigDirtFly", true, false, false, true))
        << "only if new: the first has that name";
    EXPECT_TRUE(head.addOverLayAnimation("DirtPiles", true, false, true, true)) << "later ones do not count";
    w.frames(60 * 3);
    // Played once and gone (its callback once); kept on its last frame; looping on.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(head.hasOverlay("DigDirtFly"));
    ASSERT_TRUE(head.hasOverlay("DirtPiles"));
    EXPECT_EQ(head.lstOverLayAnimations.front().clip->currentFrame(), 7);
    EXPECT_TRUE(head.hasOverlay("SegmentSplash"));
    // On a tile: spanning the tile at its centre, turned with the head; following: size x half
    // tiles wide on the part.
    const double s = tilesMazeController::mazeScale, tileSize = w.grid->tileWidthHeight;
    const auto& pile = head.lstOverLayAnimations.front();
    EXPECT_NEAR(pile.clip->width() * s, tileSize, 1e-6);
    EXPECT_NEAR(pile.container->x() * s, w.tileAt(1, 0)->xposCenter, 1e-6);
    const auto& splash = head.lstOverLayAnimations[1];
    EXPECT_NEAR(splash.clip->width() * s, 1.7 * tileSize / 2, 1e-6);
    EXPECT_DOUBLE_EQ(splash.container->x(), head.theSegmentMC->x());
    // By name the oldest of that name goes; empty containers leave their layer.
    const auto* second = head.lstOverLayAnimations[2].clip.get();
    const int layered = w.cat->shadowSprite->numChildren();
    head.removeOverLayAnimation("DirtPiles");
    ASSERT_TRUE(head.hasOverlay("DirtPiles"));
    EXPECT_EQ(head.lstOverLayAnimations[1].clip.get(), second);
    EXPECT_EQ(w.cat->shadowSprite->numChildren(), layered - 1);
    head.removeOverLayAnimation("nothing");
    head.removeOverLayAnimation();
    EXPECT_TRUE(head.lstOverLayAnimations.empty());
    EXPECT_EQ(w.cat->shadowSprite->numChildren(), 0);
    EXPECT_EQ(w.cat->shadowSpriteontop->numChildren(), 0);
}

TEST(CaterpillarPartWithoutArt, AnAnimationOnAClipWithoutItsFramesEndsAtOnceSoNothingWaitsForIt) {
    CaterpillarWorld w; // no caterpillar textures at all
    w.buildMaze({"S>P>P>T>"});
    w.makeCaterpillar(2);
    ASSERT_EQ(w.head().theSegmentMC->numFrames(), 0);
    int calls = 0;
    w.cat->playAnimation("reachdestination", [&](caterPillarSegment*) { ++calls; });
    w.frames(3);
    EXPECT_EQ(calls, 1);
    w.cat->playAnimation("flashred", [&](caterPillarSegment*) { ++calls; });
    w.frames(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(CaterpillarPart, DestroyLeavesNothingOnTheScreenOrTheClock) {
    make({"S>P>T>"});
    caterPillarSegment& head = w.head();
    head.tilePosition = w.tileAt(1, 0);
    head.addOverLayAnimation("HeadSplash", false, true);
    int calls = 0;
    head.playAnimation(
        1, 1, 1, [&](caterPillarSegment*) { ++calls; }, "flashred");
    head.destroy();
    EXPECT_EQ(head.theSegmentMC, nullptr);
    EXPECT_EQ(head.hotspotArea, nullptr);
    EXPECT_TRUE(head.lstOverLayAnimations.empty());
    w.frames(60 * 3);
    EXPECT_EQ(calls, 0);
}

} // namespace
