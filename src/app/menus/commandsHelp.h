#pragma once
// The command help overlay as the maze game uses it: showHelp plays the help movie at a path and
// calls the completion once, after the overlay has closed (with keep-open, when its exit button is
// pressed). Created by the shell for the game frame and handed to the game stage (Root keeps it as
// `thecommandsHelp`).
//
// This is a small stand-in until the menus bring the real overlay: it shows nothing, traces the
// movie it was asked for and closes on the next loop turn, keep-open or not. Nothing it scheduled
// runs after destroy().
#include <functional>
#include <memory>
#include <string>

namespace plat {
class Runtime;
}

namespace quorbit {

class commandsHelp {
public:
    explicit commandsHelp(plat::Runtime& runtime);
    ~commandsHelp();
    commandsHelp(const commandsHelp&) = delete;
    commandsHelp& operator=(const commandsHelp&) = delete;

    // show false hides at once without the completion; with a path the completion replaces the
    // stored one.
    void showHelp(const std::string& path, bool show = true, std::function<void()> onDone = nullptr,
                  bool doNotClose = false);
    void destroy();

    bool b_visible = false;
    const std::string& shownPath() const { return path_; }

private:
    void close(std::uint64_t generation);

    plat::Runtime* runtime_;
    std::function<void()> callbackfuncwhencompleted;
    std::string path_;
    std::uint64_t generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quorbit
