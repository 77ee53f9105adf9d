// The values window in the loaded controller over a small model: filtering in both modes,
// sorting, moving, the commands on the marked groups and what they ask of the host, auto-select
// and the saved filters. Picture: values.png.

#include "tests/controller/PlanningModelFixture.h"
#include "tests/controller/WindowPictures.h"

#include "common/KV_window_config.h"
#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "controls/VclKvDialog.h"
#include "controls/KV_tree_grid.h"
#include "controls/Tfrm_grid.h"
#include "parameter_ui/Tfrm_values.h"
#include "parameters/Parameter.h"
#include "platform/testing/WindowPicture.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::PlanningModelFixture;

std::string utf8(const UnicodeString& text) { return win::utf16_to_utf8(text.str()); }

// A group to make: its name, info and objects.
struct GroupSpec {
    const char16_t* name;
    const char16_t* info;
    std::vector<std::uint64_t> ids;
};

class ValuesWindowTest : public PlanningModelFixture {
protected:
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model();
        m_parameter = controller().parameterList.addParameter(u"Marks", -1);
        m_parameter->propertySet = u"Assembly";
        m_parameter->propertyName = u"Pos";
        m_parameter->secondPropertyName = u"Name";
    }

    // The parameter's groups, then the uncategorized one (holding `uncategorized`), and the
    // window opened from the ribbon.
    void open(const std::vector<GroupSpec>& groups, std::vector<std::uint64_t> uncategorized = {30})
    {
        for (const GroupSpec& spec : groups) {
            Group* group = m_parameter->groups.addGroup(spec.name, -1);
            group->info = spec.info;
            group->setObjects(spec.ids);
        }
        m_parameter->groups.getUncategorized(controller().pluginHandle)->setObjects(uncategorized);
        controller().updateGroupButtons();
        controller().on_button_click(static_cast<int>(controller().parameterGuis[m_parameter].valuesButtonId));
        ASSERT_NE(window_or_null(), nullptr);
        process_messages();
        m_viewer.calls().clear();
    }

    Tfrm_values* window_or_null() { return controller().parameterGuis[m_parameter].valuesWindow; }
    Tfrm_values& window() { return *window_or_null(); }
    vcl_kv::VectorGrid& model() { return window(); }
    KV_tree_grid& grid() { return *window().gridFrame->grid; }

    // The items as shown: "name | info | count", "(i)" after an italic name, "[x]" before a
    // marked item.
    std::vector<std::string> shown()
    {
        std::vector<std::string> lines;
        for (std::uint64_t item = 0; item < model().GetItemCount(); ++item) {
            vcl_kv::PrintData value, info, count;
            model().PrintValue(item, 0, value);
            model().PrintValue(item, 1, info);
            model().PrintValue(item, 2, count);
            lines.push_back(std::string(model().IsSelected(item) ? "[x] " : "") + utf8(value.text) +
                            (value.italic ? " (i)" : "") + " | " + utf8(info.text) + " | " + utf8(count.text));
        }
        return lines;
    }

    std::vector<std::string> names()
    {
        std::vector<std::string> result;
        for (const Group* group : m_parameter->groups)
            result.push_back(utf8(group->name));
        return result;
    }

    void press(KV_custom_button* button)
    {
        user_input::click(*button, {button->Width() / 2, button->Height() / 2});
        process_messages();
    }

    // Replaces the filter text as the user does: clears it with its button, then types.
    void filter(const UnicodeString& text)
    {
        press(window().btn_clear_filter);
        user_input::click(*window().cmb_filter, {10, 5});
        user_input::type(text);
        process_messages();
    }

    void mark(std::initializer_list<std::uint64_t> items)
    {
        for (std::uint64_t item : items)
            model().Select(item, true);
    }

    void click_row(int row, bool twice = false)
    {
        const TRect r = grid().CellRect(1, row);
        const TPoint at{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        user_input::click(grid(), at);
        if (twice) {
            user_input::press_again();
            user_input::release();
        }
        process_messages();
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

    // The calls of the acting host functions up to the first redraw; what the controller asks
    // after the selection change is its own.
    std::vector<std::string> calls_to_redraw()
    {
        std::vector<std::string> result;
        for (const std::string& call : host_calls({"select", "select_many", "zoom_to", "set_object_visible",
                                                   "set_object_active", "set_object_color",
                                                   "set_object_default_color", "invalidate"})) {
            result.push_back(call);
            if (call == "invalidate()")
                break;
        }
        return result;
    }

    Parameter* m_parameter{nullptr};
};

// Names that read as numbers, that begin with one, that do not, and that are too big for one.
const std::vector<GroupSpec> kNamed = {
    {u"1", u"", {1001}},       {u"10", u"", {1002, 1003}}, {u"1a", u"", {1004}}, {u"20", u"", {1005}},
    {u"29", u"", {1006}},      {u"30", u"", {1007}},       {u"a", u"", {1008}},  {u"abc", u"", {1009}},
    {u"-3", u"", {1010}},      {u"5x", u"", {1011}},       {u"x5", u"", {1012}}, {u"", u"", {1013}},
    {u"99999999999", u"", {1014}},
};

}

