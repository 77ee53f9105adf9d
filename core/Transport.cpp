#include "core/Transport.h"

#include "core/AssemblyInfoSource.h"
#include "core/LogicalCompare.h"
#include "platform/vcl/DateUtils.h"

#include <algorithm>
#include <cassert>
#include <set>

Transport::Transport() : date(truncate_to_int(Date())) {}

void Transport::Recalc(AssemblyInfoSource* plugin, bool refresh)
{
    load = 0;
    length = 0;
    phase = UnicodeString();
    for (TransportDetails::TransportItem& item : details.items) {
        if (refresh)
            item.set_assembly_info(plugin->getAssemblyInfo(item.id));
        load = add_truncated(load, item.weight);
        length = std::max(length, truncate_to_int(item.length));
    }

    if (!details.items.empty()) {
        assert(truck != nullptr);
        details.RecalcOverload(truck != nullptr ? truck->maxLoad : 0);
    }

    std::set<UnicodeString, LogicalCompare> phases;
    for (const TransportDetails::TransportItem& item : details.items)
        phases.insert(item.phase);
    for (const UnicodeString& text : phases) {
        if (!phase.IsEmpty())
            phase += u"; ";
        phase += text;
    }
}
