// The parameter list editor run modally by the loaded controller over a small model: the list
// operations and the name cell, the side panel and its property lists, loading and saving
// parameter files, the icon chooser, and parameters that leave the list while the controller
// keeps windows for them. The editor's and the chooser's pictures land in parameters.png and
// parameter_icons.png.

#include "tests/controller/CellEditEndings.h"
#include "tests/controller/PlanningModelFixture.h"
#include "tests/controller/WindowPictures.h"

#include "controls/KV_combo.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_line_edit.h"
#include "controls/KV_multi_edit.h"
#include "controls/KV_tree_grid.h"
#include "parameter_ui/Tfrm_params.h"
#include "parameter_ui/Tfrm_select_image.h"
#include "parameter_ui/Tfrm_values.h"
#include "parameter_ui/Tfrm_values.h"
#include "parameters/Parameter.h"
#include "platform/dx/TcxImageList.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowPicture.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TListView.h"
#include "platform/vcl/TShape.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowPainting.h"
#include "platform/win/WindowRecords.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Names = std::vector<std::u16string>;

// The cases share this start: parameters A, B and C in the opened model. They reach the editor
// through run(), so they look at it from inside its modal run and at the parameter list during or
// after it.
class ParameterEditorTest : public test_support::PlanningModelFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the lines below already work on its controller and
        // model.
        PlanningModelFixture::SetUp();
        open_model();
        // The list is emptied first, so that it holds exactly A, B and C. In the editor's grid
        // they take rows 1 to 3, and row 4 is the add-new row.
        controller().parameterList.clear();
        for (const char16_t* name : {u"A", u"B", u"C"})
            controller().parameterList.addParameter(name, -1);
        // The list was filled directly and not by the editor, so the drop-downs are brought in
        // line with it here. Some tests look up a parameter's button in parameterGuis.
        controller().updateGroupButtons();
        // Filling the list must not count as a change, or the first reported() of a test could
        // answer for the setup.
        controller().dataWasChanged(false);
    }

    // Runs the editor started on `start` (null for none); `act` works in it while it is open, and
    // `answers` queues what the user answers there.
    void run(Parameter* start, const std::function<void(Tfrm_params&)>& act, const std::function<void()>& answers = {})
    {
        // Queued before the editor is started, because configureParameters() returns only when the
        // modal run is over. The cast relies on the editor being the next modal form to open.
        m_user.answer_modal(mrCancel, [act](TCustomForm& form) { act(static_cast<Tfrm_params&>(form)); });
        // These are for prompts raised while act works in the editor, so they too must be queued
        // before the run starts.
        if (answers)
            answers();
        controller().configureParameters(start);
        // Handles what is still waiting once the editor has closed, so that checks after run() see
        // the settled state.
        process_messages();
    }

    // The index counts from 0 and the grid row from 1 after the header: parameter(2) is C, shown
    // in row 3.
    Parameter* parameter(std::size_t index) { return controller().parameterList[index]; }

    // Gives the names in list order, so comparing them checks the order as well. They are copies
    // and stay good when the parameters are freed.
    Names names()
    {
        Names out;
        for (const Parameter* p : controller().parameterList)
            out.push_back(p->name.str());
        return out;
    }

    // Row 1 is the first parameter. With three parameters, row 4 is the add-new row.
    static void go_to(Tfrm_params& editor, int row) { editor.grid->setRow(row); }

    // Types into the name cell's editor and leaves it.
    static void type_name(Tfrm_params& editor, int row, const char16_t* name)
    {
        // The row must be current before the exit handler runs, since the handler is told only its
        // sender and not which parameter is meant.
        go_to(editor, row);
        editor.edt_name->SetText(name);
        // Setting the text does not leave the cell, so the exit handler is called by hand. No key
        // or focus change is involved, unlike in type_into_name_cell().
        editor.edt_nameExit(editor.edt_name);
    }

    // Opens the name cell of the row with Enter, as a planner does, and types the text key by key.
    static void type_into_name_cell(Tfrm_params& editor, int row, const char16_t* typed)
    {
        // Keys go to the focused window, so the grid needs the focus before Enter can open the
        // cell. Column 1 holds the names.
        editor.grid->SetFocus();
        editor.grid->SetCol(1);
        editor.grid->setRow(row);
        Application->ProcessMessages();
        test_support::press_keys({VK_RETURN});
        user_input::type(typed);
        Application->ProcessMessages();
    }

    // Tells whether a change was reported since the last call and clears the mark, so two calls in
    // a row give true and then false. A test can also call it just to drop what came before.
    bool reported()
    {
        const bool marked = controller().needSave;
        controller().dataWasChanged(false);
        return marked;
    }

    // The editor's own modal run is among the questions too, recorded before any box raised inside
    // it. At least one question must have been asked, as back() needs an element.
    std::u16string last_question() { return m_user.questions().back().text.str(); }

    // Lists the entries in the order the box shows them, empty ones included.
    static std::vector<std::u16string> items(KV_combo* combo)
    {
        std::vector<std::u16string> out;
        for (int i = 0; i < combo->Items()->Count(); ++i)
            out.push_back(combo->Items()->Strings(i).str());
        return out;
    }

    // Writes the text into a file of the test's folder and names it for the open dialog.
    UnicodeString file(const std::string& name, const std::string& content)
    {
        std::filesystem::path path = m_files.path() / name;
        // The stream is a temporary, so the file is closed and complete before its path is
        // returned. A file of the same name is overwritten, which lets the cases of a loop reuse
        // one name. Binary mode keeps the content byte for byte.
        std::ofstream(path, std::ios::binary) << content;
        return UnicodeString(path.u16string());
    }

    // One test counts the entries of this folder, so a helper that left an extra file here would
    // break it.
    test_support::TemporaryFolder m_files;
};

