// Classifying value groups again: after the whole-assembly filters change, whether the controller
// is told directly or the planner edits them in the property chooser, and what a reorder in the
// values window repaints. On the yard model, where the filter "Pos." reads the cast unit marks.

#include "tests/controller/YardModelFixture.h"

#include "controls/KV_custom_button.h"
#include "controls/KV_tree_grid.h"
#include "controls/Tfrm_grid.h"
#include "parameter_ui/Tfrm_choose_properties.h"
#include "parameter_ui/Tfrm_filter.h"
#include "parameter_ui/Tfrm_values.h"
#include "parameters/Parameter.h"
#include "platform/dx/TcxTabControl.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "platform/win/WindowPainting.h"
#include "platform/win/WindowRecords.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A value group as the test compares it: its name, its objects in order, its info.
struct Classified {
    std::u16string name;
    std::vector<std::uint64_t> ids;
    std::u16string info;
    friend bool operator==(const Classified&, const Classified&) = default;
};

void PrintTo(const Classified& group, std::ostream* out)
{
    *out << win::utf16_to_utf8(group.name) << " {";
    for (std::uint64_t id : group.ids)
        *out << ' ' << id;
    *out << " } \"" << win::utf16_to_utf8(group.info) << '"';
}

using Classes = std::vector<Classified>;

class ClassificationTest : public test_support::YardModelFixture {
protected:
    // A parameter of the controller's list, classified by its property and listing the second.
    Parameter* add_parameter(const char16_t* name, std::u16string set, const char16_t* property, std::u16string secondSet,
                             const char16_t* secondProperty)
    {
        auto made = std::make_unique<Parameter>();
        made->name = name;
        made->fromProperty = true;
        made->propertySet = set;
        made->propertyName = property;
        made->secondPropertySet = secondSet;
        made->secondPropertyName = secondProperty;
        Parameter* parameter = controller().parameterList.push_back(std::move(made));
        controller().updateGroupButtons();
        return parameter;
    }

    std::u16string assembly_set() { return controller().assemblyPropertySetName.str(); }

    Classes groups_of(const Parameter& parameter)
    {
        Classes out;
        for (const Group* group : parameter.groups) {
            std::vector<std::uint64_t> ids = group->getObjects();
            std::sort(ids.begin(), ids.end());
            out.push_back({group->uncategorized ? u"U" : group->name.str(), ids, group->info.str()});
        }
        return out;
    }

    // The parameter's windows, opened from its ribbon buttons.
    Tfrm_values& open_values(Parameter* parameter)
    {
        controller().on_button_click(static_cast<int>(controller().parameterGuis.at(parameter).valuesButtonId));
        process_messages();
        return *controller().parameterGuis.at(parameter).valuesWindow;
    }

    Tfrm_filter& open_editor(Parameter* parameter)
    {
        controller().on_button_click(static_cast<int>(controller().parameterGuis.at(parameter).filterButtonId));
        process_messages();
        return *controller().parameterGuis.at(parameter).filterWindow;
    }

    // The yard's cast unit marks W-1, W-2 and W-3, as the filter "Pos." reads them.
    static Classes by_cast_unit(std::u16string info1 = {}, std::u16string info2 = {}, std::u16string info3 = {})
    {
        return {{u"W-1", {10}, info1}, {u"W-2", {20}, info2}, {u"W-3", {30}, info3}, {u"U", {3, 40}, u""}};
    }
    // The kinds B, A and A of the assemblies in the set "Data", once "Pos." reads them.
    static Classes by_kind() { return {{u"A", {20, 30}, u"A"}, {u"B", {10}, u"B"}, {u"U", {3, 40}, u""}}; }
};

// Each parameter that reads the assembly set, in its first property or only in its second, is
// classified again: the one with its values window open at once, the other at its next look. A
// parameter that reads neither keeps its groups, here made by hand so that classifying it again
// would show.
TEST_F(ClassificationTest, AFilterChangeClassifiesAgainEveryParameterReadingTheAssemblySet)
{
    Parameter* first = add_parameter(u"First", assembly_set(), u"Pos.", u"Data", u"Kind");
    Parameter* second = add_parameter(u"Second", u"Data", u"Mark", assembly_set(), u"Pos.");
    Parameter* neither = add_parameter(u"Neither", u"Data", u"Mark", u"Data", u"Kind");
    neither->groups.addGroup(u"kept", -1)->add(40);
    open_values(first);
    controller().updateValues(second);
    ASSERT_EQ(groups_of(*first), by_cast_unit(u"B", u"A", u"A"));
    ASSERT_EQ(groups_of(*second),
              (Classes{{u"10", {10, 30}, u"W-1; W-3"}, {u"9", {20}, u"W-2"}, {u"U", {3, 40}, u""}}));

    PropertyFilter& pos = controller().filtersWholeAssamblies.filters.at(0);
    pos.propertySetName = u"Data";
    pos.propertyName = u"Kind";
    controller().classifyingFiltersChanged();

    EXPECT_EQ(groups_of(*first), by_kind()) << "its values window classifies again as it is refreshed";
    controller().updateValues(second);
    EXPECT_EQ(groups_of(*second), (Classes{{u"10", {10, 30}, u"A; B"}, {u"9", {20}, u"A"}, {u"U", {3, 40}, u""}}));
    controller().updateValues(neither);
    EXPECT_EQ(groups_of(*neither), (Classes{{u"kept", {40}, u""}}));
}

