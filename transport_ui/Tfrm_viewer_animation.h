#pragma once
// The transport animation's player window: start, play/stop and end buttons, a track bar over
// the frames and the run's time in seconds. It plays a frame source it does not own, which must
// outlive it. Creating it shows frame 0.

#include "controls/AnimationPlayer.h"
#include "controls/AnimationPlayerControls.h"
#include "controls/VclKvDialog.h"
#include "transport_ui/DisplayAnimation.h"

#include <cstdint>

class TLabel;

class Tfrm_viewer_animation : public vcl_kv::Dialog, public AnimationPlayerControls, private AnimationPlayer {
public:
    // The player needs of the plug-in only its host handle.
    Tfrm_viewer_animation(vcl_kv::PluginBase* plugin, AnimationFrames* frames);

    // Brings the buttons, track bar, time field and caption in line with the player.
    void UpdateControls();

    // Handlers; the player's buttons, track bar and time field have theirs in AnimationPlayerControls.
    void FormShow(TObject* Sender);

    DisplayAnimation& player() { return animation; }

    TLabel* Label1{nullptr};

private:
    // The player the controls drive. Modal, the track bar only moves the view forward to the new
    // position; otherwise it rebuilds the view there. A stop refreshes the controls at once.
    std::uint64_t frame_count() override { return animation.GetFramesCount(); }
    std::uint64_t last_frame() override { return animation.GetLastFrameNr(); }
    std::uint64_t current_frame() override { return animation.GetCurrentFrameNr(); }
    bool is_playing() override { return animation.IsPlaying(); }
    int run_seconds() override { return static_cast<int>(animation.totalTime); }
    void set_run_seconds(int seconds) override { animation.totalTime = static_cast<std::uint32_t>(seconds); }
    void seek(std::uint64_t n) override { animation.SetCurrentFrameNr(n); }
    bool track(std::uint64_t n) override;
    void play() override { animation.Play(); }
    bool stop() override;
    void refresh() override { UpdateControls(); }

    DisplayAnimation animation;
};