TEST_F(ValuesWindowTest, FilterTextNarrowsOrMergesByRangesAndPatterns)
{
    open(kNamed);
    struct Case {
        const char16_t* text;
        std::vector<std::string> narrowed;
        std::vector<std::string> merged;
    };
    const Case cases[] = {
        {u"1*;[20-29]", {"1 (i) |  | 1", "10 (i) |  | 2", "1a (i) |  | 1", "20 (i) |  | 1", "29 (i) |  | 1"},
         {"1* (i) |  | 4", "[20-29] (i) |  | 2"}},
        {u"a*;[1-3]", {"1 (i) |  | 1", "1a (i) |  | 1", "a (i) |  | 1", "abc (i) |  | 1"}, {"a* (i) |  | 2", "[1-3] (i) |  | 2"}},
        // A group matched by two terms counts in both merged rows.
        {u"1*;[1-3]", {"1 (i) |  | 1", "10 (i) |  | 2", "1a (i) |  | 1"}, {"1* (i) |  | 4", "[1-3] (i) |  | 2"}},
        {u"A?C", {"abc (i) |  | 1"}, {"A?C (i) |  | 1"}},
        {u"[ 5-10]", {"10 (i) |  | 2", "5x (i) |  | 1"}, {"[ 5-10] (i) |  | 3"}},
        {u"[a-b]", {}, {"[a-b] (i) |  | 0"}},
        {u"[-5-10]", {"1 (i) |  | 1", "1a (i) |  | 1", "-3 (i) |  | 1", "5x (i) |  | 1", " (i) |  | 1"},
         {"[-5-10] (i) |  | 5"}},
        {u"[5-]", {}, {"[5-] (i) |  | 0"}},
        {u"[10-5]", {}, {"[10-5] (i) |  | 0"}},
        {u"x5", {"x5 (i) |  | 1"}, {"x5 (i) |  | 1"}},
        // Numbers beyond 32 bits are unreadable: the bound makes the range match nothing, the
        // name never matches.
        {u"[1-99999999999]", {}, {"[1-99999999999] (i) |  | 0"}},
        {u"[0-2147483647]",
         {"1 (i) |  | 1", "10 (i) |  | 2", "1a (i) |  | 1", "20 (i) |  | 1", "29 (i) |  | 1", "30 (i) |  | 1",
          "5x (i) |  | 1", " (i) |  | 1"},
         {"[0-2147483647] (i) |  | 9"}},
    };
    for (bool merged : {false, true}) {
        if (merged != window().btn_group_values->Down()) {
            filter(u"x");
            press(window().btn_group_values);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(utf8(c.text) + (merged ? " merged" : " narrowed"));
            filter(c.text);
            EXPECT_EQ(shown(), merged ? c.merged : c.narrowed);
            // The move and animation buttons act on the unfiltered list only.
            EXPECT_FALSE(window().btn_move_up->Enabled());
            EXPECT_FALSE(window().btn_animation->Enabled());
        }
    }
}

