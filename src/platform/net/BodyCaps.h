#pragma once
// The most bytes the program takes of each kind of body it fetches. The transport enforces the
// cap of each request while the bytes arrive (HttpRequest::maxBytes): a body that announces more,
// or sends more, stops there and ends in onError; nothing of it is kept. The values are several
// times the largest file of each kind the program ships (docs/online.md has the table); tests
// set small ones.
#include <cstdint>

namespace plat {

struct BodyCaps {
    static constexpr std::uint64_t KiB = 1024;
    static constexpr std::uint64_t MiB = 1024 * KiB;

    std::uint64_t manifest = 1 * MiB; // the content update's file list
    std::uint64_t alertsFile = 1 * MiB; // the alert texts, when the update lists them
    std::uint64_t infoPages = 1 * MiB; // the parents' information pages
    std::uint64_t adsFile = 1 * MiB; // the cross-sell ads list
    std::uint64_t adPicture = 4 * MiB; // one picture of an ad
    std::uint64_t partnerAnswer = 64 * KiB; // the partner service's answer
    std::uint64_t webPage = 4 * MiB; // the text of a page in the web view
    std::uint64_t webStyleSheet = 1 * MiB; // one style sheet of a page
    std::uint64_t webPicture = 8 * MiB; // one picture of a page
    std::uint64_t contentFile = 32 * MiB; // any file the update lists (also at most its announced size)
};

} // namespace plat
