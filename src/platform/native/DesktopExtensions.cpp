#include "platform/native/DesktopExtensions.h"

#include "platform/native/ExtensionContext.h"
#include "platform/native/ExtensionRegistry.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"
#include "platform/runtime/Trace.h"

namespace plat {

const char* const kPinningExtensionId = "kelvane.pinning";
const char* const kAlertExtensionId = "kelvane.AirAlert";

namespace {

// Answers from the fixed pinned flag; an unknown function is only traced and posts no status.
class PinningStandIn final : public ExtensionContext {
public:
    PinningStandIn(EventLoop& loop, Trace& trace, bool pinned)
        : ExtensionContext(kPinningExtensionId, loop), trace_(trace), pinned_(pinned) {}

    void call(const std::string& name, const std::vector<std::string>&) override {
        if (name == "isPinned") {
            postStatus("CHECK_PINNED", pinned_ ? "true" : "false");
            return;
        }
        trace_.write("pinning extension: unknown function " + name);
    }

private:
    Trace& trace_;
    bool pinned_;
};

class AlertStandIn final : public ExtensionContext {
public:
    AlertStandIn(EventLoop& loop, Trace& trace, AlertPresenter& presenter)
        : ExtensionContext(kAlertExtensionId, loop), trace_(trace), presenter_(presenter) {}

    void call(const std::string& name, const std::vector<std::string>& args) override {
        if (name == "AirAlertShowAlert") {
            if (args.size() < 3 || args.size() > 4) {
                trace_.write("alert extension: AirAlertShowAlert takes 3 or 4 arguments");
                postStatus("CLICK", "0");
                return;
            }
            std::vector<std::string> buttons(args.begin() + 2, args.end());
            shown_ = true;
            // The answer goes out as a status event, on a later loop turn.
            presenter_.show(args[0], args[1], buttons, life_.guard([this](int pressed) {
                shown_ = false;
                postStatus("CLICK", std::to_string(pressed));
            }));
            return;
        }
        if (name == "AirAlertHideAlert") {
            shown_ = false;
            presenter_.hide();
            return;
        }
        trace_.write("alert extension: unknown function " + name);
    }

    ~AlertStandIn() override {
        life_.end();
        if (shown_) presenter_.hide();
    }

private:
    Trace& trace_;
    AlertPresenter& presenter_;
    bool shown_ = false;
    Lifetime life_;
};

} // namespace

// The factories keep references to loop, trace and presenter but a copy of pinned. Each run makes
// a fresh context.
void addDesktopExtensions(ExtensionRegistry& registry, EventLoop& loop, Trace& trace, AlertPresenter& presenter,
                          bool pinned) {
    registry.add(kPinningExtensionId,
                 [&loop, &trace, pinned] { return std::make_shared<PinningStandIn>(loop, trace, pinned); });
    registry.add(kAlertExtensionId,
                 [&loop, &trace, &presenter] { return std::make_shared<AlertStandIn>(loop, trace, presenter); });
}

} // namespace plat
