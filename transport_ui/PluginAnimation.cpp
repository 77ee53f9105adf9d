/*
 * Plays frames that each activate and show one parameter group, and spreads them over the total
 * time. Playing a frame applies its content and times that work, then refreshes the host's view
 * and the window and sleeps for what is left of the frame's share. While stopped, a frame is only
 * applied.
 */
#include "transport_ui/PluginAnimation.h"

#include "controller/Plugin.h"
#include "host/ViewerApi.h"
#include "parameters/Group.h"
#include "parameters/Parameter.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/Clock.h"
#include "transport_ui/Tfrm_animation.h"

PluginAnimation::PluginAnimation(viewer::PluginHandle handle, Tfrm_animation* window)
    : m_handle(handle), m_window(window)
{
}

void PluginAnimation::play()
{
    Animation::play();
    m_window->update();
}

void PluginAnimation::apply_content()
{
    Animation::playFrame();
    const auto* frame = current < frames.size() ? dynamic_cast<const PluginFrame*>(frames[static_cast<std::size_t>(current)]) : nullptr;
    // Frame 0, a position past the end, a frame of another type and one with a negative group
    // index all take this path and show no group.
    if (current == 0 || frame == nullptr || frame->groupIndex < 0) {
        viewer::select(m_handle, m_window->plugin->selectedObjectsId, false);
        viewer::set_object_visible(m_handle, m_window->plugin->allObjectsId, viewer::Hidden, true);
        return;
    }
    GroupList& groups = m_window->parameter->groups;
    const auto index = static_cast<std::size_t>(frame->groupIndex);
    // An index beyond the present groups leaves the view as it is.
    if (index >= groups.size())
        return;
    groups[index]->activate(true);
    groups[index]->show(true);
}

void PluginAnimation::playFrame()
{
    LARGE_INTEGER frequency{};
    LARGE_INTEGER before{};
    LARGE_INTEGER after{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    apply_content();
    QueryPerformanceCounter(&after);
    // A seek applies without pacing.
    if (stopped)
        return;
    viewer::invalidate(m_handle);
    m_window->update();
    Application->ProcessMessages();
    const float drawTime = viewer::get_draw_time(m_handle);
    // Handling messages can run other handlers, so the count and position are read only after it.
    const std::uint64_t count = frames.size();
    if (count == 0 || current + 1 >= count)
        return;
    const float applied = static_cast<float>(after.QuadPart - before.QuadPart) / static_cast<float>(frequency.QuadPart);
    // With 10 seconds for 20 frames each has 0.5 s; 0.1 s of drawing and 0.15 s of applying leave
    // 250 ms to sleep. A frame that takes longer than its share gets no wait, and later frames do
    // not make up for it.
    const float wait = static_cast<float>(totalTime) / static_cast<float>(count) - (drawTime + applied);
    if (wait > 0.0f)
        Sleep(static_cast<DWORD>(wait * 1000.0f));
}
