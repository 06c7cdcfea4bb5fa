#pragma once
// A button: a picture per state (up, down while pressed, over while the mouse hovers, disabled)
// and an optional caption. `triggered` is emitted when a touch that began on the button ends over
// it (not cancelled). A disabled button shows its disabled picture (or the up picture at half
// alpha), takes no state changes and never triggers. Missing down/over pictures fall back to up.
#include <string>

#include "platform/runtime/Signal.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/TextField.h"

namespace plat::stage2d {

enum class ButtonState { Up, Down, Over, Disabled };

class Button : public Container {
public:
    Button(TextureRef up, std::string text = {}, TextureRef down = nullptr, TextureRef over = nullptr,
           TextureRef disabled = nullptr);

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    ButtonState state() const { return state_; }
    const std::string& text() const { return text_; }
    void setText(std::string t);
    void setUpState(TextureRef t);

    Signal<> triggered;
    const char* typeName() const override { return "Button"; }
    void dispose() override;

private:
    void setState(ButtonState s);
    void onTouch(TouchEvent& e);

    TextureRef up_, down_, over_, disabled_;
    std::string text_;
    std::shared_ptr<Image> body_;
    std::shared_ptr<TextField> caption_;
    ButtonState state_ = ButtonState::Up;
    bool enabled_ = true;
    int pressedTouch_ = -1;
};

} // namespace plat::stage2d
