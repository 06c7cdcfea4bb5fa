/*
 * Runs the headlight sequence on top of the base class's fade, delay and beam. A request stores
 * its callback and starts the fade; when the base calls fadeCompletedAtterDelay, that either hands
 * over the dance arguments or starts the hum, calls the callback and shows the beam. The tunnel
 * images share one filter object, so a change to it reaches them together. Both reset() and
 * destroy() take that filter off and end the hum.
 */
#include "app/caterpillar/caterpillarLightBeams.h"

#include "app/audio/audioXML.h"
#include "app/caterpillar/mazeGame.h"
#include "app/caterpillar/caterpillarMaze.h"
#include "platform/stage2d/Image.h"

namespace quorbit {

using namespace plat::stage2d;

caterpillarLightBeams::~caterpillarLightBeams() { caterpillarLightBeams::destroy(); }

// Clears what a dance request left behind, because the end of the fade picks its branch by
// b_isDance.
void caterpillarLightBeams::turnOnHeadLights(std::function<void()> done) {
    if (destroyed_) return;
    b_isDance = false;
    parameter.clear();
    parameter2 = nullptr;
    danceCallBack = nullptr;
    funcCallBack = std::move(done);
    fadeOutScreen(false, [this](Tween& t) { renderFadeCallBackUpdate(t); });
    if (auto tunnels = caterpillarMaze::tileTunnel) {
        if (!filterGreen) filterGreen = std::make_shared<ColorMatrixFilter>();
        filterGreen->reset();
        for (auto& image : *tunnels)
            if (image) image->setFilter(filterGreen);
    }
}

void caterpillarLightBeams::renderFadeCallBackUpdate(Tween& tween) {
    if (!caterpillarMaze::tileTunnel || !filterGreen) return;
    // Back to unchanged colours first, so the tint follows the current progress and does not build
    // on the last frame's. With a fadeValue of 0.6, progress 0.5 gives 0.3.
    filterGreen->reset();
    filterGreen->tint(0x000000, fadeValue * tween.progress());
}

void caterpillarLightBeams::fadeOutScreenForDance(std::function<void(const std::string&, std::function<void()>)> done,
                                                  const std::string& animationName,
                                                  std::function<void()> animationCallback) {
    if (destroyed_) return;
    b_isDance = true;
    danceCallBack = std::move(done);
    parameter = animationName;
    parameter2 = std::move(animationCallback);
    funcCallBack = nullptr;
    fadeOutScreen(false);
}

void caterpillarLightBeams::fadeCompletedAtterDelay(const std::string& argument) {
    fadeScreenwithShape::fadeCompletedAtterDelay(argument);
    if (destroyed_) return;
    if (b_isDance) {
        // Moved out and cleared before the call, so it runs once and a new request made inside it
        // is not overwritten afterwards.
        auto cb = std::move(danceCallBack);
        danceCallBack = nullptr;
        if (cb) cb(parameter, parameter2);
        return;
    }
    if (argument == "done") {
        if (audioXML* a = game_->audio()) {
            a->playSound("sfx_command_lights_out", audioXML::SFX, {}, true, 0, false, 1000);
            humChannel = a->channelOf(audioXML::SFX);
        }
        auto cb = std::move(funcCallBack);
        funcCallBack = nullptr;
        if (cb) cb();
        if (destroyed_) return;
    }
    showBeam(!b_FadeOut);
}

void caterpillarLightBeams::renderBeam() { fadeScreenwithShape::renderBeam(); }

void caterpillarLightBeams::filterOffTunnels() {
    if (filterGreen) filterGreen->reset();
    // An image that has meanwhile been given another filter keeps it.
    if (auto tunnels = caterpillarMaze::tileTunnel)
        for (auto& image : *tunnels)
            if (image && image->filter() == filterGreen) image->setFilter(nullptr);
}

void caterpillarLightBeams::reset() {
    if (destroyed_) return;
    b_show = false;
    clearFade();
    showBeam(false);
    filterOffTunnels();
    // A sequence cut short here does not call its callback.
    funcCallBack = nullptr;
    danceCallBack = nullptr;
    // The hum ends with the light, unless the effects channel has moved on to another sound.
    if (humChannel != plat::kNoChannel) {
        if (audioXML* a = game_->audio(); a && a->channelOf(audioXML::SFX) == humChannel) a->clearaudio(audioXML::SFX);
        humChannel = plat::kNoChannel;
    }
}

void caterpillarLightBeams::destroy() {
    if (destroyed_) return;
    // Must come before the pointer is dropped, as the images are matched by it.
    filterOffTunnels();
    filterGreen.reset();
    if (humChannel != plat::kNoChannel) {
        if (audioXML* a = game_->audio(); a && a->channelOf(audioXML::SFX) == humChannel) a->clearaudio(audioXML::SFX);
        humChannel = plat::kNoChannel;
    }
    fadeScreenwithShape::destroy();
}

} // namespace quorbit
