// The plan's selection, its keys and wheel, and the in-place editors of its cells.

#include "schedule/TPlan.h"

#include "common/SystemUtilities.h"
#include "controls/DrawingHelpers.h"
#include "platform/vcl/DateUtils.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TDateTimePicker.h"
#include "platform/vcl/TEdit.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace KV {

// Moves the plan's selection and runs the in-place editors. Keys and wheel notches become a target
// row, column or work, which SelectCell and SelectWork first offer to the application and then
// scroll into view. An editor opens through ShowEditor, which records the starting value, and
// closes through HideEditor, which compares against that value before raising OnEditorExit. Both
// paths share CurrentRow, CurrentColumn and the active editor, so a wheel turn that moves rows
// closes the editor first and stops if its value is refused.
bool TPlan::useWinScrolling = false;

namespace {

// Digits only, laid out at the right.
class TNumberEdit : public TEdit {
public:
    explicit TNumberEdit(TComponent* owner) : TEdit(owner) {}

protected:
    void CreateParams(TCreateParams& params) override
    {
        TEdit::CreateParams(params);
        // The style must be added after the base call, which fills in the parameters, and before
        // the window is created from them.
        params.Style |= ES_NUMBER | ES_RIGHT;
    }
};

// Empty or non-numeric text gives no value instead of an exception, so callers can tell an empty
// cell from a 0.
std::optional<int> read_number(const UnicodeString& text)
{
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

}

int TPlan::clamp_first(const TRange& range, int first)
{
    // The upper limit keeps a full page in view: with an end of 100 and 10 to 30 shown, first may
    // reach 80. When the range is shorter than the page that limit falls below the begin, and the
    // outer max makes the begin win.
    return std::max(std::min(first, range.getEnd() + range.First - range.Last), range.getBegin());
}

// --- Selection ---

bool TPlan::SelectCell(TRow* row, TColumn* column)
{
    // The handler is asked before anything changes, so a refusal leaves selection, scroll position
    // and painting as they were.
    if (OnSelectCell && !OnSelectCell(this, row, column))
        return false;
    Dirty = true;
    // The old row is repainted while CurrentRow still points to it; the extra pixel above takes in
    // the line over the row.
    if (CurrentRow != nullptr) {
        int top = CurrentRow->getTop();
        InvalidateRect(0, top - 1, m_client_w, top + Rows.Height);
    }
    CurrentRow = row;
    CurrentColumn = column;
    if (row == nullptr)
        return true;
    const int index = row->Index;
    // Last is exclusive here: a row at index Last counts as hidden and is scrolled to.
    if (Rows.First <= index && index < Rows.Last) {
        row->Invalidate();
        return true;
    }
    // Scrolls as little as possible. A row above becomes the first; one below becomes the last, so
    // with rows 10 to 20 in view, index 25 gives a first of 16 and a view of 16 to 26.
    int first = index < Rows.First ? index : index + Rows.First - Rows.Last + 1;
    Rows.setFirst(clamp_first(Rows, first));
    m_hint->Hide();
    return true;
}

bool TPlan::SelectWork(TWork* work)
{
    if (OnSelectWork && !OnSelectWork(this, work))
        return false;
    Dirty = true;
    // The work losing the selection needs a repaint only if it is on screen, which has to be
    // tested before SelectedWork is replaced.
    if (SelectedWork != nullptr && SelectedWork->Row->getVisible() && SelectedWork->getVisible())
        InvalidateGantt();
    SelectedWork = work;
    if (work != nullptr) {
        // Stays empty when the work overlaps the days in view, so the time area doesn't jump. A
        // work ending on day 5 before the view gives 4. With days 10 to 30 shown, one beginning on
        // day 40 gives 21, which brings its start just inside the right edge.
        std::optional<int> first;
        if (work->End < Days.First)
            first = work->End - 1;
        else if (work->Begin > Days.Last)
            first = Days.First + work->Begin - Days.Last + 1;
        else if (work->Row->getVisible() && work->getVisible())
            InvalidateGantt();
        if (first) {
            Days.setFirst(clamp_first(Days, *first));
            m_hint->Hide();
        }
    }
    Links.SelectLinks(work);
    SelectedLink = nullptr;
    return true;
}

void TPlan::SelectRow(int index)
{
    if (index >= 0 && index < Rows.Count())
        SelectCell(Rows[index], CurrentColumn);
}

void TPlan::SelectNextRow(int n)
{
    // Without a current row, or already on the last one, the selected work is kept too.
    if (CurrentRow == nullptr || CurrentRow->Index >= Rows.Count() - 1)
        return;
    SelectWork(nullptr);
    // A step past the end lands on the last row: from index 8 of 10 rows, a step of 5 gives 9.
    SelectCell(Rows[std::min(CurrentRow->Index + n, Rows.Count() - 1)], CurrentColumn);
}

bool TPlan::SelectPrevRow(int n)
{
    if (CurrentRow == nullptr || CurrentRow->Index < 1)
        return false;
    SelectWork(nullptr);
    return SelectCell(Rows[std::max(CurrentRow->Index - n, 0)], CurrentColumn);
}

// --- Keys and wheel ---

void TPlan::KeyDown(WORD& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    // A key of 0 was already consumed by the inherited handling.
    if (CurrentRow == nullptr || key == 0)
        return;
    auto clear_work = [this] {
        if (SelectedWork != nullptr)
            SelectWork(nullptr);
    };
    const int index = CurrentRow->Index, last = Rows.Count() - 1;
    switch (key) {
    case VK_PRIOR:
        if (index > 0) {
            clear_work();
            // A page is one row less than the rows in view, so one row of context remains: with 20
            // to 30 shown, index 25 moves to 16, and Page Down from there would move to 34 rather
            // than 35.
            SelectRow(std::max(index + Rows.First - Rows.Last + 1, 0));
        }
        break;
    case VK_NEXT:
        if (index < last) {
            clear_work();
            SelectRow(std::min(index + Rows.Last - Rows.First - 1, last));
        }
        break;
    case VK_END:
        if (index < last) {
            clear_work();
            SelectRow(last);
        }
        break;
    case VK_HOME:
        if (index > 0) {
            clear_work();
            SelectRow(0);
        }
        break;
    case VK_UP:
        if (index > 0) {
            clear_work();
            SelectRow(index - 1);
        }
        break;
    case VK_DOWN:
        SelectNextRow(1);
        break;
    case VK_LEFT: {
        clear_work();
        // No current column means the selection is in the time area, so Left enters the grid at
        // its last shown column. At the first column there is no previous one, and the fallback
        // keeps the selection there.
        TColumn* target = CurrentColumn != nullptr ? CurrentColumn->Prev(false) : m_columns->Last(false);
        if (target == nullptr)
            target = m_columns->First(false);
        SelectCell(CurrentRow, target);
        break;
    }
    case VK_RIGHT: {
        TColumn* next = CurrentColumn != nullptr ? CurrentColumn->Next() : nullptr;
        if (next != nullptr) {
            SelectCell(CurrentRow, next);
            return;
        }
        // Past the last column the selection moves into the time area, marked by a null column,
        // and the row's first work, if it has one, is selected.
        if (!SelectCell(CurrentRow, nullptr))
            break;
        if (!CurrentRow->Works.empty())
            SelectWork(&CurrentRow->Works.front());
        break;
    }
    default:
        break;
    }

    // Typing opens the current cell's editor and hands it the key.
    const unsigned short ch = GetCharFromVirtualKey(key);
    if (CurrentRow != nullptr && CurrentColumn != nullptr && CurrentColumn->Editor != etNone &&
        (key == VK_RETURN || (ch >= 32 && ch <= 255)))
        ShowEditor(CurrentRow, CurrentColumn, key);
    // The key arrived before the editor had the focus, so it is posted on and the first typed
    // character isn't lost. Enter is held back because editorKeyDown would close the editor at
    // once.
    if (m_active_editor != nullptr && m_active_editor->Visible() && key != VK_RETURN)
        PostKeyEx(m_active_editor, static_cast<char>(key), shift);
}

void TPlan::mouse_wheel(WPARAM wParam)
{
    if (MouseState == msDayHint)
        MouseState = msNone;
    // The high word is signed: 0xFF88 reads as -120, one notch towards the user. The division
    // drops partial notches, so 60 gives 0.
    const int delta = static_cast<short>(HIWORD(wParam));
    const int n = delta / 120;
    if (is_ctrl_pressed()) {
        Days.setFirst(clamp_first(Days, Days.First - n * Days.Step));
        m_hint->Hide();
        return;
    }
    // A refused value keeps its editor open over its cell, so the rows must not move beneath it.
    if (!HideEditor(true))
        return;
    if (useWinScrolling) {
        Rows.setFirst(clamp_first(Rows, Rows.First - n));
        m_hint->Hide();
    } else if (delta <= -120) {
        SelectNextRow(-n);
    } else if (CurrentRow != nullptr && CurrentRow->Index >= 1) {
        if (SelectedWork != nullptr)
            SelectWork(nullptr);
        SelectCell(Rows[std::max(CurrentRow->Index - n, 0)], CurrentColumn);
    }
}

// --- Editors ---

TEdit* TPlan::text_editor()
{
    if (m_text_edit == nullptr)
        m_text_edit = new TEdit(this);
    return m_text_edit;
}

TEdit* TPlan::number_editor()
{
    if (m_number_edit == nullptr)
        m_number_edit = new TNumberEdit(this);
    return m_number_edit;
}

TDateTimePicker* TPlan::date_editor()
{
    if (m_date_picker == nullptr) {
        m_date_picker = new TDateTimePicker(this);
        // Picking a date from the drop-down accepts it without a further key.
        m_date_picker->OnCloseUp = [this](TObject* sender) { dateCloseUp(sender); };
    }
    return m_date_picker;
}

void TPlan::ShowEditor(TRow* row, TColumn* column, WORD key)
{
    (void)HideEditor(false);
    if (row == nullptr || column == nullptr || column->Editor == etNone || ReadOnly)
        return;
    TCell cell(row, column);
    if (OnCellSetData)
        OnCellSetData(this, cell);
    if (cell.Flags.Contains(cfReadOnly))
        return;
    // Holds the starting value for HideEditor to compare with, so it must be set before the editor
    // is shown.
    EditorValue = TEditorValue(column->Editor);
    TWinControl* editor = nullptr;
    switch (column->Editor) {
    case etText:
        text_editor()->SetText(cell.Value.Text);
        EditorValue.Text = cell.Value.Text;
        m_editor_start_valid = true;
        editor = m_text_edit;
        break;
    case etNumber: {
        number_editor()->SetText(cell.Value.Text);
        m_editor_start_text = cell.Value.Text;
        std::optional<int> number = read_number(cell.Value.Text);
        EditorValue.Number = number.value_or(0);
        m_editor_start_valid = number.has_value();
        editor = m_number_edit;
        break;
    }
    case etDateTime: {
        TDateTime date;
        m_editor_start_valid = TryStrToDateTime(cell.Value.Text, date);
        // The picker holds whole days, so the start is compared as one.
        EditorValue.Date = m_editor_start_valid ? TDateTime(std::floor(date.Val)) : ::Date();
        date_editor()->SetDate(EditorValue.Date);
        editor = m_date_picker;
        break;
    }
    case etBool:
        EditorValue.Checked = !cell.Value.Checked;
        // A click, Enter or Space toggles the box; other typed characters that reach this point
        // change nothing.
        if (OnEditorExit && (key == 0 || key == VK_RETURN || key == VK_SPACE))
            (void)OnEditorExit(this, CurrentRow, CurrentColumn, EditorValue);
        return;
    default:
        return;
    }
    place_editor(editor, row, column);
}

void TPlan::place_editor(TWinControl* editor, TRow* row, TColumn* column)
{
    m_active_editor = editor;
    editor->OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) { editorKeyDown(sender, key, shift); };
    editor->OnKeyPress = [this](TObject* sender, char16_t& key) { editorKeyPress(sender, key); };
    editor->SetParent(this);
    editor->SetTabStop(false);
    // The row's offset from the first visible one is placed below the header: with first 10,
    // height 20 and a header of 40, row 12 sits at 80. One pixel less each way leaves the cell's
    // right and bottom lines uncovered.
    editor->SetBounds(column->Left, (row->Index - Rows.First) * Rows.Height + m_columns->Height, column->Width() - 1,
                      Rows.Height - 1);
    editor->Show();
    editor->SetFocus();
}

