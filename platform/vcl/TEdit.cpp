/*
 * Holds the text, caret and painting of one-line and multi-line edits. Keys reach type_char or the
 * caret through DefaultHandler, and a typed change goes through set_typed_text, whose m_typing
 * flag lets TextChanged tell it from text set by the program. A one-line edit raises OnChange when
 * the parent hands EN_CHANGE back as CN_COMMAND, a multi-line one from TextChanged. The memo also
 * mirrors its text in a list of lines, with m_syncing stopping each side from answering the
 * other's update.
 */
#include "platform/vcl/TEdit.h"

#include "platform/vcl/TCanvas.h"
#include "platform/win/Drawing.h"
#include "platform/win/Input.h"

namespace {

// The edit whose text is being set from code (WM_SETTEXT) at this moment.
thread_local const TCustomEdit* g_setting_text = nullptr;

}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetColor(clWindow);
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::TextChanged()
{
    TWinControl::TextChanged();
    // Text set from code puts the caret at its end; a change notification that arrives later
    // (a grid hands its editor's back as a posted CM_TEXTCHANGED) leaves caret and selection be.
    if (g_setting_text == this && !m_typing) {
        // With a text of 5 characters the caret goes to 5 with nothing selected. Typing must not
        // come here, or each key pressed in the middle of the text would throw the caret to the
        // end.
        m_caret.select(Text().Length(), 0, Text().Length());
        m_modified = false;
    }
    if (IsMultiLine())
        Change();
}

void TCustomEdit::set_typed_text(const UnicodeString& text)
{
    // The flag has to be up while SetText runs, since TextChanged may be called inside it. Callers
    // store their moved caret after this returns.
    m_typing = true;
    SetText(text);
    m_typing = false;
    m_modified = true;
}

void TCustomEdit::SetSelStart(int start) { m_caret.select(start, 0, Text().Length()); }

void TCustomEdit::SetSelLength(int length) { m_caret.select(SelStart(), length, Text().Length()); }

// SelStart counts from 0 and SubString from 1: a start of 2 and a length of 3 read characters 3 to
// 5.
UnicodeString TCustomEdit::SelText() const { return Text().SubString(SelStart() + 1, SelLength()); }

void TCustomEdit::SetSelText(const UnicodeString& text)
{
    // The replacing is done on a copy of the caret, which is written back last, so whatever
    // happens to m_caret while the text is being set does not decide where it ends up.
    EditCaret caret = m_caret;
    UnicodeString changed = caret.replace(Text(), text);
    set_typed_text(changed);
    m_caret = caret;
}

void TCustomEdit::SelectAll()
{
    m_caret.select_all(Text().Length());
    Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle style)
{
    if (style == m_border_style)
        return;
    m_border_style = style;
    Invalidate();
}

void TCustomEdit::SetCtl3D(bool ctl3d)
{
    if (ctl3d == m_ctl3d)
        return;
    m_ctl3d = ctl3d;
    Invalidate();
}

void TCustomEdit::DoEnter()
{
    // Selecting comes before the inherited DoEnter, so code run from there can still choose
    // another selection.
    if (m_auto_select && !IsMultiLine())
        SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The system's edit takes the focus with a press.
    if (!Focused() && CanFocus())
        SetFocus();
    TWinControl::MouseDown(button, shift, x, y);
}

void TCustomEdit::WndProc(TMessage& message)
{
    // The notification ends here for a multi-line edit too, but without a Change: TextChanged has
    // raised it already, and OnChange would come twice.
    if (message.Msg == CN_COMMAND && HIWORD(message.WParam) == EN_CHANGE) {
        if (!IsMultiLine())
            Change();
        return;
    }
    TWinControl::WndProc(message);
}

