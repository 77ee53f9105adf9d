// The combo edit as a user works it: completion while typing, where its list opens, the keys and
// the mouse in the open list, and the wheel over a closed edit. An open two-column list under its
// edit lands in combo_edit_open.png.

#include "controls/DrawingHelpers.h"
#include "controls/KV_combo_edit.h"
#include "controls/KV_list_box.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"
#include "platform/win/SystemColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::WindowTest;

class ComboEditTest : public WindowTest {
protected:
    ComboEditTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 300, 200);
        m_combo = new KV_combo_edit(&m_form);
        m_combo->SetParent(&m_form);
        m_combo->SetBounds(10, 10, 100, 21);
        for (const char16_t* item : {u"Alfa", u"alfa beta", u"Beta", u"Betonowa", u"Gamma"})
            m_combo->List()->Items()->Add(item);
        m_other = new KV_multi_edit(&m_form);
        m_other->SetParent(&m_form);
        m_other->SetBounds(10, 100, 100, 21);
        m_form.Show();
        m_combo->SetFocus();
    }

    void press(WORD key)
    {
        user_input::key(key);
        process_messages();
    }
    void type(const UnicodeString& text)
    {
        user_input::type(text);
        process_messages();
    }
    UnicodeString selected() const { return m_combo->Text().SubString(m_combo->SelStart() + 1, m_combo->SelLength()); }

    test_support::FixedFontMetrics m_fixed;
    TForm m_form{nullptr};
    KV_combo_edit* m_combo{nullptr};
    KV_multi_edit* m_other{nullptr};
};

}

TEST_F(ComboEditTest, TypingCompletesToTheFirstItemThatBeginsWithTheText)
{
    struct Case {
        const char16_t* typed;
        WORD key;  // pressed after typing, 0 for none
        const char16_t* text;
        const char16_t* selected;
    };
    const Case cases[] = {
        {u"Be", 0, u"Beta", u"ta"},
        {u"Al", 0, u"Alfa", u"fa"},
        {u"Bet", 0, u"Beta", u"a"},
        {u"Beto", 0, u"Betonowa", u"nowa"},
        {u"be", 0, u"be", u""},
        {u"al", 0, u"alfa beta", u"fa beta"},
        {u"Bet", VK_BACK, u"Bet", u""},
        {u"Ga", VK_DELETE, u"Ga", u""},
        {u"Al", 0, u"Alfa", u"fa"},  // typed after Delete: completed again
        {u"x", 0, u"x", u""},
    };
    int changes = 0;
    m_combo->OnChange = [&](TObject*) { ++changes; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        m_combo->SelectAll();
        type(c.typed);
        if (c.key != 0)
            press(c.key);
        EXPECT_EQ(m_combo->Text(), UnicodeString(c.text));
        EXPECT_EQ(selected(), UnicodeString(c.selected));
    }
    EXPECT_GT(changes, 0);

    m_combo->SelectAll();
    press(VK_BACK);
    EXPECT_EQ(m_combo->Text(), UnicodeString());
    EXPECT_EQ(m_combo->findItem(u""), -1);
    EXPECT_FALSE(m_combo->SelectItem(u""));

    // A completion uses up the typed key: a text the program sets next is not completed.
    type(u"Ga");
    EXPECT_EQ(m_combo->Text(), UnicodeString(u"Gamma"));
    m_combo->setText(u"Be");
    EXPECT_EQ(m_combo->Text(), UnicodeString(u"Be"));

    m_combo->SetAutoComplete(false);
    m_combo->SelectAll();
    type(u"Ga");
    EXPECT_EQ(m_combo->Text(), UnicodeString(u"Ga"));
}

