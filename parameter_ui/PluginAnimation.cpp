/*
 * Applies value groups to the viewer frame by frame. The base class drives the index, and
 * playFrame here times apply_content and, during a run only, passes that time on for pacing.
 */
#include "parameter_ui/PluginAnimation.h"

#include "controls/FramePacing.h"
#include "controls/VclKvPluginBase.h"
#include "host/ViewerApi.h"
#include "parameter_ui/Tfrm_animation.h"
#include "parameters/Group.h"
#include "parameters/Parameter.h"
#include "platform/win/Clock.h"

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
    // The reset branch also takes an index past the end or a frame of another type, as the cast
    // then gives null.
    if (current == 0 || frame == nullptr || frame->groupIndex < 0) {
        viewer::select(m_handle, m_window->plugin->selectedObjectsId, false);
        viewer::set_object_visible(m_handle, m_window->plugin->allObjectsId, viewer::Hidden, true);
        return;
    }
    GroupList& groups = m_window->parameter->groups;
    const auto index = static_cast<std::size_t>(frame->groupIndex);
    // The index was stored when the window was built, so it is checked against the list as it is
    // now.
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
    // Ticks divided by ticks per second give seconds: 50000 ticks at 10000000 per second are
    // 0.005.
    const float applied = static_cast<float>(after.QuadPart - before.QuadPart) / static_cast<float>(frequency.QuadPart);
    // The callbacks read the player when they are called, so the last-frame test uses the index of
    // that moment.
    show_and_pace_frame(
        m_handle, [this] { m_window->update(); }, static_cast<float>(totalTime),
        [this] { return static_cast<std::uint64_t>(frames.size()); }, [this] { return current + 1 >= frames.size(); },
        applied);
}
