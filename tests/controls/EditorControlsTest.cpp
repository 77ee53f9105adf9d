// The library's edit controls, list box, date picker, combo and edit button as a user works them:
// keys go through the pump as messages.

#include "common/Localization.h"
#include "controls/EditorSupport.h"
#include "controls/KV_combo.h"
#include "controls/KV_date_picker.h"
#include "controls/KV_edit_button.h"
#include "controls/KV_line_edit.h"
#include "controls/KV_list_box.h"
#include "controls/KV_multi_edit.h"
#include "controls/Tdlg_message.h"
#include "platform/testing/TextCallRecorder.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TDateTime.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/CodePages.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Input.h"
#include "platform/win/SystemColors.h"
#include "platform/win/WindowPainting.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

using test_support::WindowTest;

namespace {

class EditorControlsTest : public WindowTest {
protected:
    EditorControlsTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 300, 300);
        m_form.Show();
    }
    ~EditorControlsTest() override { Application->OnMessage = nullptr; }

    template <typename Control>
    Control* add(int top, int height = 21)
    {
        auto* control = new Control(&m_form);
        control->SetParent(&m_form);
        control->SetBounds(10, top, 150, height);
        return control;
    }

    void press(WORD key, WORD modifier = 0)
    {
        user_input::key(key, modifier);
        process_messages();
    }

    void type(const UnicodeString& text)
    {
        user_input::type(text);
        process_messages();
    }

    TForm m_form{nullptr, 0};
};

}

TEST_F(EditorControlsTest, CharRangeDropsWhatItDoesNotHoldButKeepsControlKeys)
{
    auto* edit = add<KV_line_edit>(10);
    edit->SetCharRange(u"0123456789");
    edit->SetFocus();
    type(u"1a -2");
    EXPECT_EQ(edit->Text(), UnicodeString(u"12"));
    type(u"\b3");
    EXPECT_EQ(edit->Text(), UnicodeString(u"13"));
    edit->SetCharRange(u"");
    type(u"-x");
    EXPECT_EQ(edit->Text(), UnicodeString(u"13-x"));
}

TEST_F(EditorControlsTest, OverwriteTypingReplacesAtTheCaretAndAppendsAtTheEnd)
{
    struct Case {
        int selStart;
        int selLength;
        const char16_t* typed;
        const char16_t* result;
    };
    const Case cases[] = {
        {6, 0, u"gh", u"abcdefgh"},  // at the end: appended
        {1, 3, u"X", u"aXef"},       // over a selection: it goes
        {1, 0, u"XY", u"aXYdef"},    // in the middle: character by character
        {1, 0, u" ", u"a cdef"},     // a blank overwrites as well
    };
    // The line edit, the memo and the combo's edit part type alike.
    auto check = [&](auto* control, const char* name) {
        SCOPED_TRACE(name);
        control->set_insert_mode(false);
        control->SetFocus();
        process_messages();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.selStart);
            control->SetText(u"abcdef");
            control->SetSelStart(c.selStart);
            control->SetSelLength(c.selLength);
            if constexpr (!std::is_same_v<decltype(control), KV_combo*>) {
                control->SetModified(false);
            }
            type(c.typed);
            EXPECT_EQ(control->Text(), UnicodeString(c.result));
            if constexpr (!std::is_same_v<decltype(control), KV_combo*>) {
                EXPECT_TRUE(control->Modified());
            }
        }
    };
    check(add<KV_line_edit>(10), "line edit");
    check(add<KV_multi_edit>(40, 40), "multi edit");
    check(add<KV_combo>(90), "combo");
}

// A line break is never typed over: the key goes in before it, and the lines stay apart.
TEST_F(EditorControlsTest, OverwriteTypingBeforeALineBreakInserts)
{
    auto* memo = add<KV_multi_edit>(10, 40);
    memo->set_insert_mode(false);
    memo->SetFocus();
    process_messages();
    memo->SetText(u"ab\r\ncd");
    memo->SetSelStart(2);
    type(u"XY");
    EXPECT_EQ(memo->Text(), UnicodeString(u"abXY\r\ncd"));
    // After the break the characters give way again.
    memo->SetSelStart(6);
    type(u"Z");
    EXPECT_EQ(memo->Text(), UnicodeString(u"abXY\r\nZd"));
}

TEST_F(EditorControlsTest, EscapeRestoresTheEntryTextAndAbortedLastsUntilTheNextEntry)
{
    auto* edit = add<KV_line_edit>(10);
    auto* other = add<KV_line_edit>(40);
    edit->SetText(u"old");
    edit->SetFocus();
    type(u"new");  // AutoSelect: the typing replaces the old text
    EXPECT_EQ(edit->Text(), UnicodeString(u"new"));
    press(VK_ESCAPE);
    EXPECT_EQ(edit->Text(), UnicodeString(u"old"));
    EXPECT_EQ(edit->SelLength(), 3);
    EXPECT_TRUE(edit->Aborted());

    other->SetFocus();
    EXPECT_TRUE(edit->Aborted());
    EXPECT_FALSE(edit->Modified());
    edit->SetFocus();
    EXPECT_FALSE(edit->Aborted());
}

TEST_F(EditorControlsTest, EnterMovesToTheNextTabStopAndStaysWhenThereIsNone)
{
    auto* first = add<KV_line_edit>(10);
    auto* skipped = add<KV_line_edit>(40);
    auto* second = add<KV_line_edit>(70);
    skipped->SetEnabled(false);
    first->SetFocus();
    press(VK_RETURN);
    EXPECT_TRUE(second->Focused());
    press(VK_RETURN);
    EXPECT_TRUE(first->Focused());

    second->Hide();
    press(VK_RETURN);
    EXPECT_TRUE(first->Focused());
}

