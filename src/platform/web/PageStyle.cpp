/*
 * Supplies the default stylesheet as one CSS text built into the program, so getting it reads no
 * file and has no failure case. The whole sheet is a single raw string literal, and a change to an
 * element's default look is an edit to that text.
 */
#include "platform/web/PageStyle.h"

namespace plat::web {

// Returns a pointer to static storage: it stays valid for the whole run and must not be freed. The
// text ends at the first )css" sequence, so no rule may contain that. Between selectors of equal
// specificity the later rule wins, so order matters, while longer list selectors win wherever they
// stand: a ul inside a ul gets circle and zero vertical margins over the plain ul rule. Em margins
// follow the element's own font size: an h1 directly in the 16px body is 32px, with margins of
// 0.67 * 32 = 21.44px. Cells get their middle alignment by inheriting through tr from the row
// group.
const char* defaultStyleSheet() {
    return R"css(
html { display: block; background-color: #ffffff; color: #000000; }
head, style, script, link, meta, title, template, noscript, base { display: none; }
body { display: block; margin: 8px; font-family: sans; font-size: 16px; line-height: 1.3; }
address, article, aside, blockquote, center, dd, details, dialog, dir, div, dl, dt,
fieldset, figcaption, figure, footer, form, header, hgroup, hr, legend, main, menu, nav,
ol, p, pre, section, summary, ul { display: block; }
p, dl, multicol, figure, blockquote { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
center { text-align: center; }
address, cite, dfn, em, i, var { font-style: italic; }
b, strong, th { font-weight: bold; }
h1, h2, h3, h4, h5, h6 { display: block; font-weight: bold; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; }
h4 { font-size: 1em; margin-top: 1.33em; margin-bottom: 1.33em; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; margin-top: 1em; margin-bottom: 1em; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
a:link, a:visited, a[href] { color: #0645ad; text-decoration: underline; cursor: pointer; }
hr { border: 1px inset #888888; margin-top: 0.5em; margin-bottom: 0.5em; }
br { display: block; }
img { display: inline-block; }
ul, ol, menu, dir { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ol ol ul, ol ul ul, ul ol ul, ul ul ul { list-style-type: square; }
ul ul, ul ol, ol ol, ol ul { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
dd { margin-left: 40px; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
)css";
}

} // namespace plat::web
