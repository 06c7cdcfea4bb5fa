#pragma once
// Hands an address to the system (the browser, a store app, a sibling app).
//
// Only these kinds of address are ever handed on: "http://", "https://", the store schemes
// "market://" and "amzn://" and the sibling app's "pennowickdrumlet://" (scheme letters in any
// case), at most 4096 characters, with no spaces or control characters. Anything else is refused
// (open() returns false and nothing starts).
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace plat {

class Trace;

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the address was handed on.
    virtual bool open(const std::string& url) = 0;

    static bool isAllowed(std::string_view url);
};

// Runs the desktop's opener (xdg-open) with the address as its one argument, through
// posix_spawnp (no shell is involved). Does not wait for it; finished openers are reaped on later
// calls and on destruction.
class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(Trace& trace, std::string program = "xdg-open");
    ~DesktopUrlOpener() override;
    bool open(const std::string& url) override;

private:
    void reap(bool wait);
    Trace& trace_;
    std::string program_;
    std::vector<pid_t> children_;
};

// For tests: remembers every address it was asked to open and starts nothing.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override {
        requested.push_back(url);
        return isAllowed(url) && answer;
    }
    std::vector<std::string> requested;
    bool answer = true; // what open() returns for an allowed address
};

} // namespace plat
