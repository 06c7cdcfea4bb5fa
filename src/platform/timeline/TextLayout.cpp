/*
 * Turns plain or HTML text into styled runs and breaks those runs into measured, aligned lines.
 * For HTML, Gumbo builds a tree inside an arena, and a walker visits it in document order, copying
 * text into runs that carry the format and link in force at that point. Layout then cuts the runs
 * into word and break tokens and fills lines greedily from left to right. Spans refer to runs by
 * index, so a layout is only meaningful beside the run list it was made from.
 */
#include "platform/timeline/TextLayout.h"

#include <gumbo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/FontLibrary.h"
#include "platform/render/Utf8.h"
#include "platform/runtime/MemoryArena.h"

namespace plat::timeline {

namespace {

FontStyle styleOf(const TextFormat& f) {
    // The font style takes a whole size, so a format size of 12.4 is measured as 12.
    return FontStyle{f.face, static_cast<int>(std::lround(f.size)), f.bold, f.italic, f.underline};
}

// Accepts exactly six hex digits, bare or after "#" or "0x". `out` is written only on success, so
// a caller passing its current colour keeps it when the text is malformed.
bool parseHexColor(std::string_view s, Color& out) {
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    if (s.size() != 6) return false;
    unsigned v = 0;
    for (char c : s) {
        // Each digit shifts the earlier ones up by four bits: "#ff8000" ends as 0xff8000, red in
        // the highest byte.
        v <<= 4;
        if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
        else return false;
    }
    out = Color::rgb(v);
    return true;
}

// Null means the attribute is absent. The returned text belongs to the parse tree, so it must be
// copied before the arena goes.
const char* attr(const GumboElement& el, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&el.attributes, name);
    return a ? a->value : nullptr;
}

// Collects runs while walking the tree. No run is left with empty text: push() is only given
// non-empty strings, and trimming removes the runs it empties.
struct HtmlWalker {
    std::vector<TextRun> runs;

    void text(std::string_view s, const TextFormat& f, const std::string& href) {
        // A run of white space is one space, kept in the run it was written in; none at the start
        // of a line or right after another space.
        std::string out;
        for (char c : s) {
            const bool ws = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
            if (ws) {
                // `out` is not in `runs` yet, so it has to be passed along for the check. At the
                // start of a line " a \n b" becomes "a b".
                if (!afterSpaceOrLineStart(out)) out += ' ';
                continue;
            }
            out += c;
        }
        if (!out.empty()) push(out, f, href);
    }
    // Looks at the text being built first, then at the last run, whatever its format. That is how
    // "<b>a </b> b" yields "a " and "b" with a single space between them.
    bool afterSpaceOrLineStart(const std::string& current) const {
        if (!current.empty()) return current.back() == ' ';
        if (runs.empty()) return true;
        const std::string& t = runs.back().text;
        return t.empty() || t.back() == '\n' || t.back() == ' ';
    }
    // Text with the same format and link extends the last run, so tags that change nothing do not
    // split a run.
    void push(const std::string& s, const TextFormat& f, const std::string& href) {
        if (!runs.empty() && runs.back().href == href && sameFormat(runs.back().format, f)) runs.back().text += s;
        else runs.push_back(TextRun{s, f, href});
    }
    // Spaces before a break are dropped first. The break itself carries no link, so a link that
    // spans a <br> becomes separate runs.
    void lineBreak(const TextFormat& f) {
        trimTrailingSpaces();
        push("\n", f, {});
    }
    // Works backwards across runs, since the spaces at the end of a line may fill a whole run of
    // another format. It stops at the first other character, a line break included.
    void trimTrailingSpaces() {
        while (!runs.empty()) {
            std::string& t = runs.back().text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) return;
            runs.pop_back();
        }
    }
    static bool sameFormat(const TextFormat& a, const TextFormat& b) {
        return a.face == b.face && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
               a.underline == b.underline && a.align == b.align && a.color.r == b.color.r && a.color.g == b.color.g &&
               a.color.b == b.color.b && a.color.a == b.color.a;
    }

