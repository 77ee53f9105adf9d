#pragma once
// The string grid whose drawing the library's grids replace: columns and rows with fixed ones at
// the top left, sizes per column and row (-1 hides one), a current cell and a selection, a top
// row and left column that scroll with the window's scroll bars, border drags that size columns
// and rows, row moving, the in-place editor's hooks, keys, mouse and wheel. TDrawGrid raises
// OnDrawCell for each cell; TStringGrid adds texts and objects per cell and draws the texts.

#include "platform/vcl/BorderStyle.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/TCustomControl.h"

#include <cstdint>
#include <functional>
#include <vector>

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = Set<TGridOption>;

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = Set<TGridDrawStateItem>;

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

// The window timer on which a moving grid scrolls towards the pointer.
constexpr std::uintptr_t kMoveTimerId = 1;
constexpr unsigned kMoveTimerPeriod = 60;

struct TGridCoord {
    int X{0};
    int Y{0};
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// A block of cells, corners included.
struct TGridRect {
    int Left{0};
    int Top{0};
    int Right{0};
    int Bottom{0};
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

// How one axis lies in the client area: the fixed cells, then the scrolled ones from the first
// visible cell.
struct TGridAxisDrawInfo {
    int EffectiveLineWidth{0};
    int FixedBoundary{0};  // where the fixed cells end
    int GridBoundary{0};   // where the last visible cell ends, at most the client extent
    int GridExtent{0};     // the client extent
    int LastFullVisibleCell{0};
    int FullVisBoundary{0};
    int FixedCellCount{0};
    int FirstGridCell{0};  // the first visible scrolled cell (LeftCol or TopRow)
    int GridCellCount{0};
    std::function<int(int)> GetExtent;  // a cell's size, -1 for a hidden one
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;

class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* owner);
    ~TCustomGrid() override;

    int ColCount() const { return static_cast<int>(m_col_widths.size()); }
    int RowCount() const { return static_cast<int>(m_row_heights.size()); }
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return m_fixed_cols; }
    int FixedRows() const { return m_fixed_rows; }
    void SetFixedCols(int count);
    void SetFixedRows(int count);

    // -1 hides the column or row; other values below 0 count as -1.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int DefaultColWidth() const { return m_default_col_width; }
    void SetDefaultColWidth(int width);
    // Sets every row to the height.
    int DefaultRowHeight() const { return m_default_row_height; }
    void SetDefaultRowHeight(int height);
    int GridLineWidth() const { return m_grid_line_width; }
    void SetGridLineWidth(int width);

    int Col() const { return m_current.X; }
    int Row() const { return m_current.Y; }
    void SetCol(int col);
    void SetRow(int row);
    int TopRow() const { return m_top_left.Y; }
    int LeftCol() const { return m_top_left.X; }
    void SetTopRow(int row);
    void SetLeftCol(int col);
    // Scrolled rows and columns that fit the client area whole.
    int VisibleColCount() const;
    int VisibleRowCount() const;

    TGridOptions Options() const { return m_options; }
    void SetOptions(const TGridOptions& options);
    bool DefaultDrawing() const { return m_default_drawing; }
    void SetDefaultDrawing(bool on) { m_default_drawing = on; }
    TBorderStyle BorderStyle() const { return m_border_style; }
    void SetBorderStyle(TBorderStyle style);
    // The frame left around the client area in the non-client area, in pixels.
    int BorderWidth() const { return m_border_width; }
    void SetBorderWidth(int width);

    TGridRect Selection() const;
    void SetSelection(const TGridRect& selection);

    // The cell's rectangle in client coordinates, right and bottom excluded; empty when the cell
    // is not visible.
    TRect CellRect(int col, int row) const;
    // The cell at the client point; -1, -1 outside the cells.
    void MouseToCell(int x, int y, int& col, int& row) const;
    TGridCoord MouseCoord(int x, int y) const;
    // The client rectangle around the visible part of the block of cells.
    TRect BoxRect(int left, int top, int right, int bottom) const;
    void CalcDrawInfo(TGridDrawInfo& info) const;

    // The client area, less the frame and the scroll bars that show.
    int ClientWidth() const override;
    int ClientHeight() const override;
    TPoint ClientOffset() const override;

    bool EditorMode() const { return m_editor_mode; }
    void SetEditorMode(bool on);
    // The in-place editor, made by CreateEditor on first use; null when the grid has none.
    TWinControl* InplaceEditor() const { return m_editor; }

    void InvalidateCell(int col, int row);
    void InvalidateRow(int row);
    void InvalidateCol(int col);
    void InvalidateGrid() { Invalidate(); }

    TGridState GridState() const { return m_state; }
    // While a row or column is moved: where it came from and where it would land now.
    int MoveIndex() const { return m_move_from; }
    int MovePos() const { return m_move_pos; }
    // The mouse position the grid last saw, in client coordinates.
    TPoint LastMousePos() const { return m_last_mouse; }

