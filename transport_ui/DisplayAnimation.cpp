#include "transport_ui/DisplayAnimation.h"

#include "host/ViewerApi.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/Clock.h"
#include "transport_ui/Tfrm_viewer_animation.h"

DisplayAnimation::DisplayAnimation(AnimationFrames* frames, viewer::PluginHandle handle, Tfrm_viewer_animation* window)
    : ViewerAnimation(frames), m_handle(handle), m_window(window)
{
}

void DisplayAnimation::OnFramePlayed(float seconds)
{
    viewer::invalidate(m_handle);
    if (m_window != nullptr)
        m_window->UpdateControls();
    Application->ProcessMessages();
    const float drawTime = viewer::get_draw_time(m_handle);
    const std::uint64_t count = GetFramesCount();
    // The last frame is not followed by a pause.
    if (count == 0 || currentFrame >= GetLastFrameNr())
        return;
    // Setting and drawing the frame already took part of its share.
    const float wait = static_cast<float>(totalTime) / static_cast<float>(count) - (drawTime + seconds);
    if (wait > 0.0f)
        Sleep(static_cast<DWORD>(wait * 1000.0f));
}
