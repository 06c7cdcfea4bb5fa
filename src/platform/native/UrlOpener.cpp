/*
 * Checks addresses against a fixed list of schemes and starts an external opener program for those
 * that pass. An open() call first collects openers that have already exited, then checks the
 * address, then spawns and remembers the new process id. That id list is the only state kept
 * between calls.
 */
#include "platform/native/UrlOpener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/runtime/Trace.h"

extern char** environ;

namespace plat {

bool UrlOpener::isAllowed(std::string_view url) {
    if (url.empty() || url.size() > 4096) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    const auto sep = url.find("://");
    if (sep == std::string_view::npos) return false;
    std::string scheme(url.substr(0, sep));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Web and store addresses need something after "://"; the sibling app is opened by its bare
    // scheme address, which starts it on its own first screen.
    struct schemeRule {
        const char* name;
        bool bareAllowed;
    };
    static const schemeRule allowed[] = {
        {"http", false}, {"https", false}, {"market", false}, {"amzn", false}, {"pennowickdrumlet", true}};
    for (const schemeRule& a : allowed)
        if (scheme == a.name) return a.bareAllowed || url.size() > sep + 3;
    return false;
}

DesktopUrlOpener::DesktopUrlOpener(Trace& trace, std::string program) : trace_(trace), program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() { reap(false); }

void DesktopUrlOpener::reap(bool wait) {
    // waitpid() gives 0 only for a child still running under WNOHANG, so ended children and failed
    // lookups both leave the list.
    std::erase_if(children_, [wait](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, wait ? 0 : WNOHANG) != 0;
    });
}

bool DesktopUrlOpener::open(const std::string& url) {
    reap(false);
    if (!isAllowed(url)) {
        trace_.write("url opener: refused an address that is not a web, store or sibling-app address");
        return false;
    }
    // argv needs writable strings, hence the local copies.
    std::string prog = program_;
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp() returns the error number itself; success means the opener started, not that
    // it showed the address.
    const int err = ::posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        trace_.write("url opener: cannot start " + program_ + ": " + std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    return true;
}

} // namespace plat
