// The transport list window in the loaded controller over a small model: its cells and red marks,
// edits in the grid, sorting, moving, removing, the buttons' states and what it asks of the host.
// Picture: transport_list.png.

#include "tests/controller/CellEditEndings.h"
#include "tests/controller/PlanningModelFixture.h"
#include "tests/controller/WindowPictures.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_custom_button.h"
#include "controls/KV_number_edit.h"
#include "controls/KV_tree_grid.h"
#include "controls/Tdlg_message.h"
#include "controls/Tfrm_grid.h"
#include "core/Transport.h"
#include "host/ColorValue.h"
#include "platform/dx/TcxColorComboBox.h"
#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/testing/WindowPicture.h"
#include "platform/vcl/DateUtils.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TDateTime.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_transport_list.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using test_support::PlanBuilder;
using test_support::PlanningModelFixture;

constexpr TColor kRed = static_cast<TColor>(0x0000FF);

std::string utf8(const UnicodeString& text) { return win::utf16_to_utf8(text.str()); }

class TransportListWindowTest : public PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model({{50, 9000.0, 6000.0}, {52, 8000.0, 6000.0}, {54, 9000.0, 6000.0}});
        controller().transportList.Clear();
        controller().truckLibrary.Clear();
        t1 = add_truck(u"T1", 24000, 13600, 0xFF0000C0u);
        t2 = add_truck(u"T2", 20000, 12000, 0xFF00C000u);
        t10 = add_truck(u"T10", 30000, 16000, 0xFFC00000u);
        controller().on_button_click(static_cast<int>(controller().btnTransportListId));
        ASSERT_NE(frm_transport_list, nullptr);
        process_messages();
        m_viewer.calls().clear();
    }

    Truck* add_truck(const char16_t* name, int maxLoad, int maxLength, std::uint32_t color)
    {
        return plan().truck(name, maxLoad, maxLength, color);
    }

    Truck* no_truck() { return plan().no_truck(); }

    // A transport on the truck (counted as a use, unless it is the empty truck) with items of
    // these ids, weights and lengths.
    Transport* transport(int number, Truck* truck, const std::vector<PlanBuilder::Piece>& pieces = {},
                         const char16_t* description = u"")
    {
        Transport* added = plan().transport(number, truck, pieces);
        added->description = description;
        added->date = 46000;
        return added;
    }

    PlanBuilder plan() { return PlanBuilder(controller().truckLibrary, controller().transportList); }

    Tfrm_transport_list& window() { return *frm_transport_list; }
    TransportList& list() { return controller().transportList; }
    KV_tree_grid& grid() { return *window().gridFrame->grid; }

    // Refills the window, as the plug-in does after a change it made itself.
    void refresh()
    {
        window().UpdateData();
        process_messages();
    }

    // The row as shown: the texts of the eight text columns, " (red)" after a red one.
    std::string row_text(int row)
    {
        std::string text;
        for (int col = 1; col <= 8; ++col) {
            grid().getCellData(col, row, grid().CellRect(col, row), nullptr, false);
            const GridCellData& cell = grid().cell();
            text += (col == 1 ? "" : " | ") + utf8(cell.text) + (cell.textColor == kRed ? " (red)" : "");
        }
        return text;
    }

    std::vector<int> numbers()
    {
        std::vector<int> result;
        for (const Transport* t : list().transports)
            result.push_back(t->number);
        return result;
    }

    // The host calls of these names, in order.
    std::vector<std::string> host_calls(std::initializer_list<const char*> names)
    {
        std::vector<std::string> result;
        for (const talmera::HostCall& call : m_viewer.calls().calls())
            for (const char* name : names)
                if (call.name == name)
                    result.push_back(call.to_string());
        return result;
    }

    void click_cell(int col, int row)
    {
        const TRect r = grid().CellRect(col, row);
        user_input::click(grid(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        process_messages();
    }

    static std::string day_text(int day) { return utf8(DateToStr(TDateTime(static_cast<double>(day)))); }

    Truck* t1{nullptr};
    Truck* t2{nullptr};
    Truck* t10{nullptr};
};

}

TEST_F(TransportListWindowTest, CellsShowTheTransportsWithRedMarksWhereALimitIsPassed)
{
    transport(1, no_truck(), {}, u"without truck");
    transport(2, t1, {{50, 9000, 6000}, {52, 8000, 6000}, {54, 8000, 6000}});  // 25 000 kg on 24 000
    transport(3, t1, {{10, 1000, 14000}});                                      // longer than 13 600
    transport(4, t1, {{20, 1000, 13600.9}});                                    // 13 600 once truncated
    transport(5, t1, {{30, 12000, 13600}, {32, 12000, 1000}});                  // exactly at both limits
    transport(6, t1, {{34, 24000.9, 13601}});                                   // 1 mm too long
    transport(7, t1, {{36, 24001, 1000}});                                      // 1 kg too heavy
    refresh();
    const std::string day = day_text(46000);
    const std::vector<std::string> expected = {
        "1 (red) | (no truck) |  | without truck | " + day + " | 0 | 0 | 0",
        "2 | T1 (red) |  |  | " + day + " | 25 000 (red) | -1 000 (red) | 3",
        "3 | T1 (red) |  |  | " + day + " | 1 000 | 23 000 | 1",
        "4 | T1 |  |  | " + day + " | 1 000 | 23 000 | 1",
        "5 | T1 |  |  | " + day + " | 24 000 | 0 | 2",
        "6 | T1 (red) |  |  | " + day + " | 24 000 | 0 | 1",
        "7 | T1 (red) |  |  | " + day + " | 24 001 (red) | -1 (red) | 1",
    };
    for (int row = 1; row <= static_cast<int>(expected.size()); ++row)
        EXPECT_EQ(row_text(row), expected[static_cast<std::size_t>(row - 1)]) << "row " << row;
}

TEST_F(TransportListWindowTest, EmptyListShowsOneEmptyRowAndOnlyTheButtonsThatNeedNoTransport)
{
    click({10});
    refresh();
    EXPECT_EQ(grid().RowCount(), 2);
    EXPECT_EQ(row_text(1), " |  |  |  |  |  |  | ");
    for (TControl* control : std::initializer_list<TControl*>{window().btn_renumber, window().btn_details,
                                                              window().btn_assign, window().buttonRemove,
                                                              window().btn_highlight, window().btn_animate})
        EXPECT_FALSE(control->Enabled()) << utf8(control->Name());
    EXPECT_FALSE(window().btn_export_transport_list->Enabled());
    EXPECT_FALSE(window().btn_export_csv->Enabled());
    EXPECT_TRUE(window().buttonAdd->Enabled());
    EXPECT_TRUE(window().btn_export->Enabled());
    EXPECT_TRUE(window().btn_colorize->Enabled());

    // Out-of-range rows are ignored by every operation.
    vcl_kv::VectorGrid& model = window();
    EXPECT_FALSE(model.CanEditValue(0, 0));
    EXPECT_EQ(model.GetValueComboIndex(0, 1), -1);
    model.SetValueUInt(0, 0, 5);
    model.DeleteItem(0);
    EXPECT_FALSE(list().modified);
}

