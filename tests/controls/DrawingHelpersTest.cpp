// The colour set and the drawing helpers, read back from the pixels of a bitmap.

#include "controls/DrawingHelpers.h"
#include "controls/Static.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TForm.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"
#include "platform/win/SystemColors.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

TColor grey(int v) { return TColor(RGB(BYTE(v), BYTE(v), BYTE(v))); }

class Picture {
public:
    Picture(int width, int height) { m_bitmap.SetSize(width, height); }
    TCanvas* canvas() { return m_bitmap.Canvas(); }
    HDC dc() { return m_bitmap.Canvas()->Handle(); }
    TColor at(int x, int y) { return m_bitmap.Canvas()->Pixels(x, y); }
    bool blank()
    {
        for (int y = 0; y < m_bitmap.Height(); ++y) {
            for (int x = 0; x < m_bitmap.Width(); ++x) {
                if (at(x, y) != clWhite)
                    return false;
            }
        }
        return true;
    }

private:
    TBitmap m_bitmap;
};

}

TEST(ColourArithmeticTest, Table)
{
    struct Case {
        const char* name;
        TColor got;
        TColor want;
    };
    const Case cases[] = {
        {"OffsetClampsLow", OffsetColor(0x000A0B0C, -20), 0},
        {"OffsetClampsHigh", OffsetColor(0x00F0F0F0, 20), 0x00FFFFFF},
        {"OffsetConvertsSystemColours", OffsetColor(clBtnShadow, 1), grey(161)},
        {"PercentHalfway", OffsetColorPrct(0x00000000, 50), 0x007F7F7F},
        {"PercentNegativeLeavesWhite", OffsetColorPrct(0x00FFFFFF, -30), 0x00FFFFFF},
        {"PercentNegativeDarkens", OffsetColorPrct(0x00000064, -10), 0x00000055},
        {"MixDropsTheRemainder", MixColors(0x000000FF, 0x00000000, 0), 0x0000007F},
        {"MixThenOffsets", MixColors(0x00FFFFFF, 0x00FFFFFF, 10), 0x00FFFFFF},
        {"MixConvertsSystemColours", MixColors(clBtnHighlight, clBlack, 0), grey(127)},
        {"BgrSwapsRedAndBlue", BgrToRgb(0x00112233), 0x00332211},
        {"BgrOfASystemColour", BgrToRgb(clHighlight), TColor(RGB(215, 120, 0))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(KVColorsTest, EverySlotHasItsDefaultAndItsName)
{
    struct Case {
        int slot;
        TColor (KV_Colors::*name)() const;
        TColor default_color;
    };
    const Case cases[] = {
        {0, &KV_Colors::BorderHi, clBtnHighlight},
        {1, &KV_Colors::BorderLo, clBtnShadow},
        {2, &KV_Colors::GradientHi, clBtnFace},
        {3, &KV_Colors::GradientLo, clBtnFace},
        {4, &KV_Colors::SelGradientHi, 0xEBFDFF},
        {5, &KV_Colors::SelGradientMid, 0x59DAFF},
        {6, &KV_Colors::SelGradientLo, 0xACECFF},
        {7, &KV_Colors::FocusGradientHi, 0xAAD9FF},
        {8, &KV_Colors::FocusGradientMid, 0x42AEFE},
        {9, &KV_Colors::FocusGradientLo, 0x6EBBFF},
        {10, &KV_Colors::ErrorColor, 0x0000FF},
        {11, &KV_Colors::LineColor, clBtnShadow},
        {12, &KV_Colors::HeaderBorderLo, clBtnShadow},
        {13, &KV_Colors::HeaderBorderHi, clBtnHighlight},
        {14, &KV_Colors::FocusedBorder, clBtnShadow},
        {15, &KV_Colors::Background, clBtnFace},
    };
    ASSERT_EQ(std::size(cases), size_t(KV_Colors::SlotCount));
    const KV_Colors defaults;
    KV_Colors colors;
    for (const Case& c : cases)
        colors.set_colors(c.slot, TColor(0x010000 * c.slot + 0x80));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(defaults.get_colors(c.slot), c.default_color);
        EXPECT_EQ((defaults.*c.name)(), c.default_color);
        // Distinct values in every slot, so a name read from its neighbour's slot shows.
        EXPECT_EQ((colors.*c.name)(), TColor(0x010000 * c.slot + 0x80));
    }

    // A copy takes every slot.
    KV_Colors copy;
    copy.Assign(colors);
    for (const Case& c : cases)
        EXPECT_EQ(copy.get_colors(c.slot), colors.get_colors(c.slot)) << c.slot;
}

TEST(KVColorsTest, GradientColoursFromTheButtonFaceOrTheSlots)
{
    struct Case {
        COLORREF face;
        TColor hi, lo;
    };
    const Case cases[] = {
        {0x101010, grey(0x56), grey(0x10)},
        {0xF0F0F0, grey(0xF0), grey(0xC8)},
        {0x808080, grey(0x92), grey(0x6E)},
        {0x08F008, TColor(RGB(0x1A, 0xFF, 0x1A)), TColor(RGB(0, 0xDE, 0))},
        // Light or dark only where every channel is: one channel off leaves the middle rule.
        {0x1010F0, TColor(RGB(0xFF, 0x22, 0x22)), TColor(RGB(0xDE, 0, 0))},
        {0x10F0F0, TColor(RGB(0xFF, 0xFF, 0x22)), TColor(RGB(0xDE, 0xDE, 0))},
        {0xF01010, TColor(RGB(0x22, 0x22, 0xFF)), TColor(RGB(0, 0, 0xDE))},
        // On the limits: 24 is still dark and 226 still light, in every channel.
        {0x181818, grey(0x5E), grey(0x18)},
        {0x191818, TColor(RGB(0x2A, 0x2A, 0x2B)), TColor(RGB(0x06, 0x06, 0x07))},
        {0x181918, TColor(RGB(0x2A, 0x2B, 0x2A)), TColor(RGB(0x06, 0x07, 0x06))},
        {0x181819, TColor(RGB(0x2B, 0x2A, 0x2A)), TColor(RGB(0x07, 0x06, 0x06))},
        {0xE2E2E2, grey(0xE2), grey(0xBA)},
        {0xE2E2E1, TColor(RGB(0xF3, 0xF4, 0xF4)), TColor(RGB(0xCF, 0xD0, 0xD0))},
        {0xE2E1E2, TColor(RGB(0xF4, 0xF3, 0xF4)), TColor(RGB(0xD0, 0xCF, 0xD0))},
        {0xE1E2E2, TColor(RGB(0xF4, 0xF4, 0xF3)), TColor(RGB(0xD0, 0xD0, 0xCF))},
    };
    KV_Colors colors;
    for (const Case& c : cases) {
        win_testing::set_sys_color(COLOR_BTNFACE, c.face);
        TColor hi = 0, lo = 0;
        colors.AdjustGradientColors(hi, lo);
        EXPECT_EQ(hi, c.hi) << std::hex << c.face;
        EXPECT_EQ(lo, c.lo) << std::hex << c.face;
    }
    win_testing::reset_sys_colors();

    // One slot of its own and the set's colours are used, converted.
    colors.set_colors(KV_Colors::GradientLoSlot, clBtnShadow);
    TColor hi = 0, lo = 0;
    colors.AdjustGradientColors(hi, lo);
    EXPECT_EQ(hi, TColor(ColorToRGB(clBtnFace)));
    EXPECT_EQ(lo, TColor(ColorToRGB(clBtnShadow)));
}

TEST(KVColorsTest, GlassEffectAssignAndChanges)
{
    KV_Colors colors;
    int changes = 0;
    colors.OnChange = [&](TObject*) { ++changes; };
    colors.SetGlassEffect(0x000000, 0x0000FF);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(colors.SelGradientMid(), grey(25));
    EXPECT_EQ(colors.SelGradientLo(), grey(102));
    EXPECT_EQ(colors.SelGradientHi(), grey(204));
    EXPECT_EQ(colors.FocusGradientHi(), TColor(RGB(255, 204, 204)));
    EXPECT_EQ(colors.FocusGradientMid(), TColor(RGB(255, 25, 25)));
    EXPECT_EQ(colors.FocusGradientLo(), TColor(RGB(255, 102, 102)));
    EXPECT_EQ(colors.ErrorColor(), 0x0000FF);

    KV_Colors other;
    other.set_colors(KV_Colors::LineColorSlot, clRed);
    colors.Assign(other);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(colors.LineColor(), clRed);
    EXPECT_EQ(colors.SelGradientMid(), TColor(0x59DAFF));

    // Another class, derived or not, copies nothing but still announces a change.
    struct Derived : KV_Colors {};
    Derived derived;
    derived.set_colors(KV_Colors::LineColorSlot, clBlue);
    colors.Assign(derived);
    TFont font;
    colors.Assign(font);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(colors.LineColor(), clRed);
}

TEST(GradientTest, BandsGlassAndFills)
{
    Picture p(4, 30);
    DrawGradient(p.dc(), TRect(0, 0, 4, 14), clBlack, clWhite);
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(p.at(2, k), grey(int(255 / 14.0 * k))) << k;
    EXPECT_EQ(p.at(2, 14), clWhite);

    DrawGradient(p.dc(), TRect(0, 20, 4, 23), clBlack, clWhite);
    EXPECT_EQ(p.at(0, 20), grey(int(255 / 14.0 * 4)));
    EXPECT_EQ(p.at(0, 21), grey(int(255 / 14.0 * 9)));
    EXPECT_EQ(p.at(0, 22), grey(int(255 / 14.0 * 13)));

    DrawGradient(p.dc(), TRect(0, 24, 4, 27), clBtnFace, clBtnFace);
    EXPECT_EQ(p.at(3, 26), TColor(ColorToRGB(clBtnFace)));
    EXPECT_EQ(GetBkColor(p.dc()), ColorToRGB(clBtnFace));

    // Split at the middle: hi toward lo above, mid toward lo below, 14 rows each.
    Picture glass(2, 28);
    DrawGlass(glass.canvas(), TRect(0, 0, 2, 28), clWhite, grey(100), clBlack);
    EXPECT_EQ(glass.at(0, 0), clWhite);
    EXPECT_EQ(glass.at(0, 13), grey(int(255 - 255 / 14.0 * 13)));
    EXPECT_EQ(glass.at(0, 14), grey(100));
    EXPECT_EQ(glass.at(1, 27), grey(int(100 - 100 / 14.0 * 13)));

    Picture fill(6, 6);
    FastFillRect(fill.canvas(), TRect(1, 1, 3, 3), clRed);
    EXPECT_EQ(GetBkColor(fill.dc()), ColorToRGB(clRed));
    EXPECT_EQ(fill.at(2, 2), clRed);
    EXPECT_EQ(fill.at(3, 3), clWhite);
    FastHorzLine(fill.canvas(), 0, 5, 6, clBlue);
    FastVertLine(fill.dc(), 5, 0, 5, clLime);
    DrawRectangle(fill.dc(), TRect(0, 0, 3, 3), clBlack);
    EXPECT_EQ(fill.at(0, 5), clBlue);
    EXPECT_EQ(fill.at(5, 4), clLime);
    EXPECT_EQ(fill.at(2, 2), clBlack);
    EXPECT_EQ(fill.at(1, 1), clRed);
    // Each side's middle pixel belongs to that side alone.
    for (const auto& [x, y] : std::vector<std::tuple<int, int>>{{1, 0}, {1, 2}, {0, 1}, {2, 1}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(fill.at(x, y), clBlack);
    }
}

// Where fourteen bands fall short of the rectangle by a pixel, the fifteenth band, in the second
// colour, fills that last row or column: 61 ÷ 14.0 × 14 truncates to 60, and 9 ÷ 14 in single
// precision × 14 to 8.
TEST(GradientTest, TheFifteenthBandFillsWhatFourteenBandsLeave)
{
    Picture down(3, 61);
    DrawGradient(down.dc(), TRect(0, 0, 3, 61), clWhite, clBlack);
    EXPECT_EQ(down.at(1, 59), grey(18));
    EXPECT_EQ(down.at(1, 60), clBlack);
    Picture across(9, 3);
    DrawGradientVert(across.canvas(), TRect(0, 0, 9, 3), clWhite, clBlack);
    EXPECT_EQ(across.at(7, 1), grey(36));
    EXPECT_EQ(across.at(8, 1), clBlack);
}

// Fifteen bands from the left, in the first colour and then a fourteenth of the difference more
// each; every channel changes by an amount that 14 does not divide, and a width of 21 makes the
// bands one and two pixels wide. The fifteenth band starts at the right edge and draws nothing.
TEST(GradientTest, VerticalGradientBandsRunAcrossTheWidth)
{
    Picture p(26, 5);
    DrawGradientVert(p.canvas(), TRect(2, 1, 23, 4), TColor(RGB(0, 255, 30)), TColor(RGB(100, 0, 31)));
    struct Band {
        int from;
        int to;
        COLORREF colour;
    };
    const Band bands[] = {
        {2, 3, RGB(0, 255, 30)},    {3, 5, RGB(7, 236, 30)},    {5, 6, RGB(14, 218, 30)},  {6, 8, RGB(21, 200, 30)},
        {8, 9, RGB(28, 182, 30)},   {9, 11, RGB(35, 163, 30)},  {11, 12, RGB(42, 145, 30)}, {12, 14, RGB(49, 127, 30)},
        {14, 15, RGB(57, 109, 30)}, {15, 17, RGB(64, 91, 30)},  {17, 18, RGB(71, 72, 30)},  {18, 20, RGB(78, 54, 30)},
        {20, 21, RGB(85, 36, 30)},  {21, 23, RGB(92, 18, 30)},
    };
    for (const Band& b : bands) {
        for (int x = b.from; x < b.to; ++x) {
            for (int y : {1, 3})
                EXPECT_EQ(p.at(x, y), TColor(b.colour)) << x << "," << y;
        }
    }
    // Nothing outside the rectangle.
    for (TPoint outside : {TPoint{1, 2}, TPoint{23, 2}, TPoint{10, 0}, TPoint{10, 4}})
        EXPECT_EQ(p.at(outside.X, outside.Y), clWhite) << outside.X << "," << outside.Y;

    // One colour fills the rectangle.
    DrawGradientVert(p.canvas(), TRect(0, 0, 26, 1), clRed, clRed);
    EXPECT_EQ(p.at(0, 0), clRed);
    EXPECT_EQ(p.at(25, 0), clRed);
    EXPECT_EQ(p.at(25, 1), clWhite);
}

TEST(BordersTest, HeaderAndCellForms)
{
    KV_Colors colors;
    colors.set_colors(KV_Colors::HeaderBorderHiSlot, clRed);
    colors.set_colors(KV_Colors::HeaderBorderLoSlot, clBlue);
    colors.set_colors(KV_Colors::LineColorSlot, clLime);
    Picture p(20, 10);
    DrawBorders(p.dc(), TRect(0, 0, 8, 8), &colors, true);
    EXPECT_EQ(p.at(0, 0), clRed);
    EXPECT_EQ(p.at(6, 0), clRed);
    EXPECT_EQ(p.at(0, 7), clBlue);  // the dark edges are drawn last
    EXPECT_EQ(p.at(7, 0), clBlue);
    EXPECT_EQ(p.at(3, 3), clWhite);
    // Each side along its length: light top and left, dark bottom and right.
    EXPECT_EQ(p.at(3, 0), clRed);
    EXPECT_EQ(p.at(0, 3), clRed);
    EXPECT_EQ(p.at(3, 7), clBlue);
    EXPECT_EQ(p.at(7, 3), clBlue);

    DrawBorders(p.dc(), TRect(10, 0, 18, 8), &colors, false);
    EXPECT_EQ(p.at(18, 7), clLime);  // the bottom line reaches one past the right edge
    EXPECT_EQ(p.at(17, 0), clLime);
    EXPECT_EQ(p.at(10, 0), clWhite);
    EXPECT_EQ(p.at(19, 7), clWhite);
    // A cell has its bottom and right lines only.
    EXPECT_EQ(p.at(13, 7), clLime);
    EXPECT_EQ(p.at(17, 3), clLime);
    EXPECT_EQ(p.at(10, 3), clWhite);
    EXPECT_EQ(p.at(13, 0), clWhite);
}

TEST(ShapesTest, ArrowHeadsDiamondsAndColumnButtons)
{
    Picture p(40, 40);
    DrawArrowHead(p.dc(), 5, 5, 5, 5, 10);
    EXPECT_TRUE(p.blank());

    p.canvas()->Brush()->SetColor(clBlack);
    DrawArrowHead(p.dc(), 0, 20, 20, 20, 30);
    EXPECT_EQ(p.at(18, 20), clBlack);  // the head points right, its tip at (20, 20)
    EXPECT_EQ(p.at(22, 20), clWhite);
    EXPECT_EQ(p.at(12, 20), clBlack);
    // Its two barbs lie alike on both sides of the shaft.
    Picture wide(50, 30);
    wide.canvas()->Brush()->SetColor(clBlack);
    DrawArrowHead(wide.dc(), 0, 15, 40, 15, 60);
    EXPECT_EQ(wide.at(22, 7), clBlack);
    EXPECT_EQ(wide.at(22, 23), clBlack);
    EXPECT_EQ(wide.at(22, 4), clWhite);
    EXPECT_EQ(wide.at(22, 26), clWhite);

    p.canvas()->Brush()->SetColor(clRed);
    DrawDiamond(p.dc(), 30, 30, 4);
    EXPECT_EQ(p.at(30, 30), clRed);
    EXPECT_EQ(p.at(26, 26), clWhite);

    KV_Colors colors;
    Picture up(20, 20), down(20, 20);
    DrawColumnButton(up.canvas(), TRect(0, 0, 20, 20), false, &colors);
    DrawColumnButton(down.canvas(), TRect(0, 0, 20, 20), true, &colors);
    EXPECT_EQ(up.canvas()->Pen()->Color(), clSilver);
    // The glyph's top bar, one pixel lower and to the right when pressed.
    EXPECT_EQ(up.at(6, 6), clBlack);
    EXPECT_EQ(down.at(7, 7), clBlack);
    EXPECT_NE(down.at(6, 6), clBlack);
    EXPECT_EQ(up.at(0, 0), TColor(ColorToRGB(clBtnHighlight)));
}

TEST(ShapesTest, ColourSwatchIsInsetTwoPixelsAndFramedOnePixelGrey)
{
    Picture p(20, 12);
    // A wide pen left by earlier drawing must not thicken the frame.
    p.canvas()->Pen()->SetWidth(3);
    p.canvas()->Brush()->SetStyle(bsClear);
    const TColor teal = TColor(RGB(0x12, 0x80, 0x90));
    DrawColorSwatch(p.canvas(), TRect(2, 1, 18, 11), teal);
    const TColor frame = clGray;
    for (const auto& [x, y, want] : std::vector<std::tuple<int, int, TColor>>{
             {3, 6, clWhite}, {4, 6, frame}, {5, 6, teal}, {14, 6, teal}, {15, 6, frame}, {16, 6, clWhite},
             {10, 2, clWhite}, {10, 3, frame}, {10, 4, teal}, {10, 7, teal}, {10, 8, frame}, {10, 9, clWhite}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(p.at(x, y), want);
    }
}

TEST(StaticTest, SignBitmap)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, Static::bitmap);
    Picture p(18, 9);
    BitBlt(p.dc(), 0, 0, 18, 9, dc, 0, 0, SRCCOPY);
    DeleteDC(dc);
    EXPECT_EQ(p.at(0, 0), clSilver);
    EXPECT_EQ(p.at(4, 2), clGray);  // the plus's upright
    EXPECT_EQ(p.at(13, 2), clWhite);  // the minus has none
    EXPECT_EQ(p.at(13, 4), clGray);
    // Across the middle row and down the plus's upright: frame, a white gap, the bar, a white gap,
    // frame.
    auto colour_of = [](char c) { return c == 'S' ? clSilver : c == 'G' ? clGray : clWhite; };
    const std::string across = "SWGGGGGWSSWGGGGGWS";
    for (int x = 0; x < 18; ++x)
        EXPECT_EQ(p.at(x, 4), colour_of(across[static_cast<size_t>(x)])) << x;
    // The row below the bars: only the plus's upright.
    const std::string below = "SWWWGWWWSSWWWWWWWS";
    for (int x = 0; x < 18; ++x)
        EXPECT_EQ(p.at(x, 5), colour_of(below[static_cast<size_t>(x)])) << x;
    const std::string down = "SWGGGGGWS";
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(p.at(4, y), colour_of(down[static_cast<size_t>(y)])) << y;
    LOGPEN pen{};
    ASSERT_GT(GetObjectW(Static::yellow_dot_pen, sizeof pen, &pen), 0);
    EXPECT_EQ(pen.lopnColor, COLORREF(0x38A4F4));
}

TEST(DrawTextDCTest, InsetCentredAndModeRestored)
{
    test_support::FixedFontMetrics fixed;
    Picture p(100, 40);
    p.canvas()->Font()->SetHeight(-10);  // 5 x 10 a character
    HDC dc = p.dc();
    SetBkMode(dc, OPAQUE);
    EXPECT_EQ(DrawTextDC(dc, 10, clRed, TRect(0, 0, 100, 40), u"abc", DT_LEFT | DT_SINGLELINE), 14);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetTextColor(dc), COLORREF(clRed));
    int left = 100, top = 40, bottom = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (p.at(x, y) != clWhite) {
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GE(left, 5);
    EXPECT_GE(top, 2);
    EXPECT_LT(bottom, 12);

    Picture centred(100, 40);
    centred.canvas()->Font()->SetHeight(-10);
    EXPECT_EQ(DrawTextDC(centred.dc(), 0, clBlack, TRect(0, 0, 100, 40), u"ab cd", DT_VCENTER | DT_WORDBREAK), 14);
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(centred.at(x, 14), clWhite);
        EXPECT_EQ(centred.at(x, 25), clWhite);
    }
    // Half the margin stays free on the right too, and two pixels at the bottom.
    Picture right(100, 40);
    right.canvas()->Font()->SetHeight(-10);
    DrawTextDC(right.dc(), 10, clBlack, TRect(0, 0, 100, 40), u"abc", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    int ink_right = -1, ink_bottom = -1;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (right.at(x, y) != clWhite) {
                ink_right = std::max(ink_right, x);
                ink_bottom = std::max(ink_bottom, y);
            }
        }
    }
    EXPECT_GT(ink_right, 89);
    EXPECT_LT(ink_right, 95);
    EXPECT_GT(ink_bottom, 27);
    EXPECT_LT(ink_bottom, 38);

    TRect calc(0, 0, 100, 40);
    // Markup measures two pixels more.
    EXPECT_EQ(DrawTextDC(centred.dc(), 0, clBlack, calc, u"\u0163ab", DT_CALCRECT), 16);
}