TEST_F(ParameterEditorTest, ListOperationsAndNames)
{
    // Each case starts from A, B, C on a fresh run of the editor.
    struct Case {
        // A case says what is done, the names expected afterwards, the warning if one is due, and
        // whether the editor must have marked the list as changed.
        const char* what;
        std::function<void(Tfrm_params&)> act;
        Names names;
        std::u16string warning;  // the key of the warning shown, if any
        bool listChanged;
    };
    // The name given to an added parameter is looked up from the program's texts, so the expected
    // lists do not depend on its wording.
    const std::u16string added = text("txtNew");
    // Adding puts the new parameter at the current row: on row 2 it lands before B, giving A, new,
    // B, C, and on row 4, past the last parameter, it is appended.
    const std::vector<Case> cases = {
        {"add before B", [](Tfrm_params& e) { go_to(e, 2); e.buttonAddClick(nullptr); },
         {u"A", added, u"B", u"C"}, u"", true},
        {"add on the add-new row", [](Tfrm_params& e) { go_to(e, 4); e.buttonAddClick(nullptr); },
         {u"A", u"B", u"C", added}, u"", true},
        {"name typed on the add-new row", [](Tfrm_params& e) { type_name(e, 4, u"D"); },
         {u"A", u"B", u"C", u"D"}, u"", true},
        {"empty name on the add-new row", [](Tfrm_params& e) { type_name(e, 4, u""); },
         {u"A", u"B", u"C"}, u"warning.empty_name", false},
        {"blank name", [](Tfrm_params& e) { type_name(e, 2, u"   "); },
         {u"A", u"B", u"C"}, u"warning.empty_name", false},
        {"duplicate name", [](Tfrm_params& e) { type_name(e, 2, u"A"); },
         {u"A", u"B", u"C"}, u"warning.parameter_name", false},
        {"the own name again", [](Tfrm_params& e) { type_name(e, 2, u"B"); },
         {u"A", u"B", u"C"}, u"", false},
        {"blank-padded name kept as typed", [](Tfrm_params& e) { type_name(e, 2, u" B2 "); },
         {u"A", u" B2 ", u"C"}, u"", true},
        // The current row moves with the parameter.
        {"move up", [](Tfrm_params& e) { go_to(e, 3); e.buttonMoveUpClick(nullptr); EXPECT_EQ(e.grid->Row(), 2); },
         {u"A", u"C", u"B"}, u"", true},
        {"move down", [](Tfrm_params& e) { go_to(e, 1); e.buttonMoveDownClick(nullptr); EXPECT_EQ(e.grid->Row(), 2); },
         {u"B", u"A", u"C"}, u"", true},
        {"move down from the last does nothing but marks", [](Tfrm_params& e) { go_to(e, 3); e.buttonMoveDownClick(nullptr); },
         {u"A", u"B", u"C"}, u"", true},
        {"remove", [](Tfrm_params& e) { go_to(e, 1); e.buttonRemoveClick(nullptr); },
         {u"B", u"C"}, u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case has changed the list, so it is built anew. Without this, row 4 would
        // no longer be the add-new row after a case that added a parameter.
        controller().parameterList.clear();
        for (const char16_t* name : {u"A", u"B", u"C"})
            controller().parameterList.addParameter(name, -1);
        controller().updateGroupButtons();
        // Questions pile up over all cases, so this case's are counted from here: entry asked is
        // the editor itself and entry asked + 1 the warning, if there is one.
        const std::size_t asked = m_user.questions().size();
        bool changed = false;
        run(
            nullptr,
            [&](Tfrm_params& editor) {
                c.act(editor);
                // Read while the editor is open, right after the action, so it shows the effect of
                // that action alone.
                changed = editor.listChanged;
            },
            [&] {
                // An answer is queued just for the cases that expect a warning. The count of
                // questions below then tells a missing box from an unexpected one.
                if (!c.warning.empty())
                    m_user.answer_message_box(IDOK);
            });
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(changed, c.listChanged);
        if (c.warning.empty()) {
            EXPECT_EQ(m_user.questions().size(), asked + 1) << "only the editor itself";
        } else {
            // An assertion that stops the test, because the next lines read entry asked + 1.
            ASSERT_EQ(m_user.questions().size(), asked + 2);
            EXPECT_EQ(m_user.questions()[asked + 1].text.str(), text(win::utf16_to_utf8(c.warning).c_str()));
            EXPECT_EQ(m_user.questions()[asked + 1].caption.str(), text("txtWarning"));
            EXPECT_EQ(m_user.questions()[asked + 1].flags, 0x30u);
        }
        for (const Parameter* p : controller().parameterList) {
            // A parameter made in the editor starts with icon 26, whether it came from the add
            // button or from a name typed on the add-new row.
            if (p->name == added || p->name == u"D") {
                EXPECT_EQ(p->iconNr, 26);
            }
        }
    }
}

// The add-new row's name cell typed key by key: Escape cancels without a word, wherever the
// typing had got to, while a cell confirmed empty keeps its warning.
TEST_F(ParameterEditorTest, TheAddNewRowsNameCellCancelsQuietlyOnEscape)
{
    struct Case {
        const char* what;
        const char16_t* typed;
        WORD ending;
        Names names;
        bool warned;
    };
    // The list is not rebuilt between these cases, so their order matters. The first three leave
    // A, B and C as they are. The last one adds D, after which row 4 would be D's row and no
    // longer the add-new row.
    const Case cases[] = {
        {"opened and escaped", u"", VK_ESCAPE, {u"A", u"B", u"C"}, false},
        {"typed and escaped", u"D", VK_ESCAPE, {u"A", u"B", u"C"}, false},
        {"confirmed empty", u"", VK_RETURN, {u"A", u"B", u"C"}, true},
        {"typed and confirmed", u"D", VK_RETURN, {u"A", u"B", u"C", u"D"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t asked = m_user.questions().size();
        // Starts as true, so that the cases expecting no report fail if the action in the editor
        // never ran.
        bool reportedInRun = true;
        run(
            nullptr,
            [&](Tfrm_params& editor) {
                type_into_name_cell(editor, 4, c.typed);
                test_support::press_keys({c.ending});
                // Whatever the ending, the grid must have no open cell editor left. This is
                // checked in the run, before closing the window could end the edit by itself.
                EXPECT_EQ(editor.grid->getActiveEditor(), nullptr) << "the edit is over";
                reportedInRun = reported();
            },
            [&] {
                if (c.warned)
                    m_user.answer_message_box(IDOK);
            });
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(m_user.questions().size(), asked + (c.warned ? 2 : 1)) << "the editor, and a warning only when confirmed";
        if (c.warned) {
            EXPECT_EQ(last_question(), text("warning.empty_name"));
        }
        // Only the case that ends with four names added a parameter, so it alone must have
        // reported a change.
        EXPECT_EQ(reportedInRun, c.names.size() == 4);
    }
}

TEST_F(ParameterEditorTest, NewParameterBecomesCurrentAndTheListChangeRebuildsTheRibbon)
{
    // B is the start, in row 2. The new parameter is put before it and takes that same row, so the
    // row number stays 2. The empty description and icon 26 show that the panel has moved on to
    // the new parameter.
    run(parameter(1), [&](Tfrm_params& editor) {
        EXPECT_EQ(editor.grid->Row(), 2) << "the start parameter's row";
        // The start index is already used up while the editor is open, so it cannot steer a later
        // run that is started without a parameter.
        EXPECT_EQ(editor.startIndex, -1);
        editor.buttonAddClick(nullptr);
        EXPECT_EQ(editor.grid->Row(), 2);
        EXPECT_EQ(editor.memo_description->getText(), u"");
        EXPECT_EQ(editor.btn_image->ImageIndex(), 26);
        EXPECT_TRUE(reported());
    });
    // Three drop-downs for A, B and C and one for the new parameter. It is counted after run(),
    // once the editor has closed.
    EXPECT_EQ(controller().parameterGuis.size(), 4u) << "the new parameter has its drop-down";
}

TEST_F(ParameterEditorTest, StartWithoutParameterKeepsTheCurrentRow)
{
    // This run does nothing but leave C's row 3 current. The next run is given no start and must
    // find it so, which also shows that the grid's state lasts from one run to the next.
    run(parameter(2), [](Tfrm_params&) {});
    run(nullptr, [](Tfrm_params& editor) { EXPECT_EQ(editor.grid->Row(), 3) << "where the last run left it"; });
}

TEST_F(ParameterEditorTest, SidePanelFollowsTheRowAndRemovingTheLastEmptiesIt)
{
    // The values differ from those of a fresh parameter, so the panel can show them only by
    // reading C.
    parameter(2)->description = u"third";
    parameter(2)->fromProperty = true;
    parameter(2)->propertySet = u"Assembly";
    parameter(2)->iconNr = 5;
    run(parameter(2), [&](Tfrm_params& editor) {
        EXPECT_EQ(editor.memo_description->getText(), u"third");
        EXPECT_TRUE(editor.cbx_from_property->Checked());
        EXPECT_TRUE(editor.cmb_property_set->Enabled());
        EXPECT_EQ(editor.cmb_property_set->Text(), u"Assembly");
        EXPECT_EQ(editor.btn_image->ImageIndex(), 5);
        EXPECT_EQ(editor.shape->Pen()->Color(), clBlack);
        // Filling the panel sets the same check box and fields that the user edits, and that must
        // not pass for an edit.
        EXPECT_FALSE(reported()) << "showing a parameter changes nothing";

        // C was the last of three. Once it is gone the list is A, B, and row 3, still current, has
        // become the add-new row with no parameter behind it.
        editor.buttonRemoveClick(nullptr);
        EXPECT_EQ(editor.grid->Row(), 3) << "the add-new row";
        for (TControl* button : {editor.buttonRemove, editor.buttonMoveUp, editor.buttonMoveDown})
            EXPECT_FALSE(button->Enabled()) << button->Name();
        EXPECT_TRUE(editor.buttonAdd->Enabled());
        EXPECT_FALSE(editor.memo_description->Enabled());
        EXPECT_EQ(editor.memo_description->getText(), u"");
        EXPECT_FALSE(editor.btn_image->Enabled());
        EXPECT_EQ(editor.btn_image->ImageIndex(), -1);
        // The frame around the icon goes from black to grey along with the disabled button.
        EXPECT_EQ(editor.shape->Pen()->Color(), static_cast<TColor>(0x808080));
        EXPECT_FALSE(editor.cbx_from_property->Enabled());
        EXPECT_FALSE(editor.cbx_from_property->Checked());
        EXPECT_FALSE(editor.cmb_property_set->Enabled());
        EXPECT_EQ(editor.cmb_property_set->Text(), u"");

        // Nothing to act on here.
        editor.buttonRemoveClick(nullptr);
        // The exit handlers can also run while the add-new row is current. They must then cope
        // with having no parameter to write to, and the names checked after the run show that the
        // list was left alone.
        editor.memo_descriptionExit(nullptr);
        editor.cmb_property_setExit(nullptr);
    });
    EXPECT_EQ(names(), (Names{u"A", u"B"}));
}

TEST_F(ParameterEditorTest, MoveAndRemoveButtonsFollowTheCurrentRow)
{
    struct Case {
        int row;
        bool remove, up, down;
    };
    // Parameters A, B and C, then the add-new row.
    const Case cases[] = {{2, true, true, true}, {3, true, true, false}, {4, false, false, false}, {1, true, false, true}};
    run(parameter(0), [&](Tfrm_params& editor) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row);
            editor.grid->SetRow(c.row);
            EXPECT_EQ(editor.buttonRemove->Enabled(), c.remove);
            EXPECT_EQ(editor.buttonMoveUp->Enabled(), c.up);
            EXPECT_EQ(editor.buttonMoveDown->Enabled(), c.down);
        }
    });
}

