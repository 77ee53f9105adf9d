/*
 * Joins a text edit to a drop-down list shown in a separate topmost window. The edit is meant to
 * keep the focus while the list is open: navigation keys are passed on to the list, and focus that
 * moves to the list is handed back without counting as an exit. A choice by mouse or key copies
 * the item's first column into the edit and, in a grid, can end the editing as Enter does. Typing
 * completes the text from the first item that starts with it, which ties KeyDown, KeyPress, Change
 * and type_char together through the last key and the completed range.
 */
#include "controls/KV_combo_edit.h"

#include "controls/DrawingHelpers.h"
#include "controls/KV_editors_grid.h"
#include "controls/KV_list_box.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/WrappedText.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"
#include "platform/win/SystemColors.h"

#include <algorithm>

namespace {

// One completion at a time across all combo edits: the text it sets changes the edit again.
bool g_completing = false;


bool list_key(WORD key)
{
    return key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_UP || key == VK_DOWN;
}

}

KV_drop_down_window::KV_drop_down_window(TComponent* owner, TWinControl* edit) : THintWindow(owner), m_edit(edit) {}

void KV_drop_down_window::CreateParams(TCreateParams& params)
{
    THintWindow::CreateParams(params);
    params.Style &= ~WS_BORDER;
    params.ExStyle |= WS_EX_TOPMOST;
}

void KV_drop_down_window::Show()
{
    if (list != nullptr) {
        list->SetParent(this);
        list->SetAlign(alClient);
        list->SetVisible(true);
    }
    // The window handle must exist before the window is made visible.
    HandleNeeded();
    SetVisible(true);
    Invalidate();
}

void KV_drop_down_window::WndProc(TMessage& message)
{
    // The notice is posted, not sent, so the edit takes the focus back only after this activation
    // has been dealt with. KV_combo_edit::WndProc answers it.
    if (message.Msg == WM_ACTIVATE) {
        // The list never takes the activation from the edit's window; the edit is told instead.
        if (LOWORD(message.WParam) != WA_INACTIVE && m_edit != nullptr)
            PostMessageW(m_edit->Handle(), WM_KV_DROP_DOWN_ACTIVATED, 0, 0);
        message.Result = 0;
        return;
    }
    THintWindow::WndProc(message);
}

KV_combo_edit::KV_combo_edit(TComponent* owner) : KV_multi_edit(owner)
{
    LOGBRUSH brush{BS_SOLID, GetSysColor(COLOR_BTNFACE), 0};
    // One pen serves every row that is drawn, so it lives as long as the edit.
    m_separator_pen = ExtCreatePen(PS_GEOMETRIC | PS_DOT, 1, &brush, 0, nullptr);
    // The window comes first, because the list is given it as parent.
    createDropDownWindow();
    createListBox();
    set_show_button(true);
    Button()->OnClick = [this](TObject* sender) { buttonOnClick(sender); };
}

KV_combo_edit::~KV_combo_edit()
{
    // The window and the list are the edit's components; they go with it, the pen here.
    DeleteObject(m_separator_pen);
}

void KV_combo_edit::createDropDownWindow()
{
    m_drop_down = new KV_drop_down_window(this, this);
    m_drop_down->SetVisible(false);
}

void KV_combo_edit::createListBox()
{
    m_list = new KV_list_box(this);
    m_list->SetParent(m_drop_down);
    // This style makes the list ask for the height and the drawing of each row, which the handlers
    // below supply.
    m_list->SetStyle(lbOwnerDrawVariable);
    m_list->SetTabStop(false);
    m_list->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { listBoxOnMouseDown(s, b, sh, x, y); };
    m_list->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { listBoxOnMouseUp(s, b, sh, x, y); };
    m_list->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { listBoxOnMouseMove(s, sh, x, y); };
    m_list->OnMeasureItem = [this](TWinControl* c, int index, int& height) { listBoxOnMeasureItem(c, index, height); };
    m_list->OnDrawItem = [this](TWinControl* c, int index, TRect rect, TOwnerDrawState state) {
        listBoxOnDrawItem(c, index, rect, state);
    };
    m_drop_down->list = m_list;
}

UnicodeString KV_combo_edit::item_text(int index) { return UnicodeString(m_list->GetString(index, 0, nullptr)); }