// A shown, enabled panel or group box can take the focus but is no tab stop: Enter passes over it
// to the edit it holds.
TEST_F(EditorControlsTest, EnterPassesOverAShownControlThatIsNoTabStop)
{
    for (bool groupBox : {false, true}) {
        SCOPED_TRACE(groupBox ? "group box" : "panel");
        auto* first = add<KV_line_edit>(10);
        TWinControl* holder = groupBox ? static_cast<TWinControl*>(add<TGroupBox>(40, 60)) : add<TPanel>(40, 60);
        auto* inner = new KV_line_edit(&m_form);
        inner->SetParent(holder);
        inner->SetBounds(5, 20, 100, 21);
        ASSERT_TRUE(holder->CanFocus());
        first->SetFocus();
        press(VK_RETURN);
        EXPECT_TRUE(inner->Focused());
        EXPECT_FALSE(holder->Focused());
        delete holder;
        delete first;
    }
}

TEST_F(EditorControlsTest, ARefusedExitKeepsTheFocusAndTheFirstEntryText)
{
    auto* edit = add<KV_line_edit>(10);
    auto* other = add<KV_line_edit>(40);
    bool allow = false;
    int asked = 0;
    edit->OnExit = [&](TObject*, bool& allowed) {
        ++asked;
        allowed = allow;
    };
    edit->SetText(u"first");
    edit->SetFocus();
    type(u"second");
    press(VK_TAB);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(m_form.ActiveControl(), edit);

    // The entry after a refused exit saved nothing: Escape still brings the first text back.
    press(VK_ESCAPE);
    EXPECT_EQ(edit->Text(), UnicodeString(u"first"));
    allow = true;
    press(VK_TAB);
    EXPECT_TRUE(other->Focused());
}

TEST_F(EditorControlsTest, InsertIsOfferedToTheApplicationsHook)
{
    std::vector<LPARAM> offered;
    auto* edit = add<KV_line_edit>(10);
    int reached = 0;  // Insert keys that the edit's own handling saw
    edit->OnKeyDown = [&](TObject*, WORD& k, TShiftState) { reached += k == VK_INSERT ? 1 : 0; };
    edit->SetFocus();
    WORD key = VK_INSERT;
    EXPECT_FALSE(check_replace_insert_mode(true, key, TShiftState()));  // no hook yet
    EXPECT_EQ(key, VK_INSERT);

    Application->OnMessage = [&](MSG& message, bool& handled) {
        if (message.message != WM_OFFER_INSERT_MODE)
            return;
        offered.push_back(message.lParam);
        handled = true;
    };
    press(VK_INSERT);
    edit->set_insert_mode(false);
    press(VK_INSERT);
    press(VK_INSERT, VK_SHIFT);
    EXPECT_EQ(offered, (std::vector<LPARAM>{0, 1}));

    TShiftState shift;
    shift << ssShift;
    EXPECT_FALSE(check_replace_insert_mode(true, key, shift));
    EXPECT_EQ(key, VK_INSERT);
    EXPECT_TRUE(check_replace_insert_mode(true, key, TShiftState()));
    EXPECT_EQ(key, 0);
    // Only the Insert with Shift got past the hook that took the others.
    EXPECT_EQ(reached, 1);

    // A hook that lets the key pass leaves it to the edit.
    Application->OnMessage = [&](MSG& message, bool&) {
        if (message.message == WM_OFFER_INSERT_MODE)
            offered.push_back(message.lParam);
    };
    key = VK_INSERT;
    EXPECT_FALSE(check_replace_insert_mode(true, key, TShiftState()));
    EXPECT_EQ(key, VK_INSERT);
    press(VK_INSERT);
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(offered.size(), 5u);  // the pressed key was offered first
}

TEST_F(EditorControlsTest, FlushReturnsReadsLineBreaksAsSpaces)
{
    struct Case {
        const char16_t* lines;
        const char16_t* flushed;
    };
    const Case cases[] = {
        {u"two\r\nwords", u"two words"},
        {u"a\r\nb\r\nc", u"a b c"},
        {u"end\r\n\r\n", u"end"},
        {u"tab\t \r\n", u"tab"},
        {u"\n\rmixed\n\nruns", u" mixed runs"},
    };
    auto* memo = add<KV_multi_edit>(10, 60);
    for (const Case& c : cases) {
        memo->set_flush_ret(false);
        memo->setText(c.lines);
        memo->set_flush_ret(true);  // converts what is there
        EXPECT_EQ(memo->getText(), UnicodeString(c.flushed));
        memo->setText(c.lines);
        EXPECT_EQ(memo->Lines()->Count(), 1);
    }
}

TEST_F(EditorControlsTest, F4ClicksTheButtonOnlyWhileItShows)
{
    auto* edit = add<KV_line_edit>(10);
    auto* memo = add<KV_multi_edit>(40, 60);
    int clicks = 0;
    edit->Button()->OnClick = [&](TObject*) { ++clicks; };
    memo->Button()->OnClick = [&](TObject*) { ++clicks; };
    for (TWinControl* control : {static_cast<TWinControl*>(edit), static_cast<TWinControl*>(memo)}) {
        control->SetFocus();
        press(VK_F4);
    }
    EXPECT_EQ(clicks, 0);

    edit->set_show_button(true);
    memo->set_show_button(true);
    EXPECT_EQ(edit->RightMargin(), 18);
    EXPECT_EQ(edit->Button()->BoundsRect(), TRect(150 - 18 - 1, 1, 150 - 1, 20));
    for (TWinControl* control : {static_cast<TWinControl*>(edit), static_cast<TWinControl*>(memo)}) {
        control->SetFocus();
        press(VK_F4);
    }
    EXPECT_EQ(clicks, 2);
}

TEST_F(EditorControlsTest, MultiEditTypesLineBreaksOrMovesOnByWantReturns)
{
    auto* memo = add<KV_multi_edit>(10, 60);
    auto* next = add<KV_line_edit>(80);
    memo->SetFocus();
    type(u"a");
    press(VK_RETURN);
    type(u"b");
    EXPECT_EQ(memo->getText(), UnicodeString(u"a\r\nb"));

    memo->SetWantReturns(false);
    press(VK_RETURN);
    EXPECT_TRUE(next->Focused());
    memo->SetFocus();
    type(u"c");
    press(VK_ESCAPE);
    EXPECT_EQ(memo->getText(), UnicodeString(u"a\r\nb"));
    EXPECT_EQ(memo->SelStart(), 0);
    EXPECT_EQ(memo->SelLength(), 4);
    EXPECT_TRUE(memo->Aborted());
}

