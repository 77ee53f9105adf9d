// The report-view list: column widths, where a point lies, selection by mouse and keys, inserting,
// deleting and sorting items, and items drawn by their owner.

#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TListView.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"

#include <string>
#include <vector>

using test_support::WindowTest;

namespace {

// Drives a shown list in a borderless form and compares what it reports with pixel sums built from
// its parts. The constructor fills a report view with gamma, Alpha and beta as rows 0 to 2, their
// text in sub-item 0, which is column 1; column 0 carries the state image. Tests turn a row number
// into a point with row_point, hand it to press_at for mouse input, and read the outcome from
// indexes, events or a painted bitmap, while names gives the row order after a sort. The icon view
// tests clear these rows and build their own items.
class ListViewTest : public WindowTest {
protected:
    ListViewTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 300, 300);
        m_form.Show();
        // No picture is ever added to this list. Its 13 x 13 size alone decides how wide the state
        // image is in the hit tests.
        m_images.SetWidth(13);
        m_images.SetHeight(13);
        m_list = new TListView(&m_form);
        m_list->SetParent(&m_form);
        m_list->SetBounds(10, 10, 200, 200);
        m_list->SetViewStyle(vsReport);
        m_list->SetStateImages(&m_images);
        TListColumn* check = m_list->Columns()->Add();
        check->SetWidth(25);
        // Minimum and maximum are both 25, which pins the column, so the second column's width can
        // be worked out exactly.
        check->SetMinWidth(25);
        check->SetMaxWidth(25);
        TListColumn* name = m_list->Columns()->Add();
        name->SetAutoSize(true);
        name->SetCaption(u"Name");
        for (const char16_t* text : {u"gamma", u"Alpha", u"beta"}) {
            TListItem* item = m_list->Items()->Add();
            item->SubItems()->Add(text);
            // Gives the row a state image, without which the hit test would have no htOnStateIcon
            // to report.
            item->SetStateIndex(1);
        }
    }

    // The middle of row `index` at x.
    TPoint row_point(int index, int x) const
    {
        // The 1 is the top border pixel. With a header of 20 and rows of 18, row 1 gives 20 + 1 +
        // 18 + 9 = 48.
        return {x, m_list->HeaderHeight() + 1 + index * m_list->RowHeight() + m_list->RowHeight() / 2};
    }

    // Moves the pointer over the list, presses, and then runs the message loop, since the list
    // handles the input there. Read the list's state only after this returns.
    void press_at(TPoint point, bool release = true)
    {
        user_input::move_to(*m_list, point);
        user_input::press();
        if (release)
            user_input::release();
        process_messages();
    }

    // Reads sub-item 0 of every item in index order, so each item needs at least one sub-item when
    // this is called.
    std::vector<UnicodeString> names() const
    {
        std::vector<UnicodeString> result;
        for (int i = 0; i < m_list->Items()->Count(); ++i)
            result.push_back(m_list->Items()->Item(i)->SubItems()->Strings(0));
        return result;
    }

    // Declared before the form, so the fixed metrics are in place before any window exists and
    // outlast them all. m_images goes before m_form does, so the list loses its state images while
    // it is still alive.
    test_support::FixedFontMetrics m_metrics;
    TForm m_form{nullptr, 0};
    TImageList m_images{nullptr};
    TListView* m_list{nullptr};
};

}

TEST_F(ListViewTest, AutomaticColumnTakesWhatTheFixedOnesLeave)
{
    TListColumn* check = m_list->Columns()->Items(0);
    TListColumn* name = m_list->Columns()->Items(1);
    check->SetWidth(60);
    EXPECT_EQ(check->Width(), 25);  // held by its maximum
    // 200 less the two border pixels less column 0.
    EXPECT_EQ(name->Width(), 200 - 2 - 25);
    // The automatic column follows a resize at once, with no messages run in between: 300 - 2 - 25
    // = 273.
    m_list->SetWidth(300);
    EXPECT_EQ(name->Width(), 300 - 2 - 25);
    // A minimum outranks the space left over, so the column becomes wider than the list itself.
    name->SetMinWidth(400);
    EXPECT_EQ(name->Width(), 400);
    EXPECT_THROW(m_list->Columns()->Items(2), EListError);
}

