// The property chooser in the loaded controller against the host stand-in: its cells and marks,
// edits through the cell editors (the last row adding filters), the buttons, list files and
// presets, the caption, and what a model load and an edit reach beyond the window. The window's
// picture lands in property_chooser.png.

#include "tests/controller/CellEditEndings.h"
#include "tests/controller/PlanningModelFixture.h"
#include "tests/controller/WindowPictures.h"
#include "tests/parameter_ui/SpareWidthChecks.h"

#include "controls/KV_combo.h"
#include "controls/KV_Panel.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_line_edit.h"
#include "controls/KV_tree_grid.h"
#include "core/Transport.h"
#include "parameter_ui/Tfrm_choose_properties.h"
#include "platform/dx/TcxTabControl.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowPicture.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;
using Filters = std::vector<PropertyFilter>;

// The short form filter(u"A") gives an empty set and property with Assembly and Unique. The tests
// below expect those same values from the filters that the window adds itself, so changing a
// default here changes many expected lists.
PropertyFilter filter(const char16_t* name, const char16_t* set = u"", const char16_t* property = u"",
                      PropertyFilter::Source source = PropertyFilter::Assembly,
                      PropertyFilter::Value value = PropertyFilter::Unique)
{
    // The values go in by position, so their order must follow the fields of PropertyFilter.
    return PropertyFilter{name, set, property, source, value};
}

// Common ground for the chooser's tests: a model is loaded, the window is opened on demand, and
// the lists are reached directly in the controller. A test usually sets a list, discards the
// change mark with reported(), acts on the grid or a button, and then checks the stored list, the
// shown rows and the mark.
class PropertyChooserTest : public test_support::PlanningModelFixture {
protected:
    // The base fixture must be set up first, since the model is opened into it. Assembly 50 weighs
    // 9000 and is 5000 long; the transport test relies on the two figures differing.
    void SetUp() override
    {
        PlanningModelFixture::SetUp();
        open_model({{50, 9000.0, 5000.0}});
    }

    // Calls the controller's button handler directly, without going through the host's ribbon. The
    // messages are pumped before the window is returned, so that whatever showing it has posted is
    // done.
    Tfrm_choose_properties& open()
    {
        controller().on_button_click(static_cast<int>(controller().btnChoosePropertiesId));
        process_messages();
        return window();
    }

    // Reads the global pointer at each call, so that a test which unloads the plugin and loads it
    // again gets the present window and not a stale reference.
    Tfrm_choose_properties& window() { return *frm_choose_properties; }
    KV_tree_grid& grid() { return *window().grid; }
    PropertyFilterList& whole() { return controller().filtersWholeAssamblies; }
    PropertyFilterList& main() { return controller().filtersMainElements; }

    // Replaces one list and brings its tab to the front: 0 is the whole assemblies, 1 the main
    // elements, 2 the defaults. The other two lists keep what they held.
    void show_list(const Filters& filters, int tab = 0)
    {
        PropertyFilterList* lists[] = {&whole(), &main(), &controller().filtersDefault};
        lists[tab]->filters = filters;
        window().tab_control->SetTabIndex(tab);
        // The list was replaced without the window taking part, so the grid has to be told to take
        // over the new rows.
        window().UpdateData();
        process_messages();
    }

    // The data rows as the grid shows them, the cells from the name on joined by " | ".
    Rows rows()
    {
        // The text comes from the grid and not from the list, so a row that the grid has not
        // caught up with shows as such. Empty cells keep their separators, which is why the
        // add-new row reads "Add new... |  |  |  | ".
        Rows shown;
        for (int row = grid().FixedRows(); row < grid().RowCount(); ++row) {
            std::string line;
            for (int col = 1; col < grid().ColCount(); ++col)
                line += (col == 1 ? "" : " | ") + win::utf16_to_utf8(grid().GetCellText(col, row).str());
            shown.push_back(line);
        }
        return shown;
    }

    // Takes grid coordinates, row first: with the header in row 0, row 1 is the first filter, and
    // for a list of n filters row n + 1 is the add-new row. The grid is focused because the keys
    // that follow go to whatever has the focus.
    void go_to(int row, int col)
    {
        grid().SetFocus();
        grid().SetCol(col);
        grid().setRow(row);
        process_messages();
    }

public:
    // Opens the cell's text editor with Enter, puts the text in and ends with Enter.
    void type_in(int row, int col, const char16_t* text)
    {
        // The cell's column decides which kind of editor opens, so the focused control is tried
        // both as an edit and as a combo box. SetText replaces the whole content, where typed keys
        // would pass through the editor one by one.
        go_to(row, col);
        user_input::key(VK_RETURN);
        process_messages();
        auto* editor = dynamic_cast<TCustomEdit*>(FindControl(GetFocus()));
        auto* combo = dynamic_cast<TComboBox*>(FindControl(GetFocus()));
        // A fatal assertion leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(editor != nullptr || combo != nullptr) << "the cell opened no editor";
        if (editor != nullptr)
            editor->SetText(text);
        else
            combo->SetText(text);
        finish_edit();
    }

