/*
 * Defines the shell's static pointers and flags, with helpers that work on them without a shell
 * object. The pointers start null, and a helper that needs one does nothing until it has been set.
 */
#include "app/shell/main.h"

#include "app/shell/qualityRule.h"
#include "app/shell/titleTimeout.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Stage.h"

namespace quorbit {

saveRetrieveDetails* main::thesaveRetrieveDetails = nullptr;
trackUsageApps* main::TallyhubTracker = nullptr;
alertManager* main::myAlert = nullptr;
playtipsloader* main::theplaytipsloader = nullptr;
updatingCrossSells* main::theupdatingCrossSells = nullptr;
displayPreloadImage* main::thedisplayPreloadImage = nullptr;
plat::timeline::Clip* main::sndEffects = nullptr;
titleTimeout* main::theidleTimeouts = nullptr;
showversionInfoFromScroller* main::theshowversionInfo = nullptr;
bool main::b_isIPAD = false;
bool main::b_lowSpecDevice = false;
bool main::isLandscape = false;
bool main::b_languageChanged = false;

void main::startTimeoutFromMenus(bool force) {
    if (!theidleTimeouts) return;
    // Once the timeout has expired, only a forced call starts it again: timedOut true with force
    // false changes nothing.
    if (force || !titleTimeout::timedOut) {
        titleTimeout::timedOut = false;
        theidleTimeouts->resetAndStartTimer();
    }
}

void main::playSfx(const std::optional<std::string>& label) {
    if (!sndEffects || !label || label->empty()) return;
    sndEffects->gotoAndPlay(*label);
}

void main::setQuality(bool high, plat::timeline::DisplayObject* clip, bool force) {
    // The stage is reached through the clip, so a null clip or one that is off the stage leaves
    // the quality alone.
    plat::timeline::Stage* stage = clip ? clip->stage() : nullptr;
    if (!stage) return;
    if (auto quality = qualityRule::forRequest(high, b_lowSpecDevice, force)) stage->setQuality(*quality);
}

} // namespace quorbit
