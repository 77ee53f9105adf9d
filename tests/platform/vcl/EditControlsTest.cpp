// The platform's edit-like controls: caret and selection, the change notification, the memo's
// lines, list boxes with and without data, combo boxes, the date picker and the speed button.

#include "platform/testing/WindowTest.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TClipboard.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TDateTimePicker.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TListBox.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TypedSearch.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/CodePages.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/FrameControls.h"
#include "platform/win/Input.h"
#include "platform/win/SystemColors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using test_support::WindowTest;

namespace {

class EditControlsTest : public WindowTest {
protected:
    EditControlsTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 300, 300);
        m_form.Show();
    }

    template <typename Control>
    Control* add(int top, int height = 21)
    {
        auto* control = new Control(&m_form);
        control->SetParent(&m_form);
        control->SetBounds(10, top, 150, height);
        return control;
    }

    // A list searched by what is typed, focused, with `selected` selected: a drop-down list, closed
    // or open, or a list box.
    enum class ListKind { ClosedList, OpenList, ListBox };
    struct SearchedList {
        TWinControl* control;
        std::function<int()> selected;
    };
    template <std::size_t N>
    SearchedList add_list(ListKind kind, const char16_t* const (&items)[N], int selected)
    {
        SearchedList list{};
        if (kind == ListKind::ListBox) {
            auto* box = add<TListBox>(10, 120);
            for (const char16_t* item : items)
                box->Items()->Add(item);
            box->SetItemIndex(selected);
            list = {box, [box] { return box->ItemIndex(); }};
        } else {
            auto* combo = add<TComboBox>(10);
            combo->SetStyle(csDropDownList);
            for (const char16_t* item : items)
                combo->Items()->Add(item);
            combo->SetItemIndex(selected);
            list = {combo, [combo] { return combo->ItemIndex(); }};
        }
        list.control->SetFocus();
        if (kind == ListKind::OpenList)
            keys({VK_F4});
        return list;
    }

    void keys(std::initializer_list<WORD> list, bool shift = false)
    {
        if (shift)
            user_input::key_down(VK_SHIFT);
        for (WORD key : list)
            user_input::key(key);
        if (shift)
            user_input::key_up(VK_SHIFT);
        process_messages();
    }

    TForm m_form{nullptr, 0};
};

// A date picker that notes each typed text it refused.
struct RefusingPicker : TDateTimePicker {
    using TDateTimePicker::TDateTimePicker;
    void typed_date_refused(const UnicodeString& typed) override { refused.push_back(typed.str()); }
    std::vector<std::u16string> refused;
};

}

TEST_F(EditControlsTest, TypingWorksAtTheCaretAndOverTheSelection)
{
    auto* edit = add<TEdit>(10);
    edit->SetText(u"abcdef");
    edit->SetFocus();  // AutoSelect: all of it
    EXPECT_EQ(edit->SelLength(), 6);
    EXPECT_FALSE(edit->Modified());

    struct Step {
        std::initializer_list<WORD> keys;
        bool shift;
        const char16_t* typed;
        const char16_t* text;
        int selStart;
        int selLength;
    };
    const Step steps[] = {
        {{VK_HOME, VK_RIGHT}, false, u"X", u"aXbcdef", 2, 0},
        {{VK_RIGHT, VK_RIGHT}, true, u"", u"aXbcdef", 2, 2},
        {{}, false, u"Y", u"aXYdef", 3, 0},
        {{VK_BACK, VK_DELETE}, false, u"", u"aXef", 2, 0},
        {{VK_END}, false, u"", u"aXef", 4, 0},
        {{VK_LEFT}, true, u"", u"aXef", 3, 1},
        {{VK_LEFT}, false, u"", u"aXef", 3, 0},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        keys(step.keys, step.shift);
        user_input::type(step.typed);
        process_messages();
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(edit->Text(), UnicodeString(step.text));
        EXPECT_EQ(edit->SelStart(), step.selStart);
        EXPECT_EQ(edit->SelLength(), step.selLength);
    }
    EXPECT_TRUE(edit->Modified());

    edit->SetSelStart(1);
    edit->SetSelLength(2);
    EXPECT_EQ(edit->SelText(), UnicodeString(u"Xe"));
    edit->SetSelText(u"--");
    EXPECT_EQ(edit->Text(), UnicodeString(u"a--f"));
    edit->SetText(u"new");
    EXPECT_FALSE(edit->Modified());
}