void TCustomEdit::type_char(char16_t key)
{
    EditCaret caret = m_caret;
    UnicodeString text = Text();
    // Backspace is tested first, so it works in a digits-only edit and at the full length. The
    // selected characters do not count against MaxLength, as the key replaces them: with a limit
    // of 5 and 5 characters, 2 of them selected, 5 - 2 = 3 lets the key in, while with none
    // selected it is dropped. A limit of 0 means no limit, and other control characters are
    // ignored.
    if (key == u'\b')
        text = caret.erase_back(text);
    else if ((GetWindowLongW(Handle(), GWL_STYLE) & ES_NUMBER) != 0 && (key < u'0' || key > u'9'))
        return;
    else if (key >= u' ' && (m_max_length == 0 || text.Length() - caret.SelLength() < m_max_length))
        text = caret.replace(text, UnicodeString(key));
    else
        return;
    set_typed_text(text);
    m_caret = caret;
}

void TCustomEdit::DefaultHandler(TMessage& message)
{
    switch (message.Msg) {
    case WM_GETDLGCODE:
        // Without DLGC_WANTARROWS a dialog's key handling would use the arrows to move between
        // controls instead of leaving them to the caret.
        message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
        return;
    case WM_CHAR:
        if (!m_read_only)
            type_char(static_cast<char16_t>(message.WParam));
        return;
    case WM_KEYDOWN: {
        int key = static_cast<int>(message.WParam);
        // GetKeyState is negative while a key is down. Alt must be up as well, because AltGr
        // arrives as Ctrl+Alt and may be typing a character.
        const bool ctrlOnly = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
        if (key == 'A' && ctrlOnly && !IsMultiLine()) {
            SelectAll();
            return;
        }
        if (key == VK_DELETE && !m_read_only) {
            EditCaret caret = m_caret;
            set_typed_text(caret.erase_forward(Text()));
            m_caret = caret;
        } else if (m_caret.move(key, GetKeyState(VK_SHIFT) < 0, Text().Length()))
            Invalidate();
        return;
    }
    case EM_SETMARGINS:
        // WParam says which margins to set, so the other keeps its value: EC_LEFTMARGIN alone with
        // 4 and 9 in the low and high words sets the left to 4 and leaves the right.
        if (message.WParam & EC_LEFTMARGIN)
            m_left_margin = LOWORD(static_cast<std::uintptr_t>(message.LParam));
        if (message.WParam & EC_RIGHTMARGIN)
            m_right_margin = HIWORD(static_cast<std::uintptr_t>(message.LParam));
        Invalidate();
        return;
    case EM_GETMARGINS:
        message.Result = MAKELPARAM(m_left_margin, m_right_margin);
        return;
    case EM_SETSEL: {
        // A negative start drops the selection and keeps its start; a negative end means the end
        // of the text. For 10 characters, 3 and 7 select 4 from position 3, and 0 and -1 select
        // all 10.
        int from = static_cast<int>(message.WParam), to = static_cast<int>(message.LParam);
        if (from < 0)
            m_caret.select(SelStart(), 0, Text().Length());
        else
            m_caret.select(from, to < 0 ? Text().Length() - from : to - from, Text().Length());
        Invalidate();
        return;
    }
    case EM_GETSEL:
        message.Result = MAKELPARAM(SelStart(), SelStart() + SelLength());
        return;
    case WM_SETTEXT: {
        // Kept for the comparison below: setting the same text again sends no EN_CHANGE.
        UnicodeString before = Text();
        // Setting one edit's text can lead to setting another's before it returns. Putting the
        // outer edit back, not null, keeps its own setting recognised afterwards.
        const TCustomEdit* outer = g_setting_text;
        g_setting_text = this;
        TWinControl::DefaultHandler(message);
        g_setting_text = outer;
        if (Text() == before)
            return;
        // The parent hears of the change and hands it back; with no window to tell, the edit
        // raises its event itself.
        if (HandleAllocated() && Parent() != nullptr && Parent()->HandleAllocated())
            SendMessageW(Parent()->Handle(), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(Handle()));
        else if (!IsMultiLine())
            Change();
        return;
    }
    default:
        TWinControl::DefaultHandler(message);
        return;
    }
}

