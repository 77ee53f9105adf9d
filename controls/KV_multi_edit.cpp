/*
 * Extends a memo with an optional button, overwrite typing and focus colours, and lets it serve as
 * a cell editor in a grid. Entering keeps a copy of the text, which Escape restores and leaving
 * compares against to set Modified. On leaving, OnExit may refuse, which brings the focus back;
 * otherwise m_capability hides the editor and lets the grid move on. Keys go to the base class
 * first, then to m_capability, and only what no grid takes moves along the form's tab order.
 * SetEditRect keeps the text clear of the button and has to run after each change of window, size
 * or button visibility.
 */
#include "controls/KV_multi_edit.h"

#include "controls/EditorSupport.h"
#include "controls/EventMute.h"
#include "controls/KV_editors_grid.h"
#include "platform/vcl/TCanvas.h"
#include "platform/win/Input.h"

namespace {

constexpr int kButtonWidth = 18;

bool line_break(char16_t c) { return c == u'\r' || c == u'\n'; }

}

KV_multi_edit::KV_multi_edit(TComponent* owner) : TCustomMemo(owner)
{
    SetCtl3D(false);
    m_button = new KV_edit_button(this);
    m_button->SetWidth(kButtonWidth);
    m_button->SetVisible(false);
    update_colors();
}

KV_multi_edit::~KV_multi_edit()
{
    // Done while the memo is still whole: the capability, being a member, is destroyed only after
    // this body.
    if (m_capability.grid != nullptr)
        m_capability.grid->RemoveEditor(this);
}

// Turns each run of line breaks into one space and trims spaces and control characters from the
// end: "a\r\n\r\nb\r\n" becomes "a b". Breaks at the start leave a leading space.
void KV_multi_edit::flush_return(UnicodeString& text)
{
    std::u16string out;
    const std::u16string& in = text.str();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (!line_break(in[i])) {
            out += in[i];
            continue;
        }
        while (i + 1 < in.size() && line_break(in[i + 1]))
            ++i;
        out += u' ';
    }
    while (!out.empty() && out.back() <= u' ')
        out.pop_back();
    text = UnicodeString(std::move(out));
}

UnicodeString KV_multi_edit::getText() const
{
    UnicodeString text = TCustomMemo::Text();
    if (m_flush_returns)
        flush_return(text);
    return text;
}

void KV_multi_edit::setText(const UnicodeString& text)
{
    UnicodeString value = text;
    if (m_flush_returns)
        flush_return(value);
    TCustomMemo::SetText(value);
}

void KV_multi_edit::set_flush_ret(bool flush)
{
    if (flush == m_flush_returns)
        return;
    m_flush_returns = flush;
    // Rewrites the present text without its breaks; switching the option off later doesn't bring
    // them back.
    if (flush)
        setText(TCustomMemo::Text());
}

bool KV_multi_edit::get_show_button() const { return m_button->Visible(); }

void KV_multi_edit::set_show_button(bool show)
{
    if (show == m_button->Visible())
        return;
    m_button->SetVisible(show);
    SetEditRect();
}

void KV_multi_edit::set_color(int index, TColor colour)
{
    m_colors.at(static_cast<size_t>(index)) = colour;
    update_colors();
}

void KV_multi_edit::update_colors()
{
    apply_focus_colors(*this, m_colors, Focused());
    // The frame drawn in paint_control also depends on the focus and on these colours, so the
    // whole control is repainted.
    Invalidate();
}

void KV_multi_edit::select_next() { select_next_tab_stop(this); }

void KV_multi_edit::Change()
{
    TCustomMemo::Change();
    // The row grows and shrinks with the text while the edit is open in a grid.
    if (m_capability.grid != nullptr && Visible())
        m_capability.grid->UpdateRowHeight(m_capability.grid->Row(), true);
}

void KV_multi_edit::DoEnter()
{
    m_entered = true;
    if (!Visible() && m_capability.grid != nullptr) {
        // A hidden editor hands the focus straight back to its grid, without asking OnExit.
        EventMute mute(OnExit);
        if (TCustomForm* form = GetParentForm(m_capability.grid); form != nullptr && m_capability.grid->CanFocus())
            form->SetActiveControl(m_capability.grid);
    }
    update_colors();
    m_aborted = false;
    Change();
    SetEditRect();
    if (AutoSelect())
        SelectAll();
    TCustomMemo::DoEnter();
    // Set only by an exit that was allowed. After a refused exit the copy from the first entry
    // stays, so Escape still goes back to the text before the edit.
    if (m_save_pending)
        save_contents();
    m_save_pending = false;
    // Uses the memo's raw text, since caret positions count the line breaks that getText may
    // remove.
    if (!AutoSelect() && m_capability.grid != nullptr)
        SetSelStart(TCustomMemo::Text().Length());
}

void KV_multi_edit::DoExit()
{
    update_colors();
    // Set before OnExit is raised, so its handler can already read Modified.
    SetModified(getText() != m_saved);
    TCustomMemo::DoExit();
    bool allow = true;
    if (OnExit && m_entered)
        OnExit(this, allow);
    if (allow) {
        // The grid's handling may move the focus: the event is not asked again meanwhile.
        {
            EventMute mute(OnExit);
            m_capability.do_exit();
        }
        m_save_pending = true;
        m_entered = false;
        return;
    }
    // The capability's end_edit hides the editor before running its exit, and a hidden control
    // can't take the focus, so it is shown first.
    if (!Visible())
        Show();
    if (CanFocus())
        SetFocus();
}

