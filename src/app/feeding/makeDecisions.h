#pragma once
// The feeding game's level model and referee.
//
// Level model: on construction the level being played becomes three round records
// (`lstFoodItemsToAccept`), drawn with the game's random source (the biased shuffle of utils).
//
// Referee: at each round start it publishes the round's record (`activeRound`), sets up the
// board and lays the round's items out on the ten tree places through the feeder; during the
// round it answers whether the caterpillar accepts a leaf, as a counted test (a leaf dropped on
// the caterpillar) or as a probe (a leaf being dragged, the hint). It counts the target leaves
// fed, advances the number line, offers a hint from the second wrong drop of a round on and
// flags the round done.
//
// A round is open from startRound() until closeRound() (the controller calls it when the round
// has ended, before it moves `iRounds` on). Outside an open round nothing is judged or counted:
// every test answers false and changes nothing, so a leaf dragged while the vine takes the last
// leaves away can neither read past the three records nor count into the next round.
#include <optional>
#include <string>
#include <vector>

#include "app/feeding/roundRecord.h"
#include "app/stage/utils.h"

namespace quorbit {

class scoreBoard;
class game2Controller;
class caterpillarFeeder;
class foodItem;

class makeDecisions {
public:
    // The referee keeps the board and the controller (either may be null in tests of the model);
    // the records are built at once for `gameLevel` with the controller's colours and random.
    makeDecisions(scoreBoard* board, game2Controller* controller);
    // For the model alone: the records of a level, drawn from `random`.
    makeDecisions(int gameLevel, std::vector<std::string> leafColors, utils::randomSource random);

    // Replaces `lstFoodItemsToAccept` with the three records of the level.
    void buildlevelDate();
    // Append the three records of level 9, 10 or 11; `colours` is a colour draw that each
    // shuffles again for itself.
    void level9Data(std::vector<roundRecord>& list, const std::vector<std::string>& colours);
    void level10Data(std::vector<roundRecord>& list, const std::vector<std::string>& colours);
    void level11Data(std::vector<roundRecord>& list, const std::vector<std::string>& colours);
    // A whole number from start to end inclusive (start is taken as end when it is greater).
    int randomGen(int start, int end);

    // Referee.
    void startRound();
    void setScoreBoard();
    void setLeaves(caterpillarFeeder& feeder);
    bool acceptFoodItem(const foodItem& leaf, bool counted = true);
    // The same rules on a leaf's facts (numeral or -1, leaf count, colour).
    bool acceptFoodItem(int number, int leaves, const std::string& colour, bool counted = true);
    bool isRoundDone() const { return b_roundDone; }
    bool offerHint() const { return b_OfferHint; }
    void resetHint() { currentHintAttempt = 0; }
    // Sparkle on the first leaf of the feeder that would be accepted; nothing (and no callback)
    // when none would.
    void highlightCorrectItem(caterpillarFeeder& feeder, std::function<void()> callback);
    // The round has ended (its last reaction is over): tests are refused until the next start.
    void closeRound() { b_roundOpen = false; }
    bool roundOpen() const { return b_roundOpen; }

    std::vector<roundRecord> lstFoodItemsToAccept;
    int iRounds = 0;
    std::optional<roundRecord> activeRound;
    const int offerHintAfterAttempts = 2;
    int currentHintAttempt = 0;
    bool b_OfferHint = false;
    bool b_roundDone = false;
    scoreBoard* theScoreBoard = nullptr;
    std::vector<int> lstLeafPositions{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    game2Controller* thegame = nullptr;

private:
    std::vector<std::string> shuffled(const std::vector<std::string>& v) { return utils::randomiseObjects(v, random_); }
    std::vector<int> shuffled(const std::vector<int>& v) { return utils::randomiseObjects(v, random_); }
    roundRecord clumpRound(int gameType, const std::string& colour, int size, bool ignoreColour,
                           const std::string& distractors);
    roundRecord numberRound(int gameType, int number, int extraDistractors);
    roundRecord lineRound(int gameType, const std::string& colour, int length, int display);
    // The record being judged, or null when no round is open.
    roundRecord* openRecord();

    int gameLevel_ = 1;
    std::vector<std::string> leafColors_;
    utils::randomSource random_;
    bool b_roundOpen = false;
};

} // namespace quorbit