// The planner edits the lists in the chooser opened from the ribbon. Only an edit of the
// whole-assembly list classifies the groups again; after the others the values window keeps its
// groups and the row the planner marked in it.
TEST_F(ClassificationTest, OnlyAChooserEditOfTheWholeAssemblyListClassifiesAgain)
{
    Parameter* marks = add_parameter(u"Marks", assembly_set(), u"Pos.", assembly_set(), u"Pos.");
    open_values(marks);
    ASSERT_EQ(groups_of(*marks), by_cast_unit(u"W-1", u"W-2", u"W-3"));
    controller().on_button_click(static_cast<int>(controller().btnChoosePropertiesId));
    process_messages();
    Tfrm_choose_properties& chooser = *frm_choose_properties;

    // Opens the cell's editor with Enter, puts the text in and stores it with Enter.
    const auto type_in = [&](int row, int col, const char16_t* text) {
        KV_tree_grid& grid = *chooser.grid;
        grid.SetFocus();
        grid.SetCol(col);
        grid.setRow(row);
        process_messages();
        user_input::key(VK_RETURN);
        process_messages();
        if (auto* edit = dynamic_cast<TCustomEdit*>(FindControl(GetFocus())))
            edit->SetText(text);
        else if (auto* combo = dynamic_cast<TComboBox*>(FindControl(GetFocus())))
            combo->SetText(text);
        else
            ADD_FAILURE() << "the cell opened no editor";
        for (int i = 0; i < 2 && FindControl(GetFocus()) != &grid; ++i) {
            user_input::key(VK_RETURN);
            process_messages();
        }
        ASSERT_EQ(FindControl(GetFocus()), &grid);
    };
    struct Case {
        const char* list;
        int tab;
        PropertyFilterList* shown;
        std::function<void()> edit;
        Classes groups;
    };
    Plugin& p = controller();
    const Case cases[] = {
        {"main elements", 1, &p.filtersMainElements, [&] { type_in(1, 1, u"Edited"); }, by_cast_unit(u"W-1", u"W-2", u"W-3")},
        {"default", 2, &p.filtersDefault, [&] { type_in(1, 1, u"Edited"); }, by_cast_unit(u"W-1", u"W-2", u"W-3")},
        {"whole assemblies", 0, &p.filtersWholeAssamblies,
         [&] {
             type_in(1, 2, u"Data");
             type_in(1, 3, u"Kind");
         },
         by_kind()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        chooser.tab_control->SetTabIndex(c.tab);
        process_messages();
        ASSERT_EQ(chooser.currentList, c.shown);
        marks->groups[0]->selected = true;
        const std::vector<PropertyFilter> before = c.shown->filters;
        c.edit();
        ASSERT_NE(c.shown->filters, before) << "the edit reached the list";
        EXPECT_EQ(groups_of(*marks), c.groups);
        EXPECT_EQ(marks->groups[0]->selected, c.tab != 0) << "the marked row stays unless classified again";
    }
}

// The values window and the configuration editor show the parameter's groups by their places: a
// reorder in the values window repaints the open editor at once.
TEST_F(ClassificationTest, AReorderInTheValuesWindowRepaintsTheOpenEditor)
{
    Parameter* marks = add_parameter(u"Marks", u"Data", u"Mark", u"", u"");
    Tfrm_filter& editor = open_editor(marks);
    auto config = std::make_unique<GroupConfig>();
    config->name = u"Erection";
    marks->groupConfigs.push_back(std::move(config));
    editor.configIndex = 0;
    editor.update();
    Tfrm_values& values = open_values(marks);
    const auto press = [this](KV_custom_button* button) {
        user_input::click(*button, {button->Width() / 2, button->Height() / 2});
        process_messages();
    };
    const auto names = [marks] {
        std::vector<std::u16string> out;
        for (const Group* group : marks->groups)
            out.push_back(group->uncategorized ? u"U" : group->name.str());
        return out;
    };
    ASSERT_EQ(names(), (std::vector<std::u16string>{u"10", u"9", u"U"}));
    marks->groups[0]->selected = true;

    struct Case {
        const char* what;
        std::function<void()> reorder;
        std::vector<std::u16string> order;
    };
    const Case cases[] = {
        {"moved down", [&] { press(values.btn_move_down); }, {u"9", u"10", u"U"}},
        {"moved up", [&] { press(values.btn_move_up); }, {u"10", u"9", u"U"}},
        {"sorted", [&] { values.Sort(0, true); }, {u"9", u"10", u"U"}},
    };
    const HWND editorGrid = editor.grid->Handle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValidateRect(editorGrid, nullptr);
        c.reorder();
        ASSERT_EQ(names(), c.order);
        RECT update{};
        EXPECT_TRUE(GetUpdateRect(editorGrid, &update, FALSE));
    }
}

}
