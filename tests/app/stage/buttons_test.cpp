// The press lock of kinoletButton and the click of gamebutton.
#include <gtest/gtest.h>

#include "app/stage/gamebutton.h"
#include "app/stage/kinoletButton.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/Quad.h"
#include "platform/stage2d/Stage.h"
#include "support/ScreenProfile.h"

using namespace quorbit;
using namespace plat::stage2d;

namespace {

struct Tile {
    std::shared_ptr<Quad> quad;
    std::unique_ptr<kinoletButton> button;
    int presses = 0, releases = 0, moves = 0;
};

struct LockFixture {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, testsupport::screenProfile(480, 320)};
    std::shared_ptr<Stage> stage = Stage::create(rt, 480, 320);
    Tile a, b;

    LockFixture() {
        stage->start();
        kinoletButton::thebugFixOnlyOneClickable = nullptr;
        setup(a, 0);
        setup(b, 100);
    }
    ~LockFixture() {
        a.button.reset();
        b.button.reset();
        stage->dispose();
    }
    void setup(Tile& t, double x, bool withRelease = true) {
        t.quad = make<Quad>(50, 50);
        t.quad->setX(x);
        stage->addChild(t.quad);
        kinoletButton::touchCallback release;
        if (withRelease) release = [&t](TouchEvent&) { ++t.releases; };
        t.button = std::make_unique<kinoletButton>(
            t.quad, release, [&t](TouchEvent&) { ++t.presses; }, [&t](double, double) { ++t.moves; });
        t.button->addEvents();
    }
    void touch(int id, TouchPhase p, double x, double y = 10, bool cancelled = false) {
        stage->injectTouch(id, p, x, y, cancelled);
    }
};

TEST(PressLock, SecondFingerOnAnotherTileIsIgnoredFromItsStart) {
    LockFixture f;
    f.touch(1, TouchPhase::Began, 10);
    f.touch(2, TouchPhase::Began, 110);
    f.touch(2, TouchPhase::Moved, 120);
    EXPECT_EQ(f.b.presses, 0);
    f.touch(1, TouchPhase::Ended, 10);
    f.touch(2, TouchPhase::Ended, 110); // began while locked: never a press
    EXPECT_EQ(f.a.presses, 1);
    EXPECT_EQ(f.a.releases, 1);
    EXPECT_EQ(f.b.releases, 0);
    EXPECT_EQ(kinoletButton::thebugFixOnlyOneClickable, nullptr);
}

// A finger held while the stage stops (the app goes to the background) lifts while touches are
// ignored: the stop ends it as cancelled, so the lock is free and the mouse presses again after.
TEST(PressLock, StoppingTheStageWithAFingerDownFreesTheLock) {
    LockFixture f;
    f.touch(0, TouchPhase::Began, 10);
    ASSERT_NE(kinoletButton::thebugFixOnlyOneClickable, nullptr);
    f.stage->stop();
    EXPECT_EQ(kinoletButton::thebugFixOnlyOneClickable, nullptr);
    EXPECT_EQ(f.a.releases, 0); // cancelled: no release
    f.touch(0, TouchPhase::Ended, 10); // the real lift, while stopped: ignored
    f.stage->start();
    f.touch(0, TouchPhase::Began, 110);
    f.touch(0, TouchPhase::Ended, 110);
    EXPECT_EQ(f.b.presses, 1);
    EXPECT_EQ(f.b.releases, 1);
}

TEST(PressLock, DragEndingOutsideStillReleasesAndMovesReport) {
    LockFixture f;
    f.touch(1, TouchPhase::Began, 10);
    f.touch(1, TouchPhase::Moved, 300, 300);
    f.touch(1, TouchPhase::Ended, 300, 300);
    EXPECT_EQ(f.a.moves, 1);
    EXPECT_EQ(f.a.releases, 1);
    ASSERT_TRUE(f.a.button->pressBounds());
    EXPECT_DOUBLE_EQ(f.a.button->pressBounds()->w, 50);
}

TEST(PressLock, CancelledTouchFreesTheLockWithoutRelease) {
    LockFixture f;
    f.touch(1, TouchPhase::Began, 10);
    f.touch(1, TouchPhase::Ended, 10, 10, true);
    EXPECT_EQ(f.a.releases, 0);
    EXPECT_EQ(kinoletButton::thebugFixOnlyOneClickable, nullptr);
    f.touch(1, TouchPhase::Began, 110);
    EXPECT_EQ(f.b.presses, 1);
}

TEST(PressLock, WithoutReleaseCallbackThePressStillLocksAndFrees) {
    LockFixture f;
    Tile c;
    f.setup(c, 200, false);
    f.touch(1, TouchPhase::Began, 210);
    EXPECT_EQ(kinoletButton::thebugFixOnlyOneClickable, c.quad.get());
    f.touch(1, TouchPhase::Ended, 210);
    EXPECT_EQ(kinoletButton::thebugFixOnlyOneClickable, nullptr);
    c.button.reset();
}

TEST(PressLock, SecondFingerEndingOnThePressedTileDoesNotRelease) {
    LockFixture f;
    f.touch(1, TouchPhase::Began, 10);
    f.touch(2, TouchPhase::Began, 20);
    f.touch(2, TouchPhase::Ended, 20);
    EXPECT_EQ(f.a.releases, 0);
    EXPECT_EQ(kinoletButton::thebugFixOnlyOneClickable, f.a.quad.get());
    f.touch(1, TouchPhase::Ended, 10);
    EXPECT_EQ(f.a.releases, 1);
}

TEST(PressLock, DestroyFreesOnlyItsOwnLock) {
    LockFixture f;
    f.touch(1, TouchPhase::Began, 10);
    f.b.button->destroy();
    EXPECT_EQ(kinoletButton::thebugFixOnlyOneClickable, f.a.quad.get());
    f.a.button->destroy();
    EXPECT_EQ(kinoletButton::thebugFixOnlyOneClickable, nullptr);
    f.touch(1, TouchPhase::Ended, 10);
    EXPECT_EQ(f.a.releases, 0); // nothing fires after destroy
}

// A pressed tile disposed mid-drag never hears its touch end: the lock must not stay held.
TEST(PressLock, AHolderDisposedWhilePressedLeavesTheLockFree) {
    LockFixture f;
    f.touch(1, TouchPhase::Began, 10);
    f.a.quad->removeFromParent(true);
    f.touch(1, TouchPhase::Ended, 10);
    f.touch(2, TouchPhase::Began, 110);
    EXPECT_EQ(f.b.presses, 1);
    EXPECT_EQ(kinoletButton::thebugFixOnlyOneClickable, f.b.quad.get());
}

// A tile freed while pressed lets another tile take the lock; destroying the freed tile's
// button afterwards leaves that press alone.
TEST(PressLock, DestroyAfterItsObjectWasFreedKeepsAnotherTilesLock) {
    LockFixture f;
    f.touch(1, TouchPhase::Began, 10);
    f.a.quad->removeFromParent(true);
    f.a.quad.reset();
    f.touch(2, TouchPhase::Began, 110);
    ASSERT_EQ(kinoletButton::thebugFixOnlyOneClickable, f.b.quad.get());
    f.a.button->destroy();
    EXPECT_EQ(kinoletButton::thebugFixOnlyOneClickable, f.b.quad.get());
    Tile c;
    f.setup(c, 200);
    f.touch(3, TouchPhase::Began, 210);
    EXPECT_EQ(c.presses, 0) << "the lock still holds against a third tile";
    f.touch(2, TouchPhase::Ended, 110);
    EXPECT_EQ(f.b.releases, 1);
    c.button.reset();
}

// A press whose handling is switched off (the maze's Go switches its target's touch off on the
// press) must not keep every other button locked.
TEST(PressLock, SwitchingOffDuringAPressFreesTheLockWithoutRelease) {
    LockFixture f;
    f.touch(1, TouchPhase::Began, 10);
    EXPECT_TRUE(f.a.button->isDown());
    f.a.button->addEvents(false);
    EXPECT_FALSE(f.a.button->isDown());
    EXPECT_EQ(kinoletButton::lockHolder(), nullptr);
    f.touch(1, TouchPhase::Ended, 10);
    EXPECT_EQ(f.a.releases, 0);
    f.touch(2, TouchPhase::Began, 110);
    EXPECT_EQ(f.b.presses, 1);
    f.touch(2, TouchPhase::Ended, 110);
    // Switched on again, the button takes a new press.
    f.a.button->addEvents(true);
    f.touch(3, TouchPhase::Began, 10);
    EXPECT_EQ(f.a.presses, 2);
}

TEST(PressLock, AddEventsTwiceLeavesOneHandler) {
    LockFixture f;
    f.a.button->addEvents(true);
    f.a.button->addEvents(true);
    f.touch(1, TouchPhase::Began, 10);
    f.touch(1, TouchPhase::Ended, 10);
    EXPECT_EQ(f.a.presses, 1);
    f.a.button->addEvents(false);
    f.touch(1, TouchPhase::Began, 10);
    EXPECT_EQ(f.a.presses, 1);
}

TEST(GameButton, ClicksOnlyOnceConnectedAndReleasedOverIt) {
    LockFixture f;
    plat::Pixmap img(40, 40);
    auto up = Texture::fromImage(std::move(img));
    int clicks = 0;
    auto g = make<gamebutton>(up, [&] { ++clicks; });
    g->setX(300);
    f.stage->addChild(g);
    f.touch(1, TouchPhase::Began, 310);
    f.touch(1, TouchPhase::Ended, 310);
    EXPECT_EQ(clicks, 0);
    g->addEvents();
    g->addEvents();
    f.touch(1, TouchPhase::Began, 310);
    f.touch(1, TouchPhase::Ended, 310);
    EXPECT_EQ(clicks, 1);
    f.touch(1, TouchPhase::Began, 310);
    f.touch(1, TouchPhase::Ended, 450, 300);
    EXPECT_EQ(clicks, 1);
    g->setEnabled(false);
    f.touch(1, TouchPhase::Began, 310);
    f.touch(1, TouchPhase::Ended, 310);
    EXPECT_EQ(clicks, 1);
    // The button takes no part in the press lock.
    EXPECT_EQ(kinoletButton::thebugFixOnlyOneClickable, nullptr);
    g->destroy();
    EXPECT_TRUE(g->disposed());
}

} // namespace
