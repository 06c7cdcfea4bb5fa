/*
 * Turns the text of a particle project into emitter descriptions, or into one error message. The
 * text is first split into numbered token lines; parse() then checks the header and walks the
 * lines, keeping track of the emitter that is open and handing each entry to the reader for its
 * keyword. Those readers take tokens from the line in file order and check the values as they go.
 * The first problem throws a Failure, which unwinds to readProject() and becomes the result's
 * error.
 */
#include "platform/particles/ProjectReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <vector>

#include "platform/runtime/WholeNumber.h"

namespace plat::particles {

// An emitter may carry several life entries, and the largest maximum among them counts, whichever
// comes last. The result is 0 when there is no life entry at all.
double Project::longestLife() const {
    double longest = 0;
    for (const auto& e : emitters)
        for (const auto& i : e.initializers)
            if (i.kind == InitKind::Life) longest = std::max(longest, i.a.max);
    return longest;
}

namespace {

constexpr std::string_view kHeader = "quorbit-particles";

// Not derived from std::exception, so readProject() needs a separate catch clause for it.
struct Failure {
    std::string message;
};

// One line split into tokens, with the reading position.
class Line {
public:
    // The tokens must not be empty, because keyword() reads the first one unchecked. splitLines()
    // keeps this by making a Line only when it found a token.
    Line(int number, std::vector<std::string> tokens) : number_(number), tokens_(std::move(tokens)) {}

    int number() const { return number_; }
    bool atEnd() const { return pos_ >= tokens_.size(); }
    const std::string& keyword() const { return tokens_.front(); }

