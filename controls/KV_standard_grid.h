/*
 * Declares the base grid together with the argument records of its events and the check-box
 * images. A cell passes through a chain of protected virtual hooks, which hand its data,
 * rectangles and canvas to each other in members rather than parameters, so an override calls the
 * base before it reads or changes them. Settings with a setter sit beside plain public fields,
 * where a write runs no code. Part of the state is static and therefore common to all grids: the
 * bitmap, the check-box images, the default tables and the mode flags. Check marks are held as one
 * flag per row plus a running count.
 */
#pragma once
// The root of the library's grids. It draws every cell itself from a GridCellData record that the
// application fills in OnCellData, into one off-screen bitmap shared by all grids; sizes its rows
// to their texts and lets one column take the spare width; keeps a check mark per row; and raises
// events for header clicks, links, check-box cells and cells about to become current.

#include "controls/GridCellData.h"
#include "controls/KV_Colors.h"
#include "controls/KV_FONT.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCustomGrid.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TPopupMenu.h"

#include <functional>
#include <memory>
#include <vector>

// sctCount is the number of directions, not a direction. The values are written out, so adding a
// direction before it means raising sctCount by hand.
enum SORT_COL_TYPE { sctUp = 0, sctDown = 1, sctCount = 2 };
enum TChecksOption { ucDrawCheck, ucDrawSelected };
using TChecksOptions = Set<TChecksOption>;

// Rows first to last.
struct TRange {
    int first{0};
    int last{0};
};

// The argument of OnSelectCellEx.
struct GridSelectCell {
    int currentRow{0};
    int currentCol{0};
    int currentColId{0};
    int newRow{0};
    int newCol{0};
    int newColId{0};
    // Starts as true, so a handler that leaves it alone allows the move; one that objects sets it
    // to false.
    bool CanSelect{true};
    int reason{0};  // 0 none, 1 mouse, 2 keyboard, 3 mouse wheel
    void* item{nullptr};
};

// The argument of OnCustomEditor.
struct GridEditorCell {
    int row{0};
    int col{0};
    int colId{0};
    UnicodeString text;
    void* item{nullptr};
};

// The images of the check-box cells, shared by all grids. A freed list is let go.
class GridCheckboxImages {
public:
    GridCheckboxImages();
    GridCheckboxImages(int checked, int unchecked, int grayed);
    // Watch is an incomplete type in this header, so the destructor and the constructors must be
    // defined where Watch is complete; an inline or defaulted one here would not compile.
    ~GridCheckboxImages();
    GridCheckboxImages(const GridCheckboxImages&) = delete;
    GridCheckboxImages& operator=(const GridCheckboxImages&) = delete;

    TImageList* list() const;
    void setList(TImageList* list);
    // 16 without a list.
    int getImageWidth() const;
    int getImageHeight() const;
    // Nothing for gcsNone or any other value, nothing without a list.
    void DrawCheckbox(TCanvas* canvas, int x, int y, GridCheckboxState state, bool enabled) const;

    // The grids share one static instance of this class, so changing an index here changes the
    // check boxes of all of them, not of one grid.
    int checked{-1};
    int unchecked{-1};
    int grayed{0};

private:
    class Watch;
    std::unique_ptr<Watch> m_watch;
};

using TCellDataEvent = std::function<void(TObject* Sender, GridCellData& cell)>;
using TCellDrawBackgroundEvent =
    std::function<void(TObject* Sender, TCanvas* canvas, TRect rect, GridCellData& cell, bool& doDefault)>;
using TCellTextRectEvent = std::function<void(TObject* Sender, TRect& rect, GridCellData& cell)>;
using TCellFinishEvent = std::function<void(TObject* Sender, TCanvas* canvas, TRect rect, GridCellData& cell)>;
using TDrawCheckboxEvent =
    std::function<void(TObject* Sender, TCanvas* canvas, int x, int y, GridCellData& cell, bool& doDefault)>;
using TRowHeightEvent = std::function<void(TObject* Sender, int row, int& height)>;
using TCheckChangedEvent = std::function<void(TObject* Sender, TRange range)>;
using TCheckRowChangedEvent = std::function<void(TObject* Sender, int row, bool wasChecked)>;
using TGridCellEvent = std::function<void(TObject* Sender, int col, int row)>;
using TLinkClickEvent = std::function<void(TObject* Sender, GridCellData& cell, UnicodeString& text)>;
using TSelectCellExEvent = std::function<void(TObject* Sender, GridSelectCell& select)>;
using TCustomEditorEvent = std::function<void(TObject* Sender, GridEditorCell& cell)>;