// EM_GETSEL answers where the selection begins and where it ends; a selection that does not
// begin at 0 tells its end from its length.
TEST_F(EditControlsTest, TheSelectionMessageAnswersTheSelectionsStartAndEnd)
{
    auto* edit = add<TEdit>(10);
    edit->SetText(u"abcdefgh");
    struct Case {
        int from;
        int to;
        int start;
        int end;
    };
    const Case cases[] = {{2, 5, 2, 5}, {3, -1, 3, 8}, {-1, 0, 3, 3}, {0, 4, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        edit->Perform(EM_SETSEL, static_cast<WPARAM>(c.from), static_cast<LPARAM>(c.to));
        EXPECT_EQ(edit->SelStart(), c.start);
        EXPECT_EQ(edit->SelLength(), c.end - c.start);
        const auto answer = static_cast<std::uintptr_t>(edit->Perform(EM_GETSEL));
        EXPECT_EQ(LOWORD(answer), c.start);
        EXPECT_EQ(HIWORD(answer), c.end);
    }
}

// A read-only edit keeps its text, and is not marked modified, whatever key would erase some of
// it: each key is pressed with "cd" selected, where a writable edit would lose it.
TEST_F(EditControlsTest, AReadOnlyEditKeepsItsTextOnEveryKeyThatErases)
{
    Clipboard()->SetAsText(u"zz");
    const struct {
        const char* what;
        bool memo;
        WORD key;
        WORD modifier;
        const char16_t* typed;
    } cases[] = {
        {"Delete", false, VK_DELETE, 0, u""},
        {"Shift+Delete", false, VK_DELETE, VK_SHIFT, u""},
        {"Ctrl+Delete", false, VK_DELETE, VK_CONTROL, u""},
        {"Backspace", false, VK_BACK, 0, u""},
        {"Ctrl+Backspace", false, VK_BACK, VK_CONTROL, u""},
        {"Ctrl+X", false, 'X', VK_CONTROL, u""},
        {"Ctrl+V", false, 'V', VK_CONTROL, u""},
        {"Shift+Insert", false, VK_INSERT, VK_SHIFT, u""},
        {"a letter over the selection", false, 0, 0, u"x"},
        {"Delete in a memo", true, VK_DELETE, 0, u""},
        {"Backspace in a memo", true, VK_BACK, 0, u""},
        {"Enter in a memo", true, VK_RETURN, 0, u""},
        {"Tab in a memo that takes it", true, VK_TAB, 0, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCustomEdit* edit = nullptr;
        if (c.memo) {
            auto* memo = add<TMemo>(40, 80);
            memo->SetWantTabs(true);
            edit = memo;
        } else {
            edit = add<TEdit>(10);
        }
        edit->SetText(u"abcdef");
        edit->SetReadOnly(true);
        edit->SetFocus();
        edit->SetSelStart(2);
        edit->SetSelLength(2);
        if (c.key != 0)
            user_input::key(c.key, c.modifier);
        user_input::type(c.typed);
        process_messages();
        EXPECT_EQ(edit->Text(), UnicodeString(u"abcdef"));
        EXPECT_FALSE(edit->Modified());
        delete edit;
    }
}

// An edit at its maximum length refuses a typed character unless it replaces a selection; none
// is refused without a maximum.
TEST_F(EditControlsTest, AnEditAtItsMaximumLengthTakesTypingOnlyOverASelection)
{
    auto* edit = add<TEdit>(10);
    edit->SetMaxLength(4);
    edit->SetText(u"abcd");
    edit->SetFocus();
    struct Step {
        std::initializer_list<WORD> keys;
        bool shift;
        const char16_t* typed;
        const char16_t* text;
    };
    const Step steps[] = {
        {{VK_END}, false, u"x", u"abcd"},
        {{VK_LEFT}, true, u"x", u"abcx"},
        {{VK_HOME, VK_RIGHT}, false, u"", u"abcx"},
        {{VK_RIGHT, VK_RIGHT}, true, u"123", u"a12x"},  // over "bc": two taken, the third refused
        {{VK_HOME}, false, u"0", u"a12x"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        keys(steps[i].keys, steps[i].shift);
        user_input::type(steps[i].typed);
        process_messages();
        EXPECT_EQ(edit->Text(), UnicodeString(steps[i].text));
    }
    edit->SetMaxLength(0);
    user_input::type(u"0");
    process_messages();
    EXPECT_EQ(edit->Text(), UnicodeString(u"0a12x"));
}

// A grid hands its editor's change back later as a posted CM_TEXTCHANGED: the notification may
// come after the focus selected the text, or after a key moved the caret, and must keep both.
TEST_F(EditControlsTest, ALateTextChangedNotificationKeepsSelectionCaretAndModifiedMark)
{
    auto* edit = add<TEdit>(10);
    edit->SetText(u"10 000");
    edit->SetFocus();
    edit->SetText(u"10000");
    edit->SelectAll();
    PostMessageW(edit->Handle(), CM_TEXTCHANGED, 0, 0);
    process_messages();
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 5);
    user_input::type(u"9");
    process_messages();
    EXPECT_EQ(edit->Text(), UnicodeString(u"9"));

    keys({VK_HOME});
    user_input::type(u"1");
    process_messages();
    edit->Perform(CM_TEXTCHANGED);
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_TRUE(edit->Modified());
    user_input::type(u"2");
    process_messages();
    EXPECT_EQ(edit->Text(), UnicodeString(u"129"));
}

TEST_F(EditControlsTest, OneChangeEventPerChangeWithOrWithoutAWindowToTell)
{
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "no window");
        auto* edit = add<TEdit>(10);
        int changes = 0;
        edit->OnChange = [&](TObject*) { ++changes; };
        if (windowed)
            edit->SetFocus();
        edit->SetText(u"a");
        edit->SetText(u"a");
        EXPECT_EQ(changes, 1);
        delete edit;
    }
    // A memo raises its change for the text-changed notification too, as its system control does.
    auto* memo = add<TMemo>(40, 60);
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    memo->Lines()->Add(u"one");
    memo->Perform(CM_TEXTCHANGED);
    EXPECT_EQ(changes, 2);
}

TEST_F(EditControlsTest, MemoLinesAndTextFollowEachOther)
{
    auto* memo = add<TMemo>(10, 80);
    memo->Lines()->Add(u"first");
    memo->Lines()->Add(u"second");
    EXPECT_EQ(memo->Text(), UnicodeString(u"first\r\nsecond"));
    memo->SetText(u"a\r\nb\r\nc");
    ASSERT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(2), UnicodeString(u"c"));

    RECT rect{5, 3, 100, 60};
    memo->Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(memo->FormattingRect(), TRect(5, 3, 100, 60));
    auto* edit = add<TEdit>(100);
    edit->Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 20));
    EXPECT_EQ(edit->LeftMargin(), 3);
    EXPECT_EQ(edit->RightMargin(), 20);
}

