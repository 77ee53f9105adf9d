#pragma once
// The player that the animation players' controls drive (AnimationPlayerControls). The transport
// player and the value-group player seek from the track bar and stop by rules of their own; each
// answers for itself where those differ (track, stop).

#include <cstdint>

class AnimationPlayer {
public:
    virtual ~AnimationPlayer() = default;

    virtual std::uint64_t frame_count() = 0;
    // The last frame's number; 0 without frames.
    virtual std::uint64_t last_frame() = 0;
    virtual std::uint64_t current_frame() = 0;
    virtual bool is_playing() = 0;
    // The seconds a whole run should take.
    virtual int run_seconds() = 0;
    virtual void set_run_seconds(int seconds) = 0;

    // Goes to frame n, at most the last.
    virtual void seek(std::uint64_t n) = 0;
    // The track bar moved to frame n: seeks as this player seeks from its track bar; false when
    // that changes nothing, and the view and the controls are left as they are.
    virtual bool track(std::uint64_t n) = 0;
    // Plays from the current frame; returns when the run ends or is stopped.
    virtual void play() = 0;
    // Stops a run; true when the controls are refreshed at once, false when the run refreshes
    // them as it ends.
    virtual bool stop() = 0;
    // Brings the window's controls in line with the player.
    virtual void refresh() = 0;
};
