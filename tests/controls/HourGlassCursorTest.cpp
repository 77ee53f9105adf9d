#include "controls/HourGlassCursor.h"

#include "platform/vcl/TScreen.h"

#include <gtest/gtest.h>

#include <stdexcept>

// The screen's cursor from before the long step comes back, after a step that ends and one that
// throws, and a guard inside another leaves the outer one's hourglass.
TEST(HourGlassCursorTest, TheCursorFromBeforeComesBackAlsoAfterAThrow)
{
    const TCursor before = Screen->Cursor();
    Screen->SetCursor(crHandPoint);
    {
        HourGlassCursor outer;
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
        { HourGlassCursor inner; }
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
    }
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    try {
        HourGlassCursor step;
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    Screen->SetCursor(before);
}
