/*
 * Maps a language code to a content label and number, and decides from the saved and new languages
 * whether to reset and report the language.
 */
#include "app/shell/contentLanguage.h"

namespace quorbit {

contentLanguage contentLanguage::fromPrefix(std::string_view twoLetters) {
    if (twoLetters == "pt") return {"bpo", 2};
    if (twoLetters == "fr") return {"fr", 3};
    if (twoLetters == "es") return {"laam", 4};
    return {"us", 1}; // "en" and every language without content of its own
}

contentLanguage contentLanguage::fromDevice(const std::vector<std::string>& preferred) {
    if (preferred.empty()) return fromPrefix("");
    // Only the first preference counts, cut to two characters: "pt-BR" becomes "pt" and gives
    // "bpo", 2.
    return fromPrefix(std::string_view(preferred.front()).substr(0, 2));
}

languageRule::outcome languageRule::decide(const input& in) {
    outcome out;
    out.Language = in.newLanguage;
    out.LanguageDownloaded = in.LanguageDownloaded;
    // An empty LanguageDownloaded cannot raise reset below, so the marker stands in for it when
    // the language has changed.
    if (out.LanguageDownloaded.empty() && in.previousLanguage != in.newLanguage) out.LanguageDownloaded = kChangeMarker;
    if (!out.LanguageDownloaded.empty() && out.LanguageDownloaded != out.Language) {
        out.reset = true;
        out.sendLanguageEvent = true;
    } else if (in.b_showUSLanguage) {
        // Only Language is replaced; LanguageDownloaded may still say "fr".
        out.Language = "us";
    }
    if (in.b_firstTimeStarted) out.sendLanguageEvent = true;
    return out;
}

} // namespace quorbit