TEST_F(ValuesWindowTest, NewModelHidesTheWindowWithoutRowsOfTheGroupsItFrees)
{
    open({{u"10", u"", {10}}, {u"11", u"", {20}}, {u"20", u"", {40}}});
    filter(u"1*");
    ASSERT_EQ(shown(), (std::vector<std::string>{"10 (i) |  | 1", "11 (i) |  | 1"}));

    auto other = std::make_unique<talmera::Model>();
    other->add_root(1);
    m_viewer.open_model(std::move(other), u"/models/other.ifc");
    m_viewer.process_events();
    EXPECT_FALSE(window().Visible());
    EXPECT_TRUE(m_parameter->groups.empty());
    EXPECT_TRUE(window().rows.empty()) << "a row must not outlive the groups it stands for";
    EXPECT_EQ(model().GetItemCount(), 0u);
}

TEST_F(ValuesWindowTest, TextWithoutTermsShowsEveryGroupWithItsOwnMark)
{
    open({{u"B", u"x", {10}}, {u"A", u"y", {20, 40, 41}}});
    m_parameter->groups[1]->selected = true;
    for (const char16_t* text : {u"  ;; ; ", u""}) {
        SCOPED_TRACE(utf8(text));
        filter(text);
        EXPECT_EQ(shown(), (std::vector<std::string>{"B | x | 1", "[x] A | y | 3", "(uncategorized) (i) |  | "}));
        EXPECT_TRUE(window().btn_move_up->Enabled());
        EXPECT_TRUE(window().btn_move_down->Enabled());
        EXPECT_TRUE(window().btn_animation->Enabled());
    }
    EXPECT_FALSE(window().btn_group_values->Enabled());
    EXPECT_FALSE(grid().getColHidden(2));

    // Without a second property there is no info column.
    m_parameter->secondPropertyName = u"";
    window().UpdateData();
    EXPECT_TRUE(grid().getColHidden(2));
}

TEST_F(ValuesWindowTest, MergedRowJoinsTheDistinctInfosOfItsGroupsInOrder)
{
    open({{u"k1", u"B", {1}}, {u"k2", u"", {2}}, {u"k3", u"A", {3}}, {u"k4", u"B", {4}}, {u"m", u"C", {5}}});
    filter(u"x");
    press(window().btn_group_values);
    filter(u"k*");
    EXPECT_EQ(shown(), (std::vector<std::string>{"k* (i) | A; B | 4"}));
}

