// Bounds, sizes and coordinate conversion through nested transforms; container operations.
#include <gtest/gtest.h>

#include "fixture.h"

using namespace tlt;

namespace {

void expectRect(const plat::Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.w, w, 1e-9);
    EXPECT_NEAR(r.h, h, 1e-9);
}

// stage > outer (10,20, scale 2) > inner (5,5, rotated 90) > box 10x4
struct Nested {
    StageFixture f;
    std::shared_ptr<Container> outer = std::make_shared<Container>();
    std::shared_ptr<Container> inner = std::make_shared<Container>();
    std::shared_ptr<Shape> box = std::make_shared<Shape>();
    Nested() {
        box->drawRect({0, 0, 10, 4}, plat::Color::rgb(0x00ff00));
        inner->addChild(box);
        inner->setPosition(5, 5);
        inner->setRotation(90);
        outer->addChild(inner);
        outer->setPosition(10, 20);
        outer->setScale(2);
        f.stage.addChild(outer);
    }
};

TEST(Bounds, InEveryOtherObjectsSpace) {
    Nested n;
    // In inner: the box as drawn. In outer: rotated 90 (x' = -y, y' = x) then moved by 5,5.
    expectRect(n.box->bounds(n.inner.get()), 0, 0, 10, 4);
    expectRect(n.box->bounds(n.outer.get()), 1, 5, 4, 10);
    expectRect(n.box->bounds(&n.f.stage), 12, 30, 8, 20);
    expectRect(n.box->bounds(nullptr), 12, 30, 8, 20);
    // outer's bounds seen from the box: the inverse mapping gives the box back.
    expectRect(n.outer->bounds(n.box.get()), 0, 0, 10, 4);
    EXPECT_NEAR(n.inner->width(), 4, 1e-9); // in outer's space
    EXPECT_NEAR(n.inner->height(), 10, 1e-9);
    EXPECT_NEAR(n.outer->width(), 8, 1e-9);
}

TEST(Bounds, HiddenChildrenDoNotCount) {
    Nested n;
    auto far = std::make_shared<Shape>();
    far->drawRect({100, 100, 1, 1}, plat::Color::rgb(0));
    n.inner->addChild(far);
    expectRect(n.inner->bounds(n.inner.get()), 0, 0, 101, 101);
    far->setVisible(false);
    expectRect(n.inner->bounds(n.inner.get()), 0, 0, 10, 4);
}

TEST(Bounds, SettingWidthAndHeightScales) {
    Nested n;
    n.box->setWidth(20); // box's own parent is inner: 10 wide there
    EXPECT_NEAR(n.box->scaleX(), 2, 1e-9);
    n.outer->setHeight(80); // the wider box stands 40 high on the stage -> scaleY doubles
    EXPECT_NEAR(n.outer->scaleY(), 4, 1e-9);
    auto empty = std::make_shared<Container>();
    empty->setWidth(50); // no content: keeps its scale
    EXPECT_EQ(empty->scaleX(), 1);
}

TEST(Bounds, LocalAndGlobalPointsRoundTrip) {
    Nested n;
    const plat::Point g = n.box->localToGlobal({10, 0});
    EXPECT_NEAR(g.x, 20, 1e-9); // inner maps (10,0) to (5,15) in outer, outer to (20,50)
    EXPECT_NEAR(g.y, 50, 1e-9);
    const plat::Point back = n.box->globalToLocal(g);
    EXPECT_NEAR(back.x, 10, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(ContainerOps, AddRemoveSwapLookup) {
    StageFixture f;
    auto c = std::make_shared<Container>();
    std::vector<std::shared_ptr<Shape>> s;
    for (const char* name : {"a", "b", "c"}) {
        s.push_back(std::make_shared<Shape>());
        s.back()->setName(name);
        c->addChild(s.back());
    }
    EXPECT_EQ(c->indexOf(s[2].get()), 2);
    c->addChildAt(std::make_shared<Shape>(), 1);
    EXPECT_EQ(c->indexOf(s[1].get()), 2);
    EXPECT_TRUE(c->swapChildren(s[0].get(), s[2].get()));
    EXPECT_EQ(c->childAt(0)->name(), "c");
    EXPECT_EQ(c->childByName("b"), s[1]);
    EXPECT_EQ(c->childByName("zz"), nullptr);
    EXPECT_EQ(c->removeChild(s[1].get()), s[1]);
    EXPECT_EQ(s[1]->parent(), nullptr);
    EXPECT_EQ(c->removeChild(s[1].get()), nullptr);
    EXPECT_EQ(c->childAt(7), nullptr);
    EXPECT_EQ(c->childAt(-1), nullptr);

    // Moving to another parent; no cycles.
    auto other = std::make_shared<Container>();
    other->addChild(s[0]);
    EXPECT_EQ(s[0]->parent(), other.get());
    EXPECT_EQ(c->indexOf(s[0].get()), -1);
    c->addChild(other);
    EXPECT_EQ(other->addChild(c), nullptr);
    EXPECT_EQ(other->addChild(other), nullptr);
    EXPECT_TRUE(c->contains(s[0].get()));
    EXPECT_FALSE(other->contains(c.get()));

    // Paths and the stage link.
    other->setName("o");
    EXPECT_EQ(c->childAtPath("o/a"), s[0]);
    EXPECT_EQ(c->childAtPath("o/x"), nullptr);
    EXPECT_EQ(s[0]->stage(), nullptr);
    f.stage.addChild(c);
    EXPECT_EQ(s[0]->stage(), &f.stage);
}

TEST(StageLayer, FindNamedNarrowsByAncestorsAndSkipsHidden) {
    StageFixture f;
    auto makeBtn = [&](const char* holder, double x) {
        auto h = std::make_shared<Container>();
        h->setName(holder);
        h->setX(x);
        auto b = std::make_shared<Shape>();
        b->setName("go");
        b->drawRect({0, 0, 10, 10}, plat::Color::rgb(0));
        h->addChild(b);
        f.stage.addChild(h);
        return h;
    };
    auto left = makeBtn("left", 0);
    auto right = makeBtn("right", 100);
    auto r = f.stage.findNamed("go"); // topmost first: right was added last
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x, 100);
    r = f.stage.findNamed("left/go");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x, 0);
    EXPECT_FALSE(f.stage.findNamed("middle/go"));
    right->setVisible(false);
    r = f.stage.findNamed("go");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x, 0);
    std::ostringstream dump;
    f.stage.dumpTree(dump);
    EXPECT_NE(dump.str().find("go Shape bounds=0.0,0.0,10.0,10.0"), std::string::npos) << dump.str();
    EXPECT_NE(dump.str().find("hidden"), std::string::npos);
}

} // namespace
