// The rules both display trees share, run against each of them: child order (a refused add
// answers the same in both), lookups by name path, the tree dump, transforms between objects and
// the topmost-first hit walk.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/stage2d/Quad.h"
#include "platform/timeline/Shape.h"
#include "platform/stage2d/fixture.h"
#include "platform/timeline/fixture.h"

namespace {

// What a test needs of one tree, in the same words for both.
struct TimelineTree {
    using Node = plat::timeline::DisplayObject;
    using Box = plat::timeline::Container;
    // The type name the tree dump prints for what leaf() makes.
    static constexpr const char* kLeafType = "Shape";

    tlt::StageFixture f;
    Box& stage() { return f.stage; }
    plat::Trace& trace() { return f.rt.trace(); }

    static std::shared_ptr<Box> box(const std::string& name) {
        auto c = std::make_shared<Box>();
        c->setName(name);
        return c;
    }
    // A Shape has no size of its own, so a rectangle drawn from the origin gives it the same w by
    // h bounds as the other tree's Quad.
    static std::shared_ptr<Node> leaf(const std::string& name, double w = 10, double h = 10) {
        auto s = std::make_shared<plat::timeline::Shape>();
        s->drawRect({0, 0, w, h}, plat::Color::rgb(0x336699));
        s->setName(name);
        return s;
    }
    // Returns the child as a raw pointer, or null when the container refuses it; the tests compare
    // this answer across both trees.
    static Node* add(Box& c, std::shared_ptr<Node> child) { return c.addChild(std::move(child)); }
    static Node* addAt(Box& c, std::shared_ptr<Node> child, int i) { return c.addChildAt(std::move(child), i); }
    static bool setIndex(Box& c, Node* child, int i) { return c.setChildIndex(child, i); }
    static bool swap(Box& c, Node* a, Node* b) { return c.swapChildren(a, b); }
    static std::shared_ptr<Node> removeAt(Box& c, int i) { return c.removeChildAt(i); }
    static std::shared_ptr<Node> childAtPath(const Box& c, std::string_view p) { return c.childAtPath(p); }
    // This tree takes degrees as they are, while StageTree has to convert them.
    static void setRotationDegrees(Node& o, double d) { o.setRotation(d); }
    static plat::Point toGlobal(const Node& o, plat::Point p) { return o.localToGlobal(p); }
    static plat::Rect boundsIn(const Node& o, const Node* space) { return o.bounds(space); }
    std::optional<plat::Rect> findNamed(std::string_view p) { return f.stage.findNamed(p); }
    void dump(std::ostream& out) { f.stage.dumpTree(out); }
    // Gives null when the point hits nothing, whereas the other tree may answer with the stage
    // itself.
    const Node* hitAt(double x, double y) { return f.stage.hitTarget({x, y}); }
};

// Offers the same names and signatures as TimelineTree, because the typed tests call either one
// through the template parameter. An operation added to one has to be added to the other.
struct StageTree {
    using Node = plat::stage2d::DisplayObject;
    using Box = plat::stage2d::Container;
    static constexpr const char* kLeafType = "Quad";

    s2t::StageFixture f;
    // The stage is held through a pointer in this fixture and as a plain member in the other, so
    // it is dereferenced here.
    Box& stage() { return *f.stage; }
    plat::Trace& trace() { return f.rt.trace(); }