    // Being [[noreturn]], it lets a reader end in a fail() call without a return value after it,
    // as readBlend() does.
    [[noreturn]] void fail(const std::string& what) const {
        throw Failure{"line " + std::to_string(number_) + ": " + what};
    }
    std::string word(const char* what) {
        if (atEnd()) fail(std::string("missing ") + what + " after '" + keyword() + "'");
        return tokens_[pos_++];
    }
    bool peekIs(std::string_view w) const { return !atEnd() && tokens_[pos_] == w; }
    double number(const char* what) {
        const std::string t = word(what);
        double v = 0;
        const auto* end = t.data() + t.size();
        auto [p, ec] = std::from_chars(t.data(), end, v);
        // The whole token has to be used up, so "12px" fails although 12 was parsed. from_chars
        // also accepts "inf" and "nan", which the isfinite test turns away.
        if (ec != std::errc() || p != end || !std::isfinite(v))
            fail(std::string("'") + t + "' is not a number (" + what + ")");
        return v;
    }
    // One number, or two (min max); a single number gives a constant.
    Range range(const char* what) {
        Range r;
        r.min = number(what);
        r.max = r.min;
        // The second number is optional, so the next token is taken only if it looks like one.
        // "life 2 5" gives 2 to 5 and "life 2" gives 2 to 2; in "life 2 x" the x stays unread and
        // done() reports it.
        if (!atEnd() && startsNumber(tokens_[pos_])) r.max = number(what);
        if (r.max < r.min) fail(std::string(what) + ": the second number is smaller than the first");
        return r;
    }
    Color colour() {
        const std::string t = word("colour");
        // The form is checked in full before the conversion, so stoul sees only six or eight hex
        // digits and cannot throw.
        const bool ok =
            (t.size() == 7 || t.size() == 9) && t[0] == '#' &&
            std::all_of(t.begin() + 1, t.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!ok) fail("'" + t + "' is not a colour (#rrggbb or #rrggbbaa)");
        const unsigned long v = std::stoul(t.substr(1), nullptr, 16);
        if (t.size() == 7) return Color::rgb(static_cast<unsigned>(v));
        // With eight digits the low byte is the alpha and the rest the colour: #ff800080 gives
        // 0xff8000 and 128 / 255, about 0.5.
        return Color::rgb(static_cast<unsigned>(v >> 8), float(v & 0xff) / 255.0f);
    }
    // Readers call this after their last value, so that surplus tokens are an error and not
    // silently ignored.
    void done() const {
        if (!atEnd()) fail("unexpected '" + tokens_[pos_] + "' after '" + keyword() + "'");
    }

private:
    static bool startsNumber(const std::string& t) {
        const char c = t.empty() ? 0 : t[0];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    }
    int number_;
    std::vector<std::string> tokens_;
    // Token 0 is the keyword, so reading begins at the first value after it.
    std::size_t pos_ = 1;
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    std::size_t start = 0;
    // The comparison is <= so that the text after the last newline is visited even when it is
    // empty. The loop still ends, because start then becomes text.size() + 1.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        std::string_view raw = text.substr(start, end - start);
        std::vector<std::string> tokens;
        std::size_t i = 0;
        while (i < raw.size()) {
            while (i < raw.size() && std::isspace(static_cast<unsigned char>(raw[i]))) ++i;
            // Reached when only white space was left. That includes the '\r' of a Windows line
            // ending, which therefore never becomes part of a token.
            if (i >= raw.size()) break;
            std::size_t j = i;
            while (j < raw.size() && !std::isspace(static_cast<unsigned char>(raw[j]))) ++j;
            std::string tok(raw.substr(i, j - i));
            // A '#' standing alone starts a comment anywhere, but one joined to other text does so
            // only at the start of a line. Otherwise "colour #ff0000" would lose its value.
            if (tok == "#" || (tokens.empty() && tok[0] == '#')) break; // comment to end of line
            tokens.push_back(std::move(tok));
            i = j;
        }
        // Blank and comment lines are dropped here but were counted above, so error messages give
        // the line number seen in an editor.
        if (!tokens.empty()) lines.emplace_back(number, std::move(tokens));
        start = end + 1;
    }
    return lines;
}

// Testing the minimum is enough, since the ranges passed in have already been checked for max >=
// min.
void checkNonNegative(Line& l, const Range& r, const char* what) {
    if (r.min < 0) l.fail(std::string(what) + " cannot be negative");
}

ZoneDesc readZone(Line& l) {
    ZoneDesc z;
    const std::string shape = l.word("zone shape");
    if (shape == "point") {
        z.shape = ZoneDesc::Shape::Point;
    } else if (shape == "line") {
        z.shape = ZoneDesc::Shape::Line;
        // The comma operator works from left to right, so the tokens are consumed in file order.
        // As arguments of a single function call their order would be unspecified.
        z.p0 = l.number("x1"), z.p1 = l.number("y1"), z.p2 = l.number("x2"), z.p3 = l.number("y2");
    } else if (shape == "rect") {
        z.shape = ZoneDesc::Shape::Rect;
        z.p0 = l.number("x"), z.p1 = l.number("y"), z.p2 = l.number("width"), z.p3 = l.number("height");
        if (z.p2 < 0 || z.p3 < 0) l.fail("rect: width and height cannot be negative");
    } else if (shape == "disc") {
        z.shape = ZoneDesc::Shape::Disc;
        z.p0 = l.number("radius");
        // The inner radius may be left out, so an option word or the end of the line here means 0:
        // "disc 20 at 3 4" is a full disc, "disc 20 5 at 3 4" a ring.
        z.p1 = l.atEnd() || l.peekIs("at") || l.peekIs("turn") ? 0 : l.number("inner radius");
        if (z.p0 < 0 || z.p1 < 0 || z.p1 > z.p0) l.fail("disc: radii must be 0 <= inner <= outer");
    } else {
        l.fail("unknown zone shape '" + shape + "' (point, line, rect, disc)");
    }
    // Options may come in either order or not at all; when one is repeated, the last wins.
    while (!l.atEnd()) {
        const std::string w = l.word("zone option");
        if (w == "at") {
            z.position.x = l.number("x");
            z.position.y = l.number("y");
        } else if (w == "turn") {
            z.rotationDegrees = l.number("degrees");
        } else {
            l.fail("unknown zone option '" + w + "' (at, turn)");
        }
    }
    return z;
}

BlendMode readBlend(Line& l) {
    const std::string w = l.word("blend mode");
    if (w == "normal") return BlendMode::Normal;
    if (w == "add") return BlendMode::Add;
    l.fail("unknown blend mode '" + w + "' (normal, add)");
}

void readClock(Line& l, EmitterDesc& e) {
    const std::string kind = l.word("clock kind");
    if (kind == "steady") {
        e.clock.kind = ClockKind::Steady;
        e.clock.rate = l.number("particles per second");
    } else if (kind == "impulse") {
        e.clock.kind = ClockKind::Impulse;
        e.clock.rate = l.number("particles per burst");
        e.clock.times = 1;
        while (!l.atEnd()) {
            const std::string w = l.word("clock option");
            if (w == "every") {
                e.clock.interval = l.number("seconds");
                if (e.clock.interval <= 0) l.fail("impulse: 'every' needs a positive number of seconds");
                if (e.clock.interval < kMinBurstInterval) l.fail("impulse: 'every' must be at least 0.001 seconds");
            } else if (w == "times") {
                const std::optional<int> t = plat::exactWhole<int>(l.number("bursts"));
                if (!t || *t < 0 || *t > 100000) l.fail("impulse: 'times' must be a whole number >= 0");
                else e.clock.times = *t;
            } else {
                l.fail("unknown clock option '" + w + "' (every, times)");
            }
        }
        // Tested after the loop because 'times' may stand before 'every'. A count of 0 (endless)
        // needs an interval too: "impulse 20 times 3" fails, "impulse 20 times 3 every 0.5"
        // passes.
        if (e.clock.times != 1 && e.clock.interval <= 0) l.fail("impulse: more than one burst needs 'every'");
    } else {
        l.fail("unknown clock kind '" + kind + "' (steady, impulse)");
    }
    // Shared by both kinds: the same limits hold for particles per second and per burst.
    if (e.clock.rate < 0 || e.clock.rate > kMaxRate)
        l.fail("clock rate must lie between 0 and " + std::to_string(int(kMaxRate)));
    l.done();
}

// Returns false only for a keyword it does not know, before any value is read, so parse() can
// offer the same line to readAction(). A known keyword with bad values throws instead.
bool readInitializer(Line& l, EmitterDesc& e) {
    static const std::map<std::string, InitKind, std::less<>> kinds = {
        {"life", InitKind::Life},         {"position", InitKind::Position}, {"velocity", InitKind::Velocity},
        {"rotation", InitKind::Rotation}, {"spin", InitKind::Spin},         {"scale", InitKind::Scale},
        {"alpha", InitKind::Alpha},       {"colour", InitKind::Colour},     {"image", InitKind::Image}};
    const auto it = kinds.find(l.keyword());
    if (it == kinds.end()) return false;
    InitDesc d;
    d.kind = it->second;
    switch (d.kind) {
    case InitKind::Life:
        d.a = l.range("life");
        if (d.a.min <= 0 || d.a.max > kMaxLife)
            l.fail("life must lie above 0 and at most " + std::to_string(int(kMaxLife)) + " s");
        break;
    case InitKind::Position: {
        // Every position line of an emitter adds a zone to its one position initializer.
        ZoneDesc z = readZone(l);
        // Later zones join the first position entry, which keeps its place in the order of
        // initializers. Without the merge a second entry would run as well and overwrite the
        // position set by the first.
        for (auto& existing : e.initializers)
            if (existing.kind == InitKind::Position) {
                existing.zones.push_back(z);
                // Leaving without done() loses no check, because readZone() reads until the line
                // is at its end.
                return true;
            }
        d.zones.push_back(z);
        break;
    }
    case InitKind::Velocity:
        // All four numbers are required. range() would not do here: with optional second numbers,
        // "velocity 10 20 90" could not tell the speeds from the directions.
        d.a.min = l.number("slowest speed");
        d.a.max = l.number("fastest speed");
        d.b.min = l.number("first direction");
        d.b.max = l.number("last direction");
        if (d.a.max < d.a.min || d.b.max < d.b.min)
            l.fail("velocity: each second number must not be smaller than the first");
        checkNonNegative(l, d.a, "speed");
        break;
    case InitKind::Rotation:
        d.a = l.range("rotation");
        break;
    case InitKind::Spin:
        d.a = l.range("spin");
        break;
    case InitKind::Scale:
        d.a = l.range("scale");
        checkNonNegative(l, d.a, "scale");
        break;
    case InitKind::Alpha:
        d.a = l.range("alpha");
        if (d.a.min < 0 || d.a.max > 1) l.fail("alpha must lie between 0 and 1");
        break;
    case InitKind::Colour:
        while (!l.atEnd()) d.colours.push_back(l.colour());
        if (d.colours.empty()) l.fail("colour needs at least one colour");
        break;
    case InitKind::Image:
        while (!l.atEnd()) d.images.push_back(l.word("image name"));
        if (d.images.empty()) l.fail("image needs at least one texture name");
        break;
    }
    l.done();
    // d is moved from here and must not be used afterwards.
    e.initializers.push_back(std::move(d));
    return true;
}

bool readAction(Line& l, EmitterDesc& e) {
    static const std::map<std::string, ActionKind, std::less<>> kinds = {
        {"move", ActionKind::Move},   {"age", ActionKind::Age},         {"gravity", ActionKind::Gravity},
        {"drift", ActionKind::Drift}, {"damping", ActionKind::Damping}, {"fade", ActionKind::Fade},
        {"grow", ActionKind::Grow},   {"tint", ActionKind::Tint},       {"rotate", ActionKind::Spin},
        {"flap", ActionKind::Flap},   {"wobble", ActionKind::Wobble},   {"orient", ActionKind::Orient},
        {"kill", ActionKind::Kill}};
    const auto it = kinds.find(l.keyword());
    if (it == kinds.end()) return false;
    // All four slots of v start at 0, so an optional value that is left out counts as 0: no offset
    // for orient, and a start at birth for fade and grow. What a slot means depends on the kind.
    ActionDesc a;
    a.kind = it->second;
    switch (a.kind) {
    case ActionKind::Move:
    case ActionKind::Age:
    case ActionKind::Spin:
        // These entries take no values; the done() below refuses any that were written.
        break;
    case ActionKind::Orient:
        if (!l.atEnd()) a.v[0] = l.number("offset in degrees");
        break;
    case ActionKind::Gravity:
    case ActionKind::Drift:
        a.v[0] = l.number("x");
        a.v[1] = l.number("y");
        break;
    case ActionKind::Damping:
        a.v[0] = l.number("damping");
        if (a.v[0] < 0) l.fail("damping cannot be negative");
        break;
    case ActionKind::Fade:
    case ActionKind::Grow:
        a.v[0] = l.number("from");
        a.v[1] = l.number("to");
        if (!l.atEnd()) a.v[2] = l.number("start");
        if (a.v[0] < 0 || a.v[1] < 0) l.fail(l.keyword() + ": values cannot be negative");
        // The start is a share of the life, and 1 is excluded because no time would be left for
        // the change. "fade 1 0 0.5" is stored as v = {1, 0, 0.5, 0}.
        if (a.v[2] < 0 || a.v[2] >= 1) l.fail(l.keyword() + ": the start must lie in [0, 1)");
        break;
    case ActionKind::Tint:
        a.from = l.colour();
        a.to = l.colour();
        break;
    case ActionKind::Flap:
    case ActionKind::Wobble:
        a.v[0] = l.number("hz");
        a.v[1] = l.number(a.kind == ActionKind::Flap ? "narrowest" : "amount");
        if (a.v[0] < 0) l.fail(l.keyword() + ": frequency cannot be negative");
        break;
    case ActionKind::Kill:
        a.v[0] = l.number("x"), a.v[1] = l.number("y"), a.v[2] = l.number("width"), a.v[3] = l.number("height");
        if (a.v[2] <= 0 || a.v[3] <= 0) l.fail("kill: the rectangle needs a positive size");
        break;
    }
    l.done();
    e.actions.push_back(a);
    return true;
}

// Runs at 'end' because entries may come in any order, so only then is it known what is lacking.
// The clock needs its own flag: a default ClockDesc looks just like one read from "clock steady
// 0".
void finishEmitter(const Line& endLine, EmitterDesc& e, bool hasClock) {
    const std::string who = "emitter '" + e.name + "'";
    if (!hasClock) endLine.fail(who + " has no clock");
    const bool hasLife = std::any_of(e.initializers.begin(), e.initializers.end(),
                                     [](const InitDesc& i) { return i.kind == InitKind::Life; });
    const bool ages =
        std::any_of(e.actions.begin(), e.actions.end(), [](const ActionDesc& a) { return a.kind == ActionKind::Age; });
    // Both are needed: the life sets the limit and the action moves the age towards it. A 'kill'
    // action does not replace them, since a particle may stay inside its rectangle.
    if (!hasLife || !ages) endLine.fail(who + ": particles need a 'life' and the 'age' action, or they never die");
    const bool hasImage = std::any_of(e.initializers.begin(), e.initializers.end(),
                                      [](const InitDesc& i) { return i.kind == InitKind::Image; });
    if (!hasImage) endLine.fail(who + " has no image");
}

Project parse(std::string_view bytes) {
    // Comes before the splitting, so an oversized file costs no token memory.
    if (bytes.size() > kMaxProjectBytes) throw Failure{"file too large"};
    if (bytes.find('\0') != std::string_view::npos) throw Failure{"not a text file"};
    std::vector<Line> lines = splitLines(bytes);
    if (lines.empty()) throw Failure{"empty file"};
    Line& head = lines.front();
    if (head.keyword() != kHeader) head.fail("the file must begin with '" + std::string(kHeader) + " 1'");
    // The version is read as a number, so "1.0" is accepted as well as "1".
    if (head.number("version") != 1) head.fail("unsupported version");
    head.done();

    Project project;
    // Points into project.emitters, whose growth can move its elements. That is sound because an
    // emitter is added only while none is open, and the pointer is taken anew right after.
    EmitterDesc* open = nullptr;
    bool hasClock = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Line& l = lines[i];
        // This reference stays valid while values are read, because reading advances a position
        // and leaves the tokens in place.
        const std::string& k = l.keyword();
        if (k == "emitter") {
            if (open) l.fail("emitter '" + open->name + "' is not closed with 'end'");
            if (int(project.emitters.size()) >= kMaxEmitters) l.fail("too many emitters");
            project.emitters.emplace_back();
            open = &project.emitters.back();
            open->name = l.word("emitter name");
            l.done();
            // Reset for each emitter; otherwise a clock in the first would hide a missing one in
            // the second.
            hasClock = false;
            continue;
        }
        // From here on open is not null. A stray 'end' is caught here too.
        if (!open) l.fail("'" + k + "' outside an emitter");
        if (k == "end") {
            l.done();
            finishEmitter(l, *open, hasClock);
            open = nullptr;
        } else if (k == "clock") {
            if (hasClock) l.fail("a second clock");
            readClock(l, *open);
            hasClock = true;
        } else if (k == "max") {
            const std::optional<int> m = plat::exactWhole<int>(l.number("particles"));
            if (!m || *m < 1 || *m > kMaxParticlesPerEmitter)
                l.fail("max must be a whole number from 1 to " + std::to_string(kMaxParticlesPerEmitter));
            else open->maxParticles = *m;
            l.done();
        } else if (k == "blend") {
            open->blend = readBlend(l);
            l.done();
        } else if (!readInitializer(l, *open) && !readAction(l, *open)) {
            // Reached only when both readers returned false, so the keyword belongs to neither
            // table.
            l.fail("unknown entry '" + k + "'");
        }
    }
    // The text ran out, so there is no line to blame and the message carries no number.
    if (open) throw Failure{"emitter '" + open->name + "' is not closed with 'end'"};
    if (project.emitters.empty()) throw Failure{"no emitter"};
    return project;
}

} // namespace

ReadResult readProject(std::string_view bytes) {
    ReadResult r;
    try {
        // The assignment happens only if parse() returns, so a failed read never leaves a
        // half-filled project in the result.
        r.project = parse(bytes);
    } catch (const Failure& f) {
        r.error = f.message;
    } catch (const std::exception& e) {
        // Covers library exceptions, such as a failed allocation, so that they too come back as an
        // error text.
        r.error = e.what();
    }
    return r;
}

} // namespace plat::particles
