// The grids' table fonts reaching a canvas: face, height and every style bit, and nothing at all
// from a missing font or to a missing canvas.

#include "controls/KV_FONT.h"
#include "platform/vcl/TBitmap.h"

#include <gtest/gtest.h>

#include <string>

TEST(FontTest, ACanvasTakesTheTableFontsFaceHeightAndEachStyle)
{
    struct Case {
        int style;
        TFontStyles expected;
    };
    // Each style bit is tried alone, so that two swapped bits show, and then all together: 1 + 2 +
    // 4 + 8 = 15.
    const Case cases[] = {
        {0, {}},
        {1, {fsBold}},
        {2, {fsItalic}},
        {4, {fsUnderline}},
        {8, {fsStrikeOut}},
        {15, {fsBold, fsItalic, fsUnderline, fsStrikeOut}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const FONTS_ELEM definition{"Courier New", 12, 238, 1, c.style};
        KV_FONT table[2];
        // The last argument is the slot in the table. Slot 1 of two is used, so a definition that
        // landed in slot 0 would leave the canvas without this font.
        SetKvFont(table, definition, 1);
        TBitmap bitmap;
        bitmap.SetSize(4, 4);
        AssignKvFont(bitmap.Canvas(), table[1]);
        const TFont* font = bitmap.Canvas()->Font();
        EXPECT_EQ(font->Name(), UnicodeString(u"Courier New"));
        // A point is 1/72 inch, so 12 * 96 / 72 = 16. The minus sign marks a character height, as
        // opposed to the height of the whole cell.
        EXPECT_EQ(font->Height(), -16);  // 12 points at 96 pixels an inch
        EXPECT_EQ(font->Style(), c.expected);
        FreeKvFont(table[1]);
        EXPECT_EQ(table[1].font, nullptr);
    }
}

TEST(FontTest, AFaceNameLongerThanTheFontRecordHoldsIsCut)
{
    const std::string face(40, 'A');
    const FONTS_ELEM definition{face.c_str(), 8, 238, 0, 0};
    KV_FONT table[1];
    SetKvFont(table, definition, 0);
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    AssignKvFont(bitmap.Canvas(), table[0]);
    // The record has room for 32 characters including the closing zero, so 31 of the 40 letters
    // are left.
    EXPECT_EQ(bitmap.Canvas()->Font()->Name(), UnicodeString(std::u16string(31, u'A')));
    FreeKvFont(table[0]);
}

TEST(FontTest, NothingIsAssignedFromAMissingFontOrToAMissingCanvas)
{
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    TFont* font = bitmap.Canvas()->Font();
    font->SetName(u"Arial");
    font->SetHeight(-20);
    font->SetStyle(TFontStyles{fsItalic});
    // The canvas font was given a name, height and style of its own first, so that any overwriting
    // by the empty record shows.
    AssignKvFont(bitmap.Canvas(), KV_FONT{});
    EXPECT_EQ(font->Name(), UnicodeString(u"Arial"));
    EXPECT_EQ(font->Height(), -20);
    EXPECT_EQ(font->Style(), TFontStyles{fsItalic});

    KV_FONT table[1];
    SetKvFont(table, default_font_elem[0], 0);
    // There is nothing to compare here: the call has to return without touching the missing
    // canvas. Likewise, freeing a record that holds no font has to be harmless.
    AssignKvFont(nullptr, table[0]);
    FreeKvFont(table[0]);
    KV_FONT none;
    FreeKvFont(none);
    EXPECT_EQ(none.font, nullptr);
}