TEST_F(ValuesWindowTest, SortingKeepsTheUncategorizedGroupLastAndTheOrderOutlivesTheFilter)
{
    // Names and infos in logical order differ from their code-unit order.
    open({{u"B10", u"x10", {1, 2}}, {u"b2", u"X9", {3}}, {u"A", u"a", {4, 5, 6}}});
    struct Case {
        std::uint64_t field;
        bool ascending;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {0, true, {"A", "b2", "B10", "(uncategorized)"}},  {0, false, {"B10", "b2", "A", "(uncategorized)"}},
        {1, true, {"A", "b2", "B10", "(uncategorized)"}},  {1, false, {"B10", "b2", "A", "(uncategorized)"}},
        {2, true, {"b2", "B10", "A", "(uncategorized)"}},  {2, false, {"A", "B10", "b2", "(uncategorized)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << (c.ascending ? " up" : " down"));
        model().Sort(c.field, c.ascending);
        EXPECT_EQ(names(), c.order);
    }

    // The groups' order stays through filtering; sorting the filtered view orders only its rows.
    filter(u"*");
    EXPECT_EQ(shown(), (std::vector<std::string>{"A (i) | a | 3", "B10 (i) | x10 | 2", "b2 (i) | X9 | 1"}));
    model().Sort(0, false);
    EXPECT_EQ(shown(), (std::vector<std::string>{"B10 (i) | x10 | 2", "b2 (i) | X9 | 1", "A (i) | a | 3"}));
    model().Sort(1, true);
    EXPECT_EQ(shown(), (std::vector<std::string>{"A (i) | a | 3", "b2 (i) | X9 | 1", "B10 (i) | x10 | 2"}));
    filter(u"");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B10", "b2", "(uncategorized)"}));

    // A refresh takes the sort mark off the header; the order stays.
    window().gridFrame->SetSortField(0);
    ASSERT_NE(grid().SortColNumber(), -1);
    window().UpdateData();
    EXPECT_EQ(grid().SortColNumber(), -1);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B10", "b2", "(uncategorized)"}));
}

// With a filter typed, each column orders the rows its own way: names, infos and counts each in
// another order, none the reverse of another's, so a column sorted by another's values shows.
TEST_F(ValuesWindowTest, FilteredRowsSortByTheirOwnNameInfoOrCount)
{
    // Infos in logical order (x9, X10, y) differ from their code-unit order (X10, x9, y).
    open({{u"B10", u"X10", {1}}, {u"b2", u"x9", {2, 3, 4}}, {u"A", u"y", {5, 6}}});
    filter(u"*");
    struct Case {
        std::uint64_t field;
        std::vector<std::string> ascending;
    };
    const Case cases[] = {
        {0, {"A (i) | y | 2", "b2 (i) | x9 | 3", "B10 (i) | X10 | 1"}},
        {1, {"b2 (i) | x9 | 3", "B10 (i) | X10 | 1", "A (i) | y | 2"}},
        {2, {"B10 (i) | X10 | 1", "A (i) | y | 2", "b2 (i) | x9 | 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field);
        model().Sort(c.field, true);
        EXPECT_EQ(shown(), c.ascending);
        model().Sort(c.field, false);
        EXPECT_EQ(shown(), std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend()));
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"B10", "b2", "A", "(uncategorized)"})) << "only the rows are sorted";
}

TEST_F(ValuesWindowTest, MovesShiftTheMarkedGroupsButNeverTheLast)
{
    open({{u"A", u"", {1}}, {u"B", u"", {2}}, {u"C", u"", {3}}});
    mark({1, 2});
    // The current row goes from the uncategorized group to B, the first marked group.
    grid().SetFocus();
    for (int i = 0; i < 3; ++i)
        user_input::key(VK_DOWN);
    process_messages();
    ASSERT_EQ(window().gridFrame->CurrentItem(), 3);
    press(window().btn_move_up);
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "A", "(uncategorized)"}));
    EXPECT_EQ(window().gridFrame->CurrentItem(), 0);
    press(window().btn_move_up);
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "A", "(uncategorized)"}));
    press(window().btn_move_down);
    press(window().btn_move_down);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "(uncategorized)"}));
    EXPECT_EQ(window().gridFrame->CurrentItem(), 2);

    // Of two groups the second is the last: nothing moves.
    for (Group* group : m_parameter->groups)
        group->selected = true;
    m_parameter->groups[0]->selected = false;
    m_parameter->groups.deleteItem(0);
    m_parameter->groups.deleteItem(0);
    window().MoveItemUp(0);
    window().MoveItemDown(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "(uncategorized)"}));
}

