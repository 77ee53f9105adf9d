/*
 * Runs a plan control that shows a column grid on the left and a day chart on the right over the
 * same rows. setRoot walks the node tree into rows, lets the event handlers supply works and
 * links, and restores the selection. The mappings between pixels and days or rows all start from
 * the columns' total width or header height and the first day or row of the range, so scrolling
 * and column changes move everything together. Resize caches the client size that the mappings and
 * Zoom read.
 */
#include "schedule/TPlan.h"

#include "controls/DrawingHelpers.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Drawing.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WindowPainting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace KV {

TPlan::TPlan(TComponent* owner)
    : TCustomControl(owner), Days(this), Rows(this), Links(this), m_colors(std::make_unique<KV_Colors>()),
      m_columns(std::make_unique<TColumns>(this)), m_bitmap(std::make_unique<TBitmap>())
{
    SetParentColor(false);
    SetColor(clWhite);
    m_colors->OnChange = [this](TObject*) { colors_changed(); };
    m_gradient_hi = clBtnFace;
    m_gradient_lo = clBtnFace;
    m_colors->AdjustGradientColors(m_gradient_hi, m_gradient_lo);
    m_separator_color = OffsetColor(m_gradient_hi, -15);
    m_day_separator_color = m_gradient_hi;
    // The bitmap measures texts before the first resize gives it the client size.
    m_bitmap->SetSize(1, 1);
    // The plan is the hint's owner and frees it with its other components.
    m_hint = new THint(this);
}

TPlan::~TPlan()
{
    // The layout is saved while the columns still exist. The links are cleared before the rows,
    // since their ends point at the rows' works.
    deleteTimer();
    if (!LayoutName.IsEmpty())
        m_columns->Save(LayoutName);
    Links.Clear();
    Rows.Clear();
}

void TPlan::setRoot(Smp_Node_Ex* root)
{
    m_root = root;
    // The flag covers the whole rebuild, handlers included, and drops just before the final
    // Rows.Update.
    Updating = true;

    // The old rows may outlive their nodes, so the current row is found again by the node
    // pointer or by the data the row kept.
    Smp_Node_Ex* current_node = CurrentRow != nullptr ? CurrentRow->Node : nullptr;
    void* current_data = CurrentRow != nullptr ? CurrentRow->NodeData : nullptr;
    void* work_data = SelectedWork != nullptr ? SelectedWork->Data : nullptr;

    // These pointers lead into rows that are about to be deleted, so they are reset before
    // Rows.Clear.
    SelectedWork = nullptr;
    CurrentRow = nullptr;
    PinnedDay = -1;
    Rows.Clear();
    Links.Clear();

    for (Smp_Node* walked = root; walked != nullptr; walked = walked->get_next_visible()) {
        auto* node = static_cast<Smp_Node_Ex*>(walked);
        bool visible = true;
        if (OnGetNodeVisible)
            OnGetNodeVisible(this, node, visible);
        if (!visible)
            continue;
        TRow* row = Rows.Add(node);
        // The works are asked for before the match below because the selected work is looked up
        // among them.
        if (OnGetWorks)
            OnGetWorks(this, row);
        // Null data matches nothing, so nodes without data are not taken for the old current one.
        // When several nodes match, the last becomes the current row.
        if (node != current_node && (current_data == nullptr || node->data != current_data))
            continue;
        CurrentRow = row;
        if (work_data == nullptr)
            continue;
        for (TWork& work : row->Works) {
            if (work.Data == work_data) {
                SelectedWork = &work;
                break;
            }
        }
    }

    if (CurrentRow == nullptr && Rows.Count() > 0)
        CurrentRow = Rows[0];
    // A column becomes current only when no work was restored; the result stays null if no column
    // from the fixed count on is visible.
    if (CurrentColumn == nullptr && SelectedWork == nullptr)
        CurrentColumn = m_columns->First(false);
    // Without a tree every link would lack both rows: none are asked for.
    if (OnGetLinks && root != nullptr)
        OnGetLinks(this, Links);
    // The links were just created unselected, so those that end at the restored work are marked
    // here.
    Links.SelectLinks(SelectedWork);

    Updating = false;
    Rows.Update();
}

Smp_Node_Ex* TPlan::getNode(int index) const
{
    return index >= 0 && index < Rows.Count() ? Rows[index]->Node : nullptr;
}