    static std::shared_ptr<Box> box(const std::string& name) {
        auto c = std::make_shared<Box>();
        c->setName(name);
        return c;
    }
    static std::shared_ptr<Node> leaf(const std::string& name, double w = 10, double h = 10) {
        auto q = std::make_shared<plat::stage2d::Quad>(w, h);
        q->setName(name);
        return q;
    }
    // addChild returns a smart pointer here, reduced to a raw one to match TimelineTree. It stays
    // valid because the container or the caller still owns the child.
    static Node* add(Box& c, std::shared_ptr<Node> child) { return c.addChild(std::move(child)).get(); }
    static Node* addAt(Box& c, std::shared_ptr<Node> child, int i) { return c.addChildAt(std::move(child), i).get(); }
    static bool setIndex(Box& c, Node* child, int i) { return c.setChildIndex(child, i); }
    static bool swap(Box& c, Node* a, Node* b) { return c.swapChildren(a, b); }
    static std::shared_ptr<Node> removeAt(Box& c, int i) { return c.removeChildAt(i); }
    static std::shared_ptr<Node> childAtPath(const Box& c, std::string_view p) { return c.childAtPath(p); }
    // Rotation is in radians in this tree, so 90 degrees becomes pi/2.
    static void setRotationDegrees(Node& o, double d) { o.setRotation(d * std::numbers::pi / 180); }
    static plat::Point toGlobal(const Node& o, plat::Point p) { return o.localToGlobal(p); }
    static plat::Rect boundsIn(const Node& o, const Node* space) { return o.getBounds(space); }
    std::optional<plat::Rect> findNamed(std::string_view p) { return f.stage->findNamed(p); }
    void dump(std::ostream& out) { f.stage->dumpTree(out); }
    const Node* hitAt(double x, double y) { return f.stage->hitTestStage(x, y); }
};

// stage <- top <- outer <- box <- a, b, c (and a loose container "other" holding x).
template <class Tree>
struct DisplayTreeTest : ::testing::Test {
    using Node = typename Tree::Node;
    using Box = typename Tree::Box;

    // Declared first and so destroyed last, after the fixture's own references to the nodes are
    // gone.
    Tree tree;
    // The fixture shares ownership of the nodes, so one that was removed or refused can still be
    // inspected.
    std::shared_ptr<Box> top = Tree::box("top"), outer = Tree::box("outer"), box = Tree::box("box");
    std::shared_ptr<Box> other = Tree::box("other");
    std::shared_ptr<Node> a = Tree::leaf("a"), b = Tree::leaf("b"), c = Tree::leaf("c"), x = Tree::leaf("x");

    // Leaves "other" off the stage on purpose, so lookups from the stage must not find x. Clearing
    // the trace at the end means that traced() reports only what the test itself causes.
    DisplayTreeTest() {
        Tree::add(tree.stage(), top);
        Tree::add(*top, outer);
        Tree::add(*outer, box);
        for (const auto& o : {a, b, c}) Tree::add(*box, o);
        Tree::add(*other, x);
        tree.trace().clearRecent();
    }

    // Joins the names from bottom to top, for example "a,b,c", so one string comparison checks
    // both membership and order.
    static std::string names(const Box& c) {
        std::string out;
        for (const auto& o : c.children()) out += (out.empty() ? "" : ",") + o->name();
        return out;
    }
    // One string for all four containers, "outer|box|a,b,c|x" at the start. Comparing it before
    // and after shows that nothing moved anywhere.
    std::string shape() { return names(*top) + "|" + names(*outer) + "|" + names(*box) + "|" + names(*other); }
    // Keeps only the lines with the "display:" prefix, so trace output from other parts of the
    // runtime cannot upset an exact comparison.
    std::vector<std::string> traced() {
        std::vector<std::string> lines;
        for (const auto& l : tree.trace().recent())
            if (l.starts_with("display:")) lines.push_back(l);
        return lines;
    }
};

using Trees = ::testing::Types<TimelineTree, StageTree>;
class TreeNames {
public:
    // gtest calls this for each type in the list and puts the result in the test name, where it
    // would otherwise use the type's index.
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, TimelineTree> ? "Timeline" : "GpuStage";
    }
};
TYPED_TEST_SUITE(DisplayTreeTest, Trees, TreeNames);

