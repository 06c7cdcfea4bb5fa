// The tile: which option a placed command answers, its icon, the lock, the correctness rule for
// each arrival, the hint and its pulse, the target's press, lifting a command, and the overlay
// animations the caterpillar asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "maze_fixture.h"

using namespace mazetest;

namespace {

constexpr double pi = std::numbers::pi;

// An angle brought into (-pi, pi], as display objects keep their rotation.
double norm(double a) {
    while (a > pi + 1e-9) a -= 2 * pi;
    while (a <= -pi + 1e-9) a += 2 * pi;
    // So 3 pi / 2 comes out as -pi / 2, and -pi as pi. The margins keep an angle of pi in place
    // when rounding puts it slightly above.
    return a;
}

// One gap, the command placed on it and what the tile must then report. exits and kinds are
// parallel comma-separated lists: the first kind belongs to the first exit, and so on.
struct gapCase {
    const char* name;
    const char* exits;
    const char* kinds;
    const char* flags; // swim,eat,dig,climb,headlights,special
    const char* command;
    // Index into exits and kinds. It is also 0 when the command answers no option, so it says
    // nothing without the label.
    std::size_t option;
    // The exit of the chosen option, empty when none answers. An action cell keeps its exits text
    // whole, as "up,right" in the row with two exits.
    const char* label;
    // Written as a plain turn from the upright picture; the comparison passes it through norm()
    // first.
    double angle;
    bool alignSound;
    // Stands for two results at once: the tile is disabled as a drop target, and it has no button
    // by which the command could be lifted.
    bool locks;
    // Headings the caterpillar may arrive with, each with the expected verdict. An empty heading
    // is accepted where the command fits and refused where it answers no option.
    std::vector<std::pair<const char*, bool>> arrivals;
};

const char* kNoFlags = "false,false,false,false,false,false";

// A turn kind names the heading and then the exit: "turnrightup" comes in travelling right and
// leaves upwards, which is a left turn, so turnleft answers it. The icon is turned to the incoming
// heading: 0 for up, pi / 2 for right, pi for down, 3 pi / 2 for left. Action icons stay upright,
// as the dig row with exit "left" shows, and the align sound is expected just where the angle is
// not 0.
const std::vector<gapCase>& gapCases() {
    // A row locks when the cell has a single exit and the command fits it. Two exits, a command
    // that does not fit, or a show cell leave the gap open, so the player can still change the
    // command.
    static const std::vector<gapCase> cases = {
        {"turnleft takes the left turn of two options",
         "left,up",
         "turnupleft,forward",
         kNoFlags,
         "turnleft",
         0,
         "left",
         0,
         false,
         false,
         {{"up", true}, {"left", false}, {"", true}}},
        {"forward takes the forward option",
         "left,up",
         "turnupleft,forward",
         kNoFlags,
         "forward",
         1,
         "up",
         0,
         false,
         false,
         {{"up", true}, {"left", false}}},
        {"two forward options resolve to the first",
         "up,right",
         "forward,forward",
         kNoFlags,
         "forward",
         0,
         "up",
         0,
         false,
         false,
         {{"right", false}, {"up", true}}},
        {"a single right turn locks",
         "right",
         "turnupright",
         kNoFlags,
         "turnright",
         0,
         "right",
         0,
         false,
         true,
         {{"up", true}, {"left", false}}},
        {"a command answering no option is always wrong",
         "right",
         "turnupright",
         kNoFlags,
         "turnleft",
         0,
         "",
         0,
         false,
         false,
         {{"up", false}, {"", false}}},
        {"forward downwards turns the icon with a sound",
         "down",
         "forward",
         kNoFlags,
         "forward",
         0,
         "down",
         pi,
         true,
         true,
         {{"down", true}, {"up", false}}},
        {"a right turn from the left",
         "up",
         "turnrightup",
         kNoFlags,
         "turnleft",
         0,
         "up",
         pi / 2,
         true,
         true,
         {{"right", true}, {"up", false}}},
        {"a left turn into down",
         "down",
         "turnleftdown",
         kNoFlags,
         "turnleft",
         0,
         "down",
         3 * pi / 2,
         true,
         true,
         {{"left", true}}},
        {"eat on an eat cell at any arrival",
         "up",
         "forward",
         "false,true,false,false,false,false",
         "eat",
         0,
         "up",
         0,
         false,
         true,
         {{"left", true}, {"up", true}, {"", true}}},
        {"forward on an eat cell",
         "up",
         "forward",
         "false,true,false,false,false,false",
         "forward",
         0,
         "up",
         0,
         false,
         false,
         {{"up", false}}},
        {"an eat cell with two exits is never right",
         "up,right",
         "forward,forward",
         "false,true,false,false,false,false",
         "eat",
         0,
         "up,right",
         0,
         false,
         false,
         {{"up", false}}},
        {"any show on a show cell, never locked",
         "up",
         "forward",
         "false,false,false,false,false,true",
         "specialparty",
         0,
         "up",
         0,
         false,
         false,
         {{"up", true}, {"left", true}}},
        {"a plain command on a show cell",
         "up",
         "forward",
         "false,false,false,false,false,true",
         "forward",
         0,
         "up",
         0,
         false,
         false,
         {{"up", false}}},
        {"dig on a dig cell",
         "left",
         "forward",
         "false,false,true,false,false,false",
         "dig",
         0,
         "left",
         0,
         false,
         true,
         {{"left", true}}},
        {"swim on a climb cell",
         "up",
         "forward",
         "false,false,false,true,false,false",
         "swim",
         0,
         "up",
         0,
         false,
         false,
         {{"up", false}}},
    };
    return cases;
}

// Each test gets a fresh world whose player knows four events. gapTile() then makes a maze of one
// gap, and the test places commands on it through the panel's items.
struct Tiles : ::testing::Test {
    MazeWorld w;
    // Points into the current grid, so it is good until the next build.
    tile* gap = nullptr;
    void SetUp() override {
        w.withAudio({"sfx_command_align", "sfx_command_eat_drop", "sfx_dance", "sfx_command_dig_drop"});
    }
    tile& gapTile(const std::string& exits, const std::string& kinds, const std::string& flags) {
        // One cell over a 120 px square, so the cell covers the whole area and the rectangles and
        // touches used below fall inside it.
        w.build("[[" + pathCell(exits, kinds, true, "tile2", flags) + "]]", 1, 1, {0, 0, 120, 120});
        // The panel survives from one build to the next while the grid does not, so it has to be
        // given the new grid each time.
        w.makePanel().setDropObject(w.grid.get());
        gap = w.grid->getTileFromMaze(0, 0);
        return *gap;
    }
};

TEST_F(Tiles, PlacementChoosesTheOptionTurnsTheIconLocksAndJudgesEachArrival) {
    for (const gapCase& c : gapCases()) {
        SCOPED_TRACE(c.name);
        // All rows share one world, and without this an align sound from an earlier row would
        // count for the current one.
        w.engine.clearPlays();
        tile& t = gapTile(c.exits, c.kinds, c.flags);
        t.setDragItemOnTile(&w.item(c.command));
        EXPECT_EQ(t.iOptionsDirection, c.option);
        EXPECT_EQ(t.scurrentLabelDirection, c.label);
        EXPECT_EQ(t.b_disableTile, c.locks);
        EXPECT_EQ(t.gButtonTube() == nullptr, c.locks); // a locked command cannot be lifted
        // Gives the icon 36 frames to reach its final angle before the rotation is read.
        w.run(0.6);
        // A failure here ends the whole test, so the remaining rows are not tried.
        ASSERT_TRUE(t.arrowSprite);
        EXPECT_NEAR(t.arrowSprite->rotation(), norm(c.angle), 1e-6);
        EXPECT_EQ(w.playedEvent("sfx_command_align"), c.alignSound);
        for (const auto& [h, right] : c.arrivals) EXPECT_EQ(t.getDragItemCorrect(h, true), right) << "arriving " << h;
    }
}

TEST_F(Tiles, NothingHeldIsWrongAndARemovedCommandUnlocksTheGap) {
    tile& t = gapTile("right", "turnupright", kNoFlags);
    EXPECT_FALSE(t.getDragItemCorrect("up", true));
    t.setDragItemOnTile(&w.item("turnright"));
    // The steps below show the lock being undone, so they mean nothing unless it was set. A single
    // exit with the fitting command sets it.
    ASSERT_TRUE(t.b_disableTile);
    EXPECT_EQ(w.grid->getTileOverRect({10, 10, 100, 100}), nullptr); // locked: no drop target
    // Takes the command off whether or not it was right; here it was the correct one. Icon,
    // command and lock all go together.
    w.grid->removeincorrectTiles(&t);
    EXPECT_EQ(t.thedragItem, nullptr);
    EXPECT_FALSE(t.arrowSprite);
    EXPECT_FALSE(t.b_disableTile);
    EXPECT_EQ(w.grid->getTileOverRect({10, 10, 100, 100}), &t); // it takes a drop again
    EXPECT_FALSE(t.getDragItemCorrect("up", true));
}

TEST_F(Tiles, DropSoundsPlayForActionCommandsOnly) {
    tile& t = gapTile("up", "forward", "false,true,false,false,false,false");
    t.setDragItemOnTile(&w.item("forward"));
    EXPECT_FALSE(w.playedEvent("sfx_command_eat_drop"));
    // Replaces the command already lying there. This works because forward does not fit an eat
    // cell and so left the gap unlocked.
    t.setDragItemOnTile(&w.item("eat"));
    EXPECT_TRUE(w.playedEvent("sfx_command_eat_drop"));
}

TEST_F(Tiles, AShowCellPlaysTheDanceOnlyWhenTheCaterpillarIsThere) {
    tile& t = gapTile("up", "forward", "false,false,false,false,false,true");
    t.setDragItemOnTile(&w.item("specialdance"));
    // With false the call only judges the command; with true it also performs what goes with the
    // caterpillar's arrival, here the sound.
    EXPECT_TRUE(t.getDragItemCorrect("up", false));
    EXPECT_FALSE(w.playedEvent("sfx_dance"));
    EXPECT_TRUE(t.getDragItemCorrect("up", true));
    EXPECT_TRUE(w.playedEvent("sfx_dance"));
    // Counted before the next command is placed, so neither the placement nor the arrival may add
    // a play. A lookup by name would not do, as the dance is already in the list.
    const auto before = w.played().size();
    t.setDragItemOnTile(&w.item("specialsleep"));
    EXPECT_TRUE(t.getDragItemCorrect("up", true));
    EXPECT_EQ(w.played().size(), before); // the effects channel is cleared, nothing plays
}

TEST_F(Tiles, ADigCellHidesItsIconWhenTheCaterpillarDigs) {
    tile& t = gapTile("up", "forward", "false,false,true,false,false,false");
    t.setDragItemOnTile(&w.item("dig"));
    // A dig cell accepts any heading, even an empty one, and the icon stays visible as long as the
    // call merely asks.
    EXPECT_TRUE(t.getDragItemCorrect("", false));
    EXPECT_TRUE(t.arrowSprite->visible());
    EXPECT_TRUE(t.getDragItemCorrect("right", true));
    EXPECT_FALSE(t.arrowSprite->visible());
    // reset() brings the icon back without a new placement; the command has been on the tile all
    // along.
    t.reset();
    EXPECT_TRUE(t.arrowSprite->visible());
}

TEST_F(Tiles, TheHintShowsTheFirstOptionsCommandAndPulsesEveryTwoPointFourSeconds) {
    // The first option enters travelling left and leaves downwards, a left turn. The hint's
    // picture is therefore turned by 3 pi / 2, which reads back as -pi / 2.
    tile& t = gapTile("down,up", "turnleftdown,forward", kNoFlags);
    t.showHint();
    ASSERT_TRUE(t.thehintsprite);
    EXPECT_EQ(t.thehintsprite->texture(), w.store.getTexture("tilearrow0002"));
    EXPECT_NEAR(t.thehintsprite->rotation(), norm(3 * pi / 2), 1e-9);
    EXPECT_EQ(t.thehintsprite->alpha(), 0);
    // The pulse climbs for 30 ticks of 0.04 s, 1.2 s in all, and then falls for as long. The extra
    // 0.001 s makes sure that rounding does not leave the thirtieth tick out, so the direction has
    // already changed.
    w.juggler.advanceTime(plat::Duration(0.04 * 30 + 0.001));
    EXPECT_GT(t.hintAlpha(), 0.6);
    EXPECT_FALSE(t.pulseRising());
    // Thirty more ticks complete the 2.4 s cycle: the alpha is back at 0 and the next climb is
    // due.
    w.juggler.advanceTime(plat::Duration(0.04 * 30));
    EXPECT_NEAR(t.hintAlpha(), 0, 1e-9);
    EXPECT_TRUE(t.pulseRising());
    // A second hint shows the same picture again; a placed command hides it, a lift shows it.
    auto first = t.thehintsprite;
    // Asking again reuses the sprite instead of stacking a second one on the tile.
    t.showHint();
    EXPECT_EQ(t.thehintsprite, first);
    t.setDragItemOnTile(&w.item("forward"));
    EXPECT_FALSE(t.thehintsprite->visible());
}

TEST_F(Tiles, HintsOfEffectAndShowCells) {
    tile& dig = gapTile("up", "forward", "true,false,true,false,false,false"); // swim and dig
    dig.showHint();
    ASSERT_TRUE(dig.thehintsprite);
    EXPECT_EQ(dig.thehintsprite->texture(), w.store.getTexture("tilearrow0006"));
    // This builds a new grid, so the dig tile above must not be used from here on.
    tile& show = gapTile("up", "forward", "false,false,false,false,false,true");
    // A show cell's hint depends on the commands the panel offers when showHint() is called, so
    // the tools are set first. An attempt that found no show leaves the tile free to show a hint
    // later.
    w.makePanel().showTools({"forward"}, 100);
    show.showHint();
    EXPECT_FALSE(show.thehintsprite); // no show in the panel
    w.makePanel().showTools({"forward", "party", "dance"}, 100);
    show.showHint();
    ASSERT_TRUE(show.thehintsprite);
    EXPECT_EQ(show.thehintsprite->texture(), w.store.getTexture("tilearrow0012"));
    std::string tunnelOnly = "[[" + pathCell("up", "forward", true) + "]]";
    // Swaps the closing empty field for the same field followed by true, which gives the cell a
    // nineteenth field. rfind is needed to reach the end of the cell, and such a gap must show no
    // hint even though it has a forward option.
    tunnelOnly.replace(tunnelOnly.rfind("\"\"]"), 3, "\"\",true]");
    w.build(tunnelOnly, 1, 1);
    w.grid->getTileFromMaze(0, 0)->showHint();
    EXPECT_FALSE(w.grid->getTileFromMaze(0, 0)->thehintsprite);
}

TEST_F(Tiles, APressOnTheTargetIsGoOnceAndItsReleaseNothing) {
    w.build("[[" + pathCell("up", "forward", false, "tiledestinationTile", kNoFlags, false, true) + "]]", 1, 1,
            {0, 0, 100, 100});
    tile& target = *w.grid->getTileFromMaze(0, 0);
    EXPECT_TRUE(target.bClickToPlayAnimation);
    ASSERT_TRUE(target.gButtonTube());
    // The middle of the 100 px cell. Go is reported on the press itself, so neither the release
    // nor the later direct tileTap() may raise the count.
    w.stage->injectTouch(0, plat::stage2d::TouchPhase::Began, 50, 50);
    EXPECT_EQ(w.goPresses, 1);
    w.stage->injectTouch(0, plat::stage2d::TouchPhase::Ended, 50, 50);
    EXPECT_EQ(w.goPresses, 1);
    target.tileTap(nullptr);
    EXPECT_EQ(w.goPresses, 1);
    // The target keeps looping its picture for the tile's life.
    EXPECT_TRUE(w.juggler.contains(target.theTile.get()));
}

TEST_F(Tiles, LiftingACommandKeepsItsOptionAndShowsTheHint) {
    // Two exits keep the gap unlocked after a fitting command, which this test needs: a locked
    // command has no button to press. Forward is the second option, hence index 1 and label "up"
    // below.
    tile& t = gapTile("left,up", "turnupleft,forward", kNoFlags);
    // Shown before the command is placed, so that a hidden hint exists for the lift to bring back.
    t.showHint();
    t.setDragItemOnTile(&w.item("forward"));
    ASSERT_TRUE(t.gButtonTube());
    w.stage->injectTouch(0, plat::stage2d::TouchPhase::Began, 60, 60);
    EXPECT_EQ(t.thedragItem, nullptr);
    // The tile remembers which item left it while thedragItem is already null, and it keeps the
    // chosen option as well.
    EXPECT_EQ(t.dragItemFromTile, &w.item("forward"));
    EXPECT_EQ(t.iOptionsDirection, 1u);
    EXPECT_EQ(t.scurrentLabelDirection, "up");
    EXPECT_TRUE(t.thehintsprite->visible());
    EXPECT_FALSE(t.arrowSprite);
    EXPECT_TRUE(w.panel->mcDraggable); // the floating copy follows the finger
    // Released over the same gap: it flies back in and the tile holds it again.
    w.stage->injectTouch(0, plat::stage2d::TouchPhase::Ended, 60, 60);
    // The release starts a flight back to the tile, so the command is held again and the floating
    // copy gone only after these 18 frames.
    w.run(0.3);
    EXPECT_EQ(t.thedragItem, &w.item("forward"));
    EXPECT_FALSE(w.panel->mcDraggable);
}

TEST_F(Tiles, OverlayAnimationsCallBackOnceOnTheirEndFrame) {
    std::string eat =
        pathCell("up", "forward", true, "tile2", "false,true,false,false,false,false", false, false, "leafpile");
    w.build("[[" + eat + "," + pathCell("up", "forward", true) + "]]", 1, 2, {0, 0, 200, 100});
    std::vector<plat::stage2d::TextureRef> frames;
    for (int i = 0; i < 12; ++i)
        w.addTexture("leafpile" + std::string(i < 10 ? "000" : "00") + std::to_string(i), 160, 160);
    w.build("[[" + eat + "," + pathCell("up", "forward", true) + "]]", 1, 2, {0, 0, 200, 100});
    // Looked up after the second build, since the tiles of the first went with its grid.
    tile& t = *w.grid->getTileFromMaze(0, 0);
    ASSERT_TRUE(t.theAnimateTileOntop);
    ASSERT_EQ(t.theAnimateTileOntop->numFrames(), 12);
    int calls = 0;
    // Plays from frame 5 to frame 11. The checks around it place the end after the 24th animation
    // step and no later than the 36th.
    t.playAnimation(5, 11, 11, [&] { ++calls; });
    EXPECT_EQ(t.theAnimateTileOntop->currentFrame(), 5);
    w.run(0.4);
    EXPECT_EQ(calls, 0);
    w.run(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.theAnimateTileOntop->currentFrame(), 11);
    // Another second passes to show that the completion is not called again once the clip has
    // ended.
    w.run(1);
    EXPECT_EQ(calls, 1);
    // An end frame beyond the clip still ends (on its last frame).
    t.playAnimation(5, 40, 10, [&] { ++calls; });
    w.run(1);
    EXPECT_EQ(calls, 2);
    // The third argument is the frame left showing: the clip's last frame is 11, yet 10 stays
    // visible.
    EXPECT_EQ(t.theAnimateTileOntop->currentFrame(), 10);
    // Without an overlay: nothing, and no call.
    tile& plain = *w.grid->getTileFromMaze(1, 0);
    // A tile without an overlay drops the completion, so code that waits for it must first know
    // that the overlay exists.
    plain.playAnimation(5, 10, 10, [&] { ++calls; });
    w.run(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(Tiles, GeometryOfPlainStartAndBlockCells) {
    // Written out by hand because pathCell() leaves the eighteenth field empty, and that is where
    // the tunnel picture's name goes.
    const std::string tunnelUp =
        R"(["path","tileoriginTile","","up","forward",true,true,false,false,"",1,false,false,false,false,false,false,"tunnelMouth"])";
    w.build("[[" + tunnelUp + "," + pathCell("right", "forward", true) + R"(,["block","pond","60","0","0","1"]]])", 1,
            3, {0, 0, 300, 100});
    // Three 100 px cells in a row, with left edges at 0, 100 and 200 and centres at 50, 150 and
    // 250.
    tile& start = *w.grid->getTileFromMaze(0, 0);
    tile& gapT = *w.grid->getTileFromMaze(1, 0);
    tile& pond = *w.grid->getTileFromMaze(2, 0);
    const double s = tilesMazeController::mazeScale; // 2.5: 100 px cells
    EXPECT_DOUBLE_EQ(start.theTile->x(), 50); // centred, pivot at its centre
    EXPECT_DOUBLE_EQ(gapT.theTile->x(), 100); // top-left corner
    EXPECT_DOUBLE_EQ(gapT.xposCenter, 150);
    EXPECT_DOUBLE_EQ(gapT.tileradiusturn, 50);
    ASSERT_TRUE(start.tunnelTile);
    EXPECT_DOUBLE_EQ(start.tunnelTile->x(), 50); // on the upper edge, turned a quarter
    EXPECT_DOUBLE_EQ(start.tunnelTile->y(), 0);
    EXPECT_NEAR(start.tunnelTile->rotation(), pi / 2, 1e-9);
    // With s at 2.5 this is 2.5 * 80 / 40 * 0.6 = 3, and the vertical scale is 1.3 times that,
    // 3.9.
    EXPECT_DOUBLE_EQ(start.tunnelTile->scaleX(), s * 80 / 40 * 0.6);
    EXPECT_DOUBLE_EQ(start.tunnelTile->scaleY(), 1.3 * start.tunnelTile->scaleX());
    // The offset 60 is in unscaled units and counts from the cell's centre: 250 + 60 * 2.5 = 400.
    EXPECT_DOUBLE_EQ(pond.theTile->x(), 250 + 60 * s); // the block's offset
    ASSERT_TRUE(pond.theAnimateTileOntop); // a pond carries its fish
    // The fish sits half a cell further right but 15 units back: 250 + 50 + 45 * 2.5 = 412.5.
    EXPECT_DOUBLE_EQ(pond.theAnimateTileOntop->x(), 250 + 50 + (60 - 15) * s);
}

} // namespace
