// The combo edit as a grid's cell editor: a choice from its open list, by a click or by Enter,
// ends the cell's edit only with ExitAfterCloseUp; otherwise the edit stays open and focused.

#include "controls/KV_combo_edit.h"
#include "controls/KV_list_box.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "tests/controls/EditorInGridFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ComboEditInGridTest : public EditorInGridFixture {
protected:
    static constexpr int kComboCol = kEditorCol;

    ComboEditInGridTest() : EditorInGridFixture(5)
    {
        m_grid->OnCellData = [this](TObject*, GridCellData& cell) {
            if (cell.col == kComboCol && cell.row >= 1)
                cell.text = m_data[static_cast<size_t>(cell.row)];
        };
        m_grid->setValidData(true);
        m_combo = new KV_combo_edit(&m_form);
        for (const char16_t* item : {u"Alfa", u"Beta", u"Gamma"})
            m_combo->List()->Items()->Add(item);
        m_combo->OnExit = [this](TObject*, bool&) {
            ++m_exits;
            m_data[static_cast<size_t>(m_grid->Row())] = m_combo->getText();
        };
        edit_column(m_combo);
        show();
    }

    // Opens the combo edit on the cell of the second row and its list with F4.
    void open_list()
    {
        m_grid->SetCol(kComboCol);
        m_grid->SetRow(2);
        press(VK_RETURN);
        ASSERT_TRUE(m_combo->Visible());
        ASSERT_TRUE(m_combo->Focused());
        press(VK_F4);
        ASSERT_TRUE(m_combo->DroppedDown());
    }

    void click_item(int index)
    {
        KV_list_box* list = m_combo->List();
        TRect item = list->ItemRect(index);
        user_input::move_to(*list, TPoint{20, item.Top + 3});
        user_input::press();
        process_messages();
        user_input::release();
        process_messages();
    }

    KV_combo_edit* m_combo{nullptr};
    std::vector<UnicodeString> m_data = std::vector<UnicodeString>(5);
    int m_exits{0};
};

}

TEST_F(ComboEditInGridTest, AChoiceEndsTheCellsEditOnlyWithExitAfterCloseUp)
{
    struct Case {
        const char* name;
        bool exitAfterCloseUp;
        bool byClick;  // else Down and Enter
    };
    const Case cases[] = {
        {"a click keeps the edit open", false, true},
        {"enter keeps the edit open", false, false},
        {"a click ends the edit", true, true},
        {"enter ends the edit", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_data.assign(5, UnicodeString());
        m_exits = 0;
        m_combo->SetExitAfterCloseUp(c.exitAfterCloseUp);
        open_list();
        if (c.byClick) {
            click_item(2);
        } else {
            press(VK_DOWN);
            press(VK_DOWN);
            press(VK_DOWN);
            press(VK_RETURN);
        }
        EXPECT_FALSE(m_combo->DroppedDown());
        if (c.exitAfterCloseUp) {
            // As with Enter: the text goes to the cell and the next cell to the right follows.
            EXPECT_FALSE(m_combo->Visible());
            EXPECT_TRUE(m_grid->Focused());
            EXPECT_EQ(m_exits, 1);
            EXPECT_EQ(m_data[2], UnicodeString(u"Gamma"));
            EXPECT_EQ(current(), (TGridCoord{kLineCol, 2}));
            continue;
        }
        EXPECT_TRUE(m_combo->Visible());
        EXPECT_TRUE(m_combo->Focused());
        EXPECT_EQ(m_exits, 0);
        EXPECT_EQ(m_combo->getText(), UnicodeString(u"Gamma"));
        EXPECT_EQ(m_combo->SelLength(), 5);
        EXPECT_EQ(current(), (TGridCoord{kComboCol, 2}));
        // The edit goes on as before the choice: Tab ends it with the chosen text.
        press(VK_TAB);
        EXPECT_FALSE(m_combo->Visible());
        EXPECT_EQ(m_exits, 1);
        EXPECT_EQ(m_data[2], UnicodeString(u"Gamma"));
        EXPECT_EQ(current(), (TGridCoord{kLineCol, 2}));
    }
}