// The typed Escape character puts the entry text back on its own, so the text comes back even when
// the application's key handler took the Escape key; only the key sets Aborted.
TEST_F(EditorControlsTest, MultiEditEscapeCharacterRestoresTheEntryTextWithoutTheKey)
{
    auto* memo = add<KV_multi_edit>(10, 60);
    memo->setText(u"old");
    memo->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
        if (key == VK_ESCAPE)
            key = 0;
    };
    memo->SetFocus();
    type(u"new");
    ASSERT_EQ(memo->getText(), UnicodeString(u"new"));
    press(VK_ESCAPE);
    EXPECT_EQ(memo->getText(), UnicodeString(u"old"));
    EXPECT_EQ(memo->SelStart(), 0);
    EXPECT_EQ(memo->SelLength(), 3);
    EXPECT_FALSE(memo->Aborted());
}

// Without AutoSelect, only an edit that serves a grid puts the caret after the text on entry; a
// multi edit on its own finds the caret where it left it.
TEST_F(EditorControlsTest, MultiEditOnItsOwnKeepsItsCaretOnEntry)
{
    auto* memo = add<KV_multi_edit>(10, 60);
    auto* other = add<KV_line_edit>(80);
    memo->SetAutoSelect(false);
    memo->setText(u"abc");
    memo->SetFocus();
    memo->SetSelStart(1);
    other->SetFocus();
    memo->SetFocus();
    EXPECT_EQ(memo->SelStart(), 1);
    type(u"x");
    EXPECT_EQ(memo->getText(), UnicodeString(u"axbc"));
}

TEST_F(EditorControlsTest, VirtualListBoxAsksOnlyForThePaintedRowsAndReportsTheTopRow)
{
    auto* list = add<KV_list_box>(10, 102);
    list->set_virtual(true);
    list->set_count(1000);
    list->SetColCount(2);
    EXPECT_EQ(list->get_col_widths(1), 50);
    EXPECT_EQ(list->get_col_widths(2), 0);
    // A width for the column just past the last is refused like any outside column.
    const int invalidated = list->InvalidationCount();
    list->SetColWidths(2, 70);
    list->SetColWidths(-1, 70);
    EXPECT_EQ(list->InvalidationCount(), invalidated);
    EXPECT_EQ(list->ColCount(), 2);
    EXPECT_EQ(list->get_col_widths(2), 0);
    list->SetColWidths(1, 70);
    EXPECT_GT(list->InvalidationCount(), invalidated);
    EXPECT_EQ(list->get_col_widths(1), 70);
    list->SetColCount(1);
    EXPECT_EQ(list->get_col_widths(1), 0);
    list->SetColCount(2);
    EXPECT_EQ(list->get_col_widths(1), 50);  // a new column starts at the default width
    list->SetColWidths(1, 70);
    EXPECT_EQ(list->Count(), 1000);
    std::vector<int> rows;
    list->OnGetData = [&](TWinControl*, int row, int column, AnsiString& text, TColor*) {
        if (column == 0)
            rows.push_back(row);
        text = AnsiString("row ") + AnsiString(std::to_string(row));
    };
    std::vector<std::pair<int, int>> tops;
    std::vector<LRESULT> nested;  // a text asked for while the top row is being reported
    list->OnTopIndexChanged = [&](TObject*, int from, int to) {
        tops.emplace_back(from, to);
        nested.push_back(list->Perform(LB_GETTEXTLEN, static_cast<WPARAM>(to)));
    };

    TBitmap bitmap;
    bitmap.SetSize(200, 120);
    list->PaintTo(bitmap.Canvas(), 0, 0);
    tops.clear();
    nested.clear();
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));  // the last one in part

    rows.clear();
    list->SetTopIndex(500);
    list->PaintTo(bitmap.Canvas(), 0, 0);
    EXPECT_EQ(rows.front(), 500);
    EXPECT_EQ(rows.size(), 7u);
    EXPECT_EQ(tops, (std::vector<std::pair<int, int>>{{0, 500}}));
    EXPECT_EQ(nested, std::vector<LRESULT>{LB_ERR});
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 500), 1);

    // Without OnGetData the rows stay empty.
    list->OnGetData = nullptr;
    list->PaintTo(bitmap.Canvas(), 0, 0);
    EXPECT_EQ(list->Perform(LB_GETTEXTLEN, 3), LB_ERR);
}

TEST_F(EditorControlsTest, VirtualListBoxDrawsItsColumnsSideBySideAndTheLastTakesTheRestOfTheRow)
{
    auto* list = add<KV_list_box>(10, 102);
    list->set_virtual(true);
    list->set_count(3);
    list->SetColCount(3);
    list->SetColWidths(0, 40);
    list->SetColWidths(1, 30);
    list->SetColWidths(2, 30);
    list->OnGetData = [](TWinControl*, int row, int column, AnsiString& text, TColor* colour) {
        text = AnsiString(("r" + std::to_string(row) + "c" + std::to_string(column)).c_str());
        if (row == 1 && colour != nullptr)
            *colour = clYellow;
    };
    test_support::TextCallRecorder recorder;
    TBitmap bitmap;
    bitmap.SetSize(200, 120);
    list->PaintTo(bitmap.Canvas(), 0, 0);
    auto cell = [&](const char16_t* text) {
        for (const win::TextCall& call : recorder.calls())
            if (call.text == text)
                return call.rect;
        ADD_FAILURE() << "no text drawn";
        return RECT{};
    };
    const RECT first = cell(u"r0c0");
    const RECT second = cell(u"r0c1");
    const RECT last = cell(u"r0c2");
    // Each column its width, two pixels apart; the last one runs to the row's end.
    const TRect row = list->ItemRect(0);
    EXPECT_EQ(first.left, row.Left + 2);
    EXPECT_EQ(first.right - first.left, 40);
    EXPECT_EQ(second.left, first.right + 2);
    EXPECT_EQ(second.right - second.left, 30);
    EXPECT_EQ(last.left, second.right + 2);
    EXPECT_EQ(last.right, row.Right);

    // A colour OnGetData gives fills its row; the other rows keep the list's colour.
    const RECT coloured = cell(u"r1c0");
    const int x = first.left - 1;
    EXPECT_EQ(bitmap.Canvas()->Pixels(x, (coloured.top + coloured.bottom) / 2), clYellow);
    EXPECT_EQ(bitmap.Canvas()->Pixels(x, (first.top + first.bottom) / 2), TColor(ColorToRGB(clWindow)));
}

