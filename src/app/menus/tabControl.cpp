/*
 * Puts one information page on view: the constructor lays the web view over the page's mask and
 * loads it, then writes the HTML into the text field of the same number. destroy() blanks that
 * field and leaves the web view alone, which is only borrowed while the constructor runs.
 */
#include "app/menus/tabControl.h"

#include "app/menus/stageWebViewForTabs.h"
#include "app/common/resizeForAndroid.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/TextField.h"

namespace quorbit {

tabControl::tabControl(int page, plat::timeline::Clip& clip, const std::string& html,
                       const std::string& preparedAddress, stageWebViewForTabs* webView, bool noGrab) {
    const std::string n = std::to_string(page);
    auto scroller = clip.childByNameAs<plat::timeline::Container>("scroller_" + n);
    auto mask = scroller ? scroller->childByName("theMask") : nullptr;
    if (mask && webView) {
        // A factor of zero or less counts as 1. It multiplies the size only: at factor 2 a 300 by
        // 200 mask gives a 600 by 400 view port.
        const double s = resizeForAndroid::theScaleFactor > 0 ? resizeForAndroid::theScaleFactor : 1.0;
        const plat::Point at = mask->localToGlobal({0, 0});
        webView->setViewPort(plat::Rect{at.x, at.y, mask->width() * s, mask->height() * s});
        if (!preparedAddress.empty()) webView->showHtml(preparedAddress, true, true, noGrab);
        else webView->showHtml(html, true, false, noGrab);
    }
    field_ = clip.childByNameAs<plat::timeline::TextField>("text_" + n);
    if (field_) field_->setHtmlText(html);
}

tabControl::~tabControl() { destroy(); }

void tabControl::destroy() {
    if (field_) field_->setHtmlText("");
    field_.reset();
}

} // namespace quorbit