TEST_F(ValuesWindowTest, CanMoveAnswersWhetherTheMoveChangesTheOrder)
{
    struct Case {
        std::vector<std::uint64_t> marked;
        bool up;
        bool down;
    };
    // Row 3 is the uncategorized group, which never moves and which nothing passes.
    const Case cases[] = {
        {{}, false, false}, {{0}, false, true}, {{1}, true, true},
        {{2}, true, false}, {{3}, false, false}, {{0, 1}, false, true},
    };
    open({{u"A", u"", {1}}, {u"B", u"", {2}}, {u"C", u"", {3}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.marked));
        model().Sort(0, true);
        for (std::uint64_t item = 0; item < 4; ++item)
            window().Select(item, std::find(c.marked.begin(), c.marked.end(), item) != c.marked.end());
        EXPECT_EQ(window().CanMoveItemUp(0), c.up);
        EXPECT_EQ(window().CanMoveItemDown(0), c.down);
        const std::vector<std::string> before = names();
        window().MoveItemUp(0);
        EXPECT_EQ(names() != before, c.up) << "the answer agrees with the move";
    }
}

TEST_F(ValuesWindowTest, MoveDownOfTheFirstOfThreeGroups)
{
    open({{u"A", u"", {1}}, {u"B", u"", {2}}});
    mark({0});
    press(window().btn_move_down);
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "A", "(uncategorized)"}));
    EXPECT_EQ(window().gridFrame->CurrentItem(), 1);
}

TEST_F(ValuesWindowTest, CommandsActOnTheGroupsOfTheMarkedRows)
{
    open({{u"10", u"", {10}}, {u"20", u"", {20}}, {u"40", u"", {40}}});
    struct Case {
        KV_custom_button* Tfrm_values::*button;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {&Tfrm_values::btn_select, {"select(18446744073709551614, false)", "select_many([10], 1, 2)", "select_many([40], 1, 2)", "invalidate()"}},
        {&Tfrm_values::btn_zoom_to,
         {"select(18446744073709551614, false)", "select_many([10], 1, 2)", "select_many([40], 1, 2)",
          "zoom_to(18446744073709551614)", "invalidate()"}},
        {&Tfrm_values::btn_hide, {"set_object_visible(10, 0, true)", "set_object_visible(40, 0, true)", "invalidate()"}},
        {&Tfrm_values::btn_show, {"set_object_visible(10, 1, true)", "set_object_visible(40, 1, true)", "invalidate()"}},
        {&Tfrm_values::btn_activate,
         {"set_object_active(10, true, true)", "set_object_active(40, true, true)", "set_object_visible(10, 1, true)",
          "set_object_visible(40, 1, true)", "invalidate()"}},
        {&Tfrm_values::btn_deactivate, {"set_object_active(10, false, true)", "set_object_active(40, false, true)", "invalidate()"}},
    };
    // Rows "1*" and "4*" in the merged view: the marks are the rows', not the groups'.
    filter(u"x");
    press(window().btn_group_values);
    filter(u"1*;2*;4*");
    mark({0, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8((window().*c.button)->Name()));
        m_viewer.calls().clear();
        press(window().*c.button);
        EXPECT_EQ(calls_to_redraw(), c.calls);
    }

    // Cleared, the filter shows the groups with their own marks, which the rows never touched.
    filter(u"");
    EXPECT_EQ(shown(), (std::vector<std::string>{"10 |  | 1", "20 |  | 1", "40 |  | 1", "(uncategorized) (i) |  | "}));
    m_viewer.calls().clear();
    press(window().btn_hide);
    EXPECT_EQ(calls_to_redraw(), std::vector<std::string>{});
}

