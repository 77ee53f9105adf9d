/*
 * Draws a string grid cell by cell, with text, colours and flags supplied through events, and adds
 * row marks, check boxes, links, a sort arrow and automatic sizes. Drawing and measuring both go
 * through getCellData, which fills the shared m_cell, asks OnCellData for content and selects the
 * font; drawing then builds the cell in a bitmap shared by the grids and copies it to the screen.
 * m_valid_data gates data events and size updates: batches turn it off, and UpdateView turns it on
 * and measures again. While rows are measured, m_metering holds back repaints. Mouse, key and
 * wheel moves set m_reason first, so selection handlers can learn the cause.
 */
#include "controls/KV_standard_grid.h"

#include "common/SystemUtilities.h"
#include "controls/DrawingHelpers.h"
#include "controls/GridAutomation.h"
#include "platform/vcl/TClipboard.h"
#include "platform/win/Bitmaps.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinEvents.h"
#include "platform/win/WindowPainting.h"

#include <algorithm>

namespace {

// Posted by InvokeCustomEditor to the grid's own window and answered in WndProc, so the two must
// use the same number.
constexpr UINT kCustomEditorMessage = WM_USER + 32;
constexpr int kSortArrowWidth = 7;
constexpr int kSortArrowHeight = 8;
// Index into m_elems of the element that gives sub text its font and colour, both when measuring
// and when drawing.
constexpr int kSubTextElement = 18;

// One flag for all grids: while one grid sizes itself, no grid measures all its rows again.
bool g_checking_all_rows = false;

// Owns the two arrow bitmaps and deletes those that were loaded. Code that borrows a handle must
// not delete it.
struct SortArrows {
    HBITMAP up{nullptr};
    HBITMAP down{nullptr};
    ~SortArrows()
    {
        if (up != nullptr)
            DeleteObject(up);
        if (down != nullptr)
            DeleteObject(down);
    }
};

SortArrows& sort_arrows()
{
    // Built on the first call and destroyed at program exit, which frees the bitmaps; no grid has
    // to release them.
    static SortArrows arrows;
    return arrows;
}

// Raises a counter for the scope.
class Metering {
public:
    // Keeps a reference to the counter, so the counter must outlive this object. Scopes may nest:
    // UpdateRowHeight raises it to 1 and findRowHeight inside it to 2, and the block ends when it
    // is back to 0.
    explicit Metering(int& depth) : m_depth(depth) { ++m_depth; }
    ~Metering() { --m_depth; }
    // A copy would lower the counter a second time on destruction.
    Metering(const Metering&) = delete;
    Metering& operator=(const Metering&) = delete;

private:
    int& m_depth;
};

// System colours such as clWindow are indexes, not colours; GDI drawing needs the real RGB value.
TColor rgb(TColor c) { return TColor(ColorToRGB(c)); }

}

// ---- the check-box images ----------------------------------------------------------------------

// Lets go of the image list when it is freed.
class GridCheckboxImages::Watch : public TComponent {
public:
    Watch() : TComponent(nullptr) {}
    TImageList* list{nullptr};

protected:
    // Clears the pointer when the watched list is destroyed, so that list() returns null from then
    // on and DrawCheckbox draws nothing.
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove && component == list)
            list = nullptr;
    }
};

GridCheckboxImages::GridCheckboxImages() : m_watch(std::make_unique<Watch>()) {}
GridCheckboxImages::GridCheckboxImages(int checkedIndex, int uncheckedIndex, int grayedIndex)
    : checked(checkedIndex), unchecked(uncheckedIndex), grayed(grayedIndex), m_watch(std::make_unique<Watch>())
{
}
// Withdraws the free notification while the watcher still exists; otherwise a list that lives
// longer would hold a pointer to a dead component.
GridCheckboxImages::~GridCheckboxImages() { setList(nullptr); }

TImageList* GridCheckboxImages::list() const { return m_watch->list; }

void GridCheckboxImages::setList(TImageList* images)
{
    // Setting the same list again would only repeat the registration.
    if (images == m_watch->list)
        return;
    // The old list has to forget the watcher before the pointer changes, because afterwards there
    // is no way to reach it.
    if (m_watch->list != nullptr)
        m_watch->list->RemoveFreeNotification(m_watch.get());
    m_watch->list = images;
    if (images != nullptr)
        images->FreeNotification(m_watch.get());
}

// Without a list a size of 16 is assumed, so drawCellCheckbox can still centre a box that an
// OnDrawCheckbox handler draws.
int GridCheckboxImages::getImageWidth() const { return list() != nullptr ? list()->Width() : 16; }
int GridCheckboxImages::getImageHeight() const { return list() != nullptr ? list()->Height() : 16; }

void GridCheckboxImages::DrawCheckbox(TCanvas* canvas, int x, int y, GridCheckboxState state, bool enabled) const
{
    if (list() == nullptr)
        return;
    // An unknown state maps to -1, and a negative index is not drawn. A state can thus be left
    // without an image by giving it -1.
    int index = state == gcsUnchecked ? unchecked : state == gcsChecked ? checked : state == gcsGrayed ? grayed : -1;
    if (index >= 0)
        list()->Draw(canvas, x, y, index, enabled);
}

// ---- class-wide --------------------------------------------------------------------------------

bool KV_standard_grid::touchMode = false;
bool KV_standard_grid::useWinScrolling = false;
int KV_standard_grid::minColumnWidth = 10;
// Shared by the grids. With these indexes and a list set, just the grayed state has an image,
// number 0, until the others are assigned.
GridCheckboxImages KV_standard_grid::CheckboxImages(-1, -1, 0);
KV_FONT KV_standard_grid::DefaultFontTable[kDefaultFontCount] = {};
TEXT_ELEM KV_standard_grid::DefaultTextElemTable[kDefaultTextElemCount] = {};
// The off-screen surface on which the grids draw and measure. The first grid creates it and the
// last one frees it, counted by referenceCount.
TBitmap* KV_standard_grid::bitmap = nullptr;
int KV_standard_grid::referenceCount = 0;

HBITMAP KV_standard_grid::GetBitmapArrowUp()
{
    // Loaded on first use and kept. A failed load leaves null, so the next call tries again.
    if (sort_arrows().up == nullptr)
        sort_arrows().up = LoadBitmapW(nullptr, u"UP");
    return sort_arrows().up;
}

HBITMAP KV_standard_grid::GetBitmapArrowDown()
{
    if (sort_arrows().down == nullptr)
        sort_arrows().down = LoadBitmapW(nullptr, u"DOWN");
    return sort_arrows().down;
}

int KV_standard_grid::getTextElemIndex(int cellType)
{
    // The mapping from cell type to text element belongs to GridCellData, so a temporary cell is
    // asked instead of keeping a second table here.
    GridCellData probe;
    probe.cellType = cellType;
    return probe.getTextElemIndex();
}

// ---- construction ------------------------------------------------------------------------------

KV_standard_grid::KV_standard_grid(TComponent* owner)
    : TStringGrid(owner), m_fonts(DefaultFontTable), m_elems(DefaultTextElemTable)
{
    // The count is tested before it is raised, so the bitmap is made when it was 0. One pixel is
    // enough to get a canvas for measuring; adjustBitmapToFitCell enlarges it before drawing.
    if (referenceCount++ == 0) {
        bitmap = new TBitmap;
        bitmap->SetSize(1, 1);
    }
    m_canvas = bitmap->Canvas();
    add_grid_automation();
    // The platform's own cell drawing is turned off because drawCell paints background, text and
    // lines itself.
    SetDefaultDrawing(false);
    SetBorderStyle(bsNone);
    SetBorderWidth(1);
    // Any later change of a colour must refresh the cached gradients; the direct call on the next
    // line computes them for the starting colours.
    m_colors.OnChange = [this](TObject* sender) { onChangeColors(sender); };
    onChangeColors(nullptr);
    m_checks.assign(static_cast<size_t>(RowCount()), false);
}

KV_standard_grid::~KV_standard_grid()
{
    // Setting the pointer to null lets a grid created later start again from a count of 0 with a
    // new bitmap.
    if (--referenceCount == 0) {
        delete bitmap;
        bitmap = nullptr;
    }
}

void KV_standard_grid::Notification(TComponent* component, TOperation operation)
{
    TStringGrid::Notification(component, operation);
    if (operation != opRemove)
        return;
    // Two separate tests, not an else, because the same menu may fill both slots.
    if (component == m_popup_menu)
        m_popup_menu = nullptr;
    if (component == m_popup_menu_head)
        m_popup_menu_head = nullptr;
}

