#pragma once
// The plan builder of tools/plan_builder, with the checks of its plan facts as test assertions.

#include "tools/plan_builder/PlanBuilder.h"

#include <gtest/gtest.h>

namespace test_support {

// The plan keeps its facts together (plan_problems): the assembly index and the items agree,
// every transport is on a truck of the library or its empty truck, and the use counts are right.
inline void ExpectPlanInStep(const TransportList& list, const TruckLibrary& trucks)
{
    for (const std::string& problem : plan_problems(list, trucks))
        ADD_FAILURE() << problem;
}

}
