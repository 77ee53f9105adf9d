#pragma once
// The player that shows its frames in the host's view at a pace: after each frame it has the
// host redraw, refreshes its window, lets the application handle what is pending (the stop
// button among it) and then waits for the rest of the frame's share of the total time.

#include "host/ViewerTypes.h"
#include "transport_ui/ViewerAnimation.h"

class Tfrm_viewer_animation;

class DisplayAnimation : public ViewerAnimation {
public:
    // `window` is refreshed after each frame; it may be null.
    DisplayAnimation(AnimationFrames* frames, viewer::PluginHandle handle, Tfrm_viewer_animation* window);

protected:
    void OnFramePlayed(float seconds) override;

private:
    viewer::PluginHandle m_handle;
    Tfrm_viewer_animation* m_window;
};
