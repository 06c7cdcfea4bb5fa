/*
 * Turns pointer events into listener calls on the display tree. handle() hit tests from the stage
 * down, picks a target that may take input, sends the hover changes and then the main event
 * through dispatch(). Press and hover are remembered per pointer id as weak pointers, so they keep
 * no object alive between events; during delivery, local shared pointers do that. Listeners may
 * re-enter this code or call reset(), so remembered state is looked up again once events have gone
 * out.
 */
#include "platform/timeline/PointerDispatch.h"

#include <algorithm>

#include "platform/timeline/Container.h"

namespace plat::timeline {

namespace {

// `local` is in the coordinates of o itself. Children are tried before the object's own content,
// and a hidden object ends the search for its whole subtree.
DisplayObject* hitLocal(const DisplayObject& o, Point local) {
    if (!o.visible()) return nullptr;
    if (o.isContainer()) {
        DisplayObject* h = hitTopmostChild(
            static_cast<const Container&>(o).children(), local,
            [](const DisplayObject& c) { return c.localTransform(); },
            [](const DisplayObject& c, Point q) { return c.visible() ? hitLocal(c, q) : nullptr; });
        if (h) return h;
    }
    return o.hitsContent(local) ? const_cast<DisplayObject*>(&o) : nullptr;
}

} // namespace

DisplayObject* hitContent(const DisplayObject& root, Point point) { return hitLocal(root, point); }

// For a chain of label, button, panel, stage (indexes 0 to 3), a panel with mouseChildren false
// sets `innermost` to 2. The panel is then the only candidate, and if its mouseEnabled is false
// the result is null.
DisplayObject* resolveTarget(DisplayObject* content) {
    if (!content) return nullptr;
    std::vector<DisplayObject*> chain; // content up to the root
    for (DisplayObject* o = content; o; o = o->parent()) chain.push_back(o);
    // Cut below the outermost container that keeps its children's input.
    std::size_t innermost = 0; // index into chain of the deepest allowed object
    // Walks from the root inwards, so the outermost container with mouseChildren false wins. Index
    // 0 is left out because the hit object has no child on this path.
    for (std::size_t i = chain.size(); i-- > 1;) {
        const DisplayObject* o = chain[i];
        if (o->isContainer() && !static_cast<const Container*>(o)->mouseChildren()) {
            innermost = i;
            break;
        }
    }
    // Root (the stage) is chain.back(); it is never returned as a target.
    for (std::size_t i = innermost; i + 1 < chain.size(); ++i)
        if (chain[i]->mouseEnabled()) return chain[i];
    return nullptr;
}

void PointerDispatch::dispatch(PointerType type, DisplayObject* target, Point p, int id) {
    if (!target) target = &stage_;
    path_.clear();
    keep_.clear();
    for (DisplayObject* o = target; o; o = o->parent()) {
        path_.push_back(o);
        // An object that no shared_ptr owns gives an empty lock: it stays in the path but adds
        // nothing here.
        if (auto sp = o->weak_from_this().lock()) keep_.push_back(std::move(sp));
    }
    std::reverse(path_.begin(), path_.end()); // stage first
    // Local copies: a listener may dispatch again (reusing the members).
    std::vector<DisplayObject*> path = path_;
    // Held until the function returns, so the shared objects behind the raw pointers in `path`
    // survive a listener that removes them.
    std::vector<std::shared_ptr<DisplayObject>> keep = keep_;
    DisplayEvent e;
    e.type = type;
    e.pointerId = id;
    e.stagePoint = p;
    e.target = target;
    const std::size_t n = path.size();
    // Stops short of the last entry, which is the target: for stage, panel, button it visits stage
    // and panel. When the stage is the target, both this loop and the bubble loop are empty.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        e.phase = EventPhase::Capture;
        path[i]->deliver(e);
        if (e.stopped) return;
    }
    e.phase = EventPhase::Target;
    e.currentTarget = target;
    // The target's own handling runs after capture and before its listeners, so a capture listener
    // that stops the event also prevents it.
    target->ownPointer(e);
    target->deliver(e);
    if (e.stopped) return;
    for (std::size_t i = n - 1; i-- > 0;) {
        e.phase = EventPhase::Bubble;
        path[i]->deliver(e);
        if (e.stopped) return;
    }
}