// ---- properties --------------------------------------------------------------------------------

void KV_standard_grid::setAlignColNumber(int col)
{
    if (col == m_align_col)
        return;
    // Goes through ColWidthsChanged so that the newly chosen column takes the spare width at once.
    m_align_col = col;
    ColWidthsChanged();
}

void KV_standard_grid::setAutoRowHeight(bool on)
{
    if (on == m_auto_row_height)
        return;
    // Turning this off leaves the row heights as they were last measured.
    m_auto_row_height = on;
    if (on)
        CheckVisibleRowsHeight();
}

void KV_standard_grid::setAutoSize(bool on)
{
    if (on == m_auto_size)
        return;
    // Turning this on sizes columns first and then the whole grid, since row heights depend on the
    // column widths.
    m_auto_size = on;
    if (on)
        updateColsRowsSizes(-1);
}

void KV_standard_grid::setColors(const KV_Colors& colors)
{
    m_colors.Assign(colors);
    // Bound again after the assignment, so that later colour changes are reported to this grid.
    m_colors.OnChange = [this](TObject* sender) { onChangeColors(sender); };
    onChangeColors(nullptr);
}

void KV_standard_grid::onChangeColors(TObject*)
{
    // m_gradient1 and m_gradient2 are a cache of values derived from m_colors. DrawCellBackGround
    // reads them for header and fixed cells, so they must be updated before the repaint.
    m_colors.AdjustGradientColors(m_gradient1, m_gradient2);
    Invalidate();
}

void KV_standard_grid::setOneLineList(bool on)
{
    if (on == m_one_line_list)
        return;
    m_one_line_list = on;
    Invalidate();
}

void KV_standard_grid::setPopupMenu(int index, TPopupMenu* menu)
{
    // Index 0 is the menu for the cells, any other index the one for the header rows. The
    // reference lets the code below treat both alike.
    TPopupMenu*& slot = index == 0 ? m_popup_menu : m_popup_menu_head;
    if (slot == menu)
        return;
    TPopupMenu* old = slot;
    slot = menu;
    // The other slot may still show the old menu.
    if (old != nullptr && old != m_popup_menu && old != m_popup_menu_head)
        old->RemoveFreeNotification(this);
    // Asks to be told when the menu is freed; Notification then clears the slot.
    if (menu != nullptr)
        menu->FreeNotification(this);
}

void KV_standard_grid::setShowBorder(bool on)
{
    if (on == m_show_border)
        return;
    m_show_border = on;
    // The border lies outside the client area, so its width changes the space for cells.
    // UpdateFrame then repaints just that outer part.
    SetBorderWidth(on ? 1 : 0);
    UpdateFrame();
}

void KV_standard_grid::setSortColNumber(int col)
{
    if (col == m_sort_col)
        return;
    m_sort_col = col;
    Invalidate();
}

void KV_standard_grid::setSortColType(SORT_COL_TYPE type)
{
    if (type == m_sort_type)
        return;
    m_sort_type = type;
    Invalidate();
}

void KV_standard_grid::setUseChecks(bool on)
{
    // There is no early return for an unchanged value: setting it again drops the marks, and does
    // so without raising any check event.
    m_use_checks = on;
    m_checks.assign(static_cast<size_t>(RowCount()), false);
    m_check_count = 0;
}

// ---- repaint and batches -----------------------------------------------------------------------

void KV_standard_grid::DontUpdateView() { m_valid_data = false; }

void KV_standard_grid::UpdateView()
{
    // Must come first, because updateColsRowsSizes returns at once while the data is marked
    // invalid.
    m_valid_data = true;
    updateColsRowsSizes(-1);
}

// Paint then returns at once and WM_SIZE skips the size update, until AllowRepaint is called.
void KV_standard_grid::DenyRepaint() { m_can_repaint = false; }

void KV_standard_grid::AllowRepaint()
{
    m_can_repaint = true;
    Invalidate();
}

void KV_standard_grid::setValidData(bool valid)
{
    // Unlike UpdateView this measures nothing; a visible grid is merely repainted with the sizes
    // it has.
    m_valid_data = valid;
    if (valid && Visible())
        Invalidate();
}

void KV_standard_grid::InvalidateCell(int col, int row)
{
    // Before the window exists there is nothing to repaint, so the call is dropped.
    if (HandleAllocated())
        TStringGrid::InvalidateCell(col, row);
}

void KV_standard_grid::InvalidateRow(int row)
{
    if (!HandleAllocated())
        return;
    // One column beyond the fully visible ones is included, since the last one may show in part;
    // the minimum keeps it inside the grid.
    RECT r = BoxRect(0, row, std::min(ColCount() - 1, LeftCol() + VisibleColCount()), row);
    InvalidateRect(Handle(), &r, FALSE);
}

void KV_standard_grid::InvalidateCol(int col)
{
    if (!HandleAllocated())
        return;
    // As in InvalidateRow, one more row is taken in for a row that is cut off at the bottom.
    RECT r = BoxRect(col, 0, col, std::min(RowCount() - 1, TopRow() + VisibleRowCount()));
    InvalidateRect(Handle(), &r, FALSE);
}

void KV_standard_grid::UpdateFrame()
{
    // A wParam of 1 stands for the whole frame. WndProc answers with drawGridBorder, or with
    // nothing when the border is off.
    if (HandleAllocated())
        Perform(WM_NCPAINT, 1, 0);
}

// ---- cells -------------------------------------------------------------------------------------

TGridDrawState KV_standard_grid::getGridDrawState(int col, int row)
{
    // Fixed cells get gdFixed alone, even if they lie in the current row. Measuring uses this
    // state, while painting passes its own.
    TGridDrawState state;
    if (col < FixedCols() || row < FixedRows())
        state << gdFixed;
    else if (col == Col() && row == Row()) {
        state << gdSelected;
        if (Focused())
            state << gdFocused;
    }
    return state;
}

// With BlockFirstRow the topmost scrolled row shows the first data row. With FixedRows() at 1 and
// TopRow() at 8, row 8 gives 1 and row 9 stays 9, so the first data row stays in view.
int KV_standard_grid::AdjustRowNumber(int row) const
{
    if (BlockFirstRow && row == TopRow())
        return FixedRows();
    return row;
}

bool KV_standard_grid::isHighlightedCell(int col, int row) const
{
    // Fixed columns are left out, so they keep their header look in the current row.
    return HighlightCurrentRow && row == Row() && col >= FixedCols();
}

const KV_FONT& KV_standard_grid::GetKvFont(int cellType) const
{
    return m_fonts[m_elems[getTextElemIndex(cellType)].font];
}

// Starts m_cell afresh for this cell. A false result would make the callers give up on the cell.
bool KV_standard_grid::initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState)
{
    m_cell.init(this, col, row, rect, drawState);
    if (isHighlightedCell(col, row))
        m_cell.AddStateFlag(GCS_HIGHLIGHTED);
    return true;
}

