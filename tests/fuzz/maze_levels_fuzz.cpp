// The maze levels file as the content server sends it. The content check runs on it as the game
// runs it on a download, but without its rule that all 13 levels are there. A file that passes
// is played as the game reads it: every level's selection on both device classes and for each
// kind of progress, and each selected round's grid, size, tools, number and type, with the grid
// shown on a maze screen. Any file that parses has its grids parsed, solved and shown as well
// (the check's pieces must hold on any text).
#include <algorithm>

#include "FuzzSupport.h"
#include "app/maze/maze_fixture.h"
#include "app/maze/mazeCheck.h"
#include "app/maze/mazeLevels.h"
#include "app/maze/readXmlLevelData.h"
#include "app/common/resizeForAndroid.h"

namespace {

using namespace quorbit;

// The rounds of every level as the game selects and reads them.
void playEveryLevel(mazetest::MazeWorld& w, const pugi::xml_document& doc) {
    const struct {
        bool completed;
        int max, played;
    } progress[] = {{false, 1, 1}, {false, 13, 1}, {true, 13, 13}};
    for (const char* label : {"android1", "android2"}) {
        resizeForAndroid::b_AndroidLabel = label;
        readXmlLevelData reader(w);
        for (pugi::xml_node l : doc.document_element().children("level")) {
            const int level = mazeLevels::wholeAttribute(l, "id").value_or(0);
            for (const auto& p : progress) {
                w.settingsValue.completed = p.completed;
                w.settingsValue.max = p.max;
                w.settingsValue.level = p.played;
                reader.setMazeRoundData(level);
                const int rounds = std::min(reader.getNumMazesToComplete(level), int(reader.xmlRoundData().size()));
                reader.getBodyLengths(level);
                for (int round = 1; round <= rounds; ++round) {
                    nlohmann::json rows = reader.getLevelMaze(level, round);
                    const int R = reader.getScreenRows(level, round), C = reader.getScreenCols(level, round);
                    FUZZ_CHECK(R > 0 && C > 0);
                    panelCommands(reader.gettools(level, round));
                    const int id = reader.getLevelMazeNumber(level, round);
                    reader.getMazeType(round);
                    FUZZ_CHECK(reader.getLevelFromMaze(id) == level);
                    mazetest::showGrid(w, rows, R, C);
                }
            }
            reader.selectWholeLevel(level);
        }
        reader.destroy();
    }
    resizeForAndroid::b_AndroidLabel = "android";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzzsupport::text(data, size));
    // Files of fewer levels are played too (the game would refuse them, but their levels read the
    // same way), so that small inputs reach the game's reading.
    mazeCheckOptions anyLevels;
    anyLevels.requireAllLevels = false;
    const mazeCheckReport report = checkLevelsText(text, anyLevels);
    auto doc = std::make_unique<pugi::xml_document>();
    if (!doc->load_buffer(text.data(), text.size())) {
        FUZZ_CHECK(!report.ok());
        return 0;
    }
    mazetest::MazeWorld w;
    mazetest::showEveryGrid(w, *doc);
    if (!report.ok()) return 0;
    const pugi::xml_document& file = *doc;
    w.store.addXml("mazes", std::move(doc));
    playEveryLevel(w, file);
    return 0;
}
