// The property panel in the loaded controller against the host stand-in: the count row by
// selection mode, the filter results and the transport row, copying a value, the docked sign,
// taking the panel out into its holder and docking it again. The panel's pictures land in
// property_panel.png and property_panel_holder.png.

#include "tests/controller/PlanningModelFixture.h"
#include "tests/controller/WindowPictures.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_tree_grid.h"
#include "core/Transport.h"
#include "parameter_ui/Tfrm_properties.h"
#include "parameter_ui/Tfrm_properties_holder.h"
#include "platform/testing/WindowPicture.h"
#include "platform/vcl/ControlAtPoint.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TClipboard.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/CodePages.h"
#include "platform/win/Input.h"
#include "platform/win/WindowPainting.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The blue of the docked sign's title bar.
constexpr COLORREF kSignBlue = RGB(0x29, 0x73, 0xCC);

class PropertyPanelTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model({{50, 9000.0, 5000.0}, {52, 8000.0, 6000.0}, {54, 1000.0, 2000.0}});
        m_viewer.tab_sheets().set_client_size(300, 500);
        m_viewer.deliver_tab_sheet_placements();
        m_viewer.calls().clear();
    }

    Tfrm_properties& panel() { return *frm_properties; }
    KV_tree_grid& grid() { return *frm_properties->grid; }

    // The data row as the grid shows it: name | value | unit.
    std::string row(int number)
    {
        std::u16string text;
        for (int col = 1; col <= 3; ++col)
            text += (col == 1 ? u"" : u" | ") + grid().GetCellText(col, number).str();
        return win::utf16_to_utf8(text);
    }

    int data_rows() { return static_cast<int>(panel().rows.size()); }

    std::string last_row() { return row(data_rows()); }

    talmera::TabSheet& sheet() { return *m_viewer.tab_sheets().sheet(controller().tabSheetId); }

    Transport* transport(int number, const char16_t* truckName)
    {
        test_support::PlanBuilder plan(controller().truckLibrary, controller().transportList);
        return plan.transport(number, plan.truck(truckName, 100000, 100000));
    }

    void assign(const std::vector<std::uint64_t>& elements, Transport* target)
    {
        click(elements);
        ASSERT_TRUE(controller().AssignSelectedAssembliesToTransport(target));
        controller().dataChanged(nullptr);
    }

    // Pixels of the sign's blue in the header's first cell of the panel's picture.
    int sign_pixels()
    {
        TBitmap picture;
        picture.SetSize(panel().Width(), panel().Height());
        panel().PaintTo(picture.Canvas(), 0, 0);
        TRect cell = grid().CellRect(0, 0);
        int count = 0;
        for (int y = cell.Top; y < cell.Bottom; ++y) {
            for (int x = cell.Left; x < cell.Right; ++x)
                count += ColorToRGB(picture.Canvas()->Pixels(x, y)) == kSignBlue ? 1 : 0;
        }
        return count;
    }

    void click_cell(int col, int row, TMouseButton button = mbLeft)
    {
        TRect cell = grid().CellRect(col, row);
        user_input::click(grid(), TPoint{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2}, button);
        process_messages();
    }

    std::vector<std::string> tab_sheet_calls()
    {
        std::vector<std::string> calls;
        for (const talmera::HostCall& call : m_viewer.calls().calls()) {
            if (call.name == "show_tab_sheet" || call.name == "activate_tab_sheet")
                calls.push_back(call.to_string());
        }
        m_viewer.calls().clear();
        return calls;
    }

    std::string sheet_id() { return std::to_string(controller().tabSheetId); }
};

