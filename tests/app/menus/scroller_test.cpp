// The drag scroller, its scroll bar and the item spinner on a small test document: a scroller
// of a 100-unit mask over 300 units of content (13 items for the spinner), and one whose content
// fits its mask.
#include <gtest/gtest.h>

#include <cmath>

#include "app/menus/fadepostionItemsSpinner.h"
#include "app/menus/scroller/scrollbar.h"
#include "app/menus/scroller/scrollerIphone.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/scrdoc/DocumentReader.h"
#include "app/screens/screen_fixture.h"

using namespace plat::timeline;
using plat::PointerPhase;
using namespace quorbit;
using screentest::pointer;

namespace {

// Thirteen items 20 units apart: item5 at y 10, item7 at 50, item17 at 250, all inside the
// 300-unit content.
std::string items() {
    std::string o;
    for (int n = 5; n <= 17; ++n)
        o += "<place id=\"i" + std::to_string(n) + "\" name=\"item" + std::to_string(n) + "\" symbol=\"item\" y=\"" +
             std::to_string((n - 5) * 20 + 10) + "\"/>";
    return o;
}

// The numbers in the tests come from this layout. The tall scroller stands at stage (100, 100), so
// its mask covers stage y 100 to 200 and its content can move 300 - 100 = 200 units. The marker
// posFader at y 50 is at stage y 150, where item7 rests before any scrolling. The nearly
// transparent screen shape in mcStageEvents covers 480 x 320 and gives the spinner something to
// catch a drag with.
std::string document() {
    return std::string(R"(<scrdoc version="1"><library>
<shape class="mask"><rect w="200" h="100" fill="#ffffff"/></shape>
<shape class="tall"><rect w="200" h="300" fill="#ddeeff"/></shape>
<shape class="short"><rect w="200" h="80" fill="#ddeeff"/></shape>
<shape class="item"><rect w="100" h="10" fill="#336699"/></shape>
<shape class="track"><rect w="6" h="100" fill="#cccccc"/></shape>
<shape class="thumb"><rect w="6" h="20" fill="#333333"/></shape>
<shape class="screen"><rect w="480" h="320" fill="#000000" alpha="0.01"/></shape>
<clip class="bar" frames="1"><layer><key frame="1"><place id="t" name="scrollbg" symbol="track"/><place id="h" name="scrollThumb" symbol="thumb"/></key></layer></clip>
<clip class="tallArea" frames="1"><layer><key frame="1"><place id="b" name="bkgrndScroll" symbol="tall"/>)") +
           items() + R"(</key></layer></clip>
<clip class="shortArea" frames="1"><layer><key frame="1"><place id="b" name="bkgrndScroll" symbol="short"/></key></layer></clip>
<clip class="tallScroller" frames="1"><layer><key frame="1">
  <place id="a" name="scrollArea" symbol="tallArea"/><place id="m" name="theMask" symbol="mask"/>
  <place id="s" name="theScrollBar" symbol="bar" x="200"/><place id="p" name="posFader" symbol="item" y="50"/>
</key></layer></clip>
<clip class="shortScroller" frames="1"><layer><key frame="1">
  <place id="a" name="scrollArea" symbol="shortArea"/><place id="m" name="theMask" symbol="mask"/>
  <place id="s" name="theScrollBar" symbol="bar" x="200"/>
</key></layer></clip>
<clip class="events" frames="1"><layer><key frame="1"><place id="s" symbol="screen"/></key></layer></clip>
</library><root frames="1"><layer><key frame="1">
  <place id="t" name="tall" symbol="tallScroller" x="100" y="100"/>
  <place id="s" name="short" symbol="shortScroller" x="320" y="100"/>
  <place id="e" name="mcStageEvents" symbol="events"/>
</key></layer></root></scrdoc>)";
}

struct ScrollerWorld : screentest::ScreenWorld {
    std::shared_ptr<Clip> root, tall, shortOne;
    std::shared_ptr<Container> events;

    // A constructor can't use the ASSERT macros, which return from the function, so a parse error
    // is only reported here. The library is added before the root is created, since the root
    // places its symbols by name.
    ScrollerWorld() {
        auto r = plat::scrdoc::readDocument(document(), "scroller.scrdoc");
        EXPECT_TRUE(r.ok()) << r.error->text();
        env.library().addAll(r.document->library);
        root = env.createRoot(*r.document);
        stage.addChild(root);
        frames(1);
        tall = root->childByNameAs<Clip>("tall");
        shortOne = root->childByNameAs<Clip>("short");
        events = root->childByNameAs<Container>("mcStageEvents");
        events->setVisible(false); // shown by a spinner while it drags
    }
    // The y of this clip is the scroll position: 0 shows the top, -200 the bottom of the tall
    // content.
    DisplayObject& area(Clip& c) { return *c.childByName("scrollArea"); }
    // Presses at the first y, moves through the others and releases at the last, so the list must
    // not be empty. No time passes in between, so any speed the scroller gains here comes from the
    // size of the moves. The default x of 150 lies in the tall scroller.
    void drag(std::initializer_list<double> ys, double x = 150) {
        auto it = ys.begin();
        pointer(stage, PointerPhase::Down, x, *it);
        for (++it; it != ys.end(); ++it) pointer(stage, PointerPhase::Move, x, *it);
        pointer(stage, PointerPhase::Up, x, *(ys.end() - 1));
    }
};

