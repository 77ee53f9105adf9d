/*
 * Lays a real control over the current cell and carries the cell's text into it. Opening runs from
 * handle_char or the base grid through CanEditShow to showEditor, which fills the shared record
 * m_cell, lets the cell events adjust it, and then places, shows and focuses the editor. Closing
 * goes through CheckFinishEditing, which asks the editor's capability to end the edit and reads a
 * still visible editor as a refusal. Cell changes and mouse clicks pass that check first.
 * lastPressedKey links the two halves: it brings the typed character into the editor and later
 * tells select_next_cell which key ended the edit.
 */
#include "controls/KV_editors_grid.h"

#include "controls/KV_combo.h"
#include "controls/EventMute.h"
#include "controls/KV_date_picker.h"
#include "controls/KV_multi_edit.h"
#include "controls/KV_standard_edit.h"
#include "platform/vcl/DateUtils.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const char16_t* const kWrongEditor = u"Niedozwolony typ edytora w KV_editors_grid!";

// The editor's text as its reader gives it.
UnicodeString editor_text(TWinControl* editor)
{
    if (auto* multi = dynamic_cast<KV_multi_edit*>(editor))
        return multi->getText();
    // One place more than the text for the closing null: "abc" needs 4, and the returned length of
    // 3 then trims the buffer.
    std::u16string text(static_cast<size_t>(editor->GetTextLen()) + 1, u'\0');
    int length = editor->GetTextBuf(text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length));
    return UnicodeString(std::move(text));
}

void make_active(TWinControl* control)
{
    TCustomForm* form = GetParentForm(control);
    if (form != nullptr && control->CanFocus())
        form->SetActiveControl(control);
}

// Every editor grid alive, so that an edit can be ended wherever its rows are about to change.
std::vector<KV_editors_grid*>& live_grids()
{
    // The constructor adds each grid and the destructor takes it out, so the pointers here belong
    // to grids not yet destroyed.
    static std::vector<KV_editors_grid*> grids;
    return grids;
}

// The live grids on `within` (all for null), taken before any edit ends: an exit handler may
// free grids or make new ones.
std::vector<KV_editors_grid*> grids_in(TWinControl* within)
{
    std::vector<KV_editors_grid*> found;
    for (KV_editors_grid* grid : live_grids()) {
        if (within == nullptr || within == grid || within->ContainsControl(grid))
            found.push_back(grid);
    }
    return found;
}

// Compares addresses without touching the grid, so it may be asked about a pointer whose grid has
// been freed.
bool is_live(KV_editors_grid* grid)
{
    const auto& grids = live_grids();
    return std::find(grids.begin(), grids.end(), grid) != grids.end();
}

}

KV_editors_grid::KV_editors_grid(TComponent* owner) : KV_standard_grid(owner) { live_grids().push_back(this); }

KV_editors_grid::~KV_editors_grid()
{
    // Leaves the list first, so that EndEditsIn and DropEditsIn no longer find a grid that is
    // being taken apart.
    auto& grids = live_grids();
    grids.erase(std::remove(grids.begin(), grids.end(), this), grids.end());
    clearEditorList();
}

KV_grid_capability* KV_editors_grid::getGridCapability(TWinControl* control)
{
    if (control == nullptr)
        return nullptr;
    if (auto* edit = dynamic_cast<KV_standard_edit*>(control))
        return &edit->grid_capability();
    if (auto* multi = dynamic_cast<KV_multi_edit*>(control))
        return &multi->grid_capability();
    if (auto* combo = dynamic_cast<KV_combo*>(control))
        return &combo->grid_capability();
    if (auto* picker = dynamic_cast<KV_date_picker*>(control))
        return &picker->grid_capability();
    throw Exception(kWrongEditor);
}

void KV_editors_grid::clearGridCapability(TWinControl* control)
{
    if (KV_grid_capability* capability = getGridCapability(control))
        capability->set_grid(nullptr);
}

