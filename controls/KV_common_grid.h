#pragma once
// The grid that maps each row to an application item, sorts by a click on a column header with a
// comparison the application supplies, owns the grid family's default fonts and text elements,
// and shows the full text of a cell that does not fit in a hint window while the mouse rests on it.

#include "controls/KV_column_grid.h"
#include "platform/vcl/THintWindow.h"

#include <functional>
#include <vector>

// The hint window of the grids: white, without a border, its text centred on one line or
// word-wrapped across its width.
class KV_HintWindow : public THintWindow {
public:
    explicit KV_HintWindow(TComponent* owner);

    // Paints the window in place of the default painting when assigned.
    std::function<void(KV_HintWindow* window)> OnPaint;
    // The text is drawn word-wrapped instead of on one centred line.
    bool wrap{false};

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
};

// Compares two row items for the column: negative, zero or positive.
using TSortColEvent = std::function<int(TObject* Sender, int colId, void* a, void* b)>;
using TCanSortColEvent = std::function<bool(TObject* Sender, int colId)>;

class KV_common_grid : public KV_column_grid {
public:
    explicit KV_common_grid(TComponent* owner);
    // The last grid frees the shared fonts and the hint window.
    ~KV_common_grid() override;

    // Class-wide: made by the first grid, freed by the last.
    static int m_ref_count;
    static KV_FONT* DefFonts;
    static const TEXT_ELEM* DefElems;
    static KV_HintWindow* m_hint;
    // The grid and column a sort compares by (the last grid that sorted).
    static KV_common_grid* m_sort_grid;
    static int m_sort_col_id;
    static void initialize_static_variables();
    static void deinitialize_static_variables();
    // A comparison as a C sort expects it; a and b point to item pointers. OnSortCol's answer of
    // m_sort_grid, negated while it sorts upwards; 0 without a handler.
    static int sort_col_proc(const void* a, const void* b);

    // The row's item; null for a negative row or one beyond the items.
    void* getItem(int row) const;

    // The number of rows the grid's data makes; here the current row count.
    virtual int countGridRows();
    // Sets the row count from countGridRows (at least one empty data row under the fixed rows),
    // keeping the current row inside, without notifications or painting meanwhile.
    void ForceRedraw(bool updateView);
    // Makes the column the sort column, or flips the direction when it already is; then sort().
    virtual void sort(int colId);
    // Records this grid and its sort column for sort_col_proc; descendants reorder their rows.
    virtual void sort();

    void hideHint();
    void WndProc(TMessage& message) override;

    // One item per row, filled by descendants; the grid does not own the items.
    std::vector<void*> m_items;
    // Extra rows descendants add beyond their data.
    int AdditionalsRows{0};
    TSortColEvent OnSortCol;
    TCanSortColEvent OnCanSortCol;

protected:
    bool initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState) override;
    bool initCellSelecting(int col, int row) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

private:
    // Sorts by the clicked header unless the click is near a border the user could drag.
    void sort_by_header_click(TMouseButton button, int x, int y);
    // Shows the text of the cell under the point in the hint window when it does not fit.
    void update_hint(int x, int y);
};
