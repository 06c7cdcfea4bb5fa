/*
 * Turns the command line into finished options, a help request or an error message, and builds the
 * help text. The parser works in two passes: a loop over the arguments collects device, language
 * and folders as plain strings, then the code after it checks them against each other and turns
 * them into a profile and paths. The order of these options therefore does not matter, and the
 * last of several repeats wins. The first problem found ends parsing, so a bad argument is
 * reported before any contradiction between options.
 */
#include "platform/ProgramOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "platform/storage/Folders.h"

namespace plat {

namespace {

// Checks the half-open range [from, to). An empty range passes, so callers test the length
// themselves. The cast matters because the ctype functions are undefined for negative char values,
// which bytes above 127 can be.
bool allOf(const std::string& s, std::size_t from, std::size_t to, int (*pred)(int)) {
    for (std::size_t i = from; i < to; ++i)
        if (!pred(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

std::string profileNames() {
    std::string names;
    for (const auto& p : DeviceProfile::all()) {
        if (!names.empty()) names += ", ";
        names += p.name;
    }
    return names;
}

} // namespace

// Only the first separator splits the code. "en-US" has sep 2, primary 2 and rest 5 - 2 - 1 = 2,
// and passes; "zh-Hans-CN" has a rest of 7 but fails, because its second hyphen is not
// alphanumeric.
bool isLanguageCode(const std::string& code) {
    const std::size_t sep = code.find_first_of("-_");
    const std::size_t primary = sep == std::string::npos ? code.size() : sep;
    if (primary < 2 || primary > 3 || !allOf(code, 0, primary, ::isalpha)) return false;
    if (sep == std::string::npos) return true;
    const std::size_t rest = code.size() - sep - 1;
    return rest >= 2 && rest <= 8 && allOf(code, sep + 1, code.size(), ::isalnum);
}

ParseResult parseOptions(const std::vector<std::string>& argv) {
    ProgramOptions o;
    // Unset means the option was not given. These wait until the loop is done because the language
    // has to be applied to the device profile finally chosen.
    std::optional<std::string> device, lang, storage, appDir;
    bool desktopRuntime = false;

    for (std::size_t i = 1; i < argv.size(); ++i) {
        std::string arg = argv[i];
        // Tested before the options, so whatever follows reaches the game unparsed, even if it
        // looks like an option.
        if (arg == "--") {
            o.arguments.assign(argv.begin() + static_cast<std::ptrdiff_t>(i) + 1, argv.end());
            break;
        }
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            // Splits at the first '=' only, so a value may contain more of them: "--storage=a=b"
            // gives "--storage" and "a=b".
            if (auto eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        auto flag = [&](const char* name) { return arg == name; };
        std::string value;
        std::optional<OptionError> missing;
        // True means that the name matched, not that the value is good: a missing or empty value
        // is left in `missing`, which is checked after the whole chain. Without an inline value it
        // consumes the next argument, whatever that looks like, by advancing i.
        auto takesValue = [&](const char* name) {
            if (arg != name) return false;
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < argv.size()) {
                value = argv[++i];
            } else {
                missing = OptionError{std::string("option ") + name + " needs a value"};
                return true;
            }
            if (value.empty()) missing = OptionError{std::string("option ") + name + " needs a non-empty value"};
            return true;
        };

        if (flag("--help") || arg == "-h") {
            // Returns at once, so later arguments are not checked; an error in an earlier one has
            // already won.
            return HelpRequested{};
        } else if (flag("--headless")) {
            o.headless = true;
        } else if (flag("--cross-sells")) {
            o.crossSells = true;
        } else if (flag("--desktop-runtime")) {
            desktopRuntime = true;
        } else if (takesValue("--device")) {
            device = value;
        } else if (takesValue("--storage")) {
            storage = value;
        } else if (takesValue("--app-dir")) {
            appDir = value;
        } else if (takesValue("--lang")) {
            lang = value;
        } else if (takesValue("--content-server")) {
            o.contentServer = value;
        } else if (takesValue("--script")) {
            o.script = value;
            o.headless = true;
        } else if (takesValue("--seed")) {
            std::uint64_t seed = 0;
            const char* b = value.data();
            const char* e = b + value.size();
            // from_chars takes no sign or leading space for an unsigned number and reports
            // overflow in ec. Comparing p with e rejects trailing characters: "12x" stops at the
            // x. An empty value also fails here, but `missing` keeps its own message for that.
            auto [p, ec] = std::from_chars(b, e, seed);
            if (!missing && (ec != std::errc() || p != e))
                return OptionError{"--seed needs a whole number from 0 to 18446744073709551615, not \"" + value + "\""};
            o.seed = seed;
        } else {
            // Quotes argv[i] rather than arg, which has lost any "=value" part.
            return OptionError{"unknown option \"" + argv[i] + "\" (see --help)"};
        }
        if (missing) return *missing;
        // Flags match by name alone, so something like "--headless=1" gets this far and has to be
        // refused here.
        if (inlineValue && (arg == "--headless" || arg == "--desktop-runtime" || arg == "--cross-sells"))
            return OptionError{"option " + arg + " takes no value"};
    }

    if (device && desktopRuntime && *device != "desktop")
        return OptionError{"--desktop-runtime and --device " + *device + " contradict each other"};
    // Naming the same profile both ways is accepted; after this line both spellings share one
    // lookup.
    if (desktopRuntime) device = "desktop";
    if (device) {
        auto p = DeviceProfile::byName(*device);
        if (!p) return OptionError{"unknown device \"" + *device + "\"; known devices: " + profileNames()};
        o.device = *p;
    }
    // Has to follow the device choice, which replaces the whole profile including its languages.
    // With languages en, fr and "--lang fr" the list becomes fr, en; erasing first avoids a
    // duplicate.
    if (lang) {
        if (!isLanguageCode(*lang))
            return OptionError{"--lang needs a language code such as en, fr or en-US, not \"" + *lang + "\""};
        // The given language becomes the preferred one; the profile's others follow it.
        std::erase(o.device.languages, *lang);
        o.device.languages.insert(o.device.languages.begin(), *lang);
    }
    // An empty address means that the option was not given and passes.
    if (o.contentServer.size() && o.contentServer.rfind("http://", 0) != 0 && o.contentServer.rfind("https://", 0) != 0)
        return OptionError{"--content-server needs an http:// or https:// address, not \"" + o.contentServer + "\""};
    o.storageDir = storage ? std::filesystem::path(*storage) : Folders::defaultStorageDir();
#ifdef QUORBIT_DEFAULT_APP_DIR
    o.appDir = appDir ? std::filesystem::path(*appDir) : std::filesystem::path(QUORBIT_DEFAULT_APP_DIR);
#else
    o.appDir = appDir ? std::filesystem::path(*appDir) : std::filesystem::path("appdir");
#endif
    // Fires only for a bare --headless, since --script sets both fields.
    if (o.headless && o.script.empty())
        return OptionError{"--headless runs an automation script: give it with --script FILE"};
    return o;
}

std::string usageText() {
    std::ostringstream s;
    s << "usage: quorbit [options] [-- start arguments]\n"
         "\n"
         "Plays the game in a window (mouse = touch, Esc = back key, F12 = home key, F11 = full screen).\n"
         "\n"
         "options:\n"
         "  --device NAME          device profile to play (default "
      << DeviceProfile::defaultProfile().name
      << ")\n"
         "  --desktop-runtime      run as the runtime's desktop application (the \"desktop\" profile)\n"
         "  --lang CODE            preferred language of the device, e.g. en, fr, en-US\n"
         "  --storage DIR          storage folder (default $XDG_DATA_HOME/quorbit)\n"
         "  --app-dir DIR          application folder with the packaged assets (default: the build's)\n"
         "  --seed N               seed of the random source (default: 1 headless, random in a window)\n"
         "  --content-server URL   base address of the content update server\n"
         "  --cross-sells          show the cross-sell ads of the maker's other apps (off in the packaged game)\n"
         "  --headless --script FILE\n"
         "                         automation mode: runs FILE on the virtual clock without a window\n"
         "                         (see docs/automation.md); exit 0 ran through, 1 failed, 2 bad script\n"
         "  --help                 this text\n"
         "\n"
         "device profiles:\n";
    // Pads to the column width but leaves at least one space after a long text: with width 12, a
    // 5-character name becomes 12 characters and a 12-character one becomes 13.
    auto padded = [](std::string text, std::size_t width) {
        text.resize(std::max(width, text.size() + 1), ' ');
        return text;
    };
    for (const auto& p : DeviceProfile::all())
        s << "  " << padded(p.name, 12)
          << padded(std::to_string(p.screenWidth) + "x" + std::to_string(p.screenHeight), 11) << p.manufacturer << ", "
          << p.osName << "\n";
    return s.str();
}

} // namespace plat