bool TPlan::Init(const UnicodeString& name)
{
    // The name is kept even when nothing could be loaded, so the destructor still saves the layout
    // under it.
    LayoutName = name;
    return m_columns->Load(name);
}

void TPlan::SetColors(const KV_Colors* colors)
{
    // The set announces the copy, which repaints.
    m_colors->Assign(*colors);
}

void TPlan::SetColumns(const TColumns* columns)
{
    m_columns->Assign(*columns);
    Invalidate();
}

void TPlan::SetOptions(TOptions options)
{
    if (options == m_options)
        return;
    m_options = options;
    Invalidate();
}

void TPlan::set_image_index(int slot, int index)
{
    if (m_image_indexes[slot] == index)
        return;
    m_image_indexes[slot] = index;
    Invalidate();
}

void TPlan::setStartDate(TDateTime date)
{
    // Whole days, so that date lines and headers fall on day boundaries.
    date = double(date) < 0 ? 0.0 : std::floor(double(date));
    if (double(date) == double(m_start_date))
        return;
    m_start_date = date;
    InvalidateGantt();
}

void TPlan::setWithoutDate(bool withoutDate)
{
    if (withoutDate == m_without_date)
        return;
    m_without_date = withoutDate;
    InvalidateGantt();
}

void TPlan::setDateFormat(const UnicodeString& format)
{
    if (format == m_date_format)
        return;
    m_date_format = format;
    InvalidateGantt();
}

void TPlan::columns_changed()
{
    if (CurrentColumn != nullptr && !CurrentColumn->Visible()) {
        // Typing would otherwise open the hidden column's editor over a shown one.
        (void)HideEditor(false);
        // The selection goes to the next visible column, else to the nearest before it down to the
        // fixed count; with none left it becomes null.
        TColumn* shown = CurrentColumn->Next();
        if (shown == nullptr)
            shown = CurrentColumn->Prev(false);
        if (shown == nullptr)
            shown = m_columns->First(false);
        CurrentColumn = shown;
    }
    // Before the window exists its first size lays the days out.
    if (!HandleAllocated())
        return;
    Days.Update();
    Dirty = true;
    Invalidate();
}

void TPlan::colors_changed()
{
    // Each change starts again from the button face colour, not from the pair the last adjustment
    // produced.
    m_gradient_hi = clBtnFace;
    m_gradient_lo = clBtnFace;
    m_colors->AdjustGradientColors(m_gradient_hi, m_gradient_lo);
    m_separator_color = OffsetColor(m_gradient_hi, -15);
    m_day_separator_color = m_gradient_hi;
    Dirty = true;
    Invalidate();
}