// The current row is drawn across both its cells: a move by key or by click repaints the row left
// and the row taken, each whole.
TEST_F(ParameterEditorTest, MovingToAnotherRowRepaintsTheRowLeftAndTheRowTaken)
{
    struct Case {
        bool byKey;  // Down, else a click on the name
        int from, to;
    };
    run(parameter(0), [&](Tfrm_params& editor) {
        KV_tree_grid& grid = *editor.grid;
        grid.SetFocus();
        // The second move starts where the first one ended, so the two cases depend on their
        // order: 1 to 2 by key, then 2 to 3 by click.
        for (const Case& c : {Case{true, 1, 2}, Case{false, 2, 3}}) {
            SCOPED_TRACE(c.byKey ? "Down" : "click");
            ASSERT_EQ(grid.Row(), c.from);
            // Clears what is already waiting to be painted. Otherwise an earlier request could
            // cover the rows and the check would pass without the move asking for anything.
            ValidateRect(grid.Handle(), nullptr);
            if (c.byKey)
                test_support::press_keys({VK_DOWN});
            else
                test_support::click_centre(grid, grid.CellRect(1, c.to));
            ASSERT_EQ(grid.Row(), c.to);
            for (int row : {c.from, c.to}) {
                for (int col = 0; col < grid.ColCount(); ++col)
                    EXPECT_TRUE(test_support::repaint_asked(grid, grid.CellRect(col, row))) << "row " << row << ", column " << col;
            }
        }
    });
}

