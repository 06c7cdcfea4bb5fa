/*
 * Opens an SDL window fitted to the display and creates the stage's renderer on it. The
 * constructor reads the usable area of display 0, scales the stage to it, then makes the window
 * and the renderer in that order. Teardown runs in reverse, because the renderer is built on the
 * window.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plat {

WindowSize fitWindowSize(int stageWidth, int stageHeight, int areaWidth, int areaHeight) {
    stageWidth = std::max(stageWidth, 1);
    stageHeight = std::max(stageHeight, 1);
    if (areaWidth <= 0 || areaHeight <= 0) return {stageWidth, stageHeight};
    // A 1280 x 800 stage in a 1000 x 1000 area: min(1, 0.703, 1.125) = 0.703, giving 900 x 562.
    const double scale = std::min({1.0, 0.9 * areaWidth / stageWidth, 0.9 * areaHeight / stageHeight});
    return {std::max(1, int(std::floor(stageWidth * scale))), std::max(1, int(std::floor(stageHeight * scale)))};
}

Window::Window(const std::string& title, int stageWidth, int stageHeight) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    const WindowSize size = fitWindowSize(stageWidth, stageHeight, usable.w, usable.h);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    try {
        renderer_ = Renderer::createForWindow(window_, stageWidth, stageHeight);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the window is freed here.
        SDL_DestroyWindow(window_);
        throw;
    }
}

Window::~Window() {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::toggleFullscreen() {
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

} // namespace plat