void KV_standard_grid::invokeCellDataEvent()
{
    // The order matters: selection is set first so the handler can see or change it, the handler
    // fills the cell, and the one-line and check-box rules then adjust what it set.
    GridCellData& c = m_cell;
    if (m_use_checks && c.col >= FixedCols() && getChecks(c.row) && UseChecksOptions.Contains(ucDrawSelected))
        c.AddStateFlag(GCS_SELECTED);
    // While the data is marked invalid the owner is not asked, so a batch can change its data
    // without being read halfway.
    if (m_valid_data && OnCellData)
        OnCellData(this, c);
    // Applied after the event, so it overrides the handler's wrapping. The header rows may still
    // wrap.
    if (m_one_line_list && c.row >= FixedRows()) {
        c.RemoveTextFlag(DT_WORDBREAK | DT_SINGLELINE | DT_END_ELLIPSIS);
        c.AddTextFlag(DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    // The cell is drawn in the bitmap, so its rectangle is moved to 0, 0. A cell at 100, 40 to
    // 180, 60 becomes 0, 0 to 80, 20.
    m_cellRect = TRect(0, 0, c.rect.Right - c.rect.Left, c.rect.Bottom - c.rect.Top);
    m_textRect = m_cellRect;
    if (c.IsStateFlag(GCS_CHECKBOX)) {
        // Both flags are cleared so that what remains depends on c.editable alone, whatever the
        // handler left in the state.
        c.RemoveStateFlag(GCS_DISABLED | GCS_EDITABLE);
        if (!c.editable)
            c.AddStateFlag(GCS_DISABLED);
    }
}

void KV_standard_grid::updateFontsAndColors()
{
    // Colours and font are worked out before the font goes to the canvas, since the second step
    // uses the result of the first.
    m_cell.UpdateFontAndColors();
    m_cell.setCanvasFont(m_canvas);
}

// The common path for drawing, measuring and reading a cell. It overwrites m_cell, m_cellRect and
// m_textRect and leaves the cell's font on m_canvas, so results must be used before the next call,
// including calls made from inside an event handler.
bool KV_standard_grid::getCellData(int col, int row, const TRect& rect, const TGridDrawState* drawState, bool forEditor)
{
    // From here on the cell carries the data row, not the row where it is shown.
    int dataRow = AdjustRowNumber(row);
    TGridDrawState state = drawState != nullptr ? *drawState : getGridDrawState(col, dataRow);
    if (!initCellDrawing(col, dataRow, rect, state))
        return false;
    // Set before the data event, so that a handler can supply other content for an open editor.
    m_cell.forEditor = forEditor;
    invokeCellDataEvent();
    // Has to follow the event, because the handler may change the cell type or colours on which
    // the font depends.
    updateFontsAndColors();
    return true;
}

// Runs the data event but selects no font, and takes the row as given. The click methods call it
// for its side effect as well: m_cell is filled afterwards.
long KV_standard_grid::GetCellState(int col, int row)
{
    TGridDrawState state = getGridDrawState(col, row);
    if (!initCellDrawing(col, row, TRect(0, 0, ColWidths(col), RowHeights(row)), state))
        return 0;
    invokeCellDataEvent();
    return m_cell.state;
}

UnicodeString KV_standard_grid::GetCellText(int col, int row)
{
    // The real cell size is passed, so a handler that looks at the rectangle sees the same width
    // as when painting.
    if (!getCellData(col, row, TRect(0, 0, ColWidths(col), RowHeights(row)), nullptr, false))
        return UnicodeString();
    return m_cell.text;
}

// ---- drawing -----------------------------------------------------------------------------------

void KV_standard_grid::adjustBitmapToFitCell()
{
    // One pixel more each way leaves room for the lines at the right and bottom edge. An 80 by 20
    // cell needs 81 by 21.
    int w = m_cellRect.Width() + 1, h = m_cellRect.Height() + 1;
    // The bitmap grows but does not shrink, so repeated painting soon stops allocating.
    if (w > bitmap->Width() || h > bitmap->Height())
        bitmap->SetSize(std::max(w, bitmap->Width()), std::max(h, bitmap->Height()));
    // A new size makes a new surface; the canvas must take the cell's font again.
    m_canvas = bitmap->Canvas();
}

// The row is where the cell appears; getCellData may replace it by another data row. Background,
// text, frame, check box and finishing touches are laid over one another in that order, then
// copied to the screen in one step so that no half-drawn cell shows.
void KV_standard_grid::drawCell(int col, int row, const TRect& rect, TGridDrawState drawState)
{
    if (!getCellData(col, row, rect, &drawState, false))
        return;
    adjustBitmapToFitCell();
    m_cell.setCanvasFont(m_canvas);
    // Only the part of the cell above the bottom of the canvas's clipping can show: a cell taller
    // than the grid (a long wrapped text) is drawn and copied down to there only.
    int height = std::min(m_cellRect.Height() + 1, Canvas()->ClipRect().Bottom - rect.Top);
    {
        // Each cell is drawn inside its own clip.
        DcStateSaver saved(m_canvas->Handle());
        // Keeps long text and handler drawing inside the cell. The saver restores the old clip at
        // the end of the block, before the bitmap is reused.
        IntersectClipRect(m_canvas->Handle(), 0, 0, m_cellRect.Right + 1, m_cellRect.Top + height);
        if (m_cell.IsDrawFlag(GCD_BACKGROUND))
            drawCellBackground();
        if (m_cell.IsDrawFlag(GCD_TEXT))
            drawCellText();
        drawCellFrame();
        if (m_cell.IsStateFlag(GCS_CHECKBOX))
            drawCellCheckbox();
        finishCellDrawing();
    }
    // The extra pixel of width carries the right line into the gap between two columns.
    BitBlt(Canvas()->Handle(), rect.Left, rect.Top, m_cellRect.Width() + 1, height, m_canvas->Handle(), 0, 0, SRCCOPY);
}

void KV_standard_grid::drawCellBackground()
{
    if (OnCellDrawBackground) {
        // Starts as true, so a handler that draws just an addition need not touch it. Setting it
        // to false skips the standard background.
        bool doDefault = true;
        OnCellDrawBackground(this, m_canvas, m_cellRect, m_cell, doDefault);
        if (!doDefault)
            return;
    }
    DrawCellBackGround(m_canvas, m_cellRect, m_cell);
}

void KV_standard_grid::DrawCellBackGround(TCanvas* canvas, const TRect& rect, const GridCellData& c)
{
    // The first match wins: focus, then selection, then the highlighted row, then header
    // gradients, then the plain colour. A focused cell that is also selected thus shows the focus
    // colours.
    const KV_Colors& k = m_colors;
    if (c.IsStateFlag(GCS_FOCUSED))
        DrawGlass(canvas, rect, k.FocusGradientHi(), k.FocusGradientMid(), k.FocusGradientLo());
    else if (c.IsStateFlag(GCS_SELECTED))
        DrawGlass(canvas, rect, k.SelGradientHi(), k.SelGradientMid(), k.SelGradientLo());
    else if (c.IsStateFlag(GCS_HIGHLIGHTED)) {
        TColor back = c.elem.backColor;
        // The focus colours are mixed with the cell's own background, so the highlighted row
        // differs from the focused cell and still depends on its own colour.
        DrawGlass(canvas, rect, MixColors(k.FocusGradientHi(), back, 25), MixColors(k.FocusGradientMid(), back, 25),
                  MixColors(k.FocusGradientLo(), back, 25));
    } else if (c.cellType >= gctHeader && c.cellType <= gctFixed && c.backColor == COLOR_NOT_SET) {
        // The same two colours in swapped order give the reversed look. This branch is reached
        // when no background colour was set for the cell; otherwise the plain fill below is used.
        if (c.cellType == gctFixedReversed)
            DrawGradient(canvas->Handle(), rect, m_gradient2, m_gradient1);
        else
            DrawGradient(canvas->Handle(), rect, m_gradient1, m_gradient2);
    } else
        FastFillRect(canvas, rect, c.elem.backColor);
}

void KV_standard_grid::drawCellText()
{
    // Comes before the test for empty text, so a sorted column without a caption still gets its
    // arrow.
    if (m_cell.cellType == gctHeader && m_cell.col == m_sort_col)
        drawSortArror();
    if (m_cell.text.IsEmpty() && m_cell.subText.IsEmpty())
        return;
    // The handler may move or shrink the text rectangle. Measuring raises the same event, so both
    // must get the same answer or the row height will not fit the text.
    if (OnCellTextRect)
        OnCellTextRect(this, m_textRect, m_cell);
    internalDrawCellText();
}

void KV_standard_grid::internalDrawCellText()
{
    long format = m_cell.textFlags;
    // Right-aligned text is drawn without clipping to the text rectangle; the clip set in drawCell
    // still bounds it.
    if (format & DT_RIGHT)
        format |= DT_NOCLIP;
    // Stays 0 when there is no main text, and the sub text then starts at the top.
    int height = 0;
    if (!m_cell.text.IsEmpty())
        height = DrawTextDC(m_canvas->Handle(), m_fonts[m_cell.elem.font].avgWidth, m_cell.GetTextColor(), m_textRect,
                            m_cell.text, format);
    if (!m_cell.subText.IsEmpty()) {
        TRect r = m_textRect;
        // The sub text goes directly under the main text. If that took 16 pixels from a top of 0,
        // the sub text begins at 16.
        r.Top += height;
        const TEXT_ELEM& sub = m_elems[kSubTextElement];
        // The canvas still holds the cell's own font, so it has to be changed before the sub text
        // is drawn.
        AssignKvFont(m_canvas, m_fonts[sub.font]);
        DrawTextDC(m_canvas->Handle(), m_fonts[sub.font].avgWidth, rgb(sub.textColor), r, m_cell.subText, format);
    }
}

void KV_standard_grid::drawSortArror()
{
    // Places the arrow beside the caption. For a cell from 0 to 100 and text 40 wide, centred text
    // spans 30 to 70 and x is 76; right-aligned text starts at 60 and x is 48; left-aligned text
    // gives 46.
    const TRect& r = m_cellRect;
    int w = m_canvas->TextWidth(m_cell.text);
    // Centres vertically, with the up arrow one pixel lower. For a cell from 0 to 20 this gives 7,
    // or 8 for the up arrow.
    int y = (r.Top + r.Bottom - 6) / 2 + (m_sort_type == sctUp ? 1 : 0);
    int x;
    if (m_cell.textFlags & DT_CENTER)
        x = (w + r.Left + r.Right) / 2 + 6;
    else if (m_cell.textFlags & DT_RIGHT)
        x = r.Right - w - 12;
    else
        x = r.Left + w + 6;
    // A long caption would push the arrow out of the cell, so it stops 8 pixels before the right
    // edge; in a cell ending at 100 that is 92.
    drawArrow(std::min(x, r.Right - 8), y);
}

void KV_standard_grid::drawArrow(int x, int y)
{
    // The handle is borrowed from the shared pair and must not be deleted here.
    HBITMAP arrow = m_sort_type == sctUp ? GetBitmapArrowUp() : GetBitmapArrowDown();
    auto data = reinterpret_cast<LPARAM>(arrow);
    HDC dc = m_canvas->Handle();
    // Two passes at the same place: the disabled look first, then the plain monochrome image over
    // it, so their order counts.
    DrawStateW(dc, nullptr, nullptr, data, 0, x, y, kSortArrowWidth, kSortArrowHeight, DST_BITMAP | DSS_DISABLED);
    DrawStateW(dc, nullptr, nullptr, data, 0, x, y, kSortArrowWidth, kSortArrowHeight, DST_BITMAP | DSS_MONO);
}

void KV_standard_grid::drawCellFrame()
{
    const TRect& r = m_cellRect;
    if (r.IsEmpty())
        return;
    HDC dc = m_canvas->Handle();
    // Header and fixed cells get a raised edge, light at the top and left and dark at the bottom
    // and right. The dark lines come last and so own the shared corners.
    if (m_cell.cellType >= gctHeader && m_cell.cellType <= gctFixed) {
        TColor hi = rgb(m_cell.GetBorderColor(m_colors.HeaderBorderHi()));
        TColor lo = rgb(m_cell.GetBorderColor(m_colors.HeaderBorderLo()));
        FastHorzLine(dc, r.Left, r.Top, r.Right + 1, hi);
        FastVertLine(dc, r.Left, r.Top, r.Bottom + 1, hi);
        FastHorzLine(dc, r.Left, r.Bottom, r.Right + 1, lo);
        FastVertLine(dc, r.Right, r.Top, r.Bottom + 1, lo);
        return;
    }
    TColor line = rgb(m_cell.GetBorderColor(m_colors.LineColor()));
    // Other cells draw a line just where the draw flags ask for it, which lets a handler join
    // neighbouring cells by leaving lines out.
    if (m_cell.IsDrawFlag(GCD_BOTTOM_LINE))
        FastHorzLine(dc, r.Left, r.Bottom, r.Right + 1, line);
    if (m_cell.IsDrawFlag(GCD_RIGHT_LINE))
        FastVertLine(dc, r.Right, r.Top, r.Bottom, line);
}

void KV_standard_grid::drawCellCheckbox()
{
    int w = CheckboxImages.getImageWidth(), h = CheckboxImages.getImageHeight();
    // Centres the image: a cell 40 wide and an image 16 wide give x = 12. An image larger than the
    // cell gives a negative start and is cut by the clip.
    int x = (m_cellRect.Left + m_cellRect.Right - w) / 2;
    int y = (m_cellRect.Top + m_cellRect.Bottom - h) / 2;
    if (OnDrawCheckbox) {
        // As with the background, a handler turns the standard image off by setting this to false.
        bool doDefault = true;
        OnDrawCheckbox(this, m_canvas, x, y, m_cell, doDefault);
        if (!doDefault)
            return;
    }
    CheckboxImages.DrawCheckbox(m_canvas, x, y, m_cell.checkState, m_cell.editable);
}

void KV_standard_grid::finishCellDrawing()
{
    // The mark is drawn in column 0 alone, over whatever that cell already shows. OnCellFinish
    // comes after it and can draw on top.
    if (m_use_checks && m_cell.col == 0 && getChecks(m_cell.row) && UseChecksOptions.Contains(ucDrawCheck))
        DrawCheckSymbol(m_cell.elem, m_cellRect);
    if (OnCellFinish)
        OnCellFinish(this, m_canvas, m_cellRect, m_cell);
}

void KV_standard_grid::DrawCheckSymbol(const TEXT_ELEM& elem, const TRect& rect)
{
    // U+221A is the square root sign, used here as a tick; the element's font must contain it.
    DrawCellText(m_canvas, UnicodeString(u"\u221A"), rect, elem, 0);
}

void KV_standard_grid::DrawCellText(TCanvas* canvas, const UnicodeString& text, const TRect& rect, const TEXT_ELEM& elem,
                                    long format)
{
    if (text.IsEmpty())
        return;
    // Changes the font of the given canvas and leaves it changed, so a caller that draws on must
    // select its own font again.
    AssignKvFont(canvas, m_fonts[elem.font]);
    DrawTextDC(canvas->Handle(), m_fonts[elem.font].avgWidth, rgb(elem.textColor), rect, text, format);
}

void KV_standard_grid::Paint()
{
    if (!m_can_repaint)
        return;
    // Data still marked invalid is brought up to date here, so sizes are right before the first
    // cell is drawn.
    if (!m_valid_data) {
        UpdateView();
        // UpdateView invalidates the window again while it sizes rows. Without this call the paint
        // in progress would be followed by another one.
        if (HandleAllocated())
            ValidateRect(Handle(), nullptr);
    }
    if (m_paintSuspended)
        return;
    if (ComponentState().Contains(csDesigning)) {
        TStringGrid::Paint();
        return;
    }
    customPaint();
}

void KV_standard_grid::customPaint()
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int fixedX = info.Horz.FixedBoundary, fixedY = info.Vert.FixedBoundary;
    int stopX = info.Horz.GridExtent, stopY = info.Vert.GridExtent;
    // Painted in four parts: the fixed corner, the header rows, the fixed columns and the
    // scrolling cells. The first three share the fixed state; header rows start at LeftCol() and
    // fixed columns at TopRow(), so they scroll with the cells.
    TGridDrawState fixed{gdFixed};
    customDrawCells(0, 0, 0, 0, fixedX, fixedY, fixed);
    customDrawCells(LeftCol(), 0, fixedX, 0, stopX, fixedY, fixed);
    customDrawCells(0, TopRow(), 0, fixedY, fixedX, stopY, fixed);
    customDrawCells(LeftCol(), TopRow(), fixedX, fixedY, stopX, stopY, {});
    TColor background = rgb(m_colors.Background());
    TCanvas* canvas = Canvas();
    // WM_ERASEBKGND is suppressed, so the area beyond the last column and row must be filled here.
    // The first strip ends at the last row and the second takes the full width below it, so they
    // do not overlap.
    if (info.Horz.GridBoundary < stopX)
        FastFillRect(canvas, TRect(info.Horz.GridBoundary, 0, stopX, info.Vert.GridBoundary), background);
    if (info.Vert.GridBoundary < stopY)
        FastFillRect(canvas, TRect(0, info.Vert.GridBoundary, stopX, stopY), background);
}

void KV_standard_grid::customDrawCells(int startCol, int startRow, int startX, int startY, int stopX, int stopY,
                                       TGridDrawState drawState)
{
    int lineWidth = GridLineWidth();
    TRect clip = Canvas()->ClipRect();
    TGridRect selection = Selection();
    bool focused = Focused();
    int top = startY;
    for (int row = startRow; row < RowCount() && top < stopY; ++row) {
        int height = RowHeights(row);
        // A hidden row has height -1. It is passed over without moving top, so it leaves no gap
        // and no line.
        if (height < 0)
            continue;
        int left = startX;
        for (int col = startCol; col < ColCount() && left < stopX; ++col) {
            int width = ColWidths(col);
            if (width < 0)
                continue;
            TRect r(left, top, left + width, top + height);
            // Advanced before the visibility test, because a cell that is not drawn still takes up
            // its place.
            left = r.Right + lineWidth;
            // Left and top use >= because a drawn cell reaches one pixel past its rectangle.
            // Skipping the rest saves the data event for cells outside the area to repaint.
            bool visible = r.Right >= clip.Left && r.Left < clip.Right && r.Bottom >= clip.Top && r.Top < clip.Bottom;
            if (!visible)
                continue;
            TGridDrawState state = drawState;
            // Focus and selection are judged by the row on screen; the data row is looked up
            // later, in getCellData.
            if (focused && col == Col() && row == Row())
                state << gdFocused;
            if (PointInGridRect(col, row, selection))
                state << gdSelected;
            drawCell(col, row, r, state);
        }
        top += height + lineWidth;
    }
}

void KV_standard_grid::drawGridBorder()
{
    if (!HandleAllocated())
        return;
    // A window DC has its origin at the outer corner of the control, so the border lies at 0 and
    // at width or height minus 1. It must be released below.
    HDC dc = GetWindowDC(Handle());
    int w = Width() - 1, h = Height() - 1;
    TColor lo = rgb(m_colors.BorderLo()), hi = rgb(m_colors.BorderHi());
    FastHorzLine(dc, 0, 0, w, lo);
    FastVertLine(dc, 0, 0, h, lo);
    FastVertLine(dc, w, 0, h, lo);
    FastHorzLine(dc, 0, h, w, hi);
    ReleaseDC(Handle(), dc);
}

// ---- sizes -------------------------------------------------------------------------------------

void KV_standard_grid::updateColsRowsSizes(int width)
{
    // Also stops recursion: changing a column width below leads back here through
    // ColWidthsChanged, and finds the data marked invalid.
    if (!m_valid_data)
        return;
    m_valid_data = false;
    // Columns first, since wrapped text and so the row heights depend on their widths.
    recalcAlignColSize(width);
    m_valid_data = true;
    if (m_auto_size)
        checkAllRowsHeight();
    else
        CheckVisibleRowsHeight();
}

void KV_standard_grid::recalcAlignColSize(int width)
{
    // Gives the aligned column whatever the others leave. In a width of 300 with three columns,
    // 1-pixel lines and other widths of 80 and 60, 143 is used and 157 is left.
    m_alignColClipped = false;
    if (m_align_col < 0 || m_align_col >= ColCount())
        return;
    // A negative width asks for the current one. WM_SIZE passes the new width itself.
    if (width < 0)
        width = ClientWidth();
    int used = ColCount() * GridLineWidth();
    for (int c = 0; c < ColCount(); ++c) {
        // A hidden column counts as -1, which cancels its own 1-pixel line in the total.
        if (c != m_align_col)
            used += ColWidths(c);
    }
    int spare = width - used;
    // Below the minimum the column keeps that minimum and the grid becomes wider than its window.
    // checkAllRowsHeight then adds room for a horizontal scroll bar.
    if (spare < m_align_col_min_width) {
        spare = m_align_col_min_width;
        m_alignColClipped = true;
    }
    if (ColWidths(m_align_col) != spare)
        TStringGrid::SetColWidths(m_align_col, spare);
}

void KV_standard_grid::setColWidths(int col, int width)
{
    // -1 is the value for a hidden column, so nothing lower is let through.
    width = std::max(width, -1);
    // For the aligned column the requested width becomes its minimum; the real width is still
    // decided by recalcAlignColSize.
    if (col == m_align_col)
        m_align_col_min_width = width;
    TStringGrid::SetColWidths(col, width);
}

bool KV_standard_grid::canCheckRowsHeight()
{
    if (!m_auto_row_height || RowCount() <= 0 || !Visible())
        return false;
    // A hidden owner means nothing can be seen, so measuring is put off. No owner, or one that is
    // not a control, does not stop it.
    auto* owner = dynamic_cast<TControl*>(Owner());
    return owner == nullptr || owner->Visible();
}

void KV_standard_grid::CheckVisibleRowsHeight()
{
    if (!canCheckRowsHeight())
        return;
    for (int row = 0; row < FixedRows(); ++row)
        UpdateRowHeight(row, false);
    // Takes in one row past the fully visible ones, which may show in part, and stops at the last
    // row.
    int last = std::min(RowCount() - 1, TopRow() + VisibleRowCount());
    for (int row = TopRow(); row <= last; ++row)
        UpdateRowHeight(row, false);
    Invalidate();
}

void KV_standard_grid::checkAllRowsHeight()
{
    // SetHeight below sends WM_SIZE, which leads back to this method. The flag ends that round
    // trip.
    if (g_checking_all_rows)
        return;
    g_checking_all_rows = true;
    int sum = 0;
    if (canCheckRowsHeight()) {
        for (int row = 0; row < RowCount(); ++row)
            sum += UpdateRowHeight(row, false) + GridLineWidth();
        if (OnRowSizeChanged)
            OnRowSizeChanged(this);
    } else {
        // When rows may not be measured, the sum is made of the heights they already have.
        for (int row = 0; row < RowCount(); ++row)
            sum += RowHeights(row) + GridLineWidth();
    }
    if (!m_auto_size || ComponentState().Contains(csDesigning))
        Invalidate();
    else
        SetHeight(sum + 2 + (m_alignColClipped ? GetSystemMetrics(SM_CYHSCROLL) : 0));
    g_checking_all_rows = false;
}

int KV_standard_grid::UpdateRowHeight(int row, bool editing)
{
    // Without valid data the owner cannot be asked for texts, so the present height stands.
    if (!m_valid_data)
        return RowHeights(row);
    // The tallest cell decides, but the default height is the lower limit. Hidden columns are
    // ignored, touch mode raises the limit by 8, and the handler called after that has the last
    // word.
    int h = DefaultRowHeight();
    {
        Metering metering(m_metering);
        for (int col = 0; col < ColCount(); ++col) {
            if (ColWidths(col) != -1)
                h = std::max(h, findRowHeight(col, row, editing && col == Col()));
        }
        if (touchMode)
            h = std::max(h, DefaultRowHeight() + 8);
        if (OnDrawCellSetRowHeight)
            OnDrawCellSetRowHeight(this, AdjustRowNumber(row), h);
        // Hidden rows stay hidden, and an unchanged height is not set again.
        if (RowHeights(row) != h && RowHeights(row) != -1)
            SetRowHeights(row, h);
    }
    return h;
}

int KV_standard_grid::findRowHeight(int col, int row, bool editing)
{
    Metering metering(m_metering);
    // With a 1-pixel line this is the column width, the same width drawCell gets, so text wraps at
    // the same places. The height of 1 is a placeholder, since height is what is being looked for.
    TRect rect(0, 0, ColWidths(col) + GridLineWidth() - 1, 1);
    if (!getCellData(col, row, rect, nullptr, editing))
        return 0;
    if (OnCellTextRect)
        OnCellTextRect(this, m_textRect, m_cell);
    if (!m_cell.IsDrawFlag(GCD_TEXT))
        return 0;
    int height = 0;
    if (!m_cell.text.IsEmpty())
        height = calculateCellHeight(m_cell.text, m_cell.elem.font);
    // Added to the main text, as internalDrawCellText draws the two one under the other.
    if (!m_cell.subText.IsEmpty())
        height += calculateCellHeight(m_cell.subText, m_elems[kSubTextElement].font);
    return height;
}

int KV_standard_grid::calculateCellHeight(const UnicodeString& text, int fontIndex)
{
    // Uses m_textRect and the flags of m_cell, so getCellData must have run for this cell before.
    return calcCellHeight(m_canvas->Handle(), m_fonts[fontIndex], m_textRect.Width(), 1, text, m_cell.textFlags);
}

int KV_standard_grid::CalcCellHeight(int cellType, int width, long format, const UnicodeString& text)
{
    const KV_FONT& font = GetKvFont(cellType);
    AssignKvFont(m_canvas, font);
    if (m_one_line_list) {
        // Wrapping is removed so that one line is measured, as it will be drawn with this option
        // on.
        format &= ~(DT_WORDBREAK | DT_SINGLELINE);
        format |= DT_SINGLELINE;
    }
    // DT_CALCRECT measures without drawing, so the colour 0 has no effect. The result is the
    // height of the text.
    return DrawTextDC(m_canvas->Handle(), font.avgWidth, 0, TRect(0, 0, width, 20), text,
                      format | DT_CALCRECT | DT_EDITCONTROL);
}

void KV_standard_grid::SetDefaultRowHeight()
{
    // The sample has a capital and a letter that goes below the baseline, so the result covers the
    // full height of a line. The width of 1000 keeps it on one line.
    int h = CalcCellHeight(gctNormal, 1000, 0, UnicodeString(u"Mg"));
    if (h != DefaultRowHeight())
        TStringGrid::SetDefaultRowHeight(h);
}

int KV_standard_grid::calculateCellWidth(const UnicodeString& text, int fontIndex)
{
    // A huge rectangle keeps text from wrapping at its edge, so its natural width comes out. The
    // right font must already be on m_canvas; the index serves for the margin of one average
    // character.
    RECT r{0, 0, 0x3FFFFFFF, 0x3FFFFFFF};
    DrawTextW(m_canvas->Handle(), text.c_str(), -1, &r, static_cast<UINT>(m_cell.textFlags) | DT_CALCRECT | DT_EDITCONTROL);
    return r.right - r.left + m_fonts[fontIndex].avgWidth;
}

int KV_standard_grid::GetCellTextWidth(int col, int row)
{
    Metering metering(m_metering);
    constexpr int kMax = 0x3FFFFFFF;
    if (!getCellData(col, row, TRect(0, 0, kMax, kMax), nullptr, false))
        return 0;
    if (OnCellTextRect)
        OnCellTextRect(this, m_textRect, m_cell);
    int w = 0;
    // A merged cell adds no width, as its text is not confined to this column.
    if (m_cell.IsDrawFlag(GCD_TEXT) && !m_cell.IsStateFlag(GCS_MERGED)) {
        w = calculateCellWidth(m_cell.text, m_cell.elem.font);
        // The two texts stand one above the other, so the wider one counts, not their sum.
        if (!m_cell.subText.IsEmpty()) {
            int sub = m_elems[kSubTextElement].font;
            AssignKvFont(m_canvas, m_fonts[sub]);
            w = std::max(w, calculateCellWidth(m_cell.subText, sub));
        }
    }
    // The left edge set by OnCellTextRect is an indent and has to fit in the column as well. An
    // indent of 20 and text of 60 need 80.
    return w + m_textRect.Left;
}

int KV_standard_grid::getCellsMaxWidth(int col, int maxRows)
{
    int w = minColumnWidth;
    // 0, or more rows than there are, means the whole grid. A limit of 50 in a grid of 1000 rows
    // measures the first 50, header included.
    int rows = maxRows != 0 && maxRows <= RowCount() ? maxRows : RowCount();
    for (int r = 0; r < rows; ++r)
        w = std::max(w, GetCellTextWidth(col, r));
    return w + GridLineWidth();
}

int KV_standard_grid::getNearestVisibleColumn(int col)
{
    // Walks left past hidden columns. With 3 and 4 hidden, asking for 4 gives 2. The result can be
    // -1, which callers must check.
    int c = col;
    while (c >= 0 && ColWidths(c) == -1) {
        if (c < FixedCols())
            return c - 1;
        --c;
    }
    return c;
}

void KV_standard_grid::adjustColumnSize(int col, int maxRows)
{
    int c = getNearestVisibleColumn(col);
    // The aligned column is left out because its width comes from the free space; fixed columns
    // keep theirs.
    if (c < 0 || c == m_align_col || c < FixedCols())
        return;
    // Uses this class's own setter, which also keeps widths from falling below -1.
    setColWidths(c, getCellsMaxWidth(c, maxRows));
}

void KV_standard_grid::ColWidthsChanged()
{
    // Sizes are settled before the handler runs, so it reads final widths. It is told of changes
    // made by dragging a border, not of those made in code.
    updateColsRowsSizes(-1);
    if (m_valid_data && GridState() == gsColSizing && OnColSizeChanged)
        OnColSizeChanged(this);
    TStringGrid::ColWidthsChanged();
}

void KV_standard_grid::RowHeightsChanged()
{
    // While rows are being measured each new height would otherwise set off the full reaction of
    // the platform grid; updating the scroll range is enough then.
    if (m_metering == 0 && !m_paintSuspended)
        TStringGrid::RowHeightsChanged();
    else
        UpdateScrollRange();
}

void KV_standard_grid::TopLeftChanged()
{
    TStringGrid::TopLeftChanged();
    // Rows that have just scrolled into view may not have been measured yet.
    CheckVisibleRowsHeight();
}

void KV_standard_grid::SizeChanged(int oldColCount, int oldRowCount)
{
    TStringGrid::SizeChanged(oldColCount, oldRowCount);
    if (m_use_checks && static_cast<int>(m_checks.size()) < RowCount())
        m_checks.resize(static_cast<size_t>(RowCount()), false);
    // Rows that go take their marks with them.
    if (static_cast<int>(m_checks.size()) > RowCount()) {
        // The count is corrected before the marks are cut off, because afterwards they can no
        // longer be read.
        for (size_t r = static_cast<size_t>(RowCount()); r < m_checks.size(); ++r) {
            if (m_checks[r])
                --m_check_count;
        }
        m_checks.resize(static_cast<size_t>(RowCount()));
    }
    updateColsRowsSizes(-1);
}

// ---- current row and selection -----------------------------------------------------------------

void KV_standard_grid::setRow(int row) { SetRow(std::clamp(row, FixedRows(), std::max(FixedRows(), RowCount() - 1))); }

void KV_standard_grid::getCellFromCursor(int& col, int& row) const
{
    // Works from the last known mouse position, for events such as DblClick that bring no
    // coordinates.
    MouseToCell(LastMousePos().X, LastMousePos().Y, col, row);
}

bool KV_standard_grid::SelectCell(int col, int row)
{
    // The highlight covers a whole row, so both the row being entered and the one being left must
    // be repainted.
    if (HighlightCurrentRow) {
        InvalidateRow(row);
        InvalidateRow(Row());
    }
    return invokeOnSelectCellEvents(col, row);
}

bool KV_standard_grid::initCellSelecting(int col, int row)
{
    m_select = GridSelectCell{};
    m_select.currentRow = Row();
    m_select.currentCol = Col();
    m_select.currentColId = Col();
    m_select.newRow = row;
    m_select.newCol = col;
    m_select.newColId = col;
    m_select.CanSelect = true;
    // Tells handlers the cause: 1 for a mouse press, 2 for a key, 3 for move_row_by and 0 for
    // anything else.
    m_select.reason = m_reason;
    return true;
}

bool KV_standard_grid::invokeOnSelectCellEvents(int col, int row)
{
    if (!OnSelectCellEx && !OnSelectCell)
        return true;
    if (!initCellSelecting(col, row))
        return false;
    if (OnSelectCellEx)
        OnSelectCellEx(this, m_select);
    // Called second with the same CanSelect, so this handler can overrule the answer of
    // OnSelectCellEx.
    if (OnSelectCell)
        OnSelectCell(this, col, row, m_select.CanSelect);
    // Used up by one round of events; a further selection within the same action is reported with
    // 0.
    m_reason = 0;
    return m_select.CanSelect;
}

void KV_standard_grid::notifyWinEvents(int col, int row)
{
    if (m_noNotify || !HandleAllocated())
        return;
    // Packs the cell into one number: column 2 of row 5 gives 5003. The 1 is added because child
    // id 0 means the control itself. Numbers are distinct while columns stay below 1000, and
    // WM_SETFOCUS uses the same formula.
    LONG child = col + row * 1000 + 1;
    NotifyWinEvent(EVENT_OBJECT_SELECTION, Handle(), OBJID_CLIENT, child);
    if (Focused())
        NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, child);
}

