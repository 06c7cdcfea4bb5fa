// The command panel: how a maze's tools read, the new-command marks over a level play, the
// stacking and the slide-in with its sounds and introductions; and the drags: a tap, a drop on a
// gap, a bounce, a second finger, input cut off, a card lifted out of a gap.
#include <gtest/gtest.h>

#include "app/maze/dragItemLayoutAnimator.h"
#include "app/maze/dropAreaMaze.h"
#include "maze_fixture.h"

using namespace mazetest;
using plat::stage2d::TouchPhase;

namespace {

// Keeps the panel's own order, so a comparison checks the order of the cards as well as which ones
// are in use.
std::vector<std::string> shownIds(dragDropController& p) {
    std::vector<std::string> out;
    for (const auto& d : p.lstDraggables)
        if (!d->b_isdone) out.push_back(d->theID);
    return out;
}

// Checks what showTools makes of the names written in a maze: the ids shown, the ids marked as new
// and the help page chosen.
TEST(Panel, ToolNamesReadAsTheirCommands) {
    struct row {
        std::vector<std::string> names;
        std::vector<std::string> shown;
        std::vector<std::string> marked;
        std::string help;
    };
    // Short names gain their full id, left becoming turnleft and dance becoming specialdance,
    // while full names pass unchanged. The last row combines three cases: newjump and up match no
    // command and are left out, and the repeated forward is shown once, so nothing is marked and
    // no help page is set.
    const row rows[] = {
        {{"forward"}, {"forward"}, {}, ""},
        {{"newforward"}, {"forward"}, {"forward"}, "assets/helpforward.scrdoc"},
        {{"left", "turnright"}, {"turnleft", "turnright"}, {}, ""},
        {{"newleft"}, {"turnleft"}, {"turnleft"}, "assets/helpturnleft.scrdoc"},
        {{"newturnright"}, {"turnright"}, {"turnright"}, "assets/helpturnright.scrdoc"},
        {{"dance", "specialsleep"}, {"specialdance", "specialsleep"}, {}, ""},
        {{"newparty"}, {"specialparty"}, {"specialparty"}, "assets/helpspecial.scrdoc"},
        {{"newspecialdance"}, {"specialdance"}, {"specialdance"}, "assets/helpspecial.scrdoc"},
        {{"neweat", "climb"}, {"eat", "climb"}, {"eat"}, "assets/helpeat.scrdoc"},
        {{"newjump", "up", "forward", "forward"}, {"forward"}, {}, ""},
    };
    for (const auto& r : rows) {
        // Each row gets a fresh world, because marks and b_showNewToolsOnce carry over from one
        // showTools call to the next.
        MazeWorld w;
        // The cell does not matter here; the grid only gives the panel a drop object.
        w.build("[[1]]", 1, 1);
        dragDropController& p = w.makePanel();
        p.showTools(r.names, 100);
        EXPECT_EQ(shownIds(p), r.shown) << r.names.front();
        std::vector<std::string> marked;
        for (const auto& d : p.lstDraggables)
            if (d->newItem) marked.push_back(d->theID);
        EXPECT_EQ(marked, r.marked) << r.names.front();
        // Rows without a new command have no page at all, and value_or lets the same comparison
        // cover them.
        EXPECT_EQ(p.thedragitemlayoutAnimator->slabelforhelp.value_or(""), r.help) << r.names.front();
        // Shown first in the tools' order, the others hidden behind in their old order.
        EXPECT_EQ(p.lstDraggables.size(), 13u);
        // No row shows more than two of the 13 items, so the last one in the list must be hidden.
        EXPECT_FALSE(p.lstDraggables.back()->theMc->visible());
    }
}

// All calls go to one panel, because the subject is what one showTools call leaves behind for the
// next.
TEST(Panel, MarksLastTheLevelPlayAndAnEmptyListKeepsTheFirstMaze) {
    MazeWorld w;
    w.build("[[1]]", 1, 1);
    dragDropController& p = w.makePanel();
    p.showTools({}, 1);
    // An empty list does not use up the flag, so the first maze that does bring tools can still
    // mark its new ones.
    EXPECT_TRUE(p.b_showNewToolsOnce);
    p.showTools({"newforward"}, 100);
    EXPECT_TRUE(p.item("forward")->newItem);
    // The first list with tools has used up the flag, whether or not later mazes name new
    // commands.
    EXPECT_FALSE(p.b_showNewToolsOnce);
    p.showTools({"forward"}, 100); // without the prefix: the mark stays
    EXPECT_TRUE(p.item("forward")->newItem);
    // The same list as in the second call gives the opposite result, because b_showNewToolsOnce is
    // down by now.
    p.showTools({"newforward"}, 100); // later mazes take the mark off
    EXPECT_FALSE(p.item("forward")->newItem);
}

TEST(Panel, StackingAndTheSlideInWithItsSounds) {
    MazeWorld w;
    std::vector<std::string> events = {"SFX_HUD_New_Command Appears", "qrb_command_forward"};
    // There are eight appear sounds and nine commands below, so the count has to wrap once.
    for (int i = 1; i <= 8; ++i) events.push_back("SFX_HUD_Command_Appears_0" + std::to_string(i));
    w.withAudio(events);
    w.build("[[1]]", 1, 1);
    dragDropController& p = w.makePanel();
    p.showTools({"forward", "left", "right", "eat", "climb", "dig", "swim", "headlights", "dance"}, 100);
    // Sets the resting places in initPosition. The tests that slide the panel in call showTools,
    // repositionDraggableItems and animateIn in this order.
    p.repositionDraggableItems();
    dragItemLayoutAnimator& a = *p.thedragitemlayoutAnimator;
    // An ASSERT, because the lines below index up to the ninth item and must not run on a shorter
    // list.
    ASSERT_EQ(a.inUse().size(), 9u);
    EXPECT_DOUBLE_EQ(a.inUse()[0]->initPosition.y, a.firstY());
    // Each card starts one card height and one gap below the one before it.
    EXPECT_DOUBLE_EQ(a.inUse()[1]->initPosition.y, a.firstY() + a.inUse()[0]->theMc->height() + a.gap());
    EXPECT_DOUBLE_EQ(a.inUse()[0]->initPosition.x, a.columnX());
    int done = 0;
    p.animateIn([&] { ++done; });
    EXPECT_GT(a.inUse()[0]->theMc->x(), 1152 + 128); // off the panel to the right
    // Cards come in one after another. The times used here leave about a second for each and half
    // a second over: 9.5 s for nine cards, 2.5 s for two.
    w.run(9.5);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(a.inUse()[8]->theMc->x(), a.columnX());
    // Nine plain commands: the appear sounds 01 to 08, then 01 again.
    const auto played = w.played();
    // Other sounds are filtered out and the last character is the number:
    // SFX_HUD_Command_Appears_03 is kept as "3".
    std::vector<std::string> appear;
    for (const auto& e : played)
        if (e.rfind("SFX_HUD_Command_Appears_0", 0) == 0) appear.push_back(e.substr(e.size() - 1));
    EXPECT_EQ(appear, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "1"}));
    // The next slide-in counts from 01 again.
    w.engine.clearPlays();
    p.showTools({"forward", "left"}, 100);
    p.repositionDraggableItems();
    // The completion is optional; this slide-in runs without one.
    p.animateIn();
    w.run(2.5);
    appear.clear();
    for (const auto& e : w.played())
        if (e.rfind("SFX_HUD_Command_Appears_0", 0) == 0) appear.push_back(e.substr(e.size() - 1));
    EXPECT_EQ(appear, (std::vector<std::string>{"1", "2"}));
}

