#pragma once
// The content language taken from the device, and what a start does about a changed language.
//
// The device's first preferred language picks the content language code and its id:
// "en" -> "us" (1), "pt" -> "bpo" (2), "fr" -> "fr" (3), "es" -> "laam" (4), anything else -> "us" (1).
//
// The stored LanguageDownloaded names the language whose downloaded content is installed. "ppp"
// marks a language change whose content has not been installed yet: while it differs from the
// content language every start resets the downloaded content (see languageRule).
#include <string>
#include <string_view>
#include <vector>

namespace quorbit {

struct contentLanguage {
    std::string code; // "us", "bpo", "fr" or "laam"
    int id = 1; // 1 to 4, the analytics id of the language

    // From the device's preferred languages (first entry, first two characters; case kept as
    // the device gives it, as language tags are lower case).
    static contentLanguage fromDevice(const std::vector<std::string>& preferred);
    static contentLanguage fromPrefix(std::string_view twoLetters);
};

// What the start-up does with the language, given the record as loaded and the new language.
struct languageRule {
    struct input {
        std::string previousLanguage; // Language as loaded from the record
        std::string newLanguage; // from the device
        std::string LanguageDownloaded; // as loaded
        bool b_showUSLanguage = false;
        bool b_firstTimeStarted = false;
    };
    struct outcome {
        std::string Language; // the content language to use
        std::string LanguageDownloaded; // after the change marker
        // Reset the downloaded content: clear the cached texts, content version 1, launch count 0,
        // delete the storage "assets" folder, save.
        bool reset = false;
        bool sendLanguageEvent = false; // the "Language" analytics event is due
    };
    static outcome decide(const input& in);
    static constexpr const char* kChangeMarker = "ppp";
};

} // namespace quorbit
