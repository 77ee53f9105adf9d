/*
 * Runs a single-selection list that draws and scrolls its own rows. Keys, left presses and typed
 * characters end in SetItemIndex, which scrolls the row into view through SetTopIndex; the input
 * code then calls Click, so a selection set by other code does not. Count() is the row count to
 * work with: the texts in m_items, or m_count when the window has LBS_NODATA. Painting, hit
 * testing and ItemRect start at y = 1, inside the frame, and add up row_height() from m_top_index.
 */
#include "platform/vcl/TListBox.h"

#include "platform/win/ControlMessages.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <cstring>

TCustomListBox::TCustomListBox(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    // When items go, a selection past the new end is dropped rather than moved to another row.
    m_items.OnChange = [this](TObject*) {
        if (m_item_index >= m_items.Count())
            m_item_index = -1;
        Invalidate();
    };
}

void TCustomListBox::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    switch (m_style) {
    case lbStandard:
        params.Style |= LBS_HASSTRINGS;
        break;
    case lbOwnerDrawFixed:
        params.Style |= LBS_HASSTRINGS | LBS_OWNERDRAWFIXED;
        break;
    case lbOwnerDrawVariable:
        params.Style |= LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE;
        break;
    case lbVirtual:
    case lbVirtualOwnerDraw:
        // Windows wants LBS_NODATA together with LBS_OWNERDRAWFIXED, so both virtual styles are
        // owner-drawn.
        params.Style |= LBS_NODATA | LBS_OWNERDRAWFIXED;
        break;
    }
}

// These three ask the window itself rather than m_style, so they also follow a derived
// CreateParams that changes the style.
bool TCustomListBox::owner_drawn() { return (GetWindowLongW(Handle(), GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool TCustomListBox::variable_height() { return (GetWindowLongW(Handle(), GWL_STYLE) & LBS_OWNERDRAWVARIABLE) != 0; }
bool TCustomListBox::has_no_data() { return (GetWindowLongW(Handle(), GWL_STYLE) & LBS_NODATA) != 0; }

void TCustomListBox::SetStyle(TListBoxStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    // CreateParams turns the style into window styles only when the window is made, so the window
    // has to be made again.
    RecreateWnd();
    Invalidate();
}

int TCustomListBox::Count() { return has_no_data() ? m_count : m_items.Count(); }

void TCustomListBox::SetItemIndex(int index)
{
    // An index outside the list clears the selection instead of failing.
    if (index < -1 || index >= Count())
        index = -1;
    if (index == m_item_index)
        return;
    m_item_index = index;
    // Scrolls only as far as needed: a row above the top becomes the top one, a row below becomes
    // the last one. With 5 visible rows and top 0, index 7 sets the top to 3.
    if (index >= 0 && index < m_top_index)
        SetTopIndex(index);
    else if (index >= 0 && index >= m_top_index + visible_rows())
        SetTopIndex(index - visible_rows() + 1);
    Invalidate();
}

void TCustomListBox::SetTopIndex(int index)
{
    // The last row may become the top one. The inner max keeps the upper bound at 0 for an empty
    // list, as std::clamp needs bounds in order.
    index = std::clamp(index, 0, std::max(Count() - 1, 0));
    if (index == m_top_index)
        return;
    m_top_index = index;
    Invalidate();
}

void TCustomListBox::SetItemHeight(int height)
{
    if (height <= 0 || height == m_item_height)
        return;
    m_item_height = height;
    Invalidate();
}

void TCustomListBox::MeasureItem(int index, int& height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, index, height);
}

int TCustomListBox::row_height(int index)
{
    // The common height is the starting value that MeasureItem may change for this row.
    int height = m_item_height;
    if (variable_height())
        MeasureItem(index, height);
    return height;
}

int TCustomListBox::visible_rows()
{
    int rows = 0;
    // A row cut off at the bottom counts too: a client height of 97 with rows of 16 gives 6. The
    // result is at least 1, so that paging still moves in a very low list.
    for (int y = 0, i = m_top_index; i < Count() && y < ClientHeight() - 2; ++i, ++rows)
        y += row_height(i);
    return std::max(rows, 1);
}

TRect TCustomListBox::ItemRect(int index)
{
    int y = 1;
    for (int i = m_top_index; i < index; ++i)
        y += row_height(i);
    return TRect(1, y, ClientWidth() - 1, y + row_height(index));
}

int TCustomListBox::ItemAtPos(TPoint point)
{
    int y = 1;
    for (int i = m_top_index; i < Count() && y < ClientHeight(); ++i) {
        int height = row_height(i);
        if (point.Y >= y && point.Y < y + height)
            return i;
        y += height;
    }
    return -1;
}

void TCustomListBox::KeyDown(WORD& key, TShiftState shift)
{
    // The base class sees the key first; if it changes the key to 0, the switch below finds
    // nothing to do.
    TWinControl::KeyDown(key, shift);
    int index = m_item_index;
    switch (key) {
    case VK_UP:
        index = std::max(index - 1, 0);
        break;
    case VK_DOWN:
        index = std::min(index + 1, Count() - 1);
        break;
    case VK_PRIOR:
        index = std::max(index - visible_rows(), 0);
        break;
    case VK_NEXT:
        index = std::min(index + visible_rows(), Count() - 1);
        break;
    case VK_HOME:
        index = 0;
        break;
    case VK_END:
        index = Count() - 1;
        break;
    default:
        return;
    }
    // Up and Home give index 0 even in an empty list, so the count is checked before the selection
    // moves.
    if (index != m_item_index && Count() > 0) {
        SetItemIndex(index);
        Click();
    }
}

void TCustomListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!Focused() && CanFocus())
        SetFocus();
    if (button == mbLeft) {
        int index = ItemAtPos(TPoint{x, y});
        // A press on the row already selected neither selects nor calls Click again.
        if (index >= 0 && index != m_item_index) {
            SetItemIndex(index);
            Click();
        }
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TCustomListBox::DoExit()
{
    m_search.reset();
    TWinControl::DoExit();
}

bool TCustomListBox::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    if (TWinControl::DoMouseWheel(shift, wheelDelta, mousePos))
        return true;
    // Three rows a notch.
    SetTopIndex(m_top_index - wheelDelta / WHEEL_DELTA * 3);
    return true;
}

void TCustomListBox::DefaultHandler(TMessage& message)
{
    switch (message.Msg) {
    case WM_GETDLGCODE:
        // In a dialog, arrow keys and characters would otherwise serve to move between the
        // controls.
        message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case LB_SETCOUNT:
        if (!has_no_data()) {
            message.Result = LB_ERR;
            return;
        }
        // A negative count is taken as 0. Selection and top row are then brought into the new
        // range, since both may lie past the end.
        m_count = std::max(static_cast<int>(message.WParam), 0);
        if (m_item_index >= m_count)
            m_item_index = -1;
        m_top_index = std::clamp(m_top_index, 0, std::max(m_count - 1, 0));
        Invalidate();
        message.Result = 0;
        return;
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
        int index = static_cast<int>(message.WParam);
        if (has_no_data() || index < 0 || index >= m_items.Count()) {
            message.Result = LB_ERR;
            return;
        }
        UnicodeString text = m_items.Strings(index);
        if (message.Msg == LB_GETTEXT) {
            // The buffer must hold the text and its terminating zero, which is copied too. The
            // length answered here and by LB_GETTEXTLEN leaves the zero out.
            auto* buffer = reinterpret_cast<char16_t*>(message.LParam);
            std::memcpy(buffer, text.c_str(), sizeof(char16_t) * static_cast<size_t>(text.Length() + 1));
        }
        message.Result = text.Length();
        return;
    }
    case WM_CHAR:
        // A list that keeps texts searches them by what is typed; one without has nothing to search.
        if (!has_no_data() && static_cast<char16_t>(message.WParam) >= u' ') {
            const int found = m_search.type(static_cast<char16_t>(message.WParam), m_item_index, m_items.Count(),
                                            [this](int index) { return m_items.Strings(index); });
            if (found >= 0 && found != m_item_index) {
                SetItemIndex(found);
                Click();
            }
        }
        return;
    case LB_RESETCONTENT:
        m_items.Clear();
        // A list with LBS_NODATA keeps its count here and not in m_items, so clearing the items is
        // not enough.
        m_count = 0;
        m_item_index = -1;
        m_top_index = 0;
        Invalidate();
        return;
    default:
        TWinControl::DefaultHandler(message);
        return;
    }
}