void KV_editors_grid::setColEditors(int col, TWinControl* editor)
{
    if (col < 0 || col >= ColCount())
        return;
    // Looked up before anything changes: a control of no editor family throws here and leaves the
    // column as it was.
    KV_grid_capability* capability = getGridCapability(editor);
    if (m_editors.size() < static_cast<size_t>(col) + 1)
        m_editors.resize(static_cast<size_t>(col) + 1, nullptr);
    TWinControl*& slot = m_editors[static_cast<size_t>(col)];
    // The old editor is detached before the new one is linked. Giving a column the editor it
    // already has therefore ends with the link set, where the reverse order would clear it.
    if (slot != nullptr)
        clearGridCapability(slot);
    if (capability != nullptr) {
        capability->set_grid(this);
        editor->Hide();
    }
    slot = editor;
}

TWinControl* KV_editors_grid::getColEditors(int col) const
{
    if (col < 0 || static_cast<size_t>(col) >= m_editors.size())
        return nullptr;
    return m_editors[static_cast<size_t>(col)];
}

void KV_editors_grid::RemoveEditor(TWinControl* editor)
{
    if (editor == nullptr)
        return;
    // The same editor may stand in several columns, so the search goes on after the first match.
    for (TWinControl*& slot : m_editors) {
        if (slot == editor)
            slot = nullptr;
    }
    clearGridCapability(editor);
}

void KV_editors_grid::clearEditorList()
{
    // The list is emptied before the first editor is detached, so no column still names an editor
    // while the links are being cut.
    std::vector<TWinControl*> editors = std::move(m_editors);
    m_editors.clear();
    for (TWinControl* editor : editors) {
        if (editor != nullptr)
            clearGridCapability(editor);
    }
}

TWinControl* KV_editors_grid::getEditorForCell(int col, int) { return getColEditors(col); }

TWinControl* KV_editors_grid::getActiveEditor()
{
    TWinControl* editor = getEditorForCell(Col(), Row());
    return editor != nullptr && editor->Visible() ? editor : nullptr;
}

// Backspace is 8 and the printable characters start at 32, so Enter (13), Tab (9) and Escape (27)
// do not open an editor.
bool KV_editors_grid::isKeyThatActivateEditor(long key) const { return key == 8 || (key >= 32 && key <= 255); }

bool KV_editors_grid::isVisible() const
{
    for (const TControl* c = this; c != nullptr; c = c->Parent()) {
        if (!c->Visible())
            return false;
    }
    return true;
}

// ---- opening an editor ----------------------------------------------------------------------

bool KV_editors_grid::CanEditShow()
{
    TCustomForm* form = GetParentForm(this);
    // The form's active control must be the grid itself, unless goAlwaysShowEditor lifts that
    // condition.
    bool active = form != nullptr ? form->ActiveControl() == this : Focused();
    bool allowed = Options().Contains(goEditing) && !Options().Contains(goRowSelect) && EditorMode() &&
                   HandleAllocated() && (active || Options().Contains(goAlwaysShowEditor));
    if (allowed) {
        if (showEditor(Col(), Row()))
            return true;
        // Editor mode must not stay on without an editor, or later checks would take an edit to be
        // open.
        SetEditorMode(false);
        return false;
    }
    if (EditorMode() && getActiveEditor() == nullptr)
        SetEditorMode(false);
    return false;
}

bool KV_editors_grid::prepare_editor_cell(int col, int row)
{
    if (!initCellDrawing(col, row, CellRect(col, row), getGridDrawState(col, row)))
        return false;
    m_cell.forEditor = true;
    // The flag is set before the cell-data event, so a handler can remove it and so keep the
    // editor from opening on this cell.
    if (getEditorForCell(col, row) != nullptr)
        m_cell.AddStateFlag(GCS_EDITABLE);
    invokeCellDataEvent();
    return true;
}

