// Design-space scaling, the texture folder rule, the tester overlay and the shared helpers.
#include <gtest/gtest.h>

#include "app/stage/QAScreen.h"
#include "app/stage/glintResizer.h"
#include "app/stage/utils.h"
#include "fixture.h"
#include "platform/stage2d/Quad.h"

using namespace stt;
using plat::stage2d::make;

namespace {

// A screen size in pixels with the texture folder and the correction factor expected for it.
struct ScreenCase {
    int w, h;
    int folder;
    double fix;
};

class FolderRule : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FolderRule, PicksTheFolderFromTheViewport) {
    const auto c = GetParam();
    StageFixture f(c.w, c.h);
    f.open();
    EXPECT_EQ(Scaffold_Mobile::scaleFactor, c.folder) << c.w << "x" << c.h;
    EXPECT_NEAR(Scaffold_Mobile::scaleupdownfix, c.fix, 1e-6);
}

// The cases sit close to the changes. Fitted to the 480 by 320 design, 1280x720 scales by 2.25 and
// 1280x800 by 2.5, and the folder goes from 1 to 2. 2560x1440 scales by 4.5 and stays in folder 2,
// while 2560x1600 scales by 5 and moves to 3. The correction depends on the folder alone here.
INSTANTIATE_TEST_SUITE_P(Screens, FolderRule,
                         ::testing::Values(ScreenCase{1280, 720, 1, 2}, ScreenCase{1280, 800, 2, 1.500015},
                                           ScreenCase{1920, 1080, 2, 1.500015}, ScreenCase{2560, 1440, 2, 1.500015},
                                           ScreenCase{2560, 1600, 3, 1}, ScreenCase{2732, 2048, 3, 1}));

TEST(Scaling, DesktopAndLetterboxMargins) {
    {
        StageFixture f(1280, 800, true);
        f.open();
        EXPECT_DOUBLE_EQ(glintResizer::scaleFactor, 1);
        EXPECT_DOUBLE_EQ(Scaffold_Mobile::xOffset, 112);
        EXPECT_DOUBLE_EQ(Scaffold_Mobile::yOffset, 0);
        EXPECT_EQ(Scaffold_Mobile::scaleFactor, 1);
    }
    {
        // Width is the tight side: 1024 / 480 = 2.1333. At that scale 768 pixels are 360 design
        // units, 40 more than the design's 320, which leaves a margin of 20 above and below.
        StageFixture f(1024, 768);
        f.open();
        EXPECT_NEAR(glintResizer::scaleFactor, 2.133333, 1e-5);
        EXPECT_NEAR(Scaffold_Mobile::xOffset, 0, 1e-9);
        EXPECT_NEAR(Scaffold_Mobile::yOffset, 20, 1e-9);
        EXPECT_DOUBLE_EQ(glintResizer::assetScale, 4);
    }
}

TEST(Scaling, TallPhoneOnlyAtItsExactSize) {
    // The exact size, the same size turned upright, and one pixel less in height. Only the first
    // counts, so the rule compares both sides and their order.
    const std::pair<int, int> sizes[] = {{2436, 1125}, {1125, 2436}, {2436, 1124}};
    const bool expected[] = {true, false, false};
    for (int i = 0; i < 3; ++i) {
        StageFixture f(sizes[i].first, sizes[i].second);
        f.open();
        EXPECT_EQ(glintResizer::b_iphonex, expected[i]) << i;
    }
}

