/*
 * Turns short text rows into a maze, puts a caterpillar in it and runs both by hand, one frame at
 * a time. Rows become JSON, the JSON becomes the grid, and the caterpillar is then built on that
 * grid, so the maze has to come first. Each frame step moves the scheduler, the juggler, the stage
 * and last the caterpillar, which calls back into the world at tiles to ask where to go. The
 * answer comes from the tile's own exit or from a test's script, and the counters record what
 * happened.
 */
#include "caterpillar_fixture.h"

#include <filesystem>

#include "app/caterpillar/segmentKind.h"
#include "app/stage/glintResizer.h"
#include "platform/stage2d/Texture.h"

namespace cattest {

namespace {

std::string exitOf(char c) {
    switch (c) {
    case '<':
        return "left";
    case '^':
        return "up";
    case 'v':
        return "down";
    default:
        return "right";
    }
}

// A letter's position in the list is the position of its flag: 'd' is at 2, giving
// "false,false,true,false,false,false". '-' or an unknown letter leaves all six false.
std::string flagsOf(char c) {
    std::string f[6] = {"false", "false", "false", "false", "false", "false"};
    const std::string letters = "wedchx"; // swim, eat, dig, climb, headlights, special
    const auto at = letters.find(c);
    if (at != std::string::npos) f[at] = "true";
    return f[0] + "," + f[1] + "," + f[2] + "," + f[3] + "," + f[4] + "," + f[5];
}

} // namespace

// Reads two characters a cell: "S>P^|-w" gives a start leaving right, then a path cell leaving up
// with its first flag set. A missing exit character counts as '>', and missing flags count as '-'.
std::string mazeJson(const std::vector<std::string>& rows) {
    std::string out = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& line = rows[r];
        const auto bar = line.find('|');
        const std::string cells = line.substr(0, bar), flags = bar == std::string::npos ? "" : line.substr(bar + 1);
        out += r ? ",[" : "[";
        for (std::size_t c = 0; c * 2 < cells.size(); ++c) {
            if (c) out += ",";
            const char kind = cells[c * 2], dir = c * 2 + 1 < cells.size() ? cells[c * 2 + 1] : '>';
            const std::string f = flagsOf(c < flags.size() ? flags[c] : '-');
            const std::string exit = exitOf(dir);
            switch (kind) {
            case 'S':
                out += pathCell(exit, "forward", false, "tileoriginTile", f, true);
                break;
            case 'T':
                out += pathCell(exit, "forward", false, "tiledestinationTile", f, false, true);
                break;
            case 'P':
                out += pathCell(exit, "forward", false, "tile2", f);
                break;
            case 'G':
                out += pathCell(exit, "forward", true, "tile2", f);
                break;
            default:
                // Ground ignores its exit character and its flags.
                out += "3";
            }
        }
        out += "]";
    }
    return out + "]";
}

// These values are shared by every world in the process, so they are set again here to keep one
// test's state out of the next.
CaterpillarWorld::CaterpillarWorld() {
    glintResizer::assetScale = 4;
    caterpillarTurn::reset();
    caterpillarTurn::digintile = nullptr;
}

// The caterpillar goes first, while the grid and scheduler of the base class, and the effects it
// may use, still exist.
CaterpillarWorld::~CaterpillarWorld() {
    if (cat) cat->destroy();
    cat.reset();
    if (realEffects) realEffects->destroy();
}

// Until this has run, particles() hands out the recording effects. The registry is given a bare
// pointer to the folders, so the world keeps them in a member.
void CaterpillarWorld::useRealEffects() {
    appFolders =
        std::make_unique<plat::Folders>(std::filesystem::path(QUORBIT_TEST_APP_DIR), scratch.path() / "storage");
    ParticleServices s{&rt, appFolders.get(), &store, Scaffold_Mobile::scaleupdownfix};
    realEffects = std::make_unique<stageParticles>(s);
}

void CaterpillarWorld::addCaterpillarTextures() {
    auto frames = [this](const std::string& prefix, int count, int w, int h) {
        for (int i = 0; i < count; ++i) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%04d", i);
            addTexture(prefix + digits, w, h);
        }
    };
    // A quarter of the packaged art's 3x sizes (sizes matter only in proportion: a part's scale
    // comes from its first frame's height).
    frames("caterpillarHead", kSegmentFrames, 57, 41);
    // The part number runs straight into the four frame digits: part 1, frame 0 is
    // "caterpillarbodyseg10000".
    for (int d = 1; d <= 5; ++d) frames("caterpillarbodyseg" + std::to_string(d), kSegmentFrames, 26, 29);
    frames("caterpillartail", kSegmentFrames, 96, 29);
    for (const char* o : {"EatingMessDouble", "DirtPiles", "DigDirtFly", "tileOverlayDirtFallIn"}) frames(o, 8, 40, 40);
    for (const char* o : {"HeadSplashEnterOverlay", "HeadSplash"}) frames(o, 8, 60, 60);
    for (const char* o : {"SegmentSplash", "TailSplash"}) frames(o, 8, 34, 34);
    addTexture("HeadlightsBlacktest", 96, 81);
}

