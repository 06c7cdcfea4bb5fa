#pragma once
// The hidden version-info mode: a tap sequence on the hotspots "item1", "item2", "item3" of an
// attached container (see versionInfoTaps) switches it. Switching on points the update server at
// the test server, sets b_showVersionInfo and shows the version line "infoBox" in the owner's
// top right corner; switching off removes the line, restores the production server and returns
// the progress to level 1. Every switch saves the settings record.
//
// A start with the mode saved on switches it on at construction (the line shows again).
// The hotspot press that is the pressed object's own or one of its ancestors' up to the
// container counts by that hotspot's name.
#include <functional>
#include <memory>
#include <string>

#include "app/menus/versionInfoTaps.h"

namespace plat::timeline {
class Container;
class DisplayEnv;
class TextField;
struct DisplayEvent;
} // namespace plat::timeline

namespace quorbit {

class showversionInfoFromScroller {
public:
    static constexpr const char* strToShow = "rold7096";

    struct hooks {
        std::function<double()> stageWidth;
        std::function<void()> saveData;
    };

    showversionInfoFromScroller(plat::EventLoop& loop, plat::timeline::DisplayEnv& env,
                                plat::timeline::Container& owner, hooks h);
    ~showversionInfoFromScroller();
    showversionInfoFromScroller(const showversionInfoFromScroller&) = delete;
    showversionInfoFromScroller& operator=(const showversionInfoFromScroller&) = delete;

    void init(plat::timeline::Container* root, std::shared_ptr<plat::timeline::Container> container = nullptr);
    void reset();
    void showBottomHotspots(bool underWay = false);
    void checkClickOn(plat::timeline::Container* clip, plat::timeline::DisplayEvent& e);
    void compareShowVersion(const std::string& text);
    void cleanup();
    void destroy();

    // The text of the version line (shortest decimal numbers).
    static std::string versionLine();
    bool lineShown() const;

private:
    void listen(bool on);
    void compareShowVersionOn();

    plat::timeline::DisplayEnv& env_;
    plat::timeline::Container& owner_;
    hooks hooks_;
    std::shared_ptr<plat::timeline::Container> container_;
    std::shared_ptr<plat::timeline::TextField> infoBox_;
    versionInfoTaps taps_;
};

} // namespace quorbit
