/*
 * Adds two scripted test commands to the platform's list, both working through a probe shared with
 * the running shell. The probe is consulted when a command runs, so registering before a gate or
 * menu exists is fine. One command turns the gate's code into taps on its digit buttons, the other
 * waits for the level menu.
 */
#include "app/menus/menuAutomation.h"

namespace quorbit::menuAutomation {

std::string wrongCode(const std::string& code) {
    std::string out;
    // Takes the lowest digits absent from the code: "0257" gives "134". A code with more than
    // seven different digits leaves fewer than three.
    for (char d = '0'; d <= '9' && out.size() < 3; ++d)
        if (code.find(d) == std::string::npos) out += d;
    return out;
}

void addTo(plat::ScriptExtensions& extensions, std::shared_ptr<menuProbe> probe) {
    plat::ScriptExtension gate;
    gate.name = "gate-answer";
    gate.usage = "gate-answer right|wrong";
    gate.args = {plat::ExtensionArg::Word};
    gate.run = [probe](const std::vector<std::string>& args) {
        const std::string& kind = args.at(0);
        if (kind != "right" && kind != "wrong") return plat::ExtensionResult::fail("gate-answer takes right or wrong");
        // A missing probe, an unset function and a gate that is not waiting all end in the same
        // failure.
        const std::optional<std::string> code = probe && probe->gateCode ? probe->gateCode() : std::nullopt;
        if (!code) return plat::ExtensionResult::fail("no parental gate waits for its keys");
        const std::string digits = kind == "right" ? *code : wrongCode(*code);
        std::string script;
        for (char d : digits) script += "tap-name thebabygate/btn" + std::string(1, d) + "\n";
        return plat::ExtensionResult::run(script);
    };
    extensions.commands.push_back(std::move(gate));

    plat::ScriptExtension levels;
    levels.name = "levels-until";
    levels.usage = "levels-until ready MS";
    levels.args = {plat::ExtensionArg::Word, plat::ExtensionArg::Number};
    levels.run = [probe](const std::vector<std::string>& args) {
        if (args.at(0) != "ready") return plat::ExtensionResult::fail("levels-until takes ready");
        double ms = 0;
        try {
            ms = std::stod(args.at(1));
        } catch (...) {
            return plat::ExtensionResult::fail("levels-until: MS is not a number");
        }
        // The copied pointer keeps the probe alive for as long as the wait holds this condition.
        auto ready = [probe] { return probe && probe->levelMenuReady && probe->levelMenuReady(); };
        return plat::ExtensionResult::wait(ready, ms, "level menu that takes touches");
    };
    extensions.commands.push_back(std::move(levels));
}

} // namespace quorbit::menuAutomation
