#pragma once
// The value-group animation's player window for one Parameter: frame 0 hides the model, then
// each group with objects before the uncategorized group appears in turn, in the order of the
// Parameter's group list. Start, play/stop and end buttons, a track bar over the frames and the
// run's time in seconds. The values window opens it modally:
//
//   auto player = make_owned<Tfrm_animation>(plugin, parameter);
//   Hide();
//   player->ShowModal();
//   Show();
//
// Nothing changes in the view until the first seek or play.

#include "controls/AnimationPlayer.h"
#include "controls/AnimationPlayerControls.h"
#include "controls/VclKvDialog.h"
#include "parameter_ui/PluginAnimation.h"

#include <cstdint>

class Parameter;

class Tfrm_animation : public vcl_kv::Dialog, public AnimationPlayerControls, private AnimationPlayer {
public:
    // The Parameter's groups must stay as they are while the window lives.
    // The animation needs of the plug-in only its host handle and object lists.
    Tfrm_animation(vcl_kv::PluginBase* plugin, Parameter* parameter);

    // Brings the buttons, track bar and time field in line with the player.
    void update();

    // Handlers; the player's buttons, track bar and time field have theirs in AnimationPlayerControls.
    void FormShow(TObject* Sender);

    PluginAnimation& player() { return animation; }

    Parameter* parameter{nullptr};
    vcl_kv::PluginBase* plugin{nullptr};

private:
    // The player the controls drive. The track bar's own position seeks nothing, and a stop
    // leaves the refresh to the run, which finishes at once.
    std::uint64_t frame_count() override { return animation.getFramesCount(); }
    std::uint64_t last_frame() override;
    std::uint64_t current_frame() override { return animation.getCurrentFrameIndex(); }
    bool is_playing() override { return animation.isPlaying(); }
    int run_seconds() override { return static_cast<int>(animation.totalTime); }
    void set_run_seconds(int seconds) override { animation.totalTime = static_cast<std::uint32_t>(seconds); }
    void seek(std::uint64_t n) override { animation.setFrameNr(n); }
    bool track(std::uint64_t n) override;
    void play() override { animation.play(); }
    bool stop() override;
    void refresh() override { update(); }

    PluginAnimation animation;
};