TEST_F(EditorControlsTest, AVirtualTextNeverOutgrowsTheLengthAnsweredBefore)
{
    auto* list = add<KV_list_box>(10, 102);
    list->set_virtual(true);
    list->set_count(10);
    int asked = 0;
    list->OnGetData = [&](TWinControl*, int, int, AnsiString& text, TColor*) { text = ++asked == 1 ? "abc" : "abcdefghijkl"; };
    LRESULT length = list->Perform(LB_GETTEXTLEN, 4);
    ASSERT_EQ(length, 3);
    std::vector<char> buffer(static_cast<size_t>(length) + 1, 'x');
    EXPECT_EQ(list->Perform(LB_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer.data())), 3);
    EXPECT_EQ(std::string(buffer.data()), "abc");
}

TEST_F(EditorControlsTest, DatePickerEscapeRestoresItsEntryText)
{
    auto* picker = add<KV_date_picker>(10);
    auto* other = add<KV_line_edit>(40);
    picker->SetDate(EncodeDate(2024, 5, 6));
    picker->SetFocus();
    press(VK_DOWN);
    EXPECT_EQ(picker->Text(), UnicodeString(u"05.05.2024"));
    press(VK_ESCAPE);
    EXPECT_EQ(picker->Text(), UnicodeString(u"06.05.2024"));
    EXPECT_TRUE(picker->Aborted());
    // Aborted lasts until the next entry.
    other->SetFocus();
    EXPECT_TRUE(picker->Aborted());
    picker->SetFocus();
    EXPECT_FALSE(picker->Aborted());
    EXPECT_EQ(picker->Color(), clWindow);
    picker->set_color(3, clYellow);
    EXPECT_EQ(picker->Color(), clYellow);
}

TEST_F(EditorControlsTest, ComboDrawsItsItemsAndRestoresItsEntryText)
{
    auto* combo = add<KV_combo>(10);
    auto* next = add<KV_line_edit>(40);
    for (const char16_t* item : {u"first", u"second"})
        combo->Items()->Add(item);
    EXPECT_NE(GetWindowLongW(combo->Handle(), GWL_STYLE) & CBS_OWNERDRAWVARIABLE, 0);
    EXPECT_EQ(combo->EditHeight(), 15);
    combo->set_combo_height(18);
    EXPECT_EQ(combo->Perform(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 18);

    combo->SetItemIndex(0);
    combo->SetFocus();
    EXPECT_EQ(combo->SelLength(), 5);
    press(VK_DOWN);
    EXPECT_EQ(combo->Text(), UnicodeString(u"second"));
    press(VK_ESCAPE);
    EXPECT_EQ(combo->Text(), UnicodeString(u"first"));
    EXPECT_EQ(combo->SelLength(), 5);
    press(VK_RETURN);
    EXPECT_TRUE(next->Focused());

    // Its own drawing: the chosen item's text 3 pixels in from the left, on one line; with no
    // item chosen only the background.
    combo->SetStyle(csDropDownList);
    TBitmap bitmap;
    bitmap.SetSize(160, 30);
    int textLeft = -1;
    {
        test_support::TextCallRecorder recorder;
        combo->PaintTo(bitmap.Canvas(), 0, 0);
        ASSERT_EQ(recorder.calls().size(), 1u);
        EXPECT_EQ(recorder.calls()[0].text, u"first");
        EXPECT_NE(recorder.calls()[0].format & DT_SINGLELINE, 0u);
        textLeft = recorder.calls()[0].rect.left;
        recorder.clear();
        combo->SetItemIndex(-1);
        combo->PaintTo(bitmap.Canvas(), 0, 0);
        EXPECT_TRUE(recorder.calls().empty());
    }

    std::vector<int> drawn;
    TRect given;
    combo->OnDrawItem = [&](TWinControl*, int index, TRect rect, TOwnerDrawState) {
        drawn.push_back(index);
        given = rect;
    };
    combo->SetItemIndex(0);
    combo->PaintTo(bitmap.Canvas(), 0, 0);
    EXPECT_EQ(drawn, std::vector<int>{0});
    EXPECT_EQ(textLeft, given.Left + 3);
}

TEST_F(EditorControlsTest, EditButtonsLookClassicWithoutVisualStyles)
{
    SetLocalizationEvent(nullptr);  // the library's own texts
    auto* edit = add<KV_line_edit>(10);
    KV_edit_button* button = edit->Button();
    EXPECT_FALSE(button->IsVisualStylesEnabled());
    EXPECT_EQ(button->Hint(), UnicodeString(u"Wysuń menu (F4)"));
    button->SetVisible(true);
    button->SetBounds(0, 0, 18, 19);
    TBitmap bitmap;
    bitmap.SetSize(18, 19);
    button->PaintTo(bitmap.Canvas(), 0, 0);
    EXPECT_EQ(ColorToRGB(bitmap.Canvas()->Pixels(9, 9)), GetSysColor(COLOR_BTNTEXT));  // the arrow
    EXPECT_EQ(ColorToRGB(bitmap.Canvas()->Pixels(17, 9)), GetSysColor(COLOR_3DDKSHADOW));

    // A new type asks for the button to be painted again.
    const int invalidated = button->InvalidationCount();
    button->set_type(EBT_IMAGE);
    EXPECT_GT(button->InvalidationCount(), invalidated);
    button->PaintTo(bitmap.Canvas(), 0, 0);
    EXPECT_EQ(ColorToRGB(bitmap.Canvas()->Pixels(9, 9)), GetSysColor(COLOR_BTNFACE));  // a plain push button

    // The image lies centred on it, and a list that goes is let go.
    auto* images = new TImageList(nullptr);
    images->SetWidth(8);
    images->SetHeight(8);
    TBitmap red;
    red.SetSize(8, 8);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect(0, 0, 8, 8));
    images->AddMasked(&red, clBlue);
    button->set_images(images);
    button->PaintTo(bitmap.Canvas(), 0, 0);
    EXPECT_EQ(bitmap.Canvas()->Pixels(9, 9), clRed);
    EXPECT_EQ(ColorToRGB(bitmap.Canvas()->Pixels(3, 9)), GetSysColor(COLOR_BTNFACE));
    delete images;
    EXPECT_EQ(button->Images(), nullptr);
}