// Follows a new command through its introduction: the card slides in, sparkle, sound and voice
// start, and the slide-in completes only after the sparkle has ended.
TEST(Panel, ANewCommandIsIntroducedWithSparkleVoiceAndHelpOnce) {
    MazeWorld w;
    w.withAudio({"SFX_HUD_New_Command Appears", "qrb_command_left"});
    w.build("[[1]]", 1, 1);
    dragDropController& p = w.makePanel();
    // The new command comes second, so the plain card has to arrive before the introduction
    // begins; 2.2 s covers both.
    p.showTools({"forward", "newleft"}, 100);
    p.repositionDraggableItems();
    int done = 0;
    p.animateIn([&] { ++done; });
    w.run(2.2);
    // Only the new card sparkles. The ASSERT protects the log[0] lines below.
    ASSERT_EQ(w.effects.log.size(), 1u);
    EXPECT_EQ(w.effects.log[0].name, "sparkleontile");
    EXPECT_DOUBLE_EQ(w.effects.log[0].seconds, 2);
    EXPECT_TRUE(w.playedEvent("SFX_HUD_New_Command Appears"));
    EXPECT_TRUE(w.playedEvent("qrb_command_left"));
    EXPECT_EQ(done, 0); // waits for the sparkle
    // The sparkle was started for 2 s, but the recording registry keeps no time. That done is
    // still 0 shows that the completion, not the clock, moves the slide-in on.
    w.run(2);
    EXPECT_EQ(done, 0);
    w.effects.finish("sparkleontile"); // no overlay: the help step goes on at once
    EXPECT_EQ(done, 1);
    // The page is still set after the introduction has ended.
    EXPECT_EQ(p.thedragitemlayoutAnimator->slabelforhelp, "assets/helpturnleft.scrdoc");
}

