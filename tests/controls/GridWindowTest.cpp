// The grid-model dialog base and the shared grid window over a recording fake model: layout,
// cells, selection by mouse and keys, sorting, editors and their values, colours and dates.

#include "tests/controls/GridModelFake.h"
#include "tests/controls/plugin_base/VclPluginFixture.h"

#include "controls/KV_Panel.h"
#include "controls/KV_combo.h"
#include "controls/KV_custom_button.h"
#include "controls/KV_date_picker.h"
#include "controls/KV_line_edit.h"
#include "controls/KV_number_edit.h"
#include "controls/Tfrm_grid.h"
#include "controls/VectorGridDialog.h"
#include "platform/dx/TcxImageList.h"
#include "platform/testing/ReferencePicture.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/WindowImage.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/WindowPainting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using test_support::GridModelFake;
using vcl_kv::Tfrm_grid;

namespace {

// A dialog with three fields and no items. The grid operations are overridden with inert answers
// so that the class can be built, while the questions about fields are left to the base class,
// which is what the tests look at.
class GridDialog : public vcl_kv::VectorGridDialog {
public:
    explicit GridDialog(vcl_kv::PluginBase* base) : VectorGridDialog(base, nullptr)
    {
        // The fields go in out of order on purpose, with ids 3, 0 and 1. The sort below puts them
        // at positions 0, 1 and 2 as Number, Date and Mass.
        fields.push_back(Field(3, u"Mass", u"00000", vcl_kv::ftUInt, false, true));
        fields.push_back(Field(0, u"Number", u"88888888", vcl_kv::ftString, true, true));
        fields.push_back(Field(1, u"Date", u"", vcl_kv::ftDate, false, false));
        std::sort(fields.begin(), fields.end());
    }
    void Sort(std::uint64_t, bool) override {}
    std::uint64_t GetItemCount() override { return 0; }
    void Select(std::uint64_t, bool) override {}
    bool IsSelected(std::uint64_t) override { return false; }
    bool CanDeleteItem(std::uint64_t) override { return false; }
    void DeleteItem(std::uint64_t) override {}
    void InsertItem(std::uint64_t) override {}
    bool CanMoveItemUp(std::uint64_t) override { return false; }
    bool MoveItemUp(std::uint64_t) override { return false; }
    bool CanMoveItemDown(std::uint64_t) override { return false; }
    bool MoveItemDown(std::uint64_t) override { return false; }
    void PrintValue(std::uint64_t, std::uint64_t, vcl_kv::PrintData&) override {}
    bool CanEditValue(std::uint64_t, std::uint64_t) override { return false; }
    void SetValueString(std::uint64_t, std::uint64_t, UnicodeString) override {}
    void SetValueUInt(std::uint64_t, std::uint64_t, std::uint32_t) override {}
    std::uint32_t GetValueUInt(std::uint64_t, std::uint64_t) override { return 0; }
    void SetValueComboIndex(std::uint64_t, std::uint64_t, int) override {}
    int GetValueComboIndex(std::uint64_t, std::uint64_t) override { return 0; }
    bool HasValueComboItems(std::uint64_t, std::uint64_t) override { return false; }
    void GetValueComboItems(std::uint64_t, std::uint64_t, TStrings*) override {}
    void OnGridUpdate(bool, std::uint64_t, bool) override {}
    void OnGridDoubleClick() override {}
};

using VectorGridDialogTest = test_support::VclPluginFixture;

// Columns of the fake: text, number, combo, date, check, colour.
enum : int { kText, kNumber, kCombo, kDate, kCheck, kColour };

// Holds the model, a borderless host form and the window under test. A test prepares m_model,
// calls open() and then drives the grid through the helpers, which handle pending messages before
// they return wherever they send input.
class GridWindowTest : public test_support::VclPluginFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as open() builds the window on its m_plugin.
        VclPluginFixture::SetUp();
        m_model.fields = {{u"Name", vcl_kv::ftString},  {u"Mass", vcl_kv::ftUInt},    {u"Kind", vcl_kv::ftCombo},
                          {u"Date", vcl_kv::ftDate},     {u"Done", vcl_kv::ftCheck},   {u"Colour", vcl_kv::ftColor}};
        m_host.SetBorderStyle(bsNone);
        m_host.SetBounds(0, 0, 720, 200);
    }

    void TearDown() override
    {
        // The window was built on the fixture's plugin and holds a pointer to the model, so it
        // goes before the base fixture is torn down.
        m_window.reset();
        VclPluginFixture::TearDown();
    }

    // The window over `items` items, shown in the host form with the grid focused.
    Tfrm_grid& open(std::size_t items)
    {
        // The items come before the window, and fields added by a test must come before this call,
        // because the slots of an item are sized here.
        m_model.add_items(items);
        m_window = std::make_unique<Tfrm_grid>(m_plugin.get(), &m_model);
        m_window->SetParent(&m_host);
        m_window->Show();
        m_host.Show();
        m_window->UpdateGrid();
        m_window->grid->SetFocus();
        process_messages();
        // Building and showing the window may already have reported updates. They are dropped so
        // that a test counts only what it causes itself; `calls` and `printed` are left as they
        // are.
        m_model.reports.clear();
        return *m_window;
    }

    KV_tree_grid& grid() { return *m_window->grid; }

    // Makes the grid work out one cell and returns a copy, so two results can be held side by
    // side. With forEditor set, the question is the one asked for an editor, which on a colour
    // cell leads to the colour dialog.
    GridCellData cell(int col, int row, bool forEditor = false)
    {
        grid().getCellData(col, row, grid().CellRect(col, row), nullptr, forEditor);
        return grid().cell();
    }

    // Clicks the middle of the cell: one that spans 24 to 104 across is hit at 64. A modifier of 0
    // means no key; any other key is held down for the length of the click.
    void click(int col, int row, TMouseButton button = mbLeft, WORD modifier = 0)
    {
        const TRect r = grid().CellRect(col, row);
        if (modifier != 0)
            user_input::key_down(modifier);
        user_input::click(grid(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, button);
        if (modifier != 0)
            user_input::key_up(modifier);
        process_messages();
    }

    void press(WORD key)
    {
        user_input::key(key);
        process_messages();
    }

    void type(const UnicodeString& text)
    {
        user_input::type(text);
        process_messages();
    }

    // Moves the current cell through the grid's properties, without a mouse or key event.
    void go_to(int col, int row)
    {
        grid().SetCol(col);
        grid().SetRow(row);
        process_messages();
    }

    // Declared before the window and therefore destroyed after it, as is the host form. The
    // window's pointer to the model stays valid for as long as the window lives.
    GridModelFake m_model;
    TForm m_host{nullptr, 0};
    std::unique_ptr<Tfrm_grid> m_window;
};

}

