#pragma once
// The maze commands (`commandId`) and everything the game keys on their ids: the panel icon,
// the name in a maze's tools, the tile icon, the sound of a drop on a tile and the short name that
// forms the voice events "qrb_command_" + name and "qrb_command_pickup_" + name. The table is in
// panel order; the five ids that contain "special" are the shows. "tunnel" has a tile icon only:
// no panel command carries it.
#include <array>
#include <string>
#include <string_view>

namespace quorbit {

struct commandEntry {
    const char* id; // `commandId`
    const char* panelIcon; // texture sequence of the panel item
    const char* toolsName; // the short name in a maze's tools
    const char* tileIcon; // single texture shown on a tile and as its hint
    const char* dropSound; // "" when a drop on a tile is silent
    const char* commandSoundName;
};

inline constexpr std::array<commandEntry, 13> commandTable = {{
    {"turnright", "rightDirectionLib", "right", "tilearrow0003", "", "right"},
    {"forward", "upDirectionLib", "forward", "tilearrow0001", "", "forward"},
    {"turnleft", "leftDirectionLib", "left", "tilearrow0002", "", "left"},
    {"eat", "eatDirectionLib", "eat", "tilearrow0004", "sfx_command_eat_drop", "eat"},
    {"climb", "climbDirectionLib", "climb", "tilearrow0005", "sfx_command_climb_drop", "climb"},
    {"dig", "digDirectionLib", "dig", "tilearrow0006", "sfx_command_dig_drop", "dig"},
    {"swim", "swimDirectionLib", "swim", "tilearrow0007", "sfx_command_swim_drop", "swim"},
    {"headlights", "headLightsDirectionLib", "headlights", "tilearrow0008", "sfx_command_light_drop", "headlights"},
    {"specialdance", "DanceDirectionLib", "dance", "tilearrow0010", "sfx_command_dance_drop", "dance"},
    {"specialsleep", "sleepDirectionLib", "sleep", "tilearrow0013", "sfx_command_sleep_drop", "sleep"},
    {"specialparty", "partyDirectionLib", "party", "tilearrow0012", "sfx_command_party_drop", "party"},
    {"speciallightshow", "lightshowDirectionLib", "lightshow", "tilearrow0011", "", "light_show"},
    {"specialbutterflies", "ButterfliesDirectionLib", "butterflies", "tilearrow0009", "", "butterflies"},
}};

inline constexpr const char* kTunnelCommand = "tunnel";
inline constexpr const char* kTunnelIcon = "tilearrow0007";

// The entry of an id (exact), or null.
inline const commandEntry* findCommand(std::string_view id) {
    for (const auto& c : commandTable)
        if (id == c.id) return &c;
    return nullptr;
}

// The tile icon of an id, "tunnel" included; "" for an unknown id.
inline std::string tileIconOf(std::string_view id) {
    if (id == kTunnelCommand) return kTunnelIcon;
    const commandEntry* c = findCommand(id);
    return c ? c->tileIcon : "";
}

inline bool isSpecialCommand(std::string_view id) { return id.find("special") != std::string_view::npos; }

// How a name of a maze's tools reads (docs/formats/mazes.md): the command it names and how it
// matched. With has-new, W is the name with its first "new" taken out, else W = T = the name;
// "left" and "right" stand for "turnleft" and "turnright" ("new" + the id with has-new). The first
// of id == T, id == W, id == "special" + T, id == "special" + W decides; only the W forms mark the
// command new (and set the help movie).
struct toolReading {
    const commandEntry* command = nullptr; // null: the name names no command
    bool marksNew = false;
    bool showForm = false; // matched as "special" + the name
};
inline toolReading readToolName(const std::string& N) {
    const std::size_t at = N.find("new");
    const bool hasNew = at != std::string::npos;
    std::string W = hasNew ? N.substr(0, at) + N.substr(at + 3) : N;
    std::string T = N;
    if (W == "left" || W == "right") {
        const std::string id = "turn" + W;
        T = hasNew ? "new" + id : id;
        W = id;
    }
    for (const auto& c : commandTable) {
        const std::string id = c.id;
        if (id == T) return {&c, false, false};
        if (id == W) return {&c, true, false};
        if (id == "special" + T) return {&c, false, true};
        if (id == "special" + W) return {&c, true, true};
    }
    return {};
}

} // namespace quorbit