int TPlan::TextWidth(const UnicodeString& text)
{
    TCanvas* canvas = m_bitmap->Canvas();
    canvas->Font()->Assign(*Font());
    // The right bound is so large that no line wraps. DT_CALCRECT only measures, so the answer is
    // the width of the widest line and nothing is drawn.
    RECT rect{0, 0, 0x7FFFFFFF, 0};
    DrawTextW(canvas->Handle(), text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    return rect.right - rect.left;
}

int TPlan::DayToPixel(int day, bool clamped) const
{
    const std::int64_t offset = std::int64_t(day) - Days.First;
    // With columns 200 wide, a margin of 20, and steps of 7 days and 28 pixels, the day 14 after
    // the first lies at 200 + 20 + 14 * 28 / 7 = 276. The 64-bit product keeps far days from
    // overflowing.
    std::int64_t x = std::int64_t(m_columns->Width) + Days.LeftMargin + offset * Days.Width / Days.Step;
    if (clamped) {
        // The low bound is applied last, so it wins when the bounds cross.
        x = std::min<std::int64_t>(x, Days.LeftMargin + m_client_w);
        x = std::max<std::int64_t>(x, m_columns->Width - Days.LeftMargin);
    }
    return static_cast<int>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
}

int TPlan::PixelToDay(int x) const
{
    // Reverses DayToPixel: with the same numbers 276 gives day 14 again. Pixel 219 gives -0.25,
    // which floor turns into -1, so a point just left of the first day belongs to the day before.
    // The width must not be 0.
    double days = double(Days.Step) * (double(x) - m_columns->Width - Days.LeftMargin) / Days.Width;
    return Days.First + static_cast<int>(std::floor(days));
}

int TPlan::RowToPixel(int row) const
{
    const int header = m_columns->Height;
    std::int64_t y = (std::int64_t(row) - Rows.First) * Rows.Height + header;
    // With a header of 50, rows of 20 and first row 3, row 5 lies at 90. Row 0 would lie at -10
    // and is held at 40, so rows out of view stay within 10 pixels of the visible area.
    y = std::min<std::int64_t>(y, m_client_h + 10);
    y = std::max<std::int64_t>(y, header - 10);
    return static_cast<int>(y);
}

int TPlan::PixelToRow(int y) const
{
    int offset = y - m_columns->Height;
    int rows = offset / Rows.Height;
    // Integer division rounds towards zero: 5 pixels above the first row would give 0, so a
    // negative remainder takes one more row off.
    if (offset % Rows.Height != 0 && offset < 0)
        --rows;
    return Rows.First + rows;
}

TColumn* TPlan::GetCol(int x) const
{
    if (x > m_columns->Width)
        return nullptr;
    for (int i = 0; i < m_columns->Count(); ++i) {
        TColumn* column = m_columns->getItem(i);
        // Both edges count, so a point on the border of two adjoining columns belongs to the left
        // one. Hidden columns are skipped because they keep an old position.
        if (column->Visible() && column->Left <= x && x <= column->Left + column->Width())
            return column;
    }
    return nullptr;
}

TRow* TPlan::GetRow(int y) const
{
    int index = PixelToRow(y);
    // A point in the header maps to a row before the first one and gives null.
    return index >= Rows.First && index < Rows.Count() ? Rows[index] : nullptr;
}

bool TPlan::CellRect(int column, int row, TRect& rect) const
{
    if (row < Rows.First || row > Rows.Last)
        return false;
    const TColumn* c = m_columns->getItem(column);
    int top = (row - Rows.First) * Rows.Height + m_columns->Height;
    rect = TRect(c->Left, top, c->Left + c->Width(), top + Rows.Height);
    return true;
}

void TPlan::IterateVisibleRows(const std::function<void(TRow* row)>& callback)
{
    for (int index = std::max(Rows.First, 0); index < Rows.Count(); ++index) {
        // The first row is visited without this test, and a row that is only partly in view at the
        // bottom still gets its call.
        if (index > Rows.First && Rows[index]->getTop() > m_client_h)
            break;
        callback(Rows[index]);
    }
}

void TPlan::Zoom()
{
    // An empty span would make the divisions below divide by zero.
    if (Days.getEnd() == Days.getBegin())
        return;
    const int area = m_client_w - m_columns->Width;
    const int days = Days.End - Days.Begin;
    int width = 0;
    // The finest view whose step is wider than 4 pixels wins. For an area of 900, 100 days give
    // day steps of 9; 300 days give only 3 per day, so week steps of 21; 2000 days give 3 per
    // week, so 28-day steps of 12.
    if (area / days > 4) {
        width = std::min(area / days, 50);
        Days.ViewType = vtDay;
        Days.Step = 1;
    } else if (area * 7 / days > 4) {
        width = area * 7 / days;
        Days.ViewType = vtWeek;
        Days.Step = 7;
    } else {
        width = std::max(area * 28 / days, 3);
        Days.ViewType = vtMonth;
        Days.Step = 28;
    }
    Days.Width = width;
    // DayToPixel adds the margin, so the first day stands one step away from the grid.
    Days.LeftMargin = width;
    Days.Update();
}

void TPlan::InvalidateGantt()
{
    Dirty = true;
    invalidate(TRect(m_columns->Width, 0, m_client_w, m_client_h));
}

void TPlan::InvalidateGrid()
{
    Dirty = true;
    invalidate(TRect(0, 0, m_columns->Width, m_client_h));
}

void TPlan::InvalidateRect(TPoint a, TPoint b)
{
    // The corners may come in any order; the extra 5 pixels cover what is drawn around the bare
    // points.
    invalidate(TRect(std::min(a.X, b.X) - 5, std::min(a.Y, b.Y) - 5, std::max(a.X, b.X) + 5, std::max(a.Y, b.Y) + 5));
}

void TPlan::InvalidateRect(TPoint center, int radius)
{
    invalidate(TRect(center.X - radius, center.Y - radius, center.X + radius, center.Y + radius));
}

void TPlan::InvalidateRect(int left, int top, int right, int bottom) { invalidate(TRect(left, top, right, bottom)); }

void TPlan::InvalidateRow(int index)
{
    if (index < Rows.First || index >= Rows.Last)
        return;
    int top = (index - Rows.First) * Rows.Height + m_columns->Height;
    invalidate(TRect(0, top, m_client_w, top + Rows.Height));
}

void TPlan::Resize()
{
    m_client_w = ClientWidth();
    m_client_h = ClientHeight();
    // The bitmap only grows, each side on its own, so shrinking the window and enlarging it again
    // needs no new size.
    if (m_bitmap->Width() < m_client_w || m_bitmap->Height() < m_client_h)
        m_bitmap->SetSize(std::max(m_bitmap->Width(), m_client_w), std::max(m_bitmap->Height(), m_client_h));
    Rows.Update();
    Days.Update();
    TCustomControl::Resize();
}

void TPlan::WndProc(TMessage& message)
{
    if (message.Msg == WM_HSCROLL || message.Msg == WM_VSCROLL) {
        message.Result = 0;
        // An editor whose value is refused keeps its row in view.
        if (message.Msg == WM_VSCROLL && !HideEditor(true))
            return;
        // Both scroll bars share one path; the range knows its own bar, and only vertical
        // scrolling closes the editor first.
        TRange& range = message.Msg == WM_HSCROLL ? static_cast<TRange&>(Days) : Rows;
        int code = LOWORD(message.WParam);
        // The message's word wraps past 65,535; the bar keeps the thumb's place in full.
        int pos = code == SB_THUMBPOSITION || code == SB_THUMBTRACK ? track_position(range.Bar)
                                                                    : HIWORD(message.WParam);
        range.Scroll(pos, code);
        message.Result = 0;
        return;
    }
    switch (message.Msg) {
    case WM_PAINT:
        paint_window();
        message.Result = 0;
        return;
    case WM_ERASEBKGND:
        // Reporting the background as erased stops Windows from clearing it before each paint,
        // which would flicker.
        message.Result = 1;
        return;
    case WM_GETDLGCODE:
        // Without this answer a dialog would use the arrow keys and Tab to move the focus.
        message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return;
    case WM_MOUSEWHEEL:
        mouse_wheel(message.WParam);
        message.Result = 1;
        return;
    case WM_NCPAINT:
        paint_frame();
        break;
    case WM_KILLFOCUS:
    // Both messages hide the hint and still reach the base class.
    case WM_MOUSELEAVE:
        ReleaseHint();
        break;
    default:
        break;
    }
    TCustomControl::WndProc(message);
}

void TPlan::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation != opRemove)
        return;
    // A component being removed is cleared from every slot that holds it, since one menu may fill
    // several; a pointer left behind would dangle.
    for (TPopupMenu*& popup : m_popups)
        if (popup == component)
            popup = nullptr;
    if (m_images == component)
        m_images = nullptr;
    if (m_check_images == component)
        m_check_images = nullptr;
}