TEST_F(TransportListWindowTest, ButtonsFollowTheSelectionAndTheAssemblySelection)
{
    Transport* first = transport(1, t1);
    transport(2, t1);
    refresh();
    EXPECT_TRUE(window().btn_renumber->Enabled());
    EXPECT_TRUE(window().btn_details->Enabled());
    EXPECT_FALSE(window().buttonRemove->Enabled());
    EXPECT_FALSE(window().btn_assign->Enabled()) << "nothing selected in the view";

    click_cell(2, 1);
    EXPECT_TRUE(first->selected);
    for (TControl* control : std::initializer_list<TControl*>{window().buttonRemove, window().btn_move_up,
                                                              window().btn_move_down, window().btn_animate,
                                                              window().btn_highlight, window().btn_zoom_to, window().btn_hide})
        EXPECT_TRUE(control->Enabled()) << utf8(control->Name());
    EXPECT_TRUE(window().btn_selected_trucks->Enabled());

    click({10});
    EXPECT_TRUE(window().btn_assign->Enabled());
    set_selection_type(Config::MainElements);
    window().OnSelectionChange();
    EXPECT_FALSE(window().btn_assign->Enabled()) << "assigning takes whole assemblies";
}

// Assigning from the list's button is a change of the project, and after it, as after any button
// that works on the rows, the keys go on to the grid wherever the focus was before the click.
TEST_F(TransportListWindowTest, AssignAndRemoveReportTheChangeAndGiveTheGridTheFocus)
{
    transport(1, t1);
    Transport* second = transport(2, t1);
    refresh();
    click_cell(2, 2);
    click({50});
    list().modified = false;
    controller().dataWasChanged(false);
    window().cmb_color->SetFocus();
    user_input::click(*window().btn_assign, {5, 5});
    process_messages();
    ASSERT_EQ(list().assemblyIndex.count(50), 1u);
    EXPECT_EQ(list().assemblyIndex.at(50), second);
    EXPECT_TRUE(list().modified);
    EXPECT_TRUE(controller().needSave);
    EXPECT_EQ(window().ActiveControl(), &grid());

    window().cmb_color->SetFocus();
    m_user.answer_message_box(IDYES);
    user_input::click(*window().buttonRemove, {5, 5});
    process_messages();
    EXPECT_EQ(numbers(), std::vector<int>{1});
    EXPECT_EQ(window().ActiveControl(), &grid());

    // So do the other buttons that work on the rows; renumbering asks first.
    click_cell(2, 1);
    for (KV_custom_button* button : {window().buttonAdd, window().btn_move_up, window().btn_move_down,
                                     window().btn_renumber, window().btn_highlight, window().btn_zoom_to,
                                     window().btn_hide, window().btn_colorize}) {
        SCOPED_TRACE(utf8(button->Name()));
        window().cmb_color->SetFocus();
        if (button == window().btn_renumber)
            m_user.answer_message_box(IDYES);
        user_input::click(*button, {5, 5});
        process_messages();
        EXPECT_EQ(window().ActiveControl(), &grid());
    }
}

TEST_F(TransportListWindowTest, AddAppendsATransportWithoutTruckAsTheCurrentRow)
{
    transport(1, t1);
    refresh();
    window().buttonAdd->Click();
    ASSERT_EQ(list().transports.size(), 2u);
    const Transport* added = list().transports[1];
    EXPECT_EQ(added->number, 2);
    EXPECT_EQ(added->truck, no_truck());
    EXPECT_EQ(added->date, static_cast<int>(static_cast<double>(Date())));
    EXPECT_EQ(color_value(added->color), 0u);
    EXPECT_EQ(window().gridFrame->CurrentItem(), 1);
    EXPECT_TRUE(list().modified);
    EXPECT_EQ(row_text(2).substr(0, 8), "2 (red) ");
}

TEST_F(TransportListWindowTest, TypedNumbersAreStoredAsTypedAndANumberPastThe32BitRangeIsRefused)
{
    transport(1, t1);
    transport(2, t1);
    refresh();
    grid().SetFocus();
    grid().SetCol(1);
    grid().SetRow(2);
    process_messages();
    user_input::type(u"1");
    user_input::key(VK_RETURN);
    process_messages();
    EXPECT_EQ(numbers(), (std::vector<int>{1, 1})) << "numbers need not be unique";
    EXPECT_EQ(grid().Col(), 2) << "Enter went on to the truck";
    EXPECT_TRUE(list().modified);

    list().modified = false;
    grid().SetCol(1);
    grid().SetRow(1);
    process_messages();
    m_user.answer_modal(mrOk);
    user_input::type(u"2147483648");
    process_messages();
    user_input::key(VK_RETURN);
    process_messages();
    EXPECT_EQ(numbers(), (std::vector<int>{1, 1}));
    EXPECT_FALSE(list().modified);
    EXPECT_EQ(m_user.questions().size(), 1u) << "the editor says why";
    user_input::key(VK_ESCAPE);
    process_messages();

    // Whoever calls the setter directly meets the same limit.
    window().SetValueUInt(0, 0, 2147483648u);
    window().SetValueUInt(0, 0, 2147483647u);
    EXPECT_EQ(numbers(), (std::vector<int>{INT_MAX, 1}));
}

