#include "platform/vcl/TComboBox.h"

#include "platform/vcl/TCanvas.h"

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetColor(clWindow);
    m_items.OnChange = [this](TObject*) {
        if (m_item_index >= m_items.Count())
            m_item_index = -1;
        Invalidate();
    };
}

void TComboBox::SetItemIndex(int index)
{
    if (index < -1 || index >= m_items.Count())
        index = -1;
    if (index == m_item_index)
        return;
    m_item_index = index;
    SetText(index >= 0 ? m_items.Strings(index) : UnicodeString());
    if (OnChange)
        OnChange(this);
}

void TComboBox::paint_control(TCanvas& canvas)
{
    TRect box(0, 0, Width(), Height());
    canvas.Brush()->SetColor(EffectiveColor());
    canvas.FillRect(box);
    canvas.Brush()->SetColor(clGray);
    canvas.FrameRect(box);
    int button = Height();
    canvas.Brush()->SetColor(clBtnFace);
    canvas.FillRect(TRect(Width() - button, 1, Width() - 1, Height() - 1));
    // The drop-down arrow.
    canvas.Pen()->SetColor(clBlack);
    int cx = Width() - button / 2 - 1, cy = Height() / 2 - 1;
    for (int row = 0; row < 3; ++row) {
        canvas.MoveTo(cx - 3 + row, cy + row);
        canvas.LineTo(cx + 4 - row, cy + row);
    }
    canvas.Font()->Assign(*Font());
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(4, (Height() - canvas.TextHeight(Text())) / 2, Text());
}