TEST(Scaling, ExpandToScreenFromADesignRectangle) {
    StageFixture f(1920, 1080);
    f.open();
    // Height is the tight side: 1080 / 320 = 3.375. At that scale 1920 pixels are 568.89 units,
    // 88.89 more than 480, half of it on each side.
    EXPECT_NEAR(Scaffold_Mobile::xOffset, 44.4444444, 1e-6);
    auto q = make<plat::stage2d::Quad>(100, 60);
    // The returned factor fits 100 points of width into 33 units: 0.33. The object's scale is that
    // times 3.375, so 1.11375. Its x is (410 + 44.4444) * 3.375 = 1533.75, margin included, and
    // its y is 10 * 3.375 = 33.75.
    const double up = glintResizer::expandToScreen(*q, {410, 10, 33, 33});
    EXPECT_NEAR(up, 0.33, 1e-12);
    EXPECT_NEAR(q->x(), 1533.75, 1e-9);
    EXPECT_NEAR(q->y(), 33.75, 1e-9);
    EXPECT_NEAR(q->scaleX(), 1.11375, 1e-9);
    EXPECT_NEAR(q->scaleY(), 1.11375, 1e-9);
    // A second call measures the object as it now is: the same place and size again.
    glintResizer::expandToScreen(*q, {410, 10, 33, 33});
    EXPECT_NEAR(q->scaleX(), 3.375 * (33.0 / (100 * 1.11375)), 1e-9);

    // A trimmed texture: width from the trimmed picture, shifted by the frame offsets.
    plat::Pixmap img(40, 20);
    auto src = std::make_shared<plat::stage2d::TextureSource>(std::move(img));
    // The picture is 40 by 20 and sits at (6, 4) inside an untrimmed frame of 50 by 30; the frame
    // offsets are therefore negative.
    plat::stage2d::Texture t(src, {0, 0, 40, 20}, 1.0, plat::Rect{-6, -4, 50, 30});
    auto pic = make<plat::stage2d::Image>(std::make_shared<plat::stage2d::Texture>(t));
    const double up2 = glintResizer::expandToScreen(*pic, {410, 10, 33, 33}, &t);
    EXPECT_NEAR(up2, 33.0 / 40.0, 1e-12);
    // The object's origin is the corner of the frame, so it goes left by 6 and up by 4 frame
    // points, scaled by 3.375 * 0.825 = 2.784375, to bring the visible picture onto the
    // rectangle's corner.
    EXPECT_NEAR(pic->x(), 1533.75 - 6 * 3.375 * up2, 1e-9);
    EXPECT_NEAR(pic->y(), 33.75 - 4 * 3.375 * up2, 1e-9);
    // The visible picture starts at the rectangle's corner and is its width wide; the object
    // itself (the untrimmed frame) is wider.
    const plat::Rect shown = pic->getTransformationMatrix(nullptr).mapRect(pic->pictureRect());
    EXPECT_NEAR(shown.x, 1533.75, 1e-9);
    EXPECT_NEAR(shown.y, 33.75, 1e-9);
    EXPECT_NEAR(shown.w, 33 * 3.375, 1e-9);
    EXPECT_NEAR(pic->width(), 50 * 3.375 * up2, 1e-9);
}

TEST(Scaling, BackgroundTilesCoverWithAnExtraRowAndColumn) {
    glintResizer::ifullscreenWidth = 1024;
    glintResizer::ifullscreenheight = 768;
    auto tex = plat::stage2d::Texture::fromImage(plat::Pixmap(256, 256));
    auto box = make<plat::stage2d::Sprite>();
    auto tiles = glintResizer::addBgTiles(tex, *box);
    // 1024 / 256 is 4 columns and 768 / 256 is 3 rows; one more of each makes 5 * 4 = 20. The last
    // tile therefore starts exactly at the far corner, outside the screen.
    EXPECT_EQ(tiles.size(), 20u);
    EXPECT_DOUBLE_EQ(tiles.back()->x(), 1024);
    EXPECT_DOUBLE_EQ(tiles.back()->y(), 768);
    glintResizer::ifullscreenWidth = 1000; // not a multiple: ceil(1000/256)=4 -> 5 columns
    auto more = glintResizer::addBgTiles(tex, *box, 0.5); // 128-point tiles: 8+1 by 6+1
    EXPECT_EQ(more.size(), 63u);
    // The second tile lies beside the first, so the tiles are laid row by row, at steps of the
    // scaled size.
    EXPECT_DOUBLE_EQ(more[1]->x(), 128);
    glintResizer::removeBgTiles(tiles, *box);
    EXPECT_TRUE(tiles.empty());
    // Both sets share one parent. Removing the first takes away its own 20 tiles and empties the
    // vector, and the 63 of the second stay.
    EXPECT_EQ(box->numChildren(), 63);
}

TEST(Scaling, RegPointDividesByTheAssetScale) {
    glintResizer::assetScale = 4;
    auto q = make<plat::stage2d::Quad>(1, 1);
    // The point is given in full-size picture pixels: 40 / 4 = 10 and 80 / 4 = 20.
    glintResizer::setRegPoint(40, 80, *q);
    EXPECT_DOUBLE_EQ(q->pivotX(), 10);
    EXPECT_DOUBLE_EQ(q->pivotY(), 20);
}

TEST(TesterOverlay, NothingOutsideVersionInfoMode) {
    StageFixture f;
    f.open();
    f.run(100);
    ASSERT_TRUE(GameCombined::theQAScreen);
    // The overlay object exists in this mode too, so the games may call it without a check; it
    // just builds no text box.
    GameCombined::theQAScreen->showQAScreen("Maze Number 3");
    EXPECT_FALSE(GameCombined::theQAScreen->thetextBox());
}