namespace {

class KeyRecorder : public TWinControl {
public:
    using TWinControl::TWinControl;
    struct Seen {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        bool shift, alt, ctrl, left, right, middle;
    };
    std::vector<Seen> seen;

protected:
    void WndProc(TMessage& m) override
    {
        // The key messages; the pump also makes the key's character, which is not recorded.
        if (m.Msg == WM_KEYDOWN || m.Msg == WM_KEYUP || m.Msg == WM_SYSKEYDOWN || m.Msg == WM_SYSKEYUP)
            seen.push_back({m.Msg, m.WParam, m.LParam, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_MENU) < 0,
                            GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_LBUTTON) < 0, GetKeyState(VK_RBUTTON) < 0,
                            GetKeyState(VK_MBUTTON) < 0});
        TWinControl::WndProc(m);
    }
};

}

TEST(PostKeyExTest, MessagesBitsAndStateRestored)
{
    TForm form(nullptr, 0);
    auto* control = new KeyRecorder(&form);
    control->SetParent(&form);
    PostKeyEx(nullptr, 'A', TShiftState());
    PostKeyEx(control, 'A', TShiftState() << ssAlt << ssShift);
    ASSERT_EQ(control->seen.size(), 2u);
    EXPECT_EQ(control->seen[0].msg, UINT(WM_SYSKEYDOWN));
    EXPECT_EQ(control->seen[1].msg, UINT(WM_SYSKEYUP));
    EXPECT_EQ(control->seen[0].wParam, WPARAM('A'));
    EXPECT_EQ(control->seen[0].lParam, LPARAM(0x1E) << 16 | LPARAM(1) << 29);
    EXPECT_EQ(control->seen[1].lParam, LPARAM(0x1E) << 16 | LPARAM(1) << 29 | LPARAM(1) << 30 | LPARAM(1) << 31);
    EXPECT_TRUE(control->seen[0].shift);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0);

    control->seen.clear();
    PostKeyEx(control, 'B', TShiftState());
    ASSERT_EQ(control->seen.size(), 2u);
    EXPECT_EQ(control->seen[0].msg, UINT(WM_KEYDOWN));
    EXPECT_EQ(control->seen[0].lParam, LPARAM(0x30) << 16);
    EXPECT_FALSE(control->seen[0].shift);

    // Each key and button of the shift state is down while the key goes, and only those.
    const struct {
        TShiftState shift;
        bool KeyRecorder::Seen::*flag;
    } kHeld[] = {{TShiftState() << ssShift, &KeyRecorder::Seen::shift}, {TShiftState() << ssAlt, &KeyRecorder::Seen::alt},
                 {TShiftState() << ssCtrl, &KeyRecorder::Seen::ctrl},   {TShiftState() << ssLeft, &KeyRecorder::Seen::left},
                 {TShiftState() << ssRight, &KeyRecorder::Seen::right}, {TShiftState() << ssMiddle, &KeyRecorder::Seen::middle}};
    for (const auto& held : kHeld) {
        control->seen.clear();
        PostKeyEx(control, 'C', held.shift);
        ASSERT_EQ(control->seen.size(), 2u);
        for (const auto& other : kHeld)
            EXPECT_EQ(control->seen[0].*other.flag, other.flag == held.flag);
    }
    for (const int key : {VK_CONTROL, VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
        EXPECT_GE(GetKeyState(key), 0) << key;

    // A key the user holds is not part of the posted press, and is held again after it.
    win_testing::set_key_down(VK_CONTROL, true);
    control->seen.clear();
    PostKeyEx(control, 'D', TShiftState() << ssShift);
    ASSERT_EQ(control->seen.size(), 2u);
    EXPECT_FALSE(control->seen[0].ctrl);
    EXPECT_TRUE(control->seen[0].shift);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    win_testing::set_key_down(VK_CONTROL, false);

    win_testing::set_key_down(VK_SHIFT, true);
    EXPECT_EQ(GetCharFromVirtualKey('Q'), u'Q');
    win_testing::set_key_down(VK_SHIFT, false);
    EXPECT_EQ(GetCharFromVirtualKey('Q'), u'q');
    EXPECT_EQ(GetCharFromVirtualKey(VK_F1), 0);
}

TEST(MenuItemTest, DefaultDrawingSetsTheHandlerAsideAndBack)
{
    TMenuItem item(nullptr);
    item.SetCaption(u"Open");
    int calls = 0;
    // A handler that draws the default look from within itself must not recurse.
    item.OnAdvancedDrawItem = [&](TObject*, TCanvas* canvas, const TRect& r, TOwnerDrawState state) {
        ++calls;
        DrawDefaultMenuItem(&item, canvas, r, state);
    };
    Picture p(40, 20);
    DrawMenuItem(&item, p.canvas(), TRect(0, 0, 40, 20), TOwnerDrawState() << odSelected);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.at(1, 1), TColor(ColorToRGB(clHighlight)));
    EXPECT_TRUE(bool(item.OnAdvancedDrawItem));
}

