#pragma once
// Address rules of the web view: resolving links against the page's address, the schemes that
// load, and same-page fragments.
#include <string>
#include <string_view>

namespace plat::web {

// The location of a page shown from an HTML text.
inline constexpr std::string_view kBlankPage = "about:blank";

// `reference` resolved against `base` (RFC 3986); `reference` as it is when it has a scheme of its
// own, or when `base` is empty.
std::string resolveAddress(const std::string& base, const std::string& reference);

// http or https (any case) with a host: the only addresses the view loads.
bool isLoadable(std::string_view url);

// The address without its "#fragment" part.
std::string_view withoutFragment(std::string_view url);
// The text after the first "#" ("" when there is none).
std::string_view fragmentOf(std::string_view url);

// True when `target` only moves within the page at `current`: the same address up to the
// fragment, and `target` names a fragment. "https://a.example/p#top" from "https://a.example/p"
// is; "https://b.example/#top" is not, whatever the page.
bool isSameDocumentFragment(std::string_view current, std::string_view target);

} // namespace plat::web