TEST_F(ComboEditTest, TheListOpensBelowTheEditOrAboveItNearTheDesktopsBottom)
{
    m_combo->set_color(3, TColor(0xE0FFE0));  // the focused edit's background
    m_combo->setDroppedDown(true);
    EXPECT_EQ(m_combo->List()->Color(), TColor(0xE0FFE0));
    KV_drop_down_window* window = m_combo->DropDownWindow();
    ASSERT_TRUE(m_combo->DroppedDown());
    EXPECT_TRUE(window->Visible());
    EXPECT_NE(GetWindowLongW(window->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // A pop-up of its own without a border, not a child clipped by the edit.
    const LONG style = GetWindowLongW(window->Handle(), GWL_STYLE);
    EXPECT_NE(style & LONG(WS_POPUP), 0);
    EXPECT_EQ(style & LONG(WS_CHILD | WS_BORDER), 0);
    // 250 wide at least, and one more pixel; five rows of an 11-pixel line and 6 pixels, and 3.
    TPoint anchor = m_combo->ClientToScreen(TPoint{-1, m_combo->Height() - 1});
    EXPECT_EQ(window->BoundsRect(), TRect(anchor.X, anchor.Y, anchor.X + 251, anchor.Y + 5 * 17 + 3));
    EXPECT_EQ(m_combo->List()->Parent(), window);
    EXPECT_EQ(m_combo->List()->Align(), alClient);
    m_combo->setDroppedDown(false);
    EXPECT_FALSE(window->Visible());

    m_form.SetTop(Screen->DesktopHeight() - 40);
    m_combo->SetWidth(300);
    m_combo->setDroppedDown(true);
    anchor = m_combo->ClientToScreen(TPoint{-1, m_combo->Height() - 1});
    EXPECT_EQ(window->Top(), anchor.Y - 5 * 17 - 3 - m_combo->Height());
    EXPECT_EQ(window->Width(), 301);
    m_combo->setDroppedDown(false);

    m_combo->set_show_button(false);
    m_combo->setDroppedDown(true);
    EXPECT_FALSE(m_combo->DroppedDown());
}

TEST_F(ComboEditTest, KeysWhileOpenCopyTheItemAndEnterChoosesIt)
{
    std::vector<std::string> events;
    m_combo->OnDropDown = [&](TObject*) { events.push_back("down"); };
    m_combo->OnDropUp = [&](TObject*) { events.push_back("up"); };
    m_combo->setText(u"Beta");
    press(VK_F4);
    ASSERT_TRUE(m_combo->DroppedDown());
    EXPECT_EQ(m_combo->List()->ItemIndex(), 2);  // the item the text begins
    press(VK_DOWN);
    EXPECT_EQ(m_combo->List()->ItemIndex(), 3);
    EXPECT_EQ(m_combo->Text(), UnicodeString(u"Betonowa"));
    press(VK_HOME);
    EXPECT_EQ(m_combo->Text(), UnicodeString(u"Alfa"));
    // A key that is not the list's goes on to the edit; only Enter closes the list.
    press(VK_LEFT);
    EXPECT_TRUE(m_combo->DroppedDown());
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    press(VK_RETURN);
    EXPECT_FALSE(m_combo->DroppedDown());
    EXPECT_TRUE(m_combo->Focused());
    EXPECT_EQ(m_combo->Text(), UnicodeString(u"Alfa"));
    // The chosen item left no completion behind: characters that match no item follow one another.
    press(VK_END);
    type(u"xy");
    EXPECT_EQ(m_combo->Text(), UnicodeString(u"Alfaxy"));
    EXPECT_EQ(m_combo->SelStart(), 6);
    // Typing after the choice completes again.
    m_combo->SelectAll();
    type(u"Ga");
    EXPECT_EQ(m_combo->Text(), UnicodeString(u"Gamma"));
    press(VK_F4);
    press(VK_F4);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "down", "up"}));

    // The list's window never takes the activation: the edit is told and keeps the focus.
    press(VK_F4);
    m_other->SetFocus();
    EXPECT_FALSE(m_combo->DroppedDown());
    SendMessageW(m_combo->DropDownWindow()->Handle(), WM_ACTIVATE, WA_CLICKACTIVE, 0);
    process_messages();
    EXPECT_TRUE(m_combo->Focused());
    // Its deactivation is swallowed: the edit does not take the focus back.
    m_other->SetFocus();
    SendMessageW(m_combo->DropDownWindow()->Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
    process_messages();
    EXPECT_TRUE(m_other->Focused());
}

