#pragma once
// A scripted native extension for tests and the headless automation mode: it records every call
// made on its contexts and answers when told to (or by a rule set in advance), never blocking.
//
//   ScriptedExtension alerts{"kelvane.AirAlert", loop};
//   alerts.install(registry);
//   ... the code under test calls "AirAlertShowAlert" ...
//   alerts.calls()            -> [{"AirAlertShowAlert", {"Title", "Message", "OK"}}]
//   alerts.answer("CLICK", "0");   // delivered to the live context on a later loop turn
//
// setAvailable(false) makes context creation fail (the registry then gives null). Answers go to
// the context made last that is still alive. The ScriptedExtension may be destroyed before its
// contexts; they then record and answer nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/native/ExtensionContext.h"

namespace plat {

class EventLoop;
class ExtensionRegistry;

class ScriptedExtension {
public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };

    ScriptedExtension(std::string id, EventLoop& loop);
    ~ScriptedExtension();
    ScriptedExtension(const ScriptedExtension&) = delete;
    ScriptedExtension& operator=(const ScriptedExtension&) = delete;

    const std::string& id() const;
    // Registers this extension's factory under its id.
    void install(ExtensionRegistry& registry);
    void setAvailable(bool available);

    const std::vector<Call>& calls() const;
    void clearCalls();
    int contextsMade() const;

    // Queues a status event on the live context; false when there is none.
    bool answer(const std::string& code, const std::string& level);
    // From now on every call of `function` is answered (later) with this status event.
    void answerCallsWith(const std::string& function, const std::string& code, const std::string& level);

    struct State; // shared with the contexts made

private:
    std::shared_ptr<State> state_;
};

} // namespace plat
