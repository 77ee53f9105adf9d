// The transport details window in the loaded controller against the host stand-in: cell texts and
// marks, sorting and moving with the overload marks, the number editor, removing, renumbering,
// adding the selection, and the host calls of the view buttons. The window's picture lands in
// transport_details.png.

#include "tests/controller/CellEditEndings.h"
#include "tests/controller/PlanningModelFixture.h"
#include "tests/controller/WindowPictures.h"
#include "tests/core/PlanBuilder.h"

#include "controls/KV_custom_button.h"
#include "controls/KV_number_edit.h"
#include "controls/Tfrm_grid.h"
#include "core/Transport.h"
#include "platform/dx/TdxBarCustomPopupMenu.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/testing/WindowPicture.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_viewer_animation.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using Item = TransportDetails::TransportItem;
using Ids = std::vector<std::uint64_t>;

// TColor holds its bytes as blue, green, red from high to low, so 0x0000FF is pure red and
// 0xEAEAFF is full red with green and blue raised to a pale tint.
constexpr TColor kRed = static_cast<TColor>(0x0000FF);
constexpr TColor kPaleRed = static_cast<TColor>(0xEAEAFF);
// In the expectation table this stands for "no mark": the check is then only that the cell is not
// red or not pale red, whatever ordinary colour it has.
constexpr TColor kNone = COLOR_NOT_SET;

// One item as the tests write it, filled by position, so the field order must match every brace
// list. Area and what follows have defaults, so a list may stop after the weight.
struct ItemSpec {
    std::uint64_t id;
    const char16_t* pos;
    double length;
    double weight;
    double area{0.0};
    double width{0.0};
    double height{0.0};
    const char16_t* name{u""};
    const char16_t* profile{u""};
    const char16_t* phase{u""};
};