TEST(Scroller, PulledPastTheTopClosesTheGapByAThirdAFrame) {
    ScrollerWorld w;
    // Declared after the world, so it is destroyed first, while its clip and runtime still exist.
    scrollerIphone s(w.rt, w.tall);
    EXPECT_DOUBLE_EQ(s.maxScroll(), 200);
    EXPECT_TRUE(w.tall->hasListener(PointerType::Press));
    // From 150 to 210 is a pull of 60 with the content already at its top.
    w.drag({150, 180, 210});
    EXPECT_DOUBLE_EQ(w.area(*w.tall).y(), 60);
    EXPECT_EQ(s.bounceDirection(), 1);
    // Two thirds of the gap remain after each frame: 60, 40, 26.67, 17.78. The listed values lie
    // slightly below the exact ones, within the tolerance.
    const double expected[] = {40, 26.65, 17.75};
    for (double e : expected) {
        w.frames(1);
        EXPECT_NEAR(w.area(*w.tall).y(), e, 0.05);
    }
    // Long enough for the rest of the gap to close, so the content lands on exactly 0 and the
    // motion reports its end.
    w.frames(40);
    EXPECT_DOUBLE_EQ(w.area(*w.tall).y(), 0);
    EXPECT_EQ(s.bounceDirection(), 0);
    EXPECT_FALSE(s.moving());
}

TEST(Scroller, DragIsHeldWithinAHundredUnitsPastEitherEnd) {
    ScrollerWorld w;
    scrollerIphone s(w.rt, w.tall);
    // The pointer travels 140 units but the content stops at 100.
    w.drag({150, 200, 290});
    EXPECT_DOUBLE_EQ(w.area(*w.tall).y(), 100);
    // Lets the bounce finish, so that the second half starts from a scroller at rest.
    w.frames(60);
    // Within the mask (moves elsewhere miss the scroller, as on the device).
    w.area(*w.tall).setY(-250);
    // Starting from -250, a move of -90 would reach -340; the limit is 100 beyond the bottom
    // position of -200, so the content stops at -300.
    w.drag({195, 150, 105});
    EXPECT_DOUBLE_EQ(w.area(*w.tall).y(), 100 - 300 - 100) << "mask height - content height - 100";
    EXPECT_EQ(s.bounceDirection(), 2);
    w.frames(60);
    EXPECT_DOUBLE_EQ(w.area(*w.tall).y(), -200) << "back to the bottom: mask height - content height";
}

TEST(Scroller, AFlickIsClampedDecaysAndBrakesAtTheEnd) {
    ScrollerWorld w;
    scrollerIphone s(w.rt, w.tall);
    // The content follows the pointer to 110 - 190 = -80, between both ends, so the release starts
    // a run instead of a bounce.
    w.drag({190, 170, 140, 110});
    EXPECT_EQ(s.bounceDirection(), 3);
    EXPECT_DOUBLE_EQ(s.speedFing(), -14) << "a 30-unit move is held to 14";
    double last = w.area(*w.tall).y();
    w.frames(1);
    EXPECT_NEAR(w.area(*w.tall).y(), last - 14, 0.05);
    EXPECT_NEAR(s.speedFing(), -14 * 0.9, 1e-9);
    // It runs on, passes the bottom, brakes and comes back to it.
    w.frames(200);
    // Undamped by the end, a speed of 14 losing a tenth each frame would cover 14 / (1 - 0.9) =
    // 140 units and carry the content from -80 to -220, past the bottom at -200. That is why the
    // flick is strong enough to test the braking.
    EXPECT_FALSE(s.moving());
    EXPECT_GE(w.area(*w.tall).y(), -200 - 0.01);
    EXPECT_LE(w.area(*w.tall).y(), 0);
}

TEST(Scroller, ContentThatFitsHasNoBarAndIgnoresPresses) {
    ScrollerWorld w;
    scrollerIphone s(w.rt, w.shortOne);
    // 80 units of content less a 100-unit mask gives a negative range, which counts as nothing to
    // scroll.
    EXPECT_LE(s.maxScroll(), 0);
    ASSERT_NE(s.bar(), nullptr);
    EXPECT_FALSE(s.bar()->visible());
    EXPECT_FALSE(w.shortOne->hasListener(PointerType::Press));
    // The short scroller starts at x 320 and is 200 wide, so x 370 does hit it; the drag has no
    // effect because no press listener was added.
    w.drag({150, 190, 230}, 370);
    EXPECT_DOUBLE_EQ(w.area(*w.shortOne).y(), 0);
}

