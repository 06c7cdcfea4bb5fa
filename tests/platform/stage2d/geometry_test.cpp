// Transforms, bounds and hit tests of the display tree.
#include <gtest/gtest.h>

#include <numbers>

#include "fixture.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/Quad.h"

using namespace s2t;
using plat::Point;
using plat::Rect;
// Pins down how display objects place, measure and find themselves. A table of cases checks the
// matrix built from position, pivot, scale, rotation and skew; the later tests build small trees
// of sprites and quads and check what follows from those matrices: nested conversions,
// axis-aligned bounds and hit tests. Hit tests go through a StageFixture, while bounds and tree
// tests mostly need no stage. The last tests cover the parent links these walks rely on. Angles
// are in radians, and matrix results are compared with a tolerance because turns go through sines
// and cosines.
constexpr double kPi = std::numbers::pi;

namespace {

// One row of the table. Rows are filled by position, so a new field in the middle shifts the
// values of the rows below. `local` is a point in the quad's own space, `expected` the same point
// in its parent's space.
struct TransformCase {
    const char* what;
    double x, y, pivotX, pivotY, scaleX, scaleY, rotation, skewX, skewY;
    Point local, expected;
};

class TransformTable : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformTable, MapsLocalPointsToParentSpace) {
    const auto& c = GetParam();
    auto q = make<Quad>(10, 10);
    q->setPosition(c.x, c.y);
    q->setPivot(c.pivotX, c.pivotY);
    q->setScaleX(c.scaleX);
    q->setScaleY(c.scaleY);
    q->setRotation(c.rotation);
    // Skew turns an axis and keeps its length, unlike a shear by the tangent: (0, 10) under a
    // skewX of pi/6 lands at (-5, 8.66), still 10 long.
    q->setSkewX(c.skewX);
    q->setSkewY(c.skewY);
    // The pivot is taken off first, then scale and turn apply, then x,y is added. In the row
    // "scale about the pivot", (0, 1) less the pivot (10, 0) is (-10, 1), scaled by 2 and 3 it is
    // (-20, 3), and adding (100, 50) gives (80, 53).
    const Point p = q->transformationMatrix().apply(c.local);
    EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.what;
    EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformTable,
    ::testing::Values(TransformCase{"translation", 5, 7, 0, 0, 1, 1, 0, 0, 0, {1, 2}, {6, 9}},
                      // Clockwise on screen: +x turns to +y.
                      TransformCase{"quarter turn", 0, 0, 0, 0, 1, 1, kPi / 2, 0, 0, {10, 0}, {0, 10}},
                      TransformCase{"pivot sits at x,y", 100, 50, 5, 5, 1, 1, 0, 0, 0, {5, 5}, {100, 50}},
                      TransformCase{"turn about the pivot", 100, 50, 5, 5, 1, 1, kPi / 2, 0, 0, {10, 5}, {100, 55}},
                      TransformCase{"scale about the pivot", 100, 50, 10, 0, 2, 3, 0, 0, 0, {0, 1}, {80, 53}},
                      TransformCase{"negative scale mirrors", 0, 0, 0, 0, -1, 1, 0, 0, 0, {4, 2}, {-4, 2}},
                      // skewX leans vertical lines: (0, 10) moves to -sin(s)*10 in x.
                      TransformCase{"skew x", 0, 0, 0, 0, 1, 1, 0, kPi / 6, 0, {0, 10}, {-5, 10 * std::cos(kPi / 6)}},
                      TransformCase{"skew y", 0, 0, 0, 0, 1, 1, 0, 0, kPi / 6, {10, 0}, {10 * std::cos(kPi / 6), 5}}),
    [](const auto& info) {
        // The description doubles as the test's name. GoogleTest takes no spaces or punctuation
        // there, hence the underscores, and two rows must not end up with the same name.
        std::string n = info.param.what;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Transform, RotationIsKeptInHalfOpenRange) {
    auto q = make<Quad>(1, 1);
    // A full turn is taken off: 3pi/2 - 2pi = -pi/2.
    q->setRotation(3 * kPi / 2);
    EXPECT_NEAR(q->rotation(), -kPi / 2, 1e-12);
    // The lower end is the open one: -pi is stored as +pi, so the range is (-pi, pi].
    q->setRotation(-kPi);
    EXPECT_NEAR(q->rotation(), kPi, 1e-12);
}

TEST(Transform, NestingComposesEveryLevelAndConvertsBack) {
    auto outer = make<Sprite>();
    auto inner = make<Sprite>();
    auto q = make<Quad>(10, 10);
    outer->setPosition(100, 0);
    outer->setRotation(kPi / 2);
    inner->setScale(2);
    inner->setPosition(10, 0);
    outer->addChild(inner);
    inner->addChild(q);
    // (1, 0) in q -> (2, 0) scaled -> (12, 0) in outer -> turned (0, 12) -> (100, 12).
    const Point g = q->localToGlobal({1, 0});
    EXPECT_NEAR(g.x, 100, 1e-9);
    EXPECT_NEAR(g.y, 12, 1e-9);
    const Point back = q->globalToLocal(g);
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // Matrix between siblings' spaces.
    const auto m = q->getTransformationMatrix(inner.get());
    // The matrix stops at the space asked for. The quad has no transform of its own, so (3, 0)
    // stays (3, 0) in its parent; the scale of `inner` and the turn of `outer` must not enter.
    EXPECT_NEAR(m.apply(3, 0).x, 3, 1e-9);
}

TEST(Bounds, RotatedAndPivotedObjectsMeasureTheirAxisAlignedBox) {
    auto parent = make<Sprite>();
    auto q = make<Quad>(20, 10);
    q->setPivot(10, 5);
    q->setPosition(50, 50);
    q->setRotation(kPi / 2);
    parent->addChild(q);
    // The pivot is the quad's centre, so the quarter turn leaves the centre at (50, 50) and swaps
    // the sides: 10 wide and 20 high, starting at (45, 40).
    expectNear(q->getBounds(parent.get()), 45, 40, 10, 20);
    EXPECT_NEAR(q->width(), 10, 1e-9);
    EXPECT_NEAR(q->height(), 20, 1e-9);
    // Bounds in its own space ignore its own transform.
    expectNear(q->getBounds(q.get()), 0, 0, 20, 10);
}

TEST(Bounds, WidthReflectsScaleAndSettingItChangesScale) {
    auto q = make<Quad>(100, 50);
    q->setScale(1.5);
    EXPECT_NEAR(q->width(), 150, 1e-9);
    // The new scale comes from the unscaled width, 50 / 100 = 0.5, not from the current 150. The
    // vertical scale keeps its 1.5.
    q->setWidth(50);
    EXPECT_NEAR(q->scaleX(), 0.5, 1e-9);
    EXPECT_NEAR(q->scaleY(), 1.5, 1e-9);
}

TEST(Bounds, HiddenChildrenStillCountAndEmptyContainerIsItsOrigin) {
    auto box = make<Sprite>();
    box->setPosition(7, 8);
    // A null target measures above the root, so the container's own position counts even though it
    // has no parent.
    EXPECT_TRUE(box->getBounds(nullptr).w == 0 && box->getBounds(nullptr).h == 0);
    EXPECT_NEAR(box->getBounds(nullptr).x, 7, 1e-9);

    auto a = make<Quad>(10, 10);
    auto b = make<Quad>(10, 10);
    b->setPosition(30, 0);
    box->addChild(a);
    box->addChild(b);
    b->setVisible(false);
    // The children span 0 to 10 and 30 to 40, a box 40 wide that the container moves by (7, 8).
    // Leaving out the hidden child would give a width of 10.
    expectNear(box->getBounds(nullptr), 7, 8, 40, 10);
    // Shown again first, so that the next check tests zero alpha alone.
    b->setVisible(true);
    b->setAlpha(0);
    expectNear(box->getBounds(nullptr), 7, 8, 40, 10);
}

TEST(Bounds, RectMaskLimitsBounds) {
    auto box = make<Sprite>();
    box->addChild(make<Quad>(100, 100));
    auto m = make<Quad>(30, 20);
    m->setPosition(10, 10);
    box->setMask(m);
    // The mask lies in the container's space, and the result is its overlap with the 100 x 100
    // content.
    expectNear(box->getBounds(nullptr), 10, 10, 30, 20);
}

TEST(HitTest, FindsTopmostThroughEveryTransform) {
    StageFixture f;
    auto holder = make<Sprite>();
    holder->setPosition(200, 100);
    holder->setRotation(kPi / 4);
    holder->setScale(2);
    auto under = make<Quad>(20, 20);
    auto over = make<Quad>(20, 20);
    over->setName("over");
    holder->addChild(under);
    holder->addChild(over);
    f.stage->addChild(holder);
    // The quad's centre is carried to the stage by the same transforms the hit test has to undo.
    const Point inside = over->localToGlobal({10, 10});
    EXPECT_EQ(f.stage->hitTestStage(inside.x, inside.y), over.get());
    // An untouchable object lets the hit through to what lies below it; once that is hidden too,
    // the stage itself answers.
    over->setTouchable(false);
    EXPECT_EQ(f.stage->hitTestStage(inside.x, inside.y), under.get());
    under->setVisible(false);
    EXPECT_EQ(f.stage->hitTestStage(inside.x, inside.y), f.stage.get());
    // A point in the quad's unrotated box but outside the turned quad misses.
    const Point corner = holder->localToGlobal({-5, -5});
    // Shown again so that the miss comes from the position of the point and not from the quad
    // being hidden.
    under->setVisible(true);
    EXPECT_NE(f.stage->hitTestStage(corner.x, corner.y), under.get());
}

TEST(HitTest, TransparentQuadIsATouchAreaAndCanvasHitsOnlyItsRects) {
    StageFixture f;
    auto area = make<Quad>(50, 50, 0xffffff, 0.0);
    f.stage->addChild(area);
    EXPECT_EQ(f.stage->hitTestStage(25, 25), area.get());
    // Alpha does not take part in hit testing, whereas setVisible(false) does take an object out
    // of it.
    area->setAlpha(0);
    EXPECT_EQ(f.stage->hitTestStage(25, 25), area.get());

    auto canvas = make<Canvas>();
    canvas->setPosition(100, 0);
    canvas->drawRectangle(0, 0, 10, 10);
    canvas->drawRectangle(40, 0, 10, 10);
    f.stage->addChild(canvas);
    EXPECT_EQ(f.stage->hitTestStage(105, 5), canvas.get());
    // Stage x 125 is 25 inside the canvas, in the gap between the rectangles at 0 to 10 and 40 to
    // 50. Its bounds span the gap, so a test against bounds alone would hit here.
    EXPECT_NE(f.stage->hitTestStage(125, 5), canvas.get());
    expectNear(canvas->getBounds(nullptr), 100, 0, 50, 10);
}

TEST(HitTest, MaskCutsHits) {
    StageFixture f;
    auto box = make<Sprite>();
    auto q = make<Quad>(100, 100);
    box->addChild(q);
    auto m = make<Quad>(50, 50);
    box->setMask(m);
    f.stage->addChild(box);
    EXPECT_EQ(f.stage->hitTestStage(25, 25), q.get());
    // (75, 75) lies on the quad but beyond the 50 x 50 mask, so the hit falls through to the
    // stage.
    EXPECT_EQ(f.stage->hitTestStage(75, 75), f.stage.get());
}

TEST(Tree, ChildOrderMoveToTopRemoveAndDispose) {
    auto box = make<Sprite>();
    auto a = make<Quad>(1, 1), b = make<Quad>(1, 1), c = make<Quad>(1, 1);
    a->setName("a");
    b->setName("b");
    c->setName("c");
    box->addChild(a);
    box->addChild(b);
    box->addChild(c);
    // The last index is the topmost: the order a, b, c becomes b, c, a.
    box->moveToTop(a.get());
    EXPECT_EQ(box->getChildAt(2), a);
    box->addChild(b); // adding again raises it
    EXPECT_EQ(box->getChildAt(2), b);
    EXPECT_EQ(box->getChildByName("c"), c);
    EXPECT_EQ(box->getChildByName("zz"), nullptr);

    // Removal alone only unlinks the child, which can be used again; passing true disposes it as
    // well.
    box->removeChild(c.get());
    EXPECT_FALSE(c->disposed());
    EXPECT_EQ(c->parent(), nullptr);
    box->removeChild(a.get(), true);
    EXPECT_TRUE(a->disposed());
    // Adding to another parent takes it away from the first.
    auto other = make<Sprite>();
    other->addChild(b);
    EXPECT_EQ(box->numChildren(), 0);
    // Disposing a container disposes the children it still holds.
    other->dispose();
    EXPECT_TRUE(b->disposed());
}

TEST(Tree, AnAncestorIsNeverAddedAsAChild) {
    auto top = make<Sprite>(), middle = make<Sprite>(), leaf = make<Sprite>();
    top->addChild(middle);
    middle->addChild(leaf);
    // Linking an ancestor below its own descendant would close a loop with no root. The three
    // calls leave the tree as it was, including the links the refused objects already had.
    leaf->addChild(top);
    leaf->addChildAt(middle, 0);
    leaf->addChild(leaf);
    EXPECT_EQ(leaf->numChildren(), 0);
    EXPECT_EQ(top->parent(), nullptr);
    EXPECT_EQ(middle->parent(), top.get());
    EXPECT_EQ(leaf->root(), top.get());
}

TEST(Tree, AddedAndRemovedFromStageReachDescendants) {
    StageFixture f;
    auto box = make<Sprite>();
    auto leaf = make<Quad>(1, 1);
    box->addChild(leaf);
    int added = 0, removed = 0;
    // The listeners sit on the leaf while its parent is what gets added and removed, so the events
    // must travel down the subtree.
    leaf->addedToStage.add(nullptr, [&] { ++added; });
    leaf->removedFromStage.add(nullptr, [&] { ++removed; });
    f.stage->addChild(box);
    EXPECT_EQ(leaf->stage(), f.stage.get());
    box->removeFromParent();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(leaf->stage(), nullptr);
}

} // namespace
