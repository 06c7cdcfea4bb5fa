#pragma once
// The parts of the shell object that only its own sources see.
#include <memory>
#include <string>
#include <vector>

#include "app/shell/Tallyhub/trackUsageApps.h"
#include "app/shell/cornerButtons.h"
#include "app/shell/displayPreloadImage.h"
#include "app/shell/main.h"
#include "platform/Services.h"
#include "platform/runtime/Runtime.h"

namespace quorbit {

struct main::impl {
    explicit impl(shellContext&) {}
    std::unique_ptr<trackUsageApps> tracker;
    std::unique_ptr<exitAnimationForAndroid> exitDialog;
    std::unique_ptr<homeButton> home;
    std::unique_ptr<backButton> back;
    std::unique_ptr<displayPreloadImage> cover;
    // Screens torn down from inside one of their own callbacks: destroyed at once, deleted on the
    // next loop turn.
    std::vector<std::unique_ptr<timelinemc>> retired;
    // The cached text of the cross-sell ads, kept in the settings record (the ads updater is never
    // built: cross-sells are switched off).
    std::string adXmlText;
    bool crossSellsLoaded = false;
};

} // namespace quorbit
