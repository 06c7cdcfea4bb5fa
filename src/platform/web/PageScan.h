#pragma once
// One quick pass over a page text before the layout library sees it: how deep its elements nest
// as the HTML parser would build them, how many boxes and table cells its layout would make, and
// the text with every table span held to the limits HTML sets for it. The layout's time and
// memory grow with these figures (with the square of the depth), so a page is measured by them
// before any of that work starts; the pass itself takes time and memory linear in the text.
//
// The nesting follows the parser's rules where they change the depth: void elements, ends the
// parser implies (a new paragraph, list item, row or cell ends the one before), the body and
// table sections it inserts, and end tags that close every element opened after their own.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat::web {

struct PageScan {
    // The deepest nesting of elements, the root element counting 1.
    int depth = 0;
    // Elements, and the words and spaces of text between them (the layout makes a box of each).
    std::size_t elements = 0, textBoxes = 0;
    // Cells of the grids the page's tables make: per table its rows times its columns.
    std::size_t tableCells = 0;
    // Rules of the page's own style elements (each is matched against every element).
    std::size_t styleRules = 0;
    // The page with its spans held to colspan 1..1000 and rowspan 1..65534; empty when no span
    // had to change (the page itself is then laid out).
    std::string clamped;
};

inline constexpr int kMaxColspan = 1000;
inline constexpr int kMaxRowspan = 65534;

// Stops counting the depth once it passes `depthLimit` (the page is refused then anyway).
PageScan scanPage(std::string_view html, int depthLimit);
// The rules of a stylesheet, counted by their opening braces.
std::size_t styleRulesOf(std::string_view css);

} // namespace plat::web
