#pragma once
// The colours the plug-in's windows share, each named once. TColor values hold blue, green and
// red from the top byte down; the ...Rgb forms hold red highest (0xRRGGBB), as workbooks take them.

#include "platform/vcl/TColor.h"

#include <cstdint>

namespace palette {

// A TColor's red, green and blue as 0xRRGGBB.
constexpr std::uint32_t rrggbb(TColor color)
{
    const auto value = static_cast<std::uint32_t>(color);
    return (value & 0xFFu) << 16 | (value & 0xFF00u) | (value >> 16 & 0xFFu);
}

// A value past its truck's limit.
constexpr TColor kLimitRed = clRed;
constexpr std::uint32_t kLimitRedRgb = rrggbb(kLimitRed);
// Behind the weight of an item that overloads its transport.
constexpr TColor kOverloadFill = static_cast<TColor>(0xEAEAFF);
constexpr std::uint32_t kOverloadFillRgb = rrggbb(kOverloadFill);
// Secondary text (info columns, switched-off marks) and the frame of a colour swatch.
constexpr TColor kGrey = clGray;
// The swatch of a row whose colour is missing or cannot be read.
constexpr TColor kNoColorSwatch = static_cast<TColor>(0xCCC5C2);

}
