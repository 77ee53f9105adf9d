// The group-configuration editor in the loaded controller over a parameter whose groups are A, B
// and the uncategorized one: the configuration operations and their buttons, the switch and
// colour cells, the whole-column boxes, applying, import and export, sorting by name, closing and
// freeing the window. The scripted user answers the dialogs; the window's picture lands in
// group_configurations.png.

#include "tests/controller/WindowPictures.h"
#include "tests/controller/YardModelFixture.h"
#include "tests/parameter_ui/SpareWidthChecks.h"

#include "controls/KV_custom_button.h"
#include "controls/KV_tree_grid.h"
#include "controls/Sketch.h"
#include "controls/Tfrm_grid.h"
#include "parameters/Parameter.h"
#include "parameter_ui/FilterPictures.h"
#include "parameter_ui/Tfrm_filter.h"
#include "parameter_ui/Tfrm_values.h"
#include "platform/dx/TcxImageList.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowPicture.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TOpenDialog.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/WindowPainting.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Names = std::vector<std::u16string>;

// Columns of the editor's grid, by id.
constexpr int kNameColumn = 1;
// These are ids and not positions; the helpers turn them into a column number with get_col_nr
// before asking for a cell.
constexpr int kInfoColumn = 2;
constexpr int kSelectColumn = 3;
constexpr int kTransparentColumn = 5;
constexpr int kColorColumn = 7;

// Red sits in the low byte, as it does in TColor: the grid shows this value as TColor(0x0000FF),
// and the model reports red as 0xFF.
constexpr ColorValue kRed(0xFF0000FFu);

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no error, so
// the caller's count checks are what catch a missing export.
std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Moves on by one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Adds one parameter, read from a property, to the loaded controller and works on its editor
// window. Tests either press the real cells and buttons or call the handlers directly, then
// compare the parameter's configurations with what the window shows. Effects outside the window
// are measured through the recorded host calls and the controller's save mark, both of which are
// reset between steps.
class GroupConfigEditorTest : public test_support::YardModelFixture {
protected:
    void SetUp() override
    {
        YardModelFixture::SetUp();
        auto made = std::make_unique<Parameter>();
        made->name = u"Kind";
        made->fromProperty = true;
        made->propertySet = u"Data";
        made->propertyName = u"Kind";
        // The list takes over the object and hands back a plain pointer, which the tests keep as
        // m_parameter.
        m_parameter = controller().parameterList.push_back(std::move(made));
        // Has to follow the insertion, because open() looks up this parameter's button and window
        // in parameterGuis.
        controller().updateGroupButtons();
    }

    // Opens the editor the way the ribbon button does, then clears the call record, so applied()
    // and ribbon_rebuilds() count from the latest open().
    Tfrm_filter& open()
    {
        controller().on_button_click(static_cast<int>(controller().parameterGuis.at(m_parameter).filterButtonId));
        process_messages();
        m_viewer.calls().clear();
        return window();
    }

    // Follows the controller's pointer on each call and keeps none of its own; there must be a
    // window, so open() comes first.
    Tfrm_filter& window() { return *controller().parameterGuis.at(m_parameter).filterWindow; }
    KV_tree_grid& grid() { return *window().grid; }
    GroupConfigList& configs() { return m_parameter->groupConfigs; }

    // Configurations made behind the window's back, the window then refreshed.
    void give(std::initializer_list<const char16_t*> names, std::uint64_t current)
    {
        // Appends to whatever is already there. A test that wants exactly these names has to start
        // with an empty list.
        for (const char16_t* name : names) {
            auto config = std::make_unique<GroupConfig>();
            config->name = name;
            configs().push_back(std::move(config));
        }
        // The index is set before update(), so the refresh already shows the configuration the
        // test asked for.
        window().configIndex = current;
        window().update();
    }

    Names names()
    {
        Names out;
        for (const GroupConfig* config : configs())
            out.push_back(config->name.str());
        return out;
    }

    Names group_names()
    {
        Names out;
        // The uncategorized group appears as "U", so its place can be checked beside A and B.
        for (const Group* group : m_parameter->groups)
            out.push_back(group->uncategorized ? u"U" : group->name.str());
        return out;
    }

    // The entry of the group named (the empty name for the uncategorized one) in the current
    // configuration.
    ValueConfig& value(const char16_t* name) { return window().getCurrentGroupConfig()->values[name]; }

    // The grid row of the group named, or -1.
    int row_of(const char16_t* name)
    {
        // Row 0 is the header and row 1 holds the whole-column boxes, so the group at place 0 is
        // in row 2. The row follows the current order and must be looked up again after a sort.
        for (std::size_t i = 0; i < m_parameter->groups.size(); ++i) {
            const Group* group = m_parameter->groups[i];
            // The uncategorized group answers to the empty name, the same key its entry has in a
            // configuration.
            if ((group->uncategorized ? UnicodeString() : group->name) == UnicodeString(name))
                return static_cast<int>(i) + 2;
        }
        return -1;
    }

    // Presses the middle of the cell with real mouse input and lets the messages run, so the
    // effects are there when it returns. Rows 0 and 1 reach the header and the whole-column boxes.
    void click_cell(int columnId, int row, TMouseButton button = mbLeft)
    {
        TRect rect = grid().CellRect(grid().get_col_nr(columnId), row);
        user_input::click(grid(), TPoint{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}, button);
        process_messages();
    }

    void click_header(int columnId) { click_cell(columnId, 0); }

    // Paints the grid as the screen would; the picture is dropped.
    void paint(TBitmap& picture)
    {
        // The bitmap matches the grid's size, so cell rectangles can be used on it as they are.
        picture.SetSize(grid().Width(), grid().Height());
        grid().PaintTo(picture.Canvas(), 0, 0);
    }