void PointerDispatch::updateHover(State& s, DisplayObject* target, Point p, int id) {
    std::vector<std::shared_ptr<DisplayObject>> now; // outermost first, without the stage
    for (DisplayObject* o = target; o && o != &stage_; o = o->parent())
        if (auto sp = o->weak_from_this().lock()) now.push_back(std::move(sp));
    std::reverse(now.begin(), now.end());
    auto inNow = [&](const DisplayObject* o) {
        return std::any_of(now.begin(), now.end(), [&](const auto& n) { return n.get() == o; });
    };
    std::vector<std::shared_ptr<DisplayObject>> before;
    for (auto& w : s.hover)
        if (auto sp = w.lock()) before.push_back(std::move(sp));
    auto inBefore = [&](const DisplayObject* o) {
        return std::any_of(before.begin(), before.end(), [&](const auto& b) { return b.get() == o; });
    };
    // The new hover list is stored before any event goes out, and `s` is not touched afterwards,
    // because a listener may erase it. Moving from panel and button A to panel and button B sends
    // roll-out to A and roll-over to B; the panel is in both lists and gets neither.
    s.hover.clear();
    for (auto& o : now) s.hover.push_back(o);
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        if (inNow(it->get())) continue;
        DisplayEvent e{PointerType::RollOut, EventPhase::Target, id, p, it->get(), it->get()};
        (*it)->deliver(e);
    }
    for (auto& o : now) {
        if (inBefore(o.get())) continue;
        DisplayEvent e{PointerType::RollOver, EventPhase::Target, id, p, o.get(), o.get()};
        o->deliver(e);
    }
}

bool PointerDispatch::handle(const PointerEvent& ev) {
    const Point p{ev.x, ev.y};
    // Any listener may drop every pointer's state (reset()): `s` is only used before the first
    // event goes out, and looked up again after it.
    State& s = pointers_[ev.id];
    DisplayObject* target = nullptr;
    // A move covered by something above keeps a null target: hover rolls out and the move goes to
    // the stage alone.
    if (!(ev.phase == PointerPhase::Move && ev.coveredAbove) && ev.phase != PointerPhase::Cancel)
        target = resolveTarget(hitContent(stage_, p));
    // Keep the target alive through the events it causes.
    std::shared_ptr<DisplayObject> hold = target ? target->weak_from_this().lock() : nullptr;

    switch (ev.phase) {
    case PointerPhase::Down: {
        updateHover(s, target, p, ev.id);
        // If a hover listener dropped the state, the press is still sent but not remembered.
        if (auto it = pointers_.find(ev.id); it != pointers_.end()) {
            it->second.down = target != nullptr;
            it->second.pressed = hold;
        }
        dispatch(PointerType::Press, target, p, ev.id);
        return target != nullptr;
    }
    case PointerPhase::Move: {
        // Read before updateHover(), after which `s` may be gone. A pointer that went down on the
        // display list keeps its moves here even over empty stage.
        const bool down = s.down;
        updateHover(s, target, p, ev.id);
        dispatch(PointerType::Move, target, p, ev.id);
        return target != nullptr || down;
    }
    case PointerPhase::Up: {
        const bool wasDown = s.down;
        // Locked before any listener runs, so the pressed object lives long enough for its release
        // outside.
        const auto pressed = s.pressed.lock();
        updateHover(s, target, p, ev.id);
        dispatch(PointerType::Release, target, p, ev.id);
        auto it = pointers_.find(ev.id);
        if (it != pointers_.end()) {
            it->second.pressed.reset();
            it->second.down = false;
        }
        if (pressed && !isSelfOrAncestor(pressed.get(), target) && pressed->stage() != nullptr)
            dispatch(PointerType::ReleaseOutside, pressed.get(), p, ev.id);
        // The mouse still hovers after a button release, so its entry stays. A touch entry is
        // erased, so a reused id starts with empty state.
        if (ev.id != 0) {
            auto again = pointers_.find(ev.id);
            if (again != pointers_.end()) updateHover(again->second, nullptr, p, ev.id);
            pointers_.erase(ev.id);
        }
        return wasDown || target != nullptr;
    }
    case PointerPhase::Cancel: {
        // Cancel sends roll-outs but no release, not even to the pressed object.
        const bool wasDown = s.down;
        updateHover(s, nullptr, p, ev.id);
        pointers_.erase(ev.id);
        return wasDown;
    }
    }
    return false;
}

} // namespace plat::timeline
