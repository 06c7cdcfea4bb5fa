#pragma once
// What the menu screens are handed besides the shell's static services (settings record, screen
// cover, analytics hook, alert manager, sound effects, idle timer): the loaded-screen services,
// the timeline stage they show on, the system's link opener and the local calendar month. Not
// owned; it must outlive every screen made with it.
#include <functional>
#include <string>

#include "app/shell/scrdocLoader/scrdocServices.h"

namespace plat {
class UrlOpener;
class WebViewFactory;
class FramePump;
class EventLoop;
} // namespace plat
namespace plat::timeline {
class Stage;
}

namespace quorbit {

struct onlineServices;

// A local calendar month: month 0 (January) to 11, and the four-digit year.
struct calendarMonth {
    int month = 0;
    int year = 1970;
};

struct menuServices {
    scrdocServices& screens;
    plat::timeline::Stage& stage;
    // The system's link opener; null: links are traced and not opened.
    plat::UrlOpener* urls = nullptr;
    // Today's local month (the age step); unset: January 1970.
    std::function<calendarMonth()> today;
    // The shell's rebuild of the menus for a new language (a label command of the main menu).
    std::function<void()> reloadForLanguage;
    // The online services (the web view's connection probe); null: pages that fail to load get
    // the connection alert at once.
    onlineServices* online = nullptr;
    // Makes the in-app web views; null: no page is shown (a traced no-op).
    plat::WebViewFactory* webViews = nullptr;

    plat::EventLoop& loop() const;
    plat::FramePump& frames() const;
    double random() const;
    void trace(const std::string& line) const;
    // Hands an address to the system; false (with a trace) when it was not handed on.
    bool openLink(const std::string& url) const;
    calendarMonth currentMonth() const { return today ? today() : calendarMonth{}; }
};

} // namespace quorbit
