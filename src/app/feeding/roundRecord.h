#pragma once
// One round of the feeding game as the level model builds it: what is asked, how the board
// shows it, how many leaves hang on the tree, their colours and the voice lines of the round.
// Only `leavescollected` and `nextnumCorrect` change while the round is played.
#include <optional>
#include <string>
#include <vector>

namespace quorbit {

// Values of `roundRecord::game`.
struct roundKind {
    static inline const std::string clumps = "clumps";
    static inline const std::string dragleaveswithnumber = "dragleaveswithnumber";
    static inline const std::string numberlineorder = "numberlineorder";
};

// Values of `roundRecord::gameType`: what the board shows.
struct boardDisplayKind {
    static constexpr int LEAFCLUMPs = 1; // a clump of the asked size in the round's colour
    static constexpr int LEAFINDIVIDUAL = 2; // a row of single leaves, one per unit
    static constexpr int LEAFNUMBERS = 3; // a number line: numerals on blank leaves
    static constexpr int LEAFNUMBERTEXT = 4; // the number as a word
    static constexpr int LEAFNUMBERSINGLE = 5; // the number as a numeral
};

// Prefixes of the prompt and completion events; a two-digit number follows.
struct roundPromptEvent {
    static inline const std::string prompt1to4 = "QRB_Level_1to4_Prompt_";
    static inline const std::string reinforce1to4 = "QRB_Level_1to4_End_Reinforce_";
    static inline const std::string prompt5to8 = "QRB_Level_5to8_Prompt_";
    static inline const std::string reinforce5to8 = "QRB_Level_5to8_End_Reinforce_";
    static inline const std::string prompt9to12 = "QRB_Level_9to12_Prompt_";
    static inline const std::string reinforce9to12 = "QRB_Level_9to12_End_Reinforce_";
};

struct roundRecord {
    std::string game; // a roundKind value
    int gameType = 1; // a boardDisplayKind value
    std::string color; // a leaf colour name, or "" (each leaf draws its own)
    int numLeaves = 1; // leaves per item: the asked clump size, else 1
    int num = -1; // -1 (clumps), the asked number, or the length of the number line
    std::optional<int> leaveswithnum; // target leaves laid out (numbers and line kinds)
    int leavescollected = 0;
    int leavestoDisplay = 0; // items on the tree, at most 10
    bool ignoreColor = true;
    std::optional<std::string> differentColorsForDistractors; // "true" or "same" (clumps)
    std::optional<int> nextnumCorrect; // line kind
    std::vector<int> numbernotFillIn; // line kind: 1..num
    std::optional<std::vector<int>> invisibleLst; // numerals the board hides (level 10)
    std::string eventPrompt;
    std::string reinforcePrompt;
};

} // namespace quorbit
