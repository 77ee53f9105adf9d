/*
 * Turns transports into a list of frame units and shows them through host calls on visibility.
 * Both constructors fill `frames`; a frame number is then mapped to its unit by unit_of, and
 * frame_visibility works out what changes in that frame. SetFrameNr applies one such change, so it
 * builds the right view only when frames are set in order from 0. JumpToFrame reaches any frame
 * directly by collecting the same changes and sending just the ones that last. The option flags
 * are read at each call, so changing transparentBefore also changes the frame count and the
 * meaning of a frame number.
 */
#include "transport_ui/TransportListAnimation.h"

#include "core/Transport.h"
#include "core/TransportList.h"
#include "host/CppPluginBase.h"
#include "host/ViewerApi.h"
#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <utility>

// Item ids are copied into the units but transports are kept as pointers, so the transports must
// outlive this object.
TransportListAnimation::TransportListAnimation(TransportList& list, bool partPerPart, cpp::PluginBase* plugin)
    : partPerPart(partPerPart), plugin(plugin)
{
    for (Transport* transport : list.transports) {
        // A transport without items would give a frame that changes nothing. The selection of
        // single items plays no part here, unlike in the other constructor.
        if (!transport->selected || transport->details.items.empty())
            continue;
        if (partPerPart || transport->forcePerPart) {
            for (const TransportDetails::TransportItem& item : transport->details.items)
                frames.push_back({transport, {item.id}});
        } else {
            Frame unit{transport, {}};
            for (const TransportDetails::TransportItem& item : transport->details.items)
                unit.ids.push_back(item.id);
            frames.push_back(std::move(unit));
        }
    }
}

TransportListAnimation::TransportListAnimation(Transport* transport, cpp::PluginBase* plugin) : partPerPart(true), plugin(plugin)
{
    if (transport == nullptr)
        return;
    for (const TransportDetails::TransportItem& item : transport->details.items) {
        if (item.selected)
            frames.push_back({transport, {item.id}});
    }
}

// One extra frame for the reset. Three units give 4 frames, or (3 << 1) + 1 = 7 with
// transparentBefore: 1 and 2 for the first unit, 3 and 4 for the second, 5 and 6 for the third.
std::uint64_t TransportListAnimation::GetFramesCount() { return (std::uint64_t(frames.size()) << shift()) + 1; }

void TransportListAnimation::SetFrameVisible(std::size_t index, viewer::VisibleType visibility)
{
    if (index >= frames.size())
        return;
    for (std::uint64_t id : frames[index].ids)
        viewer::set_object_visible(plugin->pluginHandle, id, visibility, true);
}

void TransportListAnimation::show_reset()
{
    void* handle = plugin->pluginHandle;
    viewer::select(handle, plugin->selectedObjectsId, false);
    // Must come before the units: afterwards it would hide again what reverse play has just shown.
    if (clearBackground)
        viewer::set_object_visible(handle, plugin->allObjectsId, viewer::Hidden, true);
    for (const Frame& unit : frames) {
        for (std::uint64_t id : unit.ids) {
            viewer::set_object_active(handle, id, true, true);
            viewer::set_object_visible(handle, id, reverse ? viewer::Visible : viewer::Hidden, true);
        }
    }
}

template <typename Set>
void TransportListAnimation::frame_visibility(std::uint64_t f, Set&& set) const
{
    // Frame 0 would wrap here, so SetFrameNr and JumpToFrame deal with it themselves. With
    // transparentBefore, frame 3 has g = 2 and is the ghost of unit 1; frame 4 has g = 3 and shows
    // it solid.
    const std::uint64_t g = f - 1;
    const std::uint64_t i = unit_of(f);
    if (i >= frames.size())
        return;
    const viewer::VisibleType shown = reverse ? viewer::Hidden : viewer::Visible;
    // With transparentBefore the even frame of a unit is its ghost.
    const viewer::VisibleType unit = transparentBefore && g % 2 == 0 ? viewer::Transparent : shown;
    for (std::uint64_t id : frames[static_cast<std::size_t>(i)].ids)
        set(id, unit);
    // Comparing transports keeps the earlier items of a transport solid while it is played part
    // per part. These calls follow the unit's own, so an object in both ends with the visibility
    // set here.
    if (transparentAfter && i > 0 && frames[i - 1].transport != frames[i].transport) {
        std::vector<std::uint64_t> before;
        frames[i - 1].transport->details.GetAppendObjects(before);
        for (std::uint64_t id : before)
            set(id, reverse ? viewer::Hidden : viewer::Transparent);
    }
}

