/*
 * Paints a scene from filled circles and rectangles, laid out in fractions of the stage size. The
 * constructor signs up with the layer stack, the pointer router and the frame pump, and destroy()
 * undoes all three. A tap only sets a target; step() moves the position towards it on each frame,
 * and draw() and the bounds methods read that same position.
 */
#include "platform/render/PlaceholderScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"

namespace plat {

namespace {
// Shared by draw() and caterpillarBounds(): the last segment's centre lies 6 * 1.5 = 9 segment
// radii behind the head's.
constexpr int kSegments = 6;
constexpr double kPi = 3.14159265358979323846;

// A fan of 28 triangles. Vertex 0 is the centre and rim point i has index i + 1, so step i joins
// the centre, the previous rim point and the new one. The loop includes n: the last rim point
// repeats the first and closes the circle.
void fillCircle(Renderer& r, double cx, double cy, double radius, Color c) {
    constexpr int n = 28;
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.push_back(Vertex{float(cx), float(cy), c, 0, 0});
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * kPi * i / n;
        v.push_back(Vertex{float(cx + radius * std::cos(a)), float(cy + radius * std::sin(a)), c, 0, 0});
        if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
    }
    r.drawTriangles(nullptr, v, idx);
}

void verticalGradient(Renderer& r, const Rect& rect, Color top, Color bottom) {
    const float l = float(rect.x), t = float(rect.y), rr = float(rect.right()), b = float(rect.bottom());
    r.drawTriangles(nullptr, {{l, t, top, 0, 0}, {rr, t, top, 0, 0}, {rr, b, bottom, 0, 0}, {l, b, bottom, 0, 0}},
                    {0, 1, 2, 0, 2, 3});
}

bool matches(std::string_view path, std::string_view full) {
    // "caterpillar/head" matches itself and "head"; ancestors narrow the search.
    if (path == full) return true;
    // Only the part after the last slash counts as a short name; a name without a slash matches in
    // full or not at all.
    const auto slash = full.rfind('/');
    return slash != std::string_view::npos && path == full.substr(slash + 1);
}

void line(std::ostream& out, const std::string& name, const char* type, const Rect& b, int depth) {
    out << std::string(std::size_t(depth) * 2, ' ') << name << " (" << type << ") bounds " << b.x << "," << b.y << " "
        << b.w << "x" << b.h << "\n";
}
} // namespace

// x_ is computed from width_, and targetX_ from x_, so the members must stay declared in that
// order. Position and target start equal, which keeps the caterpillar in place until the first
// tap.
PlaceholderScene::PlaceholderScene(Runtime& runtime, LayerStack& layers)
    : runtime_(&runtime), layers_(&layers), width_(runtime.device().screenWidth), height_(runtime.device().screenHeight),
      x_(width_ * 0.3), targetX_(x_) {
    layers.add(this, layer_z::kGpuStage);
    runtime.pointers().addLayer(this, layer_z::kGpuStage);
    runtime.frames().setFrameRate(30);
    runtime.frames().enterFrame.add(this, [this] { step(); });
}

PlaceholderScene::~PlaceholderScene() { destroy(); }

void PlaceholderScene::destroy() {
    // A null runtime_ marks a scene already taken down, so destroy() followed by the destructor
    // does the work once.
    if (!runtime_) return;
    runtime_->frames().enterFrame.removeOwner(this);
    runtime_->pointers().removeLayer(this);
    layers_->remove(this);
    runtime_ = nullptr;
    layers_ = nullptr;
}

// Scale against a 480 x 320 layout, by the tighter side: a 960 x 480 stage gives min(2, 1.5) =
// 1.5.
double PlaceholderScene::unit() const { return std::min(width_ / 480.0, height_ / 320.0); }

void PlaceholderScene::step() {
    const double dt = runtime_->frames().deltaMs() / 1000.0;
    // One full turn a second, whatever the frame rate. draw() uses half of it inside abs(sin),
    // which makes one hop a second.
    phase_ += dt * 2 * kPi;
    const double speed = 120 * unit() * dt;
    // Landing exactly on the target when it is within one step prevents swinging to and fro around
    // it.
    if (std::abs(targetX_ - x_) <= speed) x_ = targetX_;
    else x_ += targetX_ > x_ ? speed : -speed;
}

// The head at rest, its lower edge on the ground line. The hop that draw() adds is not included.
Rect PlaceholderScene::headBounds() const {
    const double r = 22 * unit();
    const double y = height_ * 0.72 - r;
    return {x_ - r, y - r, 2 * r, 2 * r};
}

