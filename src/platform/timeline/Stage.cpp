/*
 * Ties the display tree to the runtime: the constructor subscribes to frame, text and low-memory
 * signals and registers a pointer layer, and destroy() takes those hooks back. A frame ticks the
 * clips in tree order, then the tweens; drawing and pointer events come in separately through the
 * layer calls. Typed text goes to the focused field, which is held weakly and checked again on
 * every read. On-screen and offscreen drawing share one art cache.
 */
#include "platform/timeline/Stage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/TextField.h"

namespace plat::timeline {

Stage::Stage(Runtime& runtime, DisplayEnv& env, int layerZ)
    : Container(Kind::Stage), runtime_(runtime), env_(env), width_(runtime.device().screenWidth),
      height_(runtime.device().screenHeight), tweens_(runtime.clock()), dispatch_(*this) {
    setName("stage");
    runtime_.frames().timeline.add(this, [this] { tick(); });
    // Every hook is keyed by this stage's address, which is how destroy() finds them again.
    runtime_.pointers().addLayer(this, layerZ);
    runtime_.text().typed.add(this, [this](const std::string& utf8) { textInput(utf8); });
    runtime_.text().erased.add(this, [this] { backspace(); });
    runtime_.app().lowMemory.add(this, [this] { art_.dropKept(); });
    hooked_ = true;
    walk_.reserve(256);
}

Stage::~Stage() {
    // Ended before the teardown, so that a tick() still on the call stack sees its token expire.
    life_.end();
    destroy();
}

double Stage::frameRate() const { return runtime_.frames().frameRate(); }
void Stage::setFrameRate(double fps) { runtime_.frames().setFrameRate(fps); }

void Stage::destroy() {
    // destroy() may be called by code and again by the destructor; the flag makes the unhooking
    // happen once.
    if (hooked_) {
        runtime_.frames().timeline.removeOwner(this);
        runtime_.pointers().removeLayer(this);
        runtime_.text().typed.removeOwner(this);
        runtime_.text().erased.removeOwner(this);
        runtime_.app().lowMemory.removeOwner(this);
        hooked_ = false;
    }
    tweens_.clear();
    dispatch_.reset();
    focus_.reset();
    Container::destroy();
    removeChildren();
    art_.clear();
}

void Stage::tick() {
    if (destroyed()) return;
    // Depth first, parents before children, children in order: a stack holding the children of
    // each visited container in reverse. Children are pushed after their parent ticked, so
    // instances it placed on this frame tick too.
    walk_.clear();
    // A frame script may delete this stage: the walk then ends at once.
    const LifeToken alive = life_.token();
    const auto& top = children();
    // Pushed in reverse because the stack pops from the back: with children A and B, and A1 inside
    // A, the visits run A, A1, B.
    for (auto it = top.rbegin(); it != top.rend(); ++it) walk_.push_back(*it);
    while (!walk_.empty()) {
        // This reference keeps the object alive through its own tick, even when a script removes
        // it from the tree.
        std::shared_ptr<DisplayObject> o = std::move(walk_.back());
        walk_.pop_back();
        if (o->stage() != this) continue; // removed by an earlier tick this frame
        if (o->kind() == Kind::Clip) {
            static_cast<Clip&>(*o).tick();
            // Returns before walk_ or any other member is touched, since they are gone with the
            // stage.
            if (!alive) return;
        }
        // Checked again because the object's own tick may have taken it off the stage; its
        // children then get no tick. They are read only now, after that tick has changed them.
        if (o->isContainer() && o->stage() == this) {
            const auto& kids = static_cast<Container&>(*o).children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) walk_.push_back(*it);
        }
    }
    tweens_.step();
}

TextField* Stage::focus() const {
    auto f = focus_.lock();
    // A field that was freed, moved off this stage or destroyed loses focus here, without anyone
    // having to clear it.
    if (!f || f->stage() != this || f->destroyed()) return nullptr;
    // The cast holds because setFocus() is the only place that stores an object, and it takes a
    // TextField.
    return static_cast<TextField*>(f.get());
}

void Stage::setFocus(TextField* field) {
    if (!field) {
        focus_.reset();
        return;
    }
    focus_ = field->weak_from_this();
}

void Stage::textInput(std::string_view utf8) {
    // Input is tested per edit, so a field switched to non-input keeps the focus but ignores
    // typing.
    if (TextField* f = focus(); f && f->input()) f->insertText(utf8);
}

void Stage::backspace() {
    if (TextField* f = focus(); f && f->input()) f->deleteBackward();
}

DisplayObject* Stage::hitTarget(Point p) const { return resolveTarget(hitContent(*this, p)); }

Pixmap Stage::renderToImage(Renderer& renderer, const DisplayObject& object, int w, int h, Color background,
                            std::optional<Affine> transform) {
    return renderer.renderToImage(w, h, background, [&] {
        // A hidden object leaves just the background.
        if (!object.visible()) return;
        const float a = static_cast<float>(std::clamp(object.alpha(), 0.0, 1.0));
        DrawContext ctx{renderer, art_};
        // Without a transform the identity is used, so the object's own position and scale are
        // ignored, while its own alpha still counts.
        if (a > 0) object.draw(ctx, transform.value_or(Affine{}), a);
    });
}

void Stage::draw(Renderer& renderer) {
    if (destroyed() || !visible()) return;
    DrawContext ctx{renderer, art_};
    const float a = static_cast<float>(std::clamp(alpha(), 0.0, 1.0));
    if (a > 0) Container::draw(ctx, localTransform(), a);
    // Runs after drawing, and also when alpha is 0, but not while the stage is hidden.
    art_.prune(&renderer);
}

bool Stage::handlePointer(const PointerEvent& e) {
    if (destroyed()) return false;
    return dispatch_.handle(e);
}

std::optional<Rect> Stage::findNamed(std::string_view path) const {
    const std::vector<std::string_view> names = splitNamePath(path);
    if (names.empty() || destroyed()) return std::nullopt;
    // Hidden objects and everything inside them are not found; the stage itself counts as shown.
    const DisplayObject* f = findByNamePath<DisplayObject>(
        *this, names, [this](const DisplayObject& o) { return &o != this && !o.visible(); });
    if (!f) return std::nullopt;
    return f->bounds(nullptr);
}

void Stage::dumpTree(std::ostream& out) const { writeTree<DisplayObject>(out, *this); }

} // namespace plat::timeline