    // Opens the cell's list with Enter, steps down `steps` entries and closes it with Enter.
    void choose(int row, int col, int steps)
    {
        // The steps count from the entry that is selected when the list opens. A filter reading
        // Elements reaches Selected geometry with one step. On the add-new row nothing is
        // selected, so the first step lands on the first entry and three steps reach Elements.
        // Zero steps confirm the cell as it stands.
        go_to(row, col);
        user_input::key(VK_RETURN);
        process_messages();
        for (int i = 0; i < steps; ++i)
            user_input::key(VK_DOWN);
        finish_edit();
    }

protected:
    // Confirms the open edit and insists that the grid has the focus again, so that the next key
    // of a test cannot land in a forgotten editor.
    void finish_edit()
    {
        user_input::key(VK_RETURN);
        process_messages();
        // The second Enter is sent only while an editor still holds the focus. Sent to the grid,
        // it would open the current cell again.
        if (FindControl(GetFocus()) != &grid()) {
            user_input::key(VK_RETURN);
            process_messages();
        }
        ASSERT_EQ(FindControl(GetFocus()), &grid()) << "the grid has the focus back";
    }

    // Whether the window reported a change since the last call; the project's need-save mark is
    // set only by a report, and is taken back here.
    bool reported()
    {
        // Reading the mark clears it, so a second call in a row gives false. Tests call this once
        // before the action, to drop what the preparation left behind, and once after it.
        const bool marked = controller().needSave;
        controller().dataWasChanged(false);
        return marked;
    }

    // One sign a button in the order up, down, remove: "-++" means that the row cannot move up but
    // can move down and be removed.
    std::string button_states()
    {
        std::string states;
        for (KV_custom_button* button : {window().buttonMoveUp, window().buttonMoveDown, window().buttonRemove})
            states += button->Enabled() ? '+' : '-';
        return states;
    }

    // Reads a file with the list's own loader, so that saved files are compared as filters and not
    // as text. The check is not a fatal one because gtest allows those only in functions that
    // return nothing.
    static Filters read_filters(const std::filesystem::path& path)
    {
        PropertyFilterList list;
        TFileStream stream(UnicodeString(path.u16string()), fmOpenRead);
        EXPECT_TRUE(list.Load(&stream));
        return list.filters;
    }

    // A model of one object with one property in the set.
    void open_other_model(const char16_t* set)
    {
        // The new model shares no objects with the fixture's own, and its single set is named by
        // the caller. The host's events are handled before the window messages, so that the plugin
        // has seen the load when this returns.
        auto model = std::make_unique<talmera::Model>();
        model->add_root(1).add_property_set(set).add_text(u"Phase", u"2");
        m_viewer.open_model(std::move(model), u"/models/other.ifc");
        m_viewer.process_events();
        process_messages();
    }

    // Holds the list files that a test writes or lets the window save, apart from the plugin's own
    // folder.
    test_support::TemporaryFolder m_files;
};