    // Walks the parsed tree with a stack of its own, so markup of any depth cannot exhaust the
    // call stack (texts set from code are not bounded the way documents are).
    void walk(const GumboNode* root, const TextFormat& base) {
        std::vector<Open> open;
        enter(root, base, {}, open);
        while (!open.empty()) {
            Open& top = open.back();
            // `next` is advanced before the child is entered, so when the child's own entry is
            // popped the walk resumes at the following sibling.
            if (top.next < top.element->children.length) {
                const auto* child = static_cast<const GumboNode*>(top.element->children.data[top.next++]);
                const TextFormat f = top.format; // `top` may move when the stack grows
                const std::string href = top.href;
                enter(child, f, href, open);
                continue;
            }
            // A paragraph ends its line; the next text starts a new one. The paragraph's format
            // carries its alignment to the line it closes.
            if (top.paragraph && !runs.empty() && !runs.back().text.empty() && runs.back().text.back() != '\n')
                lineBreak(top.format);
            open.pop_back();
        }
    }

private:
    // One element whose children are still being visited. `format` and `href` are the values in
    // force inside it, and each child starts from a copy of them.
    struct Open {
        const GumboElement* element;
        TextFormat format;
        std::string href;
        bool paragraph = false;
        unsigned next = 0;
    };

    // Adds a text node at once, or pushes an element for walk() to continue with. The format and
    // link are taken by value, so a tag's changes reach its descendants but not its siblings.
    void enter(const GumboNode* node, TextFormat f, std::string href, std::vector<Open>& open) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            text(node->v.text.text, f, href);
            return;
        }
        // Comments and other node kinds add nothing, and their children are not visited.
        if (node->type != GUMBO_NODE_ELEMENT) return;
        const GumboElement& el = node->v.element;
        bool paragraph = false;
        switch (el.tag) {
        case GUMBO_TAG_B:
        case GUMBO_TAG_STRONG:
            f.bold = true;
            break;
        case GUMBO_TAG_I:
        case GUMBO_TAG_EM:
            f.italic = true;
            break;
        case GUMBO_TAG_U:
            f.underline = true;
            break;
        case GUMBO_TAG_BR:
            // Nothing is pushed, because a break has no content to visit.
            lineBreak(f);
            return;
        case GUMBO_TAG_P: {
            paragraph = true;
            // Without the attribute the inherited alignment stays; a value other than "center" or
            // "right" means left.
            if (const char* a = attr(el, "align")) {
                const std::string_view v(a);
                if (v == "center") f.align = TextAlign::Center;
                else if (v == "right") f.align = TextAlign::Right;
                else f.align = TextAlign::Left;
            }
            // Ends a line left open by earlier text. The check for an existing break keeps
            // neighbouring paragraphs from adding two: "<p>a</p><p>b</p>" gives "a\nb\n", and
            // htmlTextRuns() then removes the last break.
            if (!runs.empty() && !runs.back().text.empty() && runs.back().text.back() != '\n') lineBreak(f);
            break;
        }
        case GUMBO_TAG_FONT: {
            if (const char* c = attr(el, "color")) parseHexColor(c, f.color);
            if (const char* sz = attr(el, "size")) {
                const std::string_view v(sz);
                const double n = std::strtod(sz, nullptr);
                // A sign makes the size relative to the inherited one: from 12, "+2" gives 14 and
                // "-20" stops at 1. An unsigned value replaces it, and text that is no number
                // parses as 0 and is ignored.
                if (!v.empty() && (v[0] == '+' || v[0] == '-')) f.size = std::max(1.0, f.size + n);
                else if (n > 0) f.size = n;
            }
            if (const char* face = attr(el, "face")) f.face = face;
            break;
        }
        case GUMBO_TAG_A:
            // An <a> without href keeps the link of the element around it.
            if (const char* h = attr(el, "href")) href = h;
            break;
        default:
            break;
        }
        open.push_back(Open{&el, std::move(f), std::move(href), paragraph});
    }
};

