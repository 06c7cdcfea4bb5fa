#pragma once
// What the menu screens are handed: the loaded-screen services, the timeline stage they show on,
// the system's link opener, the local calendar month, and the shell's services (settings record,
// screen cover, analytics hook, alert manager, sound effects, idle timer) through menuShell. Not
// owned; it must outlive every screen made with it.
#include <functional>
#include <optional>
#include <string>

#include "app/common/scrdocLoader/scrdocServices.h"

namespace plat {
class UrlOpener;
class WebViewFactory;
class FramePump;
class EventLoop;
} // namespace plat
namespace plat::timeline {
class Stage;
class BitmapData;
class Clip;
} // namespace plat::timeline

namespace quorbit {

struct onlineServices;
class alertManager;
class trackUsageApps;
class playtipsloader;
class updatingCrossSells;
class showversionInfoFromScroller;

// The shell `main` as the menu screens reach it: its static services and operations. The shell
// answers from its statics (mainMenuShell); every service may be absent (null).
class menuShell {
public:
    virtual ~menuShell() = default;
    // The screen cover: a snapshot of the app display (show), or away (false).
    virtual void showScreenShot(bool show) = 0;
    // Paints a picture into the cover that is up (nothing without one).
    virtual void paintOnCover(const plat::timeline::BitmapData* bitmap, double x, double y) = 0;
    virtual void saveData() = 0;
    virtual void playSfx(const std::optional<std::string>& label) = 0;
    virtual void startTimeoutFromMenus() = 0;
    virtual alertManager* myAlert() = 0;
    virtual trackUsageApps* TallyhubTracker() = 0;
    virtual playtipsloader* theplaytipsloader() = 0;
    virtual updatingCrossSells* theupdatingCrossSells() = 0;
    virtual showversionInfoFromScroller* theshowversionInfo() = 0;
    virtual bool b_isIPAD() = 0;
    virtual bool isLandscape() = 0;
};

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
    // The shell's services; null: none are present and the operations do nothing.
    menuShell* shellCalls = nullptr;

    plat::EventLoop& loop() const;
    plat::FramePump& frames() const;
    double random() const;
    void trace(const std::string& line) const;
    // Hands an address to the system; false (with a trace) when it was not handed on.
    bool openLink(const std::string& url) const;
    calendarMonth currentMonth() const { return today ? today() : calendarMonth{}; }
    menuShell& shell() const;
};

} // namespace quorbit