TEST_F(ListViewTest, HitTestTellsTheStateImageFromTheRestOfTheRow)
{
    // The border pixel plus an indent of 4. The image then covers x from 5 to 17, so 4 is still
    // indent and 18 is already label.
    const int state_left = 1 + 4;
    struct Case {
        const char* what;
        TPoint point;
        bool row_select;
        THitTests expected;
        int item;
    };
    // Three rows fill the list, so this is two pixels into the empty space under row 2.
    const int below = m_list->HeaderHeight() + 1 + 3 * m_list->RowHeight() + 2;
    const Case cases[] = {
        {"state image, first pixel", row_point(1, state_left), false, {htOnItem, htOnStateIcon}, 1},
        {"state image, last pixel", row_point(1, state_left + 12), false, {htOnItem, htOnStateIcon}, 1},
        {"just before the state image", row_point(1, state_left - 1), false, {htOnIndent}, -1},
        {"after the state image", row_point(1, state_left + 13), false, {htOnItem, htOnLabel}, 1},
        {"second column", row_point(2, 100), false, {htOnRight}, -1},
        {"second column, whole row", row_point(2, 100), true, {htOnItem}, 2},
        {"below the items", {100, below}, true, {htNowhere}, -1},
        {"on the header", {100, 3}, true, {htNowhere}, -1},
        {"left of the list", {-1, 40}, true, {htToLeft}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, because the same point in the second column is htOnRight with no
        // item when this is off, and htOnItem when it is on.
        m_list->SetRowSelect(c.row_select);
        EXPECT_EQ(m_list->GetHitTestInfoAt(c.point.X, c.point.Y), c.expected);
        TListItem* item = m_list->GetItemAt(c.point.X, c.point.Y);
        // -1 stands for no item, which lets one table column cover hits and misses.
        EXPECT_EQ(item != nullptr ? item->Index() : -1, c.item);
    }
}

TEST_F(ListViewTest, MouseAndKeysMoveTheSelectionAndReportIt)
{
    m_list->SetRowSelect(true);
    std::vector<std::string> events;
    // Writes each change as the item's index and a sign, so "1-" means that row 1 lost the
    // selection.
    m_list->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        events.push_back(std::to_string(item->Index()) + (selected ? "+" : "-"));
    };
    std::vector<std::string> mouse;
    m_list->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        mouse.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    m_list->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { mouse.push_back("up"); };

    press_at(row_point(1, 100));
    EXPECT_EQ(m_list->ItemIndex(), 1);
    EXPECT_TRUE(m_list->Focused());
    EXPECT_TRUE(m_list->Items()->Item(1)->Selected());
    // Keys go to the focused control. The press above gave the list the focus, so this reaches it.
    user_input::key(VK_DOWN);
    process_messages();
    EXPECT_EQ(m_list->Selected(), m_list->Items()->Item(2));
    // There is no row 3, so this press must add no event.
    user_input::key(VK_DOWN);  // already the last
    user_input::key(VK_HOME);
    process_messages();
    EXPECT_EQ(m_list->ItemIndex(), 0);
    // A press below the items takes the selection away.
    press_at({100, m_list->HeaderHeight() + 1 + 3 * m_list->RowHeight() + 5});
    EXPECT_EQ(m_list->ItemIndex(), -1);

    // Moving the selection reports the loss before the gain. The press gives 1+, Down gives 1- and
    // 2+, the second Down nothing, Home 2- and 0+, and the press below the items 0-.
    EXPECT_EQ(events, (std::vector<std::string>{"1+", "1-", "2+", "2-", "0+", "0-"}));
    const TPoint first = row_point(1, 100);
    // Two presses, each with its down and up; the keys add nothing here. It stops the test on a
    // mismatch because the lines below index into the vector.
    ASSERT_EQ(mouse.size(), 4u);
    EXPECT_EQ(mouse[0], "down " + std::to_string(first.X) + "," + std::to_string(first.Y));
    EXPECT_EQ(mouse[1], "up");
}