TEST_F(ComboEditTest, HoverSelectsAndAClickChoosesAnItemOfTheList)
{
    int entries = 0, exits = 0;
    m_combo->OnEnter = [&](TObject*) { ++entries; };
    m_combo->OnExit = [&](TObject*, bool&) { ++exits; };
    m_combo->setDroppedDown(true);
    KV_list_box* list = m_combo->List();
    TRect third = list->ItemRect(2);
    user_input::move_to(*list, TPoint{20, third.Top + 3});
    process_messages();
    EXPECT_EQ(list->ItemIndex(), 2);
    user_input::move_to(*list, TPoint{20, list->ItemRect(0).Top + 3});
    process_messages();
    EXPECT_EQ(list->ItemIndex(), 0);
    TRect fifth = list->ItemRect(4);
    user_input::move_to(*list, TPoint{20, fifth.Top + 3});
    user_input::press();
    process_messages();
    user_input::release();
    process_messages();
    EXPECT_FALSE(m_combo->DroppedDown());
    EXPECT_EQ(m_combo->Text(), UnicodeString(u"Gamma"));
    EXPECT_TRUE(m_combo->Focused());
    // The focus the list takes for the click is no exit from the edit: it is not entered again,
    // and Escape still brings back the text it was entered with.
    EXPECT_EQ(entries, 0);
    EXPECT_EQ(exits, 0);
    press(VK_ESCAPE);
    EXPECT_EQ(m_combo->Text(), UnicodeString());
}

