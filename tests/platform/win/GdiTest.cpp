// Drawing objects, lines, shapes, text and the keyboard layout, seen in the pixels of a bitmap
// selected into a memory context.

#include "platform/win/Drawing.h"
#include "platform/win/Fonts.h"
#include "platform/win/Input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory context on a white bitmap, with fixed font metrics.
class Surface {
public:
    Surface(int width, int height) : m_dc(CreateCompatibleDC(nullptr)), m_bitmap(CreateBitmap(width, height))
    {
        SelectObject(m_dc, m_bitmap);
        win::set_fixed_font_metrics(true);
    }
    ~Surface()
    {
        win::set_fixed_font_metrics(false);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC dc() const { return m_dc; }
    COLORREF at(int x, int y) const
    {
        cairo_surface_flush(m_bitmap->surface);
        auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(m_bitmap->surface) + y * cairo_image_surface_get_stride(m_bitmap->surface));
        std::uint32_t v = row[x];
        return RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
    }
    // The row as '#' for pixels that are not white.
    std::string row(int y, int from, int to) const
    {
        std::string out;
        for (int x = from; x < to; ++x)
            out += at(x, y) == kWhite ? '.' : '#';
        return out;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
};

}

TEST(GdiObjectsTest, SelectionAnswersThePreviousObjectAndFreedOnesFallBackToStock)
{
    Surface s(10, 10);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    EXPECT_EQ(SelectObject(s.dc(), red), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PEN), red);
    EXPECT_EQ(SelectObject(s.dc(), nullptr), nullptr);

    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(DeleteObject(red));
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
    MoveToEx(s.dc(), 0, 0, nullptr);
    LineTo(s.dc(), 3, 0);
    EXPECT_EQ(s.at(0, 0), 0u);

    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(win::is_live(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetStockObject(99), nullptr);

    LOGFONTW in = win::make_font(u"Tahoma", -13, true);
    HFONT font = CreateFontIndirectW(&in);
    LOGFONTW out{};
    EXPECT_EQ(GetObjectW(font, sizeof out, &out), int(sizeof out));
    EXPECT_EQ(out.lfHeight, -13);
    EXPECT_EQ(out.lfWeight, FW_BOLD);
    EXPECT_EQ(std::u16string(out.lfFaceName), u"Tahoma");
    EXPECT_EQ(GetObjectW(font, 4, &out), 0);
    DeleteObject(font);
}

TEST(GdiLinesTest, EndPointLeftOutDotsAndXor)
{
    Surface s(12, 6);
    MoveToEx(s.dc(), 1, 1, nullptr);
    LineTo(s.dc(), 6, 1);
    EXPECT_EQ(s.row(1, 0, 8), ".#####..");
    POINT at{};
    GetCurrentPositionEx(s.dc(), &at);
    EXPECT_EQ(at.x, 6);

    LOGBRUSH brush{BS_SOLID, kBlue, 0};
    HPEN dotted = ExtCreatePen(PS_GEOMETRIC | PS_DOT, 1, &brush, 0, nullptr);
    HGDIOBJ old = SelectObject(s.dc(), dotted);
    MoveToEx(s.dc(), 0, 2, nullptr);
    LineTo(s.dc(), 7, 2);
    EXPECT_EQ(s.row(2, 0, 8), "#.#.#.#.");
    EXPECT_EQ(s.at(0, 2), kBlue);

    // XOR twice leaves the surface as it was; once inverts against white.
    SelectObject(s.dc(), old);
    EXPECT_EQ(SetROP2(s.dc(), R2_XORPEN), R2_COPYPEN);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(s.dc(), red);
    MoveToEx(s.dc(), 0, 4, nullptr);
    LineTo(s.dc(), 4, 4);
    EXPECT_EQ(s.at(0, 4), RGB(0, 255, 255));
    MoveToEx(s.dc(), 0, 4, nullptr);
    LineTo(s.dc(), 4, 4);
    EXPECT_EQ(s.row(4, 0, 6), "......");
    EXPECT_EQ(SetROP2(s.dc(), 3), 0);
    SelectObject(s.dc(), old);
    DeleteObject(red);
    DeleteObject(dotted);
}