bool KV_editors_grid::showEditor(int col, int row)
{
    TWinControl* editor = getEditorForCell(col, row);
    if (editor != nullptr && editor->Visible() && EditorMode())
        return false;
    // A cell the grid declines to prepare reports true, so CanEditShow leaves editor mode on.
    if (!prepare_editor_cell(col, row))
        return true;
    m_mouse_down = false;
    // Tested after the event, because its handler has the last word on both flags.
    if (m_cell.IsStateFlag(GCS_DISABLED) || !m_cell.IsStateFlag(GCS_EDITABLE)) {
        SetEditorMode(false);
        return false;
    }
    if (editor == nullptr)
        return false;
    savedStateFlags = m_cell.state;
    updateFontsAndColors();
    setEditorValues();
    // The handler may change the rectangle, so it runs before setEditorRect uses it.
    if (OnCellTextRect)
        OnCellTextRect(this, m_cell.rect, m_cell);
    setEditorRect(m_cell.rect);
    setEditorMargins();
    showAndFocusEditor();
    // The grid's menu does not show over an open editor.
    m_saved_popup.reset(PopupMenu());
    setPopupMenu(0, nullptr);
    // The editor must be visible and filled by now, since the character is typed into it on top of
    // the cell's text.
    if (lastPressedKey != 0)
        sendLastPressedKey();
    UpdateRowHeight(row, true);
    return true;
}

void KV_editors_grid::setEditorValues()
{
    TWinControl* editor = getEditorForCell(m_cell.col, m_cell.row);
    if (editor == nullptr)
        return;
    if (auto* edit = dynamic_cast<TCustomEdit*>(editor)) {
        edit->SetText(m_cell.text);
        edit->SetFont(Canvas()->Font());
        // With AutoSelect off the caret goes behind the last character, so typing adds to the
        // text.
        if (!edit->AutoSelect())
            edit->SetSelStart(m_cell.text.Length());
    } else if (auto* combo = dynamic_cast<KV_combo*>(editor)) {
        combo->SetText(m_cell.text);
        combo->SetFont(Canvas()->Font());
        if (!combo->AutoSelect())
            combo->SetSelStart(m_cell.text.Length());
    } else if (auto* picker = dynamic_cast<KV_date_picker*>(editor)) {
        TDateTime date;
        // Text that cannot be read as a date opens the picker on today's date.
        if (!TryStrToDateTime(m_cell.text, date))
            date = Date();
        picker->SetDate(date);
        picker->SetFont(Canvas()->Font());
    } else
        throw Exception(kWrongEditor);
}

void KV_editors_grid::setEditorRect(TRect rect)
{
    TWinControl* editor = getEditorForCell(Col(), Row());
    if (editor == nullptr)
        return;
    // One pixel more on each side of the cell. For a combo in a grid at 100, 50, the cell 10, 20,
    // 60, 40 becomes 9, 19, 61, 41, then 110, 70, 162, 92 in the parent's coordinates; its height
    // of 22 gives a combo height of 16.
    rect = TRect(rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1);
    if (auto* combo = dynamic_cast<KV_combo*>(editor)) {
        // The combo lives in the grid's parent; the one pixel is the grid's border.
        rect = TRect(rect.Left + Left() + 1, rect.Top + Top() + 1, rect.Right + Left() + 1, rect.Bottom + Top() + 1);
        combo->SetBoundsRect(rect);
        combo->set_combo_height(rect.Height() - 6);
    } else if (auto* multi = dynamic_cast<KV_multi_edit*>(editor)) {
        multi->SetBoundsRect(rect);
        multi->SetEditRect();
    } else
        editor->SetBoundsRect(rect);
}

void KV_editors_grid::setEditorMargins()
{
    TWinControl* editor = getEditorForCell(m_cell.col, m_cell.row);
    if (editor == nullptr)
        return;
    // Half an average character on both sides, rounded down: a width of 7 gives 3 pixels.
    int margin = m_fonts[m_cell.elem.font].avgWidth / 2;
    editor->Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
}

