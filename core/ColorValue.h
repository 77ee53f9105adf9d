#pragma once
// A viewer::Color held as 32 bits, as files store it: red in the lowest byte, alpha in the highest.

#include "host/ViewerTypes.h"

#include <cstdint>

constexpr std::uint32_t color_value(viewer::Color color)
{
    return std::uint32_t(color.red) | std::uint32_t(color.green) << 8 | std::uint32_t(color.blue) << 16 |
           std::uint32_t(color.alpha) << 24;
}

constexpr viewer::Color color_from_value(std::uint32_t value)
{
    return viewer::Color{std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
}
