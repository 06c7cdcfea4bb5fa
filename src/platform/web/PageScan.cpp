/*
 * Walks a page's HTML once, without building a tree, to estimate what its layout would cost:
 * elements, text boxes, nesting depth, table cells and style rules. Tags drive a stack of open
 * elements, on which start tags also close or open what HTML implies, so that the depth follows
 * the tree a parser would build. A table's grid is sized as its rows and cells go by and is added
 * to the total when the table leaves the stack. Along the way, cell spans outside their limits are
 * rewritten into a corrected copy of the page, which stays empty when nothing had to change.
 */
#include "platform/web/PageScan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace plat::web {

namespace {

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements without content: startTag() counts them but does not put them on the stack, as no end
// tag would take them off again.
bool isVoid(std::string_view n) {
    return isOneOf(n,
                   {"area", "base",  "br",     "col",   "embed", "hr",       "img",     "input", "keygen", "link",
                    "meta", "param", "source", "track", "wbr",   "basefont", "bgsound", "frame", "image",  "menuitem"});
}

// Elements whose content is text up to their own end tag.
bool isRawText(std::string_view n) {
    return isOneOf(n, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "noscript"});
}

// Start tags that end an open paragraph.
bool closesParagraph(std::string_view n) {
    return isOneOf(n, {"address", "article", "aside",    "blockquote", "center", "details", "dialog",    "dir",
                       "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "form",      "h1",
                       "h2",      "h3",      "h4",       "h5",         "h6",     "header",  "hgroup",    "hr",
                       "main",    "menu",    "nav",      "ol",         "p",      "pre",     "section",   "summary",
                       "table",   "ul",      "li",       "dd",         "dt",     "listing", "plaintext", "xmp"});
}

// Elements a search for an open element to end does not look past.
bool isScopeBoundary(std::string_view n) {
    return isOneOf(n, {"applet", "caption", "table", "td", "th", "marquee", "object", "template", "button"});
}

bool isHeading(std::string_view n) { return n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6'; }

// A span attribute's value as the layout reads it (leading digits), held to [1, limit].
int spanOf(std::string_view v, int limit) {
    // With a limit of 1000, " 12px" gives 12, "0" gives 1, and "abc" or "-3" gives 1 because no
    // digit leads.
    std::size_t i = 0;
    while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i]))) ++i;
    long long n = 0;
    bool any = false;
    for (; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i) {
        any = true;
        // Holding the number at limit + 1 keeps a long run of digits from overflowing, while it
        // still counts as too large: with a limit of 1000, "99999" goes 9, 99, 999, 1001, 1001 and
        // is then clamped to 1000.
        n = std::min<long long>(n * 10 + (v[i] - '0'), limit + 1LL);
    }
    return any ? int(std::clamp<long long>(n, 1, limit)) : 1;
}

// The grid is a full rectangle, including cells the page does not write out. Two rows of three
// columns with a rowspan of 5 in the second row reach down to row 6, so cells() gives 6 * 3 = 18.
struct Table {
    std::size_t rows = 0, columns = 0, spannedRows = 0, rowColumns = 0;
    std::size_t cells() const { return std::max(rows, spannedRows) * columns; }
};

struct Open {
    std::string name;
    int table = -1; // index into the scanner's tables for a table element
};

// Good for one run: run() moves the result out at its end. The text is held as a view and has to
// outlive the scanner.
class Scanner {
public:
    Scanner(std::string_view html, int depthLimit) : s_(html), limit_(depthLimit) {
        out_.depth = 2; // html and body
    }