TRect TCustomEdit::text_rect() const
{
    // A sunken edit of 121 by 21 without margins gets the text area 3, 2, 118, 19: two pixels of
    // frame, and one more blank at each side.
    int frame = m_border_style == bsNone ? 0 : (m_ctl3d ? 2 : 1);
    return TRect(frame + 1 + m_left_margin, frame, Width() - frame - 1 - m_right_margin, Height() - frame);
}

void TCustomEdit::paint_frame(TCanvas& canvas)
{
    TRect box(0, 0, Width(), Height());
    canvas.Brush()->SetColor(Enabled() ? EffectiveColor() : clBtnFace);
    canvas.FillRect(box);
    if (m_border_style == bsNone)
        return;
    if (!m_ctl3d) {
        canvas.Brush()->SetColor(clWindowFrame);
        canvas.FrameRect(box);
        return;
    }
    // Sunken: dark edges at the top and left, light ones at the bottom and right.
    auto line = [&](int x1, int y1, int x2, int y2, TColor colour) {
        canvas.Pen()->SetColor(colour);
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    // The light lines are drawn last and so take the two corners they share with the dark ones,
    // bottom left and top right.
    line(0, Height() - 1, 0, 0, clBtnShadow);
    line(0, 0, Width(), 0, clBtnShadow);
    line(1, Height() - 2, 1, 1, cl3DDkShadow);
    line(1, 1, Width() - 1, 1, cl3DDkShadow);
    line(0, Height() - 1, Width(), Height() - 1, clBtnHighlight);
    line(Width() - 1, 0, Width() - 1, Height(), clBtnHighlight);
}

void TCustomEdit::paint_control(TCanvas& canvas)
{
    paint_frame(canvas);
    TRect area = text_rect();
    DcStateSaver saved(canvas.Handle());
    // The clip comes after paint_frame, which draws outside this area, and keeps a long text off
    // the frame and margins.
    IntersectClipRect(canvas.Handle(), area.Left, area.Top, area.Right, area.Bottom);
    canvas.Font()->Assign(*Font());
    if (!Enabled())
        canvas.Font()->SetColor(clGrayText);
    canvas.Brush()->SetStyle(bsClear);
    UnicodeString text = Text();
    // A fixed sample is measured instead of the text, so an empty edit has a line height for its
    // caret too.
    int y = area.Top + (area.Height() - canvas.TextHeight(u"My")) / 2;
    // The window's style lays the text at the left, in the middle or at the right.
    int start = area.Left;
    auto style = static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE));
    if ((style & ES_RIGHT) != 0)
        start = area.Right - canvas.TextWidth(text) - 1;
    else if ((style & ES_CENTER) != 0)
        start = area.Left + (area.Width() - canvas.TextWidth(text)) / 2;
    auto x_at = [&](int position) { return start + canvas.TextWidth(text.SubString(1, position)); };
    // The selection takes two passes: its background goes under the whole text, then the selected
    // part is drawn again in the highlight colour. Without the focus neither selection nor caret
    // shows.
    if (Focused() && SelLength() > 0) {
        canvas.Brush()->SetColor(clHighlight);
        canvas.FillRect(TRect(x_at(SelStart()), y, x_at(SelStart() + SelLength()), y + canvas.TextHeight(u"My")));
        canvas.Brush()->SetStyle(bsClear);
    }
    canvas.TextOut(start, y, text);
    if (Focused() && SelLength() > 0) {
        canvas.Font()->SetColor(clHighlightText);
        canvas.TextOut(x_at(SelStart()), y, SelText());
    }
    if (Focused() && SelLength() == 0) {
        canvas.Pen()->SetColor(Font()->Color());
        canvas.MoveTo(x_at(m_caret.Caret()), y);
        canvas.LineTo(x_at(m_caret.Caret()), y + canvas.TextHeight(u"My"));
    }
}

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner)
{
    SetBounds(0, 0, 185, 89);
    m_lines.OnChange = [this](TObject*) {
        if (m_syncing)
            return;
        // The memo's text has no line break after its last line.
        UnicodeString text = m_lines.Text();
        // Lines "a" and "b" read as "a", CR LF, "b", CR LF, and the last two characters are cut.
        // An empty list gives an empty text, which has nothing to cut.
        if (text.Length() >= 2)
            text.SetLength(text.Length() - 2);
        m_syncing = true;
        SetText(text);
        m_syncing = false;
    };
}

