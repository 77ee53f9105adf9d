#include "platform/vcl/TEdit.h"

#include "platform/vcl/TCanvas.h"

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
    Change();
}

void TCustomEdit::KeyPress(char16_t& key)
{
    TWinControl::KeyPress(key);
    if (key == 0 || m_read_only)
        return;
    UnicodeString text = Text();
    if (key == u'\b')
        text.SetLength(text.Length() - 1);
    else if (key >= u' ' && (m_max_length == 0 || text.Length() < m_max_length))
        text += UnicodeString(key);
    SetText(text);
}

void TCustomEdit::paint_control(TCanvas& canvas)
{
    TRect box(0, 0, Width(), Height());
    canvas.Brush()->SetColor(Enabled() ? EffectiveColor() : clBtnFace);
    canvas.FillRect(box);
    canvas.Brush()->SetColor(clGray);
    canvas.FrameRect(box);
    canvas.Font()->Assign(*Font());
    if (!Enabled())
        canvas.Font()->SetColor(clGrayText);
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(4, (Height() - canvas.TextHeight(Text())) / 2, Text());
}