TEST_F(EditControlsTest, ListBoxKeepsTextsOrOnlyACount)
{
    auto* list = add<TListBox>(10, 100);
    list->Items()->Add(u"alpha");
    list->Items()->Add(u"beta");
    EXPECT_EQ(list->Perform(LB_GETTEXTLEN, 1), 4);
    char16_t buffer[8];
    EXPECT_EQ(list->Perform(LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 5);
    EXPECT_EQ(std::u16string(buffer), u"alpha");
    EXPECT_EQ(list->Perform(LB_GETTEXTLEN, 2), LB_ERR);
    EXPECT_EQ(list->Perform(LB_SETCOUNT, 10), LB_ERR);
    EXPECT_NE(GetWindowLongW(list->Handle(), GWL_STYLE) & LBS_HASSTRINGS, 0);
    list->Perform(LB_RESETCONTENT);
    EXPECT_EQ(list->Count(), 0);

    list->SetStyle(lbVirtual);
    EXPECT_NE(GetWindowLongW(list->Handle(), GWL_STYLE) & LBS_NODATA, 0);
    EXPECT_EQ(list->Perform(LB_SETCOUNT, 1000), 0);
    EXPECT_EQ(list->Count(), 1000);
    EXPECT_EQ(list->Perform(LB_GETTEXTLEN, 0), LB_ERR);
}

// A list box finds an item at every pixel of the rectangle it gives the item, its first and last
// rows too: the items start just inside the border.
TEST_F(EditControlsTest, AListBoxFindsAnItemAtTheEdgesOfItsRectangle)
{
    auto* list = add<TListBox>(10, 100);
    for (const char16_t* text : {u"alpha", u"beta", u"gamma"})
        list->Items()->Add(text);
    EXPECT_EQ(list->ItemRect(0).Top, 1);
    EXPECT_EQ(list->ItemAtPos(TPoint{5, 0}), -1) << "the border";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TRect rect = list->ItemRect(i);
        EXPECT_EQ(list->ItemAtPos(TPoint{rect.Left, rect.Top}), i);
        EXPECT_EQ(list->ItemAtPos(TPoint{rect.Left, rect.Bottom - 1}), i);
    }
    EXPECT_EQ(list->ItemAtPos(TPoint{5, list->ItemRect(2).Bottom}), -1) << "below the last item";
}

// The arrow, page, Home and End keys move a list box's selection and report each move as a
// click; at the first or last row, a key that would leave the list keeps the row and reports
// nothing.
TEST_F(EditControlsTest, ListBoxKeysStopAtTheEndsOfTheList)
{
    auto* list = add<TListBox>(10, 120);
    for (const char16_t* item : {u"a", u"b", u"c", u"d"})
        list->Items()->Add(item);
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    list->SetFocus();
    struct Step {
        int from;
        WORD key;
        int index;
    };
    const Step steps[] = {
        {3, VK_DOWN, 3}, {3, VK_NEXT, 3}, {3, VK_END, 3},  {0, VK_UP, 0},  {0, VK_PRIOR, 0},
        {0, VK_HOME, 0}, {2, VK_DOWN, 3}, {1, VK_UP, 0},   {0, VK_NEXT, 3}, {-1, VK_DOWN, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << step.key << " from " << step.from);
        list->SetItemIndex(step.from);
        clicks = 0;
        keys({step.key});
        EXPECT_EQ(list->ItemIndex(), step.index);
        EXPECT_EQ(clicks, step.index != step.from ? 1 : 0);
    }
}

TEST_F(EditControlsTest, OwnerDrawnListPaintsOnlyTheRowsInView)
{
    auto* list = add<TListBox>(10, 102);
    list->SetStyle(lbOwnerDrawVariable);
    for (int i = 0; i < 50; ++i)
        list->Items()->Add(UnicodeString(u"row"));
    list->OnMeasureItem = [](TWinControl*, int index, int& height) { height = index % 2 == 0 ? 20 : 30; };
    std::vector<int> drawn;
    list->OnDrawItem = [&](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
        drawn.push_back(index);
        EXPECT_EQ(rect.Height(), index % 2 == 0 ? 20 : 30);
        EXPECT_EQ(state.Contains(odSelected), index == 11);
    };
    list->SetItemIndex(11);  // scrolls it into view
    TBitmap bitmap;
    bitmap.SetSize(200, 200);
    list->PaintTo(bitmap.Canvas(), 0, 0);
    EXPECT_EQ(drawn, (std::vector<int>{8, 9, 10, 11}));

    list->SetFocus();
    user_input::wheel(-WHEEL_DELTA);
    process_messages();
    EXPECT_EQ(list->TopIndex(), 11);
}

TEST_F(EditControlsTest, ComboBoxChoosesByKeysAndOpensItsList)
{
    auto* combo = add<TComboBox>(10);
    for (const char16_t* item : {u"one", u"two", u"three"})
        combo->Items()->Add(item);
    std::vector<std::string> events;
    combo->OnDropDown = [&](TObject*) { events.push_back("drop down"); };
    combo->OnCloseUp = [&](TObject*) { events.push_back("close up"); };
    combo->SetFocus();
    keys({VK_DOWN, VK_DOWN});
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), UnicodeString(u"two"));
    keys({VK_F4});
    EXPECT_TRUE(combo->DroppedDown());
    keys({VK_ESCAPE});
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(events, (std::vector<std::string>{"drop down", "close up"}));

    combo->SetAutoDropDown(true);
    user_input::type(u"x");
    process_messages();
    EXPECT_TRUE(combo->DroppedDown());
    combo->SetDroppedDown(false);

    combo->Perform(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 20);
    EXPECT_EQ(combo->EditHeight(), 20);
    EXPECT_EQ(combo->Height(), 26);
    combo->SetStyle(csOwnerDrawVariable);
    EXPECT_NE(GetWindowLongW(combo->Handle(), GWL_STYLE) & CBS_OWNERDRAWVARIABLE, 0);
}

// A derived control's own key handling runs after the platform's: what it sees of the key there.
template <typename Control>
struct KeySeen : Control {
    using Control::Control;
    void KeyDown(WORD& key, TShiftState shift) override
    {
        Control::KeyDown(key, shift);
        seen.push_back(key);
    }
    std::vector<WORD> seen;
};