// Runs on the third tab, the default filters. Every case puts in its list, makes one edit through
// the cell editors, and compares the stored list, the grid's text and the change mark.
TEST_F(PropertyChooserTest, EditsOnAListStoreWhatTheEditorsHold)
{
    // The edit gets the fixture as an argument and calls type_in and choose through it. These two
    // are public for that reason: the test body is a class derived from the fixture and may not
    // reach protected members through a reference to the base.
    struct Case {
        const char* what;
        Filters before;
        std::function<void(PropertyChooserTest&)> edit;
        Filters after;
        Rows shown;
    };
    // All five fields differ from what a new filter gets or are filled in, so an edit that reset a
    // neighbouring field would show.
    const Filters one{filter(u"Mark", u"Set", u"Prop", PropertyFilter::Element, PropertyFilter::Sum)};
    // On the add-new row an edit of any other column than the name creates a filter called "New"
    // with the edited field set and the rest at their defaults. A name of blanks alone is refused,
    // yet the leading blank of " Mark" is stored as typed.
    const Case cases[] = {
        {"a typed name on the last row adds a filter", {}, [](auto& t) { t.type_in(1, 1, u" Mark"); },
         {filter(u" Mark")}, {" Mark |  |  | Assembly | Unique", "Add new... |  |  |  | "}},
        {"a blank name adds nothing", {}, [](auto& t) { t.type_in(1, 1, u"   "); }, {}, {"Add new... |  |  |  | "}},
        {"a list left with no entry on the last row adds nothing", {}, [](auto& t) { t.choose(1, 5, 0); }, {},
         {"Add new... |  |  |  | "}},
        {"a property set on the last row adds a new filter", {}, [](auto& t) { t.type_in(1, 2, u"Tekla Common"); },
         {filter(u"New", u"Tekla Common")}, {"New | Tekla Common |  | Assembly | Unique", "Add new... |  |  |  | "}},
        {"a source on the last row adds a new filter", {}, [](auto& t) { t.choose(1, 4, 3); },
         {filter(u"New", u"", u"", PropertyFilter::Element)}, {"New |  |  | Elements | Unique", "Add new... |  |  |  | "}},
        {"a value chosen on the last row adds a new filter", {}, [](auto& t) { t.choose(1, 5, 2); },
         {filter(u"New", u"", u"", PropertyFilter::Assembly, PropertyFilter::Sum)},
         {"New |  |  | Assembly | Sum", "Add new... |  |  |  | "}},
        {"a filter's name may become empty", one, [](auto& t) { t.type_in(1, 1, u""); },
         {filter(u"", u"Set", u"Prop", PropertyFilter::Element, PropertyFilter::Sum)},
         {" | Set | Prop | Elements | Sum", "Add new... |  |  |  | "}},
        {"a filter's source and value are chosen from their lists", one,
         [](auto& t) {
             t.choose(1, 4, 1);  // from Elements on to Selected geometry
             t.choose(1, 5, 1);  // from Sum on to All
         },
         {filter(u"Mark", u"Set", u"Prop", PropertyFilter::SelectedGeometry, PropertyFilter::All)},
         {"Mark | Set | Prop | Selected geometry | All", "Add new... |  |  |  | "}},
        {"a value outside the list shows nothing and keeps it when no entry is chosen",
         {filter(u"Odd", u"", u"", PropertyFilter::Assembly, static_cast<PropertyFilter::Value>(3))},
         [](auto& t) { t.choose(1, 5, 0); },
         {filter(u"Odd", u"", u"", PropertyFilter::Assembly, static_cast<PropertyFilter::Value>(3))},
         {"Odd |  |  | Assembly | ", "Add new... |  |  |  | "}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show_list(c.before, 2);
        // Drops the mark that the previous case or the preparation left, so that the check below
        // sees this edit alone.
        reported();
        c.edit(*this);
        EXPECT_EQ(controller().filtersDefault.filters, c.after);
        EXPECT_EQ(rows(), c.shown);
        // Whether a report is due follows from the two lists of the case: equal lists, as with the
        // blank name, expect none.
        EXPECT_EQ(reported(), c.after != c.before) << "only a change is reported";
    }
}

// Each of the five cells of a filter and of the add-new row, opened with Enter and left with
// Escape, or confirmed with Enter as it stood: the list stays as it was and nothing is reported.
TEST_F(PropertyChooserTest, ACellOpenedAndLeftAsItStoodChangesAndReportsNothing)
{
    // Row 1 is the filter and row 2 the add-new row, so two rows, five columns and two endings
    // make twenty edits on one open window.
    open();
    const Filters before{filter(u"Mark", u"Set", u"Prop", PropertyFilter::Element, PropertyFilter::Sum)};
    show_list(before);
    for (int row : {1, 2}) {
        for (int col = 1; col <= 5; ++col) {
            for (WORD ending : {VK_ESCAPE, VK_RETURN}) {
                SCOPED_TRACE(std::string(row == 1 ? "filter" : "add-new") + " row, column " + std::to_string(col) +
                             (ending == VK_ESCAPE ? ", Escape" : ", Enter"));
                // Has to be repeated for each ending, because ending an edit may move the current
                // cell to the right.
                go_to(row, col);
                reported();
                test_support::press_keys({VK_RETURN});
                // Without this check a cell that opened no editor would pass, since nothing would
                // have changed either.
                ASSERT_NE(FindControl(GetFocus()), &grid()) << "the cell opened its editor";
                test_support::press_keys({ending});
                // A cell whose list has dropped down may need the key twice, once for the list and
                // once for the editor. It is repeated only while the grid lacks the focus, as
                // Enter on the grid would start a new edit.
                if (FindControl(GetFocus()) != &grid())
                    test_support::press_keys({ending});
                EXPECT_EQ(FindControl(GetFocus()), &grid()) << "the edit is over";
                EXPECT_EQ(whole().filters, before);
                EXPECT_FALSE(reported());
            }
        }
    }
}

// Two of the three names are shown bold on the first tab, while Weight is not. The same filters on
// the second tab are all plain, so the bold depends on the tab as well as on the name.
TEST_F(PropertyChooserTest, AssemblyValueNamesAreBoldOnlyOnTheFirstTabAndTheCurrentRowIsHighlighted)
{
    open();
    const Filters names{filter(u"Gewicht_netto"), filter(u"Weight"), filter(u"Pos.")};
    show_list(names, 0);
    go_to(2, 1);
    // The grid takes the column first and the row second, the reverse of go_to.
    auto state = [this](int col, int row) { return grid().GetCellState(col, row); };
    EXPECT_TRUE(state(1, 1) & GCS_BOLD);
    EXPECT_FALSE(state(1, 2) & GCS_BOLD);
    EXPECT_TRUE(state(1, 3) & GCS_BOLD);
    // Three filters and the add-new row make four rows. The highlight has to cover all five
    // columns of row 2 and none of the other rows.
    for (int row = 1; row <= 4; ++row) {
        for (int col = 1; col <= 5; ++col)
            EXPECT_EQ((state(col, row) & GCS_HIGHLIGHTED) != 0, row == 2) << "row " << row << ", column " << col;
    }
    // The current cell is in column 3 and the check looks at column 1, so it is the row that is
    // highlighted and not the cell.
    go_to(4, 3);
    EXPECT_TRUE(state(1, 4) & GCS_HIGHLIGHTED) << "the last row too";

    show_list(names, 1);
    for (int row = 1; row <= 3; ++row)
        EXPECT_FALSE(state(1, row) & GCS_BOLD) << "row " << row;
}

// The pictures are the chooser's list: 0 add, 1 remove, 2 up, 3 down, 9 presets, 10 open, 11 save.
TEST_F(PropertyChooserTest, EachButtonShowsItsPictureAndHint)
{
    open();
    struct Case {
        KV_custom_button* button;
        int picture;
        const char* hint;
    };
    const Case cases[] = {
        {window().buttonAdd, 0, "btn_add.hint"},          {window().buttonRemove, 1, "btn_remove.hint"},
        {window().buttonMoveUp, 2, "btn_move_up.hint"},   {window().buttonMoveDown, 3, "btn_move_down.hint"},
        {window().btn_defaults, 9, "btn_defaults.hint"},  {window().btn_load, 10, "btn_load.hint"},
        {window().btn_save, 11, "btn_save.hint"},
    };
    // The expected hints are looked up in the language texts by key, so rewording a hint does not
    // break the test, while swapping two of them does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(c.button->ImageIndex(), c.picture);
        EXPECT_EQ(c.button->Hint().str(), text(c.hint));
        EXPECT_TRUE(c.button->ShowHint());
    }
}