TEST_F(TransportListWindowTest, TruckChangeMovesTheUseColoursTheTransportAndMarksOverloadAnew)
{
    Transport* heavy = transport(1, t10, {{50, 9000, 6000}, {52, 8000, 6000}, {54, 9000, 6000}});
    refresh();
    ASSERT_FALSE(heavy->details.items[2].overloaded) << "30 000 kg take 26 000";
    list().modified = false;

    window().SetValueComboIndex(0, 1, 2);  // T10 again
    EXPECT_FALSE(list().modified) << "the same truck is no change";

    window().SetValueComboIndex(0, 1, 0);
    EXPECT_EQ(heavy->truck, t1);
    EXPECT_EQ(t10->useCount, 0u);
    EXPECT_EQ(t1->useCount, 1u);
    EXPECT_EQ(color_value(heavy->color), 0xFF0000C0u);
    EXPECT_EQ(window().GetValueComboIndex(0, 1), 0);
    EXPECT_TRUE(list().modified);
    EXPECT_FALSE(heavy->details.items[1].overloaded);
    EXPECT_TRUE(heavy->details.items[2].overloaded) << "26 000 kg on 24 000";

    // Any index outside the library is no truck; a use never counted is not taken twice.
    window().SetValueComboIndex(0, 1, 7);
    EXPECT_EQ(heavy->truck, no_truck());
    EXPECT_EQ(window().GetValueComboIndex(0, 1), -1) << "no place in the library's list";
    window().InsertItem(0);
    window().SetValueComboIndex(1, 1, 1);
    EXPECT_EQ(no_truck()->useCount, 0u);
    EXPECT_EQ(t2->useCount, 1u);
    // A choice for a row that holds no transport (the list changed under the edit) changes nothing.
    list().modified = false;
    window().SetValueComboIndex(5, 1, 0);
    EXPECT_FALSE(list().modified);
    EXPECT_EQ(t1->useCount, 0u);

    TStringList names;
    window().GetValueComboItems(0, 1, &names);
    ASSERT_EQ(names.Count(), 3) << "the library's trucks, not the empty one";
    EXPECT_EQ(names.Strings(2), UnicodeString(u"T10"));
}

TEST_F(TransportListWindowTest, EditsOfDescriptionDateColourAndPerPartAreStoredOnlyWhenChanged)
{
    Transport* t = transport(1, t1, {}, u"first");
    refresh();
    list().modified = false;
    window().SetValueString(0, 3, u"first");
    window().SetValueUInt(0, 4, 46000);
    window().SetValueUInt(0, 9, 0);
    EXPECT_FALSE(list().modified);

    window().SetValueString(0, 3, u"second");
    window().SetValueUInt(0, 4, 46001);
    window().SetValueUInt(0, 9, 5);
    EXPECT_EQ(t->description, UnicodeString(u"second"));
    EXPECT_EQ(t->date, 46001);
    EXPECT_TRUE(t->forcePerPart);
    EXPECT_EQ(window().GetValueUInt(0, 9), 1u);
    EXPECT_TRUE(list().modified);

    // The colour cell goes through the colour dialog; black stores no colour at all.
    grid().SetFocus();
    for (auto [answer, stored] : {std::pair{TColor(0x0000FF), 0xFF0000FFu}, std::pair{clBlack, 0u}}) {
        m_user.answer_color(answer);
        grid().getCellData(9, 1, grid().CellRect(9, 1), nullptr, true);
        process_messages();
        EXPECT_EQ(color_value(t->color), stored);
    }
    EXPECT_FALSE(window().CanEditValue(0, 5)) << "the load is computed";
}

TEST_F(TransportListWindowTest, SortingRearrangesTheListByFieldAndAHeaderClickToggles)
{
    transport(1, t1, {{50, 9000, 6000}}, u"b");          // 15 000 left
    transport(2, t10, {{52, 8000, 6000}}, u"a10");       // 22 000 left
    transport(3, t2, {{10, 26000, 6000}}, u"A2");        // 6 000 over
    transport(4, no_truck(), {{20, 25000, 6000}}, u"");  // 25 000 over
    refresh();
    struct Case {
        int field;
        bool ascending;
        std::vector<int> order;
    };
    const Case cases[] = {
        {1, true, {4, 1, 3, 2}},  // "(no truck)", T1, T2, T10
        {1, false, {2, 3, 1, 4}},
        {0, true, {1, 2, 3, 4}},
        {3, true, {4, 3, 2, 1}},  // "", A2, a10, b
        {5, false, {3, 4, 1, 2}},
        {6, true, {4, 3, 1, 2}},  // the most overloaded first
        {6, false, {2, 1, 3, 4}},
        {0, false, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        // The project saves the order: a new one is a change, the same one none.
        const std::vector<int> before = numbers();
        list().modified = false;
        window().Sort(static_cast<std::uint64_t>(c.field), c.ascending);
        EXPECT_EQ(numbers(), c.order) << "field " << c.field << (c.ascending ? " ascending" : " descending");
        EXPECT_EQ(list().modified, numbers() != before) << "field " << c.field;
    }
    list().modified = false;
    window().Sort(8, true);
    window().Sort(9, true);
    window().Sort(10, true);
    EXPECT_EQ(numbers(), (std::vector<int>{4, 3, 2, 1})) << "colour and per part do not sort";
    EXPECT_FALSE(list().modified);

    click_cell(7, 0);
    EXPECT_EQ(numbers(), (std::vector<int>{4, 3, 1, 2}));
    click_cell(7, 0);
    EXPECT_EQ(numbers(), (std::vector<int>{2, 1, 3, 4}));
    // The number's header sorts too.
    click_cell(1, 0);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4}));
    click_cell(1, 0);
    EXPECT_EQ(numbers(), (std::vector<int>{4, 3, 2, 1}));
    // Every column sorts by its header but the colour and the per-part check.
    for (std::uint64_t field = 0; field < window().GetFieldCount(); ++field)
        EXPECT_EQ(window().CanSort(field), field != 8 && field != 9) << "field " << field;
}

TEST_F(TransportListWindowTest, MovingShiftsEachSelectedRunOnePlaceAndARunAtTheEdgeStays)
{
    for (int n = 1; n <= 5; ++n)
        transport(n, t1);
    refresh();
    struct Case {
        std::vector<int> selected;  // by number
        bool up;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{2, 4}, true, {2, 1, 4, 3, 5}},
        {{2, 4}, false, {1, 3, 2, 5, 4}},
        {{1, 2, 4}, true, {1, 2, 4, 3, 5}},
        {{4, 5}, false, {1, 2, 3, 4, 5}},
        {{3, 4}, false, {1, 2, 5, 3, 4}},
    };
    for (const Case& c : cases) {
        list().SortTransports([](const Transport* a, const Transport* b) { return a->number < b->number; }, true);
        for (Transport* t : list().transports)
            t->selected = std::find(c.selected.begin(), c.selected.end(), t->number) != c.selected.end();
        refresh();
        grid().setSortColNumber(1);
        const std::vector<int> before = numbers();
        list().modified = false;
        const bool canMove = c.up ? window().CanMoveItemUp(0) : window().CanMoveItemDown(0);
        if (c.up)
            window().btn_move_up->Click();
        else
            window().btn_move_down->Click();
        EXPECT_EQ(numbers(), c.order);
        EXPECT_EQ(canMove, numbers() != before) << "the answer before the move says whether it moves";
        EXPECT_EQ(list().modified, numbers() != before) << "the project saves the order";
        EXPECT_EQ(grid().SortColNumber(), -1) << "the moved list is in no column's order";
    }
    EXPECT_EQ(window().gridFrame->CurrentItem(), 4) << "the last selected transport after moving down";
}

