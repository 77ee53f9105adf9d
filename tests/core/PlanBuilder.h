#pragma once
// The plan builder of tools/plan_builder, with the checks of its plan facts as test assertions.

#include "tools/plan_builder/PlanBuilder.h"

#include <gtest/gtest.h>

namespace test_support {

// The plan keeps its facts together (TransportList::verify): each assembly on one transport at
// most, the assembly index and the items agree, every transport is on a truck of the library or
// its empty truck, the use counts are right and the overload marks follow the trucks' limits.
inline void ExpectPlanInStep(const TransportList& list, const TruckLibrary& trucks)
{
    for (const std::string& problem : list.verify(trucks))
        ADD_FAILURE() << problem;
}

}
