/*
 * Runs a list box either on its own strings or, in virtual mode, on a bare row count with the
 * texts fetched through OnGetData. In virtual mode the window stores no text, so LB_GETTEXT and
 * LB_GETTEXTLEN are answered here and DrawItem asks for each cell as it paints. Both paths first
 * pass through notice_top_row, which is how scrolling is detected. The last text fetched is held
 * in m_text, shared by GetString and the message handling, so each request overwrites the one
 * before.
 */
#include "controls/KV_list_box.h"

#include "controls/EditorSupport.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <cstring>

namespace {

// Shared by all list boxes: the first visible row last seen, and the block of nested notices.
int g_last_top = 0;
bool g_notifying = false;

}

KV_list_box::KV_list_box(TComponent* owner) : TCustomListBox(owner) { update_colors(); }

void KV_list_box::CreateParams(TCreateParams& params)
{
    TCustomListBox::CreateParams(params);
    // LBS_NODATA cannot go with stored strings or sorting, as the window then knows only how many
    // rows there are.
    if (m_virtual) {
        params.Style &= ~(LBS_HASSTRINGS | LBS_SORT);
        params.Style |= LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE;
    } else {
        params.Style &= ~LBS_NODATA;
        params.Style |= LBS_HASSTRINGS;
    }
}

void KV_list_box::CreateWnd()
{
    TCustomListBox::CreateWnd();
    // A new window starts with no rows, so the stored count is sent again each time the window is
    // recreated.
    if (m_virtual)
        Perform(LB_SETCOUNT, static_cast<WPARAM>(m_count));
}

void KV_list_box::set_virtual(bool isVirtual)
{
    if (isVirtual == m_virtual)
        return;
    m_virtual = isVirtual;
    if (!ComponentState().Contains(csReading))
        RecreateWnd();
    Invalidate();
}

int KV_list_box::get_count() { return m_virtual ? m_count : Items()->Count(); }

void KV_list_box::set_count(int count)
{
    m_count = std::max(count, 0);
    // While the form is being read the count is only stored; CreateWnd sends it later in virtual
    // mode.
    if (!ComponentState().Contains(csReading))
        Perform(LB_SETCOUNT, static_cast<WPARAM>(m_count));
}

void KV_list_box::SetColCount(int count)
{
    // Existing widths are kept: 80 and 30 grown to three columns give 80, 30, 50, and cut to one
    // give 80.
    m_col_widths.resize(static_cast<size_t>(std::max(count, 1)), 50);
    Invalidate();
}

int KV_list_box::get_col_widths(int column) const
{
    if (column < 0 || column >= ColCount())
        return 0;
    return m_col_widths[static_cast<size_t>(column)];
}

void KV_list_box::SetColWidths(int column, int width)
{
    if (column < 0 || column >= ColCount())
        return;
    m_col_widths[static_cast<size_t>(column)] = width;
    Invalidate();
}

const AnsiString& KV_list_box::GetString(int row, int column, TColor* colour)
{
    if (m_virtual && OnGetData) {
        // Cleared first, so a handler that sets nothing yields an empty cell and not the previous
        // cell's text. The handler must accept a null colour, which callers pass when they don't
        // want one.
        m_text = AnsiString();
        OnGetData(this, row, column, m_text, colour);
    } else
        m_text = row >= 0 && row < Items()->Count() ? AnsiString(Items()->Strings(row)) : AnsiString();
    return m_text;
}

void KV_list_box::ResetContent()
{
    if (!m_virtual)
        Perform(LB_RESETCONTENT);
}

void KV_list_box::set_color(int index, TColor colour)
{
    // at() throws for an index outside 0 to 3.
    m_colors.at(static_cast<size_t>(index)) = colour;
    update_colors();
}

void KV_list_box::update_colors() { apply_focus_colors(*this, m_colors, Focused()); }

void KV_list_box::select_next() { select_next_tab_stop(this); }

void KV_list_box::DoEnter()
{
    update_colors();
    TCustomListBox::DoEnter();
}

void KV_list_box::DoExit()
{
    update_colors();
    TCustomListBox::DoExit();
}

void KV_list_box::KeyDown(WORD& key, TShiftState shift)
{
    TCustomListBox::KeyDown(key, shift);
    // Tested after the base call, so a key handler that sets the key to 0 keeps the focus here.
    if (key == VK_RETURN)
        select_next();
}

bool KV_list_box::notice_top_row()
{
    int top = TopIndex();
    if (top == g_last_top)
        return !g_notifying;
    g_notifying = true;
    int old = g_last_top;
    // Stored before the event is raised: a text request made by the handler then finds the row
    // unchanged and gets false, so it cannot raise the event again for the same move.
    g_last_top = top;
    if (OnTopIndexChanged)
        OnTopIndexChanged(this, old, top);
    g_notifying = false;
    return true;
}

void KV_list_box::text_request(TMessage& message)
{
    // Preset so that a request refused during the event answers LB_ERR.
    message.Result = LB_ERR;
    if (!notice_top_row())
        return;
    int row = static_cast<int>(message.WParam);
    m_text = AnsiString();
    OnGetData(this, row, 0, m_text, nullptr);
    int length = m_text.Length();
    if (message.Msg == LB_GETTEXTLEN) {
        m_measured_row = row;
        m_measured_length = length;
    } else {
        // The caller sized its buffer by the length answered before; a longer text this time
        // is cut to it.
        if (m_measured_row == row)
            length = std::min(length, m_measured_length);
        auto* buffer = reinterpret_cast<char*>(message.LParam);
        std::memcpy(buffer, m_text.c_str(), static_cast<size_t>(length));
        buffer[length] = '\0';
    }
    message.Result = length;
}

void KV_list_box::WndProc(TMessage& message)
{
    if ((message.Msg == LB_GETTEXT || message.Msg == LB_GETTEXTLEN) && m_virtual && OnGetData) {
        text_request(message);
        return;
    }
    TCustomListBox::WndProc(message);
}

void KV_list_box::DrawItem(int index, TRect rect, TOwnerDrawState state)
{
    // Scrolling repaints rows, so painting is where a new first row gets noticed; the answer
    // doesn't matter here.
    if (m_virtual)
        notice_top_row();
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    // The columns side by side, each cell's text from GetString; a colour it gives fills the row.
    TCanvas* canvas = Canvas();
    TColor colour = clNone;
    // Column 0 is fetched before the fill because its request may supply the row's colour. It is
    // copied, as the requests for further columns overwrite m_text. A selected row keeps its
    // selection brush.
    UnicodeString first = GetString(index, 0, &colour);
    if (colour != clNone && !state.Contains(odSelected))
        canvas->Brush()->SetColor(colour);
    canvas->FillRect(rect);
    canvas->Brush()->SetStyle(bsClear);
    int left = rect.Left + 2;
    for (int column = 0; column < ColCount() && left < rect.Right; ++column) {
        UnicodeString text = column == 0 ? first : UnicodeString(GetString(index, column, nullptr));
        // The last column runs to the row's right edge whatever its width. In a row from 0 to 200
        // with two columns of 50, the cells span 2 to 52 and 54 to 200.
        RECT cell{left, rect.Top, column + 1 < ColCount() ? left + get_col_widths(column) : rect.Right, rect.Bottom};
        DrawTextW(canvas->Handle(), text.c_str(), -1, &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        left = cell.right + 2;
    }
}
