/*
 * Passes each played frame to show_and_pace_frame with callbacks that refresh the window, count
 * the frames and tell whether the last one is reached, so that these answers are read when asked
 * for and not beforehand.
 */
#include "transport_ui/DisplayAnimation.h"

#include "controls/FramePacing.h"
#include "transport_ui/Tfrm_viewer_animation.h"

DisplayAnimation::DisplayAnimation(AnimationFrames* frames, viewer::PluginHandle handle, Tfrm_viewer_animation* window)
    : ViewerAnimation(frames), m_handle(handle), m_window(window)
{
}

void DisplayAnimation::OnFramePlayed(float seconds)
{
    show_and_pace_frame(
        m_handle,
        [this] {
            if (m_window != nullptr)
                m_window->UpdateControls();
        },
        static_cast<float>(totalTime), [this] { return GetFramesCount(); },
        [this] { return currentFrame >= GetLastFrameNr(); }, seconds);
}
