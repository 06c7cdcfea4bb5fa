/*
 * Switches a hidden version line on and off. Presses inside the attached container are reduced to
 * a hotspot name and handed to taps_, which calls back into showBottomHotspots and
 * compareShowVersion. The mode is kept in globalSettings, while the choice between switching on
 * and off is made by looking for the line among the owner's children. Presses are listened for
 * only between init, which attaches a container, and reset or destroy.
 */
#include "app/menus/showversionInfoFromScroller.h"

#include <algorithm>
#include <cctype>

#include "app/common/onlineSettings.h"
#include "app/common/globalSettings.h"
#include "platform/timeline/Container.h"
#include "platform/timeline/DisplayEvent.h"
#include "platform/timeline/TextField.h"

namespace quorbit {

namespace {
std::string number(double v) { return settingConversion::numberText(v); }
} // namespace

// cleanup runs first because the owner can still hold an "infoBox" from an earlier instance; it is
// found by name although infoBox_ is empty here. A saved mode is restored through
// compareShowVersionOn directly, so a start does not save the settings.
showversionInfoFromScroller::showversionInfoFromScroller(plat::EventLoop& loop, plat::timeline::DisplayEnv& env,
                                                         plat::timeline::Container& owner, hooks h)
    : env_(env), owner_(owner), hooks_(std::move(h)),
      taps_(
          loop, [this](bool underWay) { showBottomHotspots(underWay); }, [this] { compareShowVersion(strToShow); }) {
    cleanup();
    if (globalSettings::b_showVersionInfo) compareShowVersionOn();
}

showversionInfoFromScroller::~showversionInfoFromScroller() { destroy(); }

void showversionInfoFromScroller::init(plat::timeline::Container*,
                                       std::shared_ptr<plat::timeline::Container> container) {
    // The old container must lose its listener before container_ is replaced, since listen works
    // on the current one alone.
    listen(false);
    container_ = std::move(container);
    showBottomHotspots(false);
    listen(true);
}

void showversionInfoFromScroller::reset() {
    listen(false);
    container_.reset();
}

void showversionInfoFromScroller::listen(bool on) {
    if (!container_) return;
    container_->removeListener(plat::timeline::PointerType::Press, this);
    if (on)
        container_->addListener(plat::timeline::PointerType::Press, this,
                                [this](plat::timeline::DisplayEvent& e) { checkClickOn(container_.get(), e); });
}

void showversionInfoFromScroller::showBottomHotspots(bool underWay) {
    if (!container_) return;
    if (auto a = container_->childByName("item1")) a->setVisible(!underWay);
    for (const char* n : {"item2", "item3"})
        if (auto b = container_->childByName(n)) b->setVisible(underWay);
}

void showversionInfoFromScroller::checkClickOn(plat::timeline::Container*, plat::timeline::DisplayEvent& e) {
    // The hotspot pressed: the direct child of the container at or above the target.
    std::string name;
    // A press on a label inside item2 starts at the label, climbs to item2, whose parent is the
    // container, and yields "item2". A press on the container itself yields an empty name.
    for (plat::timeline::DisplayObject* o = e.target; o; o = o->parent()) {
        if (o->parent() == container_.get()) {
            name = o->name();
            break;
        }
    }
    if (taps_.press(name)) e.stopPropagation();
}

void showversionInfoFromScroller::compareShowVersion(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Only the input is folded, so strToShow has to stay in lower case to match. A text that
    // differs takes the line down and leaves the mode flag and the server alone.
    if (lower == strToShow) {
        if (lineShown()) {
            cleanup();
            globalSettings::b_showVersionInfo = false;
            useVersionInfoServer(false);
            globalSettings::maxLevel = 1;
            globalSettings::gameLevel = 1;
        } else {
            compareShowVersionOn();
        }
    } else {
        cleanup();
    }
    if (hooks_.saveData) hooks_.saveData();
}

// Adds a line without looking for an existing one: both callers make sure first that none is
// there.
void showversionInfoFromScroller::compareShowVersionOn() {
    useVersionInfoServer(true);
    globalSettings::b_showVersionInfo = true;
    plat::timeline::TextDef def;
    def.text = versionLine();
    def.format.bold = true;
    def.format.size = 15;
    def.multiline = true;
    def.autoSize = true;
    infoBox_ = std::make_shared<plat::timeline::TextField>(env_, def);
    infoBox_->setName("infoBox");
    infoBox_->setMouseEnabled(false);
    const double stageWidth = hooks_.stageWidth ? hooks_.stageWidth() : 480;
    infoBox_->setPosition(stageWidth - infoBox_->width(), 0);
    owner_.addChild(infoBox_);
}

std::string showversionInfoFromScroller::versionLine() {
    return "V" + globalSettings::sversion + ":" + globalSettings::Development_build +
           " CrossCell:" + number(globalSettings::adUpdated) + " PlayTips:" + number(globalSettings::playTipsUpdated) +
           " Content:" + number(globalSettings::videosVersion) + " Language:" + globalSettings::Language;
}

bool showversionInfoFromScroller::lineShown() const { return owner_.childByName("infoBox") != nullptr; }

void showversionInfoFromScroller::cleanup() {
    if (auto line = owner_.childByName("infoBox")) owner_.removeChild(line.get());
    infoBox_.reset();
}

void showversionInfoFromScroller::destroy() {
    taps_.destroy();
    reset();
    cleanup();
}

} // namespace quorbit
