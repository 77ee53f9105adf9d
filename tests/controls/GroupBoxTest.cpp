// The drawn group box (frame, caption, no border) and the label group's two columns: rows of the
// visible items, the title column's width and limit, automatic height and a font change. Fixed
// font metrics: a 10-pixel font makes characters 5 wide, so a row is 10 + 4 high.

#include "controls/KV_label_group.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/win/Drawing.h"

#include <gtest/gtest.h>

#include <vector>

using test_support::WindowTest;

namespace {

// Test controls are created with new and handed m_form as owner, so the form frees them and no
// test deletes what it makes.
class GroupBoxTest : public WindowTest {
protected:
    GroupBoxTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 300, 200);
        // A negative height means the character height without leading. The boxes inherit this
        // font from the form, so the pixel positions in the tests follow from it unless a test
        // sets another font.
        m_form.Font()->SetHeight(-10);
        m_form.Show();
    }

    // Sizes the bitmap to the control and paints at its origin, so picture coordinates equal
    // control coordinates. The picture stays in m_picture for at(); callers that check several
    // pixels pass 0, 0 and ignore the result.
    TColor paint(TControl& control, int x, int y)
    {
        m_picture.SetSize(control.Width(), control.Height());
        control.PaintTo(m_picture.Canvas(), 0, 0);
        return m_picture.Canvas()->Pixels(x, y);
    }
    // Reads the picture left by the last paint() without painting again, so a change made to the
    // control since then does not show here.
    TColor at(int x, int y) { return m_picture.Canvas()->Pixels(x, y); }

    // Builds a 200 by 150 group with one item per title. The group has its parent, and so its
    // font, before the first item is added, and the layout then follows from the item setters.
    KV_label_group* label_group(std::initializer_list<const char16_t*> titles)
    {
        auto* group = new KV_label_group(&m_form);
        group->SetParent(&m_form);
        group->SetBounds(0, 0, 200, 150);
        for (const char16_t* title : titles) {
            LabelItem* item = group->Labels()->Add();
            item->setTitle(title);
            item->setText(u"value");
        }
        return group;
    }

    // Declared before the form so that the fixed metrics are in force while the form is built and
    // still there when it is destroyed.
    test_support::FixedFontMetrics m_fixed;
    TForm m_form{nullptr, 0};
    TBitmap m_picture;
};

}

// The frame is two rectangles one pixel apart: red from (0, 4) to (98, 58) and blue from (1, 5) to
// (99, 59). Red is therefore the outer line at the top and left, and the inner one at the right
// and bottom.
TEST_F(GroupBoxTest, FrameIsEtchedInTheTwoColours)
{
    auto* box = new KV_GroupBox(&m_form);
    box->SetParent(&m_form);
    box->SetBounds(0, 0, 100, 60);
    box->SetColor(clWhite);
    box->SetParentColor(false);
    box->setColors(0, clRed);
    box->setColors(1, clBlue);
    // The third colour appears at none of the checked pixels, so a frame drawn with the wrong
    // index would fail.
    box->setColors(2, clLime);
    EXPECT_EQ(box->ColorBorderLo(), clRed);
    EXPECT_EQ(box->ColorBorderHi(), clBlue);
    // The caption's height is 10, so the frame's top lies at 10 / 2 - 1.
    paint(*box, 0, 0);
    EXPECT_EQ(at(50, 3), clWhite);
    EXPECT_EQ(at(50, 4), clRed);
    EXPECT_EQ(at(50, 5), clBlue);
    EXPECT_EQ(at(0, 30), clRed);
    EXPECT_EQ(at(1, 30), clBlue);
    EXPECT_EQ(at(99, 30), clBlue);
    EXPECT_EQ(at(98, 30), clRed);
    EXPECT_EQ(at(50, 59), clBlue);
    EXPECT_EQ(at(50, 58), clRed);
    EXPECT_EQ(at(50, 30), clWhite);
}

