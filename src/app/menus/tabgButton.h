#pragma once
// A button of the information pages (a tab, the close button, the tips pop-up's buttons): a
// gbutton over a clip that starts on its frame 1, silent unless made with sound, with an id (the
// tab's number as text) and an enabled flag: a disabled button is hidden and is neither armed nor
// disarmed by addTheEvents.
#include <memory>
#include <string>

#include "app/common/gbutton.h"

namespace plat::timeline {
class Clip;
}

namespace quorbit {

struct scrdocServices;

class tabgButton {
public:
    tabgButton(scrdocServices& services, std::shared_ptr<plat::timeline::Clip> clip, bool withSound = false);
    ~tabgButton();
    tabgButton(const tabgButton&) = delete;
    tabgButton& operator=(const tabgButton&) = delete;

    void setController(gbuttonController* owner, const std::string& method = "buttonCallBack");
    void setText(const std::string& caption);
    void addTheEvents(bool arm = true);
    void setVisible(bool shown);
    void destroy();

    std::unique_ptr<gbutton> gbut;
    std::string id;
    bool isEnabled = true;
    const std::shared_ptr<plat::timeline::Clip>& clip() const { return clip_; }

private:
    std::shared_ptr<plat::timeline::Clip> clip_;
};

} // namespace quorbit
