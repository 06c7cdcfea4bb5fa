#pragma once
// The caterpillar feeder: the leaves of the running round on the ten tree places, and what the
// caterpillar does with them. While a leaf is dragged the caterpillar says its number, pleased
// or not; a leaf released over the head is judged by the referee and runs one of two chains:
//   correct: eat (31-62) -> praise -> happy animation together with "SFX_Eat_Correct" (a join of
//            both ends) -> the round's completion line when the round is done -> reward -> roundDone
//   wrong:   refusal sound -> spit-out -> turn back -> hint (when offered) -> "try again"
// Chains advance only on end callbacks. The frame tables count from 0; the two head turns are
// class-wide lists that the lip sync reads (every constructor renews them).
#include <memory>
#include <string>
#include <vector>

#include "app/audio/game2/lipsCharacter.h"
#include "platform/render/Geometry.h"

namespace quorbit {

class game2Controller;
class quorbit;
class foodItem;

using frameRangeRecord = game2::frameRangeRecord;

class caterpillarFeeder {
public:
    // still -1: the head's current frame + 1 (27 while the caterpillar rests on 26).
    caterpillarFeeder(game2Controller& controller, quorbit& character, int still = -1);
    ~caterpillarFeeder();
    caterpillarFeeder(const caterpillarFeeder&) = delete;
    caterpillarFeeder& operator=(const caterpillarFeeder&) = delete;

    // One place: x, y, width, height (design units), rotation, skewX, skewY (degrees), vine id.
    struct place {
        double x, y, w, h, rotation, skewX, skewY;
        int vineID;
    };

    foodItem* addFoodItem(const std::string& id = "Leaf1", int placeNumber = 1, int leaves = 1,
                          const std::string& colour = "green", int number = -1, bool full = true);
    void removeFoodItem(foodItem* item);
    void clearFoodItems();
    void disableEnableForAnimations(bool on = true);
    void stopStartAmbients(bool start = true);
    void playAudioWhenItemMoved(foodItem& item);
    void resetSelectedFoodItem() { thefooditemMoved = nullptr; }
    // An item held when destroyed: its drag mark and number word go.
    void releaseDragMark();
    // 1 eaten, 0 refused, -1 missed (no overlap with the head, or no round open).
    int itemDropped(foodItem& item);
    void playhintifincorrectwasInterrupted();
    void destroy();
    void pause(bool) {}

    // Chain steps (end callbacks).
    void eatingAnimationCorrectCompleted();
    void eatingAnimationCorrectAnimationCompleted();
    void playaftercorrectResponse();
    void reinforcedCorrectAnswer();
    void eatingCorrectDone();
    void rewardCompletedAnimation();
    void eatingAnimationIncorrectCompleted();
    void eatingAnimationIncorrectCompleted1();
    void eatingAnimationIncorrectSpittingoutCompleted();
    void eatingIncorrentDone();
    void playHint();
    void audioFromHintDone();

    std::vector<frameRangeRecord> lstCaterpillarEating;
    std::vector<frameRangeRecord> lstCaterpillarEatingCorrect;
    std::vector<frameRangeRecord> lstCaterpillarSplittingOut;
    std::vector<frameRangeRecord> lstCaterpillarturnToIncorrect;
    std::vector<frameRangeRecord> lstCaterpillarRewards;
    static std::vector<frameRangeRecord> lstCaterpillarturnTocorrect;
    static std::vector<frameRangeRecord> lstCaterpillarturnBack;

    std::vector<place> leafPlacement;
    std::vector<std::unique_ptr<foodItem>> lstFoodItems;
    int istillFrame = 27;
    bool b_draggingItem = false;
    foodItem* thefooditemMoved = nullptr;
    std::string caterpillarStatus;
    frameRangeRecord lstAnimation{};
    frameRangeRecord lstAnimationNext{};
    int icntresponsecorrect = 0;

    game2Controller& thegame2controller;
    quorbit& thequorbit;

private:
    void stillFrames();
    bool roundDone() const;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quorbit
