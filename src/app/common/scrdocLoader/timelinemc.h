#pragma once
// The base of every loaded-screen controller: owns one document layer for its whole life,
// receives the layer's reports and runs the commands of the document's frame labels: "flash:"
// commands go to the layer's operations, "custom:" commands to the controller's operation table
// (operations()), which holds this base's operations and whatever the controller adds (a name
// added again overrides). Commands with more than 9 arguments, unknown names and calls the
// parameters cannot take are skipped with a trace line.
//
// Child labels: a one-argument "custom:" playMC or stopMC gets the child's instance name as its
// second argument; "flash:" commands of children are ignored.
//
// A forced checkLabel switches monitoring on for the check and puts the earlier value back. At
// load the frame-1 commands run before contentLoaded, while `thismc` is still the old value (null
// on the first load).
//
// After destroy() nothing fires: label checks, loads in progress and label commands do nothing.
// A label command may destroy (or delete) its controller: the remaining commands of that label
// are then dropped.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/scrdocLoader/callBackTimeline.h"
#include "app/common/scrdocLoader/labelOperations.h"
#include "app/common/scrdocLoader/loaderScrdocCallback.h"
#include "app/common/scrdocLoader/scrdocLayer.h"
#include "platform/runtime/Lifetime.h"

namespace quorbit {

class timelinemc : public loaderScrdocCallback {
public:
    timelinemc(scrdocServices& services, callBackTimeline* controller);
    ~timelinemc() override;
    timelinemc(const timelinemc&) = delete;
    timelinemc& operator=(const timelinemc&) = delete;

    std::unique_ptr<scrdocLayer> thescrdocLayer;
    std::shared_ptr<plat::timeline::Clip> thismc;
    callBackTimeline* thecallBackTimeline;

    virtual void loadScrdoc(const std::string& file);
    void contentLoaded(scrdocLayer& layer) override;
    void unloadContent() override;
    void labelCallBack(const std::vector<labelCommand>& commands) override;
    virtual std::shared_ptr<plat::timeline::Clip> addNestedKinolet(const std::string& name);
    void labelCallBacknestedMC(const std::vector<labelCommand>& commands,
                               const std::shared_ptr<plat::timeline::Clip>& child) override;
    virtual void playMC(const std::optional<std::string>& frame = std::nullopt,
                        const std::optional<std::string>& child = std::nullopt);
    virtual void stopMC(const std::optional<std::string>& frame = std::nullopt,
                        const std::optional<std::string>& child = std::nullopt);
    virtual void checkLabel(bool force = false);
    virtual void monitorLayer(bool on = true);
    void pause(bool on) override;
    virtual void stopAll();
    void destroy() override;
    void contentFailed(scrdocLayer& layer, const std::string& reason) override;

    // The operations "custom:" label commands may call; controllers add theirs in their
    // constructors.
    labelOperations& operations() { return customOps_; }
    const labelOperations& operations() const { return customOps_; }
    bool destroyed() const { return destroyed_; }

private:
    void runCommand(const labelCommand& command, bool allowFlash);

    labelOperations customOps_;
    bool destroyed_ = false;
    plat::Lifetime life_;
};

} // namespace quorbit
