#include "platform/dx/TcxTabControl.h"

TcxTabControl::TcxTabControl(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 289, 193);
    SetColor(clBtnFace);
    m_tabs.OnChange = [this](TObject*) {
        if (m_tab_index >= m_tabs.Count())
            m_tab_index = m_tabs.Count() - 1;
        if (m_tab_index < 0 && m_tabs.Count() > 0)
            m_tab_index = 0;
        Invalidate();
    };
}

void TcxTabControl::SetTabIndex(int index)
{
    if (index < -1 || index >= m_tabs.Count() || index == m_tab_index)
        return;
    m_tab_index = index;
    Invalidate();
    if (OnChange)
        OnChange(this);
}

void TcxTabControl::Paint()
{
    TCanvas* canvas = Canvas();
    int x = 2;
    const int height = canvas->TextHeight(u"Mg") + 8;
    for (int i = 0; i < m_tabs.Count(); ++i) {
        UnicodeString text = m_tabs.Strings(i);
        int width = canvas->TextWidth(text) + 16;
        TRect tab(x, 2, x + width, 2 + height);
        canvas->Brush()->SetColor(i == m_tab_index ? clWindow : clBtnFace);
        canvas->FillRect(tab);
        canvas->Brush()->SetColor(clGray);
        canvas->FrameRect(tab);
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextOut(x + 8, 6, text);
        x += width + 1;
    }
    canvas->Brush()->SetColor(clGray);
    canvas->FrameRect(TRect(0, 2 + height, Width(), Height()));
}
