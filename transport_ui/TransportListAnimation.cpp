#include "transport_ui/TransportListAnimation.h"

#include "controller/Plugin.h"
#include "core/Transport.h"
#include "core/TransportList.h"
#include "host/ViewerApi.h"
#include "platform/vcl/SysUtils.h"

TransportListAnimation::TransportListAnimation(TransportList& list, bool partPerPart, Plugin* plugin)
    : partPerPart(partPerPart), plugin(plugin)
{
    for (Transport* transport : list.transports) {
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

TransportListAnimation::TransportListAnimation(Transport* transport, Plugin* plugin) : partPerPart(true), plugin(plugin)
{
    if (transport == nullptr)
        return;
    for (const TransportDetails::TransportItem& item : transport->details.items) {
        if (item.selected)
            frames.push_back({transport, {item.id}});
    }
}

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
    if (clearBackground)
        viewer::set_object_visible(handle, plugin->allObjectsId, viewer::Hidden, true);
    for (const Frame& unit : frames) {
        for (std::uint64_t id : unit.ids) {
            viewer::set_object_active(handle, id, true, true);
            viewer::set_object_visible(handle, id, reverse ? viewer::Visible : viewer::Hidden, true);
        }
    }
}

void TransportListAnimation::SetFrameNr(std::uint64_t f)
{
    if (f == 0) {
        show_reset();
        return;
    }
    const std::uint64_t g = f - 1;
    const std::uint64_t i = unit_of(f);
    if (i >= frames.size())
        return;
    const viewer::VisibleType shown = reverse ? viewer::Hidden : viewer::Visible;
    // With transparentBefore the even frame of a unit is its ghost.
    SetFrameVisible(static_cast<std::size_t>(i), transparentBefore && g % 2 == 0 ? viewer::Transparent : shown);
    if (transparentAfter && i > 0 && frames[i - 1].transport != frames[i].transport) {
        std::vector<std::uint64_t> before;
        frames[i - 1].transport->details.GetAppendObjects(before);
        for (std::uint64_t id : before)
            viewer::set_object_visible(plugin->pluginHandle, id, reverse ? viewer::Hidden : viewer::Transparent, true);
    }
}

UnicodeString TransportListAnimation::GetFrameTitle(std::uint64_t f)
{
    if (f == 0 || unit_of(f) >= frames.size())
        return title;
    const Transport* transport = frames[static_cast<std::size_t>(unit_of(f))].transport;
    UnicodeString truck = transport->truck != nullptr ? transport->truck->name : UnicodeString();
    return title + u": " + IntToStr(transport->number) + u" - " + truck;
}