// ---- check marks -------------------------------------------------------------------------------

bool KV_standard_grid::getChecks(int row) const
{
    // Marks count as off while the feature is off, and a row out of range is simply not checked.
    if (!m_use_checks || row < 0 || row >= static_cast<int>(m_checks.size()) || row >= RowCount())
        return false;
    return m_checks[static_cast<size_t>(row)];
}

bool KV_standard_grid::checkRow(int row, bool value)
{
    // False means nothing changed. Callers use this to decide whether to raise OnCheckChanged.
    if (row < 0 || row >= static_cast<int>(m_checks.size()) || m_checks[static_cast<size_t>(row)] == value)
        return false;
    // Mark and count change together, before the event, so a handler reads the new state. The last
    // argument of the event is the old value.
    m_checks[static_cast<size_t>(row)] = value;
    m_check_count += value ? 1 : -1;
    if (OnCheckRowChanged)
        OnCheckRowChanged(this, row, !value);
    InvalidateRow(row);
    return true;
}

void KV_standard_grid::ClearChecks()
{
    bool changed = false;
    // Goes through checkRow, so each row that loses its mark is reported and repainted;
    // OnCheckChanged then follows once for the whole range.
    for (int r = 0; r < RowCount(); ++r)
        changed |= checkRow(r, false);
    m_check_count = 0;
    if (changed && OnCheckChanged)
        OnCheckChanged(this, TRange{0, RowCount() - 1});
}

