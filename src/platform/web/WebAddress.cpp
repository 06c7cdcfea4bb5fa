/*
 * Resolves links through litehtml's URL type and splits addresses at the first "#". The split
 * results are views into the caller's text, so they last no longer than that text.
 */
#include "platform/web/WebAddress.h"

#include <litehtml/url.h>

#include "platform/net/HttpClient.h"

namespace plat::web {

std::string resolveAddress(const std::string& base, const std::string& reference) {
    const litehtml::url ref(reference);
    if (base.empty() || ref.has_scheme()) return reference;
    return litehtml::resolve(litehtml::url(base), ref).string();
}

bool isLoadable(std::string_view url) { return isWebUrl(url); }

std::string_view withoutFragment(std::string_view url) {
    const auto hash = url.find('#');
    return hash == std::string_view::npos ? url : url.substr(0, hash);
}

std::string_view fragmentOf(std::string_view url) {
    const auto hash = url.find('#');
    return hash == std::string_view::npos ? std::string_view{} : url.substr(hash + 1);
}

bool isSameDocumentFragment(std::string_view current, std::string_view target) {
    // Only the "#" is looked for: "p#" seen from "p" counts as a move within the page, though its
    // fragment is empty.
    if (target.find('#') == std::string_view::npos || current.empty()) return false;
    return withoutFragment(current) == withoutFragment(target);
}

} // namespace plat::web
