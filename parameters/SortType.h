#pragma once
// The sort preset of the transport exports. Stored as its integer; values outside the four
// presets are kept as they are and sort as Default does.

#include <cstdint>

enum class SortType : std::int32_t {
    Default = 0,
    ProfileDPosACountD = 1,
    LengthDWeightDWidthD = 2,
    PosAProfileACountA = 3,
};
