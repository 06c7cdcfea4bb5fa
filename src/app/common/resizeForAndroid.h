#pragma once
// Screen fitting: the menus' clips are drawn for a 480x320 design and fitted by code to the real
// stage (no platform scaling, top-left aligned). Static members only; the shell sets the design
// and stage sizes on its first frame and switches fitting on.
//
// Measuring: a clip's bounds are taken in the coordinates of the root of the screen document it
// belongs to (the nearest document root clip at or above it; the topmost ancestor when none), x
// and y are its position in its parent. While fitting is off (`b_isAndroid` false) no operation
// changes anything; a missing clip leaves the trace "object Not Found".
#include <cmath>
#include <limits>
#include <string>

#include "platform/render/Geometry.h"

namespace plat {
class Trace;
}
namespace plat::timeline {
class DisplayObject;
}

namespace quorbit {

// The pure arithmetic of the fitting, on plain numbers (tested on its own).
namespace fitting {

struct clipFrame {
    plat::Rect bounds; // in document-root coordinates, before any change
    double x = 0, y = 0; // position in the parent
    double scaleX = 1, scaleY = 1;
    double width = 0, height = 0; // current size in the parent's coordinates
};

struct fitted {
    double x, y, scaleX, scaleY;
};

// Uniform fit by s = min(stageW / designW, stageH / designH).
fitted uniform(const clipFrame& c, double stageW, double stageH, double designW, double designH, bool fromStageCorner);
// Stretch over the stage.
fitted fill(const clipFrame& c, double stageW, double stageH, double designW, double designH, bool toStageWidth,
            bool toStageHeight);

} // namespace fitting

class resizeForAndroid {
public:
    static double stageWidth; // the larger side; not a number until set
    static double stageHeight; // the smaller side; not a number until set
    static double theScaleFactor; // the last uniform factor worked out
    static unsigned WIDTH; // design width (320 until the shell sets 480)
    static unsigned HEIGHT; // design height (480 until the shell sets 320)
    static bool b_isAndroid; // fitting on
    // The picture density of a stage of that size: "android1" up to 480 on both sides, else "android2".
    static std::string densityLabelFor(double width, double height);
    static std::string b_AndroidLabel; // "android" until isAndroidDevice: "android1" / "android2"

    // Where "object Not Found" goes; null: nowhere. Set by the shell at start-up.
    static plat::Trace* trace;

    // s = min(stageWidth / WIDTH, stageHeight / HEIGHT) into theScaleFactor, when fitting is on.
    static void recalulateScaleFactor();

    // Multiplies the clip's scale by s and places it (see fitting::uniform). The six-parameter
    // form: the width/height to centre and to-screen arguments are accepted and have no effect.
    static void expandToScreen(plat::timeline::DisplayObject* clip, double widthToCentre, double heightToCentre = -1,
                               bool widthToScreen = false, bool heightToScreen = false,
                               bool b_centerFromStageCorner = false);
    // The two-parameter form: the six-parameter form with its defaults.
    static void expandToScreen(plat::timeline::DisplayObject* clip, bool b_centerFromStageCorner = false) {
        expandToScreen(clip, -1, -1, false, false, b_centerFromStageCorner);
    }

    // Sets the clip's scale so it covers the stage (see fitting::fill).
    static void expandToFillScreen(plat::timeline::DisplayObject* clip, bool tostagewidth = false,
                                   bool tostageheight = false);

    // Density label from the longer stage side (at most 480: "android1", else "android2"; not a
    // number counts as larger), then switches fitting on. The clip is not used.
    static void isAndroidDevice(plat::timeline::DisplayObject* clip = nullptr);

    // Back to the defaults (tests, and a restart of the shell).
    static void resetStatics();
};

} // namespace quorbit