void KV_standard_grid::CheckAll()
{
    bool changed = false;
    // Header rows are left unmarked, and the count below leaves them out too.
    for (int r = FixedRows(); r < RowCount(); ++r)
        changed |= checkRow(r, true);
    m_check_count = std::max(0, RowCount() - FixedRows());
    if (changed && OnCheckChanged)
        OnCheckChanged(this, TRange{0, RowCount() - 1});
}

void KV_standard_grid::SetCheckUpTo(int row)
{
    // The range starts at the anchor of the earlier marks if there are some, else at the row that
    // was current before, and failing that at the clicked row. A stored row of 0 means there is
    // none.
    int anchor = IsChecked() ? m_anchorRow : (m_prevRow != 0 ? m_prevRow : row);
    anchor = std::max(anchor, FixedRows());
    m_anchorRow = anchor;
    int from = std::min(anchor, row), to = std::max(anchor, row);
    for (int r = from; r <= to; ++r)
        checkRow(r, true);
    // The anchor is left out of the reported range. From anchor 3 to row 7, rows 3 to 7 are marked
    // and 4 to 7 reported; from 3 up to 1, it is 1 to 2.
    if (m_use_checks && OnCheckChanged && row != anchor)
        OnCheckChanged(this, row > anchor ? TRange{anchor + 1, row} : TRange{row, anchor - 1});
    setRow(row);
}

