// The hint window: a top-most pop-up placed inside the desktop, measured and painted on its own.

#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/THintWindow.h"
#include "platform/vcl/TScreen.h"

#include <gtest/gtest.h>

using test_support::WindowTest;

namespace {

// Checks the hint window against an 800 by 600 desktop: where ActivateHint puts it, its styles and
// focus, the size CalcHintRect measures and the pixels it paints. The fixture swaps the monitors
// before the test body and puts a 1920 by 1080 one back afterwards, because Screen outlives the
// fixture. The painting test draws through the paint helper into bitmaps, once plain and once
// double buffered, and compares the two pictures.
class HintWindowTest : public WindowTest {
protected:
    void SetUp() override { Screen->set_monitors({TRect(0, 0, 800, 600)}); }
    void TearDown() override
    {
        Screen->set_monitors({TRect(0, 0, 1920, 1080)});
        WindowTest::TearDown();
    }

    test_support::FixedFontMetrics m_metrics;
};

// Paints the window the way save_window_png does and answers the picture.
void paint(THintWindow& hint, TBitmap& image)
{
    image.SetSize(hint.Width(), hint.Height());
    hint.PaintTo(image.Canvas(), 0, 0);
}

}

TEST_F(HintWindowTest, ActivationPlacesTheHintInsideTheDesktop)
{
    struct Case {
        const char* name;
        TRect asked;
        TRect placed;
    };
    // A hint that sticks out is shifted, not cut: 750..850 moves left by 50 to 700..800. One wider
    // than the desktop keeps its 890 pixels, starts at 0 and still runs past the right edge.
    const Case cases[] = {
        {"inside", TRect(100, 50, 200, 70), TRect(100, 50, 200, 70)},
        {"past the right edge", TRect(750, 50, 850, 70), TRect(700, 50, 800, 70)},
        {"past the bottom", TRect(100, 590, 200, 610), TRect(100, 580, 200, 600)},
        {"left of the desktop", TRect(-30, 50, 70, 70), TRect(0, 50, 100, 70)},
        {"wider than the desktop", TRect(10, 50, 900, 70), TRect(0, 50, 890, 70)},
    };
    THintWindow hint(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hint.ActivateHint(c.asked, u"text");
        EXPECT_EQ(hint.BoundsRect(), c.placed);
    }
}

TEST_F(HintWindowTest, ShowsAsTopMostPopupWithoutTakingTheFocusAndHides)
{
    TForm form(nullptr, 0);
    form.Show();
    form.SetFocus();
    HWND focused = GetFocus();
    THintWindow hint(&form);
    EXPECT_FALSE(hint.Visible());
    EXPECT_FALSE(hint.HandleAllocated());

    hint.ActivateHint(TRect(10, 10, 60, 30), u"a hint");
    ASSERT_TRUE(hint.HandleAllocated());
    EXPECT_TRUE(hint.Visible());
    EXPECT_EQ(hint.Caption(), u"a hint");
    LONG style = GetWindowLongW(hint.Handle(), GWL_STYLE);
    // WS_POPUP is the sign bit of a LONG, so the masked value is negative; compare it with 0 for
    // inequality, not for greater.
    EXPECT_NE(style & static_cast<LONG>(WS_POPUP), 0);
    EXPECT_EQ(style & static_cast<LONG>(WS_CHILD), 0);
    EXPECT_NE(GetWindowLongW(hint.Handle(), GWL_EXSTYLE) & static_cast<LONG>(WS_EX_TOPMOST), 0);
    // The form passed to the constructor is the owner only; a parent would make the hint a child
    // window.
    EXPECT_EQ(hint.Parent(), nullptr);
    EXPECT_EQ(GetFocus(), focused);

    hint.ReleaseHandle();
    EXPECT_FALSE(hint.Visible());
    EXPECT_FALSE(hint.HandleAllocated());
}

TEST_F(HintWindowTest, CalcHintRectWrapsAtTheWidthAndAddsTheMargins)
{
    THintWindow hint(nullptr);
    hint.Canvas()->Font()->SetHeight(-10);  // fixed metrics: 5 px a character, 10 px a line
    // Seven characters of 5 px make 35 on one line of 10; the margins add 6 across and 2 down.
    EXPECT_EQ(hint.CalcHintRect(400, u"one two", nullptr), TRect(0, 0, 35 + 6, 10 + 2));
    // Only four characters fit into 20 px, so the text breaks at the space into two lines of 15
    // px.
    EXPECT_EQ(hint.CalcHintRect(20, u"one two", nullptr), TRect(0, 0, 15 + 6, 20 + 2));
    // Measuring outside painting must not depend on the window having been shown.
    EXPECT_FALSE(hint.HandleAllocated());
}

TEST_F(HintWindowTest, PaintsBorderBackgroundAndTextInTheCanvasFont)
{
    THintWindow hint(nullptr);
    hint.SetColor(clWhite);
    hint.ActivateHint(TRect(0, 0, 60, 20), u"WWWWWWWWWW");
    // Set after the activation, so the colour has to be picked up when painting.
    hint.Canvas()->Font()->SetColor(clRed);
    TBitmap plain;
    paint(hint, plain);
    EXPECT_EQ(plain.Canvas()->Pixels(0, 0), ColorToRGB(clWindowFrame));
    EXPECT_EQ(plain.Canvas()->Pixels(59, 10), ColorToRGB(clWindowFrame));
    EXPECT_EQ(plain.Canvas()->Pixels(1, 10), clWhite);
    bool red = false;
    for (int x = 2; x < 58 && !red; ++x) {
        for (int y = 2; y < 18 && !red; ++y) {
            COLORREF c = ColorToRGB(plain.Canvas()->Pixels(x, y));
            // Glyph shapes may vary, so one clearly red pixel inside the frame is enough; the
            // white background fails on its green of 255.
            red = GetRValue(c) > 200 && GetGValue(c) < 100;
        }
    }
    EXPECT_TRUE(red) << "the caller's font colour is kept for painting";

    // Double buffering changes nothing in the picture.
    hint.SetDoubleBuffered(true);
    TBitmap buffered;
    paint(hint, buffered);
    for (int x = 0; x < 60; ++x) {
        for (int y = 0; y < 20; ++y)
            ASSERT_EQ(buffered.Canvas()->Pixels(x, y), plain.Canvas()->Pixels(x, y)) << x << "," << y;
    }
}
