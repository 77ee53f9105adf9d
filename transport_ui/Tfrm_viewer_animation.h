#pragma once
// The transport animation's player window: start, play/stop and end buttons, a track bar over
// the frames and the run's time in seconds. It plays a frame source it does not own, which must
// outlive it. Creating it shows frame 0.

#include "controls/VclKvDialog.h"
#include "transport_ui/DisplayAnimation.h"

class KV_Panel;
class KV_custom_button;
class Plugin;
class TLabel;
class TSpinEdit;
class TTrackBar;
class TcxImageList;

class Tfrm_viewer_animation : public vcl_kv::Dialog {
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

    KV_Panel* KV_Panel1{nullptr};
    KV_custom_button* btn_start{nullptr};
    KV_custom_button* btn_play{nullptr};
    KV_custom_button* btn_end{nullptr};
    TTrackBar* trackbar{nullptr};
    TSpinEdit* edt_time{nullptr};
    TLabel* Label1{nullptr};
    TcxImageList* images{nullptr};

private:
    DisplayAnimation animation;
    bool firstShow{true};
};