TEST_F(PropertyPanelTest, CountRowNamesAndCountsTheSelectionByMode)
{
    struct Case {
        Config::SelectionType mode;
        std::vector<std::uint64_t> clicked;
        const char* row;
    };
    const Case cases[] = {
        {Config::WholeAssamblies, {}, "Selected assemblies | 0 | "},
        {Config::WholeAssamblies, {11, 21, 22}, "Selected assemblies | 2 | "},
        // The elements of the selected assemblies: two each.
        {Config::MainElements, {11, 21}, "Selected elements | 4 | "},
        // Selected objects of any kind, assemblies or not.
        {Config::Default, {11, 12, 40}, "Selected objects | 3 | "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        set_selection_type(c.mode);
        click(c.clicked);
        EXPECT_EQ(row(1), c.row);
        if (c.clicked.empty()) {
            EXPECT_EQ(data_rows(), 1) << "nothing selected finds no value and rides on no transport";
            EXPECT_EQ(grid().RowCount(), 2);
        }
    }
}

TEST_F(PropertyPanelTest, FilterResultsFollowTheCountRowInTheFiltersOrder)
{
    click({51});
    ASSERT_GE(data_rows(), 3);
    EXPECT_EQ(row(1), "Selected assemblies | 1 | ");
    EXPECT_EQ(row(2), "Pos. | P-50 | ");
    EXPECT_EQ(row(3), "Name | Element P-50 | ");
}

TEST_F(PropertyPanelTest, TransportRowJoinsOneLabelPerTransportInTextOrder)
{
    Transport* third = transport(3, u"Van");
    Transport* twelfth = transport(12, u"Crane");
    assign({51}, twelfth);
    assign({53, 55}, third);

    // "12 - ..." sorts before "3 - ..." as text; two assemblies on transport 3 give one label.
    click({51, 53, 55});
    EXPECT_EQ(last_row(), "Transport | 12 - Crane; 3 - Van | ");

    // Assemblies on no transport add no label; with none on a transport there is no row.
    click({11, 55});
    EXPECT_EQ(last_row(), "Transport | 3 - Van | ");
    click({11, 21});
    for (int number = 1; number <= data_rows(); ++number)
        EXPECT_EQ(row(number).rfind("Transport |", 0), std::string::npos) << row(number);
}

// The transport row alone follows the plan: the count and filter rows stay as the last fill left
// them, and the row comes and goes with the units on a transport.
TEST_F(PropertyPanelTest, TheTransportRowAloneFollowsThePlan)
{
    click({51, 53});
    const int filled = data_rows();
    const std::string pos = row(2);
    Transport* van = transport(3, u"Van");
    controller().transportList.AppendItem(*van, 52, AssemblyInfo{});
    panel().UpdateTransportRow(controller().selectedAssemblies);
    EXPECT_EQ(data_rows(), filled + 1);
    EXPECT_EQ(last_row(), "Transport | 3 - Van | ");
    EXPECT_EQ(row(2), pos);
    panel().UpdateTransportRow(controller().selectedAssemblies);
    EXPECT_EQ(data_rows(), filled + 1) << "one transport row, not two";

    static_cast<void>(controller().transportList.UnassignIds({Assembly{52, {}, {}}}, &controller()));
    panel().UpdateTransportRow(controller().selectedAssemblies);
    EXPECT_EQ(data_rows(), filled);
    EXPECT_EQ(row(2), pos);
}

TEST_F(PropertyPanelTest, AClickReadsThePanelsFiltersOnceThoughItRaisesTwoSelectionEvents)
{
    auto reads = [this] {
        int count = 0;
        for (const talmera::HostCall& call : m_viewer.calls().calls())
            count += call.name == "get_object_properties" ? 1 : 0;
        m_viewer.calls().clear();
        return count;
    };
    // A part clicked: the plug-in selects its assembly, and the host reports that as well.
    click({51});
    EXPECT_EQ(reads(), 1) << "the assembly's rows, for the panel's filters";
    EXPECT_EQ(row(2), "Pos. | P-50 | ");
    // The same part again is a new click, and the panel is filled again.
    click({51});
    EXPECT_EQ(reads(), 1);
    // What the panel shows changed between two clicks of the same part: the second shows it.
    assign({51}, transport(4, u"Van"));
    click({51});
    EXPECT_EQ(last_row(), "Transport | 4 - Van | ");
}

// The panel before the host has placed it: selections read nothing for it, and placing it fills it
// with the selection of that moment.
class PropertyPanelNotPlacedTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model({{50, 9000.0, 5000.0}});
        controller().filtersWholeAssamblies.addFilter(u"Profil", u"Assembly", u"Profile", PropertyFilter::MainElement,
                                                      PropertyFilter::Unique, -1);
        m_viewer.calls().clear();
    }

    int calls_named(const char* name)
    {
        int count = 0;
        for (const talmera::HostCall& call : m_viewer.calls().calls())
            count += call.name == name ? 1 : 0;
        return count;
    }
};

