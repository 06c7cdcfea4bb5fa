#pragma once
// The desktop stand-ins of the two native extensions.
//
// "kelvane.pinning": a desktop screen cannot be pinned; "isPinned" is answered with the status
// event ("CHECK_PINNED", "false") (or "true" when made with pinned = true).
//
// "kelvane.AirAlert": "AirAlertShowAlert" (title, message, first caption[, second caption]) shows a
// system alert through an AlertPresenter and answers ("CLICK", "0") or ("CLICK", "1") for the
// pressed button. The alert is shown on a later loop turn, never inside the call. An alert that
// cannot be shown is answered "0", as if the first button had been pressed, so that no caller
// waits forever. "AirAlertHideAlert" drops an alert that has not been shown yet; a shown desktop
// alert is modal and ends only with a button press.
//
// The presenter is injectable: SdlMessageBoxPresenter for a window run; the headless automation
// mode installs scripted contexts instead (ScriptedExtension.h), which never block.
#include <optional>
#include <string>
#include <vector>

namespace plat {

class EventLoop;
class ExtensionRegistry;
class Trace;

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Shows the alert until a button is pressed; the index of the pressed button, or empty when it
    // could not be shown. One or two buttons.
    virtual std::optional<int> present(const std::string& title, const std::string& message,
                                       const std::vector<std::string>& buttons) = 0;
};

// A modal SDL message box (SDL_ShowMessageBox). Enter presses the first button, Escape the last.
class SdlMessageBoxPresenter final : public AlertPresenter {
public:
    std::optional<int> present(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons) override;
};

extern const char* const kPinningExtensionId; // "kelvane.pinning"
extern const char* const kAlertExtensionId; // "kelvane.AirAlert"

// Registers both stand-ins. The presenter, loop and trace must outlive every context made.
void addDesktopExtensions(ExtensionRegistry& registry, EventLoop& loop, Trace& trace, AlertPresenter& presenter,
                          bool pinned = false);

} // namespace plat
