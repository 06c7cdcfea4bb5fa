#pragma once
// A path piece: a quadratic curve across one maze tile or off-grid cell, from the midpoint of the
// edge the head entered by (p0) through the cell's centre (p1, the control point) to the midpoint
// of the edge in the new heading (p2), with a speed factor and the cell's action flags.
//
// The head lays a piece when it enters a cell (startTurning runs the head's actions at the start
// of the piece); every part asks its piece for its point every frame step (getpoint advances the
// head and runs the per-frame actions on the part: going down a hole, climbing, swimming,
// eating). Progress t is 0 at the entry edge and 1 at the exit edge and may go past 1: the curve
// goes on past its exit point.
//
// The shared action state (static: one caterpillar exists at a time) links the pieces of one
// action: a swim, a climb or a dig begins on one piece and ends on a later one.
//
// Points are maze pixels. The piece's callbacks run on the piece that started them, also after
// it stopped being the head's; none does anything once the controller is destroyed.
#include <memory>
#include <string>

#include "platform/render/Geometry.h"
#include "platform/runtime/Lifetime.h"

namespace quorbit {

class caterPillarController;
class caterPillarSegment;
class caterPillarSpeed;
class caterpillarTile;

class caterpillarTurn : public std::enable_shared_from_this<caterpillarTurn> {
public:
    caterpillarTurn(caterPillarController& controller, std::shared_ptr<caterPillarSpeed> speed);

    // Clears the shared action state (the dig tile stays).
    static void reset();

    void startTurning(caterPillarSegment* head, plat::Point p0, plat::Point p1, plat::Point p2,
                      double startProgress = 0, double speedFactor = 1, bool swim = false, bool eat = false,
                      bool dig = false, bool climb = false, bool headlights = false, bool special = false);
    // The part's point at `progress` (the head's advanced by this frame step first); stores the
    // progress as the part's currentTime and runs the per-frame actions.
    plat::Point getpoint(caterPillarSegment& part, caterPillarSegment* preceding, double progress);
    // Plays an action sound once: only when it differs from the part's sfxSound.
    void playSfx(caterPillarSegment& part, const std::string& event, bool random = true);

    // Callbacks of the animations and effects the piece starts.
    void playheadSplash(caterPillarSegment* part);
    void doneEat(caterPillarSegment* part);
    void doneEatagain(caterPillarSegment* part);
    void holedug(caterPillarSegment* part);
    void headlightsTurnedOn();
    void specialCompleted(caterPillarSegment* part);

    // B(t) = (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2, also for t above 1.
    static plat::Point curve(plat::Point p0, plat::Point p1, plat::Point p2, double t);

    plat::Point p0, p1, p2;
    double t = 0;
    double varyspeed = 1;
    bool b_swim = false, b_eat = false, b_dig = false, b_climb = false, b_Headlights = false, b_special = false;
    bool b_Endswim = false, b_climbEnd = false, b_anotherClimb = false;
    bool b_digdownStatus = false, b_digUpStatus = false;
    int iNumDigAnimations = 0;
    caterPillarSegment* thesegment = nullptr;
    std::shared_ptr<caterPillarSpeed> thecaterPillarTurnSpeed;
    // The earth fell back into this dig's hole (shown once, when the tail passes).
    bool b_dirtFellIn = false;

    // Shared action state.
    static caterpillarTile* digintile;
    static int b_SwimStatus;
    static int b_ClimbStatus;
    static bool b_digStatus;
    static bool b_isAnimating;
    static bool b_stopped;

private:
    // Callbacks that do nothing once the controller is gone.
    template <class F>
    auto guarded(F f);
    void digStep(caterPillarSegment& part, double progress);
    void climbStep(caterPillarSegment& part, double progress);
    void swimStep(caterPillarSegment& part);

    caterPillarController* controller_;
    plat::LifeToken alive_;
};

} // namespace quorbit
