/*
 * Ties the panel's items, their layout animator and the drop area together; all three reach each
 * other through this controller. A drag enters at createDraggableItem, runs through
 * moveDraggableItem and ends in releaseDraggableItem, where the drop area keeps the floating copy
 * for its fly-in or the copy is removed at once. For a maze, showTools fixes the order of the
 * items, repositionDraggableItems lays them out, and animateIn slides in what that layout
 * collected. thegame_ doubles as the alive flag: destroy clears it last, and a second destroy
 * returns at once.
 */
#include "app/maze/dragDropController.h"

#include "app/maze/commandTable.h"

#include "app/maze/dragItem.h"
#include "app/maze/dragItemLayoutAnimator.h"
#include "app/maze/dropAreaMaze.h"
#include "app/caterpillar/mazeGame.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Container.h"

namespace quorbit {

using namespace plat::stage2d;

dragDropController::dragDropController(mazeGame& game, plat::Rect panel) : thegame_(&game) {
    thedragitemlayoutAnimator = std::make_unique<dragItemLayoutAnimator>(game, panel, *this);
    mctest = make<Canvas>();
    mctest->setTouchable(false);
    game.scene().addChild(mctest);
}

dragDropController::~dragDropController() { destroy(); }

void dragDropController::addDragItem(const std::string& id, const std::string& texture, const plat::Rect& designRect) {
    if (!thegame_) return;
    auto item = std::make_shared<dragItem>(*thegame_, id, texture, *this);
    item->setOrginalDimensionandResizer(designRect);
    lstDraggables.push_back(std::move(item));
}

void dragDropController::setDropObject(tilesMazeController* grid) {
    // The old area takes its fly-in off the clock here, because the tween's completion points at
    // the area that is about to be freed.
    if (thedropArea) thedropArea->destroy();
    thedropArea = std::make_unique<dropAreaMaze>(*this);
    thedropArea->setDropObject(grid);
}

dragItem* dragDropController::item(const std::string& id) const {
    for (const auto& d : lstDraggables)
        if (d->theID == id) return d.get();
    return nullptr;
}

void dragDropController::showTools(const std::vector<std::string>& names, double tileSize) {
    std::vector<std::shared_ptr<dragItem>> shown;
    auto isShown = [&](const dragItem* d) {
        for (const auto& s : shown)
            if (s.get() == d) return true;
        return false;
    };
    for (const std::string& N : names) {
        const toolReading r = readToolName(N);
        std::shared_ptr<dragItem> match;
        if (r.command)
            for (const auto& d : lstDraggables)
                if (d->theID == r.command->id) match = d;
        // Unknown names and repeats are skipped, so the first mention of a command decides its
        // place in the panel.
        if (!match || isShown(match.get())) continue;
        if (r.marksNew) {
            // A marked name gives true in the first call with a non-empty list and false in later
            // calls, since the flag is lowered below after the whole list is read.
            match->newItem = b_showNewToolsOnce;
            // Shows have one help movie whichever way the name is written.
            thedragitemlayoutAnimator->slabelforhelp = dragItemLayoutAnimator::helpPathOf(r.command->id);
        }
        match->showTool(true, tileSize);
        shown.push_back(match);
    }
    if (!names.empty()) b_showNewToolsOnce = false;
    for (const auto& d : lstDraggables)
        if (!isShown(d.get())) {
            // Hiding an item also switches off its touches, which removes any floating copy.
            // Hidden items go behind the shown ones so that none is lost: items A, B, C with the
            // names C, A end up as C, A, B.
            d->showTool(false, tileSize);
            shown.push_back(d);
        }
    lstDraggables = std::move(shown);
}

void dragDropController::repositionDraggableItems() { thedragitemlayoutAnimator->repositionUpdate(); }

void dragDropController::animateIn(std::function<void()> done) {
    thedragitemlayoutAnimator->animateIn(std::move(done));
}

void dragDropController::createDraggableItem(dragItem& item, double x, double y, double scale) {
    // This must come before theSelecteddragItem changes: the landing puts that item on the tile,
    // so a later call would place the new command where the previous one was dropped.
    if (thedropArea && thedropArea->flying()) thedropArea->finishFlyIn();
    removeDraggableitem();
    theSelecteddragItem = &item;
    if (!thegame_) return;
    const AssetStore* store = thegame_->assets();
    mcDraggable = make<MovieClip>(store ? store->getTextures(item.sTextureid) : std::vector<TextureRef>{}, 12);
    mcDraggable->setName("draggedCommand");
    mcDraggable->setTouchable(false);
    const plat::Rect b = mcDraggable->localBounds();
    // With the pivot in the middle, the position set from the finger is the centre of the copy.
    mcDraggable->setPivot(b.w / 2, b.h / 2);
    Container& scene = thegame_->scene();
    const plat::Point p = scene.globalToLocal({x, y});
    mcDraggable->setPosition(p.x, p.y);
    mcDraggable->setScale(scale);
    scene.addChild(mcDraggable);
}

void dragDropController::moveDraggableItem(double x, double y) {
    if (!mcDraggable || !thegame_) return;
    const plat::Point p = thegame_->scene().globalToLocal({x, y});
    mcDraggable->setPosition(p.x, p.y);
    // The target search reads the bounds of the copy, so the copy has to be moved first.
    if (thedropArea) thedropArea->checkObjectOverTargetAndHighlight(*mcDraggable, mctest.get());
}

void dragDropController::releaseDraggableItem() {
    if (!mcDraggable) return;
    // After an accepted drop the copy stays alive, because the fly-in moves it and removes it on
    // landing.
    if (!thedropArea || !thedropArea->dropped(*mcDraggable)) removeDraggableitem();
}

void dragDropController::removeDraggableitem() {
    if (mcDraggable) {
        if (thegame_) thegame_->animationClock().removeTweens(mcDraggable.get());
        mcDraggable->removeFromParent(true);
        mcDraggable.reset();
    }
    if (thedropArea) {
        // A fly-in ends with its copy: a copy removed before it lands takes its tween along.
        thedropArea->clearTween();
        thedropArea->selectedTileTarget = nullptr;
    }
}

std::vector<std::string> dragDropController::getSpecialDraggableTileIDs() const {
    std::vector<std::string> out;
    for (const auto& d : lstDraggables)
        if (!d->b_isdone && d->theID.find("special") != std::string::npos) out.push_back(d->theID);
    return out;
}

void dragDropController::addEvents(bool on) {
    for (const auto& d : lstDraggables) d->addEvents(on);
}

void dragDropController::destroy() {
    if (!thegame_) return;
    // Touches, copy, animator, items and drop area are taken down while thegame_ is still set,
    // since removing tweens needs its clock. The animator goes before the items because it holds
    // plain pointers to them.
    for (const auto& d : lstDraggables) d->addEvents(false);
    removeDraggableitem();
    if (thedragitemlayoutAnimator) thedragitemlayoutAnimator->destroy();
    for (const auto& d : lstDraggables) d->destroy();
    lstDraggables.clear();
    if (thedropArea) thedropArea->destroy();
    thedropArea.reset();
    if (mctest) mctest->removeFromParent(true);
    mctest.reset();
    activeDrag_ = nullptr;
    theSelecteddragItem = nullptr;
    thegame_ = nullptr;
}

} // namespace quorbit