// Every command on the groups but hiding tells the controller the selection anew, which, with only
// visible objects selectable, leaves out hidden and inactive objects.
TEST_F(ValuesWindowTest, CommandsButHideTellTheControllerTheSelection)
{
    open({{u"10", u"", {11}}, {u"40", u"", {40}}});
    set_selection_type(Config::Default);
    controller().settings.SelectOnlyVisible = true;
    mark({1});
    press(window().btn_hide);
    click({11, 40});
    ASSERT_EQ(controller().selection, (std::vector<std::uint64_t>{11}));
    struct Step {
        KV_custom_button* Tfrm_values::*button;
        std::uint64_t marked;
        std::vector<std::uint64_t> selection;
    };
    const Step steps[] = {
        {&Tfrm_values::btn_show, 1, {11, 40}},
        {&Tfrm_values::btn_deactivate, 1, {11}},
        {&Tfrm_values::btn_activate, 1, {11, 40}},
        {&Tfrm_values::btn_zoom_to, 0, {11}},
        {&Tfrm_values::btn_select, 1, {40}},
        {&Tfrm_values::btn_hide, 1, {40}},
        {&Tfrm_values::btn_set_color, 0, {}},
    };
    m_user.answer_color(static_cast<TColor>(0x0000FF));
    for (const Step& step : steps) {
        SCOPED_TRACE(utf8((window().*step.button)->Name()));
        model().Select(step.marked, true);
        model().Select(1 - step.marked, false);
        press(window().*step.button);
        EXPECT_EQ(controller().selection, step.selection);
    }
}

TEST_F(ValuesWindowTest, ColourFromTheDialogSetsTheMarkedGroupsAndBlackResetsThem)
{
    open({{u"10", u"", {10}}, {u"20", u"", {20}}});
    mark({1});
    m_user.answer_color(static_cast<TColor>(0x0000FF));
    press(window().btn_set_color);
    EXPECT_EQ(calls_to_redraw(), (std::vector<std::string>{"set_object_color(20, rgba(255,0,0,255), true)",
                                                         "select(18446744073709551614, false)", "invalidate()"}));

    m_viewer.calls().clear();
    m_user.answer_color(static_cast<TColor>(0));
    press(window().btn_set_color);
    EXPECT_EQ(calls_to_redraw(), (std::vector<std::string>{"set_object_default_color(20, true)",
                                                         "select(18446744073709551614, false)", "invalidate()"}));

    m_viewer.calls().clear();
    m_user.answer_color(std::nullopt);
    press(window().btn_set_color);
    EXPECT_TRUE(m_viewer.calls().calls().empty());
}

TEST_F(ValuesWindowTest, AutoSelectSelectsOnClickElseADoubleClickDoes)
{
    open({{u"10", u"", {10}}, {u"20", u"", {20}}});
    click_row(2);
    EXPECT_TRUE(host_selection().empty());
    click_row(2, true);
    EXPECT_EQ(host_selection_sorted(), (std::vector<std::uint64_t>{20}));

    // Ticking the box selects the marked groups at once; then each click does.
    click({});
    user_input::click(*window().cbx_auto_select, {5, 8});
    process_messages();
    EXPECT_TRUE(window().gridFrame->AutoSelect);
    EXPECT_EQ(host_selection_sorted(), (std::vector<std::uint64_t>{20}));
    click_row(1);
    EXPECT_EQ(host_selection_sorted(), (std::vector<std::uint64_t>{10}));
    EXPECT_EQ(shown()[0], "[x] 10 |  | 1");
    EXPECT_EQ(shown()[1], "20 |  | 1");
}

TEST_F(ValuesWindowTest, CellsOpenNoEditor)
{
    open({{u"10", u"", {10}}, {u"20", u"", {20}}});
    for (int col = 1; col < grid().ColCount(); ++col) {
        SCOPED_TRACE(col);
        grid().SetFocus();
        grid().SetCol(col);
        grid().setRow(1);
        process_messages();
        for (WORD key : {WORD(VK_RETURN), WORD(VK_F2)}) {
            user_input::key(key);
            process_messages();
            EXPECT_EQ(FindControl(GetFocus()), &grid());
        }
    }
    EXPECT_EQ(shown(), (std::vector<std::string>{"10 |  | 1", "20 |  | 1", "(uncategorized) (i) |  | "}));
}

