// The editors grid as a user works it: keys typed on the grid and in its editors go through the
// pump as messages; the owner keeps the cells' data and commits an editor's text on its exit.

#include "controls/KV_combo.h"
#include "controls/KV_date_picker.h"
#include "controls/KV_editors_grid.h"
#include "controls/KV_grid_capability.h"
#include "controls/KV_line_edit.h"
#include "controls/KV_list_box.h"
#include "controls/KV_multi_edit.h"
#include "controls/KV_number_edit.h"
#include "platform/testing/WindowTest.h"
#include "tests/controls/DefaultGridFonts.h"
#include "platform/vcl/DateUtils.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/Input.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Sound.h"
#include "platform/win/WindowPainting.h"
#include "platform/win/WindowRecords.h"

#include <set>
#include <string>
#include <vector>

using test_support::WindowTest;

namespace {

constexpr int kLineCol = 1;
constexpr int kMultiCol = 2;
constexpr int kDateCol = 3;
constexpr int kComboCol = 4;

class EditorsGridTest : public WindowTest {
protected:
    EditorsGridTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 460, 260);
        m_grid = new KV_editors_grid(&m_form);
        m_grid->setFontTable(m_fonts.table);
        m_grid->setTextElemTable(default_text_elem);
        m_grid->SetParent(&m_form);
        m_grid->SetBounds(10, 10, 440, 200);
        m_grid->SetColCount(5);
        m_grid->SetRowCount(4);
        for (int col = 1; col < 5; ++col)
            m_grid->SetColWidths(col, 90);
        TGridOptions options = m_grid->Options();
        options << goEditing;
        m_grid->SetOptions(options);
        m_data.assign(4, std::vector<UnicodeString>(5));
        m_data[2][kLineCol] = u"plate";
        m_data[2][kDateCol] = u"03.04.2024";
        m_data[3][kComboCol] = u"three";
        m_grid->OnCellData = [this](TObject*, GridCellData& cell) {
            if (cell.row >= 1 && cell.col >= 1)
                cell.text = m_data[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.col)];
            if (m_disabled.count({cell.col, cell.row}) != 0)
                cell.DisableEditor();
            if (m_checkbox.count({cell.col, cell.row}) != 0)
                cell.AddStateFlag(GCS_CHECKBOX);
        };
        m_grid->setValidData(true);

        m_line = add_editor<KV_line_edit>(kLineCol);
        m_multi = add_editor<KV_multi_edit>(kMultiCol);
        m_date = add_editor<KV_date_picker>(kDateCol);
        m_combo = add_editor<KV_combo>(kComboCol);
        for (const char16_t* item : {u"one", u"two", u"three"})
            m_combo->Items()->Add(item);
        auto commit = [this](TWinControl* editor) { cell_data() = editor_text(editor); };
        m_line->OnExit = [this, commit](TObject*, bool&) { commit(m_line); };
        m_multi->OnExit = [this, commit](TObject*, bool&) { commit(m_multi); };
        m_date->OnExit = [this, commit](TObject*) { commit(m_date); };
        m_combo->OnExit = [this, commit](TObject*) { commit(m_combo); };

        m_form.Show();
        m_grid->SetFocus();
        go_to(kLineCol, 1);
    }

    template <typename Editor>
    Editor* add_editor(int col)
    {
        auto* editor = new Editor(&m_form);
        editor->SetParent(&m_form);
        m_grid->setColEditors(col, editor);
        return editor;
    }

    static UnicodeString editor_text(TWinControl* editor)
    {
        if (auto* multi = dynamic_cast<KV_multi_edit*>(editor))
            return multi->getText();
        std::u16string text(static_cast<size_t>(editor->GetTextLen()) + 1, u'\0');
        text.resize(static_cast<size_t>(editor->GetTextBuf(text.data(), static_cast<int>(text.size()))));
        return UnicodeString(text);
    }

    void go_to(int col, int row)
    {
        m_grid->SetCol(col);
        m_grid->SetRow(row);
    }

    UnicodeString& cell_data() { return m_data[static_cast<size_t>(m_grid->Row())][static_cast<size_t>(m_grid->Col())]; }
    UnicodeString data(int col, int row) const { return m_data[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
    TGridCoord current() const { return {m_grid->Col(), m_grid->Row()}; }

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

    DefaultGridFonts m_fonts;
    TForm m_form{nullptr, 0};
    KV_editors_grid* m_grid{nullptr};
    KV_line_edit* m_line{nullptr};
    KV_multi_edit* m_multi{nullptr};
    KV_date_picker* m_date{nullptr};
    KV_combo* m_combo{nullptr};
    std::vector<std::vector<UnicodeString>> m_data;
    std::set<std::pair<int, int>> m_disabled;
    std::set<std::pair<int, int>> m_checkbox;
};

}

TEST_F(EditorsGridTest, TypedKeysAloneFillTheCellsOfEveryEditor)
{
    type(u"abc");
    EXPECT_TRUE(m_line->Visible());
    // While open, the cell answers with what is typed so far.
    EXPECT_EQ(m_grid->GetCellText(kLineCol, 1), UnicodeString(u"abc"));
    EXPECT_EQ(m_grid->GetCellText(kLineCol, 2), UnicodeString(u"plate"));
    EXPECT_EQ(m_grid->GetCellText(kDateCol, 1), UnicodeString());
    press(VK_TAB);
    type(u"two words");
    press(VK_TAB);
    type(u"12.05.2024");
    press(VK_TAB);
    type(u"two");
    press(VK_TAB);
    EXPECT_EQ(data(kLineCol, 1), UnicodeString(u"abc"));
    EXPECT_EQ(data(kMultiCol, 1), UnicodeString(u"two words"));
    EXPECT_EQ(data(kDateCol, 1), UnicodeString(u"12.05.2024"));
    EXPECT_EQ(data(kComboCol, 1), UnicodeString(u"two"));
    EXPECT_EQ(current(), (TGridCoord{kLineCol, 2}));
    EXPECT_EQ(m_grid->lastPressedKey, 0);
    for (TWinControl* editor : {static_cast<TWinControl*>(m_line), static_cast<TWinControl*>(m_multi),
                                static_cast<TWinControl*>(m_date), static_cast<TWinControl*>(m_combo)})
        EXPECT_FALSE(editor->Visible());
    EXPECT_TRUE(m_grid->Focused());
}