TEST(GdiShapesTest, RectanglePolygonOriginsAndCopies)
{
    Surface s(20, 20);
    HBRUSH blue = CreateSolidBrush(kBlue);
    SelectObject(s.dc(), blue);
    Rectangle(s.dc(), 1, 1, 5, 4);
    EXPECT_EQ(s.at(1, 1), 0u);  // outline in the black stock pen
    EXPECT_EQ(s.at(4, 3), 0u);
    EXPECT_EQ(s.at(2, 2), kBlue);
    EXPECT_EQ(s.at(5, 4), kWhite);

    // The window origin moves what logical (0, 0) means.
    SetWindowOrgEx(s.dc(), -10, 0, nullptr);
    OffsetWindowOrgEx(s.dc(), 0, -10, nullptr);
    SelectObject(s.dc(), GetStockObject(NULL_PEN));
    Rectangle(s.dc(), 0, 0, 3, 3);
    EXPECT_EQ(s.at(10, 10), kBlue);
    EXPECT_EQ(s.at(12, 12), kWhite);  // without a pen one pixel smaller
    SetWindowOrgEx(s.dc(), 0, 0, nullptr);

    SelectObject(s.dc(), GetStockObject(BLACK_PEN));
    POINT diamond[] = {{10, 5}, {15, 0}, {20, 5}, {15, 10}};
    Polygon(s.dc(), diamond, 4);
    EXPECT_EQ(s.at(15, 5), kBlue);
    EXPECT_EQ(s.at(11, 1), kWhite);

    Surface copy(20, 20);
    EXPECT_TRUE(BitBlt(copy.dc(), 0, 0, 3, 3, s.dc(), 2, 2, SRCCOPY));
    EXPECT_EQ(copy.at(0, 0), kBlue);
    EXPECT_EQ(copy.at(2, 1), 0u);
    EXPECT_EQ(copy.at(3, 3), kWhite);
    SelectObject(s.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(blue);

    RECT r{2, 2, 4, 4};
    InflateRect(&r, 1, -1);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 5);
}

// The clip box is in logical coordinates: the device box less the viewport origin, plus the window
// origin. Offsets differ in x and y so that a swap or a wrong sign shows.
TEST(GdiShapesTest, ClipBoxFollowsTheOrigins)
{
    struct Case {
        POINT viewport;
        POINT window;
        RECT box;
    };
    // The surface is 100 x 60 device pixels; a clip set at viewport (10, 20) as logical
    // (0, 0, 30, 40) covers device (10, 20, 40, 60).
    const Case unclipped[] = {
        {{0, 0}, {0, 0}, {0, 0, 100, 60}},
        {{10, 20}, {0, 0}, {-10, -20, 90, 40}},
        {{0, 0}, {3, 5}, {3, 5, 103, 65}},
        {{10, 20}, {3, 5}, {-7, -15, 93, 45}},
    };
    const Case clipped[] = {
        {{10, 20}, {0, 0}, {0, 0, 30, 40}},
        {{0, 0}, {0, 0}, {10, 20, 40, 60}},
        {{0, 0}, {3, 5}, {13, 25, 43, 65}},
        {{10, 20}, {3, 5}, {3, 5, 33, 45}},
    };
    Surface s(100, 60);
    auto check = [&s](const Case& c, int kind) {
        SCOPED_TRACE(testing::Message() << "viewport " << c.viewport.x << "," << c.viewport.y << " window "
                                        << c.window.x << "," << c.window.y);
        SetViewportOrgEx(s.dc(), c.viewport.x, c.viewport.y, nullptr);
        SetWindowOrgEx(s.dc(), c.window.x, c.window.y, nullptr);
        RECT box{};
        EXPECT_EQ(GetClipBox(s.dc(), &box), kind);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
    };
    for (const Case& c : unclipped)
        check(c, SIMPLEREGION);
    SetViewportOrgEx(s.dc(), 10, 20, nullptr);
    SetWindowOrgEx(s.dc(), 0, 0, nullptr);
    EXPECT_EQ(IntersectClipRect(s.dc(), 0, 0, 30, 40), SIMPLEREGION);
    for (const Case& c : clipped)
        check(c, SIMPLEREGION);
}

