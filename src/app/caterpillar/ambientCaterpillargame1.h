#pragma once
// What the maze caterpillar does while the child sits over a maze doing nothing, and the end of
// the waiting: 5 to 8 s after a start the head plays its idle animation "ambient1"; 5 to 8 s after
// the next start the caterpillar speaks the instruction; 5 to 8 s after the start that follows the
// idle pass ends and a time-out of 180 s is armed, after which the level flow leaves the maze game
// for the level menu as a time-out. An interrupting start (the child acted) begins the count of
// idle steps anew (the place in the list of idle entries stays).
//
// Mended: a maze left alone always times out and never while the caterpillar does not wait for
// the child. While the head's tap button is on (the caterpillar waits) there is always an idle
// step or the time-out pending: a stop with nothing left pending schedules the next idle step
// (after any voice line still playing) or, once the pass has ended, arms the time-out; a start
// after the pass has ended arms it anew. While the tap button is off (a run, the help movie, the
// voice lines before it) a stop also disarms the time-out.
//
// Both delayed calls run on the frame scheduler (game seconds). destroy() cancels them.
#include <functional>
#include <string>
#include <vector>

#include "platform/stage2d/Juggler.h"

namespace quorbit {

class caterPillarController;
class caterPillarSegment;

class ambientCaterpillargame1 {
public:
    // `leave` ends the level as a time-out; empty: playGame(3, true) of the running level flow.
    // The still frame is accepted and plays no part.
    explicit ambientCaterpillargame1(caterPillarController& controller, int stillFrame = 1,
                                     std::function<void()> leave = {});
    ~ambientCaterpillargame1();
    ambientCaterpillargame1(const ambientCaterpillargame1&) = delete;
    ambientCaterpillargame1& operator=(const ambientCaterpillargame1&) = delete;

    // What the time-out does (tests; empty: the level flow's playGame(3, true)).
    void setLeave(std::function<void()> leave) { leave_ = std::move(leave); }

    void startAmbients(bool interrupt = false);
    void stopAmbients();
    void destroy();

    // The steps.
    void playAmbient();
    void ambientCompleted(caterPillarSegment* part);
    void timeouttomenu();

    std::vector<std::string> lstAmbients{"ambient1", "ambient2"};
    int iTotalAmbients = 2;
    int iCurrentAmbients = 0;
    plat::Duration idleTime = std::chrono::seconds(5);
    int playaudioAfterprompt = 2;
    int playaudioAfterpromptcurrent = 0;
    int i_playCntTotal = 3;
    int i_playCntCurrent = 0;
    plat::TimerId animatable = plat::kNoTimer;
    plat::TimerId iAnimatableTimeout = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers

    static constexpr std::chrono::seconds kTimeout{180};
    bool passEnded() const { return i_playCntCurrent >= i_playCntTotal; }

private:
    plat::stage2d::Juggler* clock() const;
    void cancel(plat::TimerId& id);
    void later(plat::TimerId& id, plat::Duration delay, void (ambientCaterpillargame1::*step)());
    void schedule(plat::Duration delay);
    void arm();
    void keepWaiting();

    caterPillarController* controller_;
    std::function<void()> leave_;
};

} // namespace quorbit
