// Aligned children, size limits, resize and load notices, panel bevels and menu-item drawing.

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPanel.h"

#include <gtest/gtest.h>

namespace {

// Lays out and paints panels with no form around them and checks exact rectangles, resize counts
// and pixels, then does the same for the drawing of a menu item. The alignment tests build their
// children through child, which makes the parent panel the owner as well, so the children go with
// it. Expected numbers follow from the parent's size less its bevel and border, so changing either
// shifts them all.
TControl* child(TPanel& parent, TAlign align, int width, int height)
{
    auto* c = new TPanel(&parent);
    // The size is set before the alignment, which keeps the height of a top or bottom child and
    // the width of a left one and replaces the other measure.
    c->SetBounds(0, 0, width, height);
    c->SetParent(&parent);
    c->SetAlign(align);
    return c;
}

}

TEST(AlignTest, EdgesThenClientInsideTheAdjustedRect)
{
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 100, 80);
    panel.SetBorderWidth(2);  // with the raised outer bevel: 3 in from each edge
    TControl* top = child(panel, alTop, 10, 10);
    TControl* bottom = child(panel, alBottom, 10, 12);
    TControl* left = child(panel, alLeft, 20, 5);
    TControl* client = child(panel, alClient, 1, 1);
    TControl* free = child(panel, alNone, 7, 7);
    // Top and bottom take the full inner width 3..97 first; the left child gets the height between
    // them, 13..65, and the client what remains from 23 on.
    EXPECT_EQ(top->BoundsRect(), TRect(3, 3, 97, 13));
    EXPECT_EQ(bottom->BoundsRect(), TRect(3, 65, 97, 77));
    EXPECT_EQ(left->BoundsRect(), TRect(3, 13, 23, 65));
    EXPECT_EQ(client->BoundsRect(), TRect(23, 13, 97, 65));
    // An unaligned child stays at 0,0, even over the border.
    EXPECT_EQ(free->BoundsRect(), TRect(0, 0, 7, 7));

    // Hiding one and resizing the parent move the others.
    top->SetVisible(false);
    panel.SetHeight(100);
    // With the top child hidden the column starts at 3 and ends at 100 - 3 - 12 = 85.
    EXPECT_EQ(left->BoundsRect(), TRect(3, 3, 23, 85));
    EXPECT_EQ(client->BoundsRect(), TRect(23, 3, 97, 85));
    panel.SetBevelOuter(bvNone);
    // Without the bevel only the border of 2 is left, plus the left child's 20.
    EXPECT_EQ(client->Left(), 22);
}

TEST(AlignTest, ConstraintsResizeAndLoading)
{
    TPanel panel(nullptr);
    int resized = 0;
    panel.OnResize = [&](TObject*) { ++resized; };
    panel.SetBounds(0, 0, 50, 50);
    panel.SetLeft(5);
    // Counts the first sizing; the move by SetLeft adds nothing.
    EXPECT_EQ(resized, 1);
    TSizeConstraints limits;
    limits.MinHeight = 60;
    // A new limit applies at once: the height grows from 50 to 60, which is the second resize. The
    // later request for 10 is held at 60 and so counts as no change.
    panel.SetConstraints(limits);
    EXPECT_EQ(panel.Height(), 60);
    panel.SetHeight(10);
    EXPECT_EQ(panel.Height(), 60);
    EXPECT_EQ(resized, 2);

    // While loading nothing is aligned; Loaded places the children and clears the state.
    TPanel loading(nullptr);
    loading.BeginLoading();
    TControl* c = child(loading, alClient, 1, 1);
    EXPECT_EQ(c->Width(), 1);
    loading.Loaded();
    EXPECT_FALSE(loading.ComponentState().Contains(csLoading));
    // The default width of 185 less 1 pixel of bevel on each side.
    EXPECT_EQ(c->Width(), 183);
}

// Each of the four bounds moves alone; only a new width or height is a resize, and bounds set as
// they are change nothing.
TEST(AlignTest, EachBoundMovesAloneAndOnlyASizeChangeIsAResize)
{
    TPanel panel(nullptr);
    panel.SetBounds(10, 20, 30, 40);
    int resized = 0;
    panel.OnResize = [&](TObject*) { ++resized; };
    struct Step {
        TRect bounds;
        int resized;
    };
    // The counts are running totals: the two moves leave 0, the wider and the taller step add one
    // each, and the repeated bounds add none.
    const Step steps[] = {{TRect(11, 20, 41, 60), 0}, {TRect(11, 21, 41, 61), 0}, {TRect(11, 21, 42, 61), 1},
                          {TRect(11, 21, 42, 62), 2}, {TRect(11, 21, 42, 62), 2}};
    for (const Step& step : steps) {
        const TRect& b = step.bounds;
        SCOPED_TRACE(testing::Message() << b.Left << ", " << b.Top << ", " << b.Right << ", " << b.Bottom);
        panel.SetBounds(b.Left, b.Top, b.Width(), b.Height());
        EXPECT_EQ(panel.BoundsRect(), b);
        EXPECT_EQ(resized, step.resized);
    }
}

TEST(PanelPaintTest, BevelsAndBorder)
{
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 20, 20);
    panel.SetBevelInner(bvLowered);
    panel.SetBorderWidth(1);
    TBitmap bitmap;
    bitmap.SetSize(20, 20);
    panel.PaintTo(bitmap.Canvas(), 0, 0);
    TCanvas* c = bitmap.Canvas();
    TColor light = TColor(ColorToRGB(clBtnHighlight)), dark = TColor(ColorToRGB(clBtnShadow)), face = TColor(ColorToRGB(clBtnFace));
    // Raised outside, the border in the face colour, lowered inside.
    EXPECT_EQ(c->Pixels(0, 0), light);
    EXPECT_EQ(c->Pixels(0, 18), light);
    EXPECT_EQ(c->Pixels(19, 19), dark);
    EXPECT_EQ(c->Pixels(19, 0), dark);
    EXPECT_EQ(c->Pixels(1, 1), face);
    EXPECT_EQ(c->Pixels(2, 2), dark);
    EXPECT_EQ(c->Pixels(17, 17), light);
    EXPECT_EQ(c->Pixels(10, 10), face);
}

TEST(MenuItemDrawTest, HandlerOrDefault)
{
    TBitmap bitmap;
    bitmap.SetSize(40, 20);
    TMenuItem item(nullptr);
    item.SetCaption(u"Open");
    DrawMenuItem(&item, bitmap.Canvas(), TRect(0, 0, 40, 20), TOwnerDrawState() << odSelected);
    // Probed close to the corner, where the background shows rather than the caption.
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), TColor(ColorToRGB(clHighlight)));
    int calls = 0;
    item.OnAdvancedDrawItem = [&](TObject* sender, TCanvas*, const TRect& r, TOwnerDrawState state) {
        // Counted because the checks in here would pass unnoticed if the handler were not called.
        ++calls;
        EXPECT_EQ(sender, &item);
        EXPECT_EQ(r.Right, 40);
        EXPECT_TRUE(state.Contains(odChecked));
    };
    DrawMenuItem(&item, bitmap.Canvas(), TRect(0, 0, 40, 20), TOwnerDrawState() << odChecked);
    EXPECT_EQ(calls, 1);
}