TEST_F(ParameterEditorTest, PropertyEditsDropTheGroupsAndOnlyTheDescriptionMarksTheList)
{
    // The groups are built first, since finding them empty after an edit proves something only if
    // they were there before.
    controller().updateValues(parameter(0));
    ASSERT_FALSE(parameter(0)->groups.empty());
    run(parameter(0), [&](Tfrm_params& editor) {
        // The check box calls its change handler by itself. The text boxes below store their text
        // on leaving, so their exit handlers are called by hand.
        editor.cbx_from_property->SetChecked(true);
        EXPECT_TRUE(parameter(0)->fromProperty) << "a change of the box is the user's";
        EXPECT_TRUE(editor.cmb_property_name->Enabled());
        EXPECT_TRUE(reported());
        // A property edit is reported as a change of the data, but it does not set listChanged.
        // Only the description, edited last, does that here.
        EXPECT_FALSE(editor.listChanged);

        editor.cmb_property_set->SetText(u"Assembly");
        editor.cmb_property_setExit(nullptr);
        EXPECT_EQ(parameter(0)->propertySet, u"Assembly");
        // Typing a set gives it to the second property as well. The user has one set box for both.
        EXPECT_EQ(parameter(0)->secondPropertySet, u"Assembly");
        EXPECT_TRUE(parameter(0)->groups.empty());
        EXPECT_TRUE(reported());

        editor.cmb_property_name->SetText(u"Phase");
        editor.cmb_property_nameExit(nullptr);
        editor.cmb_second_property_name->SetText(u"Name");
        editor.cmb_second_property_nameExit(nullptr);
        EXPECT_EQ(parameter(0)->propertyName, u"Phase");
        EXPECT_EQ(parameter(0)->secondPropertyName, u"Name");
        EXPECT_FALSE(editor.listChanged);

        editor.memo_description->setText(u"by phase");
        editor.memo_descriptionExit(nullptr);
        EXPECT_EQ(parameter(0)->description, u"by phase");
        EXPECT_TRUE(editor.listChanged);
    });
    // The next user of the groups classifies again.
    controller().updateValues(parameter(0));
    EXPECT_EQ(parameter(0)->groups.size(), 2u) << "phase 1 and the uncategorized group";
}

