#pragma once
// A one-shot reachability probe for the web views: check(address) stops a probe still running
// and probes the address; the first report calls the owner's connection() or noConnection()
// once. An address that cannot be probed at all reports noConnection() on a later turn, so the
// owner never waits for a report that cannot come. destroy(): no report follows.
#include <functional>

#include "platform/net/HttpClient.h"
#include "platform/runtime/EventLoop.h"

namespace quorbit {

struct onlineServices;

class connectionOwner {
public:
    virtual ~connectionOwner() = default;
    virtual void connection() = 0;
    virtual void noConnection() = 0;
};

class checkConnection {
public:
    checkConnection(onlineServices& services, connectionOwner& owner);
    ~checkConnection();
    checkConnection(const checkConnection&) = delete;
    checkConnection& operator=(const checkConnection&) = delete;

    void check(const std::string& address);
    void destroy();
    bool probing() const { return probe_ != plat::kRefused || refused_ != plat::kNoTimer; }

private:
    void stop();

    onlineServices& services_;
    connectionOwner& owner_;
    plat::RequestId probe_ = plat::kRefused;
    plat::TimerId refused_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
};

} // namespace quorbit