TEST_F(EditorsGridTest, WhatATypedKeyDoesOnTheGrid)
{
    struct Case {
        const char* name;
        WORD key;        // a key pressed, or 0
        char16_t typed;  // else a character typed
        bool opens;
        const char16_t* text;
    };
    const Case cases[] = {
        {"letter", 0, u'x', true, u"x"},
        {"backspace", VK_BACK, 0, true, u"old"},
        {"enter", VK_RETURN, 0, true, u"old"},
        {"plus", 0, u'+', false, u"old"},
        {"polish letter", 0, u'ą', false, u"old"},
        {"space", 0, u' ', true, u" "},
        {"last of the first 256", 0, u'ÿ', true, u"ÿ"},
        {"control character", 0, u'\x1f', false, u"old"},
        {"delete character", 0, u'\x7f', true, u"old"},
    };
    int keyPresses = 0;
    m_grid->OnKeyPress = [&](TObject*, char16_t&) { ++keyPresses; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_data[1][kLineCol] = u"old";
        if (c.key != 0)
            press(c.key);
        else
            type(UnicodeString(c.typed));
        EXPECT_EQ(m_line->Visible(), c.opens);
        EXPECT_EQ(m_line->Text(), UnicodeString(c.opens ? c.text : m_line->Text()));
        if (c.opens) {
            EXPECT_TRUE(m_line->Focused());
            EXPECT_EQ(m_grid->lastPressedKey, 0);
            press(VK_ESCAPE);
            go_to(kLineCol, 1);
        }
    }
    // '+' never reached the grid's own handling; Enter, the Polish letter and the control character did.
    EXPECT_EQ(keyPresses, 3);

    // Without the grid's own choice a character goes on to the standard grid, which raises the
    // key-press event; '+' is still swallowed.
    m_grid->UseKeyPress = false;
    type(u"+");
    EXPECT_EQ(keyPresses, 3);
    type(u"y");
    EXPECT_EQ(keyPresses, 4);
    EXPECT_EQ(m_grid->lastPressedKey, u'y');
}

// A character that reaches the grid while its editor is open leaves the edit as it is: editor
// mode stays on and the grid handles no key of its own.
TEST_F(EditorsGridTest, ACharacterReachingTheGridWithItsEditorOpenLeavesTheEdit)
{
    int keyPresses = 0;
    m_grid->OnKeyPress = [&](TObject*, char16_t&) { ++keyPresses; };
    type(u"x");
    ASSERT_TRUE(m_line->Visible());
    ASSERT_TRUE(m_grid->EditorMode());
    m_grid->Perform(WM_CHAR, u'z', 0);
    process_messages();
    EXPECT_TRUE(m_grid->EditorMode());
    EXPECT_TRUE(m_line->Visible());
    EXPECT_EQ(m_line->Text(), UnicodeString(u"x"));
    EXPECT_EQ(keyPresses, 0);
}

// A press marks the grid until its release, and an editor that opens meanwhile ends the mark:
// what the mouse does next no longer starts from the grid's press.
// A column's editor opens only on a grid that edits cells one by one and has the focus: Enter and
// typed keys open none on a grid without editing or one that selects whole rows, and asking from
// elsewhere takes no focus away.
TEST_F(EditorsGridTest, AnEditorOpensOnlyOnAFocusedGridThatEditsCells)
{
    const TGridOptions editing = m_grid->Options();
    struct Case {
        const char* name;
        bool edits;
        bool rowSelect;
    };
    for (const Case& c : {Case{"without editing", false, false}, Case{"without editing, whole rows", false, true},
                          Case{"editing whole rows", true, true}}) {
        SCOPED_TRACE(c.name);
        TGridOptions options = editing;
        if (!c.edits)
            options >> goEditing;
        if (c.rowSelect)
            options << goRowSelect;
        m_grid->SetOptions(options);
        go_to(kLineCol, 1);
        press(VK_RETURN);
        EXPECT_FALSE(m_line->Visible());
        type(u"x");
        EXPECT_FALSE(m_line->Visible());
        EXPECT_TRUE(m_grid->Focused());
    }
    m_grid->SetOptions(editing);
    auto* other = new TEdit(&m_form);
    other->SetParent(&m_form);
    other->SetFocus();
    go_to(kLineCol, 1);
    m_grid->SetEditorMode(true);
    process_messages();
    EXPECT_FALSE(m_line->Visible());
    EXPECT_FALSE(m_grid->EditorMode());
    EXPECT_TRUE(other->Focused());
    // Back on the grid, the same cell opens its editor.
    m_grid->SetFocus();
    type(u"x");
    EXPECT_TRUE(m_line->Visible());
    press(VK_ESCAPE);
    // A grid that always shows its editor opens it without having the focus.
    TGridOptions always = editing;
    always << goAlwaysShowEditor;
    m_grid->SetOptions(always);
    other->SetFocus();
    go_to(kLineCol, 1);
    m_grid->SetEditorMode(true);
    process_messages();
    EXPECT_TRUE(m_line->Visible());
}

