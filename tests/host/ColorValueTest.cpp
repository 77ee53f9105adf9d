#include "host/ColorValue.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Three different bytes, so that a swap of red and blue or a lost byte shows.
struct PickCase {
    std::uint32_t picked;  // what a colour dialog answers: 0x00BBGGRR, maybe with high bits
    std::uint32_t stored;
};

constexpr PickCase kPicks[] = {
    {0x00563412u, 0xFF563412u},
    {0x00000001u, 0xFF000001u},
    {0x00FFFFFFu, 0xFFFFFFFFu},
    {0x00000000u, 0x00000000u},  // black stands for no colour
    {0xFF000000u, 0x00000000u},  // so does black with bits above the three bytes
    {0x12345678u, 0xFF345678u},
};

}

TEST(ColorValueTest, APickedColourIsSetExceptBlack)
{
    for (const PickCase& c : kPicks) {
        SCOPED_TRACE(testing::Message() << std::hex << c.picked);
        ColorValue color = ColorValue::picked(c.picked);
        EXPECT_EQ(color.value(), c.stored);
        EXPECT_EQ(color.is_set(), c.stored != 0);
    }
}

TEST(ColorValueTest, BytesKeepTheirPlacesInEveryForm)
{
    constexpr ColorValue color = ColorValue::of(0x12, 0x34, 0x56);
    EXPECT_EQ(color.value(), 0xFF563412u);
    EXPECT_EQ(color.rgb(), 0x563412u);
    EXPECT_EQ(color.rrggbb(), 0x123456u);

    const viewer::Color bytes = color.color();
    EXPECT_EQ(bytes.red, 0x12);
    EXPECT_EQ(bytes.green, 0x34);
    EXPECT_EQ(bytes.blue, 0x56);
    EXPECT_EQ(bytes.alpha, 0xFF);
    EXPECT_EQ(ColorValue(viewer::Color{0x12, 0x34, 0x56, 0x01}).value(), 0x01563412u);
}

TEST(ColorValueTest, OnlyTheTopByteMarksAColourAsSet)
{
    EXPECT_FALSE(ColorValue(0x00FFFFFFu).is_set());
    EXPECT_TRUE(ColorValue(0x01000000u).is_set());
    EXPECT_TRUE(ColorValue(0x80000000u).is_set());
    EXPECT_FALSE(ColorValue().is_set());
}
