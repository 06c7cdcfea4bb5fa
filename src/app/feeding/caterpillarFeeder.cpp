/*
 * Places the leaves, judges a leaf dropped on the caterpillar and plays the reaction. itemDropped
 * asks the referee and starts one of two callback chains, in which each step starts an animation
 * or voice line whose end calls the next. The correct chain chews, praises, plays a random eating
 * clip and, when the round is finished, a reward before the controller's roundDone. The wrong
 * chain plays a sound, a random spitting clip and a turn back, then the hint. The chains share
 * lstAnimation, the clip picked for the current reaction, and caterpillarStatus, which tells an
 * interrupted wrong chain that its hint is still due.
 */
#include "app/feeding/caterpillarFeeder.h"

#include <algorithm>
#include <cmath>

#include "app/audio/audioXML.h"
#include "app/audio/game2/lipsManager.h"
#include "app/feeding/foodItem.h"
#include "app/feeding/game2Controller.h"
#include "app/feeding/makeDecisions.h"
#include "app/feeding/quorbit.h"
#include "app/stage/glintResizer.h"
#include "app/stage/particleRegistry.h"
#include "app/stage/utils.h"

namespace quorbit {

std::vector<frameRangeRecord> caterpillarFeeder::lstCaterpillarturnTocorrect{{65, 70, ""}};
std::vector<frameRangeRecord> caterpillarFeeder::lstCaterpillarturnBack{{22, 27, ""}};

namespace {

// The ten leaf places (design units; every place 62 x 1.2 by 44 x 1.2).
constexpr double kPlaceW = 62 * 1.2, kPlaceH = 44 * 1.2;
// A row has either a rotation or a pair of skews, not both. The skews of a pair lie 180 degrees
// apart, which in the usual skew matrix gives a mirrored picture.
struct placeRow {
    double x, y, rotation, skewX, skewY;
};
constexpr placeRow kPlaces[10] = {
    {333.7, 291.25, 7.8, 0, 0},        {397.5, 257.75, 0, -28.5, 151.5}, {354.85, 211.75, -10.2, 0, 0},
    {398.15, 185.35, 0, 10.2, -169.8}, {298.5, 157.55, -16.7, 0, 0},     {423.85, 142.8, 0, -9.3, 170.7},
    {354.05, 130.7, 13.5, 0, 0},       {414.95, 79.9, 0, 6, -174},       {300.8, 72.15, -27.7, 0, 0},
    {373.5, 68.4, 0, -35.5, 144.5},
};

// One record of a table, picked with equal chances (floor(r x count)).
const frameRangeRecord& pick(const std::vector<frameRangeRecord>& table, double r) {
    // A draw of 0.99 from three records gives floor(2.97) = 2, the last one; a draw of exactly 1
    // would give 3, which the cap below brings back to 2. The table must not be empty, since
    // size() - 1 would wrap round. The result refers into the table.
    const std::size_t i = std::size_t(std::floor(r * double(table.size())));
    return table[std::min(i, table.size() - 1)];
}

} // namespace

caterpillarFeeder::caterpillarFeeder(game2Controller& controller, quorbit& character, int still)
    : thegame2controller(controller), thequorbit(character) {
    lstCaterpillarEating = {{31, 62, ""}};
    // The third field says whether the caterpillar has to turn before the clip: "yes" plays the
    // matching turn range first, "no" goes straight to the clip.
    lstCaterpillarEatingCorrect = {{82, 96, "yes"}, {150, 175, "yes"}, {179, 196, "no"}};
    lstCaterpillarturnTocorrect = {{65, 70, ""}};
    lstCaterpillarSplittingOut = {{124, 148, "yes"}, {199, 220, "no"}, {223, 252, "no"}};
    lstCaterpillarturnToIncorrect = {{115, 120, ""}};
    lstCaterpillarturnBack = {{22, 27, ""}};
    lstCaterpillarRewards = {{99, 113, ""}, {255, 268, ""}};
    const double shift = glintResizer::b_iphonex ? 20 : 0;
    for (int i = 0; i < 10; ++i) {
        const placeRow& p = kPlaces[i];
        // The last value is the place number counted from 1, which addFoodItem hands on as the
        // vine id.
        leafPlacement.push_back({p.x + shift, p.y, kPlaceW, kPlaceH, p.rotation, p.skewX, p.skewY, i + 1});
    }
    // With -1 the resting pose is the one the head shows now. Clip frames count from 0 and
    // istillFrame from 1, so frame 26 is stored as 27 and stillFrames subtracts 1 again.
    if (still == -1) {
        const auto* head = character.getMc();
        istillFrame = (head ? head->currentFrame() : 26) + 1;
    } else {
        istillFrame = still;
    }
}

caterpillarFeeder::~caterpillarFeeder() {
    *alive_ = false;
    destroy();
}

// Places count from 1; a number outside the table adds nothing and returns null. The list owns the
// new leaf, so the returned pointer is valid until removeFoodItem or clearFoodItems.
foodItem* caterpillarFeeder::addFoodItem(const std::string& id, int placeNumber, int leaves, const std::string& colour,
                                         int number, bool full) {
    if (placeNumber < 1 || placeNumber > int(leafPlacement.size())) return nullptr;
    const place& p = leafPlacement[std::size_t(placeNumber - 1)];
    lstFoodItems.push_back(std::make_unique<foodItem>(thegame2controller, *this, id, plat::Rect{p.x, p.y, p.w, p.h},
                                                      number, leaves, 1, p.rotation, p.skewX, p.skewY, colour, p.vineID,
                                                      full));
    return lstFoodItems.back().get();
}

void caterpillarFeeder::removeFoodItem(foodItem* item) {
    for (auto it = lstFoodItems.rbegin(); it != lstFoodItems.rend(); ++it) {
        if (it->get() != item) continue;
        // Forgets the moved leaf before it is freed, so thefooditemMoved does not dangle.
        if (thefooditemMoved == item) thefooditemMoved = nullptr;
        // Taken out of the list before destroy runs, so code reached from there no longer finds
        // the leaf in it.
        std::unique_ptr<foodItem> gone = std::move(*it);
        // A reverse iterator's base() points one element further on, so next(it).base() is the
        // forward iterator to this same leaf.
        lstFoodItems.erase(std::next(it).base());
        gone->destroy();
        return;
    }
}

void caterpillarFeeder::clearFoodItems() {
    thefooditemMoved = nullptr;
    // The whole list moves to a local first, so the leaves are destroyed while the member list is
    // already empty. The clear is needed because a moved-from vector has no guaranteed content.
    std::vector<std::unique_ptr<foodItem>> gone = std::move(lstFoodItems);
    lstFoodItems.clear();
    for (auto& item : gone) item->destroy();
}

void caterpillarFeeder::disableEnableForAnimations(bool on) {
    for (auto& item : lstFoodItems) item->addEvents(on);
}

void caterpillarFeeder::stopStartAmbients(bool start) {
    // Stopping the idle cycle through here also marks a drag as under way, and starting it ends
    // that mark.
    b_draggingItem = !start;
    thequorbit.stopStartAmbients(start);
}

void caterpillarFeeder::releaseDragMark() {
    b_draggingItem = false;
    // Lets the same leaf speak its number again when it is next moved.
    thefooditemMoved = nullptr;
}

void caterpillarFeeder::playAudioWhenItemMoved(foodItem& item) {
    // Speaks once per leaf: further moves of the same one return here until the mark is released
    // or another leaf is moved.
    if (&item == thefooditemMoved) return;
    thequorbit.animationCompleted(true);
    thefooditemMoved = &item;
    // An item number of -1 means the leaf has no number of its own, so its count of leaves is
    // spoken.
    const int n = item.getItemNumber() == -1 ? item.getNumberOfLeaves() : item.getItemNumber();
    makeDecisions* referee = thegame2controller.themakeDecisions.get();
    // Without a referee the answer is the "yuck" line.
    const bool yum = referee && referee->acceptFoodItem(item, false);
    const std::string event =
        std::string(yum ? "qrb_numbers_yum_" : "qrb_numbers_yuck_") + utils::addZeros(std::to_string(n));
    if (thequorbit.thelipsManager) thequorbit.thelipsManager->clearAudio();
    thequorbit.playLips(event, false, {}, false, false, true, 2);
}

// Returns 1 for an accepted leaf, 0 for a refused one and -1 when nothing was judged: no open
// round, a missing object or no overlap with the head.
int caterpillarFeeder::itemDropped(foodItem& item) {
    if (particleRegistry* p = thegame2controller.particles()) p->clearReset("sparkleontile");
    makeDecisions* referee = thegame2controller.themakeDecisions.get();
    if (!referee || !referee->roundOpen()) return -1; // between rounds the leaf just goes back
    plat::stage2d::Container* scene = thegame2controller.scene();
    const auto* head = thequorbit.getMc();
    if (!scene || !head || !item.containerWithNumber) return -1;
    // Both boxes are taken in the scene's coordinates so that they can be compared.
    const plat::Rect h = head->getBounds(scene), b = item.containerWithNumber->getBounds(scene);
    // The comparisons are strict, so boxes that just touch do not count: a head from x 100 to 150
    // misses a leaf starting at 150.
    const bool overlap = h.x < b.x + b.w && b.x < h.x + h.w && h.y < b.y + b.h && b.y < h.y + h.h;
    if (!overlap) return -1;
    if (referee->acceptFoodItem(item)) {
        thegame2controller.increaseScore();
        // The leaf that finishes the round switches the others off during the reward;
        // rewardCompletedAnimation switches them on again.
        if (referee->isRoundDone()) disableEnableForAnimations(false);
        thequorbit.animationCompleted(true);
        thequorbit.stopStartAmbients(false);
        const frameRangeRecord& eat = lstCaterpillarEating.front();
        thequorbit.playAnimation(eat.startFrame, eat.endFrame, [this] { eatingAnimationCorrectCompleted(); });
        if (audioXML* a = thegame2controller.audio()) a->playSound("SFX_Leaf_Chew", audioXML::SFX);
        caterpillarStatus = "correct";
        return 1;
    }
    thequorbit.animationCompleted(true);
    thequorbit.stopStartAmbients(false);
    // Set before the chain starts, so an interruption at an early step can still lead to the hint.
    caterpillarStatus = "incorrect";
    eatingAnimationIncorrectCompleted();
    return 0;
}

void caterpillarFeeder::playhintifincorrectwasInterrupted() {
    // playHint clears the status, so after the hint has been given this does nothing until the
    // next wrong leaf.
    if (caterpillarStatus == "incorrect") playHint();
}

bool caterpillarFeeder::roundDone() const {
    const makeDecisions* referee = thegame2controller.themakeDecisions.get();
    return referee && referee->isRoundDone();
}

void caterpillarFeeder::stillFrames() {
    const int still = istillFrame - 1;
    if (thequorbit.theMCHead) thequorbit.theMCHead->setCurrentFrame(still);
    if (thequorbit.theMCBody) thequorbit.theMCBody->setCurrentFrame(still);
}

// ---- correct chain ----

void caterpillarFeeder::eatingAnimationCorrectCompleted() {
    thequorbit.stopStartAmbients(false);
    thequorbit.playLips(
        "QRB_Correct_Response", true, [this] { eatingAnimationCorrectAnimationCompleted(); }, false, false, true, 1);
}

void caterpillarFeeder::eatingAnimationCorrectAnimationCompleted() {
    icntresponsecorrect = 0;
    // Stored in a member because the clip plays in a later step, after the optional turn.
    lstAnimation = pick(lstCaterpillarEatingCorrect, thegame2controller.random()());
    if (lstAnimation.turn == "yes") {
        const frameRangeRecord& t = lstCaterpillarturnTocorrect.front();
        thequorbit.playAnimation(
            t.startFrame, t.endFrame, [this] { playaftercorrectResponse(); }, false);
    } else {
        playaftercorrectResponse();
    }
}

void caterpillarFeeder::playaftercorrectResponse() {
    // The clip and the sound run side by side and each reports to reinforcedCorrectAnswer, so the
    // count has to start at 0 here.
    icntresponsecorrect = 0;
    thequorbit.playAnimation(
        lstAnimation.startFrame, lstAnimation.endFrame, [this] { reinforcedCorrectAnswer(); }, false);
    if (audioXML* a = thegame2controller.audio()) {
        // The sound's callback may arrive after this feeder is gone, so it carries a weak token
        // and checks it before touching the object.
        std::weak_ptr<bool> alive = alive_;
        a->playSound(
            "SFX_Eat_Correct", audioXML::voiceOver,
            [this, alive](const soundNotice&) {
                if (!alive.expired()) reinforcedCorrectAnswer();
            },
            true);
    } else {
        // With no audio, this call stands in for the sound's report; otherwise the count would
        // stop at 1 and the chain would hang.
        reinforcedCorrectAnswer();
    }
}

void caterpillarFeeder::reinforcedCorrectAnswer() {
    icntresponsecorrect += 1;
    // The first report returns here and the second goes on, whichever of clip and sound ends
    // first.
    if (icntresponsecorrect < 2) return;
    const makeDecisions* referee = thegame2controller.themakeDecisions.get();
    const std::string line = referee && referee->activeRound ? referee->activeRound->reinforcePrompt : std::string();
    // The reinforcing line is spoken when the round is complete; after an earlier correct leaf the
    // chain goes straight on.
    if (!line.empty() && roundDone()) {
        thequorbit.playLips(
            line, true, [this] { eatingCorrectDone(); }, false, true, false, 1);
        return;
    }
    eatingCorrectDone();
}

void caterpillarFeeder::eatingCorrectDone() {
    thequorbit.stopStartAmbients(true);
    stillFrames();
    const frameRangeRecord& back = lstCaterpillarturnBack.front();
    // More leaves are needed, so dragging is enabled again and the caterpillar turns back without
    // a reward.
    if (!roundDone()) {
        disableEnableForAnimations(true);
        thequorbit.playAnimation(back.startFrame, back.endFrame, {});
        return;
    }
    const frameRangeRecord reward = pick(lstCaterpillarRewards, thegame2controller.random()());
    // 255 is the first frame of the second reward clip, the one that has a wiggle sound.
    if (reward.startFrame == 255)
        if (audioXML* a = thegame2controller.audio()) a->playSound("SFX_Qrb_wiggle", audioXML::SFX, {}, true);
    thequorbit.playAnimation(reward.startFrame, reward.endFrame, [this] { rewardCompletedAnimation(); });
}

void caterpillarFeeder::rewardCompletedAnimation() {
    // roundDone may end this feeder, so a local token is taken first; once it has expired, no
    // member may be touched.
    std::weak_ptr<bool> alive = alive_;
    thegame2controller.roundDone();
    if (alive.expired()) return;
    disableEnableForAnimations(true);
    const frameRangeRecord& back = lstCaterpillarturnBack.front();
    thequorbit.playAnimation(back.startFrame, back.endFrame, {});
}

// ---- wrong chain ----

void caterpillarFeeder::eatingAnimationIncorrectCompleted() {
    thequorbit.stopStartAmbients(false);
    thequorbit.playLips(
        "SFX_Eat_Incorrect", true, [this] { eatingAnimationIncorrectCompleted1(); }, false, false, true, 1);
}

void caterpillarFeeder::eatingAnimationIncorrectCompleted1() {
    thequorbit.stopStartAmbients(false);
    // Picked here and kept for the step after the turn; only the clip from 124 to 148 is marked as
    // needing that turn.
    lstAnimation = pick(lstCaterpillarSplittingOut, thegame2controller.random()());
    if (lstAnimation.turn == "yes") {
        const frameRangeRecord& t = lstCaterpillarturnToIncorrect.front();
        thequorbit.playAnimation(
            t.startFrame, t.endFrame, [this] { eatingAnimationIncorrectSpittingoutCompleted(); }, false);
    } else {
        eatingAnimationIncorrectSpittingoutCompleted();
    }
}

void caterpillarFeeder::eatingAnimationIncorrectSpittingoutCompleted() {
    thequorbit.stopStartAmbients(false);
    thequorbit.playAnimation(lstAnimation.startFrame, lstAnimation.endFrame, [this] { eatingIncorrentDone(); });
}

void caterpillarFeeder::eatingIncorrentDone() {
    thequorbit.stopStartAmbients(true);
    stillFrames();
    // Called before the turn back starts, and the hint waits until that turn has ended.
    thequorbit.finishedEating();
    const frameRangeRecord& back = lstCaterpillarturnBack.front();
    thequorbit.playAnimation(back.startFrame, back.endFrame, [this] { playHint(); });
}

void caterpillarFeeder::playHint() {
    thegame2controller.disableEnableForAnimations(true);
    const makeDecisions* referee = thegame2controller.themakeDecisions.get();
    // The referee decides whether a visual hint is due; the "try again" line plays either way.
    if (referee && referee->offerHint()) thegame2controller.playHint();
    // Cleared before the line starts, so interrupting it does not bring the hint up a second time.
    caterpillarStatus = "";
    thequorbit.playLips(
        "QRB_Numbers_Try_Again", true, [this] { audioFromHintDone(); }, true, false);
}

void caterpillarFeeder::audioFromHintDone() { thegame2controller.disableEnableForAnimations(true); }

void caterpillarFeeder::destroy() {
    // Without a scene the leaves are not destroyed one by one here; the list's owning pointers
    // free them along with the feeder.
    if (!thegame2controller.scene()) return;
    clearFoodItems();
}

} // namespace quorbit
