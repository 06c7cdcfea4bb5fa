#include "app/common/cellOptions.h"

#include <numbers>

#include "app/common/tileInfo.h"

namespace quorbit {

namespace heading {

bool isHeading(std::string_view h) { return h == up || h == down || h == left || h == right; }

double angleOf(std::string_view h) {
    if (h == right) return std::numbers::pi / 2;
    if (h == down) return std::numbers::pi;
    if (h == left) return -std::numbers::pi / 2;
    return 0;
}

void step(std::string_view h, int& dc, int& dr) {
    dc = h == left ? -1 : (h == right ? 1 : 0);
    dr = h == up ? -1 : (h == down ? 1 : 0);
}

std::string opposite(std::string_view h) {
    if (h == up) return down;
    if (h == down) return up;
    if (h == left) return right;
    if (h == right) return left;
    return "";
}

} // namespace heading

// Sides are the walker's own: heading down, its left hand points to the screen's right, so
// turndownright is a left turn.
bool isLeftTurn(std::string_view k) {
    return k == "turnupleft" || k == "turnrightup" || k == "turndownright" || k == "turnleftdown";
}

bool isRightTurn(std::string_view k) {
    return k == "turnupright" || k == "turnrightdown" || k == "turndownleft" || k == "turnleftup";
}

// Empty parts are kept, so "up,,left" gives three parts and later positions still pair with the
// other list.
std::vector<std::string> splitList(std::string_view text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        out.emplace_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) return out;
        from = comma + 1;
    }
}

cellOptions::cellOptions(const tileInfo& info) {
    if (info.isPath()) {
        kinds = splitList(info.sCaterpillarDirection);
        exits = splitList(info.idirection);
    } else {
        // One placeholder pair lets option 0 be read on a cell that is no path; "-1" is no
        // heading, so its angle is 0.
        kinds = {""};
        exits = {"-1"};
    }
}

namespace {
// The accessors return references, so the empty result for an index past the end must outlive the
// call.
const std::string kNothing;
}

const std::string& cellOptions::kind(std::size_t i) const { return i < kinds.size() ? kinds[i] : kNothing; }
const std::string& cellOptions::exit(std::size_t i) const { return i < exits.size() ? exits[i] : kNothing; }

optionChoice chooseOption(const tileInfo& info, const cellOptions& o, const std::string& id) {
    optionChoice c;
    c.label = id;
    bool matched = false;
    for (std::size_t i = 0; i < o.kinds.size() && !matched; ++i) {
        const std::string& k = o.kinds[i];
        const std::string& e = o.exit(i);
        if (c.label == "turnleft" && isLeftTurn(k)) {
            // The exit angle plus a quarter turn is the arrival heading's angle: turnupleft gives
            // -pi/2 + pi/2 = 0, up. The sum is not normalised, so turnleftdown gives 3pi/2 rather
            // than -pi/2.
            c.angle = heading::angleOf(e) + std::numbers::pi / 2;
        } else if (c.label == "turnright" && isRightTurn(k)) {
            c.angle = heading::angleOf(e) - std::numbers::pi / 2;
        } else if (c.label == "forward" && k == "forward") {
            c.angle = heading::angleOf(e);
        } else {
            continue;
        }
        c.option = i;
        // Until here the label held the command id for the tests above; matched ends the loop, so
        // the exit is never compared as an id and the first fitting option wins.
        c.label = e;
        matched = true;
    }
    if (!matched) {
        c.label = "";
        c.angle = 0;
    }
    // Runs after the matching, so the whole direction text replaces the label whether or not an
    // option matched; the option stays 0 when none did.
    if (info.b_effectTile || info.b_Special) {
        c.label = info.idirection;
        c.turnsIcon = false;
    }
    return c;
}

