/*
 * Gives the online classes tracing and text reading that tolerate absent services, and fills their
 * service bundle from the platform's. A readText hook takes precedence over the file system.
 */
#include "app/online/onlineServices.h"

#include "platform/Services.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileSystem.h"

using namespace std::chrono_literals;

namespace quorbit {

void onlineTrace(const onlineServices& services, const std::string& line) {
    if (services.runtime) services.runtime->trace().write(line);
}

void onlineReadText(const onlineServices& services, plat::FolderRoot root, const std::string& relative,
                    std::function<void(plat::TextReadResult)> done, std::uint64_t maxBytes) {
    if (services.readText) {
        services.readText(root, relative, std::move(done), maxBytes);
        return;
    }
    if (services.files) {
        services.files->readText(root, relative, std::move(done), maxBytes);
        return;
    }
    if (services.runtime)
        services.runtime->loop().setTimeout(0ms, [done = std::move(done)] {
            plat::TextReadResult r;
            r.error = "no file system";
            done(std::move(r));
        });
}

onlineServices onlineServicesFrom(plat::Services& s) {
    onlineServices o;
    o.runtime = s.runtime;
    o.http = s.http;
    o.files = s.files;
    // Captures the file system pointer and not s, so s itself need not outlive the result, but the
    // file system must.
    if (plat::FileSystem* fs = s.files) o.freeSpace = [fs] { return fs->freeSpace(plat::FolderRoot::Storage); };
    return o;
}

} // namespace quorbit