TEST_F(GroupBoxTest, CaptionInterruptsTheFrameAndIsClippedBeforeTheRightEdge)
{
    auto* box = new KV_GroupBox(&m_form);
    box->SetParent(&m_form);
    box->SetBounds(0, 0, 60, 40);
    box->SetColor(clWhite);
    box->SetParentColor(false);
    box->setColors(0, clRed);
    box->setColors(1, clBlue);
    box->SetCaption(u"A caption far wider than the box");
    std::vector<win::TextCall> calls;
    // The observer holds a reference to the local vector, so it has to be removed before the test
    // returns.
    win::set_text_call_observer([&](const win::TextCall& call) { calls.push_back(call); });
    paint(*box, 0, 0);
    win::set_text_call_observer(nullptr);
    // Stops the test here when no text was drawn, because the next checks index the first call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rect.left, 8);
    // The text rectangle keeps 8 pixels free on both sides: 60 - 8 = 52.
    EXPECT_EQ(calls[0].rect.right, 52);
    EXPECT_EQ(calls[0].rect.bottom, 10);
    // Checks two things at once: the single-line flag is set and the no-clip flag is not, so the
    // long caption is cut at the rectangle.
    EXPECT_EQ(calls[0].format & (DT_SINGLELINE | DT_NOCLIP), DT_SINGLELINE);
    // Looks for a pixel in the caption's rectangle that is neither background nor frame colour,
    // which can only come from the text.
    bool inked = false;
    for (int x = 8; x < 52; ++x)
        for (int y = 0; y < 10; ++y)
            inked = inked || (at(x, y) != clWhite && at(x, y) != clRed && at(x, y) != clBlue);
    EXPECT_TRUE(inked);
    // Past width - 8 the frame's top line shows again, untouched by text.
    for (int x = 52; x < 58; ++x) {
        EXPECT_EQ(at(x, 4), clRed) << x;
        EXPECT_EQ(at(x, 5), clBlue) << x;
        // Rows above and below the frame's rows 4 and 5, where a caption running past its
        // rectangle would leave ink.
        for (int y : {0, 2, 7, 9})
            EXPECT_EQ(at(x, y), clWhite) << x << "," << y;
    }
}

TEST_F(GroupBoxTest, WithoutBorderOnlyTheBackgroundIsPainted)
{
    auto* box = new KV_GroupBox(&m_form);
    box->SetParent(&m_form);
    box->SetBounds(0, 0, 80, 40);
    box->SetColor(clYellow);
    box->SetParentColor(false);
    box->SetCaption(u"Caption");
    // Taken after the other setters, so their repaints do not count. The second
    // setShowBorder(false) changes nothing and must not ask for another repaint.
    int before = box->InvalidationCount();
    box->setShowBorder(false);
    box->setShowBorder(false);
    EXPECT_EQ(box->InvalidationCount(), before + 1);
    paint(*box, 0, 0);
    // ASSERT rather than EXPECT, so a wrong background reports its first pixel instead of up to
    // 3200 of them.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(at(x, y), clYellow) << x << "," << y;
}

