#pragma once
// The maze screen as its parts see it: the grid, the tiles, the command panel and the caterpillar
// reach the screen and the services of the running stage through this interface. `Game1`
// implements it; tests give the parts small fakes.
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Random;
class Trace;
namespace stage2d {
class AssetStore;
class Container;
class Juggler;
} // namespace stage2d
} // namespace plat

namespace quorbit {

class audioXML;
class caterPillarController;
class caterPillarSegment;
class commandHelpOverlay;
class dragDropController;
class particleRegistry;
class stageSettings;
class caterpillarTile;
class tilesMazeController;

class mazeGame {
public:
    virtual ~mazeGame() = default;

    // The child may act (the input switch sets it).
    bool b_enable = false;
    // From the caterpillar's arrival on the target until the run has ended.
    bool b_levelEnded = false;

    // Go: a press on the target tile or on the caterpillar's head.
    virtual void onButtonTriggered() = 0;
    // Asked by the caterpillar when its head enters a gap or the target: the heading to turn to,
    // or none.
    virtual std::optional<std::string> caterPillarMakeDecision(caterpillarTile* thetile,
                                                               const std::string& previousHeading) = 0;
    // The caterpillar's walk-in has reached the start tile.
    virtual void startMazeintro() = 0;
    // The caterpillar hands back after a run (its tail through the target, or the try-again voice).
    virtual void resetCaterpillar(caterPillarSegment* part = nullptr) = 0;

    // The screen's parts (null while they do not exist).
    virtual dragDropController* thedragDropController() = 0;
    virtual tilesMazeController* thetilesMazeController() = 0;
    virtual caterPillarController* thecaterPillarController() = 0;

    // The display container of the screen (the floating copy and the sparkles go on top of it).
    virtual plat::stage2d::Container& scene() = 0;
    // Services of the running stage.
    virtual plat::stage2d::Juggler& animationClock() = 0;
    virtual const plat::stage2d::AssetStore* assets() = 0;
    virtual audioXML* audio() = 0;
    virtual particleRegistry* particles() = 0;
    virtual commandHelpOverlay* help() = 0;
    virtual const stageSettings& settings() = 0;
    virtual plat::Random& random() = 0;
    virtual plat::Trace& trace() = 0;
};

} // namespace quorbit
