// The multi edit as a grid's cell editor: which keys stay in the text and which end the edit, by
// WantReturns and ArrowGoToNextCtrl, typed through the pump as a user types them.

#include "controls/KV_multi_edit.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "tests/controls/EditorInGridFixture.h"

#include <gtest/gtest.h>

namespace {

class MultiEditInGridTest : public EditorInGridFixture {
protected:
    static constexpr int kMultiCol = kEditorCol;

    MultiEditInGridTest() : EditorInGridFixture(6)
    {
        m_grid->setValidData(true);
        m_multi = new KV_multi_edit(&m_form);
        edit_column(m_multi);
        show();
    }

    KV_multi_edit* m_multi{nullptr};
};

}

TEST_F(MultiEditInGridTest, KeysStayInTheTextOrEndTheEditByItsOptions)
{
    struct Case {
        const char* name;
        bool wantReturns;
        bool arrowsLeave;
        WORD key;
        WORD modifier;
        const char16_t* text;  // null: the edit has ended
        TGridCoord end;
    };
    // Every case starts by typing "a" into the cell of the third row.
    const Case cases[] = {
        {"enter types a line break", true, false, VK_RETURN, 0, u"a\r\n", {kMultiCol, 2}},
        {"ctrl enter types one always", false, false, VK_RETURN, VK_CONTROL, u"a\r\n", {kMultiCol, 2}},
        {"enter ends the edit without line breaks", false, false, VK_RETURN, 0, nullptr, {kLineCol, 2}},
        {"tab ends it", true, false, VK_TAB, 0, nullptr, {kLineCol, 2}},
        {"a plain arrow stays in the text", true, false, VK_DOWN, 0, u"a", {kMultiCol, 2}},
        {"ctrl down moves one row down", true, false, VK_DOWN, VK_CONTROL, nullptr, {kMultiCol, 3}},
        {"ctrl up moves one row up", true, false, VK_UP, VK_CONTROL, nullptr, {kMultiCol, 1}},
        {"leaving arrows: a plain one leaves", true, true, VK_DOWN, 0, nullptr, {kMultiCol, 3}},
        {"leaving arrows: up too", true, true, VK_UP, 0, nullptr, {kMultiCol, 1}},
        {"leaving arrows: ctrl stays in the text", true, true, VK_DOWN, VK_CONTROL, u"a", {kMultiCol, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_multi->SetWantReturns(c.wantReturns);
        m_multi->SetArrowGoToNextCtrl(c.arrowsLeave);
        m_grid->SetCol(kMultiCol);
        m_grid->SetRow(2);
        user_input::type(u"a");
        process_messages();
        ASSERT_TRUE(m_multi->Visible());
        press(c.key, c.modifier);
        EXPECT_EQ(current(), c.end);
        EXPECT_EQ(m_multi->Visible(), c.text != nullptr);
        if (c.text != nullptr) {
            EXPECT_TRUE(m_multi->Focused());
            EXPECT_EQ(m_multi->getText(), UnicodeString(c.text));
            press(VK_ESCAPE);
        }
        EXPECT_FALSE(m_multi->Visible());
    }
}

// Opened on a cell that holds text, the edit selects it all with AutoSelect; without, the caret
// stands after the last character.
TEST_F(MultiEditInGridTest, EnteringTheCellSelectsItsTextOrPutsTheCaretAfterIt)
{
    m_grid->OnCellData = [](TObject*, GridCellData& cell) {
        if (cell.col == kMultiCol && cell.row >= 1)
            cell.text = u"two words";
    };
    for (bool autoSelect : {true, false}) {
        SCOPED_TRACE(autoSelect);
        m_multi->SetAutoSelect(autoSelect);
        m_grid->SetCol(kMultiCol);
        m_grid->SetRow(2);
        press(VK_RETURN);
        ASSERT_TRUE(m_multi->Visible());
        EXPECT_EQ(m_multi->getText(), UnicodeString(u"two words"));
        EXPECT_EQ(m_multi->SelStart(), autoSelect ? 0 : 9);
        EXPECT_EQ(m_multi->SelLength(), autoSelect ? 9 : 0);
        press(VK_ESCAPE);
    }
}

// Focus that lands on the hidden editor (by its window) goes straight back to the grid, without
// asking the editor's OnExit.
TEST_F(MultiEditInGridTest, AHiddenEditorHandsTheFocusBackToItsGrid)
{
    int exits = 0;
    m_multi->OnExit = [&](TObject*, bool&) { ++exits; };
    ASSERT_FALSE(m_multi->Visible());
    SetFocus(m_multi->Handle());
    process_messages();
    EXPECT_TRUE(m_grid->Focused());
    EXPECT_EQ(m_form.ActiveControl(), m_grid);
    EXPECT_EQ(exits, 0);
}
