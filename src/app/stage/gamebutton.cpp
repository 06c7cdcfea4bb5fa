/*
 * Connects the button's own trigger to a stored click function, with the button as the owner key,
 * so repeated addEvents() calls leave one handler and destroy() can take it off again.
 */
#include "app/stage/gamebutton.h"

#include "app/stage/glintResizer.h"

namespace quorbit {

gamebutton::gamebutton(plat::stage2d::TextureRef upState, std::function<void()> functionCallbackClick, std::string text,
                       plat::stage2d::TextureRef downState, plat::stage2d::TextureRef overState,
                       plat::stage2d::TextureRef disabledState)
    : Button(std::move(upState), std::move(text), std::move(downState), std::move(overState), std::move(disabledState)),
      functionCallbackClick_(std::move(functionCallbackClick)) {}

void gamebutton::setOrginalDimensionandResizer(const plat::Rect& designRect) {
    glintResizer::expandToScreen(*this, designRect);
}

void gamebutton::addEvents(bool b_AddEvent) {
    triggered.removeOwner(this);
    if (b_AddEvent) triggered.add(this, [this] { addClickCallback(); });
}

void gamebutton::addClickCallback() {
    // Runs a copy, so a click function that calls destroy(), which clears the stored one, is not
    // destroyed while it is still running.
    if (auto f = functionCallbackClick_) f();
}

void gamebutton::destroy() {
    triggered.removeOwner(this);
    functionCallbackClick_ = nullptr;
    dispose();
}

} // namespace quorbit
