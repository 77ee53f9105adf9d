#pragma once
// The key-frame player over a list of owned frame objects: seeking applies the frames from the
// last key frame before the target (a single step forward only the new frame), and play applies
// every frame from the current one on. A stop during a run ends it after the frame in progress,
// which stays the current one.

#include "core/PtrList.h"
#include "parameter_ui/Frame.h"

#include <cstdint>

class Animation {
public:
    Animation() = default;
    virtual ~Animation() = default;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    virtual void play();
    // Applies the current frame object. The players that show frames themselves override it.
    virtual void playFrame() = 0;

    // Goes to frame n (at most the last); without frames the index becomes 0.
    void setFrameNr(std::uint64_t n);
    void stop() { stopped = true; }
    bool isPlaying() const { return !stopped; }
    // Back to frame 0 without applying anything.
    void restart() { current = 0; }
    std::uint64_t getCurrentFrameIndex() const { return current; }
    // The last key frame from 1 up to n; 0 when there is none, or for n = 0 or past the frames.
    std::uint64_t getKeyframeBefore(std::uint64_t n) const;
    std::uint64_t getFramesCount() const { return frames.size(); }

    // Frame i at index i.
    utils::PtrList<Frame> frames;

protected:
    // Set while not playing.
    bool stopped{true};
    std::uint64_t current{0};
};
