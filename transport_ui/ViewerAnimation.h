#pragma once
// The player of a frame source: seeks (replaying from the last key frame, or only forward) and
// plays from the current frame to the end, handing each frame played to OnFramePlayed. Without a
// source every operation does nothing and there are no frames.

#include "transport_ui/AnimationFrames.h"

#include <cstdint>

class ViewerAnimation {
public:
    // The source is not owned and may be null.
    explicit ViewerAnimation(AnimationFrames* frames);
    virtual ~ViewerAnimation() = default;
    ViewerAnimation(const ViewerAnimation&) = delete;
    ViewerAnimation& operator=(const ViewerAnimation&) = delete;

    std::uint64_t GetFramesCount() const;
    // The number of the last frame; 0 without frames.
    std::uint64_t GetLastFrameNr() const;
    std::uint64_t GetCurrentFrameNr() const { return currentFrame; }
    // Empty without a source.
    UnicodeString GetCurrentFrameTitle() const;
    // The last key frame from 1 up to n (and the last frame), else 0.
    std::uint64_t GetKeyFrameNrForFrame(std::uint64_t n) const;
    // Goes to frame n (at most the last), replaying from the key frame before it.
    void SetCurrentFrameNr(std::uint64_t n);
    // Goes forward to frame n (at most the last) without replaying what is shown; backward it
    // seeks as SetCurrentFrameNr.
    void PlayToFrame(std::uint64_t n);
    // Plays from the current frame to the end, or until Stop; nothing while already playing. A
    // run that reaches the end leaves the current frame one past the last.
    virtual void Play();
    bool IsPlaying() const { return playing; }
    // A running Play ends after the frame in progress, which stays the current frame.
    void Stop() { playing = false; }

    // The seconds a whole run should take; its owner sets it.
    std::uint32_t totalTime{0};

protected:
    // After each frame of a run, with the seconds that setting it took.
    virtual void OnFramePlayed(float seconds) = 0;

    AnimationFrames* frames;
    bool playing{false};
    std::uint64_t currentFrame{0};

private:
    void replay(std::uint64_t from, std::uint64_t to);
};