// A container that took in itself or one of its ancestors would form a loop, which a walk up the
// parents or down the children could not leave. Such an add has to fail before the child is
// detached from its old parent.
TYPED_TEST(DisplayTreeTest, RefusedAddsChangeNothingAndAnswerTheSameInBothTrees) {
    using T = TypeParam;
    const std::string before = this->shape();
    // The rows rely on this layout, so the test stops here if the fixture did not build it.
    ASSERT_EQ(before, "outer|box|a,b,c|x");
    struct Row {
        const char* what;
        std::shared_ptr<typename T::Box> into;
        std::shared_ptr<typename T::Node> child;
        bool at; // addChildAt rather than addChild
        const char* line;
    };
    const Row rows[] = {
        {"no child", this->box, nullptr, false,
         R"(display: refused to add nothing to Container "box": no child given)"},
        {"no child at an index", this->box, nullptr, true,
         R"(display: refused to add nothing to Container "box": no child given)"},
        {"itself", this->box, this->box, false,
         R"(display: refused to add Container "box" to Container "box": a container cannot hold itself)"},
        {"its parent", this->box, this->outer, true,
         R"(display: refused to add Container "outer" to Container "box": it holds the container)"},
        {"an ancestor further up", this->box, this->top, false,
         R"(display: refused to add Container "top" to Container "box": it holds the container)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        this->tree.trace().clearRecent();
        // Index 1 is a valid position in box, so a refusal cannot be blamed on the index.
        auto* answer = r.at ? T::addAt(*r.into, r.child, 1) : T::add(*r.into, r.child);
        EXPECT_EQ(answer, nullptr);
        EXPECT_EQ(this->shape(), before);
        // The rows without a child have no parent to look at.
        if (r.child) {
            EXPECT_NE(r.child->parent(), nullptr); // still where it was
        }
        // Compares the whole list, so a second line for the same refusal would fail as well.
        EXPECT_EQ(this->traced(), std::vector<std::string>{r.line});
    }
    EXPECT_EQ(this->outer->parent(), this->top.get());
    EXPECT_EQ(this->top->parent(), &this->tree.stage());

    // Off the stage there is no trace to write to: still refused, still null, nothing changes.
    auto loose = T::box("loose");
    auto inner = T::box("inner");
    // Puts inner under loose, which turns the add below into a loop between two containers that
    // are on no stage.
    T::add(*loose, inner);
    this->tree.trace().clearRecent();
    EXPECT_EQ(T::add(*inner, loose), nullptr);
    EXPECT_EQ(this->names(*loose), "inner");
    EXPECT_EQ(inner->numChildren(), 0);
    EXPECT_TRUE(this->traced().empty());
}

// Indexes out of range are clamped when adding or moving but refused when removing, and swapping
// or moving needs nodes that are children of this container.
TYPED_TEST(DisplayTreeTest, ChildOrderFollowsOneSetOfRules) {
    using T = TypeParam;
    enum class Op { AddAt, SetIndex, Swap, RemoveAt };
    struct Row {
        const char* what;
        Op op;
        const char* child; // a, b, c, x (from "other"), new, stranger (on no list)
        // Counts positions in the finished list. Moving a to 2 in a,b,c takes it out first,
        // leaving b,c, and then inserts it at 2, which gives b,c,a.
        int index;
        const char* second; // Swap only
        bool answer; // a non-null / true answer
        const char* order; // box's children afterwards
        const char* others; // "other"'s children afterwards
    };
    const Row rows[] = {
        {"a new child in the middle", Op::AddAt, "new", 1, "", true, "a,new,b,c", "x"},
        {"below the bottom is the bottom", Op::AddAt, "new", -5, "", true, "new,a,b,c", "x"},
        {"past the top is the top", Op::AddAt, "new", 99, "", true, "a,b,c,new", "x"},
        {"a child of another parent moves here", Op::AddAt, "x", 1, "", true, "a,x,b,c", ""},
        {"a child already here moves", Op::AddAt, "c", 0, "", true, "c,a,b", "x"},
        {"a child already here, past the top", Op::AddAt, "a", 99, "", true, "b,c,a", "x"},
        {"set index", Op::SetIndex, "a", 2, "", true, "b,c,a", "x"},
        {"set index clamps high", Op::SetIndex, "a", 99, "", true, "b,c,a", "x"},
        {"set index clamps low", Op::SetIndex, "c", -3, "", true, "c,a,b", "x"},
        {"set index of a stranger", Op::SetIndex, "stranger", 0, "", false, "a,b,c", "x"},
        {"set index of another's child", Op::SetIndex, "x", 0, "", false, "a,b,c", "x"},
        {"swap", Op::Swap, "a", 0, "c", true, "c,b,a", "x"},
        {"swap with a stranger", Op::Swap, "a", 0, "stranger", false, "a,b,c", "x"},
        {"remove at", Op::RemoveAt, "", 1, "", true, "a,c", "x"},
        {"remove at past the end", Op::RemoveAt, "", 3, "", false, "a,b,c", "x"},
        {"remove at below zero", Op::RemoveAt, "", -1, "", false, "a,b,c", "x"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Fresh lists for each row.
        while (this->box->numChildren()) T::removeAt(*this->box, 0);
        // Adding in this order restores a,b,c whatever the previous row left, and the next line
        // brings x back to "other" if a row had taken it.
        for (const auto& o : {this->a, this->b, this->c}) T::add(*this->box, o);
        T::add(*this->other, this->x);
        // Both leaves are new for each row, so neither brings along a parent from an earlier one.
        auto fresh = T::leaf("new");
        auto stranger = T::leaf("stranger");
        // Any name not listed ends up as the stranger. That includes the empty name of the removal
        // rows, which never use their child.
        auto pick = [&](std::string_view n) -> std::shared_ptr<typename T::Node> {
            if (n == "a") return this->a;
            if (n == "b") return this->b;
            if (n == "c") return this->c;
            if (n == "x") return this->x;
            if (n == "new") return fresh;
            return stranger;
        };
        bool answer = false;
        switch (r.op) {
        case Op::AddAt:
            // Compares with the child itself, so an answer that is non-null but points to another
            // node counts as wrong.
            answer = T::addAt(*this->box, pick(r.child), r.index) == pick(r.child).get();
            break;
        case Op::SetIndex:
            answer = T::setIndex(*this->box, pick(r.child).get(), r.index);
            break;
        case Op::Swap:
            answer = T::swap(*this->box, pick(r.child).get(), pick(r.second).get());
            break;
        case Op::RemoveAt: {
            // Holds on to the removed child so that its parent link can be checked after it has
            // left the list.
            auto gone = T::removeAt(*this->box, r.index);
            answer = gone != nullptr;
            if (gone) {
                EXPECT_EQ(gone->parent(), nullptr);
            }
            break;
        }
        }
        EXPECT_EQ(answer, r.answer);
        EXPECT_EQ(this->names(*this->box), r.order);
        EXPECT_EQ(this->names(*this->other), r.others);
        // The list and the parent links are separate records of the same relation, so they are
        // checked against each other.
        for (const auto& o : this->box->children()) EXPECT_EQ(o->parent(), this->box.get());
        EXPECT_EQ(stranger->parent(), nullptr);
        // Clamped indexes and calls that answer false are ordinary results and leave no trace
        // line, unlike the refused adds of the test above.
        EXPECT_TRUE(this->traced().empty());
    }
}

TYPED_TEST(DisplayTreeTest, NamePathsDumpAndTransformsAgree) {
    using T = TypeParam;
    // With top at 100,50 and outer doubling what is below it, b at local x 20 comes out at 100 + 2
    // * 20 = 140 and c at 180, both 20 wide.
    this->top->setPosition(100, 50);
    this->outer->setScale(2);
    this->b->setPosition(20, 0);
    this->c->setPosition(40, 0);
    this->c->setVisible(false);

    // Lookups: through direct children by name, and anywhere below by ancestor names.
    EXPECT_EQ(T::childAtPath(*this->top, "outer/box/b"), this->b);
    // Empty parts of a path are skipped, so leading, doubled and trailing slashes make no
    // difference.
    EXPECT_EQ(T::childAtPath(*this->top, "/outer//box/b/"), this->b);
    // childAtPath has to name every level, so leaving out box finds nothing.
    EXPECT_EQ(T::childAtPath(*this->top, "outer/b"), nullptr);
    EXPECT_EQ(T::childAtPath(*this->top, "outer/box/b/deeper"), nullptr);
    EXPECT_EQ(T::childAtPath(*this->top, ""), nullptr);
    // findNamed may skip levels: b lies below top with outer and box in between. The names must
    // still run from ancestor to descendant, so "box/top" fails further down.
    const auto found = this->tree.findNamed("top/b");
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(found->x, 140);
    EXPECT_DOUBLE_EQ(found->w, 20);
    EXPECT_FALSE(this->tree.findNamed("other/x")); // not on the stage
    EXPECT_FALSE(this->tree.findNamed("box/top"));

    // Transforms: to the top, to the parent, between cousins.
    const plat::Point g = T::toGlobal(*this->b, {1, 1});
    // The point 1,1 in b is 21,1 in box. Doubled by outer and moved by top, that gives 142,52.
    EXPECT_DOUBLE_EQ(g.x, 100 + 2 * 21);
    EXPECT_DOUBLE_EQ(g.y, 50 + 2 * 1);
    // Measured in the direct parent's space, the scale of outer does not apply and the width stays
    // 10.
    const plat::Rect inParent = T::boundsIn(*this->b, this->box.get());
    EXPECT_DOUBLE_EQ(inParent.x, 20);
    EXPECT_DOUBLE_EQ(inParent.w, 10);
    auto cousin = T::leaf("cousin");
    // Cousin's origin is at 110,60 on the stage and b's at 140,50, so b lies at 30,-10 as seen
    // from cousin. The width is 20 because outer's scale lies on the way between them.
    cousin->setPosition(10, 10);
    T::add(*this->top, cousin);
    const plat::Rect fromCousin = T::boundsIn(*this->b, cousin.get());
    EXPECT_DOUBLE_EQ(fromCousin.x, 30);
    EXPECT_DOUBLE_EQ(fromCousin.y, -10);
    EXPECT_DOUBLE_EQ(fromCousin.w, 20);

    // One dump format: NAME TYPE[ details] bounds=X,Y,W,H[ hidden], two spaces per level.
    std::ostringstream out;
    this->tree.dump(out);
    const std::string text = out.str();
    const std::string leaf = T::kLeafType;
    // The leading newline ties each text to the start of a line and so checks the indentation too:
    // top is one level below the stage with two spaces, the leaves are four levels down with
    // eight. Hidden c still reports its bounds.
    for (const std::string& line :
         std::vector<std::string>{"\n  top Container bounds=", "\n      box Container bounds=",
                                  "\n        b " + leaf + " bounds=140.0,50.0,20.0,20.0\n",
                                  "\n        c " + leaf + " bounds=180.0,50.0,20.0,20.0 hidden\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TYPED_TEST(DisplayTreeTest, HitsFindTheTopmostChildAndSkipFlattenedOnes) {
    using T = TypeParam;
    this->top->setPosition(100, 50);
    this->b->setPosition(5, 0); // overlaps a at x 5..10, above it
    // Turning by 90 degrees maps x,y to -y,x, so the 10 by 10 leaf ends up left of its origin, at
    // stage x 90..100.
    T::setRotationDegrees(*this->c, 90); // covers x -10..0 (turned about its origin)
    // The name of what a point hits; "" for nothing (the GPU stage takes misses itself).
    auto hit = [&](double px, double py) -> std::string {
        // A result equal to the stage counts as a miss, which gives both trees the same answer for
        // empty space.
        const auto* o = this->tree.hitAt(px, py);
        return o && o != &this->tree.stage() ? o->name() : "";
    };
    EXPECT_EQ(hit(102, 55), "a");
    // Local x 7 lies in both a (0..10) and b (5..15); b was added later and is therefore on top.
    EXPECT_EQ(hit(107, 55), "b");
    // Local x -5 is outside a and b, so only the turned c can take it. This shows that the point
    // is carried back through the rotation.
    EXPECT_EQ(hit(95, 55), "c");
    // A scale of 0 has no inverse, so a stage point cannot be mapped back into b. The walk has to
    // pass over b and go on to a rather than stop there.
    this->b->setScaleX(0); // flattened: never hit, the one below takes it
    EXPECT_EQ(hit(107, 55), "a");
    EXPECT_EQ(hit(300, 300), "");
}

} // namespace