// The parameter keeps its saved filters, here one of its project, and the groups were classified
// before the window opened; the combo's list shows them and adding or removing one keeps the rest.
TEST_F(ValuesWindowTest, SavedFiltersKeepTrimmedTextsOnceAndMarkTheProjectChangedOnlyWhenTheyChange)
{
    m_parameter->filters = {u"[1-5]"};
    open({{u"10", u"", {10}}});
    auto saved = [this] {
        std::vector<std::string> texts;
        for (const UnicodeString& text : m_parameter->filters)
            texts.push_back(utf8(text));
        return texts;
    };
    auto listed = [this] {
        std::vector<std::string> texts;
        for (int i = 0; i < window().cmb_filter->Items()->Count(); ++i)
            texts.push_back(utf8(window().cmb_filter->Items()->Strings(i)));
        return texts;
    };
    EXPECT_EQ(listed(), saved());
    // Nothing to add, nothing to remove: no change.
    controller().dataWasChanged(false);
    for (const char16_t* text : {u"", u" [1-5]"}) {
        filter(text);
        press(window().KV_custom_button2);
        EXPECT_EQ(saved(), (std::vector<std::string>{"[1-5]"}));
        EXPECT_FALSE(controller().needSave) << "adding " << utf8(text);
    }
    filter(u"[6-9]");
    press(window().KV_custom_button1);
    EXPECT_EQ(saved(), (std::vector<std::string>{"[1-5]"}));
    EXPECT_FALSE(controller().needSave) << "removing what is not saved";

    for (const char16_t* text : {u"  abc ", u"abc", u"ABC"}) {
        filter(text);
        press(window().KV_custom_button2);
    }
    EXPECT_EQ(saved(), (std::vector<std::string>{"[1-5]", "abc", "ABC"}));
    EXPECT_EQ(listed(), saved());
    EXPECT_EQ(utf8(window().cmb_filter->Text()), "ABC") << "the text stays as typed";
    EXPECT_TRUE(controller().needSave);

    filter(u" abc");
    controller().dataWasChanged(false);
    press(window().KV_custom_button1);
    EXPECT_EQ(saved(), (std::vector<std::string>{"[1-5]", "ABC"}));
    EXPECT_EQ(listed(), saved());
    EXPECT_EQ(utf8(window().cmb_filter->Text()), " abc");
    EXPECT_TRUE(controller().needSave);
}

// The group player first opens at the top of the view, in the middle, 20 pixels down; with a
// geometry store installed, it opens where the user left it last time.
TEST_F(ValuesWindowTest, TheGroupPlayerFirstOpensAtTheViewsTopAndReopensWhereItWasClosed)
{
    KV_windows_config windows(nullptr);
    vcl_kv::Dialog::windowsConfig = &windows;
    m_viewer.appearance().set_view_rect({100, 50, 900, 650});
    open({{u"A1", u"", {11}}});
    const TRect moved(300, 200, 760, 290);
    TRect first;
    TRect reopened;
    m_user.answer_modal(mrCancel, [&](TCustomForm& form) {
        first = form.BoundsRect();
        form.SetBoundsRect(moved);
    });
    m_user.answer_modal(mrCancel, [&](TCustomForm& form) { reopened = form.BoundsRect(); });
    window().btn_animationClick(nullptr);
    window().btn_animationClick(nullptr);
    vcl_kv::Dialog::windowsConfig = nullptr;
    EXPECT_EQ(first.Left, 500 - first.Width() / 2);
    EXPECT_EQ(first.Top, 70);
    EXPECT_EQ(reopened, moved);
}

