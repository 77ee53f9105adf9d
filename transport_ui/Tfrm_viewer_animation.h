#pragma once
// The transport animation's player window: start, play/stop and end buttons, a track bar over
// the frames and the run's time in seconds. It plays a frame source it does not own, which must
// outlive it. Creating it shows frame 0.

#include "controls/AnimationPlayerControls.h"
#include "controls/VclKvDialog.h"
#include "transport_ui/DisplayAnimation.h"

class Plugin;
class TLabel;

class Tfrm_viewer_animation : public vcl_kv::Dialog, public AnimationPlayerControls {
public:
    Tfrm_viewer_animation(Plugin* plugin, AnimationFrames* frames);

    // Brings the buttons, track bar, time field and caption in line with the player.
    void UpdateControls();

    // Handlers.
    void FormShow(TObject* Sender);
    // Modal, the view only moves forward to the new position; otherwise it is rebuilt there.
    void trackbarChange(TObject* Sender);
    void edt_timeChange(TObject* Sender);
    void btn_startClick(TObject* Sender);
    void btn_endClick(TObject* Sender);
    // Plays, or stops a run that plays; the call returns when the run ends.
    void btn_playClick(TObject* Sender);

    DisplayAnimation& player() { return animation; }

    TLabel* Label1{nullptr};

private:
    DisplayAnimation animation;
};
