/*
 * Fits clips to the stage in three steps: measure takes a snapshot of the clip, the pure functions
 * in fitting work out a new position and scale from it, and applyFit writes them back. The stage
 * size, design size and on/off switch are static state shared by all callers. The stage sizes must
 * be set before isAndroidDevice, which derives the density label from them and turns fitting on;
 * until then the fitting calls return at once.
 */
#include "app/common/resizeForAndroid.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Trace.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayObject.h"

namespace quorbit {

namespace fitting {

fitted uniform(const clipFrame& c, double stageW, double stageH, double designW, double designH, bool fromStageCorner) {
    const double sx = stageW / designW, sy = stageH / designH;
    const double s = std::min(sx, sy);
    const double left = c.bounds.x, top = c.bounds.y, w = c.bounds.w, h = c.bounds.h;
    const double dx = c.x - left, dy = c.y - top;
    fitted out{c.x, c.y, c.scaleX * s, c.scaleY * s};
    // From the stage corner, the whole design is scaled and centred, and the clip moves with it.
    // For a 480x320 design on a 1200x640 stage, s is 2 and the side margin (1200 - 960) / 2 = 120,
    // so x = 10 becomes 140.
    if (fromStageCorner) {
        out.x = c.x * s + (stageW - designW * s) / 2;
        out.y = c.y * s + (stageH - designH * s) / 2;
    } else {
        // Here the clip's own box is centred in the slot it would fill if stretched. On the same
        // stage sx is 2.5: a box at left 100, 40 wide, with x at its left edge, has the slot 250
        // to 350 and lands at 260, 80 wide. dx keeps the distance from the box edge to the clip's
        // origin.
        out.x = dx * s + left * sx + (sx * w - s * w) / 2;
        out.y = dy * s + top * sy + (sy * h - s * h) / 2;
    }
    return out;
}

fitted fill(const clipFrame& c, double stageW, double stageH, double designW, double designH, bool toStageWidth,
            bool toStageHeight) {
    // Each axis chooses its own rule: the design-to-stage ratio, which keeps the clip's relative
    // position, or the clip's own size stretched over the stage. In the second case an unscaled
    // clip 240 wide on a 960 stage gets factor 4, and an origin 10 in from its left edge goes to x
    // = 40, which puts that edge at 0.
    const double fx = toStageWidth ? stageW / designW : stageW / c.width;
    const double fy = toStageHeight ? stageH / designH : stageH / c.height;
    const double dx = c.x - c.bounds.x, dy = c.y - c.bounds.y;
    fitted out{toStageWidth ? c.x * fx : dx * fx, toStageHeight ? c.y * fy : dy * fy, fx, fy};
    // An axis on which the clip has no size (nothing drawn yet) has no factor: it stays as it is
    // rather than taking an infinite scale.
    if (!std::isfinite(fx)) {
        out.x = c.x;
        out.scaleX = c.scaleX;
    }
    if (!std::isfinite(fy)) {
        out.y = c.y;
        out.scaleY = c.scaleY;
    }
    return out;
}

} // namespace fitting

double resizeForAndroid::stageWidth = std::numeric_limits<double>::quiet_NaN();
double resizeForAndroid::stageHeight = std::numeric_limits<double>::quiet_NaN();
double resizeForAndroid::theScaleFactor = std::numeric_limits<double>::quiet_NaN();
unsigned resizeForAndroid::WIDTH = 320;
unsigned resizeForAndroid::HEIGHT = 480;
bool resizeForAndroid::b_isAndroid = false;
std::string resizeForAndroid::b_AndroidLabel = "android";
plat::Trace* resizeForAndroid::trace = nullptr;

namespace {

// The root of the screen document the object belongs to: the nearest clip at or above it made
// from a document's root timeline (its symbol has no class name); the topmost ancestor when none.
const plat::timeline::DisplayObject* documentRoot(const plat::timeline::DisplayObject* o) {
    for (const plat::timeline::DisplayObject* p = o; p; p = p->parent()) {
        if (p->kind() == plat::timeline::DisplayObject::Kind::Clip) {
            const auto* clip = static_cast<const plat::timeline::Clip*>(p);
            if (clip->symbol() && clip->symbol()->className.empty()) return p;
        }
    }
    // Reached only when no document clip was found. The object itself must not be null; the public
    // operations check that through missing() before measuring.
    return o->root();
}

fitting::clipFrame measure(const plat::timeline::DisplayObject& clip) {
    fitting::clipFrame f;
    f.bounds = clip.bounds(documentRoot(&clip));
    f.x = clip.x();
    f.y = clip.y();
    f.scaleX = clip.scaleX();
    f.scaleY = clip.scaleY();
    f.width = clip.width();
    f.height = clip.height();
    return f;
}

void applyFit(plat::timeline::DisplayObject& clip, const fitting::fitted& f) {
    clip.setScaleX(f.scaleX);
    clip.setScaleY(f.scaleY);
    clip.setX(f.x);
    clip.setY(f.y);
}

bool missing(const plat::timeline::DisplayObject* clip) {
    if (clip) return false;
    // Without a trace the clip still counts as missing, only silently.
    if (resizeForAndroid::trace) resizeForAndroid::trace->write("object Not Found");
    return true;
}

} // namespace

void resizeForAndroid::recalulateScaleFactor() {
    if (!b_isAndroid) return;
    theScaleFactor = std::min(stageWidth / WIDTH, stageHeight / HEIGHT);
}

void resizeForAndroid::expandToScreen(plat::timeline::DisplayObject* clip, double, double, bool, bool,
                                      bool b_centerFromStageCorner) {
    // The switch is tested first, so a missing clip leaves no trace while fitting is off.
    if (!b_isAndroid || missing(clip)) return;
    // Kept for readers of theScaleFactor; fitting::uniform works out the same factor itself.
    theScaleFactor = std::min(stageWidth / WIDTH, stageHeight / HEIGHT);
    // The factor multiplies the scale the clip has now, so a second call scales it again: with s =
    // 2, scale 1 becomes 2, then 4.
    applyFit(*clip, fitting::uniform(measure(*clip), stageWidth, stageHeight, WIDTH, HEIGHT, b_centerFromStageCorner));
}

void resizeForAndroid::expandToFillScreen(plat::timeline::DisplayObject* clip, bool tostagewidth, bool tostageheight) {
    if (!b_isAndroid || missing(clip)) return;
    // Written as !(size > 0) so that a size that is not a number is reported too.
    if (trace && ((!tostagewidth && !(clip->width() > 0)) || (!tostageheight && !(clip->height() > 0))))
        trace->write("expandToFillScreen: '" + clip->name() + "' has no size to stretch; that side is left as it is");
    applyFit(*clip, fitting::fill(measure(*clip), stageWidth, stageHeight, WIDTH, HEIGHT, tostagewidth, tostageheight));
}

std::string resizeForAndroid::densityLabelFor(double width, double height) {
    const double longer = std::max(width, height);
    // A side that is not a number makes the comparison false: "android2".
    return (width <= 480 && height <= 480 && longer <= 480) ? "android1" : "android2";
}

void resizeForAndroid::isAndroidDevice(plat::timeline::DisplayObject*) {
    // Reads the stage sizes as they are now; a later change of them does not update the label.
    b_AndroidLabel = densityLabelFor(stageWidth, stageHeight);
    b_isAndroid = true;
}

// The trace pointer is left as it is.
void resizeForAndroid::resetStatics() {
    stageWidth = stageHeight = theScaleFactor = std::numeric_limits<double>::quiet_NaN();
    WIDTH = 320;
    HEIGHT = 480;
    b_isAndroid = false;
    b_AndroidLabel = "android";
}

} // namespace quorbit