void KV_standard_grid::SetCheckAdd(int row)
{
    // In toggle mode the first added mark takes the row that was current before along with it.
    // Coming from row 2 to row 5 with nothing marked, both end up marked.
    if (m_toggleChecks && !IsChecked()) {
        m_anchorRow = m_prevRow != 0 ? m_prevRow : row;
        if (m_anchorRow >= FixedRows() && m_anchorRow != row)
            checkRow(m_anchorRow, !getChecks(m_anchorRow));
    }
    checkRow(row, !getChecks(row));
    if (m_use_checks && OnCheckChanged)
        OnCheckChanged(this, TRange{row, row});
    if (m_toggleChecks)
        m_prevRow = row;
}

void KV_standard_grid::SetCheckOnly(int row)
{
    // Clearing first means the row is unmarked when it is toggled below, so it ends up marked, and
    // alone.
    ClearChecks();
    m_anchorRow = row;
    // SetCheckAdd would bring in the previous row in this mode, so the row is marked directly and
    // OnCheckChanged is raised at the end instead.
    if (m_toggleChecks)
        checkRow(row, !getChecks(row));
    else
        SetCheckAdd(row);
    setRow(row);
    if (m_toggleChecks && m_use_checks && OnCheckChanged)
        OnCheckChanged(this, TRange{row, row});
}