    // The colour the grid shows near the top of the cell, below the cell's own frame.
    TColor shown_color(int columnId, int row)
    {
        // Paints anew on each call, so the answer is the present state and not that of an earlier
        // picture.
        TBitmap picture;
        paint(picture);
        TRect rect = grid().CellRect(grid().get_col_nr(columnId), row);
        return picture.Canvas()->Pixels((rect.Left + rect.Right) / 2, rect.Top + 4);
    }

    // Applying a configuration shows up as an "invalidate" call to the host; the count runs from
    // the last time the record was cleared.
    std::size_t applied() { return calls_named("invalidate"); }
    // A rebuild creates one dropdown button per parameter, so one rebuild gives as many calls as
    // parameterList has entries, not one.
    std::size_t ribbon_rebuilds() { return calls_named("create_dropdown_button"); }

    // Whether the editor marked the project as needing a save since the last call.
    bool reported()
    {
        // Reads the mark and takes it back, so two calls in a row give the true state and then
        // false.
        const bool marked = controller().needSave;
        controller().dataWasChanged(false);
        return marked;
    }

    std::filesystem::path file(const char* name, const std::string& content)
    {
        std::filesystem::path path = m_files.path() / name;
        // An existing file of the same name is overwritten, so a loop can use one name for all its
        // cases.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Imports the file; a refused one shows a message box, which the user confirms.
    void import(const std::filesystem::path& path, bool refused = false)
    {
        // Answers are queued before the click and in the order the questions come: first the file,
        // then the box that reports a refusal.
        m_user.answer_file_dialog(UnicodeString(path.u16string()));
        if (refused)
            m_user.answer_message_box(IDOK);
        window().btn_importClick(nullptr);
        process_messages();
    }

    // Not owned: the controller's parameterList holds the object, so this pointer is dead once
    // that list is cleared.
    Parameter* m_parameter{nullptr};
    test_support::TemporaryFolder m_files;
};

TEST_F(GroupConfigEditorTest, WithoutConfigurationsOnlyAddImportAndExportWork)
{
    Tfrm_filter& w = open();
    EXPECT_EQ(w.combo_name->Items()->Count(), 0);
    // The header, the row of whole-column boxes and one empty row; with a configuration the empty
    // row gives way to the three groups, which makes five.
    EXPECT_EQ(grid().RowCount(), 3);
    EXPECT_EQ(grid().GetCellText(grid().get_col_nr(kNameColumn), 2), u"");
    for (TControl* control : std::initializer_list<TControl*>{w.btn_edit, w.btn_remove, w.btn_apply, w.btn_move_up, w.btn_move_down})
        EXPECT_FALSE(control->Enabled()) << control->Name();
    EXPECT_FALSE(w.btn_add_copy->Enabled());
    for (TControl* control : std::initializer_list<TControl*>{w.btn_add_filter, w.btn_import, w.KV_custom_button1})
        EXPECT_TRUE(control->Enabled()) << control->Name();

    // The blanks around the name must be cut off, as the stored name "Erection" shows.
    m_user.answer_dialog(UnicodeString(u"  Erection  "));
    w.btn_add_filterClick(nullptr);
    EXPECT_EQ(m_user.questions().back().text, u"name");
    EXPECT_EQ(names(), (Names{u"Erection"}));
    EXPECT_EQ(w.configIndex, 0u);
    EXPECT_EQ(w.combo_name->ItemIndex(), 0);
    EXPECT_EQ(grid().RowCount(), 5);
    EXPECT_TRUE(w.btn_remove->Enabled());
    EXPECT_TRUE(w.btn_add_copy->Enabled());
    // A single configuration is already the first, so there is nowhere to move it up to.
    EXPECT_FALSE(w.btn_move_up->Enabled());
    EXPECT_TRUE(reported());
}

TEST_F(GroupConfigEditorTest, AddedAndCopiedConfigurationsComeRightAfterTheCurrentOne)
{
    open();
    give({u"A", u"B", u"C"}, 1);
    // value() adds an entry when there is none, so B's switch is set in the second configuration,
    // which is also named B.
    value(u"B").transparent = true;
    m_user.answer_dialog(UnicodeString(u"X"));
    window().btn_add_filterClick(nullptr);
    EXPECT_EQ(names(), (Names{u"A", u"B", u"X", u"C"}));
    // Inserted at place 2, right behind the current place 1, and made current itself.
    EXPECT_EQ(window().configIndex, 2u);
    // A newly added configuration starts from the defaults; B's switch from the neighbour must not
    // come along.
    EXPECT_FALSE(configs()[2]->values[u"B"].transparent);

    // Goes back to B, so the copy is made from it and lands at place 2, pushing X on to 3.
    window().configIndex = 1;
    window().btn_add_copyClick(nullptr);
    const std::u16string copy = text("txtCopy") + u" - B";
    EXPECT_EQ(names(), (Names{u"A", u"B", copy, u"X", u"C"}));
    EXPECT_EQ(window().configIndex, 2u);
    // Read with at(), which would throw if the entry had not been copied; the subscript would
    // quietly make a new one.
    EXPECT_TRUE(configs()[2]->values.at(u"B").transparent);
    EXPECT_EQ(window().combo_name->Items()->Strings(2), copy);
    EXPECT_TRUE(window().listChanged);
}

TEST_F(GroupConfigEditorTest, TheAddButtonsArrowOffersACopyOfTheShownConfiguration)
{
    open();
    give({u"A", u"B"}, 1);
    Tfrm_filter& w = window();
    // The popup's choice is scripted before the click that opens it.
    m_user.answer_bar_popup({UnicodeString(text("btn_add_copy"))});
    // Four pixels from the right edge is on the arrow; a click further left would press the button
    // itself.
    user_input::click(*w.btn_add_filter, TPoint{w.btn_add_filter->Width() - 4, w.btn_add_filter->Height() / 2});
    process_messages();
    EXPECT_EQ(names(), (Names{u"A", u"B", text("txtCopy") + u" - B"}));
}

TEST_F(GroupConfigEditorTest, RemovingFallsBackToTheNewLastConfiguration)
{
    struct Case {
        std::initializer_list<const char16_t*> given;
        std::uint64_t current;
        Names left;
        int shown;
    };
    // Removing place 2 of three leaves places 0 and 1, so the choice falls back to 1. Removing
    // place 0 keeps 0, which is now B. Removing the only one leaves -1, nothing chosen.
    for (const Case& c : {Case{{u"A", u"B", u"C"}, 2, {u"A", u"B"}, 1}, Case{{u"A", u"B", u"C"}, 0, {u"B", u"C"}, 0},
                          Case{{u"Only"}, 0, {}, -1}}) {
        SCOPED_TRACE(c.left.size());
        // give() only appends, so what the previous case left must go first.
        configs().clear();
        open();
        give(c.given, c.current);
        window().btn_removeClick(nullptr);
        EXPECT_EQ(names(), c.left);
        EXPECT_EQ(window().combo_name->ItemIndex(), c.shown);
        EXPECT_EQ(window().combo_name->Items()->Count(), static_cast<int>(c.left.size()));
        EXPECT_EQ(window().btn_remove->Enabled(), !c.left.empty());
    }
}

TEST_F(GroupConfigEditorTest, MovingAndChoosingFollowTheList)
{
    open();
    give({u"A", u"B", u"C"}, 0);
    EXPECT_FALSE(window().btn_move_up->Enabled());
    // Two steps take A from place 0 to the end: B, A, C and then B, C, A. The index moves with it,
    // so it is 2 and moving down is no longer offered.
    window().btn_move_downClick(nullptr);
    window().btn_move_downClick(nullptr);
    EXPECT_EQ(names(), (Names{u"B", u"C", u"A"}));
    EXPECT_EQ(window().configIndex, 2u);
    EXPECT_FALSE(window().btn_move_down->Enabled());
    window().btn_move_upClick(nullptr);
    EXPECT_EQ(names(), (Names{u"B", u"A", u"C"}));
    EXPECT_EQ(window().combo_name->ItemIndex(), 1);

    window().combo_name->SetItemIndex(2);
    // Setting the index from code is not a user's choice, so the handler that follows one is
    // called by hand.
    window().combo_nameSelect(nullptr);
    EXPECT_EQ(window().configIndex, 2u);
    EXPECT_TRUE(window().btn_move_up->Enabled());
}

TEST_F(GroupConfigEditorTest, BlankCancelledOrUnchangedNamesChangeNothing)
{
    open();
    give({u"Keep"}, 0);
    // Adding and renaming share the same rules for a name, so both go through the same two
    // attempts.
    for (bool rename : {false, true}) {
        SCOPED_TRACE(rename);
        // Space and tab only, which is blank once trimmed: the name dialog is answered first and
        // the warning box after it.
        m_user.answer_dialog(UnicodeString(u" \t "));
        m_user.answer_message_box(IDOK);
        rename ? window().btn_editClick(nullptr) : window().btn_add_filterClick(nullptr);
        const auto& box = m_user.questions().back();
        EXPECT_EQ(box.text, text("warning.empty_name"));
        EXPECT_EQ(box.caption, text("txtWarning"));
        EXPECT_EQ(box.flags, 0x30u);
        // Cancelled, and no answer is queued for a warning because none should come.
        m_user.answer_dialog(std::nullopt);
        rename ? window().btn_editClick(nullptr) : window().btn_add_filterClick(nullptr);
    }
    // A rename confirmed with the name it had, blanks around it aside.
    m_user.answer_dialog(UnicodeString(u" Keep "));
    window().btn_editClick(nullptr);
    EXPECT_EQ(names(), (Names{u"Keep"}));
    EXPECT_FALSE(window().listChanged);
    // Covers all the attempts above at once: had any of them marked the project, the mark would
    // still be set here.
    EXPECT_FALSE(reported());

    m_user.answer_dialog(UnicodeString(u" Night shift "));
    window().btn_editClick(nullptr);
    EXPECT_EQ(names(), (Names{u"Night shift"}));
    EXPECT_EQ(window().combo_name->Text(), u"Night shift");
    EXPECT_TRUE(reported());
    // A new name has to be saved, but it changes nothing in the model, so nothing is applied.
    EXPECT_EQ(applied(), 0u);
}

TEST_F(GroupConfigEditorTest, LookingAtAConfigurationGivesEveryGroupAnEntryThatExportWrites)
{
    open();
    give({u"Fresh"}, 0);
    // An entry for a group that the parameter does not have; it must outlive both the painting and
    // the export.
    configs()[0]->values[u"Gone"].inactive = true;
    TBitmap picture;
    // Painting is what fills in the missing entries: A, B and the empty name join "Gone", which
    // makes the four expected below.
    paint(picture);
    const auto& values = configs()[0]->values;
    ASSERT_EQ(values.size(), 4u);
    // The defaults of an entry made by looking: selecting is allowed, and nothing is selected.
    EXPECT_TRUE(values.at(u"").allowSelect);
    EXPECT_FALSE(values.at(u"A").select);
    EXPECT_TRUE(values.count(u"B"));

    const std::filesystem::path target = m_files.path() / "Kind.xml";
    m_user.answer_file_dialog(UnicodeString(target.u16string()));
    window().KV_custom_button1Click(nullptr);
    EXPECT_EQ(window().saveDialog->FileName(), UnicodeString(target.u16string()));
    const std::string written = read_file(target);
    // One element per entry, with the one for "Gone" among them.
    EXPECT_EQ(count_of(written, "<Value>"), 4u);
    EXPECT_EQ(count_of(written, "<GroupConfig>"), 1u);
}

TEST_F(GroupConfigEditorTest, WholeColumnBoxClearsSetsAndInverts)
{
    open();
    give({u"Mixed"}, 0);
    TBitmap picture;
    // Gives every group its entry before A is switched on, so the first step meets a truly mixed
    // column.
    paint(picture);
    value(u"A").select = true;
    struct Step {
        TMouseButton button;
        bool a, b, u;
    };
    // Left clears when any is set and sets all otherwise; right and middle invert each entry.
    const Step steps[] = {{mbLeft, false, false, false}, {mbLeft, true, true, true}, {mbRight, false, false, false}};
    // Each step starts from what the last one left. A alone is set, so left clears all; with none
    // set, left sets all; right then inverts three set entries to three cleared ones.
    for (const Step& step : steps) {
        click_cell(kSelectColumn, 1, step.button);
        EXPECT_EQ(value(u"A").select, step.a);
        EXPECT_EQ(value(u"B").select, step.b);
        EXPECT_EQ(value(u"").select, step.u);
    }
    // With only B set, inverting gives A set and B cleared. Clearing or setting the whole column
    // could not give this result, so it proves that each entry is turned by itself.
    value(u"B").select = true;
    click_cell(kSelectColumn, 1, mbMiddle);
    EXPECT_EQ(value(u"A").select, true);
    EXPECT_EQ(value(u"B").select, false);
    EXPECT_TRUE(reported());
}

TEST_F(GroupConfigEditorTest, SwitchCellTogglesItsGroupAndAppliesOnlyWithAutoApply)
{
    open();
    give({u"Erection"}, 0);
    click_cell(kTransparentColumn, row_of(u"B"));
    EXPECT_TRUE(value(u"B").transparent);
    EXPECT_FALSE(value(u"A").transparent);
    EXPECT_TRUE(reported());
    EXPECT_EQ(applied(), 0u);
    // A switch changes a configuration's content and not the list, so closing the window would not
    // need to rebuild the ribbon.
    EXPECT_FALSE(window().listChanged);

    window().cbx_auto_apply->SetChecked(true);
    // Ticking the box applies at once, without waiting for the next change.
    EXPECT_EQ(applied(), 1u);
    click_cell(kTransparentColumn, row_of(u"B"));
    EXPECT_FALSE(value(u"B").transparent);
    EXPECT_EQ(applied(), 2u);
    window().btn_applyClick(nullptr);
    EXPECT_EQ(applied(), 3u);
    window().cbx_auto_apply->SetChecked(false);
    // Unticking applies nothing, and the apply button below still works while the box is off.
    EXPECT_EQ(applied(), 3u);
    window().btn_applyClick(nullptr);
    EXPECT_EQ(applied(), 4u);
}

TEST_F(GroupConfigEditorTest, ColourCellStoresTheChosenColourAndBlackRemovesIt)
{
    open();
    give({u"Erection"}, 0);
    window().cbx_auto_apply->SetChecked(true);
    // Ticking auto-apply has just applied once; clearing the record lets the steps count from 1.
    m_viewer.calls().clear();
    const int row = row_of(u"A");
    // Puts the grid's focus on the colour cell, so the Enter key in the steps opens the editor
    // there.
    click_cell(kColorColumn, row);
    // Taken while the cell is already the focused one and has no colour, the state it must return
    // to once black removes the colour.
    const TColor background = shown_color(kColorColumn, row);
    static_cast<void>(reported());

    struct Step {
        std::optional<TColor> answer;
        ColorValue stored;
        std::size_t applied;
        bool changed;
    };
    // The colour already shown, picked again, is nothing to save.
    const Step steps[] = {{TColor(0x0000FF), kRed, 1, true},
                          {std::nullopt, kRed, 1, false},
                          {TColor(0x0000FF), kRed, 2, false},
                          {clBlack, ColorValue(), 3, true},
                          {clBlack, ColorValue(), 4, false}};
    // Follow the applied count: red makes 1, a cancelled dialog stays at 1, red again makes 2
    // though nothing changed, black makes 3 and black again makes 4. So each confirmed colour is
    // applied, but only a different one has to be saved or repainted.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.applied);
        // Enter opens the cell's editor: here the colour dialog.
        m_user.answer_color(step.answer);
        // Empties the grid's pending update area, so the check after the key press sees only a
        // repaint that this step asked for.
        ValidateRect(grid().Handle(), nullptr);
        user_input::key(VK_RETURN);
        process_messages();
        // A new colour is drawn at once: its cell is repainted.
        EXPECT_EQ(test_support::repaint_asked(grid(), grid().CellRect(grid().get_col_nr(kColorColumn), row)), step.changed);
        EXPECT_EQ(value(u"A").color, step.stored);
        EXPECT_EQ(applied(), step.applied);
        EXPECT_EQ(reported(), step.changed);
        EXPECT_EQ(shown_color(kColorColumn, row), step.stored.is_set() ? TColor(0x0000FF) : background);
    }
    // Once the value has no colour, the object in the model must be back to none as well.
    EXPECT_EQ(m_viewer.model()->find(20)->color, std::nullopt);
}