void TCustomMemo::TextChanged()
{
    if (!m_syncing) {
        m_syncing = true;
        m_lines.SetText(Text());
        m_syncing = false;
    }
    // The lines are brought up to date first, because this call raises OnChange and a handler may
    // read them.
    TCustomEdit::TextChanged();
}

void TCustomMemo::SetWordWrap(bool wrap)
{
    if (wrap == m_word_wrap)
        return;
    m_word_wrap = wrap;
    Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle bars)
{
    if (bars == m_scroll_bars)
        return;
    m_scroll_bars = bars;
    Invalidate();
}

void TCustomMemo::KeyPress(char16_t& key)
{
    TCustomEdit::KeyPress(key);
    // Ctrl+Enter arrives as a line feed, not a carriage return, and so passes even when
    // WantReturns is off.
    if ((key == u'\r' && !m_want_returns) || (key == u'\t' && !m_want_tabs))
        key = 0;
}

void TCustomMemo::type_char(char16_t key)
{
    // Enter makes CR LF; Ctrl+Enter makes a line feed, which starts a line too.
    if (key == u'\r' || key == u'\n' || key == u'\t') {
        if (ReadOnly())
            return;
        EditCaret edit = caret();
        UnicodeString text = edit.replace(Text(), key == u'\t' ? UnicodeString(u"\t") : UnicodeString(u"\r\n"));
        set_typed_text(text);
        caret() = edit;
        return;
    }
    TCustomEdit::type_char(key);
}

void TCustomMemo::DefaultHandler(TMessage& message)
{
    switch (message.Msg) {
    case WM_GETDLGCODE:
        TCustomEdit::DefaultHandler(message);
        message.Result |= DLGC_WANTALLKEYS;
        if (m_want_tabs)
            message.Result |= DLGC_WANTTAB;
        // Clearing the flag leaves Enter to the form, while DLGC_WANTTAB stays set if tabs are
        // wanted.
        if (!m_want_returns)
            message.Result &= ~DLGC_WANTALLKEYS;
        return;
    case EM_SETRECTNP: {
        const auto* rect = reinterpret_cast<const RECT*>(message.LParam);
        // A null rectangle takes the formatting rectangle away, and text_rect goes back to the
        // area inside the frame.
        m_has_formatting_rect = rect != nullptr;
        if (rect != nullptr)
            m_formatting_rect = TRect(rect->left, rect->top, rect->right, rect->bottom);
        Invalidate();
        return;
    }
    default:
        TCustomEdit::DefaultHandler(message);
        return;
    }
}

TRect TCustomMemo::text_rect() const
{
    if (m_has_formatting_rect)
        return m_formatting_rect;
    TRect area = TCustomEdit::text_rect();
    area.Top += 1;
    return area;
}

void TCustomMemo::paint_control(TCanvas& canvas)
{
    paint_frame(canvas);
    TRect area = text_rect();
    DcStateSaver saved(canvas.Handle());
    IntersectClipRect(canvas.Handle(), area.Left, area.Top, area.Right, area.Bottom);
    canvas.Font()->Assign(*Font());
    if (!Enabled())
        canvas.Font()->SetColor(clGrayText);
    canvas.Brush()->SetStyle(bsClear);
    RECT box{area.Left, area.Top, area.Right, area.Bottom};
    // DT_NOPREFIX shows "&" as itself instead of underlining the next letter. Without word wrap a
    // long line runs on and is cut by the clip.
    UINT format = DT_NOPREFIX | DT_EXPANDTABS | (m_word_wrap ? DT_WORDBREAK | DT_EDITCONTROL : 0);
    UnicodeString text = Text();
    DrawTextW(canvas.Handle(), text.c_str(), -1, &box, format);
}