// The column chooser's glyph, stroke by stroke with the canvas's pen, as it stands in a 20 × 20
// rectangle: a frame with a bar and a divider, and a small arrow below its right side. Pressed,
// the whole glyph stands one pixel lower and further right. Drawn in a button, it is black
// whatever pen the canvas had, over the gradient from GradientHi down, or from GradientLo down
// when pressed.
TEST(ShapesTest, ColumnGlyphStrokesAndTheButtonAroundIt)
{
    const char* const glyph[] = {
        "#########.",  // y 6, from x 5
        "#...#...#.",
        "#########.",
        "#...#...#.",
        "#...#...#.",
        "#.........",
        "#....#####",
        "####..###.",
        ".......#..",
    };
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "up");
        Picture p(20, 20);
        p.canvas()->Pen()->SetColor(clBlack);
        DrawColumnGlyph(p.canvas(), TRect(0, 0, 20, 20), pressed);
        const int shift = pressed ? 1 : 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const int gx = x - 5 - shift, gy = y - 6 - shift;
                const bool ink = gx >= 0 && gx < 10 && gy >= 0 && gy < 9 && glyph[gy][gx] == '#';
                EXPECT_EQ(p.at(x, y), ink ? clBlack : clWhite) << x << "," << y;
            }
        }
    }

    KV_Colors colors;
    colors.set_colors(KV_Colors::GradientHiSlot, clYellow);
    colors.set_colors(KV_Colors::GradientLoSlot, clBlue);
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed button" : "button");
        Picture p(20, 20), gradient(20, 20);
        p.canvas()->Pen()->SetColor(clRed);
        DrawColumnButton(p.canvas(), TRect(0, 0, 20, 20), pressed, &colors);
        DrawGradient(gradient.dc(), TRect(0, 0, 20, 20), pressed ? clBlue : clYellow, pressed ? clYellow : clBlue);
        EXPECT_EQ(p.at(pressed ? 6 : 5, pressed ? 7 : 6), clBlack);
        for (const int y : {1, 4, 17})
            EXPECT_EQ(p.at(2, y), gradient.at(2, y)) << y;
        EXPECT_EQ(p.canvas()->Pen()->Color(), clSilver);
    }
}