TEST_F(EditorControlsTest, EditColoursFollowTheFocusAndTheBorderIsDrawnInTheFocusedOrNormalColour)
{
    auto* line = add<KV_line_edit>(10);
    auto* multi = add<KV_multi_edit>(40, 40);
    auto* elsewhere = add<KV_line_edit>(100);
    // The six colours by index: text, background, border; normal first, then focused.
    const TColor colours[6] = {TColor(0x000080), TColor(0xE0FFFF), TColor(0x800000),
                               TColor(0xC0FFC0), TColor(0x008000), TColor(0x0000FF)};
    auto border_at = [](TWinControl& edit, int x, int y) {
        TBitmap picture;
        picture.SetSize(edit.Width(), edit.Height());
        edit.PaintTo(picture.Canvas(), 0, 0);
        return picture.Canvas()->Pixels(x, y);
    };
    for (TWinControl* control : {static_cast<TWinControl*>(line), static_cast<TWinControl*>(multi)}) {
        auto colour = [&](int i) {
            if (auto* edit = dynamic_cast<KV_standard_edit*>(control))
                return edit->get_color(i);
            return static_cast<KV_multi_edit*>(control)->get_color(i);
        };
        auto set_colour = [&](int i, TColor c) {
            if (auto* edit = dynamic_cast<KV_standard_edit*>(control))
                edit->set_color(i, c);
            else
                static_cast<KV_multi_edit*>(control)->set_color(i, c);
        };
        SCOPED_TRACE(control == line ? "line edit" : "multi edit");
        const TColor defaults[6] = {clWindowText, clWindow, clWindowText, clWindow, cl3DDkShadow, cl3DDkShadow};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(colour(i), defaults[i]) << i;
        for (int i = 0; i < 6; ++i)
            set_colour(i, colours[i]);
        elsewhere->SetFocus();
        process_messages();
        EXPECT_EQ(control->Font()->Color(), colours[0]);
        EXPECT_EQ(control->Color(), colours[1]);
        EXPECT_EQ(border_at(*control, 0, 0), colours[4]);
        EXPECT_EQ(border_at(*control, control->Width() - 1, control->Height() / 2), colours[4]);
        control->SetFocus();
        process_messages();
        EXPECT_EQ(control->Font()->Color(), colours[2]);
        EXPECT_EQ(control->Color(), colours[3]);
        EXPECT_EQ(border_at(*control, 0, 0), colours[5]);
        EXPECT_EQ(border_at(*control, control->Width() / 2, control->Height() - 1), colours[5]);
        // A colour set while focused shows at once.
        set_colour(3, clYellow);
        EXPECT_EQ(control->Color(), clYellow);
    }

    // A line edit that takes its parent's colour sets only its normal text colour.
    elsewhere->SetFocus();
    process_messages();
    m_form.SetColor(clAqua);
    line->SetParentColor(true);
    line->SetFocus();
    process_messages();
    EXPECT_EQ(line->Font()->Color(), colours[0]);
    EXPECT_EQ(border_at(*line, line->Width() / 2, line->Height() / 2 - 3), clAqua);
}

TEST_F(EditorControlsTest, ComboListBoxAndDatePickerTakeTheirFocusColours)
{
    auto* combo = add<KV_combo>(10);
    auto* list = add<KV_list_box>(40, 60);
    auto* picker = add<KV_date_picker>(110);
    auto* elsewhere = add<KV_line_edit>(150);
    // Indices 0 to 3: normal text, normal background, focused text, focused background.
    const TColor colours[4] = {TColor(0x000080), TColor(0xE0FFFF), TColor(0x800000), TColor(0xC0FFC0)};
    auto check = [&](auto* control, const char* name) {
        SCOPED_TRACE(name);
        const TColor defaults[4] = {clWindowText, clWindow, clWindowText, clWindow};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(control->get_color(i), defaults[i]) << i;
            control->set_color(i, colours[i]);
        }
        elsewhere->SetFocus();
        process_messages();
        EXPECT_EQ(control->Font()->Color(), colours[0]);
        EXPECT_EQ(control->Color(), colours[1]);
        control->SetFocus();
        process_messages();
        EXPECT_EQ(control->Font()->Color(), colours[2]);
        EXPECT_EQ(control->Color(), colours[3]);
        // A colour set while focused shows at once.
        control->set_color(2, clMaroon);
        EXPECT_EQ(control->Font()->Color(), clMaroon);
        elsewhere->SetFocus();
        process_messages();
        EXPECT_EQ(control->Font()->Color(), colours[0]);
        EXPECT_EQ(control->Color(), colours[1]);
        control->set_color(1, clOlive);
        EXPECT_EQ(control->Color(), clOlive);
    };
    check(combo, "combo");
    check(list, "list box");
    check(picker, "date picker");
}