TEST_F(GroupConfigEditorTest, ChoosingAConfigurationAppliesItWithAutoApply)
{
    open();
    give({u"Plain", u"Red"}, 0);
    // The colour is put in the configuration that is not shown, so the object can turn red only
    // through the choice below.
    configs()[1]->values[u"A"].color = kRed;
    window().cbx_auto_apply->SetChecked(true);
    window().combo_name->SetItemIndex(1);
    window().combo_nameSelect(nullptr);
    ASSERT_TRUE(m_viewer.model()->find(20)->color.has_value());
    EXPECT_EQ(m_viewer.model()->find(20)->color->red, 0xFF);
}

TEST_F(GroupConfigEditorTest, ImportTakesOnlyWholeConfigurationFiles)
{
    open();
    give({u"Mine"}, 0);
    // The root has another name, but the configuration sits directly beneath it, and that is
    // enough for the import. In the parameter file of the cases it lies deeper and is refused.
    const std::string foreign = "<?xml version=\"1.0\"?>\n<Presets><GroupConfig><name>Theirs</name>"
                                "<Value><name>A</name><select>true</select></Value></GroupConfig></Presets>\n";
    struct Case {
        const char* what;
        std::string content;
        Names after;
    };
    const Case cases[] = {
        {"malformed", "<GroupConfigList><GroupConfig><name>Half</name>", {u"Mine"}},
        {"parameter file",
         "<ParasmeterList><Parameter><name>P</name><GroupConfigList><GroupConfig><name>Inner</name></GroupConfig>"
         "</GroupConfigList></Parameter></ParasmeterList>",
         {u"Mine"}},
        {"foreign root", foreign, {u"Theirs"}},
    };
    // A refused file leaves "Mine" alone; the accepted one replaces the list and is not added to
    // it, so it has to be the last case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool refused = c.after == Names{u"Mine"};
        // Reset by hand, because all cases use the same open window.
        window().listChanged = false;
        const std::filesystem::path path = file("in.xml", c.content);
        import(path, refused);
        EXPECT_EQ(names(), c.after);
        EXPECT_EQ(window().listChanged, !refused);
        EXPECT_EQ(reported(), !refused);
        if (refused) {
            std::u16string told = text("error.loadFile");
            // Puts the path where the text has its placeholder, giving the opening part of the
            // message.
            told.replace(told.find(u"%s"), 2, path.u16string());
            // Only the beginning is compared, up to and including the line feed; what follows it
            // is left open.
            EXPECT_EQ(m_user.questions().back().text.str().substr(0, told.size() + 1), told + u"\n");
        }
    }
    // The values came in with the names: A is switched on in the imported configuration.
    EXPECT_TRUE(value(u"A").select);
}

