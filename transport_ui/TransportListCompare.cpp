/*
 * Sort predicates over transport pointers, plus a selection test. Equal keys answer false in both
 * directions, as the standard sorts require, and no second key breaks the tie. Both pointers must
 * be valid.
 */
#include "transport_ui/TransportListCompare.h"

#include "core/LogicalCompare.h"
#include "core/Transport.h"

bool TransportListCompare::CompareNumber(const Transport* a, const Transport* b) { return a->number < b->number; }

bool TransportListCompare::CompareTruckName(const Transport* a, const Transport* b)
{
    // Reads the name through the truck, so both transports must have one.
    return LogicalCompare()(a->truck->name, b->truck->name);
}

bool TransportListCompare::ComparePhase(const Transport* a, const Transport* b) { return LogicalCompare()(a->phase, b->phase); }

bool TransportListCompare::CompareInfo(const Transport* a, const Transport* b)
{
    return LogicalCompare()(a->description, b->description);
}

bool TransportListCompare::CompareDate(const Transport* a, const Transport* b) { return a->date < b->date; }

bool TransportListCompare::CompareLoad(const Transport* a, const Transport* b) { return a->load < b->load; }

// Ascending: a transport 2 over its maximum has -2 left and goes before one with 0.
bool TransportListCompare::CompareLeft(const Transport* a, const Transport* b) { return a->load_left() < b->load_left(); }

bool TransportListCompare::CompareCount(const Transport* a, const Transport* b)
{
    // Counts all items, selected or not.
    return a->details.items.size() < b->details.items.size();
}

bool TransportListCompare::IsSelected(const Transport& transport) { return transport.selected; }
