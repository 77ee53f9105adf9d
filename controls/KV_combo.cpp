/*
 * Extends the standard combo box with focus colours, overwrite typing, restorable text and a link
 * to an editors grid. Entering the control saves its text, and Escape puts that text back. Keys go
 * to the inherited handling first and then to the grid capability, which may take them. The stored
 * height and colours are members of the control, so they can be applied again when its window or
 * focus changes.
 */
#include "controls/KV_combo.h"

#include "controls/EditorSupport.h"
#include "controls/KV_editors_grid.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"

KV_combo::KV_combo(TComponent* owner) : TComboBox(owner) {}

KV_combo::~KV_combo()
{
    // The grid must drop its reference before the editor is gone.
    if (m_capability.grid != nullptr)
        m_capability.grid->RemoveEditor(this);
}

void KV_combo::CreateParams(TCreateParams& params)
{
    TComboBox::CreateParams(params);
    params.Style |= CBS_OWNERDRAWVARIABLE;
}

void KV_combo::CreateWnd()
{
    TComboBox::CreateWnd();
    // A newly created window knows nothing of the stored height, so it is sent each time.
    Perform(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), m_combo_height);
}

void KV_combo::set_combo_height(int height)
{
    m_combo_height = height;
    Perform(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
}

void KV_combo::set_color(int index, TColor colour)
{
    // An index outside 0 to 3 throws here, before anything is repainted.
    m_colors.at(static_cast<size_t>(index)) = colour;
    apply_colors(Focused());
}

void KV_combo::apply_colors(bool focused) { apply_focus_colors(*this, m_colors, focused); }

void KV_combo::select_next() { select_next_tab_stop(this); }

void KV_combo::DoEnter()
{
    apply_colors(true);
    save_contents();
    if (m_auto_select)
        SelectAll();
    TComboBox::DoEnter();
}

void KV_combo::DoExit()
{
    apply_colors(false);
    TComboBox::DoExit();
    m_capability.do_exit();
}

void KV_combo::KeyDown(WORD& key, TShiftState shift)
{
    // The list opens before the inherited handling sees the key.
    if ((key == VK_UP || key == VK_DOWN) && AutoDropDown() && !DroppedDown())
        SetDroppedDown(true);
    TComboBox::KeyDown(key, shift);
    if (key == VK_ESCAPE) {
        return_contents();
        if (m_auto_select)
            SelectAll();
    }
    // Taken after the inherited handling, so a change made by the arrow keys stays, while one made
    // by the grid's key handling is undone below.
    int index = ItemIndex();
    bool taken = false;
    // Up and Down are kept from the grid, because here they change the item.
    if (key != VK_UP && key != VK_DOWN)
        taken = m_capability.key_down(key, shift);
    // In a grid Enter belongs to the grid. Elsewhere it moves on, unless the capability took it.
    if (m_capability.grid == nullptr && key == VK_RETURN && !taken)
        select_next();
    if (ItemIndex() != index)
        SetItemIndex(index);
}

void KV_combo::KeyPress(char16_t& key)
{
    const UnicodeString text = Text();
    const int start = SelStart();
    std::optional<UnicodeString> typed;
    if (!m_insert_mode)
        typed = overwritten_text(text, start, SelLength(), key);
    if (typed) {
        // The result is the whole new text, so all of the old text is selected and replaced.
        // Typing at position 1 leaves the caret at 2, and the cleared key keeps the character from
        // being inserted twice.
        m_overwrite = *typed;
        SetSelStart(0);
        SetSelLength(text.Length());
        SetSelText(m_overwrite);
        SetSelStart(start + 1);
        key = 0;
    }
    TComboBox::KeyPress(key);
    m_capability.key_press(key);
}

void KV_combo::DefaultHandler(TMessage& message)
{
    TComboBox::DefaultHandler(message);
    // Without these flags the dialog handling would use up Tab, Enter and the arrows before the
    // editor saw them.
    if (message.Msg == WM_GETDLGCODE && m_capability.grid != nullptr)
        message.Result |= DLGC_WANTALLKEYS | DLGC_WANTTAB;
}

void KV_combo::DrawItem(int index, TRect rect, TOwnerDrawState state)
{
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    TCanvas* canvas = Canvas();
    canvas->FillRect(rect);
    rect.Left += 3;
    // Index -1 or one past the items gets the background only.
    if (index < 0 || index >= Items()->Count())
        return;
    UnicodeString text = Items()->Strings(index);
    RECT box{rect.Left, rect.Top, rect.Right, rect.Bottom};
    canvas->Brush()->SetStyle(bsClear);
    DrawTextW(canvas->Handle(), text.c_str(), -1, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}