    PageScan run() {
        // `copied` is how far the page has been written to `clamped`; text between it and the next
        // changed span is copied when that span is met.
        std::size_t i = 0, copied = 0;
        bool inWord = false, inSpace = false;
        // Stops once the depth is over the limit, which leaves the other counts partial. A caller
        // has to look at the depth first.
        while (i < s_.size() && out_.depth <= limit_) {
            const char c = s_[i];
            // A '<' that opens neither markup nor a tag falls through to the text below: "a < b"
            // makes five boxes, three words and two spaces.
            if (c == '<' && i + 1 < s_.size()) {
                const char d = s_[i + 1];
                if (d == '!' || d == '?') {
                    // The word state is left alone, so a comment inside a word does not split it:
                    // "ab<!-- x -->cd" is one box.
                    i = skipMarkup(i);
                    continue;
                }
                if (d == '/' && i + 2 < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i + 2]))) {
                    std::size_t at = i + 2;
                    const std::string name = readName(at);
                    i = skipTag(at).first;
                    endTag(name);
                    inWord = inSpace = false;
                    continue;
                }
                if (std::isalpha(static_cast<unsigned char>(d))) {
                    std::size_t at = i + 1;
                    const std::string name = readName(at);
                    // Has to run before startTag(), which reads the spans that skipTag() leaves in
                    // lastColspan_ and lastRowspan_.
                    const auto [end, selfClosing] = skipTag(at, &name, &copied);
                    i = end;
                    startTag(name, selfClosing);
                    inWord = inSpace = false;
                    if (isRawText(name)) {
                        // The content makes no text boxes. The scan resumes at the "</" of the end
                        // tag, so that the main loop closes the element in the usual way.
                        const std::size_t end = skipRawText(i, name);
                        if (name == "style") out_.styleRules += styleRulesOf(s_.substr(i, end - i));
                        i = end;
                    } else if (name == "plaintext") i = s_.size();
                    continue;
                }
            }
            // Text: a box per word and per run of spaces.
            const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
            // Counts at the start of a run: "two  words" gives a word, one run of spaces and a
            // word, three boxes.
            if (space ? !inSpace : !inWord) ++out_.textBoxes;
            inSpace = space;
            inWord = !space;
            ++i;
        }
        while (!open_.empty()) pop();
        // Without a changed span `clamped` stays empty, which tells the caller to keep its own
        // text. Otherwise the rest of the page after the last change completes the copy.
        if (!out_.clamped.empty()) out_.clamped.append(s_.substr(copied));
        return std::move(out_);
    }

