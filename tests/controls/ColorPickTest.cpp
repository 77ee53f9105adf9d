#include "controls/ColorPick.h"

#include "platform/testing/WindowTest.h"
#include "platform/vcl/TColorDialog.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class ColorPickTest : public test_support::WindowTest {};

constexpr ColorValue kRed = ColorValue::of(0xFF, 0, 0);

}

// Only a new colour leaves something to store and report; a cancel and the shown colour confirmed
// again leave the colour as it was.
TEST_F(ColorPickTest, OnlyANewColourIsStoredAndReported)
{
    struct Case {
        const char* name;
        ColorValue start;
        std::optional<TColor> answer;
        vcl_kv::ColorPick pick;
        ColorValue after;
    };
    const Case cases[] = {
        {"cancelled", kRed, std::nullopt, vcl_kv::ColorPick::Cancelled, kRed},
        {"the same colour", kRed, TColor(0x0000FF), vcl_kv::ColorPick::Unchanged, kRed},
        {"black on no colour", ColorValue(), clBlack, vcl_kv::ColorPick::Unchanged, ColorValue()},
        {"a new colour", kRed, TColor(0x00FF00), vcl_kv::ColorPick::Changed, ColorValue::of(0, 0xFF, 0)},
        {"black takes the colour away", kRed, clBlack, vcl_kv::ColorPick::Changed, ColorValue()},
        {"a colour on no colour", ColorValue(), TColor(0x0000FF), vcl_kv::ColorPick::Changed, kRed},
        // The same red, green and blue without the set mark: picking it sets the mark.
        {"the shown colour without its mark", ColorValue(0x000000FFu), TColor(0x0000FF), vcl_kv::ColorPick::Changed, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TColorDialog dialog(nullptr);
        ColorValue color = c.start;
        m_user.answer_color(c.answer);
        EXPECT_EQ(vcl_kv::pick_color(dialog, color), c.pick);
        EXPECT_EQ(color, c.after);
        if (!c.answer) {
            EXPECT_EQ(static_cast<std::uint32_t>(dialog.Color()), c.start.rgb()) << "offered with the colour's red, green and blue";
        }
    }
    EXPECT_EQ(m_user.unused_answers(), 0u);
}
