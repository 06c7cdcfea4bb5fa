// The score board and the leaf clumps it is drawn with.
#include <cmath>

#include "feeding_fixture.h"

namespace {

using namespace fdt;

// One row of the table: what the round asks of the board (kind, n, colour, hidden) and what the
// board must then show. A row whose pictureSequence is "" expects its items to have no number
// picture at all.
struct BoardCase {
    std::string name;
    int kind, n;
    std::string colour;
    // Numbers whose pictures start invisible. An empty list reaches setNumberList as a null
    // pointer, not as an empty vector.
    std::vector<int> hidden;
    int pictureFrame; // Game2HUD frame
    bool narrowed; // 10/16 of the picture's scale
    int items; // row items (the clump board has none)
    bool clumpBoard;
    std::string pictureSequence; // of the item pictures: "numbers", "numberstext" or ""
};

class BoardKinds : public testing::TestWithParam<BoardCase> {};

// The kind is set before the list, as in the other tests here, and everything is measured after
// both calls. Bounds are taken in theContainer's space, so the picture, the row and the panel can
// be compared directly.
TEST_P(BoardKinds, ShowWhatTheRoundAsks) {
    const BoardCase& c = GetParam();
    FeedingFixture f(480, 320, 1);
    f.build();
    scoreBoard& b = f.board();
    const double org = b.orgScaleVal;
    // Measured before the kind is set, because narrowing the picture must not shift its centre.
    // With 10/16 the width falls to 0.625 of the original, so a picture scaled about its left edge
    // would fail the centre check below.
    const plat::Rect before = b.theMC->getBounds(b.theContainer.get());
    b.setGameType(c.kind);
    b.setNumberList(c.n, c.colour, c.hidden.empty() ? nullptr : &c.hidden);
    auto& row = *b.thescoreboardItemList;
    EXPECT_EQ(b.theMC->currentFrame(), c.pictureFrame);
    EXPECT_DOUBLE_EQ(b.theMC->scaleX(), c.narrowed ? org * 10 / 16 : org);
    const plat::Rect after = b.theMC->getBounds(b.theContainer.get());
    EXPECT_NEAR(after.x + after.w / 2, before.x + before.w / 2, 1e-9) << "the picture keeps its centre";
    EXPECT_EQ(int(row.slstItems.size()), c.items);
    EXPECT_EQ(row.slstItemsleaf.size(), c.clumpBoard ? 1u : 0u);
    // The clump board has no row items. Its single clump carries the whole number, so n is checked
    // against the leaf count, and the clump is turned by 74 degrees, about 1.29 radians.
    if (c.clumpBoard) {
        auto& clump = *row.slstItemsleaf[0];
        EXPECT_EQ(clump.inumLeaves, c.n);
        EXPECT_EQ(clump.scolor, c.colour);
        EXPECT_NEAR(clump.rotation(), 74 * std::numbers::pi / 180, 1e-9);
    }
    for (std::size_t k = 0; k < row.slstItems.size(); ++k) {
        const auto& it = row.slstItems[k];
        const bool hidden = std::count(c.hidden.begin(), c.hidden.end(), it.number) > 0;
        if (c.pictureSequence.empty()) {
            EXPECT_FALSE(it.picture);
            continue;
        }
        ASSERT_TRUE(it.picture);
        // A number line shows each item's own number, while a single-item board shows the round's
        // number. NumeralSeven has one item but must show 7, so its expected texture is element 6
        // of the sequence.
        const int shown = c.kind == scoreBoard::LEAFNUMBERS ? it.number : c.n;
        auto* img = dynamic_cast<Image*>(it.picture.get());
        ASSERT_NE(img, nullptr);
        // Textures are compared by pointer, so the item must use the very texture held by the
        // store and not an equal copy.
        EXPECT_EQ(img->texture(), f.store->getTextures(c.pictureSequence)[std::size_t(shown - 1)]);
        EXPECT_EQ(img->visible(), !hidden);
    }
    // The row fills the panel inside the frame by its height or its width and is centred on it.
    const plat::Rect r = row.getBounds(b.theContainer.get());
    const plat::Rect panel = b.panelRect();
    // The row grows until its first side reaches 92 % of the panel. One side must therefore match
    // exactly, and the next two checks keep the other side from running over.
    EXPECT_TRUE(std::abs(r.h - 0.92 * panel.h) < 1e-6 || std::abs(r.w - 0.92 * panel.w) < 1e-6);
    EXPECT_LE(r.h, 0.92 * panel.h + 1e-6);
    EXPECT_LE(r.w, 0.92 * panel.w + 1e-6);
    EXPECT_NEAR(r.x + r.w / 2, panel.x + panel.w / 2, 1e-6);
    EXPECT_NEAR(r.y + r.h / 2, panel.y + panel.h / 2, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BoardKinds,
    testing::Values(
        BoardCase{"FourRedLeaves", scoreBoard::LEAFCLUMPs, 4, "red", {}, 0, false, 0, true, ""},
        BoardCase{"NumeralSeven", scoreBoard::LEAFNUMBERSINGLE, 7, "green", {}, 0, false, 1, false, "numbers"},
        BoardCase{"WordSeven", scoreBoard::LEAFNUMBERTEXT, 7, "green", {}, 0, false, 1, false, "numberstext"},
        BoardCase{"RowOfTwoStaysSmall", scoreBoard::LEAFINDIVIDUAL, 2, "green", {}, 0, false, 2, false, ""},
        BoardCase{"RowOfThreeWidens", scoreBoard::LEAFINDIVIDUAL, 3, "green", {}, 1, true, 3, false, ""},
        BoardCase{
            "LineOfTenWithHidden", scoreBoard::LEAFNUMBERS, 10, "green", {2, 6, 9}, 1, true, 10, false, "numbers"}),
    [](const testing::TestParamInfo<BoardCase>& i) { return i.param.name; });

// Walks a number line through a round: hidden numbers, all clumps blanked to "flash", then one
// slot filled. Feeding 2 must colour slot 2 and reveal its number, while 6, also hidden but not
// fed, stays invisible.
TEST(Board, NumberLineFillsAsItIsFed) {
    FeedingFixture f(480, 320, 1);
    f.build();
    scoreBoard& b = f.board();
    const std::vector<int> hidden{2, 6, 9};
    b.setGameType(scoreBoard::LEAFNUMBERS);
    b.setNumberList(10, "green", &hidden);
    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    b.fadeOut(&all);
    auto& items = b.thescoreboardItemList->slstItems;
    for (auto& it : items) EXPECT_EQ(it.clump->scolor, "flash");
    b.fadein(2, "purple");
    // Slots are numbered from 1 and items from 0, so feeding 2 lands in items[1]. The leaf's frame
    // is checked as well as the stored name, since either could change without the other.
    EXPECT_EQ(items[1].clump->scolor, "purple");
    EXPECT_EQ(items[1].clump->leaveslst[0]->currentFrame(), leafColor::frameOf("purple"));
    EXPECT_TRUE(items[1].picture->visible());
    EXPECT_FALSE(items[5].picture->visible());
}

// In this kind the leaf is the item's display itself, where the number line test reads the item's
// clump.
TEST(Board, RowOfSingleLeavesStartsBlankAndTakesEachFedColour) {
    FeedingFixture f(480, 320, 1);
    f.build();
    scoreBoard& b = f.board();
    b.setGameType(scoreBoard::LEAFINDIVIDUAL);
    b.setNumberList(10, "green");
    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    b.fadeOut(&all);
    auto& items = b.thescoreboardItemList->slstItems;
    // The cast is unchecked and relies on every display of a LEAFINDIVIDUAL row being a
    // clumpsOfLeaves. If that kind gets another display type, this must change with it.
    for (auto& it : items) EXPECT_EQ(static_cast<clumpsOfLeaves&>(*it.display).scolor, "flash");
    b.fadein(4, "yellow");
    EXPECT_EQ(static_cast<clumpsOfLeaves&>(*items[3].display).scolor, "yellow");
    // The neighbour of the fed slot must stay blank, which catches an index that is off by one or
    // a colour applied to the whole row.
    EXPECT_EQ(static_cast<clumpsOfLeaves&>(*items[4].display).scolor, "flash");
}

TEST(Board, ASecondListReplacesTheRowAndTheScoreStopsAtThree) {
    FeedingFixture f(480, 320, 1);
    f.build();
    scoreBoard& b = f.board();
    b.setGameType(scoreBoard::LEAFINDIVIDUAL);
    b.setNumberList(5, "green");
    b.setGameType(scoreBoard::LEAFNUMBERSINGLE);
    b.setNumberList(3, "green");
    int rows = 0;
    // Each child that is a row adds 1. A first row left behind by the second setNumberList would
    // make the count 2.
    for (auto& c : b.theContainer->children()) rows += dynamic_cast<scoreboardItemList*>(c.get()) != nullptr;
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(b.theMC->currentFrame(), 0);
    // Five increases against a list of 3: the score must stop at the round's number instead of
    // reaching 5.
    for (int i = 0; i < 5; ++i) b.increaseScore();
    EXPECT_EQ(b.icurrentScore, 3);
}

TEST(Board, StandsCentredAtTheTopOfEveryScreen) {
    // Naming std::pair for the first entry gives the list its element type, so the other braces
    // convert to it. The third size is the one for which the fixture sets b_iphonex.
    for (auto [w, h] : {std::pair{480, 320}, {1280, 800}, {2436, 1125}}) {
        FeedingFixture f(w, h, 1);
        f.build();
        const plat::Rect pic = f.board().theMC->getBounds(nullptr);
        // Tolerance and top margin are in design units multiplied by scaleFactor, so the same
        // layout is demanded on each screen although the pixel values differ.
        EXPECT_NEAR(pic.x + pic.w / 2, w / 2.0, 0.05 * glintResizer::scaleFactor) << w;
        EXPECT_NEAR(pic.y, 0.75 * glintResizer::scaleFactor, 1e-6) << w;
    }
}

// ---- clumps ----

struct ClumpCase {
    int n;
    std::vector<std::string> order; // children back to front
    // Runs parallel to order, so it is indexed by child position and not by leaf number.
    std::vector<bool> visible;
};

class Clumps : public testing::TestWithParam<ClumpCase> {};

// The last constructor argument asks for the clump to be filled up to five leaves, the surplus
// ones being invisible. A clump of 3 thus has five children, with leaf3 and leaf4 hidden in front
// of the three shown.
TEST_P(Clumps, ShowTheirLeavesBackToFrontAndFillHidden) {
    const ClumpCase& c = GetParam();
    FeedingFixture f(480, 320, 1);
    auto clump = make<clumpsOfLeaves>(f.store.get(), "Leaf1", c.n, "blue", true);
    ASSERT_EQ(clump->numChildren(), int(c.order.size()));
    for (int i = 0; i < clump->numChildren(); ++i) {
        EXPECT_EQ(clump->getChildAt(i)->name(), c.order[std::size_t(i)]);
        EXPECT_EQ(clump->getChildAt(i)->visible(), c.visible[std::size_t(i)]);
    }
    for (auto& leaf : clump->leaveslst) EXPECT_EQ(leaf->currentFrame(), 3) << "blue, hidden leaves too";
}

// Counts 0 and 6 lie just outside the range of 1 to 5 and give a clump without children.
INSTANTIATE_TEST_SUITE_P(
    Counts, Clumps,
    testing::Values(ClumpCase{0, {}, {}},
                    ClumpCase{1, {"leaf0", "leaf2", "leaf1", "leaf3", "leaf4"}, {true, false, false, false, false}},
                    ClumpCase{3, {"leaf2", "leaf1", "leaf0", "leaf3", "leaf4"}, {true, true, true, false, false}},
                    ClumpCase{5, {"leaf4", "leaf3", "leaf2", "leaf1", "leaf0"}, {true, true, true, true, true}},
                    ClumpCase{6, {}, {}}));

TEST(Clumps, FilledClumpsMeasureLikeFiveAndColoursFollowTheTable) {
    FeedingFixture f(480, 320, 1);
    auto one = make<clumpsOfLeaves>(f.store.get(), "Leaf1", 1, "green", true);
    auto five = make<clumpsOfLeaves>(f.store.get(), "Leaf1", 5, "green", true);
    auto bare = make<clumpsOfLeaves>(f.store.get(), "Leaf1", 1, "green", false);
    // Hidden leaves count towards the width, so a filled clump of 1 is as wide as a clump of 5.
    // Without the filling it is narrower.
    EXPECT_NEAR(one->width(), five->width(), 1e-9);
    EXPECT_LT(bare->width(), five->width());
    const std::vector<std::pair<std::string, int>> table{{"flash", 0}, {"yellow", 1}, {"red", 2},   {"blue", 3},
                                                         {"pink", 4},  {"green", 5},  {"purple", 6}};
    for (auto& [name, frame] : table) {
        one->setLeafColor(name);
        for (auto& leaf : one->leaveslst) EXPECT_EQ(leaf->currentFrame(), frame) << name;
    }
    // The loop ended on purple, frame 6, so an unknown name must leave that frame in place. Leaf 4
    // is one of the hidden leaves, which follow the colour too.
    one->setLeafColor("orange");
    EXPECT_EQ(one->leaveslst[4]->currentFrame(), 6) << "an unknown name changes nothing";
}

TEST(Clumps, EveryLeafOfAClumpShowsNearlyAllOfItsBlade) {
    for (auto [w, h] : {std::pair{480, 320}, {1280, 800}, {2436, 1125}}) {
        FeedingFixture f(w, h, 1);
        // Starts at 2 because a single leaf has nothing in front of it to cover it.
        for (int n = 2; n <= 5; ++n) {
            auto clump = make<clumpsOfLeaves>(f.store.get(), "Leaf1", n, "green", true);
            std::vector<DisplayObject*> shown; // back to front
            for (int i = 0; i < clump->numChildren(); ++i)
                if (clump->getChildAt(i)->visible()) shown.push_back(clump->getChildAt(i).get());
            ASSERT_EQ(int(shown.size()), n);
            for (std::size_t i = 0; i < shown.size(); ++i) {
                // Children are drawn in order, so only later entries can lie over leaf i. For the
                // front leaf this list is empty and its covered share is 0.
                const std::vector<DisplayObject*> above(shown.begin() + long(i) + 1, shown.end());
                EXPECT_LE(coveredShare(*shown[i], above), 0.1)
                    << w << "x" << h << ": in a clump of " << n << ", " << shown[i]->name();
            }
        }
    }
}

} // namespace
