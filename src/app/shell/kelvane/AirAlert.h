#pragma once
// Shows a system alert with one or two buttons through the native extension "kelvane.AirAlert"
// and reports which button was pressed.
//
// - isSupported(host): alerts exist where the manufacturer text contains "iOS" or "Android".
// - getInstance(host): the single instance, made on first use. When the platform gives no
//   context, making it throws std::runtime_error("extension context is missing") and no instance
//   is kept (a later getInstance tries again). A direct construction while the instance exists
//   throws std::logic_error(kSingletonError).
// - showAlert(title, message, first caption, first callback, second caption, second callback):
//   where alerts are not supported, runs the first callback at once and shows nothing. Otherwise
//   remembers both callbacks (replacing earlier ones) and calls "AirAlertShowAlert" with title,
//   message and first caption, and the second caption as a fourth argument only when given. The
//   press comes later as the status event "CLICK" with level "0" (first) or "1" (second): both
//   remembered callbacks are cleared, then the chosen one runs when set (it may show the next
//   alert). Other codes and levels choose nothing ("CLICK" with another level still clears).
// - hideAlert(): where supported, calls "AirAlertHideAlert"; the remembered callbacks stay.
//
// One thread; a button's callback never runs inside showAlert when alerts are supported.
#include <functional>
#include <optional>
#include <string>

#include "app/shell/kelvane/extensionWrapper.h"

namespace quorbit {

class AirAlert : public extensionWrapper<AirAlert> {
public:
    static constexpr const char* EXTENSION_ID = "kelvane.AirAlert";

    explicit AirAlert(const extensionHost& host);

    static bool isSupported(const extensionHost& host);

    void showAlert(const std::string& title, const std::string& message, const std::string& firstCaption = "OK",
                   std::function<void()> onFirst = {}, std::optional<std::string> secondCaption = std::nullopt,
                   std::function<void()> onSecond = {});
    void hideAlert();

private:
    friend class extensionWrapper<AirAlert>;
    void onStatus(const plat::StatusEvent& e);

    bool supported_;
    std::function<void()> first_;
    std::function<void()> second_;
};

} // namespace quorbit
