/*
 * Works out a transport's load, length, overload marks and phase text from its items, and tells
 * whether further assemblies would still fit. Recalc is the checked way in and may first take
 * fresh values from a source; Recompute does the sums over the items as they stand, and
 * TallyAppended reaches the same result for one item added at the end without a full pass. The
 * idle check and the asking flag are the list's, so a callback running for one transport blocks
 * changes to the others too.
 */
#include "core/Transport.h"

#include "core/AssemblyInfo.h"
#include "core/AssemblyInfoSource.h"
#include "core/PlanRefusal.h"
#include "core/TransportList.h"
#include "host/ColorValue.h"
#include "platform/vcl/DateUtils.h"

#include <algorithm>
#include <utility>
#include <vector>

Transport::Transport(const TransportList& list, Truck& truck)
    : date(truncate_to_int(Date())), m_list(&list), m_truck(&truck)
{
}

bool& Transport::AskingFlag() const { return m_list->m_asking; }

void Transport::CheckIdle() const { m_list->CheckIdle(); }

void Transport::Recalc(AssemblyInfoSource* plugin, bool refresh)
{
    CheckIdle();
    std::vector<TransportDetails::TransportItem>& items = details.m_items;
    if (refresh && plugin == nullptr && !items.empty())
        plan::refuse("A transport is refreshed from no assembly values.");
    if (refresh) {
        // Every item's values first, so that a source that raises leaves the items as they were.
        std::vector<AssemblyInfo> fresh;
        fresh.reserve(items.size());
        {
            plan::Asking asking(AskingFlag());
            for (const TransportDetails::TransportItem& item : items)
                fresh.push_back(plugin->getAssemblyInfo(item.id));
        }
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i].set_assembly_info(std::move(fresh[i]));
    }
    Recompute();
}

void Transport::Recompute()
{
    m_length = details.WholeLength();
    // The overload pass sums the same running load.
    details.MarkOverload();
    m_phase = details.PhaseText();
}

void Transport::TallyAppended(TransportDetails::TransportItem& item)
{
    m_load = add_truncated(m_load, item.weight);
    item.overloaded = !m_truck->takes_load(m_load);
    // An append cannot shorten the longest item, so the old length needs comparing with the new
    // item's alone.
    m_length = std::max(m_length, truncate_to_int(item.length));
    const auto& items = details.m_items;
    // Items in a row mostly share their phase; only a new text can change the joined one.
    if (!item.phase.IsEmpty() && (items.size() < 2 || items[items.size() - 2].phase != item.phase))
        m_phase = details.PhaseText();
}

bool Transport::Intake::takes_length(double length) const { return Truck::within(truncate_to_int(length), m_maxLength); }

bool Transport::Intake::takes_weight(double weight) const { return Truck::within(add_truncated(m_load, weight), m_maxLoad); }

void Transport::Intake::add(double weight) { m_load = add_truncated(m_load, weight); }

// Intake starts from the present load and truncates after each weight: at a load of 900 under a
// maximum of 1000, weights of 60.7 and 50.7 run to 960 and then 1010, so the second does not fit.
// An empty list is taken.
bool Transport::takes_all(const std::vector<const AssemblyInfo*>& assemblies) const
{
    if (std::find(assemblies.begin(), assemblies.end(), nullptr) != assemblies.end())
        plan::refuse("A transport is asked about no assembly.");
    Intake intake(*this);
    for (const AssemblyInfo* assembly : assemblies) {
        if (!intake.takes_length(assembly->length) || !intake.takes_weight(assembly->weight))
            return false;
        intake.add(assembly->weight);
    }
    return true;
}
