#include "core/Transport.h"

#include "core/AssemblyInfoSource.h"
#include "core/LogicalCompare.h"
#include "host/ColorValue.h"
#include "platform/vcl/DateUtils.h"

#include <algorithm>
#include <set>

Transport::Transport(Truck& truck) : date(truncate_to_int(Date())), m_truck(&truck) {}

void Transport::Recalc(AssemblyInfoSource* plugin, bool refresh)
{
    m_load = 0;
    m_length = 0;
    m_phase = UnicodeString();
    for (TransportDetails::TransportItem& item : details.m_items) {
        if (refresh)
            item.set_assembly_info(plugin->getAssemblyInfo(item.id));
        m_load = add_truncated(m_load, item.weight);
        m_length = std::max(m_length, truncate_to_int(item.length));
    }

    details.RecalcOverload();

    // The items' own texts, each kind once (the first of equal ones); items in a row mostly share
    // their phase, which then needs no comparison in the set.
    auto compare = [](const UnicodeString* a, const UnicodeString* b) { return LogicalCompare()(*a, *b); };
    std::set<const UnicodeString*, decltype(compare)> phases(compare);
    const UnicodeString* previous = nullptr;
    for (const TransportDetails::TransportItem& item : details.items) {
        if (previous == nullptr || item.phase != *previous)
            phases.insert(&item.phase);
        previous = &item.phase;
    }
    for (const UnicodeString* text : phases) {
        if (!m_phase.IsEmpty())
            m_phase += u"; ";
        m_phase += *text;
    }
}
