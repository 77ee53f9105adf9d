#include "transport_ui/TransportListCompare.h"

#include "core/LogicalCompare.h"
#include "core/Transport.h"

long long left_load(const Transport& transport)
{
    return static_cast<long long>(transport.truck->maxLoad) - transport.load;
}

bool TransportListCompare::CompareNumber(const Transport* a, const Transport* b) { return a->number < b->number; }

bool TransportListCompare::CompareTruckName(const Transport* a, const Transport* b)
{
    return LogicalCompare()(a->truck->name, b->truck->name);
}

bool TransportListCompare::ComparePhase(const Transport* a, const Transport* b) { return LogicalCompare()(a->phase, b->phase); }

bool TransportListCompare::CompareInfo(const Transport* a, const Transport* b)
{
    return LogicalCompare()(a->description, b->description);
}

bool TransportListCompare::CompareDate(const Transport* a, const Transport* b) { return a->date < b->date; }

bool TransportListCompare::CompareLoad(const Transport* a, const Transport* b) { return a->load < b->load; }

bool TransportListCompare::CompareLeft(const Transport* a, const Transport* b) { return left_load(*a) < left_load(*b); }

bool TransportListCompare::CompareCount(const Transport* a, const Transport* b)
{
    return a->details.items.size() < b->details.items.size();
}

bool TransportListCompare::IsSelected(const Transport& transport) { return transport.selected; }
