// Automation scripts: parsed whole (they are not run: a script may write files). A script that
// parses gives commands in line order, each from a line of the text.
#include <variant>

#include "FuzzSupport.h"
#include "platform/automation/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzsupport::text(data, size);
    const plat::ScriptParse parsed = plat::parseScript(text);
    if (const auto* script = std::get_if<plat::Script>(&parsed)) {
        int last = 0;
        for (const auto& c : script->commands) {
            FUZZ_CHECK(c.line > last);
            last = c.line;
        }
    } else {
        FUZZ_CHECK(std::get<plat::ScriptError>(parsed).line >= 0);
    }
    return 0;
}