TEST(GdiShapesTest, HatchesEllipsesAndFlatPenEnds)
{
    Surface s(40, 40);
    HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, kRed);
    EXPECT_EQ(CreateHatchBrush(9, kRed), nullptr);
    SelectObject(s.dc(), hatch);
    SelectObject(s.dc(), GetStockObject(NULL_PEN));
    // Transparent: the lines rise on the surface's 8-pixel grid, the gaps keep what was there.
    SetBkMode(s.dc(), TRANSPARENT);
    Rectangle(s.dc(), 0, 0, 17, 9);
    for (int x = 0; x < 16; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(s.at(x, 7 - x % 8), kRed);
        EXPECT_EQ(s.at(x, (8 - x % 8) % 8), kWhite);
    }
    // Opaque: the gaps take the background colour.
    SetBkMode(s.dc(), OPAQUE);
    SetBkColor(s.dc(), kBlue);
    Rectangle(s.dc(), 0, 20, 9, 29);
    EXPECT_EQ(s.at(0, 23), kRed);
    EXPECT_EQ(s.at(1, 23), kBlue);

    HBRUSH blue = CreateSolidBrush(kBlue);
    SelectObject(s.dc(), blue);
    SelectObject(s.dc(), GetStockObject(BLACK_PEN));
    Ellipse(s.dc(), 20, 0, 31, 11);
    EXPECT_EQ(s.at(25, 5), kBlue);
    EXPECT_EQ(s.at(25, 0), 0u);
    EXPECT_EQ(s.at(20, 5), 0u);
    EXPECT_EQ(s.at(21, 1), kWhite);
    EXPECT_EQ(s.at(31, 5), kWhite);

    // A flat-ended geometric pen ends exactly at the end points; a round one reaches past them.
    LOGBRUSH red{BS_SOLID, kRed, 0};
    HPEN flat = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 4, &red, 0, nullptr);
    SelectObject(s.dc(), flat);
    MoveToEx(s.dc(), 20, 30, nullptr);
    LineTo(s.dc(), 30, 30);
    EXPECT_EQ(s.at(20, 30), kRed);
    EXPECT_EQ(s.at(29, 28), kRed);
    EXPECT_EQ(s.at(29, 31), kRed);
    EXPECT_EQ(s.at(30, 30), kWhite);
    EXPECT_EQ(s.at(19, 30), kWhite);
    EXPECT_EQ(s.at(25, 32), kWhite);
    SelectObject(s.dc(), GetStockObject(BLACK_PEN));
    SelectObject(s.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(flat);
    DeleteObject(blue);
    DeleteObject(hatch);
}

TEST(GdiTextTest, OpaqueFillsMeasureAndMetrics)
{
    Surface s(20, 10);
    LOGFONTW lf = win::make_font(u"Tahoma", -10);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(s.dc(), font);
    SIZE size{};
    GetTextExtentPoint32W(s.dc(), u"abc", 3, &size);
    EXPECT_EQ(size.cx, 15);
    EXPECT_EQ(size.cy, 10);
    TEXTMETRICW tm{};
    GetTextMetricsW(s.dc(), &tm);
    EXPECT_EQ(tm.tmHeight, 10);
    EXPECT_EQ(tm.tmAveCharWidth, 5);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 10);

    SetBkColor(s.dc(), kRed);
    RECT r{2, 2, 6, 4};
    ExtTextOutW(s.dc(), 0, 0, ETO_OPAQUE, &r, u"", 0, nullptr);
    EXPECT_EQ(s.row(2, 0, 8), "..####..");
    EXPECT_EQ(s.at(5, 3), kRed);
    EXPECT_EQ(s.at(5, 4), kWhite);
    SelectObject(s.dc(), old);
    DeleteObject(font);
}

