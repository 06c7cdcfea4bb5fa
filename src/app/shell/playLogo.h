#pragma once
// The intro logo movie: loads the logo document, fits it to the stage (letterboxed, centred on
// the longer axis), puts it at the placeholder's place in the owner's stacking order, and reports
// when the movie stands on its last frame. On a launch from the sibling app it stops the movie on
// its first frame as soon as it is ready and reports that instead.
//
// The intro never hangs on a logo that cannot load: a downloaded logo that fails is replaced by
// the packaged one (the candidates are tried in turn); when none loads, the end is reported on
// the next turn, so the shell goes on. Nor on one that never reaches its last frame: one that
// stops early ends at once, and one whose frame actions keep its playhead from the end is cut off
// after twice its own length and two seconds more (`logoCutOff` names the document).
//
// destroy() stops watching, unloads the document and takes the movie off the owner, and repeats
// the unload every 100 ms five more times, so a movie that something re-adds within 500 ms goes
// again. Nothing is reported after destroy().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/EventLoop.h"
#include "platform/timeline/scrdoc/DocumentLoader.h"

namespace plat {
class Runtime;
}
namespace plat::timeline {
class Clip;
class Container;
class DisplayEnv;
class DisplayObject;
} // namespace plat::timeline

namespace quorbit {

class playLogo {
public:
    struct callbacks {
        std::function<void()> endLogo; // the movie reached its last frame (or cannot load)
        std::function<void()> calledForDrumlet; // skipped: launched from the sibling app
        std::function<bool()> launchedFromDrumlet;
        std::function<double()> stageWidth, stageHeight;
        std::function<void(const std::string& document)> logoCutOff; // before endLogo
    };

    // `candidates`: the documents to try in turn (the storage copy first when it is to be used).
    playLogo(plat::Runtime& runtime, plat::timeline::DisplayEnv& env,
             std::vector<plat::scrdoc::LoadCandidate> candidates, int designWidth, int designHeight,
             plat::timeline::Container& owner, std::shared_ptr<plat::timeline::DisplayObject> placeholder,
             callbacks cb);
    ~playLogo();
    playLogo(const playLogo&) = delete;
    playLogo& operator=(const playLogo&) = delete;

    void stopVideo();
    void clearLoader();
    void destroy();

    const std::shared_ptr<plat::timeline::Clip>& movie() const { return movie_; }
    bool ended() const { return ended_; }

private:
    void giveUp(const std::string& why);
    void ready();
    void watch();

    plat::Runtime& runtime_;
    std::unique_ptr<plat::scrdoc::DocumentLoader> loader_;
    std::shared_ptr<plat::timeline::Clip> movie_;
    int designWidth_, designHeight_;
    plat::timeline::Container& owner_;
    std::shared_ptr<plat::timeline::DisplayObject> placeholder_;
    callbacks cb_;
    bool watching_ = false;
    int framesWatched_ = 0;
    bool ended_ = false;
    bool destroyed_ = false;
    plat::TimerId teardown_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
    int teardownCount_ = 0;
    static constexpr int kTeardownRepeats = 5;
};

} // namespace quorbit