TEST_F(EditControlsTest, EscapeInAnOpenComboListPutsBackTheSelectionAndGoesOnToTheControl)
{
    auto* other = add<TEdit>(40);
    for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
        SCOPED_TRACE(style);
        auto* combo = add<KeySeen<TComboBox>>(10);
        combo->SetStyle(style);
        for (const char16_t* item : {u"one", u"two", u"three"})
            combo->Items()->Add(item);
        combo->SetItemIndex(1);
        combo->SetFocus();
        keys({VK_F4, VK_DOWN});
        ASSERT_EQ(combo->ItemIndex(), 2) << "the open list shows the highlighted item";
        keys({VK_ESCAPE});
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->ItemIndex(), 1);
        EXPECT_EQ(combo->Text(), UnicodeString(u"two"));
        EXPECT_EQ(combo->seen.back(), VK_ESCAPE) << "the key reaches the control's own handling";

        // Enter closes the list with its choice and goes no further; so does leaving the control.
        keys({VK_F4, VK_DOWN, VK_RETURN});
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->ItemIndex(), 2);
        EXPECT_EQ(combo->seen.back(), 0);
        keys({VK_F4, VK_UP});
        other->SetFocus();
        process_messages();
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->ItemIndex(), 1);
        delete combo;
    }
}

// Home, End and the page keys move an open list's selection to the first item, the last, or a
// page of DropDownCount rows away (held at the ends), and Enter takes it. A closed list with an
// edit part leaves them to its caret; one without an edit part moves its selection as well.
TEST_F(EditControlsTest, HomeEndAndThePageKeysMoveTheSelectionOfAnOpenList)
{
    struct Step {
        WORD key;
        int index;
    };
    // Twelve items, from item 5, a page of four rows.
    const Step steps[] = {{VK_END, 11}, {VK_PRIOR, 7}, {VK_PRIOR, 3}, {VK_PRIOR, 0},
                          {VK_NEXT, 4}, {VK_HOME, 0},  {VK_NEXT, 4},  {VK_NEXT, 8}, {VK_NEXT, 11}};
    for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
        for (bool open : {true, false}) {
            SCOPED_TRACE(testing::Message() << (style == csDropDown ? "with an edit part, " : "a list, ")
                                            << (open ? "open" : "closed"));
            auto* combo = add<TComboBox>(10);
            combo->SetStyle(style);
            combo->SetDropDownCount(4);
            for (int i = 0; i < 12; ++i)
                combo->Items()->Add(u"item " + IntToStr(i));
            combo->SetItemIndex(5);
            int selects = 0;
            combo->OnSelect = [&](TObject*) { ++selects; };
            combo->SetFocus();
            if (open)
                keys({VK_F4});
            const bool moves = open || style == csDropDownList;
            for (const Step& step : steps) {
                keys({step.key});
                EXPECT_EQ(combo->ItemIndex(), moves ? step.index : 5) << step.key;
            }
            EXPECT_EQ(selects, moves ? 9 : 0);
            if (open) {
                keys({VK_RETURN});
                EXPECT_FALSE(combo->DroppedDown());
                EXPECT_EQ(combo->ItemIndex(), 11);
                EXPECT_EQ(combo->Text(), UnicodeString(u"item 11"));
            } else if (style == csDropDown) {
                keys({VK_HOME});
                EXPECT_EQ(combo->SelStart(), 0) << "the caret took Home";
            }
            delete combo;
        }
    }
}

TEST_F(EditControlsTest, ALetterTypedInADropDownListChoosesTheNextItemBeginningWithIt)
{
    struct Step {
        const char16_t* typed;
        int index;
    };
    // From "Flatbed": the c's in turn whatever their case, round the end, and a letter with no item.
    const Step steps[] = {{u"c", 1}, {u"C", 2}, {u"c", 4}, {u"c", 1}, {u"l", 3}, {u"x", 3}, {u"f", 0}};
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        auto* combo = add<TComboBox>(10);
        combo->SetStyle(csDropDownList);
        for (const char16_t* item : {u"Flatbed", u"crane", u"Crane 2", u"Low loader", u"Container"})
            combo->Items()->Add(item);
        combo->SetItemIndex(0);
        int changes = 0;
        combo->OnChange = [&](TObject*) { ++changes; };
        combo->SetFocus();
        if (open)
            keys({VK_F4});
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(i);
            // Each letter after a pause, so that it begins a search of its own.
            m_clock.advance(TypedSearch::kPause);
            user_input::type(steps[i].typed);
            process_messages();
            EXPECT_EQ(combo->ItemIndex(), steps[i].index);
            EXPECT_EQ(combo->Text(), combo->Items()->Strings(steps[i].index));
        }
        EXPECT_EQ(changes, 6) << "one change per new item";
        EXPECT_EQ(combo->DroppedDown(), open);
        delete combo;
    }
}

