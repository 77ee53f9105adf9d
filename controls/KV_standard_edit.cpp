#include "controls/KV_standard_edit.h"

#include "controls/EditorSupport.h"
#include "controls/KV_editors_grid.h"
#include "platform/vcl/TCanvas.h"
#include "platform/win/Input.h"

namespace {

constexpr int kButtonWidth = 18;

}

KV_standard_edit::KV_standard_edit(TComponent* owner) : TCustomEdit(owner)
{
    SetCtl3D(false);
    SetAutoSize(true);
    m_button = new KV_edit_button(this);
    m_button->SetWidth(kButtonWidth);
    m_button->SetVisible(false);
    update_colors();
}

KV_standard_edit::~KV_standard_edit()
{
    if (m_capability.grid != nullptr)
        m_capability.grid->RemoveEditor(this);
}

bool KV_standard_edit::get_show_button() const { return m_button->Visible(); }

void KV_standard_edit::set_show_button(bool show)
{
    if (show == m_button->Visible())
        return;
    m_button->SetVisible(show);
    SetEditRect();
}

void KV_standard_edit::set_color(int index, TColor colour)
{
    m_colors.at(static_cast<size_t>(index)) = colour;
    update_colors();
}

void KV_standard_edit::update_colors()
{
    if (ParentColor())
        Font()->SetColor(ColorNormFrgr());
    else
        apply_focus_colors(*this, m_colors, Focused());
    Invalidate();
}

void KV_standard_edit::check_char_range(char16_t& key)
{
    if (m_char_range.IsEmpty())
        return;
    if (key < 128 && (key < 0x20 || key == 0x7F))
        return;
    if (m_char_range.Pos(UnicodeString(key)) == 0)
        key = 0;
}

void KV_standard_edit::select_next() { select_next_tab_stop(this); }

void KV_standard_edit::DoEnter()
{
    update_colors();
    m_aborted = false;
    SetEditRect();
    // Selects all with AutoSelect and raises OnEnter.
    TCustomEdit::DoEnter();
    if (m_save_pending)
        save_contents();
    m_save_pending = false;
}

void KV_standard_edit::DoExit()
{
    exit_colors();
    bool allow = true;
    if (OnExit)
        OnExit(this, allow);
    if (allow) {
        m_capability.do_exit();
        m_save_pending = true;
        return;
    }
    if (!Visible())
        Show();
    if (CanFocus())
        SetFocus();
}

void KV_standard_edit::KeyDown(WORD& key, TShiftState shift)
{
    bool plain = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    if (key == VK_INSERT && plain && check_replace_insert_mode(m_insert_mode, key, shift))
        return;
    if (key == 'A' && shift.Contains(ssCtrl) && !shift.Contains(ssShift) && !shift.Contains(ssAlt))
        SelectAll();
    TCustomEdit::KeyDown(key, shift);
    if (key == VK_ESCAPE) {
        return_contents();
        SelectAll();
        m_aborted = true;
    }
    if (m_capability.key_down(key, shift))
        return;
    if (key == VK_RETURN)
        select_next();
    else if (key == VK_F4 && m_button->Visible())
        m_button->Click();
}

bool KV_standard_edit::overwrite(char16_t key)
{
    if (m_insert_mode)
        return false;
    const int start = SelStart();
    std::optional<UnicodeString> typed = overwritten_text(Text(), start, SelLength(), key);
    if (!typed)
        return false;
    m_overwrite = *typed;
    SetText(m_overwrite);
    SetModified(true);
    SetSelStart(start + 1);
    return true;
}

void KV_standard_edit::KeyPress(char16_t& key)
{
    check_char_range(key);
    if (key != 0 && overwrite(key))
        key = 0;
    TCustomEdit::KeyPress(key);
    m_capability.key_press(key);
}

void KV_standard_edit::WndProc(TMessage& message)
{
    TCustomEdit::WndProc(message);
    // In a grid the edit's change notification comes back as the grid's posted CM_TEXTCHANGED.
    if (message.Msg == CM_TEXTCHANGED && m_capability.grid != nullptr && !typing())
        Change();
}

void KV_standard_edit::DefaultHandler(TMessage& message)
{
    TCustomEdit::DefaultHandler(message);
    // In a grid the edit takes the keys that end the edit itself.
    if (message.Msg == WM_GETDLGCODE && m_capability.grid != nullptr)
        message.Result |= DLGC_WANTALLKEYS | DLGC_WANTTAB;
}

void KV_standard_edit::CreateWnd()
{
    TCustomEdit::CreateWnd();
    SetEditRect();
}

void KV_standard_edit::Resize()
{
    TCustomEdit::Resize();
    SetEditRect();
}

void KV_standard_edit::SetEditRect()
{
    if (m_button == nullptr)
        return;
    bool shown = m_button->Visible();
    Perform(EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, shown ? m_button->Width() : 0));
    if (!shown)
        return;
    if (ComponentState().Contains(csDesigning)) {
        m_button->SetBounds(-m_button->Width(), -m_button->Height(), m_button->Width(), m_button->Height());
        return;
    }
    int width = m_button->Width();
    if (m_button->get_visual_styles_enabled())
        m_button->SetBounds(ClientWidth() - width - 1, 0, width, Height());
    else if (!Ctl3D())
        m_button->SetBounds(ClientWidth() - width - 1, 1, width, Height() - 2);
    else
        m_button->SetBounds(ClientWidth() - width, 0, width, BorderStyle() == bsSingle ? Height() - 4 : Height());
}

void KV_standard_edit::paint_control(TCanvas& canvas)
{
    TCustomEdit::paint_control(canvas);
    if (Ctl3D() || BorderStyle() != bsSingle)
        return;
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Focused() ? ColorActvBorder() : ColorNormBorder());
    canvas.FrameRect(TRect(0, 0, Width(), Height()));
}
