/*
 * Accumulates time in inFrame_ and spends it one frame duration at a time, giving the Image base
 * the texture of the frame it settles on and skipping those passed over. setCurrentFrame(),
 * setFps() and stop() bump changes_, which is how advanceTime() notices that a completed listener
 * has taken over.
 */
#include "platform/stage2d/MovieClip.h"

#include <algorithm>

namespace plat::stage2d {

// The base is initialised before frames_, so front() is read before the vector is moved from. A
// rate that is zero, negative or NaN becomes 12.
MovieClip::MovieClip(std::vector<TextureRef> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()), frames_(std::move(frames)), fps_(fps > 0 ? fps : 12) {}

void MovieClip::setCurrentFrame(int frame) {
    ended_ = false;
    ++changes_;
    if (frames_.empty()) return;
    current_ = std::clamp(frame, 0, numFrames() - 1);
    inFrame_ = 0;
    setTexture(frames_[std::size_t(current_)]);
}

void MovieClip::setFps(double fps) {
    if (!(fps > 0)) return;
    // Needs the old fps_, so it runs before the assignment: 0.05 s into a 10 fps frame (half)
    // becomes 0.025 s at 20 fps, again half.
    inFrame_ *= fps_ / fps; // the same share of the frame
    fps_ = fps;
    ++changes_;
}

void MovieClip::stop() {
    playing_ = false;
    ++changes_;
    setCurrentFrame(0);
}

void MovieClip::reverseFrames() {
    std::reverse(frames_.begin(), frames_.end());
    // The shown texture has moved to the mirrored index (of 5 frames, 1 becomes 3), so no
    // setTexture() is needed.
    if (!frames_.empty()) current_ = numFrames() - 1 - current_;
}

void MovieClip::setFrameTexture(int frame, TextureRef t) {
    if (frame < 0 || frame >= numFrames()) return;
    frames_[std::size_t(frame)] = std::move(t);
    if (frame == current_) setTexture(frames_[std::size_t(frame)]);
}

void MovieClip::advanceTime(Duration step) {
    const double seconds = step.count();
    if (!playing_ || seconds <= 0 || disposed() || (ended_ && (!loop_ || frames_.empty()))) return;
    if (frames_.empty()) {
        // Nothing to show (its pictures could not be found): the clip is over at once, so that
        // whatever waits for its end goes on.
        ended_ = true;
        completed.emit();
        return;
    }
    inFrame_ += seconds;
    const int before = current_;
    for (;;) {
        const double duration = 1.0 / fps_;
        // The tolerance lets steps that sum to just under a frame, such as five of 1/60 s at 12
        // fps, still complete it.
        if (inFrame_ < duration - 1e-9) break;
        inFrame_ -= duration;
        if (current_ < numFrames() - 1) {
            ++current_;
            continue;
        }
        // Past the end of the last frame.
        if (current_ != before) setTexture(frames_[std::size_t(current_)]);
        // Taken right before the emit, so a different value afterwards means that a listener
        // changed the clip and its new state must stand.
        const std::uint64_t mark = ++changes_;
        if (!loop_) {
            ended_ = true;
            inFrame_ = 0;
            completed.emit();
            return;
        }
        completed.emit();
        if (changes_ != mark || !playing_ || disposed()) return;
        current_ = 0;
    }
    // A full pass can end on the frame it began with: from frame 0 of 3, three durations return to
    // 0 while the texture is still that of frame 2. Comparing the texture catches this.
    if (current_ != before || texture() != frames_[std::size_t(current_)]) setTexture(frames_[std::size_t(current_)]);
}

void MovieClip::dumpDetails(std::ostream& out) const {
    Image::dumpDetails(out);
    out << " frame=" << current_ << "/" << numFrames();
}

} // namespace plat::stage2d