class TransportDetailsTest : public test_support::PlanningModelFixture {
protected:
    // The base fixture is set up first because the rest works on its controller. Each test then
    // starts with one truck and one empty transport, number 3.
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        // The first number of each object is its weight: adding object 52 later brings 8 000 kg
        // onto a transport.
        open_model({{50, 9000.0, 5000.0}, {52, 8000.0, 6000.0}, {54, 9000.0, 7000.0}, {56, 100.0, 3000.0}});
        Plugin& plugin = controller();
        // Emptied before the plan is built, so no truck or transport from the base set-up stands
        // beside the ones made here.
        plugin.transportList.Clear();
        plugin.truckLibrary.Clear();
        test_support::PlanBuilder plan(plugin.truckLibrary, plugin.transportList);
        // The limits that the red marks are measured against: 24 000 kg of load and 13 600 mm of
        // length.
        m_truck = plan.truck(u"T1", 24000, 13600);
        m_transport = plan.transport(3, m_truck);
    }

    // Puts the items on the shown transport, as an assignment would, numbered 1 to n.
    void load(const std::vector<ItemSpec>& specs)
    {
        for (const ItemSpec& spec : specs) {
            AssemblyInfo item;
            item.pos = spec.pos;
            item.length = spec.length;
            item.weight = spec.weight;
            item.area = spec.area;
            item.width = spec.width;
            item.height = spec.height;
            item.name = spec.name;
            item.profile = spec.profile;
            item.phase = spec.phase;
            controller().transportList.AppendItem(*m_transport, spec.id, item);
        }
        // Run once after the last append, so the totals cover the whole list.
        m_transport->Recalc(&controller(), false);
    }

    // Shows the transport and hands over a window ready for input. The grid takes the focus
    // because typed keys are sent without naming a target, and the recorded host calls are cleared
    // so that a test sees only what its own actions cause.
    Tfrm_transport_details& open()
    {
        controller().ShowTransportDetails(m_transport);
        process_messages();
        window().gridFrame->grid->SetFocus();
        process_messages();
        m_viewer.calls().clear();
        return window();
    }

    // Dereferences the global pointer without a check, so a test opens the window before it uses
    // this or grid().
    Tfrm_transport_details& window() { return *frm_transport_details; }

    // Opens the window and types `text` key by key into the first item's number, leaving the edit open.
    void type_first_number(const char16_t* text)
    {
        open();
        grid().SetCol(1);
        grid().SetRow(1);
        process_messages();
        // Enter opens the editor on the current cell, column 1 and row 1, which is the number of
        // the first item.
        test_support::press_keys({VK_RETURN});
        user_input::type(text);
        process_messages();
    }
    KV_tree_grid& grid() { return *window().gridFrame->grid; }

    // Takes item and field from 0 and adds 1 to each, since row 0 is the header and column 0 the
    // check column: cell(2, 8) reads column 9 of row 3. The grid fills its own cell record, and a
    // copy is returned, so a later call does not alter an earlier result.
    GridCellData cell(int item, int field)
    {
        grid().getCellData(field + 1, item + 1, grid().CellRect(field + 1, item + 1), nullptr, false);
        return grid().cell();
    }

    // Takes raw grid coordinates, unlike cell(): row 0 is the header, where a click sorts, and
    // item n is row n + 1.
    void click_cell(int col, int row)
    {
        const TRect r = grid().CellRect(col, row);
        user_input::click(grid(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        process_messages();
    }

    // The marks go by current place in the list, not by id, and a vector shorter than the list
    // leaves the remaining items as they were.
    void select_items(const std::vector<bool>& marks)
    {
        for (std::size_t i = 0; i < marks.size(); ++i)
            m_transport->details.SelectItem(i, marks[i]);
        // The marks were set in the data directly, so the window has to be told to take them up,
        // its button states included.
        window().UpdateData();
    }

    // Reads the loading order from the transport's data, not from the grid.
    std::vector<std::u16string> positions() const
    {
        std::vector<std::u16string> order;
        for (const Item& item : m_transport->details.items)
            order.push_back(item.pos.str());
        return order;
    }

    // The marks come in list order, so entry 2 belongs to whichever item is third at the moment,
    // not to a fixed item.
    std::vector<bool> overloaded() const
    {
        std::vector<bool> marks;
        for (const Item& item : m_transport->details.items)
            marks.push_back(item.overloaded);
        return marks;
    }

    // Whether the window reported a change since the last call: the project's need-save mark is
    // set only by a report, and is taken back here.
    bool reported()
    {
        // Read before the reset below, which makes each call answer only for the time since the
        // previous one. Tests also call this and drop the result to discard reports from their own
        // preparation.
        const bool marked = controller().needSave;
        controller().dataWasChanged(false);
        return marked;
    }

    // The recorded calls as text, in the order they were made since the record was last cleared.
    std::vector<std::string> host_calls()
    {
        std::vector<std::string> calls;
        for (const auto& call : m_viewer.calls().calls())
            calls.push_back(call.to_string());
        return calls;
    }

    TruckLibrary::TruckItem* m_truck{nullptr};
    Transport* m_transport{nullptr};
};

TEST_F(TransportDetailsTest, CaptionNamesTheTransportAndTheTruckLimits)
{
    open();
    // Thousands are grouped with a space, so 24000 appears as 24 000.
    EXPECT_EQ(window().Caption().str(), text("frm_transport_details") + u": 3 / T1 / 24 000 [kg] 13 600 [mm]");
    EXPECT_EQ(window().GetItemCount(), 0u);
    EXPECT_FALSE(window().btn_renumber->Enabled()) << "no items";
    EXPECT_FALSE(window().buttonRemove->Enabled());
}

TEST_F(TransportDetailsTest, CellTextsAndRedMarks)
{
    // The running weight goes 9 000, 17 000, 42 000, and on upwards, so the weight cells turn pale
    // red from the third item onwards. An item's own excess is a separate matter: it turns the
    // number red, and the length or weight that causes it.
    load({{50, u"A", 14000.0, 9000.0, 12.46, 2400.7},
          {52, u"B", 13600.9, 8000.0, 3.0},
          {54, u"C", 500.0, 25000.0, 1234.5},
          {56, u"D", 13601.0, 24000.9},
          {58, u"E", 13600.0, 24001.0}});
    open();
    struct Case {
        int item;
        int field;
        const char16_t* text;
        TColor textColor;
        TColor backColor;
    };
    const Case cases[] = {
        {0, 0, u"1", kRed, kNone},           // too long
        {0, 7, u"14 000", kRed, kNone},      //
        {0, 8, u"9 000", kNone, kNone},      // within the load so far
        {0, 5, u"2 400", kNone, kNone},      // truncated
        {0, 9, u"12,5", kNone, kNone},       //
        {1, 0, u"2", kNone, kNone},          // 13 600.9 counts as 13 600
        {1, 7, u"13 600", kNone, kNone},     //
        {1, 9, u"3", kNone, kNone},          //
        {2, 0, u"3", kRed, kNone},           // too heavy on its own
        {2, 8, u"25 000", kRed, kPaleRed},   // and past the truck's load
        {2, 7, u"500", kNone, kNone},        //
        {2, 9, u"1 234,5", kNone, kNone},    //
        {2, 2, u"C", kNone, kNone},          //
        {3, 0, u"4", kRed, kNone},           // 1 mm too long
        {3, 7, u"13 601", kRed, kNone},      //
        {3, 8, u"24 000", kNone, kPaleRed},  // exactly the truck's load, on an overloaded transport
        {4, 0, u"5", kRed, kNone},           // 1 kg too heavy
        {4, 7, u"13 600", kNone, kNone},     // exactly the truck's length
        {4, 8, u"24 001", kRed, kPaleRed},   //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " field " << c.field);
        const GridCellData shown = cell(c.item, c.field);
        EXPECT_EQ(shown.text, UnicodeString(c.text));
        // Without an expected mark only the absence of red is checked, because the ordinary text
        // colour is not what this table is about.
        if (c.textColor == kNone)
            EXPECT_NE(shown.textColor, kRed);
        else
            EXPECT_EQ(shown.textColor, c.textColor);
        if (c.backColor == kNone)
            EXPECT_NE(shown.backColor, kPaleRed);
        else
            EXPECT_EQ(shown.backColor, c.backColor);
    }
}

TEST_F(TransportDetailsTest, SortingByWeightRecomputesTheOverloadMarks)
{
    // Together 26 000 kg, 2 000 above the truck's load, and any two of the items fit, so whichever
    // item is third carries the mark.
    load({{50, u"A", 1000.0, 9000.0}, {52, u"B", 1000.0, 8000.0}, {54, u"C", 1000.0, 9000.0}});
    open();
    ASSERT_EQ(overloaded(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(cell(2, 8).backColor, kPaleRed);

    // Field 8 is the weight, and the 1 skips the check column. A second click on the same header
    // turns the direction round.
    click_cell(8 + 1, 0);  // ascending
    EXPECT_EQ(positions().front(), u"B");
    EXPECT_EQ(overloaded(), (std::vector<bool>{false, false, true}));
    // Descending gives 9 000, 18 000 and 26 000, so B now crosses the limit although it is the
    // lightest.
    click_cell(8 + 1, 0);  // descending
    EXPECT_EQ(positions().back(), u"B");
    EXPECT_EQ(overloaded(), (std::vector<bool>{false, false, true})) << "the light one is last now, and marked";
    EXPECT_EQ(m_transport->details.items[2].number, 2) << "sorting does not renumber";
    EXPECT_TRUE(reported()) << "the project saves the loading order";
}

TEST_F(TransportDetailsTest, SortingPerFieldBothWays)
{
    // Logical order compares the digits as a number, so t2 comes before T10, where a plain text
    // comparison would put T10 first.
    load({{50, u"T10", 3000.0, 100.0}, {52, u"t2", 1000.0, 300.0}, {54, u"T1", 2000.0, 200.0}});
    open();
    struct Case {
        int field;
        bool ascending;
        std::vector<std::u16string> order;
    };
    // The cases run on the same list, each starting from the order the one before it left. The
    // last relies on this: field 12 must leave the order of the number sort standing.
    const std::vector<Case> cases = {
        {2, true, {u"T1", u"t2", u"T10"}},   // logical order, case ignored
        {2, false, {u"T10", u"t2", u"T1"}},  //
        {7, true, {u"t2", u"T1", u"T10"}},   // length
        {0, false, {u"T1", u"t2", u"T10"}},  // number
        {12, true, {u"T1", u"t2", u"T10"}},  // no such field: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        window().Sort(static_cast<std::uint64_t>(c.field), c.ascending);
        EXPECT_EQ(positions(), c.order);
    }
}

// Each field orders the four items in its own way, none the reverse of another's, so a field sorted
// by another's comparison, or in the other direction, shows. Texts in logical order differ from
// their code-unit order; numbers differ from their text order.
TEST_F(TransportDetailsTest, EachSortableFieldOrdersTheItemsByItsOwnValues)
{
    // Items 50, 52, 54 and 56, numbered 1 to 4: id, pos, length, weight, area, width, height, name,
    // profile, phase.
    load({{50, u"A2", 1200, 1200, 950, 950, 950, u"A2", u"A2", u"A2"},
          {52, u"B1", 800, 800, 1200, 800, 800, u"b3", u"B1", u"a10"},
          {54, u"a10", 950, 3000, 800, 1200, 3000, u"a10", u"b3", u"b3"},
          {56, u"b3", 3000, 950, 3000, 3000, 1200, u"B1", u"a10", u"B1"}});
    open();

    struct Case {
        int field;
        Ids ascending;
    };
    // For the phase, the texts A2, a10, b3, B1 sort as A2, a10, B1, b3, giving 50, 52, 56, 54. By
    // code units B1 would come before a10. For the weight, 800 comes first, while as text 1200
    // would.
    const Case cases[] = {
        {0, {50, 52, 54, 56}},  // number
        {1, {50, 52, 56, 54}},  // phase
        {2, {50, 54, 52, 56}},  // pos
        {3, {50, 54, 56, 52}},  // name
        {4, {50, 56, 52, 54}},  // profile
        {5, {52, 50, 54, 56}},  // width
        {6, {52, 50, 56, 54}},  // height
        {7, {52, 54, 50, 56}},  // length
        {8, {52, 56, 50, 54}},  // weight
        {9, {54, 50, 52, 56}},  // area
    };
    const auto order = [this] {
        Ids shown;
        for (const Item& item : m_transport->details.items)
            shown.push_back(item.id);
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field);
        window().Sort(static_cast<std::uint64_t>(c.field), true);
        EXPECT_EQ(order(), c.ascending);
        window().Sort(static_cast<std::uint64_t>(c.field), false);
        // The descending order can be expected as the exact reverse because no two items share a
        // value in any field, so ties never decide.
        EXPECT_EQ(order(), Ids(c.ascending.rbegin(), c.ascending.rend()));
    }
}

TEST_F(TransportDetailsTest, NumberEditorStoresTheTypedNumberAndRefusesOneTooLarge)
{
    load({{50, u"A", 1000.0, 100.0}, {52, u"B", 1000.0, 100.0}});
    open();
    // Discards whatever was reported while loading and opening.
    reported();
    grid().SetCol(1);
    grid().SetRow(2);
    process_messages();
    // Typing on the current cell starts the edit without Enter. The 1 is the number the first item
    // already has.
    user_input::type(u"1");
    user_input::key(VK_RETURN);
    process_messages();
    EXPECT_EQ(m_transport->details.items[1].number, 1) << "numbers may repeat";
    EXPECT_TRUE(reported());

    // Item 1, field 0, value 1: storing the number it already holds must not mark the project as
    // changed.
    window().SetValueUInt(1, 0, 1);
    EXPECT_FALSE(reported()) << "the same number";

    grid().SetCol(1);
    grid().SetRow(2);
    process_messages();
    // The refusal opens a modal message, so its answer has to be waiting before the keys are sent.
    m_user.answer_modal(mrOk);
    // 2147483648 is one more than the largest signed 32-bit value, 2147483647.
    user_input::type(u"2147483648");
    user_input::key(VK_RETURN);
    process_messages();
    EXPECT_EQ(m_transport->details.items[1].number, 1);
    EXPECT_EQ(m_user.questions().size(), 1u) << "the editor says why";
    // Ends the refused edit, so that the direct call below does not meet an open editor.
    user_input::key(VK_ESCAPE);
    process_messages();
    // Goes past the editor straight to the setter, which must refuse by itself: as a signed 32-bit
    // value 3000000000 would become -1294967296.
    window().SetValueUInt(1, 0, 3000000000u);
    EXPECT_EQ(m_transport->details.items[1].number, 1) << "never stored negative";
    EXPECT_FALSE(reported());

    // Field 0, the number, is the only one of the ten that can be edited.
    for (int field = 1; field < 10; ++field)
        EXPECT_FALSE(window().CanEditValue(0, static_cast<std::uint64_t>(field))) << field;
}

TEST_F(TransportDetailsTest, MovingSelectedItemsKeepsNumbersAndMovesTheMarks)
{
    load({{50, u"A", 1000.0, 9000.0}, {52, u"B", 1000.0, 9000.0}, {54, u"C", 1000.0, 8000.0}, {56, u"D", 1000.0, 100.0}});
    open();
    // B and D are selected. Each changes places with the unselected item above it, so A, B, C, D
    // becomes B, A, D, C.
    select_items({false, true, false, true});
    // Item 0 is A, at the top and not selected, and the answer is still yes: it depends on whether
    // a selected item has room above it.
    EXPECT_TRUE(window().CanMoveItemUp(0));
    window().btn_move_upClick(nullptr);
    EXPECT_EQ(positions(), (std::vector<std::u16string>{u"B", u"A", u"D", u"C"}));
    EXPECT_EQ(window().gridFrame->CurrentItem(), 0) << "the first selected item";
    // The running weight is now 9 000, 18 000, 18 100 and 26 100. D moved ahead of C and is no
    // longer past the limit, where before both were marked.
    EXPECT_EQ(overloaded(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(m_transport->details.items[0].number, 2);

    // The project saves the loading order: a move that changes it asks for a save.
    EXPECT_TRUE(reported());

    // Marks go by place, so this selects B, which is now first.
    select_items({true, false, false, false});
    EXPECT_FALSE(window().CanMoveItemUp(0));
    EXPECT_TRUE(window().CanMoveItemDown(0));
    window().btn_move_upClick(nullptr);
    EXPECT_EQ(positions().front(), u"B") << "a run at the top stays";
    EXPECT_FALSE(reported()) << "nothing moved";

    // B and A form one run. Moving down shifts the run by one place and D passes above it.
    select_items({true, true, false, false});
    window().btn_move_downClick(nullptr);
    EXPECT_EQ(positions(), (std::vector<std::u16string>{u"D", u"B", u"A", u"C"}));
    EXPECT_EQ(window().gridFrame->CurrentItem(), 2) << "the last selected item";
    EXPECT_TRUE(reported());
}

TEST_F(TransportDetailsTest, RemovingAsksThenUnassignsTheSelectedItems)
{
    load({{50, u"A", 1000.0, 9000.0}, {52, u"B", 1000.0, 8000.0}, {54, u"C", 1000.0, 9000.0}});
    open();
    select_items({true, false, true});
    reported();

    // Answered with No, the removal must leave both the items and the save mark alone.
    m_user.answer_message_box(IDNO);
    window().buttonRemoveClick(nullptr);
    EXPECT_EQ(window().GetItemCount(), 3u);
    EXPECT_FALSE(reported());

    m_user.answer_message_box(IDYES);
    window().buttonRemoveClick(nullptr);
    // The refused question counts too, so the confirmed one is at index 1.
    ASSERT_EQ(m_user.questions().size(), 2u);
    EXPECT_EQ(m_user.questions()[1].text.str(), text("confirm.remove"));
    EXPECT_EQ(positions(), (std::vector<std::u16string>{u"B"}));
    EXPECT_EQ(m_transport->details.items[0].number, 2) << "kept items keep their numbers";
    // The load is computed again from what is left: 26 000 less the two items of 9 000.
    EXPECT_EQ(m_transport->load, 8000);
    // The index from assembly to transport must drop the removed ids along with the list, and keep
    // the one that stays.
    EXPECT_EQ(controller().transportList.assemblyIndex.count(50), 0u);
    EXPECT_EQ(controller().transportList.assemblyIndex.count(52), 1u);
    std::vector<std::string> colours;
    for (const auto& call : m_viewer.calls().calls_named("set_object_color"))
        colours.push_back(call.to_string());
    // Only the two removed objects are recoloured, in list order; 52 stays assigned and gets no
    // call.
    EXPECT_EQ(colours, (std::vector<std::string>{"set_object_color(50, rgba(222,222,222,255), true)",
                                                 "set_object_color(54, rgba(222,222,222,255), true)"}));
    EXPECT_TRUE(reported());
    EXPECT_FALSE(window().buttonRemove->Enabled()) << "nothing selected is left";

    // Confirmed with nothing selected, the remove takes nothing.
    m_user.answer_message_box(IDYES);
    // The handler is called directly, so it runs although its button is disabled.
    window().buttonRemoveClick(nullptr);
    EXPECT_EQ(positions(), (std::vector<std::u16string>{u"B"}));
    EXPECT_FALSE(reported());
}

TEST_F(TransportDetailsTest, RenumberingAfterAnEditGivesOneToN)
{
    load({{50, u"A", 1000.0, 100.0}, {52, u"B", 1000.0, 100.0}, {54, u"C", 1000.0, 100.0}});
    open();
    // Leaves the numbers 1, 2, 1. The report this causes is discarded next, so that the later
    // checks see only the renumbering.
    window().SetValueUInt(2, 0, 1);
    reported();
    m_user.answer_message_box(IDNO);
    window().btn_renumberClick(nullptr);
    EXPECT_EQ(m_transport->details.items[2].number, 1);
    EXPECT_FALSE(reported());

    m_user.answer_message_box(IDYES);
    window().btn_renumberClick(nullptr);
    EXPECT_EQ(m_user.questions()[1].text.str(), text("confirm.renumber"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_transport->details.items[static_cast<std::size_t>(i)].number, i + 1);
    EXPECT_TRUE(reported());

    // Numbered 1 to n already: renumbering again changes nothing.
    m_user.answer_message_box(IDYES);
    window().btn_renumberClick(nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_transport->details.items[static_cast<std::size_t>(i)].number, i + 1);
    // The report depends on a number really changing, not on the question being confirmed.
    EXPECT_FALSE(reported());
}

TEST_F(TransportDetailsTest, HighlightAndZoomSelectTheItemsObjectsInTheView)
{
    load({{50, u"A", 1000.0, 100.0}, {52, u"B", 1000.0, 100.0}, {54, u"C", 1000.0, 100.0}});
    open();
    // The id of the selection in the host, built into the expected texts so that they do not
    // depend on its value.
    const std::string selected = std::to_string(controller().selectedObjectsId);
    select_items({true, false, true});
    // Cleared again after the marks are set, so that index 0 below is the first call of the button
    // itself.
    m_viewer.calls().clear();

    window().btn_highlightClick(nullptr);
    std::vector<std::string> calls = host_calls();
    // Guards the indexing below. It is a lower bound because other calls, such as the redraw,
    // follow these six.
    ASSERT_GE(calls.size(), 6u);
    // The order matters: the old selection is dropped, each checked object is made active and
    // visible, and then all of them are selected in one call.
    EXPECT_EQ(calls[0], "select(" + selected + ", false)");
    EXPECT_EQ(calls[1], "set_object_active(50, true, true)");
    EXPECT_EQ(calls[2], "set_object_visible(50, 1, true)");
    EXPECT_EQ(calls[3], "set_object_active(54, true, true)");
    EXPECT_EQ(calls[4], "set_object_visible(54, 1, true)");
    EXPECT_EQ(calls[5], "select_many([50, 54], 2, 2)");
    EXPECT_EQ(calls_named("zoom_to"), 0u);
    EXPECT_EQ(calls_named("invalidate"), 1u);
    EXPECT_EQ(host_selection_sorted(), (Ids{50, 54}));
    EXPECT_EQ(selected_assembly_ids(), (Ids{50, 54})) << "the selection handler ran";

    m_viewer.calls().clear();
    window().btn_zoom_toClick(nullptr);
    ASSERT_EQ(calls_named("zoom_to"), 1u);
    EXPECT_EQ(m_viewer.calls().calls_named("zoom_to")[0].to_string(), "zoom_to(" + selected + ")");

    select_items({false, false, false});
    m_viewer.calls().clear();
    window().btn_zoom_toClick(nullptr);
    // With nothing checked there is no selecting and no framing, but the view is still redrawn
    // once.
    EXPECT_EQ(calls_named("select_many"), 0u);
    EXPECT_EQ(calls_named("zoom_to"), 0u) << "nothing to frame";
    EXPECT_EQ(calls_named("invalidate"), 1u);
}

TEST_F(TransportDetailsTest, AddButtonFollowsTheSelectionAndAssignsIt)
{
    load({{50, u"A", 1000.0, 100.0}});
    open();
    EXPECT_FALSE(window().btn_add->Enabled());
    click({52});
    EXPECT_TRUE(window().btn_add->Enabled());
    // Object 52 is still selected, so the selection type alone disables the button. The type is
    // set directly, and calling the handler makes the window look at it again.
    set_selection_type(Config::MainElements);
    window().OnSelectionChange();
    EXPECT_FALSE(window().btn_add->Enabled());
    set_selection_type(Config::WholeAssamblies);
    window().OnSelectionChange();
    reported();

    window().btn_addClick(nullptr);
    EXPECT_EQ(window().GetItemCount(), 2u);
    EXPECT_EQ(m_transport->details.items[1].id, 52u);
    // The 100 kg already loaded plus the 8 000 kg that the model holds for object 52.
    EXPECT_EQ(m_transport->load, 8100);
    EXPECT_TRUE(reported());
}

TEST_F(TransportDetailsTest, ButtonsFollowTheSelectedItems)
{
    load({{50, u"A", 1000.0, 100.0}, {52, u"B", 1000.0, 100.0}});
    open();
    auto enabled = [this] {
        Tfrm_transport_details& w = window();
        std::vector<bool> states;
        for (KV_custom_button* button :
             {w.buttonRemove, w.btn_move_up, w.btn_move_down, w.btn_animate, w.btn_highlight, w.btn_zoom_to})
            states.push_back(button->Enabled());
        return states;
    };
    // Parentheses give six equal states, one for each button in the list above.
    EXPECT_EQ(enabled(), std::vector<bool>(6, false));
    // Renumbering needs items but no selected ones, so it is not in the group of six.
    EXPECT_TRUE(window().btn_renumber->Enabled());
    click_cell(3, 2);
    EXPECT_TRUE(window().IsSelected(1)) << "a click marks its row";
    EXPECT_EQ(enabled(), std::vector<bool>(6, true));
}

TEST_F(TransportDetailsTest, AnimationMenuOffersItsOptionsAndKeepsThemLatched)
{
    open();
    Tfrm_transport_details& w = window();
    EXPECT_TRUE(w.btn_transparent_before->Down());
    EXPECT_FALSE(w.btn_reverse->Down());
    // Loaded after the window was opened empty; select_items() then refreshes it, which the button
    // needs before it can be clicked.
    load({{50, u"A", 1000.0, 100.0}});
    select_items({true});
    // Queued before the click, because the menu asks for its answer while it opens. Choosing an
    // option flips it: reverse goes from up to down, transparent before from down to up.
    m_user.answer_bar_popup({UnicodeString(text("btn_reverse")), UnicodeString(text("btn_transparent_before"))});
    user_input::click(*w.btn_animate, {5, 5});
    process_messages();
    EXPECT_EQ(w.popup_animation->ShowCount(), 1);
    EXPECT_TRUE(w.btn_reverse->Down());
    EXPECT_FALSE(w.btn_transparent_before->Down()) << "released: the group allows all up";
}

TEST_F(TransportDetailsTest, WindowPicture)
{
    load({{50, u"P-50", 14000.0, 9000.0, 12.46, 2400.0},
          {52, u"P-52", 6000.0, 8000.0, 3.0, 1200.0},
          {54, u"P-54", 7000.0, 9000.0, 1234.5, 2000.0}});
    // Marked before opening, so the window is drawn with one checked row and needs no refresh.
    m_transport->details.SelectItem(1, true);
    open();
    EXPECT_TRUE(test_support::window_as_drawn(window(), "transport_ui", "transport_details"));

    // Items are rows from 1, fields columns from 1; inside a cell, clear of its frame.
    test_support::WindowPicture picture(window());
    auto inner = [this](int item, int field) {
        TRect rect = grid().CellRect(field + 1, item + 1);
        return TRect(rect.Left + 3, rect.Top + 3, rect.Right - 3, rect.Bottom - 3);
    };
    // One reddish pixel inside the cell is enough, as text covers only a small part of it.
    auto red_in = [&](int item, int field) { return picture.any(grid(), inner(item, field), test_support::is_reddish); };
    auto pale_in = [&](int item, int field) {
        return picture.any(grid(), inner(item, field), [](TColor c) { return c == kPaleRed; });
    };

    // The first item is longer than the truck: its number and length in red, its weight not.
    EXPECT_TRUE(red_in(0, 0));
    EXPECT_TRUE(red_in(0, 7));
    EXPECT_FALSE(red_in(0, 8));
    // Shows first that the cell has text at all; otherwise an empty cell would pass the check for
    // no red.
    EXPECT_TRUE(picture.has_ink(grid(), inner(2, 0)));
    EXPECT_FALSE(red_in(2, 0));
    // The running weight passes 24 000 kg at the third item: its weight cell is pale red behind
    // its text, the first item's is not.
    EXPECT_TRUE(pale_in(2, 8));
    EXPECT_FALSE(pale_in(0, 8));
    // The pale background belongs to the weight cell alone, not to the whole row.
    EXPECT_FALSE(pale_in(2, 7));
}

}

TEST_F(TransportDetailsTest, PlayingSortsByNumberRecomputesTheMarksAndPlaysTheCheckedItems)
{
    // Weighed in this order only the last of 9 000, 8 000, 9 000 passes the 24 000 kg.
    load({{50, u"A", 1000.0, 9000.0}, {52, u"B", 1000.0, 8000.0}, {54, u"C", 1000.0, 9000.0}});
    // With these two calls A, B, C are numbered 3, 2, 1. The list order stays as it was until the
    // play button sorts by number.
    m_transport->details.SetItemNumber(0, 3);
    m_transport->details.SetItemNumber(2, 1);
    open();
    select_items({true, false, true});
    ASSERT_EQ(overloaded(), (std::vector<bool>{false, false, true}));
    // The function runs while the animation window is open, inside btn_playClick(), which is the
    // only time the hidden details window can be seen. It must be queued before the click.
    m_user.answer_modal(mrOk, [&](TCustomForm& form) {
        EXPECT_FALSE(window().Visible());
        EXPECT_EQ(form.Caption(), u"Loading one transport");
        // The reset, then each checked item first transparent (the menu's start state), then solid.
        EXPECT_EQ(static_cast<Tfrm_viewer_animation&>(form).player().GetFramesCount(), 5u);
    });
    window().btn_playClick(nullptr);
    EXPECT_EQ(positions(), (std::vector<std::u16string>{u"C", u"B", u"A"}));
    EXPECT_EQ(overloaded(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(window().Visible());
    EXPECT_TRUE(reported()) << "the number order is a new loading order";
}

namespace {

using test_support::Ending;

// An edit of item 1's number (row 1 of three), typed key by key, and how it ends: whether the new
// number is kept and reported, and the current cell afterwards. The number is the window's only
// editable column, so a key that moves on goes to the next row's check column (column 0).
struct NumberEditEnding {
    // Becomes the last part of the test's name, where googletest accepts only letters, digits and
    // underscores, hence no spaces.
    const char* name;
    Ending ending;
    // Covers both effects, as a number that is stored must also be reported, and a dropped one
    // must not.
    bool kept;
    int col;
    int row;
};

// A click on another cell makes it current. The tool buttons do not take the focus, but each ends
// the edit on its row before it acts, as closing the window does; neither moves the current cell.
const NumberEditEnding kNumberEditEndings[] = {
    {"Enter", Ending::Enter, true, 0, 2},
    {"Escape", Ending::Escape, false, 0, 2},
    {"Tab", Ending::Tab, true, 0, 2},
    {"ClickOnCell", Ending::ClickOnCell, true, 1, 3},
    {"ToolButton", Ending::ToolButton, true, 1, 1},
    {"CloseWindow", Ending::CloseWindow, true, 1, 1},
};

// Adds the parameter to the fixture, so the test can use load() and the other helpers together
// with GetParam().
class TransportDetailsEditEndingTest : public TransportDetailsTest,
                                       public testing::WithParamInterface<NumberEditEnding> {};

}

TEST_P(TransportDetailsEditEndingTest, KeepsTheNumberAndMovesTheCurrentCellAsTheEndingSays)
{
    const NumberEditEnding& how = GetParam();
    load({{50, u"A", 1000.0, 100.0}, {52, u"B", 1000.0, 100.0}, {54, u"C", 1000.0, 100.0}});
    // A selected item enables the move-up button that the ToolButton ending presses. Being first
    // already, it cannot move, so item 0 stays the edited one and any report comes from the edit
    // alone.
    m_transport->details.SelectItem(0, true);
    type_first_number(u"7");
    // Each ending uses its own target: column 1 of row 3 for the click, the move-up button for the
    // tool, the window for closing.
    test_support::end_cell_edit(how.ending, grid(), 1, 3, *window().btn_move_up, window());

    EXPECT_EQ(m_transport->details.items[0].number, how.kept ? 7 : 1);
    EXPECT_EQ(reported(), how.kept);
    // Also read after CloseWindow, so closing must leave the window and its grid in existence.
    EXPECT_EQ(grid().Row(), how.row);
    EXPECT_EQ(grid().Col(), how.col);
    EXPECT_EQ(grid().getActiveEditor(), nullptr) << "the edit is over";
}

INSTANTIATE_TEST_SUITE_P(Cells, TransportDetailsEditEndingTest, testing::ValuesIn(kNumberEditEndings),
                         [](const testing::TestParamInfo<NumberEditEnding>& info) { return std::string(info.param.name); });

TEST_F(TransportDetailsTest, AnEditLeftOpenEndsOnItsOwnTransportWhenTheWindowTurnsToAnother)
{
    load({{50, u"A", 1000.0, 100.0}, {52, u"B", 1000.0, 100.0}});
    test_support::PlanBuilder plan(controller().truckLibrary, controller().transportList);
    // A second transport on the same truck, whose first item sits in the same row as the one being
    // edited.
    Transport* other = plan.transport(4, m_truck, {{54, 9000.0, 7000.0}});
    type_first_number(u"7");
    ASSERT_NE(grid().getActiveEditor(), nullptr);

    controller().ShowTransportDetails(other);
    process_messages();
    // The open edit has to be stored before the window changes its transport; afterwards the same
    // row would mean object 54 on the other one.
    EXPECT_EQ(m_transport->details.items[0].number, 7) << "the number was typed for this item";
    EXPECT_EQ(other->details.items[0].number, 1);
    EXPECT_EQ(grid().getActiveEditor(), nullptr);
}

// Names too wide for their column wrap to two lines, and rows below the view are measured only as
// they come into it: Ctrl+End still shows the last item whole, and Ctrl+Home the first.
TEST_F(TransportDetailsTest, CtrlEndAndCtrlHomeShowTheNewCurrentRowWholeAboveRowsThatWrap)
{
    for (std::uint64_t i = 0; i < 30; ++i) {
        AssemblyInfo item;
        item.pos = u"P";
        // The first 25 rows wrap and the last 5 do not, so row heights at the end differ from
        // those in view at the start.
        item.name = i < 25 ? u"Prestressed hollow core slab with openings" : u"Slab";
        item.length = 1000.0;
        item.weight = 10.0;
        controller().transportList.AppendItem(*m_transport, 100 + i, item);
    }
    m_transport->Recalc(&controller(), false);
    open();
    grid().SetCol(1);
    process_messages();
    // Without wrapped rows all heights would be equal and the test would prove nothing.
    ASSERT_GT(grid().RowHeights(grid().TopRow()), grid().DefaultRowHeight()) << "the names wrap";
    const int bottom = grid().ClientHeight();
    // Row 30 is the last of the 30 items because the header is row 0. Ctrl+Home likewise goes to
    // row 1, not to the header.
    for (auto [name, key, row] : {std::tuple{"Ctrl+End", WORD{VK_END}, 30}, std::tuple{"Ctrl+Home", WORD{VK_HOME}, 1}}) {
        user_input::key(key, VK_CONTROL);
        process_messages();
        SCOPED_TRACE(name);
        ASSERT_EQ(grid().Row(), row);
        const TRect cell = grid().CellRect(1, row);
        // A row only partly in view would give a cell lower than the row itself.
        EXPECT_EQ(cell.Height(), grid().RowHeights(row)) << "cut off";
        EXPECT_LE(cell.Bottom, bottom);
    }
}
