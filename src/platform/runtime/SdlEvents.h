#pragma once
// Turns the window's SDL events into what the mobile runtime reports:
//   Escape, AC_Back        -> the back key (its default, unless cancelled: the app exits)
//   AC_Home, F12           -> the home key
//   F11                    -> full screen on / off (the window's own business)
//   typed text, Backspace  -> the runtime's text input (Backspace repeats while held)
//   focus lost, minimised, app sent to the background -> deactivate
//   focus gained, restored, app back in the foreground -> activate
//   window close, quit, app terminating -> exit request
//   render device reset    -> graphicsReset (the GPU stage treats it as a lost context); the
//                             window's contents are redrawn too
//   window shown, exposed, resized, restored, render targets reset
//                          -> redraw (the window presents only frames that changed, so what
//                             the window system lost must be drawn again)
//   left mouse button      -> touch pointer 0, in stage pixels (SDL maps window coordinates
//                             to the renderer's logical size before we see them)
//   mouse wheel            -> a wheel turn at the last pointer position
// While a dialog of the program's own shows (dialogKeys answers true), Enter and Escape (or
// AC_Back) go to it instead: Enter accepts, Escape cancels.
// Key repeats are ignored. Touch-screen fingers reach us as SDL's synthesised mouse events.
#include <functional>

union SDL_Event;

namespace plat {

class Runtime;

enum class DialogKey { Accept, Cancel };

class SdlEventTranslator {
public:
    // Offers a key to the dialog showing; true when it took it.
    using DialogKeys = std::function<bool(DialogKey)>;

    SdlEventTranslator(Runtime& runtime, std::function<void()> toggleFullscreen, std::function<void()> redraw = {},
                       DialogKeys dialogKeys = {});

    void handle(const SDL_Event& event);

private:
    void pointer(int phase, double x, double y);

    Runtime& runtime_;
    std::function<void()> toggleFullscreen_;
    std::function<void()> redraw_;
    DialogKeys dialogKeys_;
    bool mouseDown_ = false;
    double lastX_ = 0, lastY_ = 0;
};

} // namespace plat