private:
    std::string_view s_;
    int limit_;
    PageScan out_;
    std::vector<Open> open_;
    std::vector<Table> tables_;
    int foreign_ = 0; // open svg and math elements (their "/>" ends an element)

    void deepen() {
        // The parser's html and body elements hold everything the page opens.
        out_.depth = std::max(out_.depth, int(open_.size()) + 2);
    }

    void push(const std::string& name) {
        Open o{name};
        if (name == "table") {
            // An index rather than a pointer, because tables_ may move its contents when a nested
            // table is added.
            o.table = int(tables_.size());
            tables_.emplace_back();
        }
        if (name == "svg" || name == "math") ++foreign_;
        open_.push_back(std::move(o));
        ++out_.elements;
        deepen();
    }

    void pop() {
        const Open& o = open_.back();
        // Added on closing, since later rows and spans can still enlarge the grid. run() pops
        // whatever is left open at the end, so tables without an end tag count too.
        if (o.table >= 0) out_.tableCells += tables_[std::size_t(o.table)].cells();
        if (o.name == "svg" || o.name == "math") --foreign_;
        open_.pop_back();
    }

    // Pops up to and including the innermost open `name` found before a boundary; false when
    // there is none.
    template <class Stop>
    bool popThrough(std::string_view name, Stop stop) {
        for (std::size_t k = open_.size(); k-- > 0;) {
            // The name is compared before the boundary, so a boundary element can still be closed
            // by its own name: "table" ends a table although it also stops other searches.
            if (open_[k].name == name) {
                while (open_.size() > k) pop();
                return true;
            }
            if (stop(open_[k].name)) return false;
        }
        return false;
    }

    // The innermost open table. The pointer holds until push() adds another table.
    Table* currentTable() {
        for (std::size_t k = open_.size(); k-- > 0;)
            if (open_[k].table >= 0) return &tables_[std::size_t(open_[k].table)];
        return nullptr;
    }
    bool topIs(std::initializer_list<std::string_view> names) const {
        return !open_.empty() && isOneOf(open_.back().name, names);
    }

    // First closes what the new tag implicitly ends, then opens what it implies, then counts the
    // element itself. The order matters, as the depth is taken from the stack as it stands at each
    // push.
    void startTag(const std::string& name, bool selfClosing) {
        // Not put on the stack: the starting depth of 2 already stands for html and body.
        if (isOneOf(name, {"html", "head", "body"})) return;
        if (closesParagraph(name)) popThrough("p", isScopeBoundary);
        if (isHeading(name) && !open_.empty() && isHeading(open_.back().name)) pop();
        // Stopping at the list keeps an item of a nested list from ending the outer item that
        // holds it.
        if (name == "li")
            popThrough("li", [](std::string_view n) { return n == "ul" || n == "ol" || isScopeBoundary(n); });
        if (name == "dd" || name == "dt") {
            auto stop = [](std::string_view n) { return n == "dl" || isScopeBoundary(n); };
            if (!popThrough("dd", stop)) popThrough("dt", stop);
        }
        if (name == "option" && topIs({"option"})) pop();
        if (name == "optgroup") {
            if (topIs({"option"})) pop();
            if (topIs({"optgroup"})) pop();
        }
        if (isOneOf(name, {"a", "nobr", "button"})) popThrough(name, isScopeBoundary);
        // Looked up after the closings above, so that it is the table the new tag really lands in.
        // The implied tbody and tr pushed below add no table, so the pointer stays good.
        Table* table = currentTable();
        if (table && isOneOf(name, {"tr", "td", "th", "tbody", "thead", "tfoot", "caption", "colgroup"})) {
            // Rows and cells end the open row or cell of their table; the parser puts rows in a body.
            if (name == "td" || name == "th") {
                // The search ends at the row, so a cell in a nested table does not close the outer
                // cell around that table.
                if (!popThrough("td", [](std::string_view n) { return n == "tr" || n == "table"; }))
                    popThrough("th", [](std::string_view n) { return n == "tr" || n == "table"; });
            } else {
                // With table, tbody, tr and td open, a new tr pops td and tr and stops at tbody,
                // while a new tbody pops that too and stops at the table.
                while (!open_.empty() && open_.back().name != "table" &&
                       isOneOf(open_.back().name, {"tr", "td", "th", "tbody", "thead", "tfoot"}) &&
                       !(name == "tr" && isOneOf(open_.back().name, {"tbody", "thead", "tfoot"})))
                    pop();
            }
            // Implied elements count like written ones: "<table><td>" ends up as table, tbody, tr
            // and td, four elements at depth 6 with html and body.
            if ((name == "tr" || name == "td" || name == "th") && topIs({"table"})) push("tbody");
            if ((name == "td" || name == "th") && !topIs({"tr"})) {
                push("tr");
                newRow(*table);
            }
            if (name == "tr") newRow(*table);
            if (name == "td" || name == "th") cell(*table);
        }
        // Outside svg and math a "/>" closes nothing, so "<div/>" opens a div that holds what
        // follows.
        if (isVoid(name) || (selfClosing && foreign_ > 0)) {
            ++out_.elements;
            // One more than deepen() adds, because the element sits a level below the stack's top
            // without being pushed.
            out_.depth = std::max(out_.depth, int(open_.size()) + 3);
            return;
        }
        push(name);
    }

    void newRow(Table& t) {
        ++t.rows;
        t.rowColumns = 0;
    }
    void cell(Table& t) {
        // Columns add up over a row and the widest row sets the grid: cells with colspans 2 and 3
        // make a row of 5 columns.
        t.rowColumns += std::size_t(lastColspan_);
        t.columns = std::max(t.columns, t.rowColumns);
        // The row count is at least 1 here, since startTag() counts a row before the cells in it;
        // the subtraction cannot wrap.
        t.spannedRows = std::max(t.spannedRows, t.rows - 1 + std::size_t(lastRowspan_));
    }

    // An end tag closes its element and every one opened after it; one with no element of its
    // name open (before a table or cell boundary) is ignored.
    void endTag(const std::string& name) {
        if (isOneOf(name, {"html", "head", "body", "br"})) return;
        popThrough(name, isScopeBoundary);
    }

    // Leaves `at` just past the name. The name is lowered, which the comparisons with lower-case
    // lists rely on.
    std::string readName(std::size_t& at) const {
        std::string name;
        while (at < s_.size()) {
            const unsigned char ch = static_cast<unsigned char>(s_[at]);
            if (std::isspace(ch) || ch == '/' || ch == '>') break;
            name += char(std::tolower(ch));
            ++at;
        }
        return name;
    }

    // Skips a comment, doctype or processing instruction from its '<'.
    std::size_t skipMarkup(std::size_t i) const {
        if (s_.compare(i, 4, "<!--") == 0) {
            const std::size_t end = s_.find("-->", i + 4);
            // Markup without an end takes the rest of the page with it.
            return end == std::string_view::npos ? s_.size() : end + 3;
        }
        const std::size_t end = s_.find('>', i);
        return end == std::string_view::npos ? s_.size() : end + 1;
    }

    std::size_t skipRawText(std::size_t i, const std::string& name) const {
        for (std::size_t at = s_.find("</", i); at != std::string_view::npos; at = s_.find("</", at + 2)) {
            std::size_t k = 0;
            while (k < name.size() && at + 2 + k < s_.size() &&
                   std::tolower(static_cast<unsigned char>(s_[at + 2 + k])) == name[k])
                ++k;
            // Gives the position of the "</" itself, or the end of the page when no end tag
            // follows.
            if (k == name.size()) return at;
        }
        return s_.size();
    }

    // Skips a tag's attributes to just past its '>' (quotes respected); tells whether it ends in
    // "/>". For a table cell it reads the spans, and copies the page up to a span it must change.
    std::pair<std::size_t, bool> skipTag(std::size_t at, const std::string* name = nullptr,
                                         std::size_t* copied = nullptr) {
        const bool cellTag = name && (*name == "td" || *name == "th");
        // Reset for each tag, so that a cell without spans does not inherit those of the cell
        // before it.
        lastColspan_ = lastRowspan_ = 1;
        bool selfClosing = false;
        while (at < s_.size() && s_[at] != '>') {
            const unsigned char ch = static_cast<unsigned char>(s_[at]);
            if (std::isspace(ch)) {
                ++at;
                continue;
            }
            if (ch == '/') {
                selfClosing = true;
                ++at;
                continue;
            }
            // A slash followed by another attribute does not end the element; just one that comes
            // last before the '>' counts.
            selfClosing = false;
            std::string attr;
            while (at < s_.size() && !std::isspace(static_cast<unsigned char>(s_[at])) && s_[at] != '=' &&
                   s_[at] != '>' && (s_[at] != '/' || attr.empty())) {
                attr += char(std::tolower(static_cast<unsigned char>(s_[at])));
                ++at;
            }
            while (at < s_.size() && std::isspace(static_cast<unsigned char>(s_[at]))) ++at;
            if (at >= s_.size() || s_[at] != '=') continue;
            ++at;
            while (at < s_.size() && std::isspace(static_cast<unsigned char>(s_[at]))) ++at;
            std::size_t valueStart = at, valueEnd = at;
            if (at < s_.size() && (s_[at] == '"' || s_[at] == '\'')) {
                const char q = s_[at];
                valueStart = at + 1;
                const std::size_t close = s_.find(q, valueStart);
                // A value whose quote is not closed runs to the end of the page.
                valueEnd = close == std::string_view::npos ? s_.size() : close;
                at = std::min(s_.size(), valueEnd + 1);
            } else {
                while (at < s_.size() && !std::isspace(static_cast<unsigned char>(s_[at])) && s_[at] != '>') ++at;
                // An unquoted value ends at a space or '>', so a slash belongs to it: "<a
                // href=x/>" is not self-closing.
                valueEnd = at;
            }
            if (!cellTag || (attr != "colspan" && attr != "rowspan")) continue;
            const std::string_view value = s_.substr(valueStart, valueEnd - valueStart);
            const int limit = attr == "colspan" ? kMaxColspan : kMaxRowspan;
            const int span = spanOf(value, limit);
            (attr == "colspan" ? lastColspan_ : lastRowspan_) = span;
            // The text is compared, not the number: "3" stays as it is, while "03", "3px" and an
            // empty value are rewritten as the number read from them.
            if (value == std::to_string(span) || !copied) continue;
            // The layout would read another number: write the one it is held to.
            out_.clamped.append(s_.substr(*copied, valueStart - *copied));
            // Just the value is replaced. The copy has run up to its start, opening quote
            // included, and goes on from its end, so the page's own quotes stay around the new
            // number.
            out_.clamped += std::to_string(span);
            *copied = valueEnd;
        }
        // Held to the page's size, since a tag cut off by the end of the page has no '>' to step
        // over.
        return {std::min(s_.size(), at + 1), selfClosing};
    }

    int lastColspan_ = 1, lastRowspan_ = 1;
};

} // namespace

PageScan scanPage(std::string_view html, int depthLimit) { return Scanner(html, depthLimit).run(); }

// An estimate from opening braces: "a{} @media x{b{}}" counts 3, the @media block included.
std::size_t styleRulesOf(std::string_view css) { return std::size_t(std::count(css.begin(), css.end(), '{')); }

} // namespace plat::web