TEST_F(GroupConfigEditorTest, ExportThenImportGivesTheSameList)
{
    open();
    give({u"One", u"Two"}, 1);
    // A colour on the uncategorized group checks that an entry with an empty name survives the
    // file as well.
    configs()[0]->values[u""].color = ColorValue(0xFF808080u);
    // Mixed flags and a colour together, so that a field lost on the way would show in the
    // comparison.
    configs()[1]->values[u"B"] = ValueConfig{true, false, true, true, kRed};
    const std::filesystem::path path = m_files.path() / "both.xml";
    m_user.answer_file_dialog(UnicodeString(path.u16string()));
    window().KV_custom_button1Click(nullptr);

    // Copies and not pointers, since clearing the list below destroys the configurations
    // themselves.
    std::vector<GroupConfig> before;
    for (const GroupConfig* config : configs())
        before.push_back(*config);
    configs().clear();
    window().update();
    import(path);
    ASSERT_EQ(configs().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(configs()[i]->name, before[i].name);
        // With equal sizes and every earlier name found by at(), the import can have neither lost
        // nor added an entry.
        ASSERT_EQ(configs()[i]->values.size(), before[i].values.size());
        for (const auto& [name, v] : before[i].values) {
            const ValueConfig& read = configs()[i]->values.at(name);
            EXPECT_EQ(std::tuple(read.select, read.allowSelect, read.transparent, read.inactive, read.color),
                      std::tuple(v.select, v.allowSelect, v.transparent, v.inactive, v.color));
        }
    }
}

