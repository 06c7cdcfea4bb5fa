#pragma once
// A texture-sequence clip: an Image that steps through a list of textures at a frame rate.
// Frames count from 0. It advances only while it is added to a scheduler (Juggler::add) and
// playing; removing it from the scheduler leaves it on its frame.
//
// Timing: each frame lasts 1/fps seconds; an advance can pass several frames. When the time runs
// past the end of the last frame, `completed` is emitted: a looping clip then goes on from frame
// 0 (once per pass), a non-looping clip stays on its last frame and stops advancing until its
// frame is set again. Changing fps while playing keeps the current frame and the part of it
// already shown. A `completed` listener may change the frame, the rate or stop the clip; the
// advance then ends there. A clip without frames completes on its first advance, once (looping
// or not), until its frame is set again.
#include <vector>

#include "platform/runtime/Signal.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/Juggler.h"

namespace plat::stage2d {

class MovieClip : public Image, public Animatable {
public:
    MovieClip(std::vector<TextureRef> frames, double fps = 12);

    int numFrames() const { return int(frames_.size()); }
    int currentFrame() const { return current_; }
    // Clamped to the frames; restarts the frame's time and clears "complete".
    void setCurrentFrame(int frame);
    double fps() const { return fps_; }
    void setFps(double fps);
    bool loop() const { return loop_; }
    void setLoop(bool l) { loop_ = l; }
    bool isPlaying() const { return playing_; }
    // A non-looping clip that ran past its last frame (it stays on the scheduler, on its last
    // frame, until its frame is set again).
    bool ended() const { return ended_ && !loop_; }
    // The scheduler drops a clip only once it is disposed.
    bool isComplete() const override { return disposed(); }

    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    // Pauses and goes to frame 0.
    void stop();
    // Reverses the frame order in place, keeping the picture shown (frame f becomes n-1-f).
    void reverseFrames();
    const std::vector<TextureRef>& frames() const { return frames_; }
    void setFrameTexture(int frame, TextureRef t);

    void advanceTime(Duration step) override;
    const char* typeName() const override { return "MovieClip"; }
    void dumpDetails(std::ostream& out) const override;

    Signal<> completed;

private:
    std::vector<TextureRef> frames_;
    double fps_;
    int current_ = 0;
    double inFrame_ = 0; // seconds of the current frame already shown
    bool loop_ = true, playing_ = true, ended_ = false;
    std::uint64_t changes_ = 0; // bumped by every outside change of frame, rate or play state
};

} // namespace plat::stage2d