TEST(TesterOverlay, BoxAtTheBottomOnTopAndEveryTapOpensTheDialog) {
    StageFixture f(1920, 1080);
    f.settings.versionInfo = true;
    f.open();
    f.run(100);
    QAScreen* qa = GameCombined::theQAScreen;
    ASSERT_TRUE(qa && qa->thetextBox());
    auto box = qa->thetextBox();
    EXPECT_DOUBLE_EQ(box->fontSize(), 40.5);
    EXPECT_NEAR(box->y() + box->boxHeight(), 1080, 1e-9);
    qa->showQAScreen("Maze Number 12"); // as the maze game does at each maze
    // The last child is drawn on top. Each new maze text has to bring the overlay back up there,
    // above whatever the games have added since.
    EXPECT_EQ(f.root().getChildAt(f.root().numChildren() - 1).get(), qa);
    EXPECT_EQ(box->text(), "Maze Number 12");
    auto stage = f.scaffold->mGlint();
    for (int i = 0; i < 2; ++i) {
        // A point 5 pixels from the left and bottom edges, so inside the box. The second tap shows
        // that the first did not use up the listener.
        stage->injectTouch(1, plat::stage2d::TouchPhase::Began, 5, 1075);
        stage->injectTouch(1, plat::stage2d::TouchPhase::Ended, 5, 1075);
    }
    EXPECT_EQ(f.log.count("getMazeLevel"), 2);
}

// A random source that replays a list.
utils::randomSource replay(std::vector<double> values) {
    // The position is shared so that copies of the function go on through the same list instead of
    // each starting over. The modulo wraps round at the end, so the list must not be empty.
    auto i = std::make_shared<std::size_t>(0);
    return [values, i] { return values[(*i)++ % values.size()]; };
}

TEST(Utils, ShuffleRules) {
    const std::vector<int> list{1, 2, 3, 4, 5};
    // A source of 0 takes the first of the remaining items each time and keeps the order; one just
    // below 1 takes the last each time and reverses it.
    EXPECT_EQ(utils::randomiseObjects(list, replay({0.0})), list);
    EXPECT_EQ(utils::randomiseObjects(list, replay({0.999999})), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(utils::randomiseObjects(std::vector<int>{}, replay({0.5})).empty());
    EXPECT_EQ(utils::randomiseObjects(std::vector<int>{9}, replay({0.7})), std::vector<int>{9});
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
    // First pick of three: index round-half-up(2r): r < .25 -> 0, .25 <= r < .75 -> 1, else 2.
    const std::pair<double, int> picks[] = {{0.0, 1}, {0.2499, 1}, {0.25, 2}, {0.7499, 2}, {0.75, 3}, {0.9999, 3}};
    // The middle item covers half of the range and the ends a quarter each, so the picks are not
    // even. The test pins the bounds, where 0.25 gives 2r = 0.5 and rounds up to 1.
    for (auto [r, first] : picks)
        EXPECT_EQ(utils::randomiseObjects(std::vector<int>{1, 2, 3}, replay({r}))[0], first) << r;

    pugi::xml_document doc;
    doc.load_string("<l><m id='1'/><m id='2'/></l>");
    std::vector<pugi::xml_node> nodes;
    for (auto n : doc.first_child().children("m")) nodes.push_back(n);
    // With two nodes the index is 0.9 rounded to 1, the second node. The nodes are handles into
    // doc, so doc has to outlive them.
    auto out = utils::randomiseXMlListObjects(nodes, replay({0.9}));
    EXPECT_STREQ(out[0].attribute("id").as_string(), "2");
}

TEST(Utils, AddZeros) {
    // The width is 2 unless given. Shorter text is filled with zeros on the left, and longer text
    // is left uncut.
    EXPECT_EQ(utils::addZeros("7"), "07");
    EXPECT_EQ(utils::addZeros("12"), "12");
    EXPECT_EQ(utils::addZeros("123"), "123");
    EXPECT_EQ(utils::addZeros(""), "00");
    EXPECT_EQ(utils::addZeros("5", 3), "005");
}

} // namespace

namespace {

TEST(AtlasAttributes, LookedUpInTheFirstMatchingAtlasDescription) {
    StageFixture f;
    f.open();
    f.run(100);
    auto doc = std::make_unique<pugi::xml_document>();
    doc->load_string(
        R"(<TextureAtlas imagePath="game1p.png"><SubTexture name="tile" x="4" frameX="-2"/></TextureAtlas>)");
    // The store takes over the document. Its name and its picture are both called game1p, while
    // the lookups ask for game1.
    Root::assets()->addXml("game1p", std::move(doc));
    EXPECT_EQ(Root::getPropertyFromXmls("game1", "tile", "frameX"), std::optional<std::string>("-2"));
    // A missing attribute, a missing atlas and a missing picture each give an empty optional, so a
    // caller can tell them from a value such as 0.
    EXPECT_FALSE(Root::getPropertyFromXmls("game1", "tile", "frameY"));
    EXPECT_FALSE(Root::getPropertyFromXmls("game2", "tile", "x"));
    EXPECT_FALSE(Root::getPropertyFromXmls("game1", "nothing", "x"));
}

} // namespace
