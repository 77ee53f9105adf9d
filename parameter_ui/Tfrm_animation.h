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

#include "controls/AnimationPlayerControls.h"
#include "controls/VclKvDialog.h"
#include "parameter_ui/PluginAnimation.h"

class Parameter;
class Plugin;

class Tfrm_animation : public vcl_kv::Dialog, public AnimationPlayerControls {
public:
    // The Parameter's groups must stay as they are while the window lives.
    Tfrm_animation(Plugin* plugin, Parameter* parameter);

    // Brings the buttons, track bar and time field in line with the player.
    void update();

    // Handlers.
    void FormShow(TObject* Sender);
    void trackbarChange(TObject* Sender);
    void btn_startClick(TObject* Sender);
    void btn_endClick(TObject* Sender);
    // Plays, or stops a run that plays; the call returns when the run ends.
    void btn_playClick(TObject* Sender);
    void edt_timeChange(TObject* Sender);

    PluginAnimation& player() { return animation; }

    Parameter* parameter{nullptr};
    Plugin* plugin{nullptr};

private:
    PluginAnimation animation;
};