// With refuse set, the registry returns null and never runs the completion it was given, so the
// animator has to carry on by itself. This world also has no audio player.
TEST(Panel, AnEffectThatCannotStartDoesNotHoldTheSlideIn) {
    MazeWorld w;
    w.effects.refuse = true;
    w.build("[[1]]", 1, 1);
    dragDropController& p = w.makePanel();
    p.showTools({"newforward"}, 100);
    p.repositionDraggableItems();
    int done = 0;
    p.animateIn([&] { ++done; });
    w.run(1.2);
    EXPECT_EQ(done, 1);
}

// Puts forward and turnleft on the panel beside a row of four cells. At y 50 the cell centres are
// x 50 for the start, 150 and 250 for the gaps and 350 for the target; the touches below aim at
// these points.
struct Drags : ::testing::Test {
    MazeWorld w;
    void SetUp() override {
        w.withAudio({"sfx_command_pickup", "SFX_Drop_Command", "sfx_Drop_Bounce_Back", "qrb_command_pickup_forward"});
        // 100 px cells at (0, 0): start, gap, gap, target.
        w.build("[[" +
                    pathCell("right", "forward", false, "tileoriginTile", "false,false,false,false,false,false", true) +
                    "," + pathCell("right", "forward", true) + "," + pathCell("up,right", "turnrightup,forward", true) +
                    "," +
                    pathCell("right", "forward", false, "tiledestinationTile", "false,false,false,false,false,false",
                             false, true) +
                    "]]",
                1, 4, {0, 0, 400, 100});
        // Comes after build, so that the panel takes this grid as its drop object.
        dragDropController& p = w.makePanel();
        p.showTools({"forward", "left"}, 100);
        p.repositionDraggableItems();
        w.b_enable = true;
    }
    // The centre of a card on the panel. The point goes straight to injectTouch, so it is taken in
    // stage coordinates, and it is read anew on each call because cards move.
    plat::Point home(const std::string& id) {
        auto b = w.item(id).theMc->getBounds(nullptr);
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    // The id stands for a finger: 0 makes the drag and 1 is the second finger that interferes.
    void touch(int id, TouchPhase ph, plat::Point p) { w.stage->injectTouch(id, ph, p.x, p.y); }
};

TEST_F(Drags, ATapWithoutMovingBouncesBack) {
    touch(0, TouchPhase::Began, home("forward"));
    // The floating copy and the pickup sound come with the touch itself; the spoken name waits for
    // the first move.
    EXPECT_TRUE(w.panel->mcDraggable);
    EXPECT_TRUE(w.playedEvent("sfx_command_pickup"));
    touch(0, TouchPhase::Ended, home("forward"));
    // No frame has run since the release: without a move, the copy is gone within the same call.
    EXPECT_FALSE(w.panel->mcDraggable);
    EXPECT_TRUE(w.playedEvent("sfx_Drop_Bounce_Back"));
    EXPECT_FALSE(w.playedEvent("qrb_command_pickup_forward")); // no move, no voice
}

TEST_F(Drags, ADropOnAGapFliesInAndPlacesTheCard) {
    touch(0, TouchPhase::Began, home("forward"));
    touch(0, TouchPhase::Moved, {150, 50});
    EXPECT_TRUE(w.playedEvent("qrb_command_pickup_forward"));
    EXPECT_EQ(w.grid->getTileFromMaze(1, 0)->theTile->currentFrame(), 1); // highlighted
    touch(0, TouchPhase::Ended, {150, 50});
    EXPECT_TRUE(w.playedEvent("SFX_Drop_Command"));
    EXPECT_EQ(w.grid->getTileFromMaze(1, 0)->thedragItem, nullptr); // still flying
    w.run(0.25);
    // The tile holds the panel's own item, not the floating copy, so the same card can be compared
    // by address.
    EXPECT_EQ(w.grid->getTileFromMaze(1, 0)->thedragItem, &w.item("forward"));
    EXPECT_FALSE(w.panel->mcDraggable);
}

TEST_F(Drags, DropsOnTheStartOrTargetBounceBack) {
    // The start, the target and a point left of the grid: two cells that take no command, and no
    // cell at all.
    for (const plat::Point at : {plat::Point{50, 50}, plat::Point{350, 50}, plat::Point{-300, 50}}) {
        touch(0, TouchPhase::Began, home("forward"));
        touch(0, TouchPhase::Moved, at);
        touch(0, TouchPhase::Ended, at);
        // Lets any flight back end before the next point is tried.
        w.run(0.25);
        EXPECT_FALSE(w.panel->mcDraggable);
    }
    for (tile* t : w.grid->tiles()) EXPECT_EQ(t->thedragItem, nullptr);
}

TEST_F(Drags, ASecondFingerNeitherStartsNorStealsADrag) {
    touch(0, TouchPhase::Began, home("forward"));
    touch(0, TouchPhase::Moved, {150, 50});
    // Kept to compare identity: if the second finger began a drag, the panel would hold a
    // different copy.
    auto copy = w.panel->mcDraggable;
    touch(1, TouchPhase::Began, home("turnleft"));
    EXPECT_EQ(w.panel->mcDraggable, copy); // the same copy
    touch(1, TouchPhase::Moved, {250, 50});
    // Frame 1 is the highlight, so frame 0 shows that the second finger does not move the drop
    // target.
    EXPECT_EQ(w.grid->getTileFromMaze(2, 0)->theTile->currentFrame(), 0);
    touch(1, TouchPhase::Ended, {250, 50});
    EXPECT_EQ(w.panel->mcDraggable, copy); // the first drag goes on
    touch(0, TouchPhase::Ended, {150, 50});
    w.run(0.25);
    EXPECT_EQ(w.grid->getTileFromMaze(1, 0)->thedragItem, &w.item("forward"));
    EXPECT_EQ(w.grid->getTileFromMaze(2, 0)->thedragItem, nullptr);
}

TEST_F(Drags, InputCutOffDuringADragRemovesTheCopySilently) {
    touch(0, TouchPhase::Began, home("forward"));
    touch(0, TouchPhase::Moved, {150, 50});
    // The pickup sounds are cleared, so the log below must be completely empty.
    w.engine.clearPlays();
    // Input stops while the finger is still down, so the panel has to remove the copy now instead
    // of waiting for a release.
    w.panel->addEvents(false);
    EXPECT_FALSE(w.panel->mcDraggable);
    // The late release must not place the card or play a sound.
    touch(0, TouchPhase::Ended, {150, 50});
    w.run(0.25);
    EXPECT_TRUE(w.played().empty());
    EXPECT_EQ(w.grid->getTileFromMaze(1, 0)->thedragItem, nullptr);
    // The next drag works.
    w.panel->addEvents(true);
    touch(0, TouchPhase::Began, home("forward"));
    EXPECT_TRUE(w.panel->mcDraggable);
}

TEST_F(Drags, ACardLiftedOutOfAGapAndLetGoOverThePanelIsRemoved) {
    tile& t = *w.grid->getTileFromMaze(2, 0); // two options: nothing locks here
    // Places the card directly, without a drag from the panel. The cell must stay unlocked, or it
    // could not be lifted again.
    t.setDragItemOnTile(&w.item("forward"));
    ASSERT_FALSE(t.b_disableTile);
    touch(0, TouchPhase::Began, {250, 50});
    // x 1200 lies over the panel, which begins at 1152.
    touch(0, TouchPhase::Moved, {1200, 300});
    touch(0, TouchPhase::Ended, {1200, 300});
    w.run(0.25);
    EXPECT_EQ(t.thedragItem, nullptr);
    EXPECT_TRUE(w.playedEvent("sfx_Drop_Bounce_Back"));
    // Dropped on the other gap instead, it lands there.
    t.setDragItemOnTile(&w.item("forward"));
    // The cell was emptied above, so the second drag starts from the same tile again.
    touch(0, TouchPhase::Began, {250, 50});
    touch(0, TouchPhase::Moved, {150, 50});
    touch(0, TouchPhase::Ended, {150, 50});
    w.run(0.25);
    EXPECT_EQ(t.thedragItem, nullptr);
    EXPECT_EQ(w.grid->getTileFromMaze(1, 0)->thedragItem, &w.item("forward"));
}

TEST_F(Drags, ANewDragLandsTheCardStillFlying) {
    touch(0, TouchPhase::Began, home("forward"));
    touch(0, TouchPhase::Moved, {150, 50});
    touch(0, TouchPhase::Ended, {150, 50});
    // Three frames, well short of the 0.25 s allowed for a landing, so the card is still in the
    // air.
    w.run(0.05);
    EXPECT_EQ(w.grid->getTileFromMaze(1, 0)->thedragItem, nullptr);
    touch(0, TouchPhase::Began, home("turnleft"));
    // Starting another drag completes the earlier flight at once, so the card is neither lost nor
    // left hanging; no frame has run in between.
    EXPECT_EQ(w.grid->getTileFromMaze(1, 0)->thedragItem, &w.item("forward"));
    // Ends the second drag, so no copy is left afloat when the fixture is taken down.
    touch(0, TouchPhase::Ended, home("turnleft"));
}

} // namespace
