#pragma once
// The command options of one maze cell and the rule that judges a command on it, apart from any
// display, so that the tile, the content check and the tests share one rule.
//
// A cell's options pair the kinds of `sCaterpillarDirection` ("forward" or a `turnOption`,
// "turn" + arrival heading + exit heading) with the exits of `idirection`, both split at commas.
// Headings (`heading`) are "up", "down", "left", "right"; angles are radians clockwise from up.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorbit {

class tileInfo;

namespace heading {
inline constexpr const char* up = "up";
inline constexpr const char* down = "down";
inline constexpr const char* left = "left";
inline constexpr const char* right = "right";
bool isHeading(std::string_view h);
// up 0, right pi/2, down pi, left -pi/2; any other text 0.
double angleOf(std::string_view h);
// The column and row step of a heading; (0, 0) for any other text.
void step(std::string_view h, int& dc, int& dr);
std::string opposite(std::string_view h);
} // namespace heading

// "turnupleft", "turnrightup", "turndownright", "turnleftdown".
bool isLeftTurn(std::string_view kind);
// "turnupright", "turnrightdown", "turndownleft", "turnleftup".
bool isRightTurn(std::string_view kind);
// Splits at commas ("" gives one empty part).
std::vector<std::string> splitList(std::string_view text);

struct cellOptions {
    std::vector<std::string> kinds; // `sCaterpillarDirection` split
    std::vector<std::string> exits; // `tileDirectionsplit`
    explicit cellOptions(const tileInfo& info);
    const std::string& kind(std::size_t i) const;
    const std::string& exit(std::size_t i) const;
};

// The option a command chooses when placed (`getFrameToDisplayOnTile`).
struct optionChoice {
    std::size_t option = 0;
    std::string label; // the chosen exit; "" when nothing answered; the whole `idirection` on
        // effect and special cells
    double angle = 0; // the icon's angle
    bool turnsIcon = true; // false on effect and special cells (the icon stays unturned)
};
optionChoice chooseOption(const tileInfo& info, const cellOptions& options, const std::string& id);

// The correctness rule (`getDragItemCorrect`) for a held command with its chosen option and label,
// given the arrival heading ("" for none). `digMatched` tells that "dig" answered a dig cell.
struct judgement {
    bool ok = false;
    bool digMatched = false;
    bool labelIsExit = false;
};
judgement judge(const tileInfo& info, const cellOptions& options, std::size_t option, const std::string& label,
                const std::string& id, const std::string& arrival);

// Whether a command placed on the cell locks it: right without an arrival heading, not a show
// cell, exactly one option kind.
bool locksAtPlacement(const tileInfo& info, const cellOptions& options, const std::string& id);

// The hint of a cell: its command and angle; none on a cell that needs no command, on an effect
// cell without a panel action, on a show cell while no show is shown, and for a turn kind that is
// none of the eight turns.
struct hintChoice {
    std::string id;
    double angle = 0;
};
std::optional<hintChoice> hintFor(const tileInfo& info, const cellOptions& options,
                                  const std::vector<std::string>& shownSpecials);
// The first of "eat", "climb", "dig", "swim", "headlights" whose flag the cell has, or "".
std::string effectIdOf(const tileInfo& info);

// The packaged piece a path cell is drawn with when the atlas lacks its own picture: the start and
// target pieces, else a road (filled) or a gap (a swim gap on water, a headlights or tunnel gap in
// the cave) of the shape its first option makes: in at the edge behind its arrival heading, out at
// its exit ("h" when the exit is no heading). "" for a cell that is no path.
std::string standInPicture(const tileInfo& info);

} // namespace quorbit