TEST_F(GroupConfigEditorTest, ClosingRebuildsTheRibbonOnlyAfterTheListChanged)
{
    open();
    give({u"Erection"}, 0);
    click_cell(kSelectColumn, row_of(u"A"));
    window().Close();
    // The click changed a value only, and the list of names on the ribbon is still right.
    EXPECT_EQ(ribbon_rebuilds(), 0u);

    open();
    m_user.answer_dialog(UnicodeString(u"Assembly"));
    window().btn_add_filterClick(nullptr);
    window().Close();
    // One rebuild, measured as one dropdown button for each parameter.
    EXPECT_EQ(ribbon_rebuilds(), controller().parameterList.size());
    const auto texts = m_viewer.calls().calls_named("set_button_text");
    // The rebuilt ribbon must show the new name, not merely be built again.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const talmera::HostCall& call) {
        return call.to_string().find("Assembly") != std::string::npos;
    }));

    // Every other change of the list rebuilds it as well.
    struct Change {
        const char* name;
        std::function<void(Tfrm_filter&)> make;
    };
    // The changes run on one list, one after another. Moving down from 0 and up from 1 needs two
    // configurations, which "Erection" and "Assembly" have supplied by now.
    const Change changes[] = {
        {"renamed", [this](Tfrm_filter& w) { m_user.answer_dialog(UnicodeString(u"Erected")); w.btn_editClick(nullptr); }},
        {"copied", [](Tfrm_filter& w) { w.btn_add_copyClick(nullptr); }},
        {"moved down", [](Tfrm_filter& w) { w.configIndex = 0; w.btn_move_downClick(nullptr); }},
        {"moved up", [](Tfrm_filter& w) { w.configIndex = 1; w.btn_move_upClick(nullptr); }},
        {"removed", [](Tfrm_filter& w) { w.btn_removeClick(nullptr); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // Also clears the call record, so each change has to bring about its own rebuild.
        open();
        c.make(window());
        window().Close();
        EXPECT_EQ(ribbon_rebuilds(), controller().parameterList.size());
    }
}

TEST_F(GroupConfigEditorTest, NameHeaderSortsUpThenDownWithUncategorizedLast)
{
    open();
    give({u"Erection"}, 0);
    // Starts with the uncategorized group in front, so the first click has to move every group
    // that is out of place.
    m_parameter->groups.reverse();
    ASSERT_EQ(group_names(), (Names{u"U", u"B", u"A"}));
    click_header(kNameColumn);
    EXPECT_EQ(group_names(), (Names{u"A", u"B", u"U"}));
    EXPECT_EQ(grid().GetCellText(grid().get_col_nr(kNameColumn), 2), u"A");
    click_header(kNameColumn);
    // Only the named groups turn round; the uncategorized one stays last in both directions.
    EXPECT_EQ(group_names(), (Names{u"B", u"A", u"U"}));
    EXPECT_EQ(grid().SortColType(), sctDown);
    // Another header changes no sort setting.
    click_header(kSelectColumn);
    EXPECT_EQ(group_names(), (Names{u"B", u"A", u"U"}));
}

TEST_F(GroupConfigEditorTest, ClickIntoTheInactiveEditorPicksUpGroupsChangedElsewhere)
{
    open();
    give({u"Erection"}, 0);
    // Sets the sort by name that the editor is later expected to apply again.
    click_header(kNameColumn);
    TForm other(nullptr, 0);
    other.SetBounds(0, 0, 100, 100);
    other.Show();
    // The test proves something only if the editor has really lost the activation to the other
    // form.
    ASSERT_NE(GetActiveWindow(), window().Handle());
    // Leaves U, B, A in the parameter without telling the editor.
    m_parameter->groups.reverse();
    // The header of the select column sorts nothing by itself, so the sorted order below can come
    // only from the window being activated again.
    click_cell(kSelectColumn, 0);
    EXPECT_EQ(GetActiveWindow(), window().Handle());
    EXPECT_EQ(group_names(), (Names{u"A", u"B", u"U"}));
}

// The editor and the values window show the parameter's groups by their places: a reorder in one
// has the other paint the new order at once, before a click there takes a row for another group.
TEST_F(GroupConfigEditorTest, AReorderInTheEditorOrTheValuesWindowRepaintsTheOther)
{
    open();
    give({u"Erection"}, 0);
    controller().on_button_click(static_cast<int>(controller().parameterGuis.at(m_parameter).valuesButtonId));
    process_messages();
    Tfrm_values& values = *controller().parameterGuis.at(m_parameter).valuesWindow;
    // The handle is kept because the window functions ask by handle which area of the grid waits
    // for painting.
    const HWND valuesGrid = values.gridFrame->grid->Handle();
    RECT update{};

    click_header(kNameColumn);
    // The first click may leave the order as it was, so the pending area is emptied after it, and
    // the second click, which does turn the order, is the one measured.
    ValidateRect(valuesGrid, nullptr);
    click_header(kNameColumn);
    ASSERT_EQ(group_names(), (Names{u"B", u"A", u"U"}));
    EXPECT_TRUE(GetUpdateRect(valuesGrid, &update, FALSE)) << "sorted in the editor";

    // Each reorder changes the order: sorted A, B; A moved down; A moved up again.
    const HWND editorGrid = grid().Handle();
    struct Reorder {
        const char* what;
        std::function<void()> reorder;
        Names order;
    };
    const Reorder reorders[] = {
        {"sorted", [&] { values.Sort(0, true); }, {u"A", u"B", u"U"}},
        {"moved down",
         [&] {
             // A is at place 0 after the sort and is marked here once; the step that moves it up
             // again does not repeat the mark.
             m_parameter->groups[0]->selected = true;
             values.MoveItemDown(0);
         },
         {u"B", u"A", u"U"}},
        {"moved up", [&] { values.MoveItemUp(0); }, {u"A", u"B", u"U"}},
    };
    for (const Reorder& r : reorders) {
        SCOPED_TRACE(r.what);
        // Without this, an area left over from the previous reorder would pass for a repaint asked
        // for by this one.
        ValidateRect(editorGrid, nullptr);
        r.reorder();
        ASSERT_EQ(group_names(), r.order);
        EXPECT_TRUE(GetUpdateRect(editorGrid, &update, FALSE));
    }
}

TEST_F(GroupConfigEditorTest, ApplySizesItselfLikeTheEditButtonsBesideTheSquareFileButtons)
{
    Tfrm_filter& w = open();
    // A button that sizes itself to its picture is wider than the file buttons' squares.
    ASSERT_NE(w.btn_edit->Width(), 30);
    EXPECT_EQ(w.btn_apply->Width(), w.btn_edit->Width());
    EXPECT_EQ(w.btn_apply->Height(), w.btn_edit->Height());
    for (const KV_custom_button* button : {w.btn_import, w.KV_custom_button1}) {
        SCOPED_TRACE(win::utf16_to_utf8(button->Name().str()));
        EXPECT_EQ(button->Width(), 30);
        EXPECT_EQ(button->Height(), 30);
    }
    // From the right: export, import, then apply, side by side.
    EXPECT_EQ(w.btn_import->Left() + w.btn_import->Width(), w.KV_custom_button1->Left());
    EXPECT_EQ(w.btn_apply->Left() + w.btn_apply->Width(), w.btn_import->Left());
}

TEST_F(GroupConfigEditorTest, NameAndInfoColumnsShareTheSpareWidthAndFollowTheWindow)
{
    m_parameter->secondPropertySet = u"Other";
    m_parameter->secondPropertyName = u"Kind";
    Tfrm_filter& w = open();
    const int name = grid().get_col_nr(kNameColumn), info = grid().get_col_nr(kInfoColumn);
    // The width of all the other columns, measured once; it must stay the same while the window
    // grows.
    const int used = test_support::width_beside(grid(), {name, info});
    // Half each, the odd pixel to the info column.
    for (int grow : {0, 101}) {
        SCOPED_TRACE(grow);
        w.SetWidth(w.Width() + grow);
        process_messages();
        EXPECT_EQ(test_support::width_beside(grid(), {name, info}), used);
        const int spare = grid().ClientWidth() - used;
        // Integer division rounds down: a spare width of 301 gives 150 here and 151 to the info
        // column.
        EXPECT_EQ(grid().ColWidths(name), spare / 2);
        EXPECT_EQ(grid().ColWidths(info), spare - spare / 2);
    }
}

// The editor's picture (7, 8 or 18) that the cell's check box shows, drawn enabled or greyed at
// the cell's middle give or take a pixel; -1 when it shows none of them.
int box_picture(Tfrm_filter& w, TBitmap& painted, const TRect& cell)
{
    // The width serves as the height too, so the pictures are taken to be square. The painted
    // bitmap must hold the grid drawn at its origin, as the cell's coordinates are used directly.
    const int size = w.images->Width();
    for (int index : {FilterPictures::kUnchecked, FilterPictures::kChecked, FilterPictures::kGrayed}) {
        for (bool enabled : {true, false}) {
            TBitmap alone;
            alone.SetSize(size, size);
            // The ground is filled with the transparent colour first, so the pixels that the
            // picture leaves alone can be told apart and skipped below.
            alone.Canvas()->Brush()->SetColor(sketch::kTransparent);
            alone.Canvas()->FillRect(TRect(0, 0, size, size));
            w.images->Draw(alone.Canvas(), 0, 0, index, enabled);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // Centring divides by two and may round either way, so the nine places around
                    // the computed one are tried.
                    const int left = (cell.Left + cell.Right - size) / 2 + dx;
                    const int top = (cell.Top + cell.Bottom - size) / 2 + dy;
                    bool same = true;
                    // Both loops also stop on the first pixel that differs, which keeps the many
                    // comparisons short.
                    for (int y = 0; y < size && same; ++y) {
                        for (int x = 0; x < size && same; ++x) {
                            const TColor own = alone.Canvas()->Pixels(x, y);
                            same = own == sketch::kTransparent || painted.Canvas()->Pixels(left + x, top + y) == own;
                        }
                    }
                    if (same)
                        return index;
                }
            }
        }
    }
    return -1;
}