// Derived grids change the behaviour by overriding the virtual methods and calling the inherited
// version, as the tree grid does to indent its text and draw its lines.
class KV_standard_grid : public TStringGrid {
public:
    explicit KV_standard_grid(TComponent* owner);
    ~KV_standard_grid() override;

    // Class-wide.
    static bool touchMode;
    static bool useWinScrolling;
    static int minColumnWidth;
    static GridCheckboxImages CheckboxImages;
    static KV_FONT DefaultFontTable[kDefaultFontCount];
    static TEXT_ELEM DefaultTextElemTable[kDefaultTextElemCount];
    // The bitmap every cell is drawn into; it exists while a grid does and only grows.
    static TBitmap* bitmap;
    // A plain int without a lock, like the bitmap above, so grids must be created, painted and
    // destroyed on the same thread.
    static int referenceCount;
    static HBITMAP GetBitmapArrowUp();
    static HBITMAP GetBitmapArrowDown();

    // Published properties.
    int AlignColNumber() const { return m_align_col; }
    void setAlignColNumber(int col);
    int AlignColMinWidth() const { return m_align_col_min_width; }
    // Only stores the width. No column is resized here, so the current widths stay until something
    // recalculates them.
    void setAlignColMinWidth(int width) { m_align_col_min_width = width; }
    bool AlwaysSelectCell{false};
    bool ArrowsChangeRow{true};
    bool AutoRowHeight() const { return m_auto_row_height; }
    void setAutoRowHeight(bool on);
    bool AutoSize() const { return m_auto_size; }
    void setAutoSize(bool on);
    bool BlockFirstRow{false};
    // Points into the grid itself: the caller must not delete it or keep it longer than the grid
    // lives.
    KV_Colors* Colors() { return &m_colors; }
    void setColors(const KV_Colors& colors);
    bool DblClickAdjustColumnSize{false};
    // A plain field like the other switches without a setter: changing it causes no repaint, so a
    // caller who wants to see the effect at once has to ask for one.
    bool HighlightCurrentRow{false};
    bool OneLineList() const { return m_one_line_list; }
    void setOneLineList(bool on);
    TPopupMenu* PopupMenu() const { return m_popup_menu; }
    TPopupMenu* PopupMenuHead() const { return m_popup_menu_head; }
    // 0 the data menu, 1 the header menu.
    void setPopupMenu(int index, TPopupMenu* menu);
    bool ShowBorder() const { return m_show_border; }
    void setShowBorder(bool on);
    int SortColNumber() const { return m_sort_col; }
    void setSortColNumber(int col);
    SORT_COL_TYPE SortColType() const { return m_sort_type; }
    void setSortColType(SORT_COL_TYPE type);
    bool UseChecks() const { return m_use_checks; }
    void setUseChecks(bool on);
    TChecksOptions UseChecksOptions;

    // The tables of fonts and text elements the cells are drawn with.
    KV_FONT* m_fonts;
    const TEXT_ELEM* m_elems;
    // Swaps the pointer and nothing more: row heights worked out with the old fonts are not
    // measured again here. The same holds for the text elements below.
    void setFontTable(KV_FONT* fonts) { m_fonts = fonts; }
    void setTextElemTable(const TEXT_ELEM* elems) { m_elems = elems; }

    // Repaint and batches.
    virtual void DontUpdateView();
    virtual void UpdateView();
    virtual void DenyRepaint();
    virtual void AllowRepaint();
    // Answers from a plain flag, not a counter, so it cannot tell how deeply calls to DenyRepaint
    // are nested.
    virtual bool CanRepaint() { return m_can_repaint; }
    virtual void InvalidateCell(int col, int row);
    virtual void InvalidateRow(int row);
    virtual void InvalidateCol(int col);
    virtual void setValidData(bool valid);
    bool validData() const { return m_valid_data; }

