// The combo edit as a grid's cell editor: a choice from its open list, by a click or by Enter,
// ends the cell's edit only with ExitAfterCloseUp; otherwise the edit stays open and focused.

#include "controls/KV_combo_edit.h"
#include "controls/KV_editors_grid.h"
#include "controls/KV_line_edit.h"
#include "controls/KV_list_box.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "tests/controls/DefaultGridFonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::WindowTest;

constexpr int kComboCol = 1;
constexpr int kLineCol = 2;

class ComboEditInGridTest : public WindowTest {
protected:
    ComboEditInGridTest()
    {
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 300, 220);
        m_grid = new KV_editors_grid(&m_form);
        m_grid->setFontTable(m_fonts.table);
        m_grid->setTextElemTable(default_text_elem);
        m_grid->SetParent(&m_form);
        m_grid->SetBounds(10, 10, 280, 200);
        m_grid->SetColCount(3);
        m_grid->SetRowCount(5);
        m_grid->SetColWidths(kComboCol, 100);
        m_grid->SetColWidths(kLineCol, 100);
        TGridOptions options = m_grid->Options();
        options << goEditing;
        m_grid->SetOptions(options);
        m_grid->OnCellData = [this](TObject*, GridCellData& cell) {
            if (cell.col == kComboCol && cell.row >= 1)
                cell.text = m_data[static_cast<size_t>(cell.row)];
        };
        m_grid->setValidData(true);
        m_combo = new KV_combo_edit(&m_form);
        m_combo->SetParent(&m_form);
        for (const char16_t* item : {u"Alfa", u"Beta", u"Gamma"})
            m_combo->List()->Items()->Add(item);
        m_combo->OnExit = [this](TObject*, bool&) {
            ++m_exits;
            m_data[static_cast<size_t>(m_grid->Row())] = m_combo->getText();
        };
        m_grid->setColEditors(kComboCol, m_combo);
        auto* line = new KV_line_edit(&m_form);
        line->SetParent(&m_form);
        m_grid->setColEditors(kLineCol, line);
        m_form.Show();
        m_grid->SetFocus();
    }

    void press(WORD key)
    {
        user_input::key(key);
        process_messages();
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

    TGridCoord current() const { return {m_grid->Col(), m_grid->Row()}; }

    DefaultGridFonts m_fonts;
    TForm m_form{nullptr, 0};
    KV_editors_grid* m_grid{nullptr};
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