void TCustomListBox::DrawItem(int index, TRect rect, TOwnerDrawState state)
{
    if (OnDrawItem)
        OnDrawItem(this, index, rect, state);
    else
        draw_plain(index, rect);
}

void TCustomListBox::draw_plain(int index, TRect rect)
{
    m_canvas.FillRect(rect);
    if (!has_no_data() && index < m_items.Count()) {
        m_canvas.Brush()->SetStyle(bsClear);
        // The height comes from a fixed text, so the rows' vertical position does not depend on
        // what each one says.
        m_canvas.TextOut(rect.Left + 2, rect.Top + (rect.Height() - m_canvas.TextHeight(u"My")) / 2, m_items.Strings(index));
    }
}

void TCustomListBox::paint_control(TCanvas& canvas)
{
    TRect box(0, 0, Width(), Height());
    canvas.Brush()->SetColor(EffectiveColor());
    canvas.FillRect(box);
    canvas.Brush()->SetColor(clWindowFrame);
    canvas.FrameRect(box);
    DcStateSaver saved(canvas.Handle());
    // Clips the rows to the inside of the frame, since the last one may reach past the bottom
    // edge.
    IntersectClipRect(canvas.Handle(), 1, 1, Width() - 1, Height() - 1);
    m_canvas.SetHandle(canvas.Handle());
    bool drawn = owner_drawn();
    for (int i = m_top_index, y = 1; i < Count() && y < Height() - 1; ++i) {
        TRect rect(1, y, Width() - 1, y + row_height(i));
        y = rect.Bottom;
        TOwnerDrawState state;
        if (i == m_item_index)
            state << odSelected;
        if (i == m_item_index && Focused())
            state << odFocused;
        if (!Enabled())
            state << odDisabled;
        // The canvas is prepared for the row's state, as the system prepares it.
        m_canvas.Font()->Assign(*Font());
        // The style is set for each row because draw_plain leaves the brush clear after writing
        // the row before.
        m_canvas.Brush()->SetStyle(bsSolid);
        m_canvas.Brush()->SetColor(state.Contains(odSelected) ? clHighlight : EffectiveColor());
        if (state.Contains(odSelected))
            m_canvas.Font()->SetColor(clHighlightText);
        // Without an owner-draw style DrawItem is passed over, so OnDrawItem is not called even if
        // it is set.
        if (drawn)
            DrawItem(i, rect, state);
        else
            draw_plain(i, rect);
    }
    m_canvas.SetHandle(nullptr);
}