// What is typed in quick succession searches the list by the typed beginning, in any case and
// from the selected item on; a pause of a second starts a new search, and one letter typed again
// and again steps through the items that begin with it. A drop-down list, open or closed, and a
// list box search alike.
TEST_F(EditControlsTest, LettersTypedInQuickSuccessionSearchTheListByTheirBeginning)
{
    struct Step {
        std::uint64_t pause;
        const char16_t* typed;
        int index;
    };
    const char16_t* const items[] = {u"Flatbed 13.6 m", u"Crane truck 7.5 m", u"Low loader 12 m", u"crane 2",
                                     u"Extendable flatbed 20 m", u"Container", u"Flatbed 2"};
    // From "Flatbed 13.6 m".
    const Step steps[] = {
        {0, u"Crane t", 1},                   // a whole beginning, its blank too
        {TypedSearch::kPause, u"c", 3},       // a new search: the next item after the selected
        {0, u"c", 5},                         // the letter again steps on
        {0, u"C", 1},                         // in any case, round the end
        {TypedSearch::kPause, u"cr", 3},      // the second letter keeps the item the first found
        {TypedSearch::kPause, u"l", 2},
        {TypedSearch::kPause, u"c", 3},
        {TypedSearch::kPause - 1, u"o", 5},   // just before the pause: "co"
        {TypedSearch::kPause, u"e", 4},       // on the pause a new search: "e"
        {0, u"q", 4},                         // "eq" names nothing: the selection stays
        {TypedSearch::kPause, u"f", 6},
        {0, u"f", 0},
        {0, u"f", 6},                         // from the first item on to the next
    };
    for (ListKind kind : {ListKind::ClosedList, ListKind::OpenList, ListKind::ListBox}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SearchedList list = add_list(kind, items, 0);
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(i);
            m_clock.advance(steps[i].pause);
            user_input::type(steps[i].typed);
            process_messages();
            EXPECT_EQ(list.selected(), steps[i].index);
        }
        if (kind == ListKind::OpenList) {
            keys({VK_RETURN});
            EXPECT_EQ(static_cast<TComboBox*>(list.control)->Text(), UnicodeString(u"Flatbed 2"));
        }
        delete list.control;
    }
}

// A blank typed in quick succession is part of the text searched for: "Flatbed 2" names the
// 20 m flatbed, not the 13.6 m one that its "F" found. A blank that would begin a text searches
// nothing.
TEST_F(EditControlsTest, ABlankTypedInQuickSuccessionIsPartOfTheSearch)
{
    const char16_t* const items[] = {u"Flatbed 13.6 m", u"Crane truck 7.5 m", u"Flatbed 20 m", u"Low loader 12 m"};
    struct Case {
        int from;
        const char16_t* typed;
        int index;
    };
    const Case cases[] = {
        {3, u"Flatbed 2", 2},
        {1, u"flatbed 1", 0},
        {1, u" l", 3},  // the "l" begins the text
    };
    for (ListKind kind : {ListKind::ClosedList, ListKind::OpenList, ListKind::ListBox}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << ": " << win::utf16_to_utf8(c.typed));
            SearchedList list = add_list(kind, items, c.from);
            user_input::type(c.typed);
            process_messages();
            EXPECT_EQ(list.selected(), c.index);
            delete list.control;
        }
    }
}

// Leaving a list ends its search: entered again within the pause, the next letter begins a new one.
TEST_F(EditControlsTest, ATypedSearchEndsWhenTheListIsLeft)
{
    const char16_t* const items[] = {u"Flatbed 13.6 m", u"Crane truck 7.5 m", u"Low loader 12 m"};
    auto* other = add<TEdit>(200);
    for (ListKind kind : {ListKind::ClosedList, ListKind::ListBox}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SearchedList list = add_list(kind, items, 0);
        list.control->SetTabOrder(0);
        user_input::type(u"c");
        process_messages();
        ASSERT_EQ(list.selected(), 1);
        keys({VK_TAB});
        ASSERT_TRUE(other->Focused());
        keys({VK_TAB}, true);
        ASSERT_TRUE(list.control->Focused());
        user_input::type(u"l");  // "cl" would name nothing
        process_messages();
        EXPECT_EQ(list.selected(), 2);
        delete list.control;
    }
}

// Escape closes an open list on the item it opened with, whatever a search chose; opening the
// list again starts a new search without a pause.
TEST_F(EditControlsTest, EscapeAfterATypedSearchPutsBackTheOpeningItemAndReopeningSearchesAnew)
{
    auto* combo = add<TComboBox>(10);
    combo->SetStyle(csDropDownList);
    for (const char16_t* item : {u"Flatbed 13.6 m", u"Crane truck 7.5 m", u"Low loader 12 m"})
        combo->Items()->Add(item);
    combo->SetItemIndex(0);
    combo->SetFocus();
    keys({VK_F4});
    user_input::type(u"Crane");
    process_messages();
    EXPECT_EQ(combo->ItemIndex(), 1);
    keys({VK_ESCAPE});
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), UnicodeString(u"Flatbed 13.6 m"));
    // No pause: "Cranel" would find nothing, "l" finds the low loader.
    keys({VK_F4});
    user_input::type(u"l");
    process_messages();
    EXPECT_EQ(combo->ItemIndex(), 2);
    keys({VK_RETURN});
    EXPECT_EQ(combo->Text(), UnicodeString(u"Low loader 12 m"));
    delete combo;
}

TEST_F(EditControlsTest, ClearingTheItemsOfAComboBoxLeavesNoItemSelected)
{
    // Inside an update too: the items that come back at the same places are not chosen.
    struct Case {
        TComboBoxStyle style;
        const char16_t* textAfterClear;
    };
    for (const Case& c : {Case{csDropDown, u"two"}, Case{csDropDownList, u""}}) {
        SCOPED_TRACE(c.style);
        auto* combo = add<TComboBox>(10);
        combo->SetStyle(c.style);
        for (const char16_t* item : {u"one", u"two", u"three"})
            combo->Items()->Add(item);
        combo->SetItemIndex(1);
        combo->Items()->BeginUpdate();
        combo->Items()->Clear();
        EXPECT_EQ(combo->ItemIndex(), -1);
        EXPECT_EQ(combo->Text(), UnicodeString(c.textAfterClear)) << "a list shows only its selection";
        for (const char16_t* item : {u"uno", u"dos"})
            combo->Items()->Add(item);
        combo->Items()->EndUpdate();
        EXPECT_EQ(combo->ItemIndex(), -1);
        combo->SetItemIndex(1);
        EXPECT_EQ(combo->Text(), UnicodeString(u"dos")) << "choosing the same place shows the new item";
        delete combo;
    }
}

