/*
 * Turns a timeline label into a list of commands. parseLabels() cuts the label at each "_custom:"
 * and passes every piece to parsePiece(), which fills the type, function name and parameters or
 * rejects the piece, so a plain label gives an empty list.
 */
#include "app/shell/scrdocLoader/labelCommand.h"

namespace quorbit::labelgrammar {

namespace {

constexpr std::string_view kFlash = "flash:";
constexpr std::string_view kCustom = "custom:";
constexpr std::string_view kSplit = "_custom:";

bool parsePiece(std::string_view piece, labelCommand& out) {
    std::string_view rest;
    if (piece.starts_with(kFlash)) {
        out.typeStr = "flash";
        rest = piece.substr(kFlash.size());
    } else if (piece.starts_with(kCustom)) {
        out.typeStr = "custom";
        rest = piece.substr(kCustom.size());
    } else {
        return false;
    }
    const std::size_t open = rest.find('(');
    if (open == std::string_view::npos) return false;
    out.functionStr = std::string(rest.substr(0, open));
    std::string_view argText = rest.substr(open + 1);
    // The argument text ends at the first parenthesis of either kind; with none, it runs to the
    // end of the piece.
    const std::size_t stop = argText.find_first_of("()");
    if (stop != std::string_view::npos) argText = argText.substr(0, stop);

    std::string args;
    args.reserve(argText.size());
    for (char c : argText)
        if (c != '"') args += c;
    // No text means no parameters, while a trailing comma counts: "a," gives the parts "a" and "".
    if (args.empty()) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = args.find(',', start);
        const std::string_view part = std::string_view(args).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        out.parametersStr.push_back(labelvalue::fromPart(part));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

} // namespace

std::vector<labelCommand> parseLabels(std::string_view label) {
    std::vector<labelCommand> commands;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t at = label.find(kSplit, start);
        std::string piece(label.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        // The split swallowed the prefix, so it is put back for parsePiece():
        // "flash:stop()_custom:go(1,2)" gives "flash:stop()" and "custom:go(1,2)".
        if (!first) piece.insert(0, kCustom);
        labelCommand cmd;
        if (parsePiece(piece, cmd)) commands.push_back(std::move(cmd));
        if (at == std::string_view::npos) break;
        start = at + kSplit.size();
        first = false;
    }
    return commands;
}

// "menu_custom:go(1)" gives "menu"; a label starting with an underscore gives an empty name.
std::string entryName(std::string_view label) {
    const std::size_t u = label.find('_');
    return std::string(u == std::string_view::npos ? label : label.substr(0, u));
}

bool isListedLabel(std::string_view label) { return !label.starts_with(kCustom); }

} // namespace quorbit::labelgrammar