// Entering or leaving an edit repaints it, also where only the border's colour changes, so the
// frame that is drawn after the paint shows the new state.
TEST_F(EditorControlsTest, FocusChangeRepaintsAnEditWhoseBorderAloneChanges)
{
    auto* line = add<KV_line_edit>(10);
    auto* multi = add<KV_multi_edit>(40, 40);
    auto* elsewhere = add<KV_line_edit>(100);
    line->set_color(5, clBlue);
    multi->set_color(5, clBlue);
    for (TWinControl* control : {static_cast<TWinControl*>(line), static_cast<TWinControl*>(multi)}) {
        SCOPED_TRACE(control == line ? "line edit" : "multi edit");
        elsewhere->SetFocus();
        process_messages();
        ValidateRect(control->Handle(), nullptr);
        control->SetFocus();
        EXPECT_TRUE(GetUpdateRect(control->Handle(), nullptr, FALSE));
        process_messages();
        ValidateRect(control->Handle(), nullptr);
        elsewhere->SetFocus();
        EXPECT_TRUE(GetUpdateRect(control->Handle(), nullptr, FALSE));
    }
}

// With the auto drop-down option, Up and Down open a closed list; other keys, or the option off,
// leave it closed.
TEST_F(EditorControlsTest, ComboOpensItsListOnUpOrDownWithAutoDropDown)
{
    auto* combo = add<KV_combo>(10);
    for (const char16_t* item : {u"first", u"second", u"third"})
        combo->Items()->Add(item);
    combo->SetItemIndex(1);
    combo->SetFocus();
    process_messages();
    struct Case {
        bool autoDropDown;
        WORD key;
        bool opens;
    };
    const Case cases[] = {
        {true, VK_UP, true}, {true, VK_DOWN, true}, {true, VK_RIGHT, false},
        {true, VK_HOME, false}, {false, VK_DOWN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "auto " << c.autoDropDown << " key " << c.key);
        combo->SetAutoDropDown(c.autoDropDown);
        ASSERT_FALSE(combo->DroppedDown());
        press(c.key);
        EXPECT_EQ(combo->DroppedDown(), c.opens);
        combo->SetDroppedDown(false);
        process_messages();
    }
}

// Outside a grid, Enter in the list box and in the date picker moves on to the next tab stop,
// skipping one that cannot take the focus, as the edits do.
TEST_F(EditorControlsTest, EnterInAListBoxOrADatePickerMovesToTheNextTabStop)
{
    auto* list = add<KV_list_box>(10, 40);
    list->Items()->Add(u"one");
    auto* picker = add<KV_date_picker>(60);
    auto* hidden = add<KV_line_edit>(90);
    auto* last = add<KV_line_edit>(120);
    hidden->Hide();
    int entered = 0;  // both raise their enter event
    list->OnEnter = [&](TObject*) { ++entered; };
    picker->OnEnter = [&](TObject*) { ++entered; };
    list->SetFocus();
    press(VK_RETURN);
    EXPECT_TRUE(picker->Focused());
    press(VK_RETURN);
    EXPECT_TRUE(last->Focused());
    EXPECT_EQ(entered, 2);
    EXPECT_FALSE(picker->Aborted());
}

// Ctrl+A selects the whole text in both edits; with Shift as well it does not.
TEST_F(EditorControlsTest, CtrlASelectsTheWholeText)
{
    auto* line = add<KV_line_edit>(10);
    auto* memo = add<KV_multi_edit>(40, 60);
    for (TWinControl* control : {static_cast<TWinControl*>(line), static_cast<TWinControl*>(memo)}) {
        SCOPED_TRACE(control == line ? "line edit" : "multi edit");
        auto* edit = static_cast<TCustomEdit*>(control);
        control->SetFocus();
        process_messages();
        edit->SetText(u"abc def");
        edit->SetSelStart(2);
        edit->SetSelLength(0);
        user_input::key_down(VK_CONTROL);
        user_input::key_down(VK_SHIFT);
        user_input::key('A');
        user_input::key_up(VK_SHIFT);
        user_input::key_up(VK_CONTROL);
        process_messages();
        EXPECT_EQ(edit->SelLength(), 0);
        press('A', VK_CONTROL);
        EXPECT_EQ(edit->SelStart(), 0);
        EXPECT_EQ(edit->SelLength(), 7);
        EXPECT_EQ(edit->Text(), UnicodeString(u"abc def"));
    }
}

// Where the text lies and the button stands, by the border and the 3-D look: the memo moves its
// text rectangle, the line edit keeps a right margin for the button. Both are 150 × 40.
TEST_F(EditorControlsTest, TextRectangleAndButtonFollowTheBorderAndThe3DLook)
{
    struct Case {
        bool ctl3d;
        TFormBorderStyle border;
        bool button;
    };
    const Case cases[] = {
        {false, bsSingle, false}, {false, bsSingle, true}, {false, bsNone, true},
        {true, bsSingle, true},   {true, bsNone, true},    {true, bsNone, false},
    };
    auto* memo = add<KV_multi_edit>(10, 40);
    auto* line = add<KV_line_edit>(60, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "3d " << c.ctl3d << " border " << int(c.border) << " button " << c.button);
        for (TWinControl* control : {static_cast<TWinControl*>(memo), static_cast<TWinControl*>(line)}) {
            auto* edit = static_cast<TCustomEdit*>(control);
            edit->SetCtl3D(c.ctl3d);
            edit->SetBorderStyle(c.border);
            // A resize lays the edit out again.
            control->SetWidth(151);
            control->SetWidth(150);
        }
        memo->set_show_button(c.button);
        line->set_show_button(c.button);
        const int cw = memo->ClientWidth(), ch = memo->ClientHeight(), h = memo->Height();
        const int left = (c.border == bsSingle ? 0 : 4) + (c.ctl3d ? 0 : 2);
        const int right = cw - 2 - (c.ctl3d ? 0 : 2) - (c.button ? 18 : 0);
        EXPECT_EQ(memo->FormattingRect(), TRect(left, c.border == bsSingle ? 0 : 2, right, ch + 1));
        EXPECT_EQ(line->RightMargin(), c.button ? 18 : 0);
        if (!c.button)
            continue;
        auto button_at = [&](int clientWidth) {
            return c.ctl3d ? TRect(clientWidth - 18, 0, clientWidth, c.border == bsSingle ? h - 4 : h)
                           : TRect(clientWidth - 18 - 1, 1, clientWidth - 1, h - 1);
        };
        EXPECT_EQ(memo->Button()->BoundsRect(), button_at(cw));
        EXPECT_EQ(line->Button()->BoundsRect(), button_at(line->ClientWidth()));
    }
}