// ---- clipboard, custom editor ------------------------------------------------------------------

void KV_standard_grid::CopyActiveCellToClipboard() { CopyCellToClipboard(Col(), Row()); }

void KV_standard_grid::CopyCellToClipboard(int col, int row) { Clipboard()->SetAsText(GetCellText(col, row)); }

void KV_standard_grid::InvokeCustomEditor(const GridCellData& c)
{
    // A copy is kept because m_cell will hold another cell by the time the posted message arrives.
    // Posting lets the current input message finish before the editor opens.
    m_editorCell = GridEditorCell{c.row, c.col, c.colId, c.text, c.item};
    if (HandleAllocated())
        PostMessageW(Handle(), kCustomEditorMessage, 0, 0);
}

// ---- input -------------------------------------------------------------------------------------

bool KV_standard_grid::on_sizing_border(int x, int y)
{
    TGridDrawInfo info;
    TGridState state = gsNormal;
    int index = 0, pos = 0, ofs = 0;
    CalcSizingState(x, y, state, index, pos, ofs, info);
    // Only the state matters here; the other results are required by the call and dropped.
    return state != gsNormal;
}

void KV_standard_grid::CalcSizingState(int x, int y, TGridState& state, int& index, int& sizingPos, int& sizingOfs,
                                       TGridDrawInfo& info)
{
    state = gsNormal;
    index = -1;
    CalcDrawInfo(info);
    if (!Options().Contains(goColSizing) && !Options().Contains(goRowSizing))
        return;
    // The full width of the zone in which a border can be caught, larger for fingers. It is at
    // least as wide as the line.
    int reach = std::max(touchMode ? 17 : 7, GridLineWidth());
    // Walks along one axis and returns the first border near p. With an extent of 50 and a 1-pixel
    // line the centre is 50, and a reach of 7 accepts 47 to 53.
    auto find = [&](const TGridAxisDrawInfo& axis, int p, int& at, int& line) {
        int pos = 0;
        for (int i = 0; i < axis.GridCellCount && pos <= axis.GridExtent; ++i) {
            // Cells scrolled out of view take no space on screen, so the walk jumps from the fixed
            // cells to the first visible one.
            if (i >= axis.FixedCellCount && i < axis.FirstGridCell)
                continue;
            int extent = axis.GetExtent(i);
            if (extent < 0)
                continue;
            int centre = pos + extent + GridLineWidth() / 2;
            if (p >= centre - reach / 2 && p <= centre + reach / 2) {
                at = i;
                line = centre;
                return true;
            }
            pos += extent + GridLineWidth();
        }
        return false;
    };
    int line = 0;
    // Columns are sized from the header rows and rows from the fixed columns. The fixed corner
    // belongs to neither, so nothing can be dragged there.
    if (Options().Contains(goColSizing) && y < info.Vert.FixedBoundary && x >= info.Horz.FixedBoundary &&
        find(info.Horz, x, index, line)) {
        state = gsColSizing;
        sizingPos = line;
        // The distance from the pointer to the line, so that the line does not jump when dragging
        // starts.
        sizingOfs = line - x;
    } else if (Options().Contains(goRowSizing) && x < info.Horz.FixedBoundary && y >= info.Vert.FixedBoundary &&
               find(info.Vert, y, index, line)) {
        state = gsRowSizing;
        sizingPos = line;
        sizingOfs = line - y;
    }
}

void KV_standard_grid::invokeOnCheckboxClickEvent(int col, int row, GridCheckboxButton button)
{
    if (col < 0 || row < 0)
        return;
    // Called to fill m_cell, which is tested here and passed to the handler.
    GetCellState(col, row);
    if (m_cell.IsStateFlag(GCS_CHECKBOX) && m_cell.editable) {
        m_cell.checkButton = button;
        if (OnCheckboxClick)
            OnCheckboxClick(this, m_cell);
    }
}

void KV_standard_grid::invokeOnLinkClickEvent(int col, int row)
{
    if (col < 0 || row < 0)
        return;
    GetCellState(col, row);
    if (m_cell.IsStateFlag(GCS_LINK)) {
        // The text is copied because the handler also gets m_cell, whose content can change while
        // it runs.
        UnicodeString text = m_cell.text;
        if (OnLinkClick)
            OnLinkClick(this, m_cell, text);
    } else if (m_cell.IsStateFlag(GCS_MAIL_LINK)) {
        shell_execute_open(u"mailto:" + m_cell.text, nullptr);
    }
}

void KV_standard_grid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Taken before anything can move the current row; SetCheckUpTo and SetCheckAdd use it as their
    // starting point.
    m_prevRow = Row();
    if (OnBeforeMouseDown)
        OnBeforeMouseDown(this, button, shift, x, y);
    int col = -1, row = -1;
    MouseToCell(x, y, col, row);
    if (button == mbRight) {
        // The cell is focused before the menu opens, so menu commands act on the cell under the
        // pointer.
        if (col >= FixedCols() && row >= FixedRows())
            FocusCell(col, row, true);
    }
    // The press that belongs to a double click keeps the row of the press before it, and MouseUp
    // compares with that.
    if (!m_dblClickPending)
        m_mouseDownRow = row;
    m_dblClickPending = false;
    bool sizing = on_sizing_border(x, y);
    if (!sizing) {
        GridCheckboxButton which = button == mbLeft ? gcbLeft : button == mbRight ? gcbRight : gcbMiddle;
        // With a check-box handler set, the click is offered to check boxes and not to links.
        if (OnCheckboxClick)
            invokeOnCheckboxClickEvent(col, row, which);
        else if (OnLinkClick)
            invokeOnLinkClickEvent(col, row);
    }
    m_reason = 1;
    // A click on the current cell moves nothing and so would raise no selection events; this
    // option raises them anyway.
    if (AlwaysSelectCell && col == Col() && row == Row())
        invokeOnSelectCellEvents(col, row);
    TStringGrid::MouseDown(button, shift, x, y);
    m_reason = 0;
    if (button == mbRight) {
        // A click below the last row gives row -1 and gets the menu for cells.
        TPopupMenu* menu = row >= 0 && row < FixedRows() ? m_popup_menu_head : m_popup_menu;
        if (menu != nullptr) {
            TPoint screen = ClientToScreen(TPoint{x, y});
            menu->SetPopupComponent(this);
            menu->Popup(screen.X, screen.Y);
        }
    }
    // A press on a column border starts sizing and must not count as a header click, which would
    // typically sort.
    if (button == mbLeft && !sizing && row >= 0 && row < FixedRows() && OnClickHead && m_valid_data)
        OnClickHead(this, col, row);
}

