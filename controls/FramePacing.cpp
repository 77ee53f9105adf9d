/*
 * Runs one frame's cycle of redraw, window update, message handling and waiting, and sleeps only
 * for time the frame has left.
 */
#include "controls/FramePacing.h"

#include "host/ViewerApi.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/Clock.h"

void show_and_pace_frame(viewer::PluginHandle handle, const std::function<void()>& updateControls, float totalTime,
                         const std::function<std::uint64_t()>& frameCount, const std::function<bool()>& isLast,
                         float spent)
{
    viewer::invalidate(handle);
    updateControls();
    Application->ProcessMessages();
    const float drawTime = viewer::get_draw_time(handle);
    const std::uint64_t count = frameCount();
    if (count == 0 || isLast())
        return;
    // A 2 s run of 50 frames gives 0.04 s each; with 0.01 s drawn and 0.005 s spent, about 25 ms
    // remain.
    const float wait = totalTime / static_cast<float>(count) - (drawTime + spent);
    if (wait > 0.0f)
        Sleep(static_cast<DWORD>(wait * 1000.0f));
}
