/*
 * Paints the ribbon as one row of text: the application button, then the tab captions.
 */
#include "platform/dx/TdxRibbon.h"

TdxRibbon::TdxRibbon(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 600, 120);
    SetColor(clWindow);
}

void TdxRibbon::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsClear);
    int x = 4;
    // Without a button text the first tab starts at 4; a text 30 pixels wide moves it to 50.
    if (!m_application_button.Text().IsEmpty()) {
        canvas->TextOut(x, 4, m_application_button.Text());
        x += canvas->TextWidth(m_application_button.Text()) + 16;
    }
    for (int i = 0; i < m_tabs.Count(); ++i) {
        canvas->TextOut(x, 4, m_tabs.Items(i)->Caption());
        x += canvas->TextWidth(m_tabs.Items(i)->Caption()) + 16;
    }
}
