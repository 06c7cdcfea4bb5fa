#pragma once
// A maze world for the caterpillar: the maze game's test world (a real grid and tiles, a fake maze
// screen over a real frame scheduler, recording audio and effects) with the caterpillar's
// textures, a maze screen whose decisions follow the tiles (or a script), and frame steps that
// drive the caterpillar as the maze game does.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/caterpillar/caterPillarController.h"
#include "app/caterpillar/caterpillarTurn.h"
#include "app/caterpillar/segmentFrames.h"
#include "app/maze/maze_fixture.h"
#include "app/stage/particleRegistry.h"
#include "platform/render/Renderer.h"

namespace cattest {

using namespace quorbit;
using namespace mazetest;

// One maze cell: a row's text is read two characters a cell. The first: 'S' start, 'T' target,
// 'P' a path cell that needs no command, 'G' a gap, '.' ground. The second: the exit heading
// ('>' right, '<' left, '^' up, 'v' down) or, for ground, anything. Action flags go after a
// '|' per row, in cell order, one letter or '-' per cell: w swim, e eat, d dig, c climb,
// h headlights, x special.
std::string mazeJson(const std::vector<std::string>& rows);

struct CaterpillarWorld : MazeWorld {
    std::shared_ptr<caterPillarController> cat;
    int resets = 0, targets = 0, failures = 0;
    std::vector<std::pair<int, int>> asked; // cells the caterpillar asked about, in order
    std::set<std::pair<int, int>> wrongAt; // cells whose command is wrong
    std::function<std::optional<std::string>(tile*, const std::string&)> decide;

    CaterpillarWorld();
    ~CaterpillarWorld() override;

    // Plain textures for every frame the caterpillar names (812 per clip, each overlay, the light).
    void addCaterpillarTextures();
    // The packaged atlases of a texture folder ("1x", "2x", "3x") and the maze's plain tiles in
    // colour, for pictures.
    void loadPackagedArt(const std::string& folder);

    tilesMazeController& buildMaze(const std::vector<std::string>& rows, plat::Rect area = {0, 0, 480, 480});
    caterPillarController& makeCaterpillar(int bodyLength, bool intro = true);
    // n frame steps of 1/60 s: the frame scheduler, the stage (display-frame checks), then the
    // caterpillar's step with the frame time's adjustment.
    void frames(int n, double frameTime = 1.0 / 60);
    // Frame steps until the condition holds (at most `limit` steps); false when it never did.
    bool until(const std::function<bool()>& done, int limit = 6000);
    void start() { cat->startCaterPillar(); }
    // The walk-in from the cell behind the start tile to its middle, then the start of the run.
    void walkInAndGo() {
        start();
        EXPECT_TRUE(until([&] { return intros > 0; }, 600)) << "the walk-in never ended";
        start();
    }
    caterPillarSegment& part(std::size_t i) { return *cat->lstSegments.at(i); }
    caterPillarSegment& head() { return part(0); }
    caterPillarSegment& tail() { return *cat->lstSegments.back(); }
    tile* tileAt(int col, int row) { return grid->getTileFromMaze(col, row); }
    // The clip's point in maze pixels.
    plat::Point mazePoint(const caterPillarSegment& s) const;
    std::string lastDecision;
    plat::Pixmap picture(plat::Renderer& renderer) { return stage->drawToImage(renderer); }

    std::optional<std::string> caterPillarMakeDecision(caterpillarTile* t, const std::string& previous) override;
    // As the maze game: the walk-in's end stops the caterpillar.
    void startMazeintro() override {
        ++intros;
        cat->stopCaterpillar();
    }
    void resetCaterpillar(caterPillarSegment*) override { ++resets; }
    caterPillarController* thecaterPillarController() override { return cat.get(); }
    particleRegistry* particles() override { return realEffects ? realEffects.get() : &effects; }
    // The game's own effects registry over the packaged particle projects (for pictures).
    void useRealEffects();
    std::unique_ptr<particleRegistry> realEffects;
    std::unique_ptr<plat::Folders> appFolders;
};

} // namespace cattest