// A parameter whose info property lies on another property set than its first. Each property box
// clicked into and left without typing, or opened with Escape and left with Enter, is a look: both
// sets and names stay, the groups stay, and nothing is reported. A set typed anew is both
// properties' set and drops the groups.
TEST_F(ParameterEditorTest, LeavingAPropertyBoxAsItStoodKeepsBothPropertiesAndTheGroups)
{
    Parameter* p = parameter(0);
    p->fromProperty = true;
    p->propertySet = u"Assembly";
    p->propertyName = u"Phase";
    p->secondPropertySet = u"Elsewhere";
    p->secondPropertyName = u"Mark";
    controller().updateValues(p);
    ASSERT_FALSE(p->groups.empty());
    // The address of the first group is kept because the count alone would not show a rebuild:
    // clearing and classifying again could give the same number of groups.
    const Group* first = p->groups[0];
    const std::size_t groups = p->groups.size();
    // Run after each look into a box. The stopping assertion ends only this lambda, and it guards
    // the access to the first group.
    auto unchanged = [&] {
        EXPECT_EQ(p->propertySet, u"Assembly");
        EXPECT_EQ(p->propertyName, u"Phase");
        EXPECT_EQ(p->secondPropertySet, u"Elsewhere");
        EXPECT_EQ(p->secondPropertyName, u"Mark");
        ASSERT_EQ(p->groups.size(), groups);
        EXPECT_EQ(p->groups[0], first) << "the groups were not cleared";
    };
    run(p, [&](Tfrm_params& editor) {
        // Drops whatever was reported before, so that the checks in the loop answer for the clicks
        // and keys alone.
        reported();
        for (KV_combo* box : {editor.cmb_property_set, editor.cmb_property_name, editor.cmb_second_property_name}) {
            SCOPED_TRACE(win::utf16_to_utf8(box->Name().str()));
            // The click goes to the centre of the left half, a quarter of the way in: at x = 30 in
            // a box 120 wide. That keeps it in the text and off the right end, where a combo box
            // has its drop-down button.
            test_support::click_centre(*box, TRect(0, 0, box->Width() / 2, box->Height()));
            ASSERT_EQ(FindControl(GetFocus()), box);
            // A real click elsewhere moves the focus, so the box is left the way a user leaves it
            // and its own events run.
            test_support::click_centre(*editor.memo_description, editor.memo_description->ClientRect());
            ASSERT_NE(FindControl(GetFocus()), box) << "the box was left";
            unchanged();
            EXPECT_FALSE(reported());

            test_support::click_centre(*box, TRect(0, 0, box->Width() / 2, box->Height()));
            test_support::press_keys({VK_ESCAPE, VK_RETURN});
            ASSERT_NE(FindControl(GetFocus()), box) << "Enter moved on";
            unchanged();
            EXPECT_FALSE(reported());
        }

        test_support::click_centre(*editor.cmb_property_set, TRect(0, 0, 50, 10));
        // Selects the old text so that typing replaces it. Without this the new letters would be
        // added to \"Assembly\" and the set would not become \"Other\".
        user_input::key('A', VK_CONTROL);
        user_input::type(u"Other");
        test_support::click_centre(*editor.memo_description, editor.memo_description->ClientRect());
        EXPECT_EQ(p->propertySet, u"Other");
        EXPECT_EQ(p->secondPropertySet, u"Other");
        EXPECT_TRUE(p->groups.empty());
        EXPECT_TRUE(reported());
    });
}

TEST_F(ParameterEditorTest, PropertyEditsLeaveNoValuesRowPointingAtTheGroupsTheyDrop)
{
    Parameter* p = parameter(0);
    p->fromProperty = true;
    p->propertySet = u"Assembly";
    p->propertyName = u"Phase";
    // Opens the values window of the parameter through its ribbon button. That window stays open
    // while the editor runs, and its rows are what this test watches.
    controller().on_button_click(static_cast<int>(controller().parameterGuis[p].valuesButtonId));
    Tfrm_values* values = controller().parameterGuis[p].valuesWindow;
    ASSERT_NE(values, nullptr);
    run(p, [&](Tfrm_params& editor) {
        // The edits are kept as functions that refer to the editor and the parameter, so they may
        // be called only inside this run.
        const std::pair<const char*, std::function<void()>> edits[] = {
            {"property set", [&] { editor.cmb_property_set->SetText(u"Other"); editor.cmb_property_setExit(nullptr); }},
            {"property name", [&] { editor.cmb_property_name->SetText(u"Name"); editor.cmb_property_nameExit(nullptr); }},
            {"second property name",
             [&] { editor.cmb_second_property_name->SetText(u"Name"); editor.cmb_second_property_nameExit(nullptr); }},
        };
        for (const auto& [what, edit] : edits) {
            SCOPED_TRACE(what);
            // The edit before has changed these fields and dropped the groups, so each pass puts
            // the parameter back to the same state.
            p->propertySet = u"Assembly";
            p->propertyName = u"Phase";
            p->secondPropertyName = u"";
            // The parameter was reset directly, so the boxes still show the last edit. Refreshing
            // the panel makes the coming edit a real change and not the same text left again.
            editor.updatePanel(editor.grid->Row());
            controller().updateValues(p);
            // The values window's filtered view: its rows point at the groups.
            values->ApplyFilter(u"1");
            // The filter must have found something, or the empty rows after the edit would prove
            // nothing.
            ASSERT_FALSE(values->rows.empty());
            edit();
            EXPECT_TRUE(p->groups.empty());
            EXPECT_TRUE(values->rows.empty()) << "a row must not outlive the groups it stands for";
        }
    });
}

