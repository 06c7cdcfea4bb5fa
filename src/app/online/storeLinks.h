#pragma once
// Which followed links are store pages, and what the system is asked to open for them.
//
// A location that begins (case-sensitively) with the store's web address of app pages is a store
// link: the web view does not show it. For the app store the app id is everything after the first
// "id=" (further parameters included: "com.example.game&hl=fr"); for the retail store it is the
// text between the first "dp/" and the next "/". The id is then checked against a strict character
// set (letters, digits and "._-" for a package name, with "&" and "=" between parameters; letters
// and digits only for an item number), so that nothing but an id reaches the system: a store link
// whose id is missing or has any other character opens nothing.
#include <optional>
#include <string>
#include <string_view>

namespace quorbit {

struct storeLink {
    enum class kind { notStore, appStore, retailStore };
    kind store = kind::notStore;
    // What the system is asked to open ("market://details?id=..." or "amzn://apps/android?asin=...");
    // empty for a store link from which no valid id can be read.
    std::string target;
    // Why a store link opens nothing (for the trace).
    std::string problem;

    bool isStore() const { return store != kind::notStore; }

    // `appStorePrefix` and `retailPrefix` are the two store web addresses (settings).
    static storeLink classify(std::string_view location, std::string_view appStorePrefix,
                              std::string_view retailPrefix);
    static bool isPackageId(std::string_view id);
    static bool isItemNumber(std::string_view id);
};

} // namespace quorbit
