#include "transport_ui/TransportListCompare.h"

#include "core/LogicalCompare.h"
#include "core/Transport.h"

namespace {

const UnicodeString& truck_name(const Transport* transport)
{
    static const UnicodeString none;
    return transport->truck != nullptr ? transport->truck->name : none;
}

}

long long left_load(const Transport& transport)
{
    const long long maxLoad = transport.truck != nullptr ? transport.truck->maxLoad : 0;
    return maxLoad - transport.load;
}

bool TransportListCompare::CompareNumber(const Transport* a, const Transport* b) { return a->number < b->number; }

bool TransportListCompare::CompareTruckName(const Transport* a, const Transport* b)
{
    return LogicalCompare()(truck_name(a), truck_name(b));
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
