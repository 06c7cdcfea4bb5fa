/*
 * Turns label text into commands in two stages: pieces() cuts the label at the split marker, then
 * parsePiece reads each piece into a type, a name and typed arguments. parseLabels silently drops
 * pieces that give no command, while pieceProblem runs the same parser on one piece to explain
 * what is wrong with it.
 */
#include "app/common/scrdocLoader/labelCommand.h"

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
    // The type is already written to out at this point, so callers must ignore out when the result
    // is false.
    if (open == std::string_view::npos) return false;
    out.functionStr = std::string(rest.substr(0, open));
    std::string_view argText = rest.substr(open + 1);
    // A second "(" ends the arguments as well: "custom:f(a(b)c)" gives the single argument "a".
    const std::size_t stop = argText.find_first_of("()");
    if (stop != std::string_view::npos) argText = argText.substr(0, stop);

    std::string args;
    args.reserve(argText.size());
    // Quotes go before the split, so they do not protect a comma: "a,b" in quotes still gives two
    // arguments.
    for (char c : argText)
        if (c != '"') args += c;
    if (args.empty()) return true;
    std::size_t start = 0;
    // Empty parts are kept as empty texts: 1,,x gives three arguments, and a trailing comma adds
    // one more.
    while (true) {
        const std::size_t comma = args.find(',', start);
        const std::string_view part =
            std::string_view(args).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        out.parametersStr.push_back(labelvalue::fromPart(part));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

} // namespace

std::vector<std::string> pieces(std::string_view label) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = label.find(kSplit, start);
        std::string piece(label.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        // The marker was consumed by the split, so its prefix is restored:
        // "open_custom:a()_custom:b(1)" gives "open", "custom:a()" and "custom:b(1)".
        if (!out.empty()) piece.insert(0, kCustom);
        out.push_back(std::move(piece));
        if (at == std::string_view::npos) break;
        start = at + kSplit.size();
    }
    return out;
}

std::vector<labelCommand> parseLabels(std::string_view label) {
    std::vector<labelCommand> commands;
    for (const std::string& piece : pieces(label)) {
        labelCommand cmd;
        if (parsePiece(piece, cmd)) commands.push_back(std::move(cmd));
    }
    return commands;
}

std::optional<std::string> pieceProblem(std::string_view piece) {
    const bool command = piece.starts_with("flash:") || piece.starts_with(kCustom);
    if (!command) return std::nullopt;
    labelCommand cmd;
    if (!parsePiece(std::string(piece), cmd)) return "a command without '(' runs nothing";
    if (cmd.functionStr.empty()) return "a command without an operation name";
    // parseLabels does not apply this limit; labelOperations::call refuses such a command when it
    // is run.
    if (cmd.parametersStr.size() > kMaxLabelArgsInGrammar)
        return "more than " + std::to_string(kMaxLabelArgsInGrammar) + " arguments: the command is not run";
    return std::nullopt;
}

std::string entryName(std::string_view label) {
    // The first underscore of any kind ends the name, so "open_door" is listed as "open".
    const std::size_t u = label.find('_');
    return std::string(u == std::string_view::npos ? label : label.substr(0, u));
}

bool isListedLabel(std::string_view label) { return !label.starts_with(kCustom); }

} // namespace quorbit::labelgrammar
