/*
 * Touch events drive the button through onTouch, which picks a state, and setState turns that
 * state into the picture and alpha of body_. pressedTouch_ holds the id of the touch that pressed
 * the button, or -1, and while it is set other touches cannot press or release it. The caption is
 * a separate child laid over the picture's bounds.
 */
#include "platform/stage2d/Button.h"

namespace plat::stage2d {

Button::Button(TextureRef up, std::string text, TextureRef down, TextureRef over, TextureRef disabled)
    : up_(std::move(up)), down_(std::move(down)), over_(std::move(over)), disabled_(std::move(disabled)),
      text_(std::move(text)) {
    body_ = std::make_shared<Image>(up_);
    // Listening to its own touches; the handler is owned by this object and dies with it.
    touch.add(
        this, [this](TouchEvent& e) { onTouch(e); }, 1);
    setText(text_);
}

void Button::setText(std::string t) {
    text_ = std::move(t);
    // The picture goes in before any caption, so the text is drawn on top.
    if (numChildren() == 0) addChild(body_);
    if (text_.empty()) {
        if (caption_) caption_->removeFromParent();
        return;
    }
    const Rect b = body_->localBounds();
    if (!caption_) caption_ = std::make_shared<TextField>(b.w, b.h, text_, "Verdana", 12, 0x000000);
    caption_->setText(text_);
    caption_->setPosition(b.x, b.y);
    caption_->setBoxSize(b.w, b.h);
    caption_->setTouchable(false);
    addChild(caption_);
}

void Button::setUpState(TextureRef t) {
    up_ = std::move(t);
    setState(state_);
}

void Button::setEnabled(bool e) {
    enabled_ = e;
    // Forgetting the press means a touch still held across a disable and enable cannot trigger
    // when it ends.
    pressedTouch_ = -1;
    setState(e ? ButtonState::Up : ButtonState::Disabled);
}

void Button::setState(ButtonState s) {
    state_ = s;
    TextureRef t = up_;
    // Undoes the half alpha an earlier disabled state may have left.
    body_->setAlpha(1);
    switch (s) {
    case ButtonState::Up:
        break;
    case ButtonState::Down:
        if (down_) t = down_;
        break;
    case ButtonState::Over:
        if (over_) t = over_;
        break;
    case ButtonState::Disabled:
        if (disabled_) t = disabled_;
        else body_->setAlpha(0.5);
        break;
    }
    body_->setTexture(t);
}

void Button::onTouch(TouchEvent& e) {
    if (!enabled_) return;
    const Touch* t = e.getTouch(*this);
    if (!t) { // roll-out of a hover
        if (state_ == ButtonState::Over) setState(ButtonState::Up);
        return;
    }
    switch (t->phase) {
    case TouchPhase::Hover:
        if (state_ != ButtonState::Down) setState(ButtonState::Over);
        break;
    case TouchPhase::Began:
        if (pressedTouch_ < 0) {
            pressedTouch_ = t->id;
            setState(ButtonState::Down);
        }
        break;
    case TouchPhase::Moved: {
        if (t->id != pressedTouch_) break;
        const Rect b = getBounds(nullptr);
        // Sliding off shows the up picture but keeps the press, so sliding back shows down again
        // and a release there still triggers.
        setState(b.contains(t->globalX, t->globalY) ? ButtonState::Down : ButtonState::Up);
        break;
    }
    case TouchPhase::Ended: {
        if (t->id != pressedTouch_) break;
        pressedTouch_ = -1;
        const Rect b = getBounds(nullptr);
        const bool over = b.contains(t->globalX, t->globalY);
        setState(ButtonState::Up);
        // Emitted last, so a state set by a handler, such as disabling the button, is not
        // overwritten here.
        if (over && !t->cancelled) triggered.emit();
        break;
    }
    }
}

void Button::dispose() {
    triggered.clear();
    body_.reset();
    caption_.reset();
    Container::dispose();
}

} // namespace plat::stage2d
