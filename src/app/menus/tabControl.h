#pragma once
// One shown page of the information pages: its HTML in the page web view over the page area
// ("scroller_" + page > "theMask") and in the page's HTML text field ("text_" + page). A page
// whose frame lacks either part goes without it.
#include <memory>
#include <string>

namespace plat::timeline {
class Clip;
class TextField;
} // namespace plat::timeline

namespace quorbit {

class stageWebViewForTabs;

class tabControl {
public:
    // `preparedAddress`: a page file to load instead of the HTML ("" in this system).
    tabControl(int page, plat::timeline::Clip& clip, const std::string& html, const std::string& preparedAddress,
               stageWebViewForTabs* webView, bool noGrab);
    ~tabControl();
    tabControl(const tabControl&) = delete;
    tabControl& operator=(const tabControl&) = delete;

    void destroy();

private:
    std::shared_ptr<plat::timeline::TextField> field_;
};

} // namespace quorbit