// Down from the last row in view brings the row below it into view, whole, at the bottom: the list
// scrolls by one row, not to put the new row at the top nor by a page.
TEST_F(ListViewTest, MovingTheSelectionBelowTheLastRowInViewScrollsItIn)
{
    for (int i = 0; i < 30; ++i)
        m_list->Items()->Add()->SubItems()->Add(IntToStr(i));
    // The rows that fit whole under the header inside the frame.
    const int rows = (m_list->ClientHeight() - 2 - m_list->HeaderHeight()) / m_list->RowHeight();
    ASSERT_GT(rows, 2);
    m_list->SetFocus();
    // Selects a row already in view, so the list must not scroll yet; the next check makes sure of
    // that before the key is sent.
    m_list->SetItemIndex(rows - 1);
    ASSERT_EQ(m_list->TopItem()->Index(), 0);
    user_input::key(VK_DOWN);
    process_messages();
    EXPECT_EQ(m_list->ItemIndex(), rows);
    EXPECT_EQ(m_list->TopItem()->Index(), 1);
    const TRect shown = m_list->Items()->Item(rows)->DisplayRect(drBounds);
    EXPECT_GE(shown.Top, 1 + m_list->HeaderHeight());
    // Bottom is exclusive, so it may equal the row of the lower border pixel but not pass it.
    EXPECT_LE(shown.Bottom, m_list->ClientHeight() - 1);
}

TEST_F(ListViewTest, InsertingDeletingAndSortingKeepIndexesAndSelection)
{
    TListItems* items = m_list->Items();
    int marker = 7;
    items->Item(2)->SetData(&marker);
    // Selects Alpha at 1, while beta at 2 carries the marker. Inserting at 0 moves them to 2 and
    // 3.
    m_list->SetItemIndex(1);
    TListItem* inserted = items->Insert(0);
    inserted->SubItems()->Add(u"delta");
    EXPECT_EQ(inserted->Index(), 0);
    EXPECT_EQ(m_list->ItemIndex(), 2);  // the selection follows its item
    EXPECT_EQ(items->Item(3)->Data(), &marker);
    // An index past the end appends: with four items present, 99 becomes 4.
    EXPECT_EQ(items->Insert(99)->Index(), 4);
    // That item has no sub-item, and both comparisons and names() read Strings(0) of the rows they
    // meet, so it goes before sorting.
    items->Delete(4);

    // Sorted by the sub-item text, ignoring case; data and selection stay with their items.
    TListItem* selected = m_list->Selected();
    // The callback receives the items themselves as LPARAM values, hence the cast. Without
    // lowering the case, "Alpha" would come first anyway, but by its capital letter.
    m_list->CustomSort(
        [](LPARAM a, LPARAM b, LPARAM) {
            auto text = [](LPARAM item) { return AnsiLowerCase(reinterpret_cast<TListItem*>(item)->SubItems()->Strings(0)); };
            return text(a).str().compare(text(b).str());
        },
        0);
    EXPECT_EQ(names(), (std::vector<UnicodeString>{u"Alpha", u"beta", u"delta", u"gamma"}));
    EXPECT_EQ(m_list->Selected(), selected);
    EXPECT_EQ(m_list->ItemIndex(), 0);
    // beta went from 3 to 1 and took its data pointer along.
    EXPECT_EQ(items->Item(1)->Data(), &marker);
    for (int i = 0; i < items->Count(); ++i)
        EXPECT_EQ(items->Item(i)->Index(), i);

    // AlphaSort asks OnCompare: here the reverse order.
    m_list->OnCompare = [](TObject*, TListItem* a, TListItem* b, int, int& compare) {
        // Swapping a and b turns the order round. The result goes out through the reference,
        // negative when a belongs first.
        compare = b->SubItems()->Strings(0).str().compare(a->SubItems()->Strings(0).str());
    };
    m_list->AlphaSort();
    EXPECT_EQ(names(), (std::vector<UnicodeString>{u"gamma", u"delta", u"beta", u"Alpha"}));

    // Deleting the selected item leaves nothing selected.
    m_list->Selected()->Delete();
    EXPECT_EQ(m_list->ItemIndex(), -1);
    EXPECT_EQ(items->Count(), 3);
    // Three items remain, so 3 is one past the last index. Deleting is strict where Insert is
    // lenient.
    EXPECT_THROW(items->Delete(3), EListError);
    items->Clear();
    EXPECT_EQ(m_list->TopItem(), nullptr);
}