// A new date picker takes every date of the calendar, from 01.01.0001 to 31.12.9999.
TEST_F(EditControlsTest, ANewDatePickerTakesTheWholeCalendar)
{
    auto* picker = add<TDateTimePicker>(10);
    EXPECT_EQ(picker->MinDate(), EncodeDate(1, 1, 1));
    EXPECT_EQ(picker->MaxDate(), EncodeDate(9999, 12, 31));
    for (TDateTime date : {EncodeDate(1, 1, 1), EncodeDate(9999, 12, 31)}) {
        picker->SetDate(EncodeDate(2024, 3, 9));
        picker->SetDate(date);
        EXPECT_EQ(picker->Date(), date);
    }
}

TEST_F(EditControlsTest, DatePickerShowsTheShortDateAndTakesTypedDates)
{
    auto* picker = add<TDateTimePicker>(10);
    picker->SetDate(EncodeDate(2024, 3, 9));
    EXPECT_EQ(picker->Text(), UnicodeString(u"09.03.2024"));
    int closed = 0;
    picker->OnCloseUp = [&](TObject*) { ++closed; };
    picker->SetFocus();
    keys({VK_UP});
    EXPECT_EQ(picker->Text(), UnicodeString(u"10.03.2024"));
    keys({VK_F4});
    EXPECT_TRUE(picker->DroppedDown());
    keys({VK_RETURN});
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(closed, 1);

    user_input::type(u"1.12.2025");
    process_messages();
    EXPECT_EQ(picker->Date(), EncodeDate(2025, 12, 1));
    picker->SetText(u"no date");
    EXPECT_EQ(picker->Date(), EncodeDate(2025, 12, 1));
}

// Typed digits fill the parts in the short date format's order, split by a separator or by a
// full part; the parts not typed keep the shown date's (9 March 2024), but a separator in front
// leaves out no part: it is refused. A text that names no day puts the shown date back when the
// typing ends (Enter, leaving the picker, closing the calendar), and the picker's owner hears what
// was typed.
TEST_F(EditControlsTest, DatePickerFillsTheTypedPartsInTheFormatsOrderAndPutsBackOneThatIsNoDay)
{
    enum class End { Enter, Leave, CloseCalendar };
    struct Case {
        const char16_t* format;
        char16_t separator;
        const char16_t* typed;
        End end;
        TDateTime date;
        bool refused;
    };
    const Case cases[] = {
        {u"dd.mm.yyyy", u'.', u"7", End::Enter, EncodeDate(2024, 3, 7), false},
        {u"yyyy-mm-dd", u'-', u"2027-6", End::Enter, EncodeDate(2027, 6, 9), false},
        {u"yyyy-mm-dd", u'-', u"-12-31", End::Leave, EncodeDate(2024, 3, 9), true},
        {u"yyyy-mm-dd", u'-', u"202712", End::Leave, EncodeDate(2027, 12, 9), false},
        {u"m/d/yyyy", u'/', u"2/29", End::CloseCalendar, EncodeDate(2024, 2, 29), false},
        {u"m/d/yyyy", u'/', u"2/30", End::CloseCalendar, EncodeDate(2024, 3, 9), true},
        {u"dd.mm.yyyy", u'.', u"31.4", End::Leave, EncodeDate(2024, 3, 9), true},
        {u"dd.mm.yyyy", u'.', u"31", End::Enter, EncodeDate(2024, 3, 31), false},
        // A short year on either side of the century's turn, and a digit after the year's end.
        {u"dd.mm.yyyy", u'.', u"5.6.49", End::Enter, EncodeDate(2049, 6, 5), false},
        {u"dd.mm.yyyy", u'.', u"5.6.50", End::Enter, EncodeDate(1950, 6, 5), false},
        {u"dd.mm.yyyy", u'.', u"5.6.27.1", End::Enter, EncodeDate(2024, 3, 9), true},
        // Other separators end a part as the format's own does; a four-digit year first is read
        // year, month, day in any format; another character is no part of a date.
        {u"m/d/yyyy", u'/', u"12-1 27", End::Enter, EncodeDate(2027, 12, 1), false},
        {u"m/d/yyyy", u'/', u"2027.12.1", End::Leave, EncodeDate(2027, 12, 1), false},
        {u"yyyy-mm-dd", u'-', u"2027/6/1", End::Enter, EncodeDate(2027, 6, 1), false},
        // A run of separators, blanks among them, ends one part.
        {u"m/d/yyyy", u'/', u"12/ 1/ 27", End::Enter, EncodeDate(2027, 12, 1), false},
        {u"yyyy-mm-dd", u'-', u"2027 - 6 - 1", End::Leave, EncodeDate(2027, 6, 1), false},
        {u"dd.mm.yyyy", u'.', u"1..4..27", End::Enter, EncodeDate(2027, 4, 1), false},
        {u"dd.mm.yyyy", u'.', u"1,4", End::Enter, EncodeDate(2024, 3, 9), true},
        {u"dd.mm.yyyy", u'.', u"/", End::Enter, EncodeDate(2024, 3, 9), true},
    };
    struct Restore {
        TFormatSettings saved = FormatSettings;
        ~Restore() { FormatSettings = saved; }
    } restore;
    auto* other = add<TEdit>(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(win::utf16_to_utf8(c.typed));
        FormatSettings.ShortDateFormat = c.format;
        FormatSettings.DateSeparator = c.separator;
        auto* picker = add<RefusingPicker>(10);
        picker->SetDate(EncodeDate(2024, 3, 9));
        picker->SetFocus();
        if (c.end == End::CloseCalendar)
            keys({VK_F4});
        user_input::type(c.typed);
        process_messages();
        if (c.end == End::Leave)
            other->SetFocus();
        else
            keys({c.end == End::Enter ? WORD(VK_RETURN) : WORD(VK_F4)});
        process_messages();
        EXPECT_EQ(picker->Date().Val, c.date.Val);
        EXPECT_EQ(picker->Text(), DateToStr(c.date));
        EXPECT_EQ(picker->refused, c.refused ? std::vector<std::u16string>{c.typed} : std::vector<std::u16string>{});
        delete picker;
    }
}

