// The readers of outside input (a downloaded levels file reaches them) survive mangled text: the
// packaged file cut, flipped and spliced at seeded places is read by the content check, the maze
// reader's grid parsing, the solver and the grid itself without a crash; faults are reported.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "app/maze/mazeCheck.h"
#include "app/maze/mazeLevels.h"
#include "app/maze/mazeSolver.h"
#include "maze_fixture.h"

using namespace mazetest;

namespace {

// Prints one level alone under a new root, so the result is a complete document that is short
// enough for a few edits to matter.
std::string packagedLevel(int id) {
    std::ifstream in(std::string(QUORBIT_TEST_APP_DIR) + "/assets/glint/textures/game1/mazes.xml");
    std::stringstream s;
    s << in.rdbuf();
    pugi::xml_document doc;
    doc.load_string(s.str().c_str());
    std::ostringstream out;
    out << "<mazes>";
    mazeLevels::findLevel(doc, id).print(out, "", pugi::format_raw);
    out << "</mazes>";
    return out.str();
}

// Applies one to six edits. The generator comes by reference, so each call continues the sequence,
// and an added or removed draw changes all later texts. The loop stops on an empty text because
// the position is taken modulo its length.
std::string mangle(std::string text, std::mt19937& rng) {
    const char junk[] = "[]{},\"0123456789-.eE ntrufals<>/='";
    std::uniform_int_distribution<int> kind(0, 4);
    const int edits = 1 + int(rng() % 6);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = rng() % text.size();
        switch (kind(rng)) {
        case 0:
            // The size is reduced by one to keep the array's closing zero character out of the
            // draw.
            text[at] = junk[rng() % (sizeof(junk) - 1)];
            break;
        case 1:
            text.erase(at, 1 + rng() % 20);
            break;
        case 2:
            text.insert(at, text.substr(rng() % text.size(), 1 + rng() % 40));
            break;
        case 3:
            // Cuts off everything from this position; a cut at 0 empties the text and ends the
            // loop.
            text.resize(at);
            break;
        default:
            text.insert(at, std::string(1 + rng() % 3, junk[rng() % (sizeof(junk) - 1)]));
        }
    }
    return text;
}

TEST(MangledInput, TheCheckTheReaderTheSolverAndTheGridNeverCrash) {
    std::mt19937 rng(12);
    MazeWorld w;
    int refused = 0;
    for (int level : {1, 8, 13})
        for (int i = 0; i < 40; ++i) {
            const std::string text = mangle(packagedLevel(level), rng);
            mazeCheckOptions o;
            // The text holds a single level, so the demand for the full set is turned off and the
            // count reflects the mangling.
            o.requireAllLevels = false;
            const mazeCheckReport r = checkLevelsText(text, o);
            refused += r.ok() ? 0 : 1;
            pugi::xml_document doc;
            // Text that is no longer well-formed XML ends at the check; the rest goes on to the
            // grids, all shown in the same world.
            if (!doc.load_string(text.c_str())) continue;
            showEveryGrid(w, doc);
        }
    // Of 120 texts more than a third must be refused, otherwise a mangle that changed nothing
    // would pass unnoticed.
    EXPECT_GT(refused, 40); // most manglings break something the check sees
}

TEST(MangledInput, DeeplyNestedGridsAreRefusedNotFollowed) {
    // The brackets balance, so only the depth can be the reason for refusal. A parser that
    // recursed once per bracket could exhaust the stack.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_THROW(mazeLevels::parseGrid(deep), mazeDataError);
    // Here the depth sits inside one cell's third entry, and the check must report it, not throw.
    const std::string cellDeep = "[[[\"path\",\"tile2\"," + std::string(100000, '[') + std::string(100000, ']') + "]]]";
    const std::string file =
        "<mazes><level id='1'><maze id='1' screenRow='1' screenCol='1' platform='0' type='demo'><tools/><data>" +
        cellDeep + "</data></maze></level></mazes>";
    mazeCheckOptions o;
    o.requireAllLevels = false;
    const mazeCheckReport r = checkLevelsText(file, o);
    EXPECT_FALSE(r.ok());
}

} // namespace