TEST_F(VectorGridDialogTest, FieldsAreServedInIdOrderAndOutOfRangeAnswersAreEmpty)
{
    std::unique_ptr<GridDialog> dialog(make_object<GridDialog>(m_plugin.get()));
    vcl_kv::VectorGrid& grid = *dialog;
    ASSERT_EQ(grid.GetFieldCount(), 3u);
    // The ids 0, 1 and 3 are now answered at positions 0, 1 and 2.
    EXPECT_EQ(grid.GetFieldName(0), UnicodeString(u"Number"));
    EXPECT_EQ(grid.GetFieldName(1), UnicodeString(u"Date"));
    EXPECT_EQ(grid.GetFieldName(2), UnicodeString(u"Mass"));
    EXPECT_EQ(grid.GetFieldMask(0), UnicodeString(u"88888888"));
    EXPECT_EQ(grid.GetFieldType(2), vcl_kv::ftUInt);
    EXPECT_TRUE(grid.AlignField(0));
    EXPECT_FALSE(grid.CanSort(1));

    // 3 is the first position past the end and also the id of Mass. An empty answer there shows
    // that fields are found by position and not by id.
    for (unsigned field : {3u, 7u}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(grid.GetFieldName(field), UnicodeString());
        EXPECT_EQ(grid.GetFieldMask(field), UnicodeString());
        EXPECT_EQ(grid.GetFieldType(field), vcl_kv::FieldType{});
        EXPECT_FALSE(grid.AlignField(field));
        EXPECT_FALSE(grid.CanSort(field));
    }
}

TEST_F(VectorGridDialogTest, ReleasingAsOftenAsObtainedLeavesTheWindow)
{
    std::unique_ptr<GridDialog> dialog(make_object<GridDialog>(m_plugin.get()));
    void* object = nullptr;
    // QueryInterface counts as one reference and the AddRef below as a second. The two Release
    // calls balance them, and the dialog itself still belongs to the unique_ptr.
    ASSERT_EQ(dialog->QueryInterface(vcl_kv::IID_VectorGrid, &object), 0);
    auto* grid = static_cast<vcl_kv::VectorGrid*>(object);
    grid->AddRef();
    grid->Release();
    grid->Release();
    // Still the same live window: the sanitizer would report a use after free.
    EXPECT_EQ(grid->GetFieldCount(), 3u);
    // `object` still points at the grid from the first query, so the null checked next must have
    // been written by this refused one.
    EXPECT_EQ(dialog->QueryInterface(GUID{}, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

TEST_F(GridWindowTest, NullModelIsRefused)
{
    try {
        Tfrm_grid window(m_plugin.get(), nullptr);
        // Reached only if the constructor does not throw; FAIL then ends the test.
        FAIL() << "a window was built";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), UnicodeString(u"null"));
    }
}

TEST_F(GridWindowTest, EmptyModelShowsOneEmptyRowAndAHeaderCheckThatStaysOff)
{
    open(0);
    // The header and one empty row: the grid keeps a row below the header even without items.
    EXPECT_EQ(grid().RowCount(), 2);
    EXPECT_EQ(m_window->CurrentItem(), 0);
    // The window has to answer this cell by itself. Asking the fake to print item 0 would throw,
    // since it has no items.
    EXPECT_EQ(cell(1, 1).text, UnicodeString());
    // With nothing to mark, the click leaves the state at 0, yet the model still gets exactly one
    // report.
    click(0, 0);
    EXPECT_EQ(m_window->selectAllState(), 0);
    ASSERT_EQ(m_model.reports.size(), 1u);
    EXPECT_FALSE(m_model.reports[0].anySelected);
}

TEST_F(GridWindowTest, OnlyTenFieldsGetColumns)
{
    for (int i = 0; i < 6; ++i)
        m_model.fields.push_back({u"More", vcl_kv::ftString});
    // The model now has 12 fields. Ten of them get a column, and with the check column in front
    // that makes 11.
    open(1);
    EXPECT_EQ(grid().ColCount(), 11);
    for (int id = 1; id <= 10; ++id) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(grid().getColHidden(id));
        EXPECT_EQ(cell(id, 0).text, m_model.fields[static_cast<std::size_t>(id - 1)].name);
    }
    EXPECT_FALSE(grid().getColHidden(0));
}

