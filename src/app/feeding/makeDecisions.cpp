/*
 * Decides what each round asks for and judges what the child feeds. On construction it draws the
 * level's round records; for each round startRound opens one, setScoreBoard and setLeaves turn it
 * into a board and leaves, and acceptFoodItem compares every item with it. Progress is written
 * into the open record and mirrored in activeRound, the copy the controller reads. startRound has
 * to come before the other round calls, since without an open record they do nothing or refuse the
 * item.
 */
#include "app/feeding/makeDecisions.h"

#include <algorithm>
#include <cmath>

#include "app/feeding/caterpillarFeeder.h"
#include "app/feeding/foodItem.h"
#include "app/feeding/game2Controller.h"
#include "app/feeding/scoreBoard.h"
#include "app/stage/glintResizer.h"
#include "app/stage/particleRegistry.h"

namespace quorbit {

namespace {

std::string two(int n) { return utils::addZeros(std::to_string(n)); }

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

} // namespace

// The controller may be null, in which case the members keep their defaults. Level, colours and
// random source are copied before buildlevelDate, which draws from all three.
makeDecisions::makeDecisions(scoreBoard* board, game2Controller* controller)
    : theScoreBoard(board), thegame(controller) {
    if (controller) {
        gameLevel_ = controller->gameLevel();
        leafColors_ = controller->lstLeafColors;
        random_ = controller->random();
    }
    buildlevelDate();
}

// Builds the same rounds without a controller or board, so the board steps are skipped and
// distractor colours come from leafColors_.
makeDecisions::makeDecisions(int gameLevel, std::vector<std::string> leafColors, utils::randomSource random)
    : gameLevel_(gameLevel), leafColors_(std::move(leafColors)), random_(std::move(random)) {
    buildlevelDate();
}

int makeDecisions::randomGen(int start, int end) {
    // An inverted range collapses to its end: 11 to 10 always gives 10. numberRound relies on
    // this.
    if (start > end) start = end;
    const double r = random_ ? random_() : 0.0;
    // Both ends are included: for 6 to 10 a draw of 0.5 gives floor(2.5) + 6 = 8. The source must
    // stay below 1, because a draw of exactly 1 would give 11.
    return int(std::floor(r * double(1 + end - start))) + start;
}

// One clump of the right size ends such a round, so there is no count of leaves to collect; num is
// -1 because clumps carry no numeral.
roundRecord makeDecisions::clumpRound(int gameType, const std::string& colour, int size, bool ignoreColour,
                                      const std::string& distractors) {
    roundRecord r;
    r.game = roundKind::clumps;
    r.gameType = gameType;
    r.color = colour;
    r.numLeaves = size;
    r.num = -1;
    r.leavestoDisplay = randomGen(6, 10);
    r.ignoreColor = ignoreColour;
    r.differentColorsForDistractors = distractors;
    r.eventPrompt = roundPromptEvent::prompt1to4 + two(size);
    r.reinforcePrompt = roundPromptEvent::reinforce1to4 + two(size);
    return r;
}

roundRecord makeDecisions::numberRound(int gameType, int number, int extraDistractors) {
    roundRecord r;
    r.game = roundKind::dragleaveswithnumber;
    r.gameType = gameType;
    r.color = "";
    r.numLeaves = 1;
    r.num = number;
    // Drawn before leavestoDisplay because it sets that range's lower end, which leaves room for
    // the distractors. With lw 3 and 4 extra, 7 to 10 leaves are shown; with lw 7 the start would
    // be 11, and randomGen returns 10, leaving 3 distractors.
    const int lw = randomGen(2, 7);
    r.leaveswithnum = lw;
    r.leavescollected = 0;
    r.leavestoDisplay = randomGen(lw + extraDistractors, 10);
    r.ignoreColor = true;
    r.eventPrompt = roundPromptEvent::prompt5to8 + two(number);
    r.reinforcePrompt = roundPromptEvent::reinforce5to8 + two(number);
    return r;
}

roundRecord makeDecisions::lineRound(int gameType, const std::string& colour, int length, int display) {
    roundRecord r;
    r.game = roundKind::numberlineorder;
    r.gameType = gameType;
    r.color = colour;
    r.numLeaves = 1;
    r.num = length;
    r.leaveswithnum = length;
    r.leavescollected = 0;
    r.leavestoDisplay = display;
    r.ignoreColor = true;
    // The child has to feed 1 first; acceptFoodItem then moves this on through numbernotFillIn.
    r.nextnumCorrect = 1;
    r.numbernotFillIn = range(1, length);
    // Picks the prompt by line length: 3 gives 1, 5 gives 2 and any other length, here 10, gives
    // 3.
    const int n = length == 3 ? 1 : length == 5 ? 2 : 3;
    r.eventPrompt = roundPromptEvent::prompt9to12 + two(n);
    r.reinforcePrompt = roundPromptEvent::reinforce9to12 + two(n);
    return r;
}

void makeDecisions::level9Data(std::vector<roundRecord>& list, const std::vector<std::string>& colours) {
    const auto d = shuffled(colours);
    // The lower ends, 4 and 6, exceed the line lengths 3 and 5, so these two rounds have at least
    // one distractor. A line of 10 uses every number and has none.
    list.push_back(lineRound(boardDisplayKind::LEAFNUMBERS, d[0], 3, randomGen(4, 10)));
    list.push_back(lineRound(boardDisplayKind::LEAFNUMBERS, d[1], 5, randomGen(6, 10)));
    list.push_back(lineRound(boardDisplayKind::LEAFNUMBERS, d[2], 10, 10));
}

void makeDecisions::level10Data(std::vector<roundRecord>& list, const std::vector<std::string>& colours) {
    const auto d = shuffled(colours);
    std::vector<int> v = shuffled(range(1, 10));
    for (int round = 0; round < 3; ++round) {
        if (round > 0) v = shuffled(v); // from its current order: the shuffle is not uniform
        roundRecord r = lineRound(boardDisplayKind::LEAFNUMBERS, d[std::size_t(round)], 10, 10);
        const int hidden = round == 0 ? 1 : round == 1 ? 3 : 5;
        // Hides the first 1, 3 or 5 numbers of the shuffled list. If v starts 7, 2, 9, the second
        // round hides exactly those three. They reach the board through setScoreBoard.
        r.invisibleLst = std::vector<int>(v.begin(), v.begin() + hidden);
        list.push_back(std::move(r));
    }
}

void makeDecisions::level11Data(std::vector<roundRecord>& list, const std::vector<std::string>& colours) {
    const auto d = shuffled(colours);
    list.push_back(lineRound(boardDisplayKind::LEAFINDIVIDUAL, d[0], 10, 10));
    list.push_back(lineRound(boardDisplayKind::LEAFINDIVIDUAL, "", 10, 10));
    list.push_back(lineRound(boardDisplayKind::LEAFINDIVIDUAL, "", 10, 10));
}

void makeDecisions::buildlevelDate() {
    lstFoodItemsToAccept.clear();
    auto& out = lstFoodItemsToAccept;
    if (leafColors_.size() < 3) return; // nothing to draw colours from: no rounds (traced by the caller)
    std::vector<std::string> d = shuffled(leafColors_);
    // Levels below 1 are played as level 1.
    const int level = std::max(1, gameLevel_);
    if (level <= 4) {
        if (level >= 2) d = shuffled(d);
        // Taking the first three of a shuffled 1 to 5 gives each round a different clump size;
        // levels 5 to 8 do the same with numbers from 1 to 10.
        const auto sizes = shuffled(range(1, 5));
        const int A = sizes[0], B = sizes[1], C = sizes[2];
        using K = boardDisplayKind;
        switch (level) {
        case 1:
            out.push_back(clumpRound(K::LEAFCLUMPs, d[1], A, false, "true"));
            out.push_back(clumpRound(K::LEAFCLUMPs, d[2], B, false, "true"));
            out.push_back(clumpRound(K::LEAFCLUMPs, d[3], C, false, "same"));
            break;
        case 2:
        case 3: {
            const int kind = level == 2 ? K::LEAFNUMBERSINGLE : K::LEAFNUMBERTEXT;
            out.push_back(clumpRound(kind, d[0], A, true, "true"));
            out.push_back(clumpRound(kind, d[1], B, true, "true"));
            out.push_back(clumpRound(kind, d[2], C, true, "same"));
            break;
        }
        default:
            out.push_back(clumpRound(K::LEAFCLUMPs, d[0], A, false, "true"));
            out.push_back(clumpRound(K::LEAFNUMBERSINGLE, d[1], B, true, "true"));
            out.push_back(clumpRound(K::LEAFNUMBERTEXT, d[2], C, true, "true"));
            break;
        }
    } else if (level <= 8) {
        const auto numbers = shuffled(range(1, 10));
        const int P = numbers[0], Q = numbers[1], R = numbers[2];
        using K = boardDisplayKind;
        if (level == 5) {
            for (int n : {P, Q, R}) out.push_back(numberRound(K::LEAFNUMBERSINGLE, n, 3));
        } else if (level == 6) {
            for (int n : {P, Q, R}) out.push_back(numberRound(K::LEAFNUMBERTEXT, n, 4));
        } else {
            out.push_back(numberRound(K::LEAFNUMBERSINGLE, P, 4));
            out.push_back(numberRound(K::LEAFINDIVIDUAL, Q, 4));
            out.push_back(numberRound(K::LEAFNUMBERTEXT, R, 4));
        }
    } else if (level == 9) {
        level9Data(out, d);
    } else if (level == 10) {
        level10Data(out, d);
    } else if (level == 11) {
        level11Data(out, d);
    } else {
        // Levels 12 and up: one record of a fresh build of each of levels 9, 10 and 11.
        const auto pick = [this](auto build) {
            std::vector<roundRecord> fresh;
            (this->*build)(fresh, shuffled(leafColors_));
            // Each build yields three records, so the draw of 1 to 3 becomes index 0 to 2. The
            // clamp keeps the index inside the list whatever the random source returns.
            const int i = randomGen(1, 3) - 1;
            return fresh[std::size_t(std::clamp(i, 0, int(fresh.size()) - 1))];
        };
        out.push_back(pick(&makeDecisions::level9Data));
        out.push_back(pick(&makeDecisions::level10Data));
        out.push_back(pick(&makeDecisions::level11Data));
    }
}

// ---- Referee ----

roundRecord* makeDecisions::openRecord() {
    // The single gate to the round data. The pointer refers into lstFoodItemsToAccept, so it must
    // not be kept across a rebuild of that list.
    if (!b_roundOpen || iRounds < 0 || iRounds >= int(lstFoodItemsToAccept.size())) return nullptr;
    return &lstFoodItemsToAccept[std::size_t(iRounds)];
}

void makeDecisions::startRound() {
    b_roundDone = false;
    resetHint();
    if (iRounds < 0 || iRounds >= int(lstFoodItemsToAccept.size())) {
        // An index past the last record closes the referee and empties activeRound, so no prompt
        // is spoken for a round that does not exist.
        b_roundOpen = false;
        activeRound.reset();
        return;
    }
    b_roundOpen = true;
    // This is a copy. Changes made to the record while judging do not show here until
    // acceptFoodItem mirrors them.
    activeRound = lstFoodItemsToAccept[std::size_t(iRounds)];
}

void makeDecisions::setScoreBoard() {
    roundRecord* r = openRecord();
    if (!r || !theScoreBoard) return;
    theScoreBoard->setGameType(r->gameType);
    if (r->game == roundKind::clumps) {
        theScoreBoard->setNumberList(r->numLeaves, r->color);
    } else if (r->game == roundKind::dragleaveswithnumber) {
        theScoreBoard->setNumberList(r->num, "green");
    } else {
        theScoreBoard->setNumberList(r->num, "green", r->invisibleLst ? &*r->invisibleLst : nullptr);
        // Fades the numbers still to be fed; acceptFoodItem fades each one in again as it is
        // accepted.
        theScoreBoard->fadeOut(&r->numbernotFillIn);
    }
}

void makeDecisions::setLeaves(caterpillarFeeder& feeder) {
    roundRecord* rp = openRecord();
    if (!rp) return;
    const roundRecord& r = *rp;
    const bool clumps = r.game == roundKind::clumps;
    // At most ten items, one per tree place.
    const int n = std::min(r.leavestoDisplay, 10);
    const int targets = clumps ? 1 : r.leaveswithnum.value_or(1);

    lstLeafPositions = shuffled(lstLeafPositions);
    // Places are used up from a copy, so lstLeafPositions keeps all of them for the next round.
    std::vector<int> freePlaces = lstLeafPositions;
    // Returns the first free place that suits the size and removes it, so no place is used twice.
    // A clump of several leaves steps over place 9 and leaves it free for a later single leaf; -1
    // means nothing fits.
    const auto takePlace = [&freePlaces](int leaves) -> int {
        for (auto it = freePlaces.begin(); it != freePlaces.end(); ++it) {
            if (*it == 9 && leaves != 1) continue; // place 9 holds single leaves only
            const int p = *it;
            freePlaces.erase(it);
            return p;
        }
        return -1;
    };

    std::vector<int> distractorValues;
    if (clumps) {
        // Two passes over the other four sizes give eight values: for a target of 3 they are 1, 2,
        // 4, 5, 1, 2, 4, 5.
        for (int pass = 0; pass < 2; ++pass)
            for (int s = 1; s <= 5; ++s)
                if (s != r.numLeaves) distractorValues.push_back(s);
    } else {
        // Number rounds ask for one number, line rounds for all in numbernotFillIn. None of these
        // may appear as a distractor, or a leaf meant to be wrong would be accepted: a line of 3
        // leaves 4 to 10.
        const std::vector<int> asked = r.numbernotFillIn.empty() ? std::vector<int>{r.num} : r.numbernotFillIn;
        for (int v = 1; v <= 10; ++v)
            if (!contains(asked, v)) distractorValues.push_back(v);
    }
    std::vector<std::string> distractorColours;
    if (clumps) {
        // With "same" the distractors share the target's colour and differ only in size; otherwise
        // the target's colour is excluded.
        if (r.differentColorsForDistractors.value_or("true") == "same") {
            distractorColours = {r.color};
        } else {
            for (const auto& c : thegame ? thegame->lstLeafColors : leafColors_)
                if (c != r.color) distractorColours.push_back(c);
            distractorColours = shuffled(distractorColours);
        }
    }
    std::size_t colourIndex = 0;

    for (int i = 0; i < n; ++i) {
        // Targets are placed first, while places are plentiful, so a shortage costs distractors
        // instead of leaves the round needs. In a line round the i-th target carries the i-th
        // number.
        if (i < targets) {
            const int leaves = clumps ? r.numLeaves : 1;
            const int place = takePlace(leaves);
            if (place < 0) continue;
            if (clumps) feeder.addFoodItem("Leaf1", place, r.numLeaves, r.color, -1, true);
            else if (r.game == roundKind::numberlineorder)
                feeder.addFoodItem("Leaf1", place, 1, r.color,
                                   i < int(r.numbernotFillIn.size()) ? r.numbernotFillIn[std::size_t(i)] : -1, false);
            else feeder.addFoodItem("Leaf1", place, 1, r.color, r.num, false);
            continue;
        }
        const std::size_t k = std::size_t(i - targets);
        if (clumps) {
            if (k >= 8 || k >= distractorValues.size()) continue; // a ninth distractor clump is not laid out
            const int size = distractorValues[k];
            const int place = takePlace(size);
            if (place < 0 || distractorColours.empty()) continue;
            feeder.addFoodItem("Leaf1", place, size, distractorColours[colourIndex], -1, true);
            // Wraps round when there are more clumps than colours, and moves on only after a clump
            // was really laid out.
            colourIndex = (colourIndex + 1) % distractorColours.size();
        } else {
            if (k >= distractorValues.size()) continue;
            const int place = takePlace(1);
            if (place < 0) continue;
            feeder.addFoodItem("Leaf1", place, 1, "", distractorValues[k], false);
        }
    }
}

bool makeDecisions::acceptFoodItem(const foodItem& leaf, bool counted) {
    return acceptFoodItem(leaf.getItemNumber(), leaf.getNumberOfLeaves(), leaf.thecolor, counted);
}

bool makeDecisions::acceptFoodItem(int number, int leaves, const std::string& colour, bool counted) {
    roundRecord* r = openRecord();
    if (!r) return false; // no open round: nothing is judged or counted
    // Every counted item first adds an attempt. Number and line rounds take it back when the item
    // is right, so only wrong ones add up towards the hint; a right clump ends the round, and
    // startRound resets the hint.
    if (counted) currentHintAttempt += 1;
    b_OfferHint = false;
    bool accepted = false;
    if (r->game == roundKind::clumps) {
        // Size always has to match; colour matters only when the record does not ignore it.
        accepted = leaves == r->numLeaves && (r->ignoreColor || colour == r->color);
        if (accepted && counted) b_roundDone = true;
    } else if (r->game == roundKind::dragleaveswithnumber) {
        accepted = number == r->num;
        if (accepted && counted) {
            r->leavescollected += 1;
            currentHintAttempt -= 1;
            // With leaveswithnum 3, the third accepted leaf ends the round.
            if (r->leavescollected >= r->leaveswithnum.value_or(1)) b_roundDone = true;
        }
    } else {
        accepted = r->nextnumCorrect && number == *r->nextnumCorrect;
        if (accepted && counted) {
            if (theScoreBoard) theScoreBoard->fadein(number, colour);
            // Searches for the smallest asked number above the one just fed, so the list need not
            // be sorted. For 1 to 3, feeding 1 makes 2 the next; after 3 nothing is left and the
            // round is done.
            std::optional<int> next;
            for (int v : r->numbernotFillIn)
                if (v > number && (!next || v < *next)) next = v;
            if (next) r->nextnumCorrect = next;
            else b_roundDone = true;
            currentHintAttempt -= 1;
        }
    }
    // The offer was cleared above, so it holds only for the latest judgement: a wrong item with
    // enough attempts behind it sets it, a right one leaves it off.
    if (!accepted && currentHintAttempt >= offerHintAfterAttempts) b_OfferHint = true;
    // Uncounted checks change no progress, so there is nothing to mirror for them.
    if (counted && activeRound) {
        activeRound->leavescollected = r->leavescollected;
        activeRound->nextnumCorrect = r->nextnumCorrect;
    }
    return accepted;
}

void makeDecisions::highlightCorrectItem(caterpillarFeeder& feeder, std::function<void()> callback) {
    if (!thegame) return;
    for (const auto& item : feeder.lstFoodItems) {
        // Asks the same referee as a real feeding but uncounted, so searching for a hint adds no
        // attempt and collects no leaf. In a line round only the number due next matches.
        if (!item || !acceptFoodItem(*item, false)) continue;
        particleRegistry* particles = thegame->particles();
        // The callback is passed on only when a matching item, the particles and the scene are all
        // there; it is not called from here.
        if (!particles || !item->containerWithNumber || !thegame->scene()) return;
        plat::stage2d::Container& scene = *thegame->scene();
        const plat::Rect b = item->containerWithNumber->getBounds(&scene);
        // The sparkle sits at the middle of the item's bounds in scene coordinates. The last
        // argument grows with the screen: a width of 480 gives 0.5, 960 gives 1.
        particles->createParticles("sparkleontile", scene, b.x + b.w / 2, b.y + b.h / 2, 2, std::move(callback),
                                   glintResizer::ifullscreenWidth / 960.0);
        return;
    }
}

} // namespace quorbit