// The windows were laid out for the widths of the faces they name; each is drawn with a face of
// the same widths where its package is installed (and DejaVu, some 40 % wider, otherwise).
TEST(GdiTextTest, FamiliesTheWindowsNameTakeFacesOfTheirWidths)
{
    struct Case {
        const char16_t* family;
        const char* face;
        const char* file;  // the installed face, or the case is left out
        int width;         // of "Description" at 11 pixels
    };
    const Case cases[] = {
        {u"Tahoma", "Tahoma", "/usr/share/wine/fonts/tahoma.ttf", 54},
        {u"MS Sans Serif", "Tahoma", "/usr/share/wine/fonts/tahoma.ttf", 54},
        {u"ARIAL", "Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 56},
        {u"Times New Roman", "Liberation Serif", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", 53},
        {u"Courier New", "Liberation Mono", "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", 77},
    };
    int checked = 0;
    for (const Case& c : cases) {
        if (!std::filesystem::exists(c.file))
            continue;
        SCOPED_TRACE(c.face);
        ++checked;
        EXPECT_EQ(win::face_for(c.family), c.face);
        EXPECT_NEAR(win::text_extent(win::make_font(c.family, -11), u"Description").cx, c.width, 1);
    }
    if (checked == 0)
        GTEST_SKIP() << "neither fonts-wine nor fonts-liberation2 is installed";
    EXPECT_EQ(win::face_for(u"Verdana"), "DejaVu Sans");
}

TEST(GdiTextTest, DrawTextLayout)
{
    Surface s(100, 60);
    LOGFONTW lf = win::make_font(u"Tahoma", -10);  // 5 x 10 a character
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(s.dc(), font);
    struct Case {
        const char* name;
        std::u16string text;
        RECT rect;
        UINT format;
        int answer;
        RECT after;
    };
    const Case cases[] = {
        {"MeasureOneLine", u"abcd", {0, 0, 100, 100}, DT_CALCRECT | DT_SINGLELINE, 10, {0, 0, 20, 10}},
        {"LineFeeds", u"ab\r\ncde", {0, 0, 100, 100}, DT_CALCRECT, 20, {0, 0, 15, 20}},
        {"SingleLineJoins", u"ab\ncd", {0, 0, 100, 100}, DT_CALCRECT | DT_SINGLELINE, 10, {0, 0, 20, 10}},
        {"WordBreak", u"ab cd ef", {0, 0, 27, 100}, DT_CALCRECT | DT_WORDBREAK, 20, {0, 0, 25, 20}},
        {"LongWordStaysWhole", u"abcdefgh", {0, 0, 20, 100}, DT_CALCRECT | DT_WORDBREAK, 10, {0, 0, 40, 10}},
        {"EditControlBreaksIt", u"abcdefgh", {0, 0, 20, 100}, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL, 20, {0, 0, 20, 20}},
        // A word exactly as wide as what is left of its line stays on it; a pixel less wraps it.
        {"WordFillsTheLine", u"ab cd", {0, 0, 25, 100}, DT_CALCRECT | DT_WORDBREAK, 10, {0, 0, 25, 10}},
        {"WordAPixelTooWide", u"ab cd", {0, 0, 24, 100}, DT_CALCRECT | DT_WORDBREAK, 20, {0, 0, 10, 20}},
        {"LastWordFillsTheLine", u"ab cd ef", {0, 0, 40, 100}, DT_CALCRECT | DT_WORDBREAK, 10, {0, 0, 40, 10}},
        {"LastWordAPixelTooWide", u"ab cd ef", {0, 0, 39, 100}, DT_CALCRECT | DT_WORDBREAK, 20, {0, 0, 25, 20}},
        {"SecondLineFillsTheLine", u"ab cd ef gh", {0, 0, 25, 100}, DT_CALCRECT | DT_WORDBREAK, 20, {0, 0, 25, 20}},
        {"SecondLineAPixelTooWide", u"ab cd ef gh", {0, 0, 24, 100}, DT_CALCRECT | DT_WORDBREAK, 40, {0, 0, 10, 40}},
        {"BrokenPiecesAPixelTooWide", u"abcdefgh", {0, 0, 19, 100}, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL, 30, {0, 0, 15, 30}},
        {"LongWordFillsTheLine", u"abcdefgh", {0, 0, 40, 100}, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL, 10, {0, 0, 40, 10}},
        {"LongWordAPixelTooWide", u"abcdefgh", {0, 0, 39, 100}, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL, 20, {0, 0, 35, 20}},
        {"PrefixDropped", u"&Save && go", {0, 0, 100, 100}, DT_CALCRECT | DT_SINGLELINE, 10, {0, 0, 45, 10}},
        {"NoPrefixKeepsIt", u"&a", {0, 0, 100, 100}, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX, 10, {0, 0, 10, 10}},
        {"VCentreAnswersTheBottom", u"ab", {0, 0, 100, 30}, DT_SINGLELINE | DT_VCENTER, 20, {0, 0, 100, 30}},
        {"BottomAnswersTheBottom", u"ab", {0, 0, 100, 30}, DT_SINGLELINE | DT_BOTTOM, 30, {0, 0, 100, 30}},
        {"CountLimits", u"abcdef", {0, 0, 100, 100}, DT_CALCRECT | DT_SINGLELINE, 10, {0, 0, 15, 10}},
        // The widest possible rectangle: only line feeds break, from any left edge.
        {"WidestRectangle", u"ab cd\nabc", {0, 0, 0x7FFFFFFF, 0}, DT_CALCRECT | DT_WORDBREAK, 20, {0, 0, 25, 20}},
        {"WidestFromTheLeft", u"ab cd", {-100, 0, 0x7FFFFFFF, 0}, DT_CALCRECT | DT_WORDBREAK, 10, {0, 0, -75, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r = c.rect;
        int count = std::string(c.name) == "CountLimits" ? 3 : -1;
        EXPECT_EQ(DrawTextW(s.dc(), c.text.c_str(), count, &r, c.format), c.answer);
        EXPECT_EQ(r.right, c.after.right);
        EXPECT_EQ(r.bottom, c.after.bottom);
    }

    // Drawn right-aligned and clipped, in the text colour over the background colour.
    SetTextColor(s.dc(), 0);
    SetBkColor(s.dc(), kRed);
    RECT r{0, 40, 50, 50};
    DrawTextW(s.dc(), u"abcdefghijklmnop", -1, &r, DT_RIGHT | DT_SINGLELINE);
    EXPECT_EQ(s.at(0, 41), kRed);
    EXPECT_EQ(s.at(49, 41), kRed);
    EXPECT_EQ(s.at(50, 41), kWhite);
    // Centred, and with a transparent background only the glyphs are drawn.
    SetBkMode(s.dc(), TRANSPARENT);
    r = RECT{0, 50, 100, 60};
    DrawTextW(s.dc(), u"ab", -1, &r, DT_CENTER | DT_SINGLELINE);
    int inked = 0;
    for (int y = 50; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            COLORREF c = s.at(x, y);
            EXPECT_NE(c, kRed);
            if (c != kWhite) {
                ++inked;
                EXPECT_TRUE(x >= 45 && x < 55) << x;
            }
        }
    }
    EXPECT_GT(inked, 0);
    SelectObject(s.dc(), old);
    DeleteObject(font);
}

// Underline and strike-out are full rows of ink as wide as the text: under the baseline and
// through the letters. Spaced "i"s leave no full row of their own.
TEST(GdiTextTest, UnderlineAndStrikeOutLines)
{
    struct Case {
        const char* name;
        bool underline;
        bool strikeOut;
    };
    const Case cases[] = {{"Plain", false, false}, {"Underline", true, false}, {"StrikeOut", false, true}, {"Both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(40, 20);
        LOGFONTW lf = win::make_font(u"Tahoma", -10);
        lf.lfUnderline = c.underline ? 1 : 0;
        lf.lfStrikeOut = c.strikeOut ? 1 : 0;
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(s.dc(), font);
        SetBkMode(s.dc(), TRANSPARENT);
        RECT r{0, 0, 40, 20};
        DrawTextW(s.dc(), u"i i i", -1, &r, DT_SINGLELINE);
        int baseline = win::font_ascent(lf);
        std::vector<int> full;
        for (int y = 0; y < 20; ++y) {
            if (s.row(y, 0, 25) == std::string(25, '#'))
                full.push_back(y);
        }
        ASSERT_EQ(full.size(), size_t(c.strikeOut) + size_t(c.underline));
        if (c.strikeOut) {
            // Through the letters: above the baseline, below the line's top third.
            EXPECT_LT(full[0], baseline);
            EXPECT_GT(full[0], 10 / 3);
        }
        if (c.underline) {
            EXPECT_EQ(full.back(), baseline + 1);
        }
        // Only as wide as the text.
        for (int y : full)
            EXPECT_EQ(s.at(25, y), kWhite);
        SelectObject(s.dc(), old);
        DeleteObject(font);
    }
}

// A wrapped text far taller than the surface, as a grid's long cell is: the lines the surface
// shows are the same as on a surface that holds them all, and the answer is still the height of
// the whole text, measured or drawn, one text after another.
TEST(GdiTextTest, TallWrappedTextShowsTheSameLinesAndAnswersItsWholeHeight)
{
    std::u16string four;    // "abcd abcd": two words a line of 50 pixels, 150 lines
    std::u16string two;     // "ab ab ab": three words a line, 167 lines
    for (int i = 0; i < 300; ++i)
        four += u"abcd ";
    for (int i = 0; i < 500; ++i)
        two += u"ab ";
    Surface tall(60, 1700);
    Surface small(60, 40);
    LOGFONTW lf = win::make_font(u"Tahoma", -10);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old_tall = SelectObject(tall.dc(), font);
    HGDIOBJ old_small = SelectObject(small.dc(), font);
    SetBkMode(tall.dc(), TRANSPARENT);
    SetBkMode(small.dc(), TRANSPARENT);
    struct Case {
        const std::u16string* text;
        UINT format;
        int height;
    };
    const Case cases[] = {
        {&four, DT_WORDBREAK, 1500},
        {&two, DT_WORDBREAK | DT_CALCRECT, 1670},
        {&two, DT_WORDBREAK, 1670},
        {&four, DT_WORDBREAK | DT_CALCRECT, 1500},
        {&four, DT_WORDBREAK | DT_NOCLIP, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text->size() << " characters, format " << c.format);
        for (const Surface* s : {&tall, &small}) {
            RECT r{0, 0, 50, 20000};
            EXPECT_EQ(DrawTextW(s->dc(), c.text->c_str(), -1, &r, c.format), c.height);
        }
    }
    // Both surfaces were drawn on alike: the small one shows the top of the tall one.
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ(small.row(y, 0, 60), tall.row(y, 0, 60)) << y;
    EXPECT_NE(small.row(35, 0, 60), std::string(60, '.'));
    EXPECT_NE(tall.row(1665, 0, 60), std::string(60, '.'));
    SelectObject(tall.dc(), old_tall);
    SelectObject(small.dc(), old_small);
    DeleteObject(font);
}

// A text too wide for its line ends in "..." after as much of it as fits with the dots; a
// character outside the basic plane (two UTF-16 units) goes whole or stays whole, so what is shown
// never ends in half of it. DT_MODIFYSTRING hands back the text as shown.
TEST(GdiTextTest, EndEllipsisCutsWholeCharactersOnly)
{
    Surface s(100, 20);
    LOGFONTW lf = win::make_font(u"Tahoma", -10);  // 5 x 10 a unit
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(s.dc(), font);
    const std::u16string face = u"\U0001F600";  // a pair of surrogates
    struct Case {
        const char* name;
        std::u16string text;
        int width;
        std::u16string shown;
    };
    const Case cases[] = {
        {"fits as it is", u"a" + face + u"bc", 25, u"a" + face + u"bc"},
        {"cut after the pair", u"a" + face + u"bcdef", 34, u"a" + face + u"..."},
        {"the pair goes whole", u"a" + face + u"bcdef", 29, u"a..."},
        {"the pair before the cut goes whole", u"ab" + face + face + u"c", 30, u"ab..."},
        {"a plain cut", u"abcdefgh", 30, u"abc..."},
        {"the dots alone", face + face, 16, u"..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string buffer = c.text + u"    ";  // room for the dots, as the caller must leave
        buffer[c.text.size()] = u'\0';
        RECT r{0, 0, c.width, 20};
        DrawTextW(s.dc(), buffer.data(), -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_MODIFYSTRING);
        EXPECT_EQ(std::u16string(buffer.c_str()), c.shown);
        // Without the flag the caller's text stays as it was.
        std::u16string kept = c.text;
        DrawTextW(s.dc(), kept.c_str(), -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        EXPECT_EQ(kept, c.text);
    }
    SelectObject(s.dc(), old);
    DeleteObject(font);
}

TEST(KeyboardLayoutTest, StateMapAndCharacters)
{
    BYTE saved[256];
    ASSERT_TRUE(GetKeyboardState(saved));
    BYTE state[256] = {};
    state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);

    EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_VSC), 0x1Eu);
    EXPECT_EQ(MapVirtualKeyW(0x1E, MAPVK_VSC_TO_VK), UINT('A'));
    EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_CHAR), UINT('A'));
    EXPECT_EQ(MapVirtualKeyW(0xBC, MAPVK_VK_TO_CHAR), UINT(','));
    EXPECT_EQ(MapVirtualKeyW(VK_F1, MAPVK_VK_TO_VSC), 0u);

    struct Case {
        UINT vk;
        BYTE shift, ctrl, caps;
        int answer;
        WORD ch;
    };
    const Case cases[] = {
        {'A', 0, 0, 0, 1, 'a'}, {'A', 0x80, 0, 0, 1, 'A'}, {'A', 0, 0, 1, 1, 'A'}, {'A', 0x80, 0, 1, 1, 'a'},
        {'1', 0x80, 0, 0, 1, '!'}, {'1', 0, 0, 1, 1, '1'}, {'C', 0, 0x80, 0, 1, 3}, {'1', 0, 0x80, 0, 0, 0},
        {VK_SPACE, 0, 0, 0, 1, ' '}, {VK_F1, 0, 0, 0, 0, 0}, {VK_SHIFT, 0x80, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BYTE keys[256] = {};
        keys[VK_SHIFT] = c.shift;
        keys[VK_CONTROL] = c.ctrl;
        keys[VK_CAPITAL] = c.caps;
        WORD out[2] = {0, 0};
        EXPECT_EQ(ToAscii(c.vk, 0, keys, out, 0), c.answer) << c.vk;
        EXPECT_EQ(out[0], c.ch) << c.vk;
    }
    SetKeyboardState(saved);
}