Rect PlaceholderScene::caterpillarBounds() const {
    const Rect head = headBounds();
    const double seg = 17 * unit();
    // Centre of the last segment; the bounds reach one more radius to the left.
    const double tail = x_ - kSegments * seg * 1.5;
    return Rect{tail - seg, head.y - seg * 0.6, head.right() - (tail - seg), head.h + seg * 1.2};
}

Rect PlaceholderScene::leafBounds() const {
    const double s = 40 * unit();
    return {width_ * 0.8 - s, height_ * 0.25 - s / 2, 2 * s, s};
}

void PlaceholderScene::draw(Renderer& r) {
    const Affine id;
    const double u = unit();
    const double ground = height_ * 0.72;
    verticalGradient(r, {0, 0, width_, ground}, Color::rgb(0x7ec8f0), Color::rgb(0xd8f0fb));
    r.fillRect({0, ground, width_, height_ - ground}, id, Color::rgb(0x6cbf4a));
    r.fillRect({0, ground, width_, 6 * u}, id, Color::rgb(0x4f9a35));
    fillCircle(r, width_ * 0.12, height_ * 0.16, 34 * u, Color::rgb(0xffd84a));

    // The leaf: two overlapping circles and a stem.
    const Rect leaf = leafBounds();
    fillCircle(r, leaf.x + leaf.w * 0.38, leaf.y + leaf.h / 2, leaf.h * 0.5, Color::rgb(0x3fa34d));
    fillCircle(r, leaf.x + leaf.w * 0.62, leaf.y + leaf.h / 2, leaf.h * 0.5, Color::rgb(0x3fa34d));
    r.fillRect({leaf.x + leaf.w * 0.1, leaf.y + leaf.h * 0.47, leaf.w * 0.8, leaf.h * 0.06}, id, Color::rgb(0x2a7336));

    // The caterpillar: body segments from the tail, each bobbing a little later than the next.
    const Rect head = headBounds();
    const double seg = 17 * u;
    for (int i = kSegments; i >= 1; --i) {
        const double cx = x_ - i * seg * 1.5;
        const double cy = head.y + head.h / 2 + 4 * u - std::abs(std::sin(phase_ * 0.5 + i * 0.6)) * 8 * u;
        fillCircle(r, cx, cy, seg, i % 2 ? Color::rgb(0x8fd14f) : Color::rgb(0x76bd3c));
    }
    const double hx = head.x + head.w / 2, hy = head.y + head.h / 2 - std::abs(std::sin(phase_ * 0.5)) * 6 * u;
    fillCircle(r, hx, hy, head.w / 2, Color::rgb(0xe85d4a));
    fillCircle(r, hx + 7 * u, hy - 6 * u, 6 * u, Color::rgb(0xffffff));
    fillCircle(r, hx + 8.5 * u, hy - 6 * u, 3 * u, Color::rgb(0x222222));
    r.fillRect({hx - 2 * u, hy - head.h / 2 - 10 * u, 2 * u, 10 * u}, id, Color::rgb(0x333333));
}

bool PlaceholderScene::handlePointer(const PointerEvent& e) {
    // A move is reported as not handled; phases other than Down and Move count as handled wherever
    // they happen.
    if (e.phase != PointerPhase::Down) return e.phase != PointerPhase::Move;
    if (e.x < 0 || e.y < 0 || e.x >= width_ || e.y >= height_) return false;
    ++taps_;
    // Keeps the head on the stage: 96 to 456 when it is 480 wide.
    targetX_ = std::clamp(e.x, width_ * 0.2, width_ * 0.95);
    return true;
}

std::optional<Rect> PlaceholderScene::findNamed(std::string_view path) const {
    const std::pair<const char*, Rect> objects[] = {
        {"caterpillar/head", headBounds()},
        {"caterpillar", caterpillarBounds()},
        {"leaf", leafBounds()},
        {"meadow", Rect{0, height_ * 0.72, width_, height_ * 0.28}},
        {"sky", Rect{0, 0, width_, height_ * 0.72}},
    };
    for (const auto& [name, bounds] : objects)
        if (matches(path, name)) return bounds;
    return std::nullopt;
}

void PlaceholderScene::dumpTree(std::ostream& out) const {
    line(out, "placeholder", "scene", Rect{0, 0, width_, height_}, 0);
    line(out, "sky", "shape", Rect{0, 0, width_, height_ * 0.72}, 1);
    line(out, "meadow", "shape", Rect{0, height_ * 0.72, width_, height_ * 0.28}, 1);
    line(out, "leaf", "shape", leafBounds(), 1);
    line(out, "caterpillar", "sprite", caterpillarBounds(), 1);
    line(out, "head", "shape", headBounds(), 2);
}

} // namespace plat
