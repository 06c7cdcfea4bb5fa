#pragma once
// The commands written in the frame labels of screen documents, and the label grammar.
//
// A label is split at every "_custom:"; the first piece stays as it is, every later piece gets
// "custom:" back in front. Each piece gives at most one command: "flash:name(args)" (an operation
// of the document layer) or "custom:name(args)" (an operation of the screen's controller); any
// other piece gives none (a plain name such as "idle" in "idle_custom:stopMC(idle)"). Matching is
// case-sensitive. The name runs to the first "("; the arguments run from there to the next "(" or
// ")", or to the end of the piece; the rest is ignored. A piece without "(" gives no command.
// Double quotes are removed from the argument text; an empty argument text gives no arguments,
// otherwise it is split at every "," and each part (spaces kept) becomes a number when it is the
// canonical text of one, null when it is "null", else a text (see labelValue.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/scrdocLoader/labelValue.h"

namespace quorbit {

struct labelCommand {
    std::string typeStr; // "flash" or "custom"
    std::string functionStr; // the operation's name
    std::vector<labelValue> parametersStr; // the arguments in order
};

// One row of a clip's label table: the label's text up to its first "_" (or all of it) and its
// frame, counted from 1.
struct frameLabelEntry {
    std::string name;
    int frame = 1;
};

namespace labelgrammar {

std::vector<labelCommand> parseLabels(std::string_view label);

// The pieces of a label ("custom:" put back on every piece after the first).
std::vector<std::string> pieces(std::string_view label);
// Calls take at most this many arguments (a longer call is not run).
constexpr std::size_t kMaxLabelArgsInGrammar = 9;
// For authors and the document lint: what is wrong with a command piece ("flash:..." or
// "custom:..."), none when it parses into a command that can run, or is no command at all.
std::optional<std::string> pieceProblem(std::string_view piece);

// The table row name of a label text ("open_custom:x()" -> "open").
std::string entryName(std::string_view label);
// Labels beginning with "custom:" are left out of label tables.
bool isListedLabel(std::string_view label);

} // namespace labelgrammar
} // namespace quorbit
