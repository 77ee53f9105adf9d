// What the plan's types refuse to any code but the plan's own: deleting a transport or a truck it
// holds, and making one of no list or library. Without a case this file compiles; with any one
// case defined it must not (tests/core/CMakeLists.txt runs each).

#include "core/TransportList.h"
#include "core/TruckLibrary.h"

#include <memory>

#if defined(REFUSED_BefriendedByName)
// A struct of a name the tests might use reaches nothing private of the plan.
struct PlanTestAccess {
    static void free(Transport* transport) { delete transport; }
};
#endif

void use_the_plan(TransportList& list, TruckLibrary& library)
{
    Transport* transport = list.transports[0];
    TruckLibrary::TruckItem* truck = library.trucks[0];
    list.SetTruck(*transport, *truck, library);
#if defined(REFUSED_DeleteATransport)
    std::unique_ptr<Transport> freed(transport);
#elif defined(REFUSED_MakeATransportOfNoList)
    auto made = std::make_unique<Transport>(*truck);
#elif defined(REFUSED_DeleteATruck)
    std::unique_ptr<TruckLibrary::TruckItem> freed(truck);
#elif defined(REFUSED_DeleteATruckByItsBase)
    std::unique_ptr<Truck> freed(transport->truck);
#elif defined(REFUSED_MakeATruckOfNoLibrary)
    auto made = std::make_unique<TruckLibrary::TruckItem>();
#endif
}