TEST(Scroller, TheBarFollowsAndFadesOut) {
    ScrollerWorld w;
    scrollerIphone s(w.rt, w.tall);
    auto bar = w.tall->childByNameAs<Clip>("theScrollBar");
    auto thumb = bar->childByName("scrollThumb");
    // The 100-unit track less the 20-unit thumb.
    EXPECT_DOUBLE_EQ(s.bar()->travel(), 80);
    pointer(w.stage, PointerPhase::Down, 150, 190);
    pointer(w.stage, PointerPhase::Move, 150, 140);
    // Content moved 50 of its 200 units puts the thumb at a quarter of its travel, y 20.
    EXPECT_NEAR(thumb->y(), 50.0 / 200 * 80, 1e-9);
    pointer(w.stage, PointerPhase::Up, 150, 140);
    w.frames(60);
    // Jumps the clock one second without running the frames in between; the two frames after it
    // let the bar notice the time that has passed.
    w.clock.setUs(w.clock.nowUs() + 1'000'000);
    w.frames(2);
    EXPECT_DOUBLE_EQ(bar->alpha(), 0) << "faded out at the end of the motion";
    // Destroying the scroller undoes what it did to the clip: the bar is opaque again and the
    // press listener is gone.
    s.destroy();
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
    EXPECT_FALSE(w.tall->hasListener(PointerType::Press));
}

TEST(Spinner, ADragEndsWithOneReportOfTheItemAtTheMarker) {
    ScrollerWorld w;
    fadepostionItemsSpinner spin(w.rt, w.tall, w.root, w.events, 1.0);
    std::vector<std::string> picked;
    spin.setController([&](const std::string& item) { picked.push_back(item); });
    EXPECT_FALSE(w.events->visible());
    pointer(w.stage, PointerPhase::Down, 150, 190);
    EXPECT_TRUE(w.events->visible()) << "the stage clip catches the drag";
    pointer(w.stage, PointerPhase::Move, 150, 170);
    pointer(w.stage, PointerPhase::Move, 150, 147);
    pointer(w.stage, PointerPhase::Up, 150, 147);
    EXPECT_FALSE(w.events->visible());
    w.frames(300);
    // Must be fatal, because picked[0] is read below. A size of 1 also rules out a report for each
    // item passed on the way.
    ASSERT_EQ(picked.size(), 1u);
    // The item nearest the marker (stage y 150) is the one reported, and it stands on it.
    auto item = w.area(*w.tall).parent()->childByName("scrollArea");
    // The test does not fix which item wins; it takes the reported name and checks that this item
    // stands at the marker.
    auto chosen = std::dynamic_pointer_cast<Container>(item)->childByName(picked[0]);
    ASSERT_TRUE(chosen) << picked[0];
    EXPECT_NEAR(chosen->localToGlobal({0, 0}).y, 150, 1.0);
    EXPECT_DOUBLE_EQ(chosen->alpha(), 1);
}

TEST(Spinner, ItemsFadeAndShrinkByTheirDistance) {
    ScrollerWorld w;
    {
        // The inner block ends this spinner before the second one is attached to the same clips
        // with another scale.
        fadepostionItemsSpinner spin(w.rt, w.tall, w.root, w.events, 2.0);
        // item5 at stage y 110, the marker at 150: d = 40, s = 2 -> 1 - 40 / 220.
        auto area = w.tall->childByNameAs<Container>("scrollArea");
        EXPECT_NEAR(area->childByName("item5")->alpha(), 1 - 40.0 / 220, 1e-9);
        EXPECT_NEAR(area->childByName("item5")->scaleX(), 1 - 40.0 / 220, 1e-9);
        EXPECT_DOUBLE_EQ(area->childByName("item7")->alpha(), 1) << "within 5 of the marker";
    }
    fadepostionItemsSpinner spin(w.rt, w.tall, w.root, w.events, 1.0);
    auto area = w.tall->childByNameAs<Container>("scrollArea");
    // 200 from the marker: past 110 x s, the values go below 0 (nothing is drawn).
    EXPECT_LT(area->childByName("item17")->alpha(), 0);
    // item10 lies at y 110 in the content and the marker at y 50, so the content has to move to
    // -60.
    spin.setSpinnerItemAtStart("item10");
    EXPECT_EQ(spin.closestItem(), "item10");
    EXPECT_NEAR(area->childByName("item10")->localToGlobal({0, 0}).y, 150, 1e-6);
    EXPECT_DOUBLE_EQ(area->childByName("item10")->alpha(), 1);
}

} // namespace