TEST_F(PropertyPanelNotPlacedTest, SelectionsWaitForThePlacementThatFillsThePanel)
{
    click({11, 21});
    click({51});
    EXPECT_FALSE(frm_properties->Visible());
    EXPECT_TRUE(frm_properties->rows.empty());
    EXPECT_EQ(calls_named("get_object_properties"), 0) << "no filter is read for a panel not shown";
    EXPECT_EQ(calls_named("get_bounds"), 0) << "whole assemblies need no main element while the panel is not shown";

    m_viewer.tab_sheets().set_client_size(300, 500);
    m_viewer.deliver_tab_sheet_placements();
    ASSERT_TRUE(frm_properties->Visible());
    ASSERT_GE(frm_properties->rows.size(), 3u);
    EXPECT_EQ(frm_properties->rows[0].value, u"1") << "the selection of the moment: the assembly of 51";
    EXPECT_EQ(frm_properties->rows[1].value, u"P-50");
    EXPECT_GT(calls_named("get_bounds"), 0) << "its main-element filter needs the main element once shown";
}

TEST_F(PropertyPanelTest, ValueIsCopiedByTheMenuOnARightClickAndByCtrlC)
{
    click({51});
    Clipboard()->Clear();
    // The right click moves to the cell, then its menu copies it.
    m_user.answer_popup(UnicodeString(text("menu_copy_value")));
    click_cell(2, 2, mbRight);
    EXPECT_EQ(Clipboard()->AsText(), u"P-50");

    // The entry names Ctrl+C as its key, and the key copies as the entry does.
    const TMenuItem* entry = nullptr;
    const TMenuItem* entries = frm_properties->popup->Items();
    for (int i = 0; i < entries->Count(); ++i) {
        if (entries->Items(i)->Caption() == UnicodeString(text("menu_copy_value")))
            entry = entries->Items(i);
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ShortCut(), TShortCut(scCtrl | 'C'));
    click_cell(2, 1);
    user_input::key_down(VK_CONTROL);
    user_input::key('C');
    user_input::key_up(VK_CONTROL);
    process_messages();
    EXPECT_EQ(Clipboard()->AsText(), u"1");
}

// The current row is drawn across all its cells: moving to another row repaints the row left and
// the row taken, each whole.
TEST_F(PropertyPanelTest, MovingToAnotherRowRepaintsBothRowsWhole)
{
    click({51});
    ASSERT_GE(data_rows(), 3);
    click_cell(3, 1);
    ValidateRect(grid().Handle(), nullptr);
    grid().SetRow(3);
    ASSERT_EQ(grid().Row(), 3);
    for (int row : {1, 3}) {
        for (int col = 0; col < grid().ColCount(); ++col)
            EXPECT_TRUE(test_support::repaint_asked(grid(), grid().CellRect(col, row))) << "row " << row << ", column " << col;
    }
}