TEST_F(ComboEditTest, TheWheelOverAClosedEditScrollsTheHiddenList)
{
    bool reached = false;
    // The list's window is made hidden and stays so.
    EXPECT_FALSE(m_combo->DropDownWindow()->Visible());
    m_combo->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { reached = true; };
    user_input::move_to(*m_combo, TPoint{5, 5});
    user_input::wheel(-WHEEL_DELTA);
    user_input::wheel(-WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(m_combo->List()->TopIndex(), 2);
    user_input::wheel(WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(m_combo->List()->TopIndex(), 1);
    // The first line is the top: the wheel goes there and no further.
    user_input::wheel(WHEEL_DELTA);
    user_input::wheel(WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(m_combo->List()->TopIndex(), 0);
    EXPECT_FALSE(reached);
    EXPECT_FALSE(m_combo->DroppedDown());
    EXPECT_FALSE(m_combo->DropDownWindow()->Visible());
}

TEST_F(ComboEditTest, PictureOfAnOpenTwoColumnList)
{
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"Belka B1", "12,5 m"}, {"Belka B2", "8,0 m"}, {"Slup S1", "4,2 m"}, {"Plyta P1", "6,0 m"}, {"Wieniec W1", "22,1 m"}};
    KV_list_box* list = m_combo->List();
    list->set_virtual(true);
    list->set_count(static_cast<int>(rows.size()));
    list->SetColCount(2);
    list->SetColWidths(1, 70);
    list->OnGetData = [&](TWinControl*, int row, int column, AnsiString& text, TColor* colour) {
        text = AnsiString(column == 0 ? rows[static_cast<size_t>(row)].first : rows[static_cast<size_t>(row)].second);
        if (colour != nullptr && row == 3)
            *colour = TColor(0x00D0F0FF);
    };
    m_form.SetColor(clBtnFace);
    m_combo->setText(u"Belka B2");
    m_combo->setDroppedDown(true);
    KV_drop_down_window* window = m_combo->DropDownWindow();
    EXPECT_EQ(list->ItemIndex(), 1);

    TBitmap picture;
    picture.SetSize(300, 200);
    m_form.PaintTo(picture.Canvas(), 0, 0);
    window->PaintTo(picture.Canvas(), window->Left(), window->Top());
    ASSERT_TRUE(picture.save_png(std::string(BRENSO_PICTURE_DIR) + "/combo_edit_open.png"));

    // Each item is a top-to-bottom gradient 20 percent around its colour: the highlight for the
    // chosen item, the row's own colour where the owner gives one, else the edit's colour.
    TBitmap items;
    items.SetSize(list->Width(), list->Height());
    list->PaintTo(items.Canvas(), 0, 0);
    const int border = (list->Width() - list->ClientWidth()) / 2;
    auto at = [&](int index, int x, int y) {
        TRect r = list->ItemRect(index);
        return items.Canvas()->Pixels(border + r.Left + x, border + r.Top + y);
    };
    auto gradient = [&](int index, TColor base, int x, int y) {
        TRect r = list->ItemRect(index);
        TBitmap b;
        b.SetSize(r.Width(), r.Height());
        TColor rgb(ColorToRGB(base));
        DrawGradient(b.Canvas()->Handle(), TRect(0, 0, r.Width(), r.Height()), OffsetColorPrct(rgb, -20),
                     OffsetColorPrct(rgb, 20));
        return b.Canvas()->Pixels(x, y);
    };
    for (int y : {1, 4}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(at(0, 1, y), gradient(0, m_combo->Color(), 1, y));
        EXPECT_EQ(at(1, 1, y), gradient(1, clHighlight, 1, y));
        EXPECT_EQ(at(3, 1, y), gradient(3, TColor(0x00D0F0FF), 1, y));
    }
    EXPECT_NE(at(0, 1, 1), at(1, 1, 1));
    // A dotted separator along the bottom of every item but the chosen one, and a dotted line
    // before the second column, 70 pixels from the right.
    auto dots = [&](int index, bool along) {
        TRect r = list->ItemRect(index);
        int found = 0;
        for (int i = 0; i < (along ? r.Width() : r.Height() - 6); ++i) {
            TColor c = along ? at(index, i, r.Height() - 1) : at(index, r.Width() - 70, 3 + i);
            if (c == TColor(ColorToRGB(clBtnFace)))
                ++found;
        }
        return found;
    };
    EXPECT_GT(dots(0, true), 10);
    EXPECT_EQ(dots(1, true), 0);
    EXPECT_GT(dots(0, false), 2);
    EXPECT_GT(dots(1, false), 2);
}

// Columns 1 and up are laid out from the right, each as wide as its column and its text 3 pixels
// right of its dotted line; the first column takes what is left, ending 3 pixels before the line.
TEST_F(ComboEditTest, ItemColumnsAreLaidOutFromTheRight)
{
    KV_list_box* list = m_combo->List();
    list->set_virtual(true);
    list->set_count(2);
    list->SetColCount(3);
    list->SetColWidths(1, 40);
    list->SetColWidths(2, 70);
    list->OnGetData = [](TWinControl*, int row, int column, AnsiString& text, TColor*) {
        text = AnsiString(std::string(1, char('a' + column)) + std::to_string(row));
    };
    m_combo->setDroppedDown(true);
    struct Drawn {
        std::u16string text;
        RECT rect;
        UINT format;
    };
    std::vector<Drawn> drawn;
    win::set_text_call_observer([&](const win::TextCall& call) {
        if ((call.format & DT_CALCRECT) == 0)  // measuring is no drawing
            drawn.push_back({call.text, call.rect, call.format});
    });
    TBitmap items;
    items.SetSize(list->Width(), list->Height());
    list->PaintTo(items.Canvas(), 0, 0);
    win::set_text_call_observer(nullptr);

    ASSERT_EQ(drawn.size(), 6u);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        TRect r = list->ItemRect(row);
        const int second = r.Right - 70;  // the line before column 2
        const int first = second - 3 - 40;  // the line before column 1
        const Drawn* calls = &drawn[static_cast<size_t>(row) * 3];
        EXPECT_EQ(calls[0].text, u"c" + std::u16string(1, char16_t(u'0' + row)));
        EXPECT_EQ(calls[0].rect.left, second + 3);
        EXPECT_EQ(calls[0].rect.right, r.Right);
        EXPECT_EQ(calls[1].text, u"b" + std::u16string(1, char16_t(u'0' + row)));
        EXPECT_EQ(calls[1].rect.left, first + 3);
        EXPECT_EQ(calls[1].rect.right, second - 3);
        EXPECT_EQ(calls[2].text, u"a" + std::u16string(1, char16_t(u'0' + row)));
        EXPECT_EQ(calls[2].rect.left, r.Left + 3);
        EXPECT_EQ(calls[2].rect.right, first - 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(calls[i].rect.top, r.Top + 3);
            EXPECT_EQ(calls[i].rect.bottom, r.Bottom - 3);
            // Virtual rows are drawn on one line, cut with an ellipsis.
            EXPECT_EQ(calls[i].format & (DT_SINGLELINE | DT_END_ELLIPSIS | DT_WORDBREAK), UINT(DT_SINGLELINE | DT_END_ELLIPSIS));
        }
    }
}

