#include "core/Transport.h"

#include "core/AssemblyInfo.h"
#include "core/AssemblyInfoSource.h"
#include "core/PlanRefusal.h"
#include "host/ColorValue.h"
#include "platform/vcl/DateUtils.h"

#include <algorithm>

Transport::Transport(Truck& truck) : date(truncate_to_int(Date())), m_truck(&truck) {}

void Transport::Recalc(AssemblyInfoSource* plugin, bool refresh)
{
    if (refresh && plugin == nullptr && !details.m_items.empty())
        plan::refuse("A transport is refreshed from no assembly values.");
    if (refresh) {
        for (TransportDetails::TransportItem& item : details.m_items)
            item.set_assembly_info(plugin->getAssemblyInfo(item.id));
    }
    m_length = details.WholeLength();
    // The overload pass sums the same running load.
    details.RecalcOverload();
    m_phase = details.PhaseText();
}

void Transport::TallyAppended(TransportDetails::TransportItem& item)
{
    m_load = add_truncated(m_load, item.weight);
    item.overloaded = !m_truck->takes_load(m_load);
    m_length = std::max(m_length, truncate_to_int(item.length));
    const auto& items = details.m_items;
    // Items in a row mostly share their phase; only a new text can change the joined one.
    if (!item.phase.IsEmpty() && (items.size() < 2 || items[items.size() - 2].phase != item.phase))
        m_phase = details.PhaseText();
}

bool Transport::Intake::takes_length(double length) const { return m_truck->takes_length(truncate_to_int(length)); }

bool Transport::Intake::takes_weight(double weight) const { return m_truck->takes_load(add_truncated(m_load, weight)); }

void Transport::Intake::add(double weight) { m_load = add_truncated(m_load, weight); }

bool Transport::takes_all(const std::vector<const AssemblyInfo*>& assemblies) const
{
    Intake intake(*this);
    for (const AssemblyInfo* assembly : assemblies) {
        if (!intake.takes_length(assembly->length) || !intake.takes_weight(assembly->weight))
            return false;
        intake.add(assembly->weight);
    }
    return true;
}
