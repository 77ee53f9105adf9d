#pragma once
// The value-group animation's player. Frame 0 empties the selection and hides the whole model;
// each later frame makes its group's objects active and shows them. While it plays, each frame is
// drawn, the window refreshed and pending messages handled, and then the player waits for the
// rest of the frame's share of the total time, less the time the frame took to apply and draw.

#include "host/ViewerTypes.h"
#include "parameter_ui/Animation.h"

#include <cstdint>

class Tfrm_animation;

class PluginAnimation : public Animation {
public:
    // `window` owns this player; its Parameter's groups are what the frames show.
    PluginAnimation(viewer::PluginHandle handle, Tfrm_animation* window);

    // Plays, then refreshes the window.
    void play() override;
    void playFrame() override;

    // The seconds a whole run should take.
    std::uint32_t totalTime{0};

private:
    void apply_content();

    viewer::PluginHandle m_handle;
    Tfrm_animation* m_window;
};
