// What windows keep besides their records: scroll bars, invalid rectangles, the frame's context;
// and the process services the controls use: clipboard, accessibility events, module bitmaps and
// drawing a bitmap in a state.

#include "platform/win/Bitmaps.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/Drawing.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemColors.h"
#include "platform/win/WinEvents.h"
#include "platform/win/WindowPainting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A window that remembers the scroll requests it gets.
struct ScrollRecorder {
    // Holds the message and its WPARAM in order of arrival; the scroll code is in the low word and
    // the position in the high word.
    std::vector<std::pair<UINT, WPARAM>> messages;
    HWND window{nullptr};
    // The window procedure captures this object's address, so a recorder must stay where it was
    // built while its window exists.
    ScrollRecorder()
    {
        window = win::create_window({}, [this](HWND, UINT m, WPARAM w, LPARAM) {
            if (m == WM_VSCROLL || m == WM_HSCROLL)
                messages.emplace_back(m, w);
            return LRESULT(0);
        });
    }
    // Runs before the members are destroyed, so a message sent during destruction still finds the
    // list.
    ~ScrollRecorder() { DestroyWindow(window); }
};

// A surface to draw on, read back pixel by pixel.
struct Surface {
    HBITMAP bitmap;
    HDC dc;
    // Members are built in the order they are declared, so both handles exist when the bitmap is
    // selected.
    Surface(int w, int h) : bitmap(CreateBitmap(w, h)), dc(CreateCompatibleDC(nullptr)) { SelectObject(dc, bitmap); }
    ~Surface()
    {
        // The context goes first because the bitmap is still selected into it.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    COLORREF at(int x, int y) const
    {
        // Cairo may hold back drawing, so the surface is flushed before its memory is read
        // directly.
        cairo_surface_flush(bitmap->surface);
        // The stride is in bytes and may be larger than the width needs, so the row is found on
        // the byte pointer before the cast to pixels.
        auto* row = cairo_image_surface_get_data(bitmap->surface) + y * cairo_image_surface_get_stride(bitmap->surface);
        std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        // The pixel has red in bits 16 to 23 and blue in the lowest byte, while a COLORREF has red
        // lowest, so the channels are taken apart and put together again.
        return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p));
    }
};

}

TEST(ScrollBarsTest, PositionStaysInsideTheRangeLessThePage)
{
    ScrollRecorder w;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 200, 0};
    // The highest position is the maximum less the page plus one: 99 - 10 + 1 = 90, so the
    // requested 200 becomes 90.
    EXPECT_EQ(SetScrollInfo(w.window, SB_VERT, &info, TRUE), 90);
    EXPECT_TRUE(win::scroll_bar_visible(w.window, SB_VERT));
    EXPECT_FALSE(win::scroll_bar_visible(w.window, SB_HORZ));
    // Returns the position before the call, 90; the new one, -5, is raised to the minimum 0.
    EXPECT_EQ(SetScrollPos(w.window, SB_VERT, -5, TRUE), 90);
    EXPECT_EQ(GetScrollPos(w.window, SB_VERT), 0);

    // A page as large as the range hides the bar.
    info = {sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 500, 0, 0};
    SetScrollInfo(w.window, SB_VERT, &info, TRUE);
    EXPECT_FALSE(win::scroll_bar_visible(w.window, SB_VERT));
    SCROLLINFO out{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(w.window, SB_VERT, &out));
    // Only the page was set, so the range 0 to 99 remained and the page of 500 was cut to its 100
    // positions.
    EXPECT_EQ(out.nPage, 100u);
    EXPECT_FALSE(GetScrollInfo(w.window, SB_CTL, &out));
    EXPECT_EQ(SetScrollInfo(nullptr, SB_VERT, &info, TRUE), 0);
}

TEST(ScrollBarsTest, DraggingTheThumbTracksThenPlaces)
{
    ScrollRecorder w;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 50, 5, 0, 0};
    SetScrollInfo(w.window, SB_HORZ, &info, TRUE);
    // The range allows at most 50 - 5 + 1 = 46, so a drag to 70 is reported as 46 in both the
    // message and the tracking position.
    win::scroll_thumb_to(w.window, SB_HORZ, 70);
    ASSERT_EQ(w.messages.size(), 3u);
    EXPECT_EQ(w.messages[0].first, WM_HSCROLL);
    EXPECT_EQ(LOWORD(w.messages[0].second), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(w.messages[0].second), 46);
    EXPECT_EQ(LOWORD(w.messages[1].second), SB_THUMBPOSITION);
    EXPECT_EQ(LOWORD(w.messages[2].second), SB_ENDSCROLL);
    SCROLLINFO out{sizeof(SCROLLINFO), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(w.window, SB_HORZ, &out);
    EXPECT_EQ(out.nTrackPos, 46);
    EXPECT_EQ(out.nPos, 0);  // the window places the bar itself
}