void TransportListAnimation::SetFrameNr(std::uint64_t f)
{
    if (f == 0) {
        show_reset();
        return;
    }
    frame_visibility(f, [this](std::uint64_t id, viewer::VisibleType visibility) {
        viewer::set_object_visible(plugin->pluginHandle, id, visibility, true);
    });
}

// Answers true, which tells ViewerAnimation that no replay is needed. For n = 0 just the reset's
// calls remain.
bool TransportListAnimation::JumpToFrame(std::uint64_t n)
{
    void* handle = plugin->pluginHandle;
    viewer::select(handle, plugin->selectedObjectsId, false);
    // The visibility calls a replay makes, in order. Each call sets an object with all it holds,
    // so keeping only the last call of each id, in the order of those last calls, ends in the
    // same view.
    std::vector<std::pair<std::uint64_t, viewer::VisibleType>> calls;
    if (clearBackground)
        calls.emplace_back(plugin->allObjectsId, viewer::Hidden);
    const std::size_t resetBegin = calls.size();
    for (const Frame& unit : frames)
        for (std::uint64_t id : unit.ids)
            calls.emplace_back(id, reverse ? viewer::Visible : viewer::Hidden);
    const std::size_t resetEnd = calls.size();
    for (std::uint64_t f = 1; f <= n; ++f) {
        // Units do not run out again once passed, so a frame number beyond the end stops the
        // collecting.
        if (unit_of(f) >= frames.size())
            break;
        frame_visibility(f, [&](std::uint64_t id, viewer::VisibleType visibility) { calls.emplace_back(id, visibility); });
    }
    // The last call of each id: order the calls by id, keeping their order within an id.
    std::vector<std::uint32_t> order(calls.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = static_cast<std::uint32_t>(k);
    // Stability keeps the calls of one id in time order. Calls 7 hidden, 8 hidden, 7 visible sort
    // to the positions 0, 2, 1; the last of each group are 2 and 1, so the host gets 8 hidden,
    // then 7 visible.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return calls[a].first < calls[b].first; });
    enum Action : std::uint8_t { skip, show, activate_and_show };
    std::vector<Action> actions(calls.size(), skip);
    for (std::size_t begin = 0, end = 0; begin < order.size(); begin = end) {
        end = begin + 1;
        while (end < order.size() && calls[order[end]].first == calls[order[begin]].first)
            ++end;
        // The reset activates every id of the units; activation is independent of visibility
        // and always true, so it may come with the id's last visibility call, while the host
        // still holds that object in its caches.
        const bool reset = order[begin] >= resetBegin && order[begin] < resetEnd;
        // The group's first entry is the id's earliest call, so the reset range marks the ids of
        // the units. The call for allObjectsId lies before that range, and ids coming only from
        // GetAppendObjects lie after it; these are not activated.
        actions[order[end - 1]] = reset ? activate_and_show : show;
    }
    for (std::size_t k = 0; k < calls.size(); ++k) {
        if (actions[k] == activate_and_show)
            viewer::set_object_active(handle, calls[k].first, true, true);
        if (actions[k] != skip)
            viewer::set_object_visible(handle, calls[k].first, calls[k].second, true);
    }
    return true;
}

UnicodeString TransportListAnimation::GetFrameTitle(std::uint64_t f)
{
    // A finished run leaves the player one frame past the last. With three single-frame units that
    // is frame 4, unit 3, which gets the plain title.
    if (f == 0 || unit_of(f) >= frames.size())
        return title;
    const Transport* transport = frames[static_cast<std::size_t>(unit_of(f))].transport;
    return title + u": " + IntToStr(transport->number) + u" - " + transport->truck->name;
}
