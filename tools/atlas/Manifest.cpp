/*
 * Reads the manifest text line by line into a Manifest, splitting each line into words at white
 * space and choosing the entry by its first word. The atlas line must come before any other entry;
 * frame and sequence lines both end in readSource, and a sequence is unrolled into numbered single
 * frames. The first mistake throws a Failure, which ends the reading, and readManifest hands its
 * message back as an error, so a caller never gets a half-read manifest.
 */
#include "Manifest.h"

#include <cctype>
#include <charconv>
#include <set>
#include <sstream>

namespace atlas {

namespace {

// Stays within this file: readManifest catches it and passes on only the message.
struct Failure {
    std::string message;
};

[[noreturn]] void fail(int line, const std::string& what) {
    throw Failure{"line " + std::to_string(line) + ": " + what};
}

// Accepts 1 to 120 letters, digits, '_', '-' and '.', but no two dots in a row: "leaf.1" passes,
// "a/b" and "a..b" don't. The cast is needed because isalnum is undefined for negative char
// values.
bool validName(const std::string& n) {
    if (n.empty() || n.size() > 120) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return n.find("..") == std::string::npos;
}

int whole(int line, const std::string& t, const char* what, int lo, int hi) {
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars stops at the first character that doesn't fit, so the end pointer must be
    // compared too: "12px" would otherwise pass as 12. It also refuses a leading '+' and reports
    // overflow through ec.
    if (ec != std::errc() || p != t.data() + t.size() || v < lo || v > hi)
        fail(line, std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                       std::to_string(hi) + ", not '" + t + "'");
    return v;
}

// Replaces {i} with the index and {t} with index / count in every parameter value.
Params substitute(const Params& params, int index, int count) {
    Params out;
    // The pair is copied on purpose, as v is edited below while the sequence's own parameters must
    // keep their placeholders for the next index.
    for (auto [k, v] : params) {
        // Repeats until no placeholder is left; the inserted digits can't form a new one, so the
        // loop ends.
        for (std::size_t at; (at = v.find("{i}")) != std::string::npos;) v.replace(at, 3, std::to_string(index));
        for (std::size_t at; (at = v.find("{t}")) != std::string::npos;) {
            std::ostringstream s;
            // The value runs from 0 up to but not including 1: a count of 4 gives 0, 0.25, 0.5 and
            // 0.75. A cyclic motion thus doesn't show its first pose twice.
            s << static_cast<double>(index) / count;
            v.replace(at, 3, s.str());
        }
        out[k] = v;
    }
    return out;
}

// "<w> <h> svg <file>" or "<w> <h> gen <generator> key=value ...", from token `at` on.
FrameSpec readSource(int line, const std::vector<std::string>& t, std::size_t at) {
    // Guarantees the four words that are read by index below.
    if (t.size() < at + 4) fail(line, "a frame needs: width height (svg FILE | gen GENERATOR [key=value ...])");
    FrameSpec f;
    f.line = line;
    f.width = whole(line, t[at], "width", 1, 4096);
    f.height = whole(line, t[at + 1], "height", 1, 4096);
    const std::string& kind = t[at + 2];
    if (kind == "svg") {
        f.svgFile = t[at + 3];
        if (f.svgFile.find("..") != std::string::npos || f.svgFile.front() == '/')
            fail(line, "the SVG file must lie below the manifest's folder");
        if (t.size() > at + 4) fail(line, "unexpected '" + t[at + 4] + "' after the SVG file");
    } else if (kind == "gen") {
        f.generator = t[at + 3];
        for (std::size_t i = at + 4; i < t.size(); ++i) {
            const auto eq = t[i].find('=');
            // Only the first '=' divides key from value, so "a=b=c" sets a to "b=c". An empty key
            // is refused, an empty value is allowed, and a repeated key keeps its last value.
            if (eq == std::string::npos || eq == 0) fail(line, "generator parameter '" + t[i] + "' is not key=value");
            f.params[t[i].substr(0, eq)] = t[i].substr(eq + 1);
        }
    } else {
        fail(line, "unknown frame source '" + kind + "' (svg, gen)");
    }
    return f;
}

Manifest parse(std::string_view text) {
    Manifest m;
    std::set<std::string> names;
    // Every frame goes through here, single or from a sequence, so names are valid and unique
    // across the whole manifest.
    auto add = [&](FrameSpec f) {
        if (!validName(f.name)) fail(f.line, "'" + f.name + "' is not a valid frame name");
        if (!names.insert(f.name).second) fail(f.line, "frame '" + f.name + "' is named twice");
        m.frames.push_back(std::move(f));
    };
    std::istringstream in{std::string(text)};
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        if (const auto hash = raw.find('#');
            hash != std::string::npos && (hash == 0 || std::isspace(static_cast<unsigned char>(raw[hash - 1]))))
            raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> t;
        for (std::string w; words >> w;) t.push_back(w);
        if (t.empty()) continue;
        if (t[0] == "atlas") {
            if (!m.atlas.empty()) fail(line, "a second 'atlas' line");
            if (t.size() != 3) fail(line, "use: atlas NAME game1|game2");
            if (!validName(t[1])) fail(line, "'" + t[1] + "' is not a valid atlas name");
            if (t[2] != "game1" && t[2] != "game2") fail(line, "the folder must be game1 or game2");
            m.atlas = t[1];
            m.folder = t[2];
        } else if (m.atlas.empty()) {
            // This test stands ahead of the remaining entries in the chain, so none of them can
            // run before the atlas is named.
            fail(line, "the manifest must begin with 'atlas NAME FOLDER'");
        } else if (t[0] == "padding") {
            if (t.size() != 2) fail(line, "use: padding PIXELS");
            m.padding = whole(line, t[1], "padding", 0, 16);
        } else if (t[0] == "frame") {
            if (t.size() < 2) fail(line, "a frame needs a name");
            FrameSpec f = readSource(line, t, 2);
            f.name = t[1];
            add(std::move(f));
        } else if (t[0] == "sequence") {
            if (t.size() < 3) fail(line, "use: sequence PREFIX COUNT width height gen GENERATOR ...");
            const int count = whole(line, t[2], "count", 1, 10000);
            const FrameSpec base = readSource(line, t, 3);
            if (base.generator.empty()) fail(line, "a sequence is drawn by a generator");
            for (int i = 0; i < count; ++i) {
                FrameSpec f = base;
                char digits[16];
                // The index is at most 9999, so it always fills exactly four digits and the names
                // sort in playing order: 0002 comes before 0010.
                std::snprintf(digits, sizeof digits, "%04d", i);
                f.name = t[1] + digits;
                // Starts from base.params each time, since those still hold the placeholders.
                f.params = substitute(base.params, i, count);
                add(std::move(f));
            }
        } else {
            fail(line, "unknown entry '" + t[0] + "'");
        }
    }
    // These two faults belong to the whole text, so they carry no line number.
    if (m.atlas.empty()) throw Failure{"no 'atlas' line"};
    if (m.frames.empty()) throw Failure{"the atlas has no frames"};
    return m;
}

} // namespace

ManifestResult readManifest(std::string_view text) {
    ManifestResult r;
    try {
        r.manifest = parse(text);
    } catch (const Failure& f) {
        r.error = f.message;
    }
    return r;
}

} // namespace atlas
