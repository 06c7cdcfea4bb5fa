// The feeding game with its packaged art on the three screen profiles: each round kind is
// played to its leaves and drawn; the pictures stay in the build folder for review
// (feeding-screens/*.png). Checks what a child would see go wrong: nothing of the game outside
// the screen, nothing blank.
#include "feeding_fixture.h"

namespace {

using namespace fdt;

struct Profile {
    const char* name;
    int w, h;
};
constexpr Profile kProfiles[] = {{"tablet", 1280, 800}, {"phone", 480, 320}, {"tallphone", 2436, 1125}};

struct Kind {
    const char* name;
    int level;
};
constexpr Kind kKinds[] = {{"clumps", 1}, {"numeral", 2}, {"numbers", 5}, {"row", 7},
                           {"line", 9},   {"hidden", 10}, {"row10", 11}};

bool blank(const plat::Pixmap& img) {
    const unsigned first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            if (img.pixel(x, y) != first) return false;
    return true;
}

TEST(FeedingScreens, EveryRoundKindOnEveryProfile) {
    const auto dir = std::filesystem::current_path() / "feeding-screens";
    std::filesystem::create_directories(dir);
    for (const Profile& p : kProfiles) {
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(std::string(p.name) + " " + k.name);
            FeedingFixture f(p.w, p.h, k.level, true);
            f.play();
            ASSERT_TRUE(f.runUntil([&] { return f.leavesReady(); }));
            // Round 2 of a level shows another kind on some levels; round 1 is enough here.
            const plat::Pixmap img = f.picture();
            ASSERT_TRUE(img.valid());
            EXPECT_FALSE(blank(img));
            img.savePng((dir / (std::string(p.name) + "-" + k.name + ".png")).string());
            // The places at the tree's outer edge may reach a little past a narrow screen.
            for (auto& it : f.feeder().lstFoodItems) {
                const plat::Rect b = it->containerWithNumber->getBounds(nullptr);
                const double visW = std::min(b.x + b.w, double(p.w)) - std::max(b.x, 0.0);
                const double visH = std::min(b.y + b.h, double(p.h)) - std::max(b.y, 0.0);
                EXPECT_GE(visW * visH, 0.85 * b.w * b.h) << "leaf " << it->vineID;
            }
            const plat::Rect board = f.board().theContainer->getBounds(nullptr);
            EXPECT_GE(board.x, 0);
            EXPECT_LE(board.x + board.w, p.w);
        }
    }
}

// The caterpillar's poses side by side: the still, the turn, eating, happy, reward, spitting,
// an idle pose, the talking and the eating mouths.
TEST(FeedingScreens, CaterpillarPoses) {
    FeedingFixture f(1280, 800, 1, true);
    f.build();
    f.cat().stopStartAmbients(false, true);
    const std::vector<int> frames{26,  67,  70,  35,  40,  88,  104, 120, 130, 160, 195, 210, 235, 260,
                                  292, 312, 322, 323, 324, 325, 326, 327, 406, 407, 408, 409, 410, 411};
    auto& q = f.cat();
    const plat::Rect area = q.theMCBody->getBounds(nullptr).united(q.getMc()->getBounds(nullptr));
    const int cw = int(area.w) + 8, ch = int(area.h) + 8, cols = 7;
    plat::Pixmap sheet(cw * cols, ch * int((frames.size() + cols - 1) / cols));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        q.theMCBody->setCurrentFrame(frames[i] > 412 ? 26 : frames[i]);
        q.getMc()->setCurrentFrame(frames[i]);
        const plat::Pixmap shot = f.picture();
        plat::Pixmap cell(cw, ch);
        cell.draw(shot, -int(area.x) + 4, -int(area.y) + 4);
        sheet.draw(cell, int(i % cols) * cw, int(i / cols) * ch);
        EXPECT_FALSE(blank(cell)) << frames[i];
    }
    sheet.savePng((std::filesystem::current_path() / "feeding-screens" / "caterpillar-poses.png").string());
}