// The prefix search: the first item in list order that begins with the text, with case, and is at
// least as long; SelectItem makes it the list's selection and says whether there was one.
TEST_F(ComboEditTest, PrefixSearchFindsTheFirstItemThatBeginsWithTheText)
{
    struct Case {
        const char16_t* text;
        int index;
    };
    const Case cases[] = {
        {u"A", 0},         {u"Alfa", 0},  {u"al", 1},    {u"alfa beta", 1}, {u"B", 2},
        {u"Beto", 3},      {u"Gamma", 4}, {u"Gammas", -1}, {u"alfa betas", -1}, {u"ALFA", -1},
        {u"lfa", -1},      {u"", -1},
    };
    KV_list_box* list = m_combo->List();
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(m_combo->findItem(c.text), c.index);
        list->SetItemIndex(2);
        EXPECT_EQ(m_combo->SelectItem(c.text), c.index >= 0);
        EXPECT_EQ(list->ItemIndex(), c.index >= 0 ? c.index : 2);
    }
}

// An item is as high as its first-column text word-wrapped in the edit's width less 6 and the
// further columns, and 6 more. The dotted line before a column runs from one pixel below the
// item's top to two pixels above its bottom, so it never touches the next item.
TEST_F(ComboEditTest, AWrappedItemGrowsAndItsColumnLineStaysInsideIt)
{
    KV_list_box* list = m_combo->List();
    list->SetColCount(2);
    list->SetColWidths(1, 60);  // leaves 100 - 6 - 60 = 34 pixels, five characters
    m_combo->setText(u"alfa beta");
    m_combo->setDroppedDown(true);
    ASSERT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->ItemRect(0).Height(), 11 + 6);
    EXPECT_EQ(list->ItemRect(1).Height(), 2 * 11 + 6);
    EXPECT_EQ(m_combo->DropDownWindow()->Height(), 4 * 17 + 28 + 3);

    TBitmap items;
    items.SetSize(list->Width(), list->Height());
    list->PaintTo(items.Canvas(), 0, 0);
    const int border = (list->Width() - list->ClientWidth()) / 2;
    const TRect r = list->ItemRect(1);  // the chosen item: no separator along its bottom
    const int x = border + r.Right - 60;
    auto dotted = [&](int y) { return items.Canvas()->Pixels(x, border + r.Top + y) == TColor(ColorToRGB(clBtnFace)); };
    EXPECT_FALSE(dotted(0));
    EXPECT_TRUE(dotted(1));
    EXPECT_TRUE(dotted(r.Height() - 3));
    EXPECT_FALSE(dotted(r.Height() - 1));
}
