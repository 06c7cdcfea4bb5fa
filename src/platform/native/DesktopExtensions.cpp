/*
 * Provides desktop versions of the pinning and alert extensions and registers a factory for each.
 * Both take calls by function name and answer through postStatus, so a caller hears back on a
 * later loop turn. The alert version also defers showing the alert itself, and uses a ticket
 * counter to tell whether a queued alert is still wanted when its turn comes.
 */
#include "platform/native/DesktopExtensions.h"

#include <SDL.h>

#include "platform/native/ExtensionContext.h"
#include "platform/native/ExtensionRegistry.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"
#include "platform/runtime/Trace.h"

namespace plat {

const char* const kPinningExtensionId = "kelvane.pinning";
const char* const kAlertExtensionId = "kelvane.AirAlert";

std::optional<int> SdlMessageBoxPresenter::present(const std::string& title, const std::string& message,
                                                   const std::vector<std::string>& buttons) {
    if (buttons.empty() || buttons.size() > 2) return std::nullopt;
    std::vector<SDL_MessageBoxButtonData> data;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // A single button gets both flags, so Enter and Escape both press it.
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The button id is its index, so the id SDL reports can be returned directly. The caption
        // is borrowed from buttons, which outlives the blocking call.
        data.push_back(SDL_MessageBoxButtonData{flags, static_cast<int>(i), buttons[i].c_str()});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = nullptr;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return std::nullopt;
    // Closing the box without a button counts as the last (escape) button.
    if (pressed < 0 || pressed >= static_cast<int>(buttons.size())) pressed = static_cast<int>(buttons.size()) - 1;
    return pressed;
}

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

// Shows at most the newest requested alert of a loop turn, and sends a CLICK only for an alert
// that reached the presenter or a call with a wrong argument count.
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
            // Two calls in one turn take tickets 1 and 2. When the first task runs, ticket_ is
            // already 2, so it returns and only the second alert shows. The replaced one gets no
            // CLICK.
            const std::uint64_t ticket = ++ticket_;
            // The captions start at the third argument, so 3 or 4 arguments mean one or two
            // buttons, as the presenter requires.
            std::vector<std::string> buttons(args.begin() + 2, args.end());
            loop().post(life_.guard([this, ticket, title = args[0], message = args[1], buttons] {
                // Hidden, replaced or disposed before it showed.
                if (disposed() || ticket != ticket_) return;
                // Taken before the blocking call, so that no answer is posted through this object
                // if life_ ended while the alert was up.
                const LifeToken alive = life_.token();
                const auto pressed = presenter_.present(title, message, buttons);
                if (!pressed) trace_.write("alert extension: the alert could not be shown; answering the first button");
                if (alive) postStatus("CLICK", std::to_string(pressed.value_or(0)));
            }));
            return;
        }
        if (name == "AirAlertHideAlert") {
            // Makes the ticket of a queued alert stale; no status is posted for it.
            ++ticket_;
            return;
        }
        trace_.write("alert extension: unknown function " + name);
    }

    // Ends this class's own life_, which guards the queued alerts; the base class has a separate
    // one for statuses.
    ~AlertStandIn() override { life_.end(); }

private:
    Trace& trace_;
    AlertPresenter& presenter_;
    std::uint64_t ticket_ = 0;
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