void KV_editors_grid::showAndFocusEditor()
{
    TWinControl* editor = getEditorForCell(m_cell.col, m_cell.row);
    if (editor == nullptr)
        return;
    editor->Show();
    // Asked again because showing may have had no effect; the focus then stays where it was.
    if (editor->Visible())
        make_active(editor);
}

void KV_editors_grid::sendLastPressedKey()
{
    char16_t key = lastPressedKey;
    // Cleared before the message goes out, so the character is used once and is not mistaken later
    // for the key that ended the edit.
    lastPressedKey = 0;
    TWinControl* editor = getEditorForCell(Col(), Row());
    // Backspace opens the editor but is below the space character, so it is not passed on and
    // deletes nothing.
    if (editor != nullptr && key >= u' ' && key != 0x7F)
        SendMessageW(editor->Handle(), WM_CHAR, key, 0);
}

TRect KV_editors_grid::getEditorRect()
{
    prepare_editor_cell(Col(), Row());
    // The flag tells the handler that the rectangle of an editor is being asked for; it is set for
    // this one call.
    m_cell.AddStateFlag(GCS_EDITOR_RECT);
    if (OnCellTextRect)
        OnCellTextRect(this, m_cell.rect, m_cell);
    m_cell.RemoveStateFlag(GCS_EDITOR_RECT);
    return m_cell.rect;
}

void KV_editors_grid::updateEditorRect()
{
    if (getActiveEditor() != nullptr)
        setEditorRect(getEditorRect());
}

void KV_editors_grid::updateTextFromEditor()
{
    // m_cell is filled for whichever cell is being handled, so the editor's text may enter it just
    // when it describes the current cell.
    if (m_cell.col != Col() || m_cell.row != Row())
        return;
    if (TWinControl* editor = getActiveEditor())
        m_cell.text = editor_text(editor);
}

void KV_editors_grid::invokeCellDataEvent()
{
    KV_standard_grid::invokeCellDataEvent();
    // Runs after the event so that typed text replaces the stored value in the record while the
    // editor shows. During opening the editor is still hidden, and the stored value stands.
    updateTextFromEditor();
}

bool KV_editors_grid::initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState)
{
    if (!KV_standard_grid::initCellDrawing(col, row, rect, drawState))
        return false;
    // Set anew for each cell, because the one record serves them in turn.
    if (getEditorForCell(col, row) != nullptr)
        m_cell.EnableEditor();
    else
        m_cell.DisableEditor();
    return true;
}

// ---- ending an edit -------------------------------------------------------------------------

void KV_editors_grid::editor_exit()
{
    // Editor mode goes off before the move, since SelectCell in select_next_cell would otherwise
    // try to end this edit again.
    SetEditorMode(false);
    setPopupMenu(0, m_saved_popup.get());
    m_saved_popup.reset();
    Invalidate();
    select_next_cell(static_cast<char>(lastPressedKey & 0xFF));
    // Forgotten after the move, so that a later exit without a navigation key stays on its cell.
    lastPressedKey = 0;
}

void KV_editors_grid::select_next_cell(char key)
{
    // A key of 0 means that no navigation key ended the edit, so the current cell is kept.
    if (key == 0 || !isVisible())
        return;
    {
        // SelectCell serves below as a mere test of candidates, so OnSelectCell is silenced for
        // the search and raised once at the end for the cell arrived at.
        EventMute mute(OnSelectCell);
        int col = Col(), row = Row();
        int nextCol = col, nextRow = row;
        // Up and Down propose the current cell itself, and OnSelectNextCell may still name
        // another. Other keys look to the right and then down: with 4 columns, 1 of them fixed,
        // the search from column 3 of row 2 goes on at column 1 of row 3. Past the last row the
        // proposal stays on the current cell.
        if (key != VK_UP && key != VK_DOWN) {
            for (int c = col + 1, r = row;; ++c) {
                if (c >= ColCount()) {
                    c = FixedCols();
                    if (++r >= RowCount())
                        break;
                }
                if (SelectCell(c, r) && (GetCellState(c, r) & (GCS_FIXED | GCS_DISABLED)) == 0) {
                    nextCol = c;
                    nextRow = r;
                    break;
                }
            }
        }
        if (OnSelectNextCell && validData())
            OnSelectNextCell(this, col, row, nextCol, nextRow, key);
        // The handler may have changed the target through its references. One outside the grid
        // moves nothing.
        if (nextCol == col && nextRow == row)
            SelectCell(col, row);
        else if (nextCol >= 0 && nextCol < ColCount() && nextRow >= 0 && nextRow < RowCount())
            FocusCell(nextCol, nextRow, true);
    }
    if (OnSelectCell) {
        bool canSelect = true;
        OnSelectCell(this, Col(), Row(), canSelect);
    }
}

