#pragma once
// The tester overlay: in the version-info mode a bordered text box at the bottom left of the
// screen shows which maze or level and round is playing; every touch that begins on it opens
// the shell's level-jump dialog. Outside that mode it shows nothing and reacts to nothing.
#include <memory>
#include <string>

#include "platform/stage2d/Container.h"
#include "platform/stage2d/TextField.h"

namespace quorbit {

class Root;

class QAScreen : public plat::stage2d::Sprite {
public:
    explicit QAScreen(Root& root);
    // Call once the overlay is owned by a shared_ptr (it adds itself to the root).
    void init() { showQAScreen(); }

    void showQAScreen(const std::string& stxt = "");
    void destroy();
    const std::shared_ptr<plat::stage2d::TextField>& thetextBox() const { return textBox_; }
    const char* typeName() const override { return "QAScreen"; }

private:
    Root* root_;
    std::shared_ptr<plat::stage2d::TextField> textBox_;
};

} // namespace quorbit
