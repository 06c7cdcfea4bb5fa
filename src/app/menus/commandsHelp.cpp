#include "app/menus/commandsHelp.h"

#include "platform/runtime/Runtime.h"

namespace quorbit {

commandsHelp::commandsHelp(plat::Runtime& runtime) : runtime_(&runtime) {}

commandsHelp::~commandsHelp() { destroy(); }

void commandsHelp::showHelp(const std::string& path, bool show, std::function<void()> onDone, bool) {
    if (!runtime_) return;
    ++generation_;
    b_visible = show;
    if (!path.empty()) callbackfuncwhencompleted = std::move(onDone);
    if (!show) return;
    path_ = path;
    runtime_->trace().write("help overlay (stand-in): " + path);
    std::weak_ptr<bool> alive = alive_;
    const std::uint64_t g = generation_;
    runtime_->loop().post([this, alive, g] {
        if (!alive.expired()) close(g);
    });
}

void commandsHelp::close(std::uint64_t generation) {
    if (generation != generation_ || !b_visible) return;
    b_visible = false;
    auto done = std::move(callbackfuncwhencompleted);
    callbackfuncwhencompleted = nullptr;
    if (done) done();
}

void commandsHelp::destroy() {
    alive_.reset();
    callbackfuncwhencompleted = nullptr;
    b_visible = false;
    runtime_ = nullptr;
}

} // namespace quorbit