// A line feed (the character of Ctrl+Enter) starts a line with Ctrl held or with WantReturns on;
// typed alone in an edit without returns it is dropped.
TEST_F(EditorControlsTest, MultiEditTypesALineFeedOnlyWithCtrlOrWantReturns)
{
    struct Case {
        bool wantReturns;
        bool ctrl;
        const char16_t* result;
    };
    const Case cases[] = {
        {false, false, u"ab"},
        {false, true, u"a\r\nb"},
        {true, false, u"a\r\nb"},
    };
    auto* memo = add<KV_multi_edit>(10, 60);
    memo->SetFocus();
    process_messages();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "returns " << c.wantReturns << " ctrl " << c.ctrl);
        memo->SetWantReturns(c.wantReturns);
        memo->setText(u"ab");
        memo->SetSelStart(1);
        memo->SetSelLength(0);
        if (c.ctrl)
            user_input::key_down(VK_CONTROL);
        user_input::type(u"\n");
        if (c.ctrl)
            user_input::key_up(VK_CONTROL);
        process_messages();
        EXPECT_EQ(memo->getText(), UnicodeString(c.result));
    }
}

// The classic look in each state: down, pressed by the mouse or kept down, is flat in the shadow
// colour with the arrow or the image one pixel right and down; disabled greys both.
TEST_F(EditorControlsTest, EditButtonsShowTheDownAndTheDisabledState)
{
    auto* edit = add<KV_line_edit>(10);
    KV_edit_button* button = edit->Button();
    edit->set_show_button(true);
    ASSERT_EQ(button->Width(), 18);
    ASSERT_EQ(button->Height(), 19);
    auto* images = new TImageList(&m_form);
    images->SetWidth(8);
    images->SetHeight(8);
    for (TColor colour : {clRed, clLime}) {
        TBitmap image;
        image.SetSize(8, 8);
        image.Canvas()->Brush()->SetColor(colour);
        image.Canvas()->FillRect(TRect(0, 0, 8, 8));
        images->AddMasked(&image, clBlue);
    }
    TBitmap bitmap;
    bitmap.SetSize(18, 19);
    auto pixel = [&](int x, int y) {
        button->PaintTo(bitmap.Canvas(), 0, 0);
        return ColorToRGB(bitmap.Canvas()->Pixels(x, y));
    };
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);

    // Up: a raised frame, the arrow's tip at (9, 10).
    EXPECT_EQ(pixel(17, 9), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(pixel(9, 10), text);
    EXPECT_NE(pixel(10, 11), text);

    user_input::move_to(*button, TPoint{9, 9});
    user_input::press();
    process_messages();
    ASSERT_EQ(button->State(), bsDown);
    EXPECT_EQ(pixel(17, 9), shadow);
    EXPECT_EQ(pixel(0, 0), shadow);
    EXPECT_EQ(pixel(10, 11), text);
    user_input::release();
    process_messages();

    button->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    button->SetDown(true);
    ASSERT_EQ(button->State(), bsExclusive);
    EXPECT_EQ(pixel(17, 9), shadow);
    EXPECT_EQ(pixel(10, 11), text);

    // The 8 × 8 image lies at (5, 5) up and at (6, 6) down.
    button->set_type(EBT_IMAGE);
    button->set_images(images);
    EXPECT_EQ(pixel(13, 13), ColorToRGB(clRed));
    EXPECT_NE(pixel(5, 5), ColorToRGB(clRed));
    button->SetDown(false);
    EXPECT_EQ(pixel(5, 5), ColorToRGB(clRed));
    EXPECT_NE(pixel(13, 13), ColorToRGB(clRed));
    const int invalidated = button->InvalidationCount();
    button->set_image_index(1);
    EXPECT_GT(button->InvalidationCount(), invalidated);
    EXPECT_EQ(pixel(5, 5), ColorToRGB(clLime));

    // Disabled: the image in grey (128 and half its brightness), the arrow in the grey text colour.
    button->SetEnabled(false);
    EXPECT_EQ(pixel(9, 9), RGB(203, 203, 203));
    button->set_type(EBT_COMBO);
    EXPECT_EQ(pixel(9, 9), GetSysColor(COLOR_GRAYTEXT));
}

// Typed text that names no day is dropped; the message quotes it whole.
TEST_F(EditorControlsTest, DatePickerQuotesTypedTextThatIsNoDay)
{
    SetLocalizationEvent(nullptr);  // the library's own texts
    auto* picker = add<KV_date_picker>(10);
    auto* next = add<KV_line_edit>(40);
    picker->SetDate(EncodeDate(2024, 3, 9));
    picker->SetFocus();
    process_messages();
    UnicodeString said;
    m_user.answer_modal(mrOk, [&said](TCustomForm& form) {
        auto& box = dynamic_cast<Tdlg_message&>(form);
        said = box.MessageText();
        box.Buttons(0)->Click();
    });
    type(u"31.4");
    next->SetFocus();
    process_messages();
    EXPECT_EQ(said, UnicodeString(u"\u201E31.4\u201D nie jest dat\u0105; data pozostaje bez zmian."));
    EXPECT_EQ(picker->Text(), UnicodeString(u"09.03.2024"));
}

