// Pointer dispatch on the display list: targets, phase order, stopping, release outside,
// roll-over/out, input flags, and what the stage lets through to the layer below.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/timeline/Container.h"

using namespace tlt;
using plat::PointerEvent;
using plat::PointerPhase;

namespace {

// The middle field of a log entry. "out" is also part of "outer" and "outside", so searches for
// roll-outs include the surrounding colons.
const char* typeName(PointerType t) {
    switch (t) {
    case PointerType::Press:
        return "press";
    case PointerType::Release:
        return "release";
    case PointerType::ReleaseOutside:
        return "outside";
    case PointerType::Move:
        return "move";
    case PointerType::RollOver:
        return "over";
    case PointerType::RollOut:
        return "out";
    }
    return "?";
}
const char* phaseName(EventPhase p) { return p == EventPhase::Capture ? "c" : p == EventPhase::Target ? "t" : "b"; }

// stage > outer (at 100,100) > btn > face (50x50 rect); "cover" elsewhere at 300,0.
struct PointerFixture : StageFixture {
    std::shared_ptr<Container> outer = std::make_shared<Container>();
    std::shared_ptr<Container> btn = std::make_shared<Container>();
    std::shared_ptr<Shape> face = std::make_shared<Shape>();
    // One entry per listener call, as object:type:phase:target. For example, "btn:press:b:face" is
    // btn hearing, in the bubble phase, a press whose target is face.
    std::vector<std::string> log;