TEST_F(GridWindowTest, CellsShowEachFieldTypeAndTheModelsLook)
{
    open(2);
    m_model.slot_text(1, kText) = u"Truck";
    m_model.slot_text(1, kNumber) = u"42";
    // The combo cell is printed from the number slot, so 1 becomes "low". Mass above is printed
    // from its text slot, which is why 42 is set there as text.
    m_model.slot_number(1, kCombo) = 1;
    m_model.slot_text(1, kDate) = u"15.03.2023";
    m_model.slot_number(1, kCheck) = 1;
    m_model.items[1].selected = true;
    // Item 1 lies in row 2, below the header and item 0.
    const int row = 2;

    EXPECT_EQ(cell(kText + 1, row).text, UnicodeString(u"Truck"));
    GridCellData number = cell(kNumber + 1, row);
    EXPECT_EQ(number.text, UnicodeString(u"42"));
    EXPECT_TRUE(number.IsTextFlag(DT_RIGHT));
    EXPECT_EQ(cell(kCombo + 1, row).text, UnicodeString(u"low"));
    EXPECT_TRUE(cell(kDate + 1, row).IsTextFlag(DT_CENTER));
    // Taken after the printed cells and before the check and colour cells, so a PrintValue call
    // for either of those would show as a difference.
    const int printed = m_model.printed;
    GridCellData check = cell(kCheck + 1, row);
    EXPECT_TRUE(check.IsStateFlag(GCS_CHECKBOX));
    EXPECT_EQ(check.checkState, gcsChecked);
    GridCellData colour = cell(kColour + 1, row);
    EXPECT_EQ(colour.text, UnicodeString(u"..."));
    EXPECT_EQ(m_model.printed, printed) << "check and colour cells are not printed";

    // Column 0 shows the item's selection mark, not one of its fields.
    GridCellData mark = cell(0, row);
    EXPECT_TRUE(mark.IsStateFlag(GCS_CHECKBOX));
    EXPECT_EQ(mark.checkState, gcsChecked);
    EXPECT_TRUE(cell(kText + 1, row).IsStateFlag(GCS_HIGHLIGHTED));
    EXPECT_FALSE(cell(kText + 1, 1).IsStateFlag(GCS_HIGHLIGHTED));
    EXPECT_TRUE(cell(kText + 1, 1).IsStateFlag(GCS_SELECTED)) << "the current row";

    // The model's look: each style to its own flag, and both colours.
    m_model.items[0].look.italic = true;
    // cell() asks again each time, so changes to the look are seen without an UpdateGrid.
    m_model.items[0].look.textColor = clRed;
    m_model.items[1].look.bold = true;
    m_model.items[1].look.backColor = TColor(0x00C0FF);
    GridCellData italic = cell(kText + 1, 1);
    EXPECT_TRUE(italic.IsStateFlag(GCS_ITALIC));
    EXPECT_FALSE(italic.IsStateFlag(GCS_BOLD));
    EXPECT_EQ(italic.textColor, clRed);
    GridCellData bold = cell(kNumber + 1, row);
    EXPECT_TRUE(bold.IsStateFlag(GCS_BOLD));
    EXPECT_FALSE(bold.IsStateFlag(GCS_ITALIC));
    EXPECT_EQ(bold.backColor, TColor(0x00C0FF));
    // Item 1 was given only a background. A text colour the model leaves alone has to arrive as
    // not set, not as some colour.
    EXPECT_EQ(bold.textColor, TColor(COLOR_NOT_SET));
}

