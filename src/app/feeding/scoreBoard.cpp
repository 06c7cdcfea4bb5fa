/*
 * Shows what a round asks for on a picture board, as one row of items that is thrown away and
 * rebuilt for each new question. setNumberList chooses the board frame, builds the items for the
 * current kind, then measures the finished row and scales it into the panel area of the picture.
 * The row remembers each item's box, picture and leaf, so that fadein can later colour a number's
 * leaf and reveal its numeral. Both destroy methods are guarded by a flag, because the destructors
 * call them again after an explicit call.
 */
#include "app/feeding/scoreBoard.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/feeding/game2Controller.h"
#include "app/stage/glintResizer.h"
#include "platform/stage2d/AssetStore.h"

namespace quorbit {

using namespace plat::stage2d;

namespace {
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
// The cream panel inside the board picture's wooden frame, in shares of the picture's height (the
// art draws both frames so): inset from the left and right, from the top (the ropes and the
// frame) and from the bottom.
constexpr double kPanelSide = 0.14, kPanelTop = 0.25, kPanelBottom = 0.14;
// The row fills this share of the panel's height or width, whichever it meets first.
constexpr double kPanelFill = 0.92;
// Pictures over a leaf, as shares of the height of a one-leaf clump: the numeral and the word of
// the question, and the numerals of a number line (nearly the leaf's size, so that they stay
// readable on a line of ten on a small screen).
constexpr double kSingleNumeral = 1.0, kWord = 0.75, kLineNumeral = 1.05;
// The step from one numeral of a number line to the next, in widths of a one-digit numeral.
constexpr double kLineStep = 1.1;
// A null list counts as empty, so optional lists can be handed on without a test.
bool listed(const std::vector<int>* v, int n) { return v && std::find(v->begin(), v->end(), n) != v->end(); }
} // namespace

// ---- the row ----

scoreboardItemList::scoreboardItemList() {
    setName("scoreboardItemList");
    // The gap is negative, so neighbours overlap: -40 on a screen 960 wide, -42 on one 1024 wide
    // (-42.67 cut toward zero). A number line overrides it before each item.
    h_distance = int(std::trunc(-40.0 * glintResizer::ifullscreenWidth / 960.0));
}

scoreboardItemList::~scoreboardItemList() { destroy(); }

// Puts the item at the running x, then moves that x on by the item's width plus h_distance. Items
// must therefore be added from left to right, and h_distance has to be set before the call whose
// following gap it governs. The leaf goes into the box before the picture, so that a numeral draws
// in front of it.
void scoreboardItemList::addItem(int number, std::shared_ptr<DisplayObject> itemContainer,
                                 std::shared_ptr<DisplayObject> picture, std::shared_ptr<clumpsOfLeaves> clump,
                                 bool visible) {
    if (!itemContainer) return;
    item it{itemContainer, picture, number, clump, false};
    if (auto* box = dynamic_cast<Container*>(itemContainer.get())) {
        if (clump && clump != itemContainer) box->addChild(clump);
        if (picture) box->addChild(picture);
    }
    // A leaf passed as its own container has no separate clump; this flag lets fadein, fadeOut and
    // destroy reach it through the display.
    it.selfClump = !clump && dynamic_cast<clumpsOfLeaves*>(itemContainer.get()) != nullptr;
    if (!visible) {
        if (clump) clump->setLeafColor(leafColor::flash);
        if (picture) picture->setVisible(false);
    }
    itemContainer->setPosition(icurrentX, 0);
    addChild(itemContainer);
    icurrentX += itemContainer->width() + h_distance;
    slstItems.push_back(std::move(it));
}

// The clump is kept apart from slstItems, so fadein and fadeOut do not touch it, and it does not
// move the running x. The number is ignored.
void scoreboardItemList::addItemLeafs(int, std::shared_ptr<clumpsOfLeaves> clump) {
    if (!clump) return;
    clump->setPosition(0, 0);
    addChild(clump);
    slstItemsleaf.push_back(std::move(clump));
}

// Changes each item carrying this number; a number that is not on the row changes nothing.
void scoreboardItemList::fadein(int number, const std::string& colour) {
    for (auto& it : slstItems) {
        if (it.number != number) continue;
        it.display->setAlpha(1);
        if (it.clump) it.clump->setLeafColor(colour);
        if (it.selfClump) static_cast<clumpsOfLeaves&>(*it.display).setLeafColor(colour);
        if (it.picture) it.picture->setVisible(true);
    }
}

// Without a list this only restores full opacity. With one, the listed leaves go back to the blank
// colour, while items that have a numeral or word are passed over.
void scoreboardItemList::fadeOut(const std::vector<int>* numbers) {
    for (auto& it : slstItems) {
        if (!numbers) {
            it.display->setAlpha(1);
            continue;
        }
        if (!listed(numbers, it.number) || it.picture) continue;
        if (it.clump) it.clump->setLeafColor(leafColor::flash);
        if (it.selfClump) static_cast<clumpsOfLeaves&>(*it.display).setLeafColor(leafColor::flash);
        it.display->setAlpha(1);
    }
}

void scoreboardItemList::destroy() {
    if (destroyed_) return;
    // Set before the teardown starts, so a second call returns at once.
    destroyed_ = true;
    for (auto& c : slstItemsleaf) {
        c->destroy();
        removeChild(c.get(), true);
    }
    slstItemsleaf.clear();
    for (auto& it : slstItems) {
        auto* box = dynamic_cast<Container*>(it.display.get());
        if (it.picture) {
            // With no box the picture was never added to a parent, so nothing else would dispose
            // of it.
            if (box) box->removeChild(it.picture.get(), true);
            else it.picture->dispose();
        }
        if (it.clump) {
            it.clump->destroy();
            if (box) box->removeChild(it.clump.get(), true);
        }
        if (it.selfClump) static_cast<clumpsOfLeaves&>(*it.display).destroy();
        removeChild(it.display.get(), true);
    }
    slstItems.clear();
}

// ---- the board ----

scoreBoard::scoreBoard(game2Controller& controller, int kind, int) : thegame2controller(controller), i_LeafType(kind) {
    theContainer = make<Sprite>();
    theContainer->setName("scoreBoard");
    theContainer->setTouchable(false);
    const AssetStore* store = controller.assets();
    std::vector<TextureRef> frames = store ? store->getTextures("Game2HUD") : std::vector<TextureRef>{};
    theMC = make<MovieClip>(frames, 12);
    theMC->setName("Game2HUD");
    theMC->setLoop(false);
    // The clip never plays; it only switches between the two board pictures through showPicture.
    theMC->pause();
    if (Container* scene = controller.scene()) scene->addChild(theContainer);
    theContainer->addChild(theMC);
    glintResizer::expandToScreen(*theMC, plat::Rect{202.45, 0.75, 75, 53}, frames.empty() ? nullptr : frames[0].get());
    // The bounds are taken after the picture has been fitted to the screen. With the pivot at
    // their centre, the position below puts the board mid-screen with its top edge 0.75 scaled
    // units down.
    const plat::Rect b = theContainer->getBounds(theContainer.get());
    theContainer->setPivot(b.x + b.w / 2, b.y + b.h / 2);
    theContainer->setPosition(glintResizer::ifullscreenWidth / 2.0, 0.75 * glintResizer::scaleFactor + b.h / 2);
    // The fitted scale is the base for both frames; the wide one is shown at a share of it.
    orgScaleVal = theMC->scaleX();
}

scoreBoard::~scoreBoard() { destroy(); }

// The width is read before and after the change and half the growth is taken off x: going from 200
// to 300 wide moves the picture 50 to the left.
void scoreBoard::showPicture(int frame, double scale) {
    const double before = theMC->width();
    theMC->setCurrentFrame(frame);
    theMC->setScale(scale);
    theMC->setX(theMC->x() - (theMC->width() - before) / 2);
}

std::shared_ptr<clumpsOfLeaves> scoreBoard::leaf(int n, const std::string& colour, double degrees) const {
    auto c = make<clumpsOfLeaves>(thegame2controller.assets(), "Leaf1", n, colour, false);
    c->setRotation(radians(degrees));
    return c;
}

// Numbers count from 1. No asset store, or a number outside the sequence, gives null, and the row
// is then built without that picture. The pivot goes to the middle because centreOn places
// pictures by their centre.
std::shared_ptr<Image> scoreBoard::numeral(const std::string& sequence, int n) const {
    const AssetStore* store = thegame2controller.assets();
    if (!store) return nullptr;
    const std::vector<TextureRef> frames = store->getTextures(sequence);
    if (n < 1 || n > int(frames.size())) return nullptr;
    auto img = make<Image>(frames[std::size_t(n - 1)]);
    const plat::Rect l = img->localBounds();
    img->setPivot(l.x + l.w / 2, l.y + l.h / 2);
    return img;
}

void scoreBoard::setNumberList(int n, const std::string& colour, const std::vector<int>* hidden) {
    if (destroyed_ || !theContainer) return;
    clearScoreBoard();
    // Back to the small frame at the base scale first, in case the last row used the wide one.
    showPicture(0, orgScaleVal);
    auto row = make<scoreboardItemList>();
    // Heights for the scaling are taken before a leaf is turned.
    const auto unturnedHeight = [this](int leaves) {
        auto probe = make<clumpsOfLeaves>(thegame2controller.assets(), "Leaf1", leaves, "green", false);
        const double h = probe->height();
        probe->destroy();
        return h;
    };
    // Scales the picture to the wanted height, then puts its middle on the middle of the leaf's
    // bounds as seen from the box, which takes the leaf's turn into account. A picture with no
    // height keeps its scale, which avoids dividing by zero.
    const auto centreOn = [](DisplayObject& picture, DisplayObject& leafClump, Container& box, double height) {
        const double ph = picture.getBounds(&picture).h;
        if (ph > 0) picture.setScale(height / ph);
        box.addChild(leafClump.self()); // measured in the item's space
        const plat::Rect lb = leafClump.getBounds(&box);
        picture.setPosition(lb.x + lb.w / 2, lb.y + lb.h / 2);
    };
    switch (i_LeafType) {
    case LEAFCLUMPs:
        row->addItemLeafs(1, leaf(n, colour, 74));
        break;
    case LEAFNUMBERTEXT:
    case LEAFNUMBERSINGLE: {
        const bool word = i_LeafType == LEAFNUMBERTEXT;
        auto box = make<Sprite>();
        auto back = leaf(1, "green", -74);
        // This leaf is not seen; it only gives the picture a place to be centred on.
        back->setVisible(false);
        auto picture = numeral(word ? "numberstext" : "numbers", n);
        if (picture) centreOn(*picture, *back, *box, (word ? kWord : kSingleNumeral) * unturnedHeight(1));
        row->addItem(1, box, picture, back, true);
        break;
    }
    default: {
        // The wide frame is drawn at 10/16 of the fitted scale: 0.8 becomes 0.5. This must come
        // before panelRect is read below, as the panel is measured from the frame on show.
        if (n > 2) showPicture(1, orgScaleVal * 10.0 / 16.0);
        const double leafHeight = i_LeafType == LEAFNUMBERS ? unturnedHeight(1) : 0;
        struct lineItem {
            std::shared_ptr<Sprite> box;
            std::shared_ptr<Image> picture;
            std::shared_ptr<clumpsOfLeaves> blank;
        };
        // A number line is collected first and added in a second pass, because the gap after an
        // item depends on the width of the numeral that follows it.
        std::vector<lineItem> line;
        for (int k = 1; k <= n; ++k) {
            const bool visible = !listed(hidden, k);
            if (i_LeafType == LEAFINDIVIDUAL) {
                row->addItem(k, leaf(1, colour, 74), nullptr, nullptr, visible);
                continue;
            }
            lineItem it{make<Sprite>(), numeral("numbers", k), leaf(1, leafColor::flash, 74)};
            if (it.picture) centreOn(*it.picture, *it.blank, *it.box, kLineNumeral * leafHeight);
            line.push_back(std::move(it));
        }
        // The numerals set the step of a number line (their leaves overlap behind them), so that
        // neighbours never touch: a one-digit step, plus half of what a wider numeral ("10") adds.
        const double digit = !line.empty() && line.front().picture ? line.front().picture->width() : 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (digit > 0) {
                const Image* next = i + 1 < line.size() ? line[i + 1].picture.get() : nullptr;
                const double wider = next ? std::max(0.0, next->width() - digit) / 2 : 0;
                // The box width is taken off since addItem adds it again. With a digit 40 wide, a
                // "10" 60 wide and a box 90 wide, the gap after 9 is 44 + 10 - 90 = -36, so x
                // moves on by 54.
                row->h_distance = int(std::lround(kLineStep * digit + wider - line[i].box->width()));
            }
            row->addItem(int(i) + 1, line[i].box, line[i].picture, line[i].blank, !listed(hidden, int(i) + 1));
        }
        break;
    }
    }
    // Fit the row inside the board's cream panel, by height or by width (a long word, a line of
    // ten), centred on the panel.
    const plat::Rect rb = row->getBounds(row.get());
    const plat::Rect panel = panelRect();
    // A row of 500 by 80 in a panel of 300 by 100 is bound by width: 0.92 x 0.6 = 0.552, so it
    // ends 276 wide. An empty row has no size and keeps its scale.
    if (rb.h > 0 && rb.w > 0) row->setScale(kPanelFill * std::min(panel.h / rb.h, panel.w / rb.w));
    row->setPivot(rb.x + rb.w / 2, rb.y + rb.h / 2);
    row->setPosition(panel.x + panel.w / 2, panel.y + panel.h / 2);
    theContainer->addChild(row);
    thescoreboardItemList = std::move(row);
}