// Typing and Up and Down stay within the picker's least and greatest date, the years 1 and 9999
// when none is set; a typed day outside them is refused like one that is no day.
TEST_F(EditControlsTest, DatePickerKeepsTypedAndSteppedDatesWithinItsBounds)
{
    auto* picker = add<RefusingPicker>(10);
    picker->SetFocus();
    auto step = [&](TDateTime from, WORD key, TDateTime to) {
        picker->SetDate(from);
        keys({key});
        EXPECT_EQ(picker->Date().Val, to.Val) << win::utf16_to_utf8(DateToStr(from).str()) << (key == VK_UP ? " up" : " down");
    };
    step(EncodeDate(9999, 12, 31), VK_UP, EncodeDate(9999, 12, 31));
    step(EncodeDate(1, 1, 1), VK_DOWN, EncodeDate(1, 1, 1));
    step(EncodeDate(1, 1, 1), VK_UP, EncodeDate(1, 1, 2));

    picker->SetMinDate(EncodeDate(1900, 1, 1));
    picker->SetMaxDate(EncodeDate(2030, 12, 31));
    struct Case {
        const char16_t* typed;
        TDateTime date;
    };
    const TDateTime shown = EncodeDate(2024, 3, 9);
    const Case cases[] = {
        {u"1.1.1900", EncodeDate(1900, 1, 1)}, {u"31.12.1899", shown}, {u"1.4.0001", shown},
        {u"31.12.2030", EncodeDate(2030, 12, 31)}, {u"1.1.2031", shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win::utf16_to_utf8(c.typed));
        picker->SetDate(shown);
        picker->refused.clear();
        user_input::type(c.typed);
        keys({VK_RETURN});
        EXPECT_EQ(picker->Date().Val, c.date.Val);
        EXPECT_EQ(picker->refused, c.date == shown ? std::vector<std::u16string>{c.typed} : std::vector<std::u16string>{});
    }
    step(EncodeDate(1900, 1, 1), VK_DOWN, EncodeDate(1900, 1, 1));
    step(EncodeDate(1900, 1, 2), VK_DOWN, EncodeDate(1900, 1, 1));
    step(EncodeDate(2030, 12, 31), VK_UP, EncodeDate(2030, 12, 31));
}

// While typing, the picker shows the date of the longest beginning of the text that names a day,
// after a Backspace too; the text emptied shows the date it began over and is no typing any more.
TEST_F(EditControlsTest, DatePickerShowsWhatTheTypedTextStillNamesAfterABackspace)
{
    auto* picker = add<RefusingPicker>(10);
    picker->SetDate(EncodeDate(2024, 3, 9));
    picker->SetFocus();
    user_input::type(u"1.4.2027");
    process_messages();
    EXPECT_EQ(picker->Text(), UnicodeString(u"01.04.2027"));
    const std::pair<int, const char16_t*> steps[] = {
        {1, u"01.04.2020"},  // "1.4.202" names no year: "1.4.20" is the longest that names a day
        {2, u"01.04.2002"},  // "1.4.2"
        {1, u"01.04.2024"},  // "1.4."
        {3, u"01.03.2024"},  // "1"
        {1, u"09.03.2024"},  // nothing
    };
    for (const auto& [backspaces, shown] : steps) {
        for (int i = 0; i < backspaces; ++i)
            keys({VK_BACK});
        EXPECT_EQ(picker->Text(), UnicodeString(shown));
    }
    keys({VK_UP});
    EXPECT_EQ(picker->Text(), UnicodeString(u"10.03.2024"));
    EXPECT_TRUE(picker->refused.empty());
}

// Up and Down end a typing as Enter does and step from the whole typed date, never from the
// beginning of it that was shown ("31" of "31.4"); a refused text keeps the date shown before, and
// that key steps no further, so the date stays as the refusal says. The next key steps from it.
TEST_F(EditControlsTest, DatePickerStepsOnlyFromAWholeTypedDate)
{
    struct Case {
        const char16_t* typed;
        std::vector<WORD> keys;
        TDateTime date;
        bool refused;
    };
    const Case cases[] = {
        {u"1.4.2027", {VK_DOWN}, EncodeDate(2027, 3, 31), false},
        {u"5.6.", {VK_UP}, EncodeDate(2024, 6, 6), false},
        {u"31.4", {VK_DOWN}, EncodeDate(2024, 3, 9), true},
        {u"31.4", {VK_DOWN, VK_DOWN}, EncodeDate(2024, 3, 8), true},
        {u"29.2.2027", {VK_UP}, EncodeDate(2024, 3, 9), true},
    };
    auto* picker = add<RefusingPicker>(10);
    picker->SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(win::utf16_to_utf8(c.typed) + " and " + std::to_string(c.keys.size()) + " arrows");
        picker->SetDate(EncodeDate(2024, 3, 9));
        picker->refused.clear();
        user_input::type(c.typed);
        for (WORD key : c.keys)
            keys({key});
        EXPECT_EQ(picker->Date().Val, c.date.Val);
        EXPECT_EQ(picker->refused, c.refused ? std::vector<std::u16string>{c.typed} : std::vector<std::u16string>{});
        keys({VK_RETURN});
        EXPECT_EQ(picker->Date().Val, c.date.Val) << "Enter finds no typing left";
    }
}

