#pragma once
// The board at the top centre of the feeding game: a picture ("Game2HUD": frame 0 the small
// board, frame 1 the wide one for rows of more than two) and one row of items on it showing what
// the round asks: a clump, a numeral, a number word, a row of single leaves or a number line of
// numerals on blank leaves. On a number line the referee colours in each fed number (fadein).
#include <memory>
#include <string>
#include <vector>

#include "app/feeding/clumpsOfLeaves.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/MovieClip.h"

namespace quorbit {

class game2Controller;

// The row on the board.
class scoreboardItemList : public plat::stage2d::Sprite {
public:
    struct item {
        std::shared_ptr<plat::stage2d::DisplayObject> display; // the item container (or the leaf itself)
        std::shared_ptr<plat::stage2d::DisplayObject> picture; // numeral or word, or none
        int number = 0;
        std::shared_ptr<clumpsOfLeaves> clump; // its leaf, or none
        bool selfClump = false; // the display is the leaf itself
    };

    scoreboardItemList();
    ~scoreboardItemList() override;

    void addItem(int number, std::shared_ptr<plat::stage2d::DisplayObject> itemContainer,
                 std::shared_ptr<plat::stage2d::DisplayObject> picture = nullptr,
                 std::shared_ptr<clumpsOfLeaves> clump = nullptr, bool visible = true);
    void addItemLeafs(int number, std::shared_ptr<clumpsOfLeaves> clump);
    void fadein(int number, const std::string& colour);
    void fadeOut(const std::vector<int>* numbers = nullptr);
    void destroy();

    std::vector<item> slstItems;
    std::vector<std::shared_ptr<clumpsOfLeaves>> slstItemsleaf;
    int h_distance = 0;
    double icurrentX = 0;

    const char* typeName() const override { return "scoreboardItemList"; }

private:
    bool destroyed_ = false;
};

class scoreBoard {
public:
    static constexpr int LEAFCLUMPs = 1;
    static constexpr int LEAFINDIVIDUAL = 2;
    static constexpr int LEAFNUMBERS = 3;
    static constexpr int LEAFNUMBERTEXT = 4;
    static constexpr int LEAFNUMBERSINGLE = 5;

    explicit scoreBoard(game2Controller& controller, int kind = 1, int colourIndex = 0);
    ~scoreBoard();
    scoreBoard(const scoreBoard&) = delete;
    scoreBoard& operator=(const scoreBoard&) = delete;

    void setGameType(int kind) { i_LeafType = kind; }
    // Replaces the row; `hidden` numbers show their leaf blank and their numeral hidden.
    void setNumberList(int n, const std::string& colour = "green", const std::vector<int>* hidden = nullptr);
    void fadein(int number, const std::string& colour);
    void fadeOut(const std::vector<int>* numbers = nullptr);
    void clearScoreBoard();
    void increaseScore();
    void destroy();
    // The cream panel inside the board's frame, in the board container's space: the row stays
    // inside it.
    plat::Rect panelRect() const;

    game2Controller& thegame2controller;
    std::shared_ptr<plat::stage2d::Sprite> theContainer;
    std::shared_ptr<plat::stage2d::MovieClip> theMC;
    double orgScaleVal = 1;
    int i_LeafType = 1;
    std::shared_ptr<scoreboardItemList> thescoreboardItemList;
    int icurrentScore = 0;
    const int MaxScore = 3;

private:
    // The board picture on a frame at a scale, keeping its horizontal centre.
    void showPicture(int frame, double scale);
    std::shared_ptr<clumpsOfLeaves> leaf(int n, const std::string& colour, double degrees) const;
    // A picture of a sequence ("numbers", "numberstext") at frame n - 1, or none.
    std::shared_ptr<plat::stage2d::Image> numeral(const std::string& sequence, int n) const;
    bool destroyed_ = false;
};

} // namespace quorbit
