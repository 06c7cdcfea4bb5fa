#pragma once
// The download dialog over an instance of the library clip "progress" (assets/progress.scrdoc):
// children mcBar > mcIndicator and mcCancel, frames labelled "us", "bpo", "fr", "laam".
#include <functional>
#include <memory>
#include <string>

#include "app/online/progressClip.h"

namespace plat::timeline {
class Clip;
class Container;
class DisplayEnv;
class DisplayObject;
} // namespace plat::timeline

namespace quorbit {

class timelineProgress final : public progressClip {
public:
    // The packaged document that defines the class "progress".
    static constexpr const char* kDocument = "assets/progress.scrdoc";

    // A new "progress" from the class domain, added to `parent`; null (with a trace) when the
    // class is not known or lacks mcBar > mcIndicator or mcCancel.
    static std::unique_ptr<progressClip> create(plat::timeline::DisplayEnv& env, plat::timeline::Container& parent);

    explicit timelineProgress(std::shared_ptr<plat::timeline::Clip> clip);
    ~timelineProgress() override;

    void gotoLanguage(const std::string& code) override;
    void place(double scale, double x, double y) override;
    double indicatorWidth() const override;
    void setIndicatorX(double x) override;
    void onCancel(std::function<void()> fn) override;
    void remove() override;

    const std::shared_ptr<plat::timeline::Clip>& clip() const { return clip_; }

private:
    std::shared_ptr<plat::timeline::DisplayObject> indicator() const;
    std::shared_ptr<plat::timeline::DisplayObject> cancelButton() const;

    std::shared_ptr<plat::timeline::Clip> clip_;
    bool listening_ = false;
};

} // namespace quorbit