    // Cells.
    bool getCellData(int col, int row, const TRect& rect, const TGridDrawState* drawState, bool forEditor);
    // The result is a mask of GCS_ bits to be tested with &. The tree grid tests GCS_TREE_COLUMN
    // this way before it takes a click as one on a node's sign.
    long GetCellState(int col, int row);
    void updateFontsAndColors();
    UnicodeString GetCellText(int col, int row);
    TGridDrawState getGridDrawState(int col, int row);
    int AdjustRowNumber(int row) const;
    bool isHighlightedCell(int col, int row) const;
    // The index is not checked, so it must lie within the table last given to setFontTable; a
    // shorter table than the default one makes high indexes invalid.
    const KV_FONT& getKvFont(int index) const { return m_fonts[index]; }
    const KV_FONT& GetKvFont(int cellType) const;
    static int getTextElemIndex(int cellType);
    // Gives access to the one record the grid reuses from cell to cell, not to a copy. Whatever
    // has to last beyond the current cell must be copied out.
    GridCellData& cell() { return m_cell; }

    // Sizes.
    void updateColsRowsSizes(int width);
    virtual void recalcAlignColSize(int width);
    void checkAllRowsHeight();
    void CheckVisibleRowsHeight();
    bool canCheckRowsHeight();
    int UpdateRowHeight(int row, bool editing);
    int findRowHeight(int col, int row, bool editing);
    void SetDefaultRowHeight();
    int CalcCellHeight(int cellType, int width, long format, const UnicodeString& text);
    virtual int calculateCellHeight(const UnicodeString& text, int fontIndex);
    virtual int calculateCellWidth(const UnicodeString& text, int fontIndex);
    virtual int GetCellTextWidth(int col, int row);
    int getCellsMaxWidth(int col, int maxRows);
    void adjustColumnSize(int col, int maxRows);
    int getNearestVisibleColumn(int col);
    int getColWidths(int col) const { return ColWidths(col); }
    void setColWidths(int col, int width);
    bool isMetering() const { return m_metering > 0; }

    // The current row.
    int getRow() const { return Row(); }
    void setRow(int row);
    void getCellFromCursor(int& col, int& row) const;

    // Check marks.
    virtual bool getChecks(int row) const;
    // Virtual so that a derived grid can record the mark in its own data as well; the tree grid
    // also writes it to the row's node.
    virtual bool checkRow(int row, bool value);
    // Looks at the count alone and never scans the rows, so it is cheap but only as right as
    // m_check_count.
    bool IsChecked() const { return m_check_count != 0; }
    int CheckCount() const { return m_check_count; }
    void ClearChecks();
    void CheckAll();
    void SetCheckUpTo(int row);
    void SetCheckAdd(int row);
    void SetCheckOnly(int row);
    bool m_toggleChecks{false};

    void CopyActiveCellToClipboard();
    void CopyCellToClipboard(int col, int row);
    void notifyWinEvents(int col, int row);
    void InvokeCustomEditor(const GridCellData& cell);
    void UpdateFrame();
    void drawGridBorder();

    void WndProc(TMessage& message) override;

    // Each event holds a single handler, and assigning another replaces it. Calling an empty
    // std::function throws, so an event is tested before it is raised. Handlers return nothing and
    // answer through their reference arguments, such as doDefault or height.
    TCellDataEvent OnCellData;
    TCellDrawBackgroundEvent OnCellDrawBackground;
    TCellTextRectEvent OnCellTextRect;
    TCellFinishEvent OnCellFinish;
    TDrawCheckboxEvent OnDrawCheckbox;
    TRowHeightEvent OnDrawCellSetRowHeight;
    TNotifyEvent OnColSizeChanged;
    TNotifyEvent OnRowSizeChanged;
    TCheckChangedEvent OnCheckChanged;
    TCheckRowChangedEvent OnCheckRowChanged;
    TGridCellEvent OnClickHead;
    TGridCellEvent OnDblClickHead;
    TMouseEvent OnBeforeMouseDown;
    TMouseEvent OnAfterMouseUp;
    TCellDataEvent OnCheckboxClick;
    TLinkClickEvent OnLinkClick;
    TSelectCellExEvent OnSelectCellEx;
    TCustomEditorEvent OnCustomEditor;