TEST_F(ListViewTest, OwnerChangesTheColoursOrDrawsTheItemItself)
{
    m_list->SetRowSelect(true);
    m_list->SetColor(clWhite);
    std::vector<int> asked;
    // Called for a row before it is drawn. Colours set on the canvas apply to the default drawing,
    // which is skipped when defaultDraw is set to false.
    m_list->OnCustomDrawItem = [&](TCustomListView* sender, TListItem* item, TCustomDrawState, bool& defaultDraw) {
        asked.push_back(item->Index());
        if (item->Index() == 0)
            sender->Canvas()->Brush()->SetColor(clYellow);
        if (item->Index() == 1)
            sender->Canvas()->Font()->SetColor(clRed);
        if (item->Index() == 2) {
            sender->Canvas()->Brush()->SetColor(clBlue);
            sender->Canvas()->FillRect(item->DisplayRect(drBounds));
            defaultDraw = false;
        }
    };
    TBitmap image;
    image.SetSize(200, 200);
    m_list->PaintTo(image.Canvas(), 0, 0);
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    TCanvas* c = image.Canvas();
    // x = 190 lies far to the right of the short text, so the pixel shows the row's background.
    EXPECT_EQ(c->Pixels(row_point(0, 190).X, row_point(0, 190).Y), clYellow);
    EXPECT_EQ(c->Pixels(row_point(2, 100).X, row_point(2, 100).Y), clBlue);
    // Row 1's text is red somewhere in its second column.
    bool red = false;
    const TRect row = m_list->Items()->Item(1)->DisplayRect(drBounds);
    // Column 1 starts at x = 26, after the border pixel and the 25 of column 0. The thresholds
    // accept softened glyph edges, while white fails on its green.
    for (int y = row.Top; y < row.Bottom; ++y)
        for (int x = 26; x < 100; ++x)
            red = red || (GetRValue(c->Pixels(x, y)) > 128 && GetGValue(c->Pixels(x, y)) < 64);
    EXPECT_TRUE(red);
}

TEST_F(ListViewTest, FreedImageListIsLetGo)
{
    auto* images = new TImageList(nullptr);
    m_list->SetSmallImages(images);
    delete images;
    // The list must drop its pointer when the image list is destroyed, or it would later draw from
    // freed memory. The state images are a separate reference and stay.
    EXPECT_EQ(m_list->SmallImages(), nullptr);
    EXPECT_EQ(m_list->StateImages(), &m_images);
}

TEST_F(ListViewTest, IconViewFlowsGroupedItemsAndPicksThemByMouseAndKeys)
{
    // 32 x 32 pictures in a list 200 px wide: 72 px cells, two to a row.
    TImageList large(nullptr);
    large.SetWidth(32);
    large.SetHeight(32);
    // Removes the three report rows so that the new items are numbered from 0.
    m_list->Items()->Clear();
    m_list->SetViewStyle(vsIcon);
    m_list->SetLargeImages(&large);
    m_list->SetGroupView(true);
    // In group view an item is shown only if its GroupID matches a group, so this group must exist
    // for the six items to appear.
    m_list->Groups()->Add()->SetGroupID(0);
    for (int i = 0; i < 6; ++i) {
        TListItem* item = m_list->Items()->Add();
        item->SetImageIndex(i);
        item->SetGroupID(0);
    }
    std::vector<std::pair<TListItem*, bool>> reported;
    m_list->OnSelectItem = [&](TObject*, TListItem* item, bool selected) { reported.emplace_back(item, selected); };

    EXPECT_EQ(m_list->HeaderHeight(), 0);
    const TRect first = m_list->Items()->Item(0)->DisplayRect(drBounds);
    const TRect fourth = m_list->Items()->Item(3)->DisplayRect(drBounds);
    // Three cells would need 216 px. Items 0 and 1 share the first row, 2 and 3 the second, so
    // item 3 starts where item 0 ends.
    EXPECT_EQ(fourth.Left, first.Right) << "two to a row";
    EXPECT_EQ(fourth.Top, first.Top + first.Height());

    const TRect icon = m_list->Items()->Item(3)->DisplayRect(drIcon);
    press_at(TPoint{(icon.Left + icon.Right) / 2, (icon.Top + icon.Bottom) / 2});
    EXPECT_EQ(m_list->ItemIndex(), 3);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], std::make_pair(m_list->Items()->Item(3), true));

    struct Step {
        WORD key;
        int index;
    };
    // The grid is 0 1 / 2 3 / 4 5 and the start is 3. Up and Down move by two, and Down in the
    // bottom row stays at 4.
    for (Step step : {Step{VK_LEFT, 2}, Step{VK_UP, 0}, Step{VK_DOWN, 2}, Step{VK_DOWN, 4}, Step{VK_DOWN, 4},
                      Step{VK_RIGHT, 5}, Step{VK_HOME, 0}}) {
        user_input::key(step.key);
        process_messages();
        EXPECT_EQ(m_list->ItemIndex(), step.index) << step.key;
    }
    // A press between the cells takes the selection away.
    press_at(TPoint{first.Left + 2, first.Bottom - 2});
    EXPECT_EQ(m_list->Selected(), nullptr);

    // An item of no group is left out in group view, and shown without it.
    m_list->Items()->Item(1)->SetGroupID(3);
    // There is no group 3, so item 1 gets an empty rectangle and item 2 moves up into the second
    // cell.
    EXPECT_EQ(m_list->Items()->Item(1)->DisplayRect(drBounds).Width(), 0);
    EXPECT_EQ(m_list->Items()->Item(2)->DisplayRect(drBounds).Left, first.Right);
    m_list->SetGroupView(false);
    EXPECT_EQ(m_list->Items()->Item(1)->DisplayRect(drBounds).Left, first.Right);
    // The image list is a local and dies before the fixture's list, so it is detached first.
    m_list->SetLargeImages(nullptr);
}

