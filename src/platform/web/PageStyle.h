#pragma once
// The view's default stylesheet: how HTML elements look before a page's own styles (the usual
// user-agent rules: blocks, headings, lists, tables, links, form-less inline elements), with the
// packaged sans face at 16 px.
namespace plat::web {

const char* defaultStyleSheet();

} // namespace plat::web
