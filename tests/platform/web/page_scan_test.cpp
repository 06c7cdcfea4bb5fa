// The quick look at a page before its layout: the nesting it finds is the HTML parser's (the
// parser itself is the reference here), its count of boxes and table cells, and the spans it
// holds to HTML's limits.
#include <gtest/gtest.h>

#include <gumbo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/web/PageLoad.h"
#include "platform/web/PageScan.h"

namespace {

using plat::web::scanPage;

// How deep the parser nests the page's elements (the root element counting 1).
int parsedDepth(const std::string& html) {
    GumboOptions options = kGumboDefaultOptions;
    // Gumbo then records no parse errors, which this test has no use for; the tree is built all
    // the same.
    options.max_errors = 0;
    GumboOutput* out = gumbo_parse_with_options(&options, html.data(), html.size());
    int deepest = 0;
    // The walk keeps its own stack of nodes with their depths instead of recursing. The order of
    // visits does not matter, since only the largest depth is kept.
    std::vector<std::pair<const GumboNode*, int>> open{{out->root, 1}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        // Text and comments are nodes of the tree as well, but they add no nesting.
        if (node->type != GUMBO_NODE_ELEMENT) continue;
        deepest = std::max(deepest, depth);
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            open.emplace_back(static_cast<const GumboNode*>(children.data[i]), depth + 1);
    }
    // The nodes belong to the output, so it is freed only after the walk, with the same options it
    // was made with.
    gumbo_destroy_output(&options, out);
    return deepest;
}

TEST(PageScan, FindsTheNestingTheParserBuilds) {
    // Many pages lean on tags the parser supplies or closes itself. "plain text" has depth 2
    // (html, body), "<p>a<p>b<p>c" has 3 because each p closes the one before, and
    // "<table><td>x</table>" has 6 because tbody and tr are added. Others hide tags in comments,
    // titles, scripts and quoted attributes, where they must not count.
    const std::vector<std::string> pages = {
        "plain text",
        "<div><div><span>x</span></div></div>",
        "<p>a<p>b<p>c",
        "<p><div>x</div>",
        "<ul><li>a<li>b<ul><li>c</ul></ul>",
        "<dl><dt>a<dd>b<dt>c</dl>",
        "<table><tr><td>a<td>b<tr><td>c</table>",
        "<table><td>x</table>",
        "<table><thead><tr><th>h<tbody><tr><td>x</table>",
        "<select><option>a<option>b</select>",
        "<a href=x>1<a href=y>2</a>",
        "<h1>a<h2>b</h2>",
        "<head><title><div><div></title></head><body><p>x",
        "<script><div><div><div></script><p>x",
        "<svg><g/><g/><g><circle/></g></svg>",
        "<br><br><img src=a><hr><input>",
        "<div></span></div><div>",
        "<!-- <div><div><div> --><p>x",
        "<!DOCTYPE html><html><body><div>x</div></body></html>",
        "<div class=\"a>b\"><div title='</div>'>x</div></div>",
        "<b><i><u>x</u></i></b>",
        "<div><div><div>unclosed",
    };
    for (const auto& page : pages) EXPECT_EQ(scanPage(page, 256).depth, parsedDepth(page)) << page;
    // Every unclosed tag counts; the look stops once past the limit.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<div>";
    EXPECT_GT(scanPage(deep, 256).depth, 256);
}

TEST(PageScan, CountsBoxesAndTableCellsAndHoldsSpansToTheirLimits) {
    const auto small = scanPage("<p>two words</p><style>p{color:red} b{}</style>", 256);
    // The html, head and body that a parser would add are not counted.
    EXPECT_EQ(small.elements, 2u); // p, style
    EXPECT_EQ(small.textBoxes, 3u); // "two", " ", "words"
    EXPECT_EQ(small.styleRules, 2u);
    EXPECT_TRUE(small.clamped.empty());
    struct row {
        std::string page;
        std::size_t cells;
        std::string clamped; // "" when the page stays as it is
    };
    // A table counts as rows times columns with spans included. In the second row, 3 + 1 columns
    // and 1 + 4 rows give 20; in the fourth, the held spans give 1000 + 1 + 1 columns and 65534
    // rows. Separate and nested tables add up, and a span on a div is neither counted nor changed.
    const row rows[] = {
        {"<table><tr><td>a<td>b<tr><td>c</table>", 4, ""},
        {"<table><tr><td colspan=3>a<td>b<tr><td rowspan=4>c</table>", 20, ""},
        {"<table><tr><td colspan=1000000 rowspan=65534>x</td></tr></table>", 65534000,
         "<table><tr><td colspan=1000 rowspan=65534>x</td></tr></table>"},
        {"<table><tr><td colspan='2000'>x<td rowspan=\"99999\">y<td colspan=0>z</table>", 65534 * 1002,
         "<table><tr><td colspan='1000'>x<td rowspan=\"65534\">y<td colspan=1>z</table>"},
        {"<table><tr><td>a</td></tr></table><table><tr><td>b<td>c</table>", 3, ""},
        {"<table><tr><td><table><tr><td>a<td>b</table></table>", 3, ""},
        {"<div colspan=99999>not a cell</div>", 0, ""},
    };
    for (const auto& r : rows) {
        const auto scan = scanPage(r.page, 256);
        EXPECT_EQ(scan.tableCells, r.cells) << r.page;
        EXPECT_EQ(scan.clamped, r.clamped) << r.page;
    }
}

TEST(PageScan, ThePageChecksRefuseWhatOneLayoutMayNotMakeAndHoldTheSpans) {
    plat::web::PageLimits limits;
    limits.layoutWork = 100;
    limits.tableCells = 50;
    limits.styleMatches = 20;
    std::string words;
    // Spaces count as boxes too, so 60 words make about 120, over the 100 allowed.
    for (int i = 0; i < 60; ++i) words += "w ";
    EXPECT_NE(plat::web::pageTextProblem(words, limits).find("more elements and words than one layout may take"),
              std::string::npos);
    EXPECT_EQ(plat::web::pageTextProblem("<b>x</b><b>y</b>", limits), "");
    // Five rules against five elements, the style element included, are 25 pairs, over the limit
    // of 20, while the page is well within the other limits.
    EXPECT_NE(plat::web::pageTextProblem("<style>a{}b{}c{}d{}e{}</style><p>x<p>y<p>z<p>w", limits).find("style rules"),
              std::string::npos);
    EXPECT_NE(plat::web::pageTextProblem("<table><tr><td colspan=60>x</table>", limits).find("more than 50 cells"),
              std::string::npos);
    std::string page = "<table><tr><td colspan=5000>x</table>";
    limits.tableCells = 1000;
    limits.layoutWork = 1000;
    // The page is rewritten in place. Its span is held to 1000 before the cells are judged: 5000
    // would be refused, while 1000 is exactly the limit and passes.
    EXPECT_EQ(plat::web::preparePage(page, limits), "");
    EXPECT_EQ(page, "<table><tr><td colspan=1000>x</table>");
}

} // namespace
