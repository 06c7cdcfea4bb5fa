#pragma once
// STAND-IN until the main menu's link panel, its full-screen web view and the cross-sell ads are
// built. It keeps the panel's calls as the first screen of the main menu makes them, so the real
// panel replaces this file without a change to the screens.
//
// What the stand-in does: the panel clip ("thewebComponent") stays hidden (cross-sells are
// off); showWebLink shows the parental gate (unless the caller waived it) and, on a right answer,
// hands the address to the system's link opener instead of an in-app web view. No page ever
// shows, so the back key is never taken.
#include <memory>
#include <string>

#include "app/menus/babygate.h"

namespace plat::timeline {
class Clip;
class DisplayObject;
} // namespace plat::timeline

namespace quorbit {

struct menuServices;
class gbutton;
class ipadInfo;

// What a caller of the web view is told: the page shows (setVisible(false)) and it has closed
// (linkDone()).
class webViewOwner {
public:
    virtual ~webViewOwner() = default;
    virtual void setVisible(bool shown) = 0;
    virtual void linkDone() = 0;
};

class crossCellMenu final : public babygateCallback {
public:
    crossCellMenu(menuServices& services, std::shared_ptr<plat::timeline::Clip> panel, babygate* gate,
                  ipadInfo* pages, std::shared_ptr<plat::timeline::DisplayObject> retShelf,
                  std::shared_ptr<plat::timeline::DisplayObject> borderOverlay, gbutton* infoButton);
    ~crossCellMenu() override;
    crossCellMenu(const crossCellMenu&) = delete;
    crossCellMenu& operator=(const crossCellMenu&) = delete;

    void showWebLink(const std::string& link, ipadInfo* pages = nullptr, bool noGate = false,
                     webViewOwner* owner = nullptr);
    void showBorderAndButtons(bool show = true);
    void addEvents(bool arm);
    bool goBackForAndroid();
    void destroy();

    void onGateClose(int result) override;

    // The address waiting for the gate's answer ("" when none).
    const std::string& pendingLink() const { return pending_; }

private:
    menuServices& services_;
    std::shared_ptr<plat::timeline::Clip> panel_;
    babygate* gate_;
    std::string pending_;
    bool destroyed_ = false;
};

} // namespace quorbit