void CaterpillarWorld::loadPackagedArt(const std::string& folder) {
    const auto textures = std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint/textures/game1" / folder;
    for (int i = 1; i <= 7; ++i) {
        store.enqueue(textures / ("game1caterpillarp" + std::to_string(i) + ".png"));
        store.enqueue(textures / ("game1caterpillarp" + std::to_string(i) + ".xml"));
    }
    store.enqueue(textures / "HeadlightsBlacktest.png");
    store.enqueue(textures / "HeadlightsBlacktest.xml");
    for (const char* f : {"bgtile.png", "bgtile.xml", "particles.png", "particles.xml"}) store.enqueue(textures / f);
    Scaffold_Mobile::scaleupdownfix = folder == "1x" ? 2 : folder == "2x" ? 1 / 0.66666 : 1;
    store.loadQueue([](double) {});
    // Loading moves on only as the scheduler does, so it is stepped here, at most 200 times so
    // that a stuck load cannot hang the test.
    for (int i = 0; i < 200 && store.isLoading(); ++i) rt.advance(1);
    // Plain coloured cells, so the path shows in pictures.
    auto cell = [this](const std::string& name, unsigned rgb) {
        plat::Pixmap p(160, 160);
        p.fill(plat::Color::rgb(rgb));
        // Only the left and top edges get the 3-pixel line, so neighbouring cells show one line
        // between them, not two.
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x)
                if (x < 3 || y < 3) p.setPixel(x, y, 0xa1887fffu);
        store.addTexture(name, plat::stage2d::Texture::fromImage(std::move(p), 4.0, name));
    };
    cell("tile20000", 0xe8d9b5);
    cell("tileoriginTile0000", 0xffe9a8);
    cell("tiledestinationTile0000", 0xffc9c9);
    cell("tile10000", 0x7bc043);
}

tilesMazeController& CaterpillarWorld::buildMaze(const std::vector<std::string>& rows, plat::Rect area) {
    const int R = int(rows.size());
    int C = 0;
    // The widest row sets the column count, without its flags and rounded up as in mazeJson: "S>P"
    // is 3 characters, so (3 + 1) / 2 = 2 columns.
    for (const auto& r : rows) C = std::max(C, int(r.substr(0, r.find('|')).size() + 1) / 2);
    return build(mazeJson(rows), R, C, area);
}

// Needs a grid from buildMaze. A second call destroys the earlier caterpillar, so references to it
// or its parts must not be kept.
caterPillarController& CaterpillarWorld::makeCaterpillar(int bodyLength, bool intro) {
    if (cat) {
        cat->destroy();
        cat->removeFromParent();
    }
    cat = std::make_shared<caterPillarController>(*this, bodyLength, *grid,
                                                  std::vector<std::string>{"up", "down", "left", "right"});
    grid->addCaterPillar(cat);
    cat->setSpeed(3);
    cat->b_intro = intro;
    cat->buildCaterPillar();
    return *cat;
}

void CaterpillarWorld::frames(int n, double frameTime) {
    for (int i = 0; i < n; ++i) {
        rt.advance(frameTime * 1000);
        juggler.advanceTime(plat::Duration(frameTime));
        stage->step(plat::Duration(frameTime));
        // The adjustment is the time beyond a normal frame: 0 at 1/60 s, 1/60 at 1/30 s. It
        // reaches 1/30 at 0.05 s and stays there for longer frames; the self-comparison catches
        // NaN, which gets 1/30 too.
        const double a = (frameTime > 0.05 || !(frameTime == frameTime)) ? 1.0 / 30 : frameTime - 1.0 / 60;
        if (cat) cat->renderFrame(a);
    }
}

// The condition is tested before each step and once after the last, so one that already holds
// costs no frames.
bool CaterpillarWorld::until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        frames(1);
    }
    return done();
}

plat::Point CaterpillarWorld::mazePoint(const caterPillarSegment& s) const {
    const double k = tilesMazeController::mazeScale;
    return {s.theSegmentMC->x() * k, s.theSegmentMC->y() * k};
}

std::optional<std::string> CaterpillarWorld::caterPillarMakeDecision(caterpillarTile* entered,
                                                                     const std::string& previous) {
    tile* t = static_cast<tile*>(entered);
    b_levelEnded = false;
    asked.emplace_back(t->getCellXPos(), t->getCellYPos());
    // A script replaces everything below: the counters stay as they are and nothing here stops the
    // caterpillar.
    if (decide) return decide(t, previous);
    if (t->getIsDestination()) {
        ++targets;
        cat->stopCaterpillar();
        b_levelEnded = true;
        return std::nullopt;
    }
    if (wrongAt.count({t->getCellXPos(), t->getCellYPos()})) {
        ++failures;
        cat->stopCaterpillar();
        return std::nullopt;
    }
    const std::string exit = t->getDirection();
    // Only a change of heading is returned: moving right onto a tile that exits "up" gives "up",
    // while an exit of "right" gives no value and the caterpillar keeps its heading.
    if (exit != cat->getCurrentDirection()) return exit;
    return std::nullopt;
}

} // namespace cattest
