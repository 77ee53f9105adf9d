#pragma once
// The colours the plug-in's windows share, each named once. TColor values hold blue, green and
// red from the top byte down; the ...Rgb forms hold red highest (0xRRGGBB), as workbooks take them.

#include "host/ColorValue.h"
#include "platform/vcl/TColor.h"

#include <cstdint>

namespace palette {

// A value past its truck's limit.
constexpr TColor kLimitRed = clRed;
constexpr std::uint32_t kLimitRedRgb = ColorValue(static_cast<std::uint32_t>(kLimitRed)).rrggbb();
// Behind the weight of an item that overloads its transport.
constexpr TColor kOverloadFill = static_cast<TColor>(0xEAEAFF);
constexpr std::uint32_t kOverloadFillRgb = ColorValue(static_cast<std::uint32_t>(kOverloadFill)).rrggbb();
// Secondary text (info columns, switched-off marks) and the frame of a colour swatch.
constexpr TColor kGrey = clGray;
// The swatch of a row whose colour is missing or cannot be read.
constexpr TColor kNoColorSwatch = static_cast<TColor>(0xCCC5C2);

}
