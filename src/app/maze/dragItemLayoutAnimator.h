#pragma once
// Stacks the shown command items in the panel and, at the start of every maze, slides them in one
// after another (1 s each, bounce ease-out). A command marked new is introduced when it lands: a
// sound, a sparkle at its home, its voice line while the caterpillar talks, and then its help
// movie (on the furthest unlocked level of a game not yet completed); the slide-in goes on when
// the help step calls back.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Geometry.h"
#include "platform/runtime/Lifetime.h"
#include "platform/stage2d/Juggler.h"

namespace quorbit {

class dragDropController;
class dragItem;
class mazeGame;

class dragItemLayoutAnimator {
public:
    dragItemLayoutAnimator(mazeGame& game, plat::Rect panel, dragDropController& controller);
    ~dragItemLayoutAnimator();

    void repositionUpdate();
    void animateIn(std::function<void()> done = nullptr);
    // The landing step: after each slide and when the help overlay closes.
    void tweenCompleted();
    // The help movie at `slabelforhelp` (the slide-in continues with the landing step when no
    // callback is given).
    void displayHelp(std::function<void()> callback = nullptr, bool keepOpen = false);
    // Ends a slide-in under way without its completion: the slide stops where it is, and neither
    // the introduction's voice, sparkle or help movie nor the done callback goes on with it.
    void stop();
    void destroy();

    // The help movie of a command ("assets/help" + id + ".scrdoc", "assets/helpspecial.scrdoc").
    static std::string helpPathOf(const std::string& id);

    std::optional<std::string> slabelforhelp;
    double columnX() const { return columnX_; }
    double firstY() const { return firstY_; }
    double gap() const { return gap_; }
    int index() const { return index_; }
    int counter() const { return counter_; }
    const dragItem* announced() const { return announced_; }
    const std::vector<dragItem*>& inUse() const { return inUse_; }
    bool sliding() const { return slide_ != plat::kNoTimer; }

private:
    void advance();

    mazeGame* game_;
    plat::Rect panel_;
    dragDropController* controller_;
    double columnX_, firstY_, gap_;
    std::vector<dragItem*> inUse_;
    int index_ = -1;
    int counter_ = 1;
    const dragItem* announced_ = nullptr;
    plat::TimerId slide_ = plat::kNoTimer;
    std::function<void()> done_;
    plat::Lifetime life_;
};

} // namespace quorbit