// Measured afresh on each call, so it follows the frame and scale on show. A picture of 200 by 100
// at the origin gives a panel at 14, 25 of 172 by 61.
plat::Rect scoreBoard::panelRect() const {
    const plat::Rect pic = theMC->getBounds(theContainer.get());
    return {pic.x + kPanelSide * pic.h, pic.y + kPanelTop * pic.h, pic.w - 2 * kPanelSide * pic.h,
            pic.h * (1 - kPanelTop - kPanelBottom)};
}

void scoreBoard::fadein(int number, const std::string& colour) {
    if (thescoreboardItemList) thescoreboardItemList->fadein(number, colour);
}

void scoreBoard::fadeOut(const std::vector<int>* numbers) {
    if (thescoreboardItemList) thescoreboardItemList->fadeOut(numbers);
}

// The row takes its own items apart before it leaves the container; without a row nothing happens.
void scoreBoard::clearScoreBoard() {
    if (!thescoreboardItemList) return;
    thescoreboardItemList->destroy();
    if (theContainer) theContainer->removeChild(thescoreboardItemList.get(), true);
    thescoreboardItemList.reset();
}

// Stops at MaxScore, so further calls leave it at 3.
void scoreBoard::increaseScore() { icurrentScore = std::min(icurrentScore + 1, MaxScore); }

// Needs the controller alive, also when the destructor is the caller. The clip leaves the juggler
// before it is disposed of, so that no clock goes on advancing it, and the row is cleared while
// its container still exists.
void scoreBoard::destroy() {
    if (destroyed_ || !theContainer) return;
    destroyed_ = true;
    if (Juggler* j = thegame2controller.juggler()) {
        j->remove(theMC.get());
        j->removeTweens(theMC.get());
    }
    theContainer->removeFromParent();
    clearScoreBoard();
    theContainer->removeChild(theMC.get(), true);
    theContainer->dispose();
    theMC.reset();
    theContainer.reset();
}

} // namespace quorbit