    PointerFixture() {
        outer->setName("outer");
        btn->setName("btn");
        face->setName("face");
        face->drawRect({0, 0, 50, 50}, plat::Color::rgb(0xff0000));
        outer->setPosition(100, 100);
        btn->addChild(face);
        outer->addChild(btn);
        stage.addChild(outer);
        // The casts give the list one element type, which deducing it from the braces requires.
        // Recording starts after the tree is built, so these listeners come before those a test
        // adds later.
        for (DisplayObject* o : {static_cast<DisplayObject*>(&stage), static_cast<DisplayObject*>(outer.get()),
                                 static_cast<DisplayObject*>(btn.get()), static_cast<DisplayObject*>(face.get())})
            record(*o);
    }
    // Registers for both phases of every pointer type, with the fixture as owner so that a test
    // can remove one of these listeners by type and phase. The expected logs hold a single "t"
    // entry per event at the target, so the two registrations do not both fire there. The closure
    // keeps a reference to the object, which must therefore outlive its listeners.
    void record(DisplayObject& o) {
        // The cast relies on the pointer types being numbered from 0 without gaps.
        for (int t = 0; t < kPointerTypeCount; ++t)
            for (EventPhase ph : {EventPhase::Capture, EventPhase::Bubble})
                o.addListener(
                    static_cast<PointerType>(t), this,
                    [this, &o](DisplayEvent& e) {
                        log.push_back(o.name() + ":" + typeName(e.type) + ":" + phaseName(e.phase) + ":" +
                                      (e.target ? e.target->name() : "-"));
                    },
                    ph);
    }
    // Feeds the stage directly, bypassing the runtime's router, and returns the stage's answer on
    // whether it took the event. Id 0 acts as the mouse; the tests use other ids for touches.
    bool send(PointerPhase ph, double x, double y, int id = 0) {
        PointerEvent e;
        e.id = id;
        e.phase = ph;
        e.x = x;
        e.y = y;
        return stage.handlePointer(e);
    }
};

using Log = std::vector<std::string>;

// The point 120,120 is 20,20 inside face, because outer sits at 100,100 and btn has no offset. The
// ancestors hear the press from the stage inwards, face hears it once as target, and the ancestors
// hear it again from btn outwards.
TEST(PointerDispatch, PressTravelsCaptureTargetBubble) {
    PointerFixture f;
    f.send(PointerPhase::Move, 120, 120); // roll over first, so the press log is alone
    f.log.clear();
    EXPECT_TRUE(f.send(PointerPhase::Down, 120, 120));
    EXPECT_EQ(f.log, (Log{"stage:press:c:face", "outer:press:c:face", "btn:press:c:face", "face:press:t:face",
                          "btn:press:b:face", "outer:press:b:face", "stage:press:b:face"}));
}

// A plain stop still lets the later listeners of the same object run, so "btn:press" follows
// "btn:stop"; an immediate stop cuts those off too. Either way no further object hears the event,
// and a stop in the capture phase keeps it even from the target.
TEST(PointerDispatch, StoppingPropagation) {
    struct Row {
        const char* what;
        bool immediate;
        EventPhase at;
        Log expected;
    };
    const Row rows[] = {
        {"stop in bubble at btn",
         false,
         EventPhase::Bubble,
         {"stage:press:c:face", "outer:press:c:face", "btn:press:c:face", "face:press:t:face", "btn:stop",
          "btn:press:b:face"}},
        {"stop at once in bubble at btn",
         true,
         EventPhase::Bubble,
         {"stage:press:c:face", "outer:press:c:face", "btn:press:c:face", "face:press:t:face", "btn:stop"}},
        {"stop in capture at btn",
         false,
         EventPhase::Capture,
         {"stage:press:c:face", "outer:press:c:face", "btn:stop", "btn:press:c:face"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        PointerFixture f;
        f.send(PointerPhase::Move, 120, 120);
        // A listener of another owner added before the recording one (removed and re-added).
        f.btn->removeListener(PointerType::Press, &f, r.at);
        // Listeners run in the order they were added, so the recorder has to be behind the
        // stopping listener to show the difference between the two kinds of stop. Only the phase
        // under test is removed; btn's recorder for the other phase stays in place, which is why
        // the bubble rows still show "btn:press:c:face".
        const bool immediate = r.immediate;
        f.btn->addListener(
            PointerType::Press, &r,
            [&f, immediate](DisplayEvent& e) {
                f.log.push_back("btn:stop");
                immediate ? e.stopImmediatePropagation() : e.stopPropagation();
            },
            r.at);
        f.btn->addListener(
            PointerType::Press, &f,
            [&f](DisplayEvent& e) {
                f.log.push_back(std::string("btn:press:") + phaseName(e.phase) + ":" + e.target->name());
            },
            r.at);
        // Drops the roll-over and move entries left by the first event, so only the press is
        // compared.
        f.log.clear();
        f.send(PointerPhase::Down, 120, 120);
        EXPECT_EQ(f.log, r.expected);
    }
}

TEST(PointerDispatch, InputFlagsChooseTheTarget) {
    struct Row {
        const char* what;
        bool btnMouseChildren, faceEnabled, btnEnabled, outerMouseChildren;
        const char* target; // "" = nothing takes it
    };
    // An object that refuses input passes the hit to its nearest ancestor that accepts it: with
    // face and btn both disabled, outer is the target. Turning off mouseChildren makes the
    // container itself the target, even though face below it is still enabled.
    const Row rows[] = {
        {"innermost", true, true, true, true, "face"},
        {"btn keeps its children's input", false, true, true, true, "btn"},
        {"face takes no input", true, false, true, true, "btn"},
        {"neither face nor btn", true, false, false, true, "outer"},
        {"outer keeps input, btn disabled", true, true, false, false, "outer"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        PointerFixture f;
        f.btn->setMouseChildren(r.btnMouseChildren);
        f.face->setMouseEnabled(r.faceEnabled);
        f.btn->setMouseEnabled(r.btnEnabled);
        f.outer->setMouseChildren(r.outerMouseChildren);
        DisplayObject* t = f.stage.hitTarget({110, 110});
        EXPECT_EQ(t ? t->name() : std::string(), r.target);
    }
}

// The cover is added to the stage last, so it lies above outer and fills the whole 480x320 screen.
// Hiding it removes it from hit testing and exposes face, while an alpha of 0 does not.
TEST(PointerDispatch, TopmostVisibleContentWins) {
    PointerFixture f;
    auto cover = std::make_shared<Shape>();
    cover->setName("cover");
    cover->drawRect({0, 0, 480, 320}, plat::Color::rgb(0, 0.4f));
    f.stage.addChild(cover);
    EXPECT_EQ(f.stage.hitTarget({110, 110}), cover.get());
    cover->setVisible(false);
    EXPECT_EQ(f.stage.hitTarget({110, 110}), f.face.get());
    cover->setVisible(true);
    cover->setAlpha(0); // still drawn content for hits
    EXPECT_EQ(f.stage.hitTarget({110, 110}), cover.get());
}

// Hits are tested in the object's own space. With btn rotated, screen 80,120 is -20,20 in outer
// and maps back to 20,20 in face, while 120,120 is 20,20 in outer and lies beyond the rotated
// face. At scale 0.5, screen x 120 becomes 40 in face, inside its width of 50, but 140 becomes 80
// and misses.
TEST(PointerDispatch, HitsFollowTransforms) {
    PointerFixture f;
    f.btn->setRotation(90); // face now covers x in [-50, 0] of btn, y in [0, 50]
    EXPECT_EQ(f.stage.hitTarget({120, 120}), nullptr);
    EXPECT_EQ(f.stage.hitTarget({80, 120}), f.face.get());
    f.btn->setRotation(0);
    f.btn->setScale(0.5);
    EXPECT_EQ(f.stage.hitTarget({140, 110}), nullptr);
    EXPECT_EQ(f.stage.hitTarget({120, 110}), f.face.get());
}

TEST(PointerDispatch, ReleaseOutsideGoesToThePressedObject) {
    PointerFixture f;
    f.send(PointerPhase::Down, 120, 120);
    f.log.clear();
    // The release counts as taken although nothing lies under it, unlike a press at the same
    // point, because the earlier press went to face.
    EXPECT_TRUE(f.send(PointerPhase::Up, 400, 300)); // over nothing: the stage is the target
    // roll-outs (innermost first) came before the release
    ASSERT_GE(f.log.size(), 3u);
    // Roll events go to each object on its own, with no capture or bubble entries, so three
    // objects give exactly three entries and the release starts at index 3.
    EXPECT_EQ(f.log[0], "face:out:t:face");
    EXPECT_EQ(f.log[1], "btn:out:t:btn");
    EXPECT_EQ(f.log[2], "outer:out:t:outer");
    const Log rest(f.log.begin() + 3, f.log.end());
    // The plain release goes to whatever is under the pointer now, here the stage itself. Only
    // then does the outside release travel the full path of the pressed object, in all phases.
    EXPECT_EQ(rest, (Log{"stage:release:t:stage", "stage:outside:c:face", "outer:outside:c:face", "btn:outside:c:face",
                         "face:outside:t:face", "btn:outside:b:face", "outer:outside:b:face", "stage:outside:b:face"}));
}

TEST(PointerDispatch, ReleaseInsideThePressedObjectIsNotOutside) {
    PointerFixture f;
    f.send(PointerPhase::Down, 120, 120);
    f.send(PointerPhase::Move, 140, 140, 0);
    f.log.clear();
    f.send(PointerPhase::Up, 140, 140);
    for (const auto& l : f.log) EXPECT_EQ(l.find("outside"), std::string::npos) << l;
    // The release is the last entry, so id 0 gets no roll-out when its button goes up inside; it
    // goes on hovering.
    EXPECT_EQ(f.log.back(), "stage:release:b:face");
}

// Entering rolls over from the outermost object inwards, and leaving rolls out from the innermost
// outwards. Both come ahead of any move entries, so only the first three entries are compared.
TEST(PointerDispatch, RollOverAndOutFollowThePointer) {
    PointerFixture f;
    f.send(PointerPhase::Move, 10, 10);
    EXPECT_TRUE(f.log.empty() || f.log.back().find("move") != std::string::npos);
    f.log.clear();
    f.send(PointerPhase::Move, 120, 120);
    const Log in(f.log.begin(), f.log.begin() + 3);
    EXPECT_EQ(in, (Log{"outer:over:t:outer", "btn:over:t:btn", "face:over:t:face"}));
    f.log.clear();
    f.send(PointerPhase::Move, 130, 130); // still inside: no roll events
    for (const auto& l : f.log) EXPECT_EQ(l.find(":over:"), std::string::npos) << l;
    f.log.clear();
    f.send(PointerPhase::Move, 10, 10);
    const Log out(f.log.begin(), f.log.begin() + 3);
    EXPECT_EQ(out, (Log{"face:out:t:face", "btn:out:t:btn", "outer:out:t:outer"}));
}

// Hover is kept per pointer id. Touch 7 is lifted at the very point where it went down, so the
// roll-out comes from the touch ending and not from any movement.
TEST(PointerDispatch, EachTouchHasItsOwnHoverAndEndingATouchRollsOut) {
    PointerFixture f;
    f.send(PointerPhase::Down, 120, 120, 7);
    f.send(PointerPhase::Move, 10, 10, 0); // the mouse elsewhere does not roll touch 7 out
    for (const auto& l : f.log) EXPECT_EQ(l.find(":out:"), std::string::npos) << l;
    f.log.clear();
    f.send(PointerPhase::Up, 120, 120, 7);
    EXPECT_NE(std::find(f.log.begin(), f.log.end(), "face:out:t:face"), f.log.end());
}

// The stage becomes the target when no object is hit, so its listeners still run, but the false
// result leaves the press to whatever lies below. The exact log also shows that the stage gets no
// roll-over of its own.
TEST(PointerDispatch, APressOnNothingReachesStageListenersButIsNotTaken) {
    PointerFixture f;
    EXPECT_FALSE(f.send(PointerPhase::Down, 400, 300));
    EXPECT_EQ(f.log, (Log{"stage:press:t:stage"}));
}

// The point is over face, yet coveredAbove means that something on top has the pointer, so the
// stage must neither roll anything over nor take the event.
TEST(PointerDispatch, CoveredHoverFindsNothing) {
    PointerFixture f;
    PointerEvent e;
    e.phase = PointerPhase::Move;
    e.x = 120;
    e.y = 120;
    e.coveredAbove = true;
    EXPECT_FALSE(f.stage.handlePointer(e));
    for (const auto& l : f.log) EXPECT_EQ(l.find(":over:"), std::string::npos) << l;
}

// The path is settled before the first listener runs, so the bubble phase still reaches the stage
// after face has lost its parent. The fixture's own pointer keeps face alive, and its name can
// still be read as the target.
TEST(PointerDispatch, RemovingTheTargetDuringDispatchKeepsThePath) {
    PointerFixture f;
    f.face->addListener(PointerType::Press, &f.stage, [&](DisplayEvent&) { f.btn->removeChild(f.face.get()); });
    f.log.clear();
    f.send(PointerPhase::Down, 120, 120);
    EXPECT_EQ(f.face->parent(), nullptr);
    EXPECT_EQ(f.log.back(), "stage:press:b:face");
}

// The press binds pointer 0 in the router, and the stage is destroyed while that binding exists.
// The log is cleared after the destroy, so the check covers only what the later release causes.
TEST(PointerDispatch, ThroughTheRuntimeRouter) {
    PointerFixture f;
    PointerEvent e;
    e.phase = PointerPhase::Down;
    e.x = 120;
    e.y = 120;
    f.rt.pointers().dispatch(e);
    EXPECT_TRUE(f.rt.pointers().isBound(0));
    f.stage.destroy();
    f.log.clear();
    e.phase = PointerPhase::Up;
    f.rt.pointers().dispatch(e);
    EXPECT_TRUE(f.log.empty()); // nothing fires after destroy
}

// Destroying btn silences face inside it as well, while outer and the stage may still log.
// Searching at position 0 tests who wrote the entry and ignores the target's name at its end.
TEST(PointerDispatch, ListenersDieWithDestroy) {
    PointerFixture f;
    f.btn->destroy();
    f.log.clear();
    f.send(PointerPhase::Down, 120, 120);
    for (const auto& l : f.log) {
        EXPECT_NE(l.rfind("btn:", 0), 0u) << l;
        EXPECT_NE(l.rfind("face:", 0), 0u) << l;
    }
}

} // namespace

// A listener may end the whole display list (the screen is left) in the middle of any event a
// pointer causes; what the pointer does next is then ignored.
TEST(PointerDispatch, AListenerMayDestroyTheStageDuringAnyPointerEvent) {
    // Each listed type reaches face exactly once in a touch's press and release, so the counter
    // must be 1 wherever the stage ends. With RollOver the stage is gone before the press that
    // caused it is delivered, and with RollOut only after the release.
    for (PointerType type : {PointerType::RollOver, PointerType::Press, PointerType::Release, PointerType::RollOut}) {
        SCOPED_TRACE(typeName(type));
        PointerFixture f;
        int ended = 0;
        f.face->addListener(type, &ended, [&](DisplayEvent&) {
            ++ended;
            f.stage.destroy();
        });
        // A touch (id 1) rolls over with its press and out after its release.
        f.send(PointerPhase::Down, 120, 120, 1);
        f.send(PointerPhase::Up, 120, 120, 1);
        EXPECT_EQ(ended, 1);
        // This point was over face before, so a false result shows that a destroyed stage takes no
        // further input.
        EXPECT_FALSE(f.send(PointerPhase::Down, 120, 120, 1));
    }
}
