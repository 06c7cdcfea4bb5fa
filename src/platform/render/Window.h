#pragma once
// The desktop window that shows the stage: resizable, full screen on request (F11), the stage
// letterboxed into it at its own aspect ratio (SDL's logical size: black bars, mouse
// coordinates mapped back to stage pixels). At start the window takes the stage size, scaled down
// to fit the display when the stage is larger than the display's usable area.
#include <memory>
#include <string>

#include "platform/render/Renderer.h"

struct SDL_Window;

namespace plat {

struct WindowSize {
    int width = 0, height = 0;
};

// The stage size scaled by the largest factor <= 1 at which it fits into 90% of the given area,
// keeping the aspect ratio; never below 1 pixel a side. An unknown area (0) keeps the stage size.
WindowSize fitWindowSize(int stageWidth, int stageHeight, int areaWidth, int areaHeight);

class Window {
public:
    // Opens the window with its renderer (SDL video must be initialised). Throws
    // std::runtime_error when either cannot be made.
    Window(const std::string& title, int stageWidth, int stageHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& renderer() { return *renderer_; }
    SDL_Window* sdl() const { return window_; }

    void toggleFullscreen();
    bool isFullscreen() const;

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace plat
