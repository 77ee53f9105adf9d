#pragma once
// A colour of the plan held as 32 bits, as files store it: red in the lowest byte, then green and
// blue, and a set-mark in the highest byte. A colour without the mark is no colour: the object
// keeps or gets its own default colour.

#include "host/ViewerTypes.h"

#include <cstdint>

class ColorValue {
public:
    static constexpr std::uint32_t kSetMark = 0xFF000000u;
    static constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

    constexpr ColorValue() = default;
    constexpr explicit ColorValue(std::uint32_t value) : m_value(value) {}
    constexpr explicit ColorValue(viewer::Color color)
        : m_value(std::uint32_t(color.red) | std::uint32_t(color.green) << 8 | std::uint32_t(color.blue) << 16 |
                  std::uint32_t(color.alpha) << 24)
    {
    }

    // A set colour of these three bytes.
    static constexpr ColorValue of(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        return ColorValue(kSetMark | std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16);
    }
    // What the user picked in a colour dialog or combo (its low 24 bits): set, except black, which
    // stands for no colour.
    static constexpr ColorValue picked(std::uint32_t rgbValue)
    {
        const std::uint32_t rgb = rgbValue & kRgbMask;
        return ColorValue(rgb != 0 ? (kSetMark | rgb) : 0u);
    }

    constexpr std::uint32_t value() const { return m_value; }
    // Red, green and blue without the mark: what a swatch or a picker shows (a TColor's layout).
    constexpr std::uint32_t rgb() const { return m_value & kRgbMask; }
    // The same three bytes with red highest (0xRRGGBB), as workbooks write them.
    constexpr std::uint32_t rrggbb() const
    {
        return (m_value & 0xFFu) << 16 | (m_value & 0xFF00u) | (m_value >> 16 & 0xFFu);
    }
    constexpr bool is_set() const { return (m_value & kSetMark) != 0; }
    constexpr viewer::Color color() const
    {
        return viewer::Color{std::uint8_t(m_value), std::uint8_t(m_value >> 8), std::uint8_t(m_value >> 16),
                             std::uint8_t(m_value >> 24)};
    }

    friend constexpr bool operator==(ColorValue a, ColorValue b) = default;

private:
    std::uint32_t m_value{0};
};

constexpr std::uint32_t color_value(viewer::Color color) { return ColorValue(color).value(); }

constexpr std::uint32_t color_value(ColorValue color) { return color.value(); }