TEST_F(GridWindowTest, MouseSelectsWithShiftCtrlAndAlone)
{
    open(3);
    // The current row is 1 after opening, so a Shift click on row 3 marks rows 1 to 3, which is
    // every item and gives state 1.
    click(1, 3, mbLeft, VK_SHIFT);
    EXPECT_EQ(m_model.selection(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(m_window->selectAllState(), 1);
    // Ctrl turns only the clicked item over. Two of three marks are left, which is state 2, the
    // partly filled box.
    click(1, 2, mbLeft, VK_CONTROL);
    EXPECT_EQ(m_model.selection(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(m_window->selectAllState(), 2);
    // Every row's mark may have changed: the whole grid is repainted.
    const int invalidated = grid().InvalidationCount();
    // Without a modifier the clicked item becomes the only one marked: item 1 is set again, and
    // items 0 and 2 lose their marks.
    click(1, 2);
    EXPECT_EQ(m_model.selection(), (std::vector<bool>{false, true, false}));
    EXPECT_GT(grid().InvalidationCount(), invalidated);
    ASSERT_FALSE(m_model.reports.empty());
    EXPECT_TRUE(m_model.reports.back().byUser);
}

TEST_F(GridWindowTest, CurrentRowFollowsTheMovedSelectionToItsFirstOrLastItem)
{
    open(5);
    m_model.items[1].selected = true;
    m_model.items[3].selected = true;
    // Starts at item 4, outside the marked items 1 and 3, so either answer needs a real move.
    go_to(1, 5);
    m_window->FollowMovedSelection(true);
    EXPECT_EQ(m_window->CurrentItem(), 1);
    m_window->FollowMovedSelection(false);
    EXPECT_EQ(m_window->CurrentItem(), 3);
    // The last item is a place of its own: a selection that ends there is followed to it.
    m_model.items[4].selected = true;
    // Back to item 0, so that arriving at item 4 cannot be left over from an earlier step.
    go_to(1, 1);
    m_window->FollowMovedSelection(false);
    EXPECT_EQ(m_window->CurrentItem(), 4);

    for (auto& item : m_model.items)
        item.selected = false;
    go_to(1, 3);
    m_window->FollowMovedSelection(true);
    EXPECT_EQ(m_window->CurrentItem(), 2) << "without a selection the current row stays";
}

TEST_F(GridWindowTest, HeaderCheckInvertsOnRightClickAndClearsOrFillsOnLeftClick)
{
    open(3);
    m_model.items[0].selected = m_model.items[2].selected = true;
    // The marks were written straight into the model, which the window does not notice. This call
    // counts them again; the header click below depends on the state being right.
    m_window->UpdateSelectedHeader();
    ASSERT_EQ(m_window->selectAllState(), 2);
    // A right click turns each mark over: items 0 and 2 marked becomes item 1 marked. That is
    // still some but not all, so the state stays 2.
    click(0, 0, mbRight);
    EXPECT_EQ(m_model.selection(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m_window->selectAllState(), 2);
    EXPECT_EQ(cell(0, 0).checkState, gcsGrayed);
    // A left click clears as long as anything is marked, and fills only when nothing is. From
    // state 2 the first click therefore leads to 0 and the next one to 1.
    click(0, 0);
    EXPECT_EQ(m_model.selection(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(m_window->selectAllState(), 0);
    click(0, 0);
    EXPECT_EQ(m_model.selection(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(m_window->selectAllState(), 1);
    // Below the header, a click in the check column turns over that one item and leaves the others
    // marked, with no Ctrl key needed.
    click(0, 2);
    EXPECT_EQ(m_model.selection(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(m_window->selectAllState(), 2);
    // The middle button inverts as the right one does; inverting all or none swaps the two.
    click(0, 0, mbMiddle);
    EXPECT_EQ(m_model.selection(), (std::vector<bool>{false, true, false}));
    // Item 1 is the only one marked here, so this leaves none and sets up the inversion from
    // nothing to all.
    click(0, 2);
    ASSERT_EQ(m_window->selectAllState(), 0);
    click(0, 0, mbRight);
    EXPECT_EQ(m_model.selection(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(m_window->selectAllState(), 1);
    EXPECT_EQ(cell(0, 0).checkState, gcsChecked);
    click(0, 0, mbRight);
    EXPECT_EQ(m_window->selectAllState(), 0);
}

TEST_F(GridWindowTest, CheckCellTogglesTheStoredValue)
{
    open(1);
    // The value goes from 0 to 1 and back to 0 on a single click each time, without an editor.
    click(kCheck + 1, 1);
    EXPECT_EQ(m_model.number(0, kCheck), 1u);
    click(kCheck + 1, 1);
    EXPECT_EQ(m_model.number(0, kCheck), 0u);
}

TEST_F(GridWindowTest, HeaderClicksSortUpThenDownAndOneItemOnlyClearsTheSort)
{
    open(2);
    // The first click on a column sorts upwards and the second turns the direction round. The fake
    // only logs the calls, so the rows do not move.
    click(kText + 1, 0);
    click(kText + 1, 0);
    EXPECT_EQ(m_model.calls, (std::vector<std::string>{"Sort(0,up)", "Sort(0,down)"}));
    EXPECT_EQ(grid().SortColNumber(), kText + 1);
    m_model.calls.clear();
    // Changed after the window was opened, so the test passes only if the window does not rely on
    // an answer it got earlier.
    m_model.fields[kNumber].sortable = false;
    click(kNumber + 1, 0);
    EXPECT_TRUE(m_model.calls.empty());

    // The grid is not told that an item went. The click itself has to find out that one item is
    // left, which needs no sort and drops the arrow as well: column -1.
    m_model.items.pop_back();
    click(kText + 1, 0);
    EXPECT_TRUE(m_model.calls.empty());
    EXPECT_EQ(grid().SortColNumber(), -1);
}

TEST_F(GridWindowTest, EditorsFollowTheFieldType)
{
    open(1);
    struct Case {
        int field;
        bool suggestions;
        TWinControl* expected;
    };
    // A text field appears twice because its editor also depends on the model: with suggestions it
    // gets the combo box instead of the plain edit. Check and colour fields have no editor
    // control.
    const Case cases[] = {
        {kText, false, m_window->edt_string}, {kText, true, m_window->edt_combo}, {kNumber, false, m_window->edt_int},
        {kCombo, false, m_window->edt_combo}, {kDate, false, m_window->edt_date}, {kCheck, false, nullptr},
        {kColour, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        m_model.suggestions = c.suggestions;
        // Starts as a control that is none of the expected ones. A handler that left the variable
        // untouched would fail even where nullptr is expected.
        TWinControl* editor = m_window.get();
        m_window->gridGetEditor(nullptr, c.field + 1, 1, editor);
        EXPECT_EQ(editor, c.expected);
    }
    TWinControl* editor = m_window.get();
    m_window->gridGetEditor(nullptr, kText + 1, 2, editor);
    EXPECT_EQ(editor, nullptr) << "no item on that row";
    // The column after the last field asks the model nothing.
    editor = m_window.get();
    // Column 7 would be field 6, one past the last. Asking the fake for its type would throw, so
    // the window must refuse the column first.
    m_window->gridGetEditor(nullptr, kColour + 2, 1, editor);
    EXPECT_EQ(editor, nullptr) << "no field for that column";
}

TEST_F(GridWindowTest, TypedValuesReachTheModel)
{
    open(1);
    go_to(kText + 1, 1);
    type(u"Trailer");
    press(VK_RETURN);
    EXPECT_EQ(m_model.text(0, kText), UnicodeString(u"Trailer"));
    go_to(kNumber + 1, 1);
    // The largest value 32 bits can hold, 2^32 - 1, must pass unchanged.
    type(u"4294967295");
    press(VK_RETURN);
    EXPECT_EQ(m_model.number(0, kNumber), 4294967295u);
}

TEST_F(GridWindowTest, NumberAboveThirtyTwoBitsIsRefusedAndTheEditorStaysOpen)
{
    open(1);
    go_to(kNumber + 1, 1);
    // Given before the typing, because the refusal opens its message box while Return is being
    // handled.
    m_user.answer_modal(mrOk);
    // One more than 32 bits can hold. Cut down to 32 bits it would be 0.
    type(u"4294967296");
    press(VK_RETURN);
    EXPECT_EQ(m_model.number(0, kNumber), 0u);
    // The number slot was 0 from the start, so a cut-down value would not show there. Only the
    // empty log proves that nothing was stored.
    EXPECT_TRUE(m_model.calls.empty());
    EXPECT_TRUE(m_window->edt_int->Visible());
    ASSERT_EQ(m_user.questions().size(), 1u);
}

TEST_F(GridWindowTest, ComboEditorListsTheChoicesAndStoresTheEntry)
{
    open(1);
    m_model.slot_number(0, kCombo) = 2;
    go_to(kCombo + 1, 1);
    // Asking for the cell on behalf of an editor gets the combo box ready: for a combo field it
    // allows only entries from the list.
    grid().getCellData(kCombo + 1, 1, grid().CellRect(kCombo + 1, 1), nullptr, true);
    EXPECT_EQ(m_window->edt_combo->Style(), csDropDownList);
    // The handler is called directly, without relying on a change of focus. It fills the list from
    // the model, picks the stored entry 2 and opens the list.
    m_window->edt_comboEnter(nullptr);
    EXPECT_EQ(m_window->edt_combo->Items()->Count(), 3);
    EXPECT_EQ(m_window->edt_combo->ItemIndex(), 2);
    EXPECT_TRUE(m_window->edt_combo->DroppedDown());
    m_window->edt_combo->SetDroppedDown(false);
    process_messages();
    // Differs from the stored 2, so the 0 found in the model must come from the exit handler.
    m_window->edt_combo->SetItemIndex(0);
    m_window->edt_comboExit(nullptr);
    EXPECT_EQ(m_model.number(0, kCombo), 0u);
}

TEST_F(GridWindowTest, DateEditorOpensAtTheStoredDayAndStoresWholeDays)
{
    open(1);
    // Dates are stored as whole days in the count TDateTime uses, where day 45000 is 15 March
    // 2023.
    m_model.slot_number(0, kDate) = 45000;
    go_to(kDate + 1, 1);
    m_window->edt_dateEnter(nullptr);
    EXPECT_EQ(static_cast<double>(m_window->edt_date->Date()), static_cast<double>(TDateTime(2023, 3, 15)));
    EXPECT_TRUE(m_window->edt_date->DroppedDown());
    m_window->edt_date->SetDroppedDown(false);
    process_messages();
    // Three quarters of a day is 18:00. The time is cut off and not rounded: 45001 is stored,
    // where rounding would give 45002.
    m_window->edt_date->SetDate(TDateTime(45001.75));
    m_window->edt_dateExit(nullptr);
    EXPECT_EQ(m_model.number(0, kDate), 45001u);
}

TEST_F(GridWindowTest, ColourDialogStoresTheChoiceWithItsTopByteAndBlackAsZero)
{
    open(1);
    struct Case {
        std::optional<TColor> answer;
        std::uint32_t stored;
    };
    // A chosen colour is stored with 0xFF in its top byte, so 0x0000FF becomes 0xFF0000FF. Black
    // is stored as plain 0, and no answer, a cancelled dialog, leaves the old value.
    const Case cases[] = {{TColor(0x0000FF), 0xFF0000FFu}, {clBlack, 0u}, {std::nullopt, 0x12345678u}};
    for (const Case& c : cases) {
        // Set anew for each case. The cancelled one can only show that the value was left alone if
        // the value is known beforehand.
        m_model.slot_number(0, kColour) = 0x12345678u;
        m_user.answer_color(c.answer);
        // The request only posts a message to the window; the dialog opens, and takes the answer
        // given above, while the messages are processed.
        cell(kColour + 1, 1, true);
        process_messages();
        EXPECT_EQ(m_model.number(0, kColour), c.stored);
    }
}

// The colour the cell shows, confirmed again, is no change: the model is not told of one.
TEST_F(GridWindowTest, TheShownColourPickedAgainIsNotStored)
{
    open(1);
    // This is how the colour 0x0000FF is stored, so the answer below equals what the cell shows
    // although the two numbers differ.
    m_model.slot_number(0, kColour) = 0xFF0000FFu;
    m_model.calls.clear();
    m_user.answer_color(TColor(0x0000FF));
    cell(kColour + 1, 1, true);
    process_messages();
    // Without this check the test would also pass if no dialog had opened at all, since then
    // nothing would be stored either.
    EXPECT_EQ(m_user.unused_answers(), 0u) << "the dialog was shown";
    // Looks only at the start of each line, so a store of any value in any field would count.
    EXPECT_EQ(std::count_if(m_model.calls.begin(), m_model.calls.end(),
                            [](const std::string& call) { return call.rfind("SetValueUInt", 0) == 0; }),
              0);
    EXPECT_EQ(m_model.number(0, kColour), 0xFF0000FFu);
}

TEST_F(GridWindowTest, ColourCellThatMayNotBeEditedOpensNoDialog)
{
    open(1);
    // Changed after opening, so the window has to ask the model at the moment of the request.
    m_model.fields[kColour].editable = false;
    cell(kColour + 1, 1, true);
    process_messages();
    // Nor when the request was already on its way.
    PostMessageW(m_window->Handle(), vcl_kv::WM_GRID_COLOR, 1, kColour + 1);
    // The message was posted directly, past the check made when the cell is asked for. Its handler
    // must therefore ask by itself whether the cell may be edited.
    process_messages();
    EXPECT_TRUE(m_user.questions().empty());
}

TEST_F(GridWindowTest, SwatchOnlyForAColourWithItsTopByte)
{
    open(1);
    TBitmap picture;
    picture.SetSize(20, 20);
    // Stores a value, paints the picture white again and lets the window finish the cell on it.
    // The middle pixel is then the swatch, or still white if none was drawn.
    auto swatch_pixel = [&](std::uint32_t value) {
        m_model.slot_number(0, kColour) = value;
        picture.Canvas()->Brush()->SetColor(clWhite);
        picture.Canvas()->FillRect(TRect(0, 0, 20, 20));
        GridCellData data = cell(kColour + 1, 1);
        m_window->gridCellFinish(nullptr, picture.Canvas(), TRect(0, 0, 20, 20), data);
        return picture.Canvas()->Pixels(10, 10);
    };
    // The lower three bytes hold a colour but the top byte is 0, so nothing is drawn.
    EXPECT_EQ(swatch_pixel(0x00FF0000u), clWhite);
    EXPECT_EQ(swatch_pixel(0x01000000u), clBlack) << "the least value with a top byte: black";
    EXPECT_EQ(swatch_pixel(0xFF0000FFu), TColor(0x0000FF));
    // Reads the picture the last call left behind, so it has to follow a value that draws a
    // swatch. Near the left edge lies its grey frame, not the colour.
    EXPECT_EQ(picture.Canvas()->Pixels(2, 10), TColor(0x808080));
}

TEST_F(GridWindowTest, AutoSelectMovesTheSelectionAndReportsItAtOnce)
{
    open(3);
    m_window->AutoSelect = true;
    ASSERT_EQ(m_window->selectAllState(), 0);
    // The current row goes from item 0 to item 1 and takes the selection along. One mark out of
    // three gives state 2.
    press(VK_DOWN);
    EXPECT_EQ(m_model.selection(), (std::vector<bool>{false, true, false}));
    ASSERT_FALSE(m_model.reports.empty());
    EXPECT_TRUE(m_model.reports.back().anySelected);
    EXPECT_EQ(m_model.reports.back().current, 1u);
    EXPECT_TRUE(m_model.reports.back().byUser);
    EXPECT_EQ(m_window->selectAllState(), 2);
}

TEST_F(GridWindowTest, SharedCheckPicturesFollowTheLastUpdatedWindowAndAreLetGo)
{
    open(1);
    GridModelFake other;
    other.fields = m_model.fields;
    auto second = std::make_unique<Tfrm_grid>(m_plugin.get(), &other);
    // The pictures are shared by all grids through one static pointer. An update points it at the
    // updating window's own list, here the second window's.
    second->UpdateGrid();
    EXPECT_EQ(KV_standard_grid::CheckboxImages.list(), second->images);
    EXPECT_EQ(KV_standard_grid::CheckboxImages.list()->Count(), 3);
    second.reset();
    // The list went with the second window, so the pointer has to be cleared or it would dangle.
    // It does not go back to the first window's pictures, although that window is still open.
    EXPECT_EQ(KV_standard_grid::CheckboxImages.list(), nullptr);
}

// The window's three check-box pictures: an empty box, a ticked one and a partly filled one, in
// that order, each drawn on the transparent colour so that only the box shows over a cell.
TEST_F(GridWindowTest, CheckBoxPicturesShowAnEmptyATickedAndAPartlyFilledBox)
{
    open(1);
    TBitmap strip;
    strip.SetSize(48, 16);
    // A ground that none of the pictures uses, so that a transparent pixel shows up as yellow.
    strip.Canvas()->Brush()->SetColor(clYellow);
    strip.Canvas()->FillRect(TRect(0, 0, 48, 16));
    for (int i = 0; i < 3; ++i)
        m_window->images->Draw(strip.Canvas(), 16 * i, 0, i);
    auto dark = [&](int x, int y) { return ColorToRGB(strip.Canvas()->Pixels(x, y)) == RGB(0x30, 0x30, 0x30); };
    // The dark pixels inside a box.
    auto ink = [&](int left) {
        int count = 0;
        for (int y = 3; y < 14; ++y)
            for (int x = left + 3; x < left + 14; ++x)
                count += dark(x, y) ? 1 : 0;
        return count;
    };
    for (int i = 0; i < 3; ++i) {
        // The corner of each picture lies outside its box and must let the ground through, while a
        // point just inside the box is white.
        EXPECT_EQ(strip.Canvas()->Pixels(16 * i, 0), clYellow) << i;
        EXPECT_EQ(strip.Canvas()->Pixels(16 * i + 4, 4), clWhite) << i;
    }
    EXPECT_EQ(ink(0), 0);
    EXPECT_GT(ink(16), 4);
    // A square of 7 by 7 in the middle of the 11 by 11 area covers 5 to 11, so its lower right
    // corner would be dark here.
    EXPECT_FALSE(dark(16 + 11, 11)) << "a tick, not a filled box";
    EXPECT_EQ(ink(32), 7 * 7);
    EXPECT_TRUE(test_support::matches_reference(strip, std::string(BRENSO_TEST_DATA_DIR) + "/controls/pictures/grid_check_boxes.png",
                                                BRENSO_PICTURE_DIR));
}

TEST_F(GridWindowTest, SetCurrentItemClampsAndUnusedOperations)
{
    open(3);
    // Items run from 0 to 2, so 7 ends up at the last one.
    m_window->SetCurrentItem(7);
    EXPECT_EQ(m_window->CurrentItem(), 2);
    m_window->SelectAll(true);
    EXPECT_EQ(m_window->selectAllState(), 1);
    m_model.items[1].selected = false;
    // The mark was removed behind the window's back, so the state is counted again before the
    // inversion.
    m_window->UpdateSelectedHeader();
    m_window->InvertSelection();
    EXPECT_EQ(m_model.selection(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m_window->selectAllState(), 2);
    // Takes a field number and marks the column one further on. Field 9 does not exist and clears
    // the mark. Neither call asks the model to sort, as the empty log below shows.
    m_window->SetSortField(1);
    EXPECT_EQ(grid().SortColNumber(), 2);
    m_window->SetSortField(9);
    EXPECT_EQ(grid().SortColNumber(), -1);
    EXPECT_TRUE(m_model.calls.empty());

    // An update keeps the sort column down to two items and clears it for one.
    m_window->SetSortField(1);
    // Two items are left, which together with the header makes three rows, and the sort column
    // stays. Removing one more leaves nothing to order.
    m_model.items.pop_back();
    m_window->UpdateGrid();
    EXPECT_EQ(grid().RowCount(), 3);
    EXPECT_EQ(grid().SortColNumber(), 2);
    m_model.items.pop_back();
    m_window->UpdateGrid();
    EXPECT_EQ(grid().RowCount(), 2);
    EXPECT_EQ(grid().SortColNumber(), -1);

    // Every update tells the model, as its own change, whether anything is marked and where the row is.
    m_model.items[0].selected = true;
    m_model.reports.clear();
    m_window->UpdateGrid();
    // Exactly one report for each update, even though the row and the sort column may change with
    // it.
    ASSERT_EQ(m_model.reports.size(), 1u);
    EXPECT_TRUE(m_model.reports[0].anySelected);
    EXPECT_EQ(m_model.reports[0].current, 0u);
    EXPECT_FALSE(m_model.reports[0].byUser);
    // The state is counted again on each update: a selection the model cleared shows as none.
    m_model.items[0].selected = false;
    m_window->UpdateGrid();
    EXPECT_EQ(m_window->selectAllState(), 0);
    EXPECT_FALSE(m_model.reports.back().anySelected);
}

namespace {

// The parameter is the theme number passed to the host's appearance; 2 uses the dark colours and
// any other value the light ones.
class GridWindowPictureTest : public GridWindowTest,
                              public testing::WithParamInterface<int> {};

}

TEST_P(GridWindowPictureTest, ThemedGridWindowUnderAToolbar)
{
    // The theme and its colours are set and announced before any control is made, so the controls
    // are created under the final skin.
    const int theme = GetParam();
    m_viewer.appearance().set_theme(theme);
    const std::uint32_t dark[] = {0x3C3C3C, 0x2D2D2D, 0x444444, 0x505050, 0x646464, 0x1E1E1E, 0x303030, 0x555555,
                                  0x5A5A5A, 0x3A3A3A, 0xE0E0E0, 0x4A4A4A, 0x3E3E3E, 0x7A5A3A, 0x6A4A2A, 0x5A3A1A,
                                  0x8A6A4A, 0x7A5A3A, 0x6A4A2A};
    const std::uint32_t light[] = {0xF3F3F3, 0xFFFFFF, 0xF0F0F0, 0xE8E8E8, 0xC8C8C8, 0xA0A0A0, 0xFFFFFF, 0xE0E0E0,
                                   0xD0D0D0, 0xB0B0B0, 0x202020, 0xFFFFFF, 0xF2F2F2, 0xFCE4CC, 0xF8D8B8, 0xF4CCA4,
                                   0xF0C8A0, 0xECBC90, 0xE8B080};
    for (int i = 0; i < 19; ++i)
        m_viewer.appearance().set_gui_color(i, theme == 2 ? dark[i] : light[i]);
    vcl_kv::Window::updateDesign->skinChanged();

    m_host.SetBounds(0, 0, 720, 200);
    // The host form is the owner of the panel and the buttons and frees them with itself, so they
    // are not deleted here.
    auto* toolbar = new KV_Panel(&m_host);
    toolbar->SetParent(&m_host);
    toolbar->SetAlign(alTop);
    toolbar->SetHeight(30);
    toolbar->SetTag(1);
    TPopupMenu menu(nullptr);
    KV_custom_button* buttons[3];
    const char16_t* captions[] = {u"Add", u"Filter", u"Export"};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new KV_custom_button(&m_host);
        buttons[i]->SetParent(toolbar);
        // Buttons of 72 pixels with gaps of 4 start at 4, 80 and 156. The last one ends at 228,
        // and the toolbar is bare beyond that.
        buttons[i]->SetBounds(4 + 76 * i, 3, 72, 24);
        buttons[i]->setShowCaption(true);
        buttons[i]->SetCaption(captions[i]);
    }
    buttons[1]->SetGroupIndex(1);
    buttons[1]->SetAllowAllUp(true);
    buttons[1]->SetDown(true);
    buttons[2]->SetPopupMenu(&menu);
    buttons[2]->SetDropDownWidth(15);

    m_model.items.clear();
    open(4);
    m_window->SetAlign(alClient);
    const char16_t* names[] = {u"Flatbed 13.6", u"Low loader", u"Box trailer", u"Tipper"};
    for (std::size_t i = 0; i < 4; ++i) {
        m_model.slot_text(i, kText) = names[i];
        m_model.slot_text(i, kNumber) = UnicodeString(i == 0 ? u"24000" : i == 1 ? u"18500" : i == 2 ? u"12000" : u"9000");
        // The kinds come out as flat, low, box and flat, and the check below is set for items 1
        // and 3.
        m_model.slot_number(i, kCombo) = static_cast<std::uint32_t>(i % 3);
        m_model.slot_text(i, kDate) = u"15.03.2023";
        m_model.slot_number(i, kCheck) = i % 2;
    }
    // Only items 0 and 2 get a colour with a top byte, so the picture shows cells with a swatch
    // next to cells without one.
    m_model.slot_number(0, kColour) = 0xFF2050E0u;
    m_model.slot_number(2, kColour) = 0xFF30A030u;
    m_model.items[1].selected = m_model.items[2].selected = true;
    m_window->UpdateGrid();
    // Puts the sort arrow into the header. The model only logs the request, so the rows keep their
    // order.
    click(kText + 1, 0);
    vcl_kv::Window::updateDesign->updateForm(&m_host);
    // Leaves the pointer resting on the first button, whose hot face is checked further down.
    user_input::move_to(*buttons[0], {20, 10});
    process_messages();

    const std::string name = "grid_window_theme" + std::to_string(theme) + ".png";
    ASSERT_TRUE(save_window_png(m_host, std::string(BRENSO_PICTURE_DIR) + "/" + name));
    EXPECT_EQ(grid().SortColNumber(), kText + 1);

    TBitmap sorted;
    auto paint = [&](TBitmap& image) {
        image.SetSize(m_host.Width(), m_host.Height());
        m_host.PaintTo(image.Canvas(), 0, 0);
    };
    // Finds a control's pixel in the picture of the host by going through screen coordinates.
    // Subtracting the form's own position is enough because the form has no border: its client
    // area starts at its corner.
    auto at = [&](TBitmap& image, const TControl& control, int x, int y) {
        const TPoint p = control.ClientToScreen(TPoint{x, y});
        return image.Canvas()->Pixels(p.X - m_host.Left(), p.Y - m_host.Top());
    };
    paint(sorted);
    // The toolbar in host colour 1; the skin's faces: hot under the pointer, checked for the
    // button held down, none for the plain one, which shows the toolbar through it.
    const TColor bar = TColor(theme == 2 ? dark[1] : light[1]);
    EXPECT_EQ(at(sorted, *toolbar, 700, 15), bar);
    EXPECT_EQ(at(sorted, *buttons[0], 3, 12), TColor(theme == 2 ? 0x6A6A6A : 0xF7E6CD));
    EXPECT_EQ(at(sorted, *buttons[1], 3, 12), TColor(theme == 2 ? 0x7A6A5A : 0xF1D7B5));
    EXPECT_EQ(at(sorted, *buttons[2], 3, 12), bar);

    // The sort arrow: clearing the sort asks for a repaint, and the header then differs from the
    // sorted one only in a band of the arrow's width.
    ValidateRect(grid().Handle(), nullptr);
    // Nothing is waiting to be repainted after the ValidateRect above, so the invalid area found
    // next is this call's doing.
    m_window->ClearSort();
    bool all = false;
    win::invalid_rects(grid().Handle(), &all);
    EXPECT_TRUE(all);
    TBitmap plain;
    paint(plain);
    const TRect head = grid().CellRect(kText + 1, 0);
    // The range starts out empty. If no pixel differed, last - first + 1 would be minus the width
    // of the cell, say -80, which only the lower bound of 5 at the end would catch.
    int first = head.Right, last = head.Left - 1;
    for (int y = head.Top; y < head.Bottom; ++y)
        for (int x = head.Left; x < head.Right; ++x)
            if (at(sorted, grid(), x, y) != at(plain, grid(), x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    EXPECT_GT(first, head.Left + 10);
    EXPECT_LE(last - first + 1, 8);
    EXPECT_GE(last - first + 1, 5);

    // A move of the current row repaints the whole old row and the whole new one.
    const int right = kColour + 1;
    // Both rectangles are taken from the last field column. Repainting only the cells near the
    // current one would leave them out.
    const TRect oldRow = grid().CellRect(right, grid().Row());
    const TRect newRow = grid().CellRect(right, grid().Row() + 1);
    ValidateRect(grid().Handle(), nullptr);
    const int before = grid().Row();
    press(VK_DOWN);
    ASSERT_EQ(grid().Row(), before + 1);
    EXPECT_TRUE(test_support::repainted(grid().Handle(), oldRow));
    EXPECT_TRUE(test_support::repainted(grid().Handle(), newRow));
}

// Runs the test once with the light colours and once with the dark ones.
INSTANTIATE_TEST_SUITE_P(Themes, GridWindowPictureTest, testing::Values(0, 2));

TEST_F(GridWindowTest, AutoSelectFollowsKeysAndTheWheelButNoOtherMove)
{
    open(4);
    struct Case {
        const char* name;
        bool autoSelect;
        std::function<void()> move;
        std::vector<bool> selection;
        bool byUser;
    };
    // All cases start at item 1. A wheel turn of one notch or a key moves by one row, and the
    // selection goes along only with AutoSelect on and a user's move. Otherwise the mark stays on
    // item 1 and the report is not the user's.
    const Case cases[] = {
        {"wheel down", true, [] { user_input::wheel(-WHEEL_DELTA); }, {false, false, true, false}, true},
        {"wheel up", true, [] { user_input::wheel(WHEEL_DELTA); }, {true, false, false, false}, true},
        {"key down", true, [] { user_input::key(VK_DOWN); }, {false, false, true, false}, true},
        {"wheel without auto select", false, [] { user_input::wheel(-WHEEL_DELTA); }, {false, true, false, false}, false},
        {"moved in code", true, [this] { m_window->SetCurrentItem(2); }, {false, true, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switched off while the start position is set, and switched to the case's value only
        // after the marks and reports are in place, so the preparation cannot be taken for the
        // move being tested.
        m_window->AutoSelect = false;
        m_window->SetCurrentItem(1);
        for (std::size_t i = 0; i < m_model.items.size(); ++i)
            m_model.items[i].selected = i == 1;
        m_window->UpdateSelectedHeader();
        m_model.reports.clear();
        m_window->AutoSelect = c.autoSelect;
        c.move();
        process_messages();
        EXPECT_EQ(m_model.selection(), c.selection);
        // A move is reported even when the selection stays as it was. Only the last report is
        // looked at.
        ASSERT_FALSE(m_model.reports.empty());
        EXPECT_EQ(m_model.reports.back().byUser, c.byUser);
        EXPECT_TRUE(m_model.reports.back().anySelected);
    }
}

TEST_F(GridWindowTest, TheFormAndItsGridAreBuiltAsDesigned)
{
    open(1);
    EXPECT_EQ(m_window->Name(), u"frm_grid");
    EXPECT_EQ(m_window->Caption(), u"frm_grid");
    EXPECT_EQ(m_window->BorderStyle(), bsNone);
    EXPECT_EQ(m_window->Align(), alClient);
    EXPECT_EQ(m_window->Font()->Name(), u"Tahoma");
    // A negative height means the height of the characters without the spacing above them. 11
    // pixels is 8 points at 96 dots per inch: 8 * 96 / 72 = 10.67.
    EXPECT_EQ(m_window->Font()->Height(), -11);
    EXPECT_EQ(grid().Name(), u"grid");
    EXPECT_EQ(grid().Align(), alClient);
    EXPECT_FALSE(grid().ShowBorder());
    EXPECT_FALSE(grid().DefaultDrawing());
    EXPECT_FALSE(grid().UseChecks());
    EXPECT_TRUE(grid().DblClickActivateEditor);
    // The check column is narrow; a field column without a field keeps its designed width, hidden.
    EXPECT_EQ(grid().ColWidths(0), 24);
    ASSERT_GE(grid().Columns->Count(), 11);
    const KV_column* last = grid().Columns->getColumn(10);
    // The ids count the field columns from 0, so grid column 10 is "Col_9".
    EXPECT_EQ(last->Id, AnsiString("Col_9"));
    EXPECT_EQ(last->Width, 80);
    EXPECT_TRUE(grid().getColHidden(10));
    // The first four field columns know their default editors, one of each kind.
    const TWinControl* editors[] = {grid().getColEditors(1), grid().getColEditors(2), grid().getColEditors(3),
                                    grid().getColEditors(4), grid().getColEditors(5)};
    EXPECT_EQ(editors[0], m_window->edt_string);
    EXPECT_EQ(editors[1], m_window->edt_int);
    EXPECT_EQ(editors[2], m_window->edt_combo);
    EXPECT_EQ(editors[3], m_window->edt_date);
    // The fifth column has no editor by design. For a cell, the choice is made by the type of its
    // field, so a text field in column 1 can still get the combo box.
    EXPECT_EQ(editors[4], nullptr);
}