TEST_F(EditorsGridTest, AnEditorOpeningEndsThePressOnTheGrid)
{
    const TRect cell = m_grid->CellRect(kLineCol, 2);
    user_input::move_to(*m_grid, TPoint{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    EXPECT_FALSE(m_grid->IsMouseDown());
    user_input::press();
    process_messages();
    EXPECT_TRUE(m_grid->IsMouseDown());
    user_input::release();
    process_messages();
    EXPECT_FALSE(m_grid->IsMouseDown());

    user_input::press();
    process_messages();
    ASSERT_TRUE(m_grid->IsMouseDown());
    type(u"x");
    EXPECT_TRUE(m_line->Visible());
    EXPECT_EQ(m_line->Text(), UnicodeString(u"x"));
    EXPECT_FALSE(m_grid->IsMouseDown());
    user_input::release();
    process_messages();
    EXPECT_FALSE(m_grid->IsMouseDown());
}

// An open editor lies one pixel beyond its cell on every side, and follows the cell when its
// column or its row is resized.
TEST_F(EditorsGridTest, AnOpenEditorFollowsItsCellWhenResized)
{
    type(u"a");
    ASSERT_TRUE(m_line->Visible());
    auto expect_over_cell = [this](int width, int height) {
        const TRect cell = m_grid->CellRect(kLineCol, 1);
        EXPECT_EQ(cell.Width(), width);
        EXPECT_EQ(cell.Height(), height);
        EXPECT_EQ(m_line->Left(), cell.Left - 1);
        EXPECT_EQ(m_line->Top(), cell.Top - 1);
        EXPECT_EQ(m_line->Width(), width + 2);
        EXPECT_EQ(m_line->Height(), height + 2);
    };
    const int height = m_grid->RowHeights(1);
    expect_over_cell(90, height);
    // Its text keeps the blank a cell keeps: half the average width of the cell's font.
    EXPECT_EQ(m_line->LeftMargin(), m_grid->GetKvFont(gctNormal).avgWidth / 2);
    m_grid->SetColWidths(kLineCol, 150);
    expect_over_cell(150, height);
    m_grid->SetRowHeights(1, height + 17);
    expect_over_cell(150, height + 17);
    EXPECT_TRUE(m_line->Visible());
}

// The owner may move the editor within its cell: it is asked when the editor opens and again,
// told so by the re-placing flag, each time the editor follows its cell.
TEST_F(EditorsGridTest, TheOwnerMayMoveTheEditorWhenItOpensAndWhenItFollowsItsCell)
{
    std::vector<bool> replacing;  // one entry per question about the editor's rectangle
    m_grid->OnCellTextRect = [&](TObject*, TRect& rect, GridCellData& cell) {
        if (!cell.forEditor)
            return;
        replacing.push_back(cell.IsStateFlag(GCS_EDITOR_RECT));
        rect.Left += 20;
    };
    auto expect_moved = [this] {
        const TRect cell = m_grid->CellRect(kLineCol, 1);
        EXPECT_EQ(m_line->Left(), cell.Left + 20 - 1);
        EXPECT_EQ(m_line->Width(), cell.Width() - 20 + 2);
        EXPECT_EQ(m_line->Height(), cell.Height() + 2);
    };
    type(u"a");
    ASSERT_TRUE(m_line->Visible());
    expect_moved();
    ASSERT_FALSE(replacing.empty());
    EXPECT_FALSE(replacing.front());
    replacing.clear();
    m_grid->SetColWidths(kLineCol, 150);
    expect_moved();
    m_grid->SetRowHeights(1, m_grid->RowHeights(1) + 9);
    expect_moved();
    EXPECT_EQ(replacing, (std::vector<bool>{true, true}));
    m_grid->OnCellTextRect = nullptr;
}

// A row measured anew for its text sets the scroll bar: the bar comes when the rows grow taller
// than the grid, and goes when they shrink back.
TEST_F(EditorsGridTest, ARowGrownByItsTextBringsTheScrollBarAndShrunkTakesItAway)
{
    m_grid->SetHeight(140);
    process_messages();
    ASSERT_FALSE(win::scroll_bar_visible(m_grid->Handle(), SB_VERT));
    const int height = m_grid->RowHeights(2);
    m_data[2][kLineCol] = u"one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten";
    m_grid->UpdateView();
    process_messages();
    EXPECT_GT(m_grid->RowHeights(2), height * 3);
    EXPECT_TRUE(win::scroll_bar_visible(m_grid->Handle(), SB_VERT));
    m_data[2][kLineCol] = u"plate";
    m_grid->UpdateView();
    process_messages();
    EXPECT_EQ(m_grid->RowHeights(2), height);
    EXPECT_FALSE(win::scroll_bar_visible(m_grid->Handle(), SB_VERT));
}

// A dropped edit stores nothing, whichever editor was open, and leaves the editor storing its
// value again at the end of the next edit.
TEST_F(EditorsGridTest, ADroppedEditStoresNothingAndTheNextEditStoresAgain)
{
    struct Case {
        const char* name;
        int col;
        const char16_t* typed;
    };
    const Case cases[] = {
        {"line edit", kLineCol, u"abc"},
        {"multi edit", kMultiCol, u"two words"},
        {"date picker", kDateCol, u"12.05.2024"},
        {"combo", kComboCol, u"two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWinControl* editor = m_grid->getColEditors(c.col);
        go_to(c.col, 1);
        type(c.typed);
        ASSERT_TRUE(editor->Visible());
        m_grid->DropEditing();
        process_messages();
        EXPECT_FALSE(editor->Visible());
        EXPECT_EQ(data(c.col, 1), UnicodeString());
        EXPECT_TRUE(m_grid->Focused());

        go_to(c.col, 1);
        type(c.typed);
        ASSERT_TRUE(editor->Visible());
        press(VK_TAB);
        EXPECT_FALSE(editor->Visible());
        EXPECT_EQ(data(c.col, 1), UnicodeString(c.typed));
    }

    // A number edit holding a value out of its range lets go too, without a word about the range.
    auto* number = add_editor<KV_number_edit>(kLineCol);
    number->SetMin(1);
    number->SetMax(10);
    m_data[2][kLineCol] = u"5";
    go_to(kLineCol, 2);
    type(u"50");
    ASSERT_TRUE(number->Visible());
    m_grid->DropEditing();
    process_messages();
    EXPECT_FALSE(number->Visible());
    EXPECT_EQ(data(kLineCol, 2), UnicodeString(u"5"));
}

TEST_F(EditorsGridTest, KeysThatEndAnEditMoveToTheNextCellThatTakesOne)
{
    struct Case {
        const char* name;
        TGridCoord start;
        WORD key;
        WORD modifier;
        TGridCoord end;
        bool stillOpen;
    };
    m_disabled = {{kMultiCol, 2}};
    const Case cases[] = {
        {"tab", {kLineCol, 1}, VK_TAB, 0, {kMultiCol, 1}, false},
        {"enter wraps", {kComboCol, 1}, VK_RETURN, 0, {kLineCol, 2}, false},
        {"disabled skipped", {kLineCol, 2}, VK_TAB, 0, {kDateCol, 2}, false},
        {"last stays", {kComboCol, 3}, VK_TAB, 0, {kComboCol, 3}, false},
        {"down", {kLineCol, 2}, VK_DOWN, 0, {kLineCol, 3}, false},
        {"up", {kLineCol, 2}, VK_UP, 0, {kLineCol, 1}, false},
        {"memo keeps a plain arrow", {kMultiCol, 1}, VK_DOWN, 0, {kMultiCol, 1}, true},
        {"memo leaves with ctrl", {kMultiCol, 1}, VK_DOWN, VK_CONTROL, {kMultiCol, 2}, false},
        {"combo keeps up and down", {kComboCol, 1}, VK_DOWN, 0, {kComboCol, 1}, true},
        {"date keeps up and down", {kDateCol, 1}, VK_UP, 0, {kDateCol, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        go_to(c.start.X, c.start.Y);
        type(u"1");
        TWinControl* editor = m_grid->getActiveEditor();
        ASSERT_NE(editor, nullptr);
        press(c.key, c.modifier);
        EXPECT_EQ(current(), c.end);
        EXPECT_EQ(editor->Visible(), c.stillOpen);
        if (c.stillOpen)
            press(VK_ESCAPE);
    }
}

// The next cell that takes an edit may lie to the right, past cells that take none, or only in a
// later row; there it may stand in the very column the edit ended in.
TEST_F(EditorsGridTest, AnEndedEditMovesToTheNextEditableCellRightOrBelow)
{
    struct Case {
        const char* name;
        std::set<std::pair<int, int>> disabled;
        TGridCoord start;
        WORD key;
        TGridCoord end;
    };
    const Case cases[] = {
        {"right", {}, {kLineCol, 1}, VK_TAB, {kMultiCol, 1}},
        {"right past one", {{kMultiCol, 1}}, {kLineCol, 1}, VK_RETURN, {kDateCol, 1}},
        {"below in the first column", {{kMultiCol, 1}, {kDateCol, 1}, {kComboCol, 1}}, {kLineCol, 1}, VK_TAB,
         {kLineCol, 2}},
        {"below in the last column", {{kLineCol, 2}, {kMultiCol, 2}, {kDateCol, 2}}, {kComboCol, 1}, VK_RETURN,
         {kComboCol, 2}},
        {"two rows below", {{kMultiCol, 1}, {kDateCol, 1}, {kComboCol, 1}, {kLineCol, 2}, {kMultiCol, 2},
                            {kDateCol, 2}, {kComboCol, 2}},
         {kLineCol, 1}, VK_TAB, {kLineCol, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_disabled = c.disabled;
        go_to(c.start.X, c.start.Y);
        type(u"1");
        TWinControl* editor = m_grid->getActiveEditor();
        ASSERT_NE(editor, nullptr);
        press(c.key);
        EXPECT_FALSE(editor->Visible());
        EXPECT_EQ(current(), c.end);
    }
}

TEST_F(EditorsGridTest, EscapeRestoresTheTextAndThenMovesOn)
{
    m_data[1][kLineCol] = u"keep";
    press(VK_RETURN);
    type(u"new");
    press(VK_ESCAPE);
    EXPECT_EQ(data(kLineCol, 1), UnicodeString(u"keep"));
    EXPECT_TRUE(m_line->Aborted());
    EXPECT_EQ(current(), (TGridCoord{kMultiCol, 1}));
}

TEST_F(EditorsGridTest, TheOwnerMayKeepTheCellAndHearsOfEachEditOnce)
{
    int selected = 0;
    m_grid->OnSelectCell = [&](TObject*, int, int, bool& canSelect) {
        EXPECT_TRUE(canSelect);
        ++selected;
    };
    m_grid->OnSelectNextCell = [](TObject*, int col, int row, int& nextCol, int& nextRow, char) {
        nextCol = col;
        nextRow = row;
    };
    type(u"a");
    press(VK_RETURN);
    EXPECT_EQ(current(), (TGridCoord{kLineCol, 1}));
    EXPECT_FALSE(m_line->Visible());
    EXPECT_EQ(selected, 1);

    m_grid->OnSelectNextCell = nullptr;
    selected = 0;
    type(u"b");
    press(VK_TAB);
    EXPECT_EQ(current(), (TGridCoord{kMultiCol, 1}));
    EXPECT_EQ(selected, 1);
}

TEST_F(EditorsGridTest, TheOwnersTargetIsTakenOnlyInsideTheGrid)
{
    struct Case {
        const char* name;
        TGridCoord target;
        TGridCoord end;
    };
    // The grid has columns 0 to 4 and rows 0 to 3.
    const Case cases[] = {
        {"inside", {kComboCol, 3}, {kComboCol, 3}},
        {"last column and row", {4, 3}, {4, 3}},
        {"right of the last column", {5, 2}, {kLineCol, 1}},
        {"below the last row", {kDateCol, 4}, {kLineCol, 1}},
        {"left of the first column", {-1, 2}, {kLineCol, 1}},
        {"above the first row", {kDateCol, -1}, {kLineCol, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_grid->OnSelectNextCell = [&c](TObject*, int, int, int& nextCol, int& nextRow, char) {
            nextCol = c.target.X;
            nextRow = c.target.Y;
        };
        go_to(kLineCol, 1);
        type(u"x");
        ASSERT_TRUE(m_line->Visible());
        press(VK_RETURN);
        EXPECT_FALSE(m_line->Visible());
        EXPECT_EQ(current(), c.end);
    }
    m_grid->OnSelectNextCell = nullptr;
}

TEST_F(EditorsGridTest, ARefusingEditorKeepsTheFocusAndDropsTheClick)
{
    bool allow = false;
    m_line->OnExit = [&](TObject*, bool& allowed) { allowed = allow; };
    type(u"x");
    press(VK_TAB);
    EXPECT_TRUE(m_line->Visible());
    EXPECT_TRUE(m_line->Focused());
    TRect other = m_grid->CellRect(kLineCol, 2);
    user_input::click(*m_grid, {other.Left + 5, other.Top + 5});
    process_messages();
    EXPECT_EQ(current(), (TGridCoord{kLineCol, 1}));
    EXPECT_TRUE(m_line->Visible());

    allow = true;
    user_input::click(*m_grid, {other.Left + 5, other.Top + 5});
    process_messages();
    EXPECT_EQ(current(), (TGridCoord{kLineCol, 2}));
    EXPECT_FALSE(m_line->Visible());
}

// The combo lives in the form, yet covers its cell and the cell's grid lines exactly, inside the
// grid's border.
TEST_F(EditorsGridTest, AComboEditorLiesOverItsCell)
{
    ASSERT_TRUE(m_grid->ShowBorder());
    go_to(kComboCol, 2);
    press(VK_RETURN);
    ASSERT_TRUE(m_combo->Visible());
    TRect cell = m_grid->CellRect(kComboCol, 2);
    TPoint corner = m_grid->ClientToScreen(TPoint{cell.Left - 1, cell.Top - 1});
    EXPECT_EQ(m_form.ClientToScreen(TPoint{m_combo->Left(), m_combo->Top()}), corner);
    EXPECT_EQ(m_combo->Width(), cell.Width() + 2);
    EXPECT_EQ(m_combo->Height(), cell.Height() + 2);
    // Its edit part keeps the frame's six pixels inside that height.
    EXPECT_EQ(m_combo->ComboHeight(), cell.Height() + 2 - 6);
}

TEST_F(EditorsGridTest, InvalidDataEndsTheEditAsEnterDoes)
{
    type(u"x");
    m_grid->setValidData(true);
    process_messages();
    EXPECT_TRUE(m_line->Visible());
    m_grid->setValidData(false);
    process_messages();
    EXPECT_FALSE(m_line->Visible());
    EXPECT_EQ(current(), (TGridCoord{kMultiCol, 1}));
}

TEST_F(EditorsGridTest, DoubleClicksOpenOnlyDataCellsWithoutACheckBox)
{
    m_grid->DblClickActivateEditor = true;
    m_checkbox = {{kLineCol, 2}};
    int before = 0;
    m_grid->OnBeforeDblClick = [&](TObject*) { ++before; };
    int plain = 0;
    m_grid->OnDblClick = [&](TObject*) { ++plain; };
    auto double_click = [&](int col, int row) {
        TRect cell = m_grid->CellRect(col, row);
        user_input::click(*m_grid, {cell.Left + 5, cell.Top + 5});
        user_input::press_again();
        user_input::release();
        process_messages();
    };
    double_click(kLineCol, 2);
    EXPECT_FALSE(m_line->Visible());
    double_click(0, 1);
    EXPECT_FALSE(m_line->Visible());
    EXPECT_EQ(plain, 2);
    double_click(kLineCol, 1);
    EXPECT_TRUE(m_line->Visible());
    EXPECT_EQ(before, 3);
    EXPECT_EQ(plain, 2);
    press(VK_ESCAPE);
    m_grid->DblClickActivateEditor = false;
    double_click(kLineCol, 1);
    EXPECT_FALSE(m_line->Visible());
    EXPECT_EQ(plain, 3);
}

TEST_F(EditorsGridTest, TheWheelIsIgnoredWhileEditing)
{
    type(u"x");
    m_grid->Perform(CM_MOUSEWHEEL, WPARAM(WORD(-WHEEL_DELTA)) << 16, 0);
    process_messages();
    EXPECT_TRUE(m_line->Visible());
    EXPECT_EQ(current(), (TGridCoord{kLineCol, 1}));
    press(VK_ESCAPE);

    // Without one it brings the focus to the grid.
    auto* other = new TEdit(&m_form);
    other->SetParent(&m_form);
    other->SetFocus();
    const TGridCoord before = current();
    m_grid->Perform(CM_MOUSEWHEEL, WPARAM(WORD(-WHEEL_DELTA)) << 16, 0);
    process_messages();
    EXPECT_TRUE(m_grid->Focused());
    EXPECT_EQ(current(), before);
}

// A column editor lies in the grid (a combo beside it, in the grid's parent), flat, without
// scroll bars and out of the tab order. The editor it replaces serves no grid any more.
TEST_F(EditorsGridTest, AnAttachedEditorLiesInTheGridOutOfTheTabOrder)
{
    auto* line = new KV_line_edit(&m_form);
    line->SetParent(&m_form);
    auto* multi = new KV_multi_edit(&m_form);
    multi->SetParent(&m_form);
    multi->SetScrollBars(ssVertical);
    auto* combo = new KV_combo(&m_form);
    combo->SetParent(&m_form);
    for (TWinControl* editor : {static_cast<TWinControl*>(line), static_cast<TWinControl*>(multi), static_cast<TWinControl*>(combo)})
        editor->SetTabStop(true);
    line->SetCtl3D(true);
    multi->SetCtl3D(true);
    m_grid->setColEditors(kLineCol, line);
    m_grid->setColEditors(kMultiCol, multi);
    m_grid->setColEditors(kComboCol, combo);
    for (TWinControl* editor : {static_cast<TWinControl*>(line), static_cast<TWinControl*>(multi)}) {
        EXPECT_EQ(editor->Parent(), m_grid);
        EXPECT_FALSE(editor->TabStop());
        EXPECT_FALSE(editor->Visible());
    }
    EXPECT_FALSE(line->Ctl3D());
    EXPECT_FALSE(multi->Ctl3D());
    EXPECT_EQ(multi->ScrollBars(), ssNone);
    EXPECT_EQ(combo->Parent(), &m_form);
    EXPECT_FALSE(combo->TabStop());
    EXPECT_EQ(line->grid_capability().grid, m_grid);
    EXPECT_EQ(m_line->grid_capability().grid, nullptr);
    EXPECT_EQ(m_multi->grid_capability().grid, nullptr);
    EXPECT_EQ(m_combo->grid_capability().grid, nullptr);
    // An emptied slot lets its editor go too.
    m_grid->setColEditors(kLineCol, nullptr);
    EXPECT_EQ(m_grid->getColEditors(kLineCol), nullptr);
    EXPECT_EQ(line->grid_capability().grid, nullptr);
}

TEST_F(EditorsGridTest, OnlyTheFourEditorFamiliesMayServe)
{
    auto* list = new KV_list_box(&m_form);
    list->SetParent(&m_form);
    try {
        m_grid->setColEditors(kLineCol, list);
        FAIL() << "a list box was taken as an editor";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), UnicodeString(u"Niedozwolony typ edytora w KV_editors_grid!"));
    }
    EXPECT_EQ(m_grid->getColEditors(kLineCol), m_line);
    EXPECT_EQ(m_grid->getColEditors(-1), nullptr);
    // The first column may have one; the column count and beyond are ignored.
    auto* first = new KV_line_edit(&m_form);
    first->SetParent(&m_form);
    m_grid->setColEditors(0, first);
    EXPECT_EQ(m_grid->getColEditors(0), first);
    for (int col : {5, 9}) {
        m_grid->setColEditors(col, m_line);
        EXPECT_EQ(m_grid->getColEditors(col), nullptr) << col;
    }
    EXPECT_EQ(m_line->grid_capability().grid, m_grid);

    // An editor that goes leaves its column.
    delete m_combo;
    m_combo = nullptr;
    EXPECT_EQ(m_grid->getColEditors(kComboCol), nullptr);

    // A grid that goes lets its editors go first; the combo, which lies beside it, stays.
    auto* combo = add_editor<KV_combo>(kComboCol);
    ASSERT_EQ(combo->grid_capability().grid, m_grid);
    delete m_grid;
    m_grid = nullptr;
    EXPECT_EQ(combo->grid_capability().grid, nullptr);
}

TEST_F(EditorsGridTest, AMultiEditGrowsItsRowAsItWraps)
{
    m_multi->set_color(3, TColor(0xC0FFFF));
    go_to(kMultiCol, 1);
    int before = m_grid->RowHeights(1);
    type(u"a long text that wraps over several lines of the cell");
    EXPECT_GT(m_grid->RowHeights(1), before);
    EXPECT_EQ(m_multi->Height(), m_grid->RowHeights(1) + 2);  // a pixel over the cell on each side
    EXPECT_EQ(m_multi->Color(), TColor(0xC0FFFF));
    ASSERT_TRUE(save_window_png(m_form, std::string(BRENSO_PICTURE_DIR) + "/editors_grid.png"));
    press(VK_TAB);
    EXPECT_EQ(current(), (TGridCoord{kDateCol, 1}));
}

TEST_F(EditorsGridTest, AfterAnEditARightClickOpensTheGridsMenuOnce)
{
    // The grid's menu held in its data-menu slot or as the control's own, and edits ended by
    // each of the ways a user ends one.
    struct Case {
        const char* name;
        bool slot;
        WORD key;  // or 0: a click on another cell
    };
    const Case cases[] = {
        {"slot, enter", true, VK_RETURN},      {"slot, escape", true, VK_ESCAPE},
        {"slot, tab", true, VK_TAB},           {"slot, click", true, 0},
        {"control, enter", false, VK_RETURN},  {"control, click", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPopupMenu menu(nullptr);
        menu.SetName(u"grid menu");
        if (c.slot)
            m_grid->setPopupMenu(0, &menu);
        else
            m_grid->SetPopupMenu(&menu);
        go_to(kLineCol, 1);
        m_grid->SetFocus();
        type(u"abc");
        ASSERT_TRUE(m_line->Visible());
        EXPECT_EQ(m_grid->PopupMenu(), nullptr);
        if (c.key != 0) {
            press(c.key);
        } else {
            const TRect cell = m_grid->CellRect(kDateCol, 3);
            user_input::click(*m_grid, {cell.Left + 3, cell.Top + 3});
            process_messages();
        }
        EXPECT_FALSE(m_line->Visible());
        const std::size_t before = m_user.questions().size();
        for (int click = 0; click < 2; ++click) {
            m_user.answer_popup(std::nullopt);
            const TRect r = m_grid->CellRect(kDateCol, 2);
            user_input::click(*m_grid, {r.Left + 3, r.Top + 3}, mbRight);
            process_messages();
        }
        std::vector<std::u16string> shown;
        for (std::size_t i = before; i < m_user.questions().size(); ++i)
            shown.push_back(m_user.questions()[i].text.str());
        EXPECT_EQ(shown, (std::vector<std::u16string>{u"grid menu", u"grid menu"}));
        m_grid->setPopupMenu(0, nullptr);
        m_grid->SetPopupMenu(nullptr);
    }
}

// The record behind every editor: Tab, Enter, Escape, Up and Down end the edit, keep the key with
// its shift state and ask the grid to take the focus back; other keys and an editor serving no grid
// end nothing. A typed Enter is swallowed, with the beep only when asked for.
TEST_F(EditorsGridTest, TheEditorsLinkTakesTheKeysThatEndAnEdit)
{
    KV_grid_capability* link = KV_editors_grid::getGridCapability(m_line);
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->grid, m_grid);
    process_messages();
    const TShiftState shift{ssShift, ssCtrl};
    for (int key : {VK_TAB, VK_RETURN, VK_ESCAPE, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_F2, int('A')}) {
        SCOPED_TRACE(key);
        const bool ends = key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_UP || key == VK_DOWN;
        link->key = VK_F4;
        WORD pressed = static_cast<WORD>(key);
        EXPECT_EQ(link->key_down(pressed, shift), ends);
        EXPECT_EQ(pressed, key);
        EXPECT_EQ(link->key, ends ? key : 0);
        if (ends) {
            EXPECT_EQ(link->shift, shift);
        }
        MSG posted{};
        EXPECT_EQ(PeekMessageW(&posted, m_grid->Handle(), WM_GRID_TAKE_FOCUS, WM_GRID_TAKE_FOCUS, PM_REMOVE) != 0, ends);
    }
    link->key = 0;

    KV_line_edit alone(nullptr);
    KV_grid_capability free(&alone);
    WORD enter = VK_RETURN;
    EXPECT_FALSE(free.key_down(enter, {}));
    EXPECT_EQ(free.key, 0);
    free.key = VK_TAB;
    free.do_exit();
    EXPECT_EQ(free.key, 0);

    // Enter that ends an edit makes no sound unless asked for.
    win_testing::clear_sounds();
    type(u"x");
    press(VK_RETURN);
    EXPECT_FALSE(m_line->Visible());
    EXPECT_TRUE(win_testing::sounds().empty());
    for (bool beep : {false, true}) {
        KV_grid_capability::BeepOnEnter = beep;
        char16_t typed = u'\r';
        EXPECT_FALSE(link->key_press(typed));
        EXPECT_EQ(typed, 0);
        typed = u'a';
        EXPECT_FALSE(link->key_press(typed));
        EXPECT_EQ(typed, u'a');
    }
    KV_grid_capability::BeepOnEnter = false;
    EXPECT_EQ(win_testing::sounds().size(), 1u);
}

// The editor opens with the cell's value: the text of an edit or a combo, the date of the picker
// (today for a text that names no day), in the grid's font.
TEST_F(EditorsGridTest, AnOpeningEditorTakesTheCellsValueInTheGridsFont)
{
    m_data[1][kDateCol] = u"no date";
    m_grid->Font()->SetSize(15);
    // Painted once, as any grid the user types on has been.
    TBitmap image;
    image.SetSize(m_form.Width(), m_form.Height());
    m_form.PaintTo(image.Canvas(), 0, 0);
    struct Case {
        const char* name;
        TGridCoord cell;
        TWinControl* editor;
        TFont* font;
    };
    const Case cases[] = {
        {"line edit", {kLineCol, 2}, m_line, m_line->Font()},
        {"combo", {kComboCol, 3}, m_combo, m_combo->Font()},
        {"date picker", {kDateCol, 2}, m_date, m_date->Font()},
        {"date picker, no date", {kDateCol, 1}, m_date, m_date->Font()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        go_to(c.cell.X, c.cell.Y);
        press(VK_RETURN);
        ASSERT_TRUE(c.editor->Visible());
        EXPECT_EQ(c.font->Size(), 15);
        press(VK_ESCAPE);
    }
    m_date->SetDate(EncodeDate(2000, 1, 1));
    for (auto [row, day] : {std::pair{2, EncodeDate(2024, 4, 3)}, std::pair{1, Date()}}) {
        SCOPED_TRACE(row);
        go_to(kDateCol, row);
        press(VK_RETURN);
        EXPECT_EQ(double(m_date->Date()), double(day));
        press(VK_ESCAPE);
    }
    go_to(kLineCol, 2);
    press(VK_RETURN);
    EXPECT_EQ(m_line->Text(), UnicodeString(u"plate"));
    press(VK_ESCAPE);
    go_to(kComboCol, 3);
    press(VK_RETURN);
    EXPECT_EQ(m_combo->Text(), UnicodeString(u"three"));
    press(VK_ESCAPE);
}

// Without auto-select the first typed key lands after the cell's text, wherever the caret was
// left in the editor the last time.
TEST_F(EditorsGridTest, WithoutAutoSelectTheFirstKeyFollowsTheCellsText)
{
    m_line->SetAutoSelect(false);
    m_combo->SetAutoSelect(false);
    m_data[1][kComboCol] = u"two";
    for (int col : {kLineCol, kComboCol}) {
        SCOPED_TRACE(col);
        TWinControl* editor = m_grid->getColEditors(col);
        m_data[1][static_cast<size_t>(col)] = u"old";
        go_to(col, 1);
        press(VK_RETURN);
        ASSERT_TRUE(editor->Visible());
        press(VK_HOME);
        press(VK_ESCAPE);
        go_to(col, 1);
        type(u"x");
        EXPECT_EQ(editor_text(editor), UnicodeString(u"oldx"));
        press(VK_ESCAPE);
    }
}

// The owner's cell-data handler forbids an editor per cell in each of the ways the record allows,
// and a column without an editor takes no edit: typing there opens nothing, and Tab passes it by.
TEST_F(EditorsGridTest, ACellForbiddenItsEditorOpensNoneAndIsPassedBy)
{
    struct Case {
        const char* name;
        std::function<void(GridCellData&)> forbid;
    };
    const Case cases[] = {
        {"editor disabled", [](GridCellData& cell) { cell.DisableEditor(); }},
        {"disabled flag alone", [](GridCellData& cell) { cell.AddStateFlag(GCS_DISABLED); }},
        {"editable flag taken away", [](GridCellData& cell) { cell.RemoveStateFlag(GCS_EDITABLE); }},
    };
    const auto fill = m_grid->OnCellData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_grid->OnCellData = [&](TObject* sender, GridCellData& cell) {
            fill(sender, cell);
            if (cell.col == kLineCol && cell.row == 2)
                c.forbid(cell);
        };
        go_to(kLineCol, 2);
        type(u"x");
        EXPECT_FALSE(m_line->Visible());
        EXPECT_FALSE(m_grid->EditorMode());
        EXPECT_TRUE(m_grid->Focused());
    }
    m_grid->OnCellData = fill;

    m_grid->setColEditors(kMultiCol, nullptr);
    go_to(kMultiCol, 1);
    type(u"x");
    EXPECT_FALSE(m_multi->Visible());
    EXPECT_FALSE(m_grid->EditorMode());
    go_to(kLineCol, 1);
    type(u"x");
    press(VK_TAB);
    EXPECT_EQ(current(), (TGridCoord{kDateCol, 1}));

    // Nor does the owner enabling the editor of a cell that has none.
    m_grid->OnCellData = [&](TObject* sender, GridCellData& cell) {
        fill(sender, cell);
        if (cell.col == kMultiCol)
            cell.EnableEditor();
    };
    go_to(kMultiCol, 1);
    type(u"x");
    EXPECT_FALSE(m_grid->EditorMode());
    EXPECT_FALSE(m_grid->showEditor(kMultiCol, 1));
    EXPECT_FALSE(m_grid->EditorMode());
    m_grid->OnCellData = fill;
}

// Ending the edits in a part of a window ends those of the grids lying there, on the cell where
// they are: the value stored (or, when dropped, not), and no move to another cell.
TEST_F(EditorsGridTest, EditsEndInPlaceForTheGridsOfThePartNamed)
{
    auto* elsewhere = new TPanel(&m_form);
    elsewhere->SetParent(&m_form);
    elsewhere->SetBounds(10, 215, 100, 40);
    struct Case {
        const char* name;
        TWinControl* within;
        bool drop;
        bool ends;
    };
    const Case cases[] = {
        {"every grid", nullptr, false, true},
        {"the grid", m_grid, false, true},
        {"its form", &m_form, false, true},
        {"another part", elsewhere, false, false},
        {"every grid, dropped", nullptr, true, true},
        {"its form, dropped", &m_form, true, true},
        {"another part, dropped", elsewhere, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_data[1][kLineCol] = u"";
        // An edit left with Tab first, so that the next one starts after a navigation key.
        go_to(kMultiCol, 2);
        type(u"y");
        press(VK_TAB);
        go_to(kLineCol, 1);
        type(u"abc");
        ASSERT_TRUE(m_line->Visible());
        if (c.drop)
            KV_editors_grid::DropEditsIn(c.within);
        else
            KV_editors_grid::EndEditsIn(c.within);
        process_messages();
        EXPECT_EQ(m_line->Visible(), !c.ends);
        EXPECT_EQ(data(kLineCol, 1), UnicodeString(c.ends && !c.drop ? u"abc" : u""));
        EXPECT_EQ(current(), (TGridCoord{kLineCol, 1}));
        if (!c.ends)
            press(VK_ESCAPE);
    }

    // An editor that refuses to let go keeps the edit open.
    bool allow = false;
    m_line->OnExit = [&](TObject*, bool& allowed) { allowed = allow; };
    go_to(kLineCol, 1);
    type(u"x");
    EXPECT_FALSE(m_grid->EndEditing());
    EXPECT_TRUE(m_line->Visible());
    allow = true;
    EXPECT_TRUE(m_grid->EndEditing());
    EXPECT_FALSE(m_line->Visible());
    EXPECT_TRUE(m_grid->EndEditing());
}

// The program ends an edit wherever its window lies: each editor kind stores what was typed, by
// one exit, with its window in front and with another window in front of it; the keys coming back
// to the window and leaving the editor's place raise no second exit.
TEST_F(EditorsGridTest, AnEditEndedBehindAnotherWindowIsStoredOnceAsInFront)
{
    TForm front{nullptr, 0};
    front.SetBounds(500, 0, 200, 100);
    int exits = 0;
    auto counted = [this, &exits](TWinControl* editor) {
        ++exits;
        cell_data() = editor_text(editor);
    };
    m_line->OnExit = [&](TObject*, bool&) { counted(m_line); };
    m_multi->OnExit = [&](TObject*, bool&) { counted(m_multi); };
    m_date->OnExit = [&](TObject*) { counted(m_date); };
    struct Case {
        int col;
        TWinControl* editor;
        const char16_t* typed;
        const char16_t* stored;
    };
    const Case cases[] = {
        {kLineCol, m_line, u"abc", u"abc"},
        {kMultiCol, m_multi, u"m", u"m"},
        {kDateCol, m_date, u"5.6.2024", u"05.06.2024"},
    };
    for (const Case& c : cases) {
        for (bool behind : {false, true}) {
            SCOPED_TRACE(std::to_string(c.col) + (behind ? " behind" : " in front"));
            m_data[1][static_cast<size_t>(c.col)] = u"";
            go_to(c.col, 1);
            type(c.typed);
            ASSERT_TRUE(c.editor->Visible());
            if (behind) {
                front.Show();
                process_messages();
                ASSERT_EQ(GetActiveWindow(), front.Handle());
            }
            exits = 0;
            EXPECT_TRUE(m_grid->EndEditing());
            process_messages();
            EXPECT_FALSE(c.editor->Visible());
            EXPECT_EQ(data(c.col, 1), UnicodeString(c.stored));
            front.Hide();
            process_messages();
            EXPECT_TRUE(m_grid->Focused());
            go_to(kComboCol, 2);
            EXPECT_EQ(exits, 1);
        }
    }

    // An editor opened while its window is behind never took the keys: ending it only hides it.
    go_to(kLineCol, 2);
    front.Show();
    process_messages();
    m_grid->postEnterEditorMessage();
    process_messages();
    ASSERT_TRUE(m_line->Visible());
    exits = 0;
    EXPECT_TRUE(m_grid->EndEditing());
    EXPECT_FALSE(m_line->Visible());
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(data(kLineCol, 2), UnicodeString(u"plate"));
}

// The owner is offered the cell the key would move to, with the cell left and the key: the next
// cell to the right that takes an edit, the current cell past the last one and for Up and Down.
TEST_F(EditorsGridTest, TheOwnerIsOfferedTheCellTheKeyWouldMoveTo)
{
    struct Case {
        const char* name;
        TGridCoord start;
        WORD key;
        TGridCoord offered;
    };
    m_disabled = {{kMultiCol, 2}};
    const Case cases[] = {
        {"tab", {kLineCol, 1}, VK_TAB, {kMultiCol, 1}},
        {"enter at the row's end", {kComboCol, 1}, VK_RETURN, {kLineCol, 2}},
        {"a disabled cell passed by", {kLineCol, 2}, VK_TAB, {kDateCol, 2}},
        {"the last cell", {kComboCol, 3}, VK_TAB, {kComboCol, 3}},
        {"escape", {kLineCol, 3}, VK_ESCAPE, {kMultiCol, 3}},
        {"down", {kLineCol, 1}, VK_DOWN, {kLineCol, 1}},
        {"up", {kLineCol, 3}, VK_UP, {kLineCol, 3}},
    };
    std::vector<std::pair<TGridCoord, TGridCoord>> asked;
    std::vector<int> keys;
    m_grid->OnSelectNextCell = [&](TObject*, int col, int row, int& nextCol, int& nextRow, char key) {
        asked.push_back({{col, row}, {nextCol, nextRow}});
        keys.push_back(key);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        keys.clear();
        go_to(c.start.X, c.start.Y);
        type(u"1");
        ASSERT_NE(m_grid->getActiveEditor(), nullptr);
        press(c.key);
        EXPECT_EQ(asked, (std::vector<std::pair<TGridCoord, TGridCoord>>{{c.start, c.offered}}));
        EXPECT_EQ(keys, std::vector<int>{c.key});
    }

    // With the data marked invalid the owner is not asked, and the edit moves on by itself.
    m_grid->OnSelectNextCell = [&](TObject*, int col, int row, int& nextCol, int& nextRow, char) {
        asked.push_back({{col, row}, {nextCol, nextRow}});
        nextCol = col;
        nextRow = row;
    };
    asked.clear();
    go_to(kLineCol, 1);
    type(u"x");
    m_grid->setValidData(false);
    process_messages();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(current(), (TGridCoord{kMultiCol, 1}));
    m_grid->setValidData(true);
    m_grid->OnSelectNextCell = nullptr;
}

// The owner may refuse that a typed character opens the editor; the refused character is the
// grid's own key press then.
TEST_F(EditorsGridTest, TheOwnerMayRefuseThatACharacterOpensTheEditor)
{
    std::vector<char16_t> asked;
    m_grid->OnCanActivateEditor = [&](TObject*, char16_t key) {
        asked.push_back(key);
        return key != u'n';
    };
    std::vector<char16_t> pressed;
    m_grid->OnKeyPress = [&](TObject*, char16_t& key) { pressed.push_back(key); };
    type(u"n");
    EXPECT_FALSE(m_line->Visible());
    EXPECT_FALSE(m_grid->EditorMode());
    type(u"y");
    EXPECT_TRUE(m_line->Visible());
    EXPECT_EQ(m_line->Text(), UnicodeString(u"y"));
    EXPECT_EQ(asked, (std::vector<char16_t>{u'n', u'y'}));
    EXPECT_EQ(pressed, std::vector<char16_t>{u'n'});
    m_grid->OnCanActivateEditor = nullptr;
    m_grid->OnKeyPress = nullptr;
}

// With range selection on, the cell an edit moves to is the whole selection: the move takes the
// anchor along.
TEST_F(EditorsGridTest, AnEditMovingOnSelectsOnlyTheNextCell)
{
    TGridOptions options = m_grid->Options();
    options << goRangeSelect;
    m_grid->SetOptions(options);
    type(u"x");
    press(VK_TAB);
    ASSERT_EQ(current(), (TGridCoord{kMultiCol, 1}));
    const TGridRect selection = m_grid->Selection();
    EXPECT_EQ((std::vector<int>{selection.Left, selection.Top, selection.Right, selection.Bottom}),
              (std::vector<int>{kMultiCol, 1, kMultiCol, 1}));
}

// A row is measured again when its edit ends: a long text stored from a line edit, which does not
// measure while typing, grows it; a multi-line edit cancelled gives back the height it took.
TEST_F(EditorsGridTest, ARowIsMeasuredAgainWhenItsEditEnds)
{
    const int before = m_grid->RowHeights(1);
    type(u"a long text that wraps over several lines of the cell");
    press(VK_TAB);
    EXPECT_GT(m_grid->RowHeights(1), before);
    m_data[1][kLineCol] = u"";
    m_grid->UpdateView();
    ASSERT_EQ(m_grid->RowHeights(1), before);

    go_to(kMultiCol, 1);
    type(u"a long text that wraps over several lines of the cell");
    ASSERT_GT(m_grid->RowHeights(1), before);
    press(VK_ESCAPE);
    EXPECT_FALSE(m_multi->Visible());
    EXPECT_EQ(data(kMultiCol, 1), UnicodeString());
    EXPECT_EQ(m_grid->RowHeights(1), before);
}

// The move after an edit happens only on a grid the user sees.
TEST_F(EditorsGridTest, AnEditEndedOnAHiddenGridMovesNowhere)
{
    EXPECT_TRUE(m_grid->isVisible());
    m_grid->select_next_cell(VK_TAB);
    EXPECT_EQ(current(), (TGridCoord{kMultiCol, 1}));
    m_form.Hide();
    EXPECT_FALSE(m_grid->isVisible());
    m_grid->select_next_cell(VK_TAB);
    EXPECT_EQ(current(), (TGridCoord{kMultiCol, 1}));
    m_form.Show();
    m_grid->Hide();
    EXPECT_FALSE(m_grid->isVisible());
    m_grid->select_next_cell(VK_TAB);
    EXPECT_EQ(current(), (TGridCoord{kMultiCol, 1}));
}

// The grid hands an editor's change notification back to it, so that a line edit serving the
// grid raises its change event for what the user types.
TEST_F(EditorsGridTest, AnEditorInTheGridHearsOfItsChanges)
{
    std::vector<UnicodeString> changes;
    m_line->OnChange = [&](TObject*) { changes.push_back(m_line->Text()); };
    type(u"ab");
    EXPECT_EQ(changes, (std::vector<UnicodeString>{u"a", u"ab"}));
    press(VK_ESCAPE);
    m_line->OnChange = nullptr;
}

// An ended edit repaints the grid, also when the owner keeps the cell: the stored value shows.
TEST_F(EditorsGridTest, AnEndedEditRepaintsTheGrid)
{
    m_grid->OnSelectNextCell = [](TObject*, int col, int row, int& nextCol, int& nextRow, char) {
        nextCol = col;
        nextRow = row;
    };
    type(u"abc");
    process_messages();
    ValidateRect(m_grid->Handle(), nullptr);
    press(VK_RETURN);
    ASSERT_FALSE(m_line->Visible());
    EXPECT_EQ(data(kLineCol, 1), UnicodeString(u"abc"));
    EXPECT_TRUE(test_support::repainted(m_grid->Handle(), m_grid->CellRect(kLineCol, 1)));
    EXPECT_TRUE(test_support::repainted(m_grid->Handle(), m_grid->CellRect(kComboCol, 3)));
    m_grid->OnSelectNextCell = nullptr;
}

// What counts is being its form's active control: while another window has the focus, the grid
// that its form keeps active still opens the editor when asked.
TEST_F(EditorsGridTest, TheGridActiveInItsFormOpensTheEditorWhileAnotherWindowHasTheFocus)
{
    TForm other(nullptr, 0);
    other.SetBounds(500, 0, 100, 100);
    auto* edit = new TEdit(&other);
    edit->SetParent(&other);
    other.Show();
    edit->SetFocus();
    process_messages();
    ASSERT_FALSE(m_grid->Focused());
    ASSERT_EQ(m_form.ActiveControl(), m_grid);
    m_grid->SetEditorMode(true);
    process_messages();
    EXPECT_TRUE(m_line->Visible());
}
