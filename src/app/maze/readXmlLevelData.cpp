/*
 * Picks the mazes of a level to play and answers questions about them by round. A select call
 * comes first: it fills selection_ with copies of the chosen maze elements, and the round lookups
 * read from those. Level lookups go to the stored document instead, fetched anew for each call.
 * After destroy the reader has neither a selection nor a document.
 */
#include "app/maze/readXmlLevelData.h"

#include "app/maze/Game1.h"
#include "app/caterpillar/mazeGame.h"
#include "app/common/resizeForAndroid.h"
#include "app/stage/stageHost.h"
#include "app/stage/utils.h"
#include "platform/stage2d/AssetStore.h"

namespace quorbit {

// The label is read once here; a later change of it does not alter the platform code.
readXmlLevelData::readXmlLevelData(mazeGame& game)
    : game_(&game), platform_(resizeForAndroid::b_AndroidLabel == "android1" ? "2" : "3") {}

const pugi::xml_document* readXmlLevelData::document() const {
    if (!game_) return nullptr;
    const plat::stage2d::AssetStore* store = game_->assets();
    return store ? store->getXml("mazes") : nullptr;
}

void readXmlLevelData::setMazeRoundData(int level, int) { select(level, false); }

void readXmlLevelData::selectWholeLevel(int level) { select(level, true); }

void readXmlLevelData::select(int level, bool whole) {
    // The nodes in selection_ point into copies_, so both are emptied together.
    selection_.clear();
    copies_.reset();
    const pugi::xml_document* doc = document();
    // A missing level gives an empty node, whose attributes read as their defaults, so ICONSHOW is
    // set to the default text before the return.
    const pugi::xml_node l = doc ? mazeLevels::findLevel(*doc, level) : pugi::xml_node();
    Game1::ICONSHOW = l.attribute("demoIconOnhud").as_string("");
    if (!l) return;
    const stageSettings& s = game_->settings();
    const std::string rule = mazeLevels::chooseRule(l, s.gameCompleted(), s.maxLevel(), s.gameLevel());
    const std::vector<pugi::xml_node> base = mazeLevels::baseList(l, platform_);
    std::vector<pugi::xml_node> chosen;
    // An empty rule means the level sets no limits, so the whole base list is taken in file order.
    if (whole || s.showVersionInfo() || rule.empty()) {
        chosen = base;
    } else {
        const mazeLevels::ruleCounts counts = mazeLevels::parseRule(rule);
        const int byType[3] = {counts.demo, counts.bonus, counts.general};
        for (int t = 0; t < 3; ++t) {
            if (byType[t] <= 0) continue;
            std::vector<pugi::xml_node> ofType;
            for (const auto& m : base)
                if (std::string_view(m.attribute("type").as_string("")) == mazeLevels::kTypeOrder[t])
                    ofType.push_back(m);
            // With counts 1, 0, 2 the selection is one demo maze and then two general ones, drawn
            // by the shuffle. When a type has fewer mazes than its count, the loop stops at the
            // end of the list.
            const auto shuffled = utils::randomiseXMlListObjects(ofType, [this] { return game_->random().next(); });
            for (std::size_t i = 0; i < shuffled.size() && int(i) < byType[t]; ++i) chosen.push_back(shuffled[i]);
        }
    }
    pugi::xml_node holder = copies_.append_child("selection");
    // The copies do not depend on the store's document; their parent is "selection", not the
    // level.
    for (const auto& m : chosen) selection_.push_back(holder.append_copy(m));
}

int readXmlLevelData::getNumMazesToComplete(int level) const {
    const pugi::xml_document* doc = document();
    return mazeLevels::numToComplete(doc ? mazeLevels::findLevel(*doc, level) : pugi::xml_node());
}

int readXmlLevelData::getBodyLengths(int level) const {
    const pugi::xml_document* doc = document();
    const pugi::xml_node l = doc ? mazeLevels::findLevel(*doc, level) : pugi::xml_node();
    // Tested first, as an empty node would read as 0 and look like a level without bodylen.
    if (!l) throw mazeDataError("the levels file has no level " + std::to_string(level));
    return mazeLevels::wholeAttribute(l, "bodylen").value_or(0);
}

pugi::xml_node readXmlLevelData::maze(int round) const {
    // Rounds count from 1: with three mazes selected, 1 to 3 are valid and round 3 reads index 2.
    if (round < 1 || round > int(selection_.size())) return {};
    return selection_[std::size_t(round - 1)];
}

nlohmann::json readXmlLevelData::getLevelMaze(int level, int round) {
    const pugi::xml_document* doc = document();
    const pugi::xml_node l = doc ? mazeLevels::findLevel(*doc, level) : pugi::xml_node();
    // Set before the tests below, so it changes even when this call throws.
    Game1::ICONSHOW = l.attribute("demoIconOnhud").as_string("");
    if (!l) throw mazeDataError("the levels file has no level " + std::to_string(level));
    // The round is looked up in the current selection; the level is not compared with the one
    // selected.
    const pugi::xml_node m = maze(round);
    if (!m) throw mazeDataError("round " + std::to_string(round) + " lies outside the selection");
    return mazeLevels::parseGrid(m.child("data").text().as_string(""));
}

int readXmlLevelData::getScreenRows(int, int round) const {
    const pugi::xml_node m = maze(round);
    return m ? mazeLevels::wholeAttribute(m, "screenRow").value_or(0) : -1;
}

int readXmlLevelData::getScreenCols(int, int round) const {
    const pugi::xml_node m = maze(round);
    return m ? mazeLevels::wholeAttribute(m, "screenCol").value_or(0) : -1;
}

std::vector<std::string> readXmlLevelData::gettools(int, int round) const {
    const pugi::xml_node m = maze(round);
    if (!m) throw mazeDataError("round " + std::to_string(round) + " lies outside the selection");
    return mazeLevels::toolNames(m);
}

int readXmlLevelData::getLevelMazeNumber(int, int round) const {
    const pugi::xml_node m = maze(round);
    return m ? mazeLevels::wholeAttribute(m, "id").value_or(0) : 0;
}

std::string readXmlLevelData::getMazeType(int round) const {
    const pugi::xml_node m = maze(round);
    return m ? m.attribute("type").as_string("") : "";
}

int readXmlLevelData::getLevelFromMaze(int mazeId) const {
    const pugi::xml_document* doc = document();
    if (!doc) return 1;
    // Searches the whole file, not the selection and without regard to the platform; the first
    // maze with the id wins.
    for (pugi::xml_node l : doc->document_element().children("level"))
        for (pugi::xml_node m : l.children("maze"))
            if (mazeLevels::sameId(m, mazeId)) return mazeLevels::wholeAttribute(l, "id").value_or(1);
    return 1;
}

int readXmlLevelData::getRoundFromMaze(int, int mazeId) const {
    for (std::size_t i = 0; i < selection_.size(); ++i)
        if (mazeLevels::sameId(selection_[i], mazeId)) return int(i) + 1;
    // An id that is not selected gives the last round, or 0 when the selection is empty.
    return int(selection_.size());
}

void readXmlLevelData::clearXml() {}

void readXmlLevelData::destroy() {
    selection_.clear();
    // With game_ null, document() gives null, so a later select() returns before it uses game_.
    copies_.reset();
    game_ = nullptr;
}

} // namespace quorbit