void TPlan::set_popup(int index, TPopupMenu* popup)
{
    TPopupMenu* old = m_popups[index];
    if (old == popup)
        return;
    m_popups[index] = popup;
    // One menu may serve several slots; the link goes when the last of them lets it go.
    if (old != nullptr && std::find(m_popups.begin(), m_popups.end(), old) == m_popups.end())
        old->RemoveFreeNotification(this);
    if (popup != nullptr)
        popup->FreeNotification(this);
}

void TPlan::set_image_list(TImageList*& slot, TImageList* images)
{
    TImageList* old = slot;
    if (old == images)
        return;
    slot = images;
    // Both image slots may share one list, so the notification is dropped only when neither holds
    // it any more.
    if (old != nullptr && old != m_images && old != m_check_images)
        old->RemoveFreeNotification(this);
    if (images != nullptr)
        images->FreeNotification(this);
    Invalidate();
}

void TPlan::set_scroll_bar(int bar, int minimum, int maximum, int page, int position)
{
    // The page is raised to at least 0 because the field is unsigned: -1 would become 4294967295.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, minimum, maximum,
                    static_cast<UINT>(std::max(page, 0)), position, 0};
    SetScrollInfo(Handle(), bar, &info, TRUE);
}

int TPlan::scroll_position(int bar)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(Handle(), bar, &info);
    return info.nPos;
}

int TPlan::track_position(int bar)
{
    // While the thumb is dragged this field holds its live place, which SIF_POS does not report.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(Handle(), bar, &info);
    return info.nTrackPos;
}

void TPlan::invalidate(const TRect& rect)
{
    // FALSE leaves the background alone, in line with the answer to WM_ERASEBKGND.
    RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    ::InvalidateRect(Handle(), &r, FALSE);
}

}