bool TPlan::HideEditor(bool accept)
{
    if (m_active_editor == nullptr || !m_active_editor->Visible())
        return true;
    TEditorValue value(CurrentColumn != nullptr ? CurrentColumn->Editor : etNone);
    if (accept) {
        if (m_active_editor == m_date_picker) {
            // The date shown while typing may be a beginning of the text's; only the whole is taken.
            (void)m_date_picker->EndTyping();
            value.Date = TDateTime(std::floor(m_date_picker->Date().Val));
        } else if (m_active_editor == m_number_edit) {
            // Text that can't be read falls back to the opening number, so clearing a 5 yields 5
            // again and counts as no change.
            value.Number = read_number(m_number_edit->Text()).value_or(EditorValue.Number);
        } else {
            value.Text = m_text_edit->Text();
        }
        if (OnEditorExit) {
            // A date shown as the picker opened is unchanged even in an empty cell, where it
            // stood for today; so is a number edit whose text stayed as it was.
            const bool sameType = EditorValue.Type == value.Type;
            // Equal values prove nothing if the cell's text couldn't be read at opening: an empty
            // number cell starts as 0, and a typed 0 must still reach the handler.
            bool unchanged = sameType && value == EditorValue &&
                             (m_editor_start_valid || m_active_editor == m_date_picker);
            if (sameType && m_active_editor == m_number_edit && m_number_edit->Text() == m_editor_start_text)
                unchanged = true;
            if (!unchanged && !OnEditorExit(this, CurrentRow, CurrentColumn, value)) {
                // The user's input stays, and so does the focus in it.
                if (m_active_editor->CanFocus())
                    m_active_editor->SetFocus();
                return false;
            }
        }
    }
    if (CanFocus())
        SetFocus();
    TWinControl* editor = m_active_editor;
    // Cleared before hiding, so a nested HideEditor call finds no open editor and returns at once.
    m_active_editor = nullptr;
    editor->Hide();
    return true;
}

void TPlan::editorKeyDown(TObject*, WORD& key, TShiftState)
{
    if (key == VK_TAB || key == VK_RETURN) {
        key = 0;
        (void)HideEditor(true);
    } else if (key == VK_ESCAPE) {
        key = 0;
        (void)HideEditor(false);
    }
}

void TPlan::editorKeyPress(TObject*, char16_t& key)
{
    // A single-line edit beeps on the Enter character, which still arrives after the key-down was
    // handled.
    if (key == u'\r')
        key = 0;
}

void TPlan::dateCloseUp(TObject*) { (void)HideEditor(true); }

}