// The smallest piece layout places. It never crosses a run, so one font is enough to measure it.
struct Token {
    int run;
    std::string text; // a word (with its trailing spaces) or "\n"
};

} // namespace

std::vector<TextRun> plainTextRuns(std::string_view text, const TextFormat& format) {
    std::string t;
    t.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            t += '\n';
            // Skips the second half of "\r\n" so the pair makes one break: "a\r\nb\rc" becomes
            // "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            t += text[i];
        }
    }
    if (t.empty()) return {};
    return {TextRun{std::move(t), format, {}}};
}

std::vector<TextRun> htmlTextRuns(std::string_view html, const TextFormat& base) {
    GumboOptions opts = kGumboDefaultOptions;
    // The parser's error list is never read, and each error holds a copy of the open tags: a text
    // of many unclosed tags would take memory growing with the square of their number.
    opts.max_errors = 0;
    // The parser's own clean-up recurses through the tree (deep markup would exhaust the call
    // stack): the tree goes with the arena.
    plat::MemoryArena arena;
    opts.allocator = &plat::MemoryArena::allocate;
    opts.deallocator = &plat::MemoryArena::release;
    opts.userdata = &arena;
    const GumboOutput* out = gumbo_parse_with_options(&opts, html.data(), html.size());
    HtmlWalker w;
    // The walker copies text, faces and links into strings of its own, so the runs stay valid
    // after the arena is gone.
    if (out && out->root) w.walk(out->root, base);
    w.trimTrailingSpaces();
    // A trailing break (from a closing paragraph) adds no empty line.
    if (!w.runs.empty() && w.runs.back().text == "\n") w.runs.pop_back();
    else if (!w.runs.empty() && !w.runs.back().text.empty() && w.runs.back().text.back() == '\n')
        w.runs.back().text.pop_back();
    // A member is not moved implicitly on return; without std::move the whole list would be
    // copied.
    return std::move(w.runs);
}

std::string runsText(const std::vector<TextRun>& runs) {
    std::string s;
    for (const auto& r : runs) s += r.text;
    return s;
}

