#pragma once
// The layer of the grid family that edits cells with real editor controls: each column may be
// given one (a KV_standard_edit or KV_multi_edit, a KV_combo or a KV_date_picker), which the grid
// shows over the current cell, fills from the cell and takes the focus back from when the user
// leaves it. A typed character opens the editor with the character in it; Tab, Enter, Escape, Up
// and Down end the edit and move on.

#include "controls/KV_grid_capability.h"
#include "controls/KV_standard_grid.h"
#include "platform/vcl/ComponentWeakRef.h"

#include <vector>

using TSelectNextCellEvent = std::function<void(TObject* Sender, int col, int row, int& nextCol, int& nextRow, char key)>;
using TCanActivateEditorEvent = std::function<bool(TObject* Sender, char16_t key)>;

class KV_editors_grid : public KV_standard_grid {
public:
    explicit KV_editors_grid(TComponent* owner);
    // Lets go of every editor first.
    ~KV_editors_grid() override;

    // Gives the column (below ColCount) its editor, detaching the one it had; null empties it.
    // A control of no editor family raises Exception.
    void setColEditors(int col, TWinControl* editor);
    // The column's editor, or null.
    TWinControl* getColEditors(int col) const;
    // Empties every column that holds the editor and detaches it.
    void RemoveEditor(TWinControl* editor);
    void clearEditorList();
    // The capability of an editor control; null for null; Exception for a control of no family.
    static KV_grid_capability* getGridCapability(TWinControl* control);
    static void clearGridCapability(TWinControl* control);
    // Here the column's editor; a derived grid may choose per cell.
    virtual TWinControl* getEditorForCell(int col, int row);
    // The current cell's editor while it shows, else null.
    TWinControl* getActiveEditor();

    virtual bool showEditor(int col, int row);
    void setEditorValues();
    virtual void setEditorRect(TRect rect);
    void setEditorMargins();
    void showAndFocusEditor();
    void sendLastPressedKey();
    TRect getEditorRect();
    void updateEditorRect();
    void updateTextFromEditor();
    bool isKeyThatActivateEditor(long key) const;
    void postEnterEditorMessage();

    virtual void editor_exit();
    virtual void select_next_cell(char key);
    // The grid and its parents up to the form are visible.
    bool isVisible() const;
    // Lets the open editor go (hiding it, its exit handler storing the value, whether or not its
    // window is in front); false when its exit handler refused the value and kept it open.
    bool CheckFinishEditing(TWinControl* editor);
    // Ends the open edit on the cell it was opened for, its exit handler storing the value; true
    // when no edit stays open. Anything that replaces, reorders, hides, frees or reads the rows
    // calls it first, so that a value never lands on another row or is missed.
    bool EndEditing();
    // Closes the open edit without its exit handler: the value is stored nowhere. For rows whose
    // data has gone, or belongs to what is being discarded.
    void DropEditing();
    // The same for every grid lying on `within` (every grid for null).
    static void EndEditsIn(TWinControl* within);
    static void DropEditsIn(TWinControl* within);
    void CancelMouseDown() { m_mouse_down = false; }
    bool IsMouseDown() const { return m_mouse_down; }

    void setValidData(bool valid) override;
    void WndProc(TMessage& message) override;

    bool DblClickActivateEditor{false};
    bool UseKeyPress{true};
    TSelectNextCellEvent OnSelectNextCell;
    TCanActivateEditorEvent OnCanActivateEditor;
    TNotifyEvent OnBeforeDblClick;

    // The last character typed on the grid, or the navigation key that ended the last edit.
    char16_t lastPressedKey{0};
    // The current cell's state flags as the cell-data event left them when its editor opened.
    long savedStateFlags{0};

protected:
    friend struct KV_grid_capability;

    bool CanEditShow() override;
    bool SelectCell(int col, int row) override;
    bool initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState) override;
    void invokeCellDataEvent() override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void TopLeftChanged() override;
    void DblClick() override;

private:
    // Prepares the record of the current cell as for the editor; false when the grid declines.
    bool prepare_editor_cell(int col, int row);
    void handle_char(TMessage& message);

    // One slot per display column, grown on demand; the grid does not own the editors.
    std::vector<TWinControl*> m_editors;
    bool m_mouse_down{false};
    // The grid's menu while an editor is open.
    ComponentWeakRef<TPopupMenu> m_saved_popup;
};
