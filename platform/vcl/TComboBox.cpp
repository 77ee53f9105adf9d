/*
 * Keeps a selected index, a text and a caret in agreement while keys, mouse and program change
 * them. Choices from the keyboard go through choose and SetItemIndex, which set the text; typed
 * characters go through set_typed_text, and TextChanged then finds the item that the new text
 * names. KeyDown handles the list keys first and zeroes those it uses, while the remaining ones
 * serve the caret in DefaultHandler. SetDroppedDown records the selection on opening so that
 * Escape can put it back.
 */
#include "platform/vcl/TComboBox.h"

#include "platform/vcl/SysUtils.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/FrameControls.h"
#include "platform/win/Input.h"

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetColor(clWindow);
    // Removing items can leave the index past the end; the selection is then dropped, but the text
    // stays.
    m_items.OnChange = [this](TObject*) {
        if (m_item_index >= m_items.Count())
            m_item_index = -1;
        Invalidate();
    };
}

void TComboBox::ItemList::Clear()
{
    TStringList::Clear();
    // Called directly because the reset must also happen inside an update of the list, without
    // waiting for OnChange.
    m_box.items_cleared();
}

void TComboBox::items_cleared()
{
    m_item_index = -1;
    // A drop-down list shows only its selection; an edit part keeps its text.
    if (m_style == csDropDownList)
        SetText(UnicodeString());
}

void TComboBox::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    if (m_style == csOwnerDrawFixed)
        params.Style |= CBS_OWNERDRAWFIXED;
    else if (m_style == csOwnerDrawVariable)
        params.Style |= CBS_OWNERDRAWVARIABLE;
}