    bool m_noNotify{false};
    bool m_paintSuspended{false};

protected:
    // The grid raises OnEnter and OnExit itself, without a sender, from its focus messages.
    void DoEnter() override {}
    // The inherited versions would raise the same events a second time, so both bodies stay empty.
    void DoExit() override {}
    // An override calls the base first and passes a false result straight on, because m_cell can
    // be relied on only after the base has succeeded.
    virtual bool initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState);
    virtual bool initCellSelecting(int col, int row);
    virtual void drawCellBackground();
    virtual void finishCellDrawing();
    // An override may still move m_textRect after the base call; the tree grid shifts its left
    // edge here to make room for the indent.
    virtual void invokeCellDataEvent();
    virtual bool handleArrowsChangeRow(WORD& key);
    virtual bool invokeOnSelectCellEvents(int col, int row);

    void drawCellText();
    void internalDrawCellText();
    void drawSortArror();
    void drawArrow(int x, int y);
    void drawCellFrame();
    void drawCellCheckbox();
    void DrawCheckSymbol(const TEXT_ELEM& elem, const TRect& rect);
    void DrawCellText(TCanvas* canvas, const UnicodeString& text, const TRect& rect, const TEXT_ELEM& elem, long format);
    void DrawCellBackGround(TCanvas* canvas, const TRect& rect, const GridCellData& cell);
    void adjustBitmapToFitCell();
    void drawCell(int col, int row, const TRect& rect, TGridDrawState drawState);
    void customPaint();
    void customDrawCells(int startCol, int startRow, int startX, int startY, int stopX, int stopY,
                         TGridDrawState drawState);

    void invokeOnCheckboxClickEvent(int col, int row, GridCheckboxButton button);
    void invokeOnLinkClickEvent(int col, int row);

    void Paint() override;
    void CalcSizingState(int x, int y, TGridState& state, int& index, int& sizingPos, int& sizingOfs,
                         TGridDrawInfo& info) override;
    // VCL asks this before it moves the current cell, and a false result keeps the cell where it
    // is.
    bool SelectCell(int col, int row) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    // The key is passed by reference: setting it to 0 tells VCL that it has been used up. The same
    // convention applies to KeyPress.
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char16_t& key) override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    // VCL calls this after a width has changed, also when the grid's own code changed it, so
    // setting widths from here leads back into this method.
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void TopLeftChanged() override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    void Notification(TComponent* component, TOperation operation) override;

    // Working state of the cell in hand, overwritten for the next one. An override that starts
    // work on another cell in the middle of drawing would change it under the hooks still to run.
    GridCellData m_cell;
    GridSelectCell m_select;
    GridEditorCell m_editorCell;
    TRect m_cellRect;
    TRect m_textRect;
    // Null at first, so it may be used only in the hooks that run while a cell is being drawn.
    TCanvas* m_canvas{nullptr};

private:
    void onChangeColors(TObject*);
    // Is the point on a column or row border the user could drag?
    bool on_sizing_border(int x, int y);
    void move_row_by(int rows);

    KV_Colors m_colors;
    TColor m_gradient1{0};
    TColor m_gradient2{0};
    // Column numbers start at 0, so -1 matches no column and means that none has been chosen;
    // m_sort_col starts the same way.
    int m_align_col{-1};
    int m_align_col_min_width{0};
    bool m_auto_row_height{true};
    bool m_auto_size{false};
    bool m_one_line_list{false};
    bool m_show_border{true};
    int m_sort_col{-1};
    SORT_COL_TYPE m_sort_type{sctDown};
    bool m_use_checks{true};
    TPopupMenu* m_popup_menu{nullptr};
    TPopupMenu* m_popup_menu_head{nullptr};

    bool m_can_repaint{true};
    bool m_valid_data{false};
    bool m_alignColClipped{false};
    bool m_dblClickPending{false};
    // Indexed by grid row, so it has to follow the row count. The elements are packed bits, which
    // means no pointer or bool reference to one can be taken.
    std::vector<bool> m_checks;
    // Must equal the number of true entries in m_checks. With marks 1, 0, 1 it is 2; marking the
    // first row again must leave it at 2, while clearing that row makes it 1.
    int m_check_count{0};
    int m_anchorRow{0};
    int m_prevRow{0};
    int m_mouseDownRow{-1};
    // A counter and not a flag, so measuring can nest: when an inner measurement brings it from 2
    // to 1, isMetering still answers true.
    int m_metering{0};
    int m_reason{0};
};