TEST_F(PropertyChooserTest, TheTopBarIsPaintedInTheHostsPanelColour)
{
    open();
    const auto panel = static_cast<TColor>(m_viewer.appearance().gui_color(1));
    // If the host's two colours were equal, a bar painted in the wrong one would pass.
    ASSERT_NE(panel, static_cast<TColor>(m_viewer.appearance().gui_color(0)));
    EXPECT_EQ(window().panelTop->Color(), panel);
    // Beside the last button on the left, clear of the border.
    const TRect beside(window().buttonMoveDown->BoundsRect().Right + 2, 4, window().btn_defaults->Left() - 2, 10);
    // The colour property alone does not prove what is drawn, so the bar's pixels are looked at
    // too: a single one of another colour in the strip between the buttons fails.
    test_support::WindowPicture picture(window());
    EXPECT_FALSE(picture.any(*window().panelTop, beside, [panel](TColor c) { return c != panel; }));
}

TEST_F(PropertyChooserTest, ThePropertySetColumnTakesTheGridsSpareWidth)
{
    open();
    // Column 2 holds the property set.
    test_support::expect_column_takes_spare_width(window(), grid(), 2);
}

TEST_F(PropertyChooserTest, ButtonsFollowTheCurrentRow)
{
    open();
    // With no filters the add-new row is row 1, where there is nothing to move or remove.
    show_list({}, 0);
    EXPECT_EQ(button_states(), "---") << "an empty list has only its last row";
    EXPECT_EQ(rows(), (Rows{"Add new... |  |  |  | "}));

    show_list({filter(u"A"), filter(u"B"), filter(u"C")}, 0);
    // The first filter cannot go up and the last cannot go down. Row 4 is the add-new row, which
    // allows none of the three.
    const std::pair<int, const char*> cases[] = {{1, "-++"}, {2, "+++"}, {3, "+-+"}, {4, "---"}};
    for (auto [row, states] : cases) {
        go_to(row, 1);
        EXPECT_EQ(button_states(), states) << "row " << row;
    }
}

// Calls the click handlers directly and follows one list through a whole chain of changes, so each
// step builds on the order left by the one before.
TEST_F(PropertyChooserTest, AddRemoveAndMovesChangeTheListAndReportIt)
{
    open();
    show_list({filter(u"A", u"SA", u"PA", PropertyFilter::Element), filter(u"B"), filter(u"C")}, 0);
    reported();
    go_to(2, 1);
    // On row 2 the new filter goes in before B, giving A, New, B, C. That moves the add-new row to
    // 5, where the second click appends another New at the end.
    window().buttonAddClick(nullptr);
    go_to(5, 1);
    window().buttonAddClick(nullptr);
    EXPECT_EQ(rows(), (Rows{"A | SA | PA | Elements | Unique", "New |  |  | Assembly | Unique", "B |  |  | Assembly | Unique",
                            "C |  |  | Assembly | Unique", "New |  |  | Assembly | Unique", "Add new... |  |  |  | "}));

    // A starts in row 1, goes down twice to row 3 and up once to row 2. The list is then New, A,
    // B, C, New, with A at index 1.
    go_to(1, 1);
    window().buttonMoveDownClick(nullptr);
    EXPECT_EQ(grid().Row(), 2) << "the current row follows the filter";
    window().buttonMoveDownClick(nullptr);
    window().buttonMoveUpClick(nullptr);
    EXPECT_EQ(whole().filters[1], filter(u"A", u"SA", u"PA", PropertyFilter::Element)) << "all five fields move";
    // Row 3 is now B. Once it is gone, row 1 is the New that A has passed, and removing that
    // leaves A, C, New.
    go_to(3, 1);
    window().buttonRemoveClick(nullptr);
    go_to(1, 1);
    window().buttonRemoveClick(nullptr);
    EXPECT_EQ(rows(), (Rows{"A | SA | PA | Elements | Unique", "C |  |  | Assembly | Unique", "New |  |  | Assembly | Unique",
                            "Add new... |  |  |  | "}));
    EXPECT_TRUE(reported());
}