// The board with its packaged art on the three profiles: everything a round can ask fits inside
// the cream panel of the board's wooden frame (found in the drawn picture, without the row), and
// on the phone every numeral is at least 21 px tall (its picture; the figure's outline fills it).
TEST(FeedingScreens, TheBoardHoldsEveryQuestionInsideItsFrame) {
    struct question {
        const char* what;
        int kind, n;
        std::vector<int> hidden;
    };
    const std::vector<question> questions = {
        {"three", scoreBoard::LEAFNUMBERTEXT, 3, {}},         {"seven", scoreBoard::LEAFNUMBERTEXT, 7, {}},
        {"eight", scoreBoard::LEAFNUMBERTEXT, 8, {}},         {"four", scoreBoard::LEAFNUMBERTEXT, 4, {}},
        {"numeral 10", scoreBoard::LEAFNUMBERSINGLE, 10, {}}, {"numeral 4", scoreBoard::LEAFNUMBERSINGLE, 4, {}},
        {"line of 3", scoreBoard::LEAFNUMBERS, 3, {}},        {"line of 10", scoreBoard::LEAFNUMBERS, 10, {2, 6, 9}},
        {"row of 10", scoreBoard::LEAFINDIVIDUAL, 10, {}},    {"clump of 5", scoreBoard::LEAFCLUMPs, 5, {}},
    };
    for (const Profile& p : kProfiles) {
        FeedingFixture f(p.w, p.h, 1, true);
        f.build();
        scoreBoard& b = f.board();
        for (const question& q : questions) {
            SCOPED_TRACE(std::string(p.name) + " " + q.what);
            b.setGameType(q.kind);
            b.setNumberList(q.n, "green", q.hidden.empty() ? nullptr : &q.hidden);
            auto& row = *b.thescoreboardItemList;
            row.setVisible(false);
            const plat::Pixmap img = f.picture();
            row.setVisible(true);
            // The panel: the cream pixels within the picture's bounds.
            const plat::Rect pic = b.theMC->getBounds(nullptr);
            int left = p.w, top = p.h, right = -1, bottom = -1;
            for (int y = std::max(0, int(pic.y)); y < std::min(p.h, int(pic.y + pic.h)); ++y)
                for (int x = std::max(0, int(pic.x)); x < std::min(p.w, int(pic.x + pic.w)); ++x)
                    if ((img.pixel(x, y) >> 8) == 0xfff8e1) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            ASSERT_GE(right, left) << "no cream panel drawn";
            const std::function<void(DisplayObject&)> inside = [&](DisplayObject& o) {
                if (!o.visible()) return;
                if (auto* c = dynamic_cast<Container*>(&o); c && c->numChildren() > 0) {
                    for (int i = 0; i < c->numChildren(); ++i) inside(*c->getChildAt(i));
                    return;
                }
                const plat::Rect r = o.getBounds(nullptr);
                EXPECT_GE(r.x, left - 0.5) << o.name();
                EXPECT_LE(r.x + r.w, right + 1.5) << o.name();
                EXPECT_GE(r.y, top - 0.5) << o.name();
                EXPECT_LE(r.y + r.h, bottom + 1.5) << o.name();
                const bool numeral = dynamic_cast<Image*>(&o) && !dynamic_cast<MovieClip*>(&o);
                if (std::string(p.name) == "phone" && numeral && q.kind != scoreBoard::LEAFNUMBERTEXT) {
                    EXPECT_GE(r.h, 21) << "a numeral";
                }
            };
            inside(row);
        }
    }
}

// On the tree, the clumps of a round leave every leaf countable: no leaf lies more than a fifth
// under the leaves of the clumps drawn above it (levels 1 to 4, every round, the three profiles).
TEST(FeedingScreens, EveryLeafOnTheTreeCanBeCounted) {
    for (const Profile& p : kProfiles)
        for (int level = 1; level <= 4; ++level) {
            FeedingFixture f(p.w, p.h, level, true);
            f.play();
            for (int round = 1; round <= 3; ++round) {
                SCOPED_TRACE(std::string(p.name) + " level " + std::to_string(level) + " round " +
                             std::to_string(round));
                ASSERT_TRUE(f.runUntil([&] { return f.ctl().CURRENTROUND == round - 1 && f.leavesReady(); }));
                // Every shown leaf, in drawing order.
                std::vector<std::pair<DisplayObject*, int>> leaves; // leaf, its place
                std::vector<foodItem*> items;
                for (auto& it : f.feeder().lstFoodItems) items.push_back(it.get());
                std::sort(items.begin(), items.end(), [](const foodItem* a, const foodItem* b) {
                    const Container* scene = a->containerWithNumber->parent();
                    return scene->getChildIndex(a->containerWithNumber.get()) <
                           scene->getChildIndex(b->containerWithNumber.get());
                });
                for (auto& it : items)
                    for (int i = 0; i < it->theclumbofLeaves->numChildren(); ++i)
                        if (DisplayObject* leaf = it->theclumbofLeaves->getChildAt(i).get(); leaf->visible())
                            leaves.emplace_back(leaf, it->vineID);
                for (std::size_t i = 0; i < leaves.size(); ++i) {
                    std::vector<DisplayObject*> above;
                    for (std::size_t j = i + 1; j < leaves.size(); ++j)
                        if (leaves[j].second != leaves[i].second) above.push_back(leaves[j].first);
                    EXPECT_LE(coveredShare(*leaves[i].first, above), 0.2)
                        << leaves[i].first->name() << " of place " << leaves[i].second;
                }
                const auto wanted = f.acceptable();
                ASSERT_FALSE(wanted.empty());
                f.feedToHead(*wanted.front());
            }
        }
}

} // namespace
