// Image lists, popup menus answered by the scripted user, the clipboard as text and the frame
// a windowed control paints through WM_NCPAINT.

#include "platform/testing/WindowTest.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TClipboard.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/win/WindowPainting.h"

#include <gtest/gtest.h>

namespace {

// Checks image lists, popup menus, the clipboard and window frames by their visible results:
// pixels on a target bitmap, returned menu items and text read back. Pictures come from square,
// whose two colours make transparent and drawn pixels easy to tell apart. Menu tests queue the
// user's answers in m_user before opening the popup, and FramedControl supplies the frame for the
// painting test.
class MenusTest : public test_support::WindowTest {};

// Returns a 4 x 4 bitmap that the caller must delete. The face fills pixels 1 and 2 both ways and
// leaves a one-pixel ring of background, so the bottom-left pixel has the background colour, which
// the image list takes as transparent.
TBitmap* square(TColor face, TColor background)
{
    auto* b = new TBitmap;
    b->SetSize(4, 4);
    b->Canvas()->Brush()->SetColor(background);
    b->Canvas()->FillRect(TRect(0, 0, 4, 4));
    b->Canvas()->Brush()->SetColor(face);
    b->Canvas()->FillRect(TRect(1, 1, 3, 3));
    return b;
}

// Draws a red frame through the window's context when asked to paint its frame.
class FramedControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    void WndProc(TMessage& m) override
    {
        if (m.Msg == WM_NCPAINT) {
            // The window's context covers the frame as well as the client area, so (0, 0) is the
            // outer corner. It has to be given back with ReleaseDC.
            HDC dc = GetWindowDC(Handle());
            TCanvas c;
            c.SetHandle(dc);
            c.Brush()->SetColor(clRed);
            c.FrameRect(TRect(0, 0, Width(), Height()));
            ReleaseDC(Handle(), dc);
            // The message ends here; the base class would otherwise go on to handle the frame
            // itself.
            return;
        }
        TCustomControl::WndProc(m);
    }
};

}

TEST_F(MenusTest, ImageListDrawsEnabledOrGreyedAndLeavesTheTransparentColour)
{
    TImageList list(nullptr);
    list.SetWidth(4);
    list.SetHeight(4);
    std::unique_ptr<TBitmap> image(square(clBlue, clFuchsia));
    EXPECT_EQ(list.Add(image.get(), nullptr), 0);
    // Without a picture nothing is added, and -1 takes the place of an index.
    EXPECT_EQ(list.Add(nullptr, nullptr), -1);
    TBitmap target;
    target.SetSize(10, 10);
    list.Draw(target.Canvas(), 2, 2, 0, true);
    // Drawn at (2, 2), target pixel (3, 3) is image pixel (1, 1), the face, and (2, 2) is the
    // ring.
    EXPECT_EQ(target.Canvas()->Pixels(3, 3), clBlue);
    EXPECT_EQ(target.Canvas()->Pixels(2, 2), clWhite);  // transparent
    list.Draw(target.Canvas(), 6, 6, 0, false);
    TColor grey = target.Canvas()->Pixels(7, 7);
    // Blue has red 0 and blue 255, so equal channels show that the colour is gone.
    EXPECT_EQ(GetRValue(COLORREF(grey)), GetBValue(COLORREF(grey)));
    EXPECT_GE(GetRValue(COLORREF(grey)), 128);
    list.Draw(target.Canvas(), 0, 0, 5, true);  // no such image: nothing
    list.SetWidth(8);
    // A new size empties the list, so pictures have to be added again after it.
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(MenusTest, PopupClicksTheEntryTheUserPicks)
{
    TPopupMenu menu(nullptr);
    int copied = 0, popped = 0;
    auto* copy = new TMenuItem(nullptr);
    copy->SetCaption(u"Copy");
    copy->OnClick = [&](TObject*) { ++copied; };
    menu.Items()->Add(copy);
    auto* sub = new TMenuItem(nullptr);
    sub->SetCaption(u"More");
    menu.Items()->Add(sub);
    auto* deep = new TMenuItem(nullptr);
    deep->SetCaption(u"Deep");
    sub->Add(deep);
    menu.OnPopup = [&](TObject*) { ++popped; };

    // Answers are used up in the order queued, one for each Popup; nullopt closes the menu without
    // a choice.
    m_user.answer_popup(UnicodeString(u"Copy"));
    m_user.answer_popup(std::nullopt);
    m_user.answer_popup(UnicodeString(u"Deep"));
    EXPECT_EQ(menu.Popup(10, 10), copy);
    EXPECT_EQ(menu.Popup(10, 10), nullptr);
    // The entry is found inside the submenu and returned itself, not its parent.
    EXPECT_EQ(menu.Popup(10, 10), deep);
    EXPECT_EQ(copied, 1);
    // OnPopup comes with every opening, also the one that is dismissed.
    EXPECT_EQ(popped, 3);
}

TEST_F(MenusTest, MenuLetsGoOfAFreedImageList)
{
    TPopupMenu menu(nullptr);
    auto* images = new TImageList(nullptr);
    menu.SetImages(images);
    EXPECT_EQ(menu.Images(), images);
    delete images;
    EXPECT_EQ(menu.Images(), nullptr);
}

TEST_F(MenusTest, ClipboardText)
{
    // These letters go beyond Latin-1, so text narrowed to single bytes would not come back equal.
    Clipboard()->SetAsText(u"Zażółć");
    EXPECT_EQ(Clipboard()->AsText(), u"Zażółć");
    Clipboard()->Clear();
    EXPECT_EQ(Clipboard()->AsText(), u"");
}

TEST_F(MenusTest, WindowedControlPaintsItsFrameThroughTheWindowContext)
{
    FramedControl control(nullptr);
    control.SetBounds(0, 0, 8, 8);
    control.SetColor(clWhite);
    TBitmap picture;
    picture.SetSize(8, 8);
    control.PaintTo(picture.Canvas(), 0, 0);
    EXPECT_EQ(picture.Canvas()->Pixels(0, 0), clWhite);  // no window, no frame
    // Only with a window handle is there a WM_NCPAINT to answer, so the same PaintTo now shows the
    // frame.
    control.HandleNeeded();
    control.PaintTo(picture.Canvas(), 0, 0);
    EXPECT_EQ(picture.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(picture.Canvas()->Pixels(7, 7), clRed);
    EXPECT_EQ(picture.Canvas()->Pixels(4, 4), clWhite);

    // Invalidating a windowed control marks its window.
    ValidateRect(control.Handle(), nullptr);
    control.Invalidate();
    bool all = false;
    win::invalid_rects(control.Handle(), &all);
    EXPECT_TRUE(all);
}