    void WndProc(TMessage& message) override;

    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;
    TNotifyEvent OnTopLeftChanged;
    TMovedEvent OnRowMoved;
    TMovedEvent OnColumnMoved;

protected:
    // Sets the window's scroll bars from the cells as soon as the window exists.
    void CreateWnd() override;
    // Asked before the current cell moves; the base raises OnSelectCell.
    virtual bool SelectCell(int col, int row);
    // Draws one cell; the base does nothing.
    virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void TopLeftChanged();
    virtual void SizeChanged(int oldColCount, int oldRowCount);
    virtual void RowMoved(int fromIndex, int toIndex);
    virtual void ColumnMoved(int fromIndex, int toIndex);
    // The sizing state of a press at the point: a column or row border within reach, with the
    // border's index and line position, and the press's distance from the line.
    virtual void CalcSizingState(int x, int y, TGridState& state, int& index, int& sizingPos, int& sizingOfs,
                                 TGridDrawInfo& info);
    // Asked before a row drag starts and before the dragged row is dropped; the base agrees.
    virtual bool BeginRowDrag(int& origin, int& destination, const TPoint& mousePt);
    virtual bool EndRowDrag(int& origin, int& destination, const TPoint& mousePt);
    // Puts the grid into a moving state with the moved index and its landing position; the
    // caller starts the tracking timer (kMoveTimerId).
    void StartMoving(TGridState state, int index, int position);
    // Shows the landing marker of a move in the canvas's pen colour as it is now.
    void DrawMove();
    virtual bool CanEditShow();
    // The in-place editor; the base has none.
    virtual TWinControl* CreateEditor();
    void ShowEditor();
    void HideEditor();
    // Makes the cell current (asking SelectCell), scrolls it into view, and moves or extends the
    // selection.
    void FocusCell(int col, int row, bool moveAnchor);
    void MoveColRow(int col, int row, bool moveAnchor, bool show);
    // Draws the visible cells through DrawCell, then fills what lies beyond them.
    void Paint() override;
    // Paints in client coordinates, clipped to the client area, as a window's client context does.
    void paint_control(TCanvas& canvas) override;
    // The children, then the scroll bars that show, beside the client area as the window draws them.
    void paint_children(TCanvas& canvas) override;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    // Enter opens the editor, or closes an open one (not with goAlwaysShowEditor).
    void KeyPress(char16_t& key) override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void Resize() override;
    void CreateParams(TCreateParams& params) override;

    // The window's scroll bars follow the cells and the top-left cell.
    void UpdateScrollRange();

private:
    void move_top_left(int col, int row);
    // Asks for the cells of the selection to be painted again.
    void invalidate_selection();
    // A moving grid follows the pointer: the landing position under it, and a scroll by one
    // cell while it is beyond the scrolled area (on the tracking timer).
    void track_move(bool scrollBeyond);
    void draw_move_marker(TCanvas& canvas, const TGridDrawInfo& info);
    void clamp_current();
    void scroll(int bar, int request);
    // The cells before `last` that fit when the extent must show cell `last` whole.
    int first_to_show(const TGridAxisDrawInfo& axis, int last) const;
    void calc_axis(TGridAxisDrawInfo& axis, int extent, bool horizontal) const;
    bool vertical_bar_shows() const;
    bool horizontal_bar_shows() const;
    int content_width() const;
    int content_height() const;

    std::vector<int> m_col_widths;
    std::vector<int> m_row_heights;
    int m_fixed_cols{1};
    int m_fixed_rows{1};
    int m_default_col_width{64};
    int m_default_row_height{24};
    int m_grid_line_width{1};
    TGridCoord m_current{1, 1};
    TGridCoord m_anchor{1, 1};
    TGridCoord m_top_left{1, 1};
    TGridOptions m_options{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    bool m_default_drawing{true};
    TBorderStyle m_border_style{bsSingle};
    int m_border_width{0};
    // Set while the bars are being set: the size change they cause does not set them again.
    bool m_setting_bars{false};
    bool m_editor_mode{false};
    TWinControl* m_editor{nullptr};
    TGridState m_state{gsNormal};
    int m_sizing_index{0};
    int m_sizing_pos{0};
    int m_sizing_ofs{0};
    int m_move_from{-1};
    int m_move_pos{-1};
    TColor m_move_color{clBlack};
    TPoint m_last_mouse;
};

class TDrawGrid : public TCustomGrid {
public:
    explicit TDrawGrid(TComponent* owner);

protected:
    // Raises OnDrawCell.
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
};

class TStringGrid : public TDrawGrid {
public:
    explicit TStringGrid(TComponent* owner);

    UnicodeString Cells(int col, int row) const;
    void SetCells(int col, int row, const UnicodeString& text);
    TObject* Objects(int col, int row) const;
    void SetObjects(int col, int row, TObject* object);

protected:
    // With DefaultDrawing: the cell's colour (button face for fixed cells, highlight for selected
    // ones) and its text 2 pixels in; then OnDrawCell.
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    void RowMoved(int fromIndex, int toIndex) override;
    void ColumnMoved(int fromIndex, int toIndex) override;

private:
    struct Cell {
        UnicodeString text;
        TObject* object{nullptr};
    };
    // The stored cell, or null where none is (outside the grid, or never written: it reads empty).
    const Cell* cell(int col, int row) const;
    // The cell, stored from now on; null outside the grid.
    Cell* stored_cell(int col, int row);

    // Row by row; empty until a cell is written, and then a row without a written cell is empty.
    std::vector<std::vector<Cell>> m_cells;
};
