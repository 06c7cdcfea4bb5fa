/*
 * Sorts a followed address into app store, retail store or neither, and builds the address the
 * system opens for a store page. classify tests the app store prefix first, cuts the id out by
 * text search and passes it to isPackageId or isItemNumber. Only an id that passes fills target;
 * otherwise problem holds the reason and target stays empty.
 */
#include "app/online/storeLinks.h"

namespace quorbit {

namespace {
bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
} // namespace

bool storeLink::isPackageId(std::string_view id) {
    if (id.empty() || id.size() > 512) return false;
    // The first character must be a letter, so "1abc" and "&hl=fr" are refused although the loop
    // below would accept each of their characters.
    if (!((id[0] >= 'a' && id[0] <= 'z') || (id[0] >= 'A' && id[0] <= 'Z'))) return false;
    for (char c : id)
        if (!isAsciiAlnum(c) && c != '.' && c != '_' && c != '-' && c != '&' && c != '=') return false;
    return true;
}

bool storeLink::isItemNumber(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!isAsciiAlnum(c)) return false;
    return true;
}

storeLink storeLink::classify(std::string_view location, std::string_view appStorePrefix,
                              std::string_view retailPrefix) {
    storeLink out;
    // Every text starts with the empty prefix, so without the first test an unset store address
    // would claim all locations.
    if (!appStorePrefix.empty() && location.starts_with(appStorePrefix)) {
        out.store = kind::appStore;
        const std::size_t at = location.find("id=");
        if (at == std::string_view::npos) {
            out.problem = "no id= in the address";
            return out;
        }
        // When "id=" ends the address this is an empty view, which isPackageId refuses.
        const std::string_view id = location.substr(at + 3);
        if (!isPackageId(id)) {
            out.problem = "the app id is empty or has characters an app id cannot have";
            return out;
        }
        out.target = "market://details?id=" + std::string(id);
        return out;
    }
    if (!retailPrefix.empty() && location.starts_with(retailPrefix)) {
        out.store = kind::retailStore;
        const std::size_t dp = location.find("dp/");
        // npos is passed along instead of added to, since npos + 3 would wrap round to 2 and the
        // search would start there. One test below then covers a missing "dp/", a missing "/" and
        // an empty number. In "dp/B01/x" start is 3 and end is 6, which gives "B01".
        const std::size_t start = dp == std::string_view::npos ? dp : dp + 3;
        const std::size_t end = start == std::string_view::npos ? start : location.find('/', start);
        if (end == std::string_view::npos || end == start) {
            out.problem = "no item number between dp/ and the next /";
            return out;
        }
        const std::string_view id = location.substr(start, end - start);
        if (!isItemNumber(id)) {
            out.problem = "the item number has characters an item number cannot have";
            return out;
        }
        out.target = "amzn://apps/android?asin=" + std::string(id);
        return out;
    }
    return out;
}

} // namespace quorbit
