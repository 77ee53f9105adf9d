#pragma once
// The controls the two animation players share, built on their form: a top panel 33 pixels high
// holding, from the left, the start, play and end buttons (38 x 31, from an image list of the
// player pictures), the track bar (188 x 31, without a selection range) and the time field (a
// spin edit 49 x 22 from 1 to 600 seconds, 3 at first, hint "end_time.hint"). The form binds
// the handlers.

class KV_Panel;
class KV_custom_button;
class TForm;
class TSpinEdit;
class TTrackBar;
class TcxImageList;

struct AnimationPlayerControls {
    KV_Panel* panel{nullptr};
    KV_custom_button* btn_start{nullptr};
    KV_custom_button* btn_play{nullptr};
    KV_custom_button* btn_end{nullptr};
    TTrackBar* trackbar{nullptr};
    TSpinEdit* edt_time{nullptr};
    TcxImageList* images{nullptr};

    // Builds the controls, all owned by the form.
    static AnimationPlayerControls build(TForm& form);
};