// Without a list of large pictures an icon takes the system's 32 x 32, framed 3 pixels wide.
TEST_F(ListViewTest, AnIconViewWithoutPicturesGivesItsIconsTheSystemSize)
{
    m_list->Items()->Clear();
    m_list->SetViewStyle(vsIcon);
    m_list->Items()->Add();
    const TRect icon = m_list->Items()->Item(0)->DisplayRect(drIcon);
    // 32 plus 3 on either side.
    EXPECT_EQ(icon.Width(), 38);
    EXPECT_EQ(icon.Height(), 38);
}

TEST_F(ListViewTest, IconViewScrollsToTheSelectedItem)
{
    TImageList large(nullptr);
    large.SetWidth(32);
    large.SetHeight(32);
    m_list->Items()->Clear();
    m_list->SetViewStyle(vsIcon);
    m_list->SetLargeImages(&large);
    // Even with bare 32 px pictures at most six fit across 200 px, so forty items need seven rows
    // or more, at least 224 px, and must scroll.
    for (int i = 0; i < 40; ++i)
        m_list->Items()->Add()->SetImageIndex(i);
    m_list->SetItemIndex(39);
    const TRect last = m_list->Items()->Item(39)->DisplayRect(drBounds);
    EXPECT_LE(last.Bottom, m_list->ClientHeight());
    EXPECT_GT(last.Top, 0);
    // Rectangles are relative to the visible area, so an item scrolled off the top has a negative
    // Top.
    EXPECT_LT(m_list->Items()->Item(0)->DisplayRect(drBounds).Top, 0);
    m_list->SetLargeImages(nullptr);
}

TEST_F(ListViewTest, MaskedPicturesLeaveTheMaskedPixelsOut)
{
    TBitmap picture;
    picture.SetSize(13, 13);
    picture.Canvas()->Brush()->SetColor(clRed);
    picture.Canvas()->FillRect(TRect(0, 0, 13, 13));
    TBitmap mask;
    mask.SetSize(13, 13);
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->FillRect(TRect(0, 0, 13, 13));
    // White in the mask leaves a pixel out and black keeps it.
    mask.Canvas()->SetPixels(0, 0, clWhite);
    TImageList list(nullptr);
    list.SetWidth(13);
    list.SetHeight(13);
    ASSERT_EQ(list.Add(&picture, &mask), 0);
    TBitmap target;
    target.SetSize(13, 13);
    list.Draw(target.Canvas(), 0, 0, 0);
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), clWhite) << "masked";
    // Without a mask the bottom-left colour is the transparent one, and this wholly red picture
    // would vanish.
    EXPECT_EQ(target.Canvas()->Pixels(12, 12), clRed) << "the bottom-left colour counts only without a mask";
}