TEST_F(GroupConfigEditorTest, SwitchBoxesShowTheCheckedUncheckedAndGrayedPictures)
{
    Tfrm_filter& w = open();
    // The three entries are then set one by one, so exactly one of the three rows is on and the
    // whole-column box must show the mixed state.
    give({u"Erection"}, 0);
    value(u"A").select = true;
    value(u"B").select = false;
    value(u"").select = false;
    window().update();
    TBitmap painted;
    paint(painted);
    auto cell = [this](int columnId, int row) { return grid().CellRect(grid().get_col_nr(columnId), row); };
    struct Case {
        const char* what;
        int columnId;
        int row;
        int picture;
    };
    // The column after the select column is never touched here and starts switched on for every
    // group, while the transparent column starts switched off; they supply the "all" and "none"
    // cases.
    const Case cases[] = {
        {"a value switched on", kSelectColumn, row_of(u"A"), FilterPictures::kChecked},
        {"a value switched off", kSelectColumn, row_of(u"B"), FilterPictures::kUnchecked},
        {"a column with some switched on", kSelectColumn, 1, FilterPictures::kGrayed},
        {"a column with none switched on", kTransparentColumn, 1, FilterPictures::kUnchecked},
        {"a column with all switched on", kSelectColumn + 1, 1, FilterPictures::kChecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(box_picture(w, painted, cell(c.columnId, c.row)), c.picture);
    }
}

TEST_F(GroupConfigEditorTest, ColourSwatchLiesTwoPixelsInsideItsCellInAGreyFrame)
{
    open();
    give({u"Erection"}, 0);
    value(u"A").color = kRed;
    window().update();
    TBitmap painted;
    paint(painted);
    // The cell is measured after the refresh, at the place where the picture has it.
    const TRect cell = grid().CellRect(grid().get_col_nr(kColorColumn), row_of(u"A"));
    const int midX = (cell.Left + cell.Right) / 2;
    const int midY = (cell.Top + cell.Bottom) / 2;
    const TColor grey = static_cast<TColor>(0x808080);
    auto at = [&](int x, int y) { return painted.Canvas()->Pixels(x, y); };
    // The frame two pixels in from each edge, the colour inside it, and neither outside it.
    EXPECT_EQ(at(cell.Left + 2, midY), grey);
    EXPECT_EQ(at(cell.Left + 3, midY), TColor(0x0000FF));
    EXPECT_NE(at(cell.Left + 1, midY), grey);
    EXPECT_EQ(at(midX, cell.Top + 2), grey);
    EXPECT_EQ(at(midX, cell.Top + 3), TColor(0x0000FF));
    EXPECT_NE(at(midX, cell.Top + 1), grey);
    // Right and Bottom lie one past the cell's last pixel, so two pixels in from that side is
    // Right - 3, the mirror image of Left + 2.
    EXPECT_EQ(at(cell.Right - 3, midY), grey);
    EXPECT_EQ(at(cell.Right - 4, midY), TColor(0x0000FF));
    EXPECT_NE(at(cell.Right - 2, midY), grey);
    EXPECT_EQ(at(midX, cell.Bottom - 3), grey);
    EXPECT_EQ(at(midX, cell.Bottom - 4), TColor(0x0000FF));
    EXPECT_NE(at(midX, cell.Bottom - 2), grey);
}

TEST_F(GroupConfigEditorTest, FreedEditorLeavesNoPicturesToOtherGrids)
{
    Tfrm_filter& w = open();
    give({u"Erection"}, 0);
    // The check box pictures are shared by all grids through a static member, which points at this
    // editor's own list while the editor exists.
    ASSERT_EQ(KV_standard_grid::CheckboxImages.list(), static_cast<TImageList*>(w.images));
    TForm host(nullptr, 0);
    host.SetBounds(0, 0, 200, 100);
    auto* other = new KV_tree_grid(&host);
    other->SetParent(&host);
    other->SetAlign(alClient);
    // Asks for a ticked check box in every cell, so painting this grid has to go to the shared
    // pictures.
    other->OnCellData = [](TObject*, GridCellData& cell) {
        cell.AddStateFlag(GCS_CHECKBOX);
        cell.checkState = gcsChecked;
    };
    host.Show();

    // Removing the parameter and updating the buttons frees its editor. From here on neither w nor
    // m_parameter may be used.
    controller().parameterList.clear();
    controller().updateGroupButtons();
    EXPECT_EQ(KV_standard_grid::CheckboxImages.list(), nullptr);
    TBitmap picture;
    picture.SetSize(200, 100);
    // No expectation follows: the check is that painting a check box gets through once the shared
    // list is gone.
    other->PaintTo(picture.Canvas(), 0, 0);
}

TEST_F(GroupConfigEditorTest, WindowPicture)
{
    m_parameter->secondPropertySet = u"Other";
    m_parameter->secondPropertyName = u"Kind";
    open();
    give({u"Erection", u"Assembly"}, 0);
    // Gives the picture one colour, one switched-on value and one switched off, so the pixel
    // checks below each have something to find.
    value(u"A").color = kRed;
    value(u"B").transparent = true;
    value(u"").allowSelect = false;
    window().update();
    EXPECT_TRUE(test_support::window_as_drawn(window(), "parameter_ui", "group_configurations"));

    // Taken after the refresh, so the pixels belong to the same state as the drawing compared
    // above.
    test_support::WindowPicture picture(window());
    auto inner = [this](int columnId, int row) {
        TRect rect = grid().CellRect(grid().get_col_nr(columnId), row);
        // Three pixels are left off on every side, so the lines around the cell do not count as
        // content.
        return TRect(rect.Left + 3, rect.Top + 3, rect.Right - 3, rect.Bottom - 3);
    };
    auto middle = [&](int columnId, int row) {
        const TRect rect = inner(columnId, row);
        return TPoint{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    };
    // The colour cell shows a swatch of the value's colour; a value without colour shows none.
    EXPECT_EQ(picture.pixel(grid(), middle(kColorColumn, row_of(u"A"))), TColor(0x0000FF));
    EXPECT_FALSE(picture.any(grid(), inner(kColorColumn, row_of(u"B")), test_support::is_colourful));
    // Each row names its group; the check boxes of a switched-on and a switched-off value differ.
    EXPECT_TRUE(picture.has_ink(grid(), inner(kNameColumn, row_of(u"A"))));
    // Both points lie in the same column, at the middle of their cells, so only the state of the
    // switch can make them differ.
    const TPoint on = middle(kTransparentColumn, row_of(u"B"));
    const TPoint off = middle(kTransparentColumn, row_of(u"A"));
    EXPECT_NE(picture.pixel(grid(), on), picture.pixel(grid(), off));
}

// A configuration keeps an entry for a group the model lacks ("Gone"), written back as read. The
// whole-column box is the rows shown: its state counts their switches alone, and a click switches
// theirs and leaves the kept entry as it was.
TEST_F(GroupConfigEditorTest, WholeColumnBoxShowsAndSwitchesOnlyTheRowsShown)
{
    Tfrm_filter& w = open();
    give({u"Kept"}, 0);
    // The box in row 1 stands for the whole column.
    const TRect header = grid().CellRect(grid().get_col_nr(kSelectColumn), 1);
    auto shown_state = [&] {
        // Refreshes before painting, because the entries are changed behind the window's back.
        window().update();
        TBitmap painted;
        paint(painted);
        return box_picture(w, painted, header);
    };
    // Each row shown switched as `shown`, the kept entry the other way.
    auto set = [&](bool shown) {
        for (const char16_t* name : {u"A", u"B", u""})
            value(name).select = shown;
        // Set against the rows shown, so a box that wrongly counted the kept entry would come out
        // as mixed in both checks below.
        configs()[0]->values[u"Gone"].select = !shown;
    };
    set(false);
    EXPECT_EQ(shown_state(), FilterPictures::kUnchecked) << "no row shown is switched on";
    set(true);
    EXPECT_EQ(shown_state(), FilterPictures::kChecked) << "every row shown is switched on";

    struct Step {
        const char* what;
        TMouseButton button;
        bool shownAfter;
    };
    // Left sets all when none shown is set; right inverts each row shown.
    const Step steps[] = {{"left", mbLeft, true}, {"right", mbRight, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        set(false);
        // Called for its refresh and painting alone; the picture it returns is not needed here.
        shown_state();
        reported();
        click_cell(kSelectColumn, 1, step.button);
        for (const char16_t* name : {u"A", u"B", u""})
            EXPECT_EQ(value(name).select, step.shownAfter) << win::utf16_to_utf8(name);
        // It was switched on by set(false), so clearing it with the rows or inverting it with them
        // would show here.
        EXPECT_TRUE(configs()[0]->values.at(u"Gone").select) << "the kept entry stays as read";
        EXPECT_TRUE(reported());
    }
}

}
