#pragma once
// The download dialog of the content update as the check drives it: an instance of the library
// clip "progress" (children mcBar > mcIndicator, and mcCancel; one frame per language code,
// labelled "us", "bpo", "fr", "laam"; registration point at its centre). The shell's
// implementation wraps the clip of the packaged document; tests use a recorder.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorbit {

class progressClip {
public:
    virtual ~progressClip() = default;
    // Stops on the frame labelled with the language code.
    virtual void gotoLanguage(const std::string& code) = 0;
    // Uniform scale and the position of its centre on the stage.
    virtual void place(double scale, double x, double y) = 0;
    // mcBar > mcIndicator: its own width, and its x (0 = rest, the bar full).
    virtual double indicatorWidth() const = 0;
    virtual void setIndicatorX(double x) = 0;
    // A release on mcCancel calls fn (replacing an earlier fn; none = not listening).
    virtual void onCancel(std::function<void()> fn) = 0;
    // Takes the dialog off the display and stops its listeners.
    virtual void remove() = 0;
};

// The bar's fraction while file n (from 0) of the plan is under way, `loaded` of `total` bytes
// of it received. sizes holds the running totals of the announced sizes (first 0, n + 1
// elements for n files). When the server announces no length (total 0) the bar stays at the
// file's start until the file completes; when the announced sizes add up to 0 each file counts
// as an equal share. The result is clamped to [0, 1]; a plan without files is full.
double downloadFraction(const std::vector<std::uint64_t>& sizes, std::size_t n, std::uint64_t loaded,
                        std::uint64_t total);

// x of mcIndicator for a fraction: width x (fraction - 1).
inline double indicatorXFor(double width, double fraction) { return width * (fraction - 1.0); }

} // namespace quorbit
