// Pictures of the caterpillar on a maze with the packaged art and effects, kept as test output
// (build/<preset>/tests/caterpillar-*.png): a turn, eating, climbing, digging (underground, on a
// path leading right and on one leading down),
// swimming, the headlights in the dark and each show. Each also checks that the moment pictured
// came.
#include <gtest/gtest.h>

#include <SDL.h>

#include "caterpillar_fixture.h"

using namespace cattest;

namespace {

// One row of the picture test: a maze, the item that triggers the action, and the condition that
// tells when to take the picture.
struct Scene {
    // Ends up both in the test's name and in the PNG's file name, so it must be unique and made of
    // letters, digits or underscores, as gtest demands of parameter names.
    const char* name;
    std::vector<std::string> rows;
    const char* command; // placed on the first gap
    // The moment to picture.
    std::function<bool(CaterpillarWorld&)> moment;
    // Time that runs on between the moment and the picture. The light show and the butterflies use
    // it: their moment is the caterpillar's halt, and 4 s (240 frames) pass before the picture.
    double extraSeconds = 0;
};

// True if some part shows a frame from first to last, both included. Parts without a clip are
// skipped, since a destroyed segment has a null theSegmentMC.
bool anyFrameIn(CaterpillarWorld& w, int first, int last) {
    for (auto& p : w.cat->lstSegments)
        if (p->theSegmentMC && p->theSegmentMC->currentFrame() >= first && p->theSegmentMC->currentFrame() <= last)
            return true;
    return false;
}

// The table is a local static, built on the first call, so the reference returned stays valid for
// the whole run.
const std::vector<Scene>& scenes() {
    using namespace quorbit::segmentFrames;
    static const std::vector<Scene> all = {
        {"turn",
         {". . . . . . . . ", "S>P>P>Gv. . . . ", ". . . P>P>P>T>. ", ". . . . . . . . "},
         "turnright",
         [](CaterpillarWorld& w) {
             // Rows count from 0: the path bends down in row 1 and right again in row 2, so the
             // head is in the second bend with the body still behind it.
             return w.head().tilePosition && w.head().tilePosition->getCellYPos() == 2 && w.head().currentTime > 0.3;
         }},
        {"eat",
         {". . . . . . . . ", "S>P>G>P>P>G>P>T>|--e-----", ". . . . . . . . "},
         "eat",
         [](CaterpillarWorld& w) {
             return w.head().s_AnimationType == "eat" && w.head().theSegmentMC->currentFrame() > 146;
         }},
        {"climb",
         {". . . . . . . . ", "S>P>G>P>P>P>G>T>|--c-----", ". . . . . . . . "},
         "climb",
         [](CaterpillarWorld& w) { return w.tail().theSegmentMC->scaleX() > w.tail().scalevalueSegment * 1.1; }},
        {"dig",
         {". . . . . . . . ", "S>P>G>P>P>P>G>T>|--d-----", ". . . . . . . . "},
         "dig",
         [](CaterpillarWorld& w) {
             // The dig tile is in column 2 and the next gap in column 6. With the head late in
             // column 4, the picture falls between the two, while at least one part shows an
             // underground frame.
             return anyFrameIn(w, underground.first, underground.last) && w.head().currentTime > 0.7 &&
                    w.head().tilePosition && w.head().tilePosition->getCellXPos() == 4;
         }},
        {"digdown", // digging on a path that leads down: the poses read from above
         {". Sv. ", ". Gv. |-d-", ". Pv. ", ". Pv. ", ". Pv. ", ". Gv. ", ". Tv. "},
         "dig",
         [](CaterpillarWorld& w) {
             // Same idea on a vertical path: the dig tile is in row 1 and the head is past the
             // middle of row 3, so the row is tested instead of the column.
             return anyFrameIn(w, underground.first, underground.last) && w.head().currentTime > 0.5 &&
                    w.head().tilePosition && w.head().tilePosition->getCellYPos() == 3;
         }},
        {"swim",
         {". . . . . . . . ", "S>P>G>P>P>P>G>T>|--w-----", ". . . . . . . . "},
         "swim",
         [](CaterpillarWorld& w) { return w.part(3).s_AnimationType == "swim"; }},
        {"headlights",
         {". . . . . . . . ", "S>P>G>P>P>P>G>T>|--h-----", ". . . . . . . . "},
         "headlights",
         [](CaterpillarWorld& w) {
             return w.cat->thecaterpillarLightBeams->b_show && w.head().tilePosition &&
                    w.head().tilePosition->getCellXPos() == 4;
         }},
        {"dance",
         {". . . . . . . . ", "S>P>P>G>P>P>G>T>|---x----", ". . . . . . . . "},
         "specialdance",
         [](CaterpillarWorld& w) { return anyFrameIn(w, dance.first + 30, dance.last); },
         0},
        {"sleep",
         {". . . . . . . . ", "S>P>P>G>P>P>G>T>|---x----", ". . . . . . . . "},
         "specialsleep",
         [](CaterpillarWorld& w) { return anyFrameIn(w, segmentFrames::sleep.first + 40, segmentFrames::sleep.last); },
         0},
        {"party",
         {". . . . . . . . ", "S>P>P>G>P>P>G>T>|---x----", ". . . . . . . . "},
         "specialparty",
         [](CaterpillarWorld& w) { return anyFrameIn(w, party.first + 70, party.last); },
         0},
        {"lightshow",
         {". . . . . . . . ", "S>P>P>G>P>P>G>T>|---x----", ". . . . . . . . "},
         "speciallightshow",
         [](CaterpillarWorld& w) { return !w.cat->b_render && w.realEffects; },
         4},
        {"butterflies",
         {". . . . . . . . ", "S>P>P>G>P>P>G>T>|---x----", ". . . . . . . . "},
         "specialbutterflies",
         [](CaterpillarWorld& w) { return !w.cat->b_render && w.realEffects; },
         4},
    };
    return all;
}

class CaterpillarPictures : public ::testing::TestWithParam<Scene> {
protected:
    void SetUp() override { SDL_Init(0); }
    void TearDown() override { SDL_Quit(); }
};

TEST_P(CaterpillarPictures, TheMomentComesAndIsPictured) {
    const Scene& scene = GetParam();
    // Declared outside the inner block, so the world is destroyed before the renderer.
    auto renderer = plat::Renderer::createHeadless(1280, 800);
    {
        CaterpillarWorld w;
        w.loadPackagedArt("2x");
        w.useRealEffects();
        w.buildMaze(scene.rows, {0, 0, 1152, 800});
        // The command of the scene goes on the first gap, forward on the others.
        bool first = true;
        // Relies on tiles() giving the gap marked in the maze text before the scene's other gaps.
        // The isPath() test passes over unfilled cells off the path, which could otherwise take
        // the command.
        for (tile* t : w.grid->tiles())
            if (!t->getfilledin() && t->thetileInfo->isPath()) {
                t->setDragItemOnTile(&w.item(first ? scene.command : "forward"));
                first = false;
            }
        w.makeCaterpillar(6);
        w.frames(30);
        w.start();
        // The second start() has to wait until the intro has been counted; without an intro the
        // test stops here.
        ASSERT_TRUE(w.until([&] { return w.intros > 0; }));
        w.start();
        // Waits at most 2400 steps, 40 s at 60 a second. The result is kept and checked after the
        // picture is saved, so a scene whose moment never came still leaves a PNG to look at.
        const bool came = w.until([&] { return scene.moment(w); }, 60 * 40);
        w.frames(int(scene.extraSeconds * 60));
        w.picture(*renderer).savePng(std::string("caterpillar-") + scene.name + ".png");
        EXPECT_TRUE(came) << scene.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, CaterpillarPictures, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<Scene>& i) { return std::string(i.param.name); });

} // namespace