TEST_F(ParameterEditorTest, PropertyNameListsFollowThePropertySet)
{
    // Two filters of one name collapse; the pseudo set's names come sorted.
    controller().filtersWholeAssamblies.addFilter(u"Name", u"Assembly", u"Pos", PropertyFilter::Assembly,
                                                  PropertyFilter::Unique, -1);
    struct Case {
        std::u16string set;
        std::vector<std::u16string> names;
    };
    // With no set given, the names are the same as for Assembly, the model's only real set. Name
    // appears once although a second filter of that name was added above. A set that is not known
    // offers nothing.
    const std::vector<Case> cases = {
        {u"", {u"Length", u"Name", u"Phase", u"Pos", u"Weight"}},
        {u" Brenso - Assembly", {u"Gewicht_netto", u"Laenge", u"Name", u"Pos.", u"Teilsystem"}},
        {u"Assembly", {u"Length", u"Name", u"Phase", u"Pos", u"Weight"}},
        {u"Nowhere", {}},
    };
    run(parameter(0), [&](Tfrm_params& editor) {
        // The pseudo set, whose name begins with a blank, is offered beside the set that comes
        // from the model.
        EXPECT_EQ(items(editor.cmb_property_set), (std::vector<std::u16string>{u" Brenso - Assembly", u"Assembly"}));
        for (const Case& c : cases) {
            SCOPED_TRACE(win::utf16_to_utf8(c.set));
            editor.cmb_property_set->SetText(c.set);
            // The list of names is filled when its box is entered, so the enter handler is called
            // after the set has been changed.
            editor.cmb_property_nameEnter(nullptr);
            EXPECT_EQ(items(editor.cmb_property_name), c.names);
            editor.cmb_second_property_nameEnter(nullptr);
            // The second property's list has an empty entry in front, with which it can be left
            // unset. For the unknown set that entry is all there is.
            std::vector<std::u16string> second{u""};
            second.insert(second.end(), c.names.begin(), c.names.end());
            EXPECT_EQ(items(editor.cmb_second_property_name), second);
        }
    });
}

TEST_F(ParameterEditorTest, AModelLoadRefillsThePropertySetsAtTheNextShow)
{
    // This first run fills the list of sets from the fixture's model. The second run must not show
    // that list again.
    run(nullptr, [](Tfrm_params&) {});
    auto model = std::make_unique<talmera::Model>();
    model->add_root(1);
    model->add_object(2, 1, "IfcElementAssembly", u"X").add_property_set(u"Other").add_text(u"Mark", u"X");
    m_viewer.open_model(std::move(model), u"/models/other.ifc");
    // The load has to be handled before the editor opens again, so that the controller knows of
    // the new model. \"Assembly\" must then be gone and \"Other\" be there.
    m_viewer.process_events();
    run(nullptr, [](Tfrm_params& editor) {
        EXPECT_EQ(items(editor.cmb_property_set), (std::vector<std::u16string>{u" Brenso - Assembly", u"Other"}));
    });
}

