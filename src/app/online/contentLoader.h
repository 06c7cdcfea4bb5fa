#pragma once
// A generic owner of picture loads: loadContent(address, id) loads a picture through its own
// registry; the owner's continuation hears (this loader, "") when a picture has loaded and
// (null, message) when a load failed. Downloads report nothing to it. Only pictures: the movie
// form of the loads is not offered (nothing downloaded runs as code).
#include <functional>
#include <memory>
#include <string>

#include "app/online/updateCallBack.h"

namespace quorbit {

struct onlineServices;
class updateManager;

class contentLoader final : public updateCallBack {
public:
    using continuation = std::function<void(contentLoader* loader, const std::string& message)>;

    contentLoader(onlineServices& services, continuation owner);
    ~contentLoader() override;
    contentLoader(const contentLoader&) = delete;
    contentLoader& operator=(const contentLoader&) = delete;

    void loadContent(const std::string& address, const std::string& id);
    std::shared_ptr<plat::timeline::DisplayObject> getAssets(const std::string& id) const;
    void destroy();

    void updateDone(std::shared_ptr<plat::timeline::DisplayObject> picture, const std::string& id) override;
    void downloadingDone(const std::string& location, const std::string& id, bool internal = false,
                         bool save = true) override;
    void problemError(const std::string& message, const std::string& id) override;

private:
    continuation owner_;
    std::unique_ptr<updateManager> registry_;
};

} // namespace quorbit
