#pragma once
// A source of animation frames: how many there are and how to put the host's view into the
// state of one of them.

#include "platform/vcl/UnicodeString.h"

#include <cstdint>

class AnimationFrames {
public:
    virtual ~AnimationFrames() = default;

    virtual std::uint64_t GetFramesCount() = 0;
    // Puts the view into the state of frame n.
    virtual void SetFrameNr(std::uint64_t n) = 0;
    // A key frame can be set without replaying the frames before it.
    virtual bool IsKeyFrame(std::uint64_t n) = 0;
    virtual UnicodeString GetFrameTitle(std::uint64_t n) = 0;
    // Puts the view straight into the state that setting frames 0 to n in order reaches, and
    // answers true; a source that can only replay answers false and leaves the view alone.
    virtual bool JumpToFrame(std::uint64_t) { return false; }
};