judgement judge(const tileInfo& info, const cellOptions& o, std::size_t option, const std::string& label,
                const std::string& id, const std::string& h) {
    judgement j;
    const std::string& K = o.kind(option);
    const std::string& E = o.exit(option);
    bool ok = true;
    if (K == "forward") {
        if (!h.empty() && h != label) ok = false;
    } else if (K.rfind("turn" + h, 0) != 0) {
        ok = false;
    }
    // On an effect cell the command id alone decides and the heading result above is dropped; the
    // special test below overrides this in turn, but leaves digMatched as set here.
    if (info.b_effectTile) {
        j.digMatched = info.b_dig && id == "dig";
        ok = (info.b_swim && id == "swim") || (info.b_eat && id == "eat") || (info.b_climb && id == "climb") ||
             (info.b_Headlights && id == "headlights") || (info.b_tunnel && id == "tunnel") || j.digMatched;
    }
    if (info.b_Special) ok = id.find("special") != std::string::npos;
    j.labelIsExit = label == E;
    j.ok = ok && j.labelIsExit;
    return j;
}

bool locksAtPlacement(const tileInfo& info, const cellOptions& o, const std::string& id) {
    if (info.b_Special || o.kinds.size() != 1) return false;
    const optionChoice c = chooseOption(info, o, id);
    return judge(info, o, c.option, c.label, id, "").ok;
}

std::string effectIdOf(const tileInfo& info) {
    if (info.b_eat) return "eat";
    if (info.b_climb) return "climb";
    if (info.b_dig) return "dig";
    if (info.b_swim) return "swim";
    if (info.b_Headlights) return "headlights";
    return "";
}

std::optional<hintChoice> hintFor(const tileInfo& info, const cellOptions& o,
                                  const std::vector<std::string>& specials) {
    if (info.b_Fillin) return std::nullopt;
    if (info.b_Special) {
        if (specials.empty()) return std::nullopt;
        return hintChoice{specials.front(), 0};
    }
    if (info.b_effectTile) {
        std::string id = effectIdOf(info);
        if (id.empty()) return std::nullopt;
        return hintChoice{std::move(id), 0};
    }
    const std::string& k = o.kind(0);
    const double a = heading::angleOf(o.exit(0));
    if (isLeftTurn(k)) return hintChoice{"turnleft", a + std::numbers::pi / 2};
    if (isRightTurn(k)) return hintChoice{"turnright", a - std::numbers::pi / 2};
    // The eight known turns have returned by now, so a kind still containing "turn" has no command
    // to suggest.
    if (k.find("turn") != std::string::npos) return std::nullopt;
    return hintChoice{"forward", a};
}

namespace {
char edgeOf(std::string_view h) {
    return h == heading::up ? 'n' : h == heading::down ? 's' : h == heading::left ? 'w' : 'e';
}
} // namespace

std::string standInPicture(const tileInfo& info) {
    if (!info.isPath()) return "";
    if (info.b_startPosition) return "tileoriginTile";
    if (info.bDestination) return "tiledestinationTile";
    const cellOptions o(info);
    const std::string& exit = o.exit(0);
    const std::string& kind = o.kind(0);
    std::string shape = "h";
    if (heading::isHeading(exit)) {
        // A turn names its arrival between "turn" and the exit; any other kind arrives heading out.
        std::string arrival = exit;
        // For turnupleft with exit left, 10 > 4 + 4 holds and the middle part is "up". The size
        // test keeps the subtractions from wrapping and the arrival from being empty.
        if (kind.size() > 4 + exit.size() && kind.rfind("turn", 0) == 0 &&
            kind.compare(kind.size() - exit.size(), exit.size(), exit) == 0) {
            const std::string a = kind.substr(4, kind.size() - 4 - exit.size());
            if (heading::isHeading(a)) arrival = a;
        }
        const char in = edgeOf(heading::opposite(arrival)), out = edgeOf(exit);
        if ((in == 'w' || in == 'e') && (out == 'w' || out == 'e') && in != out) shape = "h";
        else if ((in == 'n' || in == 's') && (out == 'n' || out == 's') && in != out) shape = "v";
        else if (in == out) shape = (in == 'n' || in == 's') ? "v" : "h";
        else {
            // The north or south letter comes first whichever way the path runs: turnupleft enters
            // at s and leaves at w, turnrightdown enters at w and leaves at s, and both give "sw".
            const char ns = (in == 'n' || in == 's') ? in : out, ew = (in == 'e' || in == 'w') ? in : out;
            shape = std::string{ns, ew};
        }
    }
    if (info.b_Fillin) return "road" + shape;
    if (info.b_swim) return "wgap" + shape;
    if (info.b_Headlights || info.b_tunnel) return "cgap" + shape;
    return "gap" + shape;
}

} // namespace quorbit