bool TComboBox::owner_drawn()
{
    // Asks the window and not m_style, so style bits that a derived class adds in CreateParams
    // count as well.
    return (GetWindowLongW(Handle(), GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    // The owner-draw bits are set in CreateParams, so a new style needs a new window.
    RecreateWnd();
    Invalidate();
}

void TComboBox::SetItemIndex(int index)
{
    if (index < -1 || index >= m_items.Count())
        index = -1;
    if (index == m_item_index)
        return;
    // Set before the text, because TextChanged keeps an index whose item matches. With items A, B,
    // A, choosing 2 stays 2; a search by text would give 0.
    m_item_index = index;
    SetText(index >= 0 ? m_items.Strings(index) : UnicodeString());
    Change();
}

void TComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TComboBox::TextChanged()
{
    TWinControl::TextChanged();
    // The selected item is the one the text names.
    if (m_item_index < 0 || m_item_index >= m_items.Count() || m_items.Strings(m_item_index) != Text())
        m_item_index = m_items.IndexOf(Text());
    // Text set by the program or by a choice ends up fully selected; typed text keeps the caret
    // that the typing code stores afterwards.
    if (!m_typing)
        m_caret.select_all(Text().Length());
}

void TComboBox::set_typed_text(const UnicodeString& text)
{
    // Callers edit a copy of the caret and store it after this returns, so their position wins
    // over whatever the text change or an OnChange handler did to m_caret.
    m_typing = true;
    SetText(text);
    m_typing = false;
    Change();
}

void TComboBox::SetSelStart(int start) { m_caret.select(start, 0, Text().Length()); }
void TComboBox::SetSelLength(int length) { m_caret.select(SelStart(), length, Text().Length()); }
// SubString counts from 1, SelStart from 0.
UnicodeString TComboBox::SelText() const { return Text().SubString(SelStart() + 1, SelLength()); }

void TComboBox::SetSelText(const UnicodeString& text)
{
    EditCaret caret = m_caret;
    UnicodeString changed = caret.replace(Text(), text);
    set_typed_text(changed);
    m_caret = caret;
}

void TComboBox::SelectAll()
{
    m_caret.select_all(Text().Length());
    Invalidate();
}

void TComboBox::SetItemHeight(int height)
{
    Perform(CB_SETITEMHEIGHT, 0, height);
}

void TComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TComboBox::CloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

void TComboBox::SetDroppedDown(bool dropped)
{
    if (dropped == m_dropped_down)
        return;
    if (dropped) {
        // Runs before the selection is recorded, so a handler can still fill the list or set the
        // selection, and Escape goes back to that state. DroppedDown still answers false during
        // the call.
        DropDown();
        m_index_at_drop = m_item_index;
        m_text_at_drop = Text();
    }
    m_dropped_down = dropped;
    // Opening or closing the list starts a new search.
    m_search.reset();
    if (!dropped)
        CloseUp();
    Invalidate();
}

void TComboBox::choose(int index)
{
    if (m_items.Count() == 0)
        return;
    // Clamping makes Up on the first item and Down on the last do nothing: -1 becomes 0, equals
    // the current index and raises no event.
    index = std::clamp(index, 0, m_items.Count() - 1);
    if (index == m_item_index)
        return;
    SetItemIndex(index);
    // OnSelect follows OnChange and marks a user's choice; SetItemIndex called by the program
    // raises OnChange alone.
    if (OnSelect)
        OnSelect(this);
}

void TComboBox::KeyDown(WORD& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    switch (key) {
    case VK_F4:
        SetDroppedDown(!m_dropped_down);
        key = 0;
        break;
    case VK_UP:
    case VK_DOWN:
        // Without a selection both arrows choose the first item.
        if (shift.Contains(ssAlt))
            SetDroppedDown(!m_dropped_down);
        else
            choose(m_item_index < 0 ? 0 : m_item_index + (key == VK_UP ? -1 : 1));
        key = 0;
        break;
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        // In a closed list with an edit part these keys stay unhandled here, so Home and End can
        // move the caret.
        if (m_dropped_down || m_style == csDropDownList) {
            const int at = std::max(m_item_index, 0);
            const int page = std::max(1, m_drop_down_count);
            // Overshoot is clamped in choose: from item 3 of 10 with a page of 8, Page Down asks
            // for 11 and gets 9.
            choose(key == VK_HOME ? 0 : key == VK_END ? m_items.Count() - 1 : key == VK_PRIOR ? at - page : at + page);
            key = 0;
        }
        break;
    case VK_RETURN:
        if (m_dropped_down) {
            SetDroppedDown(false);
            key = 0;
        }
        break;
    case VK_ESCAPE:
        // Closing cancels the choice made in the open list; the key goes on to the control's own
        // handling, which may end an edit.
        if (m_dropped_down)
            cancel_drop_down();
        break;
    default:
        break;
    }
}

void TComboBox::cancel_drop_down()
{
    // Copied first, since the handlers called below could reopen the list and overwrite the
    // recorded fields.
    const int index = m_index_at_drop;
    const UnicodeString text = m_text_at_drop;
    // A recorded item that still exists is selected again; otherwise the recorded text is put
    // back. OnChange fires only if something differs, and OnSelect does not fire.
    if (index >= 0 && index < m_items.Count())
        SetItemIndex(index);
    else if (m_item_index != -1 || Text() != text) {
        m_item_index = -1;
        SetText(text);
        Change();
    }
    SetDroppedDown(false);
}

void TComboBox::choose_by_letter(char16_t letter)
{
    const int found = m_search.type(letter, m_item_index, m_items.Count(), [this](int index) { return m_items.Strings(index); });
    // A negative result means no match and leaves the selection alone.
    if (found >= 0)
        choose(found);
}

void TComboBox::DoExit()
{
    SetDroppedDown(false);
    // SetDroppedDown returns early on a closed list, so the search is reset here as well.
    m_search.reset();
    TWinControl::DoExit();
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!Focused() && CanFocus())
        SetFocus();
    // The button at the right opens and closes the list; so does any press on a drop-down list.
    if (button == mbLeft && (x >= Width() - Height() || m_style == csDropDownList))
        SetDroppedDown(!m_dropped_down);
    TWinControl::MouseDown(button, shift, x, y);
}

void TComboBox::DefaultHandler(TMessage& message)
{
    switch (message.Msg) {
    case WM_GETDLGCODE:
        // While the list is open all keys are claimed, so that Enter and Escape reach it instead
        // of a surrounding dialog.
        message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (m_dropped_down ? DLGC_WANTALLKEYS : 0);
        return;
    case WM_CHAR: {
        char16_t key = static_cast<char16_t>(message.WParam);
        // A list without an edit part searches its items by what is typed.
        if (m_style == csDropDownList) {
            if (key >= u' ')
                choose_by_letter(key);
            return;
        }
        // Control characters such as Enter and Tab are no text; backspace is the exception.
        if (key < u' ' && key != u'\b')
            return;
        // Opened before the text changes, so Escape also takes back the character that opened the
        // list.
        if (m_auto_drop_down && !m_dropped_down)
            SetDroppedDown(true);
        EditCaret caret = m_caret;
        UnicodeString text = key == u'\b' ? caret.erase_back(Text()) : caret.replace(Text(), UnicodeString(key));
        set_typed_text(text);
        m_caret = caret;
        return;
    }
    case WM_KEYDOWN: {
        int key = static_cast<int>(message.WParam);
        if (key == VK_DELETE && m_style != csDropDownList) {
            EditCaret caret = m_caret;
            set_typed_text(caret.erase_forward(Text()));
            // A negative key state means Shift is held, which the caret's move is told.
            m_caret = caret;
        } else if (m_caret.move(key, GetKeyState(VK_SHIFT) < 0, Text().Length()))
            Invalidate();
        return;
    }
    case CB_SETITEMHEIGHT: {
        int height = static_cast<int>(message.LParam);
        if (height <= 0) {
            message.Result = CB_ERR;
            return;
        }
        // Index -1 means the edit part, any other index the one height shared by all items. An
        // edit height of 15 gives a control height of 21, the default.
        if (static_cast<int>(message.WParam) == -1) {
            m_edit_height = height;
            // The edit part and its frame.
            SetHeight(height + 6);
        } else
            m_item_height = height;
        Invalidate();
        return;
    }
    case CB_GETITEMHEIGHT:
        message.Result = static_cast<int>(message.WParam) == -1 ? m_edit_height : m_item_height;
        return;
    default:
        TWinControl::DefaultHandler(message);
        return;
    }
}

void TComboBox::DrawItem(int index, TRect rect, TOwnerDrawState state)
{
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    m_canvas.FillRect(rect);
    // Index -1, nothing selected, leaves just the background.
    if (index >= 0 && index < m_items.Count()) {
        m_canvas.Brush()->SetStyle(bsClear);
        m_canvas.TextOut(rect.Left + 2, rect.Top + (rect.Height() - m_canvas.TextHeight(u"My")) / 2, m_items.Strings(index));
    }
}

void TComboBox::paint_control(TCanvas& canvas)
{
    TRect box(0, 0, Width(), Height());
    canvas.Brush()->SetColor(EffectiveColor());
    canvas.FillRect(box);
    canvas.Brush()->SetColor(clWindowFrame);
    canvas.FrameRect(box);
    // The button is a square inside a 2-pixel margin: at 145 by 21 it is 17 wide, from x = 126 to
    // 143, and the edit part spans 2 to 126.
    int button = Height() - 4;
    RECT arrow{Width() - 2 - button, 2, Width() - 2, Height() - 2};
    DrawFrameControl(canvas.Handle(), &arrow, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (m_dropped_down ? DFCS_PUSHED : 0) | (Enabled() ? 0 : DFCS_INACTIVE));
    TRect edit(2, 2, arrow.left, Height() - 2);
    canvas.Font()->Assign(*Font());
    // In csDropDown style the text is drawn below, even in a window with owner-draw bits.
    if (owner_drawn() && m_style != csDropDown) {
        DcStateSaver saved(canvas.Handle());
        IntersectClipRect(canvas.Handle(), edit.Left, edit.Top, edit.Right, edit.Bottom);
        // DrawItem and its handlers paint on m_canvas, which borrows the device context for this
        // one call and gives it up before returning.
        m_canvas.SetHandle(canvas.Handle());
        m_canvas.Font()->Assign(*Font());
        TOwnerDrawState state;
        state << odComboBoxEdit;
        if (Focused()) {
            state << odSelected << odFocused;
            m_canvas.Font()->SetColor(clHighlightText);
        }
        m_canvas.Brush()->SetStyle(bsSolid);
        m_canvas.Brush()->SetColor(Focused() ? clHighlight : EffectiveColor());
        DrawItem(m_item_index, edit, state);
        m_canvas.SetHandle(nullptr);
        return;
    }
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(edit.Left + 2, (Height() - canvas.TextHeight(Text())) / 2, Text());
}