TEST_F(ParameterEditorTest, LoadingReplacesTheListOnlyWithAWholeParameterFile)
{
    // The root element is spelled ParasmeterList in each parameter file of these tests. That
    // spelling belongs to the file format and must be kept.
    const std::string good =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ParasmeterList>"
        "<Parameter><name>Loaded</name><iconNr>9</iconNr></Parameter></ParasmeterList>";
    // Builds a well-formed file that holds only names, so that a refusal can be due to nothing but
    // the names.
    auto named = [](std::initializer_list<const char*> names) {
        std::string content = "<ParasmeterList>";
        for (const char* name : names)
            content += std::string("<Parameter><name>") + name + "</name></Parameter>";
        return content + "</ParasmeterList>";
    };
    struct Case {
        const char* what;
        std::string content;
        Names names;
        bool fails;
    };
    const Names kept{u"A", u"B", u"C"};
    // The cases run on one list without a reset. Those that must be refused come first and need A,
    // B and C still in place. The two that load come last, since each replaces the list.
    const std::vector<Case> cases = {
        {"malformed", "<ParasmeterList><Parameter><name>X</name>", kept, true},
        {"a group-configuration file",
         "<?xml version=\"1.0\"?><GroupConfigList><GroupConfig><name>G</name></GroupConfig></GroupConfigList>", kept,
         true},
        // The names a typed name may not take: each would give a drop-down that cannot be told apart.
        {"two parameters of one name", named({"X", "Y", "X"}), kept, true},
        {"a parameter without a name", "<ParasmeterList><Parameter><iconNr>3</iconNr></Parameter></ParasmeterList>", kept,
         true},
        {"a name of blanks", named({"X", "  "}), kept, true},
        {"names apart by case or by a blank", named({"X", "x", " X"}), {u"X", u"x", u" X"}, false},
        {"a parameter file", good, {u"Loaded"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool fails = c.fails;
        const UnicodeString path = file("list.xml", c.content);
        bool changed = false;
        run(
            parameter(0),
            [&](Tfrm_params& editor) {
                editor.btn_loadClick(nullptr);
                changed = editor.listChanged;
                // The grid has a header and an add-new row besides the parameters: five rows when
                // A, B and C are kept, three for the single loaded one.
                EXPECT_EQ(editor.grid->RowCount(), static_cast<int>(c.names.size()) + 2);
            },
            [&] {
                m_user.answer_file_dialog(path);
                if (fails)
                    m_user.answer_message_box(IDOK);
            });
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(changed, !fails) << "a list refused is no change";
        if (fails) {
            // The expected message is the program's text with the file's path in place of %s. Only
            // the part up to and including the first line break is compared, because the reason
            // that follows differs from case to case.
            std::u16string told = text("error.loadFile");
            told.replace(told.find(u"%s"), 2, path.str());
            EXPECT_EQ(last_question().substr(0, told.size() + 1), told + u"\n");
            EXPECT_EQ(m_user.questions().back().flags, 0x10u);
        }
    }
    // The last case has replaced the list, so its parameter must have brought the icon from the
    // file and not a default.
    EXPECT_EQ(parameter(0)->iconNr, 9);
}

TEST_F(ParameterEditorTest, SavedFileLoadsBackAndAFailedSaveSaysSo)
{
    // Gives one parameter more than a name, so the round trip is checked for its other data too.
    parameter(1)->description = u"second";
    const UnicodeString path((m_files.path() / "saved.xml").u16string());
    run(nullptr, [](Tfrm_params& editor) { editor.btn_saveClick(nullptr); }, [&] { m_user.answer_file_dialog(path); });
    // Empties the list between saving and loading, so that what is found afterwards can only have
    // come from the file.
    controller().parameterList.clear();
    run(nullptr, [](Tfrm_params& editor) { editor.btn_loadClick(nullptr); }, [&] { m_user.answer_file_dialog(path); });
    EXPECT_EQ(names(), (Names{u"A", u"B", u"C"}));
    EXPECT_EQ(parameter(1)->description, u"second");

    run(nullptr, [](Tfrm_params& editor) { editor.btn_saveClick(nullptr); }, [&] {
        // The folder \"missing\" is never made, so the file cannot be created there and the save
        // has to report it.
        m_user.answer_file_dialog(UnicodeString((m_files.path() / "missing" / "x.xml").u16string()));
        m_user.answer_message_box(IDOK);
    });
    EXPECT_EQ(last_question(), text("error.save"));
}

TEST_F(ParameterEditorTest, SaveThatCannotBeWrittenWholeKeepsTheOldFile)
{
    const std::filesystem::path old = m_files.write("kept.xml", "<old/>");
    {
        // Sixteen bytes are less than the opening and closing tags of the list need, so writing
        // breaks off part way. The limit is held by this block alone, and the checks below run
        // without it.
        test_support::FileSizeLimit limit(16);
        run(nullptr, [](Tfrm_params& editor) { editor.btn_saveClick(nullptr); }, [&] {
            // The answers follow the order of the prompts: the file name, the question about
            // replacing the file, then the box that tells of the failure.
            m_user.answer_file_dialog(UnicodeString(old.u16string()));
            m_user.answer_message_box(IDYES);  // replace the file that is there
            m_user.answer_message_box(IDOK);
        });
    }
    EXPECT_EQ(last_question(), text("error.save"));
    std::ifstream in(old, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<old/>");
    // The folder held only kept.xml before, so a count of one means that the failed save left
    // nothing beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_files.path()), {}), 1) << "no scratch file left";
}

TEST_F(ParameterEditorTest, IconChooserCountsOnlyAPickOfThisRun)
{
    run(parameter(0), [&](Tfrm_params& editor) {
        // The pick ends the chooser's modal run from inside the editor's.
        m_user.answer_modal(mrCancel, [this](TCustomForm& chooser) {
            // This runs inside the chooser's modal run, which is itself inside the editor's. It
            // was queued before the button is clicked, because the click returns only after the
            // chooser has closed.
            EXPECT_EQ(chooser.Caption().str(), text("frm_select_image"));
            // A sizeable tool window.
            EXPECT_NE(GetWindowLongW(chooser.Handle(), GWL_STYLE) & static_cast<LONG>(WS_THICKFRAME), 0);
            EXPECT_NE(GetWindowLongW(chooser.Handle(), GWL_EXSTYLE) & static_cast<LONG>(WS_EX_TOOLWINDOW), 0);
            EXPECT_EQ(chooser.ClientWidth(), 675);
            EXPECT_EQ(chooser.ClientHeight(), 472);
            TListView* list = static_cast<Tfrm_select_image&>(chooser).lv_images;
            EXPECT_EQ(list->Items()->Count(), 61);
            EXPECT_EQ(list->Selected(), nullptr) << "nothing preselected";
            // Setting the index is already the pick: the chooser's result becomes mrOk at once,
            // without a further button, and index 7 is the icon number that the parameter gets.
            list->SetItemIndex(7);
            EXPECT_EQ(chooser.ModalResult(), mrOk);
            EXPECT_TRUE(test_support::window_as_drawn(chooser, "parameter_ui", "parameter_icons"));
        });
        editor.btn_imageClick(nullptr);
        EXPECT_EQ(parameter(0)->iconNr, 7);
        EXPECT_EQ(editor.btn_image->ImageIndex(), 7);
        EXPECT_TRUE(editor.listChanged) << "the ribbon shows the new icon";
        EXPECT_TRUE(reported());
    });
    run(parameter(1), [&](Tfrm_params& editor) {
        // Closed without a pick: the icon picked for A last time does not come over.
        m_user.answer_modal(mrCancel);
        // The chooser was last used to pick 7. B must keep its 26, so a result counts only if it
        // was picked in this run.
        editor.btn_imageClick(nullptr);
        EXPECT_EQ(parameter(1)->iconNr, 26);
        EXPECT_FALSE(editor.listChanged);
        EXPECT_FALSE(reported());
    });
    const std::vector<talmera::HostCall> images = m_viewer.calls().calls_named("set_button_image");
    // The recorded calls include the images of other buttons and of earlier rebuilds, so it is
    // enough that one of them names the picture of icon 7.
    EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const talmera::HostCall& call) {
        return call.args.back().find("images/7.png") != std::string::npos;
    })) << "the rebuilt drop-down shows the icon";
}

// The icon chooser is the program's one, made by the editor and freed with it: the global that
// names it is put back to null then, so nothing reaches a freed chooser.
TEST_F(ParameterEditorTest, TheIconChooserLeavesItsGlobalEmptyWhenFreedWithTheEditor)
{
    // One run of the editor is enough for both windows to exist, although the chooser is not
    // opened in it.
    run(nullptr, [](Tfrm_params&) {});
    ASSERT_NE(frm_select_image, nullptr);
    ASSERT_NE(frm_params, nullptr);
    // Both globals are read again afterwards. They must be null by then, as the forms they named
    // are gone.
    unload_plugin();
    EXPECT_EQ(frm_params, nullptr);
    EXPECT_EQ(frm_select_image, nullptr);
}

