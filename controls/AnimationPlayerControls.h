#pragma once
// The controls the two animation players share, built on their form: a top panel 33 pixels high
// holding, from the left, the start, play and end buttons (38 x 31, from an image list of the
// player pictures), the track bar (188 x 31, without a selection range) and the time field (a
// spin edit 49 x 22 from 1 to 600 seconds, 3 at first, hint "end_time.hint"). A player window
// derives from it next to its form, builds the controls and binds the handlers.

#include <cstdint>

class KV_Panel;
class KV_custom_button;
class TForm;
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

    // Builds the controls, all owned by the form.
    void build_player(TForm& form);
    // Brings the controls in line with a player of `count` frames, the last numbered `last`, that
    // stands at frame `current`, plays or not, and runs for `seconds`. Neither the track bar nor
    // the time field reports this as a change.
    void show_player(std::uint64_t count, std::uint64_t last, std::uint64_t current, bool playing, int seconds);
};