TEST_F(GroupBoxTest, InvisibleItemTakesNoRowAndTheHeightFollowsTheList)
{
    KV_label_group* group = label_group({u"Id", u"Name", u"Mass"});
    group->SetAutoSize(true);
    // Hidden after automatic size is on, so the group has to shrink by itself when an item's
    // visibility changes.
    group->Labels()->getItem(1)->setVisible(false);
    ASSERT_EQ(group->lineHeight(), 14);
    // lh / 2 + 2 rows + 20.
    EXPECT_EQ(group->Height(), 7 + 2 * 14 + 20);
    EXPECT_EQ(group->Width(), 200);

    LabelItem* first = group->Labels()->getItem(0);
    LabelItem* hidden = group->Labels()->getItem(1);
    LabelItem* third = group->Labels()->getItem(2);
    EXPECT_FALSE(hidden->titleLabel()->Visible());
    EXPECT_FALSE(hidden->textLabel()->Visible());
    // The widest visible title, "Mass", is 4 bold characters + 2.
    EXPECT_EQ(group->Labels()->titleWidth(), 22);
    // The first row starts at lh / 2 + 8 = 15 and each visible row adds 14, so the third item
    // moves up to 29, the place the hidden one would have had.
    EXPECT_EQ(first->titleLabel()->BoundsRect(), TRect(12, 15, 12 + 22, 15 + 14));
    EXPECT_EQ(third->titleLabel()->BoundsRect(), TRect(12, 29, 12 + 22, 29 + 14));
    // The text column starts a 12-pixel gap after the title column: 12 + 22 + 12 = 46. The 36 is
    // the left margin, that gap and the right margin, so the label ends at 188.
    EXPECT_EQ(third->textLabel()->BoundsRect(), TRect(46, 29, 46 + 200 - 36 - 22, 29 + 14));

    EXPECT_EQ(first->titleLabel()->Caption(), u"Id");
    EXPECT_EQ(first->textLabel()->Caption(), u"value");
    // TColor keeps red in its lowest byte, so the titles are on red and the texts on blue.
    EXPECT_EQ(first->titleLabel()->Color(), TColor(0x0000FF));
    EXPECT_EQ(first->textLabel()->Color(), TColor(0xFF0000));
    EXPECT_TRUE(first->titleLabel()->Font()->Style().Contains(fsBold));
    EXPECT_FALSE(first->textLabel()->Font()->Style().Contains(fsBold));
    EXPECT_EQ(first->DisplayName(), u"Id");
    // Sized and coloured by the group alone, in the group's font.
    for (TLabel* label : {first->titleLabel(), first->textLabel()}) {
        EXPECT_FALSE(label->AutoSize());
        EXPECT_FALSE(label->Transparent());
        EXPECT_FALSE(label->ParentFont());
    }

    // Showing the item again gives it back its row: the third title goes to 15 + 2 * 14 = 43 and
    // the group grows by one line.
    hidden->setVisible(true);
    EXPECT_TRUE(hidden->titleLabel()->Visible());
    EXPECT_EQ(third->titleLabel()->Top(), 43);
    EXPECT_EQ(group->Height(), 7 + 3 * 14 + 20);
}

TEST_F(GroupBoxTest, HeightFollowsTheListOnlyWithAutoSize)
{
    KV_label_group* group = label_group({u"Id", u"Name"});
    // The list works out the height it needs, 55, even while the group keeps its own 150. Turning
    // automatic size on applies that value at once, without a change to the items.
    EXPECT_EQ(group->Labels()->totalHeight(), 7 + 2 * 14 + 20);
    EXPECT_EQ(group->Height(), 150);
    group->SetAutoSize(true);
    EXPECT_EQ(group->Height(), 7 + 2 * 14 + 20);
    EXPECT_EQ(group->Width(), 200);
}

TEST_F(GroupBoxTest, TitleColumnStopsAtMaxTitleWidth)
{
    KV_label_group* group = label_group({u"A title of twenty ch", u"Id"});
    // Twenty characters of 5 pixels + 2.
    EXPECT_EQ(group->Labels()->titleWidth(), 102);
    group->setMaxTitleWidth(50);
    LabelItem* item = group->Labels()->getItem(0);
    EXPECT_EQ(item->titleLabel()->Width(), 50);
    // The text column follows the limited width, not the measured one: 12 + 50 + 12 = 74.
    EXPECT_EQ(item->textLabel()->Left(), 74);
    EXPECT_EQ(item->textLabel()->Width(), 200 - 36 - 50);
    // The title is cut at the column's edge: the text label's blue starts right after the gap.
    group->SetColor(clWhite);
    group->SetParentColor(false);
    paint(*group, 0, 0);
    // Column 61 is the last one of the title label, 62 already belongs to the gap, and the text
    // label begins at 74. Row 27 lies inside the first item's row, which spans 15 to 28.
    EXPECT_EQ(at(12 + 49, 27), TColor(0x0000FF));
    EXPECT_EQ(at(12 + 50, 27), clWhite);
    EXPECT_EQ(at(74, 27), TColor(0xFF0000));
}

TEST_F(GroupBoxTest, NoVisibleItemLeavesAnEmptyTitleColumn)
{
    KV_label_group* group = label_group({u"Id"});
    group->Labels()->getItem(0)->setVisible(false);
    EXPECT_EQ(group->Labels()->titleWidth(), 0);
    EXPECT_EQ(group->Labels()->visibleItemCount(), 0);
    // The limit applies to an empty column too and is not raised to zero: the smaller of 0 and -5
    // is -5.
    group->setMaxTitleWidth(-5);
    EXPECT_EQ(group->Labels()->titleWidth(), -5);
}

