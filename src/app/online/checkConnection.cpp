#include "app/online/checkConnection.h"

#include "app/online/onlineServices.h"
#include "platform/runtime/Runtime.h"

using namespace std::chrono_literals;

namespace quorbit {

checkConnection::checkConnection(onlineServices& services, connectionOwner& owner)
    : services_(services), owner_(owner) {}

checkConnection::~checkConnection() { destroy(); }

void checkConnection::check(const std::string& address) {
    stop();
    if (services_.http)
        probe_ = services_.http->probe(address, [this](bool reachable) {
            probe_ = plat::kRefused;
            if (reachable) owner_.connection();
            else owner_.noConnection();
        });
    if (probe_ == plat::kRefused)
        refused_ = services_.runtime->loop().setTimeout(0ms, life_.guard([this] {
            refused_ = plat::kNoTimer;
            owner_.noConnection();
        }));
}

void checkConnection::stop() {
    if (probe_ != plat::kRefused && services_.http) services_.http->cancelProbe(probe_);
    probe_ = plat::kRefused;
    if (refused_ != plat::kNoTimer && services_.runtime) services_.runtime->loop().cancel(refused_);
    refused_ = plat::kNoTimer;
}

void checkConnection::destroy() {
    life_.renew();
    stop();
}

} // namespace quorbit