TEST_F(TransportListWindowTest, RemoveAsksThenUnassignsTheObjectsAndHidesTheirDetailsWindow)
{
    Transport* kept = transport(1, t1, {{10, 1000, 6000}});
    Transport* gone = transport(2, t1, {{50, 9000, 6000}, {52, 8000, 6000}});
    transport(3, t2, {})->selected = true;
    gone->selected = true;
    controller().ShowTransportDetails(gone);
    refresh();
    const std::uint64_t uses = t1->useCount;

    m_user.answer_message_box(IDNO);
    window().buttonRemove->Click();
    EXPECT_EQ(list().transports.size(), 3u);
    EXPECT_TRUE(host_calls({"set_object_color", "set_object_default_color"}).empty());

    m_user.answer_message_box(IDYES);
    window().buttonRemove->Click();
    ASSERT_EQ(list().transports.size(), 1u);
    EXPECT_EQ(list().transports[0], kept);
    EXPECT_EQ(kept->number, 1);
    EXPECT_EQ(t1->useCount, uses - 1);
    EXPECT_EQ(t2->useCount, 0u);
    EXPECT_EQ(list().assemblyIndex.count(50), 0u);
    EXPECT_EQ(list().assemblyIndex.count(52), 0u);
    EXPECT_EQ(list().assemblyIndex.count(10), 1u);
    EXPECT_EQ(host_calls({"set_object_color", "set_object_default_color"}),
              (std::vector<std::string>{"set_object_color(50, rgba(222,222,222,255), true)",
                                        "set_object_color(52, rgba(222,222,222,255), true)"}));
    EXPECT_TRUE(list().modified);
    EXPECT_FALSE(frm_transport_details->Visible());
    EXPECT_EQ(m_user.questions().at(1).flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(TransportListWindowTest, RenumberAsksThenNumbersTheTransportsFromOneInTheirOrder)
{
    transport(5, t1);
    transport(3, t1);
    transport(9, t2);
    refresh();
    m_user.answer_message_box(IDNO);
    window().btn_renumber->Click();
    EXPECT_EQ(numbers(), (std::vector<int>{5, 3, 9}));
    EXPECT_FALSE(list().modified);

    m_user.answer_message_box(IDYES);
    window().btn_renumber->Click();
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(list().modified);
    EXPECT_TRUE(controller().needSave);
    EXPECT_EQ(m_user.questions().back().text, UnicodeString(text("confirm.renumber")));

    // Numbered 1 to n already: renumbering again changes nothing.
    list().modified = false;
    controller().dataWasChanged(false);
    m_user.answer_message_box(IDYES);
    window().btn_renumber->Click();
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(list().modified);
    EXPECT_FALSE(controller().needSave);
}

TEST_F(TransportListWindowTest, ShowingObjectsSelectsZoomsOrHidesTheSelectedTransportsObjects)
{
    transport(1, t1, {{50, 9000, 6000}, {52, 8000, 6000}})->selected = true;
    transport(2, t1, {{10, 1000, 6000}});
    Transport* empty = transport(3, t1);
    refresh();
    const std::initializer_list<const char*> shown = {"select", "set_object_active", "set_object_visible", "select_many",
                                                      "zoom_to", "invalidate"};

    window().btn_zoom_to->Click();
    const std::string current = std::to_string(controller().selectedObjectsId);
    const std::vector<std::string> zoomed = host_calls(shown);
    EXPECT_EQ(std::vector<std::string>(zoomed.begin(), zoomed.begin() + 8),
              (std::vector<std::string>{"select(" + current + ", false)", "set_object_active(50, true, true)",
                                        "set_object_visible(50, 1, true)", "set_object_active(52, true, true)",
                                        "set_object_visible(52, 1, true)", "select_many([50, 52], 2, 2)",
                                        "zoom_to(" + current + ")", "invalidate()"}));
    EXPECT_EQ(host_selection_sorted(), (std::vector<std::uint64_t>{50, 52}));
    EXPECT_EQ(selected_assembly_ids(), (std::vector<std::uint64_t>{50, 52}));
    ASSERT_EQ(host_calls({"zoom_to"}).size(), 1u);

    m_viewer.calls().clear();
    window().btn_highlight->Click();
    EXPECT_TRUE(host_calls({"zoom_to"}).empty());
    EXPECT_EQ(host_selection_sorted(), (std::vector<std::uint64_t>{50, 52}));

    // Selected transports without items select nothing and do not zoom.
    list().transports[0]->selected = false;
    empty->selected = true;
    m_viewer.calls().clear();
    window().btn_zoom_to->Click();
    EXPECT_TRUE(host_calls({"zoom_to", "set_object_active"}).empty());
    EXPECT_TRUE(host_selection().empty());

    list().transports[0]->selected = true;
    m_viewer.calls().clear();
    window().btn_hide->Click();
    EXPECT_EQ(host_calls(shown), (std::vector<std::string>{"select(" + current + ", false)", "set_object_visible(50, 0, true)",
                                                         "set_object_visible(52, 0, true)", "invalidate()"}));
}

TEST_F(TransportListWindowTest, UnassignedColourRecoloursTheModelAndBlackLeavesDefaultColours)
{
    transport(1, t1, {{50, 9000, 6000}});
    transport(2, no_truck(), {{10, 1000, 6000}});
    refresh();
    EXPECT_EQ(window().cmb_color->ColorValue(), TColor(0xDEDEDE));
    EXPECT_FALSE(list().modified) << "showing the stored colour is no change";
    // The combo offers its own sixteen colours, in this order, as (red, green, blue).
    const std::uint8_t offered[16][3] = {{0, 0, 0},       {255, 0, 0},     {252, 103, 3},   {255, 255, 0},
                                         {0, 64, 128},    {0, 128, 255},   {166, 202, 240}, {128, 255, 255},
                                         {0, 128, 0},     {128, 255, 128}, {192, 220, 192}, {128, 0, 255},
                                         {255, 0, 255},   {255, 255, 255}, {192, 192, 192}, {128, 128, 128}};
    const auto& custom = window().cmb_color->CustomColors();
    ASSERT_EQ(custom.size(), 16u);
    for (std::size_t i = 0; i < custom.size(); ++i)
        EXPECT_EQ(custom[i].color, TColor(RGB(offered[i][0], offered[i][1], offered[i][2]))) << "colour " << i;

    window().cmb_color->SetColorValue(TColor(0x0000FF));
    EXPECT_EQ(list().unassignedColor.value(), 0xFF0000FFu);
    EXPECT_TRUE(list().modified);
    const std::string all = std::to_string(controller().allObjectsId);
    EXPECT_EQ(host_calls({"set_object_color", "set_object_default_color", "invalidate"}),
              (std::vector<std::string>{"set_object_color(" + all + ", rgba(255,0,0,255), true)",
                                        "set_object_color(50, rgba(192,0,0,255), true)",
                                        "set_object_default_color(10, true)", "invalidate()"}));

    m_viewer.calls().clear();
    window().cmb_color->SetColorValue(clBlack);
    EXPECT_EQ(list().unassignedColor.value(), 0u);
    EXPECT_EQ(host_calls({"set_object_default_color"}).at(0), "set_object_default_color(" + all + ", true)");

    // The colourize button is bound and recolours the same way.
    m_viewer.calls().clear();
    window().btn_colorize->Click();
    EXPECT_EQ(host_calls({"set_object_color", "set_object_default_color", "invalidate"}).size(), 4u);
}

// Beside its sixteen colours the box offers the colour dialog, so any colour can be the unassigned
// one; a cancelled dialog changes nothing.
TEST_F(TransportListWindowTest, TheUnassignedColourBoxOffersTheColourDialogForAnyColour)
{
    transport(1, t1, {{50, 9000, 6000}});
    refresh();
    const TColor unlisted = TColor(RGB(18, 52, 86));
    const auto& custom = window().cmb_color->CustomColors();
    ASSERT_TRUE(std::none_of(custom.begin(), custom.end(), [&](const auto& c) { return c.color == unlisted; }));
    list().modified = false;

    m_user.answer_color(std::nullopt);
    EXPECT_FALSE(window().cmb_color->ShowColorDialog());
    EXPECT_EQ(list().unassignedColor.value(), 0xFFDEDEDEu);
    EXPECT_FALSE(list().modified);

    m_user.answer_color(unlisted);
    EXPECT_TRUE(window().cmb_color->ShowColorDialog());
    EXPECT_EQ(m_user.unused_answers(), 0u);
    EXPECT_EQ(window().cmb_color->ColorValue(), unlisted);
    EXPECT_EQ(list().unassignedColor.value(), 0xFF563412u);
    EXPECT_TRUE(list().modified);
    const std::string all = std::to_string(controller().allObjectsId);
    EXPECT_EQ(host_calls({"set_object_color"}).at(0), "set_object_color(" + all + ", rgba(18,52,86,255), true)");
}

TEST_F(TransportListWindowTest, PickingTheShownUnassignedColourAgainIsNoChange)
{
    transport(1, t1, {{50, 9000, 6000}});
    refresh();
    for (TColor picked : {TColor(0xDEDEDE), TColor(0x0000FF)}) {
        window().cmb_color->SetColorValue(picked);
        list().modified = false;
        controller().needSave = false;
        m_viewer.calls().clear();
        // The colour dialog reports a pick of the colour the combo already shows.
        window().cmb_colorPropertiesEditValueChanged(window().cmb_color);
        EXPECT_FALSE(list().modified);
        EXPECT_FALSE(controller().needSave);
        EXPECT_TRUE(host_calls({"set_object_color", "set_object_default_color", "invalidate"}).empty());
    }
}

TEST_F(TransportListWindowTest, MenusHoldTheirEntriesAndThePresetOfTheSettings)
{
    EXPECT_TRUE(window().btn_sort_default->Down());
    EXPECT_EQ(window().popup_export->ItemLinks()->Count(), 5);
    EXPECT_EQ(window().popup_animation->ItemLinks()->Count(), 8);
    EXPECT_EQ(window().btn_sort_presets->ItemLinks()->Count(), 4);
    EXPECT_EQ(window().btn_export_csv->Caption(), UnicodeString(text("btn_export_csv")));
    // Each option of the animation menu and each command of the export menu explains itself in
    // its hint; the export menu's sub-menu has none.
    for (TdxBarButton* option : {window().btn_reverse, window().btn_clear_background, window().btn_part_per_part,
                                 window().btn_transparent_before, window().btn_transparent_after,
                                 window().btn_selected_trucks, window().btn_selected_trucks_single,
                                 window().btn_export_csv, window().btn_export_transport_list}) {
        const std::string key = utf8(option->Name()) + ".hint";
        EXPECT_EQ(option->Hint(), UnicodeString(text(key.c_str()))) << key;
    }
    EXPECT_TRUE(window().btn_sort_presets->Hint().IsEmpty());
    // So does the box of the unassigned objects' colour beside them.
    EXPECT_TRUE(window().cmb_color->ShowHint());
    EXPECT_EQ(window().cmb_color->Hint(), UnicodeString(text("btn_unasigned.hint")));
    // The export order's presets tick one another off, and leave the menu open.
    for (TdxBarButton* preset : {window().btn_sort_profile, window().btn_sort_length, window().btn_sort_pos,
                                 window().btn_sort_default}) {
        SCOPED_TRACE(utf8(preset->Name()));
        EXPECT_FALSE(preset->CloseSubMenuOnClick());
        preset->Click();
        EXPECT_TRUE(preset->Down());
    }
    EXPECT_FALSE(window().btn_sort_pos->Down());

    // The two latching groups do not reach into each other.
    window().btn_transparent_before->Click();
    window().btn_sort_length->SetDown(true);
    EXPECT_TRUE(window().btn_transparent_before->Down());
    EXPECT_FALSE(window().btn_sort_default->Down());
    window().btn_transparent_after->Click();
    EXPECT_FALSE(window().btn_transparent_before->Down());
    EXPECT_TRUE(window().btn_sort_length->Down());
    window().btn_transparent_after->Click();
    EXPECT_FALSE(window().btn_transparent_after->Down()) << "neither may be down";
}

TEST_F(TransportListWindowTest, StoredExportOrderIsThePresetDownInANewWindow)
{
    struct Case {
        SortType stored;
        int down;  // the preset's tag, -1 for none of the four
    };
    for (const Case& c : {Case{SortType::PosAProfileACountA, 3}, Case{static_cast<SortType>(7), 0}}) {
        controller().settings.ExportSortType = c.stored;
        std::unique_ptr<Tfrm_transport_list> window(make_object<Tfrm_transport_list>(&controller()));
        int down = -1;
        for (TdxBarButton* preset : {window->btn_sort_default, window->btn_sort_profile, window->btn_sort_length,
                                     window->btn_sort_pos})
            if (preset->Down())
                down = down == -1 ? static_cast<int>(preset->Tag()) : 99;
        EXPECT_EQ(down, c.down);
    }
}

TEST_F(TransportListWindowTest, WindowPicture)
{
    transport(1, t1, {{50, 9000, 6000}, {52, 8000, 6000}, {54, 8000, 6000}}, u"Hall A")->selected = true;
    transport(2, t2, {{10, 1000, 14000}}, u"Hall B")->forcePerPart = true;
    transport(3, no_truck());
    refresh();
    EXPECT_TRUE(test_support::window_as_drawn(window(), "transport_ui", "transport_list"));

    test_support::WindowPicture picture(window());
    // Inside a cell, clear of its frame; columns are the fields from 1, rows the transports from 1.
    auto inner = [this](int col, int row) {
        TRect rect = grid().CellRect(col, row);
        return TRect(rect.Left + 3, rect.Top + 3, rect.Right - 3, rect.Bottom - 3);
    };
    auto red_in = [&](int col, int row) { return picture.any(grid(), inner(col, row), test_support::is_reddish); };
    auto ink_in = [&](int col, int row) { return picture.has_ink(grid(), inner(col, row)); };

    // Red marks where a limit is broken, and only there: the number of the transport without
    // truck, the truck of the one with a too long item.
    EXPECT_TRUE(red_in(1, 3)) << "no truck";
    EXPECT_TRUE(ink_in(1, 2));
    EXPECT_FALSE(red_in(1, 2));
    EXPECT_TRUE(red_in(2, 2)) << "14 000 mm on a 12 000 mm truck";
    EXPECT_TRUE(ink_in(4, 2)) << "the description";
    EXPECT_FALSE(red_in(6, 2)) << "the load is within the truck's";

    // The colour column shows each transport's colour as a swatch; a transport without one shows none.
    const TRect swatch = inner(9, 2);
    const TPoint middle{(swatch.Left + swatch.Right) / 2, (swatch.Top + swatch.Bottom) / 2};
    EXPECT_EQ(picture.pixel(grid(), middle), TColor(ColorValue(t2->defaultColor).rgb()));
    EXPECT_FALSE(picture.any(grid(), inner(9, 3), test_support::is_colourful));
    EXPECT_TRUE(ink_in(10, 2)) << "the per-part check";

    // The combo shows the unassigned colour.
    const TColor unassigned = TColor(ColorValue(list().unassignedColor).rgb());
    EXPECT_TRUE(picture.any(*window().cmb_color, TRect(0, 0, window().cmb_color->Width(), window().cmb_color->Height()),
                            [unassigned](TColor c) { return c == unassigned; }));
}

namespace {

// How an edit of a cell is made and how it ends, typed key by key: what is kept of the change, and
// where the current cell goes. The transport in row 1 is number 1 on T1, "first", day 46000; row 2
// holds transport 2. The truck list and the calendar open as their cell's edit begins, and closing
// them (F4) ends the edit.
enum class Editor { Number, Text, List, ListByLetter, ListByLetterOnTheCell, Calendar, Colour, Check };
using test_support::Ending;

struct EditEnding {
    const char* name;
    Editor editor;
    Ending ending;
    bool kept;
    int col;  // the current cell afterwards, in row 1 (a click on a cell makes that cell current)
};

constexpr int kNumberCol = 1, kTruckCol = 2, kDescriptionCol = 4, kDateCol = 5, kColourCol = 9, kPerPartCol = 10;

// Enter, Escape and Tab move on to the next editable cell to the right (Phase, the load columns and
// the item count are not editable), except where Enter only closes an open list or calendar; the
// mouse, a tool button and closing the window move nowhere by key. Escape never keeps the change.
const EditEnding kEditEndings[] = {
    {"NumberEnter", Editor::Number, Ending::Enter, true, kTruckCol},
    {"NumberEscape", Editor::Number, Ending::Escape, false, kTruckCol},
    {"NumberTab", Editor::Number, Ending::Tab, true, kTruckCol},
    {"NumberClickOnCell", Editor::Number, Ending::ClickOnCell, true, kNumberCol},
    {"NumberToolButton", Editor::Number, Ending::ToolButton, true, kNumberCol},
    {"NumberCloseWindow", Editor::Number, Ending::CloseWindow, true, kNumberCol},
    {"TextEnter", Editor::Text, Ending::Enter, true, kDateCol},
    {"TextEscape", Editor::Text, Ending::Escape, false, kDateCol},
    {"TextTab", Editor::Text, Ending::Tab, true, kDateCol},
    {"TextClickOnCell", Editor::Text, Ending::ClickOnCell, true, kNumberCol},
    {"TextToolButton", Editor::Text, Ending::ToolButton, true, kDescriptionCol},
    {"TextCloseWindow", Editor::Text, Ending::CloseWindow, true, kDescriptionCol},
    {"ListEnter", Editor::List, Ending::Enter, true, kTruckCol},
    {"ListEscape", Editor::List, Ending::Escape, false, kDescriptionCol},
    {"ListTab", Editor::List, Ending::Tab, true, kDescriptionCol},
    {"ListClickOnCell", Editor::List, Ending::ClickOnCell, true, kNumberCol},
    {"ListToolButton", Editor::List, Ending::ToolButton, true, kTruckCol},
    {"ListCloseWindow", Editor::List, Ending::CloseWindow, true, kTruckCol},
    {"ListClosedByF4", Editor::List, Ending::F4, true, kTruckCol},
    {"ListByLetterEnter", Editor::ListByLetter, Ending::Enter, true, kTruckCol},
    {"ListByLetterEscape", Editor::ListByLetter, Ending::Escape, false, kDescriptionCol},
    {"ListByLetterOnTheCellEnter", Editor::ListByLetterOnTheCell, Ending::Enter, true, kTruckCol},
    {"ListByLetterOnTheCellEscape", Editor::ListByLetterOnTheCell, Ending::Escape, false, kDescriptionCol},
    {"CalendarEnter", Editor::Calendar, Ending::Enter, true, kDateCol},
    {"CalendarEscape", Editor::Calendar, Ending::Escape, false, kColourCol},
    {"CalendarTab", Editor::Calendar, Ending::Tab, true, kColourCol},
    {"CalendarClickOnCell", Editor::Calendar, Ending::ClickOnCell, true, kNumberCol},
    {"CalendarToolButton", Editor::Calendar, Ending::ToolButton, true, kDateCol},
    {"CalendarCloseWindow", Editor::Calendar, Ending::CloseWindow, true, kDateCol},
    {"CalendarClosedByF4", Editor::Calendar, Ending::F4, true, kDateCol},
    // The colour is chosen in the colour dialog (Enter: a colour, Escape: cancelled); the check box
    // changes with a click on it.
    {"ColourEnter", Editor::Colour, Ending::Enter, true, kColourCol},
    {"ColourEscape", Editor::Colour, Ending::Escape, false, kColourCol},
    {"CheckClickOnCell", Editor::Check, Ending::ClickOnCell, true, kPerPartCol},
};

class TransportListEditEndingTest : public TransportListWindowTest, public testing::WithParamInterface<EditEnding> {
protected:
    static int column_of(Editor editor)
    {
        switch (editor) {
        case Editor::Number: return kNumberCol;
        case Editor::Text: return kDescriptionCol;
        case Editor::List:
        case Editor::ListByLetter:
        case Editor::ListByLetterOnTheCell: return kTruckCol;
        case Editor::Calendar: return kDateCol;
        case Editor::Colour: return kColourCol;
        case Editor::Check: return kPerPartCol;
        }
        return 0;
    }

    // What the edited field of the transport holds, as a planner reads it.
    std::string field(Editor editor, const Transport& t)
    {
        switch (editor) {
        case Editor::Number: return std::to_string(t.number);
        case Editor::Text: return utf8(t.description);
        case Editor::List:
        case Editor::ListByLetter:
        case Editor::ListByLetterOnTheCell:
            return utf8(t.truck->name) + " " + std::to_string(color_value(t.color)) + " used " +
                   std::to_string(t1->useCount) + "/" + std::to_string(t2->useCount);
        case Editor::Calendar: return std::to_string(t.date);
        case Editor::Colour: return std::to_string(color_value(t.color));
        case Editor::Check: return t.forcePerPart ? "per part" : "whole";
        }
        return {};
    }

    // Opens the cell's editor with Enter and makes the change in it, key by key.
    void change(Editor editor)
    {
        switch (editor) {
        case Editor::Number: test_support::press_keys({VK_RETURN}); user_input::type(u"7"); break;
        case Editor::Text: test_support::press_keys({VK_RETURN}); user_input::type(u"second"); break;
        case Editor::List: test_support::press_keys({VK_RETURN, VK_DOWN}); break;
        // T2 is the next truck after T1 that begins with a T.
        case Editor::ListByLetter: test_support::press_keys({VK_RETURN}); user_input::type(u"t"); break;
        case Editor::ListByLetterOnTheCell: user_input::type(u"T"); break;
        case Editor::Calendar: test_support::press_keys({VK_RETURN, VK_UP}); break;
        case Editor::Colour: break;
        case Editor::Check: break;
        }
        process_messages();
    }

    void end(const EditEnding& how)
    {
        if (how.editor == Editor::Colour) {
            m_user.answer_color(how.ending == Ending::Enter ? std::optional<TColor>(TColor(0x0000FF)) : std::nullopt);
            test_support::press_keys({VK_RETURN});
            return;
        }
        // The check box sits at the cell's centre.
        const bool onTheBox = how.editor == Editor::Check;
        test_support::end_cell_edit(how.ending, grid(), onTheBox ? kPerPartCol : kNumberCol, onTheBox ? 1 : 2,
                                    *window().btn_move_up, window());
    }
};

}

TEST_P(TransportListEditEndingTest, KeepsTheChangeAndMovesTheCurrentCellAsTheEndingSays)
{
    const EditEnding& how = GetParam();
    Transport* edited = transport(1, t1, {}, u"first");
    edited->selected = true;
    transport(2, t2, {}, u"other");
    refresh();
    list().modified = false;
    const std::string before = field(how.editor, *edited);

    grid().SetFocus();
    grid().SetCol(column_of(how.editor));
    grid().SetRow(1);
    process_messages();
    change(how.editor);
    end(how);

    static const std::map<Editor, std::string> kChanged = {
        {Editor::Number, "7"},
        {Editor::Text, "second"},
        {Editor::List, "T2 4278239232 used 0/2"},
        {Editor::ListByLetter, "T2 4278239232 used 0/2"},
        {Editor::ListByLetterOnTheCell, "T2 4278239232 used 0/2"},
        {Editor::Calendar, "46001"},
        {Editor::Colour, "4278190335"},
        {Editor::Check, "per part"}};
    EXPECT_EQ(field(how.editor, *edited), how.kept ? kChanged.at(how.editor) : before);
    EXPECT_EQ(list().modified, how.kept);
    const bool clickedAway = how.ending == Ending::ClickOnCell && how.editor != Editor::Check;
    EXPECT_EQ(grid().Row(), clickedAway ? 2 : 1);
    EXPECT_EQ(grid().Col(), how.col);
    EXPECT_EQ(grid().getActiveEditor(), nullptr) << "the edit is over";
}

INSTANTIATE_TEST_SUITE_P(Cells, TransportListEditEndingTest, testing::ValuesIn(kEditEndings),
                         [](const testing::TestParamInfo<EditEnding>& info) { return std::string(info.param.name); });

// A date typed key by key in the Date cell: the parts not typed keep what the cell showed (9
// December 2025), as the system's date picker edits day, month and year apart, and a full day or
// month moves on to the next part. '/', '-' and a blank end a part as the format's '.' does, a
// run of them ("1. 4.") ends one part, a blank in front is none, and a text that begins with a
// four-digit year is read year first. A text that names no day of the calendar (a key that is no
// part of a date among them, a separator in front), or a day before 1900 that the workbooks
// cannot show, is refused with a word that quotes it as typed, and the date stays. Only the whole
// text is taken, whatever its beginning showed: Backspace takes back keys of it (all of them leave
// the shown date, without a word), and Up and Down end it as Enter does and then step from its
// date, or not at all when it was refused.
TEST_F(TransportListWindowTest, ADateTypedWithoutSomePartsKeepsTheShownOnesAndOneThatIsNoDayIsRefused)
{
    const int shown = 46000;
    auto day = [](int y, int m, int d) { return static_cast<int>(EncodeDate(y, m, d).Val); };
    struct Case {
        const char16_t* typed;  // '\b' is Backspace, u'\u2191' and u'\u2193' are Up and Down
        int stored;
        bool refused;
        const char16_t* quoted = nullptr;  // what the word quotes, when not all of `typed`
    };
    const Case cases[] = {
        {u"1.4.", day(2025, 4, 1), false},
        {u"05.06", day(2025, 6, 5), false},
        {u"0506", day(2025, 6, 5), false},
        {u"123", day(2025, 3, 12), false},
        {u".1", shown, true},
        {u".1.4", shown, true},
        {u"-1.4", shown, true},
        {u"5.6.2027", day(2027, 6, 5), false},
        {u"5.6.27", day(2027, 6, 5), false},
        {u"31.12.", day(2025, 12, 31), false},
        {u"29.2.2028", day(2028, 2, 29), false},
        {u"1.4.2027.", day(2027, 4, 1), false},
        {u"29.2.", shown, true},
        {u"31.2.", shown, true},
        {u"32", shown, true},
        {u"0.4.", shown, true},
        {u"1.13.", shown, true},
        {u"1.2.3.4", shown, true},
        {u"5.6.202", shown, true},
        {u"5.6.20271", shown, true},
        {u"1/4/2027", day(2027, 4, 1), false},
        {u"12/1/27", day(2027, 1, 12), false},
        {u"1-10-27", day(2027, 10, 1), false},
        {u"1 4 2027", day(2027, 4, 1), false},
        {u"1. 4.", day(2025, 4, 1), false},
        {u"1. 4", day(2025, 4, 1), false},
        {u"1..4", day(2025, 4, 1), false},
        {u"1. 4. 2027", day(2027, 4, 1), false},
        {u"1 - 4 - 27 ", day(2027, 4, 1), false},
        {u" 1.4.", day(2025, 4, 1), false},
        {u" 2027-04-01", day(2027, 4, 1), false},
        {u"2027-04-01", day(2027, 4, 1), false},
        {u"010427", day(2027, 4, 1), false},
        {u"1.1.1900", day(1900, 1, 1), false},
        {u"31.12.9999", day(9999, 12, 31), false},
        {u"31.12.1899", shown, true},
        {u"1.4.0001", shown, true},
        {u"1,4,2027", shown, true},
        {u"1x4", shown, true},
        {u"x", shown, true},
        {u" ", shown, true},
        {u"", shown, false},
        {u"1.4.2027\b\b\b\b\b\b\b\b", shown, false},
        {u"1.4.2027\b\b\b\b\b\b\b\b\u2191", day(2025, 12, 10), false},
        {u"1.4.2027\b\b\b\b", day(2025, 4, 1), false},
        {u"1.5\b4.", day(2025, 4, 1), false},
        {u"31.4.\u2193", shown, true, u"31.4."},
        {u"29.2.2027\u2191", shown, true, u"29.2.2027"},
        {u"1.4.2027\u2193", day(2027, 3, 31), false},
        {u"5.6.\u2191", day(2025, 6, 6), false},
    };
    Transport* edited = transport(1, t1, {}, u"first");
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.typed));
        edited->date = shown;
        refresh();
        list().modified = false;
        grid().SetFocus();
        grid().SetCol(kDateCol);
        grid().SetRow(1);
        process_messages();

        UnicodeString said;
        if (c.refused) {
            m_user.answer_modal(mrOk, [&said](TCustomForm& form) {
                auto& box = dynamic_cast<Tdlg_message&>(form);
                said = box.MessageText();
                box.Buttons(0)->Click();
            });
        }
        test_support::press_keys({VK_RETURN});
        for (char16_t key : std::u16string(c.typed)) {
            if (key == u'\b' || key == u'\u2191' || key == u'\u2193')
                test_support::press_keys({key == u'\b' ? WORD(VK_BACK) : key == u'\u2191' ? WORD(VK_UP) : WORD(VK_DOWN)});
            else
                user_input::type(UnicodeString(key));
        }
        process_messages();
        // The word about a text refused by Up or Down takes the focus from the cell's editor,
        // which ends the edit as leaving it does.
        if (grid().getActiveEditor() != nullptr || c.quoted == nullptr)
            test_support::press_keys({VK_RETURN});

        EXPECT_EQ(edited->date, c.stored);
        EXPECT_EQ(list().modified, c.stored != shown);
        EXPECT_EQ(utf8(grid().GetCellText(kDateCol, 1)), day_text(c.stored));
        std::u16string message;
        if (c.refused) {
            message = text("editor.invalid_date");
            if (std::size_t at = message.find(u"%s"); at != std::u16string::npos)
                message.replace(at, 2, c.quoted != nullptr ? c.quoted : c.typed);
        }
        EXPECT_EQ(said.str(), message);
        EXPECT_EQ(grid().getActiveEditor(), nullptr);
    }
}

