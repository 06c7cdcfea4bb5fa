/*
 * Plays the vine clip on the game's juggler and, on each of its frames, compares the frame reached
 * with a step table to show or take away leaves. Growing and retracting share one clip, one set of
 * done flags and one callback slot, so starting either detaches the other and drops its callback
 * uncalled. b_reverseAnimation records which way the clip's frames lie at the moment. The leaves
 * belong to the feeder, which is held by plain pointer and must outlive a running motion.
 */
#include "app/feeding/treeviewAnimation.h"

#include "app/audio/audioXML.h"
#include "app/feeding/caterpillarFeeder.h"
#include "app/feeding/foodItem.h"
#include "app/feeding/game2Controller.h"
#include "app/stage/glintResizer.h"
#include "platform/runtime/Trace.h"
#include "platform/stage2d/AssetStore.h"

namespace quorbit {

using namespace plat::stage2d;

// A row's index is also its index in b_animDone, so a new row means changing the size of both
// arrays.
const std::array<treeviewAnimation::leafStep, 7>& treeviewAnimation::steps() {
    static const std::array<leafStep, 7> table = {
        {{3, {2}}, {4, {3, 4}}, {5, {1}}, {6, {5}}, {7, {7}}, {10, {6, 9, 10}}, {11, {8}}}};
    return table;
}

treeviewAnimation::treeviewAnimation(game2Controller& controller) : theGame(&controller) {
    setName("treeviewAnimation");
    setTouchable(false);
    const AssetStore* store = controller.assets();
    const auto frames = [store](const char* n) { return store ? store->getTextures(n) : std::vector<TextureRef>{}; };
    const std::vector<TextureRef> tree = frames("L01_Tree"), vine = frames("L02_Vines");
    thetree = make<MovieClip>(tree, 12);
    thetree->setName("L01_Tree");
    thetree->pause();
    vine1 = make<MovieClip>(vine, 6);
    vine1->setName("L02_Vines");
    vine1->setLoop(false);
    addChild(thetree);
    addChild(vine1);
    // Tree and vine take the same shift, which keeps them joined.
    const double shift = glintResizer::b_iphonex ? 20 : 0;
    glintResizer::expandToScreen(*thetree, plat::Rect{252.45 + shift, -65.8, 230, 436},
                                 tree.empty() ? nullptr : tree[0].get());
    glintResizer::expandToScreen(*vine1, plat::Rect{389 + shift, 323.45, 90, 48},
                                 vine.empty() ? nullptr : vine[0].get());
    vine1->setCurrentFrame(0);
}

treeviewAnimation::~treeviewAnimation() { destroy(); }

// Food with vineID -1 stands on no place of the vine and is left as it is.
void treeviewAnimation::initLeaves(caterpillarFeeder& feeder) {
    for (auto& item : feeder.lstFoodItems)
        if (item->vineID != -1) item->setVisible(false);
}

void treeviewAnimation::showPlace(int place, bool show) {
    if (!theFoodItems) return;
    for (auto& item : theFoodItems->lstFoodItems) {
        if (item->vineID != place) continue;
        if (show) {
            item->setVisible(true);
            item->addTweenZoomUpDown(true);
        } else {
            // The leaf stays visible here, so that its zoom can be seen.
            item->addTweenZoomUpDown(false);
        }
        return; // only the first leaf of a place shows
    }
}

// Stops the motion only: the callback and the done flags are left to the caller.
void treeviewAnimation::clearTween() {
    if (vine1) {
        vine1->enterFrame.remove(this);
        if (Juggler* j = theGame ? theGame->juggler() : nullptr) j->remove(vine1.get());
    }
    motion_ = motion::none;
}

void treeviewAnimation::playVineAnimation(caterpillarFeeder& feeder, std::function<void()> callback) {
    if (!vine1) return;
    theFoodItems = &feeder;
    funcCallBack = std::move(callback);
    clearTween();
    b_animDone.fill(false);
    // After a retract the frames lie reversed; they are turned back so that frame 0 is the start
    // of the growth again.
    if (b_reverseAnimation) {
        vine1->reverseFrames();
        b_reverseAnimation = false;
    }
    // The leaves are hidden before the vine moves, so each one appears only when its step is
    // reached.
    initLeaves(feeder);
    vine1->setFps(6);
    vine1->setCurrentFrame(0);
    vine1->play();
    if (audioXML* a = theGame->audio()) a->playSound("SFX_New_Round", audioXML::SFX);
    motion_ = motion::growing;
    if (Juggler* j = theGame->juggler()) j->add(vine1);
    vine1->enterFrame.add(this, [this](double) { growCheck(); });
}

// Steps are tested as "reached", not "equal", so a skipped frame loses no leaf: a jump from frame
// 3 to 6 shows places 3, 4, 1 and 5 in one call. The done flags keep a step from running twice.
void treeviewAnimation::growCheck() {
    const int i = vine1->currentFrame();
    // A vine with fewer frames than the grow (damaged art) ends at its last frame, and every leaf
    // still to come shows then: the round could not be played without them.
    const bool shortVine = i < kGrownFrame && (vine1->ended() || vine1->numFrames() <= 1);
    if (shortVine && !shortTraced_ && theGame) {
        shortTraced_ = true;
        theGame->trace().write("feeding game: the vine has " + std::to_string(vine1->numFrames()) +
                               " frames, fewer than its growth takes; its leaves show at its last frame");
    }
    const auto& table = steps();
    for (std::size_t s = 0; s < table.size(); ++s) {
        if (b_animDone[s] || (table[s].frame > i && !shortVine)) continue;
        b_animDone[s] = true;
        for (int place : table[s].places) showPlace(place, true);
    }
    if (i >= kGrownFrame || shortVine) animationDone();
}

// May interrupt a grow: the retract goes on from the frame the vine has reached.
void treeviewAnimation::playVineAnimationReverse(caterpillarFeeder& feeder, std::function<void()> callback) {
    if (!vine1) return;
    funcCallBack = std::move(callback);
    theFoodItems = &feeder;
    clearTween();
    b_animDone.fill(false);
    if (!b_reverseAnimation) {
        vine1->reverseFrames();
        b_reverseAnimation = true;
    }
    vine1->setCurrentFrame(vine1->currentFrame()); // the same picture, able to advance again
    vine1->setFps(24);
    vine1->play();
    motion_ = motion::retracting;
    if (Juggler* j = theGame->juggler()) j->add(vine1);
    vine1->enterFrame.add(this, [this](double) { retractCheck(); });
}

void treeviewAnimation::retractCheck() {
    const int n = vine1->numFrames();
    // With 14 frames, clip frame 3 counts as 10, and the step at frame 10 then takes away places
    // 6, 9 and 10.
    const int i = n - 1 - vine1->currentFrame(); // the frame counted in the growing order
    const auto& table = steps();
    for (std::size_t s = 0; s < table.size(); ++s) {
        if (b_animDone[s] || table[s].frame < i) continue;
        b_animDone[s] = true;
        for (int place : table[s].places) showPlace(place, false);
    }
    if (i < 1) animationDone();
}

void treeviewAnimation::animationDone() {
    clearTween();
    // The callback is moved out of its slot before it runs, so it may start the next motion and
    // store a new callback without losing it.
    if (std::function<void()> done = std::move(funcCallBack)) {
        funcCallBack = nullptr;
        done();
    }
}

// theGame doubles as the mark that the object is still in use. It is cleared last because
// clearTween needs it to reach the juggler.
void treeviewAnimation::destroy() {
    if (!theGame) return;
    clearTween();
    funcCallBack = nullptr;
    if (thetree) removeChild(thetree.get(), true);
    if (vine1) removeChild(vine1.get(), true);
    thetree.reset();
    vine1.reset();
    removeFromParent(true);
    theGame = nullptr;
}

} // namespace quorbit