void KV_standard_grid::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (m_dblClickPending)
        return;
    TStringGrid::MouseUp(button, shift, x, y);
    if (m_use_checks && FixedCols() > 0) {
        int col = -1, row = -1;
        MouseToCell(x, y, col, row);
        // The button has to come up in the row where it went down; a drag to another row changes
        // no marks.
        if (row != m_mouseDownRow || button == mbRight || col < 0 || row < 0)
            return;
        bool ctrl = shift.Contains(ssCtrl), shiftKey = shift.Contains(ssShift);
        bool qualifies = button == mbLeft && !shift.Contains(ssAlt) && row >= FixedRows();
        if (qualifies) {
            // In toggle mode a plain click on a marked row does not qualify and so clears the
            // marks. Otherwise a plain click marks from a fixed column or on a row already marked,
            // and elsewhere it clears them.
            if (m_toggleChecks)
                qualifies = !getChecks(row) || shiftKey || ctrl;
            else
                qualifies = col < FixedCols() || shiftKey || ctrl || getChecks(row);
        }
        if (qualifies) {
            // Shift is tested before Ctrl, so holding both extends the range.
            if (shiftKey)
                SetCheckUpTo(row);
            else if (ctrl)
                SetCheckAdd(row);
            else
                SetCheckOnly(row);
        } else if (IsChecked()) {
            ClearChecks();
        }
    }
    m_dblClickPending = false;
    if (OnAfterMouseUp)
        OnAfterMouseUp(this, button, shift, x, y);
}

void KV_standard_grid::DblClick()
{
    int col = -1, row = -1;
    getCellFromCursor(col, row);
    if (col < 0 || row < 0)
        return;
    if (row >= FixedRows()) {
        // Set before the inherited call so that the mouse methods can tell this press belongs to a
        // double click.
        m_dblClickPending = true;
        TStringGrid::DblClick();
        return;
    }
    if (!m_valid_data)
        return;
    TPoint p = LastMousePos();
    TRect r = CellRect(col, row);
    if (DblClickAdjustColumnSize) {
        // Within 3 pixels of a border the column is fitted to its content. The left border of a
        // cell belongs to the column before it, hence col - 1 below.
        if (std::abs(p.X - r.Right) <= 3) {
            adjustColumnSize(col, 0);
            return;
        }
        if (std::abs(p.X - r.Left) <= 3) {
            adjustColumnSize(col - 1, 0);
            return;
        }
    }
    if (!on_sizing_border(p.X, p.Y) && OnDblClickHead)
        OnDblClickHead(this, col, row);
}

bool KV_standard_grid::handleArrowsChangeRow(WORD& key)
{
    // Right in the last column goes on to the first cell of the next row, and Left in the first
    // one to the end of the row above. At the last or first data row the key is left to the
    // platform grid.
    if (key == VK_RIGHT && Col() == ColCount() - 1 && Row() < RowCount() - 1) {
        FocusCell(FixedCols(), Row() + 1, true);
        // A key of 0 tells later handling that the key has been used.
        key = 0;
        return true;
    }
    if (key == VK_LEFT && Col() == FixedCols() && Row() > FixedRows()) {
        FocusCell(ColCount() - 1, Row() - 1, true);
        key = 0;
        return true;
    }
    return false;
}

void KV_standard_grid::KeyDown(WORD& key, TShiftState shift)
{
    if (ArrowsChangeRow && handleArrowsChangeRow(key))
        return;
    bool ctrl = shift.Contains(ssCtrl), alt = shift.Contains(ssAlt);
    if (m_use_checks) {
        if (key == 'A' && ctrl && !alt) {
            // Data events and size updates rest while the marks change; UpdateView then does the
            // work once for the whole grid.
            DontUpdateView();
            CheckAll();
            UpdateView();
            return;
        }
        // Marks the row being left, since the inherited call further down is what moves the
        // current row.
        if ((key == VK_UP || key == VK_DOWN) && shift.Contains(ssShift))
            SetCheckAdd(Row());
    }
    if (key == 'C' && ctrl) {
        CopyActiveCellToClipboard();
        return;
    }
    m_reason = 2;
    TStringGrid::KeyDown(key, shift);
    m_reason = 0;
}

void KV_standard_grid::KeyPress(char16_t& key)
{
    if (key == u'\r') {
        long state = GetCellState(Col(), Row());
        if ((state & (GCS_LINK | GCS_MAIL_LINK)) != 0 && OnLinkClick)
            invokeOnLinkClickEvent(Col(), Row());
    } else if (key == u' ' && OnCheckboxClick) {
        invokeOnCheckboxClickEvent(Col(), Row(), gcbKeyboard);
    }
    TStringGrid::KeyPress(key);
}

void KV_standard_grid::move_row_by(int rows)
{
    // Reported to selection handlers as the reason, then reset so that a later change made in code
    // is not taken for a wheel move.
    m_reason = 3;
    FocusCell(Col(), Row() + rows, true);
    m_reason = 0;
}

bool KV_standard_grid::DoMouseWheel(TShiftState, int wheelDelta, TPoint)
{
    // In this mode the view scrolls and the current cell stays; otherwise the wheel moves the
    // current row.
    if (useWinScrolling) {
        if (wheelDelta >= 120 && wheelDelta < 240)
            Perform(WM_VSCROLL, SB_LINEUP, 0);
        else if (wheelDelta <= -120 && wheelDelta > -240)
            Perform(WM_VSCROLL, SB_LINEDOWN, 0);
        else if (HandleAllocated())
            SetTopRow(GetScrollPos(Handle(), SB_VERT) - wheelDelta / 120);
        return true;
    }
    // One wheel notch is 120. A delta of -360 gives -3 and moves three rows down; a fine wheel
    // sending 40 would give 0 and is raised to one row.
    int steps = wheelDelta / 120;
    if (steps == 0 && wheelDelta != 0)
        steps = wheelDelta > 0 ? 1 : -1;
    move_row_by(-steps);
    return true;
}

void KV_standard_grid::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_SIZE:
        // The platform grid takes the new size first; the aligned column and row heights are then
        // fitted to the new width in the low word of LParam.
        TStringGrid::WndProc(message);
        if (m_can_repaint)
            updateColsRowsSizes(LOWORD(static_cast<std::uintptr_t>(message.LParam)));
        return;
    case WM_SETFOCUS:
        if (!m_noNotify && HandleAllocated())
            NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, Col() + Row() * 1000 + 1);
        if (OnEnter)
            OnEnter(nullptr);
        break;  // the platform grid repaints the current cell
    case WM_KILLFOCUS:
        if (OnExit)
            OnExit(nullptr);
        break;
    case WM_ERASEBKGND:
        // Reports the background as erased. customPaint covers the client area itself, and erasing
        // first would flicker.
        message.Result = 1;
        return;
    case WM_NCPAINT:
        if (m_show_border)
            drawGridBorder();
        // The standard frame is not drawn, so without a border of its own the grid shows none.
        return;
    case WM_MOUSEWHEEL: {
        TShiftState keys = KeysToShiftState(GET_KEYSTATE_WPARAM(message.WParam));
        DoMouseWheel(keys, GET_WHEEL_DELTA_WPARAM(message.WParam), TPoint{});
        message.Result = 1;
        return;
    }
    case kCustomEditorMessage:
        if (OnCustomEditor)
            OnCustomEditor(this, m_editorCell);
        return;
    case CM_ENABLEDCHANGED:
        Invalidate();
        break;
    case CM_FONTCHANGED:
        Invalidate();
        return;
    case CM_INVALIDATE:
        // Setting heights during measuring asks for repaints again and again; they are dropped
        // here, and the sizing methods invalidate once at the end.
        if (m_metering > 0)
            return;
        break;
    default:
        break;
    }
    TStringGrid::WndProc(message);
}
