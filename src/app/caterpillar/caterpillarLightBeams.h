#pragma once
// The headlights: the screen darkens over 1 s, 1 s later a looping lights-out hum starts, the
// caterpillar may go on, and the light shows on its head with darkness all around, following the
// head every frame until the caterpillar next stops. The maze's tunnel images, drawn above the
// caterpillar, are tinted towards black with the darkness (by 0.6 x the fade's eased progress,
// the same curve as the darkness itself).
//
// Mended: reset() also stops the hum while it is still the effects channel's sound, so the hum
// ends with the light.
#include <functional>
#include <memory>
#include <string>

#include "app/caterpillar/fadeScreenwithShape.h"
#include "platform/audio/AudioEngine.h"
#include "platform/stage2d/ColorMatrixFilter.h"

namespace quorbit {

class caterpillarLightBeams : public fadeScreenwithShape {
public:
    using fadeScreenwithShape::fadeScreenwithShape;
    ~caterpillarLightBeams() override;

    // The sequence; `done` runs (once) when the caterpillar may go on.
    void turnOnHeadLights(std::function<void()> done);
    void renderFadeCallBackUpdate(plat::stage2d::Tween& tween);
    // Dark screen, then `done` with the animation name and its callback; no part of the game
    // uses it.
    void fadeOutScreenForDance(std::function<void(const std::string&, std::function<void()>)> done,
                               const std::string& animationName = "",
                               std::function<void()> animationCallback = nullptr);
    void fadeCompletedAtterDelay(const std::string& argument = "") override;
    void renderBeam() override;
    void reset() override;
    void destroy() override;

    std::function<void()> funcCallBack;
    bool b_isDance = false;
    std::string parameter;
    std::function<void()> parameter2;
    std::function<void(const std::string&, std::function<void()>)> danceCallBack;
    std::shared_ptr<plat::stage2d::ColorMatrixFilter> filterGreen;
    // The hum's channel while it may still play.
    plat::ChannelId humChannel = plat::kNoChannel;

private:
    void filterOffTunnels();
};

} // namespace quorbit