namespace {

// The ways a transport or its items leave the plan.
enum class Route { listRemove, listDelete, detailsRemove, detailsDelete, unassign, assignElsewhere, modelLoad };

struct RouteCase {
    const char* name;
    Route route;
};

constexpr RouteCase kRoutes[] = {
    {"ListRemoveButton", Route::listRemove},   {"ListDeleteItem", Route::listDelete},
    {"DetailsRemoveButton", Route::detailsRemove}, {"DetailsDeleteItem", Route::detailsDelete},
    {"Unassign", Route::unassign},             {"AssignElsewhere", Route::assignElsewhere},
    {"ModelLoad", Route::modelLoad},
};

class PlanRouteTest : public TransportListWindowTest, public testing::WithParamInterface<RouteCase> {};

}

TEST_P(PlanRouteTest, KeepsTheIndexAndTheTruckUsesInStep)
{
    Transport* kept = transport(1, t1, {{10, 1000, 6000}});
    Transport* gone = transport(2, t2, {{50, 9000, 6000}, {52, 8000, 6000}});
    refresh();
    test_support::ExpectPlanInStep(list(), controller().truckLibrary);

    switch (GetParam().route) {
    case Route::listRemove:
        gone->selected = true;
        refresh();
        m_user.answer_message_box(IDYES);
        window().buttonRemove->Click();
        break;
    case Route::listDelete:
        window().DeleteItem(1);
        break;
    case Route::detailsRemove:
        controller().ShowTransportDetails(gone);
        for (std::size_t i = 0; i < gone->details.items.size(); ++i)
            gone->details.SelectItem(i, true);
        m_user.answer_message_box(IDYES);
        frm_transport_details->buttonRemoveClick(nullptr);
        break;
    case Route::detailsDelete:
        controller().ShowTransportDetails(gone);
        frm_transport_details->DeleteItem(0);
        frm_transport_details->DeleteItem(0);
        break;
    case Route::unassign:
    case Route::assignElsewhere:
        set_selection_type(Config::WholeAssamblies);
        click({50, 52});
        m_user.answer_message_box(IDYES);  // the confirmation, or the question about the other transport
        ASSERT_TRUE(controller().AssignSelectedAssembliesToTransport(GetParam().route == Route::unassign ? nullptr : kept));
        break;
    case Route::modelLoad:
        controller().on_model_load();
        break;
    }
    process_messages();

    test_support::ExpectPlanInStep(list(), controller().truckLibrary);
    EXPECT_EQ(list().assemblyIndex.count(50), GetParam().route == Route::assignElsewhere ? 1u : 0u);
    // The objects that left took the unassigned colour, or the colour of the transport they joined.
    if (GetParam().route != Route::modelLoad) {
        const std::string colour =
            GetParam().route == Route::assignElsewhere ? "rgba(192,0,0,255)" : "rgba(222,222,222,255)";
        EXPECT_EQ(host_calls({"set_object_color", "set_object_default_color"}),
                  (std::vector<std::string>{"set_object_color(50, " + colour + ", true)",
                                            "set_object_color(52, " + colour + ", true)"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, PlanRouteTest, testing::ValuesIn(kRoutes),
                         [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });
