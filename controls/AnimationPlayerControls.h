#pragma once
// The controls the two animation players share, built on their form: a top panel 33 pixels high
// holding, from the left, the start, play and end buttons (38 x 31, from an image list of the
// player pictures), the track bar (188 x 31, without a selection range) and the time field (a
// spin edit 49 x 22 from 1 to 600 seconds, 3 at first, hint "end_time.hint"), with the handlers
// that drive the window's player. A player window derives from it next to its form and builds
// the controls over itself as the player.

#include "host/ViewerTypes.h"

#include <cstdint>

class AnimationPlayer;
class KV_Panel;
class KV_custom_button;
class TForm;
class TObject;
class TSpinEdit;
class TTrackBar;
class TcxImageList;

struct AnimationPlayerControls {
    KV_Panel* KV_Panel1{nullptr};
    KV_custom_button* btn_start{nullptr};
    KV_custom_button* btn_play{nullptr};
    KV_custom_button* btn_end{nullptr};
    TTrackBar* trackbar{nullptr};
    TSpinEdit* edt_time{nullptr};
    TcxImageList* images{nullptr};

    // Builds the controls, all owned by the form, and binds them to the handlers below, which
    // drive `player` and ask the host of `handle` to redraw.
    void build_player(TForm& form, AnimationPlayer& player, viewer::PluginHandle handle);
    // Brings the controls in line with the player. Neither the track bar nor the time field
    // reports this as a change.
    void show_player();

    // Handlers. A seek (track bar, start, end) redraws and refreshes the controls.
    void trackbarChange(TObject* Sender);
    void btn_startClick(TObject* Sender);
    void btn_endClick(TObject* Sender);
    // Plays, or stops a run that plays; the call returns when the run ends.
    void btn_playClick(TObject* Sender);
    void edt_timeChange(TObject* Sender);

private:
    void redraw();

    AnimationPlayer* m_player{nullptr};
    viewer::PluginHandle m_handle{nullptr};
};
