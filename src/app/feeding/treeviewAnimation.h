#pragma once
// The tree on the right of the feeding game and the vine that brings each round's leaves: the
// grow (6 fps, frames 0 to 13) shows each place's leaf as the vine reaches it (step table below,
// by vine frame in growing order), the retract (24 fps, the frames reversed in place so the
// picture does not jump) takes them away in the reverse order. Each ends with its callback,
// once. A grow or retract stops the other first. A place shows the first leaf of the feeder's
// list standing on it.
//   frame 3: place 2; 4: 3, 4; 5: 1; 6: 5; 7: 7; 10: 6, 9, 10; 11: 8; 13: grown.
#include <array>
#include <functional>
#include <memory>

#include "platform/stage2d/Container.h"
#include "platform/stage2d/MovieClip.h"

namespace quorbit {

class game2Controller;
class caterpillarFeeder;

class treeviewAnimation : public plat::stage2d::Sprite {
public:
    struct leafStep {
        int frame;
        std::vector<int> places;
    };
    static const std::array<leafStep, 7>& steps();
    static constexpr int kGrownFrame = 13;

    // The controller adds it to the scene (it is made by make<> first).
    explicit treeviewAnimation(game2Controller& controller);
    ~treeviewAnimation() override;

    void initLeaves(caterpillarFeeder& feeder);
    void playVineAnimation(caterpillarFeeder& feeder, std::function<void()> callback = {});
    void playVineAnimationReverse(caterpillarFeeder& feeder, std::function<void()> callback = {});
    void clearTween();
    void destroy();

    std::shared_ptr<plat::stage2d::MovieClip> thetree, vine1;
    caterpillarFeeder* theFoodItems = nullptr;
    bool b_reverseAnimation = false;
    std::function<void()> funcCallBack;
    std::array<bool, 7> b_animDone{};

    const char* typeName() const override { return "treeviewAnimation"; }

private:
    void growCheck();
    void retractCheck();
    void animationDone();
    void showPlace(int place, bool show);

    game2Controller* theGame;
    enum class motion { none, growing, retracting } motion_ = motion::none;
    bool shortTraced_ = false; // a vine short of frames was traced
};

} // namespace quorbit
