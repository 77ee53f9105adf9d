// The automation's right and middle clicks on grid cells, columns named by the grid's own ids,
// and what it prints of the clipboard and of the forms placed into a window.

#include "platform/automation/Automation.h"
#include "platform/automation/GridCellReading.h"
#include "platform/testing/AutomationTestHost.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TClipboard.h"
#include "platform/vcl/TCustomGrid.h"
#include "platform/vcl/TForm.h"

#include <cstdint>
#include <string>
#include <vector>

using test_support::AutomationTestHost;

namespace {

// Names the columns of grids called "grid_named" "Id0", "Id1"...
bool read_named_columns(TCustomGrid& grid, int col, int row, GridCellView& view)
{
    // A grid with any other name is refused before anything is written, so its view stays as the
    // caller passed it.
    if (grid.Name() != u"grid_named")
        return false;
    // Only a string grid can give its text here; the id below is set whatever the grid's class.
    if (auto* strings = dynamic_cast<TStringGrid*>(&grid))
        view.text = strings->Cells(col, row);
    view.column_id = u"Id" + IntToStr(col);
    return true;
}

class GridButtonsAndPlacementTest : public test_support::WindowTest {
protected:
    GridButtonsAndPlacementTest()
    {
        add_grid_cell_reader(&read_named_columns);
        m_host.automation = &m_automation;
        m_form.SetName(u"frm_list");
        m_form.SetCaption(u"List");
        m_form.SetBounds(0, 0, 300, 200);
        m_grid = new TStringGrid(&m_form);
        m_grid->SetParent(&m_form);
        m_grid->SetName(u"grid_named");
        m_grid->SetBounds(0, 0, 300, 200);
        m_grid->SetColCount(3);
        m_grid->SetRowCount(3);
        // The fixed column's caption is left empty on purpose of the test below: only its id "Id0"
        // can name it, while "Truck" names column 2 by its caption.
        const char16_t* header[] = {u"", u"Number", u"Truck"};
        for (int col = 0; col < 3; ++col)
            m_grid->SetCells(col, 0, header[col]);
        // Turns the pointer position back into a cell and notes the button with column before row.
        // The names are indexed by the button's enumerator, so their order must stay left, right,
        // middle.
        m_grid->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
            int col = 0, row = 0;
            m_grid->MouseToCell(x, y, col, row);
            const char* names[] = {"left", "right", "middle"};
            m_downs.push_back(std::string(names[button]) + " " + std::to_string(col) + "," + std::to_string(row));
        };
        m_form.Show();
    }

    UnicodeString run(std::vector<UnicodeString> action) { return m_host.run(action); }

    // Declaration order matters from here on: m_automation is built from m_host, so the host has
    // to come first.
    TForm m_form{nullptr, 0};
    TStringGrid* m_grid{nullptr};
    AutomationTestHost m_host;
    Automation m_automation{m_host};
    std::vector<std::string> m_downs;
};

TEST_F(GridButtonsAndPlacementTest, CellsTakeEachButtonAndColumnsTheirIds)
{
    // Picks the window the cell steps then work in. An empty answer means that the step succeeded;
    // anything else is the error text.
    ASSERT_EQ(run({u"window", u"List"}), u"");
    // The step names the row first, the log the column first: row 1 under "Truck" arrives as
    // "right 2,1".
    EXPECT_EQ(run({u"cell", u"1", u"Truck", u"right"}), u"");
    EXPECT_EQ(run({u"cell", u"2", u"Id1", u"middle"}), u"");
    // The fixed column has no caption; its id names it.
    EXPECT_EQ(run({u"cell", u"header", u"Id0"}), u"");
    EXPECT_EQ(m_downs, (std::vector<std::string>{"right 2,1", "middle 1,2", "left 0,0"}));

    // The left button is what a step without a button word uses, so the word "left" itself is
    // answered with the usage text.
    EXPECT_EQ(run({u"cell", u"1", u"Truck", u"left"}),
              u"usage: cell ROW COLUMN [shift|ctrl|right|middle], cell ROW check, or cell header[:N] COLUMN|check");
    // With three columns the reader gives only Id0 to Id2, so Id7 matches neither an id nor a
    // caption.
    EXPECT_EQ(run({u"cell", u"1", u"Id7"}), u"the grid \"grid_named\" has no column \"Id7\"");
}

TEST_F(GridButtonsAndPlacementTest, ClipboardAndPlacedFormsArePrinted)
{
    Clipboard()->SetAsText(u"7 450 kg");
    ASSERT_EQ(run({u"print", u"clipboard"}), u"");
    Clipboard()->Clear();
    ASSERT_EQ(run({u"print", u"clipboard"}), u"");
    EXPECT_EQ(m_host.printed, (std::vector<std::string>{"clipboard: \"7 450 kg\"", "clipboard: empty"}));

    // Only the address of this variable is used, as a number that stands for the parent window's
    // handle; it must stay in scope while the panel is placed there.
    int host_sheet = 0;
    TForm panel(nullptr, 0);
    panel.SetName(u"frm_panel");
    panel.SetCaption(u"Panel");
    panel.SetBorderStyle(bsNone);
    panel.SetBounds(0, 0, 120, 90);
    panel.SetParentWindow(reinterpret_cast<HWND>(&host_sheet));
    // Drops the two clipboard lines, so that the last check sees only what the placed form
    // printed.
    m_host.printed.clear();
    ASSERT_EQ(run({u"print", u"placed", IntToStr(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&host_sheet)))}),
              u"");
    EXPECT_EQ(run({u"print", u"placed", u"nowhere"}), u"usage: print placed HANDLE (a window handle as a number)");
    // One line only: the step with the bad handle printed nothing. The size comes from SetBounds,
    // and the panel is hidden because it was never shown.
    EXPECT_EQ(m_host.printed, std::vector<std::string>{"\"Panel\" (frm_panel) 120x90 hidden"});
}

}
