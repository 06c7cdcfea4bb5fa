/*
 * Plays a native extension from a script: it records the calls its contexts receive and answers
 * them by preset rules or on demand. The owner, the installed factory and the contexts share one
 * State, so a changed rule or availability applies to later calls and creations without installing
 * again.
 */
#include "platform/native/ScriptedExtension.h"

#include <map>
#include <utility>

#include "platform/native/ExtensionRegistry.h"

namespace plat {

struct ScriptedExtension::State {
    State(std::string i, EventLoop& l) : id(std::move(i)), loop(l) {}
    std::string id;
    EventLoop& loop;
    bool available = true;
    bool ownerAlive = true;
    int made = 0;
    std::vector<Call> calls;
    std::map<std::string, std::pair<std::string, std::string>> rules;
    // The newest context made. Being weak, it does not keep a context alive that the program has
    // let go.
    std::weak_ptr<ExtensionContext> live;
};

namespace {
class ScriptedContext final : public ExtensionContext {
public:
    ScriptedContext(std::shared_ptr<ScriptedExtension::State> state, std::string id, EventLoop& loop)
        : ExtensionContext(std::move(id), loop), state_(std::move(state)) {}
    void call(const std::string& name, const std::vector<std::string>& args) override;

private:
    std::shared_ptr<ScriptedExtension::State> state_;
};
} // namespace

void ScriptedContext::call(const std::string& name, const std::vector<std::string>& args) {
    // Calls after the owner is gone or the context is disposed are neither recorded nor answered.
    if (!state_->ownerAlive || disposed()) return;
    state_->calls.push_back(ScriptedExtension::Call{name, args});
    auto it = state_->rules.find(name);
    if (it != state_->rules.end()) postStatus(it->second.first, it->second.second);
}

ScriptedExtension::ScriptedExtension(std::string id, EventLoop& loop)
    : state_(std::make_shared<State>(std::move(id), loop)) {}

// The factory and contexts may still hold the State, so the flag tells them to stop: creation then
// gives null.
ScriptedExtension::~ScriptedExtension() { state_->ownerAlive = false; }

const std::string& ScriptedExtension::id() const { return state_->id; }

void ScriptedExtension::install(ExtensionRegistry& registry) {
    registry.add(state_->id, [state = state_]() -> std::shared_ptr<ExtensionContext> {
        if (!state->ownerAlive || !state->available) return nullptr;
        auto ctx = std::make_shared<ScriptedContext>(state, state->id, state->loop);
        state->live = ctx;
        ++state->made;
        return ctx;
    });
}

void ScriptedExtension::setAvailable(bool available) { state_->available = available; }
const std::vector<ScriptedExtension::Call>& ScriptedExtension::calls() const { return state_->calls; }
void ScriptedExtension::clearCalls() { state_->calls.clear(); }
int ScriptedExtension::contextsMade() const { return state_->made; }

// Reaches only the newest context; false means it was never made, is gone or was disposed.
bool ScriptedExtension::answer(const std::string& code, const std::string& level) {
    auto ctx = state_->live.lock();
    if (!ctx || ctx->disposed()) return false;
    ctx->postStatus(code, level);
    return true;
}

void ScriptedExtension::answerCallsWith(const std::string& function, const std::string& code,
                                        const std::string& level) {
    // One rule per function: a second one replaces the first.
    state_->rules[function] = {code, level};
}

} // namespace plat
