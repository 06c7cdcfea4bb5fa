// Pictures of the caterpillar on a maze, kept as test output (build/<preset>/tests/caterpillar-*.png):
// the walk-in, a turn, eating, climbing, digging (underground), swimming, the headlights in the
// dark and each show.
#include <gtest/gtest.h>

#include <SDL.h>

#include "caterpillar_fixture.h"

using namespace cattest;

namespace {

TEST(CaterpillarPictures, AWalkThroughATurn) {
    SDL_Init(0);
    {
        CaterpillarWorld w;
        w.loadPackagedArt("2x");
        w.buildMaze({". . . . . . ", "S>P>P>G^. . ", ". . . P^. . ", ". . . T^. . "}, {100, 100, 720, 480});
        w.makeCaterpillar(4);
        auto renderer = plat::Renderer::createHeadless(1280, 800);
        w.frames(30);
        w.start();
        w.frames(60);
        w.picture(*renderer).savePng("caterpillar-walkin.png");
        w.until([&] { return w.intros > 0; });
        w.picture(*renderer).savePng("caterpillar-start.png");
        w.start();
        w.frames(150);
        w.picture(*renderer).savePng("caterpillar-turn.png");
    }
    SDL_Quit();
}

} // namespace