TEST_F(PropertyPanelTest, HeaderSignUndocksIntoTheHolderAndClosingDocksAgain)
{
    ASSERT_EQ(panel().ParentWindow(), sheet().window());
    EXPECT_EQ(panel().ClientWidth(), 300);
    EXPECT_EQ(panel().ClientHeight(), 500);
    EXPECT_TRUE(panel().docked);
    EXPECT_GT(sign_pixels(), 0) << "the docked panel shows its sign";
    EXPECT_TRUE(test_support::window_as_drawn(panel(), "parameter_ui", "property_panel"));

    // Another header cell leaves the panel where it is.
    click_cell(1, 0);
    EXPECT_TRUE(panel().docked);
    EXPECT_TRUE(tab_sheet_calls().empty());

    click_cell(0, 0);
    Tfrm_properties_holder& holder = *frm_properties_holder;
    EXPECT_FALSE(panel().docked);
    EXPECT_EQ(tab_sheet_calls(), std::vector<std::string>{"show_tab_sheet(" + sheet_id() + ", false)"});
    EXPECT_FALSE(sheet().visible);
    ASSERT_TRUE(holder.Visible());
    EXPECT_EQ(panel().ParentWindow(), holder.Handle());
    EXPECT_EQ(panel().ClientWidth(), holder.ClientWidth());
    EXPECT_EQ(panel().ClientHeight(), holder.ClientHeight());
    EXPECT_EQ(sign_pixels(), 0) << "the floating panel shows no sign";
    // The panel lies in the holder's client area, where the pointer finds its grid.
    EXPECT_EQ(panel().ClientToScreen(TPoint{}), holder.ClientToScreen(TPoint{}));
    EXPECT_EQ(FindDragTarget(holder.ClientToScreen(TPoint{40, 40}), false), &grid());

    // Resizing the holder resizes the panel with it.
    holder.SetClientWidth(holder.ClientWidth() + 40);
    EXPECT_EQ(panel().ClientWidth(), holder.ClientWidth());
    EXPECT_TRUE(test_support::window_as_drawn(holder, "parameter_ui", "property_panel_holder"));

    // Floating, the header does nothing.
    click_cell(0, 0);
    EXPECT_FALSE(panel().docked);
    EXPECT_TRUE(tab_sheet_calls().empty());

    holder.Close();
    process_messages();
    EXPECT_TRUE(panel().docked);
    EXPECT_FALSE(holder.Visible());
    EXPECT_EQ(tab_sheet_calls(), (std::vector<std::string>{"show_tab_sheet(" + sheet_id() + ", true)",
                                                           "activate_tab_sheet(" + sheet_id() + ")"}));
    EXPECT_TRUE(sheet().visible);
    EXPECT_EQ(m_viewer.tab_sheets().active(), controller().tabSheetId);
    // The host lays the sheet out anew, and the panel goes back into it.
    EXPECT_EQ(m_viewer.deliver_tab_sheet_placements(), 1);
    EXPECT_EQ(panel().ParentWindow(), sheet().window());
    EXPECT_EQ(panel().ClientWidth(), 300);
    EXPECT_GT(sign_pixels(), 0);
}

// A parts-only export: every object is a part, so only the default mode has something to count.
TEST_F(PropertyPanelTest, DefaultModeCountsThePartsOfARealExport)
{
    const std::filesystem::path file =
        std::filesystem::path(BRENSO_SHARED_DATA_DIR) / "ifc" / "TeklaModell_v440_noassemblies.ifc";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "the shared IFC exports are not beside this checkout (" << file << ")";
    ASSERT_TRUE(m_viewer.open_model(file.string()));
    m_viewer.process_events();
    set_selection_type(Config::Default);

    std::vector<std::uint64_t> beams;
    for (std::uint64_t id : m_viewer.model()->all_ids()) {
        if (m_viewer.model()->find(id)->type_name == "IfcBeam")
            beams.push_back(id);
    }
    ASSERT_FALSE(beams.empty());
    click(beams);
    EXPECT_EQ(row(1), "Selected objects | " + std::to_string(beams.size()) + " | ");
    // The exporter's default filters read the selected parts: their weights add up.
    bool weight = false;
    for (int number = 2; number <= data_rows(); ++number) {
        std::string shown = row(number);
        weight = weight || (shown.rfind("Weight | ", 0) == 0 && shown.ends_with(" | kg"));
    }
    EXPECT_TRUE(weight);
}

}
