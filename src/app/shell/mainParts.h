#pragma once
// The parts of the shell object that only its own sources see.
#include <memory>
#include <string>

#include "app/audio/fadeClock.h"
#include "app/shell/Tallyhub/trackUsageApps.h"
#include "app/shell/cornerButtons.h"
#include "app/shell/displayPreloadImage.h"
#include "app/shell/main.h"
#include "platform/Services.h"
#include "platform/runtime/Runtime.h"

namespace quorbit {

struct main::impl {
    explicit impl(shellContext& ctx) : fades(ctx.services.runtime->loop()) {}
    runtimeFadeClock fades;
    std::unique_ptr<trackUsageApps> tracker;
    std::unique_ptr<exitAnimationForAndroid> exitDialog;
    std::unique_ptr<displayPreloadImage> cover;
    // The cached texts of the information-pages file and of the cross-sell ads, kept in the
    // settings record (their loaders are not part of this build yet).
    std::string playTipsText;
    std::string adXmlText;
    bool crossSellsLoaded = false;
};

} // namespace quorbit
