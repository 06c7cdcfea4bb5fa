/*
 * Creates the text box on the first permitted call and reuses it, so later calls change only its
 * text and bring the overlay back on top. The touch handler reaches the shell through the root
 * pointer, which destroy() clears, so a later showQAScreen() returns at once.
 */
#include "app/stage/QAScreen.h"

#include "app/stage/Root.h"
#include "app/stage/glintResizer.h"

namespace quorbit {

using namespace plat::stage2d;

QAScreen::QAScreen(Root& root) : root_(&root) { setName("QAScreen"); }

void QAScreen::showQAScreen(const std::string& stxt) {
    if (!root_ || !root_->settings().showVersionInfo()) return;
    if (!textBox_) {
        textBox_ = make<TextField>(200, 40, "testing one two three", "Verdana", 12 * glintResizer::scaleFactor);
        textBox_->setName("thetextBox");
        textBox_->setAutoSize(TextAutoSize::Both);
        // The top edge is the full-screen height minus the box height, which rests the box on the
        // lower edge.
        textBox_->setPosition(0, double(glintResizer::ifullscreenheight) - textBox_->boxHeight());
        textBox_->setBorder(true);
        textBox_->setTouchable(true);
        textBox_->touch.add(this, [this](TouchEvent& e) {
            if (e.getTouch(*textBox_, TouchPhase::Began) && root_) root_->shell().getMazeLevel();
        });
        addChild(textBox_);
    }
    textBox_->setText(stxt);
    if (auto me = self()) root_->addChild(me); // to the top
}

void QAScreen::destroy() {
    if (textBox_) textBox_->touch.removeOwner(this);
    root_ = nullptr;
    removeFromParent(true);
}

} // namespace quorbit