void KV_combo_edit::setDroppedDown(bool open)
{
    // An edit without its button never opens the list, and asking for the present state raises no
    // event.
    if (!ShowButton() || open == m_dropped_down)
        return;
    if (!open) {
        m_drop_down->Hide();
        // The state changes before the event, so a handler that asks sees the list closed.
        m_dropped_down = false;
        if (OnDropUp)
            OnDropUp(this);
        return;
    }
    // The width must be set before the position, which reads it. The list is never narrower than
    // the edit.
    m_drop_down->SetWidth(std::max(m_min_drop_width, Width()));
    m_list->SetColor(Color());
    setDropDownPosition();
    SelectItem(Text());
    Screen->SetCursor(crDefault);
    m_dropped_down = true;
    if (OnDropDown)
        OnDropDown(this);
    m_drop_down->Show();
}

void KV_combo_edit::setDropDownPosition()
{
    if (m_list == nullptr)
        return;
    TPoint anchor = ClientToScreen(TPoint{-1, Height() - 1});
    // Rows can wrap to different heights, so the window's height is the sum of the measured rows,
    // up to the drop-down count.
    int rows = std::min(m_drop_down_count, m_list->get_count());
    int items = 0;
    for (int i = 0; i < rows; ++i) {
        int height = m_list->ItemHeight();
        listBoxOnMeasureItem(m_list, i, height);
        items += height;
    }
    int height = items + 3;
    int top = anchor.Y;
    // A list that would pass the desktop's bottom goes above the edit. With a desktop of 1080, an
    // edit 21 high, the anchor at 1000 and 100 pixels of rows, 1103 is too low, so the top becomes
    // 1000 - 103 - 21 = 876.
    if (anchor.Y + height > Screen->DesktopHeight())
        top = anchor.Y - items - 3 - Height();
    m_drop_down->SetBounds(anchor.X, top, m_drop_down->Width() + 1, height);
}

int KV_combo_edit::findItem(const UnicodeString& text)
{
    // An empty text would otherwise be a prefix of the first item.
    if (text.IsEmpty())
        return -1;
    for (int i = 0; i < m_list->get_count(); ++i) {
        UnicodeString item = item_text(i);
        // The match is by prefix and exact in case, and the first hit wins. SubString counts from
        // 1.
        if (item.Length() >= text.Length() && item.SubString(1, text.Length()) == text)
            return i;
    }
    return -1;
}

bool KV_combo_edit::SelectItem(const UnicodeString& text)
{
    int index = findItem(text);
    // Without a match the list keeps the selection it had.
    if (index >= 0)
        m_list->SetItemIndex(index);
    return index >= 0;
}

void KV_combo_edit::take_item(int index)
{
    SetText(item_text(index));
    SelectAll();
}

void KV_combo_edit::take_focus()
{
    // The VCL raises an exception when a hidden or disabled control is given the focus.
    if (!CanFocus())
        return;
    SetFocus();
}

void KV_combo_edit::focus_after_choice()
{
    KV_editors_grid* grid = grid_capability().grid;
    // In a grid set up for it, a choice counts as Enter: the capability gets a made-up key, and
    // then the focus moves to the grid.
    if (grid != nullptr && m_exit_after_close_up) {
        WORD enter = VK_RETURN;
        grid_capability().key_down(enter, TShiftState());
        // A click gave the focus to the list; the grid takes it from the edit, whose exit ends the edit.
        take_focus();
        if (grid->CanFocus())
            grid->SetFocus();
    } else
        take_focus();
}

void KV_combo_edit::listBoxOnMouseDown(TObject*, TMouseButton, TShiftState, int x, int y)
{
    int index = m_list->ItemAtPos(TPoint{x, y});
    // The text must be in the edit before the next call passes Enter to the grid. A click below
    // the last row changes no text but still closes the list.
    if (index >= 0)
        take_item(index);
    focus_after_choice();
    setDroppedDown(false);
}

void KV_combo_edit::listBoxOnMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    if (Visible())
        take_focus();
}

void KV_combo_edit::listBoxOnMouseMove(TObject*, TShiftState, int x, int y)
{
    // Windows also sends mouse moves when the pointer has not moved, for example when a window
    // appears under it. Without this test they would override a row chosen by key.
    if (x == m_last_x && y == m_last_y)
        return;
    m_last_x = x;
    m_last_y = y;
    int index = m_list->ItemAtPos(TPoint{x, y});
    if (index >= 0)
        m_list->SetItemIndex(index);
}