TEST(WindowPaintingTest, InvalidRectanglesAreKeptPerWindowUntilValidated)
{
    HWND a = win::create_window({}, {});
    HWND b = win::create_window({}, {});
    // The third rectangle has equal left and right edges, so it covers nothing and must not be
    // added.
    RECT r1{0, 0, 10, 10}, r2{20, 5, 30, 8}, empty{5, 5, 5, 9};
    InvalidateRect(a, &r1, FALSE);
    InvalidateRect(a, &r2, FALSE);
    InvalidateRect(a, &empty, FALSE);
    bool all = true;
    EXPECT_EQ(win::invalid_rects(a, &all).size(), 2u);
    EXPECT_FALSE(all);
    EXPECT_TRUE(win::invalid_rects(b).empty());
    RECT box{};
    // The update rectangle is the box round both parts, 0 to 30 across and 0 to 10 down, though
    // the area between them is not invalid.
    ASSERT_TRUE(GetUpdateRect(a, &box, FALSE));
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 10);
    EXPECT_FALSE(GetUpdateRect(b, &box, FALSE));

    // Covers the first rectangle whole and ends left of the second, which starts at 20 and so
    // stays.
    RECT cover{0, 0, 15, 15};
    ValidateRect(a, &cover);
    ASSERT_EQ(win::invalid_rects(a).size(), 1u);
    EXPECT_EQ(win::invalid_rects(a)[0].left, 20);
    // A null rectangle stands for the whole window, which the flag reports.
    InvalidateRect(b, nullptr, TRUE);
    win::invalid_rects(b, &all);
    EXPECT_TRUE(all);
    ValidateRect(b, nullptr);
    EXPECT_FALSE(GetUpdateRect(b, nullptr, FALSE));
    DestroyWindow(a);
    DestroyWindow(b);
    EXPECT_FALSE(InvalidateRect(a, nullptr, TRUE));
}

TEST(WindowPaintingTest, WindowContextIsThePictureOnlyWhilePainting)
{
    HWND w = win::create_window({}, {});
    Surface picture(4, 4);
    HDC outside = GetWindowDC(w);
    ASSERT_NE(outside, nullptr);
    EXPECT_NE(outside, picture.dc);
    {
        // While the scope lives, the window's context is the given picture; scopes nest, and each
        // puts back what it found.
        win::WindowDcScope scope(w, picture.dc);
        EXPECT_EQ(GetWindowDC(w), picture.dc);
        // A frame painted inside another painting gives the outer picture back.
        Surface inner(2, 2);
        {
            win::WindowDcScope nested(w, inner.dc);
            EXPECT_EQ(GetWindowDC(w), inner.dc);
        }
        EXPECT_EQ(GetWindowDC(w), picture.dc);
    }
    EXPECT_NE(GetWindowDC(w), picture.dc);
    // Drawing on the context of no surface is harmless.
    SetBkColor(outside, 0);
    RECT r{0, 0, 2, 2};
    ExtTextOutW(outside, 0, 0, ETO_OPAQUE, &r, u"", 0, nullptr);
    EXPECT_EQ(ReleaseDC(w, outside), 1);
    DestroyWindow(w);
}

TEST(ClipboardTest, TextBlockBelongsToTheClipboard)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard is already open, so another window is turned away until it is closed.
    EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(1)));
    EmptyClipboard();
    // Six bytes are two UTF-16 characters and the NUL, which the copy below takes along.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(block), u"ab", 6);
    GlobalUnlock(block);
    // From here the clipboard owns the block, so the test does not free it; emptying the clipboard
    // ends its use.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    auto* got = static_cast<HGLOBAL>(GetClipboardData(CF_UNICODETEXT));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(got))), u"ab");
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EmptyClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    CloseClipboard();
    // Both reading and emptying need an open clipboard.
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_FALSE(EmptyClipboard());
}

TEST(WinEventsTest, EventsAreRecorded)
{
    win_testing::clear_win_events();
    NotifyWinEvent(EVENT_OBJECT_FOCUS, nullptr, OBJID_CLIENT, 1002);
    ASSERT_EQ(win_testing::win_events().size(), 1u);
    EXPECT_EQ(win_testing::win_events()[0].idChild, 1002);
    win_testing::clear_win_events();
}

TEST(ModuleBitmapsTest, ArrowsPointUpAndDown)
{
    HBITMAP up = LoadBitmapW(nullptr, u"UP");
    HBITMAP down = LoadBitmapW(nullptr, u"DOWN");
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(LoadBitmapW(nullptr, u"LEFT"), nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(up->surface), 7);
    EXPECT_EQ(cairo_image_surface_get_height(up->surface), 8);

    Surface s(10, 10);
    // The bitmap handle travels in the LPARAM, as DST_BITMAP asks.
    DrawStateW(s.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(up), 0, 0, 0, 7, 8, DST_BITMAP | DSS_NORMAL);
    EXPECT_EQ(s.at(3, 0), 0u);            // the tip
    EXPECT_EQ(s.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(s.at(0, 3), 0u);            // the widest row
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // A width and height of 0 take the bitmap's own size. The mono state paints the dark pixels
    // with the brush and leaves the light ones white.
    DrawStateW(s.dc, red, nullptr, reinterpret_cast<LPARAM>(down), 0, 0, 0, 0, 0, DST_BITMAP | DSS_MONO);
    EXPECT_EQ(s.at(3, 7), RGB(255, 0, 0));  // the tip at the bottom
    EXPECT_EQ(s.at(0, 7), 0xFFFFFFu);

    Surface e(10, 10);
    DrawStateW(e.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(up), 0, 1, 1, 0, 0, DST_BITMAP | DSS_DISABLED);
    // Drawn at (1, 1), the tip moves from (3, 0) to (4, 1). The mask drops the top byte, which the
    // read-back colour does not have.
    EXPECT_EQ(e.at(4, 1), GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF);
    EXPECT_EQ(e.at(5, 3), GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF);
    // The highlight lies one pixel right of and below the shadow. The widest row ends at (6, 3) in
    // the bitmap, so at (7, 4) in the shadow and (8, 5) in the highlight.
    EXPECT_EQ(e.at(8, 5), GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF);  // the highlight's edge
    // Without a bitmap there is nothing to draw, and the call reports failure.
    EXPECT_FALSE(DrawStateW(e.dc, nullptr, nullptr, 0, 0, 0, 0, 0, 0, DST_BITMAP));
    DeleteObject(red);
    DeleteObject(up);
    DeleteObject(down);
}