void KV_multi_edit::KeyDown(WORD& key, TShiftState shift)
{
    bool plain = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    if (key == VK_INSERT && plain && check_replace_insert_mode(m_insert_mode, key, shift))
        return;
    bool ctrl = shift.Contains(ssCtrl);
    if (key == 'A' && ctrl && !shift.Contains(ssShift) && !shift.Contains(ssAlt))
        SelectAll();
    TCustomMemo::KeyDown(key, shift);
    // The old text is back before the key goes to the capability below, so the grid ends the edit
    // with the restored value.
    if (key == VK_ESCAPE) {
        return_contents();
        SelectAll();
        m_aborted = true;
    }
    bool taken = false;
    if (key == VK_RETURN && (WantReturns() || ctrl)) {
        // The memo types the line break.
    } else if (key == VK_UP || key == VK_DOWN) {
        // Only the arrow that leaves the edit goes on, without Ctrl.
        if (ctrl != m_arrow_go_to_next_ctrl) {
            TShiftState without = shift;
            without >> ssCtrl;
            taken = m_capability.key_down(key, without);
        }
    } else {
        taken = m_capability.key_down(key, shift);
        if (key == VK_RETURN && !WantReturns()) {
            char16_t enter = u'\r';
            m_capability.key_press(enter);
        }
    }
    // Without a grid key_down returns false, so Enter moves to the next control; in a grid the
    // posted request moves the focus instead.
    if (key == VK_RETURN && !WantReturns() && !ctrl && !taken)
        select_next();
    else if (key == VK_F4 && m_button->Visible())
        m_button->Click();
}

void KV_multi_edit::KeyPress(char16_t& key)
{
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (key == u'\n' && !ctrl && !WantReturns())
        key = 0;
    const int start = SelStart();
    std::optional<UnicodeString> typed;
    if (!m_insert_mode)
        typed = overwritten_text(TCustomMemo::Text(), start, SelLength(), key);
    // Replacing the whole text loses the caret and the modified flag, so both are set again
    // afterwards. The key is zeroed so that the memo doesn't insert the character a second time.
    if (typed) {
        m_overwrite = *typed;
        TCustomMemo::SetText(m_overwrite);
        SetModified(true);
        SetSelStart(start + 1);
        key = 0;
    }
    TCustomMemo::KeyPress(key);
    if (!WantReturns())
        m_capability.key_press(key);
    if (key == 27) {
        setText(m_saved);
        SelectAll();
    }
}

void KV_multi_edit::DefaultHandler(TMessage& message)
{
    TCustomMemo::DefaultHandler(message);
    // Lets Enter and Escape reach KeyDown and not the form's dialog handling. Tab is claimed only
    // in a grid, where it ends the edit; elsewhere it still moves between controls.
    if (message.Msg == WM_GETDLGCODE && (m_capability.grid != nullptr || !WantReturns()))
        message.Result |= DLGC_WANTALLKEYS | (m_capability.grid != nullptr ? DLGC_WANTTAB : 0);
}

void KV_multi_edit::CreateWnd()
{
    TCustomMemo::CreateWnd();
    // The text rectangle belongs to the window, so each new window needs it again.
    SetEditRect();
}

void KV_multi_edit::Resize()
{
    TCustomMemo::Resize();
    SetEditRect();
}

void KV_multi_edit::SetEditRect()
{
    if (m_button == nullptr)
        return;
    bool single = BorderStyle() == bsSingle;
    // For a flat, single-bordered memo with a client area of 200 by 60 and the 18-pixel button
    // shown, the text runs from 2 to 178 and the button from 181 to 199.
    RECT rect{single ? 0 : 4, single ? 0 : 2, ClientWidth() - 2, ClientHeight() + 1};
    if (!Ctl3D()) {
        rect.left += 2;
        rect.right -= 2;
    }
    if (m_button->Visible())
        rect.right -= m_button->Width();
    Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
    if (!m_button->Visible())
        return;
    int width = m_button->Width();
    // At design time the button is parked outside the client area, above and to the left.
    if (ComponentState().Contains(csDesigning))
        m_button->SetBounds(-width, -m_button->Height(), width, m_button->Height());
    else if (Ctl3D())
        m_button->SetBounds(ClientWidth() - width, 0, width, single ? Height() - 4 : Height());
    else
        m_button->SetBounds(ClientWidth() - width - 1, 1, width, Height() - 2);
}

void KV_multi_edit::paint_control(TCanvas& canvas)
{
    // The base paints first, so the frame ends up on top. Only a flat, single-bordered memo gets
    // one: colour 5 with the focus, colour 4 without.
    TCustomMemo::paint_control(canvas);
    if (Ctl3D() || BorderStyle() != bsSingle)
        return;
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Focused() ? get_color(5) : get_color(4));
    canvas.FrameRect(TRect(0, 0, Width(), Height()));
}
