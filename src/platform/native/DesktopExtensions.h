#pragma once
// The desktop stand-ins of the two native extensions.
//
// "kelvane.pinning": a desktop screen cannot be pinned; "isPinned" is answered with the status
// event ("CHECK_PINNED", "false") (or "true" when made with pinned = true).
//
// "kelvane.AirAlert": "AirAlertShowAlert" (title, message, first caption[, second caption]) shows a
// system alert through an AlertPresenter and answers ("CLICK", "0") or ("CLICK", "1") for the
// pressed button, always on a later loop turn, never inside the call. A new alert replaces the
// one showing. An alert that cannot be shown is answered "0", as if the first button had been
// pressed, so that no caller waits forever. "AirAlertHideAlert" takes the alert away unanswered.
//
// The presenter is injectable: the program draws alerts in its own frame (AlertOverlay.h), in
// the window and in the automation mode alike.
#include <functional>
#include <string>
#include <vector>

namespace plat {

class EventLoop;
class ExtensionRegistry;
class Trace;

class AlertPresenter {
public:
    // The index of the pressed button (0 or 1).
    using Answer = std::function<void(int button)>;

    virtual ~AlertPresenter() = default;
    // Shows an alert with one or two buttons, replacing one that shows. `answered` runs once when
    // a button is pressed, never inside show(); an alert that cannot be shown answers 0.
    virtual void show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                      Answer answered) = 0;
    // Takes the alert away; its answer never comes.
    virtual void hide() = 0;
};

extern const char* const kPinningExtensionId; // "kelvane.pinning"
extern const char* const kAlertExtensionId; // "kelvane.AirAlert"

// Registers both stand-ins. The presenter, loop and trace must outlive every context made.
void addDesktopExtensions(ExtensionRegistry& registry, EventLoop& loop, Trace& trace, AlertPresenter& presenter,
                          bool pinned = false);

} // namespace plat