bool KV_editors_grid::CheckFinishEditing(TWinControl* editor)
{
    // With editor mode off there is nothing to end, except that a TComboBox still goes on to the
    // visibility test.
    if (!EditorMode() && dynamic_cast<TComboBox*>(editor) == nullptr)
        return true;
    if (editor == nullptr || !editor->Enabled() || !editor->Visible())
        return true;
    // The editor's own exit stores the value, whichever window has the keys; it shows the editor
    // again when it refuses the value.
    getGridCapability(editor)->end_edit();
    // A visible editor after its exit means that the value was refused; the callers must then give
    // up their own action.
    if (editor->Visible())
        return false;
    // The hidden editor can no longer hold the focus, so the grid takes it back.
    if (Enabled())
        make_active(this);
    return true;
}

bool KV_editors_grid::EndEditing()
{
    TWinControl* editor = getActiveEditor();
    return editor == nullptr || CheckFinishEditing(editor);
}

void KV_editors_grid::DropEditing()
{
    TWinControl* editor = getActiveEditor();
    if (editor == nullptr)
        return;
    // The handlers that store the value are set aside while the editor goes.
    EventMute plainExit(editor->OnExit);
    // Declared outside the branches so that the handlers stay muted until CheckFinishEditing has
    // returned; a mute made inside an if would end with its block.
    std::optional<EventMute<TExpandEvent>> expandedExit;
    if (auto* edit = dynamic_cast<KV_standard_edit*>(editor))
        expandedExit.emplace(edit->OnExit);
    else if (auto* multi = dynamic_cast<KV_multi_edit*>(editor))
        expandedExit.emplace(multi->OnExit);
    // The text it opened with: a number edit would refuse to let a value out of range go.
    if (auto* edit = dynamic_cast<KV_standard_edit*>(editor))
        edit->return_contents();
    // A date typed and not ended would be read as the picker goes, and refused with a word.
    else if (auto* picker = dynamic_cast<KV_date_picker*>(editor))
        picker->DropTyping();
    CheckFinishEditing(editor);
}

void KV_editors_grid::EndEditsIn(TWinControl* within)
{
    // Works through a copy of the list and asks is_live before each grid, because ending one edit
    // may free a grid that comes later in the copy.
    for (KV_editors_grid* grid : grids_in(within)) {
        if (is_live(grid))
            grid->EndEditing();
    }
}

void KV_editors_grid::DropEditsIn(TWinControl* within)
{
    for (KV_editors_grid* grid : grids_in(within)) {
        if (is_live(grid))
            grid->DropEditing();
    }
}

bool KV_editors_grid::SelectCell(int col, int row)
{
    // A refused value keeps the selection on its cell, so the editor and the row it belongs to
    // stay together.
    if (!CheckFinishEditing(getEditorForCell(Col(), Row())))
        return false;
    return KV_standard_grid::SelectCell(col, row);
}