// The planner opens the chooser from the ribbon, clicks a row, presses a list button and closes
// the window: the project asks for a save, as after an edit in a cell.
TEST_F(PropertyChooserTest, EachListButtonPressedMarksTheProjectChanged)
{
    // The button is a pointer to member because the table is built before the first case has
    // opened the window. It is resolved on the window just before the click.
    struct Case {
        const char* what;
        int row;
        KV_custom_button* Tfrm_choose_properties::*button;
        std::vector<std::u16string> names;
    };
    const Case cases[] = {
        {"add", 2, &Tfrm_choose_properties::buttonAdd, {u"A", u"New", u"B", u"C"}},
        {"remove", 1, &Tfrm_choose_properties::buttonRemove, {u"B", u"C"}},
        {"move up", 3, &Tfrm_choose_properties::buttonMoveUp, {u"A", u"C", u"B"}},
        {"move down", 1, &Tfrm_choose_properties::buttonMoveDown, {u"B", u"A", u"C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is filled before the window opens, so opening has to show it without a call to
        // UpdateData.
        whole().filters = {filter(u"A"), filter(u"B"), filter(u"C")};
        // Clears the controller's mark; the next line makes sure that the host's project is clean
        // with it, so that the final check can only come from this case.
        reported();
        ASSERT_FALSE(m_viewer.project().need_save());
        ASSERT_TRUE(m_viewer.click_button(controller().btnChoosePropertiesId));
        process_messages();
        // A real click on the cell makes its row the current one, which the list buttons then act
        // on. Row 2 with the add button gives A, New, B, C.
        test_support::click_centre(grid(), grid().CellRect(1, c.row));
        test_support::click_centre(*(window().*c.button), (window().*c.button)->ClientRect());
        // The close is posted and handled by the message loop like one from the title bar. Closing
        // hides the window, and the next case opens it again from the ribbon.
        PostMessageW(window().Handle(), WM_CLOSE, 0, 0);
        process_messages();
        ASSERT_FALSE(window().Visible());

        std::vector<std::u16string> names;
        for (const PropertyFilter& f : whole().filters)
            names.push_back(f.name.str());
        EXPECT_EQ(names, c.names);
        EXPECT_TRUE(m_viewer.project().need_save());
    }
}

TEST_F(PropertyChooserTest, ListFilesReplaceTheListOnlyWhenTheyAreFilterLists)
{
    open();
    const Filters before{filter(u"Kept", u"Set", u"Prop")};
    show_list(before, 1);
    reported();

    struct Case {
        const char* what;
        std::string content;
    };
    // Three ways for a file not to be a filter list: sound XML with another root, XML cut off in
    // the middle of an element, and no content at all.
    const Case refused[] = {
        {"another root", "<?xml version=\"1.0\"?><TruckLibrary><Truck id=\"1\"/></TruckLibrary>"},
        {"not well-formed", "<PropertyFilterList><PropertyFilter><name>Half"},
        {"empty", ""},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        std::filesystem::path file = m_files.write("refused.xml", c.content);
        // Both answers are laid ready before the button is pressed, since the dialog and the
        // message box come up inside the click handler.
        m_user.answer_file_dialog(UnicodeString(file.u16string()));
        m_user.answer_message_box(IDOK);
        window().btn_loadClick(nullptr);
        process_messages();
        // The message starts with the translated text, the file's path in place of its %s, and
        // then a line break. What follows the break is the detail of the failure and is not
        // compared.
        std::u16string told = text("error.loadFile");
        told.replace(told.find(u"%s"), 2, file.u16string());
        EXPECT_EQ(m_user.questions().back().text.str().substr(0, told.size() + 1), told + u"\n");
        EXPECT_EQ(m_user.questions().back().flags, MB_ICONERROR);
        // A refused file must leave the old list whole, not emptied or half filled.
        EXPECT_EQ(main().filters, before);
        EXPECT_FALSE(reported());
    }

    // A list written by the window reads back into another tab's list.
    std::filesystem::path saved = m_files.path() / "saved.xml";
    m_user.answer_file_dialog(UnicodeString(saved.u16string()));
    window().btn_saveClick(nullptr);
    EXPECT_EQ(read_filters(saved), before);
    EXPECT_FALSE(reported()) << "a save changes nothing";

    // The load goes to the list of the tab in front, so the filter saved from the main elements
    // arrives in the defaults.
    window().tab_control->SetTabIndex(2);
    m_user.answer_file_dialog(UnicodeString(saved.u16string()));
    window().btn_loadClick(nullptr);
    process_messages();
    EXPECT_EQ(controller().filtersDefault.filters, before);
    EXPECT_EQ(rows(), (Rows{"Kept | Set | Prop | Assembly | Unique", "Add new... |  |  |  | "}));
    EXPECT_TRUE(reported());

    // A name still being typed in the new row is ended first: it is saved, and the grid shows it
    // with a new row below.
    go_to(2, 1);
    // Row 2 is the add-new row below the one loaded filter. The text is typed and left
    // unconfirmed, so the editor is still open when the save button is pressed.
    test_support::press_keys({VK_RETURN});
    user_input::type(u"Typed");
    process_messages();
    const std::filesystem::path typed = m_files.path() / "typed.xml";
    m_user.answer_file_dialog(UnicodeString(typed.u16string()));
    window().btn_saveClick(nullptr);
    EXPECT_EQ(read_filters(typed), (Filters{filter(u"Kept", u"Set", u"Prop"), filter(u"Typed")}));
    EXPECT_EQ(rows(), (Rows{"Kept | Set | Prop | Assembly | Unique", "Typed |  |  | Assembly | Unique",
                            "Add new... |  |  |  | "}));
    EXPECT_TRUE(reported()) << "the ended edit added a filter";
}

// The preset's file is the one for whole assemblies, yet it fills the list of the tab in front,
// here the main elements.
TEST_F(PropertyChooserTest, PresetsFillTheListShownFromTheirWholeAssemblyFile)
{
    open();
    show_list({filter(u"Old")}, 1);
    reported();
    // The menu entry Bocad belongs to the folder bocad_1; the folder bocad belongs to AVEVA_Bocad.
    m_user.answer_popup(UnicodeString(u"Bocad"));
    window().btn_defaultsClick(nullptr);
    process_messages();
    const Filters preset = read_filters(plugin_folder() / "bocad_1" / "filtersWholeAssamblies.xml");
    // With an empty preset the comparison below could pass although nothing had been read.
    ASSERT_FALSE(preset.empty());
    EXPECT_EQ(main().filters, preset);
    EXPECT_NE(whole().filters, preset) << "the first tab's list stays";
    EXPECT_TRUE(reported());

    // A missing preset changes nothing and says nothing, as at the model's load; one of another
    // kind changes nothing and is told.
    std::filesystem::remove(plugin_folder() / "tekla" / "filtersWholeAssamblies.xml");
    std::ofstream(plugin_folder() / "bocad" / "filtersWholeAssamblies.xml") << "<other/>";
    for (const char16_t* entry : {u"TEKLA", u"AVEVA_Bocad"}) {
        const bool there = entry == std::u16string_view(u"AVEVA_Bocad");
        m_user.answer_popup(UnicodeString(entry));
        if (there)
            m_user.answer_message_box(IDOK);
        // The popup menu counts as a question too. The missing file adds one question, the menu
        // alone; the file of another kind adds two, the menu and the message box.
        const std::size_t asked = m_user.questions().size();
        window().btn_defaultsClick(nullptr);
        process_messages();
        EXPECT_EQ(m_user.questions().size(), asked + (there ? 2 : 1));
        // The list still holds the first preset, so neither of the two failed loads has cleared
        // it.
        EXPECT_EQ(main().filters, preset);
        EXPECT_FALSE(reported());
    }
}

// Each system's whole-assembly file holds one filter named after its folder, so that an entry
// reading another system's file shows.
TEST_F(PropertyChooserTest, EachPresetEntryLoadsItsOwnSystemsFile)
{
    // Two of the entries have names that are easily mixed up, and their folders do not follow the
    // same pattern, so the pairs are spelled out.
    const std::pair<const char16_t*, const char*> entries[] = {
        {u"TEKLA", "tekla"}, {u"AVEVA_Bocad", "bocad"}, {u"Bocad", "bocad_1"}};
    for (const auto& [entry, folder] : entries) {
        std::ofstream(plugin_folder() / folder / "filtersWholeAssamblies.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PropertyFilterList><PropertyFilter><name>" << folder
            << "</name><propertySetName>S</propertySetName><propertyName>P</propertyName><source>Element</source>"
               "<value>Sum</value></PropertyFilter></PropertyFilterList>\n";
    }
    open();
    show_list({filter(u"Old")}, 2);
    const Filters whole_before = whole().filters;
    reported();
    for (const auto& [entry, folder] : entries) {
        SCOPED_TRACE(folder);
        m_user.answer_popup(UnicodeString(entry));
        window().btn_defaultsClick(nullptr);
        process_messages();
        // Widens the folder's name character by character, which is enough for plain ASCII.
        const std::u16string name(folder, folder + std::strlen(folder));
        EXPECT_EQ(controller().filtersDefault.filters,
                  (Filters{filter(name.c_str(), u"S", u"P", PropertyFilter::Element, PropertyFilter::Sum)}));
        // The third tab is in front, so the list of the whole assemblies must stay as it was even
        // though the file bears its name.
        EXPECT_EQ(whole().filters, whole_before);
        EXPECT_TRUE(reported());
    }
}

TEST_F(PropertyChooserTest, CaptionNamesTheRecognisedExporterAndShowsOtherPercentSignsAsTyped)
{
    // The plugin is unloaded before its language file is extended, so that the load which follows
    // picks up the added line.
    unload_plugin();
    std::ofstream(plugin_folder() / "lang.en", std::ios::app) << "frm_choose_properties=100% of %s, not %s %d\n";
    open_model();
    open();
    // Only the first %s stands for the exporter; the later %s and %d are plain text and must come
    // out as typed. Kind 0, no exporter recognised, leaves the caption empty.
    const std::pair<int, const char16_t*> cases[] = {
        {0, u""},
        {1, u"100% of Tekla, not %s %d"},
        {2, u"100% of AVEVA_Bocad, not %s %d"},
        {3, u"100% of Bocad, not %s %d"},
    };
    for (auto [kind, caption] : cases) {
        controller().exporterKind = kind;
        // The kind is set behind the window's back, and the caption follows when the window is
        // shown again.
        window().Hide();
        window().Show();
        process_messages();
        EXPECT_EQ(window().Caption(), caption) << "exporter " << kind;
    }
}

TEST_F(PropertyChooserTest, EditorsOfferTheModelsPropertySetsAndTheRowsPropertyNames)
{
    open();
    auto items = [](KV_combo* combo) {
        std::vector<std::u16string> texts;
        for (int i = 0; i < combo->Items()->Count(); ++i)
            texts.push_back(combo->Items()->Strings(i).str());
        return texts;
    };
    // The fixture's model has a single property set.
    EXPECT_EQ(items(window().cmb_set), (std::vector<std::u16string>{u"Assembly"}));

    // The offered property names depend on the set in the same row, so the filter names a set that
    // the model has. The names are filled in by the time the editor is open, and come in
    // alphabetical order.
    show_list({filter(u"W", u"Assembly")}, 0);
    go_to(1, 3);
    user_input::key(VK_RETURN);
    process_messages();
    EXPECT_EQ(items(window().cmb_propery), (std::vector<std::u16string>{u"Length", u"Name", u"Phase", u"Pos", u"Weight"}));
    user_input::key(VK_ESCAPE);
    process_messages();
    EXPECT_EQ(FindControl(GetFocus()), &grid());

    // A new model's sets are offered at once while the window is shown.
    open_other_model(u"Tekla Common");
    // The old model's set is gone from the list, so the sets are replaced and not added to.
    EXPECT_EQ(items(window().cmb_set), (std::vector<std::u16string>{u"Tekla Common"}));
}

TEST_F(PropertyChooserTest, ListsReplacedOutsideTheWindowAreShownAndStaleRowsReadNothing)
{
    open();
    show_list({filter(u"A"), filter(u"B"), filter(u"C")}, 0);
    go_to(3, 1);
    // The lists change behind the window, as a model load replaces them.
    whole().filters = {filter(u"Only")};
    // Repaints the grid without counting its rows anew, which leaves it with four data rows for a
    // list of one filter.
    grid().Invalidate();
    // Row 1 is the filter and row 2 the add-new row. Rows 3 and 4 lie past both and have to come
    // out empty rather than read beyond the list.
    EXPECT_EQ(rows(), (Rows{"Only |  |  | Assembly | Unique", "Add new... |  |  |  | ", " |  |  |  | ", " |  |  |  | "}));
    type_in(3, 1, u"Lost");
    EXPECT_EQ(whole().filters, (Filters{filter(u"Only")})) << "a row past the list stores nothing";

    // A model load shows the lists it leaves, the window hidden or not.
    whole().filters = {filter(u"A"), filter(u"B"), filter(u"C")};
    // Hidden first, so that the row count below proves that the load updates the grid even when
    // nobody sees it: the header, three filters and the add-new row.
    window().Hide();
    open_other_model(u"Assembly");
    EXPECT_EQ(grid().RowCount(), grid().FixedRows() + 3 + 1);
}

// Follows an edit out of the window: first to a transport's load, then to the values that the
// panel measures for the selected assembly.
TEST_F(PropertyChooserTest, AnEditRecomputesTheTransportsAndRefreshesThePanelFromTheNewFilters)
{
    Plugin& plugin = controller();
    ASSERT_FALSE(plugin.transportList.transports.empty());
    Transport* transport = plugin.transportList.transports.front();
    click({50});
    ASSERT_TRUE(plugin.AssignSelectedAssembliesToTransport(transport));
    // The starting load is the weight of assembly 50, the one object assigned.
    ASSERT_EQ(transport->load, 9000);

    open();
    window().tab_control->SetTabIndex(0);
    // Stays 0 if the filter is not found, which the assertion below catches. A filter at index i
    // is shown in row i + 1.
    int row = 0;
    for (std::size_t i = 0; i < whole().filters.size(); ++i)
        row = whole().filters[i].name == u"Gewicht_netto" ? static_cast<int>(i) + 1 : row;
    ASSERT_GT(row, 0);
    // Column 3 is the property name. Pointing the weight filter at the length makes the recomputed
    // load 5000 in place of 9000.
    type_in(row, 3, u"Length");
    EXPECT_EQ(transport->load, 5000) << "the weight is now read from the length";
    EXPECT_TRUE(reported());

    // The shown panel is refreshed with the selection: once a filter reads main elements, the
    // selected assembly's main element is measured for it.
    m_viewer.tab_sheets().set_client_size(300, 500);
    m_viewer.deliver_tab_sheet_placements();
    click({10});
    ASSERT_EQ(selected_assembly_ids(), (std::vector<std::uint64_t>{10}));
    // No filter reads main elements yet, so none has been collected; this makes the later result
    // the work of the edit.
    ASSERT_TRUE(plugin.selectedAssemblies.begin()->mainElements.empty());
    // One step down from Assembly is Main element. The refresh then finds element 11 as the main
    // element of assembly 10.
    choose(1, 4, 1);
    ASSERT_EQ(whole().filters[0].source, PropertyFilter::MainElement);
    EXPECT_EQ(plugin.selectedAssemblies.begin()->mainElements, (std::vector<std::uint64_t>{11}));

    EXPECT_TRUE(test_support::window_as_drawn(window(), "parameter_ui", "property_chooser"));
}

}

namespace {

using test_support::Ending;

// An edit of the first of two filters ("Mark", set "Set", Assembly, Unique) typed key by key, and
// how it ends: whether the change is kept, and the current cell afterwards. The source list drops
// down as its editor opens; Enter in the open list only closes it, and the closing hands the focus
// back to the grid, which stores the choice. Only an edit that changed the filter is reported.
// Escape, Tab and Enter in an edit move on to the next cell to the right. Every tool button and closing the window end the edit by focusing the grid;
// the move-down button then moves the edited filter and the current row down by one.
enum class ChooserEditor { Text, EditableList, EditableListOpened, List, ListByLetter };

// The row and column are those of the current cell once the edit is over, in grid coordinates.
struct ChooserEditEnding {
    const char* name;
    ChooserEditor editor;
    Ending ending;
    bool kept;
    int col;
    int row;
};

constexpr int kFilterNameCol = 1, kSetCol = 2, kSourceCol = 4;

// Escape is the one ending that drops the change. The tool button leaves the current cell in row 2
// because the filter has moved there; the click also ends in row 2, but in the name column, since
// that is the cell clicked.
const ChooserEditEnding kChooserEditEndings[] = {
    {"TextEnter", ChooserEditor::Text, Ending::Enter, true, kSetCol, 1},
    {"TextEscape", ChooserEditor::Text, Ending::Escape, false, kSetCol, 1},
    {"TextTab", ChooserEditor::Text, Ending::Tab, true, kSetCol, 1},
    {"TextClickOnCell", ChooserEditor::Text, Ending::ClickOnCell, true, kFilterNameCol, 2},
    {"TextToolButton", ChooserEditor::Text, Ending::ToolButton, true, kFilterNameCol, 2},
    {"TextCloseWindow", ChooserEditor::Text, Ending::CloseWindow, true, kFilterNameCol, 1},
    {"EditableListEnter", ChooserEditor::EditableList, Ending::Enter, true, 3, 1},
    {"EditableListEscape", ChooserEditor::EditableList, Ending::Escape, false, 3, 1},
    {"EditableListTab", ChooserEditor::EditableList, Ending::Tab, true, 3, 1},
    {"EditableListClickOnCell", ChooserEditor::EditableList, Ending::ClickOnCell, true, kFilterNameCol, 2},
    {"EditableListToolButton", ChooserEditor::EditableList, Ending::ToolButton, true, kSetCol, 2},
    {"EditableListCloseWindow", ChooserEditor::EditableList, Ending::CloseWindow, true, kSetCol, 1},
    // The set's list opened with F4 and its first entry highlighted.
    {"EditableListOpenedEnter", ChooserEditor::EditableListOpened, Ending::Enter, true, kSetCol, 1},
    {"EditableListOpenedEscape", ChooserEditor::EditableListOpened, Ending::Escape, false, 3, 1},
    {"ListEnter", ChooserEditor::List, Ending::Enter, true, kSourceCol, 1},
    {"ListEscape", ChooserEditor::List, Ending::Escape, false, 5, 1},
    {"ListTab", ChooserEditor::List, Ending::Tab, true, 5, 1},
    {"ListClickOnCell", ChooserEditor::List, Ending::ClickOnCell, true, kFilterNameCol, 2},
    {"ListToolButton", ChooserEditor::List, Ending::ToolButton, true, kSourceCol, 2},
    {"ListCloseWindow", ChooserEditor::List, Ending::CloseWindow, true, kSourceCol, 1},
    {"ListByLetterEnter", ChooserEditor::ListByLetter, Ending::Enter, true, kSourceCol, 1},
    {"ListByLetterEscape", ChooserEditor::ListByLetter, Ending::Escape, false, 5, 1},
};

// WithParamInterface brings the parameter without a second testing::Test base, which the fixture
// already has.
class PropertyChooserEditEndingTest : public PropertyChooserTest,
                                      public testing::WithParamInterface<ChooserEditEnding> {
protected:
    static int column_of(ChooserEditor editor)
    {
        switch (editor) {
        case ChooserEditor::Text: return kFilterNameCol;
        case ChooserEditor::EditableList:
        case ChooserEditor::EditableListOpened: return kSetCol;
        case ChooserEditor::List:
        case ChooserEditor::ListByLetter: return kSourceCol;
        }
        // Not reached for any of the five editors; it is there because the function must return a
        // value.
        return 0;
    }

    // Opens the cell's editor with Enter and makes the change in it, key by key.
    static void change(ChooserEditor editor)
    {
        test_support::press_keys({VK_RETURN});
        // Typing replaces what the cell held: "Weight" over "Mark" is stored as "Weight", not
        // joined to it. In the dropped-down list one step down goes from Assembly to Main element.
        switch (editor) {
        case ChooserEditor::Text: user_input::type(u"Weight"); break;
        case ChooserEditor::EditableList: user_input::type(u"Pset"); break;
        case ChooserEditor::EditableListOpened: test_support::press_keys({VK_F4, VK_DOWN}); break;
        case ChooserEditor::List: test_support::press_keys({VK_DOWN}); break;
        // From Assembly past Main element to the first entry that begins with an E.
        case ChooserEditor::ListByLetter: user_input::type(u"e"); break;
        }
        Application->ProcessMessages();
    }
};

}

// Edits the first of two filters, ends the edit in the way of the parameter, and checks the stored
// list, the change mark, the current cell and that no editor is left.
TEST_P(PropertyChooserEditEndingTest, KeepsTheChangeAndMovesTheCurrentCellAsTheEndingSays)
{
    const ChooserEditEnding& how = GetParam();
    open();
    show_list({filter(u"Mark", u"Set"), filter(u"Other")});
    reported();
    go_to(1, column_of(how.editor));
    change(how.editor);
    // The next line reads the first entry, which needs at least one to be there.
    ASSERT_GT(window().cmb_set->Items()->Count(), 0) << "the model's property sets are offered";
    const UnicodeString firstSet = window().cmb_set->Items()->Strings(0);
    // The cell given is the name in row 2, for the ending that clicks elsewhere; the move-down
    // button serves the ending with a tool button.
    test_support::end_cell_edit(how.ending, grid(), kFilterNameCol, 2, *window().buttonMoveDown, window());

    // What the first filter becomes when the change is kept. The opened list stores the model's
    // first set, so that name is taken from the list itself and not written out.
    const std::map<ChooserEditor, PropertyFilter> kChanged = {
        {ChooserEditor::EditableListOpened, filter(u"Mark", firstSet.c_str())},
        {ChooserEditor::Text, filter(u"Weight", u"Set")},
        {ChooserEditor::EditableList, filter(u"Mark", u"Pset")},
        {ChooserEditor::List, filter(u"Mark", u"Set", u"", PropertyFilter::MainElement)},
        {ChooserEditor::ListByLetter, filter(u"Mark", u"Set", u"", PropertyFilter::Element)}};
    const Filters expected = how.kept ? Filters{kChanged.at(how.editor), filter(u"Other")}
                                      : Filters{filter(u"Mark", u"Set"), filter(u"Other")};
    Filters stored = whole().filters;
    // The move-down button has put the edited filter second. Swapping the two back lets one
    // expected list serve all endings; the size is checked first so that a list of another length
    // fails in the comparison and is not indexed past its end.
    if (how.ending == Ending::ToolButton && stored.size() == 2)
        std::swap(stored[0], stored[1]);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(reported(), how.kept) << "an edit that keeps nothing reports nothing";
    EXPECT_EQ(grid().Row(), how.row);
    EXPECT_EQ(grid().Col(), how.col);
    EXPECT_EQ(grid().getActiveEditor(), nullptr) << "the edit is over";
}

// The entry's name becomes the end of the test's name, as in TextEnter, so names in the table have
// to be unique and may hold no blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Cells, PropertyChooserEditEndingTest, testing::ValuesIn(kChooserEditEndings),
                         [](const testing::TestParamInfo<ChooserEditEnding>& info) { return std::string(info.param.name); });