TEST_F(GroupBoxTest, FontChangeRealignsTheRows)
{
    KV_label_group* group = label_group({u"Id", u"Name"});
    group->SetAutoSize(true);
    // Characters are now 10 wide and a row is 20 + 4 high, so "Name" needs 4 * 10 + 2 = 42 and the
    // second row starts at 12 + 8 + 24 = 44. The labels must take the new font as well, since they
    // do not follow their parent's.
    group->Font()->SetHeight(-20);
    EXPECT_EQ(group->lineHeight(), 24);
    LabelItem* second = group->Labels()->getItem(1);
    EXPECT_EQ(second->titleLabel()->BoundsRect(), TRect(12, 44, 12 + 42, 44 + 24));
    EXPECT_EQ(second->textLabel()->Font()->Height(), -20);
    EXPECT_EQ(group->Height(), 12 + 2 * 24 + 20);
}

TEST_F(GroupBoxTest, SetLabelsCopiesTheItems)
{
    KV_label_group* source = label_group({u"Id", u"Name"});
    source->Labels()->getItem(1)->setVisible(false);
    KV_label_group* copy = label_group({u"Old"});
    // Replaces the single item "Old" by copies of both source items, the hidden state included.
    copy->setLabels(source->Labels());
    ASSERT_EQ(copy->Labels()->Count(), 2);
    EXPECT_EQ(copy->Labels()->getItem(0)->Title(), u"Id");
    EXPECT_FALSE(copy->Labels()->getItem(1)->Visible());
    EXPECT_EQ(copy->Labels()->visibleItemCount(), 1);
    // The lists stay independent after the copy, and the new labels belong to the receiving group,
    // so they are shown there and not in the source.
    source->Labels()->getItem(0)->setTitle(u"Other");
    EXPECT_EQ(copy->Labels()->getItem(0)->Title(), u"Id");
    EXPECT_EQ(copy->Labels()->getItem(0)->titleLabel()->Parent(), copy);
}

// A wider or narrower group gives the text column what the title column and the margins leave.
TEST_F(GroupBoxTest, ResizingTheGroupResizesTheTextColumn)
{
    KV_label_group* group = label_group({u"Id", u"Name"});
    const int tw = group->Labels()->titleWidth();
    ASSERT_EQ(tw, 22);
    // The title column keeps its 22 pixels, so the text column takes the whole change: 202 at
    // width 260 and 62 at width 120.
    group->SetWidth(260);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TLabel* text = group->Labels()->getItem(i)->textLabel();
        EXPECT_EQ(text->Left(), tw + 24);
        EXPECT_EQ(text->Width(), 260 - 36 - tw);
    }
    group->SetWidth(120);
    EXPECT_EQ(group->Labels()->getItem(1)->textLabel()->Width(), 120 - 36 - tw);
}

// The title column is measured in the bold face the titles are shown in (real font metrics, where
// bold is wider).
TEST(LabelGroupTest, TheTitleColumnFitsTheBoldTitles)
{
    TForm form(nullptr, 0);
    form.SetBounds(0, 0, 300, 200);
    auto* group = new KV_label_group(&form);
    group->SetParent(&form);
    group->SetBounds(0, 0, 250, 150);
    group->Font()->SetName(u"Liberation Sans");
    group->Font()->SetHeight(-16);
    group->Labels()->Add()->setTitle(u"Load mass");
    // One pixel is enough, because the bitmap only supplies a canvas to measure on.
    TBitmap measure;
    measure.SetSize(1, 1);
    measure.Canvas()->Font()->Assign(*group->Font());
    const int plain = measure.Canvas()->TextWidth(u"Load mass");
    measure.Canvas()->Font()->SetStyle(TFontStyles{fsBold});
    const int bold = measure.Canvas()->TextWidth(u"Load mass");
    // Without this difference the last check could not tell a column measured in bold from one
    // measured in the plain face.
    ASSERT_GT(bold, plain);
    EXPECT_EQ(group->Labels()->titleWidth(), bold + 2);
}