void KV_editors_grid::setValidData(bool valid)
{
    // The open edit is ended by sending the editor an Enter before the base class learns that the
    // data is no longer valid.
    if (!valid && EditorMode()) {
        if (TWinControl* editor = getEditorForCell(Col(), Row()))
            SendMessageW(editor->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    }
    KV_standard_grid::setValidData(valid);
}

// ---- mouse, sizes and messages --------------------------------------------------------------

void KV_editors_grid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    m_mouse_down = true;
    // When the editor refuses to close, the click is dropped and the grid does not act on it.
    if (CheckFinishEditing(getEditorForCell(Col(), Row())))
        KV_standard_grid::MouseDown(button, shift, x, y);
}

void KV_editors_grid::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    m_mouse_down = false;
    KV_standard_grid::MouseUp(button, shift, x, y);
}

void KV_editors_grid::DblClick()
{
    if (OnBeforeDblClick)
        OnBeforeDblClick(this);
    if (DblClickActivateEditor) {
        int col = -1, row = -1;
        getCellFromCursor(col, row);
        // Fixed cells and checkbox cells keep the ordinary double click, as does a point outside
        // the cells, where the -1 values remain.
        if (col >= FixedCols() && row >= FixedRows() && (GetCellState(col, row) & GCS_CHECKBOX) == 0) {
            postEnterEditorMessage();
            return;
        }
    }
    KV_standard_grid::DblClick();
}

// Posted, not sent, so the double click is finished first. The character comes back through
// handle_char, where 13 is no activating key and, with UseKeyPress on, goes to KeyPress.
void KV_editors_grid::postEnterEditorMessage() { PostMessageW(Handle(), WM_CHAR, u'\r', 0); }

void KV_editors_grid::ColWidthsChanged()
{
    KV_standard_grid::ColWidthsChanged();
    // Comes after the base class, so the cell is measured with the new widths and the open editor
    // follows it.
    updateEditorRect();
}

void KV_editors_grid::RowHeightsChanged()
{
    KV_standard_grid::RowHeightsChanged();
    updateEditorRect();
}

void KV_editors_grid::TopLeftChanged()
{
    KV_standard_grid::TopLeftChanged();
    if (getActiveEditor() != nullptr)
        Invalidate();
}

void KV_editors_grid::handle_char(TMessage& message)
{
    char16_t key = static_cast<char16_t>(message.WParam);
    // A plus sign ends here: it neither opens an editor nor reaches KeyPress.
    if (key == u'+')
        return;
    // Must be stored before ShowEditor, because showEditor sends this character on to the editor
    // it opens.
    lastPressedKey = key;
    if (!UseKeyPress) {
        KV_standard_grid::WndProc(message);
        return;
    }
    if (Options().Contains(goEditing) && isKeyThatActivateEditor(key) &&
        (!OnCanActivateEditor || OnCanActivateEditor(this, key)))
        ShowEditor();
    // An editor that opened has taken the character and left lastPressedKey at 0, so a key is not
    // handled a second time even if the editor has closed again by now.
    if (!EditorMode() && lastPressedKey == key)
        KeyPress(key);
}

void KV_editors_grid::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_CHAR:
        handle_char(message);
        return;
    case WM_COMMAND:
        // The string grid hands no edit notification on to its children: the posted message
        // makes the editor raise its change event.
        if (HIWORD(message.WParam) == EN_CHANGE)
            PostMessageW(reinterpret_cast<HWND>(message.LParam), CM_TEXTCHANGED, 0, 0);
        return;
    case WM_GRID_TAKE_FOCUS:
        make_active(this);
        return;
    case CM_INVALIDATE:
        // While the grid is metering with an editor open, the repaint request goes straight to
        // TStringGrid, past the handling in KV_standard_grid.
        if (isMetering() && getActiveEditor() != nullptr) {
            TStringGrid::WndProc(message);
            return;
        }
        break;
    case CM_MOUSEWHEEL:
        // The wheel brings the focus to the grid unless an editor is open, which keeps it; the
        // message goes no further either way.
        if (getActiveEditor() == nullptr)
            make_active(this);
        return;
    default:
        break;
    }
    KV_standard_grid::WndProc(message);
}
