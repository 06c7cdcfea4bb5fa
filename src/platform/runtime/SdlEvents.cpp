/*
 * Sorts each SDL event by type and passes it on to the application, the text input or the
 * pointers, or to one of the callbacks given at construction. The callbacks may be empty, so each
 * is tested before it is called. Little is kept between events: mouseDown_ pairs button presses
 * with releases, and the last motion position serves wheel events. Keys pass through a fixed order
 * of stages, Backspace, repeats, the dialog, then the device keys, and that order decides who gets
 * a key.
 */
#include "platform/runtime/SdlEvents.h"

#include <SDL.h>

#include "platform/runtime/Runtime.h"

namespace plat {

SdlEventTranslator::SdlEventTranslator(Runtime& runtime, std::function<void()> toggleFullscreen,
                                       std::function<void()> redraw, DialogKeys dialogKeys)
    : runtime_(runtime), toggleFullscreen_(std::move(toggleFullscreen)), redraw_(std::move(redraw)),
      dialogKeys_(std::move(dialogKeys)) {}

void SdlEventTranslator::pointer(int phase, double x, double y) {
    runtime_.pointers().dispatch(PointerEvent{0, static_cast<PointerPhase>(phase), x, y});
}

void SdlEventTranslator::handle(const SDL_Event& e) {
    Application& app = runtime_.app();
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        app.requestExit();
        return;
    case SDL_APP_LOWMEMORY:
        app.lowMemory.emit();
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        app.deactivate();
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        app.activate();
        return;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (redraw_) redraw_();
            return;
        case SDL_WINDOWEVENT_CLOSE:
            app.requestExit();
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // A press still held here may never get its release, so it ends with Cancel. With
            // mouseDown_ cleared, a late button-up is ignored and a second event of this pair
            // sends no second Cancel.
            if (mouseDown_) {
                mouseDown_ = false;
                pointer(int(PointerPhase::Cancel), 0, 0);
            }
            app.deactivate();
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            app.activate();
            return;
        case SDL_WINDOWEVENT_RESTORED:
            if (redraw_) redraw_();
            app.activate();
            return;
        default:
            return;
        }
    case SDL_TEXTINPUT:
        runtime_.text().type(e.text.text);
        return;
    case SDL_RENDER_TARGETS_RESET:
        if (redraw_) redraw_();
        return;
    case SDL_RENDER_DEVICE_RESET:
        if (redraw_) redraw_();
        app.graphicsReset.emit();
        return;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_BACKSPACE) { // held down, it keeps erasing
            runtime_.text().erase();
            return;
        }
        // Must stay below the Backspace test, or holding Backspace would erase only once.
        if (e.key.repeat) return;
        switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // The answer is ignored, since Enter has no other use here.
            if (dialogKeys_) dialogKeys_(DialogKey::Accept);
            return;
        default:
            break;
        }
        // The dialog is asked first; when it answers false, the key goes on to the switch below
        // and acts as Back.
        if (dialogKeys_ && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
            dialogKeys_(DialogKey::Cancel))
            return;
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            app.pressKeyWithDefault(DeviceKey::Back);
            return;
        case SDLK_AC_HOME:
        case SDLK_F12:
            app.pressKeyWithDefault(DeviceKey::Home);
            return;
        case SDLK_F11:
            if (toggleFullscreen_) toggleFullscreen_();
            return;
        default:
            return;
        }
    case SDL_MOUSEMOTION:
        // Wheel events take their place from these two, which stay 0, 0 until the first motion.
        lastX_ = e.motion.x;
        lastY_ = e.motion.y;
        pointer(int(PointerPhase::Move), e.motion.x, e.motion.y);
        return;
    case SDL_MOUSEWHEEL: {
        // Only y changes sign. A preciseY of 1 gives -1 normally, and +1 when the direction is
        // flipped.
        const double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
        // SDL's y is positive away from the user (scroll up); ours shows what is below.
        runtime_.pointers().wheel(WheelEvent{lastX_, lastY_, flip * e.wheel.preciseX, -flip * e.wheel.preciseY});
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
        // A second press without a release between is dropped, so each Down is followed by one Up
        // or Cancel before the next Down.
        if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) return;
        mouseDown_ = true;
        pointer(int(PointerPhase::Down), e.button.x, e.button.y);
        return;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
        mouseDown_ = false;
        pointer(int(PointerPhase::Up), e.button.x, e.button.y);
        return;
    default:
        return;
    }
}

} // namespace plat
