#pragma once
// A GPU button with a click callback, placed from a design rectangle. It does nothing until
// addEvents() connects it; it takes no part in the press lock of kinoletButton.
#include <functional>
#include <string>

#include "platform/render/Geometry.h"
#include "platform/stage2d/Button.h"

namespace quorbit {

class gamebutton : public plat::stage2d::Button {
public:
    gamebutton(plat::stage2d::TextureRef upState, std::function<void()> functionCallbackClick, std::string text = {},
               plat::stage2d::TextureRef downState = nullptr, plat::stage2d::TextureRef overState = nullptr,
               plat::stage2d::TextureRef disabledState = nullptr);

    void setOrginalDimensionandResizer(const plat::Rect& designRect);
    void addEvents(bool b_AddEvent = true);
    void addClickCallback();
    void destroy();
    const char* typeName() const override { return "gamebutton"; }

private:
    std::function<void()> functionCallbackClick_;
};

} // namespace quorbit
