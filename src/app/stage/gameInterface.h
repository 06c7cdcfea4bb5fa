#pragma once
// The game scenes as the level flow sees them. The maze game and the feeding game derive from
// these; until they exist, tests drive the flow with small scenes of their own.
#include "platform/stage2d/Container.h"

namespace quorbit {

// A game scene's common calls.
class gameInterface {
public:
    virtual ~gameInterface() = default;
    virtual void setLevel(int level) = 0;
    virtual void destroy() = 0;
};

// The maze game (`Game1`): builds itself when added to the root.
class mazeScene : public plat::stage2d::Sprite {
public:
    virtual void setLevel(int level) = 0;
    virtual void loadMaze(int mazeNumber) = 0;
    // b_fromGame2: free textures and parts but leave the background tiles on screen; a later
    // call with false completes the tear-down.
    virtual void destroy(bool b_fromGame2) = 0;
};

// The feeding game (`Game2`): builds its scene when added to the root.
class feedingScene : public plat::stage2d::Sprite, public gameInterface {
public:
    virtual void startMusic() = 0;
    virtual void startGame() = 0;
    virtual void loadlevel(int level) = 0;
};

} // namespace quorbit