// Each button shows the picture of its command in the window's list: 0 clear filter, 1 merge
// terms, 2 remove filter, 3 add filter, 4 select ... 10 colour, 11 move up ... 15 animate.
TEST_F(ValuesWindowTest, EachButtonShowsItsPictureAndHint)
{
    open({{u"1", u"Beam", {10}}});
    Tfrm_values& w = window();
    const struct {
        KV_custom_button* button;
        int picture;
        const char* hint;
    } cases[] = {
        {w.btn_clear_filter, 0, "btn_clear_filter.hint"}, {w.btn_group_values, 1, "btn_group_values.hint"},
        {w.KV_custom_button1, 2, "btn_remove_filter.hint"}, {w.KV_custom_button2, 3, "btn_add_filter.hint"},
        {w.btn_select, 4, "btn_select.hint"},             {w.btn_zoom_to, 5, "btn_zoom_to.hint"},
        {w.btn_show, 6, "btn_show.hint"},                 {w.btn_hide, 7, "btn_hide.hint"},
        {w.btn_activate, 8, "btn_activate.hint"},         {w.btn_deactivate, 9, "btn_deactivate.hint"},
        {w.btn_set_color, 10, "btn_set_color.hint"},      {w.btn_move_up, 11, "btn_move_up.hint"},
        {w.btn_move_down, 12, "btn_move_down.hint"},      {w.btn_animation, 15, "btn_animation.hint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(c.button->ImageIndex(), c.picture);
        EXPECT_EQ(c.button->Hint().str(), text(c.hint));
        EXPECT_TRUE(c.button->ShowHint());
    }
}

TEST_F(ValuesWindowTest, TheBottomBarsMoveButtonsAreThirtyWideSideBySideLeftOfTheAnimation)
{
    open({{u"1", u"Beam", {10}}});
    const KV_custom_button* up = window().btn_move_up;
    const KV_custom_button* down = window().btn_move_down;
    for (const KV_custom_button* button : {up, down}) {
        SCOPED_TRACE(utf8(button->Name()));
        EXPECT_EQ(button->Width(), 30);
    }
    EXPECT_EQ(up->Left() + up->Width(), down->Left());
    EXPECT_LE(down->Left() + down->Width(), window().btn_animation->Left());
    EXPECT_LE(window().btn_animation->Left() + window().btn_animation->Width(), window().KV_Panel1->ClientWidth());
}

TEST_F(ValuesWindowTest, WindowPicture)
{
    open({{u"1", u"Beam", {10}}, {u"2", u"Column", {20, 40}}, {u"3", u"Slab", {41}}});
    m_parameter->groups[1]->selected = true;
    window().UpdateData();
    process_messages();
    EXPECT_TRUE(test_support::window_as_drawn(window(), "parameter_ui", "values"));

    // Rows are the groups from 1 (the uncategorized one last), columns the fields from 1; inside a
    // cell, clear of its frame.
    test_support::WindowPicture picture(window());
    auto inner = [this](int row, int col) {
        TRect rect = grid().CellRect(col, row);
        return TRect(rect.Left + 3, rect.Top + 3, rect.Right - 3, rect.Bottom - 3);
    };
    auto dark = [](TColor c) {
        const auto rgb = static_cast<COLORREF>(c);
        return GetRValue(rgb) < 0x50 && GetGValue(rgb) < 0x50 && GetBValue(rgb) < 0x50;
    };
    // A name in the font's black, its info in grey: the stems of grey text are never black.
    for (int row : {1, 3}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(picture.any(grid(), inner(row, 1), dark));
        EXPECT_TRUE(picture.has_ink(grid(), inner(row, 2)));
        EXPECT_FALSE(picture.any(grid(), inner(row, 2), dark));
        EXPECT_TRUE(picture.any(grid(), inner(row, 3), dark)) << "the object count";
    }
    EXPECT_FALSE(picture.has_ink(grid(), inner(4, 3))) << "the uncategorized group shows no count";
    // The selected group's row is drawn in another colour than the rows beside it.
    const TRect selected = inner(2, 3);
    const TRect plain = inner(3, 3);
    EXPECT_NE(picture.pixel(grid(), TPoint{selected.Right - 1, selected.Top}), picture.pixel(grid(), TPoint{plain.Right - 1, plain.Top}));
}
