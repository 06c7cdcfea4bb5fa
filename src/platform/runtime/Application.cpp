/*
 * Passes lifecycle, key and volume events to listeners as signals. Activation, exiting and volume
 * are stored before their signal goes out, so a listener reads the new state and a repeated call
 * emits nothing.
 */
#include "platform/runtime/Application.h"

#include <algorithm>

namespace plat {

void Application::activate() {
    if (active_) return;
    active_ = true;
    activated.emit();
}

void Application::deactivate() {
    if (!active_) return;
    active_ = false;
    deactivated.emit();
}

void Application::invoke(const std::vector<std::string>& arguments) { invoked.emit(arguments); }

bool Application::pressKey(DeviceKey key) {
    KeyPress press(key);
    keyDown.emit(press);
    // Listeners get this same press by reference, so their preventDefault() shows here.
    return !press.isDefaultPrevented();
}

void Application::pressKeyWithDefault(DeviceKey key) {
    if (pressKey(key) && key == DeviceKey::Back) requestExit();
}

void Application::notifyExiting() {
    if (exitingSent_) return;
    exitingSent_ = true;
    exiting.emit();
}

void Application::setSoundVolume(double v) {
    v = std::clamp(v, 0.0, 1.0);
    if (v == soundVolume_) return;
    soundVolume_ = v;
    volumeChanged.emit(v);
}

} // namespace plat
