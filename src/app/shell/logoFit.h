#pragma once
// How the intro logo sits on the stage: scaled uniformly to fit, letterboxed and centred on the
// longer axis. Stage sizes are taken as whole pixels.
namespace quorbit {

struct logoFit {
    double scale = 1, x = 0, y = 0;

    static logoFit forStage(double stageWidth, double stageHeight, int designWidth, int designHeight) {
        const double w = static_cast<double>(static_cast<long long>(stageWidth));
        const double h = static_cast<double>(static_cast<long long>(stageHeight));
        const double sx = w / designWidth, sy = h / designHeight;
        logoFit f;
        f.scale = sx < sy ? sx : sy;
        if (sx > sy) f.x = (w - designWidth * f.scale) / 2;
        else if (sx < sy) f.y = (h - designHeight * f.scale) / 2;
        return f;
    }
};

} // namespace quorbit