TEST_F(EditControlsTest, EscapeClosesAnOpenCalendarAndGoesOnToThePicker)
{
    auto* picker = add<KeySeen<TDateTimePicker>>(10);
    picker->SetDate(EncodeDate(2024, 3, 9));
    picker->SetFocus();
    keys({VK_F4, VK_ESCAPE});
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->seen.back(), VK_ESCAPE);
    keys({VK_F4, VK_RETURN});
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->seen.back(), 0) << "Enter only closes the calendar";
    keys({VK_F4});
    add<TEdit>(40)->SetFocus();
    process_messages();
    EXPECT_FALSE(picker->DroppedDown()) << "leaving the picker closes its calendar";
}

// The calendar button is the picker's last square, as high as the picker: a left click there opens
// the calendar and a second one closes it; a click left of it, or with the right button, only
// takes the focus.
TEST_F(EditControlsTest, ALeftClickOnTheDatePickersButtonOpensAndClosesItsCalendar)
{
    auto* picker = add<TDateTimePicker>(10);  // 150 x 21: the button from x 129
    auto* edit = add<TEdit>(40);
    struct Case {
        int x;
        TMouseButton button;
        bool opens;
    };
    for (const Case& c : {Case{129, mbLeft, true}, Case{149, mbLeft, true}, Case{128, mbLeft, false}, Case{140, mbRight, false}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << (c.button == mbLeft ? " left" : " right"));
        edit->SetFocus();
        process_messages();
        user_input::click(*picker, {c.x, 10}, c.button);
        process_messages();
        EXPECT_TRUE(picker->Focused());
        EXPECT_EQ(picker->DroppedDown(), c.opens);
        user_input::click(*picker, {c.x, 10}, c.button);
        process_messages();
        EXPECT_FALSE(picker->DroppedDown());
    }
}

// The picker's face in the window colour (the button face while disabled) inside a one-pixel frame
// in the window frame colour, the text at the left and the calendar button at the right.
TEST_F(EditControlsTest, DatePickerIsFramedInTheWindowFrameColour)
{
    auto* picker = add<TDateTimePicker>(10);
    picker->SetDate(EncodeDate(2024, 3, 9));
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    ASSERT_NE(frame, GetSysColor(COLOR_WINDOW));
    ASSERT_NE(frame, GetSysColor(COLOR_BTNFACE));
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        picker->SetEnabled(enabled);
        TBitmap bitmap;
        bitmap.SetSize(150, 21);
        picker->PaintTo(bitmap.Canvas(), 0, 0);
        TCanvas* canvas = bitmap.Canvas();
        for (TPoint p : {TPoint{0, 10}, TPoint{149, 10}, TPoint{75, 0}, TPoint{75, 20}, TPoint{0, 0}, TPoint{149, 20}})
            EXPECT_EQ(ColorToRGB(canvas->Pixels(p.X, p.Y)), frame) << p.X << "," << p.Y;
        const COLORREF face = GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
        for (TPoint p : {TPoint{1, 10}, TPoint{75, 1}, TPoint{75, 19}, TPoint{128, 10}})
            EXPECT_EQ(ColorToRGB(canvas->Pixels(p.X, p.Y)), face) << p.X << "," << p.Y;
    }
}

TEST_F(EditControlsTest, CtrlASelectsTheWholeTextOfAOneLineEdit)
{
    auto* edit = add<TEdit>(10);
    edit->SetText(u"/old/path.csv");
    edit->SetFocus();
    keys({VK_END});
    ASSERT_EQ(edit->SelLength(), 0);
    user_input::key_down(VK_CONTROL);
    user_input::key('A');
    user_input::key_up(VK_CONTROL);
    process_messages();
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 13);
    user_input::type(u"/new.csv");
    process_messages();
    EXPECT_EQ(edit->Text(), UnicodeString(u"/new.csv")) << "what is typed replaces the old text";

    // Shift with it, or a plain A, selects nothing.
    keys({VK_END});
    user_input::key_down(VK_CONTROL);
    keys({'A'}, true);
    user_input::key_up(VK_CONTROL);
    process_messages();
    EXPECT_EQ(edit->SelLength(), 0);
}

TEST_F(EditControlsTest, SpeedButtonIsDownWhilePressedAndClicksWhenReleased)
{
    auto* button = new TSpeedButton(&m_form);
    button->SetParent(&m_form);
    button->SetBounds(10, 10, 20, 20);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    user_input::move_to(*button, {5, 5});
    user_input::press();
    process_messages();
    EXPECT_EQ(button->State(), bsDown);
    user_input::release();
    process_messages();
    EXPECT_EQ(button->State(), bsUp);
    EXPECT_EQ(clicks, 1);
    // Only a button of a group stays down.
    button->SetDown(true);
    EXPECT_FALSE(button->Down());
    button->SetGroupIndex(1);
    button->SetDown(true);
    EXPECT_EQ(button->State(), bsExclusive);
}

TEST_F(EditControlsTest, ClassicFrameControlsDrawRaisedSunkenAndTheComboArrow)
{
    TBitmap bitmap;
    bitmap.SetSize(60, 20);
    HDC dc = bitmap.Canvas()->Handle();
    RECT up{0, 0, 20, 20}, pushed{20, 0, 40, 20}, arrow{40, 0, 60, 20};
    EXPECT_TRUE(DrawFrameControl(dc, &up, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_TRUE(DrawFrameControl(dc, &pushed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
    EXPECT_TRUE(DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX));
    EXPECT_FALSE(DrawFrameControl(dc, &arrow, DFC_SCROLL, 0x0077));
    TCanvas* canvas = bitmap.Canvas();
    EXPECT_EQ(ColorToRGB(canvas->Pixels(10, 10)), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(canvas->Pixels(19, 10)), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(ColorToRGB(canvas->Pixels(20, 10)), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(ColorToRGB(canvas->Pixels(50, 10)), GetSysColor(COLOR_BTNTEXT));
}