void KV_combo_edit::listBoxOnMeasureItem(TWinControl*, int index, int& height)
{
    // This is the wrapping width of the first column. An edit 200 wide with one further column of
    // 60 leaves 200 - 6 - 60 = 134.
    int width = Width() - 6;
    for (int column = 1; column < m_list->ColCount(); ++column)
        width -= m_list->get_col_widths(column);
    // A virtual list draws single lines, so a sample text gives the height and no item has to be
    // fetched.
    UnicodeString text = m_list->Virtual() ? UnicodeString(u"My") : item_text(index);
    // The 6 pixels are the 3 above and 3 below that the drawing leaves free.
    height = wrapped_text_height(*m_list->Font(), text, width) + 6;
}

void KV_combo_edit::listBoxOnDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState state)
{
    TCanvas* canvas = m_list->Canvas();
    HDC dc = canvas->Handle();
    DcStateSaver saved(dc);
    TColor colour = Color();
    // The colour starts as the edit's and is passed by address, so the list can give a row its
    // own.
    UnicodeString first = UnicodeString(m_list->GetString(index, 0, &colour));
    bool selected = state.Contains(odSelected);
    TColor base = selected ? TColor(ColorToRGB(clHighlight)) : TColor(ColorToRGB(colour));
    DrawGradient(dc, rect, OffsetColorPrct(base, -20), OffsetColorPrct(base, 20));
    HGDIOBJ old_pen = SelectObject(dc, m_separator_pen);
    if (!selected) {
        MoveToEx(dc, rect.Left, rect.Bottom - 1, nullptr);
        LineTo(dc, rect.Right, rect.Bottom - 1);
    }

    TRect text(rect.Left + 3, rect.Top + 3, rect.Right, rect.Bottom - 3);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(selected ? clHighlightText : Font()->Color()));
    // This must agree with the measuring: virtual rows have one line, and the others wrap.
    UINT format = DT_NOPREFIX | (m_list->Virtual() ? DT_SINGLELINE | DT_END_ELLIPSIS : DT_WORDBREAK);
    auto draw = [&](const UnicodeString& s, const TRect& r) {
        RECT box{r.Left, r.Top, r.Right, r.Bottom};
        DrawTextW(dc, s.c_str(), -1, &box, format);
    };
    // The further columns from the right, each behind a dotted line; the first takes what is left.
    for (int column = m_list->ColCount() - 1; column >= 1; --column) {
        // With the right edge at 200 and a column of 60, the line stands at 140, the column's text
        // runs from 143 to 200, and what is left ends at 137.
        int left = text.Right - m_list->get_col_widths(column);
        MoveToEx(dc, left, text.Top - 2, nullptr);
        LineTo(dc, left, text.Bottom + 2);
        draw(UnicodeString(m_list->GetString(index, column, nullptr)), TRect(left + 3, text.Top, text.Right, text.Bottom));
        text.Right = left - 3;
    }
    draw(first, text);
    // A pen still selected into a device context cannot be deleted, so the old one goes back.
    SelectObject(dc, old_pen);
}

void KV_combo_edit::buttonOnClick(TObject*) { setDroppedDown(!m_dropped_down); }

void KV_combo_edit::Change()
{
    // A key of 0 means the change did not come from typing. Backspace and Delete are left out
    // because completion would put back what they removed.
    bool skipped = m_last_key == 0 || m_last_key == VK_BACK || m_last_key == VK_RETURN || m_last_key == VK_DELETE;
    if (m_auto_complete && !g_completing && !skipped) {
        UnicodeString typed = Text();
        int index = typed.IsEmpty() ? -1 : findItem(typed);
        if (index >= 0) {
            g_completing = true;
            UnicodeString match = item_text(index);
            // Setting the text comes back here as a plain change, which raises the event.
            SetText(match);
            // Typing "Wa" with the item "Warszawa" gives start 2 and length 6. The next character
            // typed replaces the selected tail.
            m_completed_start = typed.Length();
            m_completed_length = match.Length() - typed.Length();
            SetSelStart(m_completed_start);
            SetSelLength(m_completed_length);
            m_last_key = 0;
            if (KV_editors_grid* grid = grid_capability().grid; grid != nullptr && Visible())
                grid->UpdateRowHeight(grid->Row(), true);
            g_completing = false;
            // The nested Change has already raised the event for the full text.
            return;
        }
    }
    KV_multi_edit::Change();
}

