#pragma once
// The application's life as the mobile runtime reports it: activation, deactivation, exiting,
// invoke (start arguments), the device's back and home keys, the exit request and the global
// sound volume.
#include <string>
#include <vector>

#include "platform/runtime/Signal.h"

namespace plat {

enum class DeviceKey { Back, Home };

// A key press whose default action (back: leave the app; home: nothing) a listener may cancel.
class KeyPress {
public:
    explicit KeyPress(DeviceKey key) : key_(key) {}
    DeviceKey key() const { return key_; }
    void preventDefault() { prevented_ = true; }
    bool isDefaultPrevented() const { return prevented_; }

private:
    DeviceKey key_;
    bool prevented_ = false;
};

class Application {
public:
    Signal<> activated;
    Signal<> deactivated;
    Signal<> exiting;
    Signal<const std::vector<std::string>&> invoked;
    Signal<KeyPress&> keyDown;
    Signal<double> volumeChanged;
    // The graphics device was reset: every GPU texture is gone (the GPU stage then restores).
    Signal<> graphicsReset;
    // The system is short of memory: drop what can be made again.
    Signal<> lowMemory;

    bool isActive() const { return active_; }

    // Called by the driver (window focus, minimise, automation "lifecycle").
    void activate();
    void deactivate();
    void invoke(const std::vector<std::string>& arguments);
    // Delivers a key; returns true when its default action should run (the back key's default
    // is to leave the application, which the driver turns into an exit request).
    bool pressKey(DeviceKey key);
    // Delivers a key as the device does: unless a listener cancelled it, the default runs
    // (the back key asks the application to exit; the home key does nothing more).
    void pressKeyWithDefault(DeviceKey key);

    // Asks the application to end: the driver dispatches `exiting` and stops the loop.
    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }
    // Runs the `exiting` listeners once.
    void notifyExiting();

    // The runtime's global sound volume, 0..1, that multiplies every sound channel.
    double soundVolume() const { return soundVolume_; }
    void setSoundVolume(double v);

    // A request for the landscape aspect ratio (remembered; the desktop window is landscape).
    void requestLandscape() { ++landscapeRequests_; }
    int landscapeRequests() const { return landscapeRequests_; }

private:
    bool active_ = true;
    bool exitRequested_ = false;
    bool exitingSent_ = false;
    double soundVolume_ = 1.0;
    int landscapeRequests_ = 0;
};

} // namespace plat