TEST_F(ParameterEditorTest, FreedParametersTakeTheirWindowsAlong)
{
    // Removing and loading both free parameters whose values windows are open.
    for (const char* how : {"remove", "load"}) {
        SCOPED_TRACE(how);
        // Each pass starts from a list holding only A, because the pass before has removed or
        // replaced its parameter.
        controller().parameterList.clear();
        controller().parameterList.addParameter(u"A", -1);
        controller().updateGroupButtons();
        // After the action this pointer no longer leads to a living parameter. From then on it
        // serves only as a key to look up and must not be followed.
        Parameter* freed = parameter(0);
        controller().on_button_click(static_cast<int>(controller().parameterGuis[freed].valuesButtonId));
        ASSERT_NE(controller().parameterGuis[freed].valuesWindow, nullptr);
        const UnicodeString one = file("one.xml", "<ParasmeterList><Parameter><name>B</name></Parameter></ParasmeterList>");
        run(
            freed,
            [&](Tfrm_params& editor) {
                // Counted inside the run, so the editor's own share is the same before and after,
                // and the difference of one is the closed values window.
                const std::size_t windows = controller().windows.size();
                if (std::string(how) == "remove")
                    editor.buttonRemoveClick(nullptr);
                else
                    editor.btn_loadClick(nullptr);
                // Looked up with count(), since the index operator would itself add an entry for
                // the freed parameter.
                EXPECT_EQ(controller().parameterGuis.count(freed), 0u);
                EXPECT_EQ(controller().windows.size(), windows - 1);
            },
            [&] {
                if (std::string(how) == "load")
                    m_user.answer_file_dialog(one);
            });
    }
}

TEST_F(ParameterEditorTest, EditorPicture)
{
    // Filled in before the run, so that the picture shows the side panel with its fields in use.
    parameter(0)->description = u"Assemblies by phase";
    parameter(0)->fromProperty = true;
    parameter(0)->propertySet = u"Assembly";
    parameter(0)->propertyName = u"Phase";
    run(parameter(0), [](Tfrm_params& editor) {
        EXPECT_EQ(editor.images->Count(), 11);
        EXPECT_EQ(editor.button_images->Count(), 61);
        EXPECT_TRUE(test_support::window_as_drawn(editor, "parameter_ui", "parameters"));
    });
}

}

namespace {

using test_support::Ending;

// An edit of the first parameter's name ("A" of A, B, C) typed key by key, and how it ends:
// whether the new name is kept, and the current row afterwards. The grid answers every key with
// the cell itself, so no key moves on; a click on the next row makes it current; the tool buttons
// and closing the window focus the grid first, and the move-down button then moves the renamed
// parameter and the current row down by one.
struct NameEditEnding {
    const char* name;
    Ending ending;
    bool kept;
    int row;
};

const NameEditEnding kNameEditEndings[] = {
    {"Enter", Ending::Enter, true, 1},
    {"Escape", Ending::Escape, false, 1},
    {"Tab", Ending::Tab, true, 1},
    {"ClickOnCell", Ending::ClickOnCell, true, 2},
    {"ToolButton", Ending::ToolButton, true, 2},
    {"CloseWindow", Ending::CloseWindow, true, 1},
};

// Takes over the list, run() and the helpers from the editor's fixture and adds one way of ending
// an edit as the parameter.
class ParameterEditorEditEndingTest : public ParameterEditorTest, public testing::WithParamInterface<NameEditEnding> {};

}

TEST_P(ParameterEditorEditEndingTest, KeepsTheNameAndMovesTheCurrentRowAsTheEndingSays)
{
    const NameEditEnding& how = GetParam();
    Names shown;
    int row = 0;
    int col = 0;
    // Starts as true, so the check at the end can pass only if the state was really read from the
    // grid.
    bool editing = true;
    run(nullptr, [&](Tfrm_params& editor) {
        type_into_name_cell(editor, 1, u"Z");
        // The ending takes what it needs from these: the name cell of row 2 for the click, the
        // move-down button as the tool button, and the editor as the window to close.
        test_support::end_cell_edit(how.ending, *editor.grid, 1, 2, *editor.buttonMoveDown, editor);
        // Read while the editor is still open, so that for the other endings it is the ending
        // itself, and not the closing of the window, that is seen to finish the edit.
        shown = names();
        row = editor.grid->Row();
        col = editor.grid->Col();
        editing = editor.grid->getActiveEditor() != nullptr;
    });
    // When the window is closed, the values taken inside the run are too early, so names and edit
    // state are read again here. The editor object outlives its run and is reached through its
    // global.
    if (how.ending == Ending::CloseWindow) {
        // A modal window's close handler runs as its run ends.
        shown = names();
        editing = frm_params->grid->getActiveEditor() != nullptr;
    }

    // The tool button does two things in turn: the edit is kept, giving Z, B, C, and then Z moves
    // down by one, giving B, Z, C. The other endings that keep the name leave the order alone.
    const Names renamed = how.ending == Ending::ToolButton ? Names{u"B", u"Z", u"C"} : Names{u"Z", u"B", u"C"};
    EXPECT_EQ(shown, how.kept ? renamed : (Names{u"A", u"B", u"C"}));
    EXPECT_EQ(row, how.row);
    EXPECT_EQ(col, 1);
    EXPECT_FALSE(editing) << "the edit is over";
    // A kept name must be reported as a change. After Escape nothing may be reported, as nothing
    // was changed.
    EXPECT_EQ(reported(), how.kept);
}

// The name of each entry becomes part of the test's name, so the names must differ from each other
// and consist of letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Cells, ParameterEditorEditEndingTest, testing::ValuesIn(kNameEditEndings),
                         [](const testing::TestParamInfo<NameEditEnding>& info) { return std::string(info.param.name); });