// Dates as planners type them, key by key and ended with Enter, over the shown 9 March 2024: '/',
// '-' and a blank end a part as '.' does, a four-digit year first is read year, month, day, and a
// text that names no day keeps the shown date with a message that quotes it as typed.
TEST_F(EditorControlsTest, DatePickerReadsOtherSeparatorsAndQuotesATextThatNamesNoDay)
{
    SetLocalizationEvent(nullptr);  // the library's own texts
    struct Case {
        const char16_t* typed;
        TDateTime date;
        bool refused;
    };
    const TDateTime shown = EncodeDate(2024, 3, 9);
    const Case cases[] = {
        {u"1/4/2027", EncodeDate(2027, 4, 1), false},
        {u"12/1/27", EncodeDate(2027, 1, 12), false},
        {u"1-10-27", EncodeDate(2027, 10, 1), false},
        {u"2027-04-01", EncodeDate(2027, 4, 1), false},
        {u"1 4 2027", EncodeDate(2027, 4, 1), false},
        {u"1.4.", EncodeDate(2024, 4, 1), false},
        {u"010427", EncodeDate(2027, 4, 1), false},
        {u"29.2.2028", EncodeDate(2028, 2, 29), false},
        {u"1,4,2027", shown, true},
        {u"31.2.", shown, true},
        {u" ", shown, true},
        {u"abc", shown, true},
        {u"12/1/27x", shown, true},
    };
    auto* picker = add<KV_date_picker>(10);
    add<KV_line_edit>(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(win::utf16_to_utf8(c.typed));
        picker->SetDate(shown);
        picker->SetFocus();
        process_messages();
        UnicodeString said;
        if (c.refused) {
            m_user.answer_modal(mrOk, [&said](TCustomForm& form) {
                auto& box = dynamic_cast<Tdlg_message&>(form);
                said = box.MessageText();
                box.Buttons(0)->Click();
            });
        }
        type(c.typed);
        press(VK_RETURN);
        EXPECT_EQ(picker->Date().Val, c.date.Val);
        EXPECT_EQ(picker->Text(), DateToStr(c.date));
        EXPECT_EQ(said.str(), c.refused ? u"\u201E" + std::u16string(c.typed) + u"\u201D nie jest dat\u0105; data pozostaje bez zmian."
                                        : std::u16string());
    }
}

// The text rectangle and the button are laid out again when the line edit is entered, so a
// button shown through itself takes its place and its margin then.
TEST_F(EditorControlsTest, EnteringAnEditPlacesAButtonShownThroughItself)
{
    auto* line = add<KV_line_edit>(10);
    line->HandleNeeded();  // laid out once, without the button
    line->Button()->SetVisible(true);
    line->Button()->SetBounds(0, 0, 18, 5);
    line->SetFocus();
    process_messages();
    EXPECT_EQ(line->RightMargin(), 18);
    EXPECT_EQ(line->Button()->BoundsRect(), TRect(150 - 18 - 1, 1, 150 - 1, line->Height() - 1));
}

// The edits draw their own one-pixel frame only without the 3-D look and with a single border.
TEST_F(EditorControlsTest, AnOwnFrameIsDrawnOnlyFlatWithASingleBorder)
{
    struct Case {
        bool ctl3d;
        TFormBorderStyle border;
        bool frame;
    };
    const Case cases[] = {
        {false, bsSingle, true}, {false, bsNone, false}, {true, bsSingle, false}, {true, bsNone, false},
    };
    auto* line = add<KV_line_edit>(10);
    auto* memo = add<KV_multi_edit>(40, 40);
    line->set_color(4, clRed);
    memo->set_color(4, clRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "3d " << c.ctl3d << " border " << int(c.border));
        for (TWinControl* control : {static_cast<TWinControl*>(line), static_cast<TWinControl*>(memo)}) {
            auto* edit = static_cast<TCustomEdit*>(control);
            edit->SetCtl3D(c.ctl3d);
            edit->SetBorderStyle(c.border);
            TBitmap picture;
            picture.SetSize(control->Width(), control->Height());
            control->PaintTo(picture.Canvas(), 0, 0);
            EXPECT_EQ(picture.Canvas()->Pixels(0, 0) == clRed, c.frame) << (control == line ? "line edit" : "multi edit");
            EXPECT_EQ(picture.Canvas()->Pixels(control->Width() - 1, control->Height() / 2) == clRed, c.frame);
        }
    }
}

// A virtual list keeps no strings and draws its rows itself; its count outlives a new window and
// a reset of the contents. A plain list keeps strings, hands out an item's text whatever column is
// asked, and is emptied by a reset.
TEST_F(EditorControlsTest, VirtualListBoxKeepsNoStringsAndItsCountThroughANewWindow)
{
    auto* list = add<KV_list_box>(10, 60);
    auto style = [&] { return DWORD(GetWindowLongW(list->Handle(), GWL_STYLE)); };
    EXPECT_NE(style() & LBS_HASSTRINGS, 0u);
    EXPECT_EQ(style() & LBS_NODATA, 0u);
    list->Items()->Add(u"one");
    list->Items()->Add(u"two");
    EXPECT_EQ(list->get_count(), 2);
    TColor colour = clNone;
    EXPECT_EQ(std::string(list->GetString(1, 3, &colour).c_str()), "two");
    EXPECT_EQ(colour, clNone);
    list->ResetContent();
    EXPECT_EQ(list->get_count(), 0);

    list->set_count(7);
    list->set_virtual(true);
    EXPECT_EQ(style() & (LBS_HASSTRINGS | LBS_SORT), 0u);
    const DWORD drawn = LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE;
    EXPECT_EQ(style() & drawn, drawn);
    EXPECT_EQ(list->get_count(), 7);
    EXPECT_EQ(list->Count(), 7);
    list->ResetContent();
    EXPECT_EQ(list->Count(), 7);
    list->set_virtual(false);
    EXPECT_NE(style() & LBS_HASSTRINGS, 0u);
    EXPECT_EQ(style() & LBS_NODATA, 0u);
}