// Works in two passes: runs into tokens, then tokens into lines. With null `fonts` sizes are
// estimated from the format, so layout still gives usable numbers.
TextLayout layoutText(const std::vector<TextRun>& runs, FontLibrary* fonts, double areaWidth, bool multiline,
                      bool wordWrap) {
    auto widthOf = [&](int run, std::string_view s) -> double {
        const TextFormat& f = runs[static_cast<std::size_t>(run)].format;
        if (fonts) return fonts->textWidth(styleOf(f), s);
        // Counts code points rather than bytes, so accented letters are not counted twice. Five
        // characters at size 10 come to 30.
        return std::lround(static_cast<double>(codePoints(s)) * f.size * 0.6);
    };
    auto metricsOf = [&](int run, double& ascent, double& height) {
        const TextFormat& f = runs[static_cast<std::size_t>(run)].format;
        if (fonts) {
            const auto m = fonts->metrics(styleOf(f));
            ascent = m.ascent;
            height = std::max(m.lineSkip, m.ascent + m.descent);
        } else {
            ascent = std::lround(f.size * 0.95);
            height = std::lround(f.size * 1.2);
        }
    };

    // Tokens: words with their trailing spaces, and breaks.
    std::vector<Token> tokens;
    for (int ri = 0; ri < static_cast<int>(runs.size()); ++ri) {
        const std::string& t = runs[static_cast<std::size_t>(ri)].text;
        std::size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                // In a single-line field the break becomes a space token, so the placing loop
                // below never sees a break.
                tokens.push_back({ri, multiline ? "\n" : " "});
                ++i;
                continue;
            }
            // "ab  cd" gives "ab  " and "cd"; leading spaces form a token of their own. Since t[i]
            // is not a break here, `j` always moves past `i`.
            std::size_t j = i;
            while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
            while (j < t.size() && t[j] == ' ') ++j;
            tokens.push_back({ri, t.substr(i, j - i)});
            i = j;
        }
    }

    TextLayout out;
    out.areaWidth = areaWidth;
    out.multiline = multiline;
    out.wordWrap = wordWrap;
    LaidLine line;
    int lineFirstRun = runs.empty() ? -1 : 0;
    // Measures and aligns the current line, appends it below the earlier ones and starts a fresh
    // one. `nextRun` supplies the font and alignment of the next line should it stay empty.
    auto finishLine = [&](int nextRun) {
        double ascent = 0, height = 0;
        // A line without spans still needs a height, or blank lines would collapse.
        if (line.spans.empty() && lineFirstRun >= 0) metricsOf(lineFirstRun, ascent, height);
        for (const auto& s : line.spans) {
            double a = 0, h = 0;
            metricsOf(s.run, a, h);
            ascent = std::max(ascent, a);
            height = std::max(height, h);
        }
        // Trailing spaces do not count for the width.
        double w = 0;
        if (!line.spans.empty()) {
            auto& last = line.spans.back();
            std::string trimmed = last.text;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            w = last.x + widthOf(last.run, trimmed);
        }
        line.width = w;
        line.ascent = ascent;
        line.height = height;
        // The top is the sum of the heights so far, so it must be read before this line's height
        // is added.
        line.y = out.textHeight;
        out.textHeight += height;
        out.textWidth = std::max(out.textWidth, w);
        if (lineFirstRun >= 0) {
            const TextAlign al = runs[static_cast<std::size_t>(lineFirstRun)].format.align;
            if (al == TextAlign::Center) line.x = std::max(0.0, (areaWidth - w) / 2);
            else if (al == TextAlign::Right) line.x = std::max(0.0, areaWidth - w);
        }
        out.lines.push_back(std::move(line));
        line = LaidLine{};
        lineFirstRun = nextRun;
    };

    double x = 0;
    for (std::size_t ti = 0; ti < tokens.size(); ++ti) {
        const Token& tk = tokens[ti];
        if (tk.text == "\n") {
            // For "a\n\nb" the empty line takes its height from the run of the token after the
            // first break.
            finishLine(ti + 1 < tokens.size() ? tokens[ti + 1].run : tk.run);
            x = 0;
            continue;
        }
        std::string word = tk.text;
        while (!word.empty() && word.back() == ' ') word.pop_back();
        const double wordW = widthOf(tk.run, word);
        // The word is tested without its trailing spaces, so these may overhang the edge. A word
        // ending exactly at areaWidth still fits, and the first word of a line is placed however
        // wide it is, which avoids an empty line before it.
        if (multiline && wordWrap && !line.spans.empty() && x + wordW > areaWidth) {
            finishLine(tk.run);
            x = 0;
        }
        if (line.spans.empty()) lineFirstRun = tk.run;
        const double fullW = widthOf(tk.run, tk.text);
        // Tokens come in run order, so an equal run index means this word directly follows the
        // span's text.
        if (!line.spans.empty() && line.spans.back().run == tk.run) {
            // The span's width grows by the word's: measuring the whole span anew for each word
            // would cost the square of a long line's length.
            auto& s = line.spans.back();
            s.text += tk.text;
            s.width += fullW;
            x = s.x + s.width;
        } else {
            line.spans.push_back(LaidSpan{tk.run, tk.text, x, fullW});
            x += fullW;
        }
    }
    // Text ending in a break gets a last empty line: "a\n" lays out as two. No tokens means no
    // lines at all.
    if (!line.spans.empty() || !tokens.empty()) finishLine(lineFirstRun);
    return out;
}

} // namespace plat::timeline
