// Every pending call has an owner: a callback that captures its object (`this`, or everything by
// reference) and is handed straight to a scheduler (the event loop's setTimeout / setInterval /
// after / every, the juggler's delayedCall / repeatCall) must be guarded by the owner's
// plat::Lifetime (wrapped in guard() or guarded(), or capturing a token of it), so that it cannot
// run after the owner's destroy(). Calls held by a plat::Timer member (timer.start(...)) are
// cancelled by the Timer and are not scheduler calls here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = QUORBIT_SOURCE_ROOT;

// The text with its comments and string literals blanked (line breaks kept).
std::string code(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out.compare(i, 2, "//") == 0) {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            const std::size_t end = out.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n') out[i] = ' ';
            --i;
        } else if (out[i] == '"' || out[i] == '\'') {
            const char q = out[i];
            for (++i; i < out.size() && out[i] != q; ++i) {
                if (out[i] == '\\') out[i++] = ' ';
                if (i < out.size() && out[i] != '\n') out[i] = ' ';
            }
        }
    }
    return out;
}

// The text of a balanced bracket group starting at `open`.
std::string group(const std::string& s, std::size_t open) {
    int depth = 0;
    for (std::size_t j = open; j < s.size(); ++j) {
        if (s[j] == '(' || s[j] == '[' || s[j] == '{') ++depth;
        else if (s[j] == ')' || s[j] == ']' || s[j] == '}') {
            if (--depth == 0) return s.substr(open, j - open + 1);
        }
    }
    return s.substr(open);
}

bool capturesOwner(const std::string& capture) {
    static const std::regex owner(R"((^|,)\s*(this|\*this|&)\s*(,|$))");
    return std::regex_search(capture, owner);
}
bool capturesToken(const std::string& capture) {
    static const std::regex token(R"(\b(alive|token)\b)");
    return std::regex_search(capture, token);
}

// Line numbers (from 1) of the unguarded owner-capturing callbacks handed to a scheduler.
std::vector<int> unguardedCallbacks(const std::string& text) {
    const std::string s = code(text);
    static const std::regex call(R"((\.|->)\s*(setTimeout|setInterval|after|every|delayedCall|repeatCall)\s*\()");
    static const std::regex lambda(R"(\[([^\[\]]*)\]\s*(\(|\{|mutable))");
    static const std::regex guardOpen(R"(\bguard(ed)?\s*\(\s*$)");
    std::vector<int> lines;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), call); it != std::sregex_iterator(); ++it) {
        const std::size_t open = std::size_t(it->position(0) + it->length(0) - 1);
        const std::string args = group(s, open);
        for (auto l = std::sregex_iterator(args.begin(), args.end(), lambda); l != std::sregex_iterator(); ++l) {
            const std::string capture = (*l)[1].str();
            if (!capturesOwner(capture) || capturesToken(capture)) continue;
            if (std::regex_search(args.substr(0, std::size_t(l->position(0))), guardOpen)) continue;
            const auto at = s.begin() + std::ptrdiff_t(open) + l->position(0);
            lines.push_back(int(std::count(s.begin(), at, '\n')) + 1);
        }
    }
    return lines;
}

} // namespace

TEST(PendingCalls, TheCheckTellsGuardedFromUnguardedCallbacks) {
    struct Case {
        const char* source;
        std::vector<int> faults;
    } cases[] = {
        {"id_ = loop_.setTimeout(1s, [this] { fire(); });", {1}},
        {"id_ = j->delayedCall([&] { fire(); }, 200ms);", {1}},
        {"id_ = j->repeatCall([this] { pulse(); }, 40ms, 0);", {1}},
        {"x = rt.loop().setInterval(\n  100ms,\n  [this, n] { tick(n); });", {3}},
        {"id_ = loop_.setTimeout(1s, life_.guard([this] { fire(); }));", {}},
        {"id_ = j->delayedCall(guarded([](T& t) { t.fire(); }), 1s);", {}},
        {"id_ = loop_.setTimeout(1s, [this, alive = life_.token()] { if (alive) fire(); });", {}},
        {"timer_.start(loop_, 1s, [this] { fire(); });", {}}, // held by a plat::Timer
        {"id_ = loop_.setTimeout(1s, [weak] { if (auto p = weak.lock()) p->fire(); });", {}},
        {"// loop_.setTimeout(1s, [this] { fire(); });", {}},
        {"log(\"a.after([this] {\");", {}}, // in a string
    };
    for (const Case& c : cases) EXPECT_EQ(unguardedCallbacks(c.source), c.faults) << c.source;
}

TEST(PendingCalls, EveryOwnerCapturingCallbackHandedToASchedulerIsGuarded) {
    std::string faults;
    for (const char* layer : {"src/app", "src/platform"}) {
        for (const auto& e : fs::recursive_directory_iterator(kRoot / layer)) {
            const auto ext = e.path().extension();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            for (int line : unguardedCallbacks(text.str()))
                faults += fs::relative(e.path(), kRoot).string() + ":" + std::to_string(line) + "\n";
        }
    }
    EXPECT_EQ(faults, "") << "callbacks that capture their owner and reach a scheduler unguarded";
}