namespace {

// The packaged effects of the shows end on their own: the particles of each die within a few
// seconds after its time (the confetti bursts have no time: a single burst).
TEST(CaterpillarShowEffects, EachEndsOnItsOwnAtTheCaterpillarsScale) {
    SDL_Init(0);
    {
        // The block ends the world before SDL_Quit() below.
        CaterpillarWorld w;
        w.loadPackagedArt("2x");
        w.useRealEffects();
        w.buildMaze({"S>P>P>G>P>P>P>T>"}, {0, 0, 1152, 800});
        w.makeCaterpillar(6, false);
        const struct {
            const char* name;
            double seconds;
        } effects[] = {{"specialdance", 9},          {"specialsleep", 7},
                       {"specialparty", 12},         {"discolightsA1", 10},
                       {"specialbutterflies", 8},    {"specialpartyConfetti1", 0},
                       {"specialpartyConfetti5", 0}, {"eat", 1}};
        for (const auto& e : effects) {
            SCOPED_TRACE(e.name);
            bool ended = false;
            // The scale is 1.333; the .0 matters, as integer division would give 1.
            auto effect = w.cat->createParticles(
                e.name, [&] { ended = true; }, 500, 300, 1280 / 960.0, e.seconds);
            ASSERT_TRUE(effect);
            double t = 0;
            // Six frames count as 0.1 s. The particles get 8 s beyond the effect's own time to
            // die: "specialdance" may run to about 17 s, a confetti burst to about 8 s.
            while (!ended && t < e.seconds + 8) {
                w.frames(6);
                t += 0.1;
            }
            EXPECT_TRUE(ended) << "still running " << t << " s after its start";
            EXPECT_GE(t, e.seconds) << "not before its time";
            // The test still holds the effect here, so it can check that the ended effect has left
            // its parent.
            EXPECT_EQ(effect->parent(), nullptr);
        }
    }
    SDL_Quit();
}

} // namespace