void KV_combo_edit::type_char(char16_t key)
{
    // Change sets this again if it completes during the inherited call, so -1 afterwards means
    // that nothing was completed.
    m_completed_start = -1;
    KV_multi_edit::type_char(key);
    // The typed character's caret comes after the completion: the completed tail is selected again.
    if (m_completed_start >= 0) {
        SetSelStart(m_completed_start);
        SetSelLength(m_completed_length);
        m_completed_start = -1;
    }
}

void KV_combo_edit::DoEnter()
{
    // The focus is only coming back from the edit's own list, so entry must not run again.
    if (m_focus_with_list)
        return;
    if (m_auto_drop_down)
        setDroppedDown(true);
    KV_multi_edit::DoEnter();
}

void KV_combo_edit::DoExit()
{
    if (m_focus_with_list)
        return;
    setDroppedDown(false);
    KV_multi_edit::DoExit();
}

void KV_combo_edit::KeyDown(WORD& key, TShiftState shift)
{
    // Change reads this later to tell typing from other changes.
    m_last_key = key;
    // The list follows the navigation keys while the edit keeps the focus.
    if (list_key(key)) {
        WORD copy = key;
        m_list->Perform(WM_KEYDOWN, copy, 0);
        // With the list closed the keys still move its selection, but the text stays as it is.
        if (m_dropped_down && m_list->get_count() > 0 && m_list->ItemIndex() >= 0)
            take_item(m_list->ItemIndex());
    } else if (key == VK_RETURN && m_dropped_down) {
        focus_after_choice();
        setDroppedDown(false);
        // The character message for this Enter is still to come. KeyPress swallows it once by this
        // mark.
        m_return_taken = true;
        key = 0;
        return;
    }
    KV_multi_edit::KeyDown(key, shift);
}

void KV_combo_edit::KeyPress(char16_t& key)
{
    if (key == u'\r' && m_return_taken) {
        m_return_taken = false;
        key = 0;
        return;
    }
    // Characters typed without their key (pasted input) count as keys too.
    if (key == u'\b')
        m_last_key = VK_BACK;
    else if (key >= u' ' && (m_last_key == 0 || m_last_key == VK_BACK || m_last_key == VK_DELETE || m_last_key == VK_RETURN))
        m_last_key = static_cast<WORD>(key);
    KV_multi_edit::KeyPress(key);
}

bool KV_combo_edit::DoMouseWheel(TShiftState, int wheelDelta, TPoint)
{
    int top = m_list->TopIndex() + (wheelDelta > 0 ? -1 : 1);
    // One row per wheel message, whatever the size of the delta. The inner max keeps the upper
    // bound from dropping below 0 for an empty list.
    m_list->SetTopIndex(std::clamp(top, 0, std::max(0, m_list->get_count() - 1)));
    return true;
}

void KV_combo_edit::Resize()
{
    KV_multi_edit::Resize();
    // The open window hangs from the edit's edge, so it has to follow a change of size.
    if (m_dropped_down)
        setDropDownPosition();
}

void KV_combo_edit::WndProc(TMessage& message)
{
    // The focus that goes to the edit's own list and comes back from it neither leaves nor enters
    // the edit: its form still counts it as the active control, and in a grid its cell stays open.
    // A message handled meanwhile gives the mark back as it found it.
    const bool outer = m_focus_with_list;
    bool focus = message.Msg == WM_SETFOCUS || message.Msg == WM_KILLFOCUS;
    // For both messages WParam names the other window: the one losing the focus on WM_SETFOCUS,
    // the one gaining it on WM_KILLFOCUS. One comparison therefore covers both directions.
    // HandleAllocated comes first so that asking for the handle does not create the list's window.
    m_focus_with_list = focus && m_list->HandleAllocated() && reinterpret_cast<HWND>(message.WParam) == m_list->Handle();
    KV_multi_edit::WndProc(message);
    m_focus_with_list = outer;
    if (message.Msg == WM_KV_DROP_DOWN_ACTIVATED && Visible())
        take_focus();
}
